// The walls joined at a wall's ends as the ground around the wall reads them:
// which wall is joined there and where this wall's faces run into it.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

Wall* Wall::findJoinedWall(int16_t end, int32_t mode) const
{
    if ((end != 0 && end != 1) || getEndVertex(end) == nullptr) {
        return nullptr;
    }
    int16_t neighbourEnd = 4;
    return getNeighbourOnSide(end, mode >= 3 ? int16_t(1) : int16_t(0), neighbourEnd);
}

double Wall::getWallLineModeOffset(int32_t mode) const
{
    switch (mode) {
    case 1:
        return getLayerLineOffset(0, 100, 1);
    case 2:
        return getLayerLineOffset(0, 0, 1);
    case 3:
        return getLayerLineOffset(1, 0, 1);
    case 4:
        return getLayerLineOffset(1, 100, 1);
    default:
        return 0.0;
    }
}

bool Wall::intersectWithJoinedWall(int32_t mode, int16_t end, const Wall& other, Location2& point) const
{
    point = getEndPoint(end);
    if (&other == this) {
        return false;
    }
    // The joined wall's face toward this wall's body: the side of its line
    // on which this wall's middle lies.
    const Location2 middle = getPointAlong(getLength() / 2.0);
    const int16_t face = other.getSignedDistance(middle) > 0.0 ? 1 : 0;
    const std::unique_ptr<Line> mine = makeOffsetLine(getWallLineModeOffset(mode));
    const std::unique_ptr<Line> theirs = other.makeOffsetLine(other.getLayerLineOffset(face, 100, 1));
    std::array<Location2, 2> found{};
    uint8_t parallel = 0;
    const int16_t count = cadObjectIntersection(*mine, *theirs, found.data(), 2, &parallel);
    if (count <= 0 || parallel != 0) {
        return false;
    }
    const Location2 endPoint = getEndPoint(end);
    point = found[0];
    if (count > 1 && found[1].distanceTo(endPoint) < found[0].distanceTo(endPoint)) {
        point = found[1];
    }
    return true;
}

bool Wall::isSameDirectionAsObject(const lobject& other, double tolerance) const
{
    return isSameDirectionAs(other.getBox().getVector(), tolerance);
}

namespace {

// How far a direction turns from another in the sense given (1 counter-
// clockwise, -1 clockwise), in (0, 2 pi].
double cornerTurn(const Vector2& from, const Vector2& to, double sense)
{
    const double cross = from.dx * to.dy - from.dy * to.dx;
    const double dot = from.dx * to.dx + from.dy * to.dy;
    double turn = std::atan2(sense * cross, dot);
    if (!(turn > 1e-9)) {
        turn += 2.0 * 3.14159265358979323846;
    }
    return turn;
}

} // namespace

Wall::EndCorners Wall::getEndCorners(int16_t end) const
{
    EndCorners corners;
    const double thickness = getThickness();
    corners.offsets[0] = corners.offsets[1] = -thickness;
    const WallVertex* vertex = getEndVertex(end);
    if (vertex == nullptr || (end != 0 && end != 1)) {
        return corners;
    }
    const Location2 at = vertex->getLocation();
    const Location2 endPoint = getEndPoint(end);
    // The wall leaves the vertex along its tangent there (backwards at the
    // end); side 1 lies along the right normal.
    Vector2 into = getTangentAt(endPoint);
    if (end == 1) {
        into = Vector2(-into.dx, -into.dy);
    }
    const Vector2 right = getRightNormalAt(endPoint);
    for (int16_t side = 0; side < 2; ++side) {
        const Vector2 outward = side == 1 ? right : Vector2(-right.dx, -right.dy);
        const double sense = into.dx * outward.dy - into.dy * outward.dx > 0.0 ? 1.0 : -1.0;
        // The joined wall on the side: the first met turning from this wall
        // toward the side; a wall running through leaves the vertex both ways.
        Wall* joined = nullptr;
        Vector2 leaving;
        double least = 10.0;
        for (Wall* other : vertex->getWalls()) {
            if (other == nullptr || other == this) {
                continue;
            }
            const Vector2 t = other->getTangentAt(at);
            const int16_t otherEnd = other->isEndVertex(vertex) ? other->getVertexEnd(vertex) : int16_t(-1);
            for (const double way : {1.0, -1.0}) {
                if ((otherEnd == 0 && way < 0.0) || (otherEnd == 1 && way > 0.0)) {
                    continue;
                }
                const Vector2 d(t.dx * way, t.dy * way);
                const double turn = cornerTurn(into, d, sense);
                if (turn < least) {
                    least = turn;
                    joined = other;
                    leaving = d;
                }
            }
        }
        corners.joined[side] = joined;
        if (joined == nullptr) {
            continue;
        }
        // The joined wall's face that bounds the corner lies back against
        // the turn.
        const Vector2 back = sense > 0.0 ? Vector2(leaving.dy, -leaving.dx) : Vector2(-leaving.dy, leaving.dx);
        const Vector2 theirRight = joined->getRightNormalAt(at);
        const int16_t face = back.dx * theirRight.dx + back.dy * theirRight.dy > 0.0 ? 1 : 0;
        const std::unique_ptr<Line> mine = makeOffsetLine(getLayerLineOffset(side, 100, 1));
        const std::unique_ptr<Line> theirs = joined->makeOffsetLine(joined->getLayerLineOffset(face, 100, 1));
        std::array<Location2, 2> found{};
        uint8_t parallel = 0;
        const int16_t count = cadObjectIntersection(*mine, *theirs, found.data(), 2, &parallel);
        if (count <= 0 || parallel != 0) {
            continue;
        }
        Location2 crossing = found[0];
        if (count > 1 && found[1].distanceTo(endPoint) < found[0].distanceTo(endPoint)) {
            crossing = found[1];
        }
        corners.crossed = true;
        // How far in from the end the corner lies, round the arc of a
        // curved wall.
        const double along = getDistanceFromEnd(end == 0 ? STARTV : ENDV, crossing);
        corners.offsets[side] = std::max(along, -thickness);
    }
    return corners;
}
