// Walls stacked over two floors for the wall framing pass: which pairs are
// found from the rooms beside them, how the lower wall takes the upper one's
// tops and the upper wall a platform opening, that both are put back after
// the pass, and the junction levels the upper wall lends the lower one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/StackedWalls.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/platOpen.h"
#include "platform/CrossBox.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "wall/WallFraming.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallIntersections.h"
#include "wall/WallVertex.h"
#include "wall/wallFrameSpec.h"
#include "CadDetailCleanup.h"

namespace {

// A house of two floors (1 and 2) on which closed loops of walls 6 thick
// are drawn the way the wall tool leaves them; rooms are found on both.
struct StackedHouse : ::testing::Test {
    StackedHouse() { fresh(); }
    ~StackedHouse() override { dropDetails(); }
    // A floor platform (or ceiling) over the square of the house, 8 beyond
    // its wall lines.
    static platForm* addSquarePlatform(plan* on, int32_t kind, int16_t floorNo, double elevation)
    {
        auto* platform = new platForm();
        const std::vector<Location2> corners = square(-8, -8, 256);
        for (size_t i = 0; i < corners.size(); ++i) {
            platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        platform->recalculate();
        platform->setPlatKind(kind);
        platform->setElevation(elevation);
        platform->setFloorNo(floorNo);
        on->addPlatform(platform, -1);
        return platform;
    }
    // The junction records of every floor, linked across floors by the
    // stacked walls.
    std::vector<FloorWallIntersections> junctionsOfEveryFloor(const std::vector<StackedWallLink>& links)
    {
        wallFrameSpec& spec = *document->getGenInfo()->getWallFrameSpec();
        std::vector<FloorWallIntersections> junctions(static_cast<size_t>(document->getFloorCount()));
        for (int32_t i = 0; i < document->getFloorCount(); ++i) {
            calculateWallIntersections(*document, i, junctions[static_cast<size_t>(i)], spec);
        }
        linkIntersectionsAcrossFloors(links, junctions);
        return junctions;
    }
    // A new document with floors 1 and 2 and nothing on them.
    void fresh()
    {
        dropDetails();
        vertices.clear();
        owned = std::make_unique<Document>();
        document = owned.get();
        document->setGenInfo(std::make_unique<genPlanInfo>(document));
        document->getGenInfo()->ensureWallFrameSpec();
        document->setFloorPlan(1, std::make_unique<plan>(document));
        document->setFloorPlan(2, std::make_unique<plan>(document));
        lower = document->getFloorPlan(1);
        upper = document->getFloorPlan(2);
        // The storey below is 108 high: the upper floor starts there.
        lower->getRoomPar().setCeilingHeight(static_cast<int32_t>(kUpperBottom * 16));
        document->restackFloors();
    }
    void dropDetails()
    {
        if (document != nullptr) {
            deleteFloorCadDetails(*document);
        }
    }
    WallVertexPtr vertexAt(plan* on, Location2 p)
    {
        auto& list = vertices[on];
        for (auto& [where, vertex] : list) {
            if (where.distanceTo(p) < 1e-9) {
                return vertex;
            }
        }
        list.emplace_back(p, std::make_shared<WallVertex>(p));
        return list.back().second;
    }
    Wall* wall(plan* on, Location2 a, Location2 b)
    {
        auto* made = new Wall;
        made->setReferenceLine(pvector(a, b));
        made->setThickness(6.0);
        made->setNoMerge(true);
        made->getVertices() = {vertexAt(on, a), vertexAt(on, b)};
        for (const WallVertexPtr& vertex : made->getVertices()) {
            vertex->addWall(made, false);
        }
        made->moveToPlan(on, nullptr);
        return made;
    }
    // The walls of a closed polygon (anticlockwise: the room on their left).
    std::vector<Wall*> loop(plan* on, const std::vector<Location2>& corners)
    {
        std::vector<Wall*> made;
        for (size_t i = 0; i < corners.size(); ++i) {
            made.push_back(wall(on, corners[i], corners[(i + 1) % corners.size()]));
        }
        return made;
    }
    static std::vector<Location2> square(double x, double y, double size)
    {
        return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    }
    static void setHeights(Wall& w, double bottom, double top)
    {
        w.getHeightSegments().clear();
        WallHeightSegment base(WallHeightSegment::kBase, bottom, bottom);
        base.setPosition(0, 0.0);
        base.setPosition(1, w.getLength());
        WallHeightSegment roof(WallHeightSegment::kTop, top, top);
        roof.setPosition(0, 0.0);
        roof.setPosition(1, w.getLength());
        w.getHeightSegments() = {base, roof};
    }
    // Rooms found on both floors, every wall of a floor at one top; the
    // rooms upstairs take their floors from the rooms below (parameter bit
    // 0) unless told otherwise.
    void finish(uint32_t upstairsRoomFlags = 0x1)
    {
        for (plan* on : {lower, upper}) {
            for (int32_t i = 0; i < on->getWalls().size(); ++i) {
                if (Wall* each = on->getWalls().getAt(i)) {
                    each->update();
                }
            }
            on->rebuildRooms(kVersionNewest);
            for (int32_t i = 0; i < on->getWalls().size(); ++i) {
                if (Wall* each = on->getWalls().getAt(i)) {
                    setHeights(*each, on == lower ? 0.0 : kUpperBottom, on == lower ? kLowerTop : kUpperTop);
                }
            }
        }
        setRoomFlags(upper, upstairsRoomFlags);
    }
    // The room parameter flags of every room with a type on the floor.
    static void setRoomFlags(plan* on, uint32_t flags)
    {
        SparsePtrArray<room*>& rooms = on->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* each = rooms.getAt(i);
            if (each == nullptr || each->getRoomType() == RoomType::kExterior) {
                continue;
            }
            if (each->getRoomPar() == nullptr) {
                each->setRoomPar(std::make_unique<roomParam>());
            }
            each->getRoomPar()->setFlags(flags);
        }
    }
    static std::vector<StackedWallLink*> used(std::vector<StackedWallLink>& links)
    {
        std::vector<StackedWallLink*> out;
        for (StackedWallLink& link : links) {
            if (link.floor == StackedWallLink::kEndOfLinks) {
                break;
            }
            out.push_back(&link);
        }
        return out;
    }
    static std::vector<platOpen*> platformOpeningsOf(const Wall& w)
    {
        std::vector<platOpen*> out;
        for (lobject* each : w.getOpeningList()) {
            if (auto* gap = dynamic_cast<platOpen*>(each)) {
                out.push_back(gap);
            }
        }
        return out;
    }
    static StackedWallLink* linkOf(std::vector<StackedWallLink>& links, const Wall* upperWall)
    {
        for (StackedWallLink* link : used(links)) {
            if (link->upperWall == upperWall) {
                return link;
            }
        }
        return nullptr;
    }

