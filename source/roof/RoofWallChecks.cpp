#include "roof/RoofWallChecks.h"

#include <string>

#include "document/Document.h"
#include "document/WallType.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace roof_checks {

namespace {

double unitScale()
{
    return gUseMetric != 0 ? 2.5 : 1.0;
}

// A wall of a wall type of more than two layers.
bool isLayeredWall(const Wall& wall, const Document& document)
{
    const int32_t index = wall.getWallTypeIndex();
    return index > 0 && document.getWallType(index).getRealLayerCount() > 2;
}

} // namespace

int32_t countUnexposedLayeredWalls(plan& floorPlan, int32_t floorNumber, int32_t floorAsked)
{
    Document* document = floorPlan.getDocument();
    if (document == nullptr) {
        return 0;
    }
    const bool current = floorNumber == floorAsked || floorAsked == -1;
    const std::string floorText = current ? std::string() : std::to_string(floorNumber);
    const double lowRoom = kLowRoomHeight * unitScale() / gFineIncrement;
    int32_t problems = 0;
    SparsePtrArray<room*>& rooms = floorPlan.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        const room* r = rooms.getAt(i);
        if (r == nullptr) {
            continue;
        }
        int32_t code = current ? kUnexposedWall : kUnexposedWallOtherFloor;
        if (r->getRoomTypeGroup() != 0) {
            const int32_t height = getRoomCeilingHeight(r, &floorPlan, 1) - getRoomFloorHeight(r, &floorPlan, true);
            if (height > lowRoom || floorNumber < 1) {
                continue;
            }
            code = current ? kUnexposedLowRoomWall : kUnexposedLowRoomWallOtherFloor;
        }
        for (const auto& side : r->getWallSides()) {
            if (side == nullptr || side->wall == nullptr || side->side != 0 || !isLayeredWall(*side->wall, *document)) {
                continue;
            }
            if (side->getOppositeOverlap() >= kLeastExposure * unitScale()) {
                continue;
            }
            if (problems < kReportsPerPlan) {
                side->wall->reportAbout(code, floorText);
            }
            ++problems;
        }
    }
    return problems;
}

} // namespace roof_checks

int16_t Document::checkRoofWalls(int32_t floor)
{
    constexpr int32_t kEnough = 3;
    int32_t total = 0;
    if (floor >= 0) {
        if (plan* asked = getFloorPlan(floor)) {
            total += roof_checks::countUnexposedLayeredWalls(*asked, floor, floor);
        }
    }
    for (int32_t f = 0; f < getFloorCount() && total < kEnough; ++f) {
        plan* other = getFloorPlan(f);
        if (f != floor && other != nullptr) {
            total += roof_checks::countUnexposedLayeredWalls(*other, f, floor);
        }
    }
    return static_cast<int16_t>(total);
}
