// The item operations of the dialog base: each finds the control on its page,
// takes its kind from the native class it stands for and does what suits it.
#include "dialogs/modalDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/ItemLengthText.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/LengthFormatting.h"
#include "foundation/LengthParsing.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"

namespace {

constexpr int kDefaultMarkTextId = 8048;   // " (D)"
constexpr int kNoChangeTextId = 8068;      // "No Change"
constexpr int kNoneTextId = 3046;          // "None"
constexpr int kImperialLengthError = 272015400;
constexpr int kMetricLengthError = 272015401;
constexpr long long kNotAListError = 314008998;
constexpr long long kReversedRadioRange = 314007969;
constexpr const char* kMissingText = "*MISSING TEXT*";

const DialogItemKinds& kinds()
{
    return getDialogItemKinds();
}

std::string textOf(const wxString& text, size_t limit)
{
    std::string utf8 = text.utf8_string();
    if (utf8.size() > limit) {
        utf8.resize(limit);
    }
    return utf8;
}

} // namespace

int32_t parseItemLengthText(const std::string& field, int16_t& status)
{
    status = 1;
    const std::string text = field.substr(0, 20);
    size_t at = 0;
    while (at < text.size() && at < 19 && text[at] == ' ') {
        ++at;
    }
    if (at >= text.size()) {
        status = 0;
        return 0;
    }
    bool negative = false;
    if (text[at] == '-') {
        negative = true;
        ++at;
    }
    const std::string rest = text.substr(at);
    if (rest.find_first_of("Dd") != std::string::npos) {
        status = -2;
        return 0;
    }
    const int value = parseLengthValue(rest.c_str());
    if (value < 0) {
        status = -1;
        return 0;
    }
    return negative ? -value : value;
}


wxWindow* modalDialog::getItemHandle(int32_t itemId, int page) const
{
    wxWindow* pageWindow = getPageNativeWindow(page);
    if (pageWindow == nullptr) {
        return nullptr;
    }
    for (wxWindow* child : pageWindow->GetChildren()) {
        if (child->GetId() == itemId && !child->IsTopLevel()) {
            return child;
        }
    }
    // Controls may sit in boxes and panels of the page.
    wxWindow* found = pageWindow->FindWindow(itemId);
    return found != pageWindow && (found == nullptr || !found->IsTopLevel()) ? found : nullptr;
}

const char* modalDialog::getItemKind(int32_t itemId, int page) const
{
    return getWindowItemKind(getItemHandle(itemId, page));
}

coreWindow* modalDialog::getItemWindow(int32_t itemId, int page)
{
    const int16_t at = static_cast<int16_t>(page < 0 ? mCurrentPage : page);
    for (const ItemWindow& entry : mItemWindows) {
        if (entry.itemId == itemId && entry.page == at) {
            return entry.wrapper.get();
        }
    }
    wxWindow* control = getItemHandle(itemId, at);
    if (control == nullptr) {
        return nullptr;
    }
    mItemWindows.push_back({std::make_unique<coreWindowDeprecated>(control), at, itemId});
    return mItemWindows.back().wrapper.get();
}

void modalDialog::setItemEnabled(int32_t itemId, bool enabled, int page)
{
    if (wxWindow* control = getItemHandle(itemId, page)) {
        control->Enable(enabled);
    }
}

bool modalDialog::isItemEnabled(int32_t itemId, int page) const
{
    const wxWindow* control = getItemHandle(itemId, page);
    return control != nullptr && control->IsEnabled();
}

void modalDialog::setItemVisible(int32_t itemId, bool visible, int page)
{
    if (wxWindow* control = getItemHandle(itemId, page)) {
        control->Show(visible);
    }
}

bool modalDialog::isItemVisible(int32_t itemId, int page) const
{
    const wxWindow* control = getItemHandle(itemId, page);
    return control != nullptr && control->IsShown();
}

void modalDialog::setItemFocus(int32_t itemId, int page)
{
    if (wxWindow* control = getItemHandle(itemId, page)) {
        control->SetFocus();
    }
}

