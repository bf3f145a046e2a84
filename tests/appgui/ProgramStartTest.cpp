// A whole run of the program in this process: start-up, keys and clicks in
// its main loop, and the ordered end.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "shell/AppPaths.h"
#include "app/DialogState.h"
#include "app/HelpManager.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "app/MenuBarWrapper.h"
#include "app/MenuMgr.h"
#include "shell/StatusText.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageDialog.h"
#include "error/MessageLog.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "host/SettingsStore.h"

using testing_support::pumpEventsUntil;

namespace {

// The entry texts of the message log, without their time stamps.
std::vector<std::string> logEntries()
{
    const std::string text = testing_support::readFile(getMessageLog().getPath());
    std::vector<std::string> entries;
    const std::regex stamp(R"((^|\n)\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M\t)");
    std::vector<size_t> starts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), stamp); it != std::sregex_iterator(); ++it) {
        starts.push_back(static_cast<size_t>(it->position() + it->length()));
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        // The next stamp match began at the line end that closes this entry.
        std::string entry = text.substr(starts[i], end - starts[i]);
        const auto nextStamp = entry.rfind('\n');
        if (i + 1 < starts.size() && nextStamp != std::string::npos) {
            entry.erase(nextStamp + 1);
        }
        entries.push_back(entry);
    }
    return entries;
}

// Index of the first entry equal to the text at or after from; -1 if none.
int findEntry(const std::vector<std::string>& entries, const std::string& text, int from = 0)
{
    for (int i = from; i < static_cast<int>(entries.size()); ++i) {
        if (entries[static_cast<size_t>(i)] == text) {
            return i;
        }
    }
    return -1;
}

// Sets a global for its lifetime.
template <class Value>
class ValueGuard {
public:
    ValueGuard(Value& slot, Value value) : mSlot(slot), mWas(slot) { mSlot = value; }
    ~ValueGuard() { mSlot = mWas; }
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

private:
    Value& mSlot;
    Value mWas;
};

using PrefIntGuard = testing_support::IntPreferenceGuard;

// Sets the help manager's menu context for its lifetime.
class MenuHelpContextGuard {
public:
    explicit MenuHelpContextGuard(int32_t context) : mWas(HelpManager::getMenuHelpContext())
    {
        HelpManager::setMenuHelpContext(context);
    }
    ~MenuHelpContextGuard() { HelpManager::setMenuHelpContext(mWas); }
    MenuHelpContextGuard(const MenuHelpContextGuard&) = delete;
    MenuHelpContextGuard& operator=(const MenuHelpContextGuard&) = delete;

private:
    int32_t mWas;
};

// Records the integers of the text-entry key commands the frame receives.
class TextEntryKeyRecorder {
public:
    TextEntryKeyRecorder() { gFrameWindow->Bind(wxEVT_MENU, &TextEntryKeyRecorder::record, this, kTextEntryKeyMessage); }
    ~TextEntryKeyRecorder()
    {
        if (gFrameWindow != nullptr) {
            gFrameWindow->Unbind(wxEVT_MENU, &TextEntryKeyRecorder::record, this, kTextEntryKeyMessage);
        }
    }
    TextEntryKeyRecorder(const TextEntryKeyRecorder&) = delete;
    TextEntryKeyRecorder& operator=(const TextEntryKeyRecorder&) = delete;

    std::vector<int> posted;

private:
    void record(wxCommandEvent& event) { posted.push_back(event.GetInt()); }
};

// A dialog of the frame, shown without a modal loop, destroyed at the end.
class ShownDialog {
public:
    explicit ShownDialog(int id) : mDialog(new wxDialog(gFrameWindow, id, "Dialog", wxPoint(100, 100), wxSize(300, 200)))
    {
        mText = new wxTextCtrl(mDialog, kTextEntryBoxId, "", wxPoint(10, 10), wxSize(200, 30));
        mButton = new wxButton(mDialog, wxID_ANY, "Press", wxPoint(10, 60), wxSize(100, 40));
        mDialog->Show();
        pumpEventsUntil([this] { return mDialog->IsShownOnScreen(); }, 3000);
        // Without a window manager the keyboard follows the pointer.
        wxUIActionSimulator().MouseMove(mDialog->ClientToScreen(wxPoint(150, 150)));
        pumpEventsUntil([] { return false; }, 200);
        mText->SetFocus();
        pumpEventsUntil([this] { return wxWindow::FindFocus() == mText; }, 3000);
    }
    ~ShownDialog() { mDialog->Destroy(); }
    ShownDialog(const ShownDialog&) = delete;
    ShownDialog& operator=(const ShownDialog&) = delete;

