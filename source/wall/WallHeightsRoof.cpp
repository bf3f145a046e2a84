// Wall tops that follow the roof planes over them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"

namespace {

// Whether the direction runs along (either way) the wall within tolerance.
bool runsAlongWall(const Wall& wall, double dx, double dy, double tolerance)
{
    const Location2 a = wall.getEndPoint(0);
    const Location2 b = wall.getEndPoint(1);
    const double wx = b.x - a.x;
    const double wy = b.y - a.y;
    const double lengths = std::hypot(wx, wy) * std::hypot(dx, dy);
    return lengths > 0.0 && std::fabs(wx * dy - wy * dx) / lengths <= tolerance;
}

// How far the other wall's line overlaps this wall's along it.
double overlapAlong(const Wall& wall, const Wall& other)
{
    const double a = wall.getDistanceAlong(other.getEndPoint(0));
    const double b = wall.getDistanceAlong(other.getEndPoint(1));
    return std::max(0.0, std::min(std::max(a, b), wall.getLength()) - std::max(std::min(a, b), 0.0));
}

// Distance of a point from the other wall's (straight) line.
double distanceFromWallLine(const Wall& other, const Location2& point)
{
    const Location2 a = other.getEndPoint(0);
    const Location2 b = other.getEndPoint(1);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0.0)) {
        return std::hypot(point.x - a.x, point.y - a.y);
    }
    return std::fabs((point.x - a.x) * (b.y - a.y) - (point.y - a.y) * (b.x - a.x)) / length;
}

// A wall of the floor above stands on this one.
bool carriesWallAbove(const Wall& wall, plan& above)
{
    const double inch = gRoundUnitsPerInch;
    std::vector<plan::WallCandidate> near;
    above.collectWallsNearPoint(wall.getPointAlong(wall.getLength() / 2.0), gUnitsPerFoot, near, false, false);
    for (const plan::WallCandidate& candidate : near) {
        const Wall* other = candidate.wall;
        if (other == nullptr || other->isCurved()) {
            continue;
        }
        const Location2 a = other->getEndPoint(0);
        const Location2 b = other->getEndPoint(1);
        if (runsAlongWall(wall, b.x - a.x, b.y - a.y, 0.0001) &&
            distanceFromWallLine(*other, wall.getEndPoint(0)) <= 3.0 * inch &&
            overlapAlong(wall, *other) > 0.3 * wall.getLength()) {
            return true;
        }
    }
    return false;
}

void raiseWallTopsToRoof(Document& document, Wall& wall, plan& above)
{
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    auto isCandidate = [](const WallHeightSegment& s) {
        return s.getKind() == WallHeightSegment::kTop && s.getSourceType() == WallHeightSegment::kSourcePlatform &&
               (s.getFlags() & WallHeightSegment::kCarriesFloorAbove) != 0 && s.getFirstLayer() > 0;
    };
    if (std::none_of(segments.begin(), segments.end(), isCandidate) || wall.isRailing() ||
        carriesWallAbove(wall, above)) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double length = wall.getLength();
    const double face = wall.getSurfaceOffset(1, 1);
    const Vector2 normal = wall.getRightNormal();
    auto onLine = [&](double along, double offset) {
        const Location2 p = wall.getPointAlong(along);
        return Location2(p.x + normal.dx * offset, p.y + normal.dy * offset);
    };
    const double margin = wall.getThickness() / 2.0 + 2.0 * inch;
    for (WallHeightSegment& s : segments) {
        if (!isCandidate(s) || !(length - margin > margin)) {
            continue;
        }
        const double from = std::clamp(s.getPosition(0), margin, length - margin);
        const double to = std::clamp(s.getPosition(1), margin, length - margin);
        double heightFrom = 0.0;
        double heightTo = 0.0;
        Roof* roof = findRoofPlaneAbove(document, onLine(from, face - inch), heightFrom, -10000.0, false);
        if (roof == nullptr || roof != findRoofPlaneAbove(document, onLine(to, face - inch), heightTo, -10000.0, false)) {
            continue;
        }
        const Line* baseline = roof->getFirstLine();
        if (baseline == nullptr) {
            continue;
        }
        const Location2 a = baseline->getEndPoint(STARTV);
        const Location2 b = baseline->getEndPoint(ENDV);
        const double rise = heightFrom - s.getHeight(0);
        if (!runsAlongWall(wall, b.x - a.x, b.y - a.y, 0.0001) || !(rise > 0.0) || !(rise < 2.0 * gUnitsPerFoot)) {
            continue;
        }
        const double height = roof->getSurfaceHeightAt(onLine(s.getPosition(0), face), 2, -1);
        s.setHeight(0, height);
        s.setHeight(1, height);
        s.setFlags(static_cast<uint8_t>(s.getFlags() | WallHeightSegment::kRaisedToRoof));
    }
}

} // namespace

int32_t raiseTopsToParallelRoofs(Document& document, Wall* only)
{
    const RoofPlaneIndexScope roofIndex(document);
    for (int32_t index = 0; index < document.getFloorCount(); ++index) {
        plan* floor = document.getFloorPlan(index);
        plan* above = floor != nullptr ? floor->getFloorAbove() : nullptr;
        if (above == nullptr) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t w = 0; w < walls.size(); ++w) {
            Wall* wall = walls.getAt(w);
            if (wall == nullptr || wall->isCurved() || (only != nullptr && wall != only)) {
                continue;
            }
            raiseWallTopsToRoof(document, *wall, *above);
        }
    }
    return document.getFloorCount() - 1;
}