    static constexpr double kLowerTop = 96.03;
    static constexpr double kUpperBottom = 108.0;
    static constexpr double kUpperTop = 204.53;
    std::unique_ptr<Document> owned;
    Document* document = nullptr;
    plan* lower = nullptr;
    plan* upper = nullptr;
    std::map<plan*, std::vector<std::pair<Location2, WallVertexPtr>>> vertices;
};

} // namespace

TEST_F(StackedHouse, AOneFloorDocumentGivesOnlyTheEndMark)
{
    Document single;
    single.setGenInfo(std::make_unique<genPlanInfo>(&single));
    single.setFloorPlan(1, std::make_unique<plan>(&single));
    std::vector<StackedWallLink> links = single.prepareStackedWalls(0);
    ASSERT_EQ(links.size(), size_t(kStackedWallLinkCapacity + 1));
    EXPECT_EQ(links[0].floor, StackedWallLink::kEndOfLinks);
    single.restoreStackedWalls(links);
    EXPECT_TRUE(links.empty());
}

// Each wall upstairs standing on the wall below is linked with it over their
// length: the lower wall's top becomes the upper one's there, the upper wall
// gets a platform opening sized from its rooms' heights, and restoring puts
// back the lower wall's segments and takes the opening away.
TEST_F(StackedHouse, UpperWallsOnTheWallsBelowAreLinkedOverTheirLengthAndPutBackAfter)
{
    const std::vector<Wall*> below = loop(lower, square(0, 0, 240));
    const std::vector<Wall*> above = loop(upper, square(0, 0, 240));
    finish();
    // A window of the upper bottom wall inside the stretch goes with its link.
    auto* window = new nwindow(document);
    window->setPositionAlong(100.0);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(80 * 16);
    above[0]->addOpening(window, Wall::kAddQuiet, false);
    std::map<const Wall*, std::vector<WallHeightSegment>> before;
    for (const Wall* w : below) {
        before[w] = w->getHeightSegments();
    }
    std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
    ASSERT_EQ(used(links).size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        StackedWallLink* link = linkOf(links, above[i]);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->lowerWall, below[i]);
        EXPECT_EQ(link->floor, 1);
        EXPECT_NEAR(link->start, 0.0, 1e-9);
        EXPECT_NEAR(link->end, 240.0, 1e-9);
        EXPECT_EQ(link->savedSegments, before[below[i]]);
        EXPECT_EQ(link->openings, i == 0 ? std::list<opening*>{window} : std::list<opening*>{});
        // The lower wall's own top gave way to the upper wall's.
        const auto& segments = below[i]->getHeightSegments();
        const auto tops = std::count_if(segments.begin(), segments.end(), [](const WallHeightSegment& s) {
            return s.getKind() == WallHeightSegment::kTop;
        });
        EXPECT_EQ(tops, 1);
        const auto top = std::find_if(segments.begin(), segments.end(), [](const WallHeightSegment& s) {
            return s.getKind() == WallHeightSegment::kTop;
        });
        ASSERT_NE(top, segments.end());
        EXPECT_DOUBLE_EQ(top->getHeight(0), kUpperTop);
        EXPECT_NEAR(top->getPosition(0), 0.0, 1e-9);
        EXPECT_NEAR(top->getPosition(1), 240.0, 1e-9);
        // The platform opening over the stretch, its sizes grown from the
        // heights of the rooms beside it, cut to whole integer units.
        const std::vector<platOpen*> gaps = platformOpeningsOf(*above[i]);
        ASSERT_EQ(gaps.size(), 1u);
        EXPECT_EQ(gaps[0], link->platformOpening);
        EXPECT_TRUE(gaps[0]->isAutomatic());
        EXPECT_NEAR(gaps[0]->getLeftEnd(), 0.0, 1e-9);
        EXPECT_NEAR(gaps[0]->getRightEnd(), 240.0, 1e-9);
        // Rooms without heights of their own leave the upper wall's bottom
        // and top at the opening as its floor and ceiling: the opening runs
        // from an inch under the lower wall's top to a foot over the upper
        // wall's, in whole sixteenths cut towards zero.
        EXPECT_EQ(gaps[0]->getTopHeight(), 1736);     // (204.53 - 108 + 12) x 16 = 1736.48
        EXPECT_EQ(gaps[0]->getBottomHeight(), -207);  // (96.03 - 108 - 1) x 16 = -207.52
    }
    document->restoreStackedWalls(links);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(below[i]->getHeightSegments(), before[below[i]]) << i;
        EXPECT_TRUE(platformOpeningsOf(*above[i]).empty()) << i;
    }
}