bool modalDialog::itemHasFocus(int32_t itemId, int page) const
{
    const wxWindow* control = getItemHandle(itemId, page);
    return control != nullptr && FindFocus() == control;
}

void modalDialog::invalidateItem(int32_t itemId, int page)
{
    if (wxWindow* control = getItemHandle(itemId, page)) {
        control->Refresh(true);
    }
}

// --- Values ------------------------------------------------------------------------

void modalDialog::setItemValue(int32_t itemId, int32_t value, int page)
{
    wxWindow* control = getItemHandle(itemId, page);
    const char* kind = getWindowItemKind(control);
    if (kind == nullptr) {
        return;
    }
    if (kind == kinds().button) {
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            const long style = box->GetWindowStyleFlag() & ~(wxCHK_2STATE | wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
            if (value == 2) {
                box->SetWindowStyleFlag(style | wxCHK_3STATE);
                box->Refresh();
                box->Set3StateValue(wxCHK_UNDETERMINED);
            } else if (value < 0) {
                box->SetWindowStyleFlag(style | wxCHK_2STATE);
                box->Refresh();
                if (value != -2) {
                    box->Set3StateValue(wxCHK_UNCHECKED);
                }
            } else {
                box->Set3StateValue(value != 0 ? wxCHK_CHECKED : wxCHK_UNCHECKED);
            }
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
            if (value > 0) {
                radio->SetValue(true);
            }
        } else if (auto* toggle = dynamic_cast<wxToggleButton*>(control)) {
            toggle->SetValue(value > 0);
        }
    } else if (kind == kinds().trackbar) {
        static_cast<wxSlider*>(control)->SetValue(value);
    } else if (kind == kinds().progress) {
        static_cast<wxGauge*>(control)->SetValue(value);
    } else if (kind == kinds().scrollBar) {
        static_cast<wxScrollBar*>(control)->SetThumbPosition(value);
    } else if (kind == kinds().edit || kind == kinds().staticText) {
        setItemString(itemId, std::to_string(value), page);
    } else if (kind == kinds().comboBox || kind == kinds().listBox) {
        asItemList(control)->SetSelection(value);
    } else if (kind == kinds().tabControl) {
        static_cast<wxNotebook*>(control)->SetSelection(value);
    } else if (kind == kinds().listView) {
        // The selection mark is the row the list's keyboard works from.
        auto* list = static_cast<wxListCtrl*>(control);
        if (value >= 0 && value < list->GetItemCount()) {
            list->SetItemState(value, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        }
    }
}

int32_t modalDialog::getItemValue(int32_t itemId, int page) const
{
    wxWindow* control = getItemHandle(itemId, page);
    const char* kind = getWindowItemKind(control);
    if (kind == nullptr) {
        return 0;
    }
    if (kind == kinds().button) {
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            return box->Is3State() ? static_cast<int32_t>(box->Get3StateValue()) : (box->GetValue() ? 1 : 0);
        }
        if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
            return radio->GetValue() ? 1 : 0;
        }
        if (auto* toggle = dynamic_cast<wxToggleButton*>(control)) {
            return toggle->GetValue() ? 1 : 0;
        }
        return 0;
    }
    if (kind == kinds().trackbar) {
        return static_cast<wxSlider*>(control)->GetValue();
    }
    if (kind == kinds().edit) {
        return std::atoi(textOf(static_cast<wxTextCtrl*>(control)->GetValue(), 80).c_str());
    }
    if (kind == kinds().comboBox || kind == kinds().listBox) {
        return asItemList(control)->GetSelection();
    }
    if (kind == kinds().tabControl) {
        return static_cast<wxNotebook*>(control)->GetSelection();
    }
    if (kind == kinds().progress) {
        return static_cast<wxGauge*>(control)->GetValue();
    }
    if (kind == kinds().listView) {
        return static_cast<int32_t>(
            static_cast<wxListCtrl*>(control)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
    }
    return 0;
}

