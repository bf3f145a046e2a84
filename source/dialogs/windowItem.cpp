/*
 * Turns the events of a wxWidgets window into virtual calls on an item object. The item gets its
 * window by taking over a dialog control or by making one in create, and both ways end in hook,
 * which pushes a Router in front of the window's handlers. The Router calls the item's operations
 * until unhook takes it out, either when the window is destroyed or when the item is. The entry
 * functions at the end work on the same handle and fall back to a neutral result when it gives no
 * item list.
 */
#include "dialogs/windowItem.h"

#include <wx/ctrlsub.h>
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/window.h>

#include "dialogs/DialogItemEvents.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/modalDialog.h"

namespace {

// The button and key flags of a mouse event, as the items take them.
uint32_t mouseFlags(const wxMouseEvent& event)
{
    // The bits add up: left button with Shift held gives 0x1 | 0x4 = 0x5.
    return (event.LeftIsDown() ? 0x1u : 0u) | (event.RightIsDown() ? 0x2u : 0u) | (event.ShiftDown() ? 0x4u : 0u) |
           (event.ControlDown() ? 0x8u : 0u) | (event.MiddleIsDown() ? 0x10u : 0u);
}

} // namespace

// Stands in front of the window's own handlers: every event reaches the item
// first and then, but for the item's own messages, the window as before.
class windowItem::Router : public wxEvtHandler {
public:
    explicit Router(windowItem& item) : mItem(item)
    {
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            mItem.onSetFocus();
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            // The window taking the focus can be null, for instance when it goes to another
            // program.
            mItem.onKillFocus(event.GetWindow());
        });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            event.Skip();
            // The result is ignored and the event already skipped, so an item cannot swallow a key
            // here.
            mItem.onKeyDown(event.GetKeyCode(), event.GetModifiers());
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            event.Skip();
            mItem.onButtonDown(mouseFlags(event), event.GetX(), event.GetY(), 0);
        });
        // wxWidgets sends a double click in place of the second press, so the item sees down 0,
        // up, down 1, up.
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
            event.Skip();
            mItem.onButtonDown(mouseFlags(event), event.GetX(), event.GetY(), 1);
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            event.Skip();
            mItem.onButtonUp(mouseFlags(event), event.GetX(), event.GetY(), 0);
        });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            mItem.onSize(event.GetSize().x, event.GetSize().y);
        });
        // Skipping only when the item did not paint keeps the window from drawing over the item's
        // picture.
        Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            if (!mItem.onPaint()) {
                event.Skip();
            }
        });
        Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
            event.Skip();
            mItem.onMouseEnter();
        });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
            event.Skip();
            mItem.onMouseLeave();
        });
        Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
            wxCursor cursor;
            if (mItem.onSetCursor(cursor)) {
                event.SetCursor(cursor);
            } else {
                event.Skip();
            }
        });
        // These four are not skipped, so they end here and do not travel on to parent windows as
        // command events otherwise would.
        Bind(EVT_DIALOG_ITEM_CLICKED, [this](wxCommandEvent&) { mItem.onClicked(); });
        Bind(EVT_DIALOG_ITEM_DEFERRED_UPDATE, [this](wxCommandEvent&) { mItem.onDeferredUpdate(); });
        Bind(EVT_DIALOG_ITEM_EDIT_KILL_FOCUS, [this](wxCommandEvent&) { mItem.onEditKillFocus(); });
        Bind(EVT_DIALOG_ITEM_VALUE_CHANGED, [this](wxCommandEvent&) { mItem.onValueChanged(); });
        // Destroy events also climb up from child windows, so one for another object is passed on
        // untouched. For the item's own window the order matters: onDestroy still finds the
        // handle, then unhook clears it, which is why the pointer is kept in a local. The router
        // is out of the chain by then, so the event is handed to the remaining handlers directly
        // instead of being skipped.
        Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            wxWindow* window = mItem.getHandle();
            if (window == nullptr || event.GetEventObject() != window) {
                event.Skip();
                return;
            }
            // The window goes: the item lets go of it, and the window's own
            // handlers still hear of it.
            mItem.onDestroy();
            mItem.unhook();
            window->GetEventHandler()->ProcessEvent(event);
        });
    }

private:
    windowItem& mItem;
};

windowItem::windowItem() = default;

windowItem::windowItem(coreWindow* parent, const char* className, const char* windowName, int32_t itemId,
                       uint32_t style)
    : mParent(parent), mClassName(className != nullptr ? className : "windowItemClass"),
      mWindowName(windowName != nullptr ? windowName : ""), mItemId(itemId), mStyle(style)
{
}

