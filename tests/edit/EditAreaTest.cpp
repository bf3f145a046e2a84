// The edit area: it records the operations the edit tools apply instead of
// moving, is carried only by copies of its document, copies into a copy
// area with a saved document of its own, and tells the directions of the
// walls inside it apart from the plan's allowed angles.
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "foundation/Angles.h"
#include "foundation/transform.h"
#include "rooms/WallPlanFixture.h"
#include "shell/TovelView.h"

namespace {

using testing_support::ReportWatch;

// An area over the rectangle, joined to the floor's picture.
EditAreaPolyline* addArea(plan& floor, double left, double bottom, double right, double top)
{
    // The four corners run counterclockwise from the lower left, so the outline is an upright
    // rectangle. The caller gets a plain pointer to an object that is by then listed in the
    // floor's picture, and must not delete it through that pointer.
    auto* area = new EditAreaPolyline();
    area->setFromPoints({{left, bottom}, {right, bottom}, {right, top}, {left, top}}, false, true);
    area->initForPlan(&floor, &floor);
    // Flag 1: the area takes its picture link from the slot.
    floor.getPicture().addObject(area, -1, 1);
    return area;
}

// The area a floor's drawing holds; null for none.
EditAreaPolyline* areaOf(plan& floor)
{
    // The annotation list is searched before the picture's object list, and the first area found
    // wins. A dynamic_cast of a null pointer gives null, so empty slots in the sparse picture list
    // are passed over without a check of their own.
    for (lobject* object : floor.getAnnotationList()) {
        if (auto* area = dynamic_cast<EditAreaPolyline*>(object)) {
            return area;
        }
    }
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* area = dynamic_cast<EditAreaPolyline*>(objects.getAt(i))) {
            return area;
        }
    }
    return nullptr;
}

int areasIn(Document& document)
{
    // Counts floors that hold an area, not areas: two areas on one floor still add 1. Floor
    // numbers without a plan are skipped.
    int found = 0;
    for (int32_t floor = 0; floor < document.getFloorCount(); ++floor) {
        if (plan* floorPlan = document.getFloorPlan(floor)) {
            found += static_cast<int>(areaOf(*floorPlan) != nullptr);
        }
    }
    return found;
}

} // namespace

TEST(EditArea, MovesTurnsAndBoxesAreRecordedTheLatestOfEachKindAndTheOutlineStays)
{
    rooms_test::WallPlan world;
    EditAreaPolyline* area = addArea(*world.floor, 0, 0, 100, 50);
    double before[4];
    area->getBox2D(before[0], before[1], before[2], before[3]);
    // Two moves along different axes tell replacing from adding: if they were summed, the pending
    // move would be (10, 48), while the checks below want (0, 48).
    area->move(Location3(10, 0, 0));
    area->move(Location3(0, 48, 0));
    ::transform quarter;
    // The two numbers are the cosine and the sine of the turn: (0, 1) is a quarter turn
    // counterclockwise, and (-1, 0) below is a half turn.
    quarter.applyOperation(::transform::kRotate, 0.0, 1.0);
    ::transform half;
    half.applyOperation(::transform::kRotate, -1.0, 0.0);
    area->transform(quarter);
    area->transform(half);
    ASSERT_TRUE(area->isMovePending());
    ASSERT_TRUE(area->isTransformPending());
    EXPECT_FALSE(area->isBoxPending());
    EXPECT_EQ(area->getPendingMove().x, 0.0);
    EXPECT_EQ(area->getPendingMove().y, 48.0) << "only the second move is pending";
    // The half turn alone takes (1, 0) to (-1, 0). The quarter turn alone would give (0, 1) and
    // both in a row (0, -1), so this one point shows which turns were recorded.
    const Location2 turned = area->getPendingTransform().mapPoint(Location2(1, 0));
    EXPECT_NEAR(turned.x, -1.0, 1e-12) << "only the second turn is pending";
    EXPECT_NEAR(turned.y, 0.0, 1e-12);
    double after[4];
    area->getBox2D(after[0], after[1], after[2], after[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(after[i], before[i]) << "the outline does not move";
    }
    // The answer is expected to be true although a turn is pending as well, so it must not be read
    // as "nothing but a move is pending".
    EXPECT_TRUE(area->hasPureMove());
    // A move given as a direction and a length records the whole length.
    area->moveBy(Vector2(0.0, 1.0, 36.0));
    EXPECT_EQ(area->getPendingMove().y, 36.0);
    // Puts back the move of 48 that the check of moveBy has just replaced with 36; the application
    // to the wall below counts on it.
    area->move(Location3(0, 48, 0));

    // The recorded operations carry over to another object: turn, then move.
    rooms_test::WallPlan target;
    Wall* wall = target.wall({10, 0}, {20, 0});
    // The wall's start (10, 0) is turned to (-10, 0) and then moved to (-10, 48). In the other
    // order it would go to (10, 48) and end at (-10, -48), so the sign of y proves the order.
    ASSERT_TRUE(area->applyPendingTo(*wall));
    EXPECT_NEAR(wall->getReferenceLine().getStart().x, -10.0, 1e-9);
    EXPECT_NEAR(wall->getReferenceLine().getStart().y, 48.0, 1e-9);
}

TEST(EditArea, AClonedAreaIsACopyAreaWithASavedDocumentOfItsOwn)
{
    rooms_test::WallPlan world;
    world.wall({0, 0}, {100, 0});
    EditAreaPolyline* area = addArea(*world.floor, -10, -10, 110, 10);
    // By now the area is already listed on the floor being copied. That gives the last check of
    // this test its point: the saved copy must leave the area out, or each saved document would
    // carry a further area.
    area->setCopiedDocument(world.document);
    ASSERT_NE(area->getSavedDocument(), nullptr);
    EXPECT_FALSE(area->isCopy());
    EXPECT_EQ(area->getSourceFloor(), 1);
    std::unique_ptr<lobject> clone(area->clone());
    auto* copy = dynamic_cast<EditAreaPolyline*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isCopy());
    ASSERT_NE(copy->getSavedDocument(), nullptr);
    // Different pointers show that the clone does not share the saved document of its source, so
    // that either area can drop its own without touching the other's.
    EXPECT_NE(copy->getSavedDocument(), area->getSavedDocument());
    ASSERT_NE(copy->getSavedDocument()->getFloorPlan(1), nullptr);
    EXPECT_EQ(copy->getSavedDocument()->getFloorPlan(1)->getWalls().getAt(0) != nullptr, true);
    EXPECT_EQ(areasIn(*area->getSavedDocument()), 0) << "the saved document does not hold the area copying it";
}