void modalDialog::setItemDouble(int32_t itemId, double value, int page)
{
    const char* kind = getItemKind(itemId, page);
    if (kind == kinds().button) {
        setItemValue(itemId, int32_t(value != 0 ? 1 : 0), page);
    } else if (kind == kinds().edit || kind == kinds().staticText) {
        setItemString(itemId, wxString::Format("%f", value).utf8_string(), page);
    }
}

void modalDialog::setItemReal(int32_t itemId, double value, int precision, int page)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(precision) << value;
    setItemString(itemId, text.str(), page);
}

double modalDialog::getItemDouble(int32_t itemId, int page) const
{
    wxWindow* control = getItemHandle(itemId, page);
    const char* kind = getWindowItemKind(control);
    if (kind == kinds().button) {
        return getItemValue(itemId, page);
    }
    if (kind == kinds().edit) {
        return parseDecimal(textOf(static_cast<wxTextCtrl*>(control)->GetValue(), 80).c_str());
    }
    return 0.0;
}

void modalDialog::setItemNumber(int32_t itemId, int32_t value, bool withDefaultMark, int page)
{
    const char* kind = getItemKind(itemId, page);
    if (kind != kinds().edit && kind != kinds().staticText) {
        return;
    }
    std::string text = std::to_string(value);
    if (withDefaultMark) {
        text += loadResourceString(kDefaultMarkTextId);
    }
    setItemString(itemId, text, page);
}

void modalDialog::checkRadioButton(int32_t firstId, int32_t lastId, int32_t checkedId, int page)
{
    if (firstId >= lastId) {
        reportInternalError(__FILE_NAME__, __LINE__, kReversedRadioRange);
    }
    for (int32_t id = std::min(firstId, lastId); id <= std::max(firstId, lastId); ++id) {
        if (auto* radio = dynamic_cast<wxRadioButton*>(getItemHandle(id, page))) {
            if (id == checkedId) {
                radio->SetValue(true);
            }
        } else if (getItemKind(id, page) == kinds().button) {
            setItemValue(id, int32_t(id == checkedId ? 1 : 0), page);
        }
    }
}

bool modalDialog::isButtonChecked(int32_t itemId, int page) const
{
    return getItemKind(itemId, page) == kinds().button && getItemValue(itemId, page) == 1;
}

void modalDialog::setButtonChecked(int32_t itemId, bool checked, int page)
{
    setItemValue(itemId, int32_t(checked ? 1 : 0), page);
}

void modalDialog::setItemRange(int32_t itemId, int32_t minimum, int32_t maximum, int32_t pageSize, int page)
{
    wxWindow* control = getItemHandle(itemId, page);
    const char* kind = getWindowItemKind(control);
    if (kind == kinds().trackbar) {
        auto* slider = static_cast<wxSlider*>(control);
        slider->SetRange(minimum, maximum);
        if (pageSize > 0) {
            slider->SetTickFreq(pageSize);
            slider->SetPageSize(pageSize);
        }
    } else if (kind == kinds().scrollBar) {
        auto* bar = static_cast<wxScrollBar*>(control);
        const int thumb = pageSize > 0 ? pageSize : bar->GetThumbSize();
        bar->SetScrollbar(bar->GetThumbPosition(), thumb, maximum - minimum + 1, pageSize > 0 ? pageSize : bar->GetPageSize());
    } else if (kind == kinds().progress) {
        static_cast<wxGauge*>(control)->SetRange(maximum - minimum);
    }
}

// --- Text ------------------------------------------------------------------------

void modalDialog::setItemText(int32_t itemId, const char* text, int page)
{
    wxWindow* control = getItemHandle(itemId, page);
    if (control == nullptr) {
        return;
    }
    const wxString value = wxString::FromUTF8(text != nullptr ? text : "");
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
        edit->SetValue(value);
    } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
        combo->SetValue(value);
    } else if (dynamic_cast<wxChoice*>(control) == nullptr) {
        control->SetLabel(value);
    }
}

