// The camera's specification dialog on screen, driven as the user does: the
// "Default" boxes beside the plan's defaults, typed values, the elevation
// camera's back clip, and the buttons and messages by how the camera is
// saved, shown and listed.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/cameraDialog.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"

namespace {

// Radians per degree. The camera and the value controls hold angles in radians, while the tests
// type degrees: 30 degrees is about 0.5236.
constexpr double kDialogDeg = std::numbers::pi / 180.0;
// Counted as a number through countCode(), unlike the error code below, which count() takes as
// text.
constexpr int32_t kNotListedWarning = 272004239;
// Internal errors are reported by their code in the text.
const std::string kUnshownCameraError = "314003623";

using dialog_driving::clickOn;
using dialog_driving::typeInto;
using testing_support::HookGuard;

// Fixture for the camera dialog. SetUp() gives the plan's default camera known values, the two
// makers build cameras of the kinds under test, and run() opens the dialog and hands it to the
// callback. The rows pair up by number: the "Default" box of field 102 is 202, that of 103 is 203
// and that of 104 is 204.
class CameraDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        // The default objects must exist before the default camera is fetched from them.
        document.getGenInfo()->ensureDefaultObjects();
        // Borrowed from the document's plan info and not owned here, so it is valid only as long
        // as that default object is.
        planDefault = &document.getGenInfo()->getDefaultAs<camera>(30);
        // 60 degrees and a height of 66 differ from what the tests give a camera itself, such as
        // 30 degrees or 72, so a shown value tells where it came from.
        planDefault->setFieldOfView(60.0 * kDialogDeg);
        planDefault->setHeightAboveFloor(66.0);
    }
    void TearDown() override { testing_support::parkPointer(); }

    // An ordinary full camera that follows every plan default.
    std::unique_ptr<camera> fullCamera()
    {
        auto made = std::make_unique<camera>(&document);
        made->setKind(camera::kFullCamera);
        made->setPerspective(true);
        // Every bit is set, so each row's "Default" box starts checked until a test sets a value
        // of its own or clears the box.
        made->setUseDefault(0xFFFFFFFFu);
        return made;
    }
    // A wall elevation camera whose view is open in a slot.
    std::unique_ptr<camera> elevationCamera()
    {
        auto made = std::make_unique<camera>(&document);
        made->setKind(camera::kWallElevationCamera);
        made->setElevationCamera(true);
        // Any slot from 0 up would mean an open view to these tests; -1 stands for none and greys
        // the back clip.
        made->setViewSlot(3);
        return made;
    }

    // Runs the camera's dialog and acts on it once it is on screen.
    bool run(camera& edited, edit* controller, const std::function<void(cameraDialog&)>& act)
    {
        // The watcher is set up first because runCameraDialog() returns only after the dialog has
        // closed; the callback runs during that call and has to end it with OK or Cancel.
        testing_support::WhenShown<cameraDialog> drive([&](cameraDialog& shown) {
            dialog_driving::settle(60);
            caption = shown.GetTitle().utf8_string();
            act(shown);
        });
        // True after OK and false after Cancel. The controller may be null, which changes the
        // buttons shown.
        return runCameraDialog(&view, owner.get(), edited, controller);
    }
    wxTextCtrl* field(cameraDialog& dialog, int32_t id) { return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id)); }

    // Members are destroyed in reverse order, so the view and the owner frame go before the
    // document they were set up with.
    Document document;
    TovelView view;
    camera* planDefault = nullptr;
    wxUIActionSimulator user;
    std::string caption;
    dialog_driving::OwnerFrame owner;
    HookGuard<DialogRunner> noRunner{setDialogRunner, {}};
    dialog_driving::InchLengths inches;
};

} // namespace

