// The all-floor room rebuild: super rooms grouping the rooms of equal floor
// or ceiling height, their ordering, the attic step, and the cover marks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomAllFloors.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "roof/RoofRoomPasses.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;
using testing_support::ReportWatch;

struct SuperRoomFloor : ::testing::Test, WallPlan {
    // A rectangle 120 x 96 split at x = 40 into a left and a right room.
    void splitRectangle()
    {
        loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        splitAt(40, 96);
        left = floor->findRoomAt({20, 48}, -1, nullptr);
        right = floor->findRoomAt({80, 48}, -1, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
    }
    std::vector<room*> superRooms(int type)
    {
        std::vector<room*> found;
        SparsePtrArray<room*>& list = document.getSuperRoomList();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (room* r = list.getAt(i); r != nullptr && r->getRoomType() == type) {
                found.push_back(r);
            }
        }
        return found;
    }
    // The ordinary rooms whose links a super room's links overlap.
    std::vector<room*> coveredBy(const room& super)
    {
        std::vector<room*> found;
        for (const auto& link : super.getWallSides()) {
            RoomWallSide* entries[32];
            const int16_t n = SuperRooms::collectOverlappingSides(*link, entries, 32);
            for (int16_t k = 0; k < n; ++k) {
                if (std::find(found.begin(), found.end(), entries[k]->roomPtr) == found.end()) {
                    found.push_back(entries[k]->roomPtr);
                }
            }
        }
        return found;
    }
    room* left = nullptr;
    room* right = nullptr;
};


// The outer loop runs down one side of a wall standing out of the house and
// back up the other: those two links are paired and the super-room seeds
// pass over them; every other link of the loop is unpaired.
TEST_F(SuperRoomFloor, TheOuterLoopsLinksAlongAWallStandingOutAreThePairedOnes)
{
    const std::vector<Wall*> walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    Wall* stub = branch(walls[1], {120, 48}, {160, 48});
    room* outer = nullptr;
    SparsePtrArray<room*>& rooms = floor->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* r = rooms.getAt(i); r != nullptr && r->getRoomType() == RoomType::kExterior) {
            outer = r;
        }
    }
    ASSERT_NE(outer, nullptr);
    const auto& links = outer->getWallSides();
    const std::vector<uint8_t> paired = SuperRooms::pairedWallSides(*outer);
    ASSERT_EQ(paired.size(), links.size());
    int stubLinks = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        const bool onStub = links[i]->wall == stub;
        stubLinks += onStub ? 1 : 0;
        EXPECT_EQ(paired[i] != 0, onStub) << "link " << i;
    }
    EXPECT_EQ(stubLinks, 2);
    // From each link on, the search stops at the first link off the stub,
    // or answers that none is left.
    for (size_t start = 0; start <= links.size(); ++start) {
        size_t expected = start;
        while (expected < links.size() && links[expected]->wall == stub) {
            ++expected;
        }
        size_t k = start;
        EXPECT_EQ(SuperRooms::nextUnpairedWallSide(*outer, k), expected == links.size()) << "from " << start;
        EXPECT_EQ(k, std::max(expected, start)) << "from " << start;
        size_t kept = start;
        EXPECT_EQ(SuperRooms::nextUnpairedWallSide(*outer, paired, kept), expected == links.size());
        EXPECT_EQ(kept, k);
    }
}

TEST_F(SuperRoomFloor, RoomsOfEqualCeilingHeightFormOneCeilingSuperRoomRoundBoth)
{
    splitRectangle();
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(200);
    const std::vector<room*> supers = superRooms(200);
    ASSERT_EQ(supers.size(), 1u);
    const room& super = *supers.front();
    EXPECT_GT(super.getSignedArea(), 0.0);
    // It runs round both rooms: its loop is that of the outer walls.
    EXPECT_NEAR(super.getSignedArea(), 120.0 * 96.0, 1e-6);
    std::vector<room*> covered = coveredBy(super);
    EXPECT_EQ(covered.size(), 2u);
    EXPECT_NE(std::find(covered.begin(), covered.end(), left), covered.end());
    EXPECT_NE(std::find(covered.begin(), covered.end(), right), covered.end());
    // Super rooms are in no floor's room array, and every floor is done.
    for (room* r : rooms()) {
        EXPECT_FALSE(r->isSuperRoom());
    }
    EXPECT_EQ(floor->getRoomsDirty(), -1);
}

