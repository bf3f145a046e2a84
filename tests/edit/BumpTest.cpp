#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cabinets/cabinet.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/GroupOwner.h"
#include "dimensions/dimenLine.h"
#include "document/plan.h"
#include "edit/AngleSnapper.h"
#include "edit/CalculateBumpDistance.h"
#include "edit/MoveBumpHelper.h"
#include "edit/MoveEditBehavior.h"
#include "foundation/Units.h"
#include "model/layerSpec.h"
#include "model/managedObject.h"
#include "rooms/room.h"
#include "openings/opening.h"
#include "openings/whatch.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

using edittest::CopyableObject;
using edittest::EditFixture;

constexpr double kMax = std::numeric_limits<double>::max();

// An axis-parallel box that stops at the plan's CAD objects (and walls when
// asked), with a height span [top - height, top].
class BumpBox : public CopyableObject {
public:
    BumpBox(double x0, double y0, double x1, double y1, double top = 0.0, double height = 0.0)
        : mX0(x0), mY0(y0), mX1(x1), mY1(y1), mTop(top), mHeight(height)
    {
    }
    lobject* clone() const override { return new BumpBox(*this); }

    bool bumpsIntoCADObjects() const override { return true; }
    bool bumpsIntoWalls() const override { return mIntoWalls; }
    bool isSameType(const lobject& other) const override
    {
        const auto* box = dynamic_cast<const BumpBox*>(&other);
        return box != nullptr && box->mKind == mKind;
    }
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t) const override
    {
        auto outline = std::make_unique<polyLineS2>();
        const Location2 corners[] = {{mX0, mY0}, {mX1, mY0}, {mX1, mY1}, {mX0, mY1}};
        for (int i = 0; i < 4; ++i) {
            outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
        outline->setElevation(mTop);
        outline->setThickness(mHeight);
        return outline;
    }
    void move(const Location3& offset) override
    {
        mX0 += offset.x;
        mX1 += offset.x;
        mY0 += offset.y;
        mY1 += offset.y;
        mTop += offset.z;
    }
    Location2 getPosition() const override { return Location2((mX0 + mX1) / 2.0, (mY0 + mY1) / 2.0); }
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }

    LayerID mLayer{kTypeDefaultLayer};
    double mX0, mY0, mX1, mY1, mTop, mHeight;
    bool mIntoWalls = false;
    int mKind = 0;
};

// A rectangle outline from x0 to x1 across y -1..1, for objects in a wall.
std::unique_ptr<polyLineS2> rectangleOutline(double x0, double x1)
{
    auto outline = std::make_unique<polyLineS2>();
    const Location2 corners[] = {{x0, -1.0}, {x1, -1.0}, {x1, 1.0}, {x0, 1.0}};
    for (int i = 0; i < 4; ++i) {
        outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    return outline;
}

// A window that stops at the other openings of its wall.
class WallWindow : public opening {
public:
    WallWindow(double x0, double x1) : mX0(x0), mX1(x1) {}
    bool bumpsIntoWallOpenings() const override { return true; }
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t) const override { return rectangleOutline(mX0, mX1); }
    double mX0, mX1;
};

class WallHatch : public whatch {
public:
    WallHatch(double x0, double x1) : whatch(nullptr), mX0(x0), mX1(x1) {}
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t) const override { return rectangleOutline(mX0, mX1); }
    double mX0, mX1;
};

// An object whose bump outline is made of the given edges, closed.
class EdgeShape : public CopyableObject {
public:
    explicit EdgeShape(std::vector<std::shared_ptr<Line>> edges) : mEdges(std::move(edges)) {}
    lobject* clone() const override { return new EdgeShape(*this); }
    bool bumpsIntoCADObjects() const override { return true; }
    bool bumpsIntoWalls() const override { return true; }
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t) const override
    {
        auto outline = std::make_unique<polyLineS2>();
        for (const auto& edge : mEdges) {
            outline->appendEdge(static_cast<Line*>(edge->clone()));
        }
        outline->setClosed(true);
        return outline;
    }
    std::vector<std::shared_ptr<Line>> mEdges;
};

constexpr double kBumpPi = 3.14159265358979323846;

std::shared_ptr<Line> arc(const Location2& centre, double radius, double start, double end)
{
    return std::make_shared<cirArc>(centre, radius, start, end, false);
}

class BumpTest : public EditFixture {
protected:
    BumpTest()
    {
        mDocument.setPlanHolder(&mLayers);
        mView.setBasePlanPtr(&mPlan);
        getPrefMgr().values().setInt(kPrefBumpingOn, 1);
        // A bump distance of about three plan units.
        getPrefMgr().values().setInt(kPrefBumpDistance, std::max(1, static_cast<int>(std::lround(3.0 * mPixelsPerUnit))));
    }
    ~BumpTest() override
    {
        info().setEdit(nullptr);
        if (mEdit != nullptr) {
            edit::destroy(mEdit);
        }
        mDocument.setPlanHolder(nullptr);
    }

