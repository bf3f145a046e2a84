#include "rooms/RoomWallSide.h"

#include "wall/Wall.h"

void RoomWallSide::set(Wall* owner, int16_t onSide, WallVertex* start, WallVertex* end)
{
    wall = owner;
    side = onSide;
    startVertex = start;
    endVertex = end;
    roomPtr = nullptr;
    next = nullptr;
}

bool RoomWallSide::getSpan(double values[2]) const
{
    if (wall == nullptr || startVertex == nullptr || endVertex == nullptr) {
        return true;
    }
    // Both positions from the wall's start: on side 1 the room's stretch runs
    // from the end towards the start.
    const int first = side == 0 ? 0 : 1;
    values[first] = wall->getVertexPosition(startVertex, 0);
    values[1 - first] = wall->getVertexPosition(endVertex, 0);
    return false;
}