std::string modalDialog::getItemText(int32_t itemId, int page) const
{
    wxWindow* control = getItemHandle(itemId, page);
    const char* kind = getWindowItemKind(control);
    if (kind == kinds().edit) {
        return static_cast<wxTextCtrl*>(control)->GetValue().utf8_string();
    }
    if (kind == kinds().staticText || kind == kinds().button) {
        return control->GetLabel().utf8_string();
    }
    if (kind == kinds().comboBox) {
        if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
            return combo->GetValue().utf8_string();
        }
        return static_cast<wxChoice*>(control)->GetStringSelection().utf8_string();
    }
    if (kind == kinds().listBox) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "kind != kind_ListItem");
    }
    return {};
}

void modalDialog::setItemTextLimit(int32_t itemId, int32_t limit, int page)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(getItemHandle(itemId, page))) {
        edit->SetMaxLength(static_cast<unsigned long>(std::max(limit, 0)));
    }
}

void modalDialog::setEditSelection(int32_t itemId, int32_t start, int32_t end, int page)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(getItemHandle(itemId, page))) {
        edit->SetSelection(start, end);
    }
}

// --- Lengths and angles ---------------------------------------------------------------

void modalDialog::setItemLength(int32_t itemId, int32_t length, bool withDefaultMark, bool showFeet, int page)
{
    const char* kind = getItemKind(itemId, page);
    if (kind != kinds().edit && kind != kinds().staticText) {
        return;
    }
    std::string text = formatLengthString(length, showFeet, true);
    if (withDefaultMark) {
        text += loadResourceString(kDefaultMarkTextId);
    }
    setItemString(itemId, text, page);
}

int32_t modalDialog::getItemLength(int32_t itemId, bool quiet, int16_t* status, int page)
{
    wxWindow* control = getItemHandle(itemId, page);
    if (getWindowItemKind(control) != kinds().edit) {
        return 0;
    }
    int16_t read = 1;
    const int32_t value = parseItemLengthText(static_cast<wxTextCtrl*>(control)->GetValue().utf8_string(), read);
    if (status != nullptr) {
        *status = read;
    }
    if (read == -1) {
        if (!quiet && !cancelHasFocus()) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation,
                                        gUseMetric != 0 ? kMetricLengthError : kImperialLengthError);
        }
        // Back to the field, so that the user can put it right.
        setItemFocus(itemId, -1);
    }
    return value;
}

int16_t modalDialog::getItemLengthShort(int32_t itemId, bool quiet, int16_t* status, int page)
{
    return static_cast<int16_t>(std::clamp(getItemLength(itemId, quiet, status, page), -32767, 32767));
}

int modalDialog::readDefaultableLength(int32_t itemId, int16_t& value, int16_t defaultValue, bool quiet,
                                       int16_t defaultMarker, int16_t offset, int16_t minimum, int16_t maximum,
                                       int16_t option)
{
    int16_t status = 1;
    const int16_t read = getItemLengthShort(itemId, quiet, &status, option);
    int result = 0;
    if (status != -1) {
        int32_t candidate = 0;
        if (status == -2) {
            candidate = defaultMarker;
            result = 2;
        } else {
            candidate = read + offset;
            result = 1;
        }
        if (candidate == value && value != defaultMarker && quiet) {
            return 0;
        }
        if (candidate != defaultMarker && !quiet) {
            candidate = std::clamp<int32_t>(candidate, minimum + offset, maximum + offset);
        }
        if ((value == defaultMarker && candidate == defaultValue) || (candidate == value && value != defaultMarker)) {
            return 0;
        }
        value = static_cast<int16_t>(candidate);
    }
    if (value == defaultMarker) {
        value = defaultValue;
        setItemLength(itemId, defaultValue - offset, true, option != 0, -1);
    } else if (!quiet) {
        setItemLength(itemId, value - offset, false, option != 0, -1);
    }
    return status == -1 ? 0 : result;
}

