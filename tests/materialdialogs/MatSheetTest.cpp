// The materials list's spreadsheet on screen (under Xvfb): what the wrapper
// writes through its column map shows in the control's cells, formulas
// follow the cells they read, typed edits with real keys reach the cells and
// the owner hears of them, locked cells refuse them, the clipboard carries
// tab-separated text both ways, check boxes are drawn, pages printed and
// the sheet written as a web page and a workbook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "app/coreWindowDeprecated.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/ZipReading.h"
#include "host/SheetGrid.h"
#include "materials/matSheet.h"
#include "shell/PrefMgr.h"

namespace {

using testing_support::pumpEventsUntil;

void settleInMatSheet(int milliseconds = 60)
{
    pumpEventsUntil([] { return false; }, milliseconds);
}

// A frame on the test display with a 20-column, 100-row sheet filling it;
// every notification the sheet sends is kept.
class SheetOnScreen {
public:
    SheetOnScreen()
    {
        testing_support::ensureGui();
        mFrame = new wxFrame(nullptr, wxID_ANY, "Sheet", wxPoint(20, 20), wxSize(900, 600));
        mOwner = std::make_unique<coreWindowDeprecated>(mFrame);
        sheet = std::make_unique<matSheet>(mOwner.get(), 100, 20);
        sheet->setNotify([this](int32_t message, intptr_t wparam, intptr_t lparam) {
            messages.push_back(message);
            if (message == host::kSheetOwnerDraw) {
                sheet->drawCheckBox(*reinterpret_cast<const host::SheetOwnerDraw*>(lparam));
            }
            (void)wparam;
            return intptr_t(1);
        });
        sheet->getWindow()->SetSize(mFrame->GetClientSize());
        mFrame->Show();
        pumpEventsUntil([this] { return mFrame->IsShownOnScreen(); }, 3000);
        settleInMatSheet(100);
    }
    ~SheetOnScreen()
    {
        sheet.reset();
        mFrame->Destroy();
        settleInMatSheet(30);
    }
    SheetOnScreen(const SheetOnScreen&) = delete;
    SheetOnScreen& operator=(const SheetOnScreen&) = delete;

    host::SheetGrid& grid() { return *sheet->getControl(); }

    // The middle of a cell (control position, row) on the screen.
    wxPoint cellOnScreen(int32_t position, int32_t row)
    {
        grid().MakeCellVisible(row - 1, position - 1);
        settleInMatSheet(30);
        const wxRect rect = grid().CellToRect(row - 1, position - 1);
        int x = 0;
        int y = 0;
        grid().CalcScrolledPosition(rect.x, rect.y, &x, &y);
        return grid().GetGridWindow()->ClientToScreen(wxPoint(x + rect.width / 2, y + rect.height / 2));
    }

    // The user clicks a cell (the keyboard follows the pointer without a
    // window manager) and types the text, then Enter.
    void typeInto(int32_t position, int32_t row, const std::string& text)
    {
        wxUIActionSimulator user;
        const wxPoint at = cellOnScreen(position, row);
        user.MouseMove(at);
        settleInMatSheet(30);
        user.MouseClick();
        settleInMatSheet(80);
        user.Text(text.c_str());
        settleInMatSheet(80);
        user.Char(WXK_RETURN);
        settleInMatSheet(150);
    }

    int count(int32_t message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }

    // The sheet tells some things after the event that caused them; on a
    // loaded machine that can come later than the settling above.
    void waitForMessage(int32_t message) const
    {
        pumpEventsUntil([this, message] { return count(message) > 0; }, 3000);
    }

