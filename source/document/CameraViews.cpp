// Opening the 3D windows of a sheet: camera views placed in a plan window,
// the view of an existing camera opened again, and the overviews of a floor
// or of the whole building. The sheet decides the kind of view, checks that
// it can be opened, picks the window and its style, makes the scene and the
// camera and links them; the window layer makes the window itself.
#include "document/CameraViews.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "foundation/segment3.h"
#include "model/layerGroup.h"
#include "rooms/room.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "terrain/Terrain.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

constexpr double kCameraViewsPi = 3.14159265358979323846;
// A 3D view needs a room around the eye for these kinds.
constexpr int kNeedsRoom = 272012036;
// The scene of a 3D view could not be made.
constexpr int kNoScene = 272031007;
constexpr int kSectionNotWhole = 314033447;
constexpr int kElevationWhole = 314033448;
constexpr int kUnknownKind = 314011122;
constexpr int kRenderWindowFailed = 314007755;
// "OpenGL Vector View".
constexpr int kCameraViewsOpenGLVectorViewPref = 210;
// The vector view mode of a 3D window.
constexpr int32_t kVectorMode = 6;
// The window style bits.
constexpr uint16_t kStyleNoScrollBars = 2;
constexpr uint16_t kStyleCamera = 4;
constexpr uint16_t kStyleMaximized = 8;
// The full overview command; the glass-house camera renders in its own mode.
constexpr int32_t kFullOverviewCommand = 395;
constexpr int32_t kGlassHouseMode = 1;

View3DWindowHooks& hooksInCameraViews()
{
    static View3DWindowHooks installed;
    return installed;
}

// A new view is zoomed to what its scene holds, where a window layer can.
void zoomToContents(TovelView& view)
{
    if (const View3DWindowHooks& installed = hooksInCameraViews(); installed.zoomToContents) {
        installed.zoomToContents(view);
    }
}

bool isWholeBuildingKind(int32_t kind)
{
    return kind == 3 || kind == 6 || kind == 9;
}

bool isKnownKind(int32_t kind)
{
    return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 7 || kind == 8 || kind == 9;
}

bool documentOption(const Document& document, int n)
{
    return document.hasDisplayOption(n);
}

// The style of a new 3D window of the kind opened from a window that shows
// maximised or not.
uint16_t windowStyleFor(const Document& document, int32_t kind, bool maximized)
{
    uint16_t style = maximized ? kStyleMaximized : 0;
    if ((kind == 2 || kind == 3) && documentOption(document, 67)) {
        style = kStyleNoScrollBars;
    }
    if ((kind == 4 || kind == 6) && documentOption(document, 65)) {
        style = kStyleNoScrollBars;
    }
    if (kind == 7 || kind == 8 || kind == 9) {
        if (documentOption(document, 66)) {
            style = kStyleNoScrollBars;
        }
        style = static_cast<uint16_t>(style + kStyleCamera);
    }
    return style;
}

// The terrain is brought up to date before a view shows it: the document's
// for the whole building, else the sheet's own.
void refreshTerrain(const basePlan& sheet, bool wholeBuilding)
{
    TerrainSpace::Terrain* terrain = wholeBuilding ? sheet.getTerrain() : sheet.getOwnTerrain();
    if (terrain != nullptr) {
        terrain->refresh();
    }
}

// Asks the window layer for the window; null when there is none to ask or
// it failed.
TovelView* openWindow(const View3DWindowRequest& request)
{
    const View3DWindowHooks& installed = hooksInCameraViews();
    return installed.open ? installed.open(request) : nullptr;
}

