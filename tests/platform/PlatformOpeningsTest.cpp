// The platform openings of railings and walls: laid out stretch by stretch of
// one bottom height, joined where alike, kept apart by small gaps, widened at
// the railing's ends, shortened where they overlap, made at platform edges,
// and dropped and made again at each update and platform rebuild.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformShapes.h"

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "openings/platOpen.h"
#include "platform/platForm.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPlatformOpenings.h"

namespace {

using testing_support::ReportWatch;

struct PlatformOpenings : ::testing::Test {
    UnitSystemGuard units{false};
    FacedFloors floors{{0, 1, 2}};
    Document& document = floors.document;

    // A room-less railing along y = 50 with the bottoms given as
    // (start, end, height) and one top at 96 over its length.
    Wall* addRailing(double length, const std::vector<std::array<double, 3>>& bottoms, double top = 96.0)
    {
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(Location2(20, 50), Location2(20 + length, 50)));
        wall->createEndVertices(false);
        Wall* made = wall.release();
        made->moveToPlan(&floors.floor(1), nullptr);
        made->setThickness(6.0);
        made->setRailing(true);
        made->getHeightSegments().clear();
        for (const auto& [a, b, h] : bottoms) {
            WallHeightSegment s;
            s.init(WallHeightSegment::kBase, h, 0, a, b);
            made->getHeightSegments().push_back(s);
        }
        WallHeightSegment t;
        t.init(WallHeightSegment::kTop, top, 0, 0.0, length);
        made->getHeightSegments().push_back(t);
        return made;
    }
    platOpen* addEdgeOpening(Wall& wall, double left, double right, int byte, int32_t top = 0)
    {
        auto* gap = new platOpen(&document, left, right, 4, &wall);
        gap->setFlagByte(byte, 1);
        gap->setTopHeight(top);
        wall.addOpening(gap, Wall::kAddQuiet, true);
        return gap;
    }
    static std::vector<platOpen*> automaticOf(const Wall& wall)
    {
        std::vector<platOpen*> found;
        for (lobject* object : wall.getOpeningList()) {
            if (auto* gap = dynamic_cast<platOpen*>(object); gap != nullptr && gap->isAutomatic()) {
                found.push_back(gap);
            }
        }
        return found;
    }
    static int32_t steps(double length) { return int32_t(std::lround(length * 16.0)); }
};

TEST_F(PlatformOpenings, ARoomlessRailingWithoutOpeningsStandsOnTheDeckAndIsOpenOverItsWholeLength)
{
    // A deck at 30 under the railing's middle; the railing's one bottom at 0.
    floors.add(1, facedPlatform(box(0, 0, 200, 100), platForm::kFloor, 30.0));
    Wall* railing = addRailing(160.0, {{0.0, 160.0, 0.0}});
    railing->layoutRailingOpenings();
    EXPECT_DOUBLE_EQ(railing->getHeightSegments()[0].getHeight(0), 30.0);
    EXPECT_DOUBLE_EQ(railing->getHeightSegments()[0].getHeight(1), 30.0);
    // One opening, reaching 3 in beyond both ends, from the deck (the
    // wall's own bottom stands for the floor) up to the top at 96.
    const std::vector<platOpen*> made = automaticOf(*railing);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_DOUBLE_EQ(made[0]->getLeftEnd(), -3.0);
    EXPECT_DOUBLE_EQ(made[0]->getRightEnd(), 163.0);
    EXPECT_EQ(made[0]->getBottomHeight(), 0);
    EXPECT_EQ(made[0]->getTopHeight(), steps(96.0 - 30.0));
    EXPECT_EQ(made[0]->getKindValue(), 4);
    // Laid out again at the wall's update, the same one opening, not a
    // second; a railing updated for the first time gets its own.
    railing->update();
    ASSERT_EQ(automaticOf(*railing).size(), 1u);
    EXPECT_DOUBLE_EQ(automaticOf(*railing)[0]->getRightEnd(), 163.0);
    Wall* drawn = addRailing(100.0, {{0.0, 100.0, 0.0}});
    drawn->update();
    ASSERT_EQ(automaticOf(*drawn).size(), 1u);
    EXPECT_DOUBLE_EQ(automaticOf(*drawn)[0]->getLeftEnd(), -3.0);
    // A plain wall keeps none.
    Wall* wall = addRailing(160.0, {{0.0, 160.0, 0.0}});
    wall->setRailing(false);
    wall->refreshPlatformOpenings();
    EXPECT_TRUE(wall->getOpeningList().empty());
}

