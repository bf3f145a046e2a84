/*
 * Works out toolbar sizes by arithmetic on tool rectangles. ToolbarMetrics wraps the tools of one
 * toolbar in order and converts between row counts and the columns they need; ToolbarBarSizing
 * combines the metrics of a main and a child toolbar into docked and floating sizes. The bar
 * remembers its rows, child rows and size, which have to change together. A resize compares the
 * dragged size with the remembered layout, one of fewer rows and one of more, then stores its
 * choice through applyFloatingRows.
 */
#include "shell/ToolbarSizing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "error/MessagingSystem.h"

namespace {

constexpr long long kUnknownBarState = 314001773;
constexpr const char* kBarSource = "flToolBar";

// A docked bar is longer and thicker than its tools by these.
constexpr int kDockedExtraLength = 14;
constexpr int kDockedExtraThickness = 2;
// The smallest side a tool counts with.
constexpr int kSmallestTool = 20;

} // namespace

ToolbarMetrics::ToolbarMetrics(ToolbarExtent toolSize, std::vector<ToolbarToolRect> tools)
    : mToolSize(toolSize), mTools(std::move(tools))
{
    // Only the tools are raised, not mToolSize: with a tool size of 16, a tool of 16 still counts
    // 20 in the sums and in the wrapping.
    for (ToolbarToolRect& tool : mTools) {
        tool.width = std::max(tool.width, kSmallestTool);
        tool.height = std::max(tool.height, kSmallestTool);
    }
}

ToolbarExtent ToolbarMetrics::maxToolSize() const
{
    ToolbarExtent most;
    for (const ToolbarToolRect& tool : mTools) {
        most.width = std::max(most.width, tool.width);
        most.height = std::max(most.height, tool.height);
    }
    return most;
}

ToolbarExtent ToolbarMetrics::sumOfToolSizes() const
{
    ToolbarExtent sum;
    for (const ToolbarToolRect& tool : mTools) {
        sum.width += tool.width;
        sum.height += tool.height;
    }
    return sum;
}

int ToolbarMetrics::widestToolSpan() const
{
    int widest = 2;
    if (mToolSize.width <= 0) {
        return widest;
    }
    for (const ToolbarToolRect& tool : mTools) {
        // Whole division drops the remainder, so at a tool width of 24 a control of 130 pixels
        // spans 5.
        widest = std::max(widest, tool.width / mToolSize.width);
    }
    return widest;
}

int ToolbarMetrics::rowsForWidth(int width) const
{
    if (width <= 0) {
        return mTools.empty() ? 0 : std::numeric_limits<int>::max();
    }
    int rows = 0;
    int used = 0;
    for (const ToolbarToolRect& tool : mTools) {
        if (tool.width > width) {
            return tool.width / width;
        }
        // The first tool opens row 1; a later one opens a row only when it would pass the width.
        // Ten tools of 24 in 72 pixels wrap as 3, 3, 3 and 1, which is 4 rows.
        if (rows == 0 || used + tool.width > width) {
            ++rows;
            used = tool.width;
        } else {
            used += tool.width;
        }
    }
    return rows;
}

int ToolbarMetrics::rowsForUniformTools(int width, int n) const
{
    const std::vector<ToolbarToolRect> uniform(static_cast<size_t>(std::max(n, 0)),
                                               ToolbarToolRect{0, 0, mToolSize.width, mToolSize.height});
    // Going through a temporary ToolbarMetrics applies the constructor's minimum side and the same
    // wrapping to these tools; a negative n gives 0 rows.
    return ToolbarMetrics(mToolSize, uniform).rowsForWidth(width);
}

int ToolbarMetrics::totalSpan() const
{
    if (mToolSize.width <= 0) {
        return 0;
    }
    int span = 0;
    for (const ToolbarToolRect& tool : mTools) {
        span += tool.width / mToolSize.width;
    }
    return span;
}

