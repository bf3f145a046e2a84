#include "road/RoadSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <algorithm>

#include "common/TestSupport.h"

// Last: its macros (None, Status, Bool) would upset the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

extern char** environ;

namespace road {

namespace {

using Clock = std::chrono::steady_clock;

uint32_t bigEndian32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// Scales a masked channel to 0..255.
uint32_t channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    const uint32_t maximum = mask >> shift;
    const uint32_t value = (pixel & mask) >> shift;
    return maximum == 255 ? value : value * 255 / maximum;
}

// Reads everything from the descriptor until it closes or the time is up.
std::string readAll(int fd, std::chrono::milliseconds timeout, bool* timedOut)
{
    std::string text;
    const auto end = Clock::now() + timeout;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            *timedOut = true;
            break;
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            *timedOut = ready == 0;
            break;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

// The file a command names: the name itself when it holds a slash, else the
// first executable file of that name in the folders of the search path; ""
// when there is none.
std::string findProgram(const std::string& name, const std::string& searchPath)
{
    if (name.find('/') != std::string::npos) {
        return name;
    }
    std::istringstream folders(searchPath.empty() ? std::string("/usr/local/bin:/usr/bin:/bin") : searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

std::optional<Screenshot> parseWindowDump(const std::string& bytes, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<Screenshot> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    if (bytes.size() < 100) {
        return fail("window dump shorter than its header");
    }
    const uint32_t headerSize = bigEndian32(bytes, 0);
    const uint32_t version = bigEndian32(bytes, 4);
    const uint32_t format = bigEndian32(bytes, 8);
    const uint32_t width = bigEndian32(bytes, 16);
    const uint32_t height = bigEndian32(bytes, 20);
    const uint32_t byteOrder = bigEndian32(bytes, 28);
    const uint32_t bitsPerPixel = bigEndian32(bytes, 44);
    const uint32_t bytesPerLine = bigEndian32(bytes, 48);
    const uint32_t redMask = bigEndian32(bytes, 56);
    const uint32_t greenMask = bigEndian32(bytes, 60);
    const uint32_t blueMask = bigEndian32(bytes, 64);
    const uint32_t colours = bigEndian32(bytes, 76);
    if (version != 7 || format != 2) {
        return fail("not a ZPixmap window dump of version 7");
    }
    if (bitsPerPixel != 32 && bitsPerPixel != 24) {
        return fail("window dump with " + std::to_string(bitsPerPixel) + " bits per pixel");
    }
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || bytesPerLine < width * (bitsPerPixel / 8)) {
        return fail("window dump with an impossible size");
    }
    const uint64_t start = static_cast<uint64_t>(headerSize) + static_cast<uint64_t>(colours) * 12;
    if (start + static_cast<uint64_t>(bytesPerLine) * height > bytes.size()) {
        return fail("window dump cut short");
    }
    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.resize(static_cast<size_t>(width) * height);
    const size_t pixelBytes = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(start) + static_cast<size_t>(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = row + x * pixelBytes;
            uint32_t pixel = 0;
            for (size_t i = 0; i < pixelBytes; ++i) {
                const uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
                pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (pixelBytes - 1 - i));
            }
            shot.pixels[static_cast<size_t>(y) * width + x] =
                (channel(pixel, redMask) << 16) | (channel(pixel, greenMask) << 8) | channel(pixel, blueMask);
        }
    }
    return shot;
}

int differingPixels(const Screenshot& a, const Screenshot& b, const Box& box)
{
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (a.contains(x, y) && b.contains(x, y) && a.at(x, y) != b.at(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

std::filesystem::path RoadSession::userToolbarsFolder() const
{
    return mFolder / "home" / "Olvaro 9.0 Data" / "Toolbars";
}

void RoadSession::useShippedToolbars()
{
    // Without a toolbar folder of the user's, the program copies the shipped one.
    std::error_code ignored;
    std::filesystem::remove_all(userToolbarsFolder(), ignored);
}

Box planCanvas(const Screenshot& shot)
{
    return {10, 100, shot.width - 10, shot.height - 60};
}

bool Screenshot::savePng(const std::filesystem::path& path) const
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        std::memcpy(data + static_cast<size_t>(y) * stride, &pixels[static_cast<size_t>(y) * width],
                    static_cast<size_t>(width) * 4);
    }
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

RoadSession::RoadSession(const std::string& name)
    : mFolder(testing_support::makeTempFolder(name))
{
    std::filesystem::create_directories(mFolder / "home");
    // The program starts with a toolbar set that shows no toolbar, so that
    // the plan window lies where the tests look for it; a test of the
    // toolbars asks for the shipped set (useShippedToolbars).
    {
        const std::filesystem::path toolbars = userToolbarsFolder();
        std::filesystem::create_directories(toolbars);
        std::ofstream empty(toolbars / "custom tools.toolbar");
        empty << "Tovel Toolbar File: 9.0\n10 1 1 1\n";
    }
    std::filesystem::create_directories(mFolder / "tmp");

    // The server tells its display number through a pipe once it listens.
    int displayPipe[2];
    if (pipe(displayPipe) != 0) {
        mFailure = "no pipe for the X server";
        return;
    }
    fcntl(displayPipe[0], F_SETFD, FD_CLOEXEC);
    const int logFd = open((mFolder / "xserver.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    mServer = spawn({"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"},
                    // Stopped by a signal it cleans up after: its lock file and socket go.
                    {}, logFd, SIGTERM);
    close(displayPipe[1]);
    if (logFd >= 0) {
        close(logFd);
    }
    if (mServer <= 0) {
        close(displayPipe[0]);
        mFailure = "Xvfb could not be started";
        return;
    }
    bool timedOut = false;
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && Clock::now() < end) {
        pollfd entry{displayPipe[0], POLLIN, 0};
        if (poll(&entry, 1, 100) > 0) {
            char c = 0;
            if (read(displayPipe[0], &c, 1) != 1) {
                break;
            }
            number += c;
        }
    }
    (void)timedOut;
    close(displayPipe[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) {
        number.pop_back();
    }
    if (number.empty()) {
        mFailure = "the X server did not report its display";
        return;
    }
    mDisplay = ":" + number;

    mWindowManager = spawn({"openbox", "--sm-disable"}, {}, -1);
    if (mWindowManager <= 0) {
        mFailure = "openbox could not be started";
        return;
    }
    // The window manager is ready once it has put its check window on the root.
    const auto wmEnd = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < wmEnd) {
        const CommandResult check = run({"xprop", "-display", mDisplay, "-root", "_NET_SUPPORTING_WM_CHECK"});
        if (check.status == 0 && check.output.find("window id") != std::string::npos) {
            mReady = true;
            return;
        }
        pause(50);
    }
    mFailure = "the window manager did not start";
}

RoadSession::~RoadSession()
{
    mWatch.reset();
    mPointer.reset();
    stopProcess(mProgram);
    stopProcess(mWindowManager);
    stopProcess(mServer);
}

namespace {

// A command ready to start: the file to run, its arguments and its
// environment, made before the process is, so that nothing in the new
// process needs to allocate. The pointers point into the strings' own
// storage, which a move of the vectors keeps in place and a copy would not.
struct RoadPreparedCommand {
    RoadPreparedCommand() = default;
    RoadPreparedCommand(RoadPreparedCommand&&) = default;
    RoadPreparedCommand(const RoadPreparedCommand&) = delete;
    RoadPreparedCommand& operator=(const RoadPreparedCommand&) = delete;

    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

RoadPreparedCommand prepareRoadCommand(const std::vector<std::string>& command,
                                       const std::vector<std::string>& extraEnvironment, const std::string& display)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    if (!display.empty()) {
        variables["DISPLAY"] = display;
    }
    variables.erase("WAYLAND_DISPLAY");
    for (const std::string& text : extraEnvironment) {
        const size_t equals = text.find('=');
        variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    RoadPreparedCommand prepared;
    for (const auto& [key, value] : variables) {
        prepared.environment.push_back(key + "=" + value);
    }
    for (std::string& text : prepared.environment) {
        prepared.envp.push_back(text.data());
    }
    prepared.envp.push_back(nullptr);
    prepared.arguments = command;
    for (std::string& text : prepared.arguments) {
        prepared.argv.push_back(text.data());
    }
    prepared.argv.push_back(nullptr);
    prepared.program = command.empty() ? std::string() : findProgram(command.front(), variables["PATH"]);
    return prepared;
}

} // namespace

pid_t RoadSession::spawn(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment,
                         int stdoutFd, int deathSignal)
{
    // Everything the child needs is made before the fork: after it the
    // child calls only what is safe in a copy of a threaded process.
    RoadPreparedCommand prepared = prepareRoadCommand(command, extraEnvironment, mDisplay);
    if (prepared.program.empty()) {
        return -1;
    }
    const std::string errorLog = (mFolder / "stderr.log").string();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Each process leads its own group, so that stopping it stops its
        // children too; and it ends with the test's process, also when that
        // is killed and cannot stop it.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, deathSignal);
        if (getppid() != parent) {
            _exit(127);
        }
        const int in = open("/dev/null", O_RDONLY);
        const int out = stdoutFd >= 0 ? stdoutFd : open("/dev/null", O_WRONLY);
        const int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        for (const int fd : {in, out, err}) {
            if (fd > 2) {
                close(fd);
            }
        }
        execve(prepared.program.c_str(), prepared.argv.data(), prepared.envp.data());
        _exit(127);
    }
    if (pid < 0) {
        return -1;
    }
    // Also from this side, so that the group exists before anyone signals it.
    setpgid(pid, pid);
    return pid;
}

pid_t RoadSession::spawnUtility(const std::vector<std::string>& command, int stdoutFd)
{
    // The tools that ask the server something or send it input run hundreds
    // of times a case and end by themselves within the time run() gives
    // them: they are started without copying the test's process (whose
    // screenshots make a fork cost milliseconds each), in a group of their
    // own as the other processes are.
    RoadPreparedCommand prepared = prepareRoadCommand(command, {}, mDisplay);
    if (prepared.program.empty()) {
        return -1;
    }
    const std::string errorLog = (mFolder / "stderr.log").string();
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    const bool ready =
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
        (stdoutFd >= 0 ? posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1)
                       : posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0)) == 0 &&
        posix_spawn_file_actions_addopen(&actions, 2, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600) == 0 &&
        posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP) == 0;
    pid_t pid = -1;
    if (ready && posix_spawn(&pid, prepared.program.c_str(), &actions, &attributes, prepared.argv.data(),
                                   prepared.envp.data()) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

CommandResult RoadSession::run(const std::vector<std::string>& command)
{
    CommandResult result;
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        return result;
    }
    // The child needs the write end without close-on-exec; dup2 in the spawn clears it.
    pid_t pid = spawnUtility(command, output[1]);
    close(output[1]);
    if (pid <= 0) {
        close(output[0]);
        return result;
    }
    bool timedOut = false;
    result.output = readAll(output[0], std::chrono::seconds(15), &timedOut);
    close(output[0]);
    if (timedOut) {
        kill(-pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void RoadSession::stopProcess(pid_t& pid)
{
    if (pid <= 0) {
        return;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(-pid, SIGTERM);
        const auto end = Clock::now() + std::chrono::seconds(3);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > end) {
                kill(-pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            pause(20);
        }
    }
    pid = -1;
}

std::vector<std::string> RoadSession::programEnvironment() const
{
    const std::filesystem::path home = mFolder / "home";
    std::vector<std::string> environment{"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(), "XDG_CACHE_HOME=" + (home / ".cache").string(),
            "XDG_RUNTIME_DIR=" + (mFolder / "run").string(), "TMPDIR=" + (mFolder / "tmp").string(),
            "OLVARO_WEB_HOST=http://127.0.0.1:9", "NO_AT_BRIDGE=1", "GDK_BACKEND=x11", "LIBGL_ALWAYS_SOFTWARE=1", "GTK_A11Y=none"};
    if (!mProgramDataFolder.empty()) {
        environment.push_back("OLVARO_DATA_DIR=" + mProgramDataFolder.string());
    }
    environment.insert(environment.end(), mProgramVariables.begin(), mProgramVariables.end());
    return environment;
}

pid_t RoadSession::spawnProgram(const std::vector<std::string>& arguments)
{
    if (!mReady) {
        return -1;
    }
    std::error_code error;
    std::filesystem::create_directories(mFolder / "run", error);
    std::filesystem::permissions(mFolder / "run", std::filesystem::perms::owner_all, error);
    std::vector<std::string> command{OLVARO_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const int logFd = open((mFolder / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t pid = spawn(command, programEnvironment(), logFd);
    if (logFd >= 0) {
        close(logFd);
    }
    return pid;
}

bool RoadSession::registerProgram()
{
    if (mRegistered) {
        return true;
    }
    // The file types are registered as after the user's first start, so
    // that the program does not ask for them at every start of a session.
    pid_t pid = spawnProgram({"--reg"});
    const auto status = waitForExit(pid, std::chrono::seconds(20));
    mRegistered = status.has_value();
    return mRegistered;
}

bool RoadSession::startProgram(const std::vector<std::string>& arguments, bool registerTypes)
{
    if (!mReady || mProgram > 0) {
        return false;
    }
    // The program's windows do not open under the pointer, which the test
    // moves itself.
    moveOffWindow();
    if (registerTypes) {
        registerProgram();
    }
    mProgram = spawnProgram(arguments);
    if (mProgram <= 0) {
        return false;
    }
    const bool withFile = std::any_of(arguments.begin(), arguments.end(),
                                      [](const std::string& argument) { return argument.rfind("-", 0) != 0; });
    if (mCloseStartupOptions && !withFile) {
        closeStartupOptions();
    }
    return true;
}

bool RoadSession::closeStartupOptions(std::chrono::milliseconds wait)
{
    std::optional<std::string> screen;
    const auto until = Clock::now() + wait;
    while (!screen && Clock::now() < until) {
        screen = waitForWindow("^Startup Options$", std::chrono::milliseconds(500));
        if (!screen && waitForWindow("^(Warning|Error|Information|Auto Save Recovery)$", std::chrono::milliseconds(1))) {
            return false;
        }
    }
    if (!screen) {
        return false;
    }
    xdotool({"windowactivate", "--sync", *screen});
    xdotool({"key", "Escape"});
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        const std::vector<std::string> names = visibleWindowNames();
        if (std::find(names.begin(), names.end(), "Startup Options") == names.end()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

pid_t RoadSession::startSecondProgram(const std::vector<std::string>& arguments)
{
    registerProgram();
    return spawnProgram(arguments);
}

std::optional<int> RoadSession::waitForExit(pid_t& pid, std::chrono::milliseconds timeout)
{
    if (pid <= 0) {
        return std::nullopt;
    }
    const auto end = Clock::now() + timeout;
    int status = 0;
    while (Clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        pause(20);
    }
    return std::nullopt;
}

bool RoadSession::programRunning()
{
    if (mProgram <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(mProgram, &status, WNOHANG) == mProgram) {
        mProgram = -1;
        return false;
    }
    return true;
}

void RoadSession::stopProgram()
{
    stopProcess(mProgram);
}

std::vector<pid_t> RoadSession::processes() const
{
    std::vector<pid_t> held;
    for (const pid_t pid : {mServer, mWindowManager, mProgram}) {
        if (pid > 0) {
            held.push_back(pid);
        }
    }
    return held;
}

pid_t RoadSession::startClient(const std::vector<std::string>& command)
{
    return mReady ? spawn(command, {}, -1) : -1;
}

void RoadSession::stopClient(pid_t& pid)
{
    stopProcess(pid);
}

std::optional<int> RoadSession::waitForProgramExit(std::chrono::milliseconds timeout)
{
    return waitForExit(mProgram, timeout);
}

bool RoadSession::waitForName(const std::string& windowId, const std::string& name, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if (windowName(windowId) == name) {
            return true;
        }
        pause(50);
    }
    return false;
}

std::string RoadSession::waitForNameHolding(const std::string& windowId, const std::string& text,
                                            std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    std::string name = windowName(windowId);
    while (name.find(text) == std::string::npos && Clock::now() < end) {
        pause(50);
        name = windowName(windowId);
    }
    return name;
}

CommandResult RoadSession::xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const bool pointing =
        !arguments.empty() && (arguments.front().rfind("mouse", 0) == 0 || arguments.front() == "click");
    CommandResult result = run(command);
    if (pointing) {
        mLastPointerInput = Clock::now();
    }
    return result;
}

std::optional<std::string> RoadSession::waitForWindow(const std::string& namePattern,
                                                      std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    do {
        const CommandResult found = xdotool({"search", "--onlyvisible", "--name", namePattern});
        std::istringstream lines(found.output);
        std::string id;
        if (found.status == 0 && std::getline(lines, id) && !id.empty()) {
            return id;
        }
        pause(50);
    } while (Clock::now() < end);
    return std::nullopt;
}

std::string RoadSession::windowName(const std::string& windowId)
{
    CommandResult named = xdotool({"getwindowname", windowId});
    if (named.status != 0) {
        return {};
    }
    while (!named.output.empty() && named.output.back() == '\n') {
        named.output.pop_back();
    }
    return named.output;
}

std::vector<std::string> RoadSession::visibleWindowNames()
{
    std::vector<std::string> names;
    const CommandResult found = xdotool({"search", "--onlyvisible", "--name", "."});
    std::istringstream lines(found.output);
    std::string id;
    while (std::getline(lines, id)) {
        if (!id.empty()) {
            names.push_back(windowName(id));
        }
    }
    return names;
}

std::vector<std::string> RoadSession::stackingOrder()
{
    std::vector<std::string> ids;
    const CommandResult listed = run({"xprop", "-display", mDisplay, "-root", "_NET_CLIENT_LIST_STACKING"});
    if (listed.status != 0) {
        return ids;
    }
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400007, 0x600003"
    const size_t hash = listed.output.find('#');
    std::istringstream words(hash == std::string::npos ? std::string() : listed.output.substr(hash + 1));
    std::string word;
    while (words >> word) {
        while (!word.empty() && word.back() == ',') {
            word.pop_back();
        }
        try {
            ids.push_back(std::to_string(std::stoul(word, nullptr, 16)));
        } catch (...) {
        }
    }
    return ids;
}

std::string RoadSession::activeWindow()
{
    CommandResult active = xdotool({"getactivewindow"});
    while (!active.output.empty() && active.output.back() == '\n') {
        active.output.pop_back();
    }
    return active.status == 0 ? active.output : std::string();
}

void RoadSession::keys(const std::vector<std::string>& sequence)
{
    for (const std::string& key : sequence) {
        if (!fakeKey(key)) {
            xdotool({"key", "--clearmodifiers", key});
        }
        pause(60);
    }
}

void RoadSession::typeText(const std::string& text)
{
    xdotool({"type", "--delay", "20", text});
}

void RoadSession::moveMouse(int x, int y)
{
    if (!fakeMotion(x, y)) {
        xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    }
}

void RoadSession::clickButton(int button)
{
    if (!fakeButton(button, true)) {
        xdotool({"click", std::to_string(button)});
        return;
    }
    // xdotool holds a click's button this long before it lets go.
    pause(12);
    fakeButton(button, false);
}

void RoadSession::moveOffWindow()
{
    // The status bar of the full-screen frame.
    moveMouse(640, 1009);
    pause(40);
}

void RoadSession::click(int x, int y, int button)
{
    moveMouse(x, y);
    pause(40);
    clickButton(button);
    mLastButtonUp = Clock::now();
    pause(60);
    moveOffWindow();
}

void RoadSession::drag(int fromX, int fromY, int toX, int toY, int steps)
{
    moveMouse(fromX, fromY);
    pause(40);
    if (!fakeButton(1, true)) {
        xdotool({"mousedown", "1"});
    }
    pause(40);
    for (int i = 1; i <= steps; ++i) {
        moveMouse(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        pause(25);
    }
    pause(40);
    if (!fakeButton(1, false)) {
        xdotool({"mouseup", "1"});
    }
    mLastButtonUp = Clock::now();
    pause(60);
    moveOffWindow();
}

std::optional<std::string> RoadSession::startAndActivate()
{
    if (!startProgram()) {
        return std::nullopt;
    }
    const std::optional<std::string> frame = waitForWindow("^Olvaro 9\\.0", std::chrono::seconds(30));
    if (!frame) {
        return std::nullopt;
    }
    settle();
    xdotool({"windowactivate", "--sync", *frame});
    return frame;
}

void RoadSession::chooseMenu(const std::vector<std::string>& keys)
{
    // Whether a key of this walk has shown on the screen yet.
    bool shown = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The first key of a menu walk (a menu opens) and its last (the
        // menus close) show on the screen: a program still busy after its
        // start (a cold disk, a loaded machine) is given time to show them
        // before the screen counts as settled, so that the next key does not
        // go to the wrong window. Once a key has shown, the program takes
        // the walk's keys, and takes them in the order they were sent; a key
        // between that only moves the highlight inside an open menu may show
        // nothing (it is already on the item, or the menu's pixels are not
        // in the screen's picture), and is given a short while only.
        const bool inside = shown && i + 1 < keys.size();
        std::vector<unsigned char> before;
        const bool seen = compareScreen(before) != ScreenSeen::Failed;
        this->keys({keys[i]});
        if (seen) {
            const auto wait = inside ? std::chrono::milliseconds(500) : std::chrono::milliseconds(8000);
            shown = waitForScreenChange(before, wait) || shown;
        }
        settle(i + 1 < keys.size() ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(3000));
    }
}

std::optional<RoadSession::DrawnLine> RoadSession::dragAcrossMiddle()
{
    std::optional<Screenshot> before = screenshot();
    if (!before) {
        return std::nullopt;
    }
    const int fromX = before->width / 2 - 100;
    const int fromY = before->height / 2;
    drag(fromX, fromY, fromX + 200, fromY + 60);
    settle();
    std::optional<Screenshot> drawn = screenshot();
    if (!drawn) {
        return std::nullopt;
    }
    drawn->savePng(mFolder / "drawn.png");
    return DrawnLine{std::move(*before), std::move(*drawn)};
}

void RoadSession::press(int x, int y, int button)
{
    moveMouse(x, y);
    pause(40);
    if (!fakeButton(button, true)) {
        xdotool({"mousedown", std::to_string(button)});
    }
    pause(40);
}

void RoadSession::moveHeld(int fromX, int fromY, int toX, int toY, int steps)
{
    for (int i = 1; i <= steps; ++i) {
        moveMouse(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        pause(25);
    }
    pause(40);
}

void RoadSession::release(int button)
{
    if (!fakeButton(button, false)) {
        xdotool({"mouseup", std::to_string(button)});
    }
    mLastButtonUp = Clock::now();
    pause(60);
    moveOffWindow();
}

void RoadSession::waitPastDoubleClick()
{
    // GTK's double-click time is 400 ms; twice that leaves room for a
    // program that reads its events late on a busy machine.
    constexpr auto doubleClick = std::chrono::milliseconds(800);
    const auto since = Clock::now() - mLastButtonUp;
    if (since < doubleClick) {
        std::this_thread::sleep_for(doubleClick - since);
    }
}

void RoadSession::wheel(int x, int y, bool up, int clicks)
{
    moveMouse(x, y);
    pause(40);
    for (int i = 0; i < clicks; ++i) {
        clickButton(up ? 4 : 5);
        pause(60);
    }
    moveOffWindow();
}

namespace {

// Requests about windows that went away meanwhile fail; the default handler
// would end the test's process for that.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// A connection to the session's server for one screenshot, with its errors
// ignored while it is open.
class XConnection {
public:
    explicit XConnection(const std::string& display)
        : mPrevious(XSetErrorHandler(ignoreXError)), mDisplay(XOpenDisplay(display.c_str()))
    {
    }
    ~XConnection()
    {
        if (mDisplay != nullptr) {
            XCloseDisplay(mDisplay);
        }
        XSetErrorHandler(mPrevious);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* get() const { return mDisplay; }

private:
    XErrorHandler mPrevious;
    Display* mDisplay;
};

int lowestBit(unsigned long mask)
{
    int shift = 0;
    while (shift < 32 && ((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    return shift;
}

// The pixels of an image as 0xRRGGBB values.
Screenshot toScreenshot(XImage* image, int width, int height);

// The whole screen's picture through memory shared with the server: the
// settle loops take several a second, and five megabytes through the socket
// each time cost the server and the test more than the program they watch.
// The segment is made once and kept for the test's process (marked for
// removal at once, so it goes with the process however that ends); each
// connection attaches it for its one picture. False when the server offers
// no shared memory or it cannot be set up: the picture is then asked for
// the usual way.
struct SharedSegment {
    int id = -1;
    char* address = nullptr;
    size_t size = 0;
};

SharedSegment& sharedSegment(size_t size)
{
    static SharedSegment segment;
    if (segment.address != nullptr && segment.size >= size) {
        return segment;
    }
    if (segment.address != nullptr) {
        shmdt(segment.address);
        segment = SharedSegment{};
    }
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
        return segment;
    }
    void* address = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);
    if (address != reinterpret_cast<void*>(-1)) {
        segment.id = id;
        segment.address = static_cast<char*>(address);
        segment.size = size;
    }
    return segment;
}

std::optional<Screenshot> grabShared(Display* x, Window root, int width, int height)
{
    if (!XShmQueryExtension(x)) {
        return std::nullopt;
    }
    const int screen = DefaultScreen(x);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(x, DefaultVisual(x, screen), static_cast<unsigned>(DefaultDepth(x, screen)),
                                    ZPixmap, nullptr, &info, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (image == nullptr) {
        return std::nullopt;
    }
    const SharedSegment& segment = sharedSegment(static_cast<size_t>(image->bytes_per_line) * height);
    std::optional<Screenshot> shot;
    if (segment.address != nullptr) {
        info.shmid = segment.id;
        info.shmaddr = segment.address;
        info.readOnly = False;
        image->data = segment.address;
        if (XShmAttach(x, &info)) {
            if (XShmGetImage(x, root, image, 0, 0, AllPlanes)) {
                shot = toScreenshot(image, width, height);
            }
            XShmDetach(x, &info);
            XSync(x, False);
        }
    }
    // The data is the shared segment's, not the image's to free.
    image->data = nullptr;
    XDestroyImage(image);
    return shot;
}

// The window's picture; nullopt when the server cannot give it.
std::optional<Screenshot> grab(Display* x, Window window, int width, int height)
{
    if (window == DefaultRootWindow(x)) {
        if (std::optional<Screenshot> shot = grabShared(x, window, width, height)) {
            return shot;
        }
    }
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    Screenshot shot = toScreenshot(image, width, height);
    XDestroyImage(image);
    return shot;
}

Screenshot toScreenshot(XImage* image, int width, int height)
{
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    int shifts[3];
    unsigned long maxima[3];
    for (int i = 0; i < 3; ++i) {
        shifts[i] = lowestBit(masks[i]);
        maxima[i] = shifts[i] < 32 ? masks[i] >> shifts[i] : 0;
    }
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The usual true-colour screen: 32-bit pixels in this machine's byte
    // order with eight bits a colour are copied a row at a time; the settle
    // loops grab the whole screen several times a second.
    const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (image->bits_per_pixel == 32 && masks[0] == 0xff0000 && masks[1] == 0xff00 && masks[2] == 0xff &&
        image->byte_order == (littleEndian ? LSBFirst : MSBFirst)) {
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
            uint32_t* out = shot.pixels.data() + static_cast<size_t>(y) * width;
            for (int xx = 0; xx < width; ++xx) {
                out[xx] = row[xx] & 0xffffffu;
            }
        }
        return shot;
    }
    for (int y = 0; y < height; ++y) {
        for (int xx = 0; xx < width; ++xx) {
            const unsigned long pixel = XGetPixel(image, xx, y);
            uint32_t rgb = 0;
            for (int i = 0; i < 3; ++i) {
                const unsigned long value = maxima[i] == 0 ? 0 : (pixel & masks[i]) >> shifts[i];
                rgb = (rgb << 8) | static_cast<uint32_t>(maxima[i] == 255 || maxima[i] == 0 ? value : value * 255 / maxima[i]);
            }
            shot.pixels[static_cast<size_t>(y) * width + xx] = rgb;
        }
    }
    return shot;
}

struct Placed {
    Window window;
    int x;
    int y;
    int width;
    int height;
};

// The named, viewable windows below the window smaller than the limits, in
// stacking order from the bottom.
void collectNamedWindows(Display* x, Window root, Window parent, int maxWidth, int maxHeight,
                         std::vector<Placed>& found)
{
    Window rootReturn = 0;
    Window parentReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, parent, &rootReturn, &parentReturn, &children, &count) == 0) {
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x, children[i], &attributes) == 0 || attributes.map_state != IsViewable) {
            continue;
        }
        char* name = nullptr;
        const bool named = XFetchName(x, children[i], &name) != 0 && name != nullptr && name[0] != '\0';
        if (name != nullptr) {
            XFree(name);
        }
        int absoluteX = 0;
        int absoluteY = 0;
        Window ignored = 0;
        if (named && attributes.width > 1 && attributes.height > 1 && attributes.width < maxWidth &&
            attributes.height < maxHeight &&
            XTranslateCoordinates(x, children[i], root, 0, 0, &absoluteX, &absoluteY, &ignored) != 0) {
            found.push_back({children[i], absoluteX, absoluteY, attributes.width, attributes.height});
        }
        collectNamedWindows(x, root, children[i], maxWidth, maxHeight, found);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

// The client windows as the window manager stacks them, bottom first
// (empty when it does not say).
std::vector<Window> clientStacking(Display* x, Window root)
{
    std::vector<Window> stacking;
    const Atom property = XInternAtom(x, "_NET_CLIENT_LIST_STACKING", True);
    if (property == None) {
        return stacking;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, root, property, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && type == XA_WINDOW && format == 32) {
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        stacking.assign(windows, windows + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return stacking;
}

// The level of the client a window lies in, in the stacking (bottom 0), or
// -1 when it lies in none of them.
int stackingLevel(Display* x, Window root, const std::vector<Window>& stacking, Window window)
{
    for (int depth = 0; depth < 64 && window != 0 && window != root; ++depth) {
        const auto at = std::find(stacking.begin(), stacking.end(), window);
        if (at != stacking.end()) {
            return static_cast<int>(at - stacking.begin());
        }
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, window, &rootReturn, &parent, &children, &count) == 0) {
            break;
        }
        if (children != nullptr) {
            XFree(children);
        }
        window = parent;
    }
    return -1;
}

// A client window shown on the screen, with its place in the stacking.
struct StackedClient {
    int level;
    Placed place;
};

// The viewable clients, bottom first.
std::vector<StackedClient> stackedClients(Display* x, Window root, const std::vector<Window>& stacking)
{
    std::vector<StackedClient> clients;
    for (size_t i = 0; i < stacking.size(); ++i) {
        XWindowAttributes attributes;
        int absoluteX = 0;
        int absoluteY = 0;
        Window ignored = 0;
        if (XGetWindowAttributes(x, stacking[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            XTranslateCoordinates(x, stacking[i], root, 0, 0, &absoluteX, &absoluteY, &ignored) != 0) {
            // With the frame the window manager draws round it.
            long extents[4] = {0, 0, 0, 0};
            const Atom frame = XInternAtom(x, "_NET_FRAME_EXTENTS", True);
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (frame != None &&
                XGetWindowProperty(x, stacking[i], frame, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                                   &data) == Success &&
                data != nullptr && type == XA_CARDINAL && format == 32 && count == 4) {
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                for (int k = 0; k < 4; ++k) {
                    extents[k] = static_cast<long>(values[k]);
                }
            }
            if (data != nullptr) {
                XFree(data);
            }
            clients.push_back({static_cast<int>(i),
                               {stacking[i], absoluteX - static_cast<int>(extents[0]),
                                absoluteY - static_cast<int>(extents[2]),
                                attributes.width + static_cast<int>(extents[0] + extents[1]),
                                attributes.height + static_cast<int>(extents[2] + extents[3])}});
        }
    }
    return clients;
}

} // namespace

// The whole screen through a shared memory segment that stays attached to
// the server: the settle loops look at the screen ten times a second, and a
// segment attached for each look costs the server the mapping of every page.
struct RoadSession::ScreenWatch {
    Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    size_t size = 0;

    explicit ScreenWatch(const std::string& name)
    {
        const XErrorHandler previous = XSetErrorHandler(ignoreXError);
        display = XOpenDisplay(name.c_str());
        if (display != nullptr && XShmQueryExtension(display)) {
            const int screen = DefaultScreen(display);
            image = XShmCreateImage(display, DefaultVisual(display, screen),
                                    static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr, &segment,
                                    static_cast<unsigned>(DisplayWidth(display, screen)),
                                    static_cast<unsigned>(DisplayHeight(display, screen)));
        }
        if (image != nullptr) {
            size = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
            segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
            if (segment.shmid >= 0) {
                void* address = shmat(segment.shmid, nullptr, 0);
                if (address != reinterpret_cast<void*>(-1)) {
                    segment.shmaddr = static_cast<char*>(address);
                    segment.readOnly = False;
                    image->data = segment.shmaddr;
                    attached = XShmAttach(display, &segment) != 0;
                    XSync(display, False);
                }
                // Gone with the last detach, also when the test ends early.
                shmctl(segment.shmid, IPC_RMID, nullptr);
            }
        }
        XSetErrorHandler(previous);
    }
    ~ScreenWatch()
    {
        const XErrorHandler previous = XSetErrorHandler(ignoreXError);
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (image != nullptr) {
            // The data is the segment's, not the image's to free.
            image->data = nullptr;
            XDestroyImage(image);
        }
        if (segment.shmaddr != nullptr) {
            shmdt(segment.shmaddr);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        XSetErrorHandler(previous);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // The screen's bytes, nullptr when the server gave none.
    const unsigned char* look()
    {
        if (!attached) {
            return nullptr;
        }
        const XErrorHandler previous = XSetErrorHandler(ignoreXError);
        const bool got = XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes) != 0;
        XSetErrorHandler(previous);
        return got ? reinterpret_cast<const unsigned char*>(segment.shmaddr) : nullptr;
    }
};

RoadSession::ScreenWatch* RoadSession::watch()
{
    if (!mWatch && !mDisplay.empty()) {
        mWatch = std::make_unique<ScreenWatch>(mDisplay);
    }
    return mWatch.get();
}

struct RoadSession::PointerInput {
    Display* display = nullptr;

    explicit PointerInput(const std::string& name)
    {
        const XErrorHandler previous = XSetErrorHandler(ignoreXError);
        display = XOpenDisplay(name.c_str());
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        if (display != nullptr && !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
            XCloseDisplay(display);
            display = nullptr;
        }
        XSetErrorHandler(previous);
    }
    ~PointerInput()
    {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // Waits until the server has taken what was sent, so that input sent
    // after it (a key through xdotool) comes after it; false when the
    // connection failed.
    bool taken() const
    {
        const XErrorHandler previous = XSetErrorHandler(ignoreXError);
        const bool synced = XSync(display, False) != 0;
        XSetErrorHandler(previous);
        return synced;
    }
};

RoadSession::PointerInput* RoadSession::pointer()
{
    if (!mPointerTried && !mDisplay.empty()) {
        mPointerTried = true;
        auto input = std::make_unique<PointerInput>(mDisplay);
        if (input->display != nullptr) {
            mPointer = std::move(input);
        }
    }
    return mPointer.get();
}

bool RoadSession::fakeMotion(int x, int y)
{
    mLastPointerInput = Clock::now();
    PointerInput* input = pointer();
    return input != nullptr &&
           XTestFakeMotionEvent(input->display, DefaultScreen(input->display), x, y, CurrentTime) != 0 &&
           input->taken();
}

bool RoadSession::fakeButton(int button, bool down)
{
    mLastPointerInput = Clock::now();
    PointerInput* input = pointer();
    return input != nullptr &&
           XTestFakeButtonEvent(input->display, static_cast<unsigned>(button), down ? True : False, CurrentTime) !=
               0 &&
           input->taken();
}

bool RoadSession::fakeKey(const std::string& combination)
{
    PointerInput* input = pointer();
    if (input == nullptr || combination.empty()) {
        return false;
    }
    Display* x = input->display;
    // A key held down already (a test's own keydown) is xdotool's to clear
    // and put back around the combination.
    char held[32] = {};
    XQueryKeymap(x, held);
    if (std::any_of(std::begin(held), std::end(held), [](char bits) { return bits != 0; })) {
        return false;
    }
    // "ctrl+shift+z": the modifiers, then the key, each an X key name.
    std::vector<KeyCode> codes;
    bool shifted = false;
    size_t from = 0;
    while (from <= combination.size()) {
        const size_t plus = combination.find('+', from);
        std::string name = combination.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        from = plus == std::string::npos ? combination.size() + 1 : plus + 1;
        const bool last = from > combination.size();
        if (!last) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower == "ctrl" || lower == "control") {
                name = "Control_L";
            } else if (lower == "alt") {
                name = "Alt_L";
            } else if (lower == "shift") {
                name = "Shift_L";
            } else if (lower == "super") {
                name = "Super_L";
            }
        }
        const KeySym symbol = XStringToKeysym(name.c_str());
        if (symbol == NoSymbol) {
            return false;
        }
        const KeyCode code = XKeysymToKeycode(x, symbol);
        if (code == 0) {
            return false;
        }
        // A sign reached only with Shift (a capital letter) is typed with it,
        // as xdotool types it; one on a level further up is left to xdotool.
        if (XkbKeycodeToKeysym(x, code, 0, 0) != symbol) {
            if (!last || XkbKeycodeToKeysym(x, code, 0, 1) != symbol) {
                return false;
            }
            shifted = true;
        }
        codes.push_back(code);
    }
    if (shifted) {
        const KeyCode shift = XKeysymToKeycode(x, XK_Shift_L);
        if (shift == 0) {
            return false;
        }
        codes.insert(codes.end() - 1, shift);
    }
    // Once pressed, the combination counts as sent: sent again through
    // xdotool it could reach the program twice.
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(x, code, True, CurrentTime);
    }
    input->taken();
    // xdotool leaves this long between the presses and the releases.
    pause(6);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(x, *code, False, CurrentTime);
    }
    input->taken();
    return true;
}

std::optional<Screenshot> RoadSession::screenshot()
{
    if (watch() != nullptr && mWatch->look() != nullptr) {
        return toScreenshot(mWatch->image, mWatch->image->width, mWatch->image->height);
    }
    const XConnection connection(mDisplay);
    Display* x = connection.get();
    if (x == nullptr) {
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(x);
    return grab(x, root, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));
}

bool RoadSession::coverFor(const std::vector<Box>& boxes, std::chrono::milliseconds shown)
{
    const XConnection connection(mDisplay);
    Display* x = connection.get();
    if (x == nullptr || boxes.empty()) {
        return false;
    }
    XSetWindowAttributes attributes{};
    // Not managed by the window manager: it takes no focus and no pointer
    // grab away from the program.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(x, DefaultScreen(x));
    std::vector<Window> covers;
    for (const Box& box : boxes) {
        if (box.empty()) {
            continue;
        }
        covers.push_back(XCreateWindow(x, DefaultRootWindow(x), box.left, box.top,
                                       static_cast<unsigned>(box.right - box.left + 1),
                                       static_cast<unsigned>(box.bottom - box.top + 1), 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes));
        XMapRaised(x, covers.back());
    }
    XSync(x, False);
    pause(static_cast<int>(shown.count()));
    for (const Window cover : covers) {
        XDestroyWindow(x, cover);
    }
    XSync(x, False);
    return !covers.empty();
}

std::optional<Screenshot> RoadSession::screenshotWhen(const std::function<bool(const Screenshot&)>& check,
                                                        std::chrono::milliseconds atMost)
{
    const auto end = Clock::now() + atMost;
    std::optional<Screenshot> last = screenshot();
    while (!(last && check(*last)) && Clock::now() < end) {
        pause(100);
        last = screenshot();
    }
    return last;
}

std::optional<Screenshot> RoadSession::screenshotWithMenus()
{
    const XConnection connection(mDisplay);
    Display* x = connection.get();
    if (x == nullptr) {
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(x);
    std::optional<Screenshot> screen = grab(x, root, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));
    if (!screen) {
        return screen;
    }
    // Dialogs over the frame come out black as well: every named visible
    // window smaller than the screen is taken on its own too, before the menus.
    std::vector<Placed> parts;
    collectNamedWindows(x, root, root, screen->width * 9 / 10, screen->height * 9 / 10, parts);
    // A window's own picture is black where another window covers it: those
    // pixels are left as the screen shows them.
    const std::vector<Window> stacking = clientStacking(x, root);
    const std::vector<StackedClient> clients = stackedClients(x, root, stacking);
    std::vector<int> levels;
    for (const Placed& part : parts) {
        levels.push_back(stackingLevel(x, root, stacking, part.window));
    }
    const size_t namedParts = parts.size();
    // The menus: the viewable windows on the root that the window manager
    // leaves alone, from the bottom of the stack up.
    Window rootReturn = 0;
    Window parentReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, root, &rootReturn, &parentReturn, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                attributes.override_redirect && attributes.width > 1 && attributes.height > 1) {
                parts.push_back({children[i], attributes.x + attributes.border_width,
                                 attributes.y + attributes.border_width, attributes.width, attributes.height});
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    for (size_t index = 0; index < parts.size(); ++index) {
        const Placed& part = parts[index];
        const std::optional<Screenshot> picture = grab(x, part.window, part.width, part.height);
        if (!picture) {
            continue;
        }
        std::vector<Placed> over;
        if (index < namedParts && levels[index] >= 0) {
            for (const StackedClient& client : clients) {
                if (client.level > levels[index]) {
                    over.push_back(client.place);
                }
            }
        }
        const auto covered = [&](int sx, int sy) {
            return std::any_of(over.begin(), over.end(), [&](const Placed& o) {
                return sx >= o.x && sy >= o.y && sx < o.x + o.width && sy < o.y + o.height;
            });
        };
        for (int y = 0; y < picture->height; ++y) {
            for (int xx = 0; xx < picture->width; ++xx) {
                if (screen->contains(part.x + xx, part.y + y) && !covered(part.x + xx, part.y + y)) {
                    screen->pixels[static_cast<size_t>(part.y + y) * screen->width + part.x + xx] = picture->at(xx, y);
                }
            }
        }
    }
    return screen;
}

namespace {

// What the kernel says of a process: the processor time it has used (user
// and system, in clock ticks, summed over its threads) and whether its main
// thread is running or waiting to run.
struct ProcessActivity {
    long long ticks = 0;
    bool runnable = false;
};

std::optional<ProcessActivity> processActivity(pid_t pid)
{
    if (pid <= 0) {
        return std::nullopt;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    // The command name in brackets may hold spaces: the fields follow its
    // closing bracket (state, then ten more, then user and system time).
    const size_t named = line.rfind(')');
    if (named == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(named + 1));
    std::string state;
    std::string skipped;
    long long user = 0;
    long long system = 0;
    fields >> state;
    for (int i = 0; i < 10; ++i) {
        fields >> skipped;
    }
    fields >> user >> system;
    if (!fields || state.empty()) {
        return std::nullopt;
    }
    return ProcessActivity{user + system, state == "R"};
}

} // namespace

bool RoadSession::serverRunnable() const
{
    const std::optional<ProcessActivity> server = processActivity(mServer);
    return server && server->runnable;
}

void RoadSession::settle(std::chrono::milliseconds atMost)
{
    // The program takes a while to receive what was sent and to paint it.
    // While it runs, its processor time grows: the program has settled once
    // the screen has stayed the same and neither the program nor the window
    // manager (which places and maps the windows the program opens) has
    // used processor time for a while, and neither they nor the X server
    // are waiting to run. The screen and the processes are looked at often,
    // so that a program that is done is seen soon after. Without a program
    // to watch (not started, or gone) only the screen tells, and it must
    // stay the same for a good part of a second, long enough to cover a
    // busy machine that holds the program back.
    constexpr auto watchedQuiet = std::chrono::milliseconds(200);
    constexpr auto screenQuiet = std::chrono::milliseconds(600);
    // The toolkit acts on its own a while after the pointer comes to rest
    // (a submenu opens under it after about a quarter of a second) while
    // the program shows no sign of it: after pointer input the settle
    // lasts at least this long from it.
    constexpr auto afterPointer = std::chrono::milliseconds(320);
    const auto end = Clock::now() + atMost;
    std::vector<unsigned char> screen;
    bool seen = compareScreen(screen) != ScreenSeen::Failed;
    std::optional<ProcessActivity> activity = processActivity(mProgram);
    std::optional<ProcessActivity> manager = processActivity(mWindowManager);
    auto sameSince = Clock::now();
    const auto ran = [](const std::optional<ProcessActivity>& before, const std::optional<ProcessActivity>& now) {
        return before.has_value() != now.has_value() || (now && now->ticks != before->ticks);
    };
    while (Clock::now() < end) {
        pause(50);
        // Before the screen's picture is taken, which keeps the server busy a moment.
        const bool serverBusy = serverRunnable();
        const ScreenSeen now = compareScreen(screen);
        const std::optional<ProcessActivity> program = processActivity(mProgram);
        const std::optional<ProcessActivity> placing = processActivity(mWindowManager);
        const bool busy = ran(activity, program) || ran(manager, placing);
        if (!seen || now != ScreenSeen::Same || busy) {
            sameSince = Clock::now();
        } else if (Clock::now() - sameSince >= (program ? watchedQuiet : screenQuiet) &&
                   Clock::now() - mLastPointerInput >= afterPointer && !(program && program->runnable) &&
                   !(placing && placing->runnable) && !serverBusy) {
            return;
        }
        seen = now != ScreenSeen::Failed;
        activity = program;
        manager = placing;
    }
}

RoadSession::ScreenSeen RoadSession::compareScreen(std::vector<unsigned char>& kept)
{
    const unsigned char* bytes = watch() != nullptr ? mWatch->look() : nullptr;
    if (bytes == nullptr) {
        return ScreenSeen::Failed;
    }
    if (kept.size() == mWatch->size && std::memcmp(kept.data(), bytes, kept.size()) == 0) {
        return ScreenSeen::Same;
    }
    kept.assign(bytes, bytes + mWatch->size);
    return ScreenSeen::Changed;
}

bool RoadSession::waitForScreenChange(const std::vector<unsigned char>& from, std::chrono::milliseconds atMost)
{
    const auto end = Clock::now() + atMost;
    std::vector<unsigned char> now = from;
    for (;;) {
        const ScreenSeen seen = compareScreen(now);
        if (seen != ScreenSeen::Same) {
            return seen == ScreenSeen::Changed;
        }
        if (Clock::now() >= end) {
            return false;
        }
        pause(25);
    }
}

} // namespace road