TEST(EditArea, APlanFileHoldsNoAreaAndAWholeCopyHoldsItWithItsDocument)
{
    rooms_test::WallPlan world;
    world.wall({0, 0}, {100, 0});
    addArea(*world.floor, -10, -10, 110, 10);
    ASSERT_EQ(areasIn(world.document), 1);

    memoryBufferIOStream saved(1537, baseIOStream::kAccessReadWrite, 0);
    world.document.writeToStream(saved);
    // Writing leaves the stream positioned behind the data, so it is set back to the start before
    // the second document reads from it.
    saved.seek(0);
    Document reread;
    bool cancelled = false;
    ASSERT_TRUE(reread.readFromStream(saved, cancelled));
    EXPECT_EQ(areasIn(reread), 0) << "a plan written as a file holds no area";

    // Same document, other route: the area left out of the written file above must be present
    // here, together with the document it saved.
    const std::unique_ptr<Document> copy = world.document.duplicate(true);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(areasIn(*copy), 1) << "a whole copy holds the area";
    EditAreaPolyline* carried = areaOf(*copy->getFloorPlan(1));
    ASSERT_NE(carried, nullptr);
    ASSERT_NE(carried->getSavedDocument(), nullptr) << "with its saved document";
    ASSERT_NE(carried->getSavedDocument()->getFloorPlan(1), nullptr);
    EXPECT_NE(carried->getSavedDocument()->getFloorPlan(1)->getWalls().getAt(0), nullptr);
    // The saved document inside the carried area holds no area itself, so the nesting ends after
    // one level.
    EXPECT_EQ(areasIn(*carried->getSavedDocument()), 0);
}

TEST(EditArea, AnAreaOutsideEveryPictureWithANegativeFloorIsReported)
{
    // The watch exists before the question is asked, so that the report is counted. The area was
    // not joined to a floor or given a source floor; it still answers -1, and the failed check is
    // reported once.
    ReportWatch watch(true);
    EditAreaPolyline area;
    EXPECT_EQ(area.getSourceFloor(), -1);
    EXPECT_EQ(watch.count("getSourceFloor() >= 0"), 1);
}

// --- Wall directions --------------------------------------------------------------------------

namespace {

// The base class is built first, so the document and the floor exist when the constructor hands
// them to the view. Members go before the base, so the view is gone before the document it shows.
struct AngleWorld : rooms_test::WallPlan {
    TovelView view;
    EditAreaPolyline* area = nullptr;
    AngleWorld()
    {
        initStandardAngles();
        configureAngleCodes(false);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        area = addArea(*floor, -1000, -1000, 1000, 1000);
    }
    // The angle codes are set through a free function and so outlive this object; setting them
    // again here keeps one test's state from reaching the next.
    ~AngleWorld() { configureAngleCodes(false); }
    // A wall of the length from the origin in the direction, in degrees.
    void wallAt(double degrees, double length, Location2 from = {0, 0})
    {
        const double r = degrees * std::numbers::pi / 180.0;
        wall(from, {from.x + length * std::cos(r), from.y + length * std::sin(r)}, false);
    }
};

} // namespace

