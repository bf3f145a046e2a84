// Deck framing: planks and blocking, the measures of a deck outline, beams
// and posts, the plank layout, the joist direction and the per-deck driver.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "platform/DeckLayout.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

#include "PlatformShapes.h"

namespace {

using DeckKind = frameBox::Kind;

std::vector<frameBox*> deckMembersIn(plan& where)
{
    std::vector<frameBox*> out;
    SparsePtrArray<lobject*>& list = where.getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (auto* member = dynamic_cast<frameBox*>(list.getAt(i))) {
            out.push_back(member);
        }
    }
    return out;
}

std::vector<frameBox*> deckMembersOfKind(plan& where, DeckKind kind)
{
    std::vector<frameBox*> out = deckMembersIn(where);
    out.erase(std::remove_if(out.begin(), out.end(), [&](frameBox* m) { return !m->getKind(kind); }), out.end());
    return out;
}

std::unique_ptr<polyLineS> deckRectangle(double x0, double y0, double x1, double y1)
{
    auto outline = std::make_unique<polyLineS>();
    outline->setFromPoints(box(x0, y0, x1, y1), false, true);
    return outline;
}

// A strip whose first edge runs from a to b.
std::unique_ptr<polyLineS> deckStripAlong(Location2 a, Location2 b)
{
    auto strip = std::make_unique<polyLineS>();
    const pvector e(a, b);
    const Vector2 d = e.getDirection(STARTV);
    const Location2 c(b.x + d.dy * 6.0, b.y - d.dx * 6.0);
    const Location2 s(a.x + d.dy * 6.0, a.y - d.dx * 6.0);
    strip->setFromPoints({a, b, c, s}, false, true);
    return strip;
}

struct DeckFloor : FacedFloors {
    DeckFloor() : FacedFloors({0, 1}) {}
    platForm* deck(const std::vector<Location2>& corners, int n = 1, double elevation = 100.0)
    {
        return add(n, facedPlatform(corners, platForm::kFloor, elevation));
    }
};

} // namespace

// --- Members --------------------------------------------------------------------------------

TEST(DeckMembers, APlankSitsAtThePlatformTopWithItsThickness)
{
    DeckFloor floors;
    platForm* platform = floors.deck(box(0, 0, 120, 120));
    frameBox* plank = createDeckPlank(pvector(Location2(0, 0), Location2(100, 0)), 5.5, 24, floors.floor(0), *platform);
    EXPECT_DOUBLE_EQ(plank->getEndHeight(0), 100.0);
    EXPECT_DOUBLE_EQ(plank->getEndHeight(1), 100.0);
    EXPECT_DOUBLE_EQ(plank->getDepth(), 1.5);
    EXPECT_DOUBLE_EQ(plank->getWidth(), 5.5);
    EXPECT_TRUE(plank->isDeckPlank());
    EXPECT_TRUE(plank->getKind(DeckKind::isDeck));
    EXPECT_TRUE(plank->getExclusiveMarkA());
    EXPECT_EQ(deckMembersIn(floors.floor(0)).size(), 1u);
}

TEST(DeckMembers, EdgeBlockingFollowsTheJoistSpacingAndOnlyEdgesAlongTheJoists)
{
    struct Case {
        double length;
        Vector2 direction;
        int16_t spacingSteps;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {50.0, Vector2(1, 0, 1), 256, {16, 32, 48}},
        {48.0, Vector2(1, 0, 1), 256, {16, 32}},
        {50.0, Vector2(0, 1, 1), 256, {}},
        // A spacing of 0 read from a file lays nothing (it never ended).
        {50.0, Vector2(1, 0, 1), 0, {}},
        {50.0, Vector2(1, 0, 1), -16, {}},
    };
    for (const Case& c : cases) {
        DeckFloor floors;
        platForm* platform = floors.deck(box(0, 0, 120, 120));
        roofParms::FloorParms words{};
        words.fill(32766);
        words[13] = c.spacingSteps;
        floors.document.getRoofParms().setFloorParms(0, words);
        deckRegionList regions;
        regions.push_back(deckRegion{deckRectangle(0, 0, 120, 120), 0, 0});
        regions.push_back(deckRegion{deckStripAlong(Location2(0, 0), Location2(c.length, 0)), 0, 0});
        addEdgeBlocking(*platform, floors.floor(0), regions, c.direction, 11.375);
        std::vector<double> at;
        for (frameBox* block : deckMembersIn(floors.floor(0))) {
            EXPECT_EQ(block->getRecordType(), 249);
            EXPECT_TRUE(block->getKind(DeckKind::isDeck));
            EXPECT_NEAR(block->getLength(), 4.0 + 11.375, 1e-9);
            at.push_back(block->getAxis().getStart().x);
        }
        EXPECT_EQ(at, c.expected) << c.length << " " << c.spacingSteps;
    }
}