int32_t modalDialog::getItemInteger(int32_t itemId, int page)
{
    wxWindow* control = getItemHandle(itemId, page);
    if (getWindowItemKind(control) != kinds().edit) {
        return 0;
    }
    const std::string text = textOf(static_cast<wxTextCtrl*>(control)->GetValue(), 20);
    size_t at = text.find_first_not_of(' ');
    at = at == std::string::npos ? text.size() : at;
    int sign = 1;
    if (at < text.size() && text[at] == '-') {
        sign = -1;
        ++at;
    }
    const char* cursor = text.c_str() + at;
    bool error = false;
    const int parsed = *cursor == '\0' ? -1 : parseFeetInches(cursor, error);
    if (!error && parsed >= 0) {
        return sign * parsed;
    }
    const size_t mark = text.find_first_not_of(" (");
    if (mark != std::string::npos && (text[mark] == 'D' || text[mark] == 'd')) {
        return -2;
    }
    if (!cancelHasFocus()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kMetricLengthError);
    }
    return -1;
}

double modalDialog::readAngleItem(int32_t itemId, int angleStyle, double minimum, double maximum)
{
    const std::string text = textOf(wxString::FromUTF8(getItemText(itemId, -1)), 32);
    int16_t error = 0;
    const double parsed = parseAngleString(text, nullptr, &error, 0);
    double degrees = parsed > 180.0 ? parsed - 360.0 : parsed;
    degrees = std::clamp(degrees, minimum, maximum);
    if (std::fabs(degrees - parsed) > 0.1) {
        setItemString(itemId, formatAngleString(degrees, angleStyle, 0), -1);
    }
    return degrees;
}

bool modalDialog::normalizeNoChangeText(int32_t itemId, const char* text)
{
    const std::string field = textOf(wxString::FromUTF8(getItemText(itemId, -1)), 80);
    size_t at = field.find('n');
    if (at == std::string::npos) {
        at = field.find('N');
    }
    if (at == std::string::npos) {
        return false;
    }
    const std::string rest = field.substr(at);
    if (rest.size() >= 3 && (rest[2] == 'n' || rest[2] == 'N')) {
        return false;
    }
    setItemString(itemId, text != nullptr ? std::string(text) : loadResourceString(kNoChangeTextId), -1);
    return true;
}

// --- Lists ------------------------------------------------------------------------

int32_t modalDialog::addItemText(int32_t itemId, const char* text, int page)
{
    const char* kind = getItemKind(itemId, page);
    if (kind != kinds().listBox && kind != kinds().comboBox) {
        return 0;
    }
    return asItemList(getItemHandle(itemId, page))->Append(wxString::FromUTF8(text != nullptr ? text : kMissingText));
}

void modalDialog::deleteListEntry(int32_t itemId, int32_t index, int page)
{
    wxControlWithItems* list = asItemList(getItemHandle(itemId, page));
    if (list != nullptr && index >= 0 && static_cast<unsigned>(index) < list->GetCount()) {
        list->Delete(static_cast<unsigned>(index));
    }
}

std::string modalDialog::getListEntryText(int32_t itemId, int32_t index, int page) const
{
    const wxControlWithItems* list = asItemList(getItemHandle(itemId, page));
    if (list == nullptr || index < 0 || static_cast<unsigned>(index) >= list->GetCount()) {
        return {};
    }
    return list->GetString(static_cast<unsigned>(index)).utf8_string();
}

std::string modalDialog::getSelectedListText(int32_t itemId, int page) const
{
    return getListEntryText(itemId, getItemValue(itemId, page), page);
}

void modalDialog::setItemData(int32_t itemId, int32_t index, int32_t data, int page)
{
    setListEntryData(asItemList(getItemHandle(itemId, page)), index, data);
}

int32_t modalDialog::getItemData(int32_t itemId, int32_t index, int page) const
{
    const wxControlWithItems* list = asItemList(getItemHandle(itemId, page));
    if (list == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kNotAListError);
        return 0;
    }
    if (index < 0 || static_cast<unsigned>(index) >= list->GetCount()) {
        return 0;
    }
    return getListEntryData(list, index);
}

int32_t modalDialog::getSelectedItemData(int32_t itemId, int page) const
{
    const int32_t selected = getItemValue(itemId, page);
    return selected < 0 ? 0 : getItemData(itemId, selected, page);
}

