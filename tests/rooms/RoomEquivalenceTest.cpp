// The rooms a floor keeps through a long run of wall edits are the rooms a
// full rebuild of the same walls finds: after every edit, a copy of the floor
// read back from its bytes, every room marked stale and traced again from
// nothing, must hold the same room objects in the same slots with the same
// types, wall-side links, areas and label points, bit for bit.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/roomParam.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

// What a room is, named by slots and point indexes so that two floors holding
// the same walls can be compared.
struct RoomState {
    int32_t slot = -1;
    int32_t type = 0;
    std::string name;
    bool valid = false;
    int16_t arcCorrected = 0;
    uint64_t signedArea = 0;
    uint64_t interiorArea = 0;
    uint64_t labelX = 0;
    uint64_t labelY = 0;
    std::vector<std::tuple<int32_t, int16_t, int32_t, int32_t>> links;
    // Super rooms only: the heights their pass gave them.
    int32_t floorHeight = 0;
    int32_t ceilingHeight = 0;

    bool operator==(const RoomState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RoomState& s)
{
    out << "slot " << s.slot << " type " << s.type << " '" << s.name << "' valid " << s.valid << " corrected "
        << s.arcCorrected << " area " << std::bit_cast<double>(s.signedArea) << " interior "
        << std::bit_cast<double>(s.interiorArea) << " label (" << std::bit_cast<double>(s.labelX) << ", "
        << std::bit_cast<double>(s.labelY) << ") heights " << s.floorHeight << "/" << s.ceilingHeight << " links";
    for (const auto& [w, side, a, b] : s.links) {
        out << " [" << w << "/" << side << " " << a << "-" << b << "]";
    }
    return out;
}

RoomState stateOf(const room& r, int32_t slot)
{
    RoomState s;
    s.slot = slot;
    s.type = r.getRoomType();
    s.name = r.getName();
    s.valid = r.isValid();
    s.arcCorrected = r.getArcAreaCorrected();
    s.signedArea = std::bit_cast<uint64_t>(r.getSignedArea());
    s.interiorArea = std::bit_cast<uint64_t>(r.getInteriorArea());
    s.labelX = std::bit_cast<uint64_t>(r.getLabelPoint().x);
    s.labelY = std::bit_cast<uint64_t>(r.getLabelPoint().y);
    for (const auto& link : r.getWallSides()) {
        s.links.emplace_back(link->wall->getPlanIndex(), link->side, link->wall->getPointIndex(link->startVertex),
                             link->wall->getPointIndex(link->endVertex));
    }
    return s;
}

std::vector<RoomState> roomStates(plan& floor)
{
    std::vector<RoomState> states;
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (const room* r = rooms.getAt(i)) {
            states.push_back(stateOf(*r, i));
        }
    }
    return states;
}

std::vector<RoomState> superRoomStates(Document& document)
{
    std::vector<RoomState> states;
    SparsePtrArray<room*>& rooms = document.getSuperRoomList();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (const room* r = rooms.getAt(i)) {
            RoomState s = stateOf(*r, i);
            s.floorHeight = r->getRoomPar()->getFloorHeight();
            s.ceilingHeight = r->getRoomPar()->getCeilingHeight();
            states.push_back(std::move(s));
        }
    }
    return states;
}

// A grid of walls edited at random: walls between neighbouring grid points
// come and go, points move by less than a fifth of the spacing (so walls
// never cross), and short free-standing stubs grow into the cells.
class RandomWallEdits : public WallPlan {
public:
    static constexpr double kSpacing = 120.0;

    // A grid of side x side points on each of the given floors, each floor's
    // grid shifted a third of a cell from the one below so that rooms
    // overlap several rooms across floors.
    RandomWallEdits(uint32_t seed, int side, int floors = 1) : mSide(side), mRandom(seed)
    {
        for (int f = 0; f < floors; ++f) {
            if (f > 0) {
                document.setFloorPlan(f + 1, std::make_unique<plan>(&document));
                const roomParam& below = *document.getFloorPlan(f)->getRoomParam();
                document.getFloorPlan(f + 1)->getRoomParam()->setFloorElevation(below.getFloorElevation() +
                                                                                below.getCeilingHeight());
            }
            onFloor(f);
            mFloorPoints.emplace_back();
            for (int i = 0; i < mSide * mSide; ++i) {
                mFloorPoints.back().push_back(std::make_shared<WallVertex>(home(i)));
            }
            // The whole grid to begin with, the last wall updated.
            Wall* last = nullptr;
            for (int i = 0; i < mSide * mSide; ++i) {
                for (int dir = 0; dir < 2; ++dir) {
                    if (const int j = neighbour(i, dir); j >= 0) {
                        last = wallBetween(points()[size_t(i)], points()[size_t(j)], false);
                    }
                }
            }
            last->update();
        }
        onFloor(0);
    }