// The framing pass frames a lower wall with the wall on it as one, up to the
// upper wall's top, leaves the upper wall unframed over the stretch, and
// ends with both walls as they were; with rooms upstairs on floors of their
// own each wall is framed to its own top.
TEST_F(StackedHouse, TheFramingPassFramesTheStackedWallsAsOneAndLeavesThemAsTheyWere)
{
    struct Case {
        uint32_t upstairsFlags;
        bool stacked;
    };
    for (const Case c : {Case{0x1, true}, Case{0x0, false}}) {
        SCOPED_TRACE(c.stacked);
        fresh();
        // The lower top wall runs the other way from the one on it.
        const std::vector<Wall*> below{wall(lower, {0, 0}, {240, 0}), wall(lower, {240, 0}, {240, 240}),
                                       wall(lower, {0, 240}, {240, 240}), wall(lower, {0, 240}, {0, 0})};
        const std::vector<Wall*> above = loop(upper, square(0, 0, 240));
        finish(c.upstairsFlags);
        // A window upstairs in the bottom and the top wall, 36 in wide at
        // 100 along each, 36 to 80 above its floor.
        for (Wall* host : {above[0], above[2]}) {
            auto* window = new nwindow(document);
            window->setPositionAlong(100.0);
            window->setWidth(36.0);
            window->setBottomHeight(36 * 16);
            window->setTopHeight(80 * 16);
            host->addOpening(window, Wall::kAddQuiet, false);
        }
        // A window upstairs in the right wall, 120 along it, whose sill
        // reaches 20 under its floor.
        auto* low = new nwindow(document);
        low->setPositionAlong(120.0);
        low->setWidth(36.0);
        low->setBottomHeight(-20 * 16);
        low->setTopHeight(60 * 16);
        above[1]->addOpening(low, Wall::kAddQuiet, false);
        std::map<const Wall*, std::vector<WallHeightSegment>> before;
        for (const Wall* w : below) {
            before[w] = w->getHeightSegments();
        }
        document->buildWallFraming();
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(below[i]->getHeightSegments(), before[below[i]]);
            EXPECT_TRUE(platformOpeningsOf(*above[i]).empty());
            cadDetail* detail = lower->getLinkedCadDetail(*below[i]);
            ASSERT_NE(detail, nullptr);
            double highest = -1e9;
            for (frameBox* member : framingMembersOf(detail->getPicture())) {
                highest = std::max({highest, member->getAxis().getStart().y, member->getAxis().getEndPoint(ENDV).y});
            }
            if (c.stacked) {
                EXPECT_GT(highest, kUpperTop - 1.5);
                EXPECT_EQ(upper->getLinkedCadDetail(*above[i]), nullptr);
                // The upper windows are framed in the lower walls: a header
                // over each, at its place along the lower wall.
                if (i == 0 || i == 1 || i == 2) {
                    const auto members = framingMembersOf(detail->getPicture());
                    const auto headers = std::count_if(members.begin(), members.end(), [&](const frameBox* m) {
                        const Location2 a = m->getAxis().getStart();
                        const Location2 b = m->getAxis().getEndPoint(ENDV);
                        const double x = (a.x + b.x) / 2.0;
                        const double y = (a.y + b.y) / 2.0;
                        const double centre = i == 0 ? 100.0 : i == 1 ? 120.0 : 240.0 - 100.0;
                        const double head = i == 1 ? 60.0 : 80.0;
                        return std::fabs(a.y - b.y) < 1e-6 && std::fabs(x - centre) < 1.0 && y > kUpperBottom + head &&
                               y < kUpperBottom + head + 16.0;
                    });
                    // The header's two plies, once: a window in the stretch is
                    // framed as the lower wall's own, also when its sill
                    // reaches under the upper floor.
                    EXPECT_EQ(headers, 2);
                }
            } else {
                EXPECT_LE(highest, kLowerTop);
                EXPECT_NE(upper->getLinkedCadDetail(*above[i]), nullptr);
            }
            // The pass gives the upright members cut by the plan their plan
            // symbols.
            const auto members = framingMembersOf(detail->getPicture());
            EXPECT_GT(std::count_if(members.begin(), members.end(),
                                    [](const frameBox* m) { return m->getCrossSection() != nullptr; }),
                      5);
        }
    }
}

