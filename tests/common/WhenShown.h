#pragma once
// Driving a modal window of the program from a test: the window of a kind that
// is on screen, and an action run once one is, from a timer that the window's
// own modal loop fires.
#include <functional>
#include <utility>

#include <wx/timer.h>
#include <wx/toplevel.h>

namespace testing_support {

template <class Window>
Window* findShownTopLevel()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<Window*>(window); found != nullptr && found->IsShown()) {
            return found;
        }
    }
    return nullptr;
}

template <class Window>
class WhenShown {
public:
    explicit WhenShown(std::function<void(Window&)> action) : mAction(std::move(action))
    {
        mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (Window* window = findShownTopLevel<Window>()) {
                mAction(*window);
            } else {
                mTimer.StartOnce(20);
            }
        });
        mTimer.StartOnce(20);
    }
    ~WhenShown() { mTimer.Stop(); }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

private:
    std::function<void(Window&)> mAction;
    wxTimer mTimer;
};

} // namespace testing_support
