#pragma once
// Files written from the contents of a spreadsheet grid: an Office Open XML
// workbook with one sheet, and a web page with one table. The grid hands
// over its cells as a plain table, columns in sheet order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {
class SheetCells;
}

struct SheetFileCell {
    std::string text;
    // A formula in the grid's own terms: A1 references to grid rows, + - * /,
    // parentheses and SUM of a range; empty for plain cells.
    std::string formula;
    // The number a cell shows when it holds one (and what its formula
    // computed), with its decimals.
    bool isNumber = false;
    double value = 0.0;
    int decimals = 0;
};

struct SheetFileColumn {
    std::string title;
    double width = 10.0;
    bool hidden = false;
};

struct SheetFileTable {
    std::vector<SheetFileColumn> columns;
    // rows[i] holds the cells of grid row i + 1, one per column.
    std::vector<std::vector<SheetFileCell>> rows;
    std::vector<bool> boldRows;
};

// The table of a grid's cells: every column in order, those of width 0
// hidden; bold tells which cells show in a bold font.
SheetFileTable sheetFileTable(const host::SheetCells& cells, const std::function<bool(int32_t, int32_t)>& bold);

// The workbook with one sheet of that name: a header row of the titles, then
// the grid rows with their formulas moved down by that row. False when the
// file cannot be written.
bool writeWorkbookFile(const std::string& path, const std::string& sheetName, const SheetFileTable& table);
// A web page of the visible columns; every text is escaped. False when the
// file cannot be written.
bool writeWebPageFile(const std::string& path, const std::string& title, const SheetFileTable& table);
// The page's text (what writeWebPageFile writes).
std::string webPageText(const std::string& title, const SheetFileTable& table);
// A grid formula with every row of its references moved by offset.
std::string shiftFormulaRows(const std::string& formula, int offset);
