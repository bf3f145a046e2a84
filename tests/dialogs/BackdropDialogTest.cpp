// The 3D backdrop dialog on screen: it opens on "Picture" only when the plan
// has a picture that its views show; "Solid Color" puts the picture aside and
// "Picture" brings it back; OK stores the colour only without a picture and
// keeps one undo step; a library choice that is no backdrop is refused;
// Cancel leaves the plan as it was. The preview shows what is chosen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/FileChooser.h"
#include "dialogs/prefs3dDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "edit/UndoSnapshot.h"
#include "images/Backdrop.h"
#include "images/imageFiles.h"
#include "library/FloatingLibraryDialog.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "platform/BackdropSettings.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using testing_support::HookGuard;

// The backdrop colour a new plan starts with. No test sets it beforehand, so finding it again
// shows that the dialog did not store a colour.
constexpr rgbColor kSky(192, 255, 255);

class BackdropDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        folder = testing_support::makeTempFolder("backdrop-dialog");
        // A picture of one colour, orange.
        picture = (folder / "sky.png").string();
        // The pixel value 0x00FF8000 is red 255, green 128 and blue 0, the colour looked for in
        // the preview. If the file cannot be written, the assertion ends the test before its body
        // runs.
        ASSERT_TRUE(savePixelsAsImageFile(16, 8, std::vector<uint32_t>(16 * 8, 0x00FF8000), picture));
    }
    void TearDown() override
    {
        // The library manager is one shared object that outlives the test, so the element a test
        // may have left chosen in it is cleared.
        libraryManager::getInstance().setCurrentElement(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Both helpers return references into the document, so a check made through them sees the plan
    // as it is at that moment, even while the dialog is still open.
    Backdrop& planBackdrop() { return document.getGenInfo()->getBackdrop(); }
    BackdropSettings& planSettings() { return document.getGenInfo()->get3DDisplay(); }

    // The plan's picture, and whether camera views show it.
    void givePicture(bool shownInCameraViews)
    {
        planBackdrop().setImagePath(picture);
        planSettings().setFlag(BackdropSettings::kInCameraViews, shownInCameraViews ? 1 : 0);
        // The switch for overviews is always off here, so the camera switch alone decides whether
        // the views show the picture.
        planSettings().setFlag(BackdropSettings::kInPerspectiveOverviews, 0);
    }

    // The caption and the opening choice are noted before act clicks anything, and each run
    // overwrites those of the run before. The result is 1 after OK and 0 after Cancel.
    int run(const std::function<void(prefs3dDlg&)>& act)
    {
        testing_support::WhenShown<prefs3dDlg> drive([&](prefs3dDlg& dialog) {
            dialog_driving::settle(60);
            caption = dialog.GetTitle().utf8_string();
            openedOnPicture = dialog.showsPicture();
            act(dialog);
        });
        return show3DBackdropDialog(&view, owner.get()) ? 1 : 0;
    }
    void click(prefs3dDlg& dialog, int32_t id) { clickOn(user, dialog.getItemHandle(id)); }

    // The preview as the dialog paints it: the colour at its middle and
    // whether it shows the button face somewhere inside its frame.
    static wxColour previewMiddle(const prefs3dDlg& dialog)
    {
        wxBitmap bitmap(60, 40, 24);
        {
            wxMemoryDC dc(bitmap);
            // The bitmap is cleared to white first, so a preview that paints nothing gives white,
            // which none of the tests expects.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dialog.paintPreview(dc, wxRect(0, 0, 60, 40));
        }
        const wxImage image = bitmap.ConvertToImage();
        // The pixel read is halfway across but only 5 rows down in a preview 40 high. A change to
        // how the preview is laid out could move this point off the backdrop.
        return wxColour(image.GetRed(30, 5), image.GetGreen(30, 5), image.GetBlue(30, 5));
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    dialog_driving::OwnerFrame owner;
    std::filesystem::path folder;
    std::string picture;
    std::string caption;
    bool openedOnPicture = false;
    int snapshots = 0;
    // Counts the undo steps through the hook. It is declared after snapshots, so it is destroyed
    // first and the lambda cannot touch a counter that no longer exists.
    HookGuard<UndoSnapshotHook> mSnapshots{setUndoSnapshotHook, [this](Document&) { ++snapshots; }};
};

} // namespace

TEST_F(BackdropDialog, APictureTheViewsDoNotShowOpensOnSolidColor)
{
    givePicture(false);
    std::string chosenAgain;
    EXPECT_EQ(run([&](prefs3dDlg& dialog) {
                  // Nothing was put aside: "Picture" keeps the plan's picture.
                  click(dialog, prefs3dDlg::kPictureItem);
                  chosenAgain = dialog.getWorkingBackdrop().getImagePath();
                  click(dialog, IDCANCEL);
              }),
              0);
    EXPECT_EQ(caption, "3D Backdrop");
    EXPECT_FALSE(openedOnPicture);
    EXPECT_EQ(chosenAgain, picture);
    // Only the camera switch changes between the two runs, the picture being the same, so the
    // switch is what decides the opening choice.
    givePicture(true);
    EXPECT_EQ(run([&](prefs3dDlg& dialog) { click(dialog, IDCANCEL); }), 0);
    EXPECT_TRUE(openedOnPicture);
    // Both runs ended in Cancel, and clicking "Picture" in the first one kept no undo step either.
    EXPECT_EQ(snapshots, 0);
}

TEST_F(BackdropDialog, SolidColorPutsThePictureAsideAndOkStoresTheColourWithoutOne)
{
    givePicture(true);
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = rgbColor(200, 0, 0);
        return true;
    });
    wxColour pictureShown, colourShown, pictureAgain;
    std::string pathBack;
    EXPECT_EQ(run([&](prefs3dDlg& dialog) {
                  // The preview is read at each stage, since each click changes what the working
                  // copy holds: the picture, then the chosen colour, then the picture again.
                  pictureShown = previewMiddle(dialog);
                  click(dialog, prefs3dDlg::kSolidColorItem);
                  EXPECT_TRUE(dialog.getWorkingBackdrop().getImagePath().empty());
                  // With "Solid Color" chosen, the select button asks for a colour, which the hook
                  // answers with (200, 0, 0). With "Picture" chosen, the same button asks the
                  // library.
                  click(dialog, prefs3dDlg::kSelectItem);
                  colourShown = previewMiddle(dialog);
                  click(dialog, prefs3dDlg::kPictureItem);
                  pathBack = dialog.getWorkingBackdrop().getImagePath();
                  pictureAgain = previewMiddle(dialog);
                  // The last choice before OK decides what is stored. Ending on "Solid Color"
                  // empties the plan's picture path and keeps the colour chosen earlier, even
                  // though "Picture" was clicked in between.
                  click(dialog, prefs3dDlg::kSolidColorItem);
                  EXPECT_EQ(planBackdrop().getImagePath(), picture) << "nothing reaches the plan before OK";
                  click(dialog, IDOK);
              }),
              1);
    EXPECT_EQ(pictureShown, wxColour(255, 128, 0)) << "the preview shows the picture";
    EXPECT_EQ(colourShown, wxColour(200, 0, 0)) << "and then the colour chosen";
    EXPECT_EQ(pathBack, picture) << "\"Picture\" brings the picture back";
    EXPECT_EQ(pictureAgain, wxColour(255, 128, 0));
    EXPECT_TRUE(planBackdrop().getImagePath().empty());
    EXPECT_EQ(planSettings().getColor(), rgbColor(200, 0, 0));
    EXPECT_EQ(planSettings().getFlag(BackdropSettings::kInCameraViews), 1) << "the switches stay";
    EXPECT_EQ(snapshots, 1) << "one undo step";
    EXPECT_EQ(document.getUnsavedChanges(), 1);
}

