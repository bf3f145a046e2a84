// A landing clicked between two flights inside a room is cut to the room's
// floor: a wall the flights run into trims it, and a wall standing under a
// flight is looked past, so the landing reaches the room beyond it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "foundation/Units.h"
#include "rooms/WallPlanFixture.h"
#include "stairs/StairFlights.h"
#include "stairs/StairJunction.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

struct Extent {
    double left = std::numeric_limits<double>::max();
    double right = -std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::max();
    double top = -std::numeric_limits<double>::max();
};

Extent extentOf(const landing& platform)
{
    Extent e;
    for (int32_t i = 0; i < platform.numEdges(); ++i) {
        if (platform.isEdgeSlotEmpty(i)) {
            continue;
        }
        for (const int16_t end : {STARTV, ENDV}) {
            const Location2 p = platform.getLine(i).getEndPoint(end);
            e.left = std::min(e.left, p.x);
            e.right = std::max(e.right, p.x);
            e.bottom = std::min(e.bottom, p.y);
            e.top = std::max(e.top, p.y);
        }
    }
    return e;
}

// Two flights 36 wide turning left round a square landing from x = 100 to
// 136 and y = 22 to 58: the lower one along y = 40 up to x = 100, the upper
// one up the line x = 118 from y = 58, in a room of walls 6 thick round
// the corners given (none: no room), with an inner wall at x = 110 under
// the upper flight when asked.
struct RoomWithFlights {
    UnitSystemGuard units{false};
    rooms_test::WallPlan walls;
    stairSection* lower = nullptr;
    stairSection* upper = nullptr;
    Wall* inner = nullptr;

    explicit RoomWithFlights(const std::vector<Location2>& corners, bool withInnerWall = false)
    {
        walls.floor->setFloorNumber(1);
        if (!corners.empty()) {
            walls.loop(corners);
            if (withInnerWall) {
                inner = walls.splitAt(110, 140);
            }
        }
        lower = add({{20, 40}, {100, 40}});
        upper = add({{118, 58}, {118, 130}});
    }
    stairSection* add(const std::vector<Location2>& points)
    {
        auto section = flightThrough(points);
        section->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
        section->layoutTreads(nullptr, 168, true, 0);
        section->fields().riserHeight = 7.0;
        section->setBottomElevation(0);
        section->buildSteps();
        stairSection* held = section.release();
        walls.floor->getPicture().addObject(held, -1, 0);
        return held;
    }
    landing* join() { return makeJunctionAt(kDrawStairsMode, {103, 48}, walls.floor->getPicture(), &walls.document); }
    // The landing edge linked to the section, -1 for none.
    static int32_t linkedEdge(const landing& platform, const stairSection* section)
    {
        for (int32_t i = 0; i < platform.numEdges(); ++i) {
            const auto* record = platform.isEdgeSlotEmpty(i)
                                     ? nullptr
                                     : dynamic_cast<const landEdge*>(platform.getLine(i).getUtility());
            if (record != nullptr && record->sectionIndex == section->getPictureIndex()) {
                return i;
            }
        }
        return -1;
    }
};

TEST(StairJunctionRoom, ALandingReachingIntoAWallIsCutToTheRoomAndStaysLinkedAtBothCaps)
{
    // Outside a room the landing keeps its square.
    RoomWithFlights open({});
    landing* free = open.join();
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->numEdges(), 4);
    EXPECT_NEAR(std::fabs(free->getArea()), 36.0 * 36.0, 1e-6);

    // The room's corner is cut off by a wall along x - y = 100 (its face
    // towards the room at x - y = 100 - 3 sqrt 2), which no flight
    // crosses: the landing loses the corner beyond that face.
    RoomWithFlights walled({{0, 0}, {100, 0}, {150, 50}, {150, 140}, {0, 140}});
    landing* made = walled.join();
    ASSERT_NE(made, nullptr);
    const double face = 100.0 - 3.0 * std::sqrt(2.0);
    const double cut = 136.0 - 22.0 - face;
    EXPECT_EQ(made->numEdges(), 5);
    EXPECT_NEAR(std::fabs(made->getArea()), 36.0 * 36.0 - cut * cut / 2.0, 1e-6);
    for (int32_t i = 0; i < made->numEdges(); ++i) {
        const Location2 p = made->getLine(i).getEndPoint(STARTV);
        EXPECT_LE(p.x - p.y, face + 1e-6) << "corner " << i << " lies beyond the wall's face";
    }
    // The caps are found again on the cut outline: the lower flight's on
    // x = 100, the upper flight's on y = 58.
    const int32_t toLower = RoomWithFlights::linkedEdge(*made, walled.lower);
    const int32_t toUpper = RoomWithFlights::linkedEdge(*made, walled.upper);
    ASSERT_GE(toLower, 0);
    ASSERT_GE(toUpper, 0);
    const Line& lowerCap = made->getLine(toLower);
    const Line& upperCap = made->getLine(toUpper);
    EXPECT_NEAR(lowerCap.getEndPoint(STARTV).x, 100.0, 1e-6);
    EXPECT_NEAR(lowerCap.getEndPoint(ENDV).x, 100.0, 1e-6);
    EXPECT_NEAR(upperCap.getEndPoint(STARTV).y, 58.0, 1e-6);
    EXPECT_NEAR(upperCap.getEndPoint(ENDV).y, 58.0, 1e-6);
    EXPECT_EQ(walled.lower->getJunctionIndex(1), made->getPictureIndex());
    EXPECT_EQ(walled.upper->getJunctionIndex(0), made->getPictureIndex());
}

