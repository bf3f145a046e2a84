#pragma once
// The materials list's spreadsheet: a thin wrapper around one grid control
// window. It owns the normal and bold fonts of the sheet and the map between
// the list's column ids and the control's column positions, and knows the row
// and column counts. Every column argument is a column id that goes through
// the map (ids 1 .. size-1 mapped; 0, -1, kHeader and larger ids passed as
// they are). Rows and positions are 1-based; -1 stands for all rows or all
// columns, kHeader for the header row (as a row) or the row-header column
// (as a column).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rgbColor.h"
#include "host/SheetCells.h"
#include "host/SheetEvents.h"

class coreWindow;
namespace host {
class SheetGrid;
}
class wxDC;
class wxFont;
class wxWindow;

// What the print call is given: the rows to print (the sheet's row count;
// 0 for all) and the page margins in inches (the other values of the
// record are the control's own).
struct matPrintFormat {
    int32_t rowCount = 0;
    float leftMargin = 0.5f;
    float topMargin = 1.0f;
    float rightMargin = 0.5f;
    float bottomMargin = 0.8f;
};

class matSheet {
public:
    static constexpr int32_t kHeader = -32767;
    static constexpr int32_t kAll = -1;
    // Control id of the sheet window.
    static constexpr int kControlId = 11;
    // Boolean setting that switches redrawing.
    static constexpr int32_t kSettingRedraw = 8;
    // The find mark: border style and colour (0x00BBGGRR), and clearing it.
    static constexpr int32_t kBorderFind = 16;
    static constexpr int32_t kBorderFindColour = 0xFF0000;
    static constexpr int32_t kBorderNone = 0;
    // Decimal styles of money cells and of counts with decimals.
    static constexpr int32_t kStyleMoney = 0x3000;
    static constexpr int32_t kStyleCount = 0x400000;
    // Owner-drawn cell style of check boxes.
    static constexpr int32_t kCheckBoxStyle = 0;

    // Creates the fonts and the control window on the parent; when the
    // window cannot be made, isCreated() is false and nothing else is set.
    matSheet(coreWindow* parent, int32_t rows, int32_t columns);
    ~matSheet();
    matSheet(const matSheet&) = delete;
    matSheet& operator=(const matSheet&) = delete;

    bool isCreated() const { return mCreated; }
    // The control window (null when creation failed).
    host::SheetGrid* getControl() const { return mControl; }
    wxWindow* getWindow() const;
    coreWindow* getParent() const { return mParent; }
    const wxFont* getNormalFont() const { return mNormalFont.get(); }
    const wxFont* getBoldFont() const { return mBoldFont.get(); }
    // The notifications of the control go to this handler (the window's
    // control-message operation).
    void setNotify(host::SheetNotify notify);

    int32_t getRowCount() const { return mRowCount; }
    int32_t getColumnCount() const { return mColumnCount; }
    // Stores the count, sets it on the control and colours the rows again.
    void setRowCount(int32_t rows);
    void setColumnCount(int32_t columns);
    // Even rows in "Grid Even Line Color", odd ones in "Grid Odd Line Color".
    void colourRows();
    // Flags of "Material List Grid Type": bit 0 horizontal, bit 1 vertical
    // lines; the background style follows them.
    void setGridType(int32_t flags);
    int32_t getBackColorStyle() const { return mBackColorStyle; }
    void setBackColorStyle(int32_t style) { mBackColorStyle = style; }

    // The column map, indexed by column id (entry 0 is 0); the inverse map
    // is rebuilt from it.
    void setColumnMap(const std::vector<int32_t>& map);
    const std::vector<int32_t>& getColumnMap() const { return mColumnMap; }
    int32_t mapColumn(int32_t id) const;
    // A control position back to a column id.
    int32_t unmapColumn(int32_t position) const;
    // The letter of a column id in formulas ('A' for position 1).
    char columnLetter(int32_t id) const;

