/*
 * Flattens a 3D path into an editable 2D polyline plus a list of depths, and turns that pair back
 * into 3D segments. Building a proxy makes the world-to-plane transform first, then runs every
 * segment through it; the same transform, inverted, carries the edges back when a PolyLine3DProxy
 * is destroyed. Edges and depths are parallel: edge i owns depths 2i (start) and 2i + 1 (end), so
 * an insertion has to update both. Until the write-back, edits to the proxy's edges stay out of
 * the source path.
 */
#include "cad/PolyLine3DProxy.h"

#include <array>
#include <cfloat>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "edit/EditSurfaceData.h"
#include "foundation/Vector2.h"

namespace {

// Edges shorter than this take a direction from their neighbour.
constexpr double kDegenerateEdge = 10000.0 * DBL_EPSILON;

} // namespace

Surface toSurface(const PolyLine3DEditPlane& plane)
{
    return Surface(plane.origin, plane.xAxis, plane.yAxis);
}

PolyLine3DEditPlane toEditPlane(const Surface& surface)
{
    PolyLine3DEditPlane plane;
    plane.origin = surface.getPoint(Location2(0.0, 0.0));
    // Only the direction of u is kept, so a surface whose u axis is 5 long still gives plane
    // coordinates in world units.
    plane.xAxis = surface.getPoint(Location2(1.0, 0.0)).difference(plane.origin).normalized();
    plane.normal = surface.getNormal();
    // Built from the normal and x rather than read from the surface, which makes y perpendicular
    // to both even if the surface's v axis is skewed.
    plane.yAxis = plane.normal.cross(plane.xAxis).normalized();
    return plane;
}

transform3 makeEditPlaneTransform(const PolyLine3DEditPlane& plane)
{
    const Location3& o = plane.origin;
    const Location3& x = plane.xAxis;
    const Location3& y = plane.yAxis;
    const Location3& n = plane.normal;
    transform3 t;
    // Each row is an axis followed by minus its dot product with the origin, so the origin maps to
    // (0, 0, 0). With origin (0, 0, 5) and normal (0, 0, 1), a point at z = 7 gets depth 7 - 5 =
    // 2.
    t.setMatrix({x.x, x.y, x.z, -x.dot(o), //
                 y.x, y.y, y.z, -y.dot(o), //
                 n.x, n.y, n.z, -n.dot(o), //
                 0.0, 0.0, 0.0, 1.0});
    return t;
}

void fillPolyLineFromPath(polyLine& out, std::vector<double>& depths, const PolyLine3DPath& path,
                          const transform3& toPlane, const CADObject& attributes)
{
    out.deleteAllEdges();
    depths.clear();
    depths.reserve(2 * path.segments.size());
    for (const PolyLine3DSegment& segment : path.segments) {
        const Location3 s = toPlane.transformPoint(segment.start);
        const Location3 e = toPlane.transformPoint(segment.end);
        // Both ends are stored even where neighbours share a point, because a segment may slope
        // through the plane and adjoining ends may differ in depth.
        depths.push_back(s.z);
        depths.push_back(e.z);
        Line* edge = nullptr;
        if (segment.arc) {
            auto* arcEdge = new cirArc();
            segment.arc->toCirArc(*arcEdge, toPlane);
            edge = arcEdge;
        } else {
            edge = new Line(pvector(Location2(s.x, s.y), Location2(e.x, e.y)), attributes);
        }
        if (!segment.isVisible()) {
            edge->setLineFlags(uint8_t(edge->getLineFlags() | Line::kLineFlag0));
        }
        out.appendEdge(edge);
    }
    const int32_t n = out.numEdges();
    // A second pass, since a too-short first edge borrows from the edge after it, which must
    // already be in the polyline. A segment running along the plane's normal ends up here: its
    // ends coincide in the plane and differ only in depth.
    for (int32_t i = 0; i < n; ++i) {
        Line& edge = out.getLine(i);
        if (edge.isArc() || edge.getLength() >= kDegenerateEdge) {
            continue;
        }
        Vector2 normal;
        if (i > 0) {
            const Line& previous = out.getLine(i - 1);
            normal = previous.getLeftNormal(previous.getEndPoint(STARTV));
        } else if (i + 1 < n) {
            const Line& next = out.getLine(i + 1);
            normal = next.getLeftNormal(next.getEndPoint(ENDV));
        } else {
            // A lone short edge has no neighbour to borrow from and stays as it is.
            continue;
        }
        // The start point stays and the length becomes zero; only the direction comes from the
        // neighbour.
        edge.setPvector(pvector(edge.getStart(), Vector2(normal.dx, normal.dy, 0.0)));
    }
    out.setClosed(path.isClosed());
    out.recalculate();
}

