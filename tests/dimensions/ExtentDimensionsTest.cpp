// Extent dimensions of a selected wall: the walls that bound it, and the
// transient line from one to the other with the wall's own marks flagged.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dimensions/ExtentDimensions.h"
#include "dimensions/dimenLine.h"
#include "rooms/WallPlanFixture.h"
#include "shell/TovelView.h"

namespace {

struct ExtentScene : rooms_test::WallPlan {
    ExtentScene()
    {
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setViewType(1);
        view.setPickTolerance(0.5);
    }
    const lobject* markedObject(const dimenMark& mark) const
    {
        return mark.object != nullptr ? mark.object : mark.getAttachedObject();
    }
    TovelView view;
};

} // namespace

TEST(ExtentDimensions, TheBoundingWallsAreTheNearestParallelOnesOnEitherSide)
{
    ExtentScene scene;
    Wall* object = scene.wall({0, 0}, {240, 0});
    scene.wall({0, 120}, {240, 120});
    scene.wall({0, 200}, {240, 200});
    Wall* below = scene.wall({0, -150}, {240, -150});
    // Across the wall's direction the walls to its left (above) are on the
    // negative side, those to its right on the positive side.
    Location2 negative;
    Location2 positive;
    ExtentDimensions::findBoundingWalls({100, 0}, Vector2(1.0, 0.0, 1.0), scene.view, object, negative, positive);
    EXPECT_NEAR(negative.y, 120.0, 1e-9);
    EXPECT_NEAR(negative.x, 100.0, 1e-9);
    EXPECT_NEAR(positive.y, -150.0, 1e-9);
    // Without a wall on one side, that side ends at the anchor.
    below->setNoLocate(true);
    ExtentDimensions::findBoundingWalls({100, 0}, Vector2(1.0, 0.0, 1.0), scene.view, object, negative, positive);
    EXPECT_NEAR(negative.y, 120.0, 1e-9);
    EXPECT_NEAR(positive.y, 0.0, 1e-9) << "a wall that is not located served beside a located one";
}

TEST(ExtentDimensions, AWallNotLocatedServesOnlyWhenNoOtherDoes)
{
    ExtentScene scene;
    Wall* object = scene.wall({0, 0}, {240, 0});
    Wall* above = scene.wall({0, 120}, {240, 120});
    above->setNoLocate(true);
    Location2 negative;
    Location2 positive;
    ExtentDimensions::findBoundingWalls({100, 0}, Vector2(1.0, 0.0, 1.0), scene.view, object, negative, positive);
    EXPECT_NEAR(negative.y, 120.0, 1e-9);
    EXPECT_NEAR(positive.y, 0.0, 1e-9);
}

TEST(ExtentDimensions, AWallBetweenTwoParallelWallsShowsOneLineFromTheOneToTheOtherWithItsMarksFlagged)
{
    ExtentScene scene;
    Wall* object = scene.wall({0, 0}, {240, 0});
    Wall* above = scene.wall({0, 120}, {240, 120});
    Wall* below = scene.wall({0, -150}, {240, -150});
    // Walls beyond the bounding ones are crossed too, and left out.
    Wall* farAbove = scene.wall({0, 200}, {240, 200});
    Wall* farBelow = scene.wall({0, -300}, {240, -300});
    std::vector<dimenLine*> lines;
    ASSERT_TRUE(ExtentDimensions::createExtentDimension(scene.view, {100, 0}, Vector2(1.0, 0.0, 1.0), *object,
                                                        lines, 48.0));
    ASSERT_EQ(lines.size(), 1u);
    const dimenLine& line = *lines[0];
    EXPECT_EQ(line.getDimensionKind(), dimenLine::kDimenTransientA);
    const std::vector<dimenMark>& marks = line.getMarks();
    ASSERT_GE(marks.size(), 3u);
    const lobject* first = scene.markedObject(marks.front());
    const lobject* last = scene.markedObject(marks.back());
    EXPECT_TRUE((first == below && last == above) || (first == above && last == below))
        << "the line does not run from one bounding wall to the other";
    int flagged = 0;
    for (const dimenMark& mark : marks) {
        EXPECT_NE(scene.markedObject(mark), farAbove);
        EXPECT_NE(scene.markedObject(mark), farBelow);
        const bool own = scene.markedObject(mark) == object;
        EXPECT_EQ(mark.mScratchFlag != 0, own);
        flagged += own ? 1 : 0;
    }
    EXPECT_GE(flagged, 1);
    std::erase(scene.floor->getDimensionList(), lines[0]);
    delete lines[0];
}
