/*
 * Keeps a sheet in memory, in maps keyed by column and row, so that a sheet operation can write to
 * it and a test can read the result back. A write creates the cell it names, while reading an
 * untouched cell gives an empty one and adds nothing. Row locks and bold rows sit in sets of their
 * own and so work for rows without cells. Two counters record how often recalculation ran and
 * redraw was switched off, which the final cell contents could not show.
 */
#pragma once
// A plain table behind the sheet operations of a materials list: it keeps
// what a fill writes so that tests can look at each cell, and hands typed
// texts back to the read-back as the grid would.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "materials/matSheetAccess.h"

namespace testing_support {

class TableSheet : public matSheetAccess {
public:
    struct Cell {
        std::string text;
        std::string formula;
        std::string value;
        matCellType type;
        bool locked = false;
    };

    void clearCells() override
    {
        // Headers, widths, the column map, the row count and both counters survive a clear.
        mCells.clear();
        mLockedRows.clear();
        mBoldRows.clear();
    }
    void setColumnMap(const std::vector<int32_t>& positions) override { mMap = positions; }
    void setHeaderText(int32_t column, const std::string& text) override { mHeaders[column] = text; }
    void setColumnWidth(int32_t column, double width) override { mWidths[column] = width; }
    int32_t getRowCount() const override { return mRows; }
    void setRowCount(int32_t rows) override { mRows = rows; }
    void setText(int32_t column, int32_t row, const std::string& text) override { mCells[{column, row}].text = text; }
    std::string getText(int32_t column, int32_t row) const override { return cell(column, row).text; }
    // Formula cells answer the value a test gave them.
    std::string getValue(int32_t column, int32_t row) const override
    {
        const Cell found = cell(column, row);
        // Once a formula is set, its value wins over the text, and it is empty until
        // setFormulaValue gives one.
        return found.formula.empty() ? found.text : found.value;
    }
    void setFormulaValue(int32_t column, int32_t row, const std::string& value) { mCells[{column, row}].value = value; }
    void setFormula(int32_t column, int32_t row, const std::string& formula) override
    {
        mCells[{column, row}].formula = formula;
    }
    void setCellType(int32_t column, int32_t row, const matCellType& type) override { mCells[{column, row}].type = type; }
    void lock(int32_t column, int32_t row, bool locked) override
    {
        // Column -1 means the whole row: after lock(-1, 4, true), isLocked(2, 4) is true although
        // cell (2, 4) has no lock of its own. Unlocking the row leaves cells locked one by one as
        // they were.
        if (column == -1) {
            if (locked) {
                mLockedRows.insert(row);
            } else {
                mLockedRows.erase(row);
            }
            return;
        }
        mCells[{column, row}].locked = locked;
    }
    void setRowBold(int32_t row) override { mBoldRows.insert(row); }
    void recalculate() override { ++mRecalculations; }
    void setRedraw(bool on) override
    {
        mRedraw = on;
        if (!on) {
            ++mRedrawOffs;
        }
    }

    Cell cell(int32_t column, int32_t row) const
    {
        // A find instead of the index operator, which would insert a cell and could not be used in
        // a const method.
        const auto found = mCells.find({column, row});
        return found == mCells.end() ? Cell{} : found->second;
    }
    bool isLocked(int32_t column, int32_t row) const { return mLockedRows.count(row) != 0 || cell(column, row).locked; }
    bool isRowLocked(int32_t row) const { return mLockedRows.count(row) != 0; }
    bool isBold(int32_t row) const { return mBoldRows.count(row) != 0; }
    const std::vector<int32_t>& columnMap() const { return mMap; }
    double width(int32_t column) const { return mWidths.count(column) != 0 ? mWidths.at(column) : -1; }
    std::string header(int32_t column) const { return mHeaders.count(column) != 0 ? mHeaders.at(column) : ""; }
    // The rows that hold any text in a column.
    std::vector<int32_t> rowsWithText(int32_t column) const
    {
        std::vector<int32_t> rows;
        // The map sorts by column, then row, so the rows come out ascending.
        for (const auto& [key, value] : mCells) {
            if (key.first == column && !value.text.empty()) {
                rows.push_back(key.second);
            }
        }
        return rows;
    }
    int recalculations() const { return mRecalculations; }
    bool redrawOn() const { return mRedraw; }
    int redrawOffs() const { return mRedrawOffs; }

private:
    std::map<std::pair<int32_t, int32_t>, Cell> mCells;
    std::set<int32_t> mLockedRows;
    std::set<int32_t> mBoldRows;
    std::map<int32_t, std::string> mHeaders;
    std::map<int32_t, double> mWidths;
    std::vector<int32_t> mMap;
    int32_t mRows = 100;
    int mRecalculations = 0;
    bool mRedraw = true;
    int mRedrawOffs = 0;
};

} // namespace testing_support
