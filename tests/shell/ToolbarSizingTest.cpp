// The sizes a toolbar bar asks for docked and floating, the row counts a
// resize of its floating window snaps to, and where a dropped button lands.
#include <gtest/gtest.h>

#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "shell/BarPlacement.h"
#include "shell/ToolbarSizing.h"

using testing_support::ReportWatch;

namespace {

// n buttons of the tool size in one row.
ToolbarMetrics row(int n, int size = 24)
{
    std::vector<ToolbarToolRect> tools;
    for (int i = 0; i < n; ++i) {
        tools.push_back({i * size, 0, size, size});
    }
    return ToolbarMetrics({size, size}, tools);
}

ToolbarMetrics noChild()
{
    return ToolbarMetrics({24, 24}, {});
}

} // namespace

TEST(ToolbarSizing, DockedBarsAreALineOfTheirToolsWithRoomAtTheEnds)
{
    // Three 27-pixel tools docked vertically, no child toolbar.
    ToolbarBarSizing bar(row(3, 27), noChild(), false, false, 0);
    EXPECT_EQ(bar.sizeForState(ToolbarBarSizing::kDockedVertically, 1), (ToolbarExtent{95, 29}));
    EXPECT_EQ(bar.windowSize(ToolbarBarSizing::kDockedVertically), (ToolbarExtent{29, 95}));
    EXPECT_EQ(bar.windowSize(ToolbarBarSizing::kDockedHorizontally), (ToolbarExtent{95, 29}));

    // Parent-child: a gap of one tool, then the children's slots.
    ToolbarBarSizing parent(row(3, 27), ToolbarMetrics({16, 16}, {}), false, false, 4);
    EXPECT_EQ(parent.sizeForState(ToolbarBarSizing::kDockedHorizontally, 1), (ToolbarExtent{27 + 4 * 16 + 81 + 14, 29}));
    // Drop-down keeps no room for children.
    ToolbarBarSizing dropDown(row(3, 27), ToolbarMetrics({16, 16}, {}), true, false, 4);
    EXPECT_EQ(dropDown.sizeForState(ToolbarBarSizing::kDockedHorizontally, 1), (ToolbarExtent{95, 29}));
}

TEST(ToolbarSizing, AControlNarrowerThanTwentyPixelsCountsAsTwenty)
{
    const ToolbarMetrics metrics({24, 24}, {{0, 0, 12, 10}, {12, 0, 30, 24}});
    EXPECT_EQ(metrics.sumOfToolSizes(), (ToolbarExtent{50, 44}));
    EXPECT_EQ(metrics.maxToolSize(), (ToolbarExtent{30, 24}));
}

TEST(ToolbarSizing, ToolbarQueriesWrapTheToolsInOrder)
{
    const ToolbarMetrics empty({24, 24}, {});
    EXPECT_EQ(empty.widestToolSpan(), 2);
    EXPECT_EQ(empty.rowsForWidth(100), 0);
    EXPECT_EQ(empty.insertionIndexAt(5, 5), 0u);

    const ToolbarMetrics mixed({24, 24}, {{0, 0, 24, 24}, {24, 0, 72, 24}, {96, 0, 24, 24}, {120, 0, 24, 24}});
    EXPECT_EQ(mixed.widestToolSpan(), 3);
    const struct {
        int width;
        int rows;
    } widths[] = {{144, 1}, {143, 2}, {96, 2}, {95, 3}, {72, 3}, {48, 1}, {24, 3}};
    for (const auto& c : widths) {
        // Narrower than the widest tool: that tool's width over the width.
        EXPECT_EQ(mixed.rowsForWidth(c.width), c.rows) << c.width;
    }
    EXPECT_EQ(mixed.rowsForUniformTools(48, 5), 3);
    EXPECT_EQ(mixed.rowsForUniformTools(48, 0), 0);
    // Six units in all: one row takes six; two rows would take three, but
    // three units wrap into three rows, so four; six rows one unit.
    EXPECT_EQ(mixed.columnsForRows(0), 6);
    EXPECT_EQ(mixed.columnsForRows(1), 6);
    EXPECT_EQ(mixed.columnsForRows(2), 4);
    EXPECT_EQ(mixed.columnsForRows(9), 1);
}

TEST(ToolbarSizing, AFloatingBarWithAChildToolbarIsOneRowTallerThanItsTwoToolbars)
{
    const ToolbarBarSizing bar(row(6), row(0), false, false, 5);
    for (const int rows : {1, 2, 3}) {
        int childRows = -1;
        const ToolbarExtent size = bar.floatingSize(rows, &childRows);
        ASSERT_GT(childRows, 0) << rows;
        const int mainRows = size.height / 24 - childRows - 1;
        EXPECT_EQ(size.height, 24 * (mainRows + childRows + 1)) << rows;
        EXPECT_GE(mainRows, rows) << rows;
        EXPECT_EQ(childRows, (5 + size.width / 24 - 1) / (size.width / 24)) << rows;
    }
    // Without children nothing is added.
    const ToolbarBarSizing plain(row(6), noChild(), false, false, 0);
    int childRows = -1;
    EXPECT_EQ(plain.floatingSize(2, &childRows), (ToolbarExtent{72, 48}));
    EXPECT_EQ(childRows, 0);
}

