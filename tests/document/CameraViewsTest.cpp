// Opening 3D windows from a floor: which kind of view opens where the eye
// stands, the style the window gets, the window limit, a scene that no
// window took, the camera of a view opened again, and the overviews. The
// window layer is a recording stand-in that shows each scene in a least
// window of the view table.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/CameraViews.h"
#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/StepTrace.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/edit.h"
#include "shell/CommandIds.h"
#include "rooms/room.h"
#include "shell/PrefMgr.h"
#include "terrain/Terrain.h"
#include "view3d/camera.h"
#include "view3d/cameraLinks.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

using testing_support::HookGuard;
using testing_support::ReportWatch;
using view_test::TestWindow;
using view_test::ViewTableGuard;

constexpr double kPi = 3.14159265358979323846;
constexpr int kTooManyWindows = 272012035;
constexpr int kNeedsRoom = 272012036;
constexpr int kUnknownKind = 314011122;
constexpr int kRenderWindowFailed = 314007755;

// A room of a type around the square from -100 to 100; the eye at (0, 0)
// stands in it, the eye at (500, 500) outside every room.
const Location2 kInside(0.0, 0.0);
const Location2 kOutside(500.0, 500.0);

struct Fixture {
    ViewTableGuard table;
    Document document;
    plan* floor = nullptr;
    TestWindow planWindow;
    TovelView* planView = nullptr;
    // The windows the stand-in made, and what each was asked for.
    std::vector<std::unique_ptr<TestWindow>> windows;
    std::vector<View3DWindowRequest> requests;
    std::vector<viewScene*> shownScenes;
    bool failWindows = false;
    // The views zoomed to their contents, and whether each had its camera
    // and placed transform then.
    std::vector<std::pair<TovelView*, bool>> zoomed;
    bool planWindowMaximized = false;
    HookGuard<View3DWindowHooks> hooks{setView3DWindowHooks, makeHooks()};

    Fixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        // The attic floor over it, as every platform rebuild leaves it, so
        // that a rebuild while a view opens adds no floor of its own.
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        document.getFloorPlan(2)->setAtticFloor(true);
        floor = document.getFloorPlan(1);
        planView = &table.openPlan(0, &document, floor, planWindow);
        planView->setWindow(&planWindow);
    }
    ~Fixture()
    {
        for (int i = 0; i < kMaxViews; ++i) {
            if (TovelView* view = getViewSlot(i); view != nullptr && view->getViewScene() != nullptr) {
                if (cadPlan* mirror = view->getViewScene()->getCadPlan()) {
                    mirror->setLinkedView(nullptr);
                }
            }
        }
        for (viewScene* scene : shownScenes) {
            delete scene;
        }
    }

    View3DWindowHooks makeHooks()
    {
        View3DWindowHooks made;
        made.open = [this](const View3DWindowRequest& request) -> TovelView* {
            requests.push_back(request);
            if (failWindows) {
                return nullptr;
            }
            const int32_t slot = firstFreeViewSlot();
            if (slot < 0) {
                return nullptr;
            }
            windows.push_back(std::make_unique<TestWindow>(true));
            TovelView& view = table.open(slot, &document, 3, windows.back().get());
            view.setBasePlanPtr(request.scene);
            view.setViewScene(request.scene);
            shownScenes.push_back(request.scene);
            return &view;
        };
        made.isMaximized = [this](const TovelView& view) { return &view == planView && planWindowMaximized; };
        made.zoomToContents = [this](TovelView& view) {
            // What the view holds by then: its camera and its placed view.
            const viewScene* scene = view.getViewScene();
            zoomed.push_back({&view, scene != nullptr && scene->getCamera() != nullptr &&
                                         scene->getConv3D() != nullptr});
        };
        return made;
    }

    room* addRoom(int16_t type, uint8_t flagByte2 = 0)
    {
        auto* around = new room();
        around->setOutline({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}});
        around->setRoomType(type);
        around->setFlagByte2(flagByte2);
        floor->getRooms().setAt(floor->getRooms().size(), around);
        return around;
    }

    void setOption(int n, bool on) { document.getGenInfo()->setDisplayOption(n, on); }

    TovelView* open(int32_t kind, const Location2& eye, int32_t mode = 0, camera* existing = nullptr)
    {
        CameraViewPlacement placement;
        placement.eyeX = eye.x;
        placement.eyeY = eye.y;
        placement.direction = Vector2(0.0, 1.0);
        return floor->openCameraView(planView, nullptr, placement, kind, mode, 0, false, false, nullptr, existing);
    }

    // The objects the document's identity table holds: every scene and
    // camera made joins it.
    size_t identities() const
    {
        size_t count = 0;
        const idManager& ids = document.getIDManager();
        for (uint32_t id = 0; id < ids.tableSize(); ++id) {
            count += ids.hasObject(simpleID(id)) ? 1 : 0;
        }
        return count;
    }
};