    std::unique_ptr<matSheet> sheet;
    std::vector<int32_t> messages;

private:
    wxFrame* mFrame = nullptr;
    std::unique_ptr<coreWindowDeprecated> mOwner;
};

// The materials list's map: ids 1 .. 20 at other positions.
std::vector<int32_t> shuffledMap()
{
    std::vector<int32_t> map(21, 0);
    for (int32_t id = 1; id <= 20; ++id) {
        map[static_cast<size_t>(id)] = id <= 10 ? id + 10 : id - 10;
    }
    return map;
}

TEST(MatSheetCells, CreationSetsCountsFontsAndRowColours)
{
    testing_support::PreferencesGuard keep;
    getPrefMgr().setInt(119, 0x00DCFFFF);
    getPrefMgr().setInt(120, 0x00E1FFDC);
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    ASSERT_TRUE(sheet.isCreated());
    EXPECT_EQ(screen.grid().GetNumberCols(), 20);
    EXPECT_EQ(screen.grid().GetNumberRows(), 100);
    ASSERT_NE(sheet.getNormalFont(), nullptr);
    ASSERT_NE(sheet.getBoldFont(), nullptr);
    EXPECT_EQ(sheet.getBoldFont()->GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(screen.grid().GetDefaultCellFont(), *sheet.getNormalFont());
    // The low byte of a colour value is red.
    EXPECT_EQ(sheet.cells()->backColour(3, 2), 0xFFFFDC);
    EXPECT_EQ(sheet.cells()->backColour(3, 3), 0xDCFFE1);
    EXPECT_EQ(screen.grid().GetCellBackgroundColour(1, 2), wxColour(0xFF, 0xFF, 0xDC));

    // Rows added later are coloured too.
    sheet.setRowCount(131);
    EXPECT_EQ(screen.grid().GetNumberRows(), 131);
    EXPECT_EQ(sheet.cells()->backColour(20, 130), 0xFFFFDC);
    EXPECT_EQ(sheet.cells()->backColour(20, 131), 0xDCFFE1);
}

TEST(MatSheetCells, WithoutAParentWindowNothingIsCreatedAndNothingBreaks)
{
    testing_support::ensureGui();
    coreWindowDeprecated noWindow(nullptr);
    matSheet sheet(&noWindow, 100, 20);
    EXPECT_FALSE(sheet.isCreated());
    EXPECT_EQ(sheet.getControl(), nullptr);
    sheet.setText(1, 1, "x");
    sheet.setFormula(13, 2, "A1");
    sheet.setRowCount(130);
    sheet.setColumnWidth(3, 5);
    sheet.lock(-1, 3, true);
    EXPECT_EQ(sheet.getText(1, 1), "");
    EXPECT_TRUE(sheet.isLocked(1, 1));
    EXPECT_EQ(sheet.getColumnWidth(3), 0.0);
    EXPECT_FALSE(sheet.copy());
    EXPECT_FALSE(sheet.exportWebPage((testing_support::makeTempFolder("nosheet") / "x.html").string()));
}

TEST(MatSheetCells, TheOwnerMovingTheActiveCellIsNotToldBackButTheUserIs)
{
    SheetOnScreen screen;
    screen.sheet->setActiveCell(4, 9);
    settleInMatSheet(60);
    EXPECT_EQ(screen.count(host::kSheetEditStart), 0);
    wxUIActionSimulator user;
    user.MouseMove(screen.cellOnScreen(2, 2));
    settleInMatSheet(30);
    user.MouseClick();
    settleInMatSheet(100);
    EXPECT_EQ(screen.count(host::kSheetEditStart), 1);
    int32_t column = 0;
    int32_t row = 0;
    screen.sheet->getActiveCell(column, row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 2);
}

TEST(MatSheetCells, GridTypesChooseLinesAndBackgroundStyle)
{
    SheetOnScreen screen;
    const int32_t styles[4] = {0, 3, 2, 1};
    for (int32_t flags = 0; flags < 4; ++flags) {
        screen.sheet->setGridType(flags);
        EXPECT_EQ(screen.sheet->getBackColorStyle(), styles[flags]) << flags;
        EXPECT_EQ(screen.grid().GetRowGridLinePen(0).IsTransparent(), (flags & 1) == 0) << flags;
        EXPECT_EQ(screen.grid().GetColGridLinePen(0).IsTransparent(), (flags & 2) == 0) << flags;
    }
}

TEST(MatSheetCells, AStoredPositionBeyondTheSheetMapsBackToNoColumn)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    std::vector<int32_t> map = shuffledMap();
    // A damaged column set: one column far beyond the sheet's twenty.
    map[4] = 100000;
    sheet.setColumnMap(map);
    EXPECT_EQ(sheet.mapColumn(4), 100000);
    EXPECT_EQ(sheet.unmapColumn(100000), 100000);
    EXPECT_EQ(sheet.unmapColumn(13), 3);
    EXPECT_EQ(sheet.unmapColumn(20), 10);
    // Writing to that column reaches no cell of the sheet.
    sheet.setText(4, 2, "Lost");
    for (int32_t column = 1; column <= 20; ++column) {
        EXPECT_NE(sheet.cells()->getStoredText(column, 2), "Lost") << column;
    }
}

TEST(MatSheetCells, ColumnIdsGoThroughTheMapEverywhere)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setColumnMap(shuffledMap());
    EXPECT_EQ(sheet.mapColumn(3), 13);
    EXPECT_EQ(sheet.unmapColumn(13), 3);
    EXPECT_EQ(sheet.mapColumn(0), 0);
    EXPECT_EQ(sheet.mapColumn(-1), -1);
    EXPECT_EQ(sheet.mapColumn(21), 21);
    EXPECT_EQ(sheet.mapColumn(matSheet::kHeader), matSheet::kHeader);
    EXPECT_EQ(sheet.columnLetter(13), 'C');
    EXPECT_EQ(sheet.columnLetter(2), 'L');