TEST(DeckMembers, AJoistAlongAnEdgeGoesBeforeItsBlockingAndARimStays)
{
    DeckFloor floors;
    platForm* platform = floors.deck(box(0, 0, 120, 120));
    plan& below = floors.floor(0);
    // The edge's offset midpoint is (25, -5.6875); 0.3 x off it.
    const double y = -5.6875 - 0.3 * 11.375;
    frameBox* joist = createPlatformMember(pvector(Location2(0, y), Location2(50, y)), 1.5, below.getPicture(), *platform);
    frameBox* rim = createPlatformMember(pvector(Location2(0, y), Location2(50, y)), 1.5, below.getPicture(), *platform);
    rim->setKind(DeckKind::isRimJoist, true);
    deckRegionList regions;
    regions.push_back(deckRegion{deckRectangle(0, 0, 120, 120), 0, 0});
    regions.push_back(deckRegion{deckStripAlong(Location2(0, 0), Location2(50, 0)), 0, 0});
    addEdgeBlocking(*platform, below, regions, Vector2(1, 0, 1), 11.375);
    const std::vector<frameBox*> left = deckMembersIn(below);
    EXPECT_EQ(std::count(left.begin(), left.end(), joist), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), rim), 1);
    EXPECT_EQ(left.size(), 1u + 3u);
}

TEST(DeckMembers, AnEdgeChainNeedsAStartIndexAndThreeEdges)
{
    DeckFloor floors;
    plan& where = floors.floor(0);
    deckRegionList regions;
    regions.push_back(deckRegion{deckRectangle(0, 0, 120, 120), 0, 0});
    regions.push_back(deckRegion{deckRectangle(0, 0, 20, 120), 1, 0});
    regions.push_back(deckRegion{deckRectangle(0, 0, 20, 120), 1, 2});
    regions.push_back(deckRegion{deckRectangle(0, 0, 20, 120), 1, 1});
    EXPECT_EQ(buildEdgeChain(where, false, regions, 1, Vector2(1, 0, 1)), nullptr);
    EXPECT_EQ(buildEdgeChain(where, false, regions, 2, Vector2(1, 0, 1)), nullptr);
    EXPECT_EQ(where.getPicture().getObjectList().size(), 0);
    polyLine* chain = buildEdgeChain(where, true, regions, 3, Vector2(1, 0, 1));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->numEdges(), 3);
    EXPECT_NE(chain->getFlags() & CADObject::kBearingLine, 0);
    EXPECT_NE(chain->getFlags() & CADObject::kFlagA4, 0);
    EXPECT_EQ(where.getPicture().getObjectList().size(), 1);
}

