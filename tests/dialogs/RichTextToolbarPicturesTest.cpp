// The rich-text toolbar's buttons take their pictures from the program's
// buttons folder; a button whose picture file is missing shows its letter
// instead of an empty face, and the buttons stay told apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "common/ButtonFolders.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "images/ui/ButtonBitmaps.h"
#include "text/ui/RichTextToolbar.h"

namespace {

struct Ink {
    int dark = 0;   // opaque, nearly black pixels
    int red = 0;    // opaque, red pixels
};

// Counts the bitmap's pixels after turning it into a wxImage, where colour, mask and alpha can be
// read point by point. Clear pixels are skipped, so a black value hidden under transparency adds
// no ink.
Ink inkOf(const wxBitmap& bitmap)
{
    Ink ink;
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // An image without an alpha channel is opaque throughout; with one, a pixel needs more
            // than 128 of 255, which drops the faint edges of smoothed strokes.
            const bool opaque = !image.HasAlpha() || image.GetAlpha(x, y) > 128;
            if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue()) {
                continue;
            }
            if (!opaque) {
                continue;
            }
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            ink.dark += (r < 80 && g < 80 && b < 80) ? 1 : 0;
            // The test's fill of 220, 0, 0 counts here, and not as dark because 220 is above the
            // limit of 80.
            ink.red += (r > 150 && g < 60 && b < 60) ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

TEST(RichTextToolbarPictures, AButtonWithoutItsPictureFileShowsItsLetter)
{
    // The PNG handler has to be registered before SaveFile below can write the picture.
    wxInitAllImageHandlers();
    testing_support::ensureGui();
    // A program folder whose buttons folder holds only the bold picture, a
    // red square.
    const std::filesystem::path program = testing_support::makeTempFolder("rich-text-buttons");
    std::filesystem::create_directories(program / "resources" / "buttons");
    wxImage red(20, 20);
    red.SetRGB(wxRect(0, 0, 20, 20), 220, 0, 0);
    ASSERT_TRUE(red.SaveFile(wxString::FromUTF8((program / "resources/buttons/text_bold.png").string()),
                             wxBITMAP_TYPE_PNG));
    testing_support::ProgramFolderGuard folder(program.string());
    testing_support::ButtonFoldersFoundAgain lookup;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Rich text buttons", wxPoint(50, 50), wxSize(700, 100));
    auto* toolbar = new RichTextToolbar(nullptr, frame, wxID_ANY);
    frame->Show();
    dialog_driving::settle(40);

    const auto picture = [&](int id) {
        // An id the toolbar does not hold gives an empty bitmap, so the caller's IsOk check fails
        // instead of a null tool being read.
        const wxToolBarToolBase* tool = toolbar->FindById(id);
        return tool != nullptr ? tool->GetNormalBitmap() : wxBitmap();
    };
    const wxBitmap bold = picture(RichTextToolbar::kBold);
    ASSERT_TRUE(bold.IsOk());
    // The picture has 20 * 20 = 400 red pixels, so up to 99 may be lost at the edges.
    EXPECT_GT(inkOf(bold).red, 300) << "the bold button does not show its picture";

    const struct {
        const char* what;
        int id;
    } missing[] = {
        {"italic", RichTextToolbar::kItalic},       {"underline", RichTextToolbar::kUnderline},
        {"strike", RichTextToolbar::kStrikeout},    {"left", RichTextToolbar::kAlignLeft},
        {"centre", RichTextToolbar::kAlignCentre},  {"right", RichTextToolbar::kAlignRight},
        {"paragraph", RichTextToolbar::kParagraphOptions},
    };
    std::vector<wxImage> shown;
    // One image is pushed for each entry, and a failed ASSERT leaves the test, so shown[i] belongs
    // to missing[i] in the comparison below.
    for (const auto& c : missing) {
        SCOPED_TRACE(c.what);
        const wxBitmap bitmap = picture(c.id);
        ASSERT_TRUE(bitmap.IsOk());
        const Ink ink = inkOf(bitmap);
        // A letter's strokes: some ink, far from a filled face.
        EXPECT_GT(ink.dark, 15);
        // The bound is 200, so 16 to 199 dark pixels pass; a solid black face of this size would
        // give 400.
        EXPECT_LT(ink.dark, 20 * 20 / 2);
        shown.push_back(bitmap.ConvertToImage());
        // The comparison below reads GetAlpha(), which is null for an image without alpha.
        ASSERT_TRUE(shown.back().HasAlpha()) << "the letter stands on no clear ground";
    }
    // No two of the lettered buttons look alike.
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size(); ++b) {
            // The sizes are compared first, so std::equal runs only over alpha arrays of equal
            // length, one byte a pixel. On a clear ground the alpha holds the letter's shape.
            const bool same = shown[a].GetWidth() == shown[b].GetWidth() &&
                              shown[a].GetHeight() == shown[b].GetHeight() &&
                              std::equal(shown[a].GetAlpha(), shown[a].GetAlpha() + shown[a].GetWidth() * shown[a].GetHeight(),
                                         shown[b].GetAlpha());
            EXPECT_FALSE(same) << missing[a].what << " and " << missing[b].what << " look alike";
        }
    }
    // A top-level window's Destroy is carried out later by the event loop, hence the settling
    // after it.
    frame->Destroy();
    dialog_driving::settle(20);
    std::filesystem::remove_all(program);
}
