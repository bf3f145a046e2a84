// Wall tops from the roof planes over a wall: each plane that reaches the
// wall line adds top segments over the stretch it covers, split where other
// segments begin or end and where the surface sags away from a straight
// line; of two planes stacked over one stretch the lower gives the bottom of
// the wall part between them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/AtticWalls.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// A railing reaches the roof only with its full-height flag.
constexpr uint32_t kFullHeightRailing = 0x10;
// Halvings of a sagging stretch: at most 16 pieces.
constexpr int32_t kDeepestSagSplit = 3;

double wt_inch()
{
    return gRoundUnitsPerInch;
}

bool wt_othersJoinAt(const Wall& wall, int16_t end)
{
    WallVertex* vertex = wall.getEndVertex(end);
    if (vertex == nullptr) {
        return false;
    }
    const auto& walls = vertex->getWalls();
    return std::any_of(walls.begin(), walls.end(), [&wall](Wall* w) { return w != nullptr && w != &wall; });
}

bool wt_layersOverlap(const WallHeightSegment& a, const WallHeightSegment& b)
{
    return a.getFirstLayer() <= b.getLastLayer() && b.getFirstLayer() <= a.getLastLayer();
}

// The line the plane's surface is read along: the wall's middle for a
// simple wall or its far side, just inside layer 0 for side 0 of a layered
// wall.
pvector roofProbeLine(const Wall& wall, int16_t first, int16_t last)
{
    const pvector& line = wall.getReferenceLine();
    const Vector2 normal = wall.getRightNormal();
    double offset = (wall.getSurfaceOffset(0, 1) + wall.getSurfaceOffset(1, 1)) / 2.0;
    if (first > 0) {
        offset = wall.getSurfaceOffset(1, 1);
    } else if (last == 0 && wall.getLastHeightLayer() > 0) {
        offset = wall.getSurfaceOffset(0, 1) + 0.11 * wt_inch();
    }
    Location2 start = line.getStart();
    start.offsetBy(normal.dx * offset, normal.dy * offset);
    return pvector(start, line.getVector());
}

// The pieces of the segment between the places where the wall's other
// segments on its layers begin or end (more than an inch inside it).
std::vector<WallHeightSegment> splitAtBreaks(const Wall& wall, const WallHeightSegment& segment)
{
    std::set<double> breaks;
    const double from = segment.getPosition(0);
    const double to = segment.getPosition(1);
    for (const WallHeightSegment& s : wall.getHeightSegments()) {
        if (!wt_layersOverlap(s, segment)) {
            continue;
        }
        for (const double p : {s.getPosition(0), s.getPosition(1)}) {
            if (p > from + wt_inch() && p < to - wt_inch()) {
                breaks.insert(p);
            }
        }
    }
    std::vector<WallHeightSegment> pieces;
    double start = from;
    for (const double p : breaks) {
        WallHeightSegment piece = segment;
        piece.setPosition(0, start);
        piece.setPosition(1, p);
        piece.setHeight(0, segment.heightAt(start));
        piece.setHeight(1, segment.heightAt(p));
        pieces.push_back(piece);
        start = p;
    }
    WallHeightSegment last = segment;
    last.setPosition(0, start);
    last.setHeight(0, segment.heightAt(start));
    pieces.push_back(last);
    return pieces;
}

// The wall's segment of the kind over x on the side, or null.
WallHeightSegment* wt_segmentAt(Wall& wall, double x, int32_t kind, int16_t side)
{
    for (WallHeightSegment& s : wall.getHeightSegments()) {
        const bool onSide = side == 0 ? s.getFirstLayer() <= 0 : s.getLastLayer() != 0;
        if (s.getKind() == kind && onSide && s.getPosition(0) <= x && x <= s.getPosition(1)) {
            return &s;
        }
    }
    return nullptr;
}