TEST(CameraViews, TheKindOfViewFollowsTheRoomAroundTheEye)
{
    struct Case {
        const char* what;
        int32_t kind;
        int16_t roomType; // -1: no room
        uint8_t flagByte2;
        bool option56;
        bool inside;
        int16_t sceneKind;
        bool forcedBits;
        bool wholeBit;
    };
    const Case cases[] = {
        {"kind 10 in a room: a section of the whole building", 10, 2, 0, false, true, 6, true, true},
        {"kind 10 outside", 10, -1, 0, false, false, 6, true, true},
        {"a section in a typed room looks at its walls", 6, 2, 0, false, true, 4, false, false},
        {"an outdoor room without its second flags too", 6, 4, 0, false, true, 4, false, false},
        {"an outdoor room with them stays a section", 6, 4, 1, false, true, 6, false, true},
        {"a room without a type stays a section", 6, 0, 0, false, true, 6, false, true},
        {"a section outside every room", 6, -1, 0, false, false, 6, false, true},
        {"a floor camera with option 56 needs its room", 8, 2, 0, true, true, 7, false, false},
        {"a floor camera without it", 8, -1, 0, false, false, 8, false, false},
        {"a full camera", 9, -1, 0, false, false, 9, false, true},
        {"a wall elevation in a room", 4, 2, 0, false, true, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (c.roomType >= 0) {
            f.addRoom(c.roomType, c.flagByte2);
        }
        f.setOption(56, c.option56);
        TovelView* opened = f.open(c.kind, c.inside ? kInside : kOutside);
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(f.requests.size(), 1u);
        viewScene* scene = opened->getViewScene();
        ASSERT_EQ(scene, f.requests[0].scene);
        EXPECT_EQ(scene->getViewType(), c.sceneKind);
        EXPECT_EQ(scene->getFloorNumber(), 1);
        EXPECT_EQ((scene->getSceneFlags() & 0xC0) == 0xC0, c.forcedBits);
        EXPECT_EQ((scene->getSceneFlags() & viewScene::kSceneWholeBuilding) != 0, c.wholeBit);
        ASSERT_NE(scene->getCamera(), nullptr);
        EXPECT_EQ(scene->getCamera()->getKind(), c.sceneKind);
        EXPECT_TRUE(scene->ownsCamera());
        EXPECT_EQ(scene->getCamera()->getViewSlot(), viewSlotOf(opened));
        // Elevations and sections keep their view in a CAD plan.
        const bool mirrored = c.sceneKind == 4 || c.sceneKind == 6;
        EXPECT_EQ(scene->getCadPlan() != nullptr, mirrored);
    }
}

TEST(CameraViews, KindsThatNeedARoomOrAreUnknownOpenNothing)
{
    struct Case {
        int32_t kind;
        int code;
        bool internal;
    };
    for (const Case& c : {Case{7, kNeedsRoom, false}, Case{4, kNeedsRoom, false}, Case{5, kUnknownKind, true},
                          Case{1, kUnknownKind, true}}) {
        SCOPED_TRACE(c.kind);
        Fixture f;
        ReportWatch watch(true);
        const size_t before = f.identities();
        EXPECT_EQ(f.open(c.kind, kOutside), nullptr);
        // Internal errors carry their code in the text.
        EXPECT_EQ(c.internal ? watch.count(std::to_string(c.code)) : watch.countCode(c.code), 1);
        EXPECT_TRUE(f.requests.empty());
        EXPECT_EQ(f.identities(), before) << "neither a scene nor a camera was made";
    }
}

TEST(CameraViews, TheWindowStyleFollowsTheKindAndTheDocumentOptions)
{
    struct Case {
        int32_t kind;
        int option; // -1: none
        bool maximized;
        uint16_t style;
    };
    const Case cases[] = {
        {9, -1, false, 4},  {9, 66, false, 6}, {9, -1, true, 12}, {6, -1, true, 8}, {6, 65, true, 2},
        {6, 66, false, 0},  {3, 67, true, 2},  {3, 65, false, 0}, {8, 66, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " option " << c.option);
        Fixture f;
        if (c.option >= 0) {
            f.setOption(c.option, true);
        }
        f.planWindowMaximized = c.maximized;
        ASSERT_NE(f.open(c.kind, kOutside), nullptr);
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].style, c.style);
    }
}