TEST_F(SuperRoomFloor, AFloorTraceDoesNotContinueIntoARoomOfAnotherFloorHeight)
{
    splitRectangle();
    left->getRoomPar()->setFloorHeight(-8 * gStepsPerInch);
    // The super room's floor height is the room's alternative floor height.
    left->getRoomPar()->setAltFloorHeight(-6 * gStepsPerInch);
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(201);
    const std::vector<room*> supers = superRooms(201);
    ASSERT_EQ(supers.size(), 2u);
    for (room* super : supers) {
        const std::vector<room*> covered = coveredBy(*super);
        ASSERT_EQ(covered.size(), 1u);
        EXPECT_EQ(super->getRoomPar()->getFloorHeight(), covered.front() == left ? -6 * gStepsPerInch : 0);
    }
}

TEST_F(SuperRoomFloor, CeilingSuperRoomsComeOutByAscendingCeilingElevationAndLaterPassesKeepTheOtherKind)
{
    splitRectangle();
    const roomParam& defaults = *floor->getRoomParam();
    const int32_t standard = defaults.getCeilingHeight();
    // The left room is the higher one although it is traced first.
    left->getRoomPar()->setCeilingHeight(standard + 24 * gStepsPerInch);
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(201);
    ASSERT_EQ(superRooms(201).size(), 1u);
    document.rebuildAllFloorRooms(200);
    EXPECT_EQ(superRooms(201).size(), 1u);
    const std::vector<room*> ceilings = superRooms(200);
    ASSERT_EQ(ceilings.size(), 2u);
    std::vector<int32_t> order;
    SparsePtrArray<room*>& list = document.getSuperRoomList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (room* r = list.getAt(i); r != nullptr && r->getRoomType() == 200) {
            order.push_back(r->getRoomPar()->getCeilingHeight());
        }
    }
    EXPECT_EQ(order, (std::vector<int32_t>{standard, standard + 24 * gStepsPerInch}));
    // The floor super room (ceiling unset: the floor's default) sorts with
    // the lower ceiling, before it as it was listed first.
    EXPECT_EQ(list.getAt(0)->getRoomType(), 201);
}

TEST_F(SuperRoomFloor, TwoLinkSuperRoomsOfOneSquareFootOrLessAreDroppedAndLargerOnesKept)
{
    splitRectangle();
    Wall* any = floor->getWalls().getAt(0);
    struct Case {
        double area;
        int links;
        bool kept;
    };
    const Case cases[] = {{144.0, 2, false}, {145.0, 2, true}, {100.0, 3, true}, {5000.0, 1, false}};
    for (const Case& c : cases) {
        document.clearSuperRooms();
        auto* planted = new room;
        planted->attachToPlan(floor);
        planted->setRoomType(201);
        for (int k = 0; k < c.links; ++k) {
            planted->addWallSide(any, 0, any->getVertices().front().get(), any->getVertices().back().get());
        }
        planted->setSignedArea(c.area);
        document.getSuperRoomList().setAt(0, planted);
        document.rebuildAllFloorRooms(200);
        EXPECT_EQ(document.getSuperRoomList().contains(planted), c.kept) << c.area << " with " << c.links;
    }
    // In a metric document the square foot is 900 square centimetres.
    struct MetricUnits {
        MetricUnits() { setMetricUnits(true); }
        ~MetricUnits() { setMetricUnits(false); }
    } metric;
    const Case metricCases[] = {{900.0, 2, false}, {901.0, 2, true}, {145.0, 2, false}};
    for (const Case& c : metricCases) {
        document.clearSuperRooms();
        auto* planted = new room;
        planted->attachToPlan(floor);
        planted->setRoomType(201);
        for (int k = 0; k < c.links; ++k) {
            planted->addWallSide(any, 0, any->getVertices().front().get(), any->getVertices().back().get());
        }
        planted->setSignedArea(c.area);
        document.getSuperRoomList().setAt(0, planted);
        document.rebuildAllFloorRooms(200);
        EXPECT_EQ(document.getSuperRoomList().contains(planted), c.kept) << "metric " << c.area;
    }
}

