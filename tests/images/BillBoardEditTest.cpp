// Billboards as the edit tools and the plans meet them: scaling, turning and
// mirroring about a point, the rotate tool's turn of a fixed picture, the
// box and 3D bounds, the snap point, the symbol block going into a
// document and back out, the floor of the room a picture stands in, the
// check after the ground moved, and the list of the same pictures.
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditCreateObject.h"
#include "edit/RotateEditBehavior.h"
#include "edit/edit.h"
#include "foundation/Vector3.h"
#include "foundation/transform.h"
#include "images/BillBoard.h"
#include "model/Object3DBounds.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "shape/ManufacturerTable.h"
#include "shape/OrientedBox3.h"
#include "shell/TovelView.h"
#include "view3d/plan3D.h"

namespace {

constexpr double kEditPi = 3.14159265358979323846;

// atan2 answers between -180 and 180, so a negative angle gets 360 added and can be compared with
// table values such as 210: a raw -150 comes back as 210. A facing of 0 could come out just below
// 360 through rounding, and the expected angles here stay away from it.
double facingDegrees(const BillBoard& b)
{
    double a = std::atan2(b.getAxis().getVector().dy, b.getAxis().getVector().dx) * 180.0 / kEditPi;
    return a < 0.0 ? a + 360.0 : a;
}

// Builds a picture with no document and no floor. Callers pass the height in fine units,
// sixteenths of a plan unit in imperial, and the half width in plan units.
BillBoard pictureAt(const Location2& centre, double degrees, double halfWidth, int32_t height)
{
    BillBoard b(nullptr);
    b.setPosition(centre);
    b.setDirectionDegrees(degrees);
    b.setHalfWidth(halfWidth);
    b.setWidthToHeightRatio(1.0);
    b.setHeight(height);
    // Setting the height also derives a width from the ratio, so the half width has to be set once
    // more afterwards. With height 101 and ratio 1 the half width would otherwise stay at 101 / 16
    // / 2 = 3.15625 instead of the 7 asked for.
    b.setHalfWidth(halfWidth);
    return b;
}

// A block of one line from (0, 0) to (0, 20), 10 wide.
cadBlock* benchBlock(Document* document)
{
    // Each call makes a new block with equal contents. Callers wrap the pointer in a unique_ptr at
    // once, and two such blocks can only be matched by content, not by address.
    auto* block = new cadBlock(document);
    block->setName("Bench");
    block->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 20.0)));
    block->setWidth(10.0);
    block->addContentObject(new Line(pvector(Location2(0.0, 0.0), Location2(0.0, 20.0))));
    return block;
}

// A document with block list and one floor, for following a symbol block from a picture into the
// document and out again.
struct BlockFloor {
    BlockFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // Counts the filled slots rather than taking the list's size, because a slot may hold a null
    // pointer.
    int32_t blockCount()
    {
        int32_t n = 0;
        auto& blocks = document.getGenInfo()->getCadBlocks();
        for (int32_t i = 0; i < blocks.size(); ++i) {
            n += blocks.getAt(i) != nullptr ? 1 : 0;
        }
        return n;
    }
    Document document;
    // Points into the document above and is not owned; it is valid only as long as that document
    // lives.
    plan* floor = nullptr;
};

} // namespace

// --- Scaling, turning, mirroring ----------------------------------------------------------------

