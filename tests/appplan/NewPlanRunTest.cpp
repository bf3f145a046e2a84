// The real program in this process: File > New Plan opens a plan window with
// the plan menus, a second New Plan replaces the untitled, unchanged window,
// the window paints the background colour, the wheel zooms about the pointer
// and File > Close brings the start-up menus back; a new plan starts from the
// shipped template, and without it from the defaults after a warning.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/menu.h>

#include "app/CadWindow.h"
#include "shell/TovelView.h"
#include "app/applicationManager.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "document/TemplatePaths.h"
#include "error/MessageDialog.h"
#include "error/MessageKind.h"
#include "error/MessageRecord.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "edit/EditInfo.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"

using testing_support::pumpEventsUntil;

namespace {

std::vector<std::string> menuTitles()
{
    std::vector<std::string> titles;
    if (wxMenuBar* bar = gFrameWindow != nullptr ? gFrameWindow->GetMenuBar() : nullptr) {
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            titles.push_back(bar->GetMenuLabel(i).utf8_string());
        }
    }
    return titles;
}

void chooseInNewPlanRun(int command)
{
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(event);
}

// Two transforms show the plan alike: the same scale, device size and
// place of two plan points.
bool sameView(const devTrans& a, const devTrans& b)
{
    const Location2 p(0.0, 0.0);
    const Location2 q(1000.0, 700.0);
    return a.getDevScale() == b.getDevScale() && a.getXDev() == b.getXDev() && a.getYDev() == b.getYDev() &&
           a.planToDevice(p).x == b.planToDevice(p).x && a.planToDevice(p).y == b.planToDevice(p).y &&
           a.planToDevice(q).x == b.planToDevice(q).x && a.planToDevice(q).y == b.planToDevice(q).y;
}

std::string titleOf(const mdiWindow* window)
{
    return window->getNativeFrame()->GetTitle().utf8_string();
}

} // namespace

TEST(NewPlanRun, NewPlanOpensAPlanWindowThatPaintsZoomsAndCloses)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    // A new plan's defaults set the pick distance of the program.
    testing_support::VariableGuard<double> pickDistance(gPickDistance);
    std::vector<std::string> startMenus;
    std::vector<std::string> planMenus;
    std::vector<std::string> afterClose;
    std::string firstTitle;
    std::string secondTitle;
    std::string templatePath;
    std::string userTemplate;
    size_t windowsAfterSecond = 0;
    int32_t mode = -1;
    int viewType = 0;
    int64_t pixel = -1;
    int64_t background = -2;
    double movedX = 1e9;
    double movedY = 1e9;
    bool storedViewKept = false;
    bool zoomStored = false;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        startMenus = menuTitles();

        chooseInNewPlanRun(101);
        pumpEventsUntil([] { return getChildWindows().size() == 1; }, 5000);
        ASSERT_EQ(getChildWindows().size(), 1u);
        auto* window = dynamic_cast<CadWindow*>(getChildWindows().front());
        ASSERT_NE(window, nullptr);
        // The starting mode arrives as a queued command.
        pumpEventsUntil([&] { return window->getEditInfo()->getMode() == 359; }, 3000);
        mode = window->getEditInfo()->getMode();
        firstTitle = titleOf(window);
        viewType = window->getViewPtr()->getViewType();
        if (const Document* document = window->getViewPtr()->getDocument()) {
            templatePath = document->getTemplatePath();
        }
        userTemplate = getUserTemplatesFolder() + (getPrefMgr().getFlag(kPrefMetric) ? "ProfileM.plan" : "Profile.plan");
        planMenus = menuTitles();
        // The window fits the plan on opening, and the document keeps the
        // view it was read with: the template's.
        if (Document* document = window->getViewPtr()->getDocument()) {
            std::shared_ptr<Document> read;
            if (openDocument(templatePath, read)) {
                storedViewKept = sameView(document->getDeviceTransform(), read->getDeviceTransform());
            }
        }

        // The client area shows the background colour.
        pumpEventsUntil([] { return false; }, 300);
        std::unique_ptr<host::Device> device = host::getWindowDevice(window->getBufferKey());
        ASSERT_NE(device, nullptr);
        pixel = device->getPixel(40, 40);
        const rgbColor colour = WindUtilState::getBackgroundColor();
        background = host::makeDeviceColor(colour.red, colour.green, colour.blue);

        // One notch of the wheel keeps the plan point under the pointer.
        TovelView* view = window->getViewPtr();
        const wxPoint client(150, 110);
        const Location2 under = view->getTransform().deviceToPlan(Location2(client.x, client.y));
        const wxPoint screen = window->getCanvas()->ClientToScreen(client);
        window->windowProc(wm::kMouseWheel, static_cast<uint32_t>(static_cast<uint16_t>(-120)) << 16,
                           packMousePoint(screen.x, screen.y));
        const Location2 after = view->getTransform().planToDevice(under);
        movedX = after.x - client.x;
        movedY = after.y - client.y;
        // A zoom of the user is the view the document stores.
        zoomStored = sameView(view->getDocument()->getDeviceTransform(), view->getTransform());

        // New Plan again replaces the untitled, unchanged window.
        chooseInNewPlanRun(101);
        pumpEventsUntil([] {
            return getChildWindows().size() == 1 && getChildWindows().front()->getNativeFrame() != nullptr &&
                   getChildWindows().front()->getNativeFrame()->GetTitle().StartsWith("Untitled 2");
        }, 5000);
        windowsAfterSecond = getChildWindows().size();
        if (!getChildWindows().empty()) {
            secondTitle = titleOf(getChildWindows().front());
        }

        // File > Close (115) as the frame's menus send it.
        ASSERT_FALSE(getChildWindows().empty());
        chooseInNewPlanRun(115);
        pumpEventsUntil([] { return getChildWindows().empty(); }, 5000);
        pumpEventsUntil([] { return false; }, 200);
        afterClose = menuTitles();
    });

    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(run.exitCode, 0);
    for (const host::MessageBoxRequest& box : run.boxes) {
        ADD_FAILURE() << "unexpected box: " << box.caption << ": " << box.text;
    }
    EXPECT_EQ(startMenus, (std::vector<std::string>{"&File", "&Help"}));
    EXPECT_EQ(firstTitle, "Untitled 1: Floor Plan");
    // The plan starts from the user's copy of the shipped template.
    EXPECT_EQ(templatePath, userTemplate);
    EXPECT_NE(userTemplate.find("/Templates/"), std::string::npos);
    EXPECT_EQ(viewType, 1);
    EXPECT_EQ(mode, 359);
    EXPECT_EQ(planMenus, (std::vector<std::string>{"&File", "&Edit", "&Build", "Te&rrain", "&Library", "&3D", "&CAD",
                                                   "&Tools", "&Window", "&Help"}));
    EXPECT_EQ(pixel, background);
    EXPECT_LE(std::abs(movedX), 1.0);
    EXPECT_LE(std::abs(movedY), 1.0);
    EXPECT_TRUE(storedViewKept) << "the window's fit on opening changed the document's stored view";
    EXPECT_TRUE(zoomStored) << "the document does not store the view the user zoomed to";
    EXPECT_EQ(windowsAfterSecond, 1u);
    EXPECT_EQ(secondTitle, "Untitled 2: Floor Plan");
    EXPECT_EQ(afterClose, (std::vector<std::string>{"&File", "&Help"}));
}