// The parallel view of an overview camera that is not a perspective one: it
// looks from the camera's eye along its plan direction, turned down by the
// angle it was aimed at the model with (else by its tilt), and the view's
// target is the camera's focal point, round which the view orbits.
devTrans3 placedParallelFromCamera(const camera& viewCamera, const devTrans3& device)
{
    devTrans3 placed = device;
    const camera::Position& stand = viewCamera.getStandPosition();
    Vector2 ahead = stand.direction;
    if (!(std::hypot(ahead.dx, ahead.dy) > 0.0)) {
        ahead = Vector2(0.0, 1.0, ahead.length);
    }
    const double focal = ahead.length > 0.0 ? ahead.length : 1.0;
    const double pitch = viewCamera.isAimedAtModel() ? viewCamera.getModelAngle() : viewCamera.getTilt();
    const Location3 look(ahead.dx * focal, ahead.dy * focal, -focal * std::tan(pitch));
    CameraPlacement placement;
    placement.viewSegment = segment3(Location3(stand.eyeX, stand.eyeY, viewCamera.getEyeElevation()), look);
    placement.perspective = false;
    placement.headingDegrees = std::atan2(ahead.dy, ahead.dx) * 180.0 / kCameraViewsPi;
    placement.pitchRadians = pitch;
    placed.placeFromCamera(placement);
    return placed;
}

// The 3D transform of a camera's view: its stand, its eye elevation and its
// direction, on the device of the view, through the camera's own field of
// view and near plane. Overview cameras project as the camera does; the
// other kinds look in perspective.
devTrans3 placedFromCamera(const camera& viewCamera, const devTrans3& device)
{
    const int32_t kind = viewCamera.getKind();
    if ((kind == 2 || kind == 3) && !viewCamera.isPerspective()) {
        return placedParallelFromCamera(viewCamera, device);
    }
    devTrans3 placed = device;
    const camera::Position& stand = viewCamera.getStandPosition();
    Location3 direction(stand.direction.dx, stand.direction.dy, 0.0);
    if (!(std::hypot(direction.x, direction.y) > 0.0)) {
        direction = Location3(0.0, 1.0, 0.0);
    }
    CameraPlacement placement;
    placement.viewSegment = segment3(Location3(stand.eyeX, stand.eyeY, viewCamera.getEyeElevation()), direction);
    placement.perspective = true;
    placement.fieldOfView = viewCamera.getFieldOfView();
    placement.nearDist = viewCamera.getNearDistance();
    placement.headingDegrees = std::atan2(direction.y, direction.x) * 180.0 / kCameraViewsPi;
    placed.placeFromCamera(placement);
    return placed;
}

// A new camera is drawn again in the plan windows of its floor.
void redrawPlanWindows(const Document* document, const basePlan* floor)
{
    std::vector<TovelView*> views;
    collectPlanViews(document, floor, views);
    for (TovelView* view : views) {
        if (view->getViewType() == 1) {
            view->refresh();
        }
    }
}

} // namespace

View3DWindowHooks setView3DWindowHooks(View3DWindowHooks replacement)
{
    return std::exchange(hooksInCameraViews(), std::move(replacement));
}

const View3DWindowHooks& getView3DWindowHooks()
{
    return hooksInCameraViews();
}

viewScene* basePlan::createViewScene(TovelView* view, int32_t kind, int32_t value)
{
    // A scene of a floor takes a view slot of the floor's 3D model; with all
    // eight taken it cannot be made.
    std::unique_ptr<viewScene> scene;
    if (plan* floorPlan = getPlanPtr()) {
        scene = std::make_unique<viewScene>(mDocument, floorPlan, static_cast<int16_t>(kind), false, false);
        if (scene->getFloorNumber() < 0) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kNoScene);
            return nullptr;
        }
    } else {
        scene = std::make_unique<viewScene>(mDocument, nullptr);
        scene->setViewType(static_cast<int16_t>(kind));
    }
    scene->setFloorNumber(getFloorNumber());
    // A view of the whole building draws every floor's model: it takes a
    // slot in each, and a floor without a model yet gets one.
    if (viewScene::isAllFloorKind(kind)) {
        scene->registerWithModels();
    }
    scene->setSceneValue(value);
    scene->setViewNumber(firstFreeViewSlot());
    if (!scene->isValid()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kNoScene);
        return nullptr;
    }
    if (view != nullptr) {
        scene->setDisplayOptions(view->getDisplayOptions());
    }
    // The 3D views show what option 7 asks for through option 6.
    if (scene->hasDisplayOption(7)) {
        scene->setDisplayOption(7, false);
        scene->setDisplayOption(6, true);
    }
    return scene.release();
}

