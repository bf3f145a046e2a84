// Drawing objects again in the windows that show them: one object, or the
// objects of every floor that a walker gives.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/DocumentHold.h"
#include "document/DocumentViews.h"
#include "document/PlanObjects.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/PrefetchBytes.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"
#include "model/lobject.h"
#include "foundation/TransformTypes.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

// Mode 2 draws the whole window, not only the object's area.
constexpr int32_t kDocumentRedrawRedrawWhole = 2;
// The scene's mark that its faces were built again since it was drawn.
constexpr uint8_t kSceneRebuilt = 0x20;

// Whether the view shows the sheet: as its own plan, or, for a 3D view, as
// the floor its scene is built from (any floor of the document for a scene
// of the whole building).
bool viewShowsSheet(const Document& document, const TovelView& view, const basePlan* sheet)
{
    if (view.getBasePlanPtr() == sheet) {
        return true;
    }
    const viewScene* scene = view.is3DView() ? view.getViewScene() : nullptr;
    if (scene == nullptr || sheet == nullptr) {
        return false;
    }
    if (scene->getFloorPlan() == sheet) {
        return true;
    }
    const bool wholeBuilding =
        scene->showsWholeBuilding() || (scene->getSceneFlags() & viewScene::kSceneWholeBuilding) != 0;
    return wholeBuilding && document.getFloorPlan(sheet->getFloorNumber()) == sheet;
}

// A 3D view's share of an invalidation: its scene is built again when asked,
// and a camera that moved aims the view again. Whether the view shows a scene.
bool refreshViewScene(TovelView& view, bool rebuildScene)
{
    viewScene* scene = view.is3DView() ? view.getViewScene() : nullptr;
    if (scene == nullptr) {
        return false;
    }
    if (rebuildScene) {
        scene->rebuild();
        scene->setStateFlags(static_cast<uint8_t>(scene->getStateFlags() | kSceneRebuilt));
    }
    if (const camera* sceneCamera = scene->getCamera();
        sceneCamera != nullptr && (sceneCamera->getRefreshFlags() & camera::kRefreshView) != 0) {
        refreshCameraView(&view, false);
    }
    return true;
}

} // namespace

bool getObjectDeviceArea(TovelView& view, lobject& object, IntRect& area)
{
    devTrans mapping = view.getTransform();
    BoundingBox box(1);
    // A 3D view maps the object through its own projection.
    devTrans3* projection = view.is3DView() ? &view.getDevTrans3() : nullptr;
    const TwoThreeTrans transforms = projection != nullptr ? TwoThreeTrans(projection, &mapping, projection)
                                                           : TwoThreeTrans(&mapping, &mapping, nullptr);
    object.addBoundsWithMargin(view, box, transforms);
    if (!box.isValid()) {
        return false;
    }
    area = {static_cast<int32_t>(std::lround(box.minX)), static_cast<int32_t>(std::lround(box.minY)),
            static_cast<int32_t>(std::lround(box.maxX)), static_cast<int32_t>(std::lround(box.maxY))};
    return true;
}

namespace {

// Tells the window of the view that the object changed and marks its area.
void markChangedObjectArea(Document& document, TovelView& view, basePlanWindow& window, basePlan* sheet, lobject& object)
{
    windowObjectChanged(window, sheet, object);
    IntRect area;
    if (document.getGenInfo() == nullptr) {
        // Without the plan defaults an object's area cannot be measured:
        // the whole window stands for it.
        const devTrans& transform = view.getTransform();
        view.addInvalidArea(0.0, 0.0, transform.getXDev(), transform.getYDev());
    } else if (getObjectDeviceArea(view, object, area)) {
        // One pixel more on every side: the bounds are rounded, and the
        // right and bottom edges of an area are exclusive.
        view.addInvalidArea(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1);
    }
}

} // namespace

void Document::invalidateObject(basePlan* sheet, lobject* object, int32_t mode, bool update)
{
    // While held, the windows only collect areas: no window is drawn whole.
    if (isHeld() && mode == kDocumentRedrawRedrawWhole) {
        mode = -1;
    }
    if (object != nullptr) {
        if (!object->acceptsInvalidation()) {
            return;
        }
        if (update) {
            object->update();
            // Its faces are stale: the 3D data are built again when due.
            m3DScenesDue = true;
        }
    } else if (mode != kDocumentRedrawRedrawWhole) {
        return;
    }
    // Drawn whole, the 3D views show rebuilt scenes only when the 3D data
    // were due.
    const bool rebuildScenes = mode == kDocumentRedrawRedrawWhole ? rebuildScenesWhenDue() : update;
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        basePlanWindow* window = view->getWindow();
        if (window == nullptr || !windowIsPlanWindow(*window) || !viewShowsSheet(*this, *view, sheet)) {
            continue;
        }
        const bool sceneView = refreshViewScene(*view, rebuildScenes);
        if (object != nullptr) {
            markChangedObjectArea(*this, *view, *window, sheet, *object);
        }
        // A scene drawn whole shows nothing new unless it was rebuilt or the
        // view also shows a picture.
        basePlan* shown = view->getBasePlanPtr();
        const bool showsPicture = shown != nullptr && shown->getSheetPicture() != nullptr;
        if (mode == kDocumentRedrawRedrawWhole && (rebuildScenes || !sceneView || showsPicture)) {
            view->clearInvalidArea();
            view->invalidateWindow(true);
        } else if (update && !isHeld()) {
            view->flushInvalidArea();
        }
    }
}

