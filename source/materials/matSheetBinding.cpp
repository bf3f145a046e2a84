/*
 * Turns the list's cell kinds into grid cell types and carries out the sheet operations that take
 * more than one wrapper call. No state is kept here; texts, fonts and the column map live in the
 * wrapper. Column ids pass through unchanged, because the wrapper maps them to positions itself,
 * so setColumnMap has to come before calls that name a column.
 */
#include "materials/matSheetBinding.h"

namespace {

constexpr int32_t kCountDigits = 10;
constexpr double kLargestAmount = 9999999.99;
constexpr int32_t kMoneyWidth = 11;
constexpr int32_t kPercentWidth = 10;
constexpr int32_t kStyleMoney = 0x3000;
constexpr int32_t kStyleCount = 0x400000;

} // namespace

host::SheetCellType matSheetBinding::gridType(const matCellType& type)
{
    // The switch has no default: a kind added to matCellType needs its own case, or its cells get
    // an untouched, default-built type.
    host::SheetCellType grid;
    switch (type.kind) {
    case matCellType::kText: matSheet::textType(grid); break;
    case matCellType::kStaticText: matSheet::staticTextType(grid); break;
    case matCellType::kInteger: matSheet::integerType(grid, 0, 9999); break;
    case matCellType::kDecimal:
        matSheet::decimalType(grid, kStyleCount, kCountDigits, type.decimals, 0, kLargestAmount);
        break;
    case matCellType::kMoney: matSheet::decimalType(grid, kStyleMoney, kMoneyWidth - 1, 2, 0, kLargestAmount); break;
    case matCellType::kPercent: matSheet::decimalType(grid, 0, kPercentWidth - 1, 2, 0, 100); break;
    case matCellType::kCheck: matSheet::checkBoxType(grid); break;
    }
    return grid;
}

void matSheetBinding::clearCells()
{
    mSheet.clearCells();
    mSheet.clearCellSettings();
    // Clearing the settings takes the fonts and colours of the rows too.
    if (mSheet.getNormalFont() != nullptr) {
        mSheet.setFont(matSheet::kAll, matSheet::kAll, mSheet.getNormalFont());
    }
    mSheet.colourRows();
}

void matSheetBinding::setColumnMap(const std::vector<int32_t>& positions)
{
    mSheet.setColumnMap(positions);
    // kHeader is not a mapped id, so the row-header column gets its width here.
    mSheet.setColumnWidth(matSheet::kHeader, 4);
}

void matSheetBinding::setHeaderText(int32_t column, const std::string& text)
{
    mSheet.setText(column, matSheet::kHeader, text);
}

void matSheetBinding::setColumnWidth(int32_t column, double width)
{
    mSheet.setColumnWidth(column, width);
    // Width 12 gives setting 1, width 0 gives 2, the setting for hidden columns.
    mSheet.setColumnResize(column, width > 0 ? 1 : 2);
}

std::string matSheetBinding::getText(int32_t column, int32_t row) const
{
    return mSheet.getText(column, row);
}

void matSheetBinding::setCellType(int32_t column, int32_t row, const matCellType& type)
{
    mSheet.setCellType(column, row, gridType(type));
}
