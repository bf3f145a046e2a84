/*
 * Translates toolkit windows and events into native class names and notification codes, so that
 * dialog code can work with those. A window's kind is found by testing its toolkit class and then
 * interning the matching name, the same way the shared table is filled. Events and packed native
 * notifications have separate translations, and the last functions keep an integer with each entry
 * of a list.
 */
#include "dialogs/DialogItemKinds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/event.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "dialogs/DialogItemEvents.h"
#include "foundation/StrUtils.h"

wxDEFINE_EVENT(EVT_DIALOG_ITEM_CLICKED, wxCommandEvent);
wxDEFINE_EVENT(EVT_DIALOG_ITEM_DEFERRED_UPDATE, wxCommandEvent);
wxDEFINE_EVENT(EVT_DIALOG_ITEM_EDIT_KILL_FOCUS, wxCommandEvent);
wxDEFINE_EVENT(EVT_DIALOG_ITEM_VALUE_CHANGED, wxCommandEvent);

void sendDialogItemMessage(wxWindow* window, wxEventType type)
{
    if (window == nullptr) {
        return;
    }
    wxCommandEvent message(type, window->GetId());
    message.SetEventObject(window);
    // Only the window's own handlers hear it, never its parents.
    message.StopPropagation();
    // The handlers run before this call returns, so the message can live on the stack.
    window->GetEventHandler()->ProcessEvent(message);
}

const DialogItemKinds& getDialogItemKinds()
{
    // Filled on the first call and then shared. The values are positional: their order must follow
    // the members of DialogItemKinds.
    static const DialogItemKinds kinds{
        internString("Button"),    internString("Edit"),
        internString("ListBox"),   internString("ComboBox"),
        internString("msctls_trackbar32"), internString("ScrollBar"),
        internString("SysTabControl32"),   internString("SysListView32"),
        internString("Static"),    internString("msctls_progress32"),
    };
    return kinds;
}

namespace {

// The native class a toolkit control stands for.
const char* nativeClassName(const wxWindow* window)
{
    // The tests below also accept derived classes, so a specialised control gets the kind of the
    // first base that matches.
    if (window == nullptr) {
        return nullptr;
    }
    // Group boxes are buttons of the native dialogs; combo boxes are choices
    // here, so they are asked before the list kinds.
    if (wxDynamicCast(window, wxButton) || wxDynamicCast(window, wxToggleButton) ||
        wxDynamicCast(window, wxCheckBox) ||
        wxDynamicCast(window, wxRadioButton) || wxDynamicCast(window, wxStaticBox)) {
        return "Button";
    }
    if (wxDynamicCast(window, wxTextCtrl)) {
        return "Edit";
    }
    if (wxDynamicCast(window, wxComboBox) || wxDynamicCast(window, wxChoice)) {
        return "ComboBox";
    }
    if (wxDynamicCast(window, wxListBox)) {
        return "ListBox";
    }
    if (wxDynamicCast(window, wxSlider)) {
        return "msctls_trackbar32";
    }
    if (wxDynamicCast(window, wxScrollBar)) {
        return "ScrollBar";
    }
    if (wxDynamicCast(window, wxNotebook)) {
        return "SysTabControl32";
    }
    if (wxDynamicCast(window, wxListCtrl)) {
        return "SysListView32";
    }
    if (wxDynamicCast(window, wxStaticText) || wxDynamicCast(window, wxStaticBitmap) ||
        wxDynamicCast(window, wxStaticLine)) {
        return "Static";
    }
    if (wxDynamicCast(window, wxGauge)) {
        return "msctls_progress32";
    }
    // A window such as a plain panel has no native counterpart; getWindowItemKind passes the null
    // on.
    return nullptr;
}

} // namespace

const char* getWindowItemKind(const wxWindow* window)
{
    // The result is not used: the call makes sure the table's strings are interned before the
    // lookup.
    getDialogItemKinds();
    const char* name = nativeClassName(window);
    return name == nullptr ? nullptr : internString(name);
}

bool getEventNotificationCode(const wxEvent& event, uint16_t& code)
{
    // The toolkit's event types are variables set at run time, not constants, so a switch cannot
    // be used. For an event without a counterpart the function answers false and leaves code as it
    // was.
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_BUTTON || type == wxEVT_CHECKBOX || type == wxEVT_RADIOBUTTON ||
        type == wxEVT_TOGGLEBUTTON) {
        code = kNotifyClicked;
    } else if (type == wxEVT_TEXT) {
        code = kNotifyTextChange;
    } else if (type == wxEVT_CHOICE || type == wxEVT_COMBOBOX || type == wxEVT_LISTBOX) {
        code = kNotifySelectionChange;
    } else if (type == wxEVT_LISTBOX_DCLICK) {
        code = kNotifyDoubleClick;
    } else if (type == wxEVT_LIST_ITEM_SELECTED || type == wxEVT_LIST_ITEM_DESELECTED) {
        code = kNotifyListItemChanged;
    } else if (type == wxEVT_LIST_ITEM_ACTIVATED) {
        code = kNotifyListDoubleClick;
    } else if (type == wxEVT_LIST_BEGIN_LABEL_EDIT) {
        code = kNotifyBeginLabelEdit;
    } else if (type == wxEVT_LIST_END_LABEL_EDIT) {
        code = kNotifyEndLabelEdit;
    } else if (type == wxEVT_KILL_FOCUS) {
        code = kNotifyKillFocus;
    } else {
        return false;
    }
    return true;
}

int getControlNotification(uint32_t value)
{
    // Only the upper 16 bits count, and they are read as signed because some codes are negative.
    // 0xFFFD0005 has 0xFFFD on top, which is -3 and gives 4; unsigned it would be 65533 and match
    // nothing. 0x02000005 gives 0.
    switch (static_cast<int16_t>(value >> 16)) {
    case 0x200: return 0;
    case 0x100: return 1;
    case 0x300: return 2;
    case 1: return 3;
    case 2:
    case -3: return 4;
    case 6: return 5;
    case 4: return 6;
    case 7: return 7;
    case 8: return 8;
    case -105: return 9;
    case -106: return 10;
    case -101: return 11;
    // 0 is a valid answer, so an unknown code needs a negative one.
    default: return -1;
    }
}

wxControlWithItems* asItemList(wxWindow* window)
{
    // Choices, combo boxes and list boxes pass; a null window or a list control gives null.
    return dynamic_cast<wxControlWithItems*>(window);
}

int32_t getListEntryData(const wxControlWithItems* list, int32_t index)
{
    // The data is fetched only if the list holds untyped data, since the toolkit does not allow
    // that call on entries with client objects. The answer 0 can thus mean a stored 0, no data or
    // a bad index.
    if (list == nullptr || !list->HasClientUntypedData() || index < 0 ||
        static_cast<unsigned>(index) >= list->GetCount()) {
        return 0;
    }
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(list->GetClientData(static_cast<unsigned>(index))));
}

void setListEntryData(wxControlWithItems* list, int32_t index, int32_t data)
{
    if (list != nullptr && index >= 0 && static_cast<unsigned>(index) < list->GetCount()) {
        // The number itself is stored in the pointer, so nothing is allocated or has to be freed.
        // Going through intptr_t keeps the sign: -1 is widened to pointer size and narrowed back
        // to -1 by getListEntryData.
        list->SetClientData(static_cast<unsigned>(index), reinterpret_cast<void*>(static_cast<intptr_t>(data)));
    }
}