int ToolbarMetrics::columnsForRows(int rows) const
{
    const int span = totalSpan();
    if (rows <= 0 || span == 0) {
        return span;
    }
    // An even share is only a first guess, because wrapping can leave the end of a row unused. Ten
    // tools of 24 in 3 rows start at 10 / 3 = 3 units, which wrap into 4 rows, so the loop widens
    // to 4. Capping rows at span keeps the guess at 1 or more, and the tool count bounds the
    // widening.
    int units = span / std::min(rows, span);
    while (rowsForWidth(units * mToolSize.width) > rows && units < static_cast<int>(mTools.size())) {
        ++units;
    }
    return units;
}

size_t ToolbarMetrics::insertionIndexAt(int x, int y) const
{
    if (mTools.empty()) {
        return 0;
    }
    for (size_t index = 0; index < mTools.size(); ++index) {
        const ToolbarToolRect& tool = mTools[index];
        // One pixel more to the right and below: a point on the line between
        // two buttons belongs to the one before it.
        if (x >= tool.x && x <= tool.x + tool.width && y >= tool.y && y <= tool.y + tool.height) {
            return index;
        }
    }
    // Otherwise the nearest button, a row away counting twenty times a column.
    size_t nearest = 0;
    long best = std::numeric_limits<long>::max();
    for (size_t index = 0; index < mTools.size(); ++index) {
        const ToolbarToolRect& tool = mTools[index];
        const long cx = (2L * tool.x + tool.width + 1) / 2;
        const long cy = (2L * tool.y + tool.height + 1) / 2;
        const long distance = std::labs(cx - x) + 20 * std::labs(cy - y);
        // The strict comparison keeps the earlier button when two are equally near.
        if (distance < best) {
            best = distance;
            nearest = index;
        }
    }
    const ToolbarToolRect& tool = mTools[nearest];
    const long centre = (2L * tool.x + tool.width + 1) / 2;
    // Right of the centre means after the button, so a point beyond the last one can return the
    // tool count, which appends.
    return nearest + (x > centre ? 1 : 0);
}

ToolbarBarSizing::ToolbarBarSizing(ToolbarMetrics main, ToolbarMetrics child, bool dropDown, bool editToolbar,
                                   int mostChildren, RowsMeasure measure)
    : mMain(std::move(main)), mChild(std::move(child)), mDropDown(dropDown), mEditToolbar(editToolbar),
      mMostChildren(std::max(mostChildren, 0)), mMeasure(std::move(measure))
{
    // One row matches the initial mRows. Asking for 0 would only hand back the still empty mSize.
    mSize = floatingSize(1, &mChildRows);
}

ToolbarExtent ToolbarBarSizing::gap() const
{
    return childCount() > 0 ? mMain.toolSize() : ToolbarExtent{};
}

ToolbarExtent ToolbarBarSizing::sizeForState(int state, int rows, int* childRows) const
{
    const int n = childCount();
    const ToolbarExtent tool = mMain.toolSize();
    switch (state) {
    case kDockedHorizontally:
        // Ten tools of 24 by 22 without children give 240 + 14 by 22 + 2, so 254 by 24. The row
        // count plays no part in a docked size.
        return {gap().width + mChild.toolSize().width * n + mMain.sumOfToolSizes().width + kDockedExtraLength,
                tool.height + kDockedExtraThickness};
    case kDockedVertically:
        return {gap().width + mChild.toolSize().height * n + mMain.sumOfToolSizes().height + kDockedExtraLength,
                std::max(mMain.maxToolSize().width, n > 0 ? mChild.toolSize().width : 0) + kDockedExtraThickness};
    case kFloating: return floatingSize(rows, childRows);
    default: reportInternalError(kBarSource, __LINE__, kUnknownBarState); return {};
    }
}

ToolbarExtent ToolbarBarSizing::floatingSize(int rows, int* childRows) const
{
    // 0 stands for the layout in use; childRows is not written on this path.
    if (rows == 0) {
        return mSize;
    }
    if (mDropDown && !mEditToolbar && mMeasure) {
        if (childRows != nullptr) {
            *childRows = 0;
        }
        return mMeasure(rows);
    }
    const ToolbarExtent tool = mMain.toolSize();
    const int span = mMain.widestToolSpan();
    int columns = mMain.columnsForRows(rows);
    // The bar must not get narrower than its widest tool. Ten tools of 24 in 10 rows would need 1
    // column, so they are laid out again at 2 columns, which takes 5 rows.
    if (columns < span) {
        rows = mMain.rowsForWidth(span * tool.width);
        columns = span;
    }
    const int children = mChild.rowsForUniformTools(columns * tool.width, childCount());
    if (childRows != nullptr) {
        *childRows = children;
    }
    // One empty row parts the child toolbar from the main one.
    return {columns * tool.width, tool.height * (rows + children + (children > 0 ? 1 : 0))};
}