    sheet.setText(2, 4, "Stud");
    sheet.setText(2, matSheet::kHeader, "Sub Category");
    EXPECT_EQ(sheet.cells()->getStoredText(12, 4), "Stud");
    EXPECT_EQ(screen.grid().GetCellValue(3, 11), "Stud");
    EXPECT_EQ(screen.grid().GetColLabelValue(11), "Sub Category");
    EXPECT_EQ(sheet.getText(2, 4), "Stud");

    sheet.setActiveCell(5, 7);
    EXPECT_EQ(screen.grid().GetGridCursorCol(), 14);
    EXPECT_EQ(screen.grid().GetGridCursorRow(), 6);
    int32_t column = 0;
    int32_t row = 0;
    sheet.getActiveCell(column, row);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 7);

    sheet.setColumnWidth(4, 12.5);
    sheet.setColumnWidth(5, 0);
    EXPECT_DOUBLE_EQ(sheet.getColumnWidth(4), 12.5);
    EXPECT_GT(screen.grid().GetColSize(13), screen.grid().GetColSize(0));
    EXPECT_EQ(screen.grid().GetColSize(14), 0);
    sheet.setColumnWidth(matSheet::kHeader, 6);
    EXPECT_DOUBLE_EQ(sheet.getColumnWidth(matSheet::kHeader), 6);

    EXPECT_FALSE(screen.grid().IsReadOnly(3, 15));
    sheet.lock(6, 4, true);
    EXPECT_TRUE(sheet.isLocked(6, 4));
    EXPECT_TRUE(screen.grid().IsReadOnly(3, 15));
    EXPECT_FALSE(screen.grid().IsReadOnly(3, 16));
    sheet.lock(-1, 5, true);
    EXPECT_TRUE(screen.grid().IsReadOnly(4, 0));
    EXPECT_TRUE(screen.grid().IsReadOnly(4, 19));

    sheet.setFont(-1, 6, sheet.getBoldFont());
    EXPECT_EQ(screen.grid().GetCellFont(5, 7).GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(screen.grid().GetCellFont(6, 7).GetWeight(), wxFONTWEIGHT_NORMAL);

    sheet.setCellBorder(2, 4, matSheet::kBorderFind, matSheet::kBorderFindColour);
    EXPECT_EQ(sheet.cells()->borderStyle(12, 4), matSheet::kBorderFind);
    EXPECT_EQ(sheet.cells()->borderColour(12, 4), 0x0000FF); // blue in 0x00BBGGRR
    sheet.setCellBorder(2, 4, matSheet::kBorderNone, -1);
    EXPECT_EQ(sheet.cells()->borderStyle(12, 4), 0);
}