    wxDialog* dialog() const { return mDialog; }
    wxTextCtrl* text() const { return mText; }
    wxButton* button() const { return mButton; }

private:
    wxDialog* mDialog;
    wxTextCtrl* mText = nullptr;
    wxButton* mButton = nullptr;
};

void checkKeysAndClicks()
{
    wxUIActionSimulator simulator;
    {
        // F1 asks help for the dialog that is up, even after a menu item was highlighted.
        ShownDialog shown(4321);
        ValueGuard<int16_t> dialogId(gCurrentDialogId, 4321);
        MenuHelpContextGuard menuContext(77);
        const int before = HelpManager::getRequestCount();
        simulator.Char(WXK_F1);
        EXPECT_TRUE(pumpEventsUntil([&] { return HelpManager::getRequestCount() > before; }, 3000));
        EXPECT_EQ(HelpManager::getLastRequest().command, kCommandContextHelp);
        EXPECT_EQ(HelpManager::getLastRequest().context, 4321);

        // A click reaches the dialog's button.
        bool clicked = false;
        shown.button()->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { clicked = true; });
        simulator.MouseMove(shown.button()->ClientToScreen(wxPoint(50, 20)));
        pumpEventsUntil([] { return false; }, 100);
        simulator.MouseClick();
        EXPECT_TRUE(pumpEventsUntil([&] { return clicked; }, 3000));
    }
    {
        // Enter in the text box of the text entry dialog, with "V8 Compatible Text Enter" on.
        ShownDialog shown(kTextEntryDialogId);
        ValueGuard<int16_t> dialogId(gCurrentDialogId, kTextEntryDialogId);
        ValueGuard<wxWindow*> entry(gTextEntryWindow, shown.dialog());
        PrefIntGuard textEnter(kPrefV8CompatibleTextEnter, 1);
        TextEntryKeyRecorder recorder;
        std::vector<int>& posted = recorder.posted;
        shown.text()->SetFocus();
        pumpEventsUntil([&] { return wxWindow::FindFocus() == shown.text(); }, 2000);
        simulator.Char(WXK_RETURN);
        EXPECT_TRUE(pumpEventsUntil([&] { return !posted.empty(); }, 3000));
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted.front(), 3);
        // Ctrl+Enter goes on unchanged: nothing is posted.
        simulator.Char(WXK_RETURN, wxMOD_CONTROL);
        pumpEventsUntil([] { return false; }, 300);
        EXPECT_EQ(posted.size(), 1u);
        simulator.Char(WXK_ESCAPE);
        EXPECT_TRUE(pumpEventsUntil([&] { return posted.size() == 2; }, 3000));
        if (posted.size() == 2) {
            EXPECT_EQ(posted[1], 5);
        }
    }
}

// The labels of a menu's items, "-" for a separator, with each item's id.
std::vector<std::pair<int, std::string>> menuItems(wxMenu* menu)
{
    std::vector<std::pair<int, std::string>> items;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        items.emplace_back(item->IsSeparator() ? 0 : item->GetId(),
                           item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    }
    return items;
}

void checkFrameAndMenus()
{
    EXPECT_EQ(gFrameWindow->GetId(), 6000);
    ASSERT_NE(gFrameWindow->GetStatusBar(), nullptr);
    // Prompt, message, floor, a spare field, coordinates and draw time.
    EXPECT_EQ(gFrameWindow->GetStatusBar()->GetFieldsCount(), 6);
    // The frame starts where the stored placement puts it.
    EXPECT_EQ(gFrameWindow->GetPosition(), wxPoint(100, 120));
    EXPECT_EQ(gFrameWindow->GetSize(), wxSize(800, 600));

    wxMenuBar* bar = gFrameWindow->GetMenuBar();
    ASSERT_NE(dynamic_cast<wxMenuBarWrapper*>(bar), nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Help");
    const std::vector<std::pair<int, std::string>> file = menuItems(bar->GetMenu(0));
    const std::vector<std::pair<int, std::string>> fileStart = {
        {101, "&New Plan\tCtrl+N"}, {102, "&Open Plan...\tCtrl+O"}, {1719, "Sta&rtup Options..."}, {0, "-"}, {116, "E&xit"}};
    ASSERT_GE(file.size(), fileStart.size());
    EXPECT_EQ(std::vector(file.begin(), file.begin() + 5), fileStart);
    const std::vector<std::pair<int, std::string>> help = menuItems(bar->GetMenu(1));
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help.front(), (std::pair<int, std::string>{801, "Contents and &Index..."}));
    EXPECT_EQ(help.back(), (std::pair<int, std::string>{807, "&About Olvaro..."}));

    // Highlighting an item shows its prompt and makes it the help context.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, 1719, bar->GetMenu(0));
    gFrameWindow->ProcessWindowEvent(highlight);
    EXPECT_EQ(getMainStatusText(), "Open the Startup Options dialog.");
    EXPECT_EQ(HelpManager::getMenuHelpContext(), 1719);
}

} // namespace

