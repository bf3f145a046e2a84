// A room for one stretch of a wall side. Loops of walls are traced by the
// room detection; this builds the stretch of the one wall it starts on.
#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// A room that has just been found and is not yet typed.
constexpr int16_t kUntypedRoom = 255;

} // namespace

room* plan::buildRoomFromWall(Wall* wall, int16_t side, int32_t segment, int16_t& failure)
{
    failure = 0;
    if (wall == nullptr || (side != 0 && side != 1) || segment < 0 || segment >= wall->getSegmentCount()) {
        failure = 1;
        return nullptr;
    }
    const std::vector<WallVertexPtr>& points = wall->getVertices();
    const int32_t last = int32_t(points.size()) - 1;
    // Side 0 runs with the wall's points, side 1 against them.
    const int32_t step = side == 0 ? 1 : -1;
    const int32_t first = side == 0 ? segment : segment + 1;
    const int32_t sideEnd = side == 0 ? last : 0;
    auto roomStartsAt = [&](int32_t index) {
        for (RoomWallSide* link = wall->getRoomSides(side); link != nullptr; link = link->next) {
            if ((link->roomPtr == nullptr || !link->roomPtr->isSuperRoom()) &&
                wall->getPointIndex(link->startVertex) == index) {
                return true;
            }
        }
        return false;
    };
    int32_t end = first + step;
    while (end != sideEnd && !roomStartsAt(end)) {
        end += step;
    }

    auto* made = new room;
    made->setRoomType(kUntypedRoom);
    made->addWallSide(wall, side, points[size_t(first)].get(), points[size_t(end)].get());
    if (!made->linkWallSides()) {
        delete made;
        failure = 1;
        return nullptr;
    }
    made->attachToPlan(this);
    return made;
}