    // One edit; answers what it did, for the failure message.
    std::string step()
    {
        std::ostringstream what;
        if (mFloorPoints.size() > 1) {
            onFloor(int(mRandom() % mFloorPoints.size()));
            what << "floor " << mFloor + 1 << ": ";
        }
        const uint32_t kind = mRandom() % 100;
        if (kind < 40) {
            const int i = int(mRandom() % (mSide * mSide));
            const int j = neighbour(i, int(mRandom() % 2));
            if (j < 0) {
                return what.str() + "nothing";
            }
            if (Wall* found = wallThrough(points()[size_t(i)], points()[size_t(j)])) {
                what << "remove wall through " << i << "-" << j;
                removeWall(found);
            } else {
                what << "add wall " << i << "-" << j;
                wallBetween(points()[size_t(i)], points()[size_t(j)]);
            }
        } else if (kind < 80) {
            const int i = int(mRandom() % (mSide * mSide));
            if (points()[size_t(i)]->getWalls().empty()) {
                return what.str() + "nothing";
            }
            const double dx = (int(mRandom() % 41) - 20) * kSpacing / 100.0;
            const double dy = (int(mRandom() % 41) - 20) * kSpacing / 100.0;
            what << "move point " << i << " by " << dx << ", " << dy;
            movePoint(i, home(i) + Vector2(dx, dy));
        } else {
            const int i = int(mRandom() % (mSide * mSide));
            const int quadrant = int(mRandom() % 4);
            const double sx = (quadrant & 1) != 0 ? 1.0 : -1.0;
            const double sy = (quadrant & 2) != 0 ? 1.0 : -1.0;
            if (Wall* found = stubAt(i, sx, sy)) {
                what << "remove stub " << i << "/" << quadrant;
                removeWall(found);
            } else {
                // A stub along half the diagonal of a cell, at most a third
                // of it long, stays clear of every other wall and stub.
                const Location2 from = points()[size_t(i)]->getLocation();
                auto end = std::make_shared<WallVertex>(from + Vector2(sx * 30.0, sy * 30.0));
                what << "add stub " << i << "/" << quadrant;
                wallBetween(points()[size_t(i)], end);
            }
        }
        return what.str();
    }

private:
    // The floor merges walls that continue each other, so walls are found
    // from their points: the wall holding both points one after the other.
    static Wall* wallThrough(const WallVertexPtr& a, const WallVertexPtr& b)
    {
        for (Wall* each : a->getWalls()) {
            const std::vector<WallVertexPtr>& points = each->getVertices();
            for (size_t k = 1; k < points.size(); ++k) {
                if ((points[k - 1] == a && points[k] == b) || (points[k - 1] == b && points[k] == a)) {
                    return each;
                }
            }
        }
        return nullptr;
    }
    // The stub from a grid point into the cell the signs name.
    Wall* stubAt(int i, double sx, double sy) const
    {
        const WallVertexPtr& from = points()[size_t(i)];
        for (Wall* each : from->getWalls()) {
            for (const WallVertexPtr& v : each->getVertices()) {
                if (isGridPoint(v)) {
                    continue;
                }
                const Vector2 d = v->getLocation() - from->getLocation();
                if (d.dx * sx > 0.0 && d.dy * sy > 0.0) {
                    return each;
                }
            }
        }
        return nullptr;
    }
    bool isGridPoint(const WallVertexPtr& v) const
    {
        return std::find(points().begin(), points().end(), v) != points().end();
    }
    Location2 home(int i) const
    {
        const double shift = mFloor * kSpacing / 3.0;
        return {(i % mSide) * kSpacing + shift, (i / mSide) * kSpacing + shift};
    }
    // Makes edits go to the floor with this index from 0.
    void onFloor(int f)
    {
        mFloor = f;
        floor = document.getFloorPlan(f + 1);
    }
    const std::vector<WallVertexPtr>& points() const { return mFloorPoints[size_t(mFloor)]; }
    // The grid point to the right (dir 0) or above (dir 1); -1 off the grid.
    int neighbour(int i, int dir) const
    {
        if (dir == 0) {
            return i % mSide + 1 < mSide ? i + 1 : -1;
        }
        return i / mSide + 1 < mSide ? i + mSide : -1;
    }
    // Moves a grid point with the walls at it, stubs keeping their length.
    void movePoint(int i, Location2 to)
    {
        const WallVertexPtr& point = points()[size_t(i)];
        const Vector2 shift = to - point->getLocation();
        point->setLocation(to);
        for (Wall* each : point->getWalls()) {
            for (const WallVertexPtr& v : each->getVertices()) {
                if (v != point && !isGridPoint(v)) {
                    v->setLocation(v->getLocation() + shift);
                }
            }
            each->setReferenceLine(
                pvector(each->getVertices().front()->getLocation(), each->getVertices().back()->getLocation()));
        }
        point->getWalls().front()->update();
    }

