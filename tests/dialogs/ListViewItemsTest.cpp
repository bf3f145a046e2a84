// The list views of dialogs through the item operations: columns, rows and
// cells (texts, data, images, rectangles), selection and the selection mark,
// sorting by a column (ascending, toggled, by the dialog's own order, equal
// texts staying in order), and the row notices the user's clicks send.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/modalDialog.h"
#include "foundation/TransformTypes.h"
#include "foundation/StrUtils.h"

using dialog_driving::settle;

namespace {

constexpr int32_t kListViewItemsListId = 300;

class ListViewItemsListDialog : public modalDialog {
public:
    explicit ListViewItemsListDialog(bool caseBlind) : modalDialog(nullptr, nullptr, 2200, kModelessDialog), mCaseBlind(caseBlind)
    {
    }
    std::vector<int> kinds;
    std::string getPageTitle(int) const override { return "Rows"; }
    bool ownerlessOK() const override { return true; }
    int onCommand(int32_t itemId, uint32_t value, wxWindow*, int) override
    {
        if (itemId == kListViewItemsListId) {
            kinds.push_back(getControlNotification(value));
        }
        return 1;
    }
    int compareListTexts(const std::string& first, const std::string& second) const override
    {
        if (!mCaseBlind) {
            return modalDialog::compareListTexts(first, second);
        }
        return wxString::FromUTF8(first).CmpNoCase(wxString::FromUTF8(second));
    }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxListCtrl(window, kListViewItemsListId, wxDefaultPosition, wxSize(320, 200),
                                   wxLC_REPORT | wxLC_EDIT_LABELS),
                    1, wxEXPAND | wxALL, 4);
        window->SetSizer(column);
    }

private:
    bool mCaseBlind;
};

// Shows the dialog modelessly for a test.
std::unique_ptr<ListViewItemsListDialog> showList(bool caseBlind = false)
{
    auto dialog = std::make_unique<ListViewItemsListDialog>(caseBlind);
    dialog->doModal();
    dialog->Raise();
    testing_support::pumpEventsUntil([&] { return dialog->IsActive(); }, 2000);
    settle(60);
    return dialog;
}

std::string cellText(modalDialog& dialog, int32_t row, int32_t column)
{
    std::string text;
    dialog.getListViewItem(kListViewItemsListId, row, column, nullptr, &text, nullptr, nullptr);
    return text;
}

int32_t rowData(modalDialog& dialog, int32_t row)
{
    int32_t data = -99;
    dialog.getListViewItem(kListViewItemsListId, row, 0, &data, nullptr, nullptr, nullptr);
    return data;
}

// The rows of the list as (column 1 text, data) pairs.
std::vector<std::pair<std::string, int32_t>> rowsOfInListViewItems(modalDialog& dialog)
{
    std::vector<std::pair<std::string, int32_t>> rows;
    for (int32_t row = 0; row < dialog.getListCount(kListViewItemsListId, false); ++row) {
        rows.emplace_back(cellText(dialog, row, 1), rowData(dialog, row));
    }
    return rows;
}

void fillFruit(modalDialog& dialog)
{
    dialog.insertListViewColumn(kListViewItemsListId, 0, 60, "Name", 0);
    dialog.insertListViewColumn(kListViewItemsListId, 1, 80, "Kind", 0);
    int32_t data = 1;
    for (const char* kind : {"pear", "Apple", "fig", "apple"}) {
        const int32_t row = dialog.putListViewItem(kListViewItemsListId, data - 1, 0, "row", data == 3, -1, data);
        dialog.putListViewItem(kListViewItemsListId, row, 1, kind, false, -1, 0);
        ++data;
    }
}

class ListViews : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
};

} // namespace