TEST(DeckMembers, GuideLinesAndTheEdgeAlongAMember)
{
    DeckFloor floors;
    plan& where = floors.floor(0);
    Line* guide = makeGuideLine(where, Location2(10, 10), 12.0, Vector2(0, 1, 1));
    EXPECT_TRUE(guide->isJoistDirectionLine());
    EXPECT_EQ(guide->getJoistSpacing(), 32766);
    EXPECT_EQ(guide->getJoistSize(), 32766);
    EXPECT_NEAR(guide->getStart().y, 4.0, 1e-12);
    EXPECT_NEAR(guide->getLength(), 12.0, 1e-12);
    auto outline = deckRectangle(0, 0, 120, 60);
    // The first longest edge runs (0, 60) to (120, 60); the line lies inside it.
    Line* atEdge = makeGuideAtLongestEdge(where, 20.0, Vector2(0, 1, 1), *outline);
    ASSERT_NE(atEdge, nullptr);
    EXPECT_NEAR(atEdge->getLength(), 10.0, 1e-12);
    EXPECT_NEAR(atEdge->getPosition().x, 60.0, 1e-12);
    EXPECT_NEAR(atEdge->getPosition().y, 50.0, 1e-12);
    // Only edges running the member's way count.
    const pvector along(Location2(10, 62), Location2(100, 62));
    const Line* found = findEdgeAlongMember(*outline, along, 10.0);
    ASSERT_NE(found, nullptr);
    EXPECT_NEAR(found->getStart().y, 60.0, 1e-12);
    EXPECT_EQ(findEdgeAlongMember(*outline, along.getReversed(), 10.0), nullptr);
    EXPECT_EQ(findEdgeAlongMember(*outline, along, 1.0), nullptr);
}

// --- Outline measures ---------------------------------------------------------------------

TEST(DeckOutlines, SpansPairTheHitsUpToTheCapacity)
{
    // A U: a line through both arms crosses four times.
    polyLineS u;
    u.setFromPoints({{0, 0}, {0, 100}, {30, 100}, {30, 30}, {70, 30}, {70, 100}, {100, 100}, {100, 0}}, false, true);
    beamLineRecord records[kMostBeamLines];
    const pvector across(Location2(-10, 50), Location2(110, 50));
    EXPECT_EQ(spansAcrossOutline(u, across, 1, records, kMostBeamLines), 2);
    EXPECT_NEAR(records[0].line.getLength(), 30.0, 1e-9);
    EXPECT_NEAR(records[1].line.getStart().x, 70.0, 1e-9);
    EXPECT_EQ(records[1].outer, 1);
    EXPECT_NE(records[0].startEdge, nullptr);
    EXPECT_EQ(spansAcrossOutline(u, across, 0, records, 3), 1);
    EXPECT_EQ(spansAcrossOutline(u, across, 0, records, 1), 0);
    auto square = deckRectangle(0, 0, 10, 10);
    EXPECT_EQ(spansAcrossOutline(*square, pvector(Location2(-5, 5), Location2(20, 5)), 0, records, 100), 1);
    EXPECT_NEAR(records[0].line.getLength(), 10.0, 1e-9);
}

TEST(DeckOutlines, TheExtentAlwaysHoldsTheReferenceLineAndBandsFitTheWidth)
{
    auto outline = deckRectangle(0, 0, 10, 40);
    double least = 0.0;
    double greatest = 0.0;
    outlineExtentAcross(*outline, pvector(Location2(-20, 0), Vector2(0, 1, 1)), least, greatest);
    EXPECT_DOUBLE_EQ(least, 0.0);
    EXPECT_DOUBLE_EQ(greatest, 30.0);
    outlineExtentAcross(*outline, pvector(Location2(20, 0), Vector2(0, 1, 1)), least, greatest);
    EXPECT_DOUBLE_EQ(least, -20.0);
    EXPECT_DOUBLE_EQ(greatest, 0.0);
    // Bands come in from every edge: a rectangle 10 across holds one band
    // of 3, one 20 across three.
    int32_t count = 7;
    limitBandCount(*outline, count, 3.0);
    EXPECT_EQ(count, 1);
    auto wider = deckRectangle(0, 0, 20, 40);
    count = 7;
    limitBandCount(*wider, count, 3.0);
    EXPECT_EQ(count, 3);
    count = 2;
    limitBandCount(*wider, count, 3.0);
    EXPECT_EQ(count, 2);
    // No width found (two edges folded back on each other): the count stays
    // as it was; fewer than two edges give none.
    polyLineS two;
    two.setFromPoints({{0, 0}, {10, 0}}, false, true);
    count = 5;
    limitBandCount(two, count, 3.0);
    EXPECT_EQ(count, 5);
    polyLineS empty;
    limitBandCount(empty, count, 3.0);
    EXPECT_EQ(count, 0);
    int32_t longest[4];
    EXPECT_TRUE(longestEdgesByDirection(*outline, Vector2(0, 1, 1), longest));
    EXPECT_EQ(longest[0], 0);
    EXPECT_EQ(longest[1], 2);
    EXPECT_EQ(longest[2], 1);
    EXPECT_EQ(longest[3], 3);
    EXPECT_FALSE(longestEdgesByDirection(*outline, Vector2(0.6, 0.8, 1), longest));
}