TEST(MatSheetCells, FormulasAndTypedValuesAsTheListWritesThem)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    host::SheetCellType count;
    matSheet::decimalType(count, matSheet::kStyleCount, 10, 2, 0, 9999999.99);
    sheet.setCellType(6, 5, count);
    sheet.setText(6, 5, "      2.25");
    sheet.setText(7, 5, "1");
    sheet.setText(10, 5, "12.40");
    sheet.setCellType(13, 5, matSheet::moneyType(10));
    const std::string cost = std::string("(") + sheet.columnLetter(6) + "5+" + sheet.columnLetter(7) + "5)*" +
                             sheet.columnLetter(10) + "5";
    sheet.setFormula(13, 5, cost);
    EXPECT_EQ(sheet.getValue(6, 5), "2.25");
    EXPECT_EQ(sheet.getText(13, 5), "40.30");
    EXPECT_EQ(screen.grid().GetCellValue(4, 12), "40.30");
    sheet.setText(7, 5, "3");
    EXPECT_EQ(sheet.getValue(13, 5), "65.10");
    sheet.setFormula(13, 6, "SUM(M5:M5)*2");
    sheet.recalculate();
    EXPECT_EQ(sheet.getText(13, 6), "130.2");

    sheet.setChecked(15, 5, true);
    EXPECT_TRUE(sheet.isChecked(15, 5));
    sheet.setText(15, 5, "f");
    EXPECT_FALSE(sheet.isChecked(15, 5));

    sheet.clearCells();
    EXPECT_EQ(sheet.getText(13, 5), "");
    EXPECT_EQ(sheet.cells()->formulaCount(), 0);
    EXPECT_EQ(sheet.cells()->cellType(6, 5).kind, host::SheetCellType::decimal);
    sheet.clearCellSettings();
    EXPECT_EQ(sheet.cells()->cellType(6, 5).kind, host::SheetCellType::text);
}

TEST(MatSheetTyping, ATypedEditReachesTheCellAndTheOwnerHearsOfIt)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setText(1, 3, "2");
    sheet.setFormula(3, 3, "A3*B3");
    screen.typeInto(2, 3, "21");
    screen.waitForMessage(host::kSheetEditEnded);
    EXPECT_EQ(sheet.getText(2, 3), "21");
    EXPECT_EQ(sheet.getText(3, 3), "42");
    // Editing starts, then ends once the value is in the cell; the keys
    // were told on the way.
    const auto begun = std::find(screen.messages.begin(), screen.messages.end(), host::kSheetEditBegun);
    const auto ended = std::find(screen.messages.begin(), screen.messages.end(), host::kSheetEditEnded);
    ASSERT_NE(begun, screen.messages.end());
    ASSERT_NE(ended, screen.messages.end());
    EXPECT_LT(begun, ended);
    EXPECT_GE(screen.count(host::kSheetClicked), 1);
    EXPECT_GE(screen.count(host::kSheetKeyDown), 1);
    EXPECT_GE(screen.count(host::kSheetEditStart), 1);
}

TEST(MatSheetTyping, LockedAndStaticCellsRefuseTypedKeys)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setText(2, 3, "kept");
    sheet.lock(2, 3, true);
    host::SheetCellType label;
    matSheet::staticTextType(label);
    sheet.setCellType(4, 3, label);
    sheet.setText(4, 3, "Subtotal: ");
    host::SheetCellType whole;
    matSheet::integerType(whole);
    sheet.setCellType(5, 3, whole);
    sheet.setText(5, 3, "7");

    screen.typeInto(2, 3, "9");
    screen.typeInto(4, 3, "9");
    screen.typeInto(5, 3, "x");
    EXPECT_EQ(sheet.getText(2, 3), "kept");
    EXPECT_EQ(sheet.getText(4, 3), "Subtotal: ");
    EXPECT_EQ(sheet.getText(5, 3), "7");
    EXPECT_EQ(screen.count(host::kSheetEditBegun), 1); // only the integer cell opened

    // Unlocked again, the same keys go in.
    sheet.lock(2, 3, false);
    screen.typeInto(2, 3, "9");
    EXPECT_EQ(sheet.getText(2, 3), "9");
}