TEST(BillBoardEdit, ScalingAboutAPointScalesTheCentreTheHalfWidthAndTheHeight)
{
    // False selects imperial units, where heights and elevations count sixteenths of the plan
    // unit: 1920 stands for 120.
    UnitSystemGuard imperial(false);
    struct Case {
        double factor;
        double radians;
        // From here on the fields are the expected results; factor and radians are the input.
        Location2 centre;
        double halfWidth;
        int32_t height;
        double degrees;
    };
    // A picture at (10, 0) facing 30 degrees, 7 wide each side, 101 high,
    // scaled about the origin.
    const Case cases[] = {
        {2.0, 0.0, {20.0, 0.0}, 14.0, 202, 30.0},
        {0.5, 0.0, {5.0, 0.0}, 3.5, 51, 30.0},           // 50.5 rounds up
        {-1.0, 0.0, {-10.0, 0.0}, 7.0, 101, 210.0},      // back to front
        {1.0, kEditPi / 2.0, {0.0, 10.0}, 7.0, 101, 120.0}, // a quarter turn
        {3.0, kEditPi, {-30.0, 0.0}, 21.0, 303, 210.0},
    };
    // Both settings must give the same results: scaleAndRotate turns a fixed picture too, while a
    // plain transform leaves it.
    for (const bool fixed : {false, true}) {
        for (const Case& c : cases) {
            // A new picture for each case, since scaleAndRotate changes the picture in place. The
            // odd height 101 makes the halving case land on 50.5 and so shows the rounding.
            BillBoard b = pictureAt({10.0, 0.0}, 30.0, 7.0, 101);
            b.setFixedOrientation(fixed);
            // A negative factor acts as a half turn with a positive size. For -1 the centre (10,
            // 0) goes to (-10, 0) and the facing from 30 to 210, while the half width stays 7 and
            // the height 101.
            b.scaleAndRotate(Location2(0.0, 0.0), c.factor, c.radians);
            // Compared by distance, because a quarter turn computed with a sine and cosine leaves
            // tiny remainders that exact equality would refuse.
            EXPECT_NEAR(b.getPosition().distanceTo(c.centre), 0.0, 1e-9) << c.factor << " " << fixed;
            EXPECT_NEAR(b.getHalfWidth(), c.halfWidth, 1e-9) << c.factor;
            EXPECT_EQ(b.getHeight(), c.height) << c.factor;
            EXPECT_NEAR(facingDegrees(b), c.degrees, 1e-9) << c.factor << " " << fixed;
        }
    }
    // The resize tool's scale is the same uniform scale.
    BillBoard b = pictureAt({10.0, 0.0}, 30.0, 7.0, 101);
    // The fixed point is the picture's own centre, so the position must stay exactly while the
    // half width goes from 7 to 14.
    b.scale(Location2(10.0, 0.0), 2.0, 2.0);
    EXPECT_EQ(b.getPosition(), Location2(10.0, 0.0));
    EXPECT_NEAR(b.getHalfWidth(), 14.0, 1e-12);
    EXPECT_EQ(b.getHeight(), 202);
}

TEST(BillBoardEdit, MirroringReflectsTheCentreAndTheFacingDirection)
{
    UnitSystemGuard imperial(false);
    struct Case {
        // The three lines carry the lengths 1, 5 and 3. Only place and direction may count, so a
        // reflection that used the length as well would miss expected values.
        pvector line;
        Location2 centre;
        double degrees;
    };
    // A picture at (10, 5) facing 30 degrees.
    const Case cases[] = {
        {pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 1.0)), {-10.0, 5.0}, 150.0},   // the y axis
        {pvector(Location2(0.0, 2.0), Vector2(1.0, 0.0, 5.0)), {10.0, -1.0}, 330.0},   // y = 2
        {pvector(Location2(0.0, 0.0), Vector2(1.0, 1.0, 3.0)), {5.0, 10.0}, 60.0},     // y = x
    };
    for (const bool fixed : {false, true}) {
        for (const Case& c : cases) {
            BillBoard b = pictureAt({10.0, 5.0}, 30.0, 7.0, 100);
            b.setFixedOrientation(fixed);
            b.mirror(c.line);
            EXPECT_NEAR(b.getPosition().distanceTo(c.centre), 0.0, 1e-9) << c.degrees;
            EXPECT_NEAR(facingDegrees(b), c.degrees, 1e-9) << c.degrees << " " << fixed;
            EXPECT_NEAR(b.getHalfWidth(), 7.0, 1e-12);
            EXPECT_EQ(b.getHeight(), 100);
        }
    }
}