camera* basePlan::createCamera(const CameraViewPlacement& placement, int32_t kind, int32_t value, int32_t mode,
                               const room* around, bool section)
{
    auto* made = new camera(mDocument, section, placement, kind, mode);
    made->setValue(value);
    made->attachToPlan(this);
    plan* floor = getPlanPtr();
    double base = floor != nullptr ? getRoomFloorLevel(around, floor, true) : 0.0;
    if (around == nullptr) {
        base += getTerrainElevation(Location2(placement.eyeX, placement.eyeY));
    }
    made->setBaseElevation(base);
    made->setCameraFloor(getFloorNumber());
    return made;
}

TovelView* basePlan::openCameraView(TovelView* view, wxWindow* parent, CameraViewPlacement& placement, int32_t kind,
                                    int32_t mode, int32_t sceneValue, bool section, bool elevationType,
                                    cadPlan* storedView, camera* existing)
{
    if (view == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "view != NULL");
        return nullptr;
    }
    if (mDocument == nullptr) {
        return nullptr;
    }
    Document& document = *mDocument;
    // Kind 10 is a cross section through the whole building, whatever the
    // eye stands in.
    const bool forced = kind == 10;
    if (forced) {
        kind = 6;
    }
    if (kind == 8 && documentOption(document, 56)) {
        kind = 7;
    }
    bool whole = isWholeBuildingKind(kind);
    refreshTerrain(*this, whole);
    document.rebuildIfNeeded(view);
    if (existing == nullptr && !(placement.depth > 0.0)) {
        placement.depth = 1.0;
    }
    if (viewTableFull()) {
        return nullptr;
    }

    const Location2 eye = existing != nullptr
                              ? Location2(existing->getStandPosition().eyeX, existing->getStandPosition().eyeY)
                              : Location2(placement.eyeX, placement.eyeY);
    plan* floor = getPlanPtr();
    const room* around = floor != nullptr ? room::findAt(*floor, eye) : nullptr;
    if ((kind == 4 || kind == 7) && around == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kNeedsRoom);
        return nullptr;
    }
    // A section started inside a room looks at that room's walls instead.
    if (kind == 6 && around != nullptr && around->getRoomType() != 0 && !forced &&
        (around->getRoomType() != 4 || around->getFlagByte2() == 0)) {
        kind = 4;
        whole = false;
    }

    const View3DWindowHooks& installed = hooksInCameraViews();
    const uint16_t style = windowStyleFor(document, kind, installed.isMaximized && installed.isMaximized(*view));
    if (kind == 6 && !whole) {
        reportInternalError(__FILE_NAME__, __LINE__, kSectionNotWhole);
    }
    if (kind == 4 && whole) {
        reportInternalError(__FILE_NAME__, __LINE__, kElevationWhole);
    }
    if (!isKnownKind(kind)) {
        reportInternalError(__FILE_NAME__, __LINE__, kUnknownKind);
        return nullptr;
    }

    std::unique_ptr<viewScene> scene(createViewScene(view, kind, sceneValue));
    if (scene == nullptr) {
        return nullptr;
    }
    // A camera keeps the layer set its view showed; a set the group does
    // not know changes nothing.
    if (existing != nullptr && storedView == nullptr && scene->getLayerGroup().isRegistered(existing->getLayerSetName())) {
        scene->getLayerGroup().setCurrentSet(existing->getLayerSetName());
    }
    if (forced) {
        scene->addSceneFlags(viewScene::kSceneForcedSection);
    }
    if (const genPlanInfo* defaults = document.getGenInfo()) {
        scene->setPlanByte2(defaults->getPlanByte2());
    }

    View3DWindowRequest request;
    request.scene = scene.get();
    request.planView = view;
    request.parent = parent;
    request.transform = view->getTransform();
    request.style = style;
    request.mode = mode;
    request.rendered = mode != kVectorMode || getPrefMgr().getFlag(kCameraViewsOpenGLVectorViewPref);
    request.name = mode == kVectorMode ? std::string() : std::string("Render");
    TovelView* opened = openWindow(request);
    if (opened == nullptr) {
        if (mode != kVectorMode) {
            reportInternalError(__FILE_NAME__, __LINE__, kRenderWindowFailed);
        }
        // No window keeps the scene: it goes here.
        return nullptr;
    }
    viewScene* shown = scene.release();

    camera* viewCamera = existing;
    if (existing != nullptr) {
        existing->setKind(kind);
        existing->setViewMark(true);
        shown->setCamera(existing);
    } else {
        std::unique_ptr<camera> made(createCamera(placement, kind, elevationType ? 1 : 0, mode, around, section));
        if (kind == 2 || kind == 3) {
            made->aimAtModel(kCameraViewsPi / 6.0);
        }
        viewCamera = made.get();
        shown->adoptCamera(std::move(made));
    }
    viewCamera->setViewSlot(viewSlotOf(opened));

    shown->getPlan3D();
    // The view is placed on the device the window was made with: its 2D
    // transform has the window's client size, while its 3D transform still
    // has the unit device it was made with until the toolkit sizes the
    // window; the first picture is then drawn across the window.
    const double width = opened->getTransform().getXDev();
    const double height = opened->getTransform().getYDev();
    // An elevation or a section kept in a CAD plan opens with the view the
    // plan stored and mirrors this view from now on.
    cadPlan* kept = kind == 4 || kind == 6 ? storedView : nullptr;
    if (kept != nullptr) {
        shown->setCadPlan(kept);
        kept->setLinkedView(opened);
    }
    const devTrans3* stored = kept != nullptr    ? &kept->getSceneTransform()
                              : existing != nullptr ? existing->getSavedView()
                                                    : nullptr;
    if (stored != nullptr) {
        // A stored or saved view keeps the size of the window it was kept
        // from: it takes this window's size as a new size of the window
        // gives it.
        shown->setConv3D(devTrans3(*stored));
        shown->setDeviceSize(width, height);
    } else {
        devTrans3 device = opened->getDevTrans3();
        device.setDeviceSize(width, height);
        shown->setConv3D(placedFromCamera(*viewCamera, device));
    }
    opened->getDevTrans3() = *shown->getConv3D();

    if ((kind == 4 || kind == 6) && kept == nullptr) {
        shown->setCadPlan(cadPlan::createFromView(document, *opened, *shown->getConv3D()));
    }

    opened->updateWindowTitle();
    // The window took the frame's menus when it was made, before it had its
    // scene and camera: its commands are those of its kind of view now.
    opened->updateCommandState(0);
    shown->setViewDirectionRecord(viewScene::ViewDirection());
    if (mode == kVectorMode) {
        const int option = viewCamera->hasPlacementFlag() ? 62 : viewCamera->getValue() != 0 ? 63 : 64;
        shown->setDisplayFlag(documentOption(document, option));
    } else {
        shown->setDisplayFlag(true);
    }
    if (whole) {
        shown->addSceneFlags(viewScene::kSceneWholeBuilding);
    }
    zoomToContents(*opened);
    opened->refresh();
    if (existing == nullptr) {
        redrawPlanWindows(mDocument, floor);
    }
    return opened;
}

