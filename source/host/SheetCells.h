#pragma once
// The cells of the spreadsheet grid, apart from any window: texts and
// formulas, cell types, locks, fonts, colours and borders by cell or by
// whole row, the header texts, column widths in characters, the active cell
// and the values of formulas. Rows and columns are 1-based. Formula values
// are worked out when asked and kept until a cell changes, so filling many
// cells costs no evaluation; cycles are found without recursion.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/SheetFormula.h"

namespace host {

// How a cell shows and takes its content.
struct SheetCellType {
    enum Kind : uint8_t { text, staticText, integer, decimal, checkBox, comboBox };
    Kind kind = text;
    int32_t style = 0;       // decimal and drop-down styles
    int32_t maxLength = 0;   // edit texts; 0 for no bound
    int32_t digitsLeft = 0;  // decimals: digits before the point
    int32_t digitsRight = 0; // decimals: digits after the point
    double minimum = 0.0;
    double maximum = 0.0;
    std::string items; // drop-down choices, tab-separated

    bool operator==(const SheetCellType& other) const = default;
    // Whether the cell shows numbers (aligned right, typed edits checked).
    bool isNumeric() const { return kind == integer || kind == decimal; }
};

// A colour as 0xRRGGBB; kNoColour for "the row's" or "none".
constexpr int32_t kNoColour = -1;

class SheetCells {
public:
    SheetCells(int32_t columns, int32_t rows);

    int32_t columns() const { return mColumns; }
    int32_t rows() const { return static_cast<int32_t>(mRows.size()); }
    void setColumns(int32_t columns);
    void setRows(int32_t rows);
    bool contains(int32_t column, int32_t row) const
    {
        return column >= 1 && column <= mColumns && row >= 1 && row <= rows();
    }

    // Content. A text set where a formula was replaces it. Outside the
    // sheet nothing happens and the text is empty.
    void setText(int32_t column, int32_t row, const std::string& text);
    const std::string& getStoredText(int32_t column, int32_t row) const;
    void setFormula(int32_t column, int32_t row, const std::string& formula);
    // The formula text of a cell, empty for none.
    std::string getFormula(int32_t column, int32_t row) const;
    bool hasFormula(int32_t column, int32_t row) const;

    // What the cell shows: a formula's value or error, a number in a
    // decimal cell with its decimals, otherwise the stored text.
    std::string displayText(int32_t column, int32_t row) const;
    // The value as text: numbers of numeric and formula cells in plain form
    // (a decimal cell's with its decimals), otherwise the stored text.
    std::string valueText(int32_t column, int32_t row) const;
    // The value formulas see.
    SheetValue value(int32_t column, int32_t row) const;

    // A user's typed edit: refused (false, nothing changed) in a locked
    // cell, a static cell, or a numeric cell given something that is not a
    // number of the type's range; a text starting with '=' becomes a formula.
    bool userEdit(int32_t column, int32_t row, const std::string& text);

    // Every cell emptied (texts and formulas); settings kept.
    void clearContent();
    // Every cell's type, lock, font, colours and border back to the default.
    void clearSettings();

    // Settings. A column of -1 means the whole row, a row of -1 every row;
    // a whole-row setting replaces what the row's cells had.
    void setCellType(int32_t column, int32_t row, const SheetCellType& type);
    const SheetCellType& cellType(int32_t column, int32_t row) const;
    void setLocked(int32_t column, int32_t row, bool locked);
    bool isLocked(int32_t column, int32_t row) const;
    // Font slots are the caller's numbers (-1: the sheet's default font).
    void setFont(int32_t column, int32_t row, int16_t font);
    int16_t font(int32_t column, int32_t row) const;
    // Colours of the rectangle; columns and rows of -1 reach every one.
    void setColours(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow, int32_t back,
                    int32_t fore);
    // Every row coloured by the parity of its number: what a whole-row
    // colouring of each row gives, without touching the rows (so that a
    // sheet grown again and again is coloured at no cost per row).
    void setRowStripes(int32_t evenBack, int32_t oddBack, int32_t fore);
    int32_t backColour(int32_t column, int32_t row) const;
    int32_t foreColour(int32_t column, int32_t row) const;
    void setBorder(int32_t column, int32_t row, int32_t style, int32_t colour);
    int32_t borderStyle(int32_t column, int32_t row) const;
    int32_t borderColour(int32_t column, int32_t row) const;

