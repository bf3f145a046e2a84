// The picture box dialog (under Xvfb), driven with clicks and keys: picture
// settings where the boxes differ show "No Change" and are left alone while
// the others reach every box, the kept aspect ratio brings the width along
// with a typed length, a free ratio follows the typed sizes, a new picture
// file shows its size at once, and a picture kept in the plan needs no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/BitmapBoxDialog.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "images/bmpBox.h"
#include "images/imageObj.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

using PictureBoxItems = BitmapBoxDialog;

// A picture box along y with its length, width and a picture of the size.
std::unique_ptr<bmpBox> pictureBoxOfSize(double length, double width, int pictureWidth = 40, int pictureHeight = 30)
{
    // The axis starts half its length above the origin and points down y, so the box is centred on
    // (0, 0): a length of 6 runs from (0, 3) to (0, -3). Vector2 takes the unit direction and the
    // length separately.
    auto box = std::make_unique<bmpBox>();
    box->setAxis(pvector(Location2(0, length / 2), Vector2(0.0, -1.0, length)));
    box->setWidth(width);
    const imageObj picture{wxImage(pictureWidth, pictureHeight)};
    box->setImage(&picture);
    // The picture counts as not kept in the plan until a test turns this on, as the missing-file
    // test does.
    box->setEmbedded(false);
    return box;
}

