#include "wall/Wall.h"
#include <algorithm>
#include <cmath>

#include "document/plan.h"

Wall::~Wall()
{
    for (lobject* object : mMounted) {
        delete object;
    }
}

double Wall::getSignedDistance(const Location2& point) const
{
    const Location2& start = mReferenceLine.getStart();
    const Vector2& along = mReferenceLine.getVector();
    return along.dx * (point.y - start.y) - along.dy * (point.x - start.x);
}

double Wall::getSideBoundaryOffset(int16_t side, int16_t) const
{
    return side == 0 ? mThickness / 2.0 : -mThickness / 2.0;
}

bool Wall::isSameDirectionAsLine(const pvector& line, double tolerance) const
{
    const Vector2& mine = mReferenceLine.getVector();
    const Vector2& theirs = line.getVector();
    return Vector2(mine.dx, mine.dy, 1.0).isSameDirection(Vector2(theirs.dx, theirs.dy, 1.0), tolerance);
}

Wall* Wall::findUnderPoint(plan& floor, const Location2& point, double distance, double tolerance)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || wall->getLength() <= 0.0) {
            continue;
        }
        const pvector& line = wall->getReferenceLine();
        const Vector2& along = line.getVector();
        const double t = along.dx * (point.x - line.getStart().x) + along.dy * (point.y - line.getStart().y);
        if (t >= -tolerance && t <= line.getLength() + tolerance &&
            std::fabs(wall->getSignedDistance(point)) <= distance + tolerance) {
            return wall;
        }
    }
    return nullptr;
}

double Wall::getHeightAt(const Location2& point, int32_t kind, int32_t, bool& failed) const
{
    const double length = getLength();
    for (const WallHeightSegment& segment : mHeightSegments) {
        if (segment.getKind() != kind) {
            continue;
        }
        if (!(length > 0.0)) {
            break;
        }
        const double t = std::clamp(getDistanceAlong(point) / length, 0.0, 1.0);
        return segment.getHeight(0) + (segment.getHeight(1) - segment.getHeight(0)) * t;
    }
    failed = true;
    return 0.0;
}