    // A box among the plan's CAD objects (the plan owns it).
    BumpBox* addBox(double x0, double y0, double x1, double y1, double top = 0.0, double height = 0.0)
    {
        auto* box = new BumpBox(x0, y0, x1, y1, top, height);
        mPlan.getPicture().addObject(box);
        return box;
    }
    Wall* addWall(const Location2& start, const Location2& end)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(start, end));
        mPlan.getWalls().setAt(mPlan.getWalls().size(), wall);
        return wall;
    }
    // The fraction the objects can travel of the movement.
    double fraction(std::vector<lobject*> objects, const Location3& movement, BumpResult* out = nullptr)
    {
        BumpResult result;
        CalculateBumpDistance calculator(mView, movement, -1, true, result);
        const double answer = calculator.calculate(objects);
        EXPECT_EQ(answer, result.fraction);
        if (out != nullptr) {
            *out = result;
        }
        return answer;
    }

    // An edit of the object with a move behaviour anchored at the point.
    MoveEditBehavior& startMove(lobject& object, const Location2& anchor)
    {
        mEdit = new edit(mView);
        info().setEdit(mEdit);
        mEdit->setObject(&object);
        auto behavior = std::make_unique<MoveEditBehavior>(mEdit);
        MoveEditBehavior& move = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        move.setStartPoint(anchor);
        mEdit->setPlanPoint(anchor);
        return move;
    }
    // The drag vector the helper leaves of a drag by (dx, dy) from the anchor.
    Location3 drag(MoveEditBehavior& move, double dx, double dy)
    {
        const Location2 anchor = move.getStartPoint();
        mEdit->setPlanPoint(Location2(anchor.x + dx, anchor.y + dy));
        std::vector<lobject*> moved;
        return move.getBumpHelper().computeMove(moved, Vector2(dx, dy), false);
    }

    testing_support::GroupOwner mLayers;
    plan mPlan{&mDocument};
};

TEST_F(BumpTest, BoxDraggedAtAWallStopsWhereItTouches)
{
    BumpBox box(0.0, 0.0, 2.0, 2.0);
    box.mIntoWalls = true;
    Wall* wall = addWall(Location2(12.0, -5.0), Location2(12.0, 5.0));
    BumpResult result;
    EXPECT_DOUBLE_EQ(fraction({&box}, Location3(20.0, 0.0, 0.0), &result), 0.5);
    EXPECT_EQ(result.movingObject, &box);
    EXPECT_EQ(result.obstacle, wall);
    // Walls are no obstacle to an object that does not stop at them, and a
    // wall behind the box is never met.
    box.mIntoWalls = false;
    EXPECT_EQ(fraction({&box}, Location3(20.0, 0.0, 0.0)), kMax);
    box.mIntoWalls = true;
    EXPECT_EQ(fraction({&box}, Location3(-20.0, 0.0, 0.0)), kMax);
    // A unit movement gives the distance itself.
    EXPECT_DOUBLE_EQ(fraction({&box}, Location3(1.0, 0.0, 0.0)), 10.0);
}

TEST_F(BumpTest, ThickWallsAreMetAtTheirFaceAndInvisibleOnesNotAtAll)
{
    BumpBox box(0.0, 0.0, 2.0, 2.0);
    box.mIntoWalls = true;
    Wall* wall = addWall(Location2(12.0, -5.0), Location2(12.0, 5.0));
    wall->setThickness(4.0);
    EXPECT_NEAR(fraction({&box}, Location3(20.0, 0.0, 0.0)), 0.4, 1e-12);
    wall->setInvisible(true);
    EXPECT_EQ(fraction({&box}, Location3(20.0, 0.0, 0.0)), kMax);
}

struct ContactCase {
    const char* name;
    double x0, y0, x1, y1;
    double top, height;
    double expected; // -1: no contact
};

class BumpContactTest : public BumpTest, public ::testing::WithParamInterface<ContactCase> {};