// Openings of one floor that reach into the walls of the floor beside are
// framed there too: a window head rising above its wall's top into the wall
// above, a sill reaching below its wall's bottom into the wall below. The
// walls are not stacked (the rooms upstairs have floors of their own).
TEST_F(StackedHouse, OpeningsReachingIntoTheFloorBesideAreFramedInItsWallsOnTheirLine)
{
    ASSERT_DOUBLE_EQ(upper->getFloorElevation(), kUpperBottom);
    const std::vector<Wall*> below = loop(lower, square(0, 0, 240));
    // The upper bottom wall runs the other way from the one under it.
    const std::vector<Wall*> above{wall(upper, {240, 0}, {0, 0}), wall(upper, {240, 0}, {240, 240}),
                                   wall(upper, {240, 240}, {0, 240}), wall(upper, {0, 240}, {0, 0})};
    finish(0);
    auto addWindow = [this](Wall* host, double along, double bottom, double top) {
        auto* window = new nwindow(document);
        window->setPositionAlong(along);
        window->setWidth(30.0);
        window->setBottomHeight(static_cast<int32_t>(bottom * 16));
        window->setTopHeight(static_cast<int32_t>(top * 16));
        host->addOpening(window, Wall::kAddQuiet, false);
        return window;
    };
    // Below, 60 along the bottom wall (180 along the upper one): 60 to 116
    // above its floor, 8 into the wall above. Above, 60 along the upper
    // bottom wall (180 along the lower one): from 30 under its floor to 50.
    addWindow(below[0], 60.0, 60.0, 116.0);
    addWindow(above[0], 60.0, -30.0, 50.0);
    // Heads and sills inside their walls stay on their own floors.
    addWindow(below[1], 120.0, 30.0, 80.0);
    addWindow(above[1], 120.0, 30.0, 80.0);
    document->buildWallFraming();
    // The vertical members of a wall's detail over [from, to] along its
    // line, as (low, high) ranges.
    auto uprightsOver = [](plan* on, Wall* w, double from, double to) {
        std::vector<std::pair<double, double>> out;
        cadDetail* detail = on->getLinkedCadDetail(*w);
        if (detail == nullptr) {
            return out;
        }
        for (frameBox* member : framingMembersOf(detail->getPicture())) {
            const Location2 a = member->getAxis().getStart();
            const Location2 b = member->getAxis().getEndPoint(ENDV);
            if (std::fabs(a.x - b.x) < 1e-6 && a.x > from && a.x < to) {
                out.emplace_back(std::min(a.y, b.y), std::max(a.y, b.y));
            }
        }
        return out;
    };
    // The wall above stands on its own from 108: over the window below, its
    // studs start above the window's head.
    const auto overHead = uprightsOver(upper, above[0], 240.0 - 60.0 - 12.0, 240.0 - 60.0 + 12.0);
    ASSERT_FALSE(overHead.empty());
    for (const auto& [low, high] : overHead) {
        EXPECT_GT(low, 116.0) << high;
    }
    // The wall below: under the upper window its studs stop under the
    // window's sill, 78 high.
    const auto underSill = uprightsOver(lower, below[0], 180.0 - 12.0, 180.0 + 12.0);
    ASSERT_FALSE(underSill.empty());
    for (const auto& [low, high] : underSill) {
        EXPECT_LE(high, kUpperBottom - 30.0 + 1e-9) << low;
    }
    // Elsewhere and on the other walls, studs run from plate to plate.
    for (const auto& [on, w, top] : {std::tuple{upper, above[0], kUpperTop}, std::tuple{lower, below[0], kLowerTop},
                                     std::tuple{upper, above[1], kUpperTop}, std::tuple{lower, below[1], kLowerTop}}) {
        const double mid = w == above[0] || w == below[0] ? 120.0 : 200.0;
        const auto plain = uprightsOver(on, w, mid - 12.0, mid + 12.0);
        ASSERT_FALSE(plain.empty());
        for (const auto& [low, high] : plain) {
            EXPECT_GT(high, top - 6.0) << low;
        }
    }
}

// The openings a wall part gathers: a window of the wall on its stretch
// once, as its own, though its sill reaches under the upper floor (it goes
// from the floor-above list); without stacking the same window comes from
// the floor above and a head rising from the floor below into the upper
// wall comes from below, each marked so.
TEST_F(StackedHouse, AWallGathersTheOpeningsOfTheFloorsBesideMarkedAndThoseOnItsStretchOnce)
{
    for (const bool stacking : {true, false}) {
        SCOPED_TRACE(stacking);
        fresh();
        const std::vector<Wall*> below = loop(lower, square(0, 0, 240));
        const std::vector<Wall*> above = loop(upper, square(0, 0, 240));
        finish(stacking ? 0x1 : 0x0);
        auto* low = new nwindow(document);
        low->setPositionAlong(100.0);
        low->setWidth(36.0);
        low->setBottomHeight(-20 * 16);
        low->setTopHeight(60 * 16);
        above[0]->addOpening(low, Wall::kAddQuiet, false);
        auto* high = new nwindow(document);
        high->setPositionAlong(180.0);
        high->setWidth(30.0);
        high->setBottomHeight(60 * 16);
        high->setTopHeight(116 * 16);
        below[0]->addOpening(high, Wall::kAddQuiet, false);
        std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
        ASSERT_EQ(used(links).size(), stacking ? 4u : 0u);
        std::vector<opening*> fromBelow{high};
        std::vector<opening*> fromAbove{low};
        auto gathered = [&](Wall* w, std::vector<opening*>* openingsBelow, std::vector<opening*>* openingsAbove) {
            WallFramingInfo info;
            info.stackedWalls = &links;
            info.openingsBelow = openingsBelow;
            info.openingsAbove = openingsAbove;
            std::vector<FramingPanel> panels;
            prepareFramingPanels(info, buildFramingOutline(*w, 0, info), panels);
            cutRoughOpenings(*w, panels, info, *document->getGenInfo()->getWallFrameSpec());
            std::map<const opening*, std::vector<uint16_t>> out;
            for (const OpeningFramingRecord& record : info.openings) {
                out[record.source()].push_back(record.flags() & (OpeningOutlineRecord::kFromFloorBelow |
                                                                 OpeningOutlineRecord::kFromFloorAbove));
            }
            return out;
        };
        std::vector<opening*> none;
        const auto lowerWall = gathered(below[0], &none, &fromAbove);
        EXPECT_EQ(lowerWall.at(high), std::vector<uint16_t>{0});
        EXPECT_EQ(lowerWall.at(low), std::vector<uint16_t>{stacking ? uint16_t(0) : OpeningOutlineRecord::kFromFloorAbove});
        EXPECT_EQ(fromAbove.empty(), stacking);
        if (!stacking) {
            const auto upperWall = gathered(above[0], &fromBelow, &none);
            EXPECT_EQ(upperWall.at(low), std::vector<uint16_t>{0});
            EXPECT_EQ(upperWall.at(high), std::vector<uint16_t>{OpeningOutlineRecord::kFromFloorBelow});
            // Walls not on their line take neither.
            const auto side = gathered(above[1], &fromBelow, &fromAbove);
            EXPECT_EQ(side.count(high) + side.count(low), 0u);
        }
        document->restoreStackedWalls(links);
    }
}

