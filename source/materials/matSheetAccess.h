#pragma once
// What a materials list needs of the sheet it is shown in: the fill writes
// cells, formulas, types and locks; reading rows back reads cells. Columns are the list's column ids (1-20), which the sheet turns into
// its own positions through the column map the fill gives it; rows are
// 1-based. The window's spreadsheet grid answers these; tests use a plain
// table.
#include <cstdint>
#include <string>
#include <vector>

// The kinds of cell the list asks for.
struct matCellType {
    enum Kind : uint8_t { kText, kStaticText, kInteger, kDecimal, kMoney, kPercent, kCheck };
    Kind kind = kText;
    int32_t decimals = 0;
    bool operator==(const matCellType&) const = default;

    static matCellType text() { return {kText, 0}; }
    static matCellType staticText() { return {kStaticText, 0}; }
    static matCellType integer() { return {kInteger, 0}; }
    static matCellType money() { return {kMoney, 2}; }
    static matCellType percent() { return {kPercent, 2}; }
    static matCellType decimal(int32_t decimals) { return {kDecimal, decimals}; }
    static matCellType check() { return {kCheck, 0}; }
};

class matSheetAccess {
public:
    virtual ~matSheetAccess() = default;

    // Every cell emptied: texts, formulas, types, locks and fonts.
    virtual void clearCells() = 0;
    // Position of every column id (entry 0 unused).
    virtual void setColumnMap(const std::vector<int32_t>& positions) = 0;
    virtual void setHeaderText(int32_t column, const std::string& text) = 0;
    // Width in characters; 0 hides the column.
    virtual void setColumnWidth(int32_t column, double width) = 0;
    virtual int32_t getRowCount() const = 0;
    virtual void setRowCount(int32_t rows) = 0;

    virtual void setText(int32_t column, int32_t row, const std::string& text) = 0;
    // The text the cell holds.
    virtual std::string getText(int32_t column, int32_t row) const = 0;
    // The cell's value as text: the computed number of a formula, the number
    // of a number cell with a '.' as its decimal point, the text otherwise.
    virtual std::string getValue(int32_t column, int32_t row) const = 0;
    virtual void setFormula(int32_t column, int32_t row, const std::string& formula) = 0;
    virtual void setCellType(int32_t column, int32_t row, const matCellType& type) = 0;
    // Column -1 locks or unlocks the whole row.
    virtual void lock(int32_t column, int32_t row, bool locked) = 0;
    virtual void setRowBold(int32_t row) = 0;
    virtual void recalculate() = 0;
    // Off while a fill writes many cells.
    virtual void setRedraw(bool on) = 0;
};

// What a fill shows besides the rows.
struct matSheetOptions {
    bool groupHeaders = true;
    bool subtotals = true;
    bool grandTotal = true;
};