TEST_F(BackdropDialog, OkWithPictureKeepsTheStoredColourAndCancelChangesNothing)
{
    givePicture(true);
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = rgbColor(0, 0, 200);
        return true;
    });
    EXPECT_EQ(run([&](prefs3dDlg& dialog) {
                  click(dialog, prefs3dDlg::kSolidColorItem);
                  click(dialog, prefs3dDlg::kSelectItem);
                  // The working copy does take the new colour, so the unchanged plan colour
                  // checked below comes from OK passing it over and not from a choice that failed.
                  EXPECT_EQ(dialog.getWorkingColor(), rgbColor(0, 0, 200));
                  click(dialog, prefs3dDlg::kPictureItem);
                  click(dialog, IDOK);
              }),
              1);
    EXPECT_EQ(planBackdrop().getImagePath(), picture);
    EXPECT_EQ(planSettings().getColor(), kSky) << "a colour chosen on the way is not stored";
    EXPECT_EQ(snapshots, 1);

    // The OK above counted as a change, so the count is set back to 0 to let the check below speak
    // for Cancel alone.
    document.setUnsavedChanges(0);
    EXPECT_EQ(run([&](prefs3dDlg& dialog) {
                  click(dialog, prefs3dDlg::kSolidColorItem);
                  click(dialog, prefs3dDlg::kSelectItem);
                  click(dialog, IDCANCEL);
              }),
              0);
    EXPECT_EQ(planBackdrop().getImagePath(), picture);
    EXPECT_EQ(planSettings().getColor(), kSky);
    EXPECT_EQ(snapshots, 1) << "Cancel keeps no undo step";
    EXPECT_EQ(document.getUnsavedChanges(), 0);
}