// Of two planes over one stretch of a wall that takes its bottom from the
// roof, the lower one's segment becomes the bottom of the part between.
void resolveRoofConflict(WallHeightSegment& segment, Wall& wall)
{
    if (!wall.hasRoofBottom()) {
        return;
    }
    const int16_t side = segment.getFirstLayer() != 0 ? 1 : 0;
    const double x = (segment.getPosition(0) + segment.getPosition(1)) / 2.0;
    const double n = segment.heightAt(x);
    const polyLineS* owner = segment.getSource().getCachedObject();
    WallHeightSegment* top = wt_segmentAt(wall, x, WallHeightSegment::kTop, side);
    bool paired = false;
    if (top != nullptr && top->getSource().getCachedObject() == owner) {
        top = nullptr;
    }
    if (top != nullptr && (top->getFlags() & WallHeightSegment::kPairedRoof) != 0) {
        paired = true;
        top = nullptr;
    }
    if (top != nullptr) {
        const double t = top->heightAt(x);
        const bool roofTop = top->getSourceType() == WallHeightSegment::kSourceRoof;
        if ((t > n && roofTop) || t - n > 14.0 * wt_inch()) {
            segment.setKind(WallHeightSegment::kBase);
            top->setFlags(static_cast<uint8_t>(top->getFlags() | WallHeightSegment::kPairedRoof));
        } else if (t < n && roofTop && !wall.hasFixedTopHeights()) {
            top->setKind(WallHeightSegment::kBase);
            segment.setFlags(static_cast<uint8_t>(segment.getFlags() | WallHeightSegment::kPairedRoof));
        }
    }
    if (paired && segment.getKind() == WallHeightSegment::kTop) {
        segment.setFlags(static_cast<uint8_t>(segment.getFlags() | WallHeightSegment::kPairedRoof));
    }
}

void addRoofTopSegment(const Roof& roof, Wall& wall, const pvector& line, WallHeightSegment segment, int32_t depth,
                       bool split)
{
    if (!split) {
        const std::vector<WallHeightSegment> pieces = splitAtBreaks(wall, segment);
        if (pieces.size() > 1) {
            for (const WallHeightSegment& piece : pieces) {
                addRoofTopSegment(roof, wall, line, piece, depth, true);
            }
            return;
        }
    }
    const double a = segment.getPosition(0);
    const double b = segment.getPosition(1);
    const double h0 = roof.getSurfaceHeightAt(line.getPointAlong(a, STARTV), 2, -1);
    const double h1 = roof.getSurfaceHeightAt(line.getPointAlong(b, STARTV), 2, -1);
    const double hm = roof.getSurfaceHeightAt(line.getPointAlong((a + b) / 2.0, STARTV), 2, -1);
    if (std::fabs(hm - (h0 + h1) / 2.0) > 1.5 * wt_inch() && depth <= kDeepestSagSplit) {
        WallHeightSegment first = segment;
        WallHeightSegment second = segment;
        first.setPosition(1, (a + b) / 2.0);
        second.setPosition(0, (a + b) / 2.0);
        addRoofTopSegment(roof, wall, line, first, depth + 1, true);
        addRoofTopSegment(roof, wall, line, second, depth + 1, true);
        return;
    }
    segment.setHeight(0, h0);
    segment.setHeight(1, h1);
    resolveRoofConflict(segment, wall);
    if (segment.getKind() == WallHeightSegment::kTop && wall.hasFixedTopHeights()) {
        return;
    }
    if (segment.getKind() == WallHeightSegment::kBase && wall.hasFixedBaseHeights()) {
        return;
    }
    wall.addHeightSegment(segment);
}

void setWallTopsFromPlane(Roof& roof, Wall& wall, int16_t first, int16_t last)
{
    // The probe runs a wall thickness beyond either end, so that a plane
    // reaching past a free end is seen there.
    const pvector line = roofProbeLine(wall, first, last);
    const double beyond = wall.getThickness();
    pvector probe = line;
    probe.extendBy(STARTV, beyond);
    probe.extendBy(ENDV, beyond);
    std::vector<std::pair<double, double>> runs = lineRunsInside(roof, probe);
    for (auto& run : runs) {
        run.first -= beyond;
        run.second -= beyond;
    }
    if (runs.empty()) {
        return;
    }
    const double length = wall.getLength();
    const bool startJoined = wt_othersJoinAt(wall, 0);
    const bool endJoined = wt_othersJoinAt(wall, 1);
    for (auto& [from, to] : runs) {
        if (startJoined) {
            from = std::max(from, 0.0);
        }
        if (endJoined) {
            to = std::min(to, length);
        }
        if (!(to - from > 0.01 * wt_inch())) {
            continue;
        }
        WallHeightSegment top(WallHeightSegment::kTop, 0.0, 0.0);
        top.setPosition(0, from);
        top.setPosition(1, to);
        top.setLayers(first, last);
        top.setSourceType(WallHeightSegment::kSourceRoof);
        top.setSourceObject(&roof);
        addRoofTopSegment(roof, wall, line, top, 0, false);
    }
}

// Whether the boxes of the plane and of the line come within the reach.
bool wt_boxNearLine(const Roof& roof, const pvector& line, double reach)
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    roof.getBox2D(left, top, right, bottom);
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    const double minY = std::min(top, bottom);
    const double maxY = std::max(top, bottom);
    return std::min(a.x, b.x) <= right + reach && std::max(a.x, b.x) >= left - reach &&
           std::min(a.y, b.y) <= maxY + reach && std::max(a.y, b.y) >= minY - reach;
}