// The dragged box spans [0,2] x [0,2], heights [0, 10], and moves 10 to the
// right.
TEST_P(BumpContactTest, ContactFractionOfAHorizontalDrag)
{
    const ContactCase& c = GetParam();
    BumpBox dragged(0.0, 0.0, 2.0, 2.0, 10.0, 10.0);
    mPlan.getPicture().addObject(&dragged);
    BumpBox* obstacle = addBox(c.x0, c.y0, c.x1, c.y1, c.top, c.height);
    BumpResult result;
    const double t = fraction({&dragged}, Location3(10.0, 0.0, 0.0), &result);
    mPlan.getPicture().takeObjectAt(0);
    if (c.expected < 0.0) {
        EXPECT_EQ(t, kMax);
        EXPECT_EQ(result.obstacle, nullptr);
    } else {
        EXPECT_NEAR(t, c.expected, 1e-12);
        EXPECT_EQ(result.obstacle, obstacle);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BumpContactTest,
    ::testing::Values(ContactCase{"Ahead", 5.0, 0.0, 7.0, 2.0, 10.0, 10.0, 0.3},
                      ContactCase{"AlreadyTouching", 2.0, 0.0, 4.0, 2.0, 10.0, 10.0, 0.0},
                      ContactCase{"PartlyAcross", 6.0, 1.0, 8.0, 5.0, 10.0, 10.0, 0.4},
                      ContactCase{"CornersOnlyGraze", 5.0, 2.0, 7.0, 4.0, 10.0, 10.0, -1.0},
                      ContactCase{"BesideThePath", 5.0, 3.0, 7.0, 5.0, 10.0, 10.0, -1.0},
                      ContactCase{"Behind", -5.0, 0.0, -3.0, 2.0, 10.0, 10.0, -1.0},
                      ContactCase{"AboveItsTop", 5.0, 0.0, 7.0, 2.0, 30.0, 20.0, -1.0},
                      ContactCase{"OverlappingHeights", 5.0, 0.0, 7.0, 2.0, 15.0, 10.0, 0.3},
                      ContactCase{"NoHeightAlwaysMeets", 5.0, 0.0, 7.0, 2.0, 50.0, 0.0, 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BumpTest, VerticalMovesTestOnlyTheApproachFromBelowOrAbove)
{
    BumpBox dragged(0.0, 0.0, 2.0, 2.0, 10.0, 10.0);
    // Right beside the box at the same heights, and straight above it.
    addBox(2.0, 0.0, 4.0, 2.0, 10.0, 10.0);
    BumpBox* above = addBox(0.5, 0.5, 1.5, 1.5, 30.0, 10.0);
    BumpResult result;
    // Up by 20 with a drift to the right: the neighbour is not met, the
    // box above is, after the gap of 10.
    EXPECT_DOUBLE_EQ(fraction({&dragged}, Location3(0.2, 0.0, 20.0), &result), 0.5);
    EXPECT_EQ(result.obstacle, above);
    // Down there is nothing.
    EXPECT_EQ(fraction({&dragged}, Location3(0.0, 0.0, -20.0)), kMax);
}

TEST_F(BumpTest, RisingAndFallingStopAtTheCeilingAndTheFloorOfTheRoom)
{
    auto* kitchen = new room;
    kitchen->setOutline({{-50.0, -50.0}, {50.0, -50.0}, {50.0, 50.0}, {-50.0, 50.0}});
    kitchen->setFloorAndCeiling(0.0, 96.0);
    mPlan.getRooms().setAt(0, kitchen);
    BumpBox box(0.0, 0.0, 2.0, 2.0, 80.0, 30.0);
    BumpResult result;
    EXPECT_DOUBLE_EQ(fraction({&box}, Location3(0.0, 0.0, 32.0), &result), 0.5);
    EXPECT_EQ(result.movingObject, &box);
    EXPECT_EQ(result.obstacle, nullptr);
    // Down to the floor from the bottom at 50.
    EXPECT_DOUBLE_EQ(fraction({&box}, Location3(0.0, 0.0, -100.0)), 0.5);
    // A room without heights, or one elsewhere, stops nothing.
    BumpBox outside(200.0, 0.0, 202.0, 2.0, 80.0, 30.0);
    EXPECT_EQ(fraction({&outside}, Location3(0.0, 0.0, 32.0)), kMax);
    auto* bare = new room;
    bare->setOutline({{150.0, -50.0}, {250.0, -50.0}, {250.0, 50.0}, {150.0, 50.0}});
    mPlan.getRooms().setAt(1, bare);
    EXPECT_EQ(fraction({&outside}, Location3(0.0, 0.0, 32.0)), kMax);
}

TEST_F(BumpTest, SelectedObjectsAndHiddenLayersAreNoObstacles)
{
    BumpBox* a = addBox(0.0, 0.0, 2.0, 2.0);
    BumpBox* b = addBox(4.0, 0.0, 6.0, 2.0);
    BumpBox* c = addBox(8.0, 0.0, 10.0, 2.0);
    // Dragged together, a and b never stop at each other: b meets c.
    BumpResult result;
    EXPECT_DOUBLE_EQ(fraction({a, b}, Location3(4.0, 0.0, 0.0), &result), 0.5);
    EXPECT_EQ(result.movingObject, b);
    EXPECT_EQ(result.obstacle, c);
    // On a hidden layer c is not met.
    c->setLayerId(LayerID(-5));
    mLayers.layer(LayerID(-5))->setDisplayed(false);
    EXPECT_EQ(fraction({a, b}, Location3(4.0, 0.0, 0.0)), kMax);
}

TEST_F(BumpTest, AngleSnapperRaysKnowTheirContactDistances)
{
    BumpBox box(0.0, 0.0, 2.0, 2.0);
    box.mIntoWalls = true;
    Wall* wall = addWall(Location2(12.0, -5.0), Location2(12.0, 5.0));
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setObject(&box);
    AngleSnapper snapper;
    snapper.prepare(*mEdit, Location2(1.0, 1.0), {90.0, 0.0}, -1, Vector2());
    ASSERT_EQ(snapper.getRays().size(), 2u);
    EXPECT_NEAR(snapper.getRays()[0].distance, 10.0, 1e-9);
    EXPECT_EQ(snapper.getRays()[0].obstacle, wall);
    EXPECT_EQ(snapper.getRays()[1].distance, kMax);
    // A drag 2 past the wall comes back onto it; 20 past it goes through.
    Vector2 displacement(12.0, 0.0);
    lobject* hit = nullptr;
    EXPECT_TRUE(snapper.snap(*mEdit, 3.0, displacement, hit));
    EXPECT_NEAR(displacement.length, 10.0, 1e-9);
    EXPECT_EQ(hit, wall);
    displacement = Vector2(30.0, 0.0);
    EXPECT_FALSE(snapper.snap(*mEdit, 3.0, displacement, hit));
    EXPECT_NEAR(displacement.length, 30.0, 1e-9);
}

TEST_F(BumpTest, WindowsStopAtTheNextWindowOfTheirWallButPassHatches)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    WallWindow dragged(0.0, 10.0);
    WallWindow next(40.0, 50.0);
    WallHatch hatch(20.0, 30.0);
    dragged.setWall(&wall);
    wall.getOpeningList() = {&dragged, &hatch, &next};
    BumpResult result;
    EXPECT_DOUBLE_EQ(fraction({&dragged}, Location3(60.0, 0.0, 0.0), &result), 0.5);
    EXPECT_EQ(result.obstacle, &next);
    // Without its wall a window meets nothing.
    dragged.setWall(nullptr);
    EXPECT_EQ(fraction({&dragged}, Location3(60.0, 0.0, 0.0)), kMax);
    wall.getOpeningList().clear();
}

// A window that also stops at walls, its outline spanning the heights
// [top - height, top].
class WallStoppingWindow : public WallWindow {
public:
    WallStoppingWindow(double x0, double x1, double top = 0.0, double height = 0.0)
        : WallWindow(x0, x1), mTop(top), mHeight(height)
    {
    }
    bool bumpsIntoWalls() const override { return true; }
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t edge) const override
    {
        std::unique_ptr<polyLineS2> outline = WallWindow::makeBumpOutline(edge);
        outline->setElevation(mTop);
        outline->setThickness(mHeight);
        return outline;
    }
    double mTop, mHeight;
};

TEST_F(BumpTest, AnOpeningIsNeverStoppedByItsOwnWallButByOthers)
{
    // A wall across the window's path at x = 20 that the window belongs to,
    // and another one at x = 30.
    Wall* own = addWall(Location2(20.0, -5.0), Location2(20.0, 5.0));
    WallStoppingWindow dragged(0.0, 10.0);
    BumpResult result;
    EXPECT_DOUBLE_EQ(fraction({&dragged}, Location3(40.0, 0.0, 0.0), &result), 0.25);
    EXPECT_EQ(result.obstacle, own);
    dragged.setWall(own);
    EXPECT_EQ(fraction({&dragged}, Location3(40.0, 0.0, 0.0)), kMax);
    Wall* other = addWall(Location2(30.0, -5.0), Location2(30.0, 5.0));
    EXPECT_DOUBLE_EQ(fraction({&dragged}, Location3(40.0, 0.0, 0.0), &result), 0.5);
    EXPECT_EQ(result.obstacle, other);
}

TEST_F(BumpTest, AnOpeningRisesAndFallsBetweenTheRoomsOnBothSidesOfItsWall)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    auto startVertex = std::make_shared<WallVertex>(Location2(0.0, 0.0));
    auto middleVertex = std::make_shared<WallVertex>(Location2(60.0, 0.0));
    auto endVertex = std::make_shared<WallVertex>(Location2(100.0, 0.0));
    WallVertex& start = *startVertex;
    WallVertex& middle = *middleVertex;
    WallVertex& end = *endVertex;
    wall.getVertices() = {startVertex, middleVertex, endVertex};
    // On side 0 a room along 0..60 and one along 60..100; on side 1 one room
    // along the whole wall. None of them holds the window's position in its
    // outline, so only the wall can tell them.
    room left;
    left.setFloorAndCeiling(0.0, 96.0);
    left.addWallSide(&wall, 0, &start, &middle);
    room further;
    further.setFloorAndCeiling(30.0, 150.0);
    further.addWallSide(&wall, 0, &middle, &end);
    room right;
    right.setFloorAndCeiling(12.0, 90.0);
    right.addWallSide(&wall, 1, &end, &start);
    ASSERT_TRUE(left.linkWallSides());
    ASSERT_TRUE(further.linkWallSides());
    ASSERT_TRUE(right.linkWallSides());

    WallStoppingWindow window(20.0, 30.0, 80.0, 30.0);
    window.setWall(&wall);
    window.setPositionAlong(25.0);
    window.setPosition(Location2(25.0, 0.0));
    double floor = 0.0;
    double ceiling = 0.0;
    ASSERT_TRUE(window.getRoomHeightLimits(floor, ceiling));
    EXPECT_EQ(floor, 12.0);
    EXPECT_EQ(ceiling, 90.0);
    EXPECT_EQ(window.getRoomsBeside(), (std::vector<const room*>{&left, &right}));
    // Up from its top at 80 to the lower ceiling, 90; down from its bottom
    // at 50 to the higher floor, 12.
    BumpResult result;
    EXPECT_DOUBLE_EQ(fraction({&window}, Location3(0.0, 0.0, 20.0), &result), 0.5);
    EXPECT_EQ(result.movingObject, &window);
    EXPECT_EQ(result.obstacle, nullptr);
    EXPECT_DOUBLE_EQ(fraction({&window}, Location3(0.0, 0.0, -100.0)), 0.38);

    // Past the middle vertex the room further along takes the first one's
    // place.
    window.setPositionAlong(80.0);
    ASSERT_TRUE(window.getRoomHeightLimits(floor, ceiling));
    EXPECT_EQ(floor, 30.0);
    EXPECT_EQ(ceiling, 90.0);
    EXPECT_EQ(window.getRoomsBeside(), (std::vector<const room*>{&further, &right}));
    window.setWall(nullptr);
    EXPECT_FALSE(window.getRoomHeightLimits(floor, ceiling));
    EXPECT_TRUE(window.getRoomsBeside().empty());

    // A room that is no longer valid, or a room around other rooms, does
    // not limit the window: the room behind it on that side does not show
    // through either, as the wall tells no room there.
    for (const bool superRoom : {false, true}) {
        room around;
        around.setFloorAndCeiling(40.0, 60.0);
        around.addWallSide(&wall, 1, &end, &start);
        if (superRoom) {
            around.setRoomType(200);
        }
        right.unlinkWallSides();
        ASSERT_TRUE(around.linkWallSides());
        if (!superRoom) {
            around.invalidate();
        }
        window.setWall(&wall);
        window.setPositionAlong(25.0);
        EXPECT_EQ(window.getRoomsBeside(), (std::vector<const room*>{&left})) << superRoom;
        around.unlinkWallSides();
        ASSERT_TRUE(right.linkWallSides());
    }

    // A room without heights is left out.
    Wall bareWall;
    bareWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    bareWall.getVertices() = {startVertex, endVertex};
    room bare;
    bare.addWallSide(&bareWall, 0, &start, &end);
    ASSERT_TRUE(bare.linkWallSides());
    window.setWall(&bareWall);
    EXPECT_FALSE(window.getRoomHeightLimits(floor, ceiling));
    EXPECT_TRUE(window.getRoomsBeside().empty());
}

