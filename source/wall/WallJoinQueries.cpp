// The walls joined at a wall's ends as the ground around the wall reads them:
// which wall is joined there and where this wall's faces run into it.
#include <array>
#include <memory>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "wall/Wall.h"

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