void modalDialog::selectItemData(int32_t itemId, int32_t data, int page)
{
    wxControlWithItems* list = asItemList(getItemHandle(itemId, page));
    if (list == nullptr || list->GetCount() == 0) {
        return;
    }
    unsigned chosen = 0;
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (getListEntryData(list, static_cast<int32_t>(i)) == data) {
            chosen = i;
            break;
        }
    }
    list->SetSelection(static_cast<int>(chosen));
}

int32_t modalDialog::findListEntry(int32_t itemId, const char* text, int page) const
{
    const wxControlWithItems* list = asItemList(getItemHandle(itemId, page));
    if (list == nullptr || text == nullptr) {
        return -1;
    }
    // The search starts after the first entry and comes to it last; letter
    // case does not matter.
    const wxString wanted = wxString::FromUTF8(text);
    const unsigned count = list->GetCount();
    for (unsigned step = 1; step <= count; ++step) {
        const unsigned i = step % count;
        if (list->GetString(i).IsSameAs(wanted, false)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void modalDialog::selectListString(int32_t itemId, const char* text, int page)
{
    wxControlWithItems* list = asItemList(getItemHandle(itemId, page));
    const char* kind = getItemKind(itemId, page);
    if (list == nullptr || (kind != kinds().listBox && kind != kinds().comboBox)) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "kind == kind_ListItem || kind == kind_ComboBox");
        return;
    }
    // The first entry that begins with the text, in any letter case.
    const wxString prefix = wxString::FromUTF8(text != nullptr ? text : "").Lower();
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (list->GetString(i).Lower().StartsWith(prefix)) {
            list->SetSelection(static_cast<int>(i));
            return;
        }
    }
}

void modalDialog::clearItemList(int32_t itemId, int page)
{
    wxWindow* control = getItemHandle(itemId, page);
    if (wxControlWithItems* list = asItemList(control)) {
        list->Clear();
    } else if (getWindowItemKind(control) == kinds().listView) {
        static_cast<wxListCtrl*>(control)->DeleteAllItems();
    }
}

int32_t modalDialog::getListCount(int32_t itemId, bool selectedOnly, int page) const
{
    wxWindow* control = getItemHandle(itemId, page);
    const char* kind = getWindowItemKind(control);
    if (kind == kinds().comboBox) {
        return static_cast<int32_t>(asItemList(control)->GetCount());
    }
    if (kind == kinds().listBox) {
        auto* list = static_cast<wxListBox*>(control);
        if (!selectedOnly) {
            return static_cast<int32_t>(list->GetCount());
        }
        wxArrayInt selections;
        return list->GetSelections(selections);
    }
    if (kind == kinds().listView) {
        auto* list = static_cast<wxListCtrl*>(control);
        return static_cast<int32_t>(selectedOnly ? list->GetSelectedItemCount() : list->GetItemCount());
    }
    return 0;
}

void modalDialog::fillNumberList(int32_t itemId, int32_t count, int32_t selectData, int page)
{
    clearItemList(itemId, page);
    setItemData(itemId, addItemString(itemId, loadResourceString(kNoneTextId), page), 0, page);
    for (int32_t number = 1; number <= count; ++number) {
        setItemData(itemId, addItemString(itemId, std::to_string(number), page), number, page);
    }
    if (selectData >= 0) {
        selectItemData(itemId, selectData, page);
    }
}

int32_t modalDialog::fillListFromResources(int32_t itemId, int32_t firstStringId, int32_t count, char separator,
                                           int page)
{
    int32_t added = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int id = firstStringId + i;
        if (!hasResourceString(id)) {
            continue;
        }
        std::string text = loadResourceString(id);
        const size_t cut = text.find(separator);
        if (cut != std::string::npos) {
            text.resize(cut);
        }
        if (text.empty()) {
            continue;
        }
        setItemData(itemId, addItemString(itemId, text, page), i, page);
        ++added;
    }
    return added;
}
