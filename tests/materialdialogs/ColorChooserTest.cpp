// The colour dialog on screen (under Xvfb), driven with the pointer and the
// keyboard: "Create Material", the hidden button without the option, and the
// eyedropper dragged over a window of a known colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/FileChooser.h"
#include "host/ColorDialogControls.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "materials/ui/CustomColorChooserDlg.h"
#include "materials/matDesc.h"
#include "shell/PrefMgr.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;

wxTextCtrl* field(wxWindow& dialog, int id)
{
    return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
}

std::string text(wxWindow& dialog, int id)
{
    wxTextCtrl* control = field(dialog, id);
    return control != nullptr ? control->GetValue().utf8_string() : "(none)";
}

// Runs chooseColor with the action acting on the dialog once it is up.
bool chooseWith(rgbColor& colour, CustomColours& custom, bool option,
                const std::function<void(CustomColorChooserDlg&)>& act)
{
    bool acted = false;
    testing_support::WhenShown<CustomColorChooserDlg> drive([&](CustomColorChooserDlg& dialog) {
        if (acted) {
            return;
        }
        acted = true;
        settle(100);
        act(dialog);
        if (dialog.IsShown()) {
            dialog.dismissDialog(0);
        }
    });
    const bool chosen = chooseColor(nullptr, colour, &custom, option);
    EXPECT_TRUE(acted);
    return chosen;
}

TEST(ColorChooserRun, CreateMaterialStoresTheTypedColourInMyMaterialsAndOkReturnsIt)
{
    testing_support::ensureGui();
    // The user's libraries in a home of the test's own.
    const testing_support::PreferencesGuard preferences;
    getPrefMgr().setText(kPrefUserSettingsFolder, testing_support::makeTempFolder("color-library").string() + "/");
    LibraryDatabaseManager::terminate();
    const size_t before = LibMgr::getInstance().getUserFolder("-My Materials").size();
    rgbColor colour(10, 20, 30);
    CustomColours custom{};
    custom[3] = rgbColor(1, 2, 3);
    bool createShown = false;
    bool stayedOpen = false;
    std::string hue, sat, lum;
    size_t afterCreate = 0;
    const bool chosen = chooseWith(colour, custom, true, [&](CustomColorChooserDlg& dialog) {
        EXPECT_EQ(text(dialog, host::kColorRedId), "10");
        EXPECT_EQ(text(dialog, host::kColorBlueId), "30");
        createShown = dialog.FindWindow(CustomColorChooserDlg::kCreateMaterialId)->IsShown();
        wxUIActionSimulator user;
        typeInto(user, field(dialog, host::kColorRedId), "255");
        typeInto(user, field(dialog, host::kColorGreenId), "128");
        typeInto(user, field(dialog, host::kColorBlueId), "0");
        hue = text(dialog, host::kColorHueId);
        sat = text(dialog, host::kColorSatId);
        lum = text(dialog, host::kColorLumId);
        clickOn(user, dialog.FindWindow(CustomColorChooserDlg::kCreateMaterialId));
        afterCreate = LibMgr::getInstance().getUserFolder("-My Materials").size();
        stayedOpen = dialog.IsShown();
        clickOn(user, dialog.FindWindow(1));
    });
    EXPECT_TRUE(createShown);
    EXPECT_TRUE(stayedOpen);
    // The hue, saturation and luminance fields follow the typed colour.
    EXPECT_EQ(hue, "20");
    EXPECT_EQ(sat, "240");
    EXPECT_EQ(lum, "120");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(colour, rgbColor(255, 128, 0));
    EXPECT_EQ(custom[3], rgbColor(1, 2, 3));

    // Stored, not only held: the material is read back from the file.
    LibraryDatabaseManager::terminate();
    const auto folder = LibMgr::getInstance().getUserFolder("-My Materials");
    ASSERT_EQ(afterCreate, before + 1);
    ASSERT_EQ(folder.size(), before + 1);
    const auto& element = folder.back();
    EXPECT_EQ(element->getName(), "Custom Color (R:255 G:128 B:0)");
    auto* material = dynamic_cast<matDesc*>(element->getObject().get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getDescription(), "Custom Color (R:255 G:128 B:0)");
    EXPECT_EQ(material->getColour(), rgbColor(255, 128, 0));
    LibraryDatabaseManager::terminate();
}

TEST(ColorChooserRun, WithoutTheOptionCreateMaterialIsHiddenAndCancelKeepsEverything)
{
    testing_support::ensureGui();
    rgbColor colour(40, 50, 60);
    CustomColours custom{};
    custom[0] = rgbColor(9, 9, 9);
    bool createShown = true;
    const bool chosen = chooseWith(colour, custom, false, [&](CustomColorChooserDlg& dialog) {
        createShown = dialog.FindWindow(CustomColorChooserDlg::kCreateMaterialId)->IsShown();
        wxUIActionSimulator user;
        typeInto(user, field(dialog, host::kColorRedId), "200");
        // "Add to Custom Colors" fills the first custom colour; Cancel drops it.
        clickOn(user, dialog.FindWindow(host::kColorAddId));
        clickOn(user, dialog.FindWindow(2));
    });
    EXPECT_FALSE(createShown);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(colour, rgbColor(40, 50, 60));
    EXPECT_EQ(custom[0], rgbColor(9, 9, 9));
}

