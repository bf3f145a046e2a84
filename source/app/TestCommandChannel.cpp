#include "app/TestCommandChannel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <utility>

#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "app/MenuMgr.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "document/Document.h"
#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kChannelVariable = "OLVARO_TEST_CHANNEL";
constexpr size_t kLongestRequest = 256;

// Commands still inside their handlers (a dialog they opened is still up).
int gCommandsRunning = 0;
// The command accepted and not started yet.
std::optional<TestChannelCommand> gWaiting;

void describeMenu(wxMenu* menu, const std::string& path, const char* where, std::ostringstream& out)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item == nullptr || item->IsSeparator()) {
            continue;
        }
        const std::string label = item->GetItemLabelText().utf8_string();
        if (wxMenu* sub = item->GetSubMenu()) {
            describeMenu(sub, path + label + " > ", where, out);
            continue;
        }
        out << where << ' ' << item->GetId() << ' ' << (item->IsEnabled() ? 1 : 0) << ' '
            << (item->IsCheckable() ? 1 : 0) << ' ' << path << label << '\n';
    }
}

// Writes the whole answer next to its final name and renames it into place,
// so that the test never reads half of one.
bool writeAnswer(const std::string& folder, const std::string& text)
{
    const std::string temporary = folder + "/answer.part";
    const std::string final = folder + "/answer";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), final.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Reads the pending request, if any, and takes it (removes its file) when
// the channel answers it now; false when none is taken. A request left is
// read again at the next poll.
bool takeRequest(const std::string& folder, std::string& request)
{
    const std::string path = folder + "/request";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[kLongestRequest + 1];
    const ssize_t n = ::read(fd, buffer, kLongestRequest);
    ::close(fd);
    if (n <= 0) {
        ::unlink(path.c_str());
        return false;
    }
    request.assign(buffer, static_cast<size_t>(n));
    if (const size_t end = request.find('\n'); end != std::string::npos) {
        request.resize(end);
    }
    if (!testChannelTakesRequestNow(request)) {
        return false;
    }
    ::unlink(path.c_str());
    return true;
}

// Whether the program is inside a yield: a loop of the toolkit's that lets
// only some kinds of event through (the clipboard waiting for its owner's
// answer lets through the clipboard's alone) and holds every key and click
// back until it ends.
bool insideYield()
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop != nullptr && loop->IsYielding();
}

// The window the menus serve now: its view's type and kind ("Floor Plan",
// "Full Overview", "Materials", "Layout" ...), its title and whether the
// keyboard's focus is in it; "none" without a window.
std::string describeActiveWindow()
{
    mdiWindow* active = getActiveChildWindow();
    TovelView* view = active != nullptr ? active->getViewPtr() : nullptr;
    if (view == nullptr) {
        return "window 0 none\n";
    }
    const Document* document = view->getDocument();
    const std::string kind = view->getViewType() == 1 && document != nullptr && document->isLayout()
                                 ? std::string("Layout")
                                 : view->getViewKindName();
    std::string title;
    // Where the keyboard goes: into the window in front, elsewhere or nowhere.
    std::string focus = "none";
    if (const wxMDIChildFrame* frame = active->getNativeFrame()) {
        title = frame->GetTitle().utf8_string();
        if (const wxWindow* focused = wxWindow::FindFocus()) {
            focus = "elsewhere";
            for (const wxWindow* parent = focused; parent != nullptr; parent = parent->GetParent()) {
                if (parent == frame) {
                    focus = "front";
                    break;
                }
            }
        }
    }
    return "window " + std::to_string(view->getViewType()) + ' ' + kind + '\t' + title + '\t' + focus + '\n';
}

class CommandChannel {
public:
    explicit CommandChannel(std::string folder) : mFolder(std::move(folder))
    {
        mPoll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        mRun.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { run(); });
        mPoll.Start(10);
    }

private:
    void poll()
    {
        // The frame goes before the program's last events are handled.
        mFrame = gFrameWindow;
        std::string request;
        if (mFrame == nullptr || !takeRequest(mFolder, request)) {
            return;
        }
        const TestChannelAnswer answer = answerTestChannelRequest(mFrame, request);
        if (!writeAnswer(mFolder, answer.text)) {
            std::fprintf(stderr, "The test channel could not write its answer: %s\n", std::strerror(errno));
            // The test was not told the command started: it does not run.
            if (answer.runCommand != 0) {
                takeWaitingTestChannelCommand();
            }
            return;
        }
        if (answer.runCommand != 0) {
            // A timer of its own runs the command: a dialog the command opens
            // runs a loop in which the polling timer must still fire.
            mRun.StartOnce(1);
        }
    }

    void run()
    {
        if (!testChannelStartsCommandNow()) {
            // Asked again once the yield is over; the command waits (and
            // counts as running) meanwhile.
            mRun.StartOnce(10);
            return;
        }
        const std::optional<TestChannelCommand> command = takeWaitingTestChannelCommand();
        mFrame = gFrameWindow;
        if (!command.has_value() || mFrame == nullptr) {
            return;
        }
        const int id = command->id;
        wxCommandEvent event(wxEVT_MENU, id);
        wxWindow* target = mFrame;
        if (command->toCanvas) {
            TovelView* front = getFrontView();
            basePlanWindow* window = front != nullptr ? front->getWindow() : nullptr;
            if (window == nullptr || window->getCanvas() == nullptr) {
                return;
            }
            target = window->getCanvas();
        }
        if (gMenuMgr != nullptr && mFrame->GetMenuBar() != nullptr) {
            if (wxMenuItem* item = gMenuMgr->findItem(mFrame->GetMenuBar(), id); item && item->IsCheckable()) {
                // A check item sends the state it is about to take.
                event.SetInt(item->IsChecked() ? 0 : 1);
            }
        }
        event.SetEventObject(target);
        ++gCommandsRunning;
        target->HandleWindowEvent(event);
        --gCommandsRunning;
    }

    frameWindow* mFrame = nullptr;
    std::string mFolder;
    wxTimer mPoll;
    wxTimer mRun;
};

