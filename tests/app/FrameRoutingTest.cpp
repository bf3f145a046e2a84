// How the frame routes commands, installs menu bars and accelerators, opens
// pages and manuals, and keeps itself on the screen.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/mdi.h>

#include <wx/display.h>

#include "FrameTestSupport.h"
#include "shell/ServerSettings.h"
#include "app/AcceleratorTables.h"
#include "app/HelpManager.h"
#include "app/MenuBarWrapper.h"
#include "dialogs/DialogRunner.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/VixException.h"
#include "shell/CommandIds.h"
#include "cad/Line.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/UndoRedo.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"

using testing_support::HookGuard;
using testing_support::OpenFrame;
using testing_support::pumpEventsUntil;

namespace {

// A plain child frame that counts the commands it is given.
class CountingChild : public wxMDIChildFrame {
public:
    CountingChild(wxMDIParentFrame* parent, const wxString& title, std::vector<int> handled)
        : wxMDIChildFrame(parent, wxID_ANY, title), mHandled(std::move(handled))
    {
        Bind(wxEVT_MENU, &CountingChild::onMenu, this);
        Show();
    }
    std::map<int, int> seen;

private:
    void onMenu(wxCommandEvent& event)
    {
        ++seen[event.GetId()];
        event.Skip(std::find(mHandled.begin(), mHandled.end(), event.GetId()) == mHandled.end());
    }
    std::vector<int> mHandled;
};

bool send(frameWindow* frame, int id, const std::string& text = {})
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetString(wxString::FromUTF8(text));
    command.SetEventObject(frame);
    return frame->ProcessWindowEvent(command);
}

std::vector<std::string> menuTitles(wxMenuBar* bar)
{
    std::vector<std::string> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        titles.push_back(bar->GetMenuLabel(i).utf8_string());
    }
    return titles;
}

} // namespace

TEST(FrameRouting, TheFramesOwnCommandsNeverReachTheChildAndTheWindowListComesLast)
{
    // The help command's request is what counts here; no help window opens.
    testing_support::HookGuard helpHandler(HelpManager::setRequestHandler, [](const HelpManager::Request&) {});
    OpenFrame frame;
    auto* first = new CountingChild(frame.get(), "First", {555, 4100, 1719, 807, 801});
    auto* second = new CountingChild(frame.get(), "Second", {});
    pumpEventsUntil([&] { return first->IsShownOnScreen() && second->IsShownOnScreen(); }, 2000);
    first->Activate();
    ASSERT_TRUE(pumpEventsUntil([&] { return frame->GetActiveChild() == first; }, 3000))
        << (frame->GetActiveChild() == second ? "second" : frame->GetActiveChild() == nullptr ? "none" : "other");

    const int startupRuns = getStartupOptionsRuns();
    {
        std::vector<int32_t> screens;
        HookGuard runner(setDialogRunner, [&](const DialogRequest& request) {
            screens.push_back(request.resourceId);
            return 0;
        });
        EXPECT_TRUE(send(frame.get(), 1719));
        EXPECT_EQ(screens, std::vector<int32_t>{1717});
    }
    EXPECT_EQ(getStartupOptionsRuns(), startupRuns + 1);
    const int aboutRuns = getAboutDialogRuns();
    std::vector<std::string> aboutBoxes;
    {
        HookGuard runner(setDialogRunner, [&](const DialogRequest& request) {
            if (request.resourceId == 1185) {
                aboutBoxes.push_back(request.title);
            }
            return 1;
        });
        EXPECT_TRUE(send(frame.get(), 807));
    }
    EXPECT_EQ(getAboutDialogRuns(), aboutRuns + 1);
    EXPECT_EQ(aboutBoxes, std::vector<std::string>{"About Olvaro"});
    const int helpRequests = HelpManager::getRequestCount();
    EXPECT_TRUE(send(frame.get(), 801));
    EXPECT_EQ(HelpManager::getRequestCount(), helpRequests + 1);
    EXPECT_EQ(first->seen.count(1719) + first->seen.count(807) + first->seen.count(801), 0u);

    // Commands the frame leaves alone go to the active child, before the
    // window list.
    EXPECT_TRUE(send(frame.get(), 555));
    EXPECT_EQ(first->seen[555], 1);
    EXPECT_TRUE(send(frame.get(), 4100));
    EXPECT_EQ(first->seen[4100], 1);
    EXPECT_EQ(frame->GetActiveChild(), first);
    // An item of the list the child does not take activates that window.
    EXPECT_TRUE(send(frame.get(), 4101));
    EXPECT_EQ(first->seen[4101], 1);
    EXPECT_TRUE(pumpEventsUntil([&] { return frame->GetActiveChild() == second; }, 3000));
    EXPECT_TRUE(frame->isFrameCommand(kCommandExit));
    EXPECT_TRUE(frame->isFrameCommand(23550));
    EXPECT_FALSE(frame->isFrameCommand(555));
}