// The line along the face of the wall that a segment's layers select: side
// 0's face for layers ending at 0, side 1's for layers starting above 0,
// the middle between them for layers across the wall.
pvector faceLineOfLayers(const Wall& wall, const WallHeightSegment& segment)
{
    const pvector& line = wall.getReferenceLine();
    const Vector2 normal = wall.getRightNormal();
    double offset = (wall.getSurfaceOffset(0, 1) + wall.getSurfaceOffset(1, 1)) / 2.0;
    if (segment.getLastLayer() == 0) {
        offset = wall.getSurfaceOffset(0, 1);
    } else if (segment.getFirstLayer() > 0) {
        offset = wall.getSurfaceOffset(1, 1);
    }
    Location2 start = line.getStart();
    start.offsetBy(normal.dx * offset, normal.dy * offset);
    return pvector(start, line.getVector());
}

} // namespace

bool roofCoversPoint(const Roof& roof, const Location2& point, const pvector& line, double distance)
{
    // The element of the outline nearest the point: an edge when the point's
    // foot lies inside it, else a corner (an arc counts by its chord).
    double nearest = std::numeric_limits<double>::max();
    bool alongParallelEdge = false;
    const Vector2 direction = line.getVector();
    for (const Line* edge : roof.getEdges()) {
        if (edge == nullptr) {
            continue;
        }
        const Location2 a = edge->getEndPoint(STARTV);
        const Location2 b = edge->getEndPoint(ENDV);
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double squared = ex * ex + ey * ey;
        const double t = squared > 0.0 ? ((point.x - a.x) * ex + (point.y - a.y) * ey) / squared : 0.0;
        const bool inside = t > 0.0 && t < 1.0;
        const double u = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(point.x - (a.x + u * ex), point.y - (a.y + u * ey));
        if (d < nearest) {
            nearest = d;
            alongParallelEdge = inside && edge->getPvector().getVector().isParallelTo(direction, 0.0001);
        }
    }
    if (nearest == std::numeric_limits<double>::max()) {
        return false;
    }
    if (alongParallelEdge) {
        return nearest >= distance;
    }
    return nearest >= std::ldexp(1.0, -23);
}

void updateRoofBottoms(Wall& wall)
{
    if (!wall.hasRoofBottom() || wall.getLastHeightLayer() < 1) {
        return;
    }
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() != WallHeightSegment::kBase || segment.getSourceType() != WallHeightSegment::kSourceRoof ||
            !(segment.getFirstLayer() > 0 || segment.getLastLayer() == 0)) {
            continue;
        }
        const auto* roof = dynamic_cast<const Roof*>(segment.getSource().getCachedObject());
        if (roof == nullptr) {
            // A bottom whose plane is gone rises clear of where it was.
            segment.setHeight(0, segment.getHeight(0) + wt_inch());
            segment.setHeight(1, segment.getHeight(1) + wt_inch());
            continue;
        }
        // The bottom follows the plane along the face its layers stand on,
        // where the plane covers that face's middle.
        const pvector face = faceLineOfLayers(wall, segment);
        const double a = segment.getPosition(0);
        const double b = segment.getPosition(1);
        const Location2 middle = face.getPointAlong((a + b) / 2.0, STARTV);
        if (!roofCoversPoint(*roof, middle, face, wall.getThickness() / 2.0)) {
            continue;
        }
        segment.setHeight(0, roof->getSurfaceHeightAt(face.getPointAlong(a, STARTV), 2, -1));
        segment.setHeight(1, roof->getSurfaceHeightAt(face.getPointAlong(b, STARTV), 2, -1));
    }
}

void Document::setWallHeightsFromRoofs(Wall& wall)
{
    if (wall.isRailing() && (wall.getWallFlags() & kFullHeightRailing) == 0) {
        return;
    }
    const pvector core = roofProbeLine(wall, 0, 100);
    const int16_t last = wall.getLastHeightLayer();
    RoofPlaneIterator planes(*this, -1);
    while (Roof* roof = planes.next()) {
        if (roof->numEdges() == 0 || (roof->getRoofFlags() & Roof::kNotAbove) != 0 ||
            !wt_boxNearLine(*roof, core, wall.getThickness() / 2.0)) {
            continue;
        }
        if (last > 0) {
            setWallTopsFromPlane(*roof, wall, last, last);
        }
        setWallTopsFromPlane(*roof, wall, 0, 0);
    }
    updateRoofBottoms(wall);
}
