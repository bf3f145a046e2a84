// The check list of dialogs on screen (under Xvfb): a click on an entry's
// text flips its box, and the other selected entries follow it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/coreWindowDeprecated.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/checkListItem.h"

namespace {

using dialog_driving::settle;

constexpr int32_t kListId = 300;

class ListDialog : public modalDialog {
public:
    ListDialog() : modalDialog(nullptr, nullptr, 4500, kDialogBox) {}

    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxListCtrl(window, kListId, wxDefaultPosition, wxSize(260, 160),
                                   wxLC_REPORT | wxLC_NO_HEADER),
                    1, wxEXPAND | wxALL, 6);
        window->SetSizer(column);
    }
    void initDialog(long) override
    {
        items = std::make_unique<checkListItem>(this, kListId);
        for (const char* text : {"Name", "Size", "Price", "Supplier", "A much longer column name than the rest"}) {
            items->addItem(text, false);
        }
        if (onShown) {
            CallAfter([this] { onShown(*this); });
        }
    }

    std::unique_ptr<checkListItem> items;
    std::function<void(ListDialog&)> onShown;
};

TEST(CheckListTest, AClickOnATextFlipsItAndTheOtherSelectedEntriesFollow)
{
    testing_support::ensureGui();
    ListDialog dialog;
    std::vector<bool> afterClick;
    std::vector<bool> afterSecondClick;
    int columnWidth = 0;
    int longestText = 0;
    dialog.onShown = [&](ListDialog& shown) {
        auto* list = dynamic_cast<wxListCtrl*>(shown.getItemHandle(kListId));
        ASSERT_NE(list, nullptr);
        testing_support::pumpEventsUntil([&] { return list->IsShownOnScreen(); }, 2000);
        settle(100);
        columnWidth = list->GetColumnWidth(0);
        longestText = list->GetTextExtent("A much longer column name than the rest").GetWidth();
        shown.items->setChecked(4, true);
        shown.items->setSelection({0, 2, 3});
        wxRect row;
        list->GetItemRect(2, row);
        wxUIActionSimulator user;
        // The pointer on the text of the third entry, well right of its box.
        const wxPoint text = list->ClientToScreen(wxPoint(row.GetLeft() + 90, row.GetTop() + row.GetHeight() / 2));
        user.MouseMove(text);
        settle(30);
        user.MouseClick();
        // A busy machine may take longer than a short pause to deliver the
        // click: wait for the entry clicked to change, then a little more
        // for the others to follow.
        testing_support::pumpEventsUntil([&] { return shown.items->isChecked(2); }, 3000);
        settle();
        for (int i = 0; i < shown.items->getCount(); ++i) {
            afterClick.push_back(shown.items->isChecked(i));
        }
        shown.items->setSelection({1, 2});
        user.MouseClick();
        testing_support::pumpEventsUntil([&] { return !shown.items->isChecked(2); }, 3000);
        settle();
        for (int i = 0; i < shown.items->getCount(); ++i) {
            afterSecondClick.push_back(shown.items->isChecked(i));
        }
        shown.dismissDialog(0);
    };
    dialog.doModal();
    EXPECT_EQ(afterClick, (std::vector<bool>{true, false, true, true, true}));
    EXPECT_EQ(afterSecondClick, (std::vector<bool>{true, false, false, true, true}));
    EXPECT_GE(columnWidth, longestText + 32);
}

} // namespace
