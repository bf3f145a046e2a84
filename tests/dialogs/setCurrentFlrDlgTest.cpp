// The Change Floor/Reference dialog on screen: the user clicks floors in its
// two lists; OK puts the view on the chosen floor with the reference floor
// the choice implies, a double click is OK, Cancel changes nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/setCurrentFlrDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shell/TovelView.h"

using dialog_driving::settle;

namespace {

std::vector<std::string> entries(setCurrentFlrDlg& dialog, int32_t id)
{
    std::vector<std::string> names;
    if (auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(id))) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            names.push_back(list->GetString(i).utf8_string());
        }
    }
    return names;
}

std::string selected(setCurrentFlrDlg& dialog, int32_t id)
{
    auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(id));
    return list != nullptr && list->GetSelection() != wxNOT_FOUND ? list->GetStringSelection().utf8_string() : "";
}

// The user clicks (or double clicks) the entry of the list with that text.
void clickEntry(wxUIActionSimulator& user, setCurrentFlrDlg& dialog, int32_t id, const std::string& text,
                bool twice = false)
{
    auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(id));
    ASSERT_NE(list, nullptr);
    const int index = list->FindString(wxString::FromUTF8(text));
    ASSERT_NE(index, wxNOT_FOUND) << text;
    // Where the entry lies: the first row of the list that hits it.
    int y = -1;
    for (int row = 0; row < list->GetClientSize().GetHeight() && y < 0; ++row) {
        if (list->HitTest(wxPoint(10, row)) == index) {
            y = row + 4;
        }
    }
    ASSERT_GE(y, 0) << text << " is not shown";
    user.MouseMove(list->ClientToScreen(wxPoint(20, y)));
    settle(40);
    if (twice) {
        user.MouseDblClick();
    } else {
        user.MouseClick();
    }
    settle(120);
}

// The pointer goes out of the way when a test is done.
struct ParkedPointer {
    ~ParkedPointer() { testing_support::parkPointer(); }
};

class FloorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        for (int32_t floor = 0; floor < 4; ++floor) {
            mDocument.setFloorPlan(floor, std::make_unique<plan>(&mDocument));
        }
        mView.setDocument(&mDocument);
    }

    void showFloor(int16_t floor, int16_t reference)
    {
        mView.showFloor(floor);
        mView.setReferenceFloor(reference);
    }

    Document mDocument;
    TovelView mView;
    dialog_driving::OwnerFrame mOwner;
    const ParkedPointer mPointer;
};

} // namespace

TEST_F(FloorDialog, TheListsHoldTheFloorsAndTheReferenceListLeavesOutTheCurrentFloor)
{
    showFloor(1, 0);
    setCurrentFlrDlg dialog(&mView, mOwner.get());
    wxUIActionSimulator user;
    std::vector<std::string> current, reference, referenceAfter;
    std::string shownCurrent, shownReference, shownReferenceAfter;
    const int result = dialog_driving::runWhenShown<setCurrentFlrDlg>(dialog, [&](setCurrentFlrDlg& shown) {
        current = entries(shown, setCurrentFlrDlg::kCurrentList);
        reference = entries(shown, setCurrentFlrDlg::kReferenceList);
        shownCurrent = selected(shown, setCurrentFlrDlg::kCurrentList);
        shownReference = selected(shown, setCurrentFlrDlg::kReferenceList);
        clickEntry(user, shown, setCurrentFlrDlg::kCurrentList, "3rd");
        referenceAfter = entries(shown, setCurrentFlrDlg::kReferenceList);
        shownReferenceAfter = selected(shown, setCurrentFlrDlg::kReferenceList);
        dialog_driving::clickOn(user, shown.FindWindow(IDCANCEL));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(current, (std::vector<std::string>{"Foundation", "1st", "2nd", "3rd"}));
    EXPECT_EQ(reference, (std::vector<std::string>{"Foundation", "2nd", "3rd"}));
    EXPECT_EQ(shownCurrent, "1st");
    EXPECT_EQ(shownReference, "Foundation");
    // Moving to the 3rd floor offers the floor left behind as the reference.
    EXPECT_EQ(referenceAfter, (std::vector<std::string>{"Foundation", "1st", "2nd"}));
    EXPECT_EQ(shownReferenceAfter, "1st");
    // Cancel leaves the view as it was.
    EXPECT_EQ(mView.getFloorNumber(), 1);
    EXPECT_EQ(mView.getReferenceFloor(), 0);
}

TEST_F(FloorDialog, OkPutsTheViewOnTheChosenFloorWithTheReferenceTheChoiceImplies)
{
    struct Case {
        const char* what;
        int16_t floor;
        int16_t reference;
        // The reference floor the user clicks first (empty: none), then the
        // current floor.
        std::string pickedReference;
        std::string chosen;
        int16_t shownFloor;
        int16_t shownReference;
    };
    const std::vector<Case> cases{
        {"another floor: the one left behind", 1, 0, "", "2nd", 2, 1},
        {"the same floor: the reference stays", 2, 0, "", "2nd", 2, 0},
        {"a picked reference", 1, 0, "3rd", "1st", 1, 3},
        {"the picked reference chosen as current: the floor below", 3, 2, "1st", "1st", 1, 0},
        {"nothing below: the floor above", 3, 2, "Foundation", "Foundation", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showFloor(c.floor, c.reference);
        setCurrentFlrDlg dialog(&mView, mOwner.get());
        wxUIActionSimulator user;
        const int result = dialog_driving::runWhenShown<setCurrentFlrDlg>(dialog, [&](setCurrentFlrDlg& shown) {
            if (!c.pickedReference.empty()) {
                clickEntry(user, shown, setCurrentFlrDlg::kReferenceList, c.pickedReference);
            }
            clickEntry(user, shown, setCurrentFlrDlg::kCurrentList, c.chosen);
            dialog_driving::clickOn(user, shown.FindWindow(IDOK));
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(mView.getFloorNumber(), c.shownFloor);
        EXPECT_EQ(mView.getBasePlanPtr(), mDocument.getFloorPlan(c.shownFloor));
        EXPECT_EQ(mView.getReferenceFloor(), c.shownReference);
    }
}

TEST_F(FloorDialog, ADoubleClickOnAFloorIsOk)
{
    for (const int32_t list : {setCurrentFlrDlg::kCurrentList, setCurrentFlrDlg::kReferenceList}) {
        SCOPED_TRACE(list);
        showFloor(1, 0);
        setCurrentFlrDlg dialog(&mView, mOwner.get());
        wxUIActionSimulator user;
        const int result = dialog_driving::runWhenShown<setCurrentFlrDlg>(dialog, [&](setCurrentFlrDlg& shown) {
            clickEntry(user, shown, list, "2nd", true);
            testing_support::pumpEventsUntil([&] { return !shown.IsModal(); }, 2000);
            if (shown.IsModal()) {
                shown.dismissDialog(0);
            }
        });
        EXPECT_EQ(result, 1);
        if (list == setCurrentFlrDlg::kCurrentList) {
            EXPECT_EQ(mView.getFloorNumber(), 2);
            EXPECT_EQ(mView.getReferenceFloor(), 1);
        } else {
            EXPECT_EQ(mView.getFloorNumber(), 1);
            EXPECT_EQ(mView.getReferenceFloor(), 2);
        }
    }
}