TEST(ToolbarSizing, InDropDownAFloatingBarTakesItsMeasuredSizeButTheEditToolbarDoesNot)
{
    const auto measure = [](int rows) { return ToolbarExtent{1000 + rows, 2000 + rows}; };
    const ToolbarBarSizing dropDown(row(6), noChild(), true, false, 3, measure);
    int childRows = -1;
    EXPECT_EQ(dropDown.floatingSize(2, &childRows), (ToolbarExtent{1002, 2002}));
    EXPECT_EQ(childRows, 0);
    const ToolbarBarSizing edit(row(6), noChild(), true, true, 3, measure);
    EXPECT_EQ(edit.floatingSize(2), (ToolbarExtent{72, 48}));
}

TEST(ToolbarSizing, AResizeKeepsTheRowsWithinHalfAToolAndSwitchesOnePixelBeyond)
{
    ToolbarBarSizing bar(row(8), noChild(), false, false, 0);
    const ToolbarExtent one = bar.applyFloatingRows(1);
    ASSERT_EQ(one, (ToolbarExtent{192, 24}));
    const int h = bar.snapTolerance();
    ASSERT_EQ(h, 12);

    EXPECT_EQ(bar.resizeFloating({one.width - h, one.height}, one), one);
    EXPECT_EQ(bar.rows(), 1);
    // One pixel narrower: the next row count beyond two that changes the
    // columns, three rows of three.
    const ToolbarExtent three = bar.resizeFloating({one.width - h - 1, one.height}, one);
    EXPECT_EQ(bar.rows(), 3);
    EXPECT_EQ(three, (ToolbarExtent{72, 72}));

    // Wider again by more than half a tool: fewer rows, the fewest that
    // keep the columns of two rows.
    EXPECT_EQ(bar.resizeFloating({three.width + h, three.height}, three), three);
    EXPECT_EQ(bar.rows(), 3);
    const ToolbarExtent two = bar.resizeFloating({three.width + h + 1, three.height}, three);
    EXPECT_EQ(bar.rows(), 2);
    EXPECT_EQ(two, (ToolbarExtent{96, 48}));

    // Taller by more than half a tool: more rows; by half a tool: none.
    EXPECT_EQ(bar.resizeFloating({two.width, two.height + h}, two), two);
    const ToolbarExtent four = bar.resizeFloating({two.width, two.height + h + 1}, two);
    EXPECT_EQ(bar.rows(), 4);
    EXPECT_EQ(four, (ToolbarExtent{48, 96}));
    // An unchanged size changes nothing.
    EXPECT_EQ(bar.resizeFloating(four, four), four);
    EXPECT_EQ(bar.rows(), 4);
}

TEST(ToolbarSizing, ResizingNeverGivesNoRowsNorARowPerButton)
{
    for (const int tools : {2, 3, 5, 8}) {
        SCOPED_TRACE(tools);
        ToolbarBarSizing bar(row(tools), noChild(), false, false, 0);
        ToolbarExtent size = bar.applyFloatingRows(1);
        for (int step = 0; step < 12; ++step) {
            size = bar.resizeFloating({1, size.height}, size);
            EXPECT_GE(bar.rows(), 1);
            EXPECT_LT(bar.rows(), std::max(tools, 2));
        }
        for (int step = 0; step < 12; ++step) {
            size = bar.resizeFloating({size.width + 400, size.height}, size);
            EXPECT_GE(bar.rows(), 1);
        }
        EXPECT_EQ(bar.rows(), 1);
        EXPECT_EQ(bar.rowsStep(0, true), 0);
    }
}

TEST(ToolbarSizing, AStateOutsideTheThreeIsReportedAndSizesNothing)
{
    testing_support::InternalErrorsShown shown;
    ReportWatch watch(true);
    const ToolbarBarSizing bar(row(3), noChild(), false, false, 0);
    EXPECT_EQ(bar.sizeForState(3, 1), (ToolbarExtent{0, 0}));
    EXPECT_EQ(bar.sizeForState(-1, 1), (ToolbarExtent{0, 0}));
    const auto records = watch.added();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_NE(record.text.find("314001773"), std::string::npos) << record.text;
        EXPECT_EQ(record.file, "flToolBar");
    }
}

