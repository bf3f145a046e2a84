// Services on closed polylines that rooms, stairs and shadows call.
#include "cad/PolyLineServices.h"

#include <algorithm>
#include <cmath>

#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"

namespace {

constexpr double kShortEdge = 0.0001;
constexpr double kFarAway = 32766.0;

bool isMarkedOrShort(const Line& edge)
{
    return (edge.getLineFlags() & (Line::kLineFlag1 | Line::kLineFlag2)) != 0 || std::fabs(edge.getLength()) < kShortEdge;
}

} // namespace

void subtractOutlinesFromShadows(std::list<std::unique_ptr<polyLineS>>& shadows,
                                 const std::vector<const polyLineS*>& outlines, double unitScale)
{
    const double smallest = kSmallestCutShadow * unitScale * unitScale;
    for (const polyLineS* outline : outlines) {
        for (auto it = shadows.begin(); it != shadows.end();) {
            if (!(std::fabs((*it)->getArea()) > smallest)) {
                ++it;
                continue;
            }
            std::vector<polyLine*> results;
            mergePolyLines(it->get(), const_cast<polyLineS*>(outline), results, 2);
            it = shadows.erase(it);
            for (polyLine* result : results) {
                auto* closed = dynamic_cast<polyLineS*>(result);
                if (closed == nullptr) {
                    delete result;
                    continue;
                }
                shadows.emplace(it, closed);
            }
        }
    }
}

double nearestOutlineEdge(const polyLine& poly, const Location2& point, Line*& nearEdge, Line*& edgeAtEnd,
                          double reach)
{
    double best = kFarAway;
    nearEdge = nullptr;
    edgeAtEnd = nullptr;
    for (Line* edge : poly.getEdges()) {
        const pvector& line = edge->getPvector();
        const Location2 foot = line.projectPoint(point);
        const double d = foot.distanceTo(point);
        int16_t nearEnd = 0;
        const double along = line.offsetBeyondNearestEnd(point, nearEnd);
        if (along < -reach) {
            if (d < best) {
                best = d;
                nearEdge = edge;
            }
            continue;
        }
        if (std::fabs(along) < reach && d < reach) {
            best = std::min(best, d);
            edgeAtEnd = nearEnd == 1 ? edge->next(ENDV) : edge;
        }
    }
    return best;
}

int32_t collapseMarkedEdges(polyLine& poly)
{
    int32_t removed = 0;
    int32_t collapsed = 0;
    const int32_t limit = 4 * std::max<int32_t>(poly.numEdges(), 1);
    int32_t steps = 0;
    for (int32_t i = 0; i < poly.numEdges() && steps < limit; ++i, ++steps) {
        Line& edge = poly.getLine(i);
        if (poly.isEdgeSlotEmpty(i) || !isMarkedOrShort(edge)) {
            continue;
        }
        const int32_t n = poly.numEdges();
        int32_t after = -1;
        for (int32_t k = 1; k < n; ++k) {
            const int32_t j = (i + k) % n;
            if (!poly.isEdgeSlotEmpty(j) && !isMarkedOrShort(poly.getLine(j))) {
                after = j;
                break;
            }
        }
        if (after < 0) {
            return 1;
        }
        Line& before = poly.getLine(poly.prevIndex(i));
        Line& next = poly.getLine(after);
        bool parallel = false;
        const Location2 crossing = before.getPvector().intersect(next.getPvector(), parallel, kShortEdge);
        const Location2 middle = edge.getPvector().getMidPoint();
        if (!parallel && std::fabs(edge.getLength()) * 4.0 > crossing.distanceTo(middle)) {
            before.stretchEndTo(ENDV, crossing);
            next.stretchEndTo(STARTV, crossing);
            for (int32_t j = i; j != after; j = (j + 1) % n) {
                poly.getLine(j).setPvector(pvector(crossing, crossing));
            }
        } else if (edge.getLength() < -kShortEdge) {
            ++collapsed;
            if (collapsed <= 1) {
                int32_t index = i;
                poly.fixReversedEdges(index, false);
                --removed;
                i = -1;
                continue;
            }
        }
        if (after <= i) {
            break;
        }
        i = after;
    }
    poly.clearCache();
    return removed + collapsed;
}
