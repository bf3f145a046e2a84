#pragma once
// Driving a modal window of the program from a test: the window of a kind that
// is on screen, and an action run once one is, from a timer that the window's
// own modal loop fires.
#include <functional>
#include <utility>

#include <wx/choice.h>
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

// Clicks the window's control of the id the way the toolkit reports a click.
inline void clickControl(wxWindow& window, int id)
{
    wxWindow* control = window.FindWindow(id);
    if (control == nullptr) {
        return;
    }
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(press);
}

// Picks the entry of the window's choice control of the id and tells the
// window, as the toolkit does when the user picks it; false without one.
inline bool chooseEntry(wxWindow& window, int id, int entry)
{
    auto* box = dynamic_cast<wxChoice*>(window.FindWindow(id));
    if (box == nullptr) {
        return false;
    }
    box->SetSelection(entry);
    wxCommandEvent picked(wxEVT_CHOICE, id);
    picked.SetEventObject(box);
    picked.SetInt(entry);
    box->GetEventHandler()->ProcessEvent(picked);
    return true;
}

// Sends the window a menu command, as its menus do.
inline void sendMenuCommand(wxWindow& window, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(command);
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