TEST(DeckOutlines, AFreeStandingDeckTakesItsLongestEdgeAndADirectionLeavesEdgesOut)
{
    DeckFloor floors;
    platForm* platform = floors.deck(box(0, 0, 240, 120));
    pvector segment;
    uint8_t flag = 7;
    const int32_t index = findLedgerEdge(*platform, floors.floor(1), segment, flag, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(segment.getLength(), 240.0, 1e-9);
    for (const Line* edge : platform->getEdges()) {
        EXPECT_EQ(edge->getFlags() & kDeckAlongWallFlag, 0);
    }
    // With a direction line along x only the edges square to it count.
    const pvector along(Location2(0, 0), Vector2(1, 0, 1));
    EXPECT_EQ(findLedgerEdge(*platform, floors.floor(1), segment, flag, &along), 0);
    EXPECT_NEAR(segment.getLength(), 120.0, 1e-9);
    auto flat = facedPlatform({{0, 0}, {240, 0}}, platForm::kFloor, 0.0);
    EXPECT_EQ(findLedgerEdge(*flat, floors.floor(1), segment, flag, &along), -1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(segment.getLength(), 0.0);
}

struct DeckWalls : ::testing::Test, rooms_test::WallPlan {
    DeckWalls() { document.setFloorPlan(0, std::make_unique<plan>(&document)); }
    platForm* deck(const std::vector<Location2>& corners)
    {
        auto made = facedPlatform(corners, platForm::kFloor, 100.0);
        made->setFloorNo(1);
        platForm* placed = made.release();
        floor->addPlatform(placed, -1);
        return placed;
    }
};

TEST_F(DeckWalls, AWallAlongAnEdgeIsTheLedgerWhenItCoversEnough)
{
    // A wall whose face runs along the deck's left edge (x = 0), 3 ft long.
    wall(Location2(-3, 0), Location2(-3, 36));
    platForm* platform = deck(box(0, 0, 30, 30));
    pvector segment;
    uint8_t flag = 0;
    // 30 in deck: the 30 in overlap is not 4 ft, but at least the longest edge.
    EXPECT_EQ(findLedgerEdge(*platform, *floor, segment, flag, nullptr), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(segment.getLength(), 30.0, 1e-9);
    EXPECT_NE(platform->getLine(0).getFlags() & kDeckAlongWallFlag, 0);
    // A longer deck: the 36 in wall covers less than 4 ft and its longest edge.
    platForm* longer = deck(box(0, 0, 200, 40));
    EXPECT_EQ(findLedgerEdge(*longer, *floor, segment, flag, nullptr), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_NE(longer->getLine(0).getFlags() & kDeckAlongWallFlag, 0);
}

TEST_F(DeckWalls, ASpanAlongAHouseWallGoesWithTheWidth)
{
    Wall* house = wall(Location2(-3, 0), Location2(-3, 100));
    platForm* platform = deck(box(0, 0, 100, 100));
    platEd* record = platEd::of(platform->getLine(0));
    if (record == nullptr) {
        record = platEd::attachNew(platform->getLine(0));
    }
    record->wallNo = floor->getWalls().indexOf(house);
    for (const double w : {6.0, 4.0}) {
        beamLineRecord records[2];
        records[0].line = pvector(Location2(2, 0), Vector2(0, 1, 100.0 / 0.85));
        records[1].line = pvector(Location2(50, 0), Vector2(0, 1, 90.0));
        int32_t count = 2;
        dropSpansAlongWalls(records, *platform, count, w);
        EXPECT_EQ(count, w == 6.0 ? 1 : 2) << w;
        EXPECT_NEAR(records[0].line.getStart().x, w == 6.0 ? 50.0 : 2.0, 1e-9);
    }
}
