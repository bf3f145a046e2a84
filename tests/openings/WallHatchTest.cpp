// Wall hatches: made in the stretch the wall's other hatches leave free,
// taking in a neighbour they are dragged onto, trimmed to the wall, never
// picked inside another opening, their fill as generic properties, and
// drawn as the wall's fill between their ends (pixels on an off-screen
// bitmap).
#include <cmath>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/FindInfo.h"
#include "openings/nwindow.h"
#include "openings/whatch.h"
#include "wall/Wall.h"

using namespace draw_test;

namespace {

// Builds a one-floor document with a straight 120 long wall and runs each hatch test on it, so
// positions along the wall equal x. Tests put hatches in at chosen ends or let the constructor
// find the free stretch, then check the ends worked out from centre and width. The same wall
// serves the jamb dragging, picking and fill property tests. The drawing test at the end builds
// its own wall instead, since it needs one lying inside the bitmap.
struct HatchWall : ::testing::Test {
    HatchWall()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        auto made = std::make_unique<plan>(&document);
        // The plain pointer is taken before the move, because `made` is empty once the document
        // owns the plan.
        floor = made.get();
        document.setFloorPlan(1, std::move(made));
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    }
    // A hatch over [from, to] in the wall.
    whatch* hatchOver(double from, double to)
    {
        // A hatch is stored as a centre and a width, so ends 10 and 30 become width 20 at position
        // 20. Nothing here fits it to its neighbours; the caller must pick ends that suit the
        // test.
        auto* made = new whatch(&document);
        made->setWall(wall);
        made->changeWidth(to - from);
        made->moveAlongWall((from + to) / 2.0);
        wall->addOpening(made, 0, false);
        return made;
    }
    whatch* newHatchAt(double position)
    {
        // The constructor settles width and position itself, from the hatches already in the wall,
        // so those must be added first.
        auto* made = new whatch(&document, wall, position);
        wall->addOpening(made, 0, false);
        return made;
    }
    static double startOf(const opening& o) { return o.getPositionAlong() - o.getWidth() / 2.0; }
    static double endOf(const opening& o) { return o.getPositionAlong() + o.getWidth() / 2.0; }
    // Compares addresses without following the pointer, so it can be asked about a hatch that has
    // already left the wall.
    bool listed(const lobject* object) const
    {
        for (const lobject* o : wall->getOpeningList()) {
            if (o == object) {
                return true;
            }
        }
        return false;
    }

    // The two guards stand before the document, so they are set up before it is built and outlive
    // it.
    testing_support::PickDistanceGuard pick;
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

} // namespace

// The gap is 6 on each side: hatches ending at 30 and starting at 90 leave 36 to 84. The position
// passed in picks the stretch and is then replaced by its middle, so 50 becomes 60, as 25 does on
// the empty wall.
TEST_F(HatchWall, ANewHatchFillsTheStretchTheOtherHatchesLeaveLessTheirGap)
{
    whatch* whole = newHatchAt(25.0);
    EXPECT_DOUBLE_EQ(startOf(*whole), 0.0);
    EXPECT_DOUBLE_EQ(endOf(*whole), 120.0);
    EXPECT_DOUBLE_EQ(whole->getPositionAlong(), 60.0);
    EXPECT_EQ(whole->getFill().getPattern(), whatch::kNewHatchFill);
    for (int n = 0; n < opening::kTrimSizeCount; ++n) {
        EXPECT_EQ(whole->getTrimSize(n), 0) << n;
    }
    // The full-width hatch has to go first, or it would leave no free stretch for the second half.
    whole->deleteFromPlan();

    hatchOver(0.0, 30.0);
    hatchOver(90.0, 120.0);
    whatch* between = newHatchAt(50.0);
    EXPECT_DOUBLE_EQ(startOf(*between), 36.0);
    EXPECT_DOUBLE_EQ(endOf(*between), 84.0);
    EXPECT_DOUBLE_EQ(between->getPositionAlong(), 60.0);
}

