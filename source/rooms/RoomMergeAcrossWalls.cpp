// Rooms standing on one slab platform are one floor for that platform: the
// walls that stand inside the slab are walked through, and the loop found
// around them gives the platform its outline.
#include <cmath>
#include <memory>
#include <unordered_set>

#include "document/plan.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

// The walls marked for the pass now running; empty between passes.
std::unordered_set<const Wall*>& wallsInsideTemporaryPlatforms()
{
    static std::unordered_set<const Wall*> marked;
    return marked;
}

// A loop of this area or less is no room (as for the rooms traced).
constexpr double kLeastMergedArea = 10.0;

} // namespace

void setWallInsideTemporaryPlatform(const Wall& wall, bool inside)
{
    if (inside) {
        wallsInsideTemporaryPlatforms().insert(&wall);
    } else {
        wallsInsideTemporaryPlatforms().erase(&wall);
    }
}

bool isWallInsideTemporaryPlatform(const Wall& wall)
{
    return wallsInsideTemporaryPlatforms().count(&wall) != 0;
}

bool anyWallInsideTemporaryPlatform()
{
    return !wallsInsideTemporaryPlatforms().empty();
}

std::unique_ptr<room> room::mergeAcrossFlaggedWalls() const
{
    plan* floor = getFloorPlanPtr();
    if (floor == nullptr || !anyWallInsideTemporaryPlatform()) {
        return nullptr;
    }
    // The walk starts on a side of the room along a wall that stays; a room
    // with no marked wall has nothing to merge across.
    const RoomWallSide* start = nullptr;
    bool marked = false;
    for (const std::unique_ptr<RoomWallSide>& side : mWallSides) {
        if (side == nullptr || side->wall == nullptr) {
            continue;
        }
        if (isWallInsideTemporaryPlatform(*side->wall)) {
            marked = true;
        } else if (start == nullptr && side->startVertex != nullptr) {
            start = side.get();
        }
    }
    if (!marked || start == nullptr) {
        return nullptr;
    }
    RoomTraceRequest request;
    request.startWall = start->wall;
    request.startPoint = start->startVertex;
    request.side = start->side;
    request.flags = int16_t(RoomTrace::kDetection | RoomTrace::kThroughMarkedWalls);
    std::unique_ptr<room> merged(floor->traceRoom(request));
    // A walk that breaks, or comes round the outside of the building, or
    // round nothing, merges nothing.
    if (merged == nullptr || request.error != 0 || merged->getWallSides().empty() ||
        !(merged->getSignedArea() > kLeastMergedArea)) {
        return nullptr;
    }
    if (mRoomPar != nullptr) {
        merged->setRoomPar(std::make_unique<roomParam>(*mRoomPar));
    }
    return merged;
}
