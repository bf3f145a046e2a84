#pragma once
// The busy cursor over the program's windows, set from a thread that may not
// touch the toolkit: it goes through a display connection of its own to the
// X server the program's windows live on. Putting the program's cursor back
// is done on the GUI thread.
#include <functional>
#include <mutex>
#include <vector>

namespace host {

class BusyCursor {
public:
    BusyCursor() = default;
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Opens the connection the first time; false when there is no X display.
    bool open();
    // Whether a mapped top-level window of this process exists.
    bool hasProgramWindow();
    // The busy cursor on the program's top-level windows and their children.
    void show();
    // From the GUI thread: takes the busy cursor off again and lets every
    // window of the program apply its own cursor.
    void restore();

private:
    std::mutex mMutex;
    void* mDisplay = nullptr;
    unsigned long mWatch = 0;
    bool mTried = false;
    std::vector<unsigned long> mChanged;
};

// Runs the function on the GUI thread at its next pass through the event
// loop; nothing when there is no application. Safe from any thread.
void postToGuiThread(std::function<void()> function);

} // namespace host
