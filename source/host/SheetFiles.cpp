/*
 * Copies a grid into a plain table and writes that table as an xlsx workbook or an HTML page.
 * sheetFileTable does the reading from SheetCells, and the writers work from the table alone, so
 * both formats get the same numbers, decimals and hidden flags. Hidden columns stay in the table
 * because formulas name columns by position; each writer decides what to do with them. The
 * workbook is built under a temporary name and installed once the checked library calls have
 * succeeded, while the page is composed in memory before its file is replaced.
 */
#include "host/SheetFiles.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>

#include <xlsxwriter.h>

#include "foundation/FileUtils.h"
#include "host/SheetCells.h"

namespace {

constexpr unsigned kNewFileMode = 0644;

// One pass over the source characters, so the ampersand of an inserted entity is not escaped a
// second time. Multi-byte UTF-8 passes through unchanged, since its bytes never equal these ASCII
// characters.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string numberText(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals), value);
    return buffer;
}

// What a cell shows on a page or in a text cell of the workbook.
std::string shownText(const SheetFileCell& cell)
{
    // A formula's number is formatted again from its value, while a formula in error has isNumber
    // false and falls through to its error text.
    if (!cell.formula.empty() && cell.isNumber) {
        return numberText(cell.value, cell.decimals);
    }
    return cell.text;
}

std::string trimmedInSheetFiles(const std::string& text)
{
    // Blanks here are spaces alone; tabs and line breaks count as text. Once a non-space is found,
    // the search from the end must succeed too, so the length cannot underflow.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Gives 0.00 for 2 and a bare 0 for zero or less; the cap of nine matches numberText and the ten
// format slots of writeWorkbookFile.
std::string numberFormat(int decimals)
{
    return decimals <= 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals > 9 ? 9 : decimals), '0');
}

} // namespace

SheetFileTable sheetFileTable(const host::SheetCells& cells, const std::function<bool(int32_t, int32_t)>& bold)
{
    SheetFileTable table;
    for (int32_t column = 1; column <= cells.columns(); ++column) {
        const double width = cells.columnWidth(column);
        table.columns.push_back({cells.header(column), width, width <= 0});
    }
    for (int32_t row = 1; row <= cells.rows(); ++row) {
        std::vector<SheetFileCell> line;
        // A row counts as bold when all its cells are; without columns the flag starts false, so
        // empty rows are not marked.
        bool rowBold = cells.columns() > 0;
        for (int32_t column = 1; column <= cells.columns(); ++column) {
            SheetFileCell cell;
            cell.text = cells.displayText(column, row);
            cell.formula = cells.getFormula(column, row);
            const host::SheetCellType& type = cells.cellType(column, row);
            const host::SheetValue value = cells.value(column, row);
            // The blank-text test keeps an empty numeric cell from becoming a number, which the
            // workbook would show as 0.
            if ((type.isNumeric() || !cell.formula.empty()) && value.ok() && !trimmedInSheetFiles(cell.text).empty()) {
                cell.isNumber = true;
                cell.value = value.number;
                cell.decimals = type.kind == host::SheetCellType::decimal ? type.digitsRight : 0;
            }
            // After the first cell that is not bold, the callback is no longer asked for the rest
            // of the row.
            rowBold = rowBold && bold(column, row);
            line.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(line));
        table.boldRows.push_back(rowBold);
    }
    return table;
}

std::string shiftFormulaRows(const std::string& formula, int offset)
{
    std::string out;
    size_t i = 0;
    while (i < formula.size()) {
        const unsigned char c = static_cast<unsigned char>(formula[i]);
        // A letter straight after a digit or letter does not open a reference: in 1e5 the e
        // follows a digit, so the 5 is copied and not shifted.
        const bool startsName = std::isalpha(c) != 0 &&
                                (i == 0 || std::isalnum(static_cast<unsigned char>(formula[i - 1])) == 0);
        if (!startsName) {
            out += formula[i++];
            continue;
        }
        size_t letters = i;
        while (letters < formula.size() && std::isalpha(static_cast<unsigned char>(formula[letters])) != 0) {
            ++letters;
        }
        size_t digits = letters;
        while (digits < formula.size() && std::isdigit(static_cast<unsigned char>(formula[digits])) != 0) {
            ++digits;
        }
        out.append(formula, i, letters - i);
        // With offset 1, A1+SUM(B2:B10) becomes A2+SUM(B3:B11); SUM has no digits behind it and is
        // copied as it stands. Runs of ten or more digits are copied too, which keeps std::stol in
        // range.
        if (digits > letters && digits - letters < 10) {
            out += std::to_string(std::stol(formula.substr(letters, digits - letters)) + offset);
        } else {
            out.append(formula, letters, digits - letters);
        }
        i = digits;
    }
    return out;
}