// A window dragged along its wall: the snapper's rays along the wall know
// where the next window stops it; a drag a little off the wall and a little
// past that window lands on the wall line against it.
TEST_F(BumpTest, AWindowsRaysAlongItsWallStopAtTheNextWindow)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    WallWindow dragged(0.0, 10.0);
    dragged.setPosition(Location2(5.0, 0.0));
    WallWindow next(40.0, 50.0);
    dragged.setWall(&wall);
    wall.getOpeningList() = {&dragged, &next};
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setObject(&dragged);
    AngleSnapper snapper;
    snapper.prepare(*mEdit, dragged.getPosition(), {90.0}, -1, Vector2());
    ASSERT_EQ(snapper.getRays().size(), 3u);
    struct Ray {
        double distance;
        lobject* obstacle;
    };
    const Ray expected[] = {{kMax, nullptr}, {30.0, &next}, {kMax, nullptr}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::min(snapper.getRays()[i].distance, 1e300), std::min(expected[i].distance, 1e300), 1e-9) << i;
        EXPECT_EQ(snapper.getRays()[i].obstacle, expected[i].obstacle) << i;
    }
    Vector2 displacement(31.0, 0.5);
    lobject* hit = nullptr;
    EXPECT_TRUE(snapper.snap(*mEdit, 3.0, displacement, hit));
    EXPECT_NEAR(displacement.dx * displacement.length, 30.0, 1e-9);
    EXPECT_NEAR(displacement.dy * displacement.length, 0.0, 1e-9);
    EXPECT_EQ(hit, &next);
    wall.getOpeningList().clear();
}