TEST_F(CameraDialogTest, CheckingDefaultShowsThePlanFieldOfViewGreyedAndOkKeepsTheCamerasOwnValue)
{
    auto own = fullCamera();
    // Setting its own value also takes the camera off the plan default for this row: box 203 is
    // expected to open unchecked although fullCamera() set every bit.
    own->setFieldOfView(30.0 * kDialogDeg);
    double before = 0.0, after = 0.0;
    bool enabledBefore = false, enabledAfter = true;
    EXPECT_TRUE(run(*own, nullptr, [&](cameraDialog& dialog) {
        before = dialog.getValueControl(103)->getValue();
        enabledBefore = dialog.isItemEnabled(103);
        EXPECT_FALSE(dialog.isItemChecked(203));
        clickOn(user, dialog.FindWindow(203));
        // The check alone swaps the shown value from 30 to 60 degrees and greys the field, without
        // waiting for OK.
        after = dialog.getValueControl(103)->getValue();
        enabledAfter = dialog.isItemEnabled(103);
        // The rows of the elevation camera's layout are not there.
        EXPECT_EQ(dialog.FindWindow(cameraDialog::kClipItem), nullptr);
        clickOn(user, dialog.FindWindow(IDOK));
    }));
    EXPECT_EQ(caption, "Full Camera Specification");
    EXPECT_NEAR(before, 30.0 * kDialogDeg, 1e-9);
    EXPECT_TRUE(enabledBefore);
    EXPECT_NEAR(after, 60.0 * kDialogDeg, 1e-9);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(own->usesDefault(camera::kDefaultFieldOfView));
    // While the default bit is set, the camera answers with the plan's 60 degrees and not with the
    // value it stores.
    EXPECT_NEAR(own->getFieldOfView(), 60.0 * kDialogDeg, 1e-12);
    // Underneath, its own value stays.
    own->setUsesDefault(camera::kDefaultFieldOfView, false);
    // Clearing the bit brings back the 30 degrees, which shows that OK did not write the greyed 60
    // over the stored value.
    EXPECT_NEAR(own->getFieldOfView(), 30.0 * kDialogDeg, 1e-12);
}

TEST_F(CameraDialogTest, ATypedHeightClearsItsBoxAndRaisesTheEyeAndATypedTiltLooksUp)
{
    auto own = fullCamera();
    own->setBaseElevation(100.0);
    bool boxBefore = false, boxAfter = true, greyBefore = false;
    std::string shownHeight;
    EXPECT_TRUE(run(*own, nullptr, [&](cameraDialog& dialog) {
        boxBefore = dialog.isItemChecked(202);
        greyBefore = !dialog.isItemEnabled(102);
        shownHeight = dialog.getItemText(102);
        // The field of a checked box is grey: the box is cleared first.
        clickOn(user, dialog.FindWindow(202));
        // The field accepts typing only now that its box is cleared; box 204 is cleared below for
        // the same reason.
        typeInto(user, field(dialog, 102), "72");
        boxAfter = dialog.isItemChecked(202);
        clickOn(user, dialog.FindWindow(204));
        typeInto(user, field(dialog, 104), "10");
        // OK is clicked straight from the tilt field, so the 10 must be taken without the focus
        // passing through another field.
        clickOn(user, dialog.FindWindow(IDOK));
    }));
    EXPECT_TRUE(boxBefore);
    EXPECT_TRUE(greyBefore);
    EXPECT_EQ(shownHeight, "66\"");
    EXPECT_FALSE(boxAfter);
    EXPECT_FALSE(own->usesDefault(camera::kDefaultHeight));
    EXPECT_DOUBLE_EQ(own->getHeightAboveFloor(), 72.0);
    // The eye is the base elevation plus the height above the floor: 100 + 72 = 172.
    EXPECT_DOUBLE_EQ(own->getEyeElevation(), 172.0);
    EXPECT_FALSE(own->usesDefault(camera::kDefaultTilt));
    // The dialog and the camera count tilt in opposite senses: 10 typed, looking up, is stored as
    // -10 degrees.
    EXPECT_NEAR(own->getTilt(), -10.0 * kDialogDeg, 1e-12);
    // The rows left alone still follow the plan.
    EXPECT_TRUE(own->usesDefault(camera::kDefaultFieldOfView));
    EXPECT_TRUE(own->usesDefault(camera::kDefaultMoveDistance));
}