TEST_F(PlatformOpenings, EachStretchOfOneBottomHasItsOpeningAndOnlyTheEndsReachBeyond)
{
    // Bottoms at 30 then 40 (and 30.1 within 0.2 in of the first: one
    // stretch); the tops measured from each stretch's bottom.
    Wall* railing = addRailing(160.0, {{0.0, 40.0, 30.0}, {40.0, 80.0, 30.1}, {80.0, 160.0, 40.0}});
    railing->layoutRailingOpenings();
    const std::vector<platOpen*> made = automaticOf(*railing);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_DOUBLE_EQ(made[0]->getLeftEnd(), -3.0);
    EXPECT_DOUBLE_EQ(made[0]->getRightEnd(), 80.0);
    EXPECT_DOUBLE_EQ(made[1]->getLeftEnd(), 80.0);
    EXPECT_DOUBLE_EQ(made[1]->getRightEnd(), 163.0);
    EXPECT_EQ(made[0]->getTopHeight(), steps(96.0 - 30.0));
    EXPECT_EQ(made[1]->getTopHeight(), steps(96.0 - 40.0));
}

TEST_F(PlatformOpenings, NeighboursAlikeAreJoinedAndOthersStayApart)
{
    Wall* railing = addRailing(300.0, {{0.0, 300.0, 30.0}});
    platOpen* first = railing->addPlatformOpening(nullptr, nullptr, 30.0, 0.0, 50.0);
    ASSERT_NE(first, nullptr);
    struct Case {
        const char* what;
        double start;
        double end;
        double bottom;
        bool joined;
    };
    const Case cases[] = {
        {"touching, alike", 50.0, 100.0, 30.0, true},
        {"4 in on, alike", 104.0, 150.0, 30.0, true},
        {"5 in on", 155.0, 200.0, 30.0, false},
        {"touching, its bottom higher", 200.0, 250.0, 32.0, false},
    };
    double reach = 50.0;
    for (const Case& c : cases) {
        const size_t before = railing->getOpeningList().size();
        platOpen* got = railing->addPlatformOpening(nullptr, nullptr, c.bottom, c.start, c.end);
        ASSERT_NE(got, nullptr) << c.what;
        EXPECT_EQ(got == first, c.joined) << c.what;
        EXPECT_EQ(railing->getOpeningList().size(), before + (c.joined ? 0u : 1u)) << c.what;
        if (c.joined) {
            reach = c.end;
        }
        EXPECT_DOUBLE_EQ(first->getLeftEnd(), 0.0) << c.what;
        EXPECT_DOUBLE_EQ(first->getRightEnd(), reach) << c.what;
    }
    // The stretched opening keeps its place in wall order.
    const std::vector<lobject*>& list = railing->getOpeningList();
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_LE(dynamic_cast<opening*>(list[i - 1])->getPositionAlong(),
                  dynamic_cast<opening*>(list[i])->getPositionAlong());
    }
}

