// Foundation walls in the platform rebuild: their bottoms go under the
// floor structure of the rooms beside them.
#include "platform/FoundationWallHeights.h"

#include <algorithm>

#include "document/Document.h"
#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

// The room flag of a monolithic slab.
constexpr uint32_t kMonolithicSlabRoom = 0x10;
// The structure kind of a room's floor platform (structure and subfloor).
constexpr int32_t kFloorPlatformStructure = 2;

// The room on a side of the wall at a distance from its start; none when no
// room is linked there.
const room* roomAt(const Wall& wall, int16_t side, double along)
{
    const RoomWallSide* link = wall.getRoomWallSideAt(side == 0 ? 1 : 0, along, false);
    return link != nullptr ? link->roomPtr : nullptr;
}

} // namespace

bool lowerWallBottom(Wall& wall)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr || !wall.isFoundationWall() || !wall.isBottomHeightAuto()) {
        return false;
    }
    const double stored = floor->getFineIncrement();
    const foundation* settings = findDefaultFoundation(floor);
    const double slab = settings != nullptr ? settings->getSlabThickness() * stored : 0.0;
    const double length = wall.getLength();
    bool moved = false;
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() != WallHeightSegment::kBase) {
            continue;
        }
        double drop = slab;
        bool slabSide = false;
        bool outside = false;
        const double middle = (segment.getPosition(0) + segment.getPosition(1)) * 0.5;
        for (int16_t side = 0; side < 2; ++side) {
            const room* r = roomAt(wall, side, middle);
            if (r == nullptr) {
                const double low = std::max(segment.getPosition(0), 0.0);
                const double high = std::min(segment.getPosition(1), length);
                if (low < high) {
                    r = roomAt(wall, side, (low + high) * 0.5);
                }
            }
            if (r == nullptr) {
                continue;
            }
            if ((r->getRoomFlags() & kMonolithicSlabRoom) != 0) {
                slabSide = true;
            } else if (r->getRoomType() == RoomType::kExterior) {
                outside = true;
            } else {
                drop = std::max(drop, r->getStructureValue(floor, kFloorPlatformStructure) * stored);
            }
        }
        if (!(slabSide && outside)) {
            segment.shiftHeights(-drop);
            moved = true;
        }
    }
    if (moved) {
        wall.invalidatePartSolids();
    }
    return moved;
}

void lowerFoundationWalls(Document& document, int32_t floorIndex)
{
    plan* floor = document.getFloorPlan(floorIndex);
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (Wall* wall = walls.getAt(i)) {
            lowerWallBottom(*wall);
        }
    }
}