TEST(CameraViews, TheModeChoosesTheWindow)
{
    struct Case {
        int32_t mode;
        bool preference;
        bool rendered;
        const char* name;
    };
    for (const Case& c : {Case{0, false, true, "Render"}, Case{1, false, true, "Render"}, Case{6, false, false, ""},
                          Case{6, true, true, ""}}) {
        SCOPED_TRACE(c.mode);
        testing_support::PreferencesGuard preferences;
        getPrefMgr().setFlag(210, c.preference);
        Fixture f;
        ASSERT_NE(f.open(9, kOutside, c.mode), nullptr);
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].rendered, c.rendered);
        EXPECT_EQ(f.requests[0].name, c.name);
        EXPECT_EQ(f.requests[0].mode, c.mode);
    }
}

TEST(CameraViews, WithEveryViewInUseNoSceneAndNoCameraAreMade)
{
    Fixture f;
    std::vector<std::unique_ptr<TestWindow>> others;
    for (int slot = 1; slot < kMaxViews; ++slot) {
        others.push_back(std::make_unique<TestWindow>());
        f.table.open(slot, &f.document, 1, others.back().get());
    }
    ReportWatch watch;
    const size_t before = f.identities();
    const size_t cameras = f.floor->getCameras().size();
    EXPECT_EQ(f.open(9, kOutside), nullptr);
    f.floor->openOverview(395, true, f.planView, 0);
    EXPECT_EQ(watch.countCode(kTooManyWindows), 2);
    EXPECT_TRUE(f.requests.empty());
    EXPECT_EQ(f.identities(), before);
    EXPECT_EQ(f.floor->getCameras().size(), cameras);
}

TEST(CameraViews, ASceneNoWindowTookIsDeleted)
{
    for (const int32_t mode : {0, 6}) {
        SCOPED_TRACE(mode);
        Fixture f;
        f.failWindows = true;
        ReportWatch watch(true);
        const size_t before = f.identities();
        EXPECT_EQ(f.open(9, kOutside, mode), nullptr);
        ASSERT_EQ(f.requests.size(), 1u);
        // A rendered window that failed is an internal error.
        EXPECT_EQ(watch.count(std::to_string(kRenderWindowFailed)), mode == 6 ? 0 : 1);
        EXPECT_EQ(f.identities(), before) << "the scene left the document's identities";

        f.floor->openOverview(395, true, f.planView, 0);
        ASSERT_EQ(f.requests.size(), 2u);
        EXPECT_EQ(f.identities(), before);
    }
}

namespace {

// A full camera of the technique in the floor's camera list, standing at
// (30, 40) and looking along x.
camera* addListedCamera(Fixture& f, int32_t technique)
{
    camera::Position stand;
    stand.eyeX = 30.0;
    stand.eyeY = 40.0;
    stand.direction = Vector2(1.0, 0.0);
    stand.depth = 2.0;
    auto* kept = new camera(&f.document, false, stand, 9, technique);
    kept->attachToPlan(f.floor);
    f.floor->getCameras().push_back(kept);
    return kept;
}

} // namespace

