/*
 * Turns one side of a wall, as a room's outline runs along it, into geometry: the stretch it takes
 * up on the wall, the parts of it inside an area, and the edge itself as a line or an arc. The
 * edge's ends are corners worked out with the neighbouring sides in the room's list, so they
 * depend on the room link and on the order of that list. Spans are measured along the wall, while
 * an edge runs in the room's direction, and the code converts between the two.
 */
#include "rooms/RoomWallSide.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/PolylineCrossings.h"
#include "cad/cirArc.h"
#include "foundation/Units.h"
#include "rooms/RoomOutline.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

// Also drops the room and the next link, so a side has to be linked again after this call.
void RoomWallSide::set(Wall* owner, int16_t onSide, WallVertex* start, WallVertex* end)
{
    wall = owner;
    side = onSide;
    startVertex = start;
    endVertex = end;
    roomPtr = nullptr;
    next = nullptr;
}

// Answers true on failure, when the wall or a vertex is missing, and then leaves values untouched.
bool RoomWallSide::getSpan(double values[2]) const
{
    if (wall == nullptr || startVertex == nullptr || endVertex == nullptr) {
        return true;
    }
    // Both positions from the wall's start: on side 1 the room's stretch runs
    // from the end towards the start.
    const int first = side == 0 ? 0 : 1;
    // On side 1 with the start vertex at 300 and the end vertex at 100, first is 1 and values
    // becomes 100, 300. The order comes from the side alone; the two numbers are not compared.
    values[first] = wall->getVertexPosition(startVertex, 0);
    values[1 - first] = wall->getVertexPosition(endVertex, 0);
    return false;
}

int32_t RoomWallSide::getSpansInside(const polyLine* area, double values[], int32_t maxValues) const
{
    if (wall == nullptr || values == nullptr) {
        return 0;
    }
    const std::unique_ptr<Line> edge(makeEdge());
    if (edge == nullptr) {
        return 0;
    }
    const double p0 = wall->getDistanceAlong(edge->getStart());
    const double length = edge->getLength();
    // On side 1 the edge runs against the wall.
    const double sign = wall->getDistanceAlong(edge->getEndPoint(ENDV)) < p0 ? -1.0 : 1.0;
    std::vector<std::pair<double, double>> pairs;
    if (area != nullptr) {
        std::vector<mergePoint> hits;
        const int32_t count = intersectLineWithPolyLine(*area, *edge, hits, 12, 100.0);
        // Hits are taken two by two as entry and exit; an odd one left at the end is ignored.
        for (int32_t i = 0; i + 1 < count; i += 2) {
            pairs.emplace_back(hits[size_t(i)].position, hits[size_t(i + 1)].position);
        }
    } else {
        pairs.emplace_back(0.0, length);
    }
    int32_t stretches = 0;
    for (const auto& [entry, exit] : pairs) {
        // Each stretch needs two slots, so maxValues of 4 holds two stretches and 3 holds one. The
        // result counts stretches, not values.
        if (2 * stretches + 2 > maxValues) {
            break;
        }
        const double in = std::max(entry, 0.0);
        const double out = std::min(exit, length);
        // A pair of hits wholly before or past the edge covers none of it.
        if (out <= in) {
            continue;
        }
        // Distances along the edge become positions on the wall. With p0 500, sign -1 and hits at
        // -20 and 120, the clamped pair 0 and 120 gives 500 and 380, swapped to 380 and 500.
        double from = p0 + sign * in;
        double to = p0 + sign * out;
        if (from > to) {
            std::swap(from, to);
        }
        if (to - from < 2.0 * gRoundUnitsPerInch) {
            continue;
        }
        values[2 * stretches] = from;
        values[2 * stretches + 1] = to;
        ++stretches;
    }
    return stretches;
}

pvector RoomWallSide::getEdgeLine() const
{
    if (wall == nullptr || startVertex == nullptr || endVertex == nullptr) {
        return {};
    }
    // A side without a room, or not found in its room's list, serves as its own neighbour at both
    // ends.
    const RoomWallSide* before = this;
    const RoomWallSide* after = this;
    if (roomPtr != nullptr) {
        const auto& sides = roomPtr->getWallSides();
        for (size_t i = 0; i < sides.size(); ++i) {
            if (sides[i].get() == this) {
                // The list is a closed ring: of four sides, the first has the fourth before it.
                // Adding the size before taking 1 away keeps the unsigned index from running below
                // zero.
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
    // 89.99995 degrees rounds to 90 and lies within 0.0001 of it, so the line is turned to 90.
    // Start and length are kept, so it is the end point that shifts slightly. A line of no length
    // has no direction and is returned unchanged.
    const double snapped = std::round(degrees / 45.0) * 45.0;
    if (line.getLength() > 0.0 && std::fabs(degrees - snapped) < 0.0001) {
        const double radians = snapped * M_PI / 180.0;
        return pvector(line.getStart(), Vector2(std::cos(radians), std::sin(radians), line.getLength()));
    }
    return line;
}

// The caller owns the new edge. Only straight edges are snapped, and a curved wall's side of no
// length becomes a plain line.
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
    // The radius is taken from a alone; b gives only the end angle, so a b lying off that circle
    // does not end the arc exactly. Direction 0 is clockwise on side 0 and anticlockwise on side
    // 1.
    return new cirArc(centre, centre.distanceTo(a), std::atan2(a.y - centre.y, a.x - centre.x),
                      std::atan2(b.y - centre.y, b.x - centre.x), clockwise);
}
