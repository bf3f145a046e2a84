#include "rooms/RoomWallSide.h"

#include <cmath>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "rooms/RoomOutline.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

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

pvector RoomWallSide::getEdgeLine() const
{
    if (wall == nullptr || startVertex == nullptr || endVertex == nullptr) {
        return {};
    }
    const RoomWallSide* before = this;
    const RoomWallSide* after = this;
    if (roomPtr != nullptr) {
        const auto& sides = roomPtr->getWallSides();
        for (size_t i = 0; i < sides.size(); ++i) {
            if (sides[i].get() == this) {
                before = sides[(i + sides.size() - 1) % sides.size()].get();
                after = sides[(i + 1) % sides.size()].get();
                break;
            }
        }
    }
    const Wall& beforeWall = before->wall != nullptr ? *before->wall : *wall;
    const Wall& afterWall = after->wall != nullptr ? *after->wall : *wall;
    const Location2 a = getSideCorner(*wall, side, beforeWall, before->side, startVertex->getLocation());
    const Location2 b = getSideCorner(*wall, side, afterWall, after->side, endVertex->getLocation());
    return pvector(a, b);
}

pvector snappedToStandardAngle(const pvector& line)
{
    // A direction within a hair of a standard angle takes it exactly.
    const double degrees = line.getVector().getAngleDegrees();
    const double snapped = std::round(degrees / 45.0) * 45.0;
    if (line.getLength() > 0.0 && std::fabs(degrees - snapped) < 0.0001) {
        const double radians = snapped * M_PI / 180.0;
        return pvector(line.getStart(), Vector2(std::cos(radians), std::sin(radians), line.getLength()));
    }
    return line;
}

Line* RoomWallSide::makeEdge() const
{
    const pvector line = getEdgeLine();
    if (wall != nullptr && wall->isCurved() && line.getLength() > 0.0) {
        return makeFaceArc(*wall, side, line.getStart(), line.getEndPoint(ENDV));
    }
    return new Line(snappedToStandardAngle(line));
}

Line* makeFaceArc(const Wall& wall, int16_t side, const Location2& a, const Location2& b)
{
    const Location2 centre = wall.getArcCenter();
    // A wall of arc direction 0 turns clockwise from its start; side 1 runs
    // the other way.
    const bool clockwise = (wall.getArcDirection() == 0) != (side == 1);
    return new cirArc(centre, centre.distanceTo(a), std::atan2(a.y - centre.y, a.x - centre.x),
                      std::atan2(b.y - centre.y, b.x - centre.x), clockwise);
}