TEST(CameraViews, ReopeningACameraUsesItAndRedrawsNoPlanWindow)
{
    Fixture f;
    camera* kept = addListedCamera(f, 0);
    kept->setFieldOfView(50.0 * kPi / 180.0);
    kept->setNearDistance(7.0);
    // Another plan window of the floor, not the one the view opens from.
    TestWindow otherWindow;
    TovelView& other = f.table.openPlan(1, &f.document, f.floor, otherWindow);
    other.setWindow(&otherWindow);
    // With the model built, opening rebuilds nothing that redraws them.
    f.document.BuildRoofFloorsCeilings(f.document.getRebuildFlags(), false);
    otherWindow.refreshes = 0;
    const size_t before = f.identities();

    TovelView* opened = f.floor->reopenCameraView(f.planView, kept);
    ASSERT_NE(opened, nullptr);
    viewScene* scene = opened->getViewScene();
    EXPECT_EQ(scene->getCamera(), kept);
    EXPECT_FALSE(scene->ownsCamera());
    EXPECT_TRUE(kept->hasViewMark());
    EXPECT_EQ(kept->getViewSlot(), viewSlotOf(opened));
    EXPECT_EQ(f.floor->getCameras().size(), 1u);
    EXPECT_EQ(f.identities(), before + 1) << "only the scene is new";
    EXPECT_EQ(otherWindow.refreshes, 0);
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.requests[0].mode, 0);
    // Its view stands where the camera stands.
    ASSERT_NE(scene->getConv3D(), nullptr);
    EXPECT_DOUBLE_EQ(scene->getConv3D()->getEyePoint().x, 30.0);
    EXPECT_DOUBLE_EQ(scene->getConv3D()->getEyePoint().y, 40.0);
    // It looks through the camera's own angle, from its own near plane.
    EXPECT_DOUBLE_EQ(scene->getConv3D()->getFieldOfView(), 50.0 * kPi / 180.0);
    EXPECT_DOUBLE_EQ(scene->getConv3D()->getNearDist(), 7.0);
    EXPECT_DOUBLE_EQ(opened->getDevTrans3().getFieldOfView(), 50.0 * kPi / 180.0);

    // A new camera is drawn into the plan windows of its floor.
    TovelView* second = f.open(9, kOutside);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(otherWindow.refreshes, 1);
    EXPECT_EQ(f.identities(), before + 2) << "a second scene";
    EXPECT_TRUE(second->getViewScene()->ownsCamera());
    EXPECT_NE(second->getViewScene()->getCamera(), kept);
}