void Document::invalidateUpdatedObjects(basePlan* sheet, const std::vector<lobject*>& objects)
{
    if (updateObjects(objects)) {
        redrawUpdatedObjects(sheet, objects);
    }
}

bool Document::updateObjects(const std::vector<lobject*>& objects)
{
    // Many objects updated together lie all over memory: each is asked for
    // a few updates ahead of its own, so that their fetches overlap.
    constexpr size_t kFetchAhead = 8;
    constexpr size_t kFetchedBytes = 640;
    bool any = false;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i + kFetchAhead < objects.size() && objects[i + kFetchAhead] != nullptr) {
            prefetchBytes(objects[i + kFetchAhead], kFetchedBytes);
        }
        lobject* object = objects[i];
        if (object != nullptr && object->acceptsInvalidation()) {
            object->update();
            any = true;
        }
    }
    if (any) {
        // Their faces are stale: the 3D data are built again when due.
        m3DScenesDue = true;
    }
    return any;
}

void Document::redrawUpdatedObjects(basePlan* sheet, const std::vector<lobject*>& objects)
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    // The objects that took the update, listed when the first window
    // showing the sheet needs them.
    std::vector<lobject*> updated;
    bool listed = false;
    for (TovelView* view : views) {
        basePlanWindow* window = view->getWindow();
        if (window == nullptr || !windowIsPlanWindow(*window) || !viewShowsSheet(*this, *view, sheet)) {
            continue;
        }
        if (!listed) {
            listed = true;
            updated.reserve(objects.size());
            std::copy_if(objects.begin(), objects.end(), std::back_inserter(updated),
                         [](const lobject* object) { return object != nullptr && object->acceptsInvalidation(); });
        }
        if (updated.empty()) {
            return;
        }
        refreshViewScene(*view, true);
        for (lobject* object : updated) {
            markChangedObjectArea(*this, *view, *window, sheet, *object);
        }
        if (!isHeld()) {
            view->flushInvalidArea();
        }
    }
}

bool Document::anyWindowShowsSheet(const basePlan* sheet) const
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    return std::any_of(views.begin(), views.end(), [&](const TovelView* view) {
        const basePlanWindow* window = view->getWindow();
        return window != nullptr && windowIsPlanWindow(*window) && viewShowsSheet(*this, *view, sheet);
    });
}

bool Document::rebuildScenesWhenDue()
{
    if (!m3DScenesDue) {
        return false;
    }
    m3DScenesDue = false;
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    return std::any_of(views.begin(), views.end(),
                       [](const TovelView* view) { return view->is3DView() && view->getViewScene() != nullptr; });
}

void Document::invalidateAllWindows()
{
    if (isHeld()) {
        return;
    }
    // Each view's cached image of the plan is stale: the whole window is
    // drawn afresh at its next paint, a 3D view from a rebuilt scene when
    // the 3D data were due.
    const bool rebuildScenes = rebuildScenesWhenDue();
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        if (viewScene* scene = view->is3DView() ? view->getViewScene() : nullptr; scene != nullptr && rebuildScenes) {
            scene->rebuild();
            scene->setStateFlags(static_cast<uint8_t>(scene->getStateFlags() | kSceneRebuilt));
        }
        view->invalidateWindow(true);
    }
}

void Document::refreshPlanViews(const basePlan* shown, const TovelView* exceptView)
{
    std::vector<TovelView*> views;
    collectPlanViews(this, shown, views);
    for (TovelView* view : views) {
        basePlanWindow* window = view->getWindow();
        if (view != exceptView && window != nullptr && windowIsPlanWindow(*window)) {
            windowRefresh(*window);
        }
    }
}

void Document::releaseHold()
{
    if (mHoldCount <= 0) {
        return;
    }
    if (--mHoldCount == 0) {
        flushPendingViewAreas();
        if (mViewsRefreshPending) {
            invalidateViews();
        }
    }
}

void Document::flushPendingViewAreas()
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        view->flushInvalidArea();
    }
}

DocumentHold::DocumentHold(Document& document) : mDocument(&document)
{
    mDocument->raiseHold();
}

DocumentHold::~DocumentHold()
{
    mDocument->releaseHold();
}

void Document::redrawFloorObjects(int32_t mode, const FloorObjectWalker& walker)
{
    forEachFloor([&](plan& floorPlan) {
        walker(floorPlan, [&](lobject& object) { invalidateObject(&floorPlan, &object, mode, true); });
        if (mode == kDocumentRedrawRedrawWhole) {
            invalidateObject(&floorPlan, nullptr, mode, true);
        }
    });
}

void Document::redrawWalls(int32_t mode)
{
    redrawFloorObjects(mode, [](plan& floorPlan, const std::function<void(lobject&)>& redraw) {
        auto walls = floorPlan.getWalls().objects();
        while (Wall* wall = walls.next()) {
            redraw(*wall);
        }
    });
}

void Document::redrawPictures(int32_t mode)
{
    redrawFloorObjects(mode, [](plan& floorPlan, const std::function<void(lobject&)>& redraw) {
        auto objects = floorPlan.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            redraw(*object);
        }
    });
}
