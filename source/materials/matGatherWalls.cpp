// The rows gathered from walls and rooms: the objects set into and placed
// against a wall, and the wall surfaces around a room.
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

constexpr int32_t kWallSheathingCategory = 7;
// Openings that are no doors or windows: piers, hatch-only openings and the
// opening a platform cuts.
constexpr int16_t kUncountedOpeningTypes[] = {14, 28, 54};
constexpr int16_t kNoWallMaterial = static_cast<int16_t>(-32768);

bool isInRange(double position, const std::optional<std::pair<double, double>>& range)
{
    return !range || (position >= range->first && position <= range->second);
}

// The square base units of one full sheet of 4 x 8 feet.
double fullSheetArea()
{
    return 48.0 * 96.0 * gRoundUnitsPerInch * gRoundUnitsPerInch;
}

// The floor plan a room's rows belong to: the one being collected, else
// the floor of its walls.
const basePlan* homeOf(const room& counted, const basePlan* collected)
{
    if (collected != nullptr) {
        return collected;
    }
    for (const auto& link : counted.getWallSides()) {
        if (link->wall != nullptr && link->wall->getFloor() != nullptr) {
            return link->wall->getFloor();
        }
    }
    return nullptr;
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
    counted.refreshArea();
    const std::unique_ptr<room> without = counted.outlineWithoutRailings();
    const room& outline = without ? *without : counted;
    double wallArea = 0.0;
    double atticArea = 0.0;
    std::vector<std::pair<double, double>> pieces;
    for (const auto& link : outline.getWallSides()) {
        roomWallSidePieces(mAreaPolyline, *link, pieces);
        Wall* wall = link->wall;
        for (const auto& [from, to] : pieces) {
            if (wall == nullptr || wall->isInvisible() || wall->hasNoRoomDefinition()) {
                continue;
            }
            if (wall->getWallTypeIndex() == 0) {
                wallArea += wall->getSideAreaBetween(link->side, 0, from, to);
            }
            Wall* above = nullptr;
            const double attic = atticWallAreaAbove(*link, from, to, above);
            if (above != nullptr && above->getWallTypeIndex() == 0) {
                atticArea += attic;
            }
        }
    }
    const double total = atticArea + wallArea;
    const basePlan* home = homeOf(counted, getCollectedPlan());
    if (home == nullptr || home->getFloorNumber() != 0) {
        addGatheredRow(*this, kWallSheathingCategory, 10, 0, roundAmount(total / fullSheetArea()));
    }
    if (counted.getWallMaterial() == kNoWallMaterial) {
        matEntryTexts texts = readGatheredEntry(kWallSheathingCategory, 40);
        texts.pattern.clear();
        addGatheredRow(*this, kWallSheathingCategory, 40, texts, 5, static_cast<int32_t>(std::trunc(total / gAreaFactor)),
                       {});
        return;
    }
    const genPlanInfo* gen = home != nullptr ? home->getGenInfo() : nullptr;
    addSurfaceRow(kWallSheathingCategory, 40, gen != nullptr ? gen->getDefaultMatDesc(counted.getWallMaterial()) : nullptr,
                  total, 0.0, gRoundUnitsPerInch * 0.5, "");
}
