// Sampling lines through the ground.
#include "terrain/TerrainPolyline.h"

#include <cfloat>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"

namespace TerrainSpace {

void TerrainPolyline::buildFromVertices(const polyLine& line)
{
    mPoints.clear();
    const std::vector<Line*> edges = line.getEdges();
    if (edges.empty()) {
        return;
    }
    for (const Line* edge : edges) {
        mPoints.emplace_back(edge->getStart(), 0.0);
    }
    // An open line ends at its last edge's end; a closed one comes back to
    // its start.
    mPoints.emplace_back(line.isClosed() ? edges.front()->getStart() : edges.back()->getEndPoint(ENDV), 0.0);
}

void TerrainPolyline::buildFrom(const polyLine& line, double spacing)
{
    mPoints.clear();
    if (line.getEdges().empty()) {
        return;
    }
    const std::unique_ptr<polyLineS> straight(line.toSegments(7.5, spacing, DBL_MAX));
    if (straight == nullptr) {
        return;
    }
    // toSegments closes what it makes; the line's own closure counts.
    straight->setClosed(line.isClosed());
    buildFromVertices(*straight);
}

void appendPointsBetween(std::vector<Location3>& out, const Location3& a, const Location3& b, double spacing)
{
    if (!std::isfinite(spacing) || !(spacing > 0.0)) {
        return;
    }
    const double pieces = std::ceil(std::hypot(b.x - a.x, b.y - a.y) / spacing);
    // A stretch of a million pieces or more is left whole rather than
    // flooding memory.
    if (!(pieces > 1.0 && pieces < 1.0e6)) {
        return;
    }
    const auto count = int64_t(pieces);
    for (int64_t k = 1; k < count; ++k) {
        const double t = double(k) / double(count);
        out.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
}

std::vector<Location3> TerrainPolyline::resample(double spacing) const
{
    std::vector<Location3> out;
    if (mPoints.empty()) {
        return out;
    }
    out.push_back(mPoints.front());
    for (size_t i = 1; i < mPoints.size(); ++i) {
        appendPointsBetween(out, mPoints[i - 1], mPoints[i], spacing);
        out.push_back(mPoints[i]);
    }
    return out;
}

} // namespace TerrainSpace
