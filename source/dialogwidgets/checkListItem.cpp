#include "dialogwidgets/checkListItem.h"

#include <algorithm>

#include <wx/listctrl.h>

#include "error/MessagingSystem.h"

namespace {

// Room beside the text for the box and the margins.
constexpr int kTextMargin = 32;
constexpr size_t kLongestText = 1024;

} // namespace

checkListItem::checkListItem(modalDialog* dialog, int32_t itemId) : windowItem(dialog, itemId)
{
    create();
}

wxListCtrl* checkListItem::list() const
{
    return dynamic_cast<wxListCtrl*>(getAttachedControl());
}

void checkListItem::onCreate()
{
    wxListCtrl* control = list();
    if (control == nullptr) {
        return;
    }
    if (control->GetColumnCount() == 0) {
        control->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, 10);
    }
    control->EnableCheckBoxes(true);
    // The rows are drawn, and clicked, in the list's inner window.
    for (wxWindow* child : control->GetChildren()) {
        child->Bind(wxEVT_LEFT_UP, [this, child](wxMouseEvent& event) {
            event.Skip();
            const wxPoint inList = list()->ScreenToClient(child->ClientToScreen(event.GetPosition()));
            clickReleased(inList.x, inList.y);
        });
    }
}

bool checkListItem::validIndex(int32_t index) const
{
    if (index >= 0 && index < getCount()) {
        return true;
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0 && index < getNumItems()");
    return false;
}

void checkListItem::widenFor(const std::string& text)
{
    wxListCtrl* control = list();
    const int wanted = control->GetTextExtent(wxString::FromUTF8(text)).GetWidth() + kTextMargin;
    if (control->GetColumnWidth(0) < wanted) {
        control->SetColumnWidth(0, wanted);
    }
}

int32_t checkListItem::addItem(const std::string& text, bool checked)
{
    wxListCtrl* control = list();
    if (control == nullptr) {
        return -1;
    }
    const long index = control->InsertItem(control->GetItemCount(), wxString::FromUTF8(text));
    control->CheckItem(index, checked);
    widenFor(text);
    return static_cast<int32_t>(index);
}

void checkListItem::clear()
{
    if (wxListCtrl* control = list()) {
        control->DeleteAllItems();
    }
}

int32_t checkListItem::getCount() const
{
    const wxListCtrl* control = list();
    return control != nullptr ? control->GetItemCount() : 0;
}

void checkListItem::setChecked(int32_t index, bool checked)
{
    if (validIndex(index)) {
        list()->CheckItem(index, checked);
    }
}

bool checkListItem::isChecked(int32_t index) const
{
    return validIndex(index) && list()->IsItemChecked(index);
}

void checkListItem::setItemText(int32_t index, const std::string& text)
{
    if (validIndex(index)) {
        list()->SetItemText(index, wxString::FromUTF8(text));
        widenFor(text);
    }
}

std::string checkListItem::getItemText(int32_t index) const
{
    if (!validIndex(index)) {
        return {};
    }
    std::string text = list()->GetItemText(index).utf8_string();
    text.resize(std::min(text.size(), kLongestText));
    return text;
}

void checkListItem::setItemData(int32_t index, int32_t data)
{
    if (validIndex(index)) {
        list()->SetItemData(index, data);
    }
}

int32_t checkListItem::getItemData(int32_t index) const
{
    return validIndex(index) ? static_cast<int32_t>(list()->GetItemData(index)) : 0;
}

void checkListItem::setAllChecked(bool checked)
{
    for (int32_t index = 0; index < getCount(); ++index) {
        list()->CheckItem(index, checked);
    }
}

void checkListItem::setSelection(const std::vector<int32_t>& indices)
{
    wxListCtrl* control = list();
    if (control == nullptr) {
        return;
    }
    for (int32_t index = 0; index < getCount(); ++index) {
        control->SetItemState(index, 0, wxLIST_STATE_SELECTED);
    }
    for (const int32_t index : indices) {
        if (validIndex(index)) {
            control->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
}

void checkListItem::getSelection(std::vector<int32_t>& indices) const
{
    indices.clear();
    const wxListCtrl* control = list();
    if (control == nullptr) {
        return;
    }
    for (long index = control->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); index != -1;
         index = control->GetNextItem(index, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        indices.push_back(static_cast<int32_t>(index));
    }
}

void checkListItem::ensureVisible(int32_t index)
{
    if (validIndex(index)) {
        list()->EnsureVisible(index);
    }
}

void checkListItem::getCheckStates(std::map<std::string, bool>& states) const
{
    states.clear();
    for (int32_t index = 0; index < getCount(); ++index) {
        states[getItemText(index)] = list()->IsItemChecked(index);
    }
}

void checkListItem::clickReleased(int32_t x, int32_t y)
{
    wxListCtrl* control = list();
    if (control == nullptr) {
        return;
    }
    int flags = 0;
    const long hit = control->HitTest(wxPoint(x, y), flags);
    if (hit < 0 || (flags & wxLIST_HITTEST_ONITEM) == 0) {
        return;
    }
    // The list flips a box clicked on itself; a click on the text does here.
    if ((flags & wxLIST_HITTEST_ONITEMLABEL) != 0 && (flags & wxLIST_HITTEST_ONITEMSTATEICON) == 0) {
        control->CheckItem(hit, !control->IsItemChecked(hit));
    }
    const bool state = control->IsItemChecked(hit);
    std::vector<int32_t> selected;
    getSelection(selected);
    for (const int32_t index : selected) {
        if (index != hit) {
            control->CheckItem(index, state);
        }
    }
}
