#include "dialogs/WindowEventController.h"

#include <algorithm>
#include <map>
#include <set>

#include <boost/signals2/last_value.hpp>
#include <boost/signals2/signal.hpp>
#include <wx/event.h>
#include <wx/tglbtn.h>
#include <wx/window.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/modalDialog.h"
#include "foundation/ExpressionFailed.h"

namespace {

constexpr uint32_t kCommandMessage = 0x111;

// The command events a control sends its parent.
const wxEventTypeTag<wxCommandEvent>* commandEventTypes(size_t& count)
{
    static const wxEventTypeTag<wxCommandEvent> types[] = {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_TOGGLEBUTTON,
                                        wxEVT_TEXT,   wxEVT_CHOICE,   wxEVT_COMBOBOX,    wxEVT_LISTBOX,
                                        wxEVT_LISTBOX_DCLICK};
    count = std::size(types);
    return types;
}

void onControlEvent(wxCommandEvent& event);
void onControlDestroyed(wxWindowDestroyEvent& event);

// One hooked window: the controls whose notifications it receives and that
// carry the controller's binding.
struct Hook {
    std::set<wxWindow*> controls;
};

} // namespace

// One watch on one (window, message, value) triple.
class WindowEvent {
public:
    using Signal = boost::signals2::signal<int32_t(), boost::signals2::last_value<int32_t>>;

    WindowEvent(coreWindow* ownerWindow, uint32_t message, uint32_t value);
    ~WindowEvent();
    WindowEvent(const WindowEvent&) = delete;
    WindowEvent& operator=(const WindowEvent&) = delete;

    boost::signals2::connection connect(const std::function<int32_t()>& slot, bool before)
    {
        return (before ? mBefore : mAfter).connect(slot);
    }

    Signal mBefore;
    Signal mAfter;
    bool mActive = true;
    coreWindow* mOwnerWindow = nullptr;
    wxWindow* mControl = nullptr;
    wxWindow* mHookedWindow = nullptr;
    uint32_t mMessage = 0;
    uint32_t mValue = 0;
};

namespace {

std::multimap<wxWindow*, WindowEvent*>& windowEvents()
{
    static std::multimap<wxWindow*, WindowEvent*> events;
    return events;
}

std::map<wxWindow*, Hook>& hooks()
{
    static std::map<wxWindow*, Hook> table;
    return table;
}

void bindControl(wxWindow* control)
{
    size_t count = 0;
    const wxEventTypeTag<wxCommandEvent>* types = commandEventTypes(count);
    for (size_t i = 0; i < count; ++i) {
        control->Bind(types[i], &onControlEvent);
    }
    control->Bind(wxEVT_DESTROY, &onControlDestroyed);
}

void unbindControl(wxWindow* control)
{
    size_t count = 0;
    const wxEventTypeTag<wxCommandEvent>* types = commandEventTypes(count);
    for (size_t i = 0; i < count; ++i) {
        control->Unbind(types[i], &onControlEvent);
    }
    control->Unbind(wxEVT_DESTROY, &onControlDestroyed);
}

wxWindow* hookedWindowOf(wxWindow* control)
{
    return control->GetParent() != nullptr ? control->GetParent() : control;
}

// Fires the signals of the events of the window that watch this notification
// of this control; the events are looked up as they are, and one that went
// while an earlier one ran is skipped.
void fire(wxWindow* hooked, wxWindow* control, uint32_t value, bool before)
{
    std::vector<WindowEvent*> matching;
    const auto [first, last] = windowEvents().equal_range(hooked);
    for (auto entry = first; entry != last; ++entry) {
        WindowEvent* event = entry->second;
        if (event->mActive && event->mMessage == kCommandMessage && event->mValue == value &&
            event->mControl == control && !(before ? event->mBefore : event->mAfter).empty()) {
            matching.push_back(event);
        }
    }
    for (WindowEvent* event : matching) {
        const auto [from, to] = windowEvents().equal_range(hooked);
        const bool alive = std::any_of(from, to, [event](const auto& entry) { return entry.second == event; });
        if (alive && event->mActive) {
            (before ? event->mBefore : event->mAfter)();
        }
    }
}

void onControlEvent(wxCommandEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    uint16_t code = 0;
    if (control == nullptr || !getEventNotificationCode(event, code)) {
        event.Skip();
        return;
    }
    wxWindow* hooked = hookedWindowOf(control);
    const uint32_t value = makeCommandValue(control->GetId(), code);
    fire(hooked, control, value, true);
    // The window the notification was meant for handles it as before, and
    // only then do the handlers run.
    if (hooked != control) {
        hooked->GetEventHandler()->SafelyProcessEvent(event);
    } else {
        event.Skip();
    }
    fire(hooked, control, value, false);
}

void onControlDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    for (auto& [window, hook] : hooks()) {
        hook.controls.erase(control);
    }
    for (auto& [window, watch] : windowEvents()) {
        if (watch->mControl == control) {
            watch->mControl = nullptr;
        }
    }
}

} // namespace

WindowEvent::WindowEvent(coreWindow* ownerWindow, uint32_t message, uint32_t value)
    : mOwnerWindow(ownerWindow), mMessage(message), mValue(value)
{
    mControl = ownerWindow->getWxWindow();
    mHookedWindow = hookedWindowOf(mControl);
    Hook& hook = hooks()[mHookedWindow];
    if (hook.controls.insert(mControl).second) {
        bindControl(mControl);
    }
    windowEvents().emplace(mHookedWindow, this);
}

WindowEvent::~WindowEvent()
{
    auto& events = windowEvents();
    const auto [first, last] = events.equal_range(mHookedWindow);
    const auto mine = std::find_if(first, last, [this](const auto& entry) { return entry.second == this; });
    if (mine != last) {
        events.erase(mine);
    }
    if (events.count(mHookedWindow) == 0) {
        const auto hook = hooks().find(mHookedWindow);
        if (hook != hooks().end()) {
            if (mOwnerWindow != nullptr) {
                for (wxWindow* control : hook->second.controls) {
                    unbindControl(control);
                }
            }
            hooks().erase(hook);
        }
    }
}

WindowEventController::WindowEventController() = default;

WindowEventController::~WindowEventController()
{
    for (const auto& connection : mConnections) {
        connection->disconnect();
    }
    mConnections.clear();
    mEvents.clear();
}

void WindowEventController::connect(modalDialog* dialog, int32_t controlId, uint16_t notificationCode,
                                    Handler handler)
{
    coreWindow* ownerWindow = dialog != nullptr ? dialog->getItemWindow(controlId, -1) : nullptr;
    checkNotNull(ownerWindow, "ownerWindow", __FILE_NAME__, __LINE__);
    if (ownerWindow->getWxWindow() == nullptr) {
        return;
    }
    auto event = std::make_shared<WindowEvent>(ownerWindow, kCommandMessage, makeCommandValue(controlId, notificationCode));
    mEvents.push_back(event);
    mConnections.push_back(std::make_shared<boost::signals2::connection>(
        event->connect([handler = std::move(handler)] { return static_cast<int32_t>(handler()); }, false)));
}

void WindowEventController::setActive(bool active)
{
    for (const auto& event : mEvents) {
        event->mActive = active;
    }
}

void WindowEventController::enableAll()
{
    setActive(true);
}

void WindowEventController::disableAll()
{
    setActive(false);
}

bool isWindowHooked(const wxWindow* window)
{
    return hooks().count(const_cast<wxWindow*>(window)) != 0;
}

size_t countWindowEvents(const wxWindow* window)
{
    return windowEvents().count(const_cast<wxWindow*>(window));
}
