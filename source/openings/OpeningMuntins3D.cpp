// The muntin bars of a pane from the opening's muntin pattern: the pattern
// block fitted into the glass, each of its lines, polyline edges and arcs
// (cut into short pieces) a flat bar with its ends cut to what they meet.
#include "openings/OpeningMuntins3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "foundation/pvector.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/muntinData.h"
#include "openings/opening.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace opening3d {

namespace {

// The trace of a pane with more points than a pattern is fitted to.
constexpr long long kMuntinPaneTooLarge = 314003920;
constexpr int kMostMuntinPanePoints = 100;
// Arcs of a pattern are cut into pieces of this many degrees.
constexpr double kMuntinArcStep = 7.5;

// One straight centre line of the pattern, in the pane's plane (x from the
// middle of the pane, y up from its bottom), and the pieces of the same
// object it turns into at its ends (-1 for none).
struct MuntinLine {
    Location2 a;
    Location2 b;
    int32_t object = -1;
    int32_t before = -1;
    int32_t after = -1;
};

Location2 minus(const Location2& p, const Location2& q)
{
    return Location2(p.x - q.x, p.y - q.y);
}

double crossOf(const Location2& u, const Location2& v)
{
    return u.x * v.y - u.y * v.x;
}

Location2 unitAlong(const Location2& a, const Location2& b)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return length > 0.0 ? Location2((b.x - a.x) / length, (b.y - a.y) / length) : Location2(0.0, 0.0);
}

// Where the lines through p along u and through q along v cross; false for
// parallel lines.
bool crossing(const Location2& p, const Location2& u, const Location2& q, const Location2& v, Location2& at)
{
    const double det = crossOf(u, v);
    if (std::fabs(det) < 1e-12) {
        return false;
    }
    const double t = crossOf(minus(q, p), v) / det;
    at = Location2(p.x + u.x * t, p.y + u.y * t);
    return true;
}

double distanceToSegment(const Location2& p, const Location2& a, const Location2& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The pieces of an arc of the pattern, in block coordinates.
std::vector<Location2> arcPoints(const cirArc& arc)
{
    const ArcGeometry& geometry = arc.getArcGeometry();
    const double sweep = geometry.getSweep();
    const int pieces = std::max(1, int(std::ceil(sweep * 180.0 / std::numbers::pi / kMuntinArcStep - 1e-9)));
    std::vector<Location2> points{arc.getEndPoint(0)};
    for (int i = 1; i < pieces; ++i) {
        points.push_back(geometry.pointAtDistance(geometry.getLength() * i / pieces, 0));
    }
    points.push_back(arc.getEndPoint(1));
    return points;
}

// The pattern's centre lines in the pane's plane: every line, the edges of
// every polyline (its arcs in pieces, each piece joined to the next) and
// every arc in pieces.
std::vector<MuntinLine> patternLines(const cadBlockInst& instance, const cadBlock& block)
{
    std::vector<MuntinLine> lines;
    const auto chain = [&](const std::vector<Location2>& points, int32_t object, bool closed) {
        const int32_t first = int32_t(lines.size());
        for (size_t i = 1; i < points.size(); ++i) {
            MuntinLine line;
            line.a = instance.blockToPlan(points[i - 1]);
            line.b = instance.blockToPlan(points[i]);
            line.object = object;
            if (i > 1) {
                line.before = int32_t(lines.size()) - 1;
                lines.back().after = int32_t(lines.size());
            }
            lines.push_back(line);
        }
        const int32_t last = int32_t(lines.size()) - 1;
        if (closed && last > first) {
            lines[size_t(first)].before = last;
            lines[size_t(last)].after = first;
        }
    };
    const auto& objects = block.getBlockList();
    for (int32_t object = 0; object < objects.size(); ++object) {
        const auto* item = objects.getAt(object);
        if (item == nullptr) {
            continue;
        }
        if (const auto* arc = dynamic_cast<const cirArc*>(item)) {
            chain(arcPoints(*arc), object, false);
        } else if (const auto* outline = dynamic_cast<const polyLine*>(item)) {
            std::vector<Location2> points;
            for (const Line* edge : outline->getEdges()) {
                if (edge == nullptr) {
                    continue;
                }
                std::vector<Location2> piece;
                if (const auto* bend = dynamic_cast<const cirArc*>(edge)) {
                    piece = arcPoints(*bend);
                } else {
                    piece = {edge->getEndPoint(0), edge->getEndPoint(1)};
                }
                for (const Location2& p : piece) {
                    if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > 1e-9) {
                        points.push_back(p);
                    }
                }
            }
            const bool closed = outline->isClosed() && points.size() > 2;
            if (closed && std::hypot(points.front().x - points.back().x, points.front().y - points.back().y) > 1e-9) {
                points.push_back(points.front());
            }
            chain(points, object, closed);
        } else if (const auto* line = dynamic_cast<const Line*>(item)) {
            chain({line->getEndPoint(0), line->getEndPoint(1)}, object, false);
        }
    }
    return lines;
}