TEST(MatSheetTyping, TheSheetCanGoWhileACellIsBeingEdited)
{
    auto screen = std::make_unique<SheetOnScreen>();
    wxUIActionSimulator user;
    user.MouseMove(screen->cellOnScreen(2, 2));
    settleInMatSheet(30);
    user.MouseClick();
    settleInMatSheet(60);
    user.Char('7');
    settleInMatSheet(100);
    ASSERT_TRUE(screen->grid().IsCellEditControlShown());
    // The wrapper, then its window with the control, as the list's window
    // goes; the edit still open must neither crash nor reach the wrapper.
    screen.reset();
    settleInMatSheet(60);
}

TEST(MatSheetTyping, ClickingAnUnlockedCheckBoxTogglesIt)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    host::SheetCellType box;
    matSheet::checkBoxType(box);
    sheet.setCellType(15, 2, box);
    sheet.setCellType(15, 3, box);
    sheet.setChecked(15, 2, false);
    sheet.setChecked(15, 3, false);
    sheet.lock(15, 3, true);
    wxUIActionSimulator user;
    for (int32_t row : {2, 3}) {
        user.MouseMove(screen.cellOnScreen(15, row));
        settleInMatSheet(30);
        user.MouseClick();
        settleInMatSheet(100);
    }
    EXPECT_TRUE(sheet.isChecked(15, 2));
    EXPECT_FALSE(sheet.isChecked(15, 3));
    EXPECT_GE(screen.count(host::kSheetOwnerDraw), 2);
}

TEST(MatSheetTyping, DropDownChoicesAreTakenAndTold)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    host::SheetCellType choices;
    matSheet::comboBoxType(choices, 2, "Yard\tMill\tDepot");
    sheet.setCellType(14, 4, choices);
    sheet.setText(14, 4, "Yard");
    screen.typeInto(14, 4, "Depot");
    EXPECT_EQ(sheet.getText(14, 4), "Depot");
    EXPECT_EQ(sheet.getDropDownText(14, 4), "Depot");
    EXPECT_EQ(screen.count(host::kSheetChoiceMade), 1);

    // A list-only drop-down: the editor opened with F2, the next choice
    // taken with the arrow key.
    host::SheetCellType listOnly;
    matSheet::comboBoxType(listOnly, 0, "Framing\tRoofing\tSiding");
    sheet.setCellType(1, 6, listOnly);
    sheet.setText(1, 6, "Framing");
    wxUIActionSimulator user;
    user.MouseMove(screen.cellOnScreen(1, 6));
    settleInMatSheet(30);
    user.MouseClick();
    settleInMatSheet(80);
    user.Char(WXK_F2);
    settleInMatSheet(150);
    user.Char(WXK_DOWN);
    settleInMatSheet(80);
    user.Char(WXK_RETURN);
    settleInMatSheet(150);
    EXPECT_EQ(sheet.getText(1, 6), "Roofing");
    EXPECT_EQ(screen.count(host::kSheetChoiceMade), 2);

    // Many cells with choices of their own, each looked at: the editors made
    // for them are let go in between, and the last still takes its edit.
    for (int32_t row = 10; row < 50; ++row) {
        host::SheetCellType own;
        matSheet::comboBoxType(own, 2, "Yard " + std::to_string(row) + "\tMill");
        sheet.setCellType(14, row, own);
        screen.grid().GetOrCreateCellAttr(row - 1, 13)->DecRef();
    }
    screen.typeInto(14, 49, "Mill");
    EXPECT_EQ(sheet.getText(14, 49), "Mill");
    EXPECT_EQ(screen.count(host::kSheetChoiceMade), 3);
}