TEST_F(BumpTest, CurvedSidesTouchWhereTheyBulge)
{
    // The right half of a disc of radius 2 about the origin, closed by its
    // diameter, dragged at a wall at x = 10: the bulge meets it at 8.
    EdgeShape half({arc(Location2(0.0, 0.0), 2.0, -kBumpPi / 2.0, kBumpPi / 2.0),
                    std::make_shared<Line>(pvector(Location2(0.0, 2.0), Location2(0.0, -2.0)))});
    addWall(Location2(10.0, -5.0), Location2(10.0, 5.0));
    EXPECT_NEAR(fraction({&half}, Location3(20.0, 0.0, 0.0)), 0.4, 1e-12);
    // Dragged the other way the flat side leads: it meets a wall at x = -6
    // after 6.
    addWall(Location2(-6.0, -5.0), Location2(-6.0, 5.0));
    EXPECT_NEAR(fraction({&half}, Location3(-20.0, 0.0, 0.0)), 0.3, 1e-12);
}

TEST_F(BumpTest, DiscsMeetWhenTheirCentresAreTheirRadiiApart)
{
    EdgeShape disc({arc(Location2(0.0, 0.0), 2.0, 0.0, 2.0 * kBumpPi)});
    auto* other = new EdgeShape({arc(Location2(20.0, 1.0), 3.0, 0.0, 2.0 * kBumpPi)});
    mPlan.getPicture().addObject(other);
    BumpResult result;
    EXPECT_NEAR(fraction({&disc}, Location3(40.0, 0.0, 0.0), &result), (20.0 - std::sqrt(24.0)) / 40.0, 1e-12);
    EXPECT_EQ(result.obstacle, other);
    // Passing 6 to the side of it they never touch.
    other->mEdges = {arc(Location2(20.0, 6.0), 3.0, 0.0, 2.0 * kBumpPi)};
    EXPECT_EQ(fraction({&disc}, Location3(40.0, 0.0, 0.0)), kMax);
}