// How one end of a bar is cut: the point its centre line ends at, the
// direction of the cut through it, and whether the end is free.
struct BarEnd {
    Location2 at;
    Location2 cut;
    bool free = true;
};

// The end of line i at its start (end 0) or its end (end 1): mitred into
// the next piece of its polyline, cut along the glass where it ends on it
// (within 0.9 nominal inch), trimmed to the near side of a bar it meets
// (within 0.5 nominal inch, at more than about 30 degrees), else square.
BarEnd cutEnd(const std::vector<MuntinLine>& lines, size_t i, int end, const std::vector<Location2>& glass, double h)
{
    const double nominal = gRoundUnitsPerInch;
    const MuntinLine& line = lines[i];
    const Location2 dir = unitAlong(line.a, line.b);
    const Location2 across(-dir.y, dir.x);
    BarEnd cut;
    cut.at = end == 0 ? line.a : line.b;
    cut.cut = across;
    const Location2& other = end == 0 ? line.b : line.a;
    const int32_t joined = end == 0 ? line.before : line.after;
    if (joined >= 0) {
        const MuntinLine& next = lines[size_t(joined)];
        const Location2 nextDir = unitAlong(next.a, next.b);
        cut.free = false;
        if (std::fabs(crossOf(dir, nextDir)) > 0.0001) {
            // The mitre: along the difference of the two directions.
            const Location2 mitre = end == 0 ? minus(nextDir, dir) : minus(dir, nextDir);
            cut.cut = unitAlong(Location2(0.0, 0.0), mitre);
        }
        return cut;
    }
    // The glass edge nearest the end, when it passes close.
    double nearest = 0.9 * nominal;
    int found = -1;
    for (size_t k = 0; k < glass.size(); ++k) {
        const double d = distanceToSegment(cut.at, glass[k], glass[(k + 1) % glass.size()]);
        if (d < nearest) {
            nearest = d;
            found = int(k);
        }
    }
    if (found >= 0) {
        const Location2& q0 = glass[size_t(found)];
        const Location2& q1 = glass[(size_t(found) + 1) % glass.size()];
        const Location2 edgeDir = unitAlong(q0, q1);
        Location2 at;
        if (crossing(cut.at, dir, q0, edgeDir, at)) {
            cut.at = at;
            cut.cut = edgeDir;
        }
        return cut;
    }
    // A crossing bar of another object close to the end.
    nearest = 0.5 * nominal;
    int crossed = -1;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].object == line.object) {
            continue;
        }
        const double d = distanceToSegment(cut.at, lines[k].a, lines[k].b);
        if (d < nearest) {
            nearest = d;
            crossed = int(k);
        }
    }
    if (crossed >= 0) {
        const MuntinLine& bar = lines[size_t(crossed)];
        const Location2 barDir = unitAlong(bar.a, bar.b);
        Location2 meet;
        if (std::fabs(dir.x * barDir.x + dir.y * barDir.y) < 0.866 && crossing(cut.at, dir, bar.a, barDir, meet) &&
            std::hypot(meet.x - cut.at.x, meet.y - cut.at.y) < 2.0 * nominal) {
            // The crossing bar's side toward this bar's other end.
            const double side = crossOf(barDir, minus(other, bar.a)) >= 0.0 ? 1.0 : -1.0;
            const Location2 shifted(bar.a.x - barDir.y * h * side, bar.a.y + barDir.x * h * side);
            Location2 at;
            if (crossing(cut.at, dir, shifted, barDir, at)) {
                cut.at = at;
                cut.cut = barDir;
                cut.free = false;
            }
        }
    }
    return cut;
}

