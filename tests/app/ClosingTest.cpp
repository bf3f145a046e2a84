// Closing plan windows and the program: File > Close through the frame's
// routing, the save question when the last view of a changed plan goes, Exit
// that asks and may be cancelled, Save As naming the window, and the saved
// plan opened again from the file dialog and the recent-file item.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/menu.h>

#include "PlanWindowSupport.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/MenuMgr.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "document/cadPlan.h"
#include "foundation/Units.h"
#include "host/SystemMessageBox.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocument;
using testing_support::HookGuard;
using testing_support::PreferencesGuard;
using testing_support::ReportWatch;
using testing_support::pumpEventsUntil;

namespace {

constexpr const char* kModifiedQuestion = " has been modified. Do you wish to save it?";

// Answers every message box with the next answer (the last one again when
// they run out) and keeps what was asked.
class BoxAnswers {
public:
    explicit BoxAnswers(std::vector<int> answers)
        : mAnswers(std::move(answers)),
          mGuard(host::setMessageBoxAnswerer, [this](const host::MessageBoxRequest& request) {
              mAsked.push_back(request);
              const size_t at = std::min(mAsked.size(), mAnswers.size()) - 1;
              return mAnswers[at];
          })
    {
    }
    const std::vector<host::MessageBoxRequest>& asked() const { return mAsked; }
    void answer(std::vector<int> answers)
    {
        mAnswers = std::move(answers);
        mAsked.clear();
    }

private:
    std::vector<int> mAnswers;
    std::vector<host::MessageBoxRequest> mAsked;
    HookGuard<host::MessageBoxAnswerer> mGuard;
};

// Answers the file chooser with a path, or cancels while it is empty.
class ChooserAnswer {
public:
    ChooserAnswer()
        : mGuard(setFileChooserHook, [this](const FileChoice& choice, std::string& path) {
              mModes.push_back(choice.mode);
              path = mPath;
              return !mPath.empty();
          })
    {
    }
    std::string mPath;
    std::vector<int> mModes;

private:
    HookGuard<FileChooserHook> mGuard;
};

std::string titleOf(const mdiWindow* window)
{
    return window->getNativeFrame()->GetTitle().utf8_string();
}

bool windowIsOpen(const mdiWindow* window)
{
    const std::vector<mdiWindow*> children = getChildWindows();
    return std::find(children.begin(), children.end(), window) != children.end();
}

// The labels of the File menu's recent items.
std::vector<std::string> recentItems(frameWindow* frame)
{
    std::vector<std::string> labels;
    wxMenuBar* bar = frame->GetMenuBar();
    const int at = bar != nullptr ? bar->FindMenu("&File") : wxNOT_FOUND;
    if (at == wxNOT_FOUND) {
        return labels;
    }
    for (wxMenuItem* item : bar->GetMenu(static_cast<size_t>(at))->GetMenuItems()) {
        if (item->GetId() >= 23501 && item->GetId() <= 23600) {
            labels.push_back(item->GetItemLabel().utf8_string());
        }
    }
    return labels;
}

// A menu command as the frame receives it from its menus.
void choose(frameWindow* frame, int command)
{
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

class ClosingFixture : public ::testing::Test {
protected:
    ClosingFixture() : mRoot(testing_support::makeTempFolder("closing"))
    {
        PrefMgr& prefs = getPrefMgr();
        std::filesystem::create_directories(mRoot / "settings");
        std::filesystem::create_directories(mRoot / "undo");
        prefs.setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        prefs.setText(kPrefUndoPath, (mRoot / "undo").string() + "/");
        prefs.values().setInt(kPrefUndoDelay, 0);
    }

    FloorPlanWindow* open(const std::shared_ptr<Document>& document)
    {
        FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
        pumpEventsUntil([] { return false; }, 100);
        return window;
    }

    // The document with a line drawn in it, counted as a change.
    static void drawLine(Document& document, double x)
    {
        document.getFloorPlan(1)->addObject(new Line(pvector(Location2(x, 0), Location2(x + 100, 50))));
        document.countChange();
    }

    static void closeFromTheMenu(frameWindow* frame, mdiWindow* window)
    {
        choose(frame, 115);
        pumpEventsUntil([window] { return !windowIsOpen(window); }, 1000);
    }

    PreferencesGuard mPreferences;
    std::filesystem::path mRoot;
    UnitSystemGuard mUnits{false};
    // A new plan's defaults set the pick distance of the program.
    testing_support::VariableGuard<double> mPickDistance{gPickDistance};
    ReportWatch mWatch;
    FrameGuard mFrame;
};

} // namespace

TEST_F(ClosingFixture, FileCloseFromTheMenuClosesTheFrontPlanWindow)
{
    BoxAnswers boxes({host::kIdCancel});
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    EXPECT_GE(view->getAutoSaveStamp(), 0);

    closeFromTheMenu(mFrame.frame(), window);
    EXPECT_FALSE(windowIsOpen(window));
    // An unchanged plan goes without a question; its view is free again.
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(view->getDocument(), nullptr);
    EXPECT_EQ(view->getAutoSaveStamp(), -1);
}

TEST_F(ClosingFixture, FileCloseRightAfterANewPlanReplacedTheUntitledOneClosesTheNewWindow)
{
    BoxAnswers boxes({host::kIdCancel});
    frameWindow* frame = mFrame.frame();
    ASSERT_TRUE(frame->newPlan(101));
    pumpEventsUntil([] { return getChildWindows().size() == 1; }, 2000);
    ASSERT_EQ(getChildWindows().size(), 1u);
    mdiWindow* first = getChildWindows().front();
    ASSERT_TRUE(frame->newPlan(101));
    pumpEventsUntil([first] { return getChildWindows().size() == 1 && getChildWindows().front() != first; }, 2000);
    ASSERT_EQ(getChildWindows().size(), 1u);
    mdiWindow* second = getChildWindows().front();
    ASSERT_NE(second, first);

    closeFromTheMenu(frame, second);
    EXPECT_TRUE(getChildWindows().empty());
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(ClosingFixture, TheLastViewOfAChangedPlanAsksToSaveAndItsAnswerDecides)
{
    ChooserAnswer chooser;
    BoxAnswers boxes({host::kIdCancel});
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    drawLine(*document, 10);

    // Cancel keeps the window and the change.
    closeFromTheMenu(mFrame.frame(), window);
    EXPECT_TRUE(windowIsOpen(window));
    ASSERT_EQ(boxes.asked().size(), 1u);
    const std::string question = boxes.asked()[0].text;
    EXPECT_EQ(question.substr(question.size() - std::string(kModifiedQuestion).size()), kModifiedQuestion);
    EXPECT_NE(question.find("\"Untitled"), std::string::npos) << question;
    EXPECT_EQ(boxes.asked()[0].style & 0xF, host::kMbYesNoCancel);
    EXPECT_GT(document->getUnsavedChanges(), 0);
    EXPECT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), 1u);
    EXPECT_TRUE(chooser.mModes.empty());

