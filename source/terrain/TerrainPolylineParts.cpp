// The plan outline of a terrain line, the part between two of its points and
// its pieces across a boundary.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "terrain/TerrainPolyline.h"

namespace TerrainSpace {

namespace {

// A point this close (squared) to a segment lies on it.
constexpr double kOnLineSquared = 1e-6;

Location3 pointAlong(const Location3& a, const Location3& b, double t)
{
    return Location3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// Where on the line the point lies: the segment and the fraction along it,
// or false. The first segment that holds it wins.
bool findOnLine(const std::vector<Location3>& points, const Location3& p, size_t& segment, double& t)
{
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Location3& a = points[i];
        const Location3& b = points[i + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double lengthSquared = dx * dx + dy * dy;
        double u = lengthSquared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
        u = std::clamp(u, 0.0, 1.0);
        const double ex = a.x + dx * u - p.x;
        const double ey = a.y + dy * u - p.y;
        if (ex * ex + ey * ey <= kOnLineSquared) {
            segment = i;
            t = u;
            return true;
        }
    }
    return false;
}

// The fractions along ab where it crosses cd (ends included), or false.
bool crossingFraction(const Location3& a, const Location3& b, const Location2& c, const Location2& d, double& t)
{
    const double rx = b.x - a.x;
    const double ry = b.y - a.y;
    const double sx = d.x - c.x;
    const double sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    if (std::fabs(denominator) < 1e-12) {
        return false;
    }
    const double qx = c.x - a.x;
    const double qy = c.y - a.y;
    t = (qx * sy - qy * sx) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

} // namespace

std::unique_ptr<polyLineS> TerrainPolyline::toPolyLine() const
{
    if (mPoints.size() < 2) {
        return nullptr;
    }
    std::vector<Location2> flat;
    flat.reserve(mPoints.size());
    for (const Location3& p : mPoints) {
        flat.emplace_back(p.x, p.y);
    }
    auto line = std::make_unique<polyLineS>();
    line->setFromPoints(flat, false, false);
    line->setClosed(false);
    return line;
}

TerrainBox TerrainPolyline::getBox() const
{
    TerrainBox box;
    if (mPoints.empty()) {
        return box;
    }
    box.xFrom = box.xTo = mPoints.front().x;
    box.yFrom = box.yTo = mPoints.front().y;
    box.zFrom = box.zTo = mPoints.front().z;
    for (const Location3& p : mPoints) {
        box.xFrom = std::min(box.xFrom, p.x);
        box.xTo = std::max(box.xTo, p.x);
        box.yFrom = std::min(box.yFrom, p.y);
        box.yTo = std::max(box.yTo, p.y);
        box.zFrom = std::min(box.zFrom, p.z);
        box.zTo = std::max(box.zTo, p.z);
    }
    return box;
}

bool TerrainPolyline::partBetween(const Location3& a, const Location3& b, TerrainPolyline& out) const
{
    out.clear();
    size_t segmentA = 0;
    size_t segmentB = 0;
    double tA = 0.0;
    double tB = 0.0;
    if (!findOnLine(mPoints, a, segmentA, tA) || !findOnLine(mPoints, b, segmentB, tB)) {
        return false;
    }
    out.append(pointAlong(mPoints[segmentA], mPoints[segmentA + 1], tA));
    if (segmentA < segmentB || (segmentA == segmentB && tA <= tB)) {
        for (size_t i = segmentA + 1; i <= segmentB; ++i) {
            out.append(mPoints[i]);
        }
    } else {
        for (size_t i = segmentA; i > segmentB; --i) {
            out.append(mPoints[i]);
        }
    }
    out.append(pointAlong(mPoints[segmentB], mPoints[segmentB + 1], tB));
    return true;
}

std::vector<TerrainPolyline> TerrainPolyline::split(const polyLine& boundary) const
{
    std::vector<TerrainPolyline> pieces;
    if (mPoints.size() < 2) {
        return pieces;
    }
    std::vector<std::pair<Location2, Location2>> edges;
    if (!boundary.getEdges().empty()) {
        if (const std::unique_ptr<polyLineS> straight(boundary.toSegments(7.5, 0.0, DBL_MAX)); straight != nullptr) {
            for (const Line* edge : straight->getEdges()) {
                edges.emplace_back(edge->getStart(), edge->getEndPoint(ENDV));
            }
        }
    }
    TerrainPolyline piece;
    piece.append(mPoints.front());
    for (size_t i = 0; i + 1 < mPoints.size(); ++i) {
        const Location3& a = mPoints[i];
        const Location3& b = mPoints[i + 1];
        std::vector<double> cuts;
        for (const auto& [c, d] : edges) {
            double t = 0.0;
            // A crossing at the segment's start was the previous segment's end.
            if (crossingFraction(a, b, c, d, t) && t > 1e-12) {
                cuts.push_back(t);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double x, double y) { return y - x < 1e-12; }),
                   cuts.end());
        for (const double t : cuts) {
            const Location3 at = t >= 1.0 ? b : pointAlong(a, b, t);
            piece.append(at);
            pieces.push_back(std::move(piece));
            piece = TerrainPolyline();
            piece.append(at);
        }
        if (cuts.empty() || cuts.back() < 1.0) {
            piece.append(b);
        }
    }
    if (piece.size() > 1) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace TerrainSpace