TEST(CameraViews, OpeningACamerasViewDrawsItItsOwnWayAndBringsAnOpenViewForward)
{
    // Technique 6 opens a vector window while "OpenGL Vector View" is off,
    // a rendered one while it is on; other techniques always render.
    struct Case {
        int32_t technique;
        bool openGLVectorView;
        bool rendered;
    };
    for (const Case c : {Case{6, false, false}, Case{6, true, true}, Case{0, false, true}}) {
        SCOPED_TRACE(testing::Message() << "technique " << c.technique << ", preference 210 " << c.openGLVectorView);
        testing_support::PreferencesGuard preferences;
        getPrefMgr().setFlag(210, c.openGLVectorView);
        Fixture f;
        camera* kept = addListedCamera(f, c.technique);

        ASSERT_TRUE(kept->openView());
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].mode, c.technique);
        EXPECT_EQ(f.requests[0].rendered, c.rendered);
        EXPECT_EQ(f.requests[0].planView, f.planView) << "opened from the floor plan view";
        ASSERT_EQ(f.windows.size(), 1u);
        EXPECT_EQ(f.windows[0]->activations, 0);
        EXPECT_EQ(f.shownScenes.back()->getCamera(), kept);
        // The stand-in window layer leaves the view's window to the test.
        TovelView* shown = findCameraView(*kept);
        ASSERT_NE(shown, nullptr);
        shown->setMdiWindow(f.windows[0].get());

        // Again: the open view comes forward and nothing new opens.
        EXPECT_TRUE(kept->openView());
        EXPECT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.windows[0]->activations, 1);
    }

    // A camera in no plan has no view to open.
    Fixture f;
    camera loose(&f.document, false, camera::Position{}, 9, 0);
    EXPECT_FALSE(loose.openView());
    EXPECT_TRUE(f.requests.empty());

    // Open View (a double click on a camera in the plan) of the camera the
    // plan's edit holds.
    testing_support::PreferencesGuard preferences;
    getPrefMgr().setFlag(210, false);
    camera* kept = addListedCamera(f, 6);
    auto* controller = new edit(*f.planView);
    controller->pushBehavior(EditBehaviorFactory::create(124, *controller));
    controller->doCommand(kCommandOpenView);
    EXPECT_TRUE(f.requests.empty()) << "no camera in the edit";
    controller->setObject(kept);
    controller->doCommand(kCommandOpenView + 1);
    EXPECT_TRUE(f.requests.empty()) << "another command";
    controller->doCommand(kCommandOpenView);
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.requests[0].mode, 6);
    EXPECT_FALSE(f.requests[0].rendered);
    controller->setObject(nullptr);
    edit::destroy(controller);
}

TEST(CameraViews, ANewCameraStandsOnTheRoomOrTheGround)
{
    Fixture f;
    room* around = f.addRoom(2);
    around->setFloorAndCeiling(30.0, 120.0);
    auto terrain = std::make_unique<TerrainSpace::Terrain>();
    terrain->setElevation(-12.0);
    terrain->joinPlan(f.floor);
    f.document.getGenInfo()->setTerrain(terrain.get());
    std::vector<std::string> steps;
    const StepRecorder previous = setStepRecorder([&steps](const std::string& step) { steps.push_back(step); });

    TovelView* inRoom = f.open(9, kInside);
    TovelView* outside = f.open(8, kOutside);
    setStepRecorder(previous);
    f.document.getGenInfo()->setTerrain(nullptr);
    ASSERT_NE(inRoom, nullptr);
    ASSERT_NE(outside, nullptr);
    const camera* roomCamera = inRoom->getViewScene()->getCamera();
    const camera* groundCamera = outside->getViewScene()->getCamera();
    EXPECT_DOUBLE_EQ(roomCamera->getBaseElevation(), getRoomFloorLevel(around, f.floor, true));
    EXPECT_DOUBLE_EQ(groundCamera->getBaseElevation(), getRoomFloorLevel(nullptr, f.floor, true) - 12.0);
    EXPECT_EQ(roomCamera->getCameraFloor(), 1);
    EXPECT_EQ(roomCamera->getBasePlanPtr(), f.floor);
    // Both refresh the floor's own terrain before they open.
    int refreshes = 0;
    for (const std::string& step : steps) {
        refreshes += step == "Terrain::refresh" ? 1 : 0;
    }
    EXPECT_EQ(refreshes, 2);
}