std::unique_ptr<CommandChannel> gChannel;

} // namespace

bool testChannelStartsCommandNow()
{
    return !insideYield();
}

bool testChannelTakesRequestNow(const std::string& request)
{
    return !insideYield() || request.rfind("ping ", 0) == 0;
}

std::optional<TestChannelCommand> takeWaitingTestChannelCommand()
{
    return std::exchange(gWaiting, std::nullopt);
}

std::string checkTestChannelFolder(const std::string& folder)
{
    if (folder.empty() || folder.front() != '/') {
        return "the folder is not an absolute path";
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return std::string("the folder cannot be read: ") + std::strerror(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return "the path is not a folder";
    }
    if (status.st_uid != ::getuid()) {
        return "the folder belongs to another user";
    }
    if ((status.st_mode & 077) != 0) {
        return "the folder is open to other users";
    }
    return "";
}

TestChannelAnswer answerTestChannelRequest(frameWindow* frame, const std::string& request)
{
    std::istringstream in(request);
    std::string verb;
    in >> verb;
    if (verb == "ping") {
        std::string token;
        in >> token;
        const int running = gCommandsRunning + (gWaiting.has_value() ? 1 : 0);
        return {"pong " + token + " running " + std::to_string(running) + "\n", 0, false};
    }
    if (verb == "window") {
        return {describeActiveWindow(), 0, false};
    }
    if (verb == "menus") {
        std::ostringstream out;
        out << describeActiveWindow();
        if (frame != nullptr && frame->GetMenuBar() != nullptr) {
            wxMenuBar* bar = frame->GetMenuBar();
            // The states the user meets when a menu opens.
            wxCommandEvent update(wxEVT_MENU, kCommandUpdateEditCommands);
            frame->HandleWindowEvent(update);
            for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
                bar->GetMenu(i)->UpdateUI(frame);
                describeMenu(bar->GetMenu(i), bar->GetMenuLabelText(i).utf8_string() + " > ", "menu", out);
            }
        }
        // The plan context menu belongs to the windows that draw a plan or
        // its 3D views; the materials list has none.
        mdiWindow* active = getActiveChildWindow();
        TovelView* view = active != nullptr ? active->getViewPtr() : nullptr;
        if (gMenuMgr != nullptr && (view == nullptr || view->getWindow() != nullptr)) {
            if (wxMenu* context = gMenuMgr->getContextMenu(0)) {
                describeMenu(context, "Context > ", "context", out);
            }
        }
        for (const ToolbarCommandItem& item : ToolbarMgr::getInstance().getCommandItems()) {
            out << "tool " << item.mCommandId << (item.mEnabled ? " 1 0 " : " 0 0 ") << getCommandMenuText(item.mCommandId)
                << '\n';
        }
        out << "end\n";
        return {out.str(), 0, false};
    }
    if (verb == "state") {
        long id = 0;
        wxMenuItem* item = nullptr;
        if ((in >> id) && frame != nullptr && frame->GetMenuBar() != nullptr && gMenuMgr != nullptr) {
            wxMenuBar* bar = frame->GetMenuBar();
            wxCommandEvent update(wxEVT_MENU, kCommandUpdateEditCommands);
            frame->HandleWindowEvent(update);
            for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
                bar->GetMenu(i)->UpdateUI(frame);
            }
            item = gMenuMgr->findItem(bar, static_cast<int32_t>(id));
        }
        if (item == nullptr) {
            return {"state " + std::to_string(id) + " none\n", 0, false};
        }
        return {"state " + std::to_string(id) + ' ' + (item->IsEnabled() ? '1' : '0') + ' ' +
                    (item->IsCheckable() && item->IsChecked() ? '1' : '0') + "\n",
                0, false};
    }
    if (verb == "run" || verb == "context") {
        long id = 0;
        if (!(in >> id) || id <= 0 || id > 65535) {
            return {"refused no command id\n", 0, false};
        }
        if (gWaiting.has_value()) {
            return {"refused another command is waiting to start\n", 0, false};
        }
        gWaiting = TestChannelCommand{static_cast<int>(id), verb == "context"};
        return {"started " + std::to_string(id) + "\n", static_cast<int>(id), verb == "context"};
    }
    return {"refused unknown request\n", 0, false};
}

bool openTestCommandChannel(frameWindow* frame)
{
    const char* folder = std::getenv(kChannelVariable);
    if (folder == nullptr || *folder == '\0' || frame == nullptr) {
        return false;
    }
    const std::string why = checkTestChannelFolder(folder);
    if (!why.empty()) {
        std::fprintf(stderr, "The test channel stays closed: %s\n", why.c_str());
        return false;
    }
    gChannel = std::make_unique<CommandChannel>(folder);
    return true;
}

void closeTestCommandChannel()
{
    gChannel.reset();
    takeWaitingTestChannelCommand();
}