TEST_F(SuperRoomFloor, TheRoofPassMarksAtticCeilingsForThePassAndGivesThemBack)
{
    splitRectangle();
    left->setRoomType(RoomType::kAttic);
    left->getRoomPar()->setCeilingHeight(50 * gStepsPerInch);
    int checks = 0;
    rebuildAllRoofs(document, [&] {
        ++checks;
        return 2;
    });
    // The check asked after the first pass and after each of ten repeats at
    // most.
    EXPECT_EQ(checks, 11);
    EXPECT_EQ(left->getRoomPar()->getCeilingHeight(), 50 * gStepsPerInch);
    for (room* super : superRooms(200)) {
        EXPECT_NE(super->getRoomPar()->getCeilingHeight(), SuperRooms::atticCeilingMarker());
    }
    EXPECT_FALSE(superRooms(200).empty());
    // The floor pass only flags attic rooms for its length.
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(201);
    EXPECT_EQ(left->getRoomPar()->getFlags() & roomParam::kSuppressRoof, 0u);
}

// The document's roof rebuild runs the roof room pass before its roof
// steps: without a platform rebuild after it, the super rooms it leaves are
// the pass's, the attic ceiling given back.
TEST_F(SuperRoomFloor, TheDocumentRoofRebuildRunsTheRoofRoomPass)
{
    splitRectangle();
    left->setRoomType(RoomType::kAttic);
    left->getRoomPar()->setCeilingHeight(50 * gStepsPerInch);
    ASSERT_TRUE(superRooms(200).empty());
    document.BuildRoofFloorsCeilings(Document::kRebuildRoofs, false);
    EXPECT_FALSE(superRooms(200).empty());
    EXPECT_TRUE(superRooms(201).empty());
    EXPECT_EQ(left->getRoomPar()->getCeilingHeight(), 50 * gStepsPerInch);
    EXPECT_EQ(floor->getRoomsDirty(), -1);
    // A rebuild without its roof step leaves the list alone.
    document.clearSuperRooms();
    document.BuildRoofFloorsCeilings(0, false);
    EXPECT_TRUE(superRooms(200).empty());
}

// For the roof pass an attic room of an upper floor carries the marker as
// its ceiling: the ceiling super room traced round it holds the marker and
// goes at the end of the pass, while a ceiling pass keeps one for it.
TEST_F(SuperRoomFloor, TheRoofPassLeavesNoCeilingSuperRoomRoundAnUpperAtticRoom)
{
    splitRectangle();
    left->setRoomType(RoomType::kAttic);
    left->getRoomPar()->setCeilingHeight(50 * gStepsPerInch);
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(200);
    ASSERT_EQ(superRooms(200).size(), 2u);
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(202);
    const std::vector<room*> supers = superRooms(200);
    ASSERT_EQ(supers.size(), 1u);
    const std::vector<room*> covered = coveredBy(*supers.front());
    EXPECT_EQ(covered, std::vector<room*>{right});
    EXPECT_EQ(left->getRoomPar()->getCeilingHeight(), 50 * gStepsPerInch);
    // The list was compacted: the kept one is first.
    EXPECT_EQ(document.getSuperRoomList().getAt(0), supers.front());
}

// For the ceiling pass an attic room of an upper floor counts as one
// without a roof of its own: its ceiling super room says so, and the room's
// own flag is as before once the pass is over.
TEST_F(SuperRoomFloor, TheCeilingPassTakesAnUpperAtticRoomAsOneWithoutARoofOfItsOwn)
{
    splitRectangle();
    left->setRoomType(RoomType::kAttic);
    left->getRoomPar()->setCeilingHeight(50 * gStepsPerInch);
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(200);
    const std::vector<room*> supers = superRooms(200);
    ASSERT_EQ(supers.size(), 2u);
    for (room* super : supers) {
        const bool overAttic = coveredBy(*super) == std::vector<room*>{left};
        EXPECT_EQ((super->getRoomPar()->getFlags() & roomParam::kSuppressRoof) != 0, overAttic);
    }
    EXPECT_EQ(left->getRoomPar()->getFlags() & roomParam::kSuppressRoof, 0u);
}

// The ceiling pass tells apart ceilings of one height by their platform
// thickness; the roof pass groups them by height alone.
TEST_F(SuperRoomFloor, TheRoofPassGroupsCeilingsOfOneHeightWhateverTheirPlatforms)
{
    splitRectangle();
    const int16_t thickness = int16_t(left->getStructureValue(floor, 1));
    left->getRoomPar()->setCeilingPlatformThickness(int16_t(thickness + 4 * gStepsPerInch));
    ASSERT_NE(left->getStructureValue(floor, 1), right->getStructureValue(floor, 1));
    for (const auto& [mode, supers] : {std::pair<int16_t, size_t>{200, 2}, {202, 1}}) {
        document.clearSuperRooms();
        document.rebuildAllFloorRooms(mode);
        EXPECT_EQ(superRooms(200).size(), supers) << mode;
    }
}