TEST(CameraViews, AnOverviewLooksDownAtTheExtentFromThirtyAndSixtyDegrees)
{
    for (const bool allFloors : {false, true}) {
        SCOPED_TRACE(allFloors);
        Fixture f;
        f.setOption(67, true);
        f.floor->openOverview(395, allFloors, f.planView, 5);
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].style, 2);
        EXPECT_EQ(f.requests[0].name, "");
        viewScene* scene = f.requests[0].scene;
        EXPECT_EQ(scene->getViewType(), allFloors ? 3 : 2);
        EXPECT_EQ(scene->getSceneValue(), 5);
        EXPECT_EQ((scene->getSceneFlags() & viewScene::kSceneWholeBuilding) != 0, allFloors);
        const viewScene::ViewDirection& direction = scene->getViewDirectionRecord();
        EXPECT_EQ(direction.x, 0.3);
        EXPECT_EQ(direction.y, 1.0);
        EXPECT_EQ(direction.z, -1.0);
        EXPECT_EQ(direction.value, 1.0);
        EXPECT_FALSE(direction.flag);
        const camera* overview = scene->getCamera();
        ASSERT_NE(overview, nullptr);
        EXPECT_DOUBLE_EQ(overview->getModelAngle(), kPi / 6.0);
        EXPECT_EQ(overview->getValue(), 1) << "a camera command";
        // An empty floor counts as 10 wide: h = 5, so the eye stands
        // sqrt((tan 60 d1)^2 + d1^2) = 2 d1 from the centre, d1 = 10 / sqrt 3.
        ASSERT_NE(scene->getConv3D(), nullptr);
        double dx = 0.0;
        double dy = 0.0;
        double dz = 0.0;
        const Location3 centre = f.floor->getExtentCentre(f.planView, allFloors, dx, dy, dz);
        const Location3 eye = scene->getConv3D()->getEyePoint();
        const double d1 = std::hypot(std::tan(kPi / 6.0) * dy / 2.0, dy / 2.0);
        EXPECT_NEAR(std::hypot(eye.x - centre.x, eye.y - centre.y, eye.z - centre.z), 2.0 * d1, 1e-9);
        EXPECT_NEAR(overview->getStandPosition().eyeX, eye.x, 1e-9);
        EXPECT_NEAR(overview->getEyeElevation(), eye.z, 1e-9);
        EXPECT_GT(eye.z, centre.z) << "from above";

        // The document's scenes already open are refreshed by the next one.
        const int32_t rebuilds = scene->getRebuildCount();
        f.floor->openOverview(20, allFloors, f.planView, 0);
        ASSERT_EQ(f.requests.size(), 2u);
        EXPECT_EQ(scene->getRebuildCount(), rebuilds + 1);
        EXPECT_EQ(f.requests[1].scene->getCamera()->getValue(), 0) << "not a camera command";
    }
}

// A floor's 3D model holds eight scenes: a ninth cannot be made, is
// reported and left behind; once a slot is free again a scene is made.
TEST(CameraViews, ANinthSceneOfAFloorIsReportedAndNotMade)
{
    Fixture f;
    std::vector<std::unique_ptr<viewScene>> held;
    for (int i = 0; i < 8; ++i) {
        held.emplace_back(f.floor->createViewScene(f.planView, 2, 0));
        ASSERT_NE(held.back(), nullptr) << i;
    }
    const std::vector<viewScene*> before = f.floor->getPlan3D()->collectViews();
    {
        ReportWatch watch;
        EXPECT_EQ(f.floor->createViewScene(f.planView, 2, 0), nullptr);
        EXPECT_EQ(watch.countCode(272031007), 1);
    }
    EXPECT_EQ(f.floor->getPlan3D()->collectViews(), before) << "the refused scene left no registration";
    held.pop_back();
    std::unique_ptr<viewScene> again(f.floor->createViewScene(f.planView, 2, 0));
    EXPECT_NE(again, nullptr);
}

// A view of the whole building takes a slot in every floor's model, so the
// floors above and below the one it is opened from are drawn too; a floor's
// own view takes its floor's alone.
TEST(CameraViews, AWholeBuildingSceneIsRegisteredWithEveryFloorsModel)
{
    Fixture f;
    f.document.getFloorPlan(2)->setAtticFloor(false);
    f.document.setFloorPlan(3, std::make_unique<plan>(&f.document));
    f.document.getFloorPlan(3)->setAtticFloor(true);
    std::unique_ptr<viewScene> floorOnly(f.floor->createViewScene(f.planView, 2, 0));
    ASSERT_NE(floorOnly, nullptr);
    EXPECT_EQ(f.document.getFloorPlan(2)->getPlan3D(), nullptr) << "a floor's view made a model of another floor";
    std::unique_ptr<viewScene> whole(f.floor->createViewScene(f.planView, 3, 0));
    ASSERT_NE(whole, nullptr);
    for (int32_t floor = 1; floor <= 3; ++floor) {
        SCOPED_TRACE(floor);
        const plan3D* model = f.document.getFloorPlan(floor)->getPlan3D();
        ASSERT_NE(model, nullptr);
        EXPECT_GE(model->indexOfView(whole.get()), 0);
        EXPECT_EQ(whole->getPlan3D(floor), model);
    }
    // Gone, the scene leaves no slot behind in any of them.
    const viewScene* gone = whole.get();
    whole.reset();
    for (int32_t floor = 1; floor <= 3; ++floor) {
        EXPECT_LT(f.document.getFloorPlan(floor)->getPlan3D()->indexOfView(gone), 0) << floor;
    }
}

