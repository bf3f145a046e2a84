// The bay, box and bow window dialog on screen: its page opens with the
// boxes of the window's roof and dimension options, a click on one roof
// choice clears the choices it excludes, and OK stores the boxes in the
// option word (the dimension box for both dimension bits); Cancel leaves the
// word as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/bayDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

class BayDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        plan* floor = document.getFloorPlan(0);
        wall = new Wall();
        // The wall runs from 0 to 480 along the x axis and is set up from its line before it is
        // prepared for the plan and put into a free place in the floor's list. That leaves room
        // for the bay window at 120 and, in the last test, a bow window at 320.
        wall->initFromLine(pvector(Location2(0, 0), Location2(480, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        bay = new bayWindow(&document, 120.0, 48.0, 0, wall);
        // The wall and the window are made with new and handed on to the floor and the wall. The
        // fixture keeps the pointers just to reach them and does not delete them.
        wall->addOpening(bay, 0, true);
    }

    // Opens the window's dialog, acts on it and answers its result.
    int run(BumpOutWindow& window, const std::function<void(bayDlg&)>& act)
    {
        return dialog_driving::openObjectDialog(view, window, {&window}, [&](attributesDlg& shown) {
            // The opener passes the dialog as its base type. The cast also checks that the window
            // brought up the bay dialog and not some other object dialog.
            auto* dialog = dynamic_cast<bayDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->GetTitle().utf8_string();
            if (wxNotebook* book = dialog->getSheetBook(); book != nullptr) {
                firstTab = book->GetPageText(0).utf8_string();
            }
            act(*dialog);
        });
    }
    wxCheckBox* box(bayDlg& dialog, int32_t id)
    {
        // Gives null when the page has no such item or the item is not a check box.
        return dynamic_cast<wxCheckBox*>(dialog.getItemHandle(id, bayDlg::kBayPage));
    }
    bool checked(bayDlg& dialog, int32_t id)
    {
        wxCheckBox* found = box(dialog, id);
        // A missing box counts as not checked, so it shows up as a missing bit in shownOptions().
        return found != nullptr && found->GetValue();
    }
    // Which of the four boxes are checked, as the option bits they stand for
    // (the dimension box as both bits).
    uint32_t shownOptions(bayDlg& dialog)
    {
        // The bits are put together as the option word has them, so extending and squaring off
        // together give 0x01 | 0x02 = 0x03. The dimension box adds 0x30 or nothing, so the result
        // cannot hold one of its two bits alone.
        return (checked(dialog, bayDlg::kExtendRoofItem) ? 0x01u : 0u) |
               (checked(dialog, bayDlg::kRectangularRoofItem) ? 0x02u : 0u) |
               (checked(dialog, bayDlg::kExistingRoofItem) ? 0x04u : 0u) |
               (checked(dialog, bayDlg::kNoDimensionItem) ? 0x30u : 0u);
    }

    UnitSystemGuard mUnits{false};
    Document document;
    TovelView view;
    Wall* wall = nullptr;
    bayWindow* bay = nullptr;
    wxUIActionSimulator user;
    std::string caption;
    std::string firstTab;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

} // namespace

TEST_F(BayDialog, TheBoxesShowTheStoredOptionsAndOkStoresTheClickedOnes)
{
    struct Case {
        // stored is the word before the dialog opens, shown the boxes it should tick, click the
        // box to press, with 0 for none, and after the word expected once OK has been pressed.
        uint32_t stored;
        uint32_t shown;
        int32_t click;
        uint32_t after;
    };
    // Other bits of the word (0x40, 0x200) stay as they are.
    const Case cases[] = {
        {0x20, 0x00, bayDlg::kNoDimensionItem, 0x30},
        {0x10, 0x00, 0, 0x00},
        {0x30 | 0x40, 0x30, 0, 0x30 | 0x40},
        {0x30, 0x30, bayDlg::kNoDimensionItem, 0x00},
        {0x01 | 0x02 | 0x200, 0x03, bayDlg::kExtendRoofItem, 0x02 | 0x200},
        {0x04, 0x04, 0, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same window serves all the cases, so its whole word is set again each time and
        // nothing is left from the case before.
        bay->setBumpOutFlags(c.stored);
        // The boxes add up to 0x37 at most, so this start value can match no case if the boxes are
        // never read.
        uint32_t shown = 0xffff;
        EXPECT_EQ(run(*bay,
                      [&](bayDlg& dialog) {
                          shown = shownOptions(dialog);
                          if (c.click != 0) {
                              clickOn(user, box(dialog, c.click));
                          }
                          clickOn(user, dialog.FindWindow(wxID_OK));
                      }),
                  1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bay->getBumpOutFlags(), c.after);
    }
    EXPECT_EQ(caption, "Bay/Box/Bow Window Specification");
    EXPECT_EQ(firstTab, "General");
}

TEST_F(BayDialog, UsingTheExistingRoofExcludesExtendingItOrSquaringItOff)
{
    bay->setBumpOutFlags(0);
    uint32_t afterBoth = 0, afterExisting = 0, afterExtend = 0;
    EXPECT_EQ(run(*bay,
                  [&](bayDlg& dialog) {
                      // The clicks build on one another. Extending and squaring off may stand
                      // together, 0x03. Using the existing roof then clears both, 0x04. Extending
                      // again clears the existing roof, but the squaring off cleared earlier does
                      // not come back, so 0x01 is left.
                      clickOn(user, box(dialog, bayDlg::kExtendRoofItem));
                      clickOn(user, box(dialog, bayDlg::kRectangularRoofItem));
                      afterBoth = shownOptions(dialog);
                      clickOn(user, box(dialog, bayDlg::kExistingRoofItem));
                      afterExisting = shownOptions(dialog);
                      clickOn(user, box(dialog, bayDlg::kExtendRoofItem));
                      afterExtend = shownOptions(dialog);
                      clickOn(user, dialog.FindWindow(wxID_OK));
                  }),
              1);
    EXPECT_EQ(afterBoth, 0x03u);
    EXPECT_EQ(afterExisting, 0x04u);
    EXPECT_EQ(afterExtend, 0x01u);
    // The stored word holds just the last state of the boxes; the choices made on the way leave
    // nothing behind.
    EXPECT_EQ(bay->getBumpOutFlags(), 0x01u);
}

TEST_F(BayDialog, CancelLeavesTheOptionsAndABowWindowOpensTheSamePage)
{
    auto* bow = new bowWindow(&document, 320.0, 60.0, 0, wall, 5);
    wall->addOpening(bow, 0, true);
    // Both kinds of window go through the same steps by way of their common base, which shows that
    // they share the page and its boxes.
    for (BumpOutWindow* window : std::vector<BumpOutWindow*>{bay, bow}) {
        window->setBumpOutFlags(0x05);
        // Both start as true although one of them must end up false, so a dialog that was never
        // asked fails the checks below.
        bool bayKnown = true, bowKnown = true;
        EXPECT_EQ(run(*window,
                      [&](bayDlg& dialog) {
                          bayKnown = dialog.getBay() != nullptr;
                          bowKnown = dialog.getBow() != nullptr;
                          // The two clicks change boxes that OK would have stored, so finding 0x05
                          // again shows that Cancel writes nothing to the window.
                          clickOn(user, box(dialog, bayDlg::kExtendRoofItem));
                          clickOn(user, box(dialog, bayDlg::kNoDimensionItem));
                          clickOn(user, dialog.FindWindow(wxID_CANCEL));
                      }),
                  0);
        EXPECT_EQ(window->getBumpOutFlags(), 0x05u);
        // The dialog knows its window by its own kind: for the bay window getBay() answers and
        // getBow() is null, and for the bow window it is the other way round.
        EXPECT_EQ(bayKnown, window == bay);
        EXPECT_EQ(bowKnown, window == bow);
    }
}
