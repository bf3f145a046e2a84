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

std::vector<Location3> TerrainPolyline::resample(double spacing) const
{
    std::vector<Location3> out;
    if (mPoints.empty()) {
        return out;
    }
    out.push_back(mPoints.front());
    const bool subdivide = std::isfinite(spacing) && spacing > 0.0;
    for (size_t i = 1; i < mPoints.size(); ++i) {
        const Location3& a = mPoints[i - 1];
        const Location3& b = mPoints[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double pieces = subdivide ? std::ceil(length / spacing) : 1.0;
        // A stretch of billions of pieces is left whole rather than flooding
        // memory.
        const int64_t count = pieces >= 1.0 && pieces < 1.0e6 ? int64_t(pieces) : 1;
        for (int64_t k = 1; k < count; ++k) {
            const double t = double(k) / double(count);
            out.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        }
        out.push_back(b);
    }
    return out;
}

} // namespace TerrainSpace
