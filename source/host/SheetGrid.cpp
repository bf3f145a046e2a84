// The spreadsheet grid control: the virtual table over the cell store, the
// cell attributes made from the store's settings, the cell renderer, the
// notifications from the grid's events, the clipboard, printing and the
// file exports.
#include "host/SheetGrid.h"

#include "host/SheetFiles.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>


namespace host {

namespace {

// Pixels around the text of a column, beside its characters.
constexpr int kColumnPadding = 4;
// The drop-down editors kept at most.
constexpr size_t kMaxChoiceEditors = 32;
// The most a paste takes from the clipboard.
constexpr size_t kMaxPasteBytes = 16u << 20;

// Colours are packed as 0xRRGGBB: 0xFF8000 becomes red 255, green 128, blue 0. The kNoColour
// marker is tested first, because splitting it into bytes would paint a real colour instead of the
// caller's fallback.
wxColour colourOf(int32_t rgb, const wxColour& otherwise)
{
    if (rgb == kNoColour) {
        return otherwise;
    }
    return wxColour(static_cast<unsigned char>((rgb >> 16) & 0xFF), static_cast<unsigned char>((rgb >> 8) & 0xFF),
                    static_cast<unsigned char>(rgb & 0xFF));
}

wxString wide(const std::string& text)
{
    // The length is passed along, so a zero byte inside the text does not cut it short.
    return wxString::FromUTF8(text.data(), text.size());
}

std::string utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

} // namespace

// ---------------------------------------------------------------------------
// The table: what wxGrid reads and writes goes to the store. Rows and
// columns of wxGrid count from 0, the store's from 1.

class SheetGrid::Table : public wxGridTableBase {
public:
    explicit Table(SheetGrid& grid) : mGrid(grid) {}

    // Answers the count wxGrid was last told, not the store's current one. The two may differ
    // after a change in the store until sync has sent the resize messages and updated mShownRows
    // and mShownColumns.
    int GetNumberRows() override { return mGrid.mShownRows; }
    int GetNumberCols() override { return mGrid.mShownColumns; }
    bool IsEmptyCell(int row, int col) override { return GetValue(row, col).empty(); }
    wxString GetValue(int row, int col) override { return wide(mGrid.mCells->displayText(col + 1, row + 1)); }
    // The store decides whether the typed text is accepted; a refusal only rings the bell. The
    // sync runs in both cases, so the grid goes back to showing what the store really holds.
    void SetValue(int row, int col, const wxString& value) override
    {
        if (!mGrid.mCells->userEdit(col + 1, row + 1, utf8(value))) {
            wxBell();
        }
        mGrid.sync();
    }
    wxString GetColLabelValue(int col) override { return wide(mGrid.mCells->header(col + 1)); }
    wxString GetRowLabelValue(int row) override { return wxString::Format("%d", row + 1); }
    bool CanHaveAttributes() override { return true; }
    // These four report success and change nothing. The sheet's size belongs to the store, and
    // wxGrid learns of it through the messages sent by resizeLines.
    bool AppendRows(size_t) override { return true; }
    bool AppendCols(size_t) override { return true; }
    bool DeleteRows(size_t, size_t) override { return true; }
    bool DeleteCols(size_t, size_t) override { return true; }

private:
    SheetGrid& mGrid;
};

// ---------------------------------------------------------------------------
// The renderer of every cell: the string renderer, check boxes handed to
// the owner, and the border of a marked cell.

class SheetGrid::Renderer : public wxGridCellStringRenderer {
public:
    // Needs a grid that is a SheetGrid, because of the unchecked cast. The marked border is drawn
    // last, so neither the background nor the owner's check box can cover it.
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override
    {
        auto& sheet = static_cast<SheetGrid&>(grid);
        const SheetCells& cells = *sheet.mCells;
        if (cells.cellType(col + 1, row + 1).kind == SheetCellType::checkBox) {
            // The base renderer paints only the background. The string renderer is passed over
            // here, as it would write the stored "t" or "f" under the owner's check box.
            wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
            const std::string text = cells.displayText(col + 1, row + 1);
            SheetOwnerDraw info;
            info.dc = &dc;
            info.left = rect.x;
            info.top = rect.y;
            info.width = rect.width;
            info.height = rect.height;
            info.style = 0;
            // The pointer leads into the local string, so the owner may use info and its text only
            // during the notification.
            info.text = text.c_str();
            sheet.notify(kSheetOwnerDraw, 0, reinterpret_cast<intptr_t>(&info));
        } else {
            wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        }
        if (cells.borderStyle(col + 1, row + 1) != 0) {
            dc.SetPen(wxPen(colourOf(cells.borderColour(col + 1, row + 1), *wxBLACK), 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // A two-pixel pen straddles the line it follows; the inset of one pixel keeps the left
            // and top sides from spilling into the neighbouring cells.
            dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 1, rect.height - 1);
        }
    }
    wxGridCellRenderer* Clone() const override { return new Renderer; }
};

// ---------------------------------------------------------------------------
// The drop-down editor. Where typed texts are taken, the key that opens the
// editor is the first character of the text, as in an edit cell (wxGrid's
// own drop-down editor drops it).

class SheetChoiceEditor : public wxGridCellChoiceEditor {
public:
    SheetChoiceEditor(const wxArrayString& choices, bool allowOthers) : wxGridCellChoiceEditor(choices, allowOthers) {}

