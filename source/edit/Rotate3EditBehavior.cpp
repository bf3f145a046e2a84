#include "edit/Rotate3EditBehavior.h"

#include <cmath>
#include <memory>

#include "edit/EditRotateVisitor.h"
#include "edit/edit.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "model/lobject.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"

namespace {

// Matrix terms this close to their upright values count as upright.
constexpr double kUprightTolerance = 1e-12;

bool keepsVerticalUpright(const transform3& m)
{
    return std::fabs(m.get(0, 2)) <= kUprightTolerance && std::fabs(m.get(1, 2)) <= kUprightTolerance &&
           std::fabs(m.get(2, 0)) <= kUprightTolerance && std::fabs(m.get(2, 1)) <= kUprightTolerance &&
           std::fabs(m.get(2, 2) - 1.0) <= kUprightTolerance;
}

} // namespace

void transformObject3D(lobject& object, const transform3& matrix)
{
    if (!keepsVerticalUpright(matrix)) {
        return;
    }
    ::transform flat;
    flat.fromTransform3(matrix);
    object.transform(flat);
}

Rotate3EditBehavior::Rotate3EditBehavior(edit* controller) : RotateEditBehavior(controller) {}

transform3 Rotate3EditBehavior::rotation3(const Location2& from, const Location2& to) const
{
    const RotationAngle angle = rotationAngle(getPivot(), from, to, false, false);
    const std::shared_ptr<const Surface> surface = getEdit().getEditSurface();
    const Location3 centre = surface->getPoint(getPivot());
    return makeRotationAbout3(centre, surface->getNormal(), angle.radians);
}

::transform Rotate3EditBehavior::planRotation(const Location2& from, const Location2& to) const
{
    const RotationAngle angle = rotationAngle(getPivot(), from, to, false, true);
    const Location3 centre = getEdit().getEditSurface()->getPoint(getPivot());
    const Location2 onPlan = getEdit().getView().getDefaultSurface()->toParameterPoint(centre);
    ::transform rotation;
    rotation.setRotationAbout(onPlan, angle.cosine, angle.sine);
    return rotation;
}

bool Rotate3EditBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        const transform3 step = rotation3(getCurrentPointRef(), getCurrentPoint());
        withOrientationUnlocked(*copy, [&step](lobject& turned) { transformObject3D(turned, step); });
    }
    return true;
}

void Rotate3EditBehavior::rotateObjects()
{
    const transform3 rotation = rotation3(getStartPoint(), getCurrentPoint());
    std::vector<lobject*> objects;
    getObjectsToEdit(objects, true);
    for (lobject* object : objects) {
        withOrientationUnlocked(*object, [&rotation](lobject& turned) { transformObject3D(turned, rotation); });
    }
}

RotateElevationCadGroupBehavior::RotateElevationCadGroupBehavior(edit* controller) : Rotate3EditBehavior(controller) {}

bool RotateElevationCadGroupBehavior::mouseDrag(lobject* copy)
{
    Rotate3EditBehavior::mouseDrag(copy);
    const ::transform step = planRotation(getCurrentPointRef(), getCurrentPoint());
    for (const EditObjectCopy& record : getFeedbackCopies()) {
        if (record.getFirst()) {
            rotateUnlocked(*record.getFirst(), step);
        }
    }
    return true;
}

void RotateElevationCadGroupBehavior::rotateObjects()
{
    lobject* edited = getEditObject2();
    if (edited != nullptr) {
        const transform3 rotation = rotation3(getStartPoint(), getCurrentPoint());
        withOrientationUnlocked(*edited, [&rotation](lobject& turned) { transformObject3D(turned, rotation); });
    }
    const ::transform onPlan = planRotation(getStartPoint(), getCurrentPoint());
    std::vector<lobject*> objects;
    getObjectsToEdit(objects, false);
    EditRotateVisitor visitor(getEdit(), onPlan);
    for (lobject* object : objects) {
        if (object != edited) {
            withOrientationUnlocked(*object, [&visitor](lobject& turned) { turned.accept(visitor); });
        }
    }
}