    // Yes on a plan never saved asks for a name; cancelling that keeps it open.
    boxes.answer({host::kIdYes});
    closeFromTheMenu(mFrame.frame(), window);
    EXPECT_TRUE(windowIsOpen(window));
    EXPECT_EQ(chooser.mModes, std::vector<int>{kChooseFileSave});

    // Yes with a name saves there and the window goes.
    const std::string path = (mRoot / "kept.plan").string();
    chooser.mPath = path;
    closeFromTheMenu(mFrame.frame(), window);
    EXPECT_FALSE(windowIsOpen(window));
    ASSERT_TRUE(std::filesystem::exists(path));
    auto reread = std::make_unique<Document>();
    ASSERT_TRUE(reread->open(path, false));
    EXPECT_EQ(reread->getFloorPlan(1)->getAnnotationList().size(), 1u);
    // The closed document gave up its plans with its last view.
    EXPECT_EQ(document->getFloorPlan(1), nullptr);
}

TEST_F(ClosingFixture, NoClosesWithoutWritingAndOnlyTheLastViewAsks)
{
    ChooserAnswer chooser;
    BoxAnswers boxes({host::kIdNo});
    auto document = makeDocument();
    const std::string path = (mRoot / "two.plan").string();
    document->setFileName(path);
    FloorPlanWindow* first = open(document);
    FloorPlanWindow* second = open(document);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    drawLine(*document, 20);

    closeFromTheMenu(mFrame.frame(), second);
    EXPECT_FALSE(windowIsOpen(second));
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_NE(document->getFloorPlan(1), nullptr);

    first->activate();
    closeFromTheMenu(mFrame.frame(), first);
    EXPECT_FALSE(windowIsOpen(first));
    EXPECT_EQ(boxes.asked().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(chooser.mModes.empty());
}

TEST_F(ClosingFixture, ExitAsksAndCancelKeepsTheProgramWithTheChange)
{
    BoxAnswers boxes({host::kIdCancel});
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    drawLine(*document, 30);

    choose(mFrame.frame(), 116);
    pumpEventsUntil([] { return false; }, 200);
    ASSERT_NE(gFrameWindow, nullptr);
    EXPECT_TRUE(windowIsOpen(window));
    EXPECT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), 1u);
    EXPECT_GT(document->getUnsavedChanges(), 0);

    // A second Exit asks again; No ends the program.
    boxes.answer({host::kIdNo});
    choose(mFrame.frame(), 116);
    pumpEventsUntil([] { return gFrameWindow == nullptr; }, 2000);
    EXPECT_EQ(gFrameWindow, nullptr);
    EXPECT_EQ(boxes.asked().size(), 1u);
}