// Fixture that drives the real dialog: SetUp() puts the first floor in the view, run() opens the
// dialog over the given boxes, and the callback handed to run() types, clicks and reads while the
// dialog is open. The boxes themselves are checked after run() returns, when OK has written the
// values.
class BitmapBoxDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    }

    wxTextCtrl* field(BitmapBoxDialog& dialog, int32_t id)
    {
        // The cast gives null when the id is no text control on the box page, and callers use the
        // result unchecked, so pass only ids of text fields.
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, BoxDialogBase::kBoxPage));
    }
    std::string text(BitmapBoxDialog& dialog, int32_t id) { return dialog.getItemText(id, BoxDialogBase::kBoxPage); }
    void enter(BitmapBoxDialog& dialog, int32_t id, const std::string& typed, int32_t next)
    {
        // Typing alone leaves the focus in the field. The click into another field moves it away,
        // and settle() gives the dialog time to bring dependent fields along before a test reads
        // them. So next must be a different text field, one whose value may stay as it is.
        typeInto(user, field(dialog, id), typed);
        clickOn(user, field(dialog, next));
        settle(60);
    }
    void press(BitmapBoxDialog& dialog, int32_t item) { clickOn(user, dialog.FindWindow(item)); }

    // The box opens its own dialog over the selection.
    int run(const std::vector<lobject*>& selection, const std::function<void(BitmapBoxDialog&)>& act)
    {
        return dialog_driving::openOwnDialog<BitmapBoxDialog>(view, selection, caption, act);
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    // GoogleTest builds a new fixture object for each test, so this guard, made with an empty
    // runner, and the inch lengths below last for one test. Expected texts such as 4" rely on
    // lengths being shown in inches.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

TEST_F(BitmapBoxDialogTest, ABrightnessTheBoxesDoNotShareIsLeftWhileOtherSettingsReachBoth)
{
    auto a = pictureBoxOfSize(6, 8);
    auto b = pictureBoxOfSize(6, 8);
    a->setBrightness(-30);
    b->setBrightness(40);
    a->setContrast(5);
    b->setContrast(5);
    std::string brightness, contrast;
    // The callback runs inside run() and stores what it reads in the locals above by reference;
    // they are compared once the dialog has closed.
    EXPECT_EQ(run({a.get(), b.get()}, [&](BitmapBoxDialog& dialog) {
                  brightness = text(dialog, PictureBoxItems::kBrightnessItem);
                  contrast = text(dialog, PictureBoxItems::kContrastItem);
                  press(dialog, PictureBoxItems::kGreyItem);
                  enter(dialog, PictureBoxItems::kContrastItem, "20", PictureBoxItems::kQualityItem);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Picture File Box Specification");
    EXPECT_EQ(brightness, "No Change");
    EXPECT_EQ(contrast, "5");
    // "No Change" must not turn into a number on OK: -30 and 40 stay apart although grey and the
    // contrast of 20 go to both boxes.
    EXPECT_EQ(a->getBrightness(), -30);
    EXPECT_EQ(b->getBrightness(), 40);
    for (const bmpBox* box : {a.get(), b.get()}) {
        EXPECT_TRUE(box->isGrey());
        EXPECT_EQ(box->getContrast(), 20);
        // Mirroring and length were not touched in the dialog, so OK must leave them as they were.
        EXPECT_FALSE(box->isMirrored());
        EXPECT_DOUBLE_EQ(box->getLength(), 6.0);
    }
}

TEST_F(BitmapBoxDialogTest, AKeptRatioBringsTheWidthAlongAndAFreeOneFollowsTheTypedSizes)
{
    // Length 6 and width 8: a ratio of 0.75.
    auto box = pictureBoxOfSize(6, 8);
    std::string before, widthAfterLength, freeCaption, lengthAfterWidth;
    bool kept = false;
    EXPECT_EQ(run({box.get()}, [&](BitmapBoxDialog& dialog) {
                  // For a single box the check box starts out checked, so the later press on it
                  // clears it and frees the ratio.
                  kept = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(PictureBoxItems::kKeepRatioItem, 0))->GetValue();
                  before = text(dialog, PictureBoxItems::kKeepRatioItem);
                  // The ratio is length over width, 6 / 8 = 0.75. With it kept, a typed length of
                  // 3 gives a width of 3 / 0.75 = 4.
                  enter(dialog, BoxDialogBase::kLengthItem, "3", BoxDialogBase::kCenterXItem);
                  widthAfterLength = text(dialog, BoxDialogBase::kWidthItem);
                  press(dialog, PictureBoxItems::kKeepRatioItem);
                  // With the ratio free, the typed 6 leaves the length at 3, and the caption is
                  // worked out anew as 3 / 6 = 0.50.
                  enter(dialog, BoxDialogBase::kWidthItem, "6", BoxDialogBase::kCenterXItem);
                  freeCaption = text(dialog, PictureBoxItems::kKeepRatioItem);
                  lengthAfterWidth = text(dialog, BoxDialogBase::kLengthItem);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(before, "Retain Aspect Ratio of 0.75");
    EXPECT_EQ(widthAfterLength, "4\"");
    EXPECT_EQ(freeCaption, "Retain Aspect Ratio of 0.50");
    EXPECT_EQ(lengthAfterWidth, "3\"");
    EXPECT_DOUBLE_EQ(box->getLength(), 3.0);
    EXPECT_DOUBLE_EQ(box->getWidth(), 6.0);
}

TEST_F(BitmapBoxDialogTest, BoxesOfDifferentLengthsCannotKeepOneRatio)
{
    auto a = pictureBoxOfSize(6, 8);
    auto b = pictureBoxOfSize(9, 8);
    // Each flag starts as the opposite of what is expected, so a callback that never ran would
    // fail the checks.
    bool keepEnabled = true, resetEnabled = true, kept = true;
    std::string ratio;
    EXPECT_EQ(run({a.get(), b.get()}, [&](BitmapBoxDialog& dialog) {
                  keepEnabled = dialog.isItemEnabled(PictureBoxItems::kKeepRatioItem, 0);
                  resetEnabled = dialog.isItemEnabled(PictureBoxItems::kResetRatioItem, 0);
                  kept = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(PictureBoxItems::kKeepRatioItem, 0))->GetValue();
                  ratio = text(dialog, PictureBoxItems::kKeepRatioItem);
                  enter(dialog, BoxDialogBase::kWidthItem, "5", BoxDialogBase::kCenterXItem);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_FALSE(keepEnabled);
    EXPECT_FALSE(resetEnabled);
    EXPECT_FALSE(kept);
    // The boxes have ratios of 6 / 8 and 9 / 8, so there is no common one to show and the caption
    // reads 1.00.
    EXPECT_EQ(ratio, "Retain Aspect Ratio of 1.00");
    // The typed width of 5 reaches both boxes, but with no ratio to keep it must not pull the
    // lengths 6 and 9 along.
    EXPECT_DOUBLE_EQ(a->getLength(), 6.0);
    EXPECT_DOUBLE_EQ(b->getLength(), 9.0);
    EXPECT_DOUBLE_EQ(a->getWidth(), 5.0);
    EXPECT_DOUBLE_EQ(b->getWidth(), 5.0);
}

TEST_F(BitmapBoxDialogTest, ANewPictureFileShowsItsSizeAndRatioBeforeOk)
{
    // Writing the PNG needs its image handler; without it SaveFile() fails and the ASSERT ends the
    // test before the dialog opens.
    wxInitAllImageHandlers();
    const std::filesystem::path path = testing_support::makeTempFolder("bitmap-box-dialog") / "wide.png";
    ASSERT_TRUE(wxImage(40, 20).SaveFile(wxString::FromUTF8(path.string().c_str()), wxBITMAP_TYPE_PNG));
    // The first picture is 30 by 30, so the 40 by 20 file changes both the height and the width
    // shown.
    auto box = pictureBoxOfSize(6, 8, 30, 30);
    std::string heightBefore, height, width, ratio, boxWidth;
    EXPECT_EQ(run({box.get()}, [&](BitmapBoxDialog& dialog) {
                  heightBefore = text(dialog, PictureBoxItems::kPictureHeightItem);
                  field(dialog, PictureBoxItems::kPathItem)->SetFocus();
                  // Selecting the old text lets the typed path replace it instead of being added
                  // to it.
                  field(dialog, PictureBoxItems::kPathItem)->SelectAll();
                  typeInto(user, field(dialog, PictureBoxItems::kPathItem), path.string());
                  // The click elsewhere ends the entry of the path, and the new size is read from
                  // the fields before OK is pressed.
                  clickOn(user, field(dialog, PictureBoxItems::kQualityItem));
                  settle(200);
                  height = text(dialog, PictureBoxItems::kPictureHeightItem);
                  width = text(dialog, PictureBoxItems::kPictureWidthItem);
                  ratio = text(dialog, PictureBoxItems::kKeepRatioItem);
                  boxWidth = text(dialog, BoxDialogBase::kWidthItem);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(heightBefore, "30");
    EXPECT_EQ(height, "20");
    EXPECT_EQ(width, "40");
    EXPECT_EQ(ratio, "Retain Aspect Ratio of 0.50");
    // The new picture's ratio is 20 / 40 = 0.50. The box keeps its length of 6, so its width grows
    // from 8 to 6 / 0.50 = 12.
    EXPECT_EQ(boxWidth, "12\"");
    EXPECT_EQ(box->getPath(), path.string());
    // The extra parentheses keep the comma inside the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(box->getContentSize(), (std::pair<int32_t, int32_t>(40, 20)));
    EXPECT_DOUBLE_EQ(box->getWidth(), 12.0);
}

TEST_F(BitmapBoxDialogTest, WithThePictureKeptInThePlanAMissingFileIsAcceptedAndThePictureStays)
{
    // Only the folder is made; nothing is written under this name, so the path leads to no file.
    const std::string missing =
        (testing_support::makeTempFolder("bitmap-box-dialog") / "no-such-picture.png").string();
    auto box = pictureBoxOfSize(6, 8, 40, 30);
    box->setEmbedded(true);
    bool stayedOpen = false;
    EXPECT_EQ(run({box.get()}, [&](BitmapBoxDialog& dialog) {
                  field(dialog, PictureBoxItems::kPathItem)->SetFocus();
                  field(dialog, PictureBoxItems::kPathItem)->SelectAll();
                  typeInto(user, field(dialog, PictureBoxItems::kPathItem), missing);
                  // OK is clicked straight from the path field, so the path has to be accepted as
                  // part of closing the dialog.
                  press(dialog, wxID_OK);
                  settle(200);
                  // Should OK be refused, Cancel ends the modal dialog, so the test fails on
                  // stayedOpen instead of hanging.
                  if (dialog.IsShown()) {
                      stayedOpen = true;
                      press(dialog, wxID_CANCEL);
                  }
              }),
              1);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(box->getPath(), missing);
    EXPECT_TRUE(box->isEmbedded());
    // The path now names the missing file, yet the box still holds the 40 by 30 picture it was
    // made with.
    EXPECT_EQ(box->getContentSize(), (std::pair<int32_t, int32_t>(40, 30)));
}

} // namespace