// --- Pushing neighbours aside ---------------------------------------------------------

TEST_F(BumpTest, DragEndsAtContactUnlessItGoesFurtherThanTheBumpDistance)
{
    BumpBox* box = addBox(0.0, 0.0, 2.0, 2.0);
    BumpBox* obstacle = addBox(12.0, 0.0, 14.0, 2.0);
    obstacle->mKind = 1;
    MoveEditBehavior& move = startMove(*box, Location2(1.0, 1.0));
    const double bump = move.getBumpDistance();
    ASSERT_GT(bump, 0.0);
    ASSERT_LT(bump, 10.0);
    EXPECT_DOUBLE_EQ(drag(move, 5.0, 0.0).x, 5.0);
    EXPECT_DOUBLE_EQ(drag(move, 10.0 + bump / 2.0, 0.0).x, 10.0);
    EXPECT_DOUBLE_EQ(drag(move, 10.0 + 2.0 * bump, 0.0).x, 10.0 + 2.0 * bump);
    EXPECT_TRUE(move.getBumpHelper().getPushed().empty());
    // With bumping off nothing is shortened.
    getPrefMgr().values().setInt(kPrefBumpingOn, 0);
    EXPECT_DOUBLE_EQ(drag(move, 10.0 + bump / 2.0, 0.0).x, 10.0 + bump / 2.0);
}

TEST_F(BumpTest, TouchingNeighboursOfTheSameKindArePushedAsABlock)
{
    BumpBox* box = addBox(0.0, 0.0, 2.0, 2.0);
    BumpBox* second = addBox(2.0, 0.0, 4.0, 2.0);
    BumpBox* third = addBox(4.0, 0.5, 6.0, 1.5);
    BumpBox* stop = addBox(10.0, 0.0, 12.0, 2.0);
    stop->mKind = 1;
    MoveEditBehavior& move = startMove(*box, Location2(1.0, 1.0));
    const double bump = move.getBumpDistance();
    ASSERT_LT(bump, 4.0);
    EXPECT_DOUBLE_EQ(drag(move, 3.0, 0.0).x, 3.0);
    EXPECT_EQ(move.getBumpHelper().getPushed(), (std::vector<lobject*>{second, third}));
    // The block stops at the next obstacle, 4 further on.
    EXPECT_DOUBLE_EQ(drag(move, 4.0 + bump / 2.0, 0.0).x, 4.0);
    // The release moves the pushed objects with the dragged one.
    move.getBumpHelper().applyToPushed(Location3(3.0, 0.0, 0.0));
    EXPECT_DOUBLE_EQ(second->mX0, 5.0);
    EXPECT_DOUBLE_EQ(third->mX0, 7.0);
    EXPECT_DOUBLE_EQ(stop->mX0, 10.0);
    move.getBumpHelper().finish();
    EXPECT_TRUE(move.getBumpHelper().getPushed().empty());
}