    // Header texts (column titles) by column.
    void setHeader(int32_t column, const std::string& text);
    const std::string& header(int32_t column) const;

    // Column widths in characters (0 hides a column); column 0 is the
    // row-header column.
    void setColumnWidth(int32_t column, double width);
    double columnWidth(int32_t column) const;

    int32_t activeColumn() const { return mActiveColumn; }
    int32_t activeRow() const { return mActiveRow; }
    void setActive(int32_t column, int32_t row);

    // Every formula worked out again now.
    void recalculate();
    // How many cells hold formulas.
    int32_t formulaCount() const;

    // The rectangle as tab-separated lines (what the cells show), each line
    // ended by a newline; tabs and line breaks inside a cell become blanks.
    std::string copyText(const SheetRange& range) const;
    // Pastes tab-separated lines with the first at (column, row); cells
    // outside the sheet, locked or static cells are left alone. Answers how
    // many cells were written.
    int32_t pasteText(int32_t column, int32_t row, const std::string& text);
    // Empties the unlocked cells of the rectangle.
    void clearRange(const SheetRange& range);

    // A counter that grows with every change of content or settings, for
    // views that redraw on change.
    uint64_t changeCount() const { return mGeneration; }

private:
    struct Cell {
        std::string text;
        int32_t formula = -1; // index into mFormulas
        uint16_t type = 0;    // index into mTypes
        int8_t lock = -1;     // -1: the row's
        int16_t font = -2;    // -2: the row's
        int32_t back = kNoColour;
        int32_t fore = kNoColour;
        int32_t borderColour = kNoColour;
        int32_t border = 0;
    };
    struct Row {
        std::vector<Cell> cells; // empty until a cell of the row is set
        bool locked = false;
        int16_t font = -1;
        int32_t back = kNoColour;
        int32_t fore = kNoColour;
        bool cellColours = false; // a cell of the row has colours of its own
    };
    struct Formula {
        SheetFormula program;
        std::string source;
        int32_t column = 0;
        int32_t row = 0;
        // The value worked out in generation `valid`; 0 never.
        mutable SheetValue value;
        mutable uint64_t valid = 0;
        mutable bool inProgress = false;
    };

    Cell* cellAt(int32_t column, int32_t row);
    const Cell* findCell(int32_t column, int32_t row) const;
    uint16_t typeIndex(const SheetCellType& type);
    void dropFormula(Cell& cell);
    void touched() { ++mGeneration; }
    // A change that formula values may depend on.
    void contentChanged()
    {
        ++mGeneration;
        ++mContent;
    }
    // Works out the formula and every formula it depends on, innermost first.
    void evaluate(int32_t formula) const;
    SheetValue plainValue(const Cell& cell) const;
    int32_t colourAt(int32_t column, int32_t row, int32_t Cell::*cellColour, int32_t Row::*rowColour) const;
    // Runs the action on every cell of the column/row pattern (-1 = all).
    template <class Action>
    void forCells(int32_t column, int32_t row, Action action);
    // Runs the action on the rows of the pattern (-1 = all).
    template <class Action>
    void forRows(int32_t row, Action action);

    int32_t mColumns = 0;
    std::vector<Row> mRows;
    std::vector<Formula> mFormulas;
    std::vector<int32_t> mFreeFormulas;
    std::vector<SheetCellType> mTypes;
    std::vector<std::string> mHeaders;
    std::vector<double> mWidths;
    int32_t mActiveColumn = 1;
    int32_t mActiveRow = 1;
    uint64_t mGeneration = 1;
    uint64_t mContent = 1;
    // The colours of rows that have none of their own, by parity.
    int32_t mStripeBack[2] = {kNoColour, kNoColour};
    int32_t mStripeFore = kNoColour;
    // Whether any row or cell has colours of its own.
    bool mAnyRowColours = false;
    bool mAnyCellColours = false;
};

} // namespace host
