#include "document/PlanObjects.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "document/basePlan.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "model/lobject.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"

void forEachSheetObject(basePlan& sheet, const std::function<void(lobject&)>& visit)
{
    // Copies: drawing may not change the lists, but a visitor that edits
    // must not invalidate the walk.
    const std::vector<lobject*> objects = sheet.getAnnotationList();
    for (lobject* object : objects) {
        if (object != nullptr) {
            visit(*object);
        }
    }
    const std::vector<lobject*> dimensions = sheet.getDimensionList();
    for (lobject* object : dimensions) {
        if (object != nullptr) {
            visit(*object);
        }
    }
}

void drawSheetObjects(basePlan& sheet, drawingContext& context, const DoubleRect& clip)
{
    if (plan* floor = dynamic_cast<plan*>(&sheet)) {
        floor->draw(context, clip);
    }
    // Annotations and dimensions on hidden layers are not drawn, as the
    // plan's own objects are not.
    forEachSheetObject(sheet, [&context](lobject& object) {
        if (object.isDisplayed(context)) {
            object.draw(context);
        }
    });
}

bool getSheetExtents(basePlan& sheet, TovelView& view, BoundingBox& box)
{
    BoundingBox grown(0);
    bool any = false;
    forEachSheetObject(sheet, [&](lobject& object) {
        BoundingBox own(0);
        object.growBounds(&view, own);
        if (own.isValid()) {
            grown.extendBox(own);
            any = true;
        }
    });
    // A floor's own objects are everything it draws besides: walls, roof
    // planes and the rest of its picture, cabinets, what hangs on the walls,
    // billboards and cameras (its reference floor left out).
    if (const plan* floor = dynamic_cast<const plan*>(&sheet)) {
        BoundingBox own(plan::kOwnObjectsBounds);
        floor->addToBounds(&view, own);
        // The sheet's extent is a plan rectangle: objects that carry no
        // height count as well.
        if (own.minX <= own.maxX && own.minY <= own.maxY) {
            grown.extendXY(Location2(own.minX, own.minY));
            grown.extendXY(Location2(own.maxX, own.maxY));
            any = true;
        }
    }
    if (any && grown.isValid()) {
        box = grown;
        return true;
    }
    return false;
}

bool getSheetDeviceExtents(basePlan& sheet, TovelView& view, DoubleRect& extent)
{
    // A 3D view's contents are its scene's picture (its faces and what the
    // attached plan draws), seen through its 3D transform.
    if (const viewScene* scene = view.is3DView() ? view.getViewScene() : nullptr) {
        TwoThreeTrans mapping;
        mapping.defTrans = &view.getDevTrans3();
        mapping.t3d = &view.getDevTrans3();
        mapping.exactBounds = 1;
        DoubleRect image;
        if (!scene->getViewExtent(view, image, mapping)) {
            return false;
        }
        // A margin of a fortieth of the picture's width on every side, as
        // a scene's window is fitted to its faces, keeps the outermost
        // faces off the window's edges.
        const double margin = (image.x1 - image.x0) / 40.0;
        extent = {image.x0 - margin, image.y0 - margin, image.x1 + margin, image.y1 + margin};
        return true;
    }
    BoundingBox box(0);
    if (!getSheetExtents(sheet, view, box)) {
        return false;
    }
    const devTrans& transform = view.getTransform();
    const Location2 corners[] = {transform.planToDevice(Location2(box.minX, box.minY)),
                                 transform.planToDevice(Location2(box.maxX, box.minY)),
                                 transform.planToDevice(Location2(box.minX, box.maxY)),
                                 transform.planToDevice(Location2(box.maxX, box.maxY))};
    DoubleRect mapped{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Location2& corner : corners) {
        mapped.x0 = std::min(mapped.x0, corner.x);
        mapped.y0 = std::min(mapped.y0, corner.y);
        mapped.x1 = std::max(mapped.x1, corner.x);
        mapped.y1 = std::max(mapped.y1, corner.y);
    }
    extent = mapped;
    return true;
}

namespace {

// A scale changing by less than this part of itself has settled.
constexpr double kSettledScale = 1e-9;
// Fits after the first one, while the scale still changes.
constexpr int kMostRefits = 8;

} // namespace

bool fitSheetToView(basePlan& sheet, TovelView& view)
{
    bool fitted = false;
    for (int pass = 0; pass <= kMostRefits; ++pass) {
        if (pass > 0) {
            sheet.refresh();
        }
        DoubleRect extent;
        if (!getSheetDeviceExtents(sheet, view, extent)) {
            break;
        }
        if (!view.is3DView()) {
            // A fortieth of the larger side on every side keeps the outermost
            // objects off the window's edges (a 3D view's extents have it).
            const double margin = std::max(extent.x1 - extent.x0, extent.y1 - extent.y0) / 40.0;
            extent = {extent.x0 - margin, extent.y0 - margin, extent.x1 + margin, extent.y1 + margin};
        }
        const double before = view.getTransform().getScaleX();
        view.zoomToDeviceArea(extent);
        fitted = true;
        // A 3D view's picture is its faces: one fit does.
        if (view.is3DView()) {
            break;
        }
        const double after = view.getTransform().getScaleX();
        if (std::fabs(after - before) <= kSettledScale * std::fabs(after)) {
            break;
        }
    }
    return fitted;
}

namespace {

struct ContentsStamps {
    std::mutex lock;
    std::unordered_map<const basePlan*, uint64_t> stamps;
    uint64_t last = 0;
};

ContentsStamps& contentsStamps()
{
    static ContentsStamps table;
    return table;
}

} // namespace

uint64_t getPlanContentsStamp(const basePlan& sheet)
{
    ContentsStamps& table = contentsStamps();
    const std::lock_guard<std::mutex> guard(table.lock);
    auto [at, inserted] = table.stamps.try_emplace(&sheet, 0);
    if (inserted) {
        at->second = ++table.last;
    }
    return at->second;
}

void notePlanContentsChanged(const basePlan& sheet)
{
    ContentsStamps& table = contentsStamps();
    const std::lock_guard<std::mutex> guard(table.lock);
    // A sheet nobody asked about yet gets its number when first asked.
    if (const auto at = table.stamps.find(&sheet); at != table.stamps.end()) {
        at->second = ++table.last;
    }
}

void forgetPlanContentsStamp(const basePlan& sheet)
{
    ContentsStamps& table = contentsStamps();
    const std::lock_guard<std::mutex> guard(table.lock);
    table.stamps.erase(&sheet);
}