TEST_F(ListViews, RowsCellsAndTheSelectionOfAListView)
{
    auto dialog = showList();
    EXPECT_EQ(dialog->getItemKind(kListViewItemsListId), internString("SysListView32"));
    auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(kListViewItemsListId));
    ASSERT_NE(list, nullptr);
    const std::string longTitle(300, 't');
    dialog->insertListViewColumn(kListViewItemsListId, 0, 60, "Name", 0);
    dialog->insertListViewColumn(kListViewItemsListId, 1, 80, longTitle, 1);
    dialog->insertListViewColumn(kListViewItemsListId, 2, 50, "Size", 2);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    ASSERT_TRUE(list->GetColumn(1, column));
    EXPECT_EQ(column.GetText().size(), 255u);
    EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_RIGHT);
    ASSERT_TRUE(list->GetColumn(2, column));
    EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_CENTRE);

    wxImageList images(16, 16);
    images.Add(wxBitmap(16, 16));
    images.Add(wxBitmap(16, 16));
    dialog->setListViewImageList(kListViewItemsListId, &images);
    EXPECT_EQ(dialog->getListViewImageList(kListViewItemsListId), &images);

    // A row inserted before another moves it down; a cell answers its row.
    EXPECT_EQ(dialog->putListViewItem(kListViewItemsListId, 0, 0, "second", false, 1, 22), 0);
    EXPECT_EQ(dialog->putListViewItem(kListViewItemsListId, 0, 0, "first", true, -1, 11), 0);
    EXPECT_EQ(dialog->putListViewItem(kListViewItemsListId, 5, 0, "third", false, -1, 0), 2) << "after the last row";
    EXPECT_EQ(dialog->putListViewItem(kListViewItemsListId, 1, 2, std::string(200, 'x'), false, -1, 0), 1);
    EXPECT_EQ(cellText(*dialog, 0, 0), "first");
    EXPECT_EQ(cellText(*dialog, 1, 0), "second");
    EXPECT_EQ(cellText(*dialog, 1, 2), std::string(128, 'x')) << "a cell's text is read up to 128 characters";
    EXPECT_EQ(rowData(*dialog, 0), 11);
    EXPECT_EQ(rowData(*dialog, 1), 22);
    EXPECT_EQ(rowData(*dialog, 2), 0);
    int32_t image = -5;
    dialog->getListViewItem(kListViewItemsListId, 1, 0, nullptr, nullptr, nullptr, &image);
    EXPECT_EQ(image, 1);

    // A cell's rectangle: the row's, from the end of the columns before it,
    // as wide as its own column.
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(1, row, wxLIST_RECT_BOUNDS));
    IntRect cell;
    dialog->getListViewItem(kListViewItemsListId, 1, 2, nullptr, nullptr, &cell, nullptr);
    EXPECT_EQ(cell.left, row.GetLeft() + 60 + 80);
    EXPECT_EQ(cell.right, cell.left + 50);
    EXPECT_EQ(cell.top, row.GetTop());
    EXPECT_EQ(cell.bottom, row.GetBottom() + 1);

    // Selection: rows 0 (put selected) and 2.
    dialog->selectListViewItem(kListViewItemsListId, 2, true);
    EXPECT_TRUE(dialog->isListViewItemSelected(kListViewItemsListId, 0));
    EXPECT_FALSE(dialog->isListViewItemSelected(kListViewItemsListId, 1));
    EXPECT_EQ(dialog->getNextSelectedListViewItem(kListViewItemsListId, -1), 0);
    EXPECT_EQ(dialog->getNextSelectedListViewItem(kListViewItemsListId, 0), 2);
    EXPECT_EQ(dialog->getNextSelectedListViewItem(kListViewItemsListId, 2), -1);
    EXPECT_EQ(dialog->getListCount(kListViewItemsListId, true), 2);
    EXPECT_EQ(dialog->getListCount(kListViewItemsListId, false), 3);
    dialog->selectListViewItem(kListViewItemsListId, 0, false);
    EXPECT_EQ(dialog->getNextSelectedListViewItem(kListViewItemsListId, -1), 2);

    // The selection mark.
    dialog->setItemValue(kListViewItemsListId, 1);
    EXPECT_EQ(dialog->getItemValue(kListViewItemsListId), 1);

    dialog->clearItemList(kListViewItemsListId);
    EXPECT_EQ(dialog->getListCount(kListViewItemsListId, false), 0);
    EXPECT_EQ(cellText(*dialog, 0, 0), "") << "no row, no text";
    dialog->setListViewImageList(kListViewItemsListId, nullptr);
}

