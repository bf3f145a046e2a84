// Tools of 3D windows. Material Painter: the select dialog opens on the
// material painted with so far; a material or the no-material row chosen
// becomes the painter's material and the window goes on to painting; Cancel
// changes nothing; outside a 3D window the command is refused before any
// dialog. Apply Backdrop to Window: a click makes the library's backdrop the
// document's and shows it in the kind of view clicked in, and only there.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "PlanWindowSupport.h"
#include "app/Base3DWindow.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "edit/EditBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditCreateObject.h"
#include "edit/EditInfo.h"
#include "edit/ManagedMatDesc.h"
#include "edit/MaterialPainterBehavior.h"
#include "edit/PainterSettings.h"
#include "edit/edit.h"
#include "cad/Line.h"
#include "images/BillBoard.h"
#include "images/Backdrop.h"
#include "images/imageObj.h"
#include "library/LibMgr.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "symbols/plantImage.h"
#include "platform/BackdropSettings.h"
#include "shell/CommandIds.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "materials/ui/materialSelectDialog.h"
#include "shell/TovelView.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;

namespace {

constexpr int32_t kMaterialPainter = 23454;
constexpr int32_t kPaintWithMaterial = 23478;

std::shared_ptr<matDesc> namedMaterial(const std::string& name)
{
    auto material = std::make_shared<matDesc>();
    material->setName(name);
    return material;
}

// Puts the painter's material back when the test ends.
struct PainterMaterialGuard {
    std::shared_ptr<matDesc> material = getPainterMaterial();
    ~PainterMaterialGuard() { setPainterMaterial(material); }
};

class ThreeDTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        materialTable& table = mDocument->getGenInfo()->getMaterialTable();
        ASSERT_TRUE(table.add(mOak, false));
        ASSERT_TRUE(table.add(mSlate, false));
    }

    template <class Window>
    Window* open()
    {
        return planwin_test::openFloorWindow<Window>(mDocument);
    }

    void TearDown() override
    {
        // The pointer leaves the frame, so that no window under it sets its
        // cursor after the test.
        wxUIActionSimulator user;
        user.MouseMove(2, 2);
        dialog_driving::settle(60);
    }

    static int32_t command(mdiWindow& window, int32_t id)
    {
        return window.windowProc(wm::kCommand, static_cast<uint32_t>(id), 0);
    }

    // Runs Material Painter with the user picking the named row and OK, or
    // Cancel for an empty name. Answers how many dialogs showed; the row
    // selected when the dialog came up goes to startName.
    int runPainter(Base3DWindow& window, const std::string& row, std::string& startName)
    {
        wxUIActionSimulator user;
        int dialogs = 0;
        testing_support::WhenShown<materialSelectDialog> drive([&](materialSelectDialog& dialog) {
            if (dialogs++ > 0) {
                return;
            }
            dialog_driving::settle(80);
            wxListCtrl* list = dialog.getList();
            const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            startName = selected >= 0 ? list->GetItemText(selected).utf8_string() : std::string();
            if (row.empty()) {
                dialog_driving::clickOn(user, dialog.getItemHandle(IDCANCEL));
                return;
            }
            const long found = list->FindItem(-1, wxString::FromUTF8(row));
            wxRect rect;
            if (found < 0 || !list->GetItemRect(found, rect)) {
                ADD_FAILURE() << "no row " << row;
                dialog.dismissDialog(0);
                return;
            }
            user.MouseMove(list->ClientToScreen(rect.GetPosition()) + wxPoint(20, rect.height / 2));
            dialog_driving::settle(30);
            user.MouseClick();
            dialog_driving::settle(80);
            dialog_driving::clickOn(user, dialog.getItemHandle(IDOK));
        });
        command(window, kMaterialPainter);
        testing_support::pumpEventsUntil([] { return false; }, 150);
        return dialogs;
    }

    testing_support::PreferencesGuard mPreferences;
    // The pointer over the windows sets the window cursor of their modes.
    testing_support::KeyStateGuard mKeys;
    PainterMaterialGuard mPainter;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument = makeDocumentWithSettings();
    std::shared_ptr<matDesc> mOak = namedMaterial("Oak Planks");
    std::shared_ptr<matDesc> mSlate = namedMaterial("Slate Tiles");
};

} // namespace

