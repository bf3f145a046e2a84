#pragma once
// A private desktop for driving the real program as a person does: its own
// virtual X server with a window manager, the program started as a separate
// process with its home inside a temporary folder, keys and mouse sent with
// xdotool and screenshots read back as pixels.
#include <sys/types.h>

#include <csignal>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace road {

// A screenshot of the whole screen, 0x00RRGGBB per pixel.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Writes the picture as a PNG file; false when it cannot be written.
    bool savePng(const std::filesystem::path& path) const;
};

// A box of screen pixels, edges included.
struct Box {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
};

// The pixels inside the box that differ between two screenshots.
int differingPixels(const Screenshot& a, const Screenshot& b, const Box& box);

// The canvas of the plan window of a full-screen frame: below the menus and
// tabs, above the status bar.
Box planCanvas(const Screenshot& shot);

// Reads an X window dump (ZPixmap, 24 or 32 bits per pixel); nullopt with a
// message when the bytes are not one.
std::optional<Screenshot> parseWindowDump(const std::string& bytes, std::string* error = nullptr);

// Output and exit status of a finished helper command.
struct CommandResult {
    int status = -1;
    std::string output;
};

class RoadSession {
public:
    // Starts the X server and the window manager; check ready() afterwards.
    explicit RoadSession(const std::string& name);
    ~RoadSession();
    RoadSession(const RoadSession&) = delete;
    RoadSession& operator=(const RoadSession&) = delete;

    bool ready() const { return mReady; }
    const std::string& failure() const { return mFailure; }
    const std::string& display() const { return mDisplay; }
    // The session's private folder: home, settings, saved plans.
    const std::filesystem::path& folder() const { return mFolder; }
    // The program's toolbars: the sessions start with a set that shows none;
    // this gives the program the shipped set instead (before startProgram).
    void useShippedToolbars();
    // A start without a file meets the start-up options screen, which the
    // session closes (Escape, as a user who wants the empty frame) before
    // startProgram returns; this leaves it open for the test instead.
    void keepStartupOptions() { mCloseStartupOptions = false; }
    // Waits for the start-up options screen and closes it with Escape; it
    // stops waiting when a message shows first (the screen then comes once
    // the message is answered: the test closes it after that). True when
    // the screen was closed.
    bool closeStartupOptions(std::chrono::milliseconds wait = std::chrono::seconds(20));
    std::filesystem::path userToolbarsFolder() const;
    // The program's own data (hot keys, toolbars, resources) read from this
    // folder instead of the checkout's, from the next start on.
    void useProgramDataFolder(const std::filesystem::path& folder) { mProgramDataFolder = folder; }
    // One more NAME=value for the program's environment, from the next start on.
    void addProgramVariable(const std::string& entry) { mProgramVariables.push_back(entry); }

    // Starts the program with its home in the session folder. Its file types
    // are registered first unless the start is to be a first start on a
    // fresh home, which asks for them.
    bool startProgram(const std::vector<std::string>& arguments = {}, bool registerTypes = true);
    // Starts one more copy of the program, with the same home and runtime
    // folder as the first (it is the test's to wait for or stop with
    // waitForExit and stopClient); its process id, or -1.
    pid_t startSecondProgram(const std::vector<std::string>& arguments = {});
    // Waits for a process of the session to end; its exit status (128 and
    // the signal when killed), or nullopt on time-out. pid is -1 once it ended.
    std::optional<int> waitForExit(pid_t& pid, std::chrono::milliseconds timeout);
    // Whether the program's process is still running.
    bool programRunning();
    // Ends the program when it still runs: asked to stop, then killed after
    // a few seconds.
    void stopProgram();
    // Starts another client on the session's display, its output thrown
    // away; its process id, or -1.
    pid_t startClient(const std::vector<std::string>& command);
    // Ends a client started by startClient, as stopProgram does.
    void stopClient(pid_t& pid);
    // Waits for the program to end; its exit status, or nullopt on time-out.
    std::optional<int> waitForProgramExit(std::chrono::milliseconds timeout);

    // The processes the session started and holds: the X server, the window
    // manager and the program while they run.
    std::vector<pid_t> processes() const;

    // Runs xdotool on the session's display with the given arguments.
    CommandResult xdotool(const std::vector<std::string>& arguments);
    // The id of the first visible window whose name matches the regular
    // expression, waiting up to the timeout.
    std::optional<std::string> waitForWindow(const std::string& namePattern, std::chrono::milliseconds timeout);
    // Waits until the window's name is the given one; false on time-out.
    bool waitForName(const std::string& windowId, const std::string& name, std::chrono::milliseconds timeout);
    // Waits until the window's name holds the text; its last name either way.
    std::string waitForNameHolding(const std::string& windowId, const std::string& text,
                                   std::chrono::milliseconds timeout);
    // The name of the window, "" when gone.
    std::string windowName(const std::string& windowId);
    // The names of every visible window.
    std::vector<std::string> visibleWindowNames();
    // The ids (as xdotool gives them) of the windows the window manager
    // manages, from the bottom of the stack to the top.
    std::vector<std::string> stackingOrder();
    // The id of the window that has the focus, "" when none.
    std::string activeWindow();