    void StartingKey(wxKeyEvent& event) override
    {
        const wxChar typed = event.GetUnicodeKey();
        // Control characters lie below 32 and 127 is delete, so neither becomes text. Combo() is
        // null until the editor's control has been created.
        if (m_allowOthers && Combo() != nullptr && typed >= 32 && typed != 127) {
            Combo()->SetValue(wxString(typed));
            // The cursor goes behind the first character, so the next key continues the text.
            // Returning without Skip keeps the same key from being handled a second time.
            Combo()->SetInsertionPointEnd();
            return;
        }
        event.Skip();
    }

    // The inherited Clone would give a plain choice editor, and the first typed character would be
    // lost again.
    wxGridCellEditor* Clone() const override { return new SheetChoiceEditor(m_choices, m_allowOthers); }
};

// ---------------------------------------------------------------------------
// The attributes of a cell, made from the store each time wxGrid asks, so
// that settings of whole rows cost nothing per cell. Editors are kept, one
// per kind of choice, because wxGrid hides the editor it showed.

class SheetGrid::Attributes : public wxGridCellAttrProvider {
public:
    // The renderer and the text editor start with one reference each, which this provider holds
    // until its destructor. One instance of each serves many cells.
    explicit Attributes(SheetGrid& grid) : mGrid(grid), mRenderer(new Renderer), mTextEditor(new wxGridCellTextEditor)
    {
    }
    // Drops only the provider's own references; a renderer or editor still held by an attribute
    // lives on until that attribute lets go of it.
    ~Attributes() override
    {
        mRenderer->DecRef();
        mTextEditor->DecRef();
        for (auto& [key, editor] : mChoiceEditors) {
            editor->DecRef();
        }
    }

    // Returns a new attribute whose single reference passes to the caller. Nothing is cached here,
    // so a changed store setting shows the next time wxGrid asks.
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) const override
    {
        const SheetCells& cells = *mGrid.mCells;
        const int32_t column = col + 1;
        const int32_t line = row + 1;
        auto* attr = new wxGridCellAttr;
        attr->SetFont(mGrid.slotFont(cells.font(column, line)));
        attr->SetBackgroundColour(colourOf(cells.backColour(column, line), *wxWHITE));
        attr->SetTextColour(colourOf(cells.foreColour(column, line), *wxBLACK));
        const SheetCellType& type = cells.cellType(column, line);
        // Check boxes are read-only for wxGrid because they never open an editor: a click or the
        // space key changes them through toggleCheckBox, which tests the lock itself.
        attr->SetReadOnly(cells.isLocked(column, line) || type.kind == SheetCellType::staticText ||
                          type.kind == SheetCellType::checkBox);
        if (type.isNumeric()) {
            attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        } else if (type.kind == SheetCellType::checkBox) {
            attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        } else {
            attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
        }
        // SetRenderer and SetEditor take over a reference. Without the extra IncRef, destroying
        // the first attribute would free the shared object while the provider still points to it.
        mRenderer->IncRef();
        attr->SetRenderer(mRenderer);
        wxGridCellEditor* editor = type.kind == SheetCellType::comboBox ? choiceEditor(type) : mTextEditor;
        editor->IncRef();
        attr->SetEditor(editor);
        // A long text is cut at the cell's edge instead of running on into an empty neighbour.
        attr->SetOverflow(false);
        return attr;
    }

private:
    // The returned editor belongs to the map; a caller that hands it to an attribute must add a
    // reference first, as GetAttr does.
    wxGridCellEditor* choiceEditor(const SheetCellType& type) const
    {
        // The line break ends the style's digits, so style 1 with items "23" and style 12 with
        // items "3" get different keys.
        const std::string key = std::to_string(type.style) + '\n' + type.items;
        auto found = mChoiceEditors.find(key);
        if (found != mChoiceEditors.end()) {
            return found->second;
        }
        // Every cell's choices differ as the user moves on: the editors of
        // earlier ones go while none is open (an open one is hidden later).
        if (mChoiceEditors.size() >= kMaxChoiceEditors && !mGrid.IsCellEditControlShown()) {
            for (auto& [oldKey, editor] : mChoiceEditors) {
                // This gives up the map's reference only, so an editor that an attribute still
                // holds is not destroyed here.
                editor->DecRef();
            }
            mChoiceEditors.clear();
        }
        wxArrayString choices;
        size_t start = 0;
        // Items are separated by tabs. For "a\tb" the first pass takes "a" and moves start to 2,
        // the second takes "b" and moves it to 4, past the size of 3. A trailing tab gives one
        // last empty choice; empty items give no choices at all.
        while (start <= type.items.size() && !type.items.empty()) {
            const size_t end = std::min(type.items.find('\t', start), type.items.size());
            choices.Add(wide(type.items.substr(start, end - start)));
            start = end + 1;
        }
        // Bit 2 of the style lets the user type texts that are not in the list.
        auto* editor = new SheetChoiceEditor(choices, (type.style & 2) != 0);
        mChoiceEditors.emplace(key, editor);
        return editor;
    }

