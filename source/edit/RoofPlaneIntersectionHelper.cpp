#include "edit/RoofPlaneIntersectionHelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "model/FindInfo.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "shell/TovelView.h"

namespace {

// The view type of a 2D plan view.
constexpr int kIntersectionPlanView = 1;
// A line closer to parallel with the surface than this meets it nowhere.
constexpr double kParallelToSurface = 2.22e-13;

// The plane remembered from the last call; looked up again before use.
const Roof* gRemembered = nullptr;

// Whether the plane stands in a floor plan of the document.
bool standsInDocument(Document& document, const Roof* plane)
{
    for (int32_t f = 0; plane != nullptr && f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (objects.getAt(i) == plane) {
                return true;
            }
        }
    }
    return false;
}

// The hits at the point in the view's plan, nearest first.
std::vector<FindInfoResult> hitsAt(TovelView& view, const Location2& point)
{
    std::vector<FindInfoResult> hits;
    auto* floorPlan = dynamic_cast<plan*>(view.getBasePlanPtr());
    if (floorPlan == nullptr) {
        return hits;
    }
    FindInfo info(view);
    info.mPoint = point;
    info.mPoint2 = point;
    SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        lobject* object = objects.getAt(i);
        if (object == nullptr) {
            continue;
        }
        FindInfoResult result(object);
        object->findHit(info, result);
        if (result.mObject != nullptr && std::fabs(result.mDistance) <= info.mTolerance) {
            hits.push_back(result);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const FindInfoResult& a, const FindInfoResult& b) {
        return std::fabs(a.mDistance) < std::fabs(b.mDistance);
    });
    return hits;
}

} // namespace

namespace roof_intersection {

void forgetSelection()
{
    gRemembered = nullptr;
}

bool markIntersection(edit& controller, Roof& selected)
{
    TovelView& view = controller.getView();
    // A plane still being drawn (a skylight) stands in no plan yet: nothing
    // is fitted to it, and it is not the plane selected before the next.
    if (view.getDocument() != nullptr && !standsInDocument(*view.getDocument(), &selected)) {
        return false;
    }
    const Roof* remembered = gRemembered;
    gRemembered = &selected;
    if (view.getViewType() != kIntersectionPlanView || view.getDocument() == nullptr) {
        return false;
    }
    Document& document = *view.getDocument();
    if (remembered == nullptr || remembered == &selected || !standsInDocument(document, remembered) ||
        remembered->isSoffit()) {
        return false;
    }
    const std::vector<FindInfoResult> hits = hitsAt(view, controller.getPickPoint());
    const auto other = std::find_if(hits.begin(), hits.end(), [&selected](const FindInfoResult& hit) {
        return hit.mObject != &selected;
    });
    if (other == hits.end()) {
        return false;
    }
    auto* hitPlane = dynamic_cast<Roof*>(other->mObject);
    if (hitPlane == nullptr || hitPlane == remembered) {
        return false;
    }
    auto* edge = static_cast<Line*>(other->mSubObject);
    int32_t index = -1;
    for (int32_t i = 0; edge != nullptr && i < hitPlane->numEdges(); ++i) {
        if (!hitPlane->isEdgeSlotEmpty(i) && &hitPlane->getLine(i) == edge) {
            index = i;
        }
    }
    if (index < 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "comp != NULL");
        return false;
    }
    const roof_edges::Line3 line = roof_edges::edgeLineOnSurface(*hitPlane, index);
    // The remembered plane's layer-1 surface as z = h0 + hx x + hy y.
    const double h0 = remembered->getSurfaceHeightAt(Location2(0.0, 0.0), 1, -1);
    const double hx = remembered->getSurfaceHeightAt(Location2(1.0, 0.0), 1, -1) - h0;
    const double hy = remembered->getSurfaceHeightAt(Location2(0.0, 1.0), 1, -1) - h0;
    const roof_edges::Vec3 normal = roof_edges::vecUnit({-hx, -hy, 1.0});
    if (std::fabs(roof_edges::vecDot(normal, line.direction)) < kParallelToSurface) {
        return false;
    }
    const roof_edges::Vec3& s = line.start;
    const roof_edges::Vec3& d = line.direction;
    const double t = (h0 + hx * s[0] + hy * s[1] - s[2]) / (d[2] - hx * d[0] - hy * d[1]);
    auto* floorPlan = dynamic_cast<plan*>(view.getBasePlanPtr());
    if (floorPlan == nullptr) {
        return false;
    }
    return floorPlan->getPicture().createPointAt(Location2(s[0] + t * d[0], s[1] + t * d[1])) != nullptr;
}

} // namespace roof_intersection