TEST_F(BackdropDialog, ALibraryChoiceThatIsNoBackdropIsRefusedAndABackdropIsTaken)
{
    givePicture(true);
    auto library = std::make_shared<Backdrop>();
    // No file is written under this name. The test compares the path and the flag only, so the
    // picture need not exist.
    library->setImagePath((folder / "library.png").string());
    library->setFlag(1);
    // The first offer wraps a line, which is no backdrop. The hook below captures this variable by
    // reference, so giving it a new value while the dialog is open changes what the next click is
    // offered.
    std::shared_ptr<libObjectElement> offered =
        std::make_shared<libObjectElement>(std::make_shared<Line>(), false);
    HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
        FloatingLibraryDialog::setChooserAnswerer, [&](uint32_t, const LibraryItemData&) { return offered; });
    testing_support::ReportWatch reports;
    std::string refusedPath, takenPath;
    bool takenSpherical = false;
    EXPECT_EQ(run([&](prefs3dDlg& dialog) {
                  click(dialog, prefs3dDlg::kSelectItem);
                  refusedPath = dialog.getWorkingBackdrop().getImagePath();
                  // From here on the hook offers the backdrop. The dialog stayed open after the
                  // refusal, so the second attempt happens in the same session.
                  offered = std::make_shared<libObjectElement>(library, false);
                  click(dialog, prefs3dDlg::kSelectItem);
                  takenPath = dialog.getWorkingBackdrop().getImagePath();
                  takenSpherical = dialog.getWorkingBackdrop().isSphericalPanorama();
                  click(dialog, IDOK);
              }),
              1);
    // The two choices together give exactly one message: the line is refused with it, and the
    // backdrop is taken without it.
    EXPECT_EQ(reports.countCode(prefs3dDlg::kNoSuitableItemMessage), 1);
    EXPECT_EQ(refusedPath, picture) << "the picture stays";
    EXPECT_EQ(takenPath, library->getImagePath());
    EXPECT_TRUE(takenSpherical) << "the library backdrop comes whole";
    EXPECT_EQ(planBackdrop().getImagePath(), library->getImagePath());
    EXPECT_TRUE(planBackdrop().isSphericalPanorama());
}