    SheetGrid& mGrid;
    Renderer* mRenderer;
    wxGridCellEditor* mTextEditor;
    // Holds one reference to each editor. It is mutable because GetAttr is const in wxGrid's
    // interface, yet fills the map on demand.
    mutable std::map<std::string, wxGridCellEditor*> mChoiceEditors;
};

// ---------------------------------------------------------------------------

SheetGrid::SheetGrid(wxWindow* parent, wxWindowID id, int32_t columns, int32_t rows)
    : wxGrid(parent, id, wxPoint(0, 0), wxSize(100, 100), wxWANTS_CHARS | wxBORDER_SUNKEN),
      mCells(std::make_unique<SheetCells>(columns, rows))
{
    mTable = new Table(*this);
    mTable->SetAttrProvider(new Attributes(*this));
    // The shown counts must be set before SetTable, which asks the table for its size; the table
    // answers from these two fields.
    mShownRows = mCells->rows();
    mShownColumns = mCells->columns();
    // The true hands the table to wxGrid, which deletes it; mTable stays as a plain pointer for
    // the resize messages.
    SetTable(mTable, true, wxGridSelectCells);
    // Must come before the first pixelsOf, which measures its characters in this font.
    mDefaultFont = GetDefaultCellFont();
    SetRowLabelSize(pixelsOf(4.0));
    // Column 0 of the store stands for the row header, so its width is kept in the same way as
    // those of the real columns.
    mCells->setColumnWidth(0, 4.0);
    for (int32_t column = 1; column <= mCells->columns(); ++column) {
        SetColSize(column - 1, pixelsOf(mCells->columnWidth(column)));
    }
    SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);

    Bind(wxEVT_GRID_SELECT_CELL, &SheetGrid::onSelectCell, this);
    Bind(wxEVT_GRID_EDITOR_SHOWN, &SheetGrid::onEditorShown, this);
    Bind(wxEVT_GRID_EDITOR_HIDDEN, &SheetGrid::onEditorHidden, this);
    Bind(wxEVT_GRID_CELL_CHANGED, &SheetGrid::onCellChanged, this);
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, &SheetGrid::onLeftClick, this);
    Bind(wxEVT_KEY_DOWN, &SheetGrid::onKeyDown, this);
    Bind(wxEVT_GRID_COL_SIZE, &SheetGrid::onColumnSize, this);
}

SheetGrid::~SheetGrid()
{
    // Cleared first, so that nothing done during the teardown can call back into the owner.
    mNotify = nullptr;
    // wxGrid hides an open editor as it goes, asking for the cell's
    // attributes: that must happen while the cells still exist.
    if (IsCellEditControlShown()) {
        HideCellEditControl();
    }
}

// Hands a message to the owner and returns its answer, or 0 while no one listens. The call is
// synchronous, which is why callers may pass pointers to locals in lparam.
intptr_t SheetGrid::notify(int32_t message, intptr_t wparam, intptr_t lparam)
{
    return mNotify ? mNotify(message, wparam, lparam) : 0;
}