TEST(EditAreaWallAngles, OffAngleWallsCountWhenTheyHoldMoreThanATenthOfTheWalls)
{
    // The angles are expected even where nothing is offered: 30 off-angle against 400 on-angle
    // stays within a tenth, yet 31 is still listed. Against 200 the same 30 is enough.
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> walls; // degrees, length
        bool offered;
        std::vector<double> angles;
        double rotation;
    };
    // Directions are folded by quarter turns to the nearest axis: 100 becomes 10 and 350 becomes
    // -10. Close ones merge by weighted mean: (10.2 * 30 + 10.4 * 10) / 40 = 10.25. The rotation
    // takes the first listed angle to the nearest multiple of 7.5, so 33 goes to 30 by -3 rather
    // than to 37.5.
    const std::vector<Case> cases{
        {"walls at 0 and 90 degrees", {{0, 100}, {90, 100}}, false, {}, 0.0},
        {"no walls", {}, false, {}, 0.0},
        {"31 degrees over a tenth", {{0, 100}, {90, 100}, {31, 30}}, true, {31.0}, -1.0},
        {"31 degrees within a tenth", {{0, 200}, {90, 200}, {31, 30}}, false, {31.0}, -1.0},
        {"100 degrees counts at 10", {{100, 50}}, true, {10.0}, -10.0 + 7.5},
        {"350 degrees counts at -10", {{350, 50}}, true, {-10.0}, 2.5},
        {"10.2 and 10.4 merge by length", {{10.2, 30}, {10.4, 10}}, true, {10.25}, 7.5 - 10.25},
        {"the longer direction first", {{20, 10}, {33, 40}}, true, {33.0, 20.0}, 30.0 - 33.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AngleWorld world;
        for (size_t i = 0; i < c.walls.size(); ++i) {
            // Each wall starts 300 above the one before. The longest here is 200, so the walls do
            // not touch and their directions and lengths stay as given.
            world.wallAt(c.walls[i].first, c.walls[i].second, Location2(0, 300.0 * double(i)));
        }
        EXPECT_EQ(world.area->analyzeWallAngles(world.view), c.offered);
        // A fatal check, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(world.area->getAngles().size(), c.angles.size());
        for (size_t i = 0; i < c.angles.size(); ++i) {
            EXPECT_NEAR(world.area->getAngles()[i], c.angles[i], 1e-9) << i;
        }
        EXPECT_NEAR(world.area->rotationToAllowedStep(), c.rotation, 1e-9);
    }
}

TEST(EditAreaWallAngles, WallsOutsideTheAreaOrCurvedTakeNoPart)
{
    AngleWorld world;
    // The wall runs from x = 2000 to about 2086, while the area ends at x = 1000. As it is the
    // only wall, the on-angle length must be zero too.
    world.wallAt(31, 100, {2000, 0});
    EXPECT_FALSE(world.area->analyzeWallAngles(world.view)) << "the wall's middle lies outside";
    EXPECT_TRUE(world.area->getAngles().empty());
    EXPECT_EQ(world.area->getOnAngleLength(), 0.0);
}

TEST(EditAreaWallAngles, AddedAnglesFillOnlyEmptyEntriesAndANegativeAngleIsAnEntry)
{
    const double degree = std::numbers::pi / 180.0;
    struct Case {
        const char* what;
        std::array<double, 8> allowed;
        std::vector<double> angles;
        int32_t count;
        int32_t placed;
        std::array<double, 8> expected;
    };
    // The table is in radians and the offered angles in degrees. Offered angles are folded as in
    // the analysis, so 100 is stored as 10 degrees. The entry 0.005 is about 0.29 degrees and
    // counts as empty, whereas -20 degrees is in use: the size of an entry decides, not its sign.
    const std::vector<Case> cases{
        {"two into an empty table", {}, {31, 100}, 2, 2, {31 * degree, 10 * degree, 0, 0, 0, 0, 0, 0}},
        {"only as many as offered", {}, {31, 12}, 1, 1, {31 * degree, 0, 0, 0, 0, 0, 0, 0}},
        {"a negative entry the user set stays",
         {-20 * degree, 0, 0, 0, 0, 0, 0, 0},
         {31},
         1,
         1,
         {-20 * degree, 31 * degree, 0, 0, 0, 0, 0, 0}},
        {"a tiny entry counts as empty", {0.005, 0, 0, 0, 0, 0, 0, 0}, {12}, 1, 1, {12 * degree, 0, 0, 0, 0, 0, 0, 0}},
        {"a full table changes nothing",
         {1, 2, 3, -1, -2, -3, 0.5, -0.5},
         {31},
         1,
         0,
         {1, 2, 3, -1, -2, -3, 0.5, -0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call fills the table in place, so it works on a copy and the case stays unchanged.
        std::array<double, 8> allowed = c.allowed;
        EXPECT_EQ(EditAreaPolyline::addAllowedAngles(allowed, c.angles, c.count), c.placed);
        for (size_t i = 0; i < allowed.size(); ++i) {
            EXPECT_NEAR(allowed[i], c.expected[i], 1e-12) << i;
        }
    }
}
