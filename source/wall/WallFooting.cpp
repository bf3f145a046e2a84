// The rows a wall gives the materials list of its own: the footing under a
// foundation wall.
#include <algorithm>

#include "document/plan.h"
#include "materials/matList.h"
#include "wall/Wall.h"
#include "wall/foundation.h"

bool Wall::hasFooting() const
{
    if (!mFoundationWall) {
        return false;
    }
    const foundation* settings = findDefaultFoundation(getFloor());
    return settings != nullptr && settings->getKind() != foundation::kPiers;
}

void Wall::addMaterialListItems(matList& list)
{
    if (!hasFooting()) {
        return;
    }
    // The stretch of the wall being gathered (all of it without a range).
    double length = getLength();
    if (const auto range = list.getReferenceRange()) {
        length = std::max(0.0, std::min(range->second, length) - std::max(range->first, 0.0));
    }
    if (!(length > 0.0)) {
        return;
    }
    list.addFootingLengthRow(length);
    list.addFootingRow(*findDefaultFoundation(getFloor()), length, getFootingThickness(), mFootingHeight);
}