    const int mSide;
    std::mt19937 mRandom;
    std::vector<std::vector<WallVertexPtr>> mFloorPoints;
    int mFloor = 0;
};

TEST(RoomEquivalence, RoomsKeptThroughRandomWallEditsAreTheRoomsAFullRebuildFinds)
{
    UnitSystemGuard units(false);
    // The larger grid is found through the floor's index of its walls.
    for (const auto [seed, side] : {std::pair{1u, 5}, std::pair{7u, 7}}) {
        RandomWallEdits edits(seed, side);
        // Rooms named by the slot they were first seen in, so that a room the
        // full rebuild swaps for another shows by its name.
        int named = 0;
        for (int n = 0; n < 250; ++n) {
            const std::string what = edits.step();
            for (room* r : edits.rooms()) {
                if (r->getName().empty() && r->getRoomType() != RoomType::kExterior) {
                    r->setName("R" + std::to_string(named++));
                }
            }
            const std::vector<RoomState> kept = roomStates(*edits.floor);

            memoryBufferIOStream out;
            edits.floor->write(out);
            plan copy(&edits.document);
            memoryBufferIOStream in(out.bytes());
            in.setDocument(&edits.document);
            copy.read(in);
            std::map<int32_t, room*> before;
            for (int32_t i = 0; i < copy.getRooms().size(); ++i) {
                if (room* r = copy.getRooms().getAt(i)) {
                    before[i] = r;
                    r->invalidate();
                }
            }
            copy.rebuildRooms(1, WallPlan::kVersionNewestForTests);
            const std::vector<RoomState> rebuilt = roomStates(copy);

            ASSERT_EQ(kept.size(), rebuilt.size()) << "seed " << seed << " edit " << n << ": " << what;
            for (size_t k = 0; k < kept.size(); ++k) {
                ASSERT_EQ(kept[k], rebuilt[k]) << "seed " << seed << " edit " << n << ": " << what;
                EXPECT_EQ(before[rebuilt[k].slot], copy.getRooms().getAt(rebuilt[k].slot))
                    << "the full rebuild kept another object in slot " << rebuilt[k].slot;
            }
        }
    }
}

// The all-floor passes rebuild a floor whose walls and rooms did not change
// since their last rebuild without tracing it again. After every edit of a
// floor, the passes that may do so, then passes made to trace every time,
// must leave the same rooms and the same super rooms, bit for bit.
TEST(RoomEquivalence, AllFloorPassesOverUnchangedFloorsLeaveWhatPassesThatTraceAgainLeave)
{
    UnitSystemGuard units(false);
    for (const auto [seed, side] : {std::pair{3u, 5}, std::pair{11u, 6}}) {
        RandomWallEdits edits(seed, side);
        auto passes = [&edits](bool traceAgain) {
            // Twice: the second pair finds the floor as the first left it.
            for (int round = 0; round < 2; ++round) {
                edits.document.clearSuperRooms();
                for (const int16_t mode : {int16_t(201), int16_t(200)}) {
                    if (traceAgain) {
                        edits.floor->setRoomsDirty(1);
                    }
                    edits.document.rebuildAllFloorRooms(mode);
                }
            }
        };
        for (int n = 0; n < 150; ++n) {
            const std::string what = edits.step();
            passes(false);
            const std::vector<RoomState> kept = roomStates(*edits.floor);
            const std::vector<RoomState> keptSupers = superRoomStates(edits.document);
            passes(true);
            const std::vector<RoomState> traced = roomStates(*edits.floor);
            const std::vector<RoomState> tracedSupers = superRoomStates(edits.document);
            ASSERT_EQ(kept.size(), traced.size()) << "seed " << seed << " edit " << n << ": " << what;
            for (size_t k = 0; k < kept.size(); ++k) {
                ASSERT_EQ(kept[k], traced[k]) << "seed " << seed << " edit " << n << ": " << what;
            }
            ASSERT_EQ(keptSupers.size(), tracedSupers.size()) << "seed " << seed << " edit " << n << ": " << what;
            for (size_t k = 0; k < keptSupers.size(); ++k) {
                ASSERT_EQ(keptSupers[k], tracedSupers[k]) << "seed " << seed << " edit " << n << ": " << what;
            }
        }
    }
}