// A unit of a door and a shorter window on the floor above, in a wall
// running the other way over this one: gathered onto this wall its two
// rough openings come in this wall's order and still meet at the middle of
// the mullion between them, each reaching its own end of the unit.
TEST_F(StackedHouse, AUnitFromAFloorAboveRunningTheOtherWayMeetsAtItsMullionOnThisWall)
{
    const std::vector<Wall*> below = loop(lower, square(0, 0, 240));
    Wall* over = wall(upper, {240, 0}, {0, 0});
    finish(0x0);
    // Along the upper wall the door from 15 to 45 and the window from 47 to
    // 83: along this one the window from 157 to 193, the door from 195 to
    // 225.
    auto* unit = new mullOpening(document);
    auto entry = std::make_unique<door>(document);
    entry->setPositionAlong(30.0);
    entry->setWidth(30.0);
    entry->setBottomHeight(-30 * 16);
    entry->setTopHeight(50 * 16);
    auto pane = std::make_unique<nwindow>(document);
    pane->setPositionAlong(65.0);
    pane->setWidth(36.0);
    pane->setBottomHeight(-10 * 16);
    pane->setTopHeight(30 * 16);
    unit->addPart(std::move(entry));
    unit->addPart(std::move(pane));
    unit->setPositionAlong(49.0);
    unit->setWidth(68.0);
    unit->updateEdges();
    over->addOpening(unit, Wall::kAddQuiet, false);
    std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
    std::vector<opening*> none;
    std::vector<opening*> fromAbove{unit};
    WallFramingInfo info;
    info.stackedWalls = &links;
    info.openingsBelow = &none;
    info.openingsAbove = &fromAbove;
    std::vector<FramingPanel> panels;
    prepareFramingPanels(info, buildFramingOutline(*below[0], 0, info), panels);
    cutRoughOpenings(*below[0], panels, info, *document->getGenInfo()->getWallFrameSpec());
    ASSERT_EQ(info.openings.size(), 2u);
    const OpeningFramingRecord& first = info.openings[0];
    const OpeningFramingRecord& second = info.openings[1];
    const uint16_t ends = OpeningOutlineRecord::kMeetsAtLowEnd | OpeningOutlineRecord::kMeetsAtHighEnd;
    EXPECT_EQ(first.flags() & ends, OpeningOutlineRecord::kMeetsAtHighEnd);
    EXPECT_EQ(second.flags() & ends, OpeningOutlineRecord::kMeetsAtLowEnd);
    EXPECT_EQ(first.rightJamb(), second.leftJamb()) << "the two meet";
    EXPECT_LE(first.leftJamb(), framingToDivisions(157.0)) << "the window's own end";
    EXPECT_GE(second.rightJamb(), framingToDivisions(225.0)) << "the door's own end";
    EXPECT_NEAR(framingFromDivisions(first.rightJamb()), 194.0, 1e-9) << "at the mullion's middle";
    document->restoreStackedWalls(links);
}

// An attic wall upstairs standing on a wall below is found from the rooms
// below: when neither room beside the lower wall has a ceiling of its own,
// or, with the search of the floor above widened (option bit 0), when one
// of them has; the lower wall's option 11 lets a room with its own ceiling
// stack too. Walls that are no attic walls, and lower walls marked no-stack,
// are left out.
TEST_F(StackedHouse, AnAtticWallOnAWallBelowIsLinkedFromTheRoomsUnderIt)
{
    struct Case {
        const char* what;
        uint32_t lowerRoomFlags;  // 0x2: the room's ceiling is not its own
        int32_t option;
        bool attic;
        bool noStack;
        uint8_t option11;
        bool reversed;  // the attic wall runs the other way, over 60 to 240
        bool linked;
    };
    for (const Case c : {Case{"open ceilings", 0x2, 0, true, false, 0, false, true},
                         Case{"own ceiling", 0x0, 0, true, false, 0, false, false},
                         Case{"own ceiling, wider search", 0x0, 1, true, false, 0, false, true},
                         Case{"own ceiling, option 11", 0x0, 0, true, false, 1, false, true},
                         Case{"no attic wall", 0x2, 0, false, false, 0, false, false},
                         Case{"no attic wall, wider search", 0x2, 1, false, false, 0, false, false},
                         Case{"no-stack below", 0x2, 0, true, true, 0, false, false},
                         Case{"running the other way", 0x2, 0, true, false, 0, true, true}}) {
        SCOPED_TRACE(c.what);
        fresh();
        const std::vector<Wall*> below = loop(lower, square(0, 0, 240));
        Wall* attic = c.reversed ? wall(upper, {240, 0}, {60, 0}) : wall(upper, {0, 0}, {240, 0});
        finish();
        attic->setAtticWall(c.attic);
        setHeights(*attic, kUpperBottom, 150.0);
        setRoomFlags(lower, c.lowerRoomFlags);
        below[0]->setNoStackFlag(c.noStack);
        below[0]->setWallOption11(c.option11);
        const std::vector<WallHeightSegment> before = below[0]->getHeightSegments();
        std::vector<StackedWallLink> links = document->prepareStackedWalls(c.option);
        ASSERT_EQ(used(links).size(), c.linked ? 1u : 0u);
        if (c.linked) {
            StackedWallLink* link = used(links)[0];
            EXPECT_EQ(link->upperWall, attic);
            EXPECT_EQ(link->lowerWall, below[0]);
            EXPECT_EQ(link->floor, 1);
            // The stretch along the attic wall: all of it.
            EXPECT_NEAR(link->start, 0.0, 1e-9);
            EXPECT_NEAR(link->end, attic->getLength(), 1e-9);
            // The lower wall reaches the attic wall's top where it carries it.
            const double from = c.reversed ? 60.0 : 0.0;
            bool failed = false;
            EXPECT_NEAR(below[0]->getHeightAt(below[0]->getPointAlong((from + 240.0) / 2.0), 1, 2, failed), 150.0, 1e-9);
            EXPECT_NEAR(below[0]->getHeightAt(below[0]->getPointAlong(from / 2.0 + 1.0), 1, 2, failed),
                        c.reversed ? kLowerTop : 150.0, 1e-9);
            EXPECT_EQ(platformOpeningsOf(*attic).size(), 1u);
        }
        document->restoreStackedWalls(links);
        EXPECT_EQ(below[0]->getHeightSegments(), before);
        EXPECT_TRUE(platformOpeningsOf(*attic).empty());
    }
}

