// Small questions the soffits, dormers and the 3D roof ask of a roof plane.
#include <cmath>
#include <limits>
#include <numbers>

#include <algorithm>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofFraming.h"
#include "roof/RoofPlanes.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

namespace {

// Edges run along the baseline within this (unit direction difference).
constexpr double kEaveDirectionTolerance = 0.05;
// Edges parallel to a line within this (cross product of unit directions).
constexpr double kAlongParallel = 0.0001;
// The share of a line an edge along it must cover.
constexpr double kAlongOverlap = 0.95;
// The covering flag that measures the thickness along the normal.
constexpr uint32_t kThicknessAlongNormal = 0x800;
// The most crossings of a line with an outline that a span looks at.
constexpr size_t kMostSpanCrossings = 200;
// A crossing lies on another plane's edge within this (units).
constexpr double kSpanOnEdge = 0.01;

double rq_cross(const Vector2& d, const Location2& o, const Location2& p)
{
    return d.dx * (p.y - o.y) - d.dy * (p.x - o.x);
}

// Whether the point lies on an edge of a roof plane other than the plane.
bool rq_onOtherPlaneEdge(Document& document, const Roof& plane, const Location2& p)
{
    BoundingBox box(0);
    box.extendPoint(Location3(p.x - kSpanOnEdge, p.y - kSpanOnEdge, 0.0));
    box.extendPoint(Location3(p.x + kSpanOnEdge, p.y + kSpanOnEdge, 0.0));
    std::vector<Roof*> near;
    collectRoofPlanesNear(document, box, near);
    for (const Roof* other : near) {
        if (other == &plane || other->isContained() || other->isSoffit()) {
            continue;
        }
        for (const Line* edge : other->getEdges()) {
            const pvector& side = edge->getBox();
            if (side.isWithinSpan(p) && side.projectPoint(p).distanceTo(p) <= kSpanOnEdge) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

Line* Roof::findEaveOrRidgeEdge(bool far) const
{
    const std::vector<Line*> edges = getEdges();
    if (edges.empty()) {
        return nullptr;
    }
    const pvector baseline = mBaseline.getPvector();
    const Vector2 d = baseline.getVector();
    const double length = std::hypot(d.dx, d.dy);
    if (!(length > 0.0)) {
        return edges.front();
    }
    const double ux = d.dx / length;
    const double uy = d.dy / length;
    const Location2 start = baseline.getStart();
    Line* chosen = nullptr;
    double best = 0.0;
    for (Line* edge : edges) {
        const Vector2 e = edge->getDirection(STARTV);
        // Either way along the baseline: the ridge of a closed outline runs
        // back against it.
        if (std::hypot(e.dx - ux, e.dy - uy) > kEaveDirectionTolerance &&
            std::hypot(e.dx + ux, e.dy + uy) > kEaveDirectionTolerance) {
            continue;
        }
        const Location2 a = edge->getEndPoint(STARTV);
        const Location2 b = edge->getEndPoint(ENDV);
        // How far up the plane the middle lies: its distance from the
        // baseline's line.
        const double up = std::fabs(((a.x + b.x) / 2.0 - start.x) * uy - ((a.y + b.y) / 2.0 - start.y) * ux);
        if (chosen == nullptr || (far ? up > best : up < best)) {
            chosen = edge;
            best = up;
        }
    }
    return chosen != nullptr ? chosen : edges.front();
}

double Roof::getLowerSurfaceHeightAt(double thickness, const Location2& point) const
{
    const double top = getSurfaceHeightAt(point, 1, -1);
    if ((mFlags & kThicknessAlongNormal) != 0) {
        const double size = std::sqrt(mNormal[0] * mNormal[0] + mNormal[1] * mNormal[1] + mNormal[2] * mNormal[2]);
        thickness *= size > 0.0 ? mNormal[2] / size : 1.0;
    }
    const double c = std::cos(mPitchAngle * std::numbers::pi / 180.0);
    return mPitchAngle != 0.0 && c != 0.0 ? top - thickness / c : top - thickness;
}

Line* Roof::findEdgeAlongLine(const Line& line, const Roof& plane, double distance)
{
    const double length = line.getLength();
    if (!(length > 0.0)) {
        return nullptr;
    }
    const Vector2 d = line.getDirection(STARTV);
    const Location2 a = line.getEndPoint(STARTV);
    for (Line* edge : plane.getEdges()) {
        const Vector2 e = edge->getDirection(STARTV);
        if (std::fabs(d.dx * e.dy - d.dy * e.dx) > kAlongParallel) {
            continue;
        }
        const Location2 p = edge->getEndPoint(STARTV);
        const Location2 q = edge->getEndPoint(ENDV);
        const double mx = (p.x + q.x) / 2.0 - a.x;
        const double my = (p.y + q.y) / 2.0 - a.y;
        if (std::fabs(mx * d.dy - my * d.dx) >= distance) {
            continue;
        }
        // The edge's extent along the line, against the line's own.
        const double s = (p.x - a.x) * d.dx + (p.y - a.y) * d.dy;
        const double t = (q.x - a.x) * d.dx + (q.y - a.y) * d.dy;
        const double overlap = std::min(std::max(s, t), length) - std::max(std::min(s, t), 0.0);
        if (overlap > kAlongOverlap * length) {
            return edge;
        }
    }
    return nullptr;
}

double Roof::getLowestHeightOver(const polyLine& outline, Location2& point) const
{
    const pvector baseline = mBaseline.getPvector();
    const Vector2 d = baseline.getVector();
    const double length = std::hypot(d.dx, d.dy);
    const Location2 start = baseline.getStart();
    const auto side = [&](const Location2& p) {
        return length > 0.0 ? ((p.x - start.x) * d.dy - (p.y - start.y) * d.dx) / length : 0.0;
    };
    bool any = false;
    Location2 nearest;
    Location2 farthest;
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    for (const Line* edge : outline.getEdges()) {
        const Location2 p = edge->getEndPoint(STARTV);
        const double s = side(p);
        if (s < low) {
            low = s;
            nearest = p;
        }
        if (s > high) {
            high = s;
            farthest = p;
        }
        any = true;
    }
    if (!any) {
        return getSurfaceHeightAt(point, 1, -1);
    }
    const double hNear = getSurfaceHeightAt(nearest, 1, -1);
    const double hFar = getSurfaceHeightAt(farthest, 1, -1);
    point = hNear <= hFar ? nearest : farthest;
    return std::min(hNear, hFar);
}

bool Roof::getSpanAlong(const pvector& line, Document& document, double& start, double& end) const
{
    start = 0.0;
    end = 0.0;
    if (!(line.getLength() > 0.0)) {
        return false;
    }
    const Vector2 d = line.getDirection(STARTV);
    const Location2 o = line.getStart();
    struct SpanCrossing {
        double along;
        const Line* edge;
        Location2 point;
    };
    std::vector<SpanCrossing> crossings;
    for (const Line* edge : getEdges()) {
        if (crossings.size() >= kMostSpanCrossings) {
            break;
        }
        const Location2 a = edge->getEndPoint(STARTV);
        const Location2 b = edge->getEndPoint(ENDV);
        const double sa = rq_cross(d, o, a);
        const double sb = rq_cross(d, o, b);
        // An end on the line counts as on its left, so that a crossing at a
        // corner is counted once.
        if ((sa > 0.0) == (sb > 0.0)) {
            continue;
        }
        const double t = sa / (sa - sb);
        const Location2 p(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        crossings.push_back({(p.x - o.x) * d.dx + (p.y - o.y) * d.dy, edge, p});
    }
    if (crossings.size() < 2) {
        return false;
    }
    const auto [first, last] = std::minmax_element(
        crossings.begin(), crossings.end(), [](const SpanCrossing& x, const SpanCrossing& y) { return x.along < y.along; });
    start = first->along;
    end = last->along;
    if (!isCeilingPlane() && !isTrussBasePlane()) {
        const double fascia =
            document.getRoofParms().getDefaultRoofPlane().getFramingSize(roof_framing::kGableFasciaSize, false);
        const auto pulledIn = [&](const SpanCrossing& c) {
            const auto* record = dynamic_cast<const roofEd*>(c.edge->getUtility());
            return (record != nullptr && record->getFlag(roofEd::kFree) != 0) ||
                   rq_onOtherPlaneEdge(document, *this, c.point);
        };
        if (pulledIn(*first)) {
            start += fascia;
        }
        if (pulledIn(*last)) {
            end -= fascia;
        }
    }
    return end - start > gRoundUnitsPerInch;
}