TEST_F(CameraDialogTest, AfterAChangeOfUnitsEveryLengthIsWrittenAgainInTheNewUnits)
{
    auto own = fullCamera();
    std::string inchesShown, feetShown;
    double valueAfter = 0.0;
    EXPECT_FALSE(run(*own, nullptr, [&](cameraDialog& dialog) {
        inchesShown = dialog.getItemText(102);
        // The style is a global that the open dialog does not watch here, so redisplayValues() is
        // called to write the texts again.
        gLengthDisplayStyle = kLengthStyleFeetInches;
        dialog.redisplayValues();
        feetShown = dialog.getItemText(102);
        valueAfter = dialog.getValueControl(102)->getValue();
        clickOn(user, dialog.FindWindow(IDCANCEL));
    }));
    EXPECT_EQ(inchesShown, "66\"");
    EXPECT_NE(feetShown, inchesShown) << "the field follows the new units";
    // Only the foot mark is looked for, which leaves the exact wording of 5 feet 6 inches open.
    EXPECT_NE(feetShown.find('\''), std::string::npos) << feetShown;
    EXPECT_DOUBLE_EQ(valueAfter, 66.0) << "the value itself stays";
}

TEST_F(CameraDialogTest, CancelWritesNothing)
{
    auto own = fullCamera();
    EXPECT_FALSE(run(*own, nullptr, [&](cameraDialog& dialog) {
        clickOn(user, dialog.FindWindow(202));
        clickOn(user, dialog.FindWindow(204));
        typeInto(user, field(dialog, 102), "80");
        typeInto(user, field(dialog, 104), "20");
        clickOn(user, dialog.FindWindow(IDCANCEL));
    }));
    EXPECT_EQ(own->getUseDefault(), 0xFFFFFFFFu);
    // The default bits are all still set, so this is the plan's 66 and not the typed 80.
    EXPECT_DOUBLE_EQ(own->getHeightAboveFloor(), 66.0);
    EXPECT_DOUBLE_EQ(own->getTilt(), 0.0);
}

TEST_F(CameraDialogTest, AnElevationCamerasBackClipTakesTheSizeOfTheEntryAndItsOtherRowsAreGrey)
{
    auto own = elevationCamera();
    own->setDirection(Vector2(0.0, 1.0, 100.0));
    std::string clipLabel;
    bool clipEnabled = false, tiltEnabled = true, moveEnabled = true, fovBoxEnabled = true, directionEnabled = true;
    EXPECT_TRUE(run(*own, nullptr, [&](cameraDialog& dialog) {
        clipLabel = dialog.getItemText(cameraDialog::kClipLabel);
        clipEnabled = dialog.isItemEnabled(cameraDialog::kClipItem);
        tiltEnabled = dialog.isItemEnabled(104);
        moveEnabled = dialog.isItemEnabled(100);
        fovBoxEnabled = dialog.isItemEnabled(203);
        directionEnabled = dialog.isItemEnabled(cameraDialog::kDirectionItem);
        // A negative entry on purpose: only its size counts, so the distance becomes 40 and the
        // direction's dy stays 1 instead of turning round.
        typeInto(user, field(dialog, cameraDialog::kClipItem), "-40");
        clickOn(user, dialog.FindWindow(IDOK));
    }));
    EXPECT_EQ(caption, "Wall Elevation Camera Specification");
    EXPECT_EQ(clipLabel, "Back clip after");
    EXPECT_TRUE(clipEnabled);
    EXPECT_FALSE(tiltEnabled);
    EXPECT_FALSE(moveEnabled);
    EXPECT_FALSE(fovBoxEnabled);
    EXPECT_FALSE(directionEnabled);
    EXPECT_TRUE(own->hasBackClip());
    EXPECT_DOUBLE_EQ(own->getFocalDistance(), 40.0);
    // The size of the entry: the camera still looks the same way.
    EXPECT_DOUBLE_EQ(own->getDirection().dy, 1.0);
    EXPECT_DOUBLE_EQ(own->getTilt(), 0.0);

    // Without a view its back clip cannot be set.
    auto closed = elevationCamera();
    closed->setViewSlot(-1);
    // clipEnabled is still true from the first camera, so false can only come from this second
    // dialog.
    EXPECT_FALSE(run(*closed, nullptr, [&](cameraDialog& dialog) {
        clipEnabled = dialog.isItemEnabled(cameraDialog::kClipItem);
        clickOn(user, dialog.FindWindow(IDCANCEL));
    }));
    EXPECT_FALSE(clipEnabled);
}

