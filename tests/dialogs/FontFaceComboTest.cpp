// The font face list: the faces it offers from the program's cache, and how
// a face's entry is drawn (a symbol face's name, then a sample in the face).
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "common/TestSupport.h"
#include "dialogwidgets/FontFaceComboCtrl.h"
#include "host/FontFaces.h"

namespace {

// SetUp runs before the body of each test, so the fonts, bitmaps and windows a test makes come
// after ensureGui.
class FontFaceComboTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
};

// The leftmost and rightmost columns with a dark pixel, -1 for none.
std::pair<int, int> inkColumns(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    int left = -1, right = -1;
    // Columns run from left to right: left is set once, by the first dark column, while right is
    // overwritten until the last one.
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            // Red alone is enough for black text on white. A smoothed edge pixel counts as ink at
            // 127 but not at 128.
            if (image.GetRed(x, y) < 128) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

wxBitmap drawn(const FontInfo& info, const wxFont& controlFont)
{
    wxBitmap bitmap(400, 30, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    drawFontFaceItem(dc, wxRect(2, 2, 396, 26), info, controlFont);
    // The bitmap is taken out of the DC before it is returned, as inkColumns reads its pixels
    // through ConvertToImage.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

TEST_F(FontFaceComboTest, FacesTheTextCodeReplacesAreNeverListed)
{
    FontCache faces;
    // Two names come in two casings, and "Systematic" begins like a replaced name, so the match
    // must ignore case and take the whole name.
    for (const char* name : {"", "System", "SYSTEM", "Cordia New", "cordia new", "Liberation Sans", "Systematic"}) {
        faces[name].faceName = name;
    }
    const wxArrayString listed = listedFontFaces(faces);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], "Liberation Sans");
    EXPECT_EQ(listed[1], "Systematic");
}

TEST_F(FontFaceComboTest, TheListHoldsTheInstalledFacesAsTextFaces)
{
    EXPECT_EQ(host::fontCharacterSet("DejaVu Sans"), 0);
    const FontCache& faces = getFontCache();
    const auto dejavu = faces.find("DejaVu Sans");
    // Stops the test here if the face is not installed, before the iterator is dereferenced.
    ASSERT_NE(dejavu, faces.end());
    EXPECT_TRUE(dejavu->second.textFont);
    EXPECT_TRUE(dejavu->second.ansiOrSymbol);
    EXPECT_EQ(dejavu->second.previewFont.GetPointSize(), 10);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "faces");
    auto* list = new FontFaceComboCtrl(frame, 971);
    EXPECT_EQ(list->GetCount(), listedFontFaces(faces).size());
    EXPECT_NE(list->FindString("DejaVu Sans"), wxNOT_FOUND);
    // -1 and the count lie just outside the two ends of the list; both give the text "NULL".
    EXPECT_EQ(list->getFaceName(-1), "NULL");
    EXPECT_EQ(list->getFaceName(static_cast<int>(list->GetCount())), "NULL");
    EXPECT_EQ(list->getFaceName(list->FindString("DejaVu Sans")), "DejaVu Sans");
    EXPECT_GT(list->OnMeasureItem(list->FindString("DejaVu Sans")), 0);
    frame->Destroy();
}

TEST_F(FontFaceComboTest, ASymbolFaceShowsItsNameThenASample)
{
    const wxFont controlFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    FontInfo symbol;
    symbol.faceName = "Symbol Face";
    symbol.previewFont = wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "DejaVu Sans");
    symbol.ansiOrSymbol = true;
    // The copy differs in this one flag, so any difference between the two drawings comes from it.
    FontInfo other = symbol;
    other.ansiOrSymbol = false;

    wxBitmap measure(1, 1);
    wxMemoryDC dc(measure);
    dc.SetFont(controlFont);
    const int nameRight = 2 + dc.GetTextExtent(symbol.faceName).x;
    // Measured after nameRight, because the lambda leaves the preview font set in the DC.
    const int sampleWidth = [&] {
        dc.SetFont(symbol.previewFont);
        return dc.GetTextExtent("ABCDE").x;
    }();

    const auto [symbolLeft, symbolRight] = inkColumns(drawn(symbol, controlFont));
    const auto [otherLeft, otherRight] = inkColumns(drawn(other, controlFont));
    // Item rectangles start at x = 2. The check also rules out -1, a drawing without ink.
    ASSERT_GE(otherLeft, 2);
    // Another set: the name alone.
    EXPECT_LE(otherRight, nameRight);
    // A symbol face: the sample 7 pixels past the name.
    EXPECT_GT(symbolRight, nameRight + 7);
    EXPECT_LE(symbolRight, nameRight + 7 + sampleWidth);
}