// Tells wxGrid that the store's lines (rows or columns) went from `shown`
// to `count`; answers the new count.
int32_t SheetGrid::resizeLines(int32_t shown, int32_t count, int appended, int deleted)
{
    // An append message carries only the number of new lines, a delete message the first index and
    // the number. Going from 10 lines to 7 deletes 3 lines from index 7, counted from 0. Equal
    // counts send nothing.
    if (count > shown) {
        wxGridTableMessage message(mTable, appended, count - shown);
        ProcessTableMessage(message);
    } else if (count < shown) {
        wxGridTableMessage message(mTable, deleted, count, shown - count);
        ProcessTableMessage(message);
    }
    return count;
}

// Brings wxGrid in line with the store after a change: cached attributes go first, then the row
// and column counts are matched, and the repaint comes last. While redrawing is off the repaint is
// left out, and setRedraw makes up for it.
void SheetGrid::sync()
{
    // wxGrid keeps the attributes of the last cell it asked for; they may
    // have changed in the store.
    ClearAttrCache();
    mShownRows = resizeLines(mShownRows, mCells->rows(), wxGRIDTABLE_NOTIFY_ROWS_APPENDED,
                             wxGRIDTABLE_NOTIFY_ROWS_DELETED);
    // The old count tells which columns are new, since wxGrid gives those its default width.
    // Growing from 5 to 8 sets columns 6, 7 and 8 and leaves the others untouched.
    const int32_t before = mShownColumns;
    mShownColumns = resizeLines(mShownColumns, mCells->columns(), wxGRIDTABLE_NOTIFY_COLS_APPENDED,
                                wxGRIDTABLE_NOTIFY_COLS_DELETED);
    for (int32_t column = before + 1; column <= mShownColumns; ++column) {
        SetColSize(column - 1, pixelsOf(mCells->columnWidth(column)));
    }
    if (mRedraw) {
        ForceRefresh();
    }
}

void SheetGrid::setRedraw(bool on)
{
    // Repeated calls with the same state do nothing, so each BeginBatch is matched by one
    // EndBatch; a second one would leave the grid frozen.
    if (on == mRedraw) {
        return;
    }
    mRedraw = on;
    if (!on) {
        BeginBatch();
        mBatched = true;
    } else {
        if (mBatched) {
            mBatched = false;
            EndBatch();
        }
        // mRedraw is already true here, so this sync also repaints whatever changed while
        // redrawing was off.
        sync();
    }
}

// Equal fonts share a slot, which lets the store keep a small number per cell instead of a font.
// Once 32767 fonts are held a new one gets -1, which slotFont answers with the default font.
int16_t SheetGrid::fontSlot(const wxFont& font)
{
    for (size_t n = 0; n < mFonts.size(); ++n) {
        if (mFonts[n] == font) {
            return static_cast<int16_t>(n);
        }
    }
    if (mFonts.size() >= 0x7FFF) {
        return -1;
    }
    mFonts.push_back(font);
    return static_cast<int16_t>(mFonts.size() - 1);
}

void SheetGrid::setDefaultFont(const wxFont& font)
{
    // Set before the loop below, because the pixel widths are measured in this font.
    mDefaultFont = font;
    SetDefaultCellFont(font);
    SetLabelFont(font);
    SetDefaultRowSize(std::max(GetCharHeight(), font.GetPixelSize().GetHeight()) + 6, true);
    // Widths are kept in characters, so a new font changes only their pixels. The loop starts at 0
    // to include the row header.
    for (int32_t column = 0; column <= mCells->columns(); ++column) {
        setColumnChars(column, mCells->columnWidth(column));
    }
}

void SheetGrid::setRowHeaderFont(const wxFont& font)
{
    SetLabelFont(font);
}

const wxFont& SheetGrid::slotFont(int16_t slot) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= mFonts.size()) {
        return mDefaultFont;
    }
    return mFonts[static_cast<size_t>(slot)];
}

// The average width of a digit in the default font: ten digits of 70 pixels give 7.0. The lower
// limit of 1.0 matters to onColumnSize, which divides by the result.
double SheetGrid::characterWidth() const
{
    int width = 0;
    int height = 0;
    GetTextExtent("0123456789", &width, &height, nullptr, nullptr, &mDefaultFont);
    return std::max(width / 10.0, 1.0);
}

// With 7 pixels per character, 4.0 characters give 28 + 4 = 32 pixels. A width of zero or less
// gets no padding, so that the column disappears entirely.
int SheetGrid::pixelsOf(double characters) const
{
    if (characters <= 0.0) {
        return 0;
    }
    return static_cast<int>(std::lround(characters * characterWidth())) + kColumnPadding;
}

