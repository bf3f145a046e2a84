// Extent dimensions of a selected wall: the walls that bound it, and the
// transient line from one to the other with the wall's own marks flagged.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dimensions/ExtentDimensions.h"
#include "dimensions/TempDimenDefaults.h"
#include "dimensions/dimenLine.h"
#include "foundation/Units.h"
#include "openings/nwindow.h"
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
                                                        lines, 48.0, scene.view.getDisplayOptions()));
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

namespace {

bool optionIn(const ExtentDimensions::OptionWords& words, int option)
{
    return ((words[static_cast<size_t>(option / 32)] >> (option % 32)) & 1u) != 0;
}

ExtentDimensions::OptionWords withOptions(std::initializer_list<int> options)
{
    ExtentDimensions::OptionWords words{};
    for (const int option : options) {
        words[static_cast<size_t>(option / 32)] |= uint32_t(1) << (option % 32);
    }
    return words;
}

} // namespace

TEST(ExtentDimensions, TheFamiliesWordsFollowTheTemporaryDimensionSettings)
{
    ExtentScene scene;
    // Boxes, electricals and CAD points on, and every face option: the
    // families clear them unless the settings ask for them.
    scene.floor->setDisplayOptions(withOptions({4, 5, 10, 11, 12, 13, 14, 19, 31, 70}));
    struct Case {
        uint8_t centre;
        uint8_t wallFace;
        int32_t wallMode;
        uint8_t openingFace;
        int32_t openingMode;
        std::vector<int> wallOn;
        std::vector<int> openingOn;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 0, 2, {11, 19, 70}, {6, 11, 19, 70}},
        {0, 1, 0, 1, 1, {11, 12, 70}, {6, 11, 12, 31, 70}},
        {0, 0, 1, 0, 0, {11, 19, 70}, {6, 11, 70}},
        {1, 0, 1, 0, 2, {70}, {6, 70}},
        {1, 1, 1, 1, 1, {12, 70}, {6, 12, 70}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        TempDimenDefaults settings;
        settings.mCentreSwitch = cases[c].centre;
        settings.mWallFaceSwitch = cases[c].wallFace;
        settings.mWallFacesMode = cases[c].wallMode;
        settings.mOpeningFaceSwitch = cases[c].openingFace;
        settings.mOpeningFacesMode = cases[c].openingMode;
        const ExtentDimensions::OptionWords wall = ExtentDimensions::wallOptionWords(scene.view, settings);
        const ExtentDimensions::OptionWords opening = ExtentDimensions::openingOptionWords(scene.view, settings);
        for (int option = 0; option < 128; ++option) {
            const auto& wallOn = cases[c].wallOn;
            const auto& openingOn = cases[c].openingOn;
            EXPECT_EQ(optionIn(wall, option), std::find(wallOn.begin(), wallOn.end(), option) != wallOn.end())
                << "case " << c << ", wall option " << option;
            EXPECT_EQ(optionIn(opening, option),
                      std::find(openingOn.begin(), openingOn.end(), option) != openingOn.end())
                << "case " << c << ", opening option " << option;
        }
    }
    // An opening option already on is not joined by 6.
    scene.floor->setDisplayOptions(withOptions({17}));
    const ExtentDimensions::OptionWords opening = ExtentDimensions::openingOptionWords(scene.view, TempDimenDefaults());
    EXPECT_FALSE(optionIn(opening, 6));
    EXPECT_TRUE(optionIn(opening, 17));
}

