#pragma once
// Shared helpers of the test executables.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/SystemMessageBox.h"

namespace testing_support {

// The display's pointer goes to the screen's bottom right corner, away from
// the windows the tests open: a window that appears under the pointer is
// told the pointer moved onto it, and the tests drive the pointer's moves
// themselves.
void parkPointer();
// The display's keyboard focus goes back to following the pointer, as on a
// fresh display: an earlier test's window that held the focus may be gone,
// and where the focus fell back to then would decide what the next window
// hears as it takes the focus.
void resetKeyboardFocus();
// Waits (a few seconds at most) until the display takes a connection and
// keeps that one open for the rest of the process: the server resets when
// its last client leaves, and a connection tried during the reset fails.
// False when no connection could be made.
bool holdDisplay();
// The pixels the display shows in a rectangle of the screen, row by row,
// each 0xRRGGBB; empty when the display cannot be read there.
std::vector<uint32_t> readScreenPixels(int x, int y, int width, int height);

// A fresh private folder below the run's temporary root, removed at exit.
std::filesystem::path makeTempFolder(const std::string& name);

// The folder of this run's user data ($XDG_DATA_HOME set by the test main).
std::filesystem::path userDataRoot();

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// Where two byte strings first differ (with their sizes), or "" when they
// are equal.
std::string firstDifference(const std::string& a, const std::string& b);

// Starts the GUI toolkit once for the executable (needs a display).
void ensureGui();
// Closes the toolkit started by ensureGui, once, while the program's own
// lasting objects are still alive: the windows still waiting to be deleted
// send their last events through the application's filter, which reaches
// them. The test main calls it when the tests are done.
void finishGui();
// Runs pending GUI events until the predicate holds or the time is up.
bool pumpEventsUntil(const std::function<bool()>& done, int milliseconds = 5000);

// Runs the work on a new thread with a stack of the given size (as a loader
// thread has) and waits for it. False when the thread could not be started.
bool runOnThreadWithStack(size_t stackBytes, const std::function<void()>& work);

// What a run of the program's own application object left behind.
struct ProgramRun {
    int exitCode = -1;
    // Whether the script ran (the program reached its main loop).
    bool scriptRan = false;
    // Every message box the program asked for, answered with its default
    // button, but for the questions with Yes, No and Cancel (whether to save
    // a changed plan as its window closes): they are answered No and kept
    // apart, so a test closing its plans neither saves them nor is held.
    std::vector<host::MessageBoxRequest> boxes;
    std::vector<host::MessageBoxRequest> questionsAnsweredNo;
    // File choosers the program asked for; each is cancelled unless the test
    // installed its own chooser hook.
    int choosersCancelled = 0;
};

// Runs the program's application object in this process on the display, the
// way the program's entry point does: its start-up, then the script from
// inside its main loop (keys and clicks can be driven with
// wxUIActionSimulator there), then what the script queued (CallAfter), then
// the main frame is closed and the program ends through its shutdown. The toolkit starts once per process, so a test
// executable that uses this holds one such test and never calls ensureGui.
ProgramRun runProgramInProcess(const std::function<void()>& script, const std::vector<std::string>& arguments = {});

} // namespace testing_support
