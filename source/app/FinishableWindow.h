#pragma once
// A modeless window the application destroys once it has finished.

class FinishableWindow {
public:
    virtual ~FinishableWindow() = default;
    virtual bool isFinished() const = 0;
};

// Puts away a finished window taken out of the application's table. The
// window is not deleted at once: the event that found it finished can be one
// the window sent itself, from inside its own handler (its close box runs
// Done, which hides it and presses the mode button it returns to), and that
// handler still runs on the window after the event. A window of the toolkit
// goes through the toolkit's deferred destruction, at the next idle time;
// any other object is deleted after the events being handled.
void disposeFinishedWindow(FinishableWindow* window);