TEST_F(BumpTest, NeighbourOnALockedLayerStopsTheRow)
{
    BumpBox* box = addBox(0.0, 0.0, 2.0, 2.0);
    BumpBox* second = addBox(2.0, 0.0, 4.0, 2.0);
    BumpBox* locked = addBox(4.0, 0.0, 6.0, 2.0);
    locked->setLayerId(LayerID(-5));
    mLayers.layer(LayerID(-5))->setLocked(true);
    MoveEditBehavior& move = startMove(*box, Location2(1.0, 1.0));
    const double bump = move.getBumpDistance();
    EXPECT_DOUBLE_EQ(drag(move, bump / 2.0, 0.0).x, 0.0);
    EXPECT_EQ(move.getBumpHelper().getPushed(), (std::vector<lobject*>{second}));
}

TEST_F(BumpTest, CabinetsPushTheCabinetsTheyTouch)
{
    // Two cabinets 24 wide side by side, fronts facing -y.
    auto makeCabinet = [&](double x) {
        auto* made = new cabinet;
        made->setWidth(static_cast<int32_t>(24.0 / gFineIncrement));
        made->setTopHeight(static_cast<int32_t>(36.0 / gFineIncrement));
        made->setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, -1.0, 24.0)));
        mPlan.addCabinet(made);
        return made;
    };
    cabinet* first = makeCabinet(0.0);
    cabinet* second = makeCabinet(24.0);
    MoveEditBehavior& move = startMove(*first, Location2(0.0, -12.0));
    EXPECT_DOUBLE_EQ(drag(move, 6.0, 0.0).x, 6.0);
    EXPECT_EQ(move.getBumpHelper().getPushed(), (std::vector<lobject*>{second}));
    move.getBumpHelper().applyToPushed(Location3(6.0, 0.0, 0.0));
    EXPECT_DOUBLE_EQ(second->getPosition().x, 30.0);
    // Pulled the other way nothing follows.
    EXPECT_DOUBLE_EQ(drag(move, -6.0, 0.0).x, -6.0);
    EXPECT_TRUE(move.getBumpHelper().getPushed().empty());
}

TEST_F(BumpTest, AttachedDimensionFollowsTheFeedbackCopyAndIsRebuiltAtTheEnd)
{
    BumpBox* box = addBox(0.0, 0.0, 2.0, 2.0);
    BumpBox* pushed = addBox(2.0, 0.0, 4.0, 2.0);
    BumpBox* anchor = addBox(20.0, 0.0, 22.0, 2.0);
    // The line measures from the pushed box's middle to the anchor's.
    auto* dimension = new dimenLine(&mDocument, nullptr);
    dimension->setBaseSegment(pvector(pushed->getPosition(), anchor->getPosition()));
    dimension->getMarks().push_back(dimenLine::makeMark(pushed, dimenLine::kStartMark));
    dimension->getMarks().push_back(dimenLine::makeMark(anchor, dimenLine::kEndMark));
    dimension->rebuild();
    mPlan.getDimensionList().push_back(dimension);
    MoveEditBehavior& move = startMove(*box, Location2(1.0, 1.0));
    MoveBumpHelper& helper = move.getBumpHelper();
    const Location3 step = drag(move, 3.0, 0.0);
    ASSERT_EQ(helper.getDimensions(), (std::vector<dimenLine*>{dimension}));
    helper.showPushedFeedback();
    helper.dragPushed(step);
    const dimenLine* shown = nullptr;
    const BumpBox* copy = nullptr;
    for (const EditObjectCopy& entry : move.getFeedbackCopies()) {
        if (const auto* line = dynamic_cast<const dimenLine*>(entry.getFirst().get())) {
            shown = line;
        } else {
            copy = dynamic_cast<const BumpBox*>(entry.getFirst().get());
        }
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->mX0, 5.0);
    EXPECT_EQ(shown->getBaseSegment().getStart(), Location2(6.0, 1.0));
    EXPECT_EQ(shown->getBaseSegment().getEndPoint(ENDV), Location2(21.0, 1.0));
    // The plan's dimension is untouched until the release.
    EXPECT_EQ(dimension->getBaseSegment().getStart(), Location2(3.0, 1.0));
    helper.applyToPushed(step);
    EXPECT_EQ(dimension->getBaseSegment().getStart(), Location2(6.0, 1.0));
}