// Column 0 is the row header. The store and the grid are set together, since printing and later
// font changes read the width from the store.
void SheetGrid::setColumnChars(int32_t column, double characters)
{
    if (column < 0 || column > mCells->columns()) {
        return;
    }
    mCells->setColumnWidth(column, characters);
    if (column == 0) {
        SetRowLabelSize(pixelsOf(characters));
    } else {
        SetColSize(column - 1, pixelsOf(characters));
    }
}

double SheetGrid::columnChars(int32_t column) const
{
    return mCells->columnWidth(column);
}

void SheetGrid::setColumnResizable(int32_t column, bool resizable)
{
    if (column < 1 || column > mCells->columns()) {
        return;
    }
    // One entry more than there are columns, so the store's numbers from 1 index it directly. The
    // list only grows, and new entries are false, meaning the user may resize them.
    if (mFixedColumns.size() < static_cast<size_t>(mCells->columns()) + 1) {
        mFixedColumns.resize(static_cast<size_t>(mCells->columns()) + 1, false);
    }
    mFixedColumns[static_cast<size_t>(column)] = !resizable;
}

void SheetGrid::setGridLines(int32_t flags)
{
    mGridLines = flags;
    // Bit 1 stands for the lines of rows and bit 2 for those of columns. wxGrid has one switch for
    // both, so the pen overrides below hide the kind that is not wanted.
    EnableGridLines((flags & 3) != 0);
    if (mRedraw) {
        ForceRefresh();
    }
}

wxPen SheetGrid::GetRowGridLinePen(int row)
{
    return (mGridLines & 1) != 0 ? wxGrid::GetRowGridLinePen(row) : *wxTRANSPARENT_PEN;
}

wxPen SheetGrid::GetColGridLinePen(int col)
{
    return (mGridLines & 2) != 0 ? wxGrid::GetColGridLinePen(col) : *wxTRANSPARENT_PEN;
}

void SheetGrid::setActiveCell(int32_t column, int32_t row)
{
    mCells->setActive(column, row);
    if (mShownRows > 0 && mShownColumns > 0) {
        // The owner moved it: the notification is for the user's moves.
        mMovingCursor = true;
        // The position is read back from the store, not taken from the arguments. SetGridCursor
        // raises the selection event before it returns, so onSelectCell sees mMovingCursor still
        // set.
        SetGridCursor(mCells->activeRow() - 1, mCells->activeColumn() - 1);
        mMovingCursor = false;
    }
}

// wxGrid's cursor has precedence. It is -1 while there is none, and then the store's active cell
// is given instead. Both results count from 1.
void SheetGrid::activeCell(int32_t& column, int32_t& row) const
{
    const int cursorColumn = GetGridCursorCol();
    const int cursorRow = GetGridCursorRow();
    column = cursorColumn >= 0 ? cursorColumn + 1 : mCells->activeColumn();
    row = cursorRow >= 0 ? cursorRow + 1 : mCells->activeRow();
}

void SheetGrid::scrollToTop()
{
    Scroll(0, 0);
}

void SheetGrid::showActiveCell()
{
    int32_t column = 0;
    int32_t row = 0;
    activeCell(column, row);
    if (row <= mShownRows && column <= mShownColumns) {
        MakeCellVisible(row - 1, column - 1);
    }
}

// --- Notifications from the grid's events -------------------------------------

void SheetGrid::onSelectCell(wxGridEvent& event)
{
    event.Skip();
    mCells->setActive(event.GetCol() + 1, event.GetRow() + 1);
    if (!mMovingCursor) {
        // Put off until wxGrid is done with the event, so that an owner asking for the active cell
        // or moving it does not interrupt the move.
        CallAfter([this] { notify(kSheetEditStart); });
    }
}

void SheetGrid::onEditorShown(wxGridEvent& event)
{
    event.Skip();
    notify(kSheetEditBegun, event.GetCol() + 1, event.GetRow() + 1);
}

void SheetGrid::onEditorHidden(wxGridEvent& event)
{
    event.Skip();
    // The edited value reaches the table after the editor hides: the owner
    // hears of the end once it is in the store.
    const int column = event.GetCol() + 1;
    const int row = event.GetRow() + 1;
    // Column and row are captured by value, because the event no longer exists when the call runs.
    CallAfter([this, column, row] { notify(kSheetEditEnded, column, row); });
}