// The two room-class passes group rooms by class, whatever their ceiling
// heights: a flat ceiling of its own is a class of its own in the first
// pass only.
TEST_F(SuperRoomFloor, TheRoomClassPassesGroupByClassNotByCeilingHeight)
{
    splitRectangle();
    left->getRoomPar()->setCeilingHeight(floor->getRoomParam()->getCeilingHeight() + 24 * gStepsPerInch);
    struct Case {
        int16_t mode;
        bool ownCeiling;
        size_t supers;
    };
    const Case cases[] = {{200, false, 2}, {300, false, 1}, {301, false, 1},
                          {300, true, 2},  {301, true, 1}};
    for (const Case& c : cases) {
        roomParam& par = *left->getRoomPar();
        par.setFlags(c.ownCeiling ? par.getFlags() | roomParam::kCeilingPresent
                                  : par.getFlags() & ~roomParam::kCeilingPresent);
        document.clearSuperRooms();
        document.rebuildAllFloorRooms(c.mode);
        EXPECT_EQ(superRooms(200).size(), c.supers) << c.mode << (c.ownCeiling ? " own ceiling" : "");
        EXPECT_EQ(floor->getRoomsDirty(), -1) << c.mode;
    }
}

TEST_F(SuperRoomFloor, TooManyOverlappingLinksAreReportedAndDropped)
{
    splitRectangle();
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(200);
    ASSERT_EQ(superRooms(200).size(), 1u);
    // The super room's link along the bottom wall overlaps both rooms.
    const Wall* bottom = vertexAt({0, 0})->getWalls().front();
    const RoomWallSide* along = nullptr;
    for (const auto& link : superRooms(200).front()->getWallSides()) {
        along = link->wall == bottom ? link.get() : along;
    }
    ASSERT_NE(along, nullptr);
    RoomWallSide* entries[2] = {nullptr, nullptr};
    {
        ReportWatch watch(true);
        EXPECT_EQ(SuperRooms::collectOverlappingSides(*along, entries, 2), 2);
        EXPECT_EQ(watch.count("314000227"), 0);
    }
    entries[1] = nullptr;
    ReportWatch watch(true);
    EXPECT_EQ(SuperRooms::collectOverlappingSides(*along, entries, 1), 1);
    EXPECT_EQ(watch.count("314000227"), 1);
    EXPECT_EQ(entries[1], nullptr);
}

// A ceiling super room left on the walls but out of the list holds every
// span: each seed from the outer loop fails, and so does each seed for the
// rooms it leaves uncovered; both are reported and the pass goes on.
TEST_F(SuperRoomFloor, SeedsRefusedByASuperRoomLeftOnTheWallsAreReported)
{
    splitRectangle();
    document.clearSuperRooms();
    {
        ReportWatch watch(true);
        document.rebuildAllFloorRooms(200);
        EXPECT_EQ(watch.count("314000565"), 0);
        EXPECT_EQ(watch.count("314003444"), 0);
    }
    ASSERT_EQ(superRooms(200).size(), 1u);
    std::unique_ptr<room> stale(superRooms(200).front());
    SparsePtrArray<room*>& list = document.getSuperRoomList();
    list.setAt(list.indexOf(stale.get()), nullptr);
    ReportWatch watch(true);
    document.rebuildAllFloorRooms(200);
    EXPECT_TRUE(superRooms(200).empty());
    EXPECT_GE(watch.count("314000565"), 1);
    EXPECT_GE(watch.count("314003444"), 1);
    EXPECT_EQ(floor->getRoomsDirty(), -1);
}

TEST_F(SuperRoomFloor, TheRoomClassPassesSetTheMarkerForThePassOnly)
{
    splitRectangle();
    rebuildRoofRoomClasses(document, false);
    EXPECT_EQ(floor->getRoomsDirty(), -1);
    // Both rooms are of one class: one super room round them.
    EXPECT_EQ(superRooms(200).size(), 1u);
    rebuildRoofRoomClasses(document, true);
    EXPECT_EQ(floor->getRoomsDirty(), -1);
    EXPECT_EQ(superRooms(200).size(), 1u);
}

