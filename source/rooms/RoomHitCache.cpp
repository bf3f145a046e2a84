// What a room's hit test measures on every query, kept with its display
// outlines: a plan window asks every room near the pointer on each move, and
// the walls round a room change only through edits that drop the outlines.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <typeinfo>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// The distance of p from the segment (x0, y0)-(x1, y1).
double hitCacheSegmentDistance(const std::array<double, 4>& s, const Location2& p)
{
    const double dx = s[2] - s[0];
    const double dy = s[3] - s[1];
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0) {
        t = std::clamp(((p.x - s[0]) * dx + (p.y - s[1]) * dy) / lengthSquared, 0.0, 1.0);
    }
    return std::hypot(p.x - (s[0] + t * dx), p.y - (s[1] + t * dy));
}

} // namespace

const room::HitCache& room::hitCacheBox()
{
    HitCache& kept = keptHitCache();
    if (!kept.boxValid) {
        getWallSideBounds(kept.box);
        kept.thickest = 0.0;
        for (const auto& link : mWallSides) {
            if (link->wall != nullptr) {
                kept.thickest = std::max(kept.thickest, link->wall->getThickness());
            }
        }
        kept.boxValid = true;
    }
    return kept;
}

void room::cacheDisplayOutlineEdges()
{
    std::vector<std::vector<std::array<double, 4>>>& edges = keptHitCache().edges;
    edges.assign(mDisplayOutlines.size(), {});
    for (size_t i = 0; i < mDisplayOutlines.size(); ++i) {
        std::vector<std::array<double, 4>>& kept = edges[i];
        for (const Line* edge : mDisplayOutlines[i]->getEdges()) {
            // An arc is measured by the outline itself.
            if (typeid(*edge) != typeid(Line)) {
                kept.clear();
                break;
            }
            const pvector& line = edge->getPvector();
            const Location2 end = line.getEndPoint(ENDV);
            kept.push_back({line.getStart().x, line.getStart().y, end.x, end.y});
        }
    }
}

bool room::isOnDisplayOutline(size_t index, const Location2& point, double distance) const
{
    if (index >= mDisplayOutlines.size()) {
        return false;
    }
    // Without a cache no straight edges are kept.
    if (!mHitCache || index >= mHitCache->edges.size() || mHitCache->edges[index].empty()) {
        return mDisplayOutlines[index]->isPointOnOutline(point, distance);
    }
    for (const std::array<double, 4>& segment : mHitCache->edges[index]) {
        if (hitCacheSegmentDistance(segment, point) <= distance) {
            return true;
        }
    }
    return false;
}

void room::checkKeptOutlines() const
{
    const uint64_t signature = displaySignature();
    HitCache& kept = keptHitCache();
    if (signature != kept.keptSignature) {
        kept.fillValid = false;
        kept.fill.clear();
        kept.boundsValid = false;
        kept.keptSignature = signature;
    }
}