// The bar of line i, its ends cut; false when it is dropped (shorter than
// 0.05 nominal inch once cut).
bool clipMuntinBar(const std::vector<MuntinLine>& lines, size_t i, const std::vector<Location2>& glass, double width,
                   MuntinBar& bar)
{
    const MuntinLine& line = lines[i];
    const Location2 dir = unitAlong(line.a, line.b);
    if (dir.x == 0.0 && dir.y == 0.0) {
        return false;
    }
    const double h = width / 2.0;
    const BarEnd start = cutEnd(lines, i, 0, glass, h);
    const BarEnd finish = cutEnd(lines, i, 1, glass, h);
    const double length = (finish.at.x - start.at.x) * dir.x + (finish.at.y - start.at.y) * dir.y;
    if (length < 0.05 * gRoundUnitsPerInch) {
        return false;
    }
    const Location2 across(-dir.y, dir.x);
    const Location2 left(start.at.x + across.x * h, start.at.y + across.y * h);
    const Location2 right(start.at.x - across.x * h, start.at.y - across.y * h);
    // Each edge ends on the cut line through its end.
    const auto edgeAt = [&dir](const Location2& edge, const BarEnd& end) {
        Location2 at = edge;
        if (!crossing(edge, dir, end.at, end.cut, at)) {
            at = edge;
        }
        return at;
    };
    bar.corners = {edgeAt(left, start), edgeAt(right, start), edgeAt(right, finish), edgeAt(left, finish)};
    bar.freeEnds = (start.free ? 1u : 0u) | (finish.free ? 2u : 0u);
    return true;
}

// One face of a bar looking along (nx, ny, nz), its end edges drawn only
// at free ends, moved half a nominal inch along its normal.
void addBarFace(plan3D& model, const std::array<Location3, 4>& quad, const MuntinBar& bar, double nx, double ny,
                double nz, int32_t code, const FaceTags& tags)
{
    // Edge 0 closes the start, edge 2 the end; the long edges always show.
    const uint8_t edges[4] = {uint8_t((bar.freeEnds & 1u) != 0 ? 1 : 0), 1, uint8_t((bar.freeEnds & 2u) != 0 ? 1 : 0),
                              1};
    const Vector3 normal = polygonNormal(quad.data(), quad.size());
    if (normal.length == 0.0) {
        return;
    }
    const bool reversed = normal.dx * nx + normal.dy * ny + normal.dz * nz < 0.0;
    if (Face* face =
            model.addPolygonFace(quad.data(), edges, 4, reversed, tags.wallId, code, tags.wallIndex, tags.owner, true)) {
        face->offsetAlongNormal(gRoundUnitsPerInch / 2.0);
        face->updateBounds();
    }
}

// The bar's two faces, one each way off the glass.
void addMuntinBarFaces(plan3D& model, const GlassPane& pane, const Location3& origin, double ux, double uy,
                       const MuntinBar& bar)
{
    std::array<Location3, 4> quad;
    for (size_t k = 0; k < 4; ++k) {
        const Location2& p = bar.corners[k];
        quad[k] = Location3(origin.x + ux * p.x, origin.y + uy * p.x, origin.z + p.y);
    }
    const int32_t inner = pane.interiorCode != 0 ? pane.interiorCode : pane.exteriorCode;
    addBarFace(model, quad, bar, pane.nx, pane.ny, pane.nz, pane.exteriorCode, pane.tags);
    addBarFace(model, quad, bar, -pane.nx, -pane.ny, -pane.nz, inner, pane.tags);
}

} // namespace