TEST_F(SuperRoomFloor, AFloorOutsideRoomDetectionBuildsNoSuperRoomsButItsRoomsAreRebuilt)
{
    splitRectangle();
    // A floor above whose walls have not been traced into rooms yet.
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* upper = document.getFloorPlan(2);
    std::swap(floor, upper);
    decltype(vertices) lowerVertices;
    std::swap(vertices, lowerVertices);
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}}, false);
    std::swap(vertices, lowerVertices);
    std::swap(floor, upper);
    ASSERT_EQ(upper->getRooms().countObjects(), 0);
    floor->setPlanFlags(int16_t(floor->getPlanFlags() | 0x1));
    floor->setRoomsDirty(1);
    document.clearSuperRooms();
    left->setRoomType(RoomType::kAttic);
    document.rebuildAllFloorRooms(201);
    EXPECT_TRUE(superRooms(201).empty());
    EXPECT_EQ(floor->getRoomsDirty(), -1);
    EXPECT_EQ(upper->getRoomsDirty(), -1);
    EXPECT_EQ(rooms().size(), 3u);
    // The floor above is rebuilt too, and gets no super rooms either.
    EXPECT_EQ(upper->getRooms().countObjects(), 2);
    // The attic step is undone all the same.
    EXPECT_EQ(left->getRoomPar()->getFlags() & roomParam::kSuppressRoof, 0u);
}

TEST_F(SuperRoomFloor, ARoomOutsideTheCoverTableIsReportedAndNotMarked)
{
    splitRectangle();
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(200);
    ASSERT_EQ(superRooms(200).size(), 1u);
    const int32_t rmSize = 3 * (floor->getRooms().size() + 10);
    // Guard cells on both sides of the table catch a mark outside it.
    constexpr size_t kGuard = 4;
    for (const int32_t outside : {rmSize, rmSize + 2, int32_t(-1)}) {
        SCOPED_TRACE(outside);
        std::vector<int16_t> cells(size_t(rmSize) + 2 * kGuard, 0);
        int16_t* covered = cells.data() + kGuard;
        // The right room's sequence lies outside the table.
        const int32_t own = right->getSequence();
        right->setSequence(outside);
        RoomWallSide* entries[32];
        int32_t position = 0;
        {
            ReportWatch watch;
            SuperRooms::markSuperRoomCover(position, covered, rmSize, 200, *floor, entries, 32);
            // Once for each of its links the super room overlaps.
            EXPECT_GT(watch.count("rP->sequence < rmSize"), 0);
        }
        right->setSequence(own);
        for (size_t g = 0; g < kGuard; ++g) {
            EXPECT_EQ(cells[g], 0);
            EXPECT_EQ(cells[kGuard + size_t(rmSize) + g], 0);
        }
        EXPECT_EQ(covered[left->getSequence()], 1);
        EXPECT_EQ(position, document.getSuperRoomList().size());
        const room& super = *superRooms(200).front();
        // Its largest neighbour is the one it could mark.
        EXPECT_EQ(super.getRoundedDimensions()[0], left->getSequence());
        EXPECT_EQ(super.getRoundedDimensions()[1], -1);
    }
}

// A pass leaves a floor it finds as its last rebuild left it untraced; a
// floor changed behind its back, with or without a dirty mark, is traced
// again as a forced rebuild would.
TEST_F(SuperRoomFloor, APassTracesAgainAFloorWhoseRoomsChangedSinceItsLastRebuild)
{
    splitRectangle();
    auto passes = [this] {
        document.clearSuperRooms();
        document.rebuildAllFloorRooms(201);
        document.rebuildAllFloorRooms(200);
    };
    passes();
    const double rightArea = right->getSignedArea();
    // A room taken out of the floor leaves no dirty mark.
    ASSERT_EQ(floor->getRoomsDirty(), -1);
    floor->removeRoom(right);
    delete right;
    right = nullptr;
    ASSERT_EQ(floor->getRoomsDirty(), -1);
    passes();
    room* again = floor->findRoomAt({80, 48}, -1, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getSignedArea(), rightArea);
    EXPECT_EQ(superRooms(200).size(), 1u);
    // A room gone stale is traced again too.
    passes();
    left->invalidate();
    passes();
    EXPECT_TRUE(left->isValid());
    EXPECT_EQ(floor->findRoomAt({20, 48}, -1, nullptr), left);
    ASSERT_EQ(superRooms(200).size(), 1u);
    EXPECT_EQ(coveredBy(*superRooms(200).front()).size(), 2u);
}