TEST_F(ThreeDTools, TheChosenMaterialBecomesThePaintersAndThePaintingModeFollows)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    const std::string noMaterialRow = []() {
        // The no-material row's text, as the dialog's own list shows it.
        return std::string(" No Material");
    }();
    struct Step {
        const char* what;
        std::string row;      // empty: Cancel
        std::string after;    // the painter's material afterwards; empty: none
        std::string startRow; // selected when the dialog opens
        bool paints;
    };
    setPainterMaterial(nullptr);
    // Each step starts where the one before it left the painter. Without a
    // material to start on, the dialog shows its first row selected.
    const Step steps[] = {
        {"a material", "Oak Planks", "Oak Planks", noMaterialRow, true},
        {"cancelled", "", "Oak Planks", "Oak Planks", false},
        {"another material", "Slate Tiles", "Slate Tiles", "Oak Planks", true},
        {"no material", noMaterialRow, "", "Slate Tiles", true},
        {"cancelled from no material", "", "", noMaterialRow, false},
    };
    const materialTable& table = mDocument->getGenInfo()->getMaterialTable();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        command(*window, Base3DWindow::kOrbitMode);
        ASSERT_EQ(window->getEditInfo()->getMode(), Base3DWindow::kOrbitMode);
        const int32_t changes = mDocument->getChangeCount();
        std::string startRow = "?";
        EXPECT_EQ(runPainter(*window, step.row, startRow), 1) << "one dialog";
        EXPECT_EQ(startRow, step.startRow) << "the dialog starts on the painter's material";
        const std::shared_ptr<matDesc>& painted = getPainterMaterial();
        if (step.after.empty()) {
            EXPECT_EQ(painted, getPainterNoMaterial());
        } else {
            EXPECT_EQ(painted->getName(), step.after);
            if (step.paints) {
                EXPECT_NE(table.indexOf(painted), materialTable::kNone) << "the plan's own material";
            }
        }
        EXPECT_EQ(window->getEditInfo()->getMode(), step.paints ? kPaintWithMaterial : Base3DWindow::kOrbitMode);
        if (step.paints) {
            // The painting mode's edit paints with the chosen material.
            const edit* painting = window->getEditInfo()->getEdit();
            ASSERT_NE(painting, nullptr);
            ASSERT_FALSE(painting->getBehaviors().empty());
            const auto* painter = dynamic_cast<const MaterialPainterBehavior*>(painting->getBehaviors().back().get());
            ASSERT_NE(painter, nullptr) << "the painting mode has no painter";
            EXPECT_EQ(painter->getPaintingMaterial(), getPainterMaterial());
        }
        EXPECT_EQ(mDocument->getChangeCount(), changes) << "choosing is no change to the plan";
    }
}

TEST_F(ThreeDTools, OutsideAThreeDWindowTheCommandIsRefusedWithoutADialog)
{
    auto* window = open<FloorPlanWindow>();
    ASSERT_NE(window, nullptr);
    setPainterMaterial(mOak);
    edit controller(*window->getViewPtr());
    controller.pushBehavior(EditBehaviorFactory::create(213, controller));
    int dialogs = 0;
    testing_support::WhenShown<materialSelectDialog> drive([&](materialSelectDialog& dialog) {
        ++dialogs;
        dialog.dismissDialog(0);
    });
    const testing_support::ReportWatch reports;
    EXPECT_FALSE(controller.getBehaviors().front()->handlesCommand(kMaterialPainter + 1)) << "not its id";
    controller.doCommand(kMaterialPainter);
    testing_support::pumpEventsUntil([] { return false; }, 100);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(reports.count("getEdit().getView().getBase3DWindow()"), 1);
    EXPECT_EQ(getPainterMaterial(), mOak);
}

TEST(ThreeDToolObjects, ThePaintingModeHoldsThePaintersMaterialAsAnObject)
{
    PainterMaterialGuard guard;
    Document document;
    TovelView view;
    view.setDocument(&document);
    edit controller(view);
    controller.setMode(kPaintWithMaterial);
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "a material" : "none chosen");
        const std::shared_ptr<matDesc> material = chosen ? namedMaterial("Brick") : nullptr;
        setPainterMaterial(material);
        ASSERT_EQ(getPainterMaterial(), chosen ? material : getPainterNoMaterial()) << "never null";
        std::vector<lobject*> made;
        EditCreateObject(controller, Location2(0, 0), false, made);
        ASSERT_EQ(made.size(), 1u);
        auto* holder = dynamic_cast<ManagedMatDesc*>(made.front());
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getMaterial(), getPainterMaterial());
        delete made.front();
    }
}

