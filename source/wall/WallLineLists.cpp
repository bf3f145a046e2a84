// The layer lines of a wall part as its plan drawing reads them: the join
// code's segments (Wall::generateLayerLines), made again when stale, and the
// few questions the drawing asks about a part's boundaries and about a wall
// continuing this one in line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Directions this close to parallel (cross product of unit vectors) meet in
// line, not at a corner.
constexpr double kInLineCross = 0.0001;

// The walls that meet a wall's end at its vertex and take part in the
// drawing there.
std::vector<Wall*> drawnWallsAt(const Wall& wall, const WallVertex& vertex)
{
    std::vector<Wall*> met;
    for (Wall* other : vertex.getWalls()) {
        if (other != nullptr && other != &wall && !other->isInvisible() && !other->isBeam() &&
            other->isOnDisplayedLayer() && other->getLength() > 0.0) {
            met.push_back(other);
        }
    }
    return met;
}

// The unit direction of a wall leaving the vertex at its end.
Vector2 leavingDirectionOfLineList(const Wall& wall, int16_t end)
{
    const Vector2 d = wall.getUnitDirection();
    return end == 0 ? Vector2(d.dx, d.dy, 1.0) : Vector2(-d.dx, -d.dy, 1.0);
}

} // namespace

int32_t Wall::getPartBoundaryCount(int partCode) const
{
    return std::max(getPartLineCount(partCode), 2);
}

int16_t Wall::getBoundarySide(int32_t boundary, int partCode) const
{
    return getLineSide(boundary, partCode);
}

Wall* Wall::findInlineContinuation(int16_t end) const
{
    const WallVertex* vertex = getEndVertex(end);
    if (vertex == nullptr || mVertices.size() < 2) {
        return nullptr;
    }
    const Vector2 leaving = leavingDirectionOfLineList(*this, end);
    Wall* found = nullptr;
    for (Wall* other : drawnWallsAt(*this, *vertex)) {
        if (!other->isEndVertex(vertex) || other->isCurved() || isCurved()) {
            // A wall that passes through the vertex continues nothing.
            return nullptr;
        }
        const Vector2 away = leavingDirectionOfLineList(*other, other->getVertexEnd(vertex));
        if (std::fabs(leaving.cross(away)) < kInLineCross && leaving.dot(away) < 0.0) {
            // Not a loop closed by the two walls: their other ends differ.
            const WallVertex* myOther = getEndVertex(end == 0 ? 1 : 0);
            const WallVertex* theirOther = other->getEndVertex(other->getVertexEnd(vertex) == 0 ? 1 : 0);
            if (myOther != theirOther && found == nullptr) {
                found = other;
            }
        }
    }
    return found;
}

Wall* Wall::findContinuationAt(const Location2& point) const
{
    const double reach = std::max(0.5 * getThickness(), 0.1 * gRoundUnitsPerInch);
    const double along = getDistanceAlong(point);
    if (std::fabs(along) <= reach) {
        return findInlineContinuation(0);
    }
    if (std::fabs(getLength() - along) <= reach) {
        return findInlineContinuation(1);
    }
    return nullptr;
}

void Wall::refreshLineLists(int partCode)
{
    generateLayerLines(partCode);
}
