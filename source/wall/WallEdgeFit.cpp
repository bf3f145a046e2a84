#include "wall/WallEdgeFit.h"

#include <algorithm>
#include <cmath>

#include "document/plan.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

int fitPointToEdgeWall(const plan* floor, int32_t wallIndex, const pvector& edge, int16_t end, Location2& point)
{
    if (floor == nullptr || wallIndex < 0 || edge.getLength() <= 0.0) {
        return 0;
    }
    const Wall* wall = const_cast<plan*>(floor)->getWalls().getAt(wallIndex);
    const double length = wall != nullptr ? wall->getLength() : 0.0;
    if (wall == nullptr || length <= 0.0) {
        return 0;
    }
    // The side of the wall the edge runs along: judged at the edge's other
    // end, away from the joint where the two walls' faces may cross.
    const Location2 away = edge.getEndPoint(end == 0 ? ENDV : STARTV);
    const int16_t side = wall->getSignedDistance(away) < 0.0 ? 0 : 1;
    const double offset = wall->getLayerLineOffset(side, 100, 0);
    const Vector2 normal = wall->getRightNormal();
    const double along = std::clamp(wall->getDistanceAlong(point), 0.0, length);
    const Location2 onLine = wall->getPointAlong(along);
    const Location2 fitted(onLine.x + normal.dx * offset, onLine.y + normal.dy * offset);
    if (fitted.distanceTo(point) > wall->getThickness() + 0.01 * gRoundUnitsPerInch) {
        return 0;
    }
    point = fitted;
    return 1;
}
