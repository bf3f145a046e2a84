// The electrical dialog: the selected items' names, the
// height label of their mounting, what OK and Cancel do to them, and the
// light a fixture without one gains as the dialog opens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ElectricalFloor.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "electrical/Electrical.h"
#include "electrical/ui/ElectricalDialog.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"

namespace electrical_dialog_tests {
namespace {

// Each test places items on the first floor of one document, opens the dialog on them through the
// view and lets a callback act on the live dialog. The result and the items are checked once the
// dialog has closed. What must be compared later is copied out of the callback into locals.
class ElectricalDialogs : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // A free item of the first floor (which owns it) showing a symbol of
    // the name, flags and width.
    Electrical* item(const std::string& name, uint32_t flags, double width = 4.0)
    {
        // The counter is raised before it is used, so the items of a test land at x = 10, 20, 30
        // with y always 20, and no two share a position.
        return placeSymbolItem(*document.getFloorPlan(0), name, flags, width, Location2(10.0 * ++placed, 20));
    }

    // The dialog is opened on first, while selection holds every item it edits. Each act passed in
    // ends by clicking OK or Cancel, and the result is then 1 or 0.
    int open(Electrical& first, const std::vector<lobject*>& selection,
             const std::function<void(attributesDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, first, selection, act);
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    int placed = 0;
    // No runner may take the place of showing the dialog, as the callbacks click and type in real
    // windows.
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

TEST_F(ElectricalDialogs, TwoSymbolsShowMultipleNamesAndFloorItemsTheirOffsetFromTheFloor)
{
    UnitSystemGuard imperial(false);
    Electrical* a = item("Duplex", 0x4 | 0x40);
    Electrical* b = item("Quad", 0x4 | 0x40);
    std::string title;
    std::string name;
    std::string heightLabel;
    // Starts as the opposite of what is expected, so the check cannot pass if the callback never
    // ran.
    bool copyrightShown = true;
    // The items differ in name but share their flags, so only the name falls back to a text for
    // many.
    EXPECT_EQ(open(*a, {a, b}, [&](attributesDlg& dialog) {
                  title = dialog.getTitle();
                  name = dialog.getItemText(ElectricalDialog::kNameItem, 0);
                  heightLabel = dialog.getItemText(ElectricalDialog::kHeightLabelItem, 0);
                  copyrightShown = dialog.isItemVisible(ElectricalDialog::kCopyrightItem, 0);
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(title, "Electrical Service Specification");
    EXPECT_EQ(name, "Multiple Names");
    EXPECT_EQ(heightLabel, "Offset From Floor");
    EXPECT_FALSE(copyrightShown) << "no copyright to show";

    // One symbol: its own name; a ceiling item's offset is from the ceiling.
    Electrical* lamp = item("Dome", 0x8 | 0x80);
    EXPECT_EQ(open(*lamp, {lamp}, [&](attributesDlg& dialog) {
                  name = dialog.getItemText(ElectricalDialog::kNameItem, 0);
                  heightLabel = dialog.getItemText(ElectricalDialog::kHeightLabelItem, 0);
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_EQ(name, "Dome");
    EXPECT_EQ(heightLabel, "Offset From Ceiling");
}

TEST_F(ElectricalDialogs, OkSizesEveryItemAndCancelLeavesThemButAFixtureGainsAnUnlitLight)
{
    UnitSystemGuard imperial(false);
    // Widths 4 and 6 differ, which is why the field opens with "No Change"; the 8 typed over it
    // then goes to both items.
    Electrical* a = item("Duplex", 0x4 | 0x40, 4.0);
    Electrical* b = item("Duplex", 0x4 | 0x40, 6.0);
    std::string width;
    EXPECT_EQ(open(*a, {a, b}, [&](attributesDlg& dialog) {
                  width = dialog.getItemText(ElectricalDialog::kWidthItem, 0);
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(ElectricalDialog::kWidthItem, 0)), "8");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_EQ(width, "No Change");
    // Scales are kept in single precision.
    EXPECT_NEAR(a->getWidth(), 8.0, 1e-5);
    EXPECT_NEAR(b->getWidth(), 8.0, 1e-5);

    Electrical* lamp = item("Dome", 0x8 | 0x80);
    // The light found after Cancel can be put down to the opening only if there was none before.
    ASSERT_EQ(lamp->lightCount(), 0);
    // Read back from the item, so that the exact comparison after Cancel holds whatever rounding
    // the placed width went through.
    const double before = lamp->getWidth();
    EXPECT_EQ(open(*lamp, {lamp}, [&](attributesDlg& dialog) {
                  dialog_driving::typeInto(
                      user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(ElectricalDialog::kWidthItem, 0)), "9");
                  dialog_driving::clickOn(user, dialog.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_DOUBLE_EQ(lamp->getWidth(), before) << "Cancel changes nothing";
    // Fatal on failure, because the next line uses the light at index 0.
    ASSERT_EQ(lamp->lightCount(), 1) << "the fixture gained a light as the dialog opened";
    EXPECT_EQ(lamp->getLightAt(0)->getFlags() & 0x01, 0) << "switched off";
}

TEST_F(ElectricalDialogs, ASelectionWithoutElectricalItemsOpensNothing)
{
    edit controller(view);
    // With no item to open on, the call returns false at once, so no callback is needed to close a
    // window.
    EXPECT_FALSE(openElectricalDialog(nullptr, controller));
}

} // namespace
} // namespace electrical_dialog_tests