void writeBackPath(const polyLine& edges, const std::vector<double>& storedDepths, const transform3& toPlane,
                   PolyLine3DPath& path)
{
    const transform3 inverse = toPlane.makeInverse();
    const size_t n = size_t(edges.numEdges());
    // Old segments are matched to edges by index alone, so whatever else a segment holds stays
    // with its position. The resize drops surplus segments and default-constructs the lacking
    // ones.
    std::vector<PolyLine3DSegment> old = std::move(path.segments);
    path.segments.clear();
    old.resize(n);
    std::vector<double> depths = storedDepths;
    const double fill = depths.empty() ? 0.0 : depths.front();
    // Edges without stored depths get the first depth, or 0 when there are none, so the indexing
    // below stays in range.
    depths.resize(2 * n, fill);
    path.segments.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        PolyLine3DSegment segment = std::move(old[i]);
        const Line& edge = edges.getLine(int32_t(i));
        const double d0 = depths[2 * i];
        const double d1 = depths[2 * i + 1];
        const Location2 p0 = edge.getEndPoint(STARTV);
        // Taking the next edge's start closes small gaps between neighbours in the plane; only the
        // last edge uses its own end.
        const Location2 p1 = i + 1 < n ? edges.getLine(int32_t(i + 1)).getEndPoint(STARTV) : edge.getEndPoint(ENDV);
        segment.setStart(inverse.transformPoint(Location3(p0, d0)));
        segment.setEnd(inverse.transformPoint(Location3(p1, d1)));
        const auto* arcEdge = dynamic_cast<const cirArc*>(&edge);
        if (arcEdge != nullptr) {
            if (!segment.arc) {
                segment.arc = std::make_unique<arc3>();
            }
            segment.arc->fromArcEdge(*arcEdge, d0, d1, inverse);
        } else {
            segment.arc.reset();
        }
        path.segments.push_back(std::move(segment));
    }
    if (edges.isClosed()) {
        if (!path.segments.empty()) {
            // The closing point is copied whole, so the first segment's start also overrides the
            // last stored depth.
            path.segments.back().setEnd(path.segments.front().start);
        }
        path.setClosed(true);
    }
}

PolyLine3DProxyConst::PolyLine3DProxyConst(PolyLine3DObject& source, int32_t segmentIndex,
                                           const Location3& viewDirection)
    : mSource(source)
{
    // The default plane stands in when the source yields no edit surface.
    build(source.makeEditSurface(segmentIndex, viewDirection).value_or(PolyLine3DEditPlane()));
}

PolyLine3DProxyConst::PolyLine3DProxyConst(PolyLine3DObject& source, const PolyLine3DEditPlane& plane)
    : mSource(source)
{
    build(plane);
}

PolyLine3DProxyConst::PolyLine3DProxyConst(PolyLine3DObject& source, const Polyline3DEditSurfaceData& surface)
    : PolyLine3DProxyConst(source, surface.getSegmentIndex())
{
}

PolyLine3DProxyConst::PolyLine3DProxyConst(PolyLine3DObject& source, const Surface& surface) : mSource(source)
{
    build(toEditPlane(surface));
}

void PolyLine3DProxyConst::build(const PolyLine3DEditPlane& plane)
{
    // Must precede the fill, which reads it, and is kept for the write-back.
    mPlanTransform = makeEditPlaneTransform(plane);
    fillPolyLineFromPath(*this, mDepths, mSource.getPath(), mPlanTransform, mSource);
    if (picture* owner = mSource.getPicture()) {
        setOwner(owner, true);
    }
}

PolyLine3DProxyConst::~PolyLine3DProxyConst()
{
    // Undoes the attachment made in build, which is skipped when the source has no picture.
    if (getPicture() != nullptr) {
        setOwner(nullptr, true);
    }
}

int32_t PolyLine3DProxyConst::insertEdge(Line* edge, int32_t index)
{
    // Counted from the depths before the base class inserts, so it is the old number of edges.
    const size_t before = mDepths.size() / 2;
    const int32_t slot = polyLine::insertEdge(edge, index);
    if (slot < 0) {
        return slot;
    }
    // Clamped so that the depth indices below stay within the old list.
    const size_t at = std::min(size_t(slot), before);
    std::array<double, 2> pair{0.0, 0.0};
    if (before > 0) {
        const double first = mDepths.front();
        const double last = mDepths[2 * before - 1];
        if (at == 0) {
            pair = isClosed() ? std::array<double, 2>{last, first} : std::array<double, 2>{first, first};
        } else if (at == before) {
            pair = isClosed() ? std::array<double, 2>{last, first} : std::array<double, 2>{last, last};
        } else {
            // With depths {0, 5, 7, 9} and slot 1 the pair is {5, 7}, and the list becomes {0, 5,
            // 5, 7, 7, 9}.
            pair = {mDepths[2 * at - 1], mDepths[2 * at]};
        }
    }
    mDepths.insert(mDepths.begin() + long(2 * at), pair.begin(), pair.end());
    return slot;
}

PolyLine3DProxy::~PolyLine3DProxy()
{
    // Runs before the base destructors, while the edges and depths still exist. The source is held
    // by reference and must outlive the proxy.
    writeBackPath(*this, mDepths, mPlanTransform, mSource.getPath());
}
