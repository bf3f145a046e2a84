/*
 * Gives plan objects their default snapping behaviour, which object classes override piece by
 * piece. A query's algorithms are run against the object; snapPoint carries a model point onto the
 * object's surface, looks for a target there through getSnapPoint and getSnapGeometry, and lifts
 * the result back to model space. As getSnapGeometry finds nothing by default, an object offers no
 * targets by this path until it overrides one of these methods.
 */
#include "model/SnapObject.h"

#include "error/VixException.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapProjectionAlgorithm.h"
#include "model/lobject.h"
#include "shape/Surface.h"

bool SnapObject::trySnap(const SnapQuery& query, SnapSettings& result)
{
    // List order is priority: a later algorithm is not tried once one succeeds, even if it would
    // find a nearer point. Null entries are skipped.
    for (const auto& algorithm : query.mAlgorithms) {
        if (algorithm && algorithm->apply(query, result, *this)) {
            return true;
        }
    }
    return false;
}

void SnapObject::adjustSnapAlgorithms(SnapAlgorithmList&) {}

bool SnapObject::snapPoint(Location3& target, const SnapProjectionAlgorithm& projection, double maxDistance,
                           int32_t kind, const Location3& point, SnapExtensionList& extensions)
{
    const std::shared_ptr<const Surface> surface = getSurface();
    const std::optional<PointOnSurface> onSurface = projection.project(surface, point);
    if (!onSurface) {
        return false;
    }
    Location2 found;
    if (!getSnapPoint(found, kind, onSurface->getParametricLocation(), maxDistance, extensions)) {
        return false;
    }
    // The projections in SnapProjectionAlgorithm.cpp return nothing for a null surface, so the
    // early return above also guards this dereference. On failure target is left untouched.
    target = surface->getPoint(found);
    return true;
}

bool SnapObject::getSnapPoint(Location2& target, int32_t kind, const Location2& surfacePoint, double maxDistance,
                              SnapExtensionList& extensions)
{
    return getSnapGeometry(kind, surfacePoint, maxDistance, extensions, target);
}

bool SnapObject::getSnapGeometry(int32_t, const Location2&, double, SnapExtensionList&, Location2&) const
{
    return false;
}

std::shared_ptr<const Surface> SnapObject::getSurface() const
{
    return Surface::sharedDefault();
}

lobject* SnapObject::getObject()
{
    // SnapObject and lobject are unrelated bases of the object class, so this is a cross-cast that
    // needs the runtime type; a static_cast would not compile.
    auto* object = dynamic_cast<lobject*>(this);
    if (!object) {
        VIX_THROW(kVixNullPointer, "object");
    }
    return object;
}

const lobject* SnapObject::getObject() const
{
    return const_cast<SnapObject*>(this)->getObject();
}

basePlan* SnapObject::getBasePlan() const
{
    return getObject()->getBasePlanPtr();
}

void SnapObject::intersectThroughOther(SnapObject& other, const transform& toPlan, std::vector<Location2>& points)
{
    // The roles swap here: other becomes the receiver and this object the argument, so both
    // concrete classes take part through two virtual calls.
    other.getIntersectionsWith(*getObject(), toPlan, points);
}
