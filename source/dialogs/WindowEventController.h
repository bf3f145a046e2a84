#pragma once
// Lets a panel or control of a dialog react to single notifications of single
// controls (a click, a selection change) without being the dialog: handlers
// connected here run after the dialog itself has handled the notification.
// The controller owns its connections and undoes them when it goes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace boost::signals2 {
class connection;
}
class WindowEvent;
class modalDialog;
class wxWindow;

class WindowEventController {
public:
    using Handler = std::function<long()>;

    WindowEventController();
    ~WindowEventController();
    WindowEventController(const WindowEventController&) = delete;
    WindowEventController& operator=(const WindowEventController&) = delete;

    // Runs the handler each time the control of the dialog's current page
    // sends the notification code (DialogItemKinds.h). A control the dialog
    // does not have is a null-pointer error; one without window is left alone.
    void connect(modalDialog* dialog, int32_t controlId, uint16_t notificationCode, Handler handler);
    void enableAll();
    void disableAll();

private:
    void setActive(bool active);

    std::vector<std::shared_ptr<WindowEvent>> mEvents;
    std::vector<std::shared_ptr<boost::signals2::connection>> mConnections;
};

// Whether the notifications reaching a window are watched, and by how many
// events: a window is hooked once however many events watch it.
bool isWindowHooked(const wxWindow* window);
size_t countWindowEvents(const wxWindow* window);
