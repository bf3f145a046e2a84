// Along a pony wall (a wall whose lower part is of a wall type of its own)
// an outline below the split between its parts follows the lower part's
// face: the room's floor meets the lower wall, not the one above it.
#include <cmath>

#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "wall/Wall.h"
#include "wall/WallLayerOutline.h"
#include "wall/WallPart.h"

namespace {

// The layer selector of the outer surfaces of a wall part.
constexpr int32_t kPonyOuterSurface = 100;
// Part codes of a pony wall: its main (upper) part and its lower part.
constexpr int kPonyMainPart = 1;
constexpr int kPonyLowerPart = 2;

double ponyCross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool ponyUnit(const OutlineEdge& edge, double& ux, double& uy)
{
    const double length = edge.length();
    if (length <= 0.0) {
        return false;
    }
    ux = (edge.b.x - edge.a.x) / length;
    uy = (edge.b.y - edge.a.y) / length;
    return true;
}

// Where the lines of two edges meet; false when they are parallel.
bool ponyMeet(const OutlineEdge& p, const OutlineEdge& q, Location2& at)
{
    const double ux = p.b.x - p.a.x, uy = p.b.y - p.a.y;
    const double vx = q.b.x - q.a.x, vy = q.b.y - q.a.y;
    const double c = ponyCross(ux, uy, vx, vy);
    if (std::fabs(c) < 1e-12) {
        return false;
    }
    const double t = ponyCross(q.a.x - p.a.x, q.a.y - p.a.y, vx, vy) / c;
    at = Location2(p.a.x + ux * t, p.a.y + uy * t);
    return true;
}

} // namespace

void adjustEdgesForPonyWalls(OutlineEdges& edges, double level)
{
    const size_t count = edges.size();
    if (count < 3) {
        return;
    }
    std::vector<bool> moved(count, false);
    bool any = false;
    constexpr uint8_t kKeptMarks =
        RoomLineFlag::kAroundBox | RoomLineFlag::kOpen | RoomLineFlag::kRecess | RoomLineFlag::kRecessBack;
    for (size_t i = 0; i < count; ++i) {
        OutlineEdge& edge = edges[i];
        const Wall* wall = edge.wall;
        if ((edge.flags & kKeptMarks) != 0 || wall == nullptr || edge.source != wall || !wall->isPonyWall()) {
            continue;
        }
        double ux = 0.0, uy = 0.0;
        if (!ponyUnit(edge, ux, uy)) {
            continue;
        }
        // An edge running straight on into a neighbour has no corner to move
        // along.
        bool straight = false;
        for (const OutlineEdge* neighbour : {&edges[(i + count - 1) % count], &edges[(i + 1) % count]}) {
            double vx = 0.0, vy = 0.0;
            if (ponyUnit(*neighbour, vx, vy) && std::fabs(ponyCross(ux, uy, vx, vy)) < 0.0001) {
                straight = true;
            }
        }
        if (straight) {
            continue;
        }
        bool failed = false;
        const double split = wall->getHeightAt(edge.a.midpoint(edge.b), 5, 0, failed);
        if (failed || !(level < split)) {
            continue;
        }
        // The wall side the edge lies on: the one whose direction it runs.
        const Vector2& along = wall->getDirection();
        const int16_t side = along.dx * ux + along.dy * uy > 0.0 ? 0 : 1;
        const double shift = wall->getLayerLineOffset(side, kPonyOuterSurface, kPonyLowerPart) -
                             wall->getLayerLineOffset(side, kPonyOuterSurface, kPonyMainPart);
        if (std::fabs(shift) <= 0.0001) {
            continue;
        }
        // Faces lie at their offset along the wall's right normal.
        const Vector2 n = wall->getRightNormal();
        edge.a = Location2(edge.a.x + n.dx * shift, edge.a.y + n.dy * shift);
        edge.b = Location2(edge.b.x + n.dx * shift, edge.b.y + n.dy * shift);
        moved[i] = true;
        any = true;
    }
    if (!any) {
        return;
    }
    // Every moved edge meets its neighbours again where their lines cross.
    for (size_t i = 0; i < count; ++i) {
        const size_t next = (i + 1) % count;
        if (!moved[i] && !moved[next]) {
            continue;
        }
        Location2 at;
        if (ponyMeet(edges[i], edges[next], at)) {
            edges[i].b = at;
            edges[next].a = at;
        }
    }
}

bool offsetEdgeByFacingLayer(OutlineEdge& edge, Wall& wall, int16_t side, double level)
{
    WallPart* part = &wall.getMainPart();
    if (side == 0 && wall.isPonyWall()) {
        bool failed = false;
        const double split = wall.getHeightAt(edge.a.midpoint(edge.b), 5, 0, failed);
        if (!failed && split > level) {
            part = &wall.getLowerPart();
        }
    }
    return LayerOutlineBuilder(part->getLayerPiece(0)).offsetEdgeByLayer(edge.a, edge.b);
}