TEST(MatSheetTyping, DraggingAColumnEdgeStoresTheWidthAndTellsTheOwner)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setColumnMap(shuffledMap());
    int32_t first = 0;
    int32_t last = 0;
    sheet.setNotify([&](int32_t message, intptr_t, intptr_t lparam) {
        if (message == host::kSheetColumnWidths) {
            const auto* span = reinterpret_cast<const host::SheetColumnSpan*>(lparam);
            first = span->first;
            last = span->last;
        }
        return intptr_t(1);
    });
    const double before = sheet.getColumnWidth(12); // at position 2
    wxWindow* labels = screen.grid().GetGridColLabelWindow();
    const wxRect second = screen.grid().CellToRect(0, 1);
    const int edge = second.x + second.width;
    const wxPoint start = labels->ClientToScreen(wxPoint(edge, screen.grid().GetColLabelSize() / 2));
    wxUIActionSimulator user;
    // The pointer comes up to the edge, so that the header sees it there.
    for (int step = 5; step >= 0; --step) {
        user.MouseMove(start - wxPoint(step * 2, 0));
        settleInMatSheet(30);
    }
    user.MouseDown();
    settleInMatSheet(60);
    for (int step = 1; step <= 6; ++step) {
        user.MouseMove(start + wxPoint(step * 10, 0));
        settleInMatSheet(20);
    }
    user.MouseUp();
    settleInMatSheet(150);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(sheet.unmapColumn(first), 12);
    EXPECT_GT(sheet.getColumnWidth(12), before + 5);

    // A column set not to resize keeps its width.
    sheet.setColumnResize(13, 2); // at position 3
    const double fixed = sheet.getColumnWidth(13);
    const wxRect thirdCell = screen.grid().CellToRect(0, 2);
    const wxPoint third = labels->ClientToScreen(wxPoint(thirdCell.x + thirdCell.width,
                                                         screen.grid().GetColLabelSize() / 2));
    first = 0;
    for (int step = 5; step >= 0; --step) {
        user.MouseMove(third - wxPoint(step * 2, 0));
        settleInMatSheet(30);
    }
    user.MouseDown();
    settleInMatSheet(60);
    user.MouseMove(third + wxPoint(60, 0));
    settleInMatSheet(60);
    user.MouseUp();
    settleInMatSheet(150);
    EXPECT_DOUBLE_EQ(sheet.getColumnWidth(13), fixed);
    EXPECT_EQ(first, 0);
}

TEST(MatSheetClipboard, CopiedCellsPasteBackAsTabSeparatedText)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setText(1, 1, "Stud");
    sheet.setText(2, 1, "2x4");
    sheet.setText(1, 2, "Nail");
    sheet.setFormula(2, 2, "3*4");
    screen.grid().SelectBlock(0, 0, 1, 1);
    ASSERT_TRUE(sheet.copy());
    {
        wxClipboardLocker locker;
        wxTextDataObject data;
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        EXPECT_EQ(data.GetText(), "Stud\t2x4\nNail\t12\n");
    }
    screen.grid().ClearSelection();
    sheet.lock(6, 11, true);
    sheet.setText(6, 11, "locked");
    sheet.setActiveCell(5, 10);
    ASSERT_TRUE(sheet.paste());
    EXPECT_EQ(sheet.getText(5, 10), "Stud");
    EXPECT_EQ(sheet.getText(6, 10), "2x4");
    EXPECT_EQ(sheet.getText(5, 11), "Nail");
    EXPECT_EQ(sheet.getText(6, 11), "locked");

    // Cut empties the unlocked cells of the selection and keeps them on the
    // clipboard.
    screen.grid().SelectBlock(9, 4, 10, 5);
    ASSERT_TRUE(sheet.cut());
    EXPECT_EQ(sheet.getText(5, 10), "");
    EXPECT_EQ(sheet.getText(6, 11), "locked");
    sheet.setActiveCell(1, 20);
    screen.grid().ClearSelection();
    ASSERT_TRUE(sheet.paste());
    EXPECT_EQ(sheet.getText(1, 20), "Stud");
    EXPECT_EQ(sheet.getText(2, 21), "locked");
}