TEST_F(HatchWall, AStretchOfHalfAFootOrLessLeavesTheNewHatchWithoutWidthWhereItWasMade)
{
    // Hatches end at 30 and start at 42.012 (6.012 free after the gaps) or
    // at 42.1 (6.1 free).
    struct Case {
        // Where the free stretch ends, gap already taken off; the neighbour itself starts 6
        // further on, at 48.012 or 48.1.
        double nextStart;
        bool filled;
    };
    for (const Case c : {Case{42.012, false}, Case{42.1, true}}) {
        SCOPED_TRACE(c.nextStart);
        whatch* before = hatchOver(0.0, 30.0);
        whatch* after = hatchOver(c.nextStart + 6.0, 120.0);
        whatch* made = new whatch(&document, wall, 38.0);
        if (c.filled) {
            // With 42.1 the stretch runs from 36 to 42.1, giving a width of 6.1 centred on 39.05.
            EXPECT_NEAR(made->getWidth(), c.nextStart - 36.0, 1e-9);
            EXPECT_NEAR(made->getPositionAlong(), (36.0 + c.nextStart) / 2.0, 1e-9);
        } else {
            // The refused hatch keeps a tiny width and the position it was given, 38, rather than
            // the middle of the stretch.
            EXPECT_DOUBLE_EQ(made->getWidth(), 2.0 * gFineIncrement);
            EXPECT_DOUBLE_EQ(made->getPositionAlong(), 38.0);
        }
        // This hatch was never added to the wall, so the test frees it; the other two are in the
        // wall and leave through the plan, clearing it for the next case.
        delete made;
        before->deleteFromPlan();
        after->deleteFromPlan();
    }
}

TEST_F(HatchWall, AJambDraggedOntoANeighbourTakesItInAndPastTheWallIsTrimmed)
{
    whatch* left = hatchOver(10.0, 30.0);
    // Dragging 25 moves the end from 60 to 85, past the right hatch's start at 80, so the merged
    // hatch ends where the right one did, at 100.
    whatch* middle = hatchOver(40.0, 60.0);
    whatch* right = hatchOver(80.0, 100.0);
    // The end jamb dragged 25 out reaches into the right hatch: it takes the
    // right hatch's stretch, and the right hatch leaves the wall.
    EXPECT_EQ(middle->offsetEdge(opening::kEndJambHandle, 25.0), 1);
    EXPECT_TRUE(listed(middle));
    EXPECT_FALSE(listed(right));
    EXPECT_TRUE(listed(left));
    EXPECT_DOUBLE_EQ(startOf(*middle), 40.0);
    EXPECT_DOUBLE_EQ(endOf(*middle), 100.0);
    // Dragged short of the left hatch, nothing is taken in.
    EXPECT_EQ(middle->offsetEdge(opening::kStartJambHandle, 5.0), 1);
    EXPECT_TRUE(listed(left));
    EXPECT_DOUBLE_EQ(startOf(*middle), 35.0);

    // Past the wall's start with no hatch before it: trimmed to 0.
    left->moveAlongWall(5.0);
    EXPECT_FALSE(left->mergeWithNeighbours());
    EXPECT_DOUBLE_EQ(startOf(*left), 0.0);
    EXPECT_DOUBLE_EQ(endOf(*left), 15.0);
    // Past the end with none after it: trimmed to the wall's length.
    middle->moveAlongWall(middle->getPositionAlong() + 40.0);
    EXPECT_FALSE(middle->mergeWithNeighbours());
    EXPECT_DOUBLE_EQ(endOf(*middle), 120.0);
    EXPECT_DOUBLE_EQ(startOf(*middle), 75.0);
    // Over its previous neighbour: the left one goes, its start is kept.
    middle->changeWidth(110.0);
    middle->moveAlongWall(65.0);
    EXPECT_TRUE(middle->mergeWithNeighbours());
    EXPECT_FALSE(listed(left));
    EXPECT_DOUBLE_EQ(startOf(*middle), 0.0);
    EXPECT_DOUBLE_EQ(endOf(*middle), 120.0);
}

// The window covers 65 to 95, so 70 and 90 fall in it while 30 and 100 meet the hatch alone.
TEST_F(HatchWall, APickInsideAnotherOpeningOfTheWallIsNeverTheHatchs)
{
    whatch* hatch = hatchOver(0.0, 120.0);
    auto* window = new nwindow(&document);
    window->setWall(wall);
    window->setWidth(30.0);
    window->moveAlongWall(80.0);
    wall->addOpening(window, 0, false);
    struct Case {
        double x;
        bool hit;
    };
    for (const Case c : {Case{30.0, true}, Case{70.0, false}, Case{90.0, false}, Case{100.0, true}}) {
        SCOPED_TRACE(c.x);
        FindInfo info(1.0);
        info.mPoint = Location2(c.x, 0.0);
        FindInfoResult result(hatch);
        hatch->findHit(info, result);
        if (c.hit) {
            EXPECT_LE(result.mDistance, 0.0);
        } else {
            // A miss leaves the distance as a freshly made result has it, so that is the value
            // compared with.
            EXPECT_EQ(result.mDistance, FindInfoResult(nullptr).mDistance);
        }
    }
}

