#pragma once
// What the dialogs know of their controls: the kind of a control (the class
// name of the native control its toolkit class stands for), the notification
// codes that toolkit events become, and the program's private item messages.
#include <cstdint>

class wxControlWithItems;
class wxEvent;
class wxWindow;

// The interned class names of the control kinds; compared by identity.
struct DialogItemKinds {
    const char* button;
    const char* edit;
    const char* listBox;
    const char* comboBox;
    const char* trackbar;
    const char* scrollBar;
    const char* tabControl;
    const char* listView;
    const char* staticText;
    const char* progress;
};
const DialogItemKinds& getDialogItemKinds();

// The interned class name of a control, null for a window of no known kind.
const char* getWindowItemKind(const wxWindow* window);

// Notification codes of control events.
constexpr uint16_t kNotifyClicked = 0;        // a button was clicked
constexpr uint16_t kNotifySelectionChange = 1; // a list or combo box selection changed
constexpr uint16_t kNotifyDoubleClick = 2;     // a list entry was double clicked
constexpr uint16_t kNotifySetFocus = 0x100;
constexpr uint16_t kNotifyKillFocus = 0x200;   // an edit (any control) lost the focus
constexpr uint16_t kNotifyTextChange = 0x300;  // the text of an edit changed
// List views: a row double clicked, a row's state changed, its label's
// editing begun and ended (the negative codes in 16 bits).
constexpr uint16_t kNotifyListDoubleClick = static_cast<uint16_t>(-3);
constexpr uint16_t kNotifyListItemChanged = static_cast<uint16_t>(-101);
constexpr uint16_t kNotifyBeginLabelEdit = static_cast<uint16_t>(-105);
constexpr uint16_t kNotifyEndLabelEdit = static_cast<uint16_t>(-106);
// The code of a toolkit event from a control; false for an event that is no
// control notification.
bool getEventNotificationCode(const wxEvent& event, uint16_t& code);

// The event kind of a notification code in the high word of the value (the
// low word is ignored): 0 focus lost, 1 focus gained, 2 text changed, 3
// selection changed, 4 double click, 5 combo edit update, 6 combo focus lost,
// 7 drop-down, 8 close-up, 9 and 10 label edit begun and ended, 11 list item
// changed, -1 for anything else.
int getControlNotification(uint32_t value);

// Two 16-bit halves in one command value: the item id low, the code high.
constexpr uint32_t makeCommandValue(int32_t itemId, uint16_t code)
{
    return (static_cast<uint32_t>(code) << 16) | (static_cast<uint32_t>(itemId) & 0xFFFFu);
}

// The list (list box or combo box) a control is, null for other controls.
wxControlWithItems* asItemList(wxWindow* window);
// The 32-bit data word of a list entry; 0 for an entry without one or an
// index outside the list.
int32_t getListEntryData(const wxControlWithItems* list, int32_t index);
// Sets it; nothing for an index outside the list.
void setListEntryData(wxControlWithItems* list, int32_t index, int32_t data);
