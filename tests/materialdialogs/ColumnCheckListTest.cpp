// The column check list of materials lists on screen (under Xvfb): the up
// and down buttons clicked with the pointer, and a fixed column that snaps
// back when the user unticks it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/modalDialog.h"
#include "host/SystemMessageBox.h"
#include "materials/ui/matColCheckList.h"
#include "materials/matList.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;

constexpr int32_t kList = 100;
constexpr int32_t kUp = 101;
constexpr int32_t kDown = 102;

class ColumnsDialog : public modalDialog {
public:
    explicit ColumnsDialog(matColumnSet set) : modalDialog(nullptr, nullptr, 4501, kDialogBox), columns(std::move(set)) {}

    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxListCtrl(window, kList, wxDefaultPosition, wxSize(260, 260), wxLC_REPORT | wxLC_NO_HEADER),
                    1, wxEXPAND | wxALL, 6);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(window, kUp, "Up"), 0, wxALL, 4);
        buttons->Add(new wxButton(window, kDown, "Down"), 0, wxALL, 4);
        column->Add(buttons);
        window->SetSizer(column);
    }
    void initDialog(long) override
    {
        items = std::make_unique<matColCheckList>(columns, this, kList, kUp, kDown);
        if (onShown) {
            CallAfter([this] {
                auto* list = dynamic_cast<wxListCtrl*>(getItemHandle(kList));
                testing_support::pumpEventsUntil([&] { return list->IsShownOnScreen(); }, 2000);
                settle(100);
                onShown(*this);
                dismissDialog(0);
            });
        }
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (int row = 0; row < items->getCount(); ++row) {
            all.push_back(items->getItemText(row));
        }
        return all;
    }
    std::vector<int32_t> selection() const
    {
        std::vector<int32_t> selected;
        items->getSelection(selected);
        return selected;
    }

    matColumnSet columns;
    std::unique_ptr<matColCheckList> items;
    std::function<void(ColumnsDialog&)> onShown;
};

// The report list's columns as a list holds them: its Floor column is fixed.
matColumnSet listColumns()
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    return list.getColumns();
}