TEST(ToolbarSizing, ADroppedButtonGoesToTheNearerButtonAVerticalStepWeighingTwentyTimes)
{
    // Two rows of three 24-pixel buttons with 8 pixels between the buttons.
    std::vector<ToolbarToolRect> tools;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            tools.push_back({c * 32, r * 24, 24, 24});
        }
    }
    const ToolbarMetrics metrics({24, 24}, tools);
    const struct {
        int x, y;
        size_t index;
    } cases[] = {
        {5, 5, 0},    // on the first button
        {24, 5, 0},   // its right edge and the pixel beyond still count
        {27, 5, 1},   // between the first two, nearer the first: right of its centre, so after it
        {30, 5, 1},   // nearer the second, left of its centre
        {44, 30, 4},  // on the second row
        {110, 5, 3},  // beyond the end of the first row: after its last button
        {110, 40, 6}, // beyond the end of the second row
        // Far below, under the first column: the button of the nearer row.
        {12, 200, 3},
        // Beside the second row at its height but far to the left: a column
        // weighs a twentieth of a row, so still that row.
        {-300, 36, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(metrics.insertionIndexAt(c.x, c.y), c.index) << c.x << "," << c.y;
    }
    // A button far along the row below beats one just above: 18 pixels up
    // weigh more than 190 across.
    const ToolbarMetrics staggered({24, 24}, {{0, 0, 24, 24}, {200, 24, 24, 24}});
    EXPECT_EQ(staggered.insertionIndexAt(10, 30), 1u);
}

TEST(BarPlacement, AFloatingBarLetGoOffTheMonitorsComesBackOnScreen)
{
    const std::vector<BarScreenRect> two{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* what;
        BarScreenRect window;
        std::vector<BarScreenRect> monitors;
        BarScreenRect kept;
    };
    const std::vector<Case> cases{
        {"wholly on the first monitor: stays", {100, 100, 200, 60}, two, {100, 100, 200, 60}},
        {"across both monitors: stays", {1200, 100, 200, 60}, two, {1200, 100, 200, 60}},
        {"past the right of the last monitor: back inside it", {3150, 200, 200, 60}, two, {3000, 200, 200, 60}},
        {"wholly off to the right: onto the nearest", {4000, 500, 200, 60}, two, {3000, 500, 200, 60}},
        {"below the shorter first monitor", {300, 1000, 200, 60}, two, {300, 964, 200, 60}},
        {"above the top", {500, -40, 200, 60}, two, {500, 0, 200, 60}},
        {"off the left", {-150, 300, 200, 60}, two, {0, 300, 200, 60}},
        {"larger than its monitor: its corner on it", {-50, -50, 1400, 1100}, {{0, 0, 1280, 1024}},
         {0, 0, 1400, 1100}},
        {"no monitors: unchanged", {-500, -500, 10, 10}, {}, {-500, -500, 10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keepBarOnScreen(c.window, c.monitors), c.kept) << c.what;
    }
}

TEST(BarPlacement, AFlyoutOpensFromTheSideOfItsButtonAwayFromTheBarsEdge)
{
    const BarScreenRect button{100, 40, 27, 25};
    const struct {
        int side;
        BarScreenPoint at;
    } cases[] = {
        {0, {100, 65}},  // top: below the button
        {-1, {100, 65}}, // floating: below the button
        {1, {100, 40}},  // bottom: from its top
        {3, {100, 40}},  // right: from its top left
        {2, {127, 40}},  // left: from its right
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flyoutPosition(c.side, button), c.at) << c.side;
    }
}

TEST(BarPlacement, ABarDroppedOnADockedRowJoinsItWhereItWasLetGo)
{
    // A top row of two bars (the second at offset 400) and a left column.
    const std::vector<DockedBar> bars = {
        {{10, 50, 200, 26}, 0, 0, 0},
        {{410, 50, 100, 26}, 0, 0, 400},
        {{0, 120, 30, 300}, 2, 1, 40},
    };
    const struct {
        const char* what;
        int x, y;
        bool joins;
        DockedPlace place;
    } cases[] = {
        {"on the first bar", 100, 60, true, {0, 0, 90}},
        {"just past the first bar's end, within the search box", 220, 60, true, {0, 0, 210}},
        {"just above the first bar, within the search box", 150, 40, true, {0, 0, 140}},
        {"just above the row away from its bars", 300, 40, false, {}},
        {"in the row, away from every bar", 700, 60, true, {0, 0, 690}},
        {"on the second bar", 420, 55, true, {0, 0, 410}},
        {"down the left column", 15, 300, true, {2, 1, 220}},
        {"before the row's first bar", 2, 60, true, {0, 0, 0}},
        {"in the plan", 700, 600, false, {}},
    };
    for (const auto& c : cases) {
        DockedPlace place;
        EXPECT_EQ(findDockedPlace(bars, c.x, c.y, place), c.joins) << c.what;
        if (c.joins) {
            EXPECT_EQ(place, c.place) << c.what << ": side " << place.side << " row " << place.row << " offset "
                                      << place.offset;
        }
    }
    DockedPlace none;
    EXPECT_FALSE(findDockedPlace({}, 100, 60, none)) << "with no docked bar a new bar floats";
}