TEST(BillBoardEdit, TheRotateToolTurnsAFixedPictureThatOtherTransformsLeave)
{
    UnitSystemGuard imperial(false);
    ::transform quarter;
    // The last two arguments are cosine and sine, so 0 and 1 make a quarter turn counter-clockwise
    // that takes (10, 0) to (0, 10).
    quarter.setRotationAbout(Location2(0.0, 0.0), 0.0, 1.0);
    BillBoard b = pictureAt({10.0, 0.0}, 0.0, 7.0, 100);
    b.setFixedOrientation(true);
    // The picture is fixed and must turn all the same. The lock is lifted for this one turn only,
    // as the plain transform further down shows.
    rotateUnlocked(b, quarter);
    EXPECT_NEAR(b.getPosition().distanceTo(Location2(0.0, 10.0)), 0.0, 1e-12);
    EXPECT_NEAR(facingDegrees(b), 90.0, 1e-9);
    // The turn over, a plain transform leaves it again.
    b.transform(quarter);
    // Had the lock stayed off, the second quarter turn would have brought the picture to (-10, 0),
    // facing 180.
    EXPECT_NEAR(b.getPosition().distanceTo(Location2(0.0, 10.0)), 0.0, 1e-12);
    EXPECT_NEAR(facingDegrees(b), 90.0, 1e-9);
    EXPECT_TRUE(b.isOrientationLocked());
}

TEST(BillBoardEdit, EditingGeometryDropsTheCachedSymbolOutline)
{
    UnitSystemGuard imperial(false);
    ::transform quarter;
    quarter.setRotationAbout(Location2(0.0, 0.0), 0.0, 1.0);
    // The entries are plain function pointers, to which only lambdas without captures convert.
    // That is why the transform comes in as a parameter, though only one entry uses it.
    const std::vector<std::pair<const char*, void (*)(BillBoard&, const ::transform&)>> edits = {
        {"scale", [](BillBoard& b, const ::transform&) { b.scale(Location2(0.0, 0.0), 2.0, 2.0); }},
        {"turn", [](BillBoard& b, const ::transform&) { b.scaleAndRotate(Location2(0.0, 0.0), 1.0, 0.5); }},
        {"mirror", [](BillBoard& b, const ::transform&) { b.mirror(pvector(Location2(), Vector2(0.0, 1.0, 1.0))); }},
        {"transform", [](BillBoard& b, const ::transform& t) { b.transform(t); }},
        {"move", [](BillBoard& b, const ::transform&) { b.move(Location3(3.0, 4.0, 0.0)); }},
    };
    for (const auto& [name, change] : edits) {
        draw_test::Scene s(64, 64);
        // The picture's layer is switched on so that the drawing reaches the symbol and leaves an
        // outline behind.
        s.layers.setLayerDisplayed(BillBoard::kDefaultLayer, true);
        BillBoard b = pictureAt({32.0, 32.0}, 90.0, 10.0, 100);
        b.drawObject(s.context);
        // Without an outline to begin with, the check after the edit would pass for nothing.
        ASSERT_TRUE(b.hasCachedOutline()) << name;
        change(b, quarter);
        EXPECT_FALSE(b.hasCachedOutline()) << name;
    }
}

// --- Bounds, snapping, resizing -----------------------------------------------------------------