// Properties 0 to 3 are pattern, spacing, angle and colour, in that order. The first three travel
// as whole numbers and the last as a colour, which is why it is read back outside the loop.
TEST_F(HatchWall, TheFourFillPropertiesAreReadSetAndCopiedOnlyBetweenHatches)
{
    whatch* hatch = hatchOver(0.0, 60.0);
    whatch* other = hatchOver(70.0, 120.0);
    GenProp value;
    value.setLong(7);
    hatch->setGenericPropertyValue(0, value);
    value.setLong(24);
    hatch->setGenericPropertyValue(1, value);
    value.setLong(300);
    hatch->setGenericPropertyValue(2, value);
    value.setColor(rgbColor(1, 2, 3));
    hatch->setGenericPropertyValue(3, value);
    EXPECT_EQ(hatch->getFill().getPattern(), 7);
    EXPECT_EQ(hatch->getFill().getSpacing(), 24);
    EXPECT_EQ(hatch->getFill().getAngle(), 300);
    EXPECT_EQ(hatch->getFill().getStoredColor().colour, rgbColor(1, 2, 3));
    // Setting a colour through the property also stops the fill from taking its layer's colour.
    EXPECT_FALSE(hatch->getFill().getStoredColor().isByLayer());
    for (int32_t n = 0; n < 3; ++n) {
        hatch->getGenericPropertyValue(n, value);
        EXPECT_EQ(value.getLong(), (std::array<int32_t, 3>{7, 24, 300}[size_t(n)])) << n;
    }
    hatch->getGenericPropertyValue(3, value);
    EXPECT_EQ(value.getColor(), rgbColor(1, 2, 3));
    {
        // Index 4 is one past the last property: the read and the write each raise one report,
        // hence two.
        const testing_support::ReportWatch watch;
        hatch->getGenericPropertyValue(4, value);
        hatch->setGenericPropertyValue(4, value);
        EXPECT_EQ(watch.count("false"), 2);
    }
    GenPropList selection(nullptr);
    for (int n = 0; n < 4; ++n) {
        selection.append("p");
        // All entries share one name, so they are ticked by index.
        selection.setChecked(size_t(n), true);
    }
    auto window = std::make_unique<nwindow>(&document);
    // The refused copy comes first, while the fills still differ; the later equality then comes
    // from the hatch copy.
    EXPECT_FALSE(other->copyGenericProperties(selection, window.get()));
    EXPECT_TRUE(other->copyGenericProperties(selection, hatch));
    EXPECT_TRUE(other->getFill() == hatch->getFill());
}

TEST(HatchDrawing, TheWallIsFilledBetweenTheHatchsEndsAndNowhereElse)
{
    Scene scene(200, 120);
    UnitSystemGuard units{false};
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    scene.context.setTransform(devTrans());
    // A wall across the bitmap at row 60, faces at rows 48 and 72.
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(20, 60), Location2(180, 60)), {}, {}, 24.0, floor, 8);
    wall->initForPlan(floor, floor);
    floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    auto* hatch = new whatch(&document);
    hatch->setWall(wall);
    hatch->changeWidth(60.0);
    // The wall starts at column 20, so a centre 70 along it lies at column 90, and the width of 60
    // gives columns 60 to 120.
    hatch->moveAlongWall(70.0);
    wall->addOpening(hatch, 0, false);
    fillStyle solid;
    solid.setPattern(1);
    solid.setColor(byLayerColor(rgbColor(0, 0, 255), false));
    hatch->setFill(solid);
    LayerID layer = 0;
    hatch->getTypeLayerId(layer);
    // The hatch's layer is switched on before drawing, as a hidden layer paints nothing.
    scene.context.setLayerDisplayed(layer, true);
    hatch->drawObject(scene.context);
    // Blue from column 60 to 120 between the faces, nothing beyond.
    for (int32_t x = 62; x <= 118; x += 4) {
        for (int32_t y = 50; y <= 70; y += 4) {
            EXPECT_EQ(scene.target.at(x, y), rgb(0, 0, 255)) << x << "," << y;
        }
    }
    for (const auto& [x, y] : scene.target.painted()) {
        EXPECT_TRUE(x >= 59 && x <= 121 && y >= 47 && y <= 73) << x << "," << y;
    }
    // The layer hidden, nothing is drawn.
    Scene hidden(200, 120);
    hidden.context.setTransform(devTrans());
    hidden.context.setLayerDisplayed(layer, false);
    hatch->drawObject(hidden.context);
    EXPECT_TRUE(hidden.target.painted().empty());
}
