#include "materials/ui/matColCheckList.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/window.h>

#include "dialogs/modalDialog.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "shell/StringTable.h"

namespace {

constexpr int kFixedColumnCaption = 6670;
constexpr int kFixedColumnText = 6671;

} // namespace

// --- moveUpDownButton -------------------------------------------------------------

moveUpDownButton::moveUpDownButton(modalDialog* dialog, int32_t itemId, matColCheckList* checkList, int direction)
    : buttonItem(dialog, itemId), mCheckList(checkList), mDirection(direction)
{
    if (mCheckList == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "checkList != NULL");
    }
}

void moveUpDownButton::onButtonUp(uint32_t, int32_t x, int32_t y, int)
{
    wxWindow* button = getHandle();
    if (mCheckList == nullptr || button == nullptr || !button->IsEnabled() ||
        !button->GetClientRect().Contains(x, y)) {
        return;
    }
    mCheckList->moveSelected(mDirection);
}

// --- matColCheckList ----------------------------------------------------------------

matColCheckList::matColCheckList(const matColumnSet& columns, modalDialog* dialog, int32_t listId, int32_t upId,
                                 int32_t downId)
    : checkListItem(dialog, listId), mWorking(columns), mInitial(columns)
{
    setEditLabels(true);
    mUp = std::make_unique<moveUpDownButton>(dialog, upId, this, moveUpDownButton::kUp);
    mDown = std::make_unique<moveUpDownButton>(dialog, downId, this, moveUpDownButton::kDown);
    // The rows in the order of the columns' positions (ties by id).
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const auto& [id, info] : mWorking.columns()) {
        order.emplace_back(info.position, id);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [position, id] : order) {
        const matColumnInfo& info = mWorking.columns().at(id);
        const int32_t row = addItem(info.title, info.visible);
        if (row >= 0) {
            setItemData(row, id);
        }
    }
}

matColCheckList::~matColCheckList() = default;

void matColCheckList::storeColumns(matColumnSet& target) const
{
    matColumnSet stored = mWorking;
    for (int32_t row = 0; row < getCount(); ++row) {
        const auto found = stored.columns().find(getItemData(row));
        if (found != stored.columns().end()) {
            found->second.visible = isChecked(row);
            found->second.title = getItemText(row);
        }
    }
    target = stored;
}

void matColCheckList::swapRows(int32_t a, int32_t b)
{
    const std::string textA = getItemText(a);
    const bool checkA = isChecked(a);
    const int32_t idA = getItemData(a);
    const int32_t idB = getItemData(b);
    setItemText(a, getItemText(b));
    setChecked(a, isChecked(b));
    setItemData(a, idB);
    setItemText(b, textA);
    setChecked(b, checkA);
    setItemData(b, idA);
    auto& columns = mWorking.columns();
    const auto columnA = columns.find(idA);
    const auto columnB = columns.find(idB);
    if (columnA != columns.end() && columnB != columns.end()) {
        std::swap(columnA->second.position, columnB->second.position);
    }
}

void matColCheckList::moveSelected(int direction)
{
    std::vector<int32_t> selection;
    getSelection(selection);
    if (selection.empty()) {
        return;
    }
    if (direction == moveUpDownButton::kUp) {
        for (size_t i = 0; i < selection.size(); ++i) {
            const int32_t row = selection[i];
            if (row == 0) {
                // Only the first of the selected rows can be the top one.
                if (i != 0) {
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "i == 0");
                }
                return;
            }
            swapRows(row, row - 1);
            selection[i] = row - 1;
        }
        setSelection(selection);
        ensureVisible(selection.front());
        return;
    }
    const int32_t bottom = getCount() - 1;
    for (size_t i = selection.size(); i-- > 0;) {
        const int32_t row = selection[i];
        if (row == bottom) {
            if (i != selection.size() - 1) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "i == selection.size()-1");
            }
            return;
        }
        swapRows(row, row + 1);
        selection[i] = row + 1;
    }
    setSelection(selection);
    ensureVisible(selection.back());
}

void matColCheckList::clickReleased(int32_t x, int32_t y)
{
    checkListItem::clickReleased(x, y);
    restoreFixedColumns();
}

void matColCheckList::restoreFixedColumns()
{
    bool corrected = false;
    for (int32_t row = 0; row < getCount(); ++row) {
        const int32_t id = getItemData(row);
        const matColumnInfo* initial = mInitial.find(id);
        if (initial == nullptr || !initial->fixedDisplay || isChecked(row) == initial->visible) {
            continue;
        }
        setChecked(row, initial->visible);
        const auto working = mWorking.columns().find(id);
        if (working != mWorking.columns().end()) {
            working->second.visible = initial->visible;
        }
        if (!corrected) {
            corrected = true;
            host::messageBox(loadResourceString(kFixedColumnText), loadResourceString(kFixedColumnCaption),
                             host::kMbOk);
        }
    }
}