TEST(ProgramRun, StartsDrivesAndEndsWithItsLogLines)
{
    // The run loads the preferences and takes the unit system they name.
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    testing_support::ReportWatch watch;
    std::string documents;
    bool stillRunningAfterException = false;
    int reportedBefore = 0;
    int reportedAfter = 0;
    std::vector<std::string> startLines;

    // A stored placement, not maximised.
    {
        host::SettingsStore store(host::getSettingsStorePath());
        WindowPlacementRecord placement = WindowPlacementRecord::fromBytes(getPrefMgr().getRecord(7));
        placement.value(1) = 100;
        placement.value(2) = 120;
        placement.value(3) = 800;
        placement.value(4) = 600;
        placement.value(5) = 0;
        ASSERT_TRUE(store.set(PrefMgr::kKeyPath, "Window Placement Flags",
                              {host::StoredKind::binary, placement.toBytes()}));
    }
    // Held messages are shown by a recorder, never in a dialog.
    std::vector<int> presented;
    testing_support::HookGuard presenter(error::implementation::setMessageDialogPresenter, [&](MessageRecord& record) {
        presented.push_back(record.code);
        return kAnswerOK;
    });
    // The run checks which help the keys ask for; no help window opens.
    testing_support::HookGuard helpRequests(HelpManager::setRequestHandler, [](const HelpManager::Request&) {});
    std::shared_ptr<MessageModeGuard> logOnly;
    bool exitedThroughMenu = false;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        startLines = logEntries();
        ASSERT_NE(gFrameWindow, nullptr);
        checkFrameAndMenus();
        documents = wxStandardPaths::Get().GetDocumentsDir().utf8_string();

        // A fresh store answers the defaults.
        PrefMgr& prefs = getPrefMgr();
        EXPECT_EQ(prefs.getInt(5), 5);
        EXPECT_EQ(prefs.getInt(70), 8);
        EXPECT_EQ(prefs.getInt(228), 6);
        EXPECT_EQ(prefs.getShort(231), 95);
        EXPECT_EQ(prefs.getText(146), documents + "/Olvaro 9.0 Data/");
        // The library browser bit is cleared once the browser has been set up.
        EXPECT_EQ(prefs.getInt(kPrefLibraryBrowserAttributes) & 0x8000, 0);

        // The frame's title and status bar.
        EXPECT_EQ(gFrameWindow->GetTitle().utf8_string(), "Olvaro 9.0");
        EXPECT_EQ(showStatusText(23501), 23501);
        EXPECT_EQ(getMainStatusText(), "Open this plan file.");
        EXPECT_EQ(showStatusText(0), 0);
        EXPECT_EQ(getMainStatusText(), "Open this plan file.");
        EXPECT_EQ(gApp->getPlanOpenFilter(), std::string("Plan Files (*.plan;*.pl1)\0*.plan;*.pl1\0\0", 40));

        checkKeysAndClicks();

        // An exception out of an event handler of the main loop is reported
        // and the loop goes on to the next event. The frame holds messages
        // while it lives; this part only logs them.
        logOnly = std::make_shared<MessageModeGuard>(kModeLogOnly);
        reportedBefore = watch.count("A required internal condition was not met");
        wxTheApp->CallAfter([] { throw VixException(__FILE_NAME__, __LINE__, kVixRequiredConditionFailed, "x"); });
        wxTheApp->CallAfter([&] {
            stillRunningAfterException = gFrameWindow != nullptr;
            reportedAfter = watch.count("A required internal condition was not met");
            logOnly.reset();
            // The frame moved by the user is stored where it went, and File >
            // Exit ends the program.
            gFrameWindow->Move(200, 150);
            pumpEventsUntil([] {
                return WindowPlacementRecord::fromBytes(getPrefMgr().getRecord(7)).value(1) == 200;
            }, 3000);
            wxMenu* fileMenu = gFrameWindow->GetMenuBar()->GetMenu(0);
            exitedThroughMenu = fileMenu->SendEvent(116);
        });
    });
    EXPECT_TRUE(exitedThroughMenu);

    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(run.exitCode, 0);
    // A fresh start warns of nothing.
    for (const host::MessageBoxRequest& box : run.boxes) {
        ADD_FAILURE() << "unexpected box: " << box.caption << ": " << box.text;
    }
    EXPECT_TRUE(stillRunningAfterException);
    EXPECT_EQ(reportedAfter, reportedBefore + 1);

    const std::vector<std::string> entries = logEntries();
    ASSERT_FALSE(entries.empty());
    int at = findEntry(entries, "Bootstrap\n");
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, static_cast<int>(entries.size()));
    EXPECT_TRUE(std::regex_match(entries[static_cast<size_t>(at + 1)],
                                 std::regex(R"(=== Starting Olvaro 9\.6 \(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M\) ===\n)")))
        << entries[static_cast<size_t>(at + 1)];
    const int openGl = findEntry(entries, "Could not load openGL information.\n", at);
    if (openGl < 0) {
        const char* labels[] = {"OpenGL Vendor: ", "OpenGL Renderer: ", "OpenGL Version: ",
                                "GLU Version: ",   "Acceleration: ",    "Max Lights: "};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(entries[static_cast<size_t>(at + 2 + i)].rfind(labels[i], 0), 0u)
                << entries[static_cast<size_t>(at + 2 + i)];
        }
        EXPECT_EQ(entries[static_cast<size_t>(at + 8)], "\n");
    }
    const std::vector<std::string> inOrder = {
        "Cleaning up command line input\n", "Loading Preferences\n", "Preferences Loaded\n",
        "Checking for multiple launch\n", "Checking for updates\n", "Checking paths\n",
        "Initializing materials manager\n", "Initializing help\n", "Initializing recent files\n",
        "Loading unit conversions\n", "Loading paper sizes\n", "Creating main MDI window\n",
        "Initializing system fonts\n", "Initializing error reporting system\n", "Initializing library browser\n",
        "Initializing toolbars\n", "Initializing commands\n", "Building windows\n", "\t-> main window\n",
        "\t-> library browser window\n", "\t-> accelerator table for main window\n", "Setting up menus\n",
        "Registering file extensions\n", "Checking OpenGL drivers\n", "Done initializing application\n",
        "Closing down copy manager\n", "Terminating help manager\n", "Terminating library manager\n",
        "Shutting down material manager\n", "Clearing CAD items\n", "Shutting down export services\n",
        "Deleting global strings\n", "Clearing frame reference\n"};
    for (const std::string& line : inOrder) {
        const int found = findEntry(entries, line, at + 1);
        EXPECT_GT(found, at) << "missing or out of order: " << line;
        at = std::max(at, found);
    }
    ASSERT_EQ(entries.size(), static_cast<size_t>(at + 2));
    EXPECT_TRUE(std::regex_match(entries.back(),
                                 std::regex(R"(=== Ending Session \(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} [AP]M\) ===\n\n)")))
        << entries.back();
    // The start-up lines were all written before the main loop ran.
    EXPECT_GE(findEntry(startLines, "Done initializing application\n"), 0);
    EXPECT_LT(findEntry(startLines, "Closing down copy manager\n"), 0);

    // Closing the frame saved the preferences: "Version" as 1, and the
    // place the frame was moved to.
    host::SettingsStore store(host::getSettingsStorePath());
    const auto version = store.query(PrefMgr::kKeyPath, "Version");
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->bytes, (std::vector<uint8_t>{1, 0, 0, 0}));
    const auto placement = store.query(PrefMgr::kKeyPath, "Window Placement Flags");
    ASSERT_TRUE(placement.has_value());
    WindowPlacementRecord stored = WindowPlacementRecord::fromBytes(placement->bytes);
    EXPECT_EQ(stored.value(1), 200);
    EXPECT_EQ(stored.value(2), 150);
    EXPECT_EQ(stored.value(3), 800);
    EXPECT_EQ(stored.value(5), 0);
    EXPECT_TRUE(presented.empty());
}