TEST(BillBoardEdit, ItsBoxStandsOnTheBaseElevationAndItsBoundsTurnTowardTheView)
{
    UnitSystemGuard imperial(false);
    BillBoard b = pictureAt({100.0, 50.0}, 90.0, 30.0, 1920);
    // 32 fine units put the base at 2, and the height of 1920 makes the box 120 high, up to 122.
    b.setElevation(32);
    OrientedBox3 frame;
    b.getAxes(frame);
    // The footprint is a square of the full width around the centre, not a strip along the
    // picture: 100 - 30 = 70 and 50 - 30 = 20, with both sides 60 long. The facing direction plays
    // no part in it.
    EXPECT_NEAR(frame.origin.distanceTo(Location3(70.0, 20.0, 2.0)), 0.0, 1e-12);
    EXPECT_NEAR(frame.x.distanceTo(Location3(60.0, 0.0, 0.0)), 0.0, 1e-12);
    EXPECT_NEAR(frame.y.distanceTo(Location3(0.0, 60.0, 0.0)), 0.0, 1e-12);
    EXPECT_NEAR(frame.z.distanceTo(Location3(0.0, 0.0, 120.0)), 0.0, 1e-12);

    // Facing +y, its plane runs along x; a view looking along +x sees it
    // turned across y.
    TovelView view;
    // The view also slopes downward, yet the corners are expected at x = 100 throughout: the
    // picture turns about its vertical axis and does not tilt.
    view.setViewDirection(Vector3(Vector2(1.0, 0.0, 1.0), -0.5));
    Object3DBounds bounds;
    b.get3DBoundsIn(view, bounds, true);
    // The centre lies at half the height above the base: 2 + 120 / 2 = 62.
    EXPECT_NEAR(bounds.centre.distanceTo(Location3(100.0, 50.0, 62.0)), 0.0, 1e-9);
    ASSERT_EQ(bounds.points.size(), 4u);
    // A set of rounded pairs leaves the order of the corners open and takes away rounding noise.
    // Across the view they lie at y = 50 - 30 and 50 + 30.
    std::set<std::pair<long, long>> corners;
    for (const Location3& p : bounds.points) {
        EXPECT_NEAR(p.x, 100.0, 1e-9);
        corners.emplace(std::lround(p.y), std::lround(p.z));
    }
    EXPECT_EQ(corners, (std::set<std::pair<long, long>>{{20, 2}, {80, 2}, {20, 122}, {80, 122}}));
    // Without the centre nothing is stored there.
    Object3DBounds plain;
    // A value the call would not produce by itself, so that a write to the centre would show.
    plain.centre = Location3(-1.0, -1.0, -1.0);
    b.get3DBoundsIn(view, plain, false);
    EXPECT_NEAR(plain.centre.distanceTo(Location3(-1.0, -1.0, -1.0)), 0.0, 0.0);
    EXPECT_EQ(plain.points.size(), 4u);
}

TEST(BillBoardEdit, TheCentreIsTheSnapPointAndALockedManufacturerForbidsResizing)
{
    UnitSystemGuard imperial(false);
    BillBoard b = pictureAt({12.0, -7.5}, 45.0, 30.0, 1920);
    std::vector<Location2> points;
    b.addSnapPoints(points);
    EXPECT_EQ(points, (std::vector<Location2>{Location2(12.0, -7.5)}));

    // With no manufacturer set, resizing is allowed.
    EXPECT_TRUE(b.canResize());
    ManufacturerRecord locked;
    locked.name = "Locked pictures";
    locked.materialLock = true;
    // The table is one shared instance, so the ids used here must not be ids that another test
    // depends on.
    ManufacturerTable::instance().setRecord(990216, locked);
    ManufacturerRecord open;
    open.name = "Open pictures";
    ManufacturerTable::instance().setRecord(990217, open);
    // The picture is given only the id; whether it may be resized follows from the materialLock of
    // the record under that id.
    b.setManufacturerRef(990216);
    EXPECT_FALSE(b.canResize());
    b.setManufacturerRef(990217);
    EXPECT_TRUE(b.canResize());
}

// --- Symbol blocks between documents ------------------------------------------------------------