namespace {

constexpr int32_t kApplyBackdrop = 20037;

// Puts the library browser's selection back when the test ends.
struct CurrentElementGuard {
    CurrentElementGuard() { libraryManager::getInstance().getCurrentElement(element); }
    ~CurrentElementGuard() { libraryManager::getInstance().setCurrentElement(element); }
    std::shared_ptr<libObjectElement> element;
};

// A click of the user's pointer on the window's canvas.
void clickInto(mdiWindow& window, int x, int y)
{
    wxUIActionSimulator user;
    wxWindow* canvas = window.getCanvas();
    ASSERT_NE(canvas, nullptr);
    user.MouseMove(canvas->ClientToScreen(wxPoint(x, y)));
    dialog_driving::settle(40);
    user.MouseClick();
    dialog_driving::settle(120);
}

} // namespace

TEST_F(ThreeDTools, ABackdropClickedIntoAViewShowsInThatKindOfViewOnly)
{
    CurrentElementGuard selection;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    auto offered = std::make_shared<Backdrop>();
    offered->setFromLegacy("/pictures/dusk sky.png", 720, 360);
    offered->setFlag(1);
    libraryManager::getInstance().setCurrentElement(std::make_shared<libObjectElement>(offered, false));
    genPlanInfo& info = *mDocument->getGenInfo();
    int clickCount = 0;

    // The view clicked in and the view-kind flag that shows the backdrop
    // there (-1: none).
    struct Case {
        const char* what;
        int16_t kind;
        bool wholeHouse;
        int32_t technique;
        int flag;
    };
    for (const Case& c : {Case{"an elevation", 4, false, 3, 0}, Case{"a cross section", 6, true, 2, 0},
                          Case{"an overview", 2, false, 5, 1}, Case{"a whole-house overview", 3, true, 6, 3},
                          Case{"a whole-house camera view", 9, true, 1, 2},
                          Case{"a camera view of one floor", 9, false, 4, -1}}) {
        SCOPED_TRACE(c.what);
        info.set3DDisplay(BackdropSettings());
        info.getBackdrop().setFromLegacy("", 360, 360);
        info.getBackdrop().setFlag(0);
        mDocument->setBackdropImage(std::make_unique<imageObj>());
        camera sceneCamera(mDocument.get());
        sceneCamera.setWholeHouse(c.wholeHouse);
        sceneCamera.setRenderTechnique(c.technique);
        viewScene scene(mDocument.get(), mDocument->getFloorPlan(1));
        scene.setViewType(c.kind);
        scene.setCamera(&sceneCamera);
        view.setViewScene(&scene);
        view.setViewType(c.kind);

        command(*window, kApplyBackdrop);
        ASSERT_EQ(window->getEditInfo()->getMode(), kApplyBackdrop);
        const testing_support::ReportWatch reports;
        // Each click well away from the one before, so that no two make a
        // double click.
        clickInto(*window, 60 + 50 * clickCount++, 90);
        testing_support::pumpEventsUntil([&] { return window->getEditInfo()->getMode() == kCommandSelectObjects; }, 1000);
        view.setViewScene(nullptr);

        EXPECT_TRUE(reports.added().empty());
        EXPECT_EQ(info.getBackdrop().getImagePath(), "/pictures/dusk sky.png");
        EXPECT_EQ(info.getBackdrop().getValue(0), 720);
        EXPECT_EQ(info.getBackdrop().getFlag(), 1);
        EXPECT_EQ(mDocument->getBackdropImage(), nullptr) << "the old picture is let go";
        const BackdropSettings& settings = info.get3DDisplay();
        // The view's switch and the camera's technique are turned on over
        // the defaults.
        const BackdropSettings defaults;
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(settings.getFlag(n), n == c.flag ? 1 : defaults.getFlag(n)) << "flag " << n;
        }
        std::map<int32_t, bool> techniques = defaults.getTechniques();
        techniques[c.technique] = true;
        EXPECT_EQ(settings.getTechniques(), techniques) << "the camera's technique";
        EXPECT_EQ(window->getEditInfo()->getMode(), kCommandSelectObjects) << "the window goes back to selecting";
    }
}