// Several row counts can need the same columns, and floatingSize takes its height from the count
// it is given, so stepping down settles on the smallest of them. With ten tools of 24, counts 7, 6
// and 5 all need 2 columns, and 7 steps down to 5.
int ToolbarBarSizing::rowsStep(int rows, bool down) const
{
    const int span = mMain.widestToolSpan();
    const int most = mMain.rowsForWidth(span * mMain.toolSize().width);
    if (down) {
        if (rows <= 0) {
            return 0;
        }
        const int columns = mMain.columnsForRows(rows);
        int fewest = rows;
        while (fewest > 1 && mMain.columnsForRows(fewest - 1) == columns) {
            --fewest;
        }
        return std::min(fewest, most);
    }
    const int columns = mMain.columnsForRows(rows);
    if (columns <= span) {
        return most;
    }
    // Stops at the first count that changes the columns: from 2 rows (5 columns) to 3 rows (4
    // columns) for the same ten tools. Without one, the count at the narrowest width is the limit.
    for (int more = rows + 1; more < most; ++more) {
        if (mMain.columnsForRows(more) != columns) {
            return more;
        }
    }
    return most;
}

ToolbarExtent ToolbarBarSizing::resizeFloating(ToolbarExtent given, ToolbarExtent start)
{
    const int r = mRows;
    const ToolbarExtent c = mSize;
    const int h = snapTolerance();
    // At one row this gives 0. floatingSize(0) then returns the current size and applyFloatingRows
    // raises 0 to 1, so choosing fewer rows leaves the layout as it is.
    const int l = rowsStep(r - 1, true);
    const ToolbarExtent sl = l < r ? floatingSize(l) : c;
    int u = rowsStep(r + 1, false);
    // A layout of one row per button is never snapped to.
    if (u >= static_cast<int>(mMain.toolCount())) {
        u = r;
    }
    const ToolbarExtent su = u > r ? floatingSize(u) : c;

    enum class Change { none, fewer, more } change = Change::none;
    // The width decides first, and the height counts only when the width equals the start. In each
    // direction the first test follows the drag away from the current size, and the second lets a
    // drag that has turned back return towards the start. With tools of 24 the tolerance is 12, so
    // a bar 120 wide takes more rows only below 108.
    if (given.width < start.width) {
        if (given.width < c.width - h && u > r) {
            change = Change::more;
        } else if (given.width > sl.width + h && l < r) {
            change = Change::fewer;
        }
    } else if (given.width > start.width) {
        if (given.width > c.width + h && l < r) {
            change = Change::fewer;
        } else if (given.width < su.width - h && u > r) {
            change = Change::more;
        }
    } else if (given.height < start.height) {
        if (given.height < c.height - h && l < r) {
            change = Change::fewer;
        } else if (given.height > su.height + h && u > r) {
            change = Change::more;
        }
    } else if (given.height > start.height) {
        if (given.height > c.height + h && u > r) {
            change = Change::more;
        } else if (given.height < sl.height - h && l < r) {
            change = Change::fewer;
        }
    }
    if (change == Change::none) {
        return c;
    }
    return applyFloatingRows(change == Change::fewer ? l : u);
}

ToolbarExtent ToolbarBarSizing::applyFloatingRows(int rows)
{
    // Has to come before floatingSize, which would answer 0 with the old size and leave mChildRows
    // unchanged.
    rows = std::max(rows, 1);
    mSize = floatingSize(rows, &mChildRows);
    mRows = rows;
    return mSize;
}

ToolbarExtent ToolbarBarSizing::windowSize(int state) const
{
    const ToolbarExtent size = sizeForState(state, mRows);
    // sizeForState puts the length first, so a vertical bar's length becomes the window's height
    // here.
    return state == kDockedVertically ? ToolbarExtent{size.height, size.width} : size;
}