// The toolbar commands a toolbar button posts to the frame: a toolbar set
// chosen and the toolbars on or off reach the toolbar manager, with a window
// open and without one.
TEST(FrameRouting, TheToolbarSetAndToolbarsOnOrOffCommandsReachTheToolbarManager)
{
    OpenFrame frame;
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    const std::filesystem::path folder = testing_support::makeTempFolder("frametoolbars");
    testing_support::writeFile(folder / "custTBSet.dat", "0\nfirst.toolbar\nsecond.toolbar\n");
    testing_support::writeFile(folder / "first.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n0 0 0 0 1 1 0\n101\n");
    testing_support::writeFile(folder / "second.toolbar", "Tovel Toolbar File: 9.0\n10 1 1 1\n0 0 0 0 1 1 0\n102\n");
    struct Restore {
        ToolbarMgr& toolbars;
        const bool shown;
        ~Restore()
        {
            if (toolbars.areToolbarsShown() != shown) {
                toolbars.toggleToolbars();
            }
            toolbars.resetLayout();
            toolbars.getSets() = toolbarSet();
            toolbars.setToolbarFolder({});
            toolbars.registerCommands();
        }
    } restore{toolbars, toolbars.areToolbarsShown()};
    toolbars.setToolbarFolder(folder.string() + "/");
    ASSERT_TRUE(toolbars.reloadToolbars());
    ASSERT_EQ(toolbars.getSets().getCurrent(), 0u);

    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "a window open" : "no window open");
        CountingChild* child = nullptr;
        if (withWindow) {
            child = new CountingChild(frame.get(), "Child", {});
            child->Activate();
            ASSERT_TRUE(pumpEventsUntil([&] { return frame->GetActiveChild() == child; }, 3000));
        }
        const bool shown = toolbars.areToolbarsShown();
        EXPECT_TRUE(send(frame.get(), kCommandToggleToolbars));
        EXPECT_EQ(toolbars.areToolbarsShown(), !shown);
        EXPECT_TRUE(send(frame.get(), kCommandToggleToolbars));
        EXPECT_EQ(toolbars.areToolbarsShown(), shown);

        EXPECT_TRUE(send(frame.get(), 2001));
        EXPECT_EQ(toolbars.getSets().getCurrent(), 1u);
        ASSERT_NE(toolbars.getToolbar(1), nullptr);
        EXPECT_EQ(toolbars.getToolbar(1)->buttons, (std::vector<int32_t>{102}));
        EXPECT_TRUE(send(frame.get(), 2000));
        EXPECT_EQ(toolbars.getSets().getCurrent(), 0u);
        ASSERT_NE(toolbars.getToolbar(1), nullptr);
        EXPECT_EQ(toolbars.getToolbar(1)->buttons, (std::vector<int32_t>{101}));
        if (child != nullptr) {
            child->Destroy();
            pumpEventsUntil([&] { return frame->GetActiveChild() == nullptr; }, 3000);
        }
    }
}

TEST(FrameRouting, TheWindowMenuShowsWhileChildrenAreOpenBeforeHelp)
{
    OpenFrame frame;
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ(menuTitles(bar), (std::vector<std::string>{"&File", "&Help"}));
    auto* child = new CountingChild(frame.get(), "Plan One", {});
    child->Activate();
    frame->refreshWindowMenu();
    EXPECT_EQ(menuTitles(bar), (std::vector<std::string>{"&File", "&Window", "&Help"}));
    ASSERT_NE(frame->getWindowMenu(), nullptr);
    wxMenuItem* listed = frame->getWindowMenu()->FindItem(4100);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetItemLabel(), "&1 Plan One");
    EXPECT_NE(frame->getWindowMenu()->FindItem(4004), nullptr);
    EXPECT_FALSE(frame->getWindowMenu()->FindItem(4002)->IsEnabled());
    child->Destroy();
    pumpEventsUntil([&] { return frame->GetActiveChild() == nullptr; }, 2000);
    frame->refreshWindowMenu();
    EXPECT_EQ(menuTitles(bar), (std::vector<std::string>{"&File", "&Help"}));
}

TEST(FrameRouting, AResourceWithItsOwnWindowMenuLosesIt)
{
    OpenFrame frame;
    wxMenuBar* init = frame->GetMenuBar();
    // The same bar again changes nothing.
    frame->setMenuBar(init);
    EXPECT_EQ(frame->GetMenuBar(), init);

    wxMenu* menus[] = {new wxMenu, new wxMenu, new wxMenu};
    const wxString titles[] = {"&File", "&Window", "&Help"};
    auto* bar = new wxMenuBarWrapper(3, menus, titles);
    testing_support::ReportWatch watch;
    frame->setMenuBar(bar);
    EXPECT_EQ(frame->GetMenuBar(), bar);
    EXPECT_EQ(menuTitles(bar), (std::vector<std::string>{"&File", "&Help"}));
    EXPECT_EQ(watch.count("windowMenu == NULL"), 1);
    // A null bar is refused.
    frame->setMenuBar(nullptr);
    EXPECT_EQ(frame->GetMenuBar(), bar);
    EXPECT_EQ(watch.count("_menuBar != NULL"), 1);
    frame->setMenuBar(init);
    delete bar;
}