int32_t buildMuntins3D(plan3D& model, opening& hole, double alongX, double alongY, int32_t paneIndex,
                       const GlassPane& pane)
{
    muntinData* muntins = hole.getMuntins();
    if (muntins == nullptr || paneIndex < 0 || paneIndex >= muntinData::kMaxMuntinBlock) {
        return 0;
    }
    cadBlockInst* instance = muntins->getBlock(paneIndex);
    const cadBlock* block = instance != nullptr ? instance->getBlock() : nullptr;
    if (block == nullptr || pane.count < 3) {
        return 0;
    }
    if (pane.count >= kMostMuntinPanePoints) {
        reportInternalError(__FILE_NAME__, __LINE__, kMuntinPaneTooLarge);
        return 0;
    }
    const double length = std::hypot(alongX, alongY);
    if (!(length > 0.0)) {
        return 0;
    }
    const double ux = alongX / length;
    const double uy = alongY / length;
    // The pane in its plane: u along the pane line from its first point, z
    // its height.
    const Location3& first = pane.points[0];
    std::vector<Location2> flat;
    double u0 = 1e300;
    double u1 = -1e300;
    double z0 = 1e300;
    double z1 = -1e300;
    for (int i = 0; i < pane.count; ++i) {
        const Location3& p = pane.points[size_t(i)];
        const Location2 q((p.x - first.x) * ux + (p.y - first.y) * uy, p.z);
        flat.push_back(q);
        u0 = std::min(u0, q.x);
        u1 = std::max(u1, q.x);
        z0 = std::min(z0, q.y);
        z1 = std::max(z1, q.y);
    }
    // The first build scales the pattern by its ratios and from then on
    // keeps the ratios of the pane to the pattern.
    const double uSpan = u1 - u0;
    const double zSpan = z1 - z0;
    const pvector axis = instance->getAxis();
    const auto setSizes = [instance, &axis](double width, double height) {
        instance->setWidth(width);
        const Vector2& v = axis.getVector();
        const Location2& start = axis.getStart();
        instance->setAxis(pvector(start, Location2(start.x + v.dx * height, start.y + v.dy * height)));
    };
    if ((muntins->getMuntinFlags() & muntinData::kRatiosSet) != 0) {
        if (muntins->getXRatio() > 0.01F && muntins->getYRatio() > 0.01F) {
            setSizes(uSpan / muntins->getXRatio(), zSpan / muntins->getYRatio());
        }
    } else {
        muntins->setMuntinFlags(muntins->getMuntinFlags() | muntinData::kRatiosSet);
        setSizes(instance->getWidth() * muntins->getXRatio(), instance->getLength() * muntins->getYRatio());
        if (instance->getWidth() > 0.0 && instance->getLength() > 0.0) {
            muntins->setXRatio(float(uSpan / instance->getWidth()));
            muntins->setYRatio(float(zSpan / instance->getLength()));
        }
    }
    // The pattern's origin: the middle of the pane's bottom.
    const double middle = (u0 + u1) / 2.0;
    for (Location2& p : flat) {
        p = Location2(p.x - middle, p.y - z0);
    }
    const Location3 origin(first.x + ux * middle, first.y + uy * middle, z0);
    const double width = pane.muntinWidth * gFineIncrement;
    const std::vector<MuntinLine> lines = patternLines(*instance, *block);
    for (size_t i = 0; i < lines.size(); ++i) {
        MuntinBar bar;
        if (clipMuntinBar(lines, i, flat, width, bar)) {
            addMuntinBarFaces(model, pane, origin, ux, uy, bar);
        }
    }
    return 1;
}

} // namespace opening3d