TEST_F(CameraDialogTest, TheButtonsFollowHowTheCameraIsSavedShownAndListed)
{
    // Expected visibility by case: the save button shows exactly when the camera is unsaved, and
    // the open button only when it is saved and there is a controller to open the view with.
    struct Case {
        const char* name;
        bool saved;
        bool withController;
        bool showsSave;
        bool showsOpen;
    } cases[] = {
        {"saved, controller", true, true, false, true},
        {"unsaved, controller", false, true, true, false},
        {"saved, no controller", true, false, false, false},
        {"unsaved, no controller", false, false, true, false},
    };
    edit controller(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto own = elevationCamera();
        own->setStateBits(c.saved ? camera::kSavedCamera : 0u);
        // Starting from the opposite of the expected values makes a callback that never ran fail
        // the checks.
        bool showsSave = !c.showsSave, showsOpen = !c.showsOpen;
        testing_support::ReportWatch watch(true);
        run(*own, c.withController ? &controller : nullptr, [&](cameraDialog& dialog) {
            showsSave = dialog.isItemVisible(cameraDialog::kSaveCameraItem);
            showsOpen = dialog.isItemVisible(cameraDialog::kOpenViewItem);
            clickOn(user, dialog.FindWindow(IDCANCEL));
        });
        EXPECT_EQ(showsSave, c.showsSave);
        EXPECT_EQ(showsOpen, c.showsOpen);
        // An elevation camera is never expected in a view of its own.
        EXPECT_EQ(watch.count(kUnshownCameraError), 0);
    }
}

TEST_F(CameraDialogTest, AnUnsavedCameraNoViewShowsIsReportedAndWarnedOfWhenNoPlanListsIt)
{
    edit controller(view);
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        auto own = fullCamera();
        // A reference to the plan's own list, so that adding the camera below really lists it.
        std::vector<camera*>& cameras = document.getFloorPlan(0)->getCameras();
        if (listed) {
            cameras.push_back(own.get());
        }
        testing_support::ReportWatch watch(true);
        run(*own, &controller, [&](cameraDialog& dialog) { clickOn(user, dialog.FindWindow(IDCANCEL)); });
        if (listed) {
            // The list holds a bare pointer to a camera that own deletes at the end of this pass,
            // so the entry must be taken out before then.
            cameras.pop_back();
        }
        // The warning depends on the list, but the error is reported once in both passes, because
        // the camera is unsaved and no view shows it either way.
        EXPECT_EQ(watch.countCode(kNotListedWarning), listed ? 0 : 1);
        EXPECT_EQ(watch.count(kUnshownCameraError), 1);
        // A saved camera is as expected.
        own->setStateBits(camera::kSavedCamera);
        // A second watch counts this run apart from the first. The camera is listed in neither
        // pass by now, so being saved is enough to keep both messages away.
        testing_support::ReportWatch savedWatch(true);
        run(*own, &controller, [&](cameraDialog& dialog) { clickOn(user, dialog.FindWindow(IDCANCEL)); });
        EXPECT_EQ(savedWatch.count(kUnshownCameraError), 0);
        EXPECT_EQ(savedWatch.countCode(kNotListedWarning), 0);
    }
}