// Two documents given the same edits hold the same rooms: nothing a rebuild
// decides may hang on where objects happen to lie in memory or on what an
// earlier document left behind. After every edit, every floor of both
// documents and both documents' super rooms must agree, bit for bit.
TEST(RoomEquivalence, TwoDocumentsGivenTheSameEditsKeepTheSameRooms)
{
    UnitSystemGuard units(false);
    struct Case {
        uint32_t seed;
        int side;
        int floors;
    };
    for (const Case c : {Case{3u, 5, 1}, Case{11u, 6, 1}, Case{5u, 7, 1}, Case{13u, 5, 3}}) {
        // The second document begins later, and blocks of memory come and go
        // between its edits, so that its objects lie elsewhere and in
        // another order.
        auto first = std::make_unique<RandomWallEdits>(c.seed, c.side, c.floors);
        std::vector<std::string> done;
        for (int n = 0; n < 20; ++n) {
            done.push_back(first->step());
        }
        auto second = std::make_unique<RandomWallEdits>(c.seed, c.side, c.floors);
        for (int n = 0; n < 20; ++n) {
            ASSERT_EQ(done[size_t(n)], second->step());
        }
        std::mt19937 shuffle(c.seed);
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int n = 20; n < 240; ++n) {
            const std::string what = first->step();
            for (int k = 0; k < 6; ++k) {
                if (!blocks.empty() && shuffle() % 2 == 0) {
                    blocks.erase(blocks.begin() + long(shuffle() % blocks.size()));
                }
                blocks.push_back(std::make_unique<char[]>(16 + shuffle() % 600));
            }
            ASSERT_EQ(what, second->step()) << "seed " << c.seed << " edit " << n;
            std::vector<RoomState> rooms[2];
            std::vector<RoomState> supers[2];
            int k = 0;
            for (RandomWallEdits* edits : {first.get(), second.get()}) {
                for (int f = 1; f <= c.floors; ++f) {
                    // Rooms first seen get ceilings and floors of one of
                    // three heights by their slot, so that super rooms part.
                    SparsePtrArray<room*>& floorRooms = edits->document.getFloorPlan(f)->getRooms();
                    for (int32_t i = 0; i < floorRooms.size(); ++i) {
                        room* r = floorRooms.getAt(i);
                        if (r != nullptr && r->getName().empty() && r->getRoomType() != RoomType::kExterior) {
                            r->setName("R" + std::to_string(i));
                            r->getRoomPar()->setCeilingHeight((90 + 6 * (i % 3)) * gStepsPerInch);
                            r->getRoomPar()->setFloorHeight(-3 * (i % 2) * gStepsPerInch);
                        }
                    }
                }
                // Every other edit the all-floor passes run as well.
                if (n % 2 == 0) {
                    edits->document.clearSuperRooms();
                    edits->document.rebuildAllFloorRooms(201);
                    edits->document.rebuildAllFloorRooms(200);
                }
                for (int f = 1; f <= c.floors; ++f) {
                    const std::vector<RoomState> floorStates = roomStates(*edits->document.getFloorPlan(f));
                    // A marker between floors: slot -f.
                    RoomState marker;
                    marker.slot = -f;
                    rooms[k].push_back(marker);
                    rooms[k].insert(rooms[k].end(), floorStates.begin(), floorStates.end());
                }
                supers[k] = superRoomStates(edits->document);
                ++k;
            }
            ASSERT_EQ(rooms[0].size(), rooms[1].size()) << "seed " << c.seed << " edit " << n << ": " << what;
            for (size_t r = 0; r < rooms[0].size(); ++r) {
                ASSERT_EQ(rooms[0][r], rooms[1][r]) << "seed " << c.seed << " edit " << n << ": " << what;
            }
            ASSERT_EQ(supers[0].size(), supers[1].size()) << "seed " << c.seed << " edit " << n << ": " << what;
            for (size_t r = 0; r < supers[0].size(); ++r) {
                ASSERT_EQ(supers[0][r], supers[1][r]) << "seed " << c.seed << " edit " << n << ": " << what;
            }
        }
    }
}

} // namespace