TEST(BillBoardEdit, APrivateSymbolBlockBecomesTheDocumentsAndComesBackOnLeaving)
{
    UnitSystemGuard imperial(false);
    BlockFloor home;
    auto first = std::make_unique<BillBoard>(nullptr);
    first->setPrivateSymbolBlock(std::unique_ptr<cadBlock>(benchBlock(nullptr)));
    // The first argument is the floor to join, the second the one it comes from, null when there
    // is none. Joining moves the private block into the document's list and leaves the picture
    // with an index to it.
    first->moveToPlan(home.floor, nullptr);
    EXPECT_EQ(first->getPrivateSymbolBlock(), nullptr);
    // Checked before the index is used to look into the block list.
    ASSERT_GE(first->getSymbolIndex(), 0);
    EXPECT_EQ(home.blockCount(), 1);
    const cadBlock* shared = home.document.getGenInfo()->getCadBlocks().getAt(first->getSymbolIndex());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getName(), "Bench");
    EXPECT_EQ(first->getSymbolBlock(), shared);
    EXPECT_EQ(first->getBasePlanPtr(), home.floor);
    EXPECT_EQ(home.floor->getBillboards(), (std::vector<BillBoard*>{first.get()}));

    // A second picture with an equal block names the same one.
    auto second = std::make_unique<BillBoard>(nullptr);
    second->setPrivateSymbolBlock(std::unique_ptr<cadBlock>(benchBlock(nullptr)));
    second->moveToPlan(home.floor, nullptr);
    // The block is matched by its contents: the second picture brought its own copy, and the list
    // still holds one block.
    EXPECT_EQ(second->getSymbolIndex(), first->getSymbolIndex());
    EXPECT_EQ(home.blockCount(), 1);
    EXPECT_EQ(home.floor->getBillboards().size(), 2u);
    // Moved to the floor it is on, it is listed once.
    second->moveToPlan(home.floor, home.floor);
    EXPECT_EQ(home.floor->getBillboards().size(), 2u);

    // Out of the document: a private copy of the block, no index, no floor.
    first->releaseFromDocument();
    ASSERT_NE(first->getPrivateSymbolBlock(), nullptr);
    // The picture has to get a copy, since the document's block stays behind for the second
    // picture, which still names it.
    EXPECT_NE(first->getPrivateSymbolBlock(), shared);
    EXPECT_TRUE(first->getPrivateSymbolBlock()->isSameBlock(*shared));
    EXPECT_EQ(first->getSymbolIndex(), -1);
    EXPECT_EQ(first->getBasePlanPtr(), nullptr);
    EXPECT_EQ(home.floor->getBillboards(), (std::vector<BillBoard*>{second.get()}));

    // Into another document, the block goes with it.
    BlockFloor other;
    first->moveToPlan(other.floor, home.floor);
    EXPECT_EQ(other.blockCount(), 1);
    EXPECT_EQ(first->getPrivateSymbolBlock(), nullptr);
    ASSERT_NE(first->getSymbolBlock(), nullptr);
    // The pointer into the first document is still valid here: that document is alive, and the
    // second picture keeps using the block.
    EXPECT_TRUE(first->getSymbolBlock()->isSameBlock(*shared));
    // The unique_ptrs own the pictures and are destroyed before the home document, whose floor
    // would otherwise still list deleted pictures.
    first->releaseFromDocument();
    second->releaseFromDocument();

    // A picture with no block leaves with none.
    BillBoard plain(nullptr);
    plain.moveToPlan(home.floor, nullptr);
    plain.releaseFromDocument();
    EXPECT_EQ(plain.getPrivateSymbolBlock(), nullptr);
    EXPECT_TRUE(home.floor->getBillboards().empty());
}

TEST(BillBoardEdit, ASelectedPictureDrawsItsBlockOrItsSymbol)
{
    UnitSystemGuard imperial(false);
    BlockFloor home;
    TovelView view;
    edit controller(view);
    for (const bool withBlock : {false, true}) {
        BillBoard b(nullptr);
        b.setPosition(Location2(32.0, 32.0));
        b.setHalfWidth(20.0);
        // The style matters only in the pass without a block; with one, the block takes the
        // symbol's place.
        b.setSymbolStyle(9);
        if (withBlock) {
            b.setPrivateSymbolBlock(std::unique_ptr<cadBlock>(benchBlock(nullptr)));
        }
        // Each call draws into a new scene, so the pixels of one drawing cannot hide what is
        // lacking in the next.
        const auto pixels = [&](bool selected) {
            draw_test::Scene s(64, 64);
            s.layers.setLayerDisplayed(BillBoard::kDefaultLayer, true);
            if (selected) {
                b.drawSelected(s.context, controller);
            } else {
                b.drawObject(s.context);
            }
            return s.target.painted();
        };
        const auto drawn = pixels(false);
        // Two empty drawings would be equal as well, so the plain one must have painted something
        // first.
        ASSERT_FALSE(drawn.empty()) << withBlock;
        EXPECT_EQ(pixels(true), drawn) << withBlock;
        // In the box-side surfaces of 3D editing it is drawn as any object.
        controller.setSurfaceParams(getBoxEditSurfaceData(0));
        EXPECT_EQ(pixels(true), drawn) << withBlock;
        // Puts the default surface back, since the controller is shared by both passes and the
        // second must start from the same state.
        controller.setSurfaceParams(FindInfoData::sharedDefault());
    }
}