    // Cell content. Check-box cells take "t" or "f". A row of kHeader
    // writes the column's title.
    void setText(int32_t column, int32_t row, const std::string& text);
    // The cell's text as it shows (a formula cell's value).
    std::string getText(int32_t column, int32_t row) const;
    int32_t getTextLength(int32_t column, int32_t row) const;
    // The displayed text of a drop-down cell.
    std::string getDropDownText(int32_t column, int32_t row) const;
    // The cell's value as text: numbers in plain form, those of decimal
    // cells with the cell's decimals, formula cells their value.
    std::string getValue(int32_t column, int32_t row) const;
    void setFormula(int32_t column, int32_t row, const std::string& formula);
    bool isChecked(int32_t column, int32_t row) const;
    void setChecked(int32_t column, int32_t row, bool checked);

    // Cell types: the type functions fill a type that the setter takes.
    void setCellType(int32_t column, int32_t row, const host::SheetCellType& type);
    static void textType(host::SheetCellType& type, int32_t maxLength = 128);
    static void staticTextType(host::SheetCellType& type);
    static void integerType(host::SheetCellType& type, int32_t minimum = 0, int32_t maximum = 9999);
    static void decimalType(host::SheetCellType& type, int32_t style, int32_t digitsLeft, int32_t digitsRight,
                            double minimum, double maximum);
    static void checkBoxType(host::SheetCellType& type);
    // Style 0 chooses from the items only, style 2 also takes typed texts.
    static void comboBoxType(host::SheetCellType& type, int32_t style, const std::string& tabSeparatedItems);
    // The money type of cost cells: two decimals, 0 to 9,999,999.99.
    static host::SheetCellType moneyType(int32_t width = 11);

    // Locks a cell (or with column -1 the whole row) against the user.
    void lock(int32_t column, int32_t row, bool locked);
    bool isLocked(int32_t column, int32_t row) const;
    // A font on cells: (-1, -1) every cell, (kHeader, -1) the row headers,
    // (-1, row) a whole row.
    void setFont(int32_t column, int32_t row, const wxFont* font);
    void setColors(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow, const rgbColor& back,
                   const rgbColor& fore);
    // Widths in characters; 0 hides the column. kHeader is the row-header
    // column.
    void setColumnWidth(int32_t column, double width);
    double getColumnWidth(int32_t column) const;
    // 1 for visible columns (the user may resize them), 2 for hidden ones.
    void setColumnResize(int32_t column, int32_t setting);

    void getActiveCell(int32_t& column, int32_t& row) const;
    void setActiveCell(int32_t column, int32_t row);

    // Every cell emptied; every cell's type, lock, font and colours reset.
    void clearCells();
    void clearCellSettings();
    // The control's boolean settings; 8 switches redrawing.
    void setBool(int32_t index, bool value);
    bool getBool(int32_t index) const;
    // A frame around a cell in a colour (0x00BBGGRR); style 0 clears it.
    void setCellBorder(int32_t column, int32_t row, int32_t style, int32_t colour);
    // After a find: the active cell scrolled into view.
    void setScrollSetting(int32_t setting);
    // Back to the top-left corner.
    void resetPosition();
    void recalculate();
    void refresh();

    bool cut();
    bool copy();
    bool paste();

    // Draws the sheet on a device context for printing: the pages it takes
    // and one page (from 1).
    int32_t printPageCount(wxDC& dc, const matPrintFormat& format) const;
    void printPage(wxDC& dc, int32_t page, const std::string& title, const matPrintFormat& format) const;

    // File exports; true when the file was written.
    bool exportSpreadsheet(const std::string& path, const std::string& sheetName) const;
    bool exportWebPage(const std::string& path) const;

    // Draws a check-box cell of an owner-draw notification, checked when
    // the cell text begins with "t".
    void drawCheckBox(const host::SheetOwnerDraw& drawInfo) const;

    // The cell store behind the control (for reading what it shows).
    const host::SheetCells* cells() const;

private:
    void createFonts();
    host::SheetCells* store() const;

    int32_t mColumnCount = 0;
    int32_t mRowCount = 0;
    host::SheetGrid* mControl = nullptr;
    coreWindow* mParent = nullptr;
    std::unique_ptr<wxFont> mNormalFont;
    std::unique_ptr<wxFont> mBoldFont;
    bool mCreated = false;
    rgbColor mColorA;
    rgbColor mColorB;
    std::vector<int32_t> mColumnMap;
    std::vector<int32_t> mInverseMap;
    int32_t mBackColorStyle = 0;
    std::vector<bool> mSettings = std::vector<bool>(32, false);
    int32_t mScrollSetting = 0;
};