// Through the junctions the framing pass computes: with floor platforms on
// both floors and the upper floor's ceiling, each corner record of a lower
// wall stacked with the wall on it takes the upper wall's level up to that
// ceiling; walls that are not stacked keep their own levels.
TEST_F(StackedHouse, TheCornersOfStackedLowerWallsTakeTheUpperLevelFromTheRecordsOfThePass)
{
    for (const bool stacking : {true, false}) {
        SCOPED_TRACE(stacking);
        fresh();
        // The lower top wall runs the other way from the one on it.
        const std::vector<Wall*> below{wall(lower, {0, 0}, {240, 0}), wall(lower, {240, 0}, {240, 240}),
                                       wall(lower, {0, 240}, {240, 240}), wall(lower, {0, 240}, {0, 0})};
        const std::vector<Wall*> above = loop(upper, square(0, 0, 240));
        finish(stacking ? 0x1 : 0x0);
        // The floor platforms reach 8 beyond the wall lines: the platform
        // opening of a link, whose ends move out to the upper floor's edge,
        // starts beyond where the plates of the walls ending at a corner
        // stop.
        addSquarePlatform(lower, platForm::kFloor, 1, 0.0);
        platForm* upperFloor = addSquarePlatform(upper, platForm::kFloor, 2, kUpperBottom);
        platForm* upperCeiling = addSquarePlatform(upper, platForm::kTopCeiling, 2, kUpperTop);
        std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
        ASSERT_EQ(used(links).size(), stacking ? 4u : 0u);
        std::vector<FloorWallIntersections> junctions = junctionsOfEveryFloor(links);
        for (size_t i = 0; i < 4; ++i) {
            for (int end = 0; end < 2; ++end) {
                SCOPED_TRACE(testing::Message() << "wall " << i << " end " << end);
                const WallIntersection* upperRecord = junctions[2].recordOf(*above[i], end);
                const bool opposite = i == 2;
                const WallIntersection* lowerRecord = junctions[1].recordOf(*below[i], opposite ? 1 - end : end);
                ASSERT_NE(upperRecord, nullptr);
                ASSERT_NE(lowerRecord, nullptr);
                // The upper wall's level runs from its floor to its ceiling.
                EXPECT_EQ(upperRecord->platforms[0], upperFloor);
                EXPECT_EQ(upperRecord->platforms[1], upperCeiling);
                EXPECT_EQ(lowerRecord->platforms[1], upperFloor);
                EXPECT_EQ(lowerRecord->has(WallIntersection::kReceivedPlatform), stacking);
                EXPECT_EQ(upperRecord->has(WallIntersection::kLentPlatform), stacking);
                EXPECT_EQ(lowerRecord->platforms[2] == upperCeiling, stacking);
                if (stacking) {
                    EXPECT_EQ(lowerRecord->levelActive[1], 1);
                    // From the same corner; the sides swap where the walls
                    // run opposite.
                    EXPECT_NEAR(lowerRecord->reach[1][0], upperRecord->reach[0][opposite ? 1 : 0], 1e-9);
                    EXPECT_NEAR(lowerRecord->reach[1][1], upperRecord->reach[0][opposite ? 0 : 1], 1e-9);
                }
            }
        }
        document->restoreStackedWalls(links);
    }
}

// Which pairs are left out: walls marked no-stack, upper rooms with floors
// of their own (unless the wall stops the platform), walls that do not line
// up, and a shared stretch of 0.05 in.
TEST_F(StackedHouse, PairsThatDoNotStandOneOnTheOtherAreLeftOut)
{
    struct Case {
        const char* what;
        uint32_t upstairsFlags;
        double upperShift;     // the upper square moved along x
        bool noStackOnBottom;  // the lower bottom wall marked no-stack
        bool stopOnBottom;     // the upper bottom wall stops the platform
        bool shortBottom;      // the lower bottom wall 0.05 long under the middle
        size_t links;
        bool bottomLinked;
    };
    for (const Case c : {Case{"all four", 0x1, 0, false, false, false, 4, true},
                         Case{"no-stack below", 0x1, 0, true, false, false, 3, false},
                         Case{"rooms with own floors", 0, 0, false, false, false, 0, false},
                         Case{"own floors, platform stop", 0, 0, false, true, false, 1, true},
                         Case{"shifted 30", 0x1, 30, false, false, false, 2, true},
                         Case{"0.05 in shared", 0x1, 0, false, false, true, 3, false}}) {
        SCOPED_TRACE(c.what);
        fresh();
        std::vector<Wall*> below;
        if (c.shortBottom) {
            for (auto [a, b] : std::vector<std::pair<Location2, Location2>>{
                     {{0, 0}, {119.975, 0}}, {{119.975, 0}, {120.025, 0}}, {{120.025, 0}, {240, 0}},
                     {{240, 0}, {240, 240}}, {{240, 240}, {0, 240}}, {{0, 240}, {0, 0}}}) {
                below.push_back(wall(lower, a, b));
            }
        } else {
            below = loop(lower, square(0, 0, 240));
        }
        const std::vector<Wall*> above = loop(upper, square(c.upperShift, 0, 240));
        finish(c.upstairsFlags);
        below[0]->setNoStackFlag(c.noStackOnBottom);
        above[0]->setPlatformStopFlag(c.stopOnBottom);
        std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
        EXPECT_EQ(used(links).size(), c.links);
        StackedWallLink* bottom = linkOf(links, above[0]);
        EXPECT_EQ(bottom != nullptr, c.bottomLinked);
        if (bottom != nullptr && c.upperShift != 0.0) {
            // Only the stretch over the lower wall is shared.
            EXPECT_NEAR(bottom->start, 0.0, 1e-9);
            EXPECT_NEAR(bottom->end, 240.0 - c.upperShift, 1e-9);
        }
        document->restoreStackedWalls(links);
    }
}