void SheetGrid::onCellChanged(wxGridEvent& event)
{
    event.Skip();
    const int column = event.GetCol() + 1;
    const int row = event.GetRow() + 1;
    if (mCells->cellType(column, row).kind == SheetCellType::comboBox) {
        CallAfter([this, column, row] { notify(kSheetChoiceMade, column, row); });
    }
}

// A text starting with 't' counts as checked and turns into "f"; anything else, an empty text
// included, turns into "t". Locked cells and other cell types are left alone.
void SheetGrid::toggleCheckBox(int32_t column, int32_t row)
{
    if (mCells->cellType(column, row).kind != SheetCellType::checkBox || mCells->isLocked(column, row)) {
        return;
    }
    const bool checked = mCells->displayText(column, row).starts_with('t');
    mCells->setText(column, row, checked ? "f" : "t");
    sync();
}

void SheetGrid::onLeftClick(wxGridEvent& event)
{
    event.Skip();
    const int column = event.GetCol() + 1;
    const int row = event.GetRow() + 1;
    toggleCheckBox(column, row);
    // The toggle comes first and the notification is deferred, so the owner finds the new state in
    // the store.
    CallAfter([this, column, row] { notify(kSheetClicked, column, row); });
}

void SheetGrid::onKeyDown(wxKeyEvent& event)
{
    // The owner hears of the key before it has any effect here, so the notification for a space
    // arrives while the check box still has its old state.
    notify(kSheetKeyDown, event.GetKeyCode(), event.GetModifiers());
    if (event.GetKeyCode() == WXK_SPACE && !IsCellEditControlEnabled()) {
        int32_t column = 0;
        int32_t row = 0;
        activeCell(column, row);
        if (mCells->cellType(column, row).kind == SheetCellType::checkBox) {
            toggleCheckBox(column, row);
            // The space is consumed even when the check box is locked and does not change.
            return;
        }
    }
    event.Skip();
}

void SheetGrid::onColumnSize(wxGridSizeEvent& event)
{
    const int32_t column = event.GetRowOrCol() + 1;
    if (column < 1 || column > mCells->columns()) {
        return;
    }
    if (static_cast<size_t>(column) < mFixedColumns.size() && mFixedColumns[static_cast<size_t>(column)]) {
        // The user has already dragged the column, so a fixed one is put back to the width in the
        // store, and the owner is not told.
        SetColSize(column - 1, pixelsOf(mCells->columnWidth(column)));
        return;
    }
    const int pixels = GetColSize(column - 1);
    // The reverse of pixelsOf: 32 pixels at 7 per character give (32 - 4) / 7 = 4.0. A column
    // dragged to 4 pixels or less is stored as 0.0 and so counts as hidden in shownColumns.
    mCells->setColumnWidth(column, pixels <= 0 ? 0.0 : std::max(pixels - kColumnPadding, 0) / characterWidth());
    SheetColumnSpan span{column, column};
    notify(kSheetColumnWidths, column, reinterpret_cast<intptr_t>(&span));
}

// --- Clipboard -------------------------------------------------------------------

SheetRange SheetGrid::selection() const
{
    int32_t column = 0;
    int32_t row = 0;
    activeCell(column, row);
    SheetRange range{column, row, column, row};
    bool first = true;
    for (const wxGridBlockCoords& block : GetSelectedBlocks()) {
        const SheetRange part{block.GetLeftCol() + 1, block.GetTopRow() + 1, block.GetRightCol() + 1,
                              block.GetBottomRow() + 1};
        // The first block replaces the active cell instead of being merged with it, since the
        // cursor may lie outside the selection and would widen the range.
        if (first) {
            range = part;
            first = false;
        } else {
            range.firstColumn = std::min(range.firstColumn, part.firstColumn);
            range.firstRow = std::min(range.firstRow, part.firstRow);
            range.lastColumn = std::max(range.lastColumn, part.lastColumn);
            range.lastRow = std::max(range.lastRow, part.lastRow);
        }
    }
    range.lastColumn = std::min(range.lastColumn, mCells->columns());
    range.lastRow = std::min(range.lastRow, mCells->rows());
    return range;
}

bool SheetGrid::copySelection()
{
    const std::string text = mCells->copyText(selection());
    wxClipboardLocker locker;
    if (!locker) {
        return false;
    }
    // The clipboard takes ownership of the data object, so it is not deleted here.
    return wxTheClipboard->SetData(new wxTextDataObject(wide(text)));
}

