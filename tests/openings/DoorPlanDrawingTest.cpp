// Doors drawn in plan, by pixels on an off-screen bitmap: the hinged leaf
// and its swing arc, double leaves meeting at the middle, sliding panels on
// their two tracks, the garage door's travel, the threshold on the lower
// floor's side; and a click on an open leaf.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "openings/door.h"
#include "rooms/room.h"
#include "wall/WallVertex.h"
#include "wall/Wall.h"
#include "draw/windContext.h"

using namespace draw_test;

namespace {

// A wall across the bitmap along row 150 from column 20 to 380, 24 thick
// (faces at rows 138 and 162), with a door at 180 along it (column 200).
struct DoorScene : Scene {
    explicit DoorScene(double width = 60.0) : Scene(400, 300)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        context.setTransform(devTrans());
        wall = new Wall();
        wall->initFromLine(pvector(Location2(20, 150), Location2(380, 150)), {}, {}, 24.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        leaf = std::make_unique<door>(&document);
        leaf->setDoorKind(door::kKindHinged);
        leaf->setPositionAlong(180.0);
        leaf->setWidth(width);
        leaf->setWall(wall);
        // An interior door: no threshold unless its rooms ask for one.
        leaf->setSide(2);
        for (const LayerID id : {leaf->getEffectiveLayerId(), wall->getEffectiveLayerId()}) {
            context.getLayerSpec(id)->setColor(rgbColor(255, 0, 0));
            context.setLayerDisplayed(id, true);
        }
        context.setLayerDisplayed(LayerID(-26), false);
    }
    void draw() { leaf->drawObject(context); }
    bool paintedNear(const Location2& at, int32_t reach = 1) const
    {
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            for (int32_t dy = -reach; dy <= reach; ++dy) {
                const auto x = static_cast<int32_t>(std::lround(at.x)) + dx;
                const auto y = static_cast<int32_t>(std::lround(at.y)) + dy;
                if (x >= 0 && y >= 0 && x < 400 && y < 300 && target.at(x, y) != kWhite) {
                    return true;
                }
            }
        }
        return false;
    }
    // The point at the angle (degrees, toward the swing side) on the circle
    // about the centre.
    static Location2 onCircle(const Location2& centre, double radius, double degrees)
    {
        const double a = degrees * 3.141592653589793 / 180.0;
        return Location2(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    // A room on one face of the wall with its floor at the height.
    void roomOnFace(int16_t face, double floorHeight)
    {
        auto made = std::make_unique<room>();
        made->setRoomType(static_cast<int16_t>(8 + face));
        made->setFloorAndCeiling(floorHeight, 100.0);
        WallVertex* start = wall->getVertices().front().get();
        WallVertex* end = wall->getVertices().back().get();
        // The room of face 1 - list lies in the wall's room list `list`.
        if (face == 1) {
            made->addWallSide(wall, 0, start, end);
        } else {
            made->addWallSide(wall, 1, end, start);
        }
        EXPECT_TRUE(made->linkWallSides());
        rooms.push_back(std::move(made));
    }

    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    std::unique_ptr<door> leaf;
    std::vector<std::unique_ptr<room>> rooms;
};

// The jambs of a door 60 wide stand at columns 170 and 230; its swing side
// 0 is the face at row 162.
const Location2 kJamb0(170.0, 162.0);
const Location2 kJamb1(230.0, 162.0);

} // namespace

TEST(DoorPlanSymbol, AHingedLeafSwingsAQuarterCircleOfItsWidthAndAClosedLeafNone)
{
    DoorScene scene;
    ASSERT_NEAR(scene.leaf->getJambPoint(0, 0).distanceTo(kJamb0), 0.0, 1e-9);
    scene.draw();
    // Both jambs from face to face.
    for (double y = 140.0; y <= 160.0; y += 4.0) {
        EXPECT_TRUE(scene.paintedNear(Location2(170.0, y), 0)) << y;
        EXPECT_TRUE(scene.paintedNear(Location2(230.0, y), 0)) << y;
    }
    // The open leaf from the hinge 60 into the room, and its arc back to the
    // other jamb; nothing on the other quarters of that circle.
    EXPECT_TRUE(scene.paintedNear(Location2(170.0, 221.0)));
    for (const double angle : {15.0, 45.0, 75.0}) {
        EXPECT_TRUE(scene.paintedNear(DoorScene::onCircle(kJamb0, 60.0, angle))) << angle;
        EXPECT_FALSE(scene.paintedNear(DoorScene::onCircle(kJamb0, 60.0, angle + 90.0))) << angle + 90.0;
        EXPECT_FALSE(scene.paintedNear(DoorScene::onCircle(kJamb0, 60.0, -angle))) << -angle;
    }
    // Hinged at the other jamb, opening to the other face.
    DoorScene other;
    other.leaf->setHingeSide(1);
    other.leaf->setSwingSide(1);
    other.draw();
    const Location2 otherJamb(230.0, 138.0);
    EXPECT_TRUE(other.paintedNear(DoorScene::onCircle(otherJamb, 60.0, 225.0)));
    EXPECT_FALSE(other.paintedNear(DoorScene::onCircle(kJamb0, 60.0, 45.0)));
    // Closed: the leaf lies across the opening and no arc is drawn.
    DoorScene closed;
    closed.leaf->setSwingAngle(0.0);
    closed.draw();
    EXPECT_FALSE(closed.paintedNear(DoorScene::onCircle(kJamb0, 60.0, 45.0)));
    EXPECT_FALSE(closed.paintedNear(Location2(170.0, 221.0)));
    EXPECT_TRUE(closed.paintedNear(Location2(200.0, 163.0)));
}

TEST(DoorPlanSymbol, ADoubleDoorDrawsTwoHalfLeavesWhoseArcsMeetAtItsMiddle)
{
    DoorScene scene;
    scene.leaf->setDoorKind(door::kKindDoubleHinged);
    scene.draw();
    // Two leaves of 30 from both jambs, their arcs meeting at column 200.
    EXPECT_TRUE(scene.paintedNear(Location2(170.0, 191.0)));
    EXPECT_TRUE(scene.paintedNear(Location2(230.0, 191.0)));
    EXPECT_FALSE(scene.paintedNear(Location2(170.0, 205.0), 2));
    EXPECT_TRUE(scene.paintedNear(DoorScene::onCircle(kJamb0, 30.0, 45.0)));
    EXPECT_TRUE(scene.paintedNear(DoorScene::onCircle(kJamb1, 30.0, 135.0)));
    EXPECT_TRUE(scene.paintedNear(DoorScene::onCircle(kJamb0, 30.0, 5.0)));
    EXPECT_TRUE(scene.paintedNear(DoorScene::onCircle(kJamb1, 30.0, 175.0)));
    // No arc of a single leaf's reach.
    EXPECT_FALSE(scene.paintedNear(DoorScene::onCircle(kJamb0, 60.0, 45.0), 2));
    // A fixed leaf stays closed and has no arc.
    DoorScene fixed;
    fixed.leaf->setDoorKind(door::kKindDoubleHinged);
    fixed.leaf->setDoorFlags(fixed.leaf->getDoorFlags() | door::kFlagFixedLeaf0);
    fixed.draw();
    EXPECT_TRUE(fixed.paintedNear(DoorScene::onCircle(kJamb0, 30.0, 45.0)));
    EXPECT_FALSE(fixed.paintedNear(DoorScene::onCircle(kJamb1, 30.0, 135.0), 2));
}

TEST(DoorPlanSymbol, ALeafShorterThanHalfTheWallsThicknessDrawsNoArc)
{
    struct Case {
        double width;
        bool arc;
    };
    // The wall is 24 thick.
    for (const Case& c : {Case{5.0, false}, Case{13.0, true}}) {
        SCOPED_TRACE(c.width);
        DoorScene scene(c.width);
        scene.draw();
        const Location2 hinge = scene.leaf->getJambPoint(0, 0);
        // Pixels about the arc's middle, clear of the leaf and the jambs.
        const Location2 middle = DoorScene::onCircle(hinge, c.width, 45.0);
        int painted = 0;
        for (int32_t x = 0; x < 2; ++x) {
            for (int32_t y = -2; y < 2; ++y) {
                painted += scene.paintedNear(Location2(std::floor(middle.x) + x, std::floor(middle.y) + y), 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(painted > 0, c.arc);
        // The leaf itself is drawn either way.
        EXPECT_TRUE(scene.paintedNear(Location2(hinge.x, hinge.y + c.width - 1.0), 0));
    }
}

TEST(DoorPlanSymbol, ASlidingDoorOfFourPanelsDrawsThemOnTwoTracks)
{
    DoorScene scene(120.0);
    scene.leaf->setDoorKind(door::kKindSliding);
    scene.leaf->setDoorFlags(door::kFlagDouble);
    scene.draw();
    // From the hinge jamb at column 140 along the wall, panels of 30: the
    // first track half an inch off the wall line, the second two inches on.
    const Vector2 right = scene.wall->getRightNormalAt(Location2(200.0, 150.0));
    const double t = -right.dy; // the left normal's row step, an inch long
    const double a = 150.0 - t / 2.0;
    const double l = 30.0;
    struct Panel {
        double start;
        double row;
    };
    const Panel panels[] = {{140.0, a}, {140.0 + l / 2.0, a + 2.0 * t}, {140.0 + 2.5 * l, a + 2.0 * t},
                            {140.0 + 3.0 * l, a}};
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.start);
        EXPECT_TRUE(scene.paintedNear(Location2(p.start + l / 2.0, p.row), 0));
        EXPECT_TRUE(scene.paintedNear(Location2(p.start + l / 2.0, p.row - t), 0));
        // Just inside both ends.
        EXPECT_TRUE(scene.paintedNear(Location2(p.start + 1.0, p.row), 0));
        EXPECT_TRUE(scene.paintedNear(Location2(p.start + l - 1.0, p.row), 0));
    }
    // Each track is clear between its panels.
    for (const double x : {140.0 + 1.75 * l, 140.0 + 2.4 * l}) {
        EXPECT_FALSE(scene.paintedNear(Location2(x, a + 2.0 * t), 0)) << x;
    }
    for (const double x : {140.0 + 1.1 * l, 140.0 + 2.0 * l, 140.0 + 2.9 * l}) {
        EXPECT_FALSE(scene.paintedNear(Location2(x, a), 0)) << x;
    }
}

TEST(DoorPlanSymbol, AGarageDoorDrawsItsTravelAsFarIntoTheRoomAsItIsTall)
{
    DoorScene scene(96.0);
    scene.leaf->setDoorKind(door::kKindGarage);
    scene.leaf->setTopHeight(84 * 16);
    scene.draw();
    // Jambs at 152 and 248; the rectangle reaches from the face at 162 to 246.
    EXPECT_TRUE(scene.paintedNear(Location2(200.0, 246.0), 0));
    EXPECT_TRUE(scene.paintedNear(Location2(152.0, 230.0), 0));
    EXPECT_TRUE(scene.paintedNear(Location2(248.0, 200.0), 0));
    EXPECT_FALSE(scene.paintedNear(Location2(200.0, 250.0), 2));
    EXPECT_FALSE(scene.paintedNear(Location2(200.0, 220.0), 2));
}

TEST(DoorPlanSymbol, TheThresholdIsDrawnOnTheLowerFloorsSideOnlyForAStepOfMoreThanAnInch)
{
    struct Case {
        double step; // how much higher the floor of face 1 is
        int16_t side;
    };
    for (const Case& c : {Case{0.5, 4}, Case{1.5, 0}, Case{-1.5, 1}}) {
        SCOPED_TRACE(c.step);
        DoorScene scene;
        scene.leaf->setSwingAngle(90.0);
        scene.roomOnFace(0, 10.0);
        scene.roomOnFace(1, 10.0 + c.step);
        scene.leaf->updateThresholdSide();
        EXPECT_EQ(scene.leaf->getThresholdSide(), c.side);
        scene.draw();
        // Along a face midway between the jambs, clear of the leaf and arc.
        const bool face0 = scene.paintedNear(Location2(215.0, 162.0), 0);
        const bool face1 = scene.paintedNear(Location2(215.0, 138.0), 0);
        EXPECT_EQ(face0, c.side == 0);
        EXPECT_EQ(face1, c.side == 1);
    }
}

TEST(DoorPlanSymbol, AClickWithinHalfThePickToleranceOfAnOpenLeafHitsTheSwing)
{
    DoorScene scene;
    // The open leaf runs from the hinge at (170, 162) down to (170, 222).
    struct Case {
        Location2 point;
        bool hit;
    };
    const Case cases[] = {
        {{171.0, 190.0}, true}, {{172.4, 190.0}, true}, {{172.6, 190.0}, false},
        {{170.0, 225.0}, false}, {{200.0, 163.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(scene.leaf->hitsSwing(c.point, 5.0), c.hit);
    }
    scene.leaf->setDoorKind(door::kKindSliding);
    EXPECT_FALSE(scene.leaf->hitsSwing(Location2(171.0, 190.0), 5.0));
}

TEST(DoorPlanSymbol, SwingEdgesRunFromThePivotsAlongTheOpenLeaves)
{
    DoorScene scene;
    door& leaf = *scene.leaf;
    // A single door: one pivot on the swing side's face, one edge of the
    // door's width square to the wall.
    ASSERT_EQ(leaf.getPivotPoints().size(), 1u);
    EXPECT_NEAR(leaf.getPivotPoints()[0].distanceTo(kJamb0), 0.0, 1e-9);
    std::vector<pvector> edges = leaf.getSwingEdges();
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_NEAR(edges[0].getEndPoint(ENDV).distanceTo(Location2(170.0, 222.0)), 0.0, 1e-9);
    // Its arc reaches the radius beyond the wall's middle.
    const std::vector<pvector> arcs = leaf.getSwingArcs();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].getLength(), 12.0 + 60.0, 1e-9);
    // From the wall's middle at the door (200, 150) to the arc's far end.
    EXPECT_NEAR(leaf.getSwingOutDirection().dy, 84.0 / std::hypot(30.0, 84.0), 1e-9);
    // A double door: two pivots and two half leaves, mirrored; a fixed leaf
    // has none.
    leaf.setDoorKind(door::kKindDoubleHinged);
    leaf.setSwingAngle(60.0);
    edges = leaf.getSwingEdges();
    ASSERT_EQ(edges.size(), 2u);
    const double s60 = 30.0 * std::sqrt(3.0) / 2.0;
    EXPECT_NEAR(edges[0].getEndPoint(ENDV).distanceTo(Location2(185.0, 162.0 + s60)), 0.0, 1e-9);
    EXPECT_NEAR(edges[1].getEndPoint(ENDV).distanceTo(Location2(215.0, 162.0 + s60)), 0.0, 1e-9);
    leaf.setDoorFlags(leaf.getDoorFlags() | door::kFlagFixedLeaf0);
    EXPECT_EQ(leaf.getSwingEdges().size(), 1u);
    // Both ways: pivots mid-jamb, the edges mirrored across the wall.
    // Both ways: the pivots half of the jamb less the leaf (1.75 thick) in
    // from the face, the edges mirrored across the wall's line.
    leaf.setDoorFlags(door::kFlagBothWays);
    ASSERT_EQ(leaf.getPivotPoints().size(), 2u);
    EXPECT_NEAR(leaf.getPivotPoints()[0].distanceTo(Location2(170.0, 150.875)), 0.0, 1e-9);
    edges = leaf.getSwingEdges();
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_NEAR(edges[2].getStart().distanceTo(Location2(170.0, 149.125)), 0.0, 1e-9);
    EXPECT_NEAR(edges[2].getEndPoint(ENDV).distanceTo(Location2(185.0, 149.125 - s60)), 0.0, 1e-9);
    // A garage door swings out by its side without arcs.
    leaf.setDoorKind(door::kKindGarage);
    leaf.setDoorFlags(0);
    EXPECT_TRUE(leaf.getSwingArcs().empty());
    EXPECT_NEAR(std::fabs(leaf.getSwingOutDirection().dy), 1.0, 1e-12);
}

TEST(DoorPlanSymbol, ASwingHandleDragOpensTheLeafTowardItWithTheWallsDirectionsAddedByItsKind)
{
    DoorScene scene;
    door& leaf = *scene.leaf;
    // The wall runs along +x; its right normal at the door points to -y.
    const Vector2 right = scene.wall->getRightNormalAt(Location2(200.0, 150.0));
    ASSERT_NEAR(right.dy, -1.0, 1e-12);
    struct Case {
        const char* what;
        bool twoLeaves;
        Vector2 drag;
        int32_t kind;
        int16_t side;
        double angle;
    };
    const Case cases[] = {
        {"kind 0: toward the drag", false, Vector2(0.0, 10.0), 0, 0, 90.0},
        {"kind 0: through the wall", false, Vector2(0.0, -10.0), 0, 1, 90.0},
        {"kind 0: along the wall keeps the side", false, Vector2(10.0, 0.0), 0, 0, 0.0},
        {"kind 2: the wall's direction added", false, Vector2(0.0, 1.0), 2, 0, 45.0},
        {"kind 1, one leaf: the wall's direction added", false, Vector2(0.0, 1.0), 1, 0, 45.0},
        {"kind 1, two leaves: the right normal added", true, Vector2(-1.0, 0.0), 1, 1, 135.0},
        {"kind 3: both added", false, Vector2(0.0, 0.0), 3, 1, 45.0},
        {"kind 4: nothing added", false, Vector2(0.0, 3.0), 4, 0, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaf.setDoorKind(c.twoLeaves ? door::kKindDoubleHinged : door::kKindHinged);
        leaf.setDoorFlags(0);
        leaf.setSwingSide(0);
        leaf.setSwingAngle(30.0);
        leaf.setSwingFromHandle(c.drag, c.kind);
        EXPECT_EQ(leaf.getSwingSide(), c.side);
        EXPECT_NEAR(leaf.getSwingAngle(), c.angle, 1e-9);
    }
    // A door without its wall stays as it is.
    door loose(nullptr);
    loose.setDoorKind(door::kKindHinged);
    loose.setSwingAngle(30.0);
    loose.setSwingFromHandle(Vector2(0.0, -10.0), 0);
    EXPECT_EQ(loose.getSwingAngle(), 30.0);
    EXPECT_EQ(loose.getSwingSide(), 0);
}

TEST(DoorPlanSymbol, AnotherLeafsDragIsTakenBackToTheFirstLeaf)
{
    DoorScene scene;
    door& leaf = *scene.leaf;
    leaf.setDoorKind(door::kKindDoubleHinged);
    leaf.setDoorFlags(door::kFlagBothWays);
    ASSERT_EQ(leaf.getSwingEdges().size(), 4u);
    const auto expectDirection = [](const Vector2& v, double dx, double dy, double length) {
        EXPECT_NEAR(v.dx, dx, 1e-12);
        EXPECT_NEAR(v.dy, dy, 1e-12);
        EXPECT_NEAR(v.length, length, 1e-12);
    };
    const double h = std::sqrt(0.5);
    // The second leaf mirrored about the wall's perpendicular, the copies on
    // the other side across the wall's line, both for the other side's
    // second leaf; the first leaf and edges it does not have as they are.
    expectDirection(leaf.dragForFirstLeaf(0, Vector2(-2.0, 2.0)), -h, h, std::sqrt(8.0));
    expectDirection(leaf.dragForFirstLeaf(1, Vector2(-2.0, 2.0)), h, h, std::sqrt(8.0));
    expectDirection(leaf.dragForFirstLeaf(2, Vector2(2.0, -2.0)), h, h, std::sqrt(8.0));
    expectDirection(leaf.dragForFirstLeaf(3, Vector2(-2.0, -2.0)), h, h, std::sqrt(8.0));
    expectDirection(leaf.dragForFirstLeaf(4, Vector2(-2.0, -2.0)), -h, -h, std::sqrt(8.0));
    expectDirection(leaf.dragForFirstLeaf(-1, Vector2(-2.0, -2.0)), -h, -h, std::sqrt(8.0));
}

TEST(DoorPlanSymbol, TheTrimReachesBeyondTheSidesAndTopByTheLargerFacesCasingOrLintel)
{
    DoorScene scene;
    door& leaf = *scene.leaf;
    // Sixteenths: casings 3.5 and 3 in, lintels 4 and 5, reveals 0.5 and
    // 0.25, the further sizes 1 and 0; lintel extensions 1 and 2 in.
    const int16_t sizes[opening::kTrimSizeCount] = {56, 48, 64, 80, 8, 4, 16, 0};
    for (int n = 0; n < opening::kTrimSizeCount; ++n) {
        leaf.setTrimSize(n, sizes[n]);
    }
    leaf.setLintelExtension(0, 16);
    leaf.setLintelExtension(1, 32);
    struct Case {
        const char* what;
        uint32_t flags;
        double side;
        double top;
    };
    const Case cases[] = {
        {"casings and reveals", 0, 4.0, 4.0},
        {"interior lintel", 0x80000, 5.0, 5.0},
        {"exterior lintel", 0x100000, 5.25, 5.0},
        {"interior casing suppressed", 0x1000000, 3.25, 3.25},
        {"suppressed, with its lintel", 0x1000000 | 0x80000, 3.25, 5.0},
        {"both suppressed", 0x1000000 | 0x2000000, 0.0, 0.0},
        {"both suppressed, exterior lintel", 0x1000000 | 0x2000000 | 0x100000, 2.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaf.setStateFlags(0x80000 | 0x100000 | 0x1000000 | 0x2000000, false);
        leaf.setStateFlags(c.flags, true);
        EXPECT_DOUBLE_EQ(leaf.getSideTrimExtent(), c.side);
        EXPECT_DOUBLE_EQ(leaf.getTopTrimExtent(), c.top);
    }
}

namespace {

// The pixels a door's whole drawing paints beyond its symbol alone: its
// label's ink. The scene is set up by the caller's change first.
template <class Change>
std::set<std::pair<int32_t, int32_t>> doorLabelInk(Change change)
{
    DoorScene symbolOnly;
    symbolOnly.leaf->setSide(0);
    change(symbolOnly);
    symbolOnly.leaf->drawPlanSymbol(symbolOnly.context);
    DoorScene whole;
    whole.leaf->setSide(0);
    change(whole);
    whole.draw();
    const auto& before = symbolOnly.target.painted();
    std::set<std::pair<int32_t, int32_t>> extra;
    for (const auto& pixel : whole.target.painted()) {
        if (std::find(before.begin(), before.end(), pixel) == before.end()) {
            extra.insert(pixel);
        }
    }
    return extra;
}

} // namespace

TEST(DoorPlanSymbol, TheLabelIsDrawnWithTheDoorUnlessItsLayerIsHiddenOrItIsAMateMadeByAnother)
{
    const auto shown = doorLabelInk([](DoorScene&) {});
    ASSERT_GT(shown.size(), 4u) << "no label drawn";
    double sum = 0.0;
    for (const auto& [x, y] : shown) {
        sum += x;
    }
    // The label stands at the door's middle, column 200.
    EXPECT_NEAR(sum / double(shown.size()), 200.0, 6.0);
    // The door's layer hidden (its wall's shown): jambs, but no label.
    EXPECT_TRUE(doorLabelInk([](DoorScene& s) {
                    s.context.setLayerDisplayed(s.leaf->getEffectiveLayerId(), false);
                }).empty());
    // A mate made by another opening leaves the label to it; one that made
    // its own mate too draws it.
    EXPECT_TRUE(doorLabelInk([](DoorScene& s) { s.leaf->setFlags2(opening::kMadeAsMate); }).empty());
    EXPECT_EQ(doorLabelInk([](DoorScene& s) {
                  s.leaf->setFlags2(opening::kMadeAsMate | opening::kMadeItsMate);
              }).size(),
              shown.size());
    // A hidden label draws nothing.
    EXPECT_TRUE(doorLabelInk([](DoorScene& s) { s.leaf->setLabelHidden(true); }).empty());
}

TEST(DoorPlanSymbol, ADoorWithoutAHeightIsLabelledAtTheDefaultDoorHeight)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        DoorScene scene;
        const UnitSystemGuard units(metric);
        scene.leaf->setSide(0);
        scene.leaf->setBottomHeight(16);
        scene.leaf->setTopHeight(16);
        scene.draw();
        EXPECT_EQ(scene.leaf->getTopHeight() - scene.leaf->getBottomHeight(), metric ? 2100 : 80 * gStepsPerInch);
        // A door with a height keeps it.
        scene.leaf->setTopHeight(16 + 700);
        scene.draw();
        EXPECT_EQ(scene.leaf->getTopHeight(), 16 + 700);
    }
}