// The ends of the shared stretch move out to the edge of the floor platform
// under them when it lies less than a foot beyond.
TEST_F(StackedHouse, TheStretchEndsMoveOutToTheFloorPlatformEdgeWithinAFoot)
{
    struct Case {
        double margin;  // of the upstairs floor platform round the walls
        double start;
        double end;
    };
    for (const Case c : {Case{8.0, -8.0, 248.0}, Case{11.5, -11.5, 251.5}, Case{13.0, 0.0, 240.0}}) {
        SCOPED_TRACE(c.margin);
        fresh();
        loop(lower, square(0, 0, 240));
        const std::vector<Wall*> above = loop(upper, square(0, 0, 240));
        finish();
        auto* platform = new platForm();
        const std::vector<Location2> corners = square(-c.margin, -c.margin, 240 + 2 * c.margin);
        for (size_t i = 0; i < corners.size(); ++i) {
            platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        platform->recalculate();
        platform->setPlatKind(platForm::kFloor);
        platform->setElevation(108.0);
        platform->setFloorNo(2);
        upper->addPlatform(platform, -1);
        std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
        ASSERT_EQ(used(links).size(), 4u);
        for (Wall* w : above) {
            StackedWallLink* link = linkOf(links, w);
            ASSERT_NE(link, nullptr);
            EXPECT_NEAR(link->start, c.start, 1e-9);
            EXPECT_NEAR(link->end, c.end, 1e-9);
        }
        document->restoreStackedWalls(links);
    }
}

// At most 100 links: the pairs beyond are not taken.
TEST_F(StackedHouse, TheSearchStopsAtOneHundredLinks)
{
    for (int i = 0; i < 26; ++i) {
        const double x = 300.0 * (i % 6);
        const double y = 300.0 * (i / 6);
        loop(lower, square(x, y, 120));
        loop(upper, square(x, y, 120));
    }
    finish();
    std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
    EXPECT_EQ(used(links).size(), size_t(kStackedWallLinkCapacity));
    EXPECT_EQ(links[kStackedWallLinkCapacity].floor, StackedWallLink::kEndOfLinks);
    document->restoreStackedWalls(links);
}

// --- Junction levels across floors -----------------------------------------------------------

namespace {

struct LentLevels : ::testing::Test {
    LentLevels()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
    }
    Wall* addWall(int floorIndex, Location2 a, Location2 b)
    {
        auto* made = new Wall();
        made->initFromLine(pvector(a, b), {}, {}, 6.0, document.getFloorPlan(floorIndex), 8);
        made->setDocument(document);
        return made;
    }
    std::unique_ptr<platForm> platformOf(int kind, int16_t floorNo, double elevation)
    {
        auto made = std::make_unique<platForm>();
        made->setPlatKind(kind);
        made->setFloorNo(floorNo);
        made->setElevation(elevation);
        return made;
    }
    Document document;
};

} // namespace

// The upper wall's record at each end whose level break reaches the
// platform opening lends the break's top platform and side reaches to the
// lower wall's record at the matching end.
TEST_F(LentLevels, TheLowerWallsRecordTakesTheUpperLevelWhereItsReachMeetsTheOpening)
{
    struct Case {
        const char* what;
        bool reversed;        // the lower wall runs the other way
        double openingStart;  // the platform opening's left end on the upper wall
        bool hosted;          // the link has its platform opening
        bool lent;
    };
    for (const Case c : {Case{"same way", false, 4.0, true, true}, Case{"other way", true, 4.0, true, true},
                         Case{"opening beyond the reach", false, 9.0, true, false},
                         Case{"no opening", false, 4.0, false, false}}) {
        SCOPED_TRACE(c.what);
        Wall* top = addWall(2, {0, 0}, {120, 0});
        Wall* bottom = c.reversed ? addWall(1, {120, 0}, {0, 0}) : addWall(1, {0, 0}, {120, 0});
        std::vector<FloorWallIntersections> floors(3);
        for (FloorWallIntersections& f : floors) {
            f.starts.resize(4);
            f.ends.resize(4);
        }
        auto floorOne = platformOf(platForm::kFloor, 1, 0.0);
        auto floorTwo = platformOf(platForm::kFloor, 2, 108.0);
        auto ceilingTwo = platformOf(platForm::kTopCeiling, 2, 216.0);
        // The upper wall's start: level 0 from its floor to its ceiling,
        // reaching 6 and 8 along it.
        WallIntersection* lender = floors[2].recordOf(*top, 0);
        ASSERT_NE(lender, nullptr);
        lender->wall = top;
        lender->end = 0;
        lender->platforms = {floorTwo.get(), ceilingTwo.get(), nullptr, nullptr};
        lender->reach[0] = {6.0, 8.0};
        ASSERT_EQ(lender->findLevelBreak(), 0);
        const int lowerEnd = c.reversed ? 1 : 0;
        WallIntersection* receiver = floors[1].recordOf(*bottom, lowerEnd);
        ASSERT_NE(receiver, nullptr);
        receiver->wall = bottom;
        receiver->end = lowerEnd;
        receiver->platforms = {floorOne.get(), floorTwo.get(), nullptr, nullptr};
        platOpen gap(&document, c.openingStart, 116.0, 4, top);
        std::vector<StackedWallLink> links(2);
        links[0].upperWall = top;
        links[0].lowerWall = bottom;
        links[0].start = 0.0;
        links[0].end = 120.0;
        links[0].floor = 1;
        links[0].platformOpening = c.hosted ? &gap : nullptr;
        linkIntersectionsAcrossFloors(links, floors);
        EXPECT_EQ(receiver->platforms[2] == ceilingTwo.get(), c.lent);
        EXPECT_EQ(receiver->has(WallIntersection::kReceivedPlatform), c.lent);
        EXPECT_EQ(lender->has(WallIntersection::kLentPlatform), c.lent);
        if (c.lent) {
            EXPECT_EQ(receiver->levelActive[1], 1);
            // Measured from the lower wall's own end; the sides swap when
            // it runs the other way.
            EXPECT_NEAR(receiver->reach[1][0], c.reversed ? 8.0 : 6.0, 1e-9);
            EXPECT_NEAR(receiver->reach[1][1], c.reversed ? 6.0 : 8.0, 1e-9);
        } else {
            EXPECT_EQ(receiver->levelActive[1], 0);
        }
        // The upper wall's end record: none at the other end of either wall.
        EXPECT_FALSE(floors[1].recordOf(*bottom, 1 - lowerEnd)->has(WallIntersection::kReceivedPlatform));
    }
}

