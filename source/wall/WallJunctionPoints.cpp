// Where two walls' layer lines meet at a shared vertex: straight lines cross,
// an arc meets a line or another arc, and arcs about nearly one centre end
// radially instead.
#include <algorithm>
#include <cmath>

#include "cad/cirArc.h"
#include "document/basePlan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"
#include "wall/WallJunction.h"

namespace {

// A wall's reference line moved across by an offset along its right normal.
pvector movedReferenceLine(const Wall& wall, double offset)
{
    pvector line = wall.getReferenceLine();
    line.offsetSideways(offset);
    return line;
}

// The radius of a curved wall's line at an offset across it.
double offsetRadius(const Wall& wall, double offset)
{
    const double radius = wall.getArcRadius();
    return wall.getArcDirection() != 0 ? radius + offset : radius - offset;
}

// The crossings of two circles; false when they are concentric (centres
// closer than 0.001) or too far apart to cross.
bool junctionCircleCrossings(const Location2& c1, double r1, const Location2& c2, double r2, Location2& a,
                             Location2& b)
{
    const double dx = c2.x - c1.x;
    const double dy = c2.y - c1.y;
    const double d = std::hypot(dx, dy);
    if (d < 0.001) {
        return false;
    }
    // The distance from c1, along the centre line, of the radical line.
    const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    if (std::abs(along) > r1 + 0.01) {
        return false;
    }
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const double ux = dx / d;
    const double uy = dy / d;
    const Location2 foot(c1.x + ux * along, c1.y + uy * along);
    a = Location2(foot.x - uy * h, foot.y + ux * h);
    b = Location2(foot.x + uy * h, foot.y - ux * h);
    return true;
}

// The crossings of a circle with an infinite line; false when they miss.
bool junctionCircleLineCrossings(const Location2& centre, double radius, const pvector& line, Location2& a,
                                 Location2& b)
{
    const Vector2& d = line.getVector();
    const Location2& s = line.getStart();
    const double along = (centre.x - s.x) * d.dx + (centre.y - s.y) * d.dy;
    const Location2 foot(s.x + d.dx * along, s.y + d.dy * along);
    const double dist = std::hypot(centre.x - foot.x, centre.y - foot.y);
    if (dist > radius + 0.01) {
        return false;
    }
    const double h = std::sqrt(std::max(0.0, radius * radius - dist * dist));
    a = Location2(foot.x - d.dx * h, foot.y - d.dy * h);
    b = Location2(foot.x + d.dx * h, foot.y + d.dy * h);
    return true;
}

double junctionDistance(const Location2& a, const Location2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The point at a radius on the ray from the centre through the point.
Location2 pointOnRay(const Location2& centre, const Location2& through, double radius)
{
    const double d = junctionDistance(centre, through);
    if (d <= 0.0) {
        return through;
    }
    return Location2(centre.x + (through.x - centre.x) / d * radius, centre.y + (through.y - centre.y) / d * radius);
}

} // namespace

Location2 layerLineMeetPoint(const Wall& wallIn, int32_t lineIn, const WallVertex& vertex, const Wall& otherIn,
                             int32_t otherLineIn, int kind, bool& fallback)
{
    fallback = false;
    double e = wallIn.getLayerBoundaryOffset(lineIn, kind);
    double f = otherIn.getLayerBoundaryOffset(otherLineIn, kind);
    // Where the other wall ends on this wall's side and ranks above it, its
    // reference line stands for its lines.
    if (!wallIn.isEndVertex(&vertex) && wallIn.getJoinPrecedence(otherIn) == 1) {
        f = 0.0;
    }
    const Wall* wall = &wallIn;
    const Wall* other = &otherIn;
    int32_t line = lineIn;
    int32_t otherLine = otherLineIn;
    // A curved wall always comes first.
    if (!wall->isCurved() && other->isCurved()) {
        std::swap(wall, other);
        std::swap(e, f);
        std::swap(line, otherLine);
    }
    const Location2& at = vertex.getLocation();

    if (!wall->isCurved()) {
        const pvector mine = movedReferenceLine(*wall, e);
        const pvector theirs = movedReferenceLine(*other, f);
        bool parallel = false;
        const Location2 crossing = mine.intersect(theirs, parallel, 0.01);
        const double dot = mine.getVector().dx * theirs.getVector().dx + mine.getVector().dy * theirs.getVector().dy;
        if (!parallel && !(wall->getJoinPrecedence(*other) == 2 && std::abs(dot) > 0.924)) {
            return crossing;
        }
        fallback = true;
        // The wall's own line at the vertex's place along it.
        return mine.getPointAlong(mine.distanceAlong(STARTV, at), STARTV);
    }

    const Location2 centre = wall->getArcCenter();
    const double r1 = offsetRadius(*wall, e);
    Location2 a;
    Location2 b;
    if (!other->isCurved()) {
        const pvector theirs = movedReferenceLine(*other, f);
        if (junctionCircleLineCrossings(centre, r1, theirs, a, b)) {
            return junctionDistance(a, at) <= junctionDistance(b, at) ? a : b;
        }
        fallback = true;
        return pointOnRay(centre, at, r1);
    }

    const int16_t end = wall->getVertexEnd(&vertex);
    if (end >= 0 && curvedJoinNeedsRadialEnd(*wall, end, wall->getLineSide(line, kind), *other, kind,
                                             line == wall->getPartMainLine(kind) ||
                                                 line == wall->getPartMainLine(kind) + 1)) {
        fallback = true;
    }
    const Location2 otherCentre = other->getArcCenter();
    const double r2 = offsetRadius(*other, f);
    if (!fallback && junctionCircleCrossings(centre, r1, otherCentre, r2, a, b)) {
        return junctionDistance(a, at) <= junctionDistance(b, at) ? a : b;
    }
    fallback = true;
    Location2 point = pointOnRay(centre, at, r1);
    // The wall earlier in the plan takes the other's point when they nearly
    // agree, so that both walls end on one point.
    if (wall->getPlanIndex() < other->getPlanIndex()) {
        const Location2 theirs = pointOnRay(otherCentre, at, r2);
        if (junctionDistance(point, theirs) < 0.2 * gRoundUnitsPerInch) {
            point = theirs;
        }
    }
    return point;
}

bool curvedJoinNeedsRadialEnd(const Wall& wall, int16_t end, int16_t side, const Wall& other, int kind,
                              bool mainLayer)
{
    if (!wall.isCurved() || !other.isCurved()) {
        return false;
    }
    const int32_t level = mainLayer ? 0 : WallPart::kOutermost;
    const WallVertex* vertex = wall.getEndVertex(end);
    if (vertex == nullptr || !other.usesVertex(vertex)) {
        return false;
    }
    const int16_t mySide = side == 1 ? 1 : 0;
    double mine = wall.getPart(kind).getOffsetFromType(mySide, level);
    if (wall.getArcDirection() == 0) {
        mine = -mine;
    }
    // Joined end to end of the same kind (both start or both end here), the
    // other wall's matching line lies on its opposite side.
    const int16_t otherEnd = other.getVertexEnd(vertex);
    const int16_t otherSide = otherEnd == end ? int16_t(1 - mySide) : mySide;
    double theirs = other.getPart(kind).getOffsetFromType(otherSide, level);
    if (other.getArcDirection() == 0) {
        theirs = -theirs;
    }
    Location2 a;
    Location2 b;
    if (!junctionCircleCrossings(wall.getArcCenter(), wall.getArcRadius() + mine, other.getArcCenter(),
                                 other.getArcRadius() + theirs, a, b)) {
        return true;
    }
    const Location2 endPoint = wall.getEndPoint(end);
    const double d = std::min(junctionDistance(endPoint, a), junctionDistance(endPoint, b));
    const double t = std::max(wall.getThickness(), other.getThickness());
    if (d > 2.0 * t && junctionDistance(wall.getArcCenter(), other.getArcCenter()) < 4.0 * gRoundUnitsPerInch) {
        return true;
    }
    return d > 3.0 * t;
}

std::pair<int32_t, int32_t> matchingLayerLines(const Wall& throughWall, int32_t throughLine, const Wall& wall,
                                               int16_t wallEnd, int kind)
{
    const int32_t level = throughWall.getLineLevel(throughLine, kind).second;
    const int32_t side0 = wall.getLineAtLevelOrOutermost(0, level, kind);
    const int32_t side1 = wall.getLineAtLevelOrOutermost(1, level, kind);
    // Which of the wall's sides comes first going along the through wall:
    // the side whose normal points back along it.
    const Location2 endPoint = wall.getEndPoint(wallEnd);
    const Vector2 tangent = throughWall.getTangentAt(endPoint);
    const Vector2 right = wall.getRightNormalAt(endPoint);
    const bool sideOneLater = right.dx * tangent.dx + right.dy * tangent.dy > 0.0;
    return sideOneLater ? std::make_pair(side0, side1) : std::make_pair(side1, side0);
}