// The colour of a pixel of a drawn bitmap.
wxColour pixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(MatSheetDrawing, CheckBoxesShowTheirTick)
{
    SheetOnScreen screen;
    auto draw = [&](const char* text) {
        wxBitmap bitmap(40, 20, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        host::SheetOwnerDraw info;
        info.dc = &dc;
        info.left = 0;
        info.top = 0;
        info.width = 40;
        info.height = 20;
        info.text = text;
        screen.sheet->drawCheckBox(info);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    const wxImage ticked = draw("t");
    const wxImage empty = draw("f");
    // A 13-pixel box at (13, 3): its frame in both, the tick only in the
    // checked one.
    int frame = 0;
    int inside = 0;
    for (int x = 0; x < 40; ++x) {
        for (int y = 2; y <= 4; ++y) {
            frame += pixelAt(empty, x, y).Red() < 160 ? 1 : 0;
        }
        for (int y = 6; y < 14; ++y) {
            inside += pixelAt(ticked, x, y) != pixelAt(empty, x, y) ? 1 : 0;
        }
    }
    EXPECT_GE(frame, 10);
    EXPECT_GE(inside, 5);
    const wxImage again = draw("true");
    EXPECT_EQ(memcmp(again.GetData(), ticked.GetData(), 40 * 20 * 3), 0);

    // A cell of another style is reported, and still drawn as a box.
    testing_support::ReportWatch watch(true);
    wxBitmap bitmap(40, 20, 24);
    wxMemoryDC dc(bitmap);
    host::SheetOwnerDraw other;
    other.dc = &dc;
    other.width = 40;
    other.height = 20;
    other.style = 3;
    screen.sheet->drawCheckBox(other);
    EXPECT_EQ(watch.count("drawInfo->lStyle == ssCheckBox"), 1);
}

// A cell drawn by the control's own renderer into a bitmap.
wxImage drawnCell(host::SheetGrid& grid, int32_t position, int32_t row)
{
    wxBitmap bitmap(60, 24, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    wxGridCellAttr* attr = grid.GetOrCreateCellAttr(row - 1, position - 1);
    wxGridCellRenderer* renderer = attr->GetRenderer(&grid, row - 1, position - 1);
    renderer->Draw(grid, *attr, dc, wxRect(0, 0, 60, 24), row - 1, position - 1, false);
    renderer->DecRef();
    attr->DecRef();
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

TEST(MatSheetDrawing, CellsShowTheirRowColourTheFindMarkAndOwnerDrawnBoxes)
{
    testing_support::PreferencesGuard keep;
    getPrefMgr().setInt(119, 0x00DCFFFF);
    getPrefMgr().setInt(120, 0x00E1FFDC);
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setText(3, 4, "");
    EXPECT_EQ(pixelAt(drawnCell(screen.grid(), 3, 4), 30, 12), wxColour(0xFF, 0xFF, 0xDC));
    EXPECT_EQ(pixelAt(drawnCell(screen.grid(), 3, 5), 30, 12), wxColour(0xDC, 0xFF, 0xE1));

    sheet.setCellBorder(3, 4, matSheet::kBorderFind, matSheet::kBorderFindColour);
    const wxImage marked = drawnCell(screen.grid(), 3, 4);
    EXPECT_EQ(pixelAt(marked, 30, 1), wxColour(0, 0, 255));
    EXPECT_EQ(pixelAt(marked, 1, 12), wxColour(0, 0, 255));
    EXPECT_EQ(pixelAt(marked, 30, 12), wxColour(0xFF, 0xFF, 0xDC));
    sheet.setCellBorder(3, 4, matSheet::kBorderNone, -1);
    EXPECT_EQ(pixelAt(drawnCell(screen.grid(), 3, 4), 30, 1), wxColour(0xFF, 0xFF, 0xDC));

    // A check-box cell is drawn by the owner, told through the notification.
    host::SheetCellType box;
    matSheet::checkBoxType(box);
    sheet.setCellType(15, 4, box);
    sheet.setChecked(15, 4, true);
    const int before = screen.count(host::kSheetOwnerDraw);
    const wxImage ticked = drawnCell(screen.grid(), 15, 4);
    EXPECT_EQ(screen.count(host::kSheetOwnerDraw), before + 1);
    sheet.setChecked(15, 4, false);
    const wxImage empty = drawnCell(screen.grid(), 15, 4);
    int differing = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 60; ++x) {
            differing += pixelAt(ticked, x, y) != pixelAt(empty, x, y) ? 1 : 0;
        }
    }
    EXPECT_GE(differing, 5);
}

TEST(MatSheetDrawing, PagesHoldTheTitleAndTheRows)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setText(1, 1, "Stud");
    matPrintFormat format;
    format.rowCount = sheet.getRowCount();
    wxBitmap page(850, 1100, 24);
    wxMemoryDC dc(page);
    const int32_t pages = sheet.printPageCount(dc, format);
    EXPECT_GE(pages, 2); // 100 rows do not fit one page
    sheet.setRowCount(1000);
    EXPECT_EQ(sheet.printPageCount(dc, format), pages); // the format's rows only
    format.rowCount = sheet.getRowCount();
    EXPECT_GT(sheet.printPageCount(dc, format), pages * 5);
    host::SheetCellType box;
    matSheet::checkBoxType(box);
    sheet.setCellType(20, 1, box);
    sheet.setChecked(20, 1, true);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int drawnBefore = screen.count(host::kSheetOwnerDraw);
    sheet.printPage(dc, 1, "Materials List", format);
    EXPECT_EQ(screen.count(host::kSheetOwnerDraw), drawnBefore + 1); // the check box, by its owner
    dc.SelectObject(wxNullBitmap);
    const wxImage image = page.ConvertToImage();
    const wxSize ppi = dc.GetPPI();
    auto darkIn = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 850; ++x) {
                dark += image.GetRed(x, y) < 100 ? 1 : 0;
            }
        }
        return dark;
    };
    const int top = static_cast<int>(ppi.y * 1.0);
    EXPECT_EQ(darkIn(0, top - 2), 0);          // the top margin stays white
    EXPECT_GT(darkIn(top, top + ppi.y / 6), 20); // the title below it
    EXPECT_GT(darkIn(top + ppi.y / 4, 1100 - static_cast<int>(ppi.y * 0.8)), 200); // cells and lines
}