TEST(ColorChooserRun, AddToCustomColorsFillsTheChosenCustomColourAndOkKeepsIt)
{
    testing_support::ensureGui();
    rgbColor colour(40, 50, 60);
    CustomColours custom{};
    const bool chosen = chooseWith(colour, custom, false, [&](CustomColorChooserDlg& dialog) {
        wxUIActionSimulator user;
        typeInto(user, field(dialog, host::kColorGreenId), "99");
        clickOn(user, dialog.FindWindow(host::kColorAddId));
        clickOn(user, dialog.FindWindow(host::kColorAddId));
        clickOn(user, dialog.FindWindow(1));
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(colour, rgbColor(40, 99, 60));
    EXPECT_EQ(custom[0], rgbColor(40, 99, 60));
    EXPECT_EQ(custom[1], rgbColor(40, 99, 60));
    EXPECT_EQ(custom[2], rgbColor(0, 0, 0));
}

TEST(ColorChooserRun, DraggingTheEyedropperOverAWindowPicksItsColour)
{
    testing_support::ensureGui();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Painted", wxPoint(1000, 700), wxSize(180, 180));
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(12, 200, 77));
    frame->Show();
    testing_support::pumpEventsUntil([&] { return panel->IsShownOnScreen(); }, 2000);
    settle(200);

    rgbColor colour(0, 0, 0);
    CustomColours custom{};
    int stateWhileDragging = 0;
    bool hiddenWhileDragging = false;
    bool shownAfter = false;
    int stateAfter = 0;
    std::string red, green, blue, lum;
    int stateAfterBareRelease = 0;
    bool shownAfterBareRelease = false;
    bool overlaps = true;
    std::string ownPixel;
    chooseWith(colour, custom, false, [&](CustomColorChooserDlg& dialog) {
        // The dialog comes up over the painted window, its parent: it is moved aside.
        dialog.Move(20, 20);
        settle(100);
        overlaps = dialog.GetScreenRect().Intersects(panel->GetScreenRect());
        wxWindow* eyedropper = dialog.getEyedropper();
        ASSERT_NE(eyedropper, nullptr);
        wxUIActionSimulator user;
        const wxRect start = eyedropper->GetScreenRect();
        user.MouseMove(start.GetLeft() + start.GetWidth() / 2, start.GetTop() + start.GetHeight() / 2);
        settle(40);
        user.MouseDown();
        settle(60);
        stateWhileDragging = dialog.getPickState();
        hiddenWhileDragging = !eyedropper->IsShown();
        const wxRect target = panel->GetScreenRect();
        const wxPoint from = start.GetPosition();
        const wxPoint to(target.GetLeft() + target.GetWidth() / 2, target.GetTop() + target.GetHeight() / 2);
        for (int step = 1; step <= 8; ++step) {
            user.MouseMove(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
            settle(25);
        }
        settle(60);
        user.MouseUp();
        settle(60);
        stateAfter = dialog.getPickState();
        shownAfter = eyedropper->IsShown();
        red = text(dialog, host::kColorRedId);
        green = text(dialog, host::kColorGreenId);
        blue = text(dialog, host::kColorBlueId);
        lum = text(dialog, host::kColorLumId);

        // A release over the bare screen, outside every window, ends the pick too.
        const wxRect again = eyedropper->GetScreenRect();
        user.MouseMove(again.GetLeft() + again.GetWidth() / 2, again.GetTop() + again.GetHeight() / 2);
        settle(40);
        user.MouseDown();
        settle(60);
        user.MouseMove(1275, 5);
        settle(60);
        user.MouseUp();
        settle(60);
        stateAfterBareRelease = dialog.getPickState();
        shownAfterBareRelease = eyedropper->IsShown();

        // The dialog's own pixels are picked like any others: the third row
        // of the basic colours starts with red. The press follows the last
        // one soon enough to count as a double click.
        wxWindow* basic = dialog.FindWindow(host::kColorBasicId);
        const wxRect boxes = basic->GetScreenRect();
        const wxPoint red(boxes.GetLeft() + boxes.GetWidth() / 16, boxes.GetTop() + boxes.GetHeight() * 5 / 12);
        const wxRect third = eyedropper->GetScreenRect();
        user.MouseMove(third.GetLeft() + third.GetWidth() / 2, third.GetTop() + third.GetHeight() / 2);
        settle(40);
        user.MouseDown();
        settle(60);
        user.MouseMove(red.x, red.y);
        settle(60);
        user.MouseMove(red.x + 1, red.y);
        settle(60);
        user.MouseUp();
        settle(60);
        ownPixel = text(dialog, host::kColorRedId) + "," + text(dialog, host::kColorGreenId) + "," +
                   text(dialog, host::kColorBlueId);
    });
    frame->Destroy();
    settle(30);
    EXPECT_FALSE(overlaps);
    EXPECT_EQ(stateWhileDragging, CustomColorChooserDlg::kEyedropperId);
    EXPECT_TRUE(hiddenWhileDragging);
    EXPECT_EQ(stateAfter, CustomColorChooserDlg::kPickIdle);
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(red, "12");
    EXPECT_EQ(green, "200");
    EXPECT_EQ(blue, "77");
    EXPECT_EQ(lum, std::to_string(host::toHueSatLum(wxColour(12, 200, 77)).lum));
    EXPECT_EQ(stateAfterBareRelease, CustomColorChooserDlg::kPickIdle);
    EXPECT_TRUE(shownAfterBareRelease);
    EXPECT_EQ(ownPixel, "255,0,0");
}

TEST(ColorChooserHook, WithoutADialogTheHookReportsAndTheNameIsSpacedAsShown)
{
    testing_support::ReportWatch watch;
    EXPECT_EQ(CustomColorChooserDlg::hookProcedure(CustomColorChooserDlg::kHookMouseMove, 0), 0);
    EXPECT_EQ(watch.count("ccd != NULL"), 1);
    EXPECT_EQ(CustomColorChooserDlg::customColorName(0, 0, 0), "Custom Color (R:0 G:0 B:0)");
}

} // namespace