    // Starts the program and brings its main frame to the front; the frame's
    // window id, or nullopt when it did not show.
    std::optional<std::string> startAndActivate();
    // Walks a menu by its keys ("alt+f", "n"), letting the program settle
    // after each.
    void chooseMenu(const std::vector<std::string>& keys);
    // A drag across the middle of the screen, inside the plan window, with
    // the screens before and after it (the one after also kept as
    // "drawn.png" in the session's folder); nothing when a screenshot failed.
    struct DrawnLine {
        Screenshot before;
        Screenshot drawn;
    };
    std::optional<DrawnLine> dragAcrossMiddle();
    // Sends keys (xdotool key syntax, e.g. "alt+f", "ctrl+z") one after the other.
    void keys(const std::vector<std::string>& keys);
    void typeText(const std::string& text);
    // Mouse actions at screen coordinates. A click, a drag, a release and
    // the wheel end with the pointer moved off the plan window, as a hand
    // moves on, so that the cross-hair that follows the pointer over the
    // window is not in the screens that follow.
    void moveMouse(int x, int y);
    // The pointer onto the frame's status bar, off the plan window.
    void moveOffWindow();
    void click(int x, int y, int button = 1);
    // Press at from, moves in steps, release at to: a drag as a hand makes it.
    void drag(int fromX, int fromY, int toX, int toY, int steps = 8);
    void wheel(int x, int y, bool up, int clicks = 1);
    // The parts of a drag, for looking at the screen while the button is held.
    void press(int x, int y, int button = 1);
    void moveHeld(int fromX, int fromY, int toX, int toY, int steps = 8);
    void release(int button = 1);
    // Waits until a press can no longer join the last click into a double
    // click: twice the toolkit's double-click time since that click. Returns
    // at once when that time has already passed (a settle after the click
    // mostly takes it).
    void waitPastDoubleClick();

    // Lets the program settle: waits until the screen has not changed and
    // the program has used no processor time for a while (or the time is up).
    void settle(std::chrono::milliseconds atMost = std::chrono::milliseconds(3000));
    std::optional<Screenshot> screenshot();
    // Takes screenshots until one passes the check (a busy machine can
    // paint an answer later than a quiet screen suggests) or the time is up;
    // answers the last one taken either way.
    std::optional<Screenshot> screenshotWhen(const std::function<bool(const Screenshot&)>& check,
                                             std::chrono::milliseconds atMost = std::chrono::milliseconds(8000));
    // Lays black windows of its own over the boxes of the screen for a while
    // and takes them away, so that what lay under them is painted again;
    // false when none could be shown.
    bool coverFor(const std::vector<Box>& boxes, std::chrono::milliseconds shown = std::chrono::milliseconds(300));
    // A screenshot with the open menus and dialogs in it: the server's
    // picture of the whole screen leaves the toolkit's pop-up windows and
    // dialogs black, so each one is taken on its own and put in its place.
    std::optional<Screenshot> screenshotWithMenus();

private:
    // Starts the command in a process group of its own; the death signal is
    // sent to it when the test's process ends without stopping it.
    pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment,
                int stdoutFd, int deathSignal = SIGKILL);
    // Starts a short-lived tool (one that asks the server or sends it input)
    // in a process group of its own, with its output to stdoutFd.
    pid_t spawnUtility(const std::vector<std::string>& command, int stdoutFd);
    CommandResult run(const std::vector<std::string>& command);
    std::vector<std::string> programEnvironment() const;
    pid_t spawnProgram(const std::vector<std::string>& arguments);
    // Registers the program's file types once per session ("--reg").
    bool registerProgram();
    void stopProcess(pid_t& pid);

    // Whether the screen differs from the bytes kept of it, which then take
    // the screen's; Failed when the server gave no picture.
    enum class ScreenSeen { Same, Changed, Failed };
    ScreenSeen compareScreen(std::vector<unsigned char>& kept);
    // Whether the X server is running or waiting to run (its processor
    // time also grows with the screen watch's own looks, so only its state
    // tells).
    bool serverRunnable() const;
    // Waits until the screen differs from the bytes or the time is up;
    // whether it changed.
    bool waitForScreenChange(const std::vector<unsigned char>& from, std::chrono::milliseconds atMost);

    struct ScreenWatch;
    // The screen watch, made at the first look; nullptr without a display.
    ScreenWatch* watch();
    // Pointer input sent through a connection of the test's own: a move or
    // a button, answered once the server has taken it; false when the
    // server offers no input simulation, and xdotool is to send it.
    struct PointerInput;
    // The pointer's connection, made at the first use; nullptr without one.
    PointerInput* pointer();
    bool fakeMotion(int x, int y);
    bool fakeButton(int button, bool down);
    // A key combination as xdotool's key names it ("alt+f", "Return"),
    // pressed and let go; false when it cannot be sent this way (nothing
    // was sent then) and xdotool is to send it.
    bool fakeKey(const std::string& combination);
    // A press and release of the button, as xdotool's click sends them.
    void clickButton(int button);
    std::filesystem::path mFolder;
    std::filesystem::path mProgramDataFolder;
    std::vector<std::string> mProgramVariables;
    std::string mDisplay;
    // The connection through which the settle loops watch the screen, made
    // at the first look and kept until the session ends.
    std::unique_ptr<ScreenWatch> mWatch;
    // The connection that moves the pointer and presses its buttons, made
    // at the first use and kept until the session ends: the drags move the
    // pointer dozens of times, and a process of xdotool for each costs more
    // than the program the test drives spends on the moves.
    std::unique_ptr<PointerInput> mPointer;
    bool mPointerTried = false;
    pid_t mServer = -1;
    pid_t mWindowManager = -1;
    pid_t mProgram = -1;
    // When a mouse button was last let go.
    std::chrono::steady_clock::time_point mLastButtonUp{};
    // When the pointer was last moved or a button pressed or let go.
    std::chrono::steady_clock::time_point mLastPointerInput{};
    bool mReady = false;
    bool mRegistered = false;
    bool mCloseStartupOptions = true;
    std::string mFailure;
};

} // namespace road
