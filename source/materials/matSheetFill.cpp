// Showing a materials list in its sheet: group headers, one sheet row per
// row, cost formulas, subtotals and the grand total; and reading what the
// user typed into the sheet back into the rows.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "document/ValueGuard.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "materials/matSheetAccess.h"
#include "shell/StringTable.h"

namespace {

constexpr int kMatSheetFillCategoryNamesString = 2703;
constexpr int kSubtotalString = 8076;
constexpr int kTotalString = 8077;
// Highest column id. The column map has one more entry than this, since it is indexed by id and
// entry 0 is unused.
constexpr int32_t kLastColumnId = 20;
constexpr int32_t kColumnSubCategory = 2;
constexpr int32_t kColumnSize = 4;
constexpr int32_t kColumnDescription = 5;
constexpr int32_t kColumnAmount = 6;
constexpr int32_t kColumnExtra = 7;
constexpr int32_t kColumnUnit = 8;
constexpr int32_t kColumnQuantity = 9;
constexpr int32_t kColumnPrice = 10;
constexpr int32_t kColumnMarkup = 11;
constexpr int32_t kColumnLabor = 12;
constexpr int32_t kColumnTotal = 13;
constexpr int32_t kColumnSupplier = 14;
constexpr int32_t kColumnDefault = 15;
constexpr int32_t kColumnCode = 16;
constexpr int32_t kColumnComment = 17;
constexpr int32_t kColumnManufacturer = 18;
constexpr int32_t kColumnEquipment = 19;
constexpr int32_t kColumnUse = 20;
// Rows are added in blocks, so that a long list does not resize the sheet for each row.
constexpr int32_t kRowsAddedAtOnce = 30;
// Each level of sub-rows is shown this much further in.
constexpr const char* kIndent = "  ";

// Two decimals of a price, markup, labor or equipment amount.
std::string twoDecimals(double value)
{
    // A value too long for the buffer is cut off by snprintf, not written past its end.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.2f", value);
    return buffer;
}

// Depth 0 leaves the text as it is, depth 2 puts four blanks in front. readFromSheet strips these
// blanks from size and description before comparing them.
std::string indented(const std::string& text, int32_t depth)
{
    std::string out;
    for (int32_t i = 0; i < depth; ++i) {
        out += kIndent;
    }
    return out + text;
}

// Kinds without a case become plain text cells. Decimal cells are not chosen here, because their
// decimals depend on the row; writeSheetRow sets them.
matCellType cellTypeOfKind(uint8_t kind)
{
    switch (kind) {
    case matColumnSet::kCellInteger: return matCellType::integer();
    case matColumnSet::kCellMoney: return matCellType::money();
    case matColumnSet::kCellPercent: return matCellType::percent();
    case matColumnSet::kCellCheck: return matCellType::check();
    default: return matCellType::text();
    }
}

// A column missing from the set counts as hidden, the same as one present but not visible.
bool isVisible(const matColumnSet& columns, int32_t id)
{
    const matColumnInfo* info = columns.find(id);
    return info != nullptr && info->visible;
}

} // namespace

namespace {

// std::from_chars accepts neither leading blanks nor a plus sign, and sheetAmountText pads its
// numbers with blanks. " +12.5 " becomes "12.5"; a text of blanks and tabs only becomes empty.
std::string trimmedNumber(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    std::string t = text.substr(first, last - first + 1);
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
    }
    return t;
}

} // namespace