TEST(StairJunctionRoom, AWallUnderAFlightIsLookedPastAndShowsAgainAfterwards)
{
    // The upper flight climbs over the inner wall (faces at x = 107 and
    // 113) that parts the room; the click lies in the part left of it.
    for (const bool cutBefore : {true, false}) {
        SCOPED_TRACE(cutBefore);
        RoomWithFlights scene({{0, 0}, {150, 0}, {150, 140}, {0, 140}}, true);
        ASSERT_NE(scene.inner, nullptr);
        ASSERT_TRUE(scene.inner->getHeightSegments().empty());
        if (cutBefore) {
            scene.upper->cutWallsUnder(*scene.walls.floor, WallHeightSegment::kTop);
        }
        // Walls never cut are cut by the document's stairs first.
        landing* made = scene.join();
        ASSERT_NE(made, nullptr);
        const auto& segments = scene.inner->getHeightSegments();
        EXPECT_TRUE(std::any_of(segments.begin(), segments.end(), [](const WallHeightSegment& segment) {
            return segment.getSourceType() == stairSection::kWhich;
        }));
        EXPECT_NEAR(extentOf(*made).right, 136.0, 1e-6) << "the landing reaches past the wall under the flight";
        EXPECT_FALSE(scene.inner->isInvisible());
    }
}

} // namespace

namespace {

// A 10 by 10 square, clockwise with y up from (0, 0), with the segments
// given added in front of it.
std::unique_ptr<landing> squareWith(const std::vector<pvector>& extra)
{
    std::vector<pvector> sides = extra;
    sides.emplace_back(Location2(0, 0), Location2(0, 10));
    sides.emplace_back(Location2(0, 10), Location2(10, 10));
    sides.emplace_back(Location2(10, 10), Location2(10, 0));
    sides.emplace_back(Location2(10, 0), Location2(0, 0));
    auto platform = std::make_unique<landing>();
    platform->setOutlineFromSegments(sides.data(), int32_t(sides.size()));
    return platform;
}

std::vector<Location2> startsOf(const landing& platform)
{
    std::vector<Location2> starts;
    for (int32_t i = 0; i < platform.numEdges(); ++i) {
        starts.push_back(platform.getLine(i).getStart());
    }
    return starts;
}

} // namespace

TEST(StairJunctionTinyEdges, OnlyEdgesUnderAHundredMillionthAreKept)
{
    const UnitSystemGuard imperial(false);
    const Location2 at(0, 0);
    auto platform = squareWith({pvector(at, at), pvector(at, Location2(1e-6, 0))});
    const auto kept = copyTinyEdges(*platform);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->getStart().x, 0.0);
}

TEST(StairJunctionTinyEdges, AKeptEdgeGoesBackWhereTheClippedOutlinePassesItsPoint)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* name;
        Location2 point;
        std::vector<Location2> starts;
    };
    const std::vector<Case> cases = {
        // At a corner: before the edge that starts there.
        {"corner", Location2(10, 10), {{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 0}}},
        // Inside an edge: the edge is split there and the copy goes between.
        {"inside", Location2(0, 4), {{0, 0}, {0, 4}, {0, 4}, {0, 10}, {10, 10}, {10, 0}}},
        // Off every edge: nowhere.
        {"off", Location2(5, 5), {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto built = squareWith({pvector(c.point, c.point)});
        auto kept = copyTinyEdges(*built);
        ASSERT_EQ(kept.size(), 1u);
        auto clipped = squareWith({});
        restoreTinyEdges(*clipped, kept);
        const std::vector<Location2>& want = c.starts;
        const auto starts = startsOf(*clipped);
        ASSERT_EQ(starts.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(starts[i].distanceTo(want[i]), 0.0, 1e-12) << "edge " << i;
        }
        // Every edge still ends where the next begins.
        for (int32_t i = 0; i < clipped->numEdges(); ++i) {
            const Location2 end = clipped->getLine(i).getEndPoint(ENDV);
            const Location2 next = clipped->getLine((i + 1) % clipped->numEdges()).getStart();
            EXPECT_NEAR(end.distanceTo(next), 0.0, 1e-12) << "edge " << i;
        }
    }
}
