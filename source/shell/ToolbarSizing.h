#pragma once
// The sizes a toolbar bar asks of the frame layout: docked in a row or a
// column, floating with its buttons wrapped into rows (and the child toolbar
// of the parent-child style below them), the row counts a resize of the
// floating window snaps to, and where in a toolbar a dropped button goes.
// Only numbers: the toolbar windows measure their tools and apply the sizes.
#include <cstddef>
#include <functional>
#include <vector>

struct ToolbarExtent {
    int width = 0;
    int height = 0;
    bool operator==(const ToolbarExtent&) const = default;
};

struct ToolbarToolRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the sizing needs of one toolbar: its tool size and the rectangle of
// each tool in list order (a control narrower or lower than 20 pixels counts
// as 20).
class ToolbarMetrics {
public:
    ToolbarMetrics() = default;
    ToolbarMetrics(ToolbarExtent toolSize, std::vector<ToolbarToolRect> tools);

    const ToolbarExtent& toolSize() const { return mToolSize; }
    size_t toolCount() const { return mTools.size(); }
    const std::vector<ToolbarToolRect>& tools() const { return mTools; }

    ToolbarExtent maxToolSize() const;
    ToolbarExtent sumOfToolSizes() const;
    // The widest tool in tool widths, at least 2.
    int widestToolSpan() const;
    // The rows that wrap the tools, in order, into rows no wider than width.
    int rowsForWidth(int width) const;
    // The same for n tools of the tool width.
    int rowsForUniformTools(int width, int n) const;
    // The tool widths a layout of that many rows needs.
    int columnsForRows(int rows) const;
    // The index a button dropped at the point takes.
    size_t insertionIndexAt(int x, int y) const;

private:
    int totalSpan() const;

    ToolbarExtent mToolSize;
    std::vector<ToolbarToolRect> mTools;
};

// The sizes of one bar: its main toolbar and, in the parent-child style,
// the child toolbar that shows the children of its groups.
class ToolbarBarSizing {
public:
    // States of a bar in the frame layout.
    static constexpr int kDockedHorizontally = 0;
    static constexpr int kDockedVertically = 1;
    static constexpr int kFloating = 2;

    // The measured size of the main toolbar laid out in so many rows (the
    // drop-down style, where the toolkit wraps the buttons itself).
    using RowsMeasure = std::function<ToolbarExtent(int rows)>;

    ToolbarBarSizing(ToolbarMetrics main, ToolbarMetrics child, bool dropDown, bool editToolbar, int mostChildren,
                     RowsMeasure measure = {});

    // The preferred size of a state, length first for a vertical bar; a
    // state outside 0-2 is reported and gives (0, 0).
    ToolbarExtent sizeForState(int state, int rows, int* childRows = nullptr) const;
    ToolbarExtent floatingSize(int rows, int* childRows = nullptr) const;
    // The neighbouring row count that changes the floating layout.
    int rowsStep(int rows, bool down) const;
    // A resize of the floating window from the start size to the given one:
    // the size the bar takes (its rows change with it).
    ToolbarExtent resizeFloating(ToolbarExtent given, ToolbarExtent start);
    // Applies a row count to the floating bar (0 counts as 1): its size.
    ToolbarExtent applyFloatingRows(int rows);
    // The size the bar's window takes in its state: width and height
    // exchanged for a vertical bar.
    ToolbarExtent windowSize(int state) const;

    int rows() const { return mRows; }
    int childRows() const { return mChildRows; }
    const ToolbarExtent& currentSize() const { return mSize; }
    // The tolerance of a resize: half a tool width.
    int snapTolerance() const { return mMain.toolSize().width / 2; }

private:
    // The child tools of the parent-child style (0 in drop-down).
    int childCount() const { return mDropDown ? 0 : mMostChildren; }
    ToolbarExtent gap() const;

    ToolbarMetrics mMain;
    ToolbarMetrics mChild;
    bool mDropDown;
    bool mEditToolbar;
    int mMostChildren;
    RowsMeasure mMeasure;
    int mRows = 1;
    int mChildRows = 0;
    ToolbarExtent mSize;
};
