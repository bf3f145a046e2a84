// The transparency page of billboards (under Xvfb): a fixture picture shown
// on the page, its colour picked with pointer clicks, the tolerance set on
// the slider and its edit, and pages that cannot edit their billboards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WindowPicture.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/transparencyPanel.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "images/BillBoard.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

// The ids by which the tests look up the page's controls with getItemHandle(id, 0). They have to
// match the ids the page gives its items, or the lookups find the wrong control or none.
constexpr int32_t kPicture = 10001;
constexpr int32_t kTransparencyPageColorButton = 10002;
constexpr int32_t kSlider = 10003;
constexpr int32_t kFromImageFile = 10007;
constexpr int32_t kCustomColor = 10008;
constexpr int32_t kMagnifier = 10009;
constexpr int32_t kToleranceEdit = 10010;

// The last two tests compare screen pixels with these colours packed as 0xRRGGBB: 160 is 0xA0, so
// green is 0x00A000, and 200 is 0xC8, so magenta is 0xC800C8. Change both places together. Black
// does not occur in the picture, so a colour that is still black was never picked.
const rgbColor kTransparencyPageGreen(0, 160, 0);
const rgbColor kMagenta(200, 0, 200);
const rgbColor kBlack(0, 0, 0);

class TransparencyPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        folder = testing_support::makeTempFolder("transparency");
        // 40 x 20 pixels of green with a magenta block about the middle.
        wxImage image(40, 20);
        image.SetRGB(wxRect(0, 0, 40, 20), kTransparencyPageGreen.red, kTransparencyPageGreen.green, kTransparencyPageGreen.blue);
        // The block covers columns 14 to 25 and rows 4 to 15, so the centre (20, 10) is magenta
        // while all four edges stay green. The tests aim their clicks by this.
        image.SetRGB(wxRect(14, 4, 12, 12), kMagenta.red, kMagenta.green, kMagenta.blue);
        picture = (folder / "sign.bmp").string();
        // BMP keeps the pixels exactly, which the exact colour comparisons rely on. A failed save
        // is fatal here, so gtest skips the test body.
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_BMP));
    }

    // The caller owns the billboard and hands run() only a raw pointer, so it must outlive the
    // run. The tests then read from it what the dialog stored.
    std::unique_ptr<BillBoard> billboard(bool custom, int32_t tolerance = 13, const rgbColor& colour = kBlack)
    {
        auto made = std::make_unique<BillBoard>(nullptr);
        made->setImagePath(picture);
        made->setUsesCustomTransparency(custom);
        made->setTransparencyTolerance(tolerance);
        made->setTransparencyColor(colour);
        return made;
    }

    // Runs a dialog with the page over the billboards.
    int run(std::vector<BillBoard*> billboards, const std::function<void(attributesDlg&, transparencyPanel&)>& act)
    {
        attributesDlg dialog({}, false, nullptr, nullptr, 0, -1, -1);
        // The page is kept here as well as in the dialog, so that act can query it directly while
        // the dialog is shown.
        auto page = std::make_shared<transparencyPanel>(&dialog, std::move(billboards));
        dialog.addPanel(page);
        // act has to close the dialog itself as its last step. The tests expect 1 after a click on
        // OK and 0 after Cancel.
        return dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) { act(shown, *page); });
    }

    // The pointer goes to a point of the picture item (item coordinates).
    void moveOnto(attributesDlg& dialog, int x, int y)
    {
        // The simulator moves the pointer in screen coordinates, so the item's own coordinates are
        // converted first.
        const wxPoint screen = dialog.getItemHandle(kPicture, 0)->ClientToScreen(wxPoint(x, y));
        user.MouseMove(screen);
        settle(60);
    }

    void clickAt(attributesDlg& dialog, int x, int y)
    {
        // MouseClick has no position of its own and acts wherever the pointer is, so the move must
        // come first.
        moveOnto(dialog, x, y);
        user.MouseClick();
        settle(60);
    }

    // Click points are derived from the item's real size, because the picture is scaled into it
    // and picture coordinates would miss.
    wxSize pictureSize(attributesDlg& dialog) { return dialog.getItemHandle(kPicture, 0)->GetClientSize(); }

    std::filesystem::path folder;
    std::string picture;
    wxUIActionSimulator user;
    // As a member, the guard holds the empty runner for the fixture's whole life, and so during
    // each run() of a test.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(TransparencyPageTest, AClickOnAPixelPicksItsColourAndAClickInTheMarginKeepsIt)
{
    auto sign = billboard(true);
    // Both flags start at the opposite of what is expected, so a callback that never ran cannot
    // pass the checks.
    bool eyedropperOverPicture = false;
    bool eyedropperInMargin = true;
    rgbColor picked;
    rgbColor afterMargin;
    rgbColor button;
    EXPECT_EQ(run({sign.get()}, [&](attributesDlg& dialog, transparencyPanel& page) {
                  const wxSize size = pictureSize(dialog);
                  // Moves without clicking, so that the eyedropper is shown to depend on the
                  // pointer's place alone.
                  moveOnto(dialog, size.x / 2, size.y / 2);
                  eyedropperOverPicture = page.getPictureItem().showsEyedropper();
                  clickAt(dialog, size.x / 2, size.y / 2);
                  picked = page.getTransparencyColor();
                  // The picture is twice as wide as high: the item keeps a
                  // margin above and below it.
                  clickAt(dialog, size.x / 2, 1);
                  eyedropperInMargin = page.getPictureItem().showsEyedropper();
                  afterMargin = page.getTransparencyColor();
                  button = dynamic_cast<ColorSampleButton*>(dialog.getItemHandle(kTransparencyPageColorButton, 0))->getColor();
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_TRUE(eyedropperOverPicture);
    EXPECT_EQ(picked, kMagenta);
    EXPECT_FALSE(eyedropperInMargin);
    EXPECT_EQ(afterMargin, kMagenta);
    EXPECT_EQ(button, kMagenta);
    // The billboard began with black, so magenta here shows that OK wrote the page's colour back.
    // The tolerance was not touched and keeps its 13.
    EXPECT_EQ(sign->getTransparencyColor(), kMagenta);
    EXPECT_TRUE(sign->usesCustomTransparency());
    EXPECT_EQ(sign->getTransparencyTolerance(), 13);
}

TEST_F(TransparencyPageTest, WithTheImageFilesTransparencyAClickPicksNothingUntilCustomIsChosen)
{
    auto sign = billboard(false);
    rgbColor beforeChoice;
    rgbColor afterChoice;
    bool fromFileChecked = false;
    EXPECT_EQ(run({sign.get()}, [&](attributesDlg& dialog, transparencyPanel& page) {
                  fromFileChecked = dynamic_cast<wxRadioButton*>(dialog.getItemHandle(kFromImageFile, 0))->GetValue();
                  const wxSize size = pictureSize(dialog);
                  // The same click picks magenta in the test above; here the colour has to stay at
                  // the billboard's black.
                  clickAt(dialog, size.x / 2, size.y / 2);
                  beforeChoice = page.getTransparencyColor();
                  clickOn(user, dialog.getItemHandle(kCustomColor, 0));
                  // The margins lie above and below, so the picture spans the item's full width.
                  // The block starts at 14/40, or 35 percent, of that width, which leaves x = 3
                  // well within the green.
                  clickAt(dialog, 3, size.y / 2);
                  afterChoice = page.getTransparencyColor();
                  clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_TRUE(fromFileChecked);
    EXPECT_EQ(beforeChoice, kBlack);
    // The left edge of the picture is green.
    EXPECT_EQ(afterChoice, kTransparencyPageGreen);
    EXPECT_TRUE(sign->usesCustomTransparency());
    EXPECT_EQ(sign->getTransparencyColor(), kTransparencyPageGreen);
}

TEST_F(TransparencyPageTest, TheToleranceStaysWithinItsRange)
{
    // One text typed into the edit and the value that slider, edit and billboard must all end up
    // with. The range runs from 1 to 755: 900 comes down to 755, 0 and -5 come up to 1, and 240
    // passes unchanged.
    struct Case {
        const char* typed;
        int expected;
    };
    for (const Case& c : {Case{"900", 755}, Case{"0", 1}, Case{"-5", 1}, Case{"240", 240}}) {
        SCOPED_TRACE(c.typed);
        auto sign = billboard(true);
        int slider = 0;
        std::string shown;
        EXPECT_EQ(run({sign.get()}, [&](attributesDlg& dialog, transparencyPanel&) {
                      auto* edit = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kToleranceEdit, 0));
                      dialog_driving::typeInto(user, edit, c.typed);
                      // Read before the Tab key, so the slider must already follow the typing. The
                      // edit's text is read only after the focus has left it, which leaves open
                      // what it shows while out-of-range text is being typed.
                      slider = dynamic_cast<wxSlider*>(dialog.getItemHandle(kSlider, 0))->GetValue();
                      user.Char(WXK_TAB);
                      settle(60);
                      shown = edit->GetValue().utf8_string();
                      clickOn(user, dialog.FindWindow(wxID_OK));
                  }),
                  1);
        EXPECT_EQ(slider, c.expected);
        EXPECT_EQ(shown, std::to_string(c.expected));
        EXPECT_EQ(sign->getTransparencyTolerance(), c.expected);
    }
    // The slider's own keys reach its ends and no further.
    for (const int key : {WXK_END, WXK_HOME}) {
        // 300 lies between the ends, so both End and Home have to move the slider.
        auto sign = billboard(true, 300);
        std::string shown;
        EXPECT_EQ(run({sign.get()}, [&](attributesDlg& dialog, transparencyPanel&) {
                      // The click gives the slider the keyboard focus. It may also shift the
                      // value, which does not matter since the next key goes to an end.
                      clickOn(user, dialog.getItemHandle(kSlider, 0));
                      user.Char(key);
                      settle(60);
                      // One more step outwards from the end just reached: Right at 755 or Left at
                      // 1 must change nothing.
                      user.Char(key == WXK_END ? WXK_RIGHT : WXK_LEFT);
                      settle(60);
                      shown = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kToleranceEdit, 0))->GetValue().utf8_string();
                      clickOn(user, dialog.FindWindow(wxID_OK));
                  }),
                  1);
        const int expected = key == WXK_END ? 755 : 1;
        EXPECT_EQ(shown, std::to_string(expected));
        EXPECT_EQ(sign->getTransparencyTolerance(), expected);
    }
}

TEST_F(TransparencyPageTest, DisagreeingBillboardsOrAnUnreadablePictureDisableThePage)
{
    // True only if all six controls are disabled. A false result means that at least one is
    // enabled, not that each of them is.
    const auto disabledItems = [](attributesDlg& dialog) {
        int enabled = 0;
        for (const int32_t item : {kFromImageFile, kCustomColor, kPicture, kTransparencyPageColorButton, kSlider, kToleranceEdit}) {
            enabled += dialog.isItemEnabled(item, 0) ? 1 : 0;
        }
        return enabled == 0;
    };
    {
        auto first = billboard(true, 13, kMagenta);
        // The two differ in tolerance alone, 13 against 40; that is enough to make the page not
        // editable.
        auto second = billboard(true, 40, kMagenta);
        bool disabled = false;
        EXPECT_EQ(run({first.get(), second.get()}, [&](attributesDlg& dialog, transparencyPanel& page) {
                      disabled = disabledItems(dialog);
                      EXPECT_FALSE(page.isEditable());
                      clickOn(user, dialog.FindWindow(wxID_OK));
                  }),
                  1);
        EXPECT_TRUE(disabled);
        // OK was clicked, yet each billboard keeps its own tolerance: a disabled page must not
        // spread one value over both.
        EXPECT_EQ(first->getTransparencyTolerance(), 13);
        EXPECT_EQ(second->getTransparencyTolerance(), 40);
    }
    // Agreeing billboards are edited alike.
    {
        auto first = billboard(true, 40, kMagenta);
        auto second = billboard(true, 40, kMagenta);
        // Stands in for the colour chooser, which would otherwise wait for a user. It reports
        // green as chosen, and the guard must live until run() has returned.
        HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
            colour = kTransparencyPageGreen;
            return true;
        });
        bool disabled = true;
        EXPECT_EQ(run({first.get(), second.get()}, [&](attributesDlg& dialog, transparencyPanel&) {
                      disabled = disabledItems(dialog);
                      clickOn(user, dialog.getItemHandle(kTransparencyPageColorButton, 0));
                      clickOn(user, dialog.FindWindow(wxID_OK));
                  }),
                  1);
        EXPECT_FALSE(disabled);
        EXPECT_EQ(first->getTransparencyColor(), kTransparencyPageGreen);
        EXPECT_EQ(second->getTransparencyColor(), kTransparencyPageGreen);
    }
    for (const std::string& name : {std::string("missing.bmp"), std::string("notes.bmp")}) {
        SCOPED_TRACE(name);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the page tries to load it. The other name, missing.bmp, is never created.
        std::ofstream(folder / "notes.bmp") << "not a picture";
        auto sign = billboard(true);
        sign->setImagePath((folder / name).string());
        bool disabled = false;
        bool loaded = true;
        EXPECT_EQ(run({sign.get()}, [&](attributesDlg& dialog, transparencyPanel& page) {
                      disabled = disabledItems(dialog);
                      loaded = page.isImageLoaded();
                      clickOn(user, dialog.FindWindow(wxID_CANCEL));
                  }),
                  0);
        EXPECT_TRUE(disabled);
        EXPECT_FALSE(loaded);
    }
}