TEST_F(ThreeDTools, ABackdropIsRefusedOutsideThreeDViewsAndWithoutOneInTheLibrary)
{
    CurrentElementGuard selection;
    auto offered = std::make_shared<Backdrop>();
    offered->setFromLegacy("/pictures/dusk sky.png", 720, 360);
    genPlanInfo& info = *mDocument->getGenInfo();
    struct Case {
        const char* what;
        bool threeD;
        std::shared_ptr<lobject> selected;
        const char* check;
    };
    const Case cases[] = {Case{"a plan view", false, offered, "getEdit().getView().is3DView()"},
                          Case{"nothing selected", true, nullptr, "element"},
                          Case{"a material selected", true, std::make_shared<matDesc>(), "backdrop"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        libraryManager::getInstance().setCurrentElement(
            c.selected != nullptr ? std::make_shared<libObjectElement>(c.selected, false) : nullptr);
        const BackdropSettings before = info.get3DDisplay();
        info.getBackdrop().setFromLegacy("/pictures/old.png", 360, 360);
        mdiWindow* window = c.threeD ? static_cast<mdiWindow*>(open<Base3DWindow>())
                                     : static_cast<mdiWindow*>(open<FloorPlanWindow>());
        ASSERT_NE(window, nullptr);
        auto& planWindow = static_cast<basePlanWindow&>(*window);
        command(planWindow, kApplyBackdrop);
        ASSERT_EQ(planWindow.getEditInfo()->getMode(), kApplyBackdrop);
        const testing_support::ReportWatch reports;
        clickInto(planWindow, 60 + 50 * static_cast<int>(&c - &cases[0]), 90);
        testing_support::pumpEventsUntil([] { return false; }, 100);
        EXPECT_EQ(reports.count(c.check), 1);
        EXPECT_EQ(info.getBackdrop().getImagePath(), "/pictures/old.png");
        EXPECT_TRUE(info.get3DDisplay() == before);
    }
}

// --- Choosing a library element in the browser ------------------------------------------

namespace {

// Puts the front view back when the test ends.
struct FrontViewGuard {
    TovelView* previous = getFrontView();
    ~FrontViewGuard() { setFrontView(previous); }
};

} // namespace

TEST_F(ThreeDTools, AChosenLibraryElementQueuesTheCommandThatPlacesItsObjectInTheFrontView)
{
    FrontViewGuard front;
    auto material = namedMaterial("Cedar Shakes");
    auto picture = std::make_shared<BillBoard>(mDocument.get());
    auto plant = std::make_shared<plantImage>(mDocument.get());
    auto backdrop = std::make_shared<Backdrop>();
    auto line = std::make_shared<Line>(pvector(Location2(0, 0), Location2(10, 0)));
    struct Case {
        const char* what;
        std::shared_ptr<lobject> object;
        int32_t inPlan;
        int32_t in3D;
    };
    const Case cases[] = {
        {"a material", material, 359, 23478},
        {"a picture", picture, 467, 467},
        {"a plant picture", plant, 466, 466},
        {"a backdrop", backdrop, 359, 20037},
        {"an object placed on the terrain", line, 874, 359},
    };

    setFrontView(nullptr);
    EXPECT_FALSE(libObjectElement(material, false).activate()) << "no plan window is open";

    auto* plan = open<FloorPlanWindow>();
    ASSERT_NE(plan, nullptr);
    auto* model = open<Base3DWindow>();
    ASSERT_NE(model, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (basePlanWindow* window : {static_cast<basePlanWindow*>(plan), static_cast<basePlanWindow*>(model)}) {
            setPainterMaterial(getPainterNoMaterial());
            setFrontView(window->getViewPtr());
            EXPECT_TRUE(libObjectElement(c.object, false).activate());
            // Each choice takes the place of the one before it in the window.
            ASSERT_EQ(window->getCommandQueue().size(), 1u);
            EXPECT_EQ(window->getCommandQueue().back(), window == plan ? c.inPlan : c.in3D);
            // Only a material chosen for a 3D view becomes the painter's.
            const bool painted = c.object == material && window == model;
            EXPECT_EQ(getPainterMaterial() == material, painted);
        }
    }
}

namespace {

// A plan window that keeps the commands posted to it instead of running them.
class PostRecordingPlanWindow : public FloorPlanWindow {
public:
    using FloorPlanWindow::FloorPlanWindow;
    void postCommand(int32_t id) override { posted.push_back(id); }
    std::vector<int32_t> posted;
};

} // namespace

TEST_F(ThreeDTools, AChosenLibrarySymbolStartsThePlacingCommandOfItsKind)
{
    FrontViewGuard front;
    auto* plan = open<PostRecordingPlanWindow>();
    ASSERT_NE(plan, nullptr);
    setFrontView(plan->getViewPtr());

    libSymbolFolder folder;
    EXPECT_FALSE(folder.activate()) << "a folder places nothing";
    EXPECT_TRUE(plan->posted.empty());

    // Each kind that has a tool of its own starts it; kinds without one
    // start Select Objects and tell the user why.
    struct Case {
        int32_t kind;
        int32_t command;
        bool told;
    };
    const Case cases[] = {{0, 455, false},   {2, 470, false},   {3, 522, false},   {4, 525, false},
                          {7, 526, false},   {18, 879, false},  {19, 597, false},  {21, 23481, false},
                          {22, 20129, false}, {5, 359, true},    {6, 359, true},    {14, 359, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        libSymbolElement element(nullptr);
        element.setKind(c.kind);
        testing_support::ReportWatch reports;
        plan->posted.clear();
        EXPECT_TRUE(element.activate());
        EXPECT_EQ(plan->posted, std::vector<int32_t>{c.command});
        EXPECT_EQ(reports.count("cannot be placed in this view"), c.told ? 1 : 0);
    }

    // A view that is not a floor plan or a model places nothing of any kind.
    plan->getViewPtr()->setViewType(2);
    libSymbolElement fixture(nullptr);
    fixture.setKind(0);
    plan->posted.clear();
    EXPECT_TRUE(fixture.activate());
    EXPECT_EQ(plan->posted, std::vector<int32_t>{359});
    plan->getViewPtr()->setViewType(1);
}

// A user clicks a material in the browser and then a fixture before the
// pointer comes back into the plan: the fixture's placing command must still
// run when it does, and each later choice takes the place of the one before.
TEST_F(ThreeDTools, TheLastChoiceInTheBrowserIsWhatThePlanDoesWhenThePointerComesBack)
{
    FrontViewGuard front;
    auto* plan = open<FloorPlanWindow>();
    ASSERT_NE(plan, nullptr);
    setFrontView(plan->getViewPtr());
    EditInfo& info = *plan->getEditInfo();
    auto pointerEnters = [&](int x) {
        plan->windowProc(wm::kMouseMove, 0, packMousePoint(x, 120));
        testing_support::pumpEventsUntil([] { return false; }, 150);
    };
    libObjectElement material(namedMaterial("Oak Floor"), false);
    libSymbolElement fixture(nullptr);
    fixture.setKind(0);

    ASSERT_TRUE(material.activate());
    ASSERT_TRUE(fixture.activate());
    testing_support::pumpEventsUntil([&] { return info.getMode() == 455; }, 2000);
    ASSERT_EQ(info.getMode(), 455);
    EXPECT_TRUE(plan->getCommandQueue().empty()) << "the fixture's command took the material's place";
    pointerEnters(200);
    pointerEnters(210);
    EXPECT_EQ(info.getMode(), 455) << "the fixture is still being placed";

    // Two choices in a row that both wait for the pointer: only the last runs.
    auto line = std::make_shared<Line>(pvector(Location2(0, 0), Location2(10, 0)));
    ASSERT_TRUE(libObjectElement(line, false).activate());
    ASSERT_TRUE(material.activate());
    EXPECT_EQ(plan->getCommandQueue(), std::deque<int32_t>{359});
    pointerEnters(220);
    EXPECT_EQ(info.getMode(), 359);

    // A command an edit asked for is left waiting when the user chooses.
    plan->queueCommand(30001);
    ASSERT_TRUE(material.activate());
    ASSERT_TRUE(fixture.activate());
    EXPECT_EQ(plan->getCommandQueue(), std::deque<int32_t>{30001});
    testing_support::pumpEventsUntil([&] { return info.getMode() == 455; }, 2000);
    EXPECT_EQ(info.getMode(), 455);
}