TEST(CameraViews, ANewSceneShowsOptionSevenAsOptionSix)
{
    Fixture f;
    f.setOption(7, true);
    f.setOption(12, true);
    std::unique_ptr<viewScene> scene(f.floor->createViewScene(f.planView, 9, 3));
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->hasDisplayOption(7));
    EXPECT_TRUE(scene->hasDisplayOption(6));
    EXPECT_TRUE(scene->hasDisplayOption(12));
    EXPECT_EQ(scene->getViewType(), 9);
    EXPECT_EQ(scene->getSceneValue(), 3);
    EXPECT_EQ(scene->getViewNumber(), 1) << "the first slot without a live view";
}

} // namespace

namespace {

TEST(CameraViews, WhenTheSceneGoesItsCadPlanLetsGoOfTheView)
{
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        Fixture f;
        f.setOption(12, true);
        TovelView* opened = f.open(6, kOutside);
        ASSERT_NE(opened, nullptr);
        viewScene* scene = opened->getViewScene();
        cadPlan* mirror = scene->getCadPlan();
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(mirror->getLinkedView(), opened);
        EXPECT_TRUE(mirror->hasDisplayOption(12)) << "the CAD plan takes the scene's options";
        const size_t held = f.document.getCadPlans().size();
        ASSERT_GE(held, 1u);
        mirror->setSaved(saved ? 1 : 0);
        scene->setDisplayOption(20, true);

        // The window goes as the frame takes it down: the view lets go of the
        // scene, which is deleted.
        opened->setViewScene(nullptr);
        f.shownScenes.erase(std::find(f.shownScenes.begin(), f.shownScenes.end(), scene));
        delete scene;
        if (saved) {
            ASSERT_EQ(f.document.getCadPlans().size(), held);
            EXPECT_EQ(mirror->getLinkedView(), nullptr);
            EXPECT_TRUE(mirror->hasDisplayOption(20)) << "it keeps what the view showed";
        } else {
            EXPECT_EQ(f.document.getCadPlans().size(), held - 1) << "an unsaved CAD plan goes with its view";
        }
    }
}

} // namespace

TEST(CameraViews, EveryNewViewIsZoomedToItsContentsOnceItHasItsCamera)
{
    struct Case {
        const char* name;
        int32_t kind; // 0 the overview of all floors
        Location2 eye;
    };
    for (const Case& c : {Case{"an overview", 0, kOutside}, Case{"a full camera", 9, kOutside},
                          Case{"a floor camera", 8, kOutside}, Case{"a cross section", 6, kInside},
                          Case{"a wall elevation", 4, kInside}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.kind == 4) {
            f.addRoom(2);
        }
        TovelView* opened = nullptr;
        if (c.kind == 0) {
            f.floor->openOverview(395, true, f.planView, 0);
        } else {
            opened = f.open(c.kind, c.eye);
        }
        ASSERT_EQ(f.zoomed.size(), 1u);
        EXPECT_TRUE(f.zoomed[0].second) << "zoomed before the view had its camera and transform";
        if (opened != nullptr) {
            EXPECT_EQ(f.zoomed[0].first, opened);
        }
    }
    // A view that could not open is not zoomed.
    Fixture f;
    f.failWindows = true;
    EXPECT_EQ(f.open(9, kOutside), nullptr);
    f.floor->openOverview(395, true, f.planView, 0);
    EXPECT_TRUE(f.zoomed.empty());
}