namespace {

// The points of an outline (x along the wall, height), rounded to 1/1000.
using OutlinePoints = std::vector<std::pair<double, double>>;
OutlinePoints outlinePoints(const FramingLoop& outline, const WallFramingInfo& info)
{
    OutlinePoints points;
    for (const FramingEdge& edge : outline) {
        points.emplace_back(std::round(info.alongX(edge.a.x) * 1000.0) / 1000.0, std::round(edge.a.y * 1000.0) / 1000.0);
    }
    return points;
}

} // namespace

// The framing outline of a lower wall framed with the wall on it as one:
// the junction records of the pass give each end one vertical piece per
// floor at that floor's join, a level edge between them where the corners
// of the two floors join at different places, one piece where they join
// alike.
TEST_F(StackedHouse, TheEndsOfAStackedLowerWallAreSplitAtTheUpperFloorWhereTheFloorsCornersJoinApart)
{
    for (const double upperThickness : {6.0, 8.0}) {
        SCOPED_TRACE(upperThickness);
        fresh();
        const std::vector<Wall*> below = loop(lower, square(0, 0, 240));
        const std::vector<Wall*> above = loop(upper, square(0, 0, 240));
        // Upstairs the walls across run through the corners 8 thick: the
        // walls along stop 4 from the corner there, 3 below.
        above[1]->setThickness(upperThickness);
        above[3]->setThickness(upperThickness);
        finish();
        addSquarePlatform(lower, platForm::kFloor, 1, 0.0);
        addSquarePlatform(upper, platForm::kFloor, 2, kUpperBottom);
        addSquarePlatform(upper, platForm::kTopCeiling, 2, kUpperTop);
        std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
        ASSERT_EQ(used(links).size(), 4u);
        std::vector<FloorWallIntersections> junctions = junctionsOfEveryFloor(links);
        WallFramingInfo info;
        info.junctions = &junctions[1];
        const FramingLoop outline = buildFramingOutline(*below[0], 0, info);
        OutlinePoints expected;
        if (upperThickness == 6.0) {
            expected = {{3.0, kUpperTop}, {237.0, kUpperTop}, {237.0, 0.0}, {3.0, 0.0}};
        } else {
            // Top, the end down in two pieces, the bottom, the start up in two.
            expected = {{4.0, kUpperTop}, {236.0, kUpperTop}, {236.0, kUpperBottom}, {237.0, kUpperBottom},
                        {237.0, 0.0},     {3.0, 0.0},         {3.0, kUpperBottom},   {4.0, kUpperBottom}};
        }
        EXPECT_EQ(outlinePoints(outline, info), expected);
        // The pieces and the level edges between them are wall ends.
        for (const FramingEdge& edge : outline) {
            if (std::fabs(edge.dx()) < 0.5 || edge.a.y == kUpperBottom) {
                EXPECT_TRUE(edge.has(FramingEdge::kFirstStep) || edge.has(FramingEdge::kSecondStep));
            }
        }
        document->restoreStackedWalls(links);
    }
}

// An attic wall on the lower wall from 5 (or 20) along it: the lower wall
// steps up to the attic wall's top there. A step within the search radius
// of the corner (1.2 core widths, 7.2) slides to where the corner's plates
// stop; one further along stays.
TEST_F(StackedHouse, AStepOfTheLowerWallsTopNearACornerSlidesToTheCornersJoinAndOneFurtherOnStays)
{
    for (const double from : {5.0, 20.0}) {
        SCOPED_TRACE(from);
        fresh();
        const std::vector<Wall*> below = loop(lower, square(0, 0, 240));
        Wall* attic = wall(upper, {from, 0}, {240, 0});
        finish();
        attic->setAtticWall(true);
        setHeights(*attic, kUpperBottom, 150.0);
        setRoomFlags(lower, 0x2);
        addSquarePlatform(lower, platForm::kFloor, 1, 0.0);
        addSquarePlatform(upper, platForm::kFloor, 2, kUpperBottom);
        std::vector<StackedWallLink> links = document->prepareStackedWalls(0);
        ASSERT_EQ(used(links).size(), 1u);
        std::vector<FloorWallIntersections> junctions = junctionsOfEveryFloor(links);
        WallFramingInfo info;
        info.junctions = &junctions[1];
        const FramingLoop outline = buildFramingOutline(*below[0], 0, info);
        const double step = from == 5.0 ? 3.0 : from;
        // The top rises straight up at the step; the bottom has a stop
        // (collinear) at 5 or 20.
        EXPECT_EQ(outlinePoints(outline, info),
                  (OutlinePoints{{3.0, kLowerTop}, {step, kLowerTop}, {step, 150.0}, {237.0, 150.0}, {237.0, 0.0},
                                          {from, 0.0}, {3.0, 0.0}}));
        document->restoreStackedWalls(links);
    }
}
