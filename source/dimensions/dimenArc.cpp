#include "dimensions/dimenArc.h"

#include <limits>
#include <numbers>

#include "document/basePlan.h"

void sPtr::setObject(lobject* object, const Location2& pickPoint, int32_t edge)
{
    mSubId = -1;
    mId = -1;
    mIndex = -1;
    mPartIds = {-1, -1, -1, -1};
    mObject = object;
    mPickPoint = pickPoint;
    mType = object != nullptr ? object->which() : int16_t(0);
    mEdge = edge;
}

lobject* sPtr::resolve(const basePlan* plan) const
{
    if (mObject == nullptr || plan == nullptr || !plan->holdsObject(mObject)) {
        return nullptr;
    }
    return mObject;
}

double dimenArc::getAngleDegrees() const
{
    const double radius = getRadius();
    if (!(radius > 0.0)) {
        return 0.0;
    }
    return getLength() / radius * 180.0 / std::numbers::pi;
}

dimenArc* findAngularDimensionAt(const Location2& point, double tolerance, const basePlan* plan)
{
    if (plan == nullptr) {
        return nullptr;
    }
    dimenArc* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (lobject* object : plan->getAnnotationList()) {
        auto* arc = dynamic_cast<dimenArc*>(object);
        double distance = 0.0;
        if (arc != nullptr && arc->isNear(point, tolerance, distance) && distance < best) {
            best = distance;
            nearest = arc;
        }
    }
    return best < tolerance ? nearest : nullptr;
}