TEST_F(TransparencyPageTest, APictureSmallerThanTheMagnifierShowsNoMagnifiedView)
{
    auto sign = billboard(true);
    testing_support::Picture magnifier;
    rgbColor picked;
    EXPECT_EQ(run({sign.get()}, [&](attributesDlg& dialog, transparencyPanel& page) {
                  const wxSize size = pictureSize(dialog);
                  clickAt(dialog, size.x / 2, size.y / 2);
                  wxWindow* window = dialog.getItemHandle(kMagnifier, 0);
                  // Update paints what is pending at once, so that the capture below does not read
                  // an outdated screen.
                  window->Update();
                  settle(60);
                  magnifier = testing_support::screenOf(*window);
                  picked = page.getTransparencyColor();
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    // A successful pick proves that the pointer really was over the picture, so a missed click
    // cannot explain the absent magnified view.
    EXPECT_EQ(picked, kMagenta);
    // Confirms that the magnifier is wider than the 40 pixel picture, the case under test. It also
    // rules out an empty capture, with which the loop below would check nothing.
    ASSERT_GT(magnifier.width, 40);
    // Neither the picture's green nor its magenta is drawn there.
    for (const uint32_t pixel : magnifier.pixels) {
        ASSERT_NE(pixel, 0x00A000u);
        ASSERT_NE(pixel, 0xC800C8u);
    }
    // The page was cancelled: the billboard is unchanged.
    EXPECT_EQ(sign->getTransparencyColor(), kBlack);
}

// How many pixels of the picture item show the colour.
int countOf(const testing_support::Picture& picture, uint32_t colour)
{
    // Counts exact matches only, so pixels blended by scaling at the block's edges are left out.
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

TEST_F(TransparencyPageTest, TheTransparentColourShowsTheCheckerboardAndAnotherChoiceBringsItBack)
{
    auto sign = billboard(true, 13, kTransparencyPageGreen);
    testing_support::Picture greenGone;
    testing_support::Picture magentaGone;
    EXPECT_EQ(run({sign.get()}, [&](attributesDlg& dialog, transparencyPanel&) {
                  wxWindow* item = dialog.getItemHandle(kPicture, 0);
                  item->Update();
                  settle(60);
                  greenGone = testing_support::screenOf(*item);
                  const wxSize size = pictureSize(dialog);
                  // Picks magenta as the transparent colour in place of green, so the two areas
                  // swap roles between the captures.
                  clickAt(dialog, size.x / 2, size.y / 2);
                  item->Update();
                  settle(60);
                  magentaGone = testing_support::screenOf(*item);
                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    const uint32_t green = 0x00A000;
    const uint32_t magenta = 0xC800C8;
    const uint32_t checker = 0xC0C0C0;
    // The block is 12 of the picture's 40 pixels wide.
    EXPECT_EQ(countOf(greenGone, green), 0);
    // The block has only 12 x 12 = 144 pixels in the file, so more than 1000 on screen also
    // requires that the picture is drawn enlarged.
    EXPECT_GT(countOf(greenGone, magenta), 1000);
    EXPECT_GT(countOf(greenGone, checker), 1000);
    EXPECT_EQ(countOf(magentaGone, magenta), 0);
    // The file holds 800 - 144 = 656 green pixels, about 4.5 times the magenta ones. Asking for a
    // factor of 3 leaves room for blended edges.
    EXPECT_GT(countOf(magentaGone, green), 3 * countOf(greenGone, magenta));
    // The limit is lower than before because the checkerboard now shows only through the small
    // block.
    EXPECT_GT(countOf(magentaGone, checker), 100);
}

} // namespace
