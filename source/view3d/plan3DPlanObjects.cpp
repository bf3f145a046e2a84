// The walk over a floor plan's objects that adds their faces to the floor's
// model, and the sloped polygon face that wall and room builders share.
#include <algorithm>
#include <vector>

#include "cabinets/CounterTop.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "model/lobject.h"
#include "shape/ShapeObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// Countertops join the model with their cabinets.
bool isCountertop(const lobject& object)
{
    return object.which() == 109;
}

} // namespace

bool plan3D::isPlanObjectOfFirstPass(const lobject& object)
{
    if (isCountertop(object)) {
        return false;
    }
    return dynamic_cast<const ExtrusionPolyLine*>(&object) != nullptr ||
           dynamic_cast<const ShapeObject*>(&object) != nullptr;
}

void plan3D::addPlanObjects()
{
    if (mPlan == nullptr) {
        return;
    }
    // The plan's own objects that carry faces.
    for (lobject* object : std::vector<lobject*>(mPlan->getAnnotationList())) {
        if (object != nullptr && !isCountertop(*object) && object->contributesFaces()) {
            addObjectFaces(*object);
        }
    }
    // Of the picture: the extruded polylines other than countertops, and the
    // parametric solids.
    auto& list = mPlan->getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (lobject* object = list.getAt(i); object != nullptr && isPlanObjectOfFirstPass(*object)) {
            addObjectFaces(*object);
        }
    }
}

Face* plan3D::addSlopedPolygon(const Location2* points, int32_t count, double height, const pvector* slopeRef,
                               double slope, int32_t kind, FaceObject* owner, int32_t objectNumber)
{
    if (points == nullptr || count < 3) {
        return nullptr;
    }
    if (count > kSlopedPolygonPoints) {
        reportInternalError(__FILE_NAME__, __LINE__, 314001121);
        count = kSlopedPolygonPoints;
    }
    std::vector<Location3> raised;
    raised.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        double z = height;
        if (slopeRef != nullptr) {
            z += slope * slopeRef->distanceAlong(STARTV, points[i]);
        }
        raised.emplace_back(points[i], z);
    }
    return addPolygonFace(raised.data(), nullptr, count, false, objectNumber, kind, 0, owner, true);
}
