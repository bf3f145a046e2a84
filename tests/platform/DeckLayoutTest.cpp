// Deck framing: planks and blocking, the measures of a deck outline, beams
// and posts, the plank layout, the joist direction and the per-deck driver.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolygonInfo.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/LayerID.h"
#include "platform/DeckLayout.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

#include "PlatformShapes.h"
#include "common/StateGuards.h"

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
        roofParmsA::Values words{};
        words.fill(32766);
        words[7] = c.spacingSteps;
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

TEST(DeckMembers, BlockingRowsFindTheJoistsAndRowsTheyCrossAndTakeTheFloorsBlockStyle)
{
    using Kind = frameBox::Kind;
    struct Case {
        int32_t platformKind;
        int16_t style; // word 17 of the floor's framing entry
        bool staggered;
        bool bridging;
    };
    const Case cases[] = {
        {platForm::kFloor, 0, false, false},
        {platForm::kFloor, 0x100, true, false},
        {platForm::kFloor, 0x200, false, true},
        {platForm::kFloor, 0x300, true, false},
        {platForm::kFloor, 0x60, false, false},
        {platForm::kTopCeiling, 0x20, true, false},
        {platForm::kTopCeiling, 0x40, false, true},
        {platForm::kTopCeiling, 0x300, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platformKind << " " << c.style);
        DeckFloor floors;
        platForm* platform = floors.add(1, facedPlatform(box(0, 0, 120, 120), c.platformKind, 100.0));
        roofParmsA::Values words{};
        words.fill(32766);
        words[11] = c.style;
        floors.document.getRoofParms().setFloorParms(0, words);
        plan& below = floors.floor(0);
        std::vector<int32_t> joistSlots;
        for (const double x : {16.0, 32.0, 48.0, 64.0, 80.0, 96.0}) {
            frameBox* joist =
                createPlatformMember(pvector(Location2(x, 0), Location2(x, 120)), 1.5, below.getPicture(), *platform);
            joistSlots.push_back(joist->getPictureIndex());
        }
        // A row across the joists and one between two of them across the
        // first row: the second crosses the first, placed just before it.
        Line across(pvector(Location2(0, 60), Location2(120, 60)));
        Line between(pvector(Location2(56, 10), Location2(56, 110)));
        addDeckBlockingRows({&across, &between}, *platform, below);
        std::vector<frameBlocking*> rows;
        for (frameBox* member : deckMembersIn(below)) {
            if (auto* row = dynamic_cast<frameBlocking*>(member)) {
                rows.push_back(row);
            }
        }
        ASSERT_EQ(rows.size(), 2u);
        const frameBlocking& first = *rows[0];
        EXPECT_TRUE(first.getKind(Kind::isDeck));
        EXPECT_EQ(first.getKind(Kind::staggeredRight), c.staggered);
        EXPECT_EQ(first.getKind(Kind::crossBridging), c.bridging);
        EXPECT_FALSE(first.getKind(Kind::staggeredLeft));
        ASSERT_EQ(first.getEntries().size(), joistSlots.size());
        for (size_t k = 0; k < joistSlots.size(); ++k) {
            EXPECT_NEAR(first.getEntries()[k].position, 16.0 * double(k + 1), 1e-9) << k;
            EXPECT_EQ(first.getEntries()[k].memberIndex, joistSlots[k]) << k;
        }
        ASSERT_EQ(rows[1]->getEntries().size(), 1u) << "the row placed before it is crossed";
        EXPECT_NEAR(rows[1]->getEntries()[0].position, 50.0, 1e-9);
        EXPECT_EQ(rows[1]->getEntries()[0].memberIndex, first.getPictureIndex());
        // The rows found through the index what walking every member finds.
        const std::vector<blockEntry> found = rows[1]->getEntries();
        rows[1]->rebuildEntries();
        EXPECT_EQ(rows[1]->getEntries(), found);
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

TEST_F(DeckWalls, EdgeBeamLinesLieInsideTheFreeEdgesAlongTheBeams)
{
    wall(Location2(-3, 0), Location2(-3, 240));
    platForm* platform = deck(box(0, 0, 120, 240));
    beamLineRecord records[kMostBeamLines];
    int32_t count = 0;
    addEdgeBeamLines(document, *platform, pvector(Location2(0, 0), Vector2(0, 1, 1)), records, count, kMostBeamLines);
    // The wall side and the short sides get none; the far side one 16 in in.
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(records[0].line.getStart().x, 104.0, 1e-9);
    EXPECT_NEAR(records[0].line.getEndPoint(ENDV).x, 104.0, 1e-9);
    EXPECT_NEAR(records[0].line.getLength(), 240.0, 1e-9);
    EXPECT_EQ(records[0].outer, 1);
    // A full array takes no more.
    count = 1;
    addEdgeBeamLines(document, *platform, pvector(Location2(0, 0), Vector2(0, 1, 1)), records, count, 1);
    EXPECT_EQ(count, 1);
    // Edges of 2 ft or less get none.
    platForm* narrow = deck(box(200, 0, 320, 24));
    count = 0;
    addEdgeBeamLines(document, *narrow, pvector(Location2(0, 0), Vector2(0, 1, 1)), records, count, kMostBeamLines);
    EXPECT_EQ(count, 0);
}

// A post made shows its layer in the document, even when it was hidden.
TEST(DeckBeams, APostsLayerIsShownOnceItIsMade)
{
    DeckFloor floors;
    platForm* platform = floors.deck(box(-1000, -1000, 1000, 1000));
    beamLineRecord record;
    record.line = pvector(Location2(0, 0), Vector2(1, 0, 24.0));
    buildDeckBeamsAndPosts(*platform, floors.floor(0), &record, 1, 3.5, 116, 0);
    const std::vector<frameBox*> first = deckMembersOfKind(floors.floor(0), DeckKind::isPost);
    ASSERT_EQ(first.size(), 1u);
    std::set<LayerID> layers;
    first.front()->addToLayerList(layers);
    ASSERT_FALSE(layers.empty());
    for (const LayerID id : layers) {
        floors.document.setLayerDisplayed(id, false);
        ASSERT_FALSE(floors.document.isLayerDisplayed(id));
    }
    record.line = pvector(Location2(0, 200), Vector2(1, 0, 24.0));
    buildDeckBeamsAndPosts(*platform, floors.floor(0), &record, 1, 3.5, 116, 0);
    ASSERT_EQ(deckMembersOfKind(floors.floor(0), DeckKind::isPost).size(), 2u);
    for (const LayerID id : layers) {
        EXPECT_TRUE(floors.document.isLayerDisplayed(id)) << id;
    }
}

TEST(DeckBeams, BeamsOfAFootAndMoreGetPostsAtMostEightFeetApart)
{
    struct Case {
        double length;
        size_t beams;
        std::vector<double> posts;
    };
    const Case cases[] = {
        {312.0, 1, {12, 84, 156, 228, 300}},
        {24.0, 1, {12}},
        {12.0, 1, {6}},
        {11.88, 0, {}},
    };
    for (const Case& c : cases) {
        DeckFloor floors;
        platForm* platform = floors.deck(box(-1000, -1000, 1000, 1000));
        beamLineRecord record;
        record.line = pvector(Location2(0, 0), Vector2(1, 0, c.length));
        record.outer = 1;
        buildDeckBeamsAndPosts(*platform, floors.floor(0), &record, 1, 3.5, 116, 0);
        const std::vector<frameBox*> beams = deckMembersOfKind(floors.floor(0), DeckKind::isBeam);
        ASSERT_EQ(beams.size(), c.beams) << c.length;
        std::vector<double> at;
        for (frameBox* post : deckMembersOfKind(floors.floor(0), DeckKind::isPost)) {
            EXPECT_TRUE(post->getKind(DeckKind::isDeck));
            at.push_back(std::round(post->getAxis().getStart().x * 1000.0) / 1000.0);
        }
        std::sort(at.begin(), at.end());
        EXPECT_EQ(at, c.posts) << c.length;
        if (c.beams == 1) {
            const frameBox& beam = *beams.front();
            EXPECT_TRUE(beam.getKind(DeckKind::isFloor));
            EXPECT_TRUE(beam.getKind(DeckKind::isDeck));
            EXPECT_TRUE(beam.getKind(DeckKind::floorFlag32));
            EXPECT_DOUBLE_EQ(beam.getDepth(), 7.25);
            EXPECT_DOUBLE_EQ(beam.getWidth(), 3.5);
            EXPECT_DOUBLE_EQ(beam.getEndHeight(0), 100.0 - 12.0);
        }
    }
}

TEST(DeckBeams, ANarrowDeckWithoutLedgerGetsOneBeamLineSixteenInchesIn)
{
    DeckFloor floors;
    platForm* platform = floors.deck(box(0, 0, 24, 30));
    placeDeckBeamLines(*platform, floors.floor(0), pvector(Location2(0, 0), Vector2(1, 0, 1)), false, 3.5, 116, 96.0,
                       0);
    const std::vector<frameBox*> beams = deckMembersOfKind(floors.floor(0), DeckKind::isBeam);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_NEAR(beams[0]->getAxis().getStart().y, 14.0, 1e-9);
    EXPECT_NEAR(beams[0]->getLength(), 24.0, 1e-9);
    EXPECT_TRUE(beams[0]->getKind(DeckKind::floorFlag32));
    EXPECT_EQ(deckMembersOfKind(floors.floor(0), DeckKind::isPost).size(), 1u);
}

TEST(DeckBeams, APostOverATypedRoomBelowIsLeftOut)
{
    rooms_test::WallPlan below;
    below.document.setFloorPlan(2, std::make_unique<plan>(&below.document));
    below.loop({{0, 0}, {0, 120}, {120, 120}, {120, 0}});
    room* typed = below.floor->findRoomAt(Location2(60, 60), -1, nullptr);
    ASSERT_NE(typed, nullptr);
    plan& upper = *below.document.getFloorPlan(2);
    auto made = facedPlatform(box(-1000, -1000, 1000, 1000), platForm::kFloor, 200.0);
    made->setFloorNo(2);
    platForm* platform = made.release();
    upper.addPlatform(platform, -1);
    for (const int16_t type : {int16_t(0), int16_t(3)}) {
        typed->setRoomType(type);
        beamLineRecord record;
        record.line = pvector(Location2(60, 10 + type * 10.0), Vector2(0, 1, 24.0));
        buildDeckBeamsAndPosts(*platform, *below.floor, &record, 1, 3.5, 116, 0);
    }
    // Two beams, one post: the one over the room of type 0.
    EXPECT_EQ(deckMembersOfKind(*below.floor, DeckKind::isBeam).size(), 2u);
    const std::vector<frameBox*> posts = deckMembersOfKind(*below.floor, DeckKind::isPost);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NEAR(posts[0]->getAxis().getStart().y, 22.0, 1e-9);
}

// --- Planks ---------------------------------------------------------------------------------

TEST(DeckPlanks, RowsFollowThePitchFromTheReferenceLineAndTheLastIsRipped)
{
    DeckFloor floors;
    platForm* platform = floors.deck(box(0, 0, 120, 240));
    plan& own = floors.floor(1);
    layPlankRows(*platform, own, 5.5, 0.1875, nullptr, nullptr, nullptr, pvector(Location2(0, 0), Location2(0, 240)));
    std::vector<frameBox*> planks = deckMembersIn(own);
    // trunc((120 - 0.01) / 5.6875 + 1) rows.
    ASSERT_EQ(planks.size(), 22u);
    std::sort(planks.begin(), planks.end(),
              [](frameBox* a, frameBox* b) { return a->getPosition().x < b->getPosition().x; });
    for (size_t i = 0; i + 1 < planks.size(); ++i) {
        EXPECT_NEAR(planks[i]->getWidth(), 5.5, 1e-9);
        EXPECT_NEAR(planks[i]->getAxis().getStart().x, 2.75 + 5.6875 * double(i), 1e-9);
        EXPECT_NEAR(planks[i]->getLength(), 240.0, 1e-6);
        EXPECT_TRUE(planks[i]->isDeckPlank());
    }
    // The last row reaches past the far edge: ripped to what lies inside and
    // widened by the gap, from the edge inward.
    EXPECT_NEAR(planks.back()->getWidth(), 0.75, 1e-9);
    EXPECT_NEAR(planks.back()->getAxis().getStart().x, 120.0 - 0.375, 1e-9);
}

TEST(DeckPlanks, ShortRowSegmentsAreNotBuilt)
{
    for (const double across : {1.9, 2.1}) {
        DeckFloor floors;
        platForm* platform = floors.deck(box(0, 0, across, 100));
        layPlankRows(*platform, floors.floor(1), 5.5, 0.1875, nullptr, nullptr, nullptr,
                     pvector(Location2(0, 100), Location2(across, 100)));
        EXPECT_EQ(deckMembersIn(floors.floor(1)).empty(), across < 2.0) << across;
    }
}

TEST(DeckPlanks, APieceUnderAnInchLeftByFittingItsEndsIsDeleted)
{
    // The row whose lower edge line enters under the shallow edge from
    // (39, 101) to (97, 96): its centre line meets that edge's line only at
    // x = 120.9, 0.9 in before it meets the exit edge, so fitting the ends
    // leaves a piece 0.9 in long, which goes; the row keeps no piece.
    DeckFloor floors;
    platForm* platform = floors.deck({{122, 97}, {118, 24}, {97, 96}, {39, 101}, {92, 119}, {137, 143}});
    std::vector<frameBox*> firsts;
    std::vector<frameBox*> lasts;
    layPlankRows(*platform, floors.floor(1), 5.5, 0.1875, &firsts, &lasts, nullptr,
                 pvector(Location2(0, 0), Vector2(1, 0, 1)));
    const std::vector<frameBox*> planks = deckMembersIn(floors.floor(1));
    ASSERT_FALSE(planks.empty());
    for (const frameBox* plank : planks) {
        EXPECT_GE(plank->getLength(), 1.0);
    }
    // Rows run downwards 5.6875 apart from y = 0, the first 26 pitches
    // down (it reaches the top at y = 143); the row between y = 96.6875 and
    // 91.1875 lies 17 pitches down: index 9. The row above keeps its piece.
    ASSERT_EQ(firsts.size(), lasts.size());
    ASSERT_GT(firsts.size(), 9u);
    EXPECT_EQ(firsts[9], nullptr);
    EXPECT_EQ(lasts[9], nullptr);
    ASSERT_NE(firsts[8], nullptr);
    EXPECT_NEAR(firsts[8]->getAxis().getStart().y, 99.625, 1e-9);
}

TEST(DeckPlanks, TheOverhangGrowsEveryEdgeAndDefaultRunsAlongTheLongestEdge)
{
    for (const double overhang : {0.0, 0.5}) {
        DeckFloor floors;
        platForm* platform = floors.deck(box(0, 0, 144, 240));
        platform->getLine(0).setFlags(kDeckAlongWallFlag);
        pvector reference(Location2(0, 0), Vector2(1, 0, 0));
        deckRegionList regions;
        int32_t border = 0;
        ASSERT_TRUE(layDeckPlanking(*platform, reference, regions, 5.5, 0.1875, overhang, border, false, false));
        ASSERT_EQ(regions.size(), 5u);
        EXPECT_NEAR(regions[0].outline->getSignedArea(), (144 + 2 * overhang) * (240 + 2 * overhang), 1e-6)
            << regions[0].outline->getArea() << " " << overhang;
        // "Default": the longest edge (20 ft) became the reference line.
        EXPECT_NEAR(reference.getLength(), 240.0 + 2 * overhang, 1e-9);
        const std::vector<frameBox*> planks = deckMembersIn(floors.floor(1));
        ASSERT_FALSE(planks.empty());
        for (frameBox* plank : planks) {
            EXPECT_NEAR(std::fabs(plank->getAxis().getDirection(STARTV).dy), 1.0, 1e-9);
        }
        for (size_t i = 1; i < regions.size(); ++i) {
            EXPECT_EQ(regions[i].outline, nullptr);
        }
    }
}

TEST(DeckPlanks, OneBorderPlankStripsEveryStraightEdgeButThoseAlongWallsWhenAsked)
{
    for (const bool noBorderAgainstWalls : {false, true}) {
        DeckFloor floors;
        platForm* platform = floors.deck(box(0, 0, 144, 240));
        platform->getLine(0).setFlags(kDeckAlongWallFlag);
        pvector reference(Location2(0, 0), Vector2(0, 1, 1));
        deckRegionList regions;
        int32_t border = 1;
        ASSERT_TRUE(
            layDeckPlanking(*platform, reference, regions, 5.5, 0.1875, 0.0, border, noBorderAgainstWalls, false));
        ASSERT_EQ(regions.size(), 5u);
        EXPECT_EQ(border, 1);
        // The field is the outline less one pitch on every edge with a strip.
        const double wallSide = noBorderAgainstWalls ? 0.0 : 5.6875;
        EXPECT_NEAR(regions[0].outline->getSignedArea(), (144 - 5.6875 - wallSide) * (240 - 2 * 5.6875), 1e-6);
        EXPECT_EQ(regions[1].outline == nullptr, noBorderAgainstWalls);
        for (size_t i = 2; i < regions.size(); ++i) {
            ASSERT_NE(regions[i].outline, nullptr);
            EXPECT_EQ(regions[i].outline->numEdges(), 4);
        }
        // Field planks run up the reference line; the border planks of the
        // top and bottom strips across it.
        size_t across = 0;
        for (frameBox* plank : deckMembersIn(floors.floor(1))) {
            across += std::fabs(plank->getAxis().getDirection(STARTV).dy) < 1e-9 ? 1 : 0;
        }
        EXPECT_EQ(across, 2u);
    }
}

// --- The joist direction --------------------------------------------------------------------

namespace {

size_t countCode(uint64_t since, int code)
{
    size_t n = 0;
    for (const MessageRecord& record : getMessagingSystem().historySince(since)) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

deckRegionList fieldOnly(double x0, double y0, double x1, double y1)
{
    deckRegionList regions;
    regions.push_back(deckRegion{deckRectangle(x0, y0, x1, y1), 0, 0});
    return regions;
}

} // namespace

TEST_F(DeckWalls, TheJoistsRunSquareToTheLedgerUnlessThatRunsAlongThePlanks)
{
    wall(Location2(-3, 0), Location2(-3, 240));
    platForm* platform = deck(box(0, 0, 120, 240));
    struct Case {
        Vector2 planks;
        Vector2 expected;
    };
    // Planks along the ledger: joists square to it; planks square to the
    // ledger: the joists run along it.
    for (const Case& c : {Case{Vector2(0, 1, 1), Vector2(1, 0, 1)}, Case{Vector2(1, 0, 1), Vector2(0, 1, 1)}}) {
        deckRegionList regions = fieldOnly(0, 0, 120, 240);
        Vector2 direction(0, 0, 0);
        Line* existing = nullptr;
        ASSERT_TRUE(chooseDeckJoistDirection(*platform, pvector(Location2(0, 0), c.planks), regions, direction, false,
                                             existing));
        EXPECT_EQ(existing, nullptr);
        EXPECT_NEAR(std::fabs(direction.cross(c.expected)), 0.0, 1e-9);
        EXPECT_EQ(regions[0].mark, std::fabs(c.expected.dy) > 0.5 ? 1 : 0);
    }
}

TEST_F(DeckWalls, AGivenDirectionOrAnExistingLineWinsWithAWarningAlongThePlanks)
{
    platForm* platform = deck(box(0, 0, 120, 240));
    const pvector planks(Location2(0, 0), Vector2(0, 1, 1));
    deckRegionList regions = fieldOnly(0, 0, 120, 240);
    Vector2 direction(0, 1, 1);
    Line* existing = nullptr;
    uint64_t since = getMessagingSystem().recordCount();
    ASSERT_TRUE(chooseDeckJoistDirection(*platform, planks, regions, direction, true, existing));
    EXPECT_NEAR(direction.dy, 1.0, 1e-12);
    EXPECT_EQ(countCode(since, 272005535), 1u);
    EXPECT_EQ(countCode(since, 272005534), 0u);

    // A joist direction line drawn over the deck on the floor below.
    plan& below = *document.getFloorPlan(0);
    auto* line = new Line(pvector(Location2(60, 20), Location2(60, 80)));
    line->setFlags(CADObject::kJoistDirectionLine);
    below.getPicture().addObject(line, -1);
    since = getMessagingSystem().recordCount();
    direction = Vector2(1, 0, 1);
    ASSERT_TRUE(chooseDeckJoistDirection(*platform, planks, regions, direction, true, existing));
    EXPECT_EQ(existing, line);
    EXPECT_NEAR(direction.dy, 1.0, 1e-12);
    EXPECT_EQ(countCode(since, 272005534), 1u);
    EXPECT_EQ(countCode(since, 272005535), 0u);
}

TEST_F(DeckWalls, RegionsUnder256SquareInchesChooseNoDirection)
{
    platForm* platform = deck(box(0, 0, 15, 15));
    deckRegionList regions = fieldOnly(0, 0, 15, 15);
    Vector2 direction(0, 0, 0);
    Line* existing = nullptr;
    EXPECT_FALSE(
        chooseDeckJoistDirection(*platform, pvector(Location2(0, 0), Vector2(0, 1, 1)), regions, direction, false, existing));
    EXPECT_EQ(direction.length, 0.0);
    regions = fieldOnly(0, 0, 16, 16.01);
    EXPECT_TRUE(
        chooseDeckJoistDirection(*platform, pvector(Location2(0, 0), Vector2(0, 1, 1)), regions, direction, false, existing));
}

namespace {

// The joist guides of a 120 x 240 deck alone on its floor.
struct LoneDeckGuides {
    FacedFloors floors;
    deckPolyLineList chains;
    deckLineList lines;
    deckLineList guides;
    Vector2 direction{0, 0, 0};
    bool made = false;
    LoneDeckGuides(int n, double band) : floors({n})
    {
        platForm* platform = floors.add(n, facedPlatform(box(0, 0, 120, 240), platForm::kFloor, 100.0));
        deckRegionList regions = fieldOnly(0, 0, 120, 240);
        roomParam parameters(false);
        made = makeDeckJoistGuides(regions, *platform, parameters, pvector(Location2(0, 0), Vector2(0, 1, 1)), band,
                                   0.0, chains, lines, guides, direction);
    }
};

} // namespace

TEST(DeckJoistLines, AFieldLineOfTheBandWidthOnTheFloorBelowOrCeilingSortOnFloorOne)
{
    for (const double band : {0.0, 20.0}) {
        LoneDeckGuides made(1, band);
        ASSERT_TRUE(made.made);
        ASSERT_EQ(made.lines.size(), 1u);
        const Line& line = *made.lines.front();
        EXPECT_NEAR(line.getLength(), band > 0.0 ? 20.0 : 12.0, 1e-9);
        EXPECT_TRUE(line.isJoistDirectionLine());
        EXPECT_NE(line.getLineFlags() & Line::kCeilingJoists, 0);
        EXPECT_EQ(line.getJoistSize(), 120);
        EXPECT_EQ(line.getJoistSpacing(), 256);
        EXPECT_EQ(line.getPicture(), &made.floors.floor(1).getPicture());
        EXPECT_NEAR(std::fabs(line.getDirection(STARTV).cross(made.direction)), 0.0, 1e-12);
    }
    // On floor 2 without floor 1 nothing is made.
    LoneDeckGuides none(2, 0.0);
    EXPECT_FALSE(none.made);
    EXPECT_TRUE(none.lines.empty());
}

TEST(DeckJoistLines, HerringboneCornerGuidesMoveByHalfTheDiagonalOfAPlank)
{
    DeckFloor floors;
    platForm* platform = floors.deck(box(0, 0, 144, 144));
    pvector reference(Location2(0, 0), Vector2(0, 1, 1));
    deckRegionList regions;
    int32_t border = 1;
    ASSERT_TRUE(layDeckPlanking(*platform, reference, regions, 5.5, 0.1875, 0.0, border, false, true));
    roomParam parameters(false);
    deckPolyLineList chains;
    deckLineList lines;
    deckLineList guides;
    Vector2 direction(0, 0, 0);
    ASSERT_TRUE(makeDeckJoistGuides(regions, *platform, parameters, reference, 0.0, 5.5, chains, lines, guides,
                                    direction));
    const double e = std::cos(std::asin(1.0) / 2.0) * 5.5 / 2.0;
    size_t corners = 0;
    for (const Line* guide : guides) {
        const Vector2 d = guide->getDirection(STARTV);
        if (std::fabs(std::fabs(d.dx) - std::fabs(d.dy)) > 1e-6) {
            continue;
        }
        ++corners;
        EXPECT_EQ(guide->getJoistSize(), int16_t(std::rint(16.0 * e + 1.0)));
        // The corner line runs through an outline corner; the guide lies e off it.
        double nearest = 1e30;
        for (const Location2& corner : box(0, 0, 144, 144)) {
            const Location2& s = guide->getStart();
            nearest = std::min(nearest, std::fabs((corner.x - s.x) * d.dy - (corner.y - s.y) * d.dx));
        }
        EXPECT_NEAR(nearest, e, 1e-9);
    }
    EXPECT_EQ(corners, 4u);
    for (Line* guide : guides) {
        delete guide;
    }
}

TEST(DeckJoistLines, AWideBandPutsHalfLinesBesideJoinedStripsAndAnExistingLineStopsOnlyTheFieldLine)
{
    // The two edges on the left run within 45 degrees of the joists (along
    // y): their strips join into one that gets a chain and a line of W / 2.
    // The right edge's strip is marked too, but alone it has no run of
    // edges and so no chain.
    const std::vector<Location2> corners{{0, 0}, {0, 120}, {40, 180}, {200, 180}, {200, 0}};
    for (const bool lineBelow : {false, true}) {
        SCOPED_TRACE(lineBelow ? "an existing line below" : "no line below");
        DeckFloor floors;
        platForm* platform = floors.deck(corners);
        Line* existing = nullptr;
        if (lineBelow) {
            existing = new Line(pvector(Location2(100, 60), Location2(100, 120)));
            existing->setFlags(CADObject::kJoistDirectionLine);
            floors.floor(0).getPicture().addObject(existing, -1);
        }
        pvector reference(Location2(0, 0), Vector2(1, 0, 0));
        deckRegionList regions;
        int32_t border = 4;
        ASSERT_TRUE(layDeckPlanking(*platform, reference, regions, 5.5, 0.1875, 0.0, border, false, false));
        ASSERT_EQ(regions.size(), corners.size() + 1);
        roomParam parameters(false);
        parameters.ensureDeck();
        parameters.setDeckFrameDirection(90.0);
        deckPolyLineList chains;
        deckLineList lines;
        deckLineList guides;
        Vector2 direction(0, 0, 0);
        ASSERT_TRUE(makeDeckJoistGuides(regions, *platform, parameters, reference, 20.0, 0.0, chains, lines, guides,
                                        direction));
        EXPECT_NEAR(std::fabs(direction.dy), 1.0, 1e-12);
        // The left strips joined: strip 1 took in strip 2.
        ASSERT_NE(regions[1].outline, nullptr);
        EXPECT_EQ(regions[1].mark, 2);
        EXPECT_NE(regions[1].start, 0);
        EXPECT_EQ(regions[2].outline, nullptr);
        EXPECT_EQ(regions[4].mark, 1);
        EXPECT_EQ(regions[4].start, 0);
        ASSERT_EQ(chains.size(), 1u);
        EXPECT_EQ(chains.front()->getPicture(), &floors.floor(0).getPicture());
        std::vector<const Line*> field;
        std::vector<const Line*> beside;
        for (const Line* line : lines) {
            EXPECT_TRUE(line->isJoistDirectionLine());
            EXPECT_NEAR(std::fabs(line->getDirection(STARTV).cross(direction)), 0.0, 1e-12);
            EXPECT_EQ(line->getPicture(), &floors.floor(0).getPicture());
            (std::fabs(line->getLength() - 20.0) < 1e-9 ? field : beside).push_back(line);
        }
        ASSERT_EQ(beside.size(), 1u);
        EXPECT_NEAR(beside.front()->getLength(), 10.0, 1e-9);
        EXPECT_TRUE(regions[1].outline->isInside(beside.front()->getPvector().getMidPoint()));
        EXPECT_EQ(field.size(), lineBelow ? 0u : 1u);
        if (!field.empty()) {
            EXPECT_TRUE(regions[0].outline->isInside(field.front()->getPvector().getMidPoint()));
        }
        for (polyLine* chain : chains) {
            discardDeckObject(chain);
        }
        for (Line* line : lines) {
            discardDeckObject(line);
        }
        for (Line* guide : guides) {
            delete guide;
        }
    }
}

// --- The per-deck driver ----------------------------------------------------------------------

namespace {

struct FramedDeck : ::testing::Test, rooms_test::WallPlan {
    room* deckRoom = nullptr;
    platForm* platform = nullptr;
    // A deck room of railings 120 in square on the plan, with its platform.
    void makeDeck(int32_t borderPlanks, bool joistsAlongX = false)
    {
        makeDeckRoom({{0, 0}, {0, 120}, {120, 120}, {120, 0}}, Location2(60, 60));
        ASSERT_NE(deckRoom, nullptr);
        deckParam& values = deckRoom->getRoomPar()->ensureDeck();
        values.borderPlankCount = borderPlanks;
        if (joistsAlongX) {
            values.deckFrameDirectionDefault = 0;
            values.deckFrameDirection = 0.0;
        }
        placePlatform(box(3, 3, 117, 117));
    }
    // A deck room inside railings along the corners, found at a point.
    void makeDeckRoom(const std::vector<Location2>& corners, const Location2& at)
    {
        for (Wall* each : loop(corners)) {
            each->setRailing(true);
        }
        deckRoom = floor->findRoomAt(at, -1, nullptr);
        if (deckRoom != nullptr) {
            deckRoom->setRoomType(RoomType::kDeck);
        }
    }
    // The deck room's floor platform.
    void placePlatform(const std::vector<Location2>& corners)
    {
        auto made = facedPlatform(corners, platForm::kFloor, deckRoom->getFloorElevation());
        made->setFloorNo(floor->getFloorNumber());
        made->setRoomNo(floor->getRooms().indexOf(deckRoom));
        platform = made.release();
        floor->addPlatform(platform, -1);
    }
    size_t leftOverGuides(plan& where)
    {
        size_t n = 0;
        SparsePtrArray<lobject*>& list = where.getPicture().getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            const auto* cad = dynamic_cast<const CADObject*>(list.getAt(i));
            if (cad != nullptr && dynamic_cast<const frameBox*>(cad) == nullptr &&
                (cad->getFlags() & (CADObject::kJoistDirectionLine | CADObject::kBearingLine)) != 0) {
                ++n;
            }
        }
        return n;
    }
};

} // namespace

TEST_F(FramedDeck, ADeckOnFloorOneWithoutAFoundationIsFramedIntoItsOwnPlan)
{
    makeDeck(0);
    deckRoom->frameDeckAt(Location2(60, 60));
    const std::vector<frameBox*> members = deckMembersIn(*floor);
    size_t planks = 0;
    size_t joists = 0;
    size_t rims = 0;
    size_t beams = 0;
    for (const frameBox* m : members) {
        EXPECT_TRUE(m->getKind(DeckKind::isDeck));
        planks += m->isDeckPlank() ? 1 : 0;
        rims += m->getKind(DeckKind::isRimJoist) ? 1 : 0;
        beams += m->isBeam() ? 1 : 0;
        joists += m->getKind(DeckKind::isFloor) && !m->isDeckPlank() && !m->isBeam() &&
                          !m->getKind(DeckKind::isRimJoist) && m->getRecordType() != 249
                      ? 1
                      : 0;
    }
    // 114 in plus the overhang on both sides at a pitch of 5.6875 in.
    EXPECT_EQ(planks, 21u);
    EXPECT_GT(joists, 0u);
    EXPECT_GT(rims, 0u);
    EXPECT_GT(beams, 0u);
    EXPECT_TRUE(deckRoom->isDeckFramed());
    // The temporary lines are gone.
    EXPECT_EQ(leftOverGuides(*floor), 0u);
    // A second run replaces the first.
    deckRoom->frameDeckAt(Location2(60, 60));
    EXPECT_EQ(deckMembersIn(*floor).size(), members.size());
}

TEST_F(FramedDeck, ADeckHighOnFloorOneWithoutAFoundationStandsOnPostsDownToTheFloor)
{
    makeDeck(0);
    platform->setElevation(100.0);
    deckRoom->frameDeckAt(Location2(60, 60));
    const std::vector<frameBox*> beams = deckMembersOfKind(*floor, DeckKind::isBeam);
    const std::vector<frameBox*> posts = deckMembersOfKind(*floor, DeckKind::isPost);
    ASSERT_FALSE(beams.empty());
    ASSERT_FALSE(posts.empty());
    const double underside = beams.front()->getEndHeight(STARTV) - beams.front()->getDepth();
    for (const frameBox* post : posts) {
        // From the beam's underside down to the floor, not up to the deck.
        EXPECT_NEAR(post->getEndHeight(STARTV), underside, 1e-9);
        EXPECT_NEAR(post->getDepth(), underside, 1e-9);
    }
}

// A deck framed into its own plan, then framed again once a foundation
// floor lies below: the framing moves down, only the planks stay, and none
// of the first run's members is left behind on the deck's floor.
TEST_F(FramedDeck, AFoundationBuiltUnderAFramedDeckTakesItsFramingAndLeavesThePlanks)
{
    makeDeck(0);
    // The deck's floor raised 100 in: its posts reach down to the floor.
    deckRoom->setFloorHeightRaw(100 * 16);
    platform->setElevation(deckRoom->getFloorElevation());
    deckRoom->frameDeckAt(Location2(60, 60));
    const size_t first = deckMembersIn(*floor).size();
    const size_t planks = deckMembersOfKind(*floor, DeckKind::isPlank).size();
    ASSERT_GT(planks, 0u);
    ASSERT_GT(first, planks);

    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan& foundation = *document.getFloorPlan(0);
    deckRoom->frameDeckAt(Location2(60, 60));
    const std::vector<frameBox*> left = deckMembersIn(*floor);
    EXPECT_EQ(left.size(), planks);
    for (const frameBox* m : left) {
        EXPECT_TRUE(m->isDeckPlank());
    }
    EXPECT_EQ(deckMembersIn(foundation).size(), first - planks);
    EXPECT_FALSE(deckMembersOfKind(foundation, DeckKind::isBeam).empty());
    EXPECT_FALSE(deckMembersOfKind(foundation, DeckKind::isPost).empty());
}

TEST_F(FramedDeck, TwoBorderPlanksLayEdgeBlockingAndThreeDoNot)
{
    for (const int32_t border : {2, 3}) {
        makeDeck(border, true);
        deckRoom->frameDeckAt(Location2(60, 60));
        const double band = border * 5.6875;
        // Edge blocks run square to the outline's straight edges, at most
        // 4 in past the band (less once trimmed at the members they meet).
        size_t edgeBlocks = 0;
        for (const frameBox* m : deckMembersIn(*floor)) {
            const Vector2& d = m->getAxis().getVector();
            const bool square = std::fabs(d.dx) < 1e-9 || std::fabs(d.dy) < 1e-9;
            edgeBlocks += m->getRecordType() == 249 && square && m->getLength() <= 4.0 + band + 1e-6 ? 1 : 0;
        }
        EXPECT_EQ(edgeBlocks > 0, border == 2) << border;
        EXPECT_EQ(leftOverGuides(*floor), 0u);
        // The next deck goes on a fresh floor.
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        vertices.clear();
    }
}

TEST_F(FramedDeck, ADeckOnFloorTwoWithoutFloorOneIsNotFramed)
{
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    floor = document.getFloorPlan(2);
    makeDeck(0);
    document.setFloorPlan(1, nullptr);
    deckRoom->frameDeckAt(Location2(60, 60));
    EXPECT_TRUE(deckMembersIn(*floor).empty());
    EXPECT_FALSE(deckRoom->isDeckFramed());
}

TEST_F(FramedDeck, TheRebuildFramesADeckRoomAndDefaultPlanksIgnoreTheStoredAngle)
{
    makeDeckRoom({{0, 0}, {0, 240}, {144, 240}, {144, 0}}, Location2(60, 60));
    ASSERT_NE(deckRoom, nullptr);
    deckParam& values = deckRoom->getRoomPar()->ensureDeck();
    values.plankDirection = 30.0;
    values.plankDirectionDefault = 1;
    document.makeAllPlats();
    document.autoFrameDecks();
    const std::vector<frameBox*> planks = deckMembersOfKind(*floor, DeckKind::isPlank);
    ASSERT_FALSE(planks.empty());
    // "Default": the planks run along the long sides, whatever angle is kept.
    for (const frameBox* plank : planks) {
        EXPECT_NEAR(std::fabs(plank->getAxis().getDirection(STARTV).dy), 1.0, 1e-9);
        EXPECT_TRUE(plank->getKind(DeckKind::isDeck));
    }
    EXPECT_FALSE(deckMembersOfKind(*floor, DeckKind::isBeam).empty());
    EXPECT_TRUE(deckRoom->isDeckFramed());
}

TEST_F(FramedDeck, ALedgerAlongTheJoistsIsTurnedAndCountsAsNone)
{
    for (const double joists : {0.0, 90.0}) {
        makeDeck(0, true);
        deckRoom->getRoomPar()->getDeck()->deckFrameDirection = joists;
        // The house wall on the left carries the ledger.
        floor->getWalls().getAt(0)->setRailing(false);
        deckRoom->frameDeckAt(Location2(60, 60));
        const std::vector<frameBox*> beams = deckMembersOfKind(*floor, DeckKind::isBeam);
        ASSERT_FALSE(beams.empty()) << joists;
        for (const frameBox* beam : beams) {
            const Vector2 d = beam->getAxis().getDirection(STARTV);
            // Beams run along the ledger line, square to the joists.
            EXPECT_NEAR(std::fabs(joists == 0.0 ? d.dy : d.dx), 1.0, 1e-9) << joists;
        }
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        vertices.clear();
    }
}

TEST_F(DeckWalls, ACurvedWallNeitherMarksNorCountsForTheLedger)
{
    Wall* curved = wall(Location2(-3, 0), Location2(-3, 120));
    // An arc of radius 1000 whose middle passes (-3, 60), along the edge.
    curved->setReferenceLine(cirArc(Location2(-1003, 60), 1000.0, -0.06, 0.06, false));
    ASSERT_TRUE(curved->isCurved());
    platForm* platform = deck(box(0, 0, 120, 120));
    pvector segment;
    uint8_t flag = 1;
    findLedgerEdge(*platform, *floor, segment, flag, nullptr);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(platform->getLine(0).getFlags() & kDeckAlongWallFlag, 0);
}

TEST(DeckBeams, OnlyTwelveCrossingsCountAndAHundredSpansAtMost)
{
    // A comb of 60 teeth: a line across the teeth crosses 120 times.
    std::vector<Location2> corners{{0, 0}, {0, 200}};
    for (int t = 0; t < 60; ++t) {
        const double x = t * 20.0;
        if (t > 0) {
            corners.push_back({x, 20});
            corners.push_back({x, 200});
        }
        corners.push_back({x + 14.0, 200});
        if (t < 59) {
            corners.push_back({x + 14.0, 20});
        }
    }
    corners.push_back({1194, 0});
    DeckFloor floors;
    platForm* platform = floors.deck(corners);
    beamLineRecord records[kMostBeamLines];
    EXPECT_EQ(spansAcrossOutline(*platform, pvector(Location2(-10, 100), Location2(1200, 100)), 0, records,
                                 kMostBeamLines),
              6);
    // Beam lines every foot across the teeth would make far more spans.
    placeDeckBeamLines(*platform, floors.floor(0), pvector(Location2(0, 0), Vector2(1, 0, 1194)), false, 3.5, 116,
                       12.0, 0);
    const size_t beams = deckMembersOfKind(floors.floor(0), DeckKind::isBeam).size();
    EXPECT_GT(beams, 0u);
    EXPECT_LE(beams, size_t(kMostBeamLines));
}

TEST(DeckPlanks, APlankOverAnInnerCornerIsSplitThereAndOnlyThePartBesideTheEdgeIsRipped)
{
    DeckFloor floors;
    const std::vector<Location2> corners{{0, 0}, {0, 120}, {60, 120}, {60, 60}, {120, 60}, {120, 0}};
    platForm* platform = floors.deck(corners);
    layPlankRows(*platform, floors.floor(1), 5.5, 0.1875, nullptr, nullptr, nullptr,
                 pvector(Location2(0, 0), Location2(0, 120)));
    // Every plank lies on the deck, and the row over the corner keeps its
    // full width where the deck goes on under it.
    double fullWidthOverCorner = 0.0;
    for (const frameBox* plank : deckMembersIn(floors.floor(1))) {
        const pvector& axis = plank->getAxis();
        const double h = plank->getWidth() / 2.0 - 0.01;
        for (const double along : {0.01, axis.getLength() - 0.01}) {
            const Location2 p = axis.getPointAlong(along, STARTV);
            EXPECT_TRUE(platform->isInside(Location2(p.x + h, p.y)));
            EXPECT_TRUE(platform->isInside(Location2(p.x - h, p.y)));
        }
        if (plank->getWidth() == 5.5 && axis.getStart().x > 57.0 && axis.getStart().x < 60.0) {
            fullWidthOverCorner += axis.getLength();
        }
    }
    EXPECT_NEAR(fullWidthOverCorner, 60.0, 1e-6);
}

TEST_F(FramedDeck, OverAFoundationTheFramingGoesBelowAndPlanksStayOnTheDeck)
{
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan& below = *document.getFloorPlan(0);
    makeDeck(0);
    // The deck stands 100 in over the ground.
    platform->setElevation(100.0);
    deckRoom->frameDeckAt(Location2(60, 60));
    EXPECT_FALSE(deckMembersOfKind(*floor, DeckKind::isPlank).empty());
    EXPECT_TRUE(deckMembersOfKind(below, DeckKind::isPlank).empty());
    const std::vector<frameBox*> beams = deckMembersOfKind(below, DeckKind::isBeam);
    const std::vector<frameBox*> posts = deckMembersOfKind(below, DeckKind::isPost);
    ASSERT_FALSE(beams.empty());
    ASSERT_FALSE(posts.empty());
    EXPECT_FALSE(deckMembersOfKind(below, DeckKind::isRimJoist).empty());
    // Posts under each beam, at most 8 ft apart.
    for (const frameBox* beam : beams) {
        std::vector<double> at;
        for (const frameBox* post : posts) {
            EXPECT_TRUE(post->getKind(DeckKind::isDeck));
            const Location2 p = post->getAxis().getStart();
            if (std::fabs(deckRightOf(beam->getAxis(), p)) < 1e-6) {
                at.push_back(beam->getAxis().distanceAlong(STARTV, p));
            }
        }
        std::sort(at.begin(), at.end());
        ASSERT_FALSE(at.empty());
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_LE(at[i] - at[i - 1], 96.0 + 1e-9);
        }
    }
    EXPECT_EQ(leftOverGuides(below), 0u);
    EXPECT_EQ(leftOverGuides(*floor), 0u);
}

TEST_F(FramedDeck, ARebuildLeavesTheMembersOfTheFirstRun)
{
    // A thick house wall reaches over the deck's left edge, which so gets no
    // rim: with the joists along it a joist is laid along that edge instead.
    const auto deckAgainstTheHouse = [&](double joists) {
        makeDeck(0, true);
        deckRoom->getRoomPar()->getDeck()->deckFrameDirection = joists;
        Wall* house = floor->getWalls().getAt(0);
        house->setRailing(false);
        house->setThickness(12.0);
    };
    const auto nextFloor = [&] {
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        vertices.clear();
    };
    size_t across = 0;
    for (const double joists : {0.0, 90.0}) {
        deckAgainstTheHouse(joists);
        deckRoom->frameDeckAt(Location2(60, 60));
        const std::vector<frameBox*> first = deckMembersIn(*floor);
        for (const frameBox* m : first) {
            // Everything the deck framing lays is known as the deck's again.
            EXPECT_TRUE(m->getKind(DeckKind::isDeck)) << joists;
        }
        deckRoom->frameDeckAt(Location2(60, 60));
        EXPECT_EQ(deckMembersIn(*floor).size(), first.size()) << joists;
        // The document rebuild makes the platform again and frames it each time.
        document.makeAllPlats();
        document.autoFrameDecks();
        const size_t rebuilt = deckMembersIn(*floor).size();
        document.makeAllPlats();
        document.autoFrameDecks();
        EXPECT_EQ(deckMembersIn(*floor).size(), rebuilt) << joists;
        across = joists == 0.0 ? first.size() : across;
        nextFloor();
    }
    // Turned square to the wall, the joists along it go with the others.
    deckAgainstTheHouse(90.0);
    deckRoom->frameDeckAt(Location2(60, 60));
    deckRoom->getRoomPar()->getDeck()->deckFrameDirection = 0.0;
    deckRoom->frameDeckAt(Location2(60, 60));
    EXPECT_EQ(deckMembersIn(*floor).size(), across);
}

TEST(DeckPlanks, APlankAlongAnEdgeIsSplitAlongTheChordIntoTheArcThatFollows)
{
    // The lower edge turns up into a quarter circle of radius 20 at (20, 0).
    auto outline = std::make_unique<platForm>();
    outline->appendEdge(new Line(pvector(Location2(100, 0), Location2(20, 0))));
    outline->appendEdge(new cirArc(Location2(20, 20), 20.0, -M_PI / 2.0, -M_PI, true));
    outline->appendEdge(new Line(pvector(Location2(0, 20), Location2(0, 40))));
    outline->appendEdge(new Line(pvector(Location2(0, 40), Location2(100, 40))));
    outline->appendEdge(new Line(pvector(Location2(100, 40), Location2(100, 0))));
    outline->recalculate();
    outline->setPlatKind(platForm::kFloor);
    DeckFloor floors;
    platForm* platform = floors.add(1, std::move(outline));
    // The first row lies from -1 to 4.5, over the lower edge.
    layPlankRows(*platform, floors.floor(1), 5.5, 0.1875, nullptr, nullptr, nullptr,
                 pvector(Location2(100, -1), Location2(0, -1)));
    std::vector<frameBox*> firstRow;
    for (frameBox* plank : deckMembersIn(floors.floor(1))) {
        if (plank->getAxis().getStart().y < 5.5) {
            firstRow.push_back(plank);
        }
    }
    // The chord runs from (20, 0) to where the arc lies 2.75 in deep; the
    // pieces on either side meet along it.
    const double halfChord = std::sqrt(20.0 * 20.0 - 17.25 * 17.25);
    const pvector chord(Location2(20, 0), Location2(20.0 - halfChord, 2.75));
    bool alongTheEdge = false;
    for (const frameBox* piece : firstRow) {
        const pvector& axis = piece->getAxis();
        const bool startsLow = axis.getStart().x < axis.getEndPoint(ENDV).x;
        const Location2 low = startsLow ? axis.getStart() : axis.getEndPoint(ENDV);
        const Location2 high = startsLow ? axis.getEndPoint(ENDV) : axis.getStart();
        if (std::fabs(high.x - 100.0) < 1e-6) {
            alongTheEdge = true;
            EXPECT_NEAR(deckRightOf(chord, low), 0.0, 1e-4);
            // Ripped along the edge: what lies over the deck.
            EXPECT_NEAR(piece->getWidth(), 4.5, 1e-9);
        } else {
            EXPECT_NEAR(deckRightOf(chord, high), 0.0, 1e-4);
        }
    }
    EXPECT_TRUE(alongTheEdge);
    EXPECT_GE(firstRow.size(), 2u);
}

TEST_F(FramedDeck, SmallPlankRegionsLeaveNoJoistDirectionAndTheLedgerTurned)
{
    // A deck of 14 x 18 in (252 sq in) against a house wall on the left.
    makeDeckRoom({{0, 0}, {0, 24}, {20, 24}, {20, 0}}, Location2(10, 12));
    ASSERT_NE(deckRoom, nullptr);
    floor->getWalls().getAt(0)->setRailing(false);
    deckRoom->getRoomPar()->ensureDeck().plankOverhang = 0;
    placePlatform(box(3, 3, 17, 21));
    deckRoom->frameDeckAt(Location2(10, 12));
    EXPECT_FALSE(deckMembersOfKind(*floor, DeckKind::isPlank).empty());
    // No joist direction: the house wall's ledger line is turned a quarter
    // turn, and the beams run across the wall, not along it.
    const std::vector<frameBox*> beams = deckMembersOfKind(*floor, DeckKind::isBeam);
    ASSERT_FALSE(beams.empty());
    for (const frameBox* beam : beams) {
        EXPECT_NEAR(std::fabs(beam->getAxis().getDirection(STARTV).dx), 1.0, 1e-9);
    }
    EXPECT_EQ(leftOverGuides(*floor), 0u);
}

TEST(DeckPlanks, ARowOverASlantedCornerIsCutAlongBothOutlineEdges)
{
    // A square with its corner cut at 45 degrees from (0, 80) to (20, 100);
    // the row of 79.625 to 85.125 meets the upright edge with its lower side
    // and the slant with its upper side.
    DeckFloor floors;
    const std::vector<Location2> corners{{0, 0}, {0, 80}, {20, 100}, {100, 100}, {100, 0}};
    platForm* platform = floors.deck(corners);
    layPlankRows(*platform, floors.floor(1), 5.5, 0.1875, nullptr, nullptr, nullptr,
                 pvector(Location2(100, 0), Location2(0, 0)));
    const std::vector<Line*> edges = platform->getEdges();
    size_t throughCorner = 0;
    for (const frameBox* plank : deckMembersIn(floors.floor(1))) {
        std::vector<Location2> outline;
        plank->getOutline(outline);
        for (const Location2& p : outline) {
            // Every corner of every plank lies on the deck.
            for (const Line* edge : edges) {
                EXPECT_GE(edge->sideOf(p), -1e-6) << p.x << ", " << p.y << " at y " << plank->getAxis().getStart().y;
            }
            throughCorner += p.distanceTo(Location2(0, 80)) < 1e-6 ? 1 : 0;
        }
    }
    // The row over the corner follows the outline round it.
    EXPECT_EQ(throughCorner, 1u);
}

// A deck made the way the Polygon Shaped Deck command makes one in a new plan:
// a blank document in either unit system, four railings built round a click
// by the polygon settings and the rebuild they start. The deck is framed in
// the plan's own units: its planks cover it but for their gaps, with joists,
// rims and beams under them; a deck of 40 cm takes only the two or three
// planks that fit inside its railings and no joists.
TEST(ProgramMadeDeck, TheCommandsDeckIsFramedInThePlansOwnUnits)
{
    struct Case {
        bool metric;
        double side; // in model units
        bool framed; // joists and beams under the planks
    };
    for (const Case& c : {Case{false, 120.0, true}, Case{true, 304.8, true}, Case{true, 40.0, false}}) {
        testing_support::PreferencesGuard preferences;
        UnitSystemGuard units(c.metric);
        const double pickDistance = gPickDistance;
        std::shared_ptr<Document> document;
        newBlankDocument(document, false);
        plan& floor = *document->getFloorPlan(1);
        PolygonInfo deck(PolygonInfo::kDeck);
        deck.setSideCount(4);
        deck.setMode(PolygonInfo::kSideLength);
        deck.setSideLength(c.side);
        deck.setCentre(Location2(400, 250));
        ASSERT_EQ(deck.buildWalls(floor, nullptr), 4);
        const platForm* platform = nullptr;
        for (int32_t i = 0; i < floor.getPlatforms().size(); ++i) {
            const platForm* each = floor.getPlatforms().getAt(i);
            platform = each != nullptr && each->hasPlatFlag(platForm::kDeck) ? each : platform;
        }
        ASSERT_NE(platform, nullptr) << c.metric << " " << c.side;
        const roomParam defaults(true);
        const double step = gFineIncrement;
        const double width = defaults.getPlankWidth() * step;
        const double gap = defaults.getPlankGap() * step;
        const double overhang = defaults.getPlankOverhang() * step;
        size_t planks = 0;
        size_t joists = 0;
        size_t rims = 0;
        size_t beams = 0;
        double plankArea = 0.0;
        for (const frameBox* m : deckMembersIn(floor)) {
            EXPECT_TRUE(m->getKind(DeckKind::isDeck));
            if (m->isDeckPlank()) {
                ++planks;
                EXPECT_LE(m->getWidth(), width + 1e-9);
                plankArea += m->getWidth() * m->getLength();
            } else if (m->isBeam()) {
                ++beams;
            } else if (m->getKind(DeckKind::isRimJoist)) {
                ++rims;
            } else if (m->getRecordType() != 249 && m->getKind(DeckKind::isFloor)) {
                ++joists;
            }
        }
        // The square platform inside the railings, grown by the overhang.
        const double across = std::sqrt(const_cast<platForm*>(platform)->getSignedArea()) + 2.0 * overhang;
        EXPECT_NEAR(plankArea, across * across * width / (width + gap), 0.04 * across * across)
            << c.metric << " " << c.side << ": " << planks << " planks";
        EXPECT_EQ(joists > 0, c.framed) << c.metric << " " << c.side;
        EXPECT_EQ(beams > 0, c.framed) << c.metric << " " << c.side;
        EXPECT_GT(rims, 0u);
        if (!c.framed) {
            EXPECT_LE(planks, 3u);
        }
        gPickDistance = pickDistance;
    }
}