bool writeWorkbookFile(const std::string& path, const std::string& sheetName, const SheetFileTable& table)
{
    FileReplacement replacement;
    const int descriptor = replacement.create(path, kNewFileMode);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    // libxlsxwriter opens its output by path, so the descriptor from create is closed first and
    // the temporary name alone is passed on.
    lxw_workbook* workbook = workbook_new(replacement.getTemporaryPath().c_str());
    if (workbook == nullptr) {
        return false;
    }
    bool written = true;
    // Remembers a failure without stopping: the remaining calls still run, so workbook_close,
    // which also frees the workbook, is reached.
    const auto check = [&written](lxw_error error) { written = written && error == LXW_NO_ERROR; };
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.c_str());
    if (sheet == nullptr) {
        workbook_close(workbook);
        return false;
    }
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    std::vector<lxw_format*> numberFormats(10, nullptr);
    std::vector<lxw_format*> boldNumberFormats(10, nullptr);
    const auto formatOf = [&](int decimals, bool isBold) {
        const size_t d = static_cast<size_t>(decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals));
        // A reference to the slot, so the format made below is kept and shared by later cells of
        // the same decimals and boldness. The workbook owns the formats and frees them on closing.
        lxw_format*& format = isBold ? boldNumberFormats[d] : numberFormats[d];
        if (format == nullptr) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, numberFormat(static_cast<int>(d)).c_str());
            if (isBold) {
                format_set_bold(format);
            }
        }
        return format;
    };

    for (size_t c = 0; c < table.columns.size(); ++c) {
        const SheetFileColumn& column = table.columns[c];
        lxw_row_col_options options{};
        options.hidden = column.hidden ? 1 : 0;
        const auto col = static_cast<lxw_col_t>(c);
        // A hidden column keeps its place in the sheet; leaving it out would shift the letters
        // that formulas refer to.
        check(worksheet_set_column_opt(sheet, col, col, column.hidden ? 0 : column.width, nullptr, &options));
        check(worksheet_write_string(sheet, 0, col, column.title.c_str(), bold));
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const bool isBold = r < table.boldRows.size() && table.boldRows[r];
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < table.rows[r].size() && c < table.columns.size(); ++c) {
            const SheetFileCell& cell = table.rows[r][c];
            const auto col = static_cast<lxw_col_t>(c);
            if (!cell.formula.empty()) {
                // The header row stands above the grid's rows.
                const std::string formula = shiftFormulaRows(cell.formula, 1);
                // The value already worked out is stored beside the formula, for programs that
                // show a workbook without recalculating it.
                check(worksheet_write_formula_num(sheet, row, col, formula.c_str(), formatOf(cell.decimals, isBold),
                                                  cell.value));
            } else if (cell.isNumber) {
                check(worksheet_write_number(sheet, row, col, cell.value, formatOf(cell.decimals, isBold)));
            } else if (!trimmedInSheetFiles(cell.text).empty()) {
                check(worksheet_write_string(sheet, row, col, cell.text.c_str(), isBold ? bold : nullptr));
            }
        }
    }
    // Closing is what writes the file, so its result counts as well, and install must come after
    // it; any earlier failure skips install.
    check(workbook_close(workbook));
    return written && replacement.install();
}

std::string webPageText(const std::string& title, const SheetFileTable& table)
{
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
                      "</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>";
    for (const SheetFileColumn& column : table.columns) {
        if (!column.hidden) {
            out += "<th>" + escaped(column.title) + "</th>";
        }
    }
    out += "</tr>\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const bool isBold = r < table.boldRows.size() && table.boldRows[r];
        out += isBold ? "<tr style=\"font-weight:bold\">" : "<tr>";
        // Runs over the table's columns and not the row's cells, so a short row is filled with
        // empty cells and stays aligned with the headings.
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].hidden) {
                continue;
            }
            const std::string text = c < table.rows[r].size() ? trimmedInSheetFiles(shownText(table.rows[r][c])) : std::string();
            const bool number = c < table.rows[r].size() && table.rows[r][c].isNumber;
            out += number ? "<td align=\"right\">" : "<td>";
            out += escaped(text) + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return out;
}

bool writeWebPageFile(const std::string& path, const std::string& title, const SheetFileTable& table)
{
    return replaceFileAtomically(path, webPageText(title, table));
}