TovelView* basePlan::reopenCameraView(TovelView* view, camera* existing)
{
    if (view == nullptr || existing == nullptr || mDocument == nullptr) {
        return nullptr;
    }
    mDocument->BuildRoofFloorsCeilings(mDocument->getRebuildFlags(), true);
    CameraViewPlacement placement;
    static_cast<camera::Position&>(placement) = existing->getStandPosition();
    // The view's window stands in the main frame.
    return openCameraView(view, frameMainWindow(), placement, existing->getKind(), existing->getMode(), 0,
                          existing->isSection(), existing->isElevationType(), nullptr, existing);
}

void basePlan::openOverview(int32_t commandId, bool allFloors, TovelView* view, int32_t style)
{
    if (view == nullptr || mDocument == nullptr || viewTableFull()) {
        return;
    }
    Document& document = *mDocument;
    const int32_t kind = allFloors ? 3 : 2;
    refreshTerrain(*this, allFloors);
    document.rebuildIfNeeded(view);
    std::unique_ptr<viewScene> scene(createViewScene(view, kind, style));
    if (scene == nullptr) {
        return;
    }
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    const Location3 centre = getExtentCentre(view, allFloors, dx, dy, dz);

    const int32_t mode = commandId == kCommandGlassHouseCamera ? kGlassHouseMode : 0;
    View3DWindowRequest request;
    request.scene = scene.get();
    request.planView = view;
    request.transform = view->getTransform();
    request.style = documentOption(document, 67) ? kStyleNoScrollBars : 0;
    request.mode = mode;
    request.rendered = mode != kVectorMode || getPrefMgr().getFlag(kCameraViewsOpenGLVectorViewPref);
    TovelView* opened = openWindow(request);
    if (opened == nullptr) {
        // No window keeps the scene: it goes here.
        return;
    }
    viewScene* shown = scene.release();

    CameraViewPlacement placement;
    placement.eyeX = centre.x;
    placement.eyeY = centre.y;
    placement.depth = 1.0;
    const bool cameraCommand =
        commandId == kCommandGlassHouseCamera || commandId == kFullOverviewCommand || commandId == kCommandCamera;
    std::unique_ptr<camera> made(createCamera(placement, kind, cameraCommand ? 1 : 0, mode, nullptr, false));
    made->aimAtModel(kCameraViewsPi / 6.0);
    made->setViewSlot(viewSlotOf(opened));
    camera* viewCamera = made.get();
    shown->adoptCamera(std::move(made));

    // The eye looks down at the extent's centre from 30 degrees round and 60
    // from straight above, far enough back to see its depth.
    opened->updateWindowTitle();
    opened->updateCommandState(0);
    const double half = dy / 2.0;
    const double d1 = std::sqrt(std::pow(std::tan(kCameraViewsPi / 6.0) * half, 2.0) + half * half);
    const double d2 = std::sqrt(std::pow(std::tan(kCameraViewsPi / 3.0) * d1, 2.0) + d1 * d1);
    devTrans3 aimed = opened->getDevTrans3();
    aimed.placeCamera(centre, d2, 30.0, 60.0);
    camera::Position stand = viewCamera->getStandPosition();
    const Location3 eyePoint = aimed.getEyePoint();
    const Location3 looking = aimed.getViewDirection();
    stand.eyeX = eyePoint.x;
    stand.eyeY = eyePoint.y;
    stand.direction = Vector2(looking.x, looking.y);
    viewCamera->setStandPosition(stand);
    viewCamera->setEyeHeight(eyePoint.z - viewCamera->getBaseElevation());
    opened->getDevTrans3() = aimed;
    shown->setConv3D(aimed);

    viewScene::ViewDirection direction;
    direction.x = 0.3;
    direction.y = 1.0;
    direction.z = -1.0;
    direction.value = 1.0;
    direction.flag = false;
    shown->setViewDirectionRecord(direction);
    if (allFloors) {
        shown->addSceneFlags(viewScene::kSceneWholeBuilding);
    }
    // The document's other scenes are brought up to date with it.
    std::vector<TovelView*> views;
    collectDocumentViews(mDocument, views);
    for (TovelView* other : views) {
        if (other != opened && other->getViewScene() != nullptr && other->getViewScene() != shown) {
            other->getViewScene()->rebuild();
        }
    }
    shown->setDisplayFlag(mode == kVectorMode ? documentOption(document, 64) : true);
    if (const genPlanInfo* defaults = document.getGenInfo()) {
        shown->setPlanByte2(defaults->getPlanByte2());
    }
    zoomToContents(*opened);
    opened->refresh();
}