TEST_F(BumpTest, EachStepShowsThePushedObjectsOnceAndLeavesTheBehavioursOwnFeedback)
{
    BumpBox* box = addBox(0.0, 0.0, 2.0, 2.0);
    BumpBox* pushed = addBox(2.0, 0.0, 4.0, 2.0);
    MoveEditBehavior& move = startMove(*box, Location2(1.0, 1.0));
    auto own = std::make_shared<BumpBox>(0.0, 10.0, 1.0, 11.0);
    move.addFeedbackCopy(EditObjectCopy(own));
    MoveBumpHelper& helper = move.getBumpHelper();
    helper.begin();
    EXPECT_EQ(move.getEditedObjects(), (std::vector<lobject*>{box}));
    for (const double dx : {1.0, 2.0, 3.0}) {
        const Location3 step = drag(move, dx, 0.0);
        helper.showPushedFeedback();
        helper.dragPushed(step);
        ASSERT_EQ(move.getFeedbackCopies().size(), 2u);
        EXPECT_EQ(move.getFeedbackCopies()[0].getFirst(), own);
        const auto* copy = dynamic_cast<const BumpBox*>(move.getFeedbackCopies()[1].getFirst().get());
        ASSERT_NE(copy, nullptr);
        EXPECT_DOUBLE_EQ(copy->mX0, pushed->mX0 + dx);
    }
    EXPECT_DOUBLE_EQ(own->mX0, 0.0);
    helper.finish();
    ASSERT_EQ(move.getFeedbackCopies().size(), 1u);
    EXPECT_EQ(move.getFeedbackCopies()[0].getFirst(), own);
}

TEST_F(BumpTest, TurningTheDragRestartsTheCheck)
{
    BumpBox* box = addBox(0.0, 0.0, 2.0, 2.0);
    addBox(2.0, 0.0, 4.0, 2.0);
    MoveEditBehavior& move = startMove(*box, Location2(1.0, 1.0));
    MoveBumpHelper& helper = move.getBumpHelper();
    drag(move, 1.0, 0.0);
    ASSERT_EQ(helper.getPushed().size(), 1u);
    // Further the same way within the bump distance: no new check.
    mEdit->setPlanPoint(Location2(1.5, 1.0));
    EXPECT_FALSE(helper.needsBumpCheck(Location3(0.5, 0.0, 0.0)));
    // Turned up: checked again, and nothing is pushed that way.
    mEdit->setPlanPoint(Location2(1.0, 2.0));
    EXPECT_TRUE(helper.needsBumpCheck(Location3(0.0, 1.0, 0.0)));
    EXPECT_DOUBLE_EQ(drag(move, 0.0, 1.0).y, 1.0);
    EXPECT_TRUE(helper.getPushed().empty());
    // A drag back to the start always checks.
    EXPECT_TRUE(helper.needsBumpCheck(Location3()));
}

} // namespace

namespace {

// A box with an identity in the document that counts how often it is
// registered with the document again (each registration updates it with
// flags 2).
class IdentifiedBumpBox : public BumpBox, public ManagedObject {
public:
    using BumpBox::BumpBox;
    lobject* clone() const override { return new IdentifiedBumpBox(*this); }
    int32_t update(int32_t flags) override
    {
        mRegistrations += flags == 2 ? 1 : 0;
        return BumpBox::update(flags);
    }
    int mRegistrations = 0;
};

} // namespace

// The commit may take pushed objects out of the document: only those that
// their identities still name are registered again when the drag finishes.
class BumpFinishTest : public BumpTest {
protected:
    // Pushes a box with an identity, lets it leave the document when asked,
    // finishes, and answers how often the box was registered again.
    int registrationsAfterFinish(bool released)
    {
        BumpBox* box = addBox(0.0, 0.0, 2.0, 2.0);
        auto* second = new IdentifiedBumpBox(2.0, 0.0, 4.0, 2.0);
        mPlan.getPicture().addObject(second);
        second->setDocument(mDocument);
        MoveEditBehavior& move = startMove(*box, Location2(1.0, 1.0));
        drag(move, 1.0, 0.0);
        EXPECT_EQ(move.getBumpHelper().getPushed(), (std::vector<lobject*>{second}));
        move.getBumpHelper().applyToPushed(Location3(1.0, 0.0, 0.0));
        if (released) {
            second->releaseIdentity();
        }
        second->mRegistrations = 0;
        move.getBumpHelper().finish();
        EXPECT_TRUE(move.getBumpHelper().getPushed().empty());
        EXPECT_EQ(second->hasManager(), !released);
        return second->mRegistrations;
    }
};

TEST_F(BumpFinishTest, APushedObjectStillInTheDocumentIsRegisteredAgain)
{
    EXPECT_EQ(registrationsAfterFinish(false), 1);
}

TEST_F(BumpFinishTest, APushedObjectThatLeftTheDocumentIsLeftAlone)
{
    EXPECT_EQ(registrationsAfterFinish(true), 0);
}