TEST_F(ClosingFixture, SaveAsNamesTheWindowAndTheFrameAndTheSavedPlanOpensAgain)
{
    BoxAnswers boxes({host::kIdCancel});
    ChooserAnswer chooser;
    const std::filesystem::path folder = mRoot / "plans";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "first.plan").string();
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    frameWindow* frame = mFrame.frame();
    const std::string untitled = titleOf(window);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Olvaro 9.0 - [" + untitled + "]");
    drawLine(*document, 40);

    chooser.mPath = path;
    EXPECT_EQ(window->windowProc(wm::kCommand, 104, 0), 1);
    EXPECT_EQ(titleOf(window), "first: Floor Plan");
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Olvaro 9.0 - [first: Floor Plan]");
    EXPECT_EQ(recentItems(frame), std::vector<std::string>{"&1 " + path});

    // Closed, the frame has its own name again and nothing was asked.
    closeFromTheMenu(frame, window);
    EXPECT_FALSE(windowIsOpen(window));
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Olvaro 9.0");

    // Open Plan asks the chooser and shows the plan as it was saved.
    choose(frame, 102);
    pumpEventsUntil([] { return getChildWindows().size() == 1; }, 2000);
    // The toolkit makes the new page the active child as it runs on.
    pumpEventsUntil([frame] { return frame->getActiveMDIWindow() != nullptr; }, 1000);
    ASSERT_EQ(getChildWindows().size(), 1u);
    mdiWindow* reopened = getChildWindows().front();
    EXPECT_EQ(chooser.mModes, (std::vector<int>{kChooseFileSave, kChooseFileOpen}));
    EXPECT_EQ(titleOf(reopened), "first: Floor Plan");
    ASSERT_NE(reopened->getViewPtr()->getDocument(), nullptr);
    EXPECT_EQ(reopened->getViewPtr()->getDocument()->getFloorPlan(1)->getAnnotationList().size(), 1u);
    closeFromTheMenu(frame, reopened);
    ASSERT_TRUE(getChildWindows().empty());

    // So does the recent item.
    ASSERT_EQ(recentItems(frame), std::vector<std::string>{"&1 " + path});
    choose(frame, 23501);
    pumpEventsUntil([] { return getChildWindows().size() == 1; }, 2000);
    ASSERT_EQ(getChildWindows().size(), 1u);
    EXPECT_EQ(titleOf(getChildWindows().front()), "first: Floor Plan");
    EXPECT_EQ(chooser.mModes.size(), 2u);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(ClosingFixture, ACameraViewWithADrawingAsksWhetherToKeepTheCamera)
{
    // A 3D view without a window of its own, on an unchanged document.
    struct Case {
        int answer;
        bool closes;
        bool kept;
    };
    for (const Case& c : {Case{host::kIdCancel, false, false}, Case{host::kIdNo, true, false},
                          Case{host::kIdYes, true, true}}) {
        BoxAnswers boxes({c.answer});
        auto document = makeDocument();
        TovelView* view = takeFreeView();
        ASSERT_NE(view, nullptr);
        // The view goes back to the table however the case ends.
        struct FreeAgain {
            TovelView* view;
            ~FreeAgain() { view->reset(); }
        } freeAgain{view};
        view->setDocumentHolder(document);
        // A drawing with something in it; the entry stands for an annotation.
        struct Drawing {
            cadPlan plan;
            explicit Drawing(Document* document) : plan(document) { plan.getAnnotationList().push_back(nullptr); }
            ~Drawing() { plan.getAnnotationList().clear(); }
        } content(document.get());
        cadPlan& drawing = content.plan;
        camera sceneCamera(document.get());
        auto* scene = new viewScene(document.get(), document->getFloorPlan(1));
        scene->setCadPlan(&drawing);
        scene->setCamera(&sceneCamera);
        view->setViewScene(scene);
        view->setBasePlanPtr(scene);

        EXPECT_EQ(mFrame.frame()->closeView(view), c.closes) << c.answer;
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].caption, "Save Elevation");
        EXPECT_EQ(boxes.asked()[0].text, "Do you wish to save the elevation or cross section window?");
        EXPECT_EQ(sceneCamera.isViewSaved(), c.kept);
        // A view that closed gave up its scene.
        EXPECT_EQ(view->getViewScene() == nullptr, c.closes);
        if (!c.closes) {
            // Kept, the camera stops asking once it says so.
            scene->setStateFlags(viewScene::kStateNoSaveQuestion);
            boxes.answer({host::kIdCancel});
            EXPECT_TRUE(mFrame.frame()->closeView(view));
            EXPECT_TRUE(boxes.asked().empty());
        }
    }
}

// Exit with a changed plan before other windows: Cancel at its question
// stops the closing there, and every window stays open with the change.
TEST_F(ClosingFixture, ExitCancelledAtTheQuestionKeepsTheWindowsAfterItOpen)
{
    BoxAnswers boxes({host::kIdCancel});
    auto changed = makeDocument();
    auto unchanged = makeDocument();
    FloorPlanWindow* asking = open(changed);
    FloorPlanWindow* quiet = open(unchanged);
    FloorPlanWindow* second = open(unchanged);
    ASSERT_NE(asking, nullptr);
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(second, nullptr);
    drawLine(*changed, 30);

    choose(mFrame.frame(), 116);
    pumpEventsUntil([] { return false; }, 300);
    ASSERT_NE(gFrameWindow, nullptr);
    EXPECT_EQ(boxes.asked().size(), 1u);
    for (const FloorPlanWindow* window : {asking, quiet, second}) {
        EXPECT_TRUE(windowIsOpen(window));
    }
    EXPECT_EQ(getChildWindows().size(), 3u);
    EXPECT_EQ(changed->getFloorPlan(1)->getAnnotationList().size(), 1u);
    EXPECT_GT(changed->getUnsavedChanges(), 0);
}
