// The list views of dialogs: columns, rows and cells, selection, images,
// label editing and sorting by a column's texts.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/modalDialog.h"
#include "foundation/TransformTypes.h"

namespace {

constexpr size_t kTitleLimit = 255;
constexpr size_t kCellTextLimit = 128;

// The last sort of any dialog: which dialog, which column, which way.
struct ListViewSortState {
    const modalDialog* dialog = nullptr;
    int32_t column = -1;
    bool ascending = true;
};

ListViewSortState& sortState()
{
    static ListViewSortState state;
    return state;
}

wxListCtrl* asListView(wxWindow* control)
{
    return getWindowItemKind(control) == getDialogItemKinds().listView ? static_cast<wxListCtrl*>(control) : nullptr;
}

bool isRow(const wxListCtrl& list, int32_t item)
{
    return item >= 0 && item < list.GetItemCount();
}

std::string cut(const wxString& text, size_t limit)
{
    std::string bytes = text.utf8_string();
    if (bytes.size() > limit) {
        bytes.resize(limit);
    }
    return bytes;
}

// Everything of one row that sorting moves.
struct RowRecord {
    std::vector<wxString> texts;
    std::vector<int> images;
    wxUIntPtr data = 0;
    long state = 0;
};

} // namespace

void modalDialog::insertListViewColumn(int32_t itemId, int32_t column, int32_t width, const std::string& title,
                                       int32_t format, int page)
{
    wxListCtrl* list = asListView(getItemHandle(itemId, page));
    if (list == nullptr) {
        return;
    }
    const wxListColumnFormat align = format == 1 ? wxLIST_FORMAT_RIGHT
                                     : format == 2 ? wxLIST_FORMAT_CENTRE
                                                   : wxLIST_FORMAT_LEFT;
    list->InsertColumn(column, wxString::FromUTF8(title.substr(0, kTitleLimit)), align, width);
}

int32_t modalDialog::putListViewItem(int32_t itemId, int32_t item, int32_t subItem, const std::string& text,
                                     bool selected, int32_t image, int32_t data, int page)
{
    wxListCtrl* list = asListView(getItemHandle(itemId, page));
    if (list == nullptr) {
        return 0;
    }
    wxListItem entry;
    entry.SetId(item);
    entry.SetColumn(subItem);
    entry.SetText(wxString::FromUTF8(text));
    if (image >= 0) {
        entry.SetImage(static_cast<int16_t>(image));
    }
    if (data != 0) {
        entry.SetData(static_cast<long>(data));
    }
    long row = item;
    if (subItem == 0) {
        entry.SetId(std::clamp<int32_t>(item, 0, list->GetItemCount()));
        row = list->InsertItem(entry);
    } else if (!isRow(*list, item) || subItem >= list->GetColumnCount()) {
        return -1;
    } else {
        list->SetItem(entry);
    }
    // The list takes the state of a row only by itself.
    if (selected && row >= 0) {
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    return static_cast<int32_t>(row);
}

void modalDialog::getListViewItem(int32_t itemId, int32_t item, int32_t subItem, int32_t* data, std::string* text,
                                  IntRect* cell, int32_t* image, int page) const
{
    wxListCtrl* list = asListView(getItemHandle(itemId, page));
    if (list == nullptr || !isRow(*list, item) || subItem < 0 || subItem >= std::max(list->GetColumnCount(), 1)) {
        return;
    }
    wxListItem entry;
    entry.SetId(item);
    entry.SetColumn(subItem);
    entry.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_DATA);
    if (!list->GetItem(entry)) {
        return;
    }
    if (data != nullptr) {
        *data = static_cast<int32_t>(list->GetItemData(item));
    }
    if (text != nullptr) {
        *text = cut(entry.GetText(), kCellTextLimit);
    }
    if (image != nullptr) {
        *image = entry.GetImage();
    }
    if (cell != nullptr) {
        wxRect bounds;
        list->GetItemRect(item, bounds, wxLIST_RECT_BOUNDS);
        int32_t left = bounds.GetLeft();
        for (int32_t column = 0; column < subItem; ++column) {
            left += list->GetColumnWidth(column);
        }
        *cell = IntRect{left, bounds.GetTop(), left + list->GetColumnWidth(subItem), bounds.GetBottom() + 1};
    }
}