TEST_F(PlatformOpenings, AGapOfSixInchesOrLessBesideARoofEdgeOpeningStaysOpen)
{
    struct Case {
        double left;
        size_t made;
        double firstLeft;
    };
    // A roof-edge opening from left to 100 on a 160 wall; [0, 160] filled.
    const Case cases[] = {{5.0, 2u, 5.0}, {6.0, 2u, 6.0}, {7.0, 3u, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Wall* railing = addRailing(160.0, {{0.0, 160.0, 30.0}});
        platOpen* edge = addEdgeOpening(*railing, c.left, 100.0, platOpen::kFlagFromRoofEdge, 80);
        railing->fillPlatformOpeningGaps(nullptr, 0.0, 160.0, 30.0);
        const std::vector<platOpen*> made = automaticOf(*railing);
        ASSERT_EQ(made.size(), c.made);
        EXPECT_DOUBLE_EQ(made[0]->getLeftEnd(), c.firstLeft);
        // The roof edge's own opening takes its top from that opening's
        // bottom; the one after it runs to the end.
        const platOpen* own = made[made.size() - 2];
        EXPECT_DOUBLE_EQ(own->getLeftEnd(), c.left);
        EXPECT_EQ(own->getTopHeight(), edge->getBottomHeight());
        EXPECT_DOUBLE_EQ(made.back()->getRightEnd(), 160.0);
    }
}

TEST_F(PlatformOpenings, OverlappingOpeningsGiveWayByTheLowerBottom)
{
    // A floor-edge opening over [60, 100]; the bottom changes at 64, within
    // one and a half wall thicknesses past its left end, so the stretch
    // before it runs on to 64 and overlaps its opening by 4.
    struct Case {
        const char* what;
        double firstBottom;
        double firstRight;
        double secondLeft;
    };
    const Case cases[] = {
        {"the first lower: it ends where the second starts", 30.0, 60.0, 60.0},
        {"the first higher: the second starts where it ends", 50.0, 64.0, 64.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wall* railing = addRailing(160.0, {{0.0, 64.0, c.firstBottom}, {64.0, 160.0, 40.0}});
        addEdgeOpening(*railing, 60.0, 100.0, platOpen::kFlagFromFloorEdge, 33);
        railing->layoutRailingOpenings();
        const std::vector<platOpen*> made = automaticOf(*railing);
        ASSERT_EQ(made.size(), 3u);
        EXPECT_DOUBLE_EQ(made[0]->getLeftEnd(), -3.0);
        EXPECT_DOUBLE_EQ(made[0]->getRightEnd(), c.firstRight);
        EXPECT_DOUBLE_EQ(made[1]->getLeftEnd(), c.secondLeft);
        EXPECT_DOUBLE_EQ(made[1]->getRightEnd(), 100.0);
        // The floor opening's own starts just under that opening's top.
        EXPECT_EQ(made[1]->getBottomHeight(), 32);
        EXPECT_DOUBLE_EQ(made[2]->getRightEnd(), 163.0);
    }
}

TEST_F(PlatformOpenings, ASolidRailingIsOpenOnlyAboveItsRailingHeight)
{
    Wall* railing = addRailing(160.0, {{0.0, 160.0, 0.0}});
    railing->setRailingFlags(railing->getRailingFlags() | 0x4);
    railing->layoutRailingOpenings();
    ASSERT_EQ(automaticOf(*railing).size(), 1u);
    EXPECT_EQ(automaticOf(*railing)[0]->getBottomHeight(), steps(36.0 - 1.5));
    // Invisible, it is open from its bottom.
    railing->setInvisible(true);
    railing->refreshPlatformOpenings();
    ASSERT_EQ(automaticOf(*railing).size(), 1u);
    EXPECT_EQ(automaticOf(*railing)[0]->getBottomHeight(), 0);
}

TEST_F(PlatformOpenings, AnOpeningNeedsAWallOnAFloorAndOnlyTheAutomaticOnesAreRemoved)
{
    // A wall in no floor gets none and the assertion is reported.
    Wall loose;
    loose.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    {
        ReportWatch watch(true);
        EXPECT_EQ(loose.addPlatformOpening(nullptr, nullptr, 0.0, 0.0, 50.0), nullptr);
        EXPECT_EQ(watch.count("false"), 1);
    }
    EXPECT_TRUE(loose.getOpeningList().empty());

    Wall* railing = addRailing(160.0, {{0.0, 160.0, 30.0}});
    addEdgeOpening(*railing, 20.0, 40.0, platOpen::kFlagFromRoofEdge);
    addEdgeOpening(*railing, 60.0, 80.0, platOpen::kFlagFromFloorEdge);
    addEdgeOpening(*railing, 90.0, 100.0, platOpen::kFlagSkipSide0);
    railing->addPlatformOpening(nullptr, nullptr, 30.0, 120.0, 140.0);
    ASSERT_EQ(railing->getOpeningList().size(), 4u);
    railing->removeAutomaticPlatformOpenings();
    ASSERT_EQ(railing->getOpeningList().size(), 3u);
    for (lobject* object : railing->getOpeningList()) {
        EXPECT_FALSE(dynamic_cast<platOpen*>(object)->isAutomatic());
    }
}

// A stair's opening along a railing, as a plan's file brings it, rises and
// carries no origin mark: an update of the railing and a rebuild of the
// platforms keep it, and the railing still climbs along it.
TEST_F(PlatformOpenings, AStairsOpeningOutlastsTheRailingsUpdateAndThePlatformRebuild)
{
    Wall* railing = addRailing(160.0, {{0.0, 160.0, 0.0}});
    auto* stair = new platOpen(&document, 40.0, 120.0, 0, railing);
    stair->setRise(int16_t(steps(60.0)));
    railing->addOpening(stair, Wall::kAddQuiet, true);
    const Location2 middle(20 + 80.0, 50);
    ASSERT_NE(railing->getRailingTopAt(middle), railing->getRailingHeightLength()) << "the fixture's stair does not climb";

    railing->update();
    document.makeAllPlats();
    int stairs = 0;
    for (lobject* object : railing->getOpeningList()) {
        if (auto* gap = dynamic_cast<platOpen*>(object); gap != nullptr && gap->getRise() != 0) {
            ++stairs;
            EXPECT_EQ(gap, stair);
        }
    }
    EXPECT_EQ(stairs, 1) << "the stair's opening was removed";
    EXPECT_NE(railing->getRailingTopAt(middle), railing->getRailingHeightLength()) << "the railing no longer climbs";
}

TEST_F(PlatformOpenings, ARoofEdgeOpeningTakesTheEdgesStretchOnceAndItsMark)
{
    Wall* wall = addRailing(160.0, {{0.0, 160.0, 0.0}});
    wall->setRailing(false);
    platForm* floorPlatform = floors.add(1, facedPlatform(box(0, 0, 200, 100), platForm::kFloor, 30.0));
    platForm* ceiling = floors.add(1, facedPlatform(box(0, 0, 200, 100), platForm::kCeilingBelow, 100.0));
    struct Case {
        const char* what;
        const platForm* platform;
        double from;
        double to;
        double left;
        double right;
        int byte;
    };
    // The wall runs from x 20 to 180 along y 50.
    const Case cases[] = {
        {"a floor's edge, both ends within 6.1 in", floorPlatform, 25.0, 174.0, 0.0, 160.0, platOpen::kFlagFromFloorEdge},
        {"a ceiling's edge, 7 in from the start", ceiling, 27.0, 100.0, 7.0, 80.0, platOpen::kFlagFromRoofEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Line edge(pvector(Location2(c.from, 50), Location2(c.to, 50)));
        pvector segment;
        platOpen* made = wall->makeRoofEdgeOpening(segment, floors.floor(1), 4, *c.platform, edge);
        ASSERT_NE(made, nullptr);
        EXPECT_DOUBLE_EQ(made->getLeftEnd(), c.left);
        EXPECT_DOUBLE_EQ(made->getRightEnd(), c.right);
        EXPECT_EQ(made->getFlagByte(c.byte), 1);
        EXPECT_EQ(made->getFlagByte(1 - c.byte), 0);
        EXPECT_DOUBLE_EQ(segment.getLength(), c.right - c.left);
        const size_t count = wall->getOpeningList().size();
        EXPECT_EQ(wall->makeRoofEdgeOpening(segment, floors.floor(1), 4, *c.platform, edge), made);
        EXPECT_EQ(wall->getOpeningList().size(), count);
    }
}

TEST_F(PlatformOpenings, TheFloorPlatformAcrossAPointGivesTheStretchTheWallCrossesIt)
{
    floors.add(1, facedPlatform(box(50, 0, 170, 100), platForm::kFloor, 30.0));
    Wall* railing = addRailing(160.0, {{0.0, 160.0, 0.0}});
    double start = 0.0;
    double end = 0.0;
    EXPECT_NE(findFloorPlatformAcross(60.0, start, end, *railing), nullptr);
    EXPECT_NEAR(start, 30.0, 1e-9);
    EXPECT_NEAR(end, 150.0, 1e-9);
    EXPECT_EQ(findFloorPlatformAcross(155.0, start, end, *railing), nullptr);
    // The stretch walk stops on the deck's edges where the floor beyond is
    // no higher.
    double next = 0.0;
    double current = 25.0;
    double reported = 0.0;
    railing->findNextOpeningSpan(next, current, reported);
    EXPECT_NEAR(current, 30.0, 1e-9);
    EXPECT_NEAR(next, 150.0, 1e-9);
    EXPECT_DOUBLE_EQ(reported, 160.0);
}

} // namespace
