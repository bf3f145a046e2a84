// The neighbour walls of a wall at one of its vertices, by the angle each
// other wall there makes with this wall: the nearest turning one way gives
// one side, the nearest the other way the other side.
#include <cmath>

#include "wall/Wall.h"

namespace {

// The direction from the vertex along the wall: into the wall at an end,
// forward (reverse: backward) at an interior vertex.
Vector2 neighbourLeavingDirection(const Wall& wall, const WallVertex* vertex, bool reverse)
{
    // An end's tangent points into the wall.
    const int16_t end = wall.getVertexEnd(vertex);
    if (end == 0 || end == 1) {
        return wall.getEndTangent(end);
    }
    Vector2 t = wall.getTangentAt(vertex->getLocation());
    if (wall.isCurved()) {
        const Vector2 n = wall.getRightNormalAt(vertex->getLocation());
        t = Vector2(-n.dy, n.dx);
    }
    return reverse ? Vector2(-t.dx, -t.dy) : t;
}

// The angle, whole degrees from 0 to 359, turning counter-clockwise from a
// to b.
int neighbourAngle(const Vector2& a, const Vector2& b)
{
    double degrees = std::atan2(a.dx * b.dy - a.dy * b.dx, a.dx * b.dx + a.dy * b.dy) * 180.0 / Vector2::kPi;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    int whole = int(std::lround(degrees));
    return whole >= 360 ? whole - 360 : whole;
}

} // namespace

void Wall::findNeighboursAt(const WallVertex* vertex, std::array<Wall*, 2>& walls, std::array<int16_t, 2>& ends) const
{
    Wall* self = const_cast<Wall*>(this);
    walls = {self, self};
    ends = {4, 4};
    if (vertex == nullptr) {
        return;
    }
    const int16_t myEnd = getVertexEnd(vertex);
    ends = {myEnd >= 0 ? myEnd : int16_t(2), myEnd >= 0 ? myEnd : int16_t(2)};
    // Lower walls count only while no wall of another rank is there.
    bool anyNotBelow = false;
    for (Wall* other : vertex->getWalls()) {
        if (other != this && getJoinPrecedence(*other) != 2) {
            anyNotBelow = true;
        }
    }
    const Vector2 mine = neighbourLeavingDirection(*this, vertex, false);
    int best[2] = {1000, -1};
    for (Wall* other : vertex->getWalls()) {
        if (other == this || (anyNotBelow && getJoinPrecedence(*other) == 2)) {
            continue;
        }
        const int16_t otherEnd = other->getVertexEnd(vertex);
        const int directions = otherEnd < 0 ? 2 : 1;
        for (int k = 0; k < directions; ++k) {
            const int angle = neighbourAngle(mine, neighbourLeavingDirection(*other, vertex, k == 1));
            const int16_t code = otherEnd < 0 ? int16_t(2) : otherEnd;
            // At the start side 0 lies counter-clockwise of the wall; at the
            // end (walking back into the wall) clockwise.
            if (angle < best[0]) {
                best[0] = angle;
                walls[myEnd == 1 ? 1 : 0] = other;
                ends[myEnd == 1 ? 1 : 0] = code;
            }
            if (angle > best[1]) {
                best[1] = angle;
                walls[myEnd == 1 ? 0 : 1] = other;
                ends[myEnd == 1 ? 0 : 1] = code;
            }
        }
    }
    if (myEnd < 0) {
        // Through this wall's interior vertex: a side whose nearest wall
        // lies straight on gets this wall itself.
        if (best[0] > 179) {
            walls[0] = self;
            ends[0] = 2;
        }
        if (best[1] <= 180) {
            walls[1] = self;
            ends[1] = 2;
        }
    }
}

Wall* Wall::getNeighbourOnSide(int16_t end, int16_t side, int16_t& neighbourEnd) const
{
    neighbourEnd = 4;
    const WallVertex* vertex = getEndVertex(end);
    if (vertex == nullptr || (side != 0 && side != 1)) {
        return nullptr;
    }
    std::array<Wall*, 2> walls{};
    std::array<int16_t, 2> ends{};
    findNeighboursAt(vertex, walls, ends);
    if (walls[size_t(side)] == this) {
        return nullptr;
    }
    neighbourEnd = ends[size_t(side)];
    return walls[size_t(side)];
}
