#include "common/TestSupport.h"

#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "app/FileTypes.h"
#include "app/FrameDialogs.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "dialogs/FileChooser.h"

namespace fs = std::filesystem;

namespace testing_support {

fs::path userDataRoot()
{
    const char* root = std::getenv("XDG_DATA_HOME");
    return root ? fs::path(root) : fs::temp_directory_path();
}

fs::path makeTempFolder(const std::string& name)
{
    static int counter = 0;
    const char* root = std::getenv("OLVARO_TEST_ROOT");
    fs::path folder = fs::path(root ? root : fs::temp_directory_path().string()) /
                      (name + "-" + std::to_string(++counter));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string firstDifference(const std::string& a, const std::string& b)
{
    if (a == b) {
        return "";
    }
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(at);
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {
bool gGuiStarted = false;
} // namespace

void ensureGui()
{
    bool& started = gGuiStarted;
    if (started) {
        return;
    }
    static int argc = 1;
    static char name[] = "olvaro-test";
    static char* argv[] = {name, nullptr};
    holdDisplay();
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        throw std::runtime_error("the GUI toolkit could not start (is there a display?)");
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // Once the toolkit holds its connection: a server that loses its last
    // client starts afresh, with the pointer in the middle.
    parkPointer();
    started = true;
    // A process that leaves without passing through the test main's end
    // (a death test's child, exit from a test) still closes the toolkit.
    std::atexit(finishGui);
}

void finishGui()
{
    if (!gGuiStarted) {
        return;
    }
    gGuiStarted = false;
    wxEntryCleanup();
}

bool pumpEventsUntil(const std::function<bool()>& done, int milliseconds)
{
    // The toolkit's events are only dispatched through an active event loop;
    // outside the program's main loop a test runs one of its own.
    std::unique_ptr<wxGUIEventLoop> loop;
    std::unique_ptr<wxEventLoopActivator> active;
    if (wxTheApp != nullptr && wxEventLoopBase::GetActive() == nullptr) {
        loop = std::make_unique<wxGUIEventLoop>();
        active = std::make_unique<wxEventLoopActivator>(loop.get());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            while (wxTheApp->Pending()) {
                wxTheApp->Dispatch();
            }
            wxTheApp->ProcessIdle();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ProgramRun runProgramInProcess(const std::function<void()>& script, const std::vector<std::string>& arguments)
{
    static bool started = false;
    if (started) {
        throw std::logic_error("the program starts once per test process");
    }
    started = true;

    ProgramRun run;
    struct AnswererGuard {
        host::MessageBoxAnswerer previous;
        ~AnswererGuard() { host::setMessageBoxAnswerer(previous); }
    } guard{host::setMessageBoxAnswerer([&run](const host::MessageBoxRequest& request) {
        if ((request.style & 0xF) == host::kMbYesNoCancel) {
            run.questionsAnsweredNo.push_back(request);
            return host::kIdNo;
        }
        run.boxes.push_back(request);
        return host::defaultAnswer(request.style);
    })};
    // Never a real chooser in a test: one that nobody answers would hold the run.
    struct ChooserGuard {
        bool installed = false;
        FileChooserHook previous;
        ~ChooserGuard()
        {
            if (installed) {
                setFileChooserHook(previous);
            }
        }
    } chooser;
    if (!hasFileChooserHook()) {
        chooser.installed = true;
        chooser.previous = setFileChooserHook([&run](const FileChoice&, std::string&) {
            ++run.choosersCancelled;
            return false;
        });
    }

    // Nor the template dialog of a new plan: the plan is made from the
    // template the preferences name, unless the test answers it itself.
    struct PlanStyleGuard {
        bool installed = false;
        PlanStyleRunner previous;
        ~PlanStyleGuard()
        {
            if (installed) {
                setPlanStyleRunner(previous);
            }
        }
    } planStyle;
    planStyle.previous = setPlanStyleRunner(nullptr);
    setPlanStyleRunner(planStyle.previous);
    if (!planStyle.previous) {
        planStyle.installed = true;
        setPlanStyleRunner([](const std::string&, std::string& templatePath) {
            PrefMgr& prefs = getPrefMgr();
            templatePath = prefs.getText(prefs.getFlag(kPrefMetric) ? 128 : 125);
            return true;
        });
    }

    std::vector<std::string> words{"olvaro"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());

    // The program of an in-process run is the test itself: its file types are
    // registered for it, as after the user's first start, so that start-up
    // does not ask for them.
    initializeProgramEnvironment();
    for (const FileTypeEntry& type : getRegisteredFileTypes()) {
        registerFileAssociation(type.extension, makeProgId(type.progIdString), type.iconIndex, getModulePath(),
                                getProgramFolder());
    }

    auto* app = new applicationManager();
    wxApp::SetInstance(app);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    bool entered = false;
    app->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (entered) {
            return;
        }
        // A run without a plan starts into the start-up options screen: it
        // is closed, as a user who wants the empty frame closes it, and the
        // script runs once it has gone.
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog != nullptr && dialog->IsModal() && dialog->GetTitle() == "Startup Options") {
                dialog->Close();
                return;
            }
        }
        entered = true;
        parkPointer();
        run.scriptRan = true;
        script();
        // Queued, so that what the script queued runs in the main loop first.
        wxTheApp->CallAfter([] {
            if (gFrameWindow != nullptr) {
                gFrameWindow->Close(true);
            } else {
                wxTheApp->ExitMainLoop();
            }
        });
    });
    run.exitCode = wxEntry(argc, argv.data());
    return run;
}

} // namespace testing_support

namespace testing_support {

bool runOnThreadWithStack(size_t stackBytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
    pthread_t thread{};
    if (started) {
        auto body = [](void* argument) -> void* {
            (*static_cast<const std::function<void()>*>(argument))();
            return nullptr;
        };
        started = pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)) == 0;
    }
    pthread_attr_destroy(&attributes);
    if (started) {
        pthread_join(thread, nullptr);
    }
    return started;
}

} // namespace testing_support