bool SheetGrid::cutSelection()
{
    // Cells are cleared only once their text is on the clipboard; a failed copy leaves the sheet
    // unchanged.
    if (!copySelection()) {
        return false;
    }
    mCells->clearRange(selection());
    sync();
    return true;
}

bool SheetGrid::pasteClipboard()
{
    std::string text;
    {
        // The inner block closes the clipboard before the store is changed, so other programs are
        // not kept waiting during a large paste.
        wxClipboardLocker locker;
        if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
            return false;
        }
        wxTextDataObject data;
        if (!wxTheClipboard->GetData(data)) {
            return false;
        }
        text = utf8(data.GetText());
    }
    // The limit counts UTF-8 bytes, 16777216 of them. A longer text is refused as a whole, since a
    // cut one would fill the sheet with incomplete data.
    if (text.size() > kMaxPasteBytes) {
        wxBell();
        return false;
    }
    int32_t column = 0;
    int32_t row = 0;
    activeCell(column, row);
    mCells->pasteText(column, row, text);
    sync();
    return true;
}

// Columns of zero width are hidden. Page counting and drawing both use this list, so they agree on
// the sheet's width.
std::vector<int32_t> SheetGrid::shownColumns() const
{
    std::vector<int32_t> shown;
    for (int32_t column = 1; column <= mCells->columns(); ++column) {
        if (mCells->columnWidth(column) > 0.0) {
            shown.push_back(column);
        }
    }
    return shown;
}

// --- Printing ---------------------------------------------------------------------

namespace {

// Where the cells of a printed page go, in the page's pixels.
struct PageFrame {
    wxRect area;
    int rowHeight = 0;
    int titleHeight = 0;
    // Counts data rows only; the header line that every page repeats is already taken off.
    int rowsPerPage = 1;
    // Page pixels for one screen pixel.
    double scale = 1.0;
};

} // namespace

// At 300 dots per inch the scale starts as 300 / 96 = 3.125. A sheet of 800 pixels would need
// 2500, so on an area 2400 wide it shrinks to 3.0. Narrow sheets are not enlarged. Rows of 20
// pixels become 60, the title takes 120, and a height of 3150 holds 3030 / 60 = 50 lines.
static PageFrame pageFrame(wxDC& dc, const SheetPageLayout& layout, int screenRowHeight, int sheetWidth)
{
    PageFrame frame;
    const wxSize ppi = dc.GetPPI();
    const wxSize page = dc.GetSize();
    const int left = static_cast<int>(layout.leftInches * ppi.x);
    const int top = static_cast<int>(layout.topInches * ppi.y);
    const int right = static_cast<int>(layout.rightInches * ppi.x);
    const int bottom = static_cast<int>(layout.bottomInches * ppi.y);
    frame.area = wxRect(left, top, std::max(page.x - left - right, 1), std::max(page.y - top - bottom, 1));
    const double screenPpi = 96.0;
    frame.scale = ppi.y / screenPpi;
    if (sheetWidth * frame.scale > frame.area.width && sheetWidth > 0) {
        frame.scale = static_cast<double>(frame.area.width) / sheetWidth;
    }
    frame.rowHeight = std::max(static_cast<int>(std::lround(screenRowHeight * frame.scale)), 1);
    frame.titleHeight = frame.rowHeight * 2;
    // One line goes to the column headers, so those 50 lines leave 49 rows. The minimum of 1 keeps
    // pageCount from dividing by zero on a very small page.
    frame.rowsPerPage = std::max((frame.area.height - frame.titleHeight) / frame.rowHeight - 1, 1);
    return frame;
}

int32_t SheetGrid::printedRows(const SheetPageLayout& layout) const
{
    // A row limit of zero or less means the whole sheet; a larger limit than the sheet has is cut
    // down to its rows.
    return layout.rows > 0 ? std::min(layout.rows, mCells->rows()) : mCells->rows();
}

int32_t SheetGrid::pageCount(wxDC& dc, const SheetPageLayout& layout)
{
    int width = 0;
    for (int32_t column : shownColumns()) {
        width += pixelsOf(mCells->columnWidth(column));
    }
    const PageFrame frame = pageFrame(dc, layout, GetDefaultRowSize(), width);
    const int32_t rows = std::max(printedRows(layout), 1);
    // Rounds up: 100 rows at 49 per page give (100 + 48) / 49 = 3 pages. An empty sheet still
    // counts as one page.
    return (rows + frame.rowsPerPage - 1) / frame.rowsPerPage;
}