// --- The floor it stands on ---------------------------------------------------------------------

namespace {

// Four walls round 240 by 180 with their room, whose floor is raised.
struct PictureRoom : rooms_test::WallPlan {
    PictureRoom()
    {
        loop({{0, 0}, {240, 0}, {240, 180}, {0, 180}});
        // The order matters: the walls must stand before the rooms are marked and rebuilt, and
        // only then can a room be found at a point inside them.
        floor->setRoomsDirty(1);
        floor->rebuildRooms(1, kVersionNewestForTests);
        inside = room::findAt(*floor, {120, 90});
    }
    // Null when no room was found at the middle of the walls, so tests assert it before use.
    room* inside = nullptr;
};

} // namespace

TEST(BillBoardEdit, APictureInARoomStandsOnItsFloorAndOneOutsideOnTheGround)
{
    UnitSystemGuard imperial(false);
    PictureRoom house;
    ASSERT_NE(house.inside, nullptr);
    // Lifts the room's floor off the terrain. If the two were level, the picture's base could not
    // tell which of them carried it.
    house.inside->setFloorElevation(house.inside->getFloorElevation() + 30.0);
    const double roomFloor = house.inside->getFloorElevation();
    auto* in = new BillBoard(&house.document);
    in->setPosition(Location2(120.0, 90.0));
    // 16 fine units, one plan unit above whatever the picture stands on.
    in->setElevation(16);
    house.floor->addBillboard(in);
    auto* out = new BillBoard(&house.document);
    out->setPosition(Location2(400.0, 90.0));
    out->setElevation(16);
    house.floor->addBillboard(out);
    EXPECT_NEAR(in->getBaseElevation(), roomFloor + 1.0, 1e-9);
    EXPECT_NEAR(out->getBaseElevation(), house.floor->getTerrainElevation(Location2(400.0, 90.0)) + 1.0, 1e-9);
    EXPECT_NE(roomFloor, house.floor->getTerrainElevation(Location2(120.0, 90.0)));
    // A room open to the floor below has no floor: the ground holds it.
    house.inside->setRoomType(int16_t(RoomType::kOpenBelow));
    // Nothing is rebuilt between the change of type and this line, so the base has to be worked
    // out from the room as it is now.
    EXPECT_NEAR(in->getBaseElevation(), house.floor->getTerrainElevation(Location2(120.0, 90.0)) + 1.0, 1e-9);
}

TEST(BillBoardEdit, OnlyPicturesWhoseFloorMovedSinceTheirFaceWasBuiltAreDrawnAgain)
{
    UnitSystemGuard imperial(false);
    PictureRoom house;
    ASSERT_NE(house.inside, nullptr);
    auto* in = new BillBoard(&house.document);
    in->setPosition(Location2(120.0, 90.0));
    house.floor->addBillboard(in);
    auto* out = new BillBoard(&house.document);
    out->setPosition(Location2(400.0, 90.0));
    house.floor->addBillboard(out);
    plan3D model(nullptr, nullptr);
    for (BillBoard* b : {in, out}) {
        // Building the faces notes the base they stand on; they are then marked valid by hand, so
        // that the ground check has something to withdraw.
        b->build3DFaces(model);
        b->setFacesValid(true);
    }
    // Nothing moved: both stay built.
    BillBoard::checkAllGroundChanges(*house.floor);
    EXPECT_TRUE(in->areFacesValid());
    EXPECT_TRUE(out->areFacesValid());
    // The room's floor rises: the picture in it is built again.
    house.inside->setFloorElevation(house.inside->getFloorElevation() + 12.0);
    BillBoard::checkAllGroundChanges(*house.floor);
    // Only the picture inside stands on the raised floor. The other rests on the terrain, which
    // did not move, and keeps its faces.
    EXPECT_FALSE(in->areFacesValid());
    EXPECT_TRUE(out->areFacesValid());
    // A picture whose faces are not built is left alone.
    house.inside->setFloorElevation(house.inside->getFloorElevation() + 12.0);
    in->checkGroundChange();
    EXPECT_FALSE(in->areFacesValid());
    // The pictures let go of their faces while the model is still alive: house was declared first
    // and so outlives it.
    for (BillBoard* b : {in, out}) {
        b->clearFaces();
    }
}