void modalDialog::clearListView(int32_t itemId, int page)
{
    if (wxListCtrl* list = asListView(getItemHandle(itemId, page))) {
        list->DeleteAllItems();
    }
}

void modalDialog::setListViewImageList(int32_t itemId, wxImageList* images, int page)
{
    if (wxListCtrl* list = asListView(getItemHandle(itemId, page))) {
        list->SetImageList(images, wxIMAGE_LIST_SMALL);
    }
}

wxImageList* modalDialog::getListViewImageList(int32_t itemId, int page) const
{
    wxListCtrl* list = asListView(getItemHandle(itemId, page));
    return list != nullptr ? list->GetImageList(wxIMAGE_LIST_SMALL) : nullptr;
}

void modalDialog::ensureListViewItemVisible(int32_t itemId, int32_t item, int page)
{
    if (wxListCtrl* list = asListView(getItemHandle(itemId, page)); list != nullptr && isRow(*list, item)) {
        list->EnsureVisible(item);
    }
}

void modalDialog::editListViewLabel(int32_t itemId, int32_t item, int page)
{
    if (wxListCtrl* list = asListView(getItemHandle(itemId, page)); list != nullptr && isRow(*list, item)) {
        list->SetFocus();
        list->EditLabel(item);
    }
}

int32_t modalDialog::getNextSelectedListViewItem(int32_t itemId, int32_t start, int page) const
{
    wxListCtrl* list = asListView(getItemHandle(itemId, page));
    return list != nullptr ? static_cast<int32_t>(list->GetNextItem(start, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
                           : -1;
}

void modalDialog::selectListViewItem(int32_t itemId, int32_t item, bool selected, int page)
{
    if (wxListCtrl* list = asListView(getItemHandle(itemId, page)); list != nullptr && isRow(*list, item)) {
        list->SetItemState(item, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
}

bool modalDialog::isListViewItemSelected(int32_t itemId, int32_t item, int page) const
{
    wxListCtrl* list = asListView(getItemHandle(itemId, page));
    return list != nullptr && isRow(*list, item) && list->GetItemState(item, wxLIST_STATE_SELECTED) != 0;
}

int modalDialog::compareListTexts(const std::string& first, const std::string& second) const
{
    return std::strcmp(first.c_str(), second.c_str());
}

void modalDialog::sortListView(int32_t itemId, int32_t column, bool toggle, int page)
{
    wxListCtrl* list = asListView(getItemHandle(itemId, page));
    if (list == nullptr) {
        return;
    }
    ListViewSortState& state = sortState();
    if (state.dialog != this || state.column != column) {
        state.ascending = true;
    } else if (toggle) {
        state.ascending = !state.ascending;
    }
    state.dialog = this;
    state.column = column;

    const int columns = std::max(list->GetColumnCount(), 1);
    if (column < 0 || column >= columns) {
        return;
    }
    std::vector<RowRecord> rows(static_cast<size_t>(list->GetItemCount()));
    for (long row = 0; row < list->GetItemCount(); ++row) {
        RowRecord& record = rows[static_cast<size_t>(row)];
        for (int cell = 0; cell < columns; ++cell) {
            wxListItem entry;
            entry.SetId(row);
            entry.SetColumn(cell);
            entry.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
            list->GetItem(entry);
            record.texts.push_back(entry.GetText());
            record.images.push_back(entry.GetImage());
        }
        record.data = list->GetItemData(row);
        record.state = list->GetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    const bool ascending = state.ascending;
    std::stable_sort(rows.begin(), rows.end(), [&](const RowRecord& a, const RowRecord& b) {
        const int order = compareListTexts(cut(a.texts[static_cast<size_t>(column)], 1024),
                                           cut(b.texts[static_cast<size_t>(column)], 1024));
        return ascending ? order < 0 : order > 0;
    });
    for (long row = 0; row < static_cast<long>(rows.size()); ++row) {
        const RowRecord& record = rows[static_cast<size_t>(row)];
        for (int cell = 0; cell < columns; ++cell) {
            list->SetItem(row, cell, record.texts[static_cast<size_t>(cell)], record.images[static_cast<size_t>(cell)]);
        }
        list->SetItemPtrData(row, record.data);
        list->SetItemState(row, record.state, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}