// Pages count from 1: with 49 rows per page, page 2 shows rows 50 to 98. The device and layout
// must match those given to pageCount, or the rows are split differently. A page beyond the end
// gets only the title and the headers.
void SheetGrid::drawPage(wxDC& dc, int32_t page, const std::string& title, const SheetPageLayout& layout)
{
    const std::vector<int32_t> columns = shownColumns();
    int sheetWidth = 0;
    for (int32_t column : columns) {
        sheetWidth += pixelsOf(mCells->columnWidth(column));
    }
    const PageFrame frame = pageFrame(dc, layout, GetDefaultRowSize(), sheetWidth);
    const int32_t firstRow = (page - 1) * frame.rowsPerPage + 1;
    const int32_t lastRow = std::min(firstRow + frame.rowsPerPage - 1, printedRows(layout));
    auto scaledFont = [&](const wxFont& font) {
        wxFont scaled = font;
        // Some fonts report no pixel height; the window's character height stands in for it, so
        // the text does not shrink to one pixel.
        const int height = font.GetPixelSize().GetHeight() > 0 ? font.GetPixelSize().GetHeight() : GetCharHeight();
        scaled.SetPixelSize(wxSize(0, std::max(static_cast<int>(std::lround(height * frame.scale)), 1)));
        return scaled;
    };
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(scaledFont(mDefaultFont.Bold()));
    dc.DrawText(wide(title), frame.area.x, frame.area.y);
    dc.SetPen(wxPen(*wxBLACK, std::max(static_cast<int>(frame.scale / 2), 1)));
    int y = frame.area.y + frame.titleHeight;
    // Draws one line at y and moves y down. Row 0 stands for the column headers, which is free for
    // this because the store counts rows from 1.
    auto drawLine = [&](int32_t row) {
        int x = frame.area.x;
        for (int32_t column : columns) {
            const int width = static_cast<int>(std::lround(pixelsOf(mCells->columnWidth(column)) * frame.scale));
            const wxRect cell(x, y, width, frame.rowHeight);
            std::string text;
            if (row == 0) {
                text = mCells->header(column);
                dc.SetBrush(wxBrush(wxColour(224, 224, 224)));
                dc.SetFont(scaledFont(mDefaultFont));
            } else {
                text = mCells->displayText(column, row);
                dc.SetBrush(wxBrush(colourOf(mCells->backColour(column, row), *wxWHITE)));
                dc.SetFont(scaledFont(slotFont(mCells->font(column, row))));
                dc.SetTextForeground(colourOf(mCells->foreColour(column, row), *wxBLACK));
            }
            dc.DrawRectangle(cell);
            if (row > 0 && mCells->cellType(column, row).kind == SheetCellType::checkBox) {
                // Check boxes are the owner's to draw, on paper as on screen.
                SheetOwnerDraw info{&dc, cell.x, cell.y, cell.width, cell.height, 0, text.c_str()};
                notify(kSheetOwnerDraw, 0, reinterpret_cast<intptr_t>(&info));
                x += width;
                continue;
            }
            const bool right = row > 0 && mCells->cellType(column, row).isNumeric();
            // A new clipping region is intersected with the one in force, so any earlier one has
            // to go first or this cell's text could vanish.
            dc.DestroyClippingRegion();
            dc.SetClippingRegion(cell.Deflate(2, 0));
            dc.DrawLabel(wide(text), cell.Deflate(2, 0), (right ? wxALIGN_RIGHT : wxALIGN_LEFT) | wxALIGN_CENTRE_VERTICAL);
            dc.DestroyClippingRegion();
            x += width;
        }
        y += frame.rowHeight;
    };
    // The headers come first, while the text colour is still the black set for the title; the data
    // rows then change it cell by cell.
    drawLine(0);
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        drawLine(row);
    }
}

// --- Files ---------------------------------------------------------------------------

SheetFileTable SheetGrid::fileTable() const
{
    // The store knows only font slots, so the export gets a callback that looks up the slot's font
    // and tells whether it is bold.
    return sheetFileTable(*mCells, [this](int32_t column, int32_t row) {
        return slotFont(mCells->font(column, row)).GetWeight() >= wxFONTWEIGHT_BOLD;
    });
}

bool SheetGrid::exportWorkbook(const std::string& path, const std::string& sheetName) const
{
    return writeWorkbookFile(path, sheetName, fileTable());
}

bool SheetGrid::exportWebPage(const std::string& path) const
{
    return writeWebPageFile(path, "Materials", fileTable());
}

} // namespace host