TEST_F(ListViews, SortingOrdersTheRowsByAColumnAndFlipsOnlyWhenToggledOnTheSameColumn)
{
    using Rows = std::vector<std::pair<std::string, int32_t>>;
    auto dialog = showList();
    fillFruit(*dialog);
    struct Step {
        const char* what;
        int32_t column;
        bool toggle;
        Rows rows;
    };
    const Rows ascending{{"Apple", 2}, {"apple", 4}, {"fig", 3}, {"pear", 1}};
    const Rows descending{{"pear", 1}, {"fig", 3}, {"apple", 4}, {"Apple", 2}};
    const std::vector<Step> steps{
        {"first sort: ascending", 1, true, ascending},
        {"the same column toggled: descending", 1, true, descending},
        {"the same column untoggled: stays", 1, false, descending},
        {"another column: ascending, equal texts keep their order", 0, false,
         descending},
        {"back to the first column: ascending", 1, true, ascending},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dialog->sortListView(kListViewItemsListId, step.column, step.toggle);
        EXPECT_EQ(rowsOfInListViewItems(*dialog), step.rows);
    }
    // The selected row (data 3) moved with its texts.
    const int32_t selected = dialog->getNextSelectedListViewItem(kListViewItemsListId, -1);
    EXPECT_EQ(rowData(*dialog, selected), 3);
    EXPECT_EQ(dialog->getNextSelectedListViewItem(kListViewItemsListId, selected), -1);

    // Another dialog sorting the same column starts ascending, in its own
    // order of texts: equal without case, "Apple" stays before "apple".
    auto other = showList(true);
    fillFruit(*other);
    other->sortListView(kListViewItemsListId, 1, true);
    EXPECT_EQ(rowsOfInListViewItems(*other), (Rows{{"Apple", 2}, {"apple", 4}, {"fig", 3}, {"pear", 1}}));
    other->sortListView(kListViewItemsListId, 1, true);
    EXPECT_EQ(rowsOfInListViewItems(*other), (Rows{{"pear", 1}, {"fig", 3}, {"Apple", 2}, {"apple", 4}}));
}

TEST_F(ListViews, ClicksOnRowsAndLabelEditingReachTheDialogAsRowNotices)
{
    auto dialog = showList();
    fillFruit(*dialog);
    auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(kListViewItemsListId));
    ASSERT_NE(list, nullptr);
    wxUIActionSimulator user;
    const auto pointAtRow = [&](int32_t row) {
        IntRect cell;
        dialog->getListViewItem(kListViewItemsListId, row, 1, nullptr, nullptr, &cell, nullptr);
        const wxPoint middle((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        user.MouseMove(list->ClientToScreen(middle));
        settle(40);
    };
    dialog->selectListViewItem(kListViewItemsListId, 2, false);
    settle(60);
    dialog->kinds.clear();

    pointAtRow(1);
    user.MouseClick();
    settle(150);
    EXPECT_TRUE(dialog->isListViewItemSelected(kListViewItemsListId, 1));
    ASSERT_FALSE(dialog->kinds.empty());
    EXPECT_EQ(dialog->kinds.back(), 11) << "a row's state changed";

    dialog->kinds.clear();
    pointAtRow(3);
    user.MouseDblClick();
    settle(200);
    EXPECT_NE(std::find(dialog->kinds.begin(), dialog->kinds.end(), 4), dialog->kinds.end()) << "a double click";

    dialog->kinds.clear();
    dialog->editListViewLabel(kListViewItemsListId, 0);
    testing_support::pumpEventsUntil([&] { return list->GetEditControl() != nullptr; }, 2000);
    ASSERT_NE(list->GetEditControl(), nullptr);
    list->GetEditControl()->SelectAll();
    user.Text("plum");
    settle(60);
    user.Char(WXK_RETURN);
    testing_support::pumpEventsUntil([&] { return list->GetEditControl() == nullptr; }, 2000);
    settle(100);
    // The editor takes the focus from the list meanwhile.
    std::vector<int> editing;
    std::copy_if(dialog->kinds.begin(), dialog->kinds.end(), std::back_inserter(editing),
                 [](int kind) { return kind == 9 || kind == 10; });
    EXPECT_EQ(editing, (std::vector<int>{9, 10}));
    EXPECT_EQ(cellText(*dialog, 0, 0), "plum");
    testing_support::parkPointer();
}
