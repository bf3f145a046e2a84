/*
 * Adapts the spreadsheet wrapper to the interface that the list's fill and read-back code works
 * with. Many operations are forwarded inline as one wrapper call, while clearing, column setup and
 * cell types take further steps in the source file. Columns stay list ids throughout.
 */
#pragma once
// The sheet operations of a materials list carried out on the window's
// spreadsheet wrapper.
#include "materials/matSheet.h"
#include "materials/matSheetAccess.h"

class matSheetBinding : public matSheetAccess {
public:
    explicit matSheetBinding(matSheet& sheet) : mSheet(sheet) {}

    void clearCells() override;
    void setColumnMap(const std::vector<int32_t>& positions) override;
    void setHeaderText(int32_t column, const std::string& text) override;
    void setColumnWidth(int32_t column, double width) override;
    int32_t getRowCount() const override { return mSheet.getRowCount(); }
    void setRowCount(int32_t rows) override { mSheet.setRowCount(rows); }
    void setText(int32_t column, int32_t row, const std::string& text) override { mSheet.setText(column, row, text); }
    std::string getText(int32_t column, int32_t row) const override;
    std::string getValue(int32_t column, int32_t row) const override { return mSheet.getValue(column, row); }
    void setFormula(int32_t column, int32_t row, const std::string& formula) override
    {
        mSheet.setFormula(column, row, formula);
    }
    void setCellType(int32_t column, int32_t row, const matCellType& type) override;
    void lock(int32_t column, int32_t row, bool locked) override { mSheet.lock(column, row, locked); }
    // kAll as the column applies the font to the whole row; the sheet keeps ownership of the bold
    // font.
    void setRowBold(int32_t row) override { mSheet.setFont(matSheet::kAll, row, mSheet.getBoldFont()); }
    void recalculate() override { mSheet.recalculate(); }
    void setRedraw(bool on) override { mSheet.setBool(matSheet::kSettingRedraw, on); }

    // The grid cell type of a list's cell type.
    static host::SheetCellType gridType(const matCellType& type);

private:
    // A reference, not owned: the sheet has to outlive this binding.
    matSheet& mSheet;
};