// Two floors alike, each a rectangle 180 x 96 split into three rooms 60
// wide by walls at x = 60 and x = 120.
struct TwoSplitFloors : WallPlan {
    TwoSplitFloors()
    {
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        for (int32_t n = 1; n <= 2; ++n) {
            onFloor(n, [this] {
                loop({{0, 0}, {180, 0}, {180, 96}, {0, 96}});
                splitAt(60, 96);
                splitAt(120, 96);
            });
        }
    }
    // Draws or edits on floor n with that floor's own vertices.
    template <class Work>
    void onFloor(int32_t n, Work work)
    {
        if (n == 1) {
            work();
            return;
        }
        plan* first = floor;
        floor = document.getFloorPlan(n);
        std::swap(vertices, upperVertices);
        work();
        std::swap(vertices, upperVertices);
        floor = first;
    }
    // The platform rebuild's pair of passes.
    void passes()
    {
        document.clearSuperRooms();
        document.rebuildAllFloorRooms(201);
        document.rebuildAllFloorRooms(200);
    }
    // What the passes leave, told without addresses: each super room in list
    // order (kind, floor, area, heights, flags, neighbours and links by wall
    // slot, side and point indexes) and each wall's links on both sides (a
    // super room by its list slot, a room by its sequence).
    std::vector<int64_t> told()
    {
        std::vector<int64_t> words;
        SparsePtrArray<room*>& list = document.getSuperRoomList();
        auto tellLink = [&words](plan& where, const RoomWallSide& link) {
            words.push_back(where.getWalls().indexOf(link.wall));
            words.push_back(link.side);
            words.push_back(link.wall->getPointIndex(link.startVertex));
            words.push_back(link.wall->getPointIndex(link.endVertex));
        };
        for (int32_t i = 0; i < list.size(); ++i) {
            const room* r = list.getAt(i);
            if (r == nullptr) {
                words.push_back(-1);
                continue;
            }
            const roomParam& par = *r->getRoomPar();
            words.insert(words.end(), {r->getRoomType(), r->getFloorPlanPtr()->getFloorNumber(),
                                       std::llround(r->getSignedArea() * 64.0), par.getCeilingHeight(),
                                       par.getFloorHeight(), int64_t(par.getFlags()), r->getRoundedDimensions()[0],
                                       r->getRoundedDimensions()[1], int64_t(r->getWallSides().size())});
            for (const auto& link : r->getWallSides()) {
                tellLink(*r->getFloorPlanPtr(), *link);
            }
        }
        for (int32_t n = 1; n <= 2; ++n) {
            plan& each = *document.getFloorPlan(n);
            for (int32_t w = 0; w < each.getWalls().size(); ++w) {
                const Wall* wall = each.getWalls().getAt(w);
                for (int16_t side = 0; wall != nullptr && side < 2; ++side) {
                    for (const RoomWallSide* link = wall->getRoomSides(side); link != nullptr; link = link->next) {
                        room* owner = link->roomPtr;
                        words.push_back(owner->isSuperRoom() ? 1000 + list.indexOf(owner) : owner->getSequence());
                        tellLink(each, *link);
                    }
                    words.push_back(-2);
                }
            }
        }
        return words;
    }
    std::vector<std::pair<Location2, WallVertexPtr>> upperVertices;
};

