// Drawing objects again in the windows that show them: one object, or the
// objects of every floor that a walker gives.
#include <cmath>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/DocumentHold.h"
#include "document/DocumentViews.h"
#include "document/PlanObjects.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"
#include "model/lobject.h"
#include "foundation/TransformTypes.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "wall/Wall.h"

namespace {

// Mode 2 draws the whole window, not only the object's area.
constexpr int32_t kRedrawWhole = 2;

} // namespace

bool getObjectDeviceArea(TovelView& view, lobject& object, IntRect& area)
{
    devTrans mapping = view.getTransform();
    BoundingBox box(1);
    object.addBoundsWithMargin(view, box, TwoThreeTrans(&mapping, &mapping, nullptr));
    if (!box.isValid()) {
        return false;
    }
    area = {static_cast<int32_t>(std::lround(box.minX)), static_cast<int32_t>(std::lround(box.minY)),
            static_cast<int32_t>(std::lround(box.maxX)), static_cast<int32_t>(std::lround(box.maxY))};
    return true;
}

void Document::invalidateObject(basePlan* sheet, lobject* object, int32_t mode, bool update)
{
    // While held, the windows only collect areas: no window is drawn whole.
    if (isHeld() && mode == kRedrawWhole) {
        mode = -1;
    }
    if (object != nullptr) {
        if (!object->acceptsInvalidation()) {
            return;
        }
        if (update) {
            object->update();
        }
    } else if (mode != kRedrawWhole) {
        return;
    }
    std::vector<TovelView*> views;
    collectPlanViews(this, sheet, views);
    for (TovelView* view : views) {
        basePlanWindow* window = view->getWindow();
        if (window == nullptr || !windowIsPlanWindow(*window)) {
            continue;
        }
        if (object != nullptr) {
            windowObjectChanged(*window, sheet, *object);
            IntRect area;
            if (mGenInfo == nullptr) {
                // Without the plan defaults an object's area cannot be
                // measured: the whole window stands for it.
                const devTrans& transform = view->getTransform();
                view->addInvalidArea(0.0, 0.0, transform.getXDev(), transform.getYDev());
            } else if (getObjectDeviceArea(*view, *object, area)) {
                // One pixel more on every side: the bounds are rounded, and
                // the right and bottom edges of an area are exclusive.
                view->addInvalidArea(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1);
            }
        }
        if (mode == kRedrawWhole) {
            view->clearInvalidArea();
            view->invalidateWindow(true);
        } else if (update && !isHeld()) {
            view->flushInvalidArea();
        }
    }
}

void Document::invalidateAllWindows()
{
    if (isHeld()) {
        return;
    }
    // Each view's cached image of the plan is stale: the whole window is
    // drawn afresh at its next paint.
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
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
        if (mode == kRedrawWhole) {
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
