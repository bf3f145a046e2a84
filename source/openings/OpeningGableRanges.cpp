// The doors and windows along a roof edge that carry a gable over them.
#include "openings/OpeningGableRanges.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

constexpr double kRangeParallel = 0.0001;
// How far outside the roof edge a gable marker may stand, the shortest
// stretch, and the shortest piece of the edge left beside a stretch, in
// nominal inches.
constexpr double kRangeMarkerReach = 24.0;
constexpr double kRangeShortest = 6.0;

} // namespace

std::vector<OpeningGableRange> getOpeningGableRanges(const pvector& edge, plan& floor)
{
    std::vector<OpeningGableRange> ranges;
    const double u = gRoundUnitsPerInch;
    const double length = edge.getLength();
    if (length <= 0.0) {
        return ranges;
    }
    const Vector2& d = edge.getVector();
    const Location2& s = edge.getStart();
    const SparsePtrArray<lobject*>& cad = floor.getPicture().getObjectList();
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t w = 0; w < walls.size(); ++w) {
        const Wall* wall = walls.getAt(w);
        if (wall == nullptr) {
            continue;
        }
        for (lobject* object : wall->getOpeningList()) {
            const auto* hole = dynamic_cast<const opening*>(object);
            const int32_t slot = hole != nullptr ? hole->findGableLine() : -1;
            const auto* marker = slot >= 0 ? dynamic_cast<const Line*>(cad.getAt(slot)) : nullptr;
            if (marker == nullptr) {
                continue;
            }
            const pvector& line = marker->getPvector();
            const Vector2& m = line.getVector();
            if (line.getLength() <= 0.0 || std::fabs(m.dx * d.dy - m.dy * d.dx) > kRangeParallel) {
                continue;
            }
            // The marker's distance outside the edge (to its left).
            const double outside = -((line.getStart().x - s.x) * d.dy - (line.getStart().y - s.y) * d.dx);
            if (outside <= 0.0 || outside > kRangeMarkerReach * u) {
                continue;
            }
            const auto along = [&](const Location2& p) { return (p.x - s.x) * d.dx + (p.y - s.y) * d.dy; };
            const double a = along(line.getStart());
            const double b = along(line.getEndPoint(ENDV));
            double from = std::max(std::min(a, b), 0.0);
            double to = std::min(std::max(a, b), length);
            if (to - from < kRangeShortest * u) {
                continue;
            }
            if (from < kRangeShortest * u) {
                from = 0.0;
            }
            if (length - to < kRangeShortest * u) {
                to = length;
            }
            ranges.push_back({from, to, hole, 0u, {}});
        }
    }
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const OpeningGableRange& x, const OpeningGableRange& y) { return x.from < y.from; });
    // Neighbours whose markers overlap meet at the overlap's middle; a
    // stretch that lies within the one before it gives none (so does an
    // opening that two walls list, and a marker drawn out over another's).
    std::vector<OpeningGableRange> kept;
    for (OpeningGableRange& range : ranges) {
        if (!kept.empty() && range.from < kept.back().to) {
            if (range.to <= kept.back().to) {
                continue;
            }
            const double middle = 0.5 * (range.from + kept.back().to);
            kept.back().to = middle;
            range.from = middle;
        }
        kept.push_back(range);
        if (kept.size() >= kMostOpeningGables) {
            break;
        }
    }
    // The gable roof over each stretch: out from the edge to its left, back
    // along the edge last.
    const Vector2 out(-d.dy, d.dx, 1.0);
    for (OpeningGableRange& range : kept) {
        const double depth = 0.5 * (range.to - range.from);
        const Location2 a(s.x + d.dx * range.from, s.y + d.dy * range.from);
        const Location2 b(s.x + d.dx * range.to, s.y + d.dy * range.to);
        range.gable = {a, Location2(a.x + out.dx * depth, a.y + out.dy * depth),
                       Location2(b.x + out.dx * depth, b.y + out.dy * depth), b};
    }
    return kept;
}