TEST(FrameRouting, AnIdenticalAcceleratorTableIsNotInstalledAgain)
{
    OpenFrame frame;
    AcceleratorTables tables;
    tables.addEntry("Plan", 655, 'Z', kAccelCtrl);
    frame->setAcceleratorTable(tables.getTable("Plan"));
    const wxObjectRefData* installed = frame->GetAcceleratorTable()->GetRefData();
    ASSERT_NE(installed, nullptr);
    frame->setAcceleratorTable(tables.getTable("Plan"));
    EXPECT_EQ(frame->GetAcceleratorTable()->GetRefData(), installed);
    tables.addEntry("Plan", 667, 'Y', kAccelCtrl);
    frame->setAcceleratorTable(tables.getTable("Plan"));
    EXPECT_NE(frame->GetAcceleratorTable()->GetRefData(), installed);
    EXPECT_EQ(frame->getAcceleratorTable().getEntries().size(), 2u);
}

TEST(FrameRouting, PagesAndManualsOpenForTheUserOrAreReported)
{
    OpenFrame frame;
    std::vector<std::string> opened;
    bool answer = false;
    HookGuard opener(setDocumentOpener, [&](const std::string& target) {
        opened.push_back(target);
        return answer;
    });
    // A desktop with a web browser that could not show the page.
    HookGuard finder(setWebBrowserFinder, [] { return std::string("/usr/bin/xdg-open"); });
    testing_support::ReportWatch watch;
    EXPECT_TRUE(send(frame.get(), 349));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], getWebServerAddress() + "/support/pdfreader");
    EXPECT_EQ(watch.count("The web page could not be opened"), 1);
    answer = true;
    EXPECT_TRUE(send(frame.get(), 23450));
    EXPECT_EQ(opened.back(), getWebServerAddress() + "/useraccess/content.html");
    EXPECT_EQ(watch.count("The web page could not be opened"), 1);

    // The user's guide is not installed: reported with its path, and the
    // shell is not asked.
    const size_t asked = opened.size();
    EXPECT_TRUE(send(frame.get(), 809));
    EXPECT_EQ(opened.size(), asked);
    // The message's lines break wherever the checkout's folder puts them:
    // read as one line of text.
    int unreadable = 0;
    for (MessageRecord record : watch.added()) {
        std::erase(record.text, '\r');
        std::replace(record.text.begin(), record.text.end(), '\n', ' ');
        unreadable += record.text.find("Manual/Users Guide.pdf could not be opened") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(unreadable, 1);
}

namespace {

// The messages that carry the text, their lines read as one line: a message's
// lines break wherever its words put them.
int countAsOneLine(const testing_support::ReportWatch& watch, const std::string& text)
{
    int found = 0;
    for (MessageRecord record : watch.added()) {
        std::erase(record.text, '\r');
        std::replace(record.text.begin(), record.text.end(), '\n', ' ');
        found += record.text.find(text) != std::string::npos ? 1 : 0;
    }
    return found;
}

} // namespace

// Without a web browser a page of the Help menu cannot be shown: the message
// says that no browser was found and names the address, for each kind of
// page (a fixed page, one of the string table, one made from the version).
TEST(FrameRouting, WithoutAWebBrowserThePagesOfTheHelpMenuSaySoAndNameTheirAddress)
{
    OpenFrame frame;
    std::vector<std::string> opened;
    HookGuard opener(setDocumentOpener, [&](const std::string& target) {
        opened.push_back(target);
        return false;
    });
    HookGuard finder(setWebBrowserFinder, [] { return std::string(); });
    for (const int command : {349, 805, 764, 20024, 23450}) {
        SCOPED_TRACE(command);
        testing_support::ReportWatch watch;
        const size_t before = opened.size();
        EXPECT_TRUE(send(frame.get(), command));
        ASSERT_EQ(opened.size(), before + 1);
        const std::string& address = opened.back();
        ASSERT_EQ(address.rfind(getWebServerAddress(), 0), 0u) << address;
        EXPECT_EQ(countAsOneLine(watch, "No web browser was found to open the address " + address + ". Install a web browser"), 1);
        EXPECT_EQ(countAsOneLine(watch, "The web page could not be opened"), 0);
    }
}