double readDecimalText(const std::string& text)
{
    const std::string t = trimmedNumber(text);
    double value = 0.0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// Parsing stops at the first character that is not a digit, so "7.9" gives 7. Empty text gives 0.
// The number is read wide and then clamped, so 3000000000 becomes 2147483647; one too large even
// for long long leaves the starting 0.
int32_t readIntegerText(const std::string& text)
{
    const std::string t = trimmedNumber(text);
    long long value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

std::string sheetAmountText(double value, int32_t decimals)
{
    // Keeps the power of ten and the printed length within bounds for odd decimals values.
    const int32_t d = std::clamp(decimals, 0, 9);
    const double scale = std::pow(10.0, d);
    // Amounts are rounded up to the shown decimals unless what is left over
    // is below a thousandth, which is noise of the unit conversions.
    const double scaled = value * scale;
    const double whole = std::floor(scaled);
    // With 2 decimals, 2.013 scales to 201.3; the 0.003 left over reaches a thousandth, so 2.02 is
    // shown. 2.0004 leaves only 0.0004 and prints as 2.00. The 1e-9 lets a remainder of exactly
    // one thousandth count despite floating-point error. From four decimals on the remainder is
    // too small to round up, and the printf rounding decides.
    const double shown = (scaled - whole) / scale >= 0.001 - 1e-9 ? (whole + 1.0) / scale : value;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%10.*f", static_cast<int>(d), shown);
    return buffer;
}

bool supplierFilterPasses(const std::string& filter, const std::string& supplier)
{
    return matTextEqual(filter, "") || matTextEqual(filter, supplier);
}

// --- Reading rows back ---------------------------------------------------------

void matRecord::readFromSheet(const matSheetAccess& sheet, bool masterList, bool componentsList)
{
    // fillSheet gives rows that it does not show the sheet row -1, so they keep their values here.
    // A row with neither size nor description is passed over as well.
    if (mSheetRow >= 1 && !(mSize.empty() && mDescription.empty())) {
        const int32_t r = mSheetRow;
        const auto text = [&](int32_t column) { return sheet.getText(column, r); };
        // Numbers are read through getValue, which gives a '.' as the decimal point; getText gives
        // the text the cell holds.
        const auto value = [&](int32_t column) { return sheet.getValue(column, r); };

        // The computed size as the sheet shows it counts as unchanged too.
        const std::string size = trimLeadingBlanks(text(kColumnSize));
        const std::string shown = masterList ? sizeBaseOf(mSize) : sizeJoinedOf(mSize);
        // An override is kept only while the cell differs from the row's own size, so typing the
        // original back clears it.
        mSizeOverride = size == mSize || size == shown ? std::string() : size;
        const std::string description = trimLeadingBlanks(text(kColumnDescription));
        mDescriptionOverride = description == mDescription ? std::string() : description;
        // This is the condition under which writeSheetRow leaves the amount cell unlocked. For
        // other rows the cell shows a figure that may be rounded up, and it must not replace their
        // count.
        if (mManual && !mMixedSources) {
            setDisplayCount(readDecimalText(value(kColumnAmount)));
        }
        mMarkup = readDecimalText(value(kColumnMarkup));
        mLabor = readDecimalText(value(kColumnLabor));
        mEquipment = readDecimalText(value(kColumnEquipment));
        // A price is a decimal amount; it is kept in cents.
        const double cents = std::round(readDecimalText(value(kColumnPrice)) * 100.0);
        mPrice = static_cast<int32_t>(std::clamp(cents, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
        mCode = text(kColumnCode);
        mSupplier = text(kColumnSupplier);
        mManufacturer = text(kColumnManufacturer);
        mSubCategory = text(kColumnSubCategory);
        mComment = text(kColumnComment);
        // An empty cell or a 0 becomes 1, and 40000 becomes 32767, the largest value the field
        // holds.
        mQuantity = static_cast<int16_t>(std::clamp(readIntegerText(value(kColumnQuantity)), 1,
                                                    static_cast<int32_t>(std::numeric_limits<int16_t>::max())));
        const auto useCell = [&] {
            // writeSheetRow writes "t" or "f" here, and only for master and components lists, so
            // other lists leave mUse alone.
            const std::string use = text(kColumnUse);
            return !use.empty() && use[0] == 't';
        };
        // A master list takes no extra amount, floor or unit from the sheet; those fields keep
        // their values.
        if (masterList) {
            mUse = useCell();
        } else {
            setDisplayExtra(readDecimalText(value(kColumnExtra)));
            mFloor = static_cast<int16_t>(std::clamp(readIntegerText(value(matColumnSet::kColumnFloor)),
                                                     static_cast<int32_t>(std::numeric_limits<int16_t>::min()),
                                                     static_cast<int32_t>(std::numeric_limits<int16_t>::max())));
            // A Unit cell still showing the row's unit leaves it as it is;
            // another text becomes the row's own unit.
            if (const std::string unit = text(kColumnUnit); unit != shownUnitText()) {
                setUnitText(unit);
            }
            if (componentsList) {
                mUse = useCell();
            }
        }
    }
    // Sub-rows are visited even when this row was passed over, since each one has its own sheet
    // row to test.
    for (matRecord& sub : mSubRows) {
        sub.readFromSheet(sheet, masterList, componentsList);
    }
}

void matList::readFromSheet(const matSheetAccess& sheet)
{
    // The layout is looked up once here and handed down, as the records do not know their column
    // set.
    const bool components = mColumns.getLayoutKind() == matColumnSet::kComponentsLayout;
    for (auto& category : mRows) {
        for (matRecord& row : category) {
            row.readFromSheet(sheet, mMaster, components);
        }
    }
}

// --- Filling -------------------------------------------------------------------------

std::string matList::columnLetter(int32_t id) const
{
    // Formulas name columns by position, not by id. 64 is the character before 'A', so position 1
    // gives "A" and 13 gives "M"; a single letter reaches up to position 26. An id outside the map
    // is taken as the position itself.
    const int32_t position = id > 0 && static_cast<size_t>(id) < mSheetColumns.size() ? mSheetColumns[static_cast<size_t>(id)] : id;
    return std::string(1, static_cast<char>(64 + position));
}

// Ids in the column set take the set's positions, and the ids it lacks are placed after the
// largest of them. If the largest is 18 and ids 19 and 20 are missing, they get 19 and 20. Left at
// 0 they would share one position, and the texts that writeSheetRow writes for every row would go
// there.
void matList::buildSheetColumns()
{
    mSheetColumns.assign(kLastColumnId + 1, 0);
    int32_t largest = 0;
    for (const auto& [id, info] : mColumns.columns()) {
        if (id >= 1 && id <= kLastColumnId) {
            mSheetColumns[static_cast<size_t>(id)] = info.position;
            largest = std::max(largest, info.position);
        }
    }
    for (int32_t id = 1; id <= kLastColumnId; ++id) {
        if (mColumns.find(id) == nullptr) {
            mSheetColumns[static_cast<size_t>(id)] = ++largest;
        }
    }
}

// Master and components lists show unused rows too, but a components list only those that belong
// to it. A floor filter of -1 stands for all floors, and rows with a count of 0 or less are left
// out. Only top-level rows are tested here; writeSubRows has its own, shorter test.
bool matList::isRowShown(const matRecord& row, int16_t floorFilter, const std::string& supplierFilter) const
{
    const bool components = mColumns.getLayoutKind() == matColumnSet::kComponentsLayout;
    return (mMaster || components || row.isUsed()) && (row.isInComponentList() || !components) && !row.isHidden() &&
           supplierFilterPasses(supplierFilter, row.getSupplier()) &&
           (floorFilter == -1 || floorFilter == row.getFloor()) && row.getCount() > 0;
}

void matList::writeSheetRow(matSheetAccess& sheet, matRecord& row, int32_t r, const std::string& id, int32_t depth)
{
    // Types come first: the amount columns may get a decimal type further down, which this loop
    // would otherwise overwrite.
    for (const auto& [column, info] : mColumns.columns()) {
        sheet.setCellType(column, r, cellTypeOfKind(info.cellKind));
    }
    // Keeps spare rows below r, so that a subtotal, the next group header and the next row (up to
    // r + 3) already exist when written. With 50 rows, r = 46 adds nothing and r = 47 makes 80.
    // fillSheet cuts the surplus at the end.
    if (r + 4 > sheet.getRowCount()) {
        sheet.setRowCount(sheet.getRowCount() + kRowsAddedAtOnce);
    }
    // The link back from sheet to record: readFromSheet and recountRow depend on this number.
    row.setSheetRow(r);
    const bool components = mColumns.getLayoutKind() == matColumnSet::kComponentsLayout;

    sheet.setText(matColumnSet::kColumnId, r, indented(id, depth));
    sheet.setText(kColumnSubCategory, r, row.getSubCategory());
    sheet.setText(matColumnSet::kColumnFloor, r, std::to_string(row.getFloor()));
    sheet.setText(kColumnQuantity, r, std::to_string(row.getQuantity()));
    sheet.setText(kColumnSupplier, r, row.getSupplier());
    sheet.setText(kColumnCode, r, row.getCode());
    sheet.setText(kColumnComment, r, row.getComment());
    sheet.setText(kColumnManufacturer, r, row.getManufacturer());
    // Must show the same form of the size that readFromSheet compares with, or an untouched cell
    // would be read as an override.
    sheet.setText(kColumnSize, r, indented(mMaster ? row.sizeBase() : row.sizeJoined(), depth));
    sheet.setText(kColumnDescription, r, indented(row.descriptionText(), depth));

    const int32_t decimals = row.decimals();
    const auto amount = [&](int32_t column, double value) {
        sheet.setText(column, r, sheetAmountText(value, decimals));
        // Without decimals the cell keeps the type its column has in the set.
        if (decimals > 0) {
            sheet.setCellType(column, r, matCellType::decimal(decimals));
        }
    };
    amount(kColumnAmount, row.displayCount());
    amount(kColumnExtra, row.displayExtra());
    sheet.setText(kColumnUnit, r, row.shownUnitText());
    // The price is held in cents, so 1234 shows as 12.34. A price of 0 leaves the cell empty,
    // which reads back as 0.
    if (row.getPrice() != 0) {
        sheet.setText(kColumnPrice, r, twoDecimals(row.getPrice() / 100.0));
    }
    const auto cost = [&](int32_t column, double value) {
        // Zero costs stay blank as well; readDecimalText turns the blank into 0 again.
        if (value > 0) {
            sheet.setText(column, r, twoDecimals(value));
        }
    };
    cost(kColumnMarkup, row.getMarkup());
    cost(kColumnLabor, row.getLabor());
    cost(kColumnEquipment, row.getEquipment());
    sheet.setText(kColumnDefault, r, row.isDefault() ? "t" : "f");
    if (mMaster || components) {
        sheet.setText(kColumnUse, r, row.isUsed() ? "t" : "f");
    }

    sheet.lock(matColumnSet::kColumnId, r, false);
    // The amount and floor of a row that was not entered by hand are not for the user to change. A
    // manual row keeps them open, except for the amount when its sources are mixed.
    if (!row.isManual()) {
        for (const int32_t column : {matColumnSet::kColumnFloor, kColumnAmount, kColumnDefault, kColumnTotal}) {
            sheet.lock(column, r, true);
        }
    } else if (row.isMixedSources()) {
        sheet.lock(kColumnAmount, r, true);
    }
}

// Writes the sub-rows of a row depth first and returns how many sheet rows they took, nested ones
// included. The counters hold the path down to the current level: with prefix "A3" the first
// sub-row is "A3.1" and the second one below that is "A3.1.2". Their number is also the indent
// depth.
int32_t matList::writeSubRows(matSheetAccess& sheet, matRecord& row, int32_t nextRow, const std::string& prefix,
                              std::vector<int32_t>& counters)
{
    const bool components = mColumns.getLayoutKind() == matColumnSet::kComponentsLayout;
    counters.push_back(1);
    int32_t written = 0;
    for (matRecord& sub : row.getSubRows()) {
        // Floor, supplier and hidden state are not asked for here, so sub-rows follow their
        // parent. A skipped sub-row uses up no number, and its own sub-rows are skipped with it.
        if (!(sub.isUsed() || mMaster || components)) {
            continue;
        }
        std::string id = prefix;
        for (const int32_t counter : counters) {
            id += "." + std::to_string(counter);
        }
        writeSheetRow(sheet, sub, nextRow + written, id, static_cast<int32_t>(counters.size()));
        ++written;
        // The sub-row itself is already counted, so its children start on the row right after it.
        written += writeSubRows(sheet, sub, nextRow + written, prefix, counters);
        ++counters.back();
    }
    // Takes this level off again, so the caller's counters are as before and it can step its own
    // number.
    counters.pop_back();
    return written;
}

// Works in two passes: the first places headers, rows and subtotal rows and notes the row range of
// each group, the second writes the formulas from those ranges. Returns false when the data file
// cannot be opened; the sheet is then already emptied.
bool matList::fillSheet(matSheetAccess& sheet, int16_t floorFilter, const std::string& supplierFilter,
                        const matSheetOptions& options)
{
    std::vector<std::string> names;
    loadStringList(kMatSheetFillCategoryNamesString, kCodedCategories, ',', names);
    renumberCategories();
    sheet.setRedraw(false);
    // The guard carries the call that turns redrawing on again, so the early return below needs
    // none of its own.
    const ValueGuard redraw([&sheet] { sheet.setRedraw(true); });
    sheet.clearCells();

    // The file is opened only to find out whether that works, and is closed again at once.
    const bool dataFileOpen = MatMgr::openDataFile() != nullptr;
    MatMgr::closeDataFile();
    if (!dataFileOpen) {
        return false;
    }
    buildSheetColumns();
    // The map has to be in place before the first title, width or cell, since those calls name
    // columns by id.
    sheet.setColumnMap(mSheetColumns);
    for (int32_t id = 1; id <= kLastColumnId; ++id) {
        const matColumnInfo* info = mColumns.find(id);
        // Runs over all ids, not just those of the set, so that columns missing from it get width
        // 0 and stay hidden.
        sheet.setHeaderText(id, info != nullptr ? info->title : matColumnSet::columnTitle(id));
        sheet.setColumnWidth(id, info != nullptr && info->visible ? info->width : 0);
    }

    // Labels of subtotals and the total stand left of the costs.
    int32_t labelColumn = kColumnDescription;
    if (const matColumnInfo* total = mColumns.find(kColumnTotal)) {
        int32_t best = 0;
        // Finds the visible column nearest to the left of the total. With the total at position 13
        // and visible columns at 5, 9 and 12, the label goes to the one at 12. If there is none,
        // the description column stays.
        for (const auto& [id, info] : mColumns.columns()) {
            if (info.visible && info.position < total->position && info.position > best) {
                best = info.position;
                labelColumn = id;
            }
        }
    }

    std::array<std::vector<matRecord*>, kMatCategoryCount> groups;
    for (size_t c = 0; c < mRows.size(); ++c) {
        for (matRecord& row : mRows[c]) {
            const int32_t index = row.getSubCategoryIndex();
            // A row whose sub-category index is out of range stays in the category it is stored
            // under.
            const size_t g = index >= 0 && index < kMatCategoryCount ? static_cast<size_t>(index) : c;
            // The groups point into mRows, so rows must not be added or removed while the fill
            // runs.
            groups[g].push_back(&row);
            // Forgets the places of an earlier fill. A row filtered out this time would otherwise
            // read back cells that now belong to another row.
            row.setSheetRow(-1);
            row.forEachSubRow([](matRecord& sub) { sub.setSheetRow(-1); }, true);
        }
    }

    // The first and last sheet row of a group, both included, sub-rows too but without header and
    // subtotal.
    struct ShownGroup {
        int32_t first;
        int32_t last;
    };
    std::vector<ShownGroup> shown;
    int32_t next = 1;
    for (int32_t k = 0; k < kMatCategoryCount; ++k) {
        // Bit k of mShownCategories switches category k on.
        if ((mShownCategories & (1u << k)) == 0 || groups[static_cast<size_t>(k)].empty()) {
            continue;
        }
        const int32_t header = next;
        if (options.groupHeaders) {
            sheet.setText(matColumnSet::kColumnId, header, k < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(k)] : "");
            sheet.lock(-1, header, true);
            sheet.setRowBold(header);
            sheet.setCellType(matColumnSet::kColumnId, header, matCellType::text());
            ++next;
        }
        const int32_t first = next;
        int32_t j = 0;
        for (matRecord* row : groups[static_cast<size_t>(k)]) {
            // Counts before the filter, so a row keeps its number whatever is filtered out: if
            // only the first and third rows pass, their ids end in 1 and 3.
            ++j;
            if (!isRowShown(*row, floorFilter, supplierFilter)) {
                continue;
            }
            const std::string id = categoryCode(k) + std::to_string(j);
            writeSheetRow(sheet, *row, next, id, 0);
            ++next;
            std::vector<int32_t> counters;
            next += writeSubRows(sheet, *row, next, id, counters);
        }
        if (!options.subtotals) {
            if (next > first) {
                shown.push_back({first, next - 1});
            }
            continue;
        }
        if (next == first) {
            if (options.groupHeaders) {
                // The header of a group without shown rows is taken back.
                sheet.setText(matColumnSet::kColumnId, header, "");
                // The next group then starts on this same row, leaving no gap.
                next = header;
            }
            continue;
        }
        shown.push_back({first, next - 1});
        sheet.setCellType(labelColumn, next, matCellType::text());
        // A group of one row gets no label, as its subtotal would only repeat the cost; its
        // subtotal row still stays as a blank line.
        if (next - first >= 2) {
            sheet.setText(labelColumn, next, loadResourceString(kSubtotalString));
        }
        next += 1;
    }

    int32_t rowCount = next - 1;
    if (options.grandTotal) {
        rowCount = next;
        // Sets the final size, dropping the spare rows that writeSheetRow added.
        sheet.setRowCount(rowCount);
        sheet.setCellType(labelColumn, rowCount, matCellType::text());
        sheet.lock(-1, rowCount, true);
        sheet.setText(labelColumn, rowCount, loadResourceString(kTotalString));
        sheet.setRowBold(rowCount);
    } else {
        sheet.setRowCount(rowCount);
    }

    const std::string total = columnLetter(kColumnTotal);
    const auto letter = [this](int32_t id) { return columnLetter(id); };
    std::string references;
    for (const ShownGroup& group : shown) {
        for (int32_t i = group.first; i <= group.last; ++i) {
            const std::string n = std::to_string(i);
            // Only visible columns enter the formula, so the total matches what the user sees. The
            // sum is in parentheses because it is multiplied by the price and again by labor and
            // equipment.
            const std::string count = isVisible(mColumns, kColumnExtra)
                                          ? "(" + letter(kColumnAmount) + n + "+" + letter(kColumnExtra) + n + ")"
                                          : letter(kColumnAmount) + n;
            // With positions equal to ids and extra, markup and labor visible, row 2 gets
            // (F2+G2)*J2*(1+(K2/100.0))+((F2+G2)*L2). Amount 4, extra 1, price 10, markup 20 and
            // labor 3 give 5*10*1.2 + 5*3 = 75. Markup raises the price part only, not labor or
            // equipment.
            std::string formula = count + "*" + letter(kColumnPrice) + n;
            if (isVisible(mColumns, kColumnMarkup)) {
                formula += "*(1+(" + letter(kColumnMarkup) + n + "/100.0))";
            }
            if (isVisible(mColumns, kColumnLabor)) {
                formula += "+(" + count + "*" + letter(kColumnLabor) + n + ")";
            }
            if (isVisible(mColumns, kColumnEquipment)) {
                formula += "+(" + count + "*" + letter(kColumnEquipment) + n + ")";
            }
            sheet.setCellType(kColumnTotal, i, matCellType::money());
            sheet.setFormula(kColumnTotal, i, formula);
        }
        if (!options.subtotals) {
            continue;
        }
        // The row that the first pass kept free below the group.
        const int32_t subtotalRow = group.last + 1;
        if (!references.empty()) {
            references += "+";
        }
        // With rows 2 to 4 in one group and only row 7 in the next, row 5 gets SUM(M2:M4) and the
        // references become "M5+M7". A single row is referred to directly, since its subtotal row
        // holds no formula.
        if (group.last > group.first) {
            sheet.setCellType(kColumnTotal, subtotalRow, matCellType::money());
            sheet.setFormula(kColumnTotal, subtotalRow,
                             "SUM(" + total + std::to_string(group.first) + ":" + total + std::to_string(group.last) + ")");
            sheet.lock(-1, subtotalRow, true);
            sheet.lock(-1, subtotalRow + 1, true);
            references += total + std::to_string(subtotalRow);
        } else {
            sheet.lock(-1, subtotalRow, true);
            references += total + std::to_string(group.first);
        }
    }

    sheet.setCellType(kColumnTotal, rowCount, matCellType::money());
    if (options.grandTotal) {
        // Without any group there is nothing to add up.
        if (references.empty()) {
            sheet.setText(kColumnTotal, rowCount, "");
        } else {
            sheet.setFormula(kColumnTotal, rowCount, references);
        }
    } else {
        sheet.setFormula(kColumnTotal, rowCount, "SUM(" + total + "1:" + total + std::to_string(rowCount - 1) + ")");
    }
    sheet.lock(-1, rowCount, true);
    if (options.grandTotal) {
        // Comes after the last formula is written, because the grand total builds on the subtotals
        // and these on the row costs.
        sheet.recalculate();
    }
    return true;
}

void matList::recountRow(matSheetAccess& sheet, int32_t sheetRow)
{
    // Headers, subtotals and the total belong to no record, so nothing is marked as edited for
    // them.
    if (matRecord* row = findRowBySheetRow(sheetRow, nullptr)) {
        row->setEdited(true);
    }
    // Reads the whole sheet back, not just this row, so edits in other rows are taken over as
    // well.
    readFromSheet(sheet);
    mModified = true;
}
