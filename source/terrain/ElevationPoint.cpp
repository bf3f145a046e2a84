#include "terrain/ElevationPoint.h"

#include "document/Document.h"
#include "document/plan.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// The callout's own data onto a copy: its attributes, its point, its value,
// its text and its sizes; the copy keeps its own marker shape.
void copyCallout(const specCallout& from, specCallout& to)
{
    to.copyAttributesFrom(from);
    to.copyMarkerFrom(from);
}

} // namespace

bool takesTerrainObjects(const lobject* target)
{
    if (target == nullptr) {
        return true;
    }
    const auto* floor = dynamic_cast<const plan*>(target);
    if (floor == nullptr) {
        return false;
    }
    const Document* document = floor->getDocument();
    return document == nullptr || (!document->isLayout() && !document->takesPlanObjectsAsDrawings());
}

lobject* ElevationPoint::clone() const
{
    auto* copy = new ElevationPoint(nullptr, 0);
    copyCallout(*this, *copy);
    return copy;
}

lobject* ElevationPoint::cloneForPlan(const lobject* target) const
{
    if (takesTerrainObjects(target)) {
        return clone();
    }
    auto* copy = new specCallout(nullptr, nullptr);
    copyCallout(*this, *copy);
    return copy;
}

void ElevationPoint::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    TypedObject::moveToPlan(plan, sourcePlan);
    mJoinedPlan = plan;
    linkToPlanTerrain(plan);
}

void ElevationPoint::joinPlan(basePlan* plan)
{
    TypedObject::joinPlan(plan);
    mJoinedPlan = plan;
    linkToPlanTerrain(plan);
}

} // namespace TerrainSpace