// A run of its own: the toolkit starts once per process.
TEST(NewPlanWithoutTemplateRun, NewPlanSaysTheTemplateIsMissingAndStartsFromTheDefaults)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    testing_support::VariableGuard<double> pickDistance(gPickDistance);
    std::string missing;
    std::string title;
    std::string templatePath = "unset";
    bool hasDefaults = false;
    // The program's messages are shown by a recorder, not in a dialog.
    std::vector<MessageRecord> presented;
    testing_support::HookGuard presenter(error::implementation::setMessageDialogPresenter, [&](MessageRecord& record) {
        presented.push_back(record);
        return kAnswerOK;
    });

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        const bool metric = getPrefMgr().getFlag(kPrefMetric);
        std::filesystem::remove(getUserTemplatesFolder() + (metric ? "ProfileM.plan" : "Profile.plan"));
        // The setting's own text, once no folder holds the file.
        missing = getTemplatePath(metric, false);
        chooseInNewPlanRun(101);
        pumpEventsUntil([] { return getChildWindows().size() == 1; }, 5000);
        ASSERT_EQ(getChildWindows().size(), 1u);
        mdiWindow* window = getChildWindows().front();
        title = titleOf(window);
        if (const Document* document = window->getViewPtr()->getDocument()) {
            templatePath = document->getTemplatePath();
            hasDefaults = document->getGenInfo() != nullptr && document->getFloorPlan(1) != nullptr;
        }
        chooseInNewPlanRun(115);
        pumpEventsUntil([] { return getChildWindows().empty(); }, 5000);
    });

    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented.front().code, 272011641);
    // The message is wrapped into lines for its dialog.
    std::string text = presented.front().text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(text, "The default plan template " + missing + " could not be found. A new empty plan has been created instead.");
    EXPECT_EQ(title, "Untitled 1: Floor Plan");
    EXPECT_EQ(templatePath, "");
    EXPECT_TRUE(hasDefaults);
}