// A pass of a mode does not trace again a floor it finds as it was at the
// last pass of that mode; after an edit of one floor between two passes,
// the super rooms and the links on the walls are those of passes over the
// edited house drawn afresh, whether the edit left the floor's dirty mark
// (a wall drawn) or not (a room's heights or flags).
TEST(SuperRoomsPassedAgain, AnEditOfOneFloorBetweenTwoPassesGivesWhatPassesOverTheEditedHouseGive)
{
    struct Edit {
        const char* what;
        std::function<void(TwoSplitFloors&)> apply;
    };
    const auto middleOfFloor2 = [](TwoSplitFloors& house) {
        room* r = house.document.getFloorPlan(2)->findRoomAt({90, 48}, -1, nullptr);
        EXPECT_NE(r, nullptr);
        return r != nullptr ? r->getRoomPar() : nullptr;
    };
    const std::vector<Edit> edits = {
        {"a ceiling raised",
         [&](TwoSplitFloors& house) {
             if (roomParam* par = middleOfFloor2(house)) {
                 par->setCeilingHeight(par->getCeilingHeight() == roomParam::kUnset
                                           ? 130 * gStepsPerInch
                                           : par->getCeilingHeight() + 12 * gStepsPerInch);
             }
         }},
        {"a floor lowered",
         [&](TwoSplitFloors& house) {
             if (roomParam* par = middleOfFloor2(house)) {
                 par->setFloorHeight(-8 * gStepsPerInch);
                 par->setAltFloorHeight(-8 * gStepsPerInch);
             }
         }},
        {"a room without a roof of its own",
         [&](TwoSplitFloors& house) {
             if (roomParam* par = middleOfFloor2(house)) {
                 par->setFlags(par->getFlags() | roomParam::kSuppressRoof);
             }
         }},
        {"a room split by a wall and the new room's ceiling raised",
         [&](TwoSplitFloors& house) {
             house.onFloor(2, [&house] { house.splitAt(150, 96); });
             house.document.getFloorPlan(2)->rebuildRooms(1, WallPlan::kVersionNewestForTests);
             room* r = house.document.getFloorPlan(2)->findRoomAt({165, 48}, -1, nullptr);
             ASSERT_NE(r, nullptr);
             r->getRoomPar()->setCeilingHeight(130 * gStepsPerInch);
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        TwoSplitFloors passed;
        passed.passes();
        passed.passes();
        const std::vector<int64_t> before = passed.told();
        edit.apply(passed);
        passed.passes();
        TwoSplitFloors fresh;
        edit.apply(fresh);
        fresh.passes();
        // The edit changes what the passes make, or the case shows nothing.
        EXPECT_NE(fresh.told(), before);
        EXPECT_EQ(passed.told(), fresh.told());
        // And the floors passed again unchanged stay so.
        passed.passes();
        EXPECT_EQ(passed.told(), fresh.told());
    }
}

TEST(RoomHeightKeys, StructureBAndMaterialDoNotCountAndFlaggedValuesCompareAsOne)
{
    RoomHeightKey a;
    a.value = 100;
    a.structureA = 5;
    RoomHeightKey b = a;
    b.structureB = 9;
    b.materialNumber = 3;
    EXPECT_TRUE(a.equals(b));
    b.structureA = 6;
    EXPECT_FALSE(a.equals(b));
    b = a;
    b.floorStructureType = 1;
    EXPECT_FALSE(a.equals(b));
    RoomHeightKey c = a;
    RoomHeightKey d = a;
    c.flags = 3;
    d.flags = 3;
    d.value = 7;
    EXPECT_TRUE(c.equals(d));
    d.flags = 1;
    EXPECT_FALSE(c.equals(d));
}


TEST(RoomHeightKeys, FloorKeysOfRoomsCompareTheirFloorStructureNotTheSubfloorAlone)
{
    WallPlan floors;
    floors.loop({{0, 0}, {240, 0}, {240, 96}, {0, 96}});
    floors.splitAt(120, 96);
    room* left = floors.floor->findRoomAt({60, 48}, -1, nullptr);
    room* right = floors.floor->findRoomAt({180, 48}, -1, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    auto key = [](const room* r) {
        int16_t extra = 0;
        int32_t bits = 0;
        return r->getHeightKey(RoomKeyFlags::kFloorMode, extra, bits);
    };
    // The same floor platform (structure and subfloor) split differently.
    left->getRoomPar()->setFloorStructureThickness(150);
    left->getRoomPar()->setSubfloorThickness(12);
    right->getRoomPar()->setFloorStructureThickness(140);
    right->getRoomPar()->setSubfloorThickness(22);
    EXPECT_EQ(key(left).structureA, 162);
    EXPECT_NE(key(left).structureB, key(right).structureB);
    EXPECT_TRUE(key(left).equals(key(right)));
    // A slab's structure type, or another floor height, tells them apart.
    left->getRoomPar()->setFlags(left->getRoomPar()->getFlags() | 0x200);
    EXPECT_EQ(key(left).floorStructureType, 7);
    EXPECT_FALSE(key(left).equals(key(right)));
    left->getRoomPar()->setFlags(left->getRoomPar()->getFlags() & ~0x200u);
    left->setFloorHeightRaw(16);
    EXPECT_FALSE(key(left).equals(key(right)));
}

} // namespace