// The browser is looked for as the desktop names it: the user's BROWSER,
// else an opener of web addresses on the search path.
TEST(FrameRouting, AWebBrowserIsFoundOnTheSearchPathOrNamedByTheUser)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("browser-path");
    const auto program = [&folder](const std::string& name) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    };
    testing_support::EnvironmentGuard path("PATH", folder.string());
    testing_support::EnvironmentGuard none("BROWSER", "");
    EXPECT_EQ(findWebBrowser(), "");
    // A file of the name that cannot run is no browser.
    std::ofstream(folder / "xdg-open") << "text";
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_read);
    EXPECT_EQ(findWebBrowser(), "");
    const std::string opener = program("xdg-open");
    EXPECT_EQ(findWebBrowser(), opener);
    const std::string named = program("my-browser");
    testing_support::EnvironmentGuard user("BROWSER", "my-browser %s:other");
    EXPECT_EQ(findWebBrowser(), named);
}

TEST(FrameRouting, HandedOverFilesOfUnknownKindsAreRefused)
{
    OpenFrame frame;
    testing_support::ReportWatch watch;
    EXPECT_TRUE(send(frame.get(), 129, "/tmp/notes.txt"));
    EXPECT_EQ(watch.count("/tmp/notes.txt could not be opened"), 1);
    // A pasted file name comes with its text; without one it is a failed check.
    EXPECT_THROW(frame->onCommand(kCommandPastedFileName, {}), VixException);
}

TEST(FramePlacement, APlaceOffTheScreenMovesInsideOnTheFirstMove)
{
    OpenFrame frame({-300, 100, 800, 600});
    EXPECT_TRUE(pumpEventsUntil([&] { return frame->GetPosition().x == 0; }, 3000)) << frame->GetPosition().x;
    EXPECT_EQ(frame->GetPosition().y, 100);
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
}

TEST(FramePlacement, WindowsAreMovedOntoTheNearestWorkArea)
{
    testing_support::ensureGui();
    const wxRect work = wxDisplay(0u).GetClientArea();
    const struct {
        wxRect from;
        wxRect to;
    } cases[] = {
        {{work.x - 300, work.y + 100, 800, 600}, {work.x, work.y + 100, 800, 600}},
        {{work.x + 100, work.y + 100, work.width + 700, 600}, {work.x, work.y + 100, work.width, 600}},
        {{work.GetRight() - 400, work.GetBottom() - 300, 800, 600},
         {work.x + work.width - 800, work.y + work.height - 600, 800, 600}},
        {{work.x + 10, work.y + 20, 300, 200}, {work.x + 10, work.y + 20, 300, 200}},
    };
    for (const auto& c : cases) {
        auto* window = new wxFrame(nullptr, wxID_ANY, "w", c.from.GetPosition(), c.from.GetSize());
        moveWindowOntoMonitor(window);
        EXPECT_EQ(window->GetRect(), c.to) << c.from.x << "," << c.from.y << " " << c.from.width;
        window->Destroy();
    }
}

// Edit > Undo posts its request to the frame; a command the toolkit brings
// in before that request runs meets the plan with the Undo done.
TEST(FrameRouting, ACommandArrivingWhileAnUndoIsPostedMeetsThePlanUndone)
{
    testing_support::PreferencesGuard preferences;
    OpenFrame frame;
    const std::filesystem::path undoFolder = testing_support::makeTempFolder("routing-undo");
    getPrefMgr().setText(kPrefUndoPath, undoFolder.string() + "/");
    getPrefMgr().setInt(kPrefUndoLevels, 10);
    getPrefMgr().setInt(kPrefUndoDelay, 0);
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    TovelView view;
    view.setDocument(document.get());
    view.setOpen(true);
    view.setViewType(1);
    // The view stands in slot 0 for the test, the slot's view after it.
    struct SlotBack {
        TovelView* held = getViewSlot(0);
        ~SlotBack() { setViewSlot(0, held); }
    } slotBack;
    setViewSlot(0, &view);
    // The child notes the lines of the first floor when the command reaches it.
    std::vector<size_t> linesSeen;
    auto* child = new CountingChild(frame.get(), "Plan", {30001});
    child->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        linesSeen.push_back(document->getFloorPlan(1)->getAnnotationList().size());
        event.Skip();
    }, 30001);
    pumpEventsUntil([&] { return child->IsShownOnScreen(); }, 2000);
    child->Activate();
    pumpEventsUntil([&] { return frame->GetActiveChild() == child; }, 3000);

    document->deferSnapshot(true);
    processPostedUndoRedo();
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    document->changedWithSnapshot();
    document->postUndo(&view);
    ASSERT_TRUE(isUndoRedoPosted());
    EXPECT_TRUE(send(frame.get(), 30001));
    EXPECT_EQ(linesSeen, std::vector<size_t>{0}) << "the command ran before the Undo asked before it";
    EXPECT_FALSE(isUndoRedoPosted());
}
