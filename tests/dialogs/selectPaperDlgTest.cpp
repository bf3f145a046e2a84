// The page set-up dialog on screen, driven with the pointer and keys: it
// starts a sheet without paper on the first size, turns the paper with the
// orientation buttons, takes a typed drawing scale on OK and changes nothing
// on Cancel; its preview is checked by its pixels.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "dialogs/selectPaperDlg.h"
#include "images/PaperSizeTable.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::runWhenShown;
using dialog_driving::typeInto;

class PageSetupDialog : public ::testing::Test {
protected:
    void SetUp() override { getSheetSizeList() = getBuiltInSheetSizes(); }
    void TearDown() override { getSheetSizeList() = mKept; }

    std::string itemText(modalDialog& dialog, int32_t id) { return dialog.getItemText(id); }

    std::vector<sheetSize> mKept = getSheetSizeList();
    dialog_driving::OwnerFrame mOwner;
};

// The preview drawn into a bitmap of the given size, as an image.
wxImage previewOf(const sheetSetup& setup, double share, const wxSize& size, std::string* count = nullptr)
{
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    const std::string text = drawPaperPreview(dc, size, setup, share);
    if (count != nullptr) {
        *count = text;
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool isColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

// The extent of the paper's colour along a row or a column of the image.
int runOf(const wxImage& image, const wxColour& colour, bool alongRow, int at)
{
    int count = 0;
    const int length = alongRow ? image.GetWidth() : image.GetHeight();
    for (int i = 0; i < length; ++i) {
        if (alongRow ? isColour(image, i, at, colour) : isColour(image, at, i, colour)) {
            ++count;
        }
    }
    return count;
}

} // namespace

TEST_F(PageSetupDialog, ASheetWithoutPaperStartsOnTheFirstSizeAndTakesTheTurnedPaperAndTheTypedScale)
{
    sheetSetup setup;
    printerSetupInfo printer;
    selectPaperDlg dialog(nullptr, mOwner.get(), setup, printer);
    std::string countShown;
    std::string nameShown;
    std::string sizeChosen;
    wxUIActionSimulator user;
    const int result = runWhenShown<selectPaperDlg>(dialog, [&](selectPaperDlg& shown) {
        countShown = itemText(shown, selectPaperDlg::kPageCountItem);
        nameShown = itemText(shown, selectPaperDlg::kPaperNameItem);
        if (auto* sizes = dynamic_cast<wxChoice*>(shown.FindWindow(selectPaperDlg::kPaperSizeItem))) {
            sizeChosen = sizes->GetStringSelection().utf8_string();
        }
        clickOn(user, shown.FindWindow(selectPaperDlg::kLandscapeItem));
        typeInto(user, dynamic_cast<wxTextCtrl*>(shown.FindWindow(selectPaperDlg::kPaperLengthItem)), "0.125");
        typeInto(user, dynamic_cast<wxTextCtrl*>(shown.FindWindow(selectPaperDlg::kModelLengthItem)), "2");
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(result, 1);
    const std::string letter = getBuiltInSheetSizes().front().name;
    EXPECT_EQ(sizeChosen, letter);
    EXPECT_EQ(nameShown, letter);
    // Without a printer the printer's page is the paper: one page.
    EXPECT_EQ(countShown, "1 page per sheet");
    const sheetSetup& chosen = dialog.getSheetSetup();
    EXPECT_TRUE(chosen.isGood());
    EXPECT_EQ(chosen.getPaperWidth(), 8.5);
    EXPECT_EQ(chosen.getPaperHeight(), 11.0);
    EXPECT_TRUE(chosen.isLandscape());
    EXPECT_EQ(chosen.getPaperWidthInches(), 11.0);
    EXPECT_EQ(chosen.getScale().getPaperLength(), 0.125);
    EXPECT_EQ(chosen.getScale().getPlanLength(), 2.0);
    EXPECT_EQ(chosen.getScale().getPaperUnit(), setup.getScale().getPaperUnit());
    EXPECT_EQ(chosen.getScale().getPlanUnit(), setup.getScale().getPlanUnit());
    EXPECT_EQ(chosen.getPagesAcross(1.0) * chosen.getPagesDown(1.0), 1);
}

TEST_F(PageSetupDialog, CancelAfterChangesHandsBackTheSheetAsItWas)
{
    sheetSetup setup;
    setup.setPaperWidth(11);
    setup.setPaperHeight(17);
    setup.setScale(drawingScale(0.5, setup.getScale().getPaperUnit(), 1.0, setup.getScale().getPlanUnit()));
    printerSetupInfo printer;
    selectPaperDlg dialog(nullptr, mOwner.get(), setup, printer);
    std::string nameShown;
    wxUIActionSimulator user;
    const int result = runWhenShown<selectPaperDlg>(dialog, [&](selectPaperDlg& shown) {
        nameShown = itemText(shown, selectPaperDlg::kPaperNameItem);
        typeInto(user, dynamic_cast<wxTextCtrl*>(shown.FindWindow(selectPaperDlg::kModelLengthItem)), "8");
        clickOn(user, shown.FindWindow(IDCANCEL));
    });
    EXPECT_EQ(result, 0);
    // The sheet's own size is found in the list by its measures.
    EXPECT_EQ(nameShown, "Tabloid  (11\" x 17\")");
    EXPECT_EQ(dialog.getSheetSetup().getScale().getPlanLength(), 1.0);
    EXPECT_EQ(dialog.getSheetSetup().getScale().getPaperLength(), 0.5);
}

TEST_F(PageSetupDialog, LengthsNotAboveZeroKeepTheScaleAndTinyOnesAreHeldToAThirtySecond)
{
    struct Case {
        const char* paper;
        const char* plan;
        double paperLength;
        double planLength;
        // Entries that are no number are reported as such.
        int notValid;
    };
    const std::vector<Case> cases = {
        {"0", "-3", 0.25, 1.0, 0},
        {"0.001", "4", scaleControls::kSmallestLength, 4.0, 0},
        {"x", "0.5", 0.25, 0.5, 1},
        {" 0.5 ", "abc", 0.5, 1.0, 1},
        {"1/4", "12abc", 0.25, 1.0, 2},
    };
    for (const Case& c : cases) {
        const testing_support::ReportWatch watch;
        sheetSetup setup;
        setup.setPaperWidth(8.5);
        setup.setPaperHeight(11);
        printerSetupInfo printer;
        selectPaperDlg dialog(nullptr, mOwner.get(), setup, printer);
        const int result = runWhenShown<selectPaperDlg>(dialog, [&](selectPaperDlg& shown) {
            shown.setItemText(selectPaperDlg::kPaperLengthItem, c.paper);
            shown.setItemText(selectPaperDlg::kModelLengthItem, c.plan);
            wxUIActionSimulator user;
            clickOn(user, shown.FindWindow(IDOK));
        });
        EXPECT_EQ(result, 1) << c.paper << " " << c.plan;
        EXPECT_EQ(dialog.getSheetSetup().getScale().getPaperLength(), c.paperLength) << c.paper;
        EXPECT_EQ(dialog.getSheetSetup().getScale().getPlanLength(), c.planLength) << c.plan;
        EXPECT_EQ(watch.countCode(272032147), c.notValid) << c.paper << " " << c.plan;
    }
}

TEST_F(PageSetupDialog, ThePreviewShowsThePaperUprightOrTurnedWithItsShadow)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour paper = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    ASSERT_NE(paper, face);
    sheetSetup setup;
    setup.setPaperWidth(8.5);
    setup.setPaperHeight(11);
    setup.setPhysicalPage({0, 0, 8.5, 11});
    setup.setPrintableArea({0, 0, 8.5, 11});
    const wxSize area(120, 120);
    std::string count;
    const wxImage upright = previewOf(setup, 1.0, area, &count);
    EXPECT_EQ(count, "1 page per sheet");
    // 110 free pixels: the paper is 110 high and 85 wide, centred across
    // (12.5 pixels in, rounded to 13).
    EXPECT_EQ(runOf(upright, paper, false, 60), 110);
    EXPECT_EQ(runOf(upright, paper, true, 50), 85);
    EXPECT_TRUE(isColour(upright, 13, 50, paper));
    EXPECT_TRUE(isColour(upright, 12, 50, face));
    // The shadow lies beyond the paper's right edge, from 10 pixels down.
    EXPECT_TRUE(isColour(upright, 13 + 85 + 3, 60, shadow));
    EXPECT_TRUE(isColour(upright, 13 + 85 + 3, 3, face));

    setup.setLandscape(true);
    setup.setPhysicalPage({0, 0, 11, 8.5});
    setup.setPrintableArea({0, 0, 11, 8.5});
    const wxImage turned = previewOf(setup, 1.0, area);
    EXPECT_EQ(runOf(turned, paper, true, 60), 110);
    EXPECT_EQ(runOf(turned, paper, false, 50), 85);
}

TEST_F(PageSetupDialog, ThePreviewMarksWherePrinterPagesMeet)
{
    const wxColour paper = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour line = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    ASSERT_NE(paper, line);
    // A 22 x 34 sheet on letter pages printing 8 x 10.5 inches each.
    sheetSetup setup;
    setup.setPaperWidth(22);
    setup.setPaperHeight(34);
    setup.setPhysicalPage({0, 0, 8.5, 11});
    setup.setPrintableArea({0.25, 0.25, 8.25, 10.75});
    ASSERT_EQ(setup.getPagesAcross(1.0), 3);
    ASSERT_EQ(setup.getPagesDown(1.0), 4);
    const wxSize area(180, 180);
    std::string count;
    const wxImage image = previewOf(setup, 1.0, area, &count);
    EXPECT_EQ(count, "12 pages per sheet");
    // 170 free pixels over 34 inches: 5 pixels an inch; the paper is 110
    // wide, centred across: 30 pixels in.
    const double scale = 170.0 / 34.0;
    const int left = 30;
    EXPECT_TRUE(isColour(image, left + 2, 100, paper));
    for (const double x : {8.0 + 0.25, 16.0 + 0.25}) {
        const int px = left + static_cast<int>(std::lround(x * scale));
        EXPECT_TRUE(isColour(image, px, 100, line)) << x << " in";
        EXPECT_TRUE(isColour(image, px + 2, 100, paper)) << x << " in";
    }
    for (const double y : {10.5 + 0.25, 21.0 + 0.25, 31.5 + 0.25}) {
        const int py = static_cast<int>(std::lround(y * scale));
        EXPECT_TRUE(isColour(image, left + 40, py, line)) << y << " in";
    }
    // Beyond the paper no line is drawn.
    EXPECT_FALSE(isColour(image, 5, static_cast<int>(std::lround(10.75 * scale)), line));
}

// A metric plan's sheet (ISO A3 at 1 to 50) is not in the paper list: it is
// offered last, chosen, and OK keeps it and its scale rather than falling
// back to Letter at a quarter inch to the foot.
TEST_F(PageSetupDialog, AMetricSheetNotInTheListIsOfferedChosenAndKept)
{
    const sheetSetup setup = makeDefaultSheetSetup(false, true);
    printerSetupInfo printer;
    selectPaperDlg dialog(nullptr, mOwner.get(), setup, printer);
    std::string sizeChosen;
    std::string nameShown;
    int lastIndex = -1;
    int chosenIndex = -2;
    const int result = runWhenShown<selectPaperDlg>(dialog, [&](selectPaperDlg& shown) {
        nameShown = itemText(shown, selectPaperDlg::kPaperNameItem);
        if (auto* sizes = dynamic_cast<wxChoice*>(shown.FindWindow(selectPaperDlg::kPaperSizeItem))) {
            sizeChosen = sizes->GetStringSelection().utf8_string();
            lastIndex = static_cast<int>(sizes->GetCount()) - 1;
            chosenIndex = sizes->GetSelection();
        }
        wxUIActionSimulator user;
        clickOn(user, shown.FindWindow(IDOK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(sizeChosen, "ISO A3  (297 mm x 420 mm)");
    EXPECT_EQ(nameShown, "ISO A3  (297 mm x 420 mm)");
    EXPECT_EQ(chosenIndex, lastIndex);
    EXPECT_EQ(lastIndex, static_cast<int>(getSheetSizeList().size()));
    const sheetSetup& chosen = dialog.getSheetSetup();
    EXPECT_TRUE(chosen.isPaperMetric());
    EXPECT_EQ(chosen.getPaperWidth(), 297.0);
    EXPECT_EQ(chosen.getPaperHeight(), 420.0);
    EXPECT_TRUE(chosen.isLandscape());
    EXPECT_DOUBLE_EQ(chosen.getDrawingScale(), 1.0 / 50.0);
}