TEST(ExtentDimensions, TheOptionScopeGivesTheViewItsOwnOptionsBackOnEveryWayOut)
{
    ExtentScene scene;
    const ExtentDimensions::OptionWords own = withOptions({8, 40, 100});
    scene.floor->setDisplayOptions(own);
    {
        const ExtentDimensions::ScopedDisplayOptions scope(scene.view, withOptions({19}));
        EXPECT_EQ(scene.view.getDisplayOptions(), withOptions({19}));
    }
    EXPECT_EQ(scene.view.getDisplayOptions(), own);
    try {
        const ExtentDimensions::ScopedDisplayOptions scope(scene.view, withOptions({3}));
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(scene.view.getDisplayOptions(), own);
}

namespace {

// A 480 by 360 house of walls 6 thick with a window in its front wall, 200
// along it.
struct HouseWithWindow : ExtentScene {
    HouseWithWindow()
    {
        walls = loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
        window = new nwindow(&document);
        window->setWidth(36.0);
        window->setWall(walls[0]);
        window->moveAlongWall(200.0);
        walls[0]->attachOpening(window);
    }
    // The window's extent line as a selection shows it, under the settings.
    std::unique_ptr<dimenLine> windowLine(const TempDimenDefaults& settings)
    {
        std::vector<dimenLine*> lines;
        const bool made = ExtentDimensions::createExtentDimension(
            view, {200, 0}, Vector2(0.0, -1.0, 1.0), *window, lines, 30.0 * gRoundUnitsPerInch,
            ExtentDimensions::openingOptionWords(view, settings));
        EXPECT_EQ(made, lines.size() == 1);
        return std::unique_ptr<dimenLine>(lines.empty() ? nullptr : lines.front());
    }
    std::vector<Wall*> walls;
    nwindow* window = nullptr;
};

} // namespace

TEST(ExtentDimensions, AnOpeningsLineRunsAlongItsWallBetweenTheFacesOfTheWallsThatBoundIt)
{
    HouseWithWindow house;
    const ExtentDimensions::OptionWords before = house.view.getDisplayOptions();
    const std::unique_ptr<dimenLine> line = house.windowLine(TempDimenDefaults());
    ASSERT_NE(line, nullptr) << "the window shows no extent line";
    EXPECT_EQ(house.view.getDisplayOptions(), before) << "the view kept the opening's options";
    // Along the front wall, off it on the outside by the offset.
    const Location2 a = line->getBaseSegment().getStart();
    const Location2 b = line->getEndPoint();
    EXPECT_NEAR(a.y, -30.0, 1e-6);
    EXPECT_NEAR(b.y, -30.0, 1e-6);
    const std::vector<dimenMark>& marks = line->getMarks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(house.markedObject(marks[0]), house.walls[3]);
    EXPECT_EQ(house.markedObject(marks[1]), house.window);
    EXPECT_EQ(house.markedObject(marks[2]), house.walls[1]);
    EXPECT_NEAR(marks[1].mPosition, 203.0, 1e-6) << "the window's centre is not 200 along the wall";
    // Both faces of the bounding walls are located (opening faces mode 2):
    // the line takes the outer ones, 3 outside the wall lines.
    EXPECT_NEAR(std::min(a.x, b.x), -3.0, 1e-6);
    EXPECT_NEAR(std::max(a.x, b.x), 483.0, 1e-6);
    for (const dimenMark& mark : marks) {
        EXPECT_EQ(mark.mScratchFlag != 0, house.markedObject(mark) == house.window);
    }
}

TEST(ExtentDimensions, WithoutBothFacesAnOpeningsLineEndsAtTheFirstWallMarkOnEitherSide)
{
    HouseWithWindow house;
    // A short wall in front of the house between the line (30 out) and the
    // front wall: near enough the line to be located, but it neither reaches
    // the line nor stands at an end of the window's wall, so it is passed over.
    Wall* shortWall = house.wall({100, -8}, {100, -26});
    TempDimenDefaults settings;
    settings.mOpeningFacesMode = 0;
    const std::unique_ptr<dimenLine> line = house.windowLine(settings);
    ASSERT_NE(line, nullptr);
    const std::vector<dimenMark>& marks = line->getMarks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(house.markedObject(marks[0]), house.walls[3]);
    EXPECT_EQ(house.markedObject(marks[1]), house.window);
    EXPECT_EQ(house.markedObject(marks[2]), house.walls[1]);
    for (const dimenMark& mark : marks) {
        EXPECT_EQ(mark.mScratchFlag != 0, house.markedObject(mark) == house.window);
        EXPECT_NE(house.markedObject(mark), shortWall) << "the line stops at the short wall";
    }
    const double from = std::min(line->getBaseSegment().getStart().x, line->getEndPoint().x);
    const double to = std::max(line->getBaseSegment().getStart().x, line->getEndPoint().x);
    // Each bounding wall gives the one face toward the line's start (the
    // left): the left wall's outer face and the right wall's inner one.
    EXPECT_NEAR(from, -3.0, 1e-6) << "the left wall's outer face";
    EXPECT_NEAR(to, 477.0, 1e-6) << "the right wall's inner face";
}

TEST(ExtentDimensions, AWallInLineWithTheSelectedOneDoesNotTakeItsMarks)
{
    ExtentScene scene;
    // A wall in line beyond a gap, listed first: its faces' extensions pass
    // the selected wall's line at the selected wall's own faces.
    Wall* inLine = scene.wall({120, 0}, {240, 0});
    Wall* object = scene.wall({0, 0}, {100, 0});
    Wall* above = scene.wall({0, 120}, {240, 120});
    Wall* below = scene.wall({0, -150}, {240, -150});
    std::vector<dimenLine*> lines;
    ASSERT_TRUE(ExtentDimensions::createExtentDimension(scene.view, {50, 0}, Vector2(1.0, 0.0, 1.0), *object, lines,
                                                        48.0, scene.view.getDisplayOptions()))
        << "the selected wall's marks went to the wall in line with it";
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<dimenMark>& marks = lines[0]->getMarks();
    int own = 0;
    for (const dimenMark& mark : marks) {
        EXPECT_NE(scene.markedObject(mark), inLine);
        own += scene.markedObject(mark) == object ? 1 : 0;
        EXPECT_EQ(mark.mScratchFlag != 0, scene.markedObject(mark) == object);
    }
    EXPECT_GE(own, 1);
    const lobject* first = scene.markedObject(marks.front());
    const lobject* last = scene.markedObject(marks.back());
    EXPECT_TRUE((first == below && last == above) || (first == above && last == below));
    delete lines[0];
}

TEST(ExtentDimensions, AnObjectsPointsAreThinnedToItsOutermostAndWhatStandsOnThemGoes)
{
    ExtentScene scene;
    Wall* object = scene.wall({0, 0}, {240, 0});
    Wall* other = scene.wall({0, 120}, {240, 120});
    dimenLine line(&scene.document, nullptr);
    line.setPlan(scene.floor);
    line.setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
    // The object at 10, 20, 30 and 40 along the line; the other wall just
    // beside its first point (and farther off the line), at 25, and at 60.
    const auto at = [](double along, double off) { return Location2(along, off); };
    line.addObjectPoint(*object, 4, at(20.0, 0.0));
    line.addObjectPoint(*object, 5, at(40.0, 0.0));
    line.addObjectPoint(*other, 4, at(10.0 + 0.5 * gFineIncrement, 2.0));
    line.addObjectPoint(*object, 4, at(10.0, 1.0));
    line.addObjectPoint(*other, 5, at(25.0, 0.0));
    line.addObjectPoint(*object, 5, at(30.0, 0.0));
    line.addObjectPoint(*other, 4, at(60.0, 0.0));
    const auto places = [&line] {
        std::vector<std::pair<double, const lobject*>> result;
        for (int32_t i = 0; i < line.getPointCount(); ++i) {
            result.emplace_back(line.getPoint(i).point.x, line.getPoint(i).object);
        }
        return result;
    };
    dimenLine inner(line);
    line.thinObjectPoints(*object, false);
    const std::vector<std::pair<double, const lobject*>> expected{
        {10.0, object}, {25.0, other}, {40.0, object}, {60.0, other}};
    EXPECT_EQ(places(), expected);
    // With the inner point kept: the first inner one, at 20, besides.
    inner.thinObjectPoints(*object, true);
    ASSERT_EQ(inner.getPointCount(), 5);
    EXPECT_DOUBLE_EQ(inner.getPoint(1).point.x, 20.0);
    EXPECT_EQ(inner.getPoint(1).object, object);
}

