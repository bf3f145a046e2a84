#pragma once
// The spreadsheet grid control on wxGrid: shows a SheetCells store through a
// virtual table, lets the user edit unlocked cells (edit texts, numbers,
// drop-down lists, check boxes) and tells its owner what happens through the
// notifications of SheetEvents.h. The clipboard holds tab-separated text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/grid.h>

#include "host/SheetCells.h"
#include "host/SheetEvents.h"

struct SheetFileTable;

namespace host {

// How the sheet is laid on printed pages.
struct SheetPageLayout {
    double leftInches = 0.5;
    double topInches = 1.0;
    double rightInches = 0.5;
    double bottomInches = 0.8;
    // Rows printed from the first; 0 for every row.
    int32_t rows = 0;
};

class SheetGrid : public wxGrid {
public:
    SheetGrid(wxWindow* parent, wxWindowID id, int32_t columns, int32_t rows);
    ~SheetGrid() override;

    SheetCells& cells() { return *mCells; }
    const SheetCells& cells() const { return *mCells; }

    void setNotify(SheetNotify notify) { mNotify = std::move(notify); }
    // Sends a notification to the owner (0 without one).
    intptr_t notify(int32_t message, intptr_t wparam = 0, intptr_t lparam = 0);

    // The store changed size or content: the view follows (at once when
    // redrawing is on, at the next redraw otherwise).
    void sync();

    // Redrawing; off while the owner fills many cells.
    void setRedraw(bool on);
    bool redraws() const { return mRedraw; }

    // Fonts by slot number (SheetCells font slots); slot -1 is the default
    // font of the cells.
    int16_t fontSlot(const wxFont& font);
    void setDefaultFont(const wxFont& font);
    void setRowHeaderFont(const wxFont& font);
    const wxFont& slotFont(int16_t slot) const;

    // Widths in characters of the default font; column 0 is the row-header
    // column. Width 0 hides the column.
    void setColumnChars(int32_t column, double characters);
    double columnChars(int32_t column) const;
    // Whether the user may drag the column's width.
    void setColumnResizable(int32_t column, bool resizable);
    // Pixels per character of the default font.
    double characterWidth() const;

    // Grid lines: bit 0 horizontal lines, bit 1 vertical lines.
    void setGridLines(int32_t flags);
    int32_t gridLines() const { return mGridLines; }

    // The active cell (1-based) and moving it there.
    void setActiveCell(int32_t column, int32_t row);
    void activeCell(int32_t& column, int32_t& row) const;
    // Back to the top-left corner of the sheet.
    void scrollToTop();
    // Scrolls the active cell into view.
    void showActiveCell();

    // The selected rectangle, or the active cell.
    SheetRange selection() const;
    // Clipboard: the selection as tab-separated text; paste at the active
    // cell (locked cells kept); cut copies and empties the unlocked cells.
    bool copySelection();
    bool pasteClipboard();
    bool cutSelection();

    // Printing: pages the sheet takes on the device context and one page
    // drawn (pages count from 1), the title above the cells.
    int32_t pageCount(wxDC& dc, const SheetPageLayout& layout);
    void drawPage(wxDC& dc, int32_t page, const std::string& title, const SheetPageLayout& layout);

    // Files: an Office Open XML workbook with one sheet of the given name
    // (formulas kept, hidden columns hidden), and an HTML page of the shown
    // columns. False when the file could not be written.
    bool exportWorkbook(const std::string& path, const std::string& sheetName) const;
    bool exportWebPage(const std::string& path) const;

    // Grid lines of the kinds chosen (wxGrid asks per line).
    wxPen GetRowGridLinePen(int row) override;
    wxPen GetColGridLinePen(int col) override;

private:
    class Table;
    class Attributes;
    class Renderer;

    void onSelectCell(wxGridEvent& event);
    void onEditorShown(wxGridEvent& event);
    void onEditorHidden(wxGridEvent& event);
    void onCellChanged(wxGridEvent& event);
    void onLeftClick(wxGridEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onColumnSize(wxGridSizeEvent& event);
    void toggleCheckBox(int32_t column, int32_t row);
    // The cells for the file writers, columns in sheet order.
    SheetFileTable fileTable() const;
    // Columns that are shown (width above 0).
    std::vector<int32_t> shownColumns() const;
    int pixelsOf(double characters) const;
    int32_t printedRows(const SheetPageLayout& layout) const;
    int32_t resizeLines(int32_t shown, int32_t count, int appended, int deleted);

    std::unique_ptr<SheetCells> mCells;
    Table* mTable = nullptr; // owned by the grid
    SheetNotify mNotify;
    std::vector<wxFont> mFonts;
    std::vector<bool> mFixedColumns; // by column: the user may not resize it
    wxFont mDefaultFont;
    bool mRedraw = true;
    bool mBatched = false;
    bool mMovingCursor = false;
    int32_t mGridLines = 3;
    int32_t mShownRows = 0;
    int32_t mShownColumns = 0;
    friend class Renderer;
};

} // namespace host