windowItem::windowItem(modalDialog* dialog, int32_t itemId)
{
    // Inside a constructor this virtual call runs windowItem's own version, not an override in a
    // derived class.
    attachToDialogItem(dialog, itemId);
}

// The handle and ownership are read first because unhook clears both. An attached control is left
// to its dialog; only a window made by create is destroyed, and after the router has left it. If
// the window went earlier, the handle is null and nothing happens.
windowItem::~windowItem()
{
    wxWindow* window = getHandle();
    const bool own = mOwnWindow;
    unhook();
    if (own && window != nullptr) {
        window->Destroy();
    }
}

void windowItem::attachToDialogItem(modalDialog* dialog, int32_t itemId)
{
    mParent = dialog;
    mItemId = itemId;
    wxWindow* control = dialog != nullptr ? dialog->getItemHandle(itemId, -1) : nullptr;
    mAttachedControl = control;
    // When the dialog has no such control, the item stays unhooked, and a later create makes a
    // window of its own under the dialog with this id.
    if (control != nullptr) {
        hook(control);
    }
}

void windowItem::create()
{
    if (mAttachedControl != nullptr) {
        setHandle(mAttachedControl);
        onCreate();
        return;
    }
    wxWindow* parent = mParent != nullptr ? mParent->getWxWindow() : nullptr;
    // A second create on an item with its own window does nothing.
    if (parent == nullptr || getHandle() != nullptr) {
        return;
    }
    const long style = mStyle == 0 ? long(wxCLIP_CHILDREN) : long(wxBORDER_SUNKEN | mStyle);
    auto* window = new wxWindow(parent, mItemId, wxPoint(mX, mY), wxSize(mWidth, mHeight), style,
                                wxString::FromUTF8(mClassName));
    window->SetLabel(wxString::FromUTF8(mWindowName));
    window->SetBackgroundColour(*wxWHITE);
    mOwnWindow = true;
    // Hooking comes before onCreate, so an override already has the handle and receives events.
    hook(window);
    onCreate();
}

void windowItem::hook(wxWindow* window)
{
    setHandle(window);
    mRouter = std::make_unique<Router>(*this);
    // wxWidgets does not take ownership of a pushed handler; mRouter keeps it alive while it is in
    // the chain.
    window->PushEventHandler(mRouter.get());
}

void windowItem::unhook()
{
    wxWindow* window = getHandle();
    // The router itself stays until the item goes: this may run inside one
    // of its handlers.
    if (window != nullptr && mRouter != nullptr) {
        window->RemoveEventHandler(mRouter.get());
    }
    setHandle(nullptr);
    mAttachedControl = nullptr;
    mOwnWindow = false;
}

// The update runs from a later turn of the event loop, not inside this call. The queue takes over
// the message, and each call queues another one.
void windowItem::postDeferredUpdate()
{
    if (wxWindow* window = getHandle()) {
        wxCommandEvent* message = new wxCommandEvent(EVT_DIALOG_ITEM_DEFERRED_UPDATE, window->GetId());
        message->SetEventObject(window);
        message->StopPropagation();
        window->GetEventHandler()->QueueEvent(message);
    }
}

void windowItem::clearEntries()
{
    if (wxControlWithItems* list = asItemList(getHandle())) {
        list->Clear();
    }
}

int32_t windowItem::getEntryCount() const
{
    const wxControlWithItems* list = asItemList(getHandle());
    return list != nullptr ? static_cast<int32_t>(list->GetCount()) : 0;
}

void windowItem::setSelectedEntry(int32_t index)
{
    if (wxControlWithItems* list = asItemList(getHandle())) {
        list->SetSelection(index);
    }
}

int32_t windowItem::getSelectedEntry() const
{
    const wxControlWithItems* list = asItemList(getHandle());
    // -1 is also what a list without a selection answers, so the two cases look the same to the
    // caller.
    return list != nullptr ? list->GetSelection() : -1;
}

void windowItem::setEntryData(int32_t index, int32_t data)
{
    setListEntryData(asItemList(getHandle()), index, data);
}

int32_t windowItem::getEntryData(int32_t index) const
{
    return getListEntryData(asItemList(getHandle()), index);
}

int32_t windowItem::addEntry(const std::string& text)
{
    wxControlWithItems* list = asItemList(getHandle());
    // Use the returned index for setEntryData: in a sorted list the new entry need not be the
    // last.
    return list != nullptr ? list->Append(wxString::FromUTF8(text)) : -1;
}