TEST(MatSheetFiles, TheWebPageEscapesCellsAndLeavesHiddenColumnsOut)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setRowCount(3);
    sheet.setText(1, matSheet::kHeader, "ID");
    sheet.setText(2, matSheet::kHeader, "Secret");
    sheet.setText(1, 1, "<script>alert('x')</script> & \"q\"");
    sheet.setText(2, 1, "hidden text");
    sheet.setColumnWidth(2, 0);
    const std::string path = (testing_support::makeTempFolder("sheetweb") / "list.html").string();
    ASSERT_TRUE(sheet.exportWebPage(path));
    const std::string page = testing_support::readFile(path);
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("hidden text"), std::string::npos);
    EXPECT_EQ(page.find("Secret"), std::string::npos);
    EXPECT_NE(page.find("<th>ID</th>"), std::string::npos);
    EXPECT_FALSE(sheet.exportWebPage("/nonexistent-folder/list.html"));
}

TEST(MatSheetFiles, TheWorkbookHoldsTheNamedSheetWithTheCellsAsShown)
{
    SheetOnScreen screen;
    matSheet& sheet = *screen.sheet;
    sheet.setRowCount(4);
    sheet.setText(1, matSheet::kHeader, "Description");
    sheet.setText(1, 1, "Stud & nail");
    sheet.setText(2, 1, "3");
    sheet.setCellType(3, 1, matSheet::moneyType());
    sheet.setFormula(3, 1, "B1*2.5");
    const std::string path = (testing_support::makeTempFolder("sheetbook") / "list.xlsx").string();
    ASSERT_TRUE(sheet.exportSpreadsheet(path, "Materials"));
    const std::string bytes = testing_support::readFile(path);
    std::string workbook;
    std::string worksheet;
    std::string strings;
    ASSERT_TRUE(testing_support::readZipEntry(bytes, "xl/workbook.xml", workbook));
    ASSERT_TRUE(testing_support::readZipEntry(bytes, "xl/worksheets/sheet1.xml", worksheet));
    ASSERT_TRUE(testing_support::readZipEntry(bytes, "xl/sharedStrings.xml", strings));
    EXPECT_NE(workbook.find("name=\"Materials\""), std::string::npos);
    EXPECT_NE(strings.find("Stud &amp; nail"), std::string::npos);
    EXPECT_NE(strings.find("Description"), std::string::npos);
    EXPECT_NE(worksheet.find("<v>7.5</v>"), std::string::npos);
    EXPECT_FALSE(sheet.exportSpreadsheet("/nonexistent-folder/list.xlsx", "Materials"));
}

} // namespace