TEST(ColumnCheckList, UpAndDownMoveTheSelectedRowsUnlessTheyHoldTheEdgeRow)
{
    testing_support::ensureGui();
    ColumnsDialog dialog(listColumns());
    std::vector<std::string> start, afterEdgeUp, afterUp, afterEdgeDown, afterDown;
    std::vector<int32_t> selectedAfterEdgeUp, selectedAfterUp, selectedAfterDown;
    matColumnSet stored;
    dialog.onShown = [&](ColumnsDialog& shown) {
        wxUIActionSimulator user;
        start = shown.texts();
        shown.items->setSelection({0, 2});
        clickOn(user, shown.FindWindow(kUp));
        afterEdgeUp = shown.texts();
        selectedAfterEdgeUp = shown.selection();
        shown.items->setSelection({1, 3});
        clickOn(user, shown.FindWindow(kUp));
        afterUp = shown.texts();
        selectedAfterUp = shown.selection();
        const int32_t bottom = shown.items->getCount() - 1;
        shown.items->setSelection({bottom - 2, bottom});
        clickOn(user, shown.FindWindow(kDown));
        afterEdgeDown = shown.texts();
        shown.items->setSelection({0, 1});
        clickOn(user, shown.FindWindow(kDown));
        afterDown = shown.texts();
        selectedAfterDown = shown.selection();
        shown.items->storeColumns(stored);
    };
    dialog.doModal();
    ASSERT_EQ(start.size(), 10u);
    EXPECT_EQ(start[0], "ID");
    EXPECT_EQ(start[1], "Floor");
    EXPECT_EQ(afterEdgeUp, start);
    EXPECT_EQ(selectedAfterEdgeUp, (std::vector<int32_t>{0, 2}));

    std::vector<std::string> up = start;
    std::swap(up[0], up[1]);
    std::swap(up[2], up[3]);
    EXPECT_EQ(afterUp, up);
    EXPECT_EQ(selectedAfterUp, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(afterEdgeDown, up);

    std::vector<std::string> down = up;
    std::swap(down[1], down[2]);
    std::swap(down[0], down[1]);
    EXPECT_EQ(afterDown, down);
    EXPECT_EQ(selectedAfterDown, (std::vector<int32_t>{1, 2}));

    // The stored set places each column where its row ended.
    for (size_t row = 0; row < down.size(); ++row) {
        const auto found = std::find_if(stored.columns().begin(), stored.columns().end(),
                                        [&](const auto& entry) { return entry.second.title == down[row]; });
        ASSERT_NE(found, stored.columns().end()) << down[row];
        EXPECT_EQ(found->second.position, static_cast<int32_t>(row) + 1) << down[row];
    }
}

// Clicks the box of a row, at its left end.
void clickBox(wxUIActionSimulator& user, ColumnsDialog& shown, int row)
{
    auto* list = dynamic_cast<wxListCtrl*>(shown.getItemHandle(kList));
    wxRect rect;
    list->GetItemRect(row, rect);
    user.MouseMove(list->ClientToScreen(wxPoint(rect.GetLeft() + 9, rect.GetTop() + rect.GetHeight() / 2)));
    settle(30);
    user.MouseClick();
    settle(100);
}

TEST(ColumnCheckList, UntickingAFixedColumnSnapsBackWithOneMessage)
{
    testing_support::ensureGui();
    std::vector<host::MessageBoxRequest> boxes;
    testing_support::HookGuard<host::MessageBoxAnswerer> answer(host::setMessageBoxAnswerer,
                                                                [&](const host::MessageBoxRequest& request) {
                                                                    boxes.push_back(request);
                                                                    return host::kIdOk;
                                                                });
    matColumnSet columns = listColumns();
    // A second fixed column: Size.
    columns.columns().at(4).fixedDisplay = true;
    ColumnsDialog dialog(columns);
    bool floorAfter = false, idAfter = true, sizeAfter = false;
    size_t boxesAfterId = 99;
    matColumnSet stored;
    dialog.onShown = [&](ColumnsDialog& shown) {
        wxUIActionSimulator user;
        // An ordinary column unticks.
        clickBox(user, shown, 0);
        idAfter = shown.items->isChecked(0);
        boxesAfterId = boxes.size();
        // Floor (row 1) unticked with Size (row 2) selected beside it: both snap back.
        shown.items->setSelection({1, 2});
        clickBox(user, shown, 1);
        floorAfter = shown.items->isChecked(1);
        sizeAfter = shown.items->isChecked(2);
        shown.items->storeColumns(stored);
    };
    dialog.doModal();
    EXPECT_FALSE(idAfter);
    EXPECT_EQ(boxesAfterId, 0u);
    EXPECT_TRUE(floorAfter);
    EXPECT_TRUE(sizeAfter);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Display of Column Cannot be Changed");
    EXPECT_EQ(boxes[0].text, "The display of the column you are trying to change cannot be changed here.\n\n"
                             "You can change this in preferences and regenerate the material list.");
    EXPECT_EQ(boxes[0].style & host::kMbButtonMask, host::kMbOk);
    EXPECT_FALSE(stored.columns().at(matColumnSet::kColumnId).visible);
    EXPECT_TRUE(stored.columns().at(matColumnSet::kColumnFloor).visible);
    EXPECT_TRUE(stored.columns().at(4).visible);
}

TEST(ColumnCheckList, ATitleEditedInPlaceIsStored)
{
    testing_support::ensureGui();
    ColumnsDialog dialog(listColumns());
    matColumnSet stored;
    dialog.onShown = [&](ColumnsDialog& shown) {
        auto* list = dynamic_cast<wxListCtrl*>(shown.getItemHandle(kList));
        wxUIActionSimulator user;
        // The edit begins as after a slow second click on the selected row.
        list->EditLabel(3);
        settle(150);
        user.Text("Item");
        user.Char(WXK_RETURN);
        settle(150);
        shown.items->storeColumns(stored);
    };
    dialog.doModal();
    const matColumnInfo* description = stored.find(5);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->title, "Item");
}

TEST(ColumnCheckList, AButtonWithoutACheckListIsAFailedCheck)
{
    testing_support::ReportWatch watch;
    moveUpDownButton button(nullptr, kUp, nullptr, moveUpDownButton::kUp);
    EXPECT_EQ(watch.count("checkList != NULL"), 1);
}

} // namespace
