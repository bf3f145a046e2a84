// The rows gathered from walls and rooms: the objects set into and placed
// against a wall; a room adds its own rows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "openings/opening.h"
#include "rooms/RoomMaterialRows.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// Openings that are no doors or windows: piers, hatch-only openings and the
// opening a platform cuts.
constexpr int16_t kUncountedOpeningTypes[] = {14, 28, 54};

bool isInRange(double position, const std::optional<std::pair<double, double>>& range)
{
    return !range || (position >= range->first && position <= range->second);
}

} // namespace

void matList::addWallRows(Wall& wall, std::optional<std::pair<double, double>> range, int16_t side)
{
    if (range) {
        setReferenceRange(range->first, range->second);
    } else {
        clearReferenceRange();
    }
    setReferenceSide(side);
    if (wall.isInvisible()) {
        return;
    }
    if (side == 4) {
        wall.addMaterials(*this);
        if (wall.isRailing()) {
            return;
        }
    }
    addWallOpenings(wall, range);
    for (lobject* object : wall.getMountedObjects()) {
        int16_t objectSide = 0;
        double along = 0.0;
        if (object == nullptr || !Wall::getMountedPlace(*object, objectSide, along) || !isInRange(along, range) ||
            ((side == 0 || side == 1) && objectSide != side)) {
            continue;
        }
        object->addMaterials(*this);
    }
}

void matList::addWallOpenings(Wall& wall, std::optional<std::pair<double, double>> range)
{
    // Collected first: an opening's own rows may change the wall's list.
    std::vector<opening*> counted;
    for (lobject* object : wall.getOpeningList()) {
        auto* unit = dynamic_cast<opening*>(object);
        if (unit == nullptr || std::ranges::find(kUncountedOpeningTypes, unit->getRecordType()) !=
                                   std::end(kUncountedOpeningTypes)) {
            continue;
        }
        if (isInRange(unit->getPositionAlong(), range)) {
            counted.push_back(unit);
        }
    }
    for (opening* unit : counted) {
        unit->addMaterials(*this);
    }
}

void matList::addRoomRows(room& counted)
{
    counted.addMaterialListItems(*this);
}