TEST(BillBoardEdit, TheSamePicturesOfAFloorAreCollectedInTheFloorOrInTheRoom)
{
    UnitSystemGuard imperial(false);
    PictureRoom house;
    ASSERT_NE(house.inside, nullptr);
    const auto picture = [&](const Location2& at, const char* path, int32_t height) {
        auto* b = new BillBoard(&house.document);
        b->setImagePath(path);
        b->setPosition(at);
        b->setHeight(height);
        house.floor->addBillboard(b);
        return b;
    };
    BillBoard* oakIn = picture({60.0, 90.0}, "trees/oak.png", 1920);
    BillBoard* oakIn2 = picture({180.0, 90.0}, "trees/oak.png", 1920);
    BillBoard* oakOut = picture({400.0, 90.0}, "trees/oak.png", 1920);
    // The last two pictures each differ in one point from the oaks sought, the first in its path
    // and the second in its height, and neither may be collected.
    picture({120.0, 60.0}, "trees/elm.png", 1920);
    picture({120.0, 120.0}, "trees/oak.png", 960);
    std::vector<BillBoard*> same;
    // False searches the whole floor, true only the room of the asking picture. The picture asking
    // is part of the result.
    oakIn->collectSameObjects(same, false);
    EXPECT_EQ(std::set<BillBoard*>(same.begin(), same.end()), (std::set<BillBoard*>{oakIn, oakIn2, oakOut}));
    // The set comparison above would hide a picture listed twice; the count shows it.
    EXPECT_EQ(same.size(), 3u);
    same.clear();
    oakIn->collectSameObjects(same, true);
    EXPECT_EQ(std::set<BillBoard*>(same.begin(), same.end()), (std::set<BillBoard*>{oakIn, oakIn2}));
    same.clear();
    oakOut->collectSameObjects(same, true);
    // This oak stands in no room, so narrowing the search to the room leaves only itself.
    EXPECT_EQ(same, (std::vector<BillBoard*>{oakOut}));
    // Off any floor there is nothing to collect.
    BillBoard loose(nullptr);
    same.clear();
    loose.collectSameObjects(same, false);
    EXPECT_TRUE(same.empty());
}

TEST(BillBoardEdit, APlacedLibraryPictureHandsItsBlockToTheDocument)
{
    UnitSystemGuard imperial(false);
    BlockFloor home;
    BillBoard library(nullptr);
    library.setPrivateSymbolBlock(std::unique_ptr<cadBlock>(benchBlock(nullptr)));
    // Places a copy and leaves the library's picture as it was. The result comes back as a more
    // general type, and the cast gives null if it is no billboard.
    auto* placed = dynamic_cast<BillBoard*>(placeBillboardAt(*home.floor, library, Location2(40.0, 50.0), false));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getPosition(), Location2(40.0, 50.0));
    EXPECT_EQ(placed->getPrivateSymbolBlock(), nullptr);
    ASSERT_NE(placed->getSymbolBlock(), nullptr);
    EXPECT_EQ(home.blockCount(), 1);
    EXPECT_EQ(home.floor->getBillboards(), (std::vector<BillBoard*>{placed}));
    // The library's own picture keeps its block.
    EXPECT_NE(library.getPrivateSymbolBlock(), nullptr);
    // Placed again, the same block serves.
    auto* second = dynamic_cast<BillBoard*>(placeBillboardAt(*home.floor, library, Location2(90.0, 50.0), false));
    ASSERT_NE(second, nullptr);
    // The same index means that the block in the document was found again by content instead of
    // being added twice.
    EXPECT_EQ(second->getSymbolIndex(), placed->getSymbolIndex());
    EXPECT_EQ(home.blockCount(), 1);
}
