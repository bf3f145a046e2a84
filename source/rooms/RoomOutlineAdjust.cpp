// Passes that refine a room outline once its edges stand: open edges are
// moved into their walls, and open edges that meet the end of an ordinary
// wall turn round that wall's end face.
#include <cmath>

#include "document/plan.h"
#include "foundation/Units.h"
#include "model/LayerOwner.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

double adjustCross(const pvector& p, const pvector& q)
{
    return p.getVector().dx * q.getVector().dy - p.getVector().dy * q.getVector().dx;
}

bool adjustMeet(const pvector& p, const pvector& q, Location2& at)
{
    const double c = adjustCross(p, q);
    if (std::fabs(c) <= 0.01) {
        return false;
    }
    const Vector2& u = p.getVector();
    const Vector2& v = q.getVector();
    const double wx = q.getStart().x - p.getStart().x;
    const double wy = q.getStart().y - p.getStart().y;
    const double t = (wx * v.dy - wy * v.dx) / c;
    at = Location2(p.getStart().x + u.dx * t, p.getStart().y + u.dy * t);
    return true;
}

uint32_t roomFlagsOf(const room* r) { return r != nullptr && r->getRoomPar() != nullptr ? r->getRoomPar()->getFlags() : 0u; }

// How far an open edge moves into its wall: half the wall between rooms of
// one level, the whole wall when the levels differ or the room across is
// the outer loop.
double openEdgeShift(const Wall& wall, const room* near, const room* far, plan* floor, uint16_t options)
{
    const double half = wall.getThickness() / 2.0;
    const double full = wall.getThickness();
    if (near == nullptr || far == nullptr) {
        return half;
    }
    if (far->getRoomType() == RoomType::kExterior) {
        return full;
    }
    const uint32_t nearFlags = roomFlagsOf(near);
    const uint32_t farFlags = roomFlagsOf(far);
    if ((options & OutlineFlag::kFloorLevel) != 0) {
        const int32_t a = getRoomFloorHeight(near, floor, true);
        const int32_t b = getRoomFloorHeight(far, floor, true);
        if (std::abs(a - b) > gStepsPerInch || ((nearFlags ^ farFlags) & 0x1) != 0) {
            return full;
        }
    }
    if ((options & OutlineFlag::kCeilingLevel) != 0) {
        const int32_t a = getRoomCeilingHeight(near, floor, 1);
        const int32_t b = getRoomCeilingHeight(far, floor, 1);
        if (std::abs(a - b) > gStepsPerInch) {
            return full;
        }
    }
    const bool bothClear = (options & (OutlineFlag::kFloorLevel | OutlineFlag::kCeilingLevel)) == 0;
    const bool ceilingsAgree = (options & OutlineFlag::kCeilingLevel) == 0 || ((nearFlags ^ farFlags) & 0x2) == 0;
    if (ceilingsAgree && (bothClear || (farFlags & 0x200) == 0 || (nearFlags & 0x200) != 0)) {
        return half;
    }
    return full;
}

const room* roomAlong(const Wall& wall, int16_t side, double fromStart)
{
    const double position = side == 0 ? fromStart : wall.getLength() - fromStart;
    const RoomWallSide* link = wall.findRoomWallSide(side, position, false);
    return link != nullptr ? link->roomPtr : nullptr;
}

} // namespace

void adjustOpenEdges(OutlineEdges& edges, plan* floor, uint16_t options, const LayerOwner*)
{
    for (size_t i = 0; i < edges.size(); ++i) {
        OutlineEdge& edge = edges[i];
        if (!edge.isOpen() || (edge.flags & (RoomLineFlag::kCrossing | RoomLineFlag::kBayEdge | RoomLineFlag::kBowEdge)) != 0) {
            continue;
        }
        const Wall* wall = edge.wall;
        if (wall == nullptr || edge.source != wall || wall->isFoundationWall() || edge.length() <= 0.0) {
            continue;
        }
        const Location2 middle = edge.a.midpoint(edge.b);
        const double m = wall->getDistanceAlong(middle);
        const int16_t nearSide = wall->getSignedDistance(middle) < 0.0 ? 0 : 1;
        const room* near = roomAlong(*wall, nearSide, m);
        const room* far = roomAlong(*wall, nearSide == 0 ? 1 : 0, m);
        const double shift = openEdgeShift(*wall, near, far, floor, options);
        // Into the wall: to the right of the edge, away from its room.
        const double len = edge.length();
        const double nx = (edge.b.y - edge.a.y) / len * shift;
        const double ny = -(edge.b.x - edge.a.x) / len * shift;
        edge.a = Location2(edge.a.x + nx, edge.a.y + ny);
        edge.b = Location2(edge.b.x + nx, edge.b.y + ny);
        // Reconnect with the neighbours: where they cross the moved edge,
        // both ends go there; a neighbour running on in line gets a
        // connecting edge.
        const size_t count = edges.size();
        OutlineEdge& before = edges[(i + count - 1) % count];
        Location2 at;
        if (adjustMeet(before.line(), edge.line(), at)) {
            before.b = at;
            edge.a = at;
        }
        OutlineEdge& after = edges[(i + 1) % count];
        if (adjustMeet(edge.line(), after.line(), at)) {
            edge.b = at;
            after.a = at;
        }
    }
    closeOutlineGaps(edges);
    for (OutlineEdge& edge : edges) {
        if (edge.link == nullptr && edge.source == nullptr) {
            edge.flags = uint8_t(edge.flags & ~RoomLineFlag::kOpen);
        }
    }
}

void joinOpenEdgesAtWallEnds(OutlineEdges& edges, uint16_t flags)
{
    for (size_t i = 0; i < edges.size(); ++i) {
        OutlineEdge edge = edges[i];
        if (!edge.isOpen() || (edge.flags & (RoomLineFlag::kBayEdge | RoomLineFlag::kBowEdge)) != 0) {
            continue;
        }
        Wall* w = edge.wall;
        if (w == nullptr || edge.length() <= 0.0) {
            continue;
        }
        const bool sameDir = w->isSameDirectionAsLine(edge.line(), 0.1);
        for (int c = 0; c < 2; ++c) {
            const size_t count = edges.size();
            const size_t neighbourIndex = c == 0 ? (i + count - 1) % count : (i + 1) % count;
            const OutlineEdge& n = edges[neighbourIndex];
            const int16_t wallEnd = int16_t(sameDir ? c : 1 - c);
            WallVertex* v = w->getEndVertex(wallEnd);
            if (v == nullptr || v->getWalls().size() != 2 || n.isOpen() || n.wall == nullptr || n.wall == w ||
                !n.wall->isEndVertex(v)) {
                continue;
            }
            const Wall& w2 = *n.wall;
            const int16_t e2 = w2.getVertexEnd(v);
            const bool sameDir2 = w2.isSameDirectionAsLine(n.line(), 0.1);
            // The end face of the other wall, square at its end as if the
            // open wall were not there.
            const Location2 end = w2.getEndPoint(e2);
            const Vector2 normal = w2.getRightNormal();
            const double o0 = w2.getLayerLineOffset(0, 100, 0);
            const double o1 = w2.getLayerLineOffset(1, 100, 0);
            const Location2 first(end.x + normal.dx * o0, end.y + normal.dy * o0);
            const Location2 last(end.x + normal.dx * o1, end.y + normal.dy * o1);
            const Location2 p = sameDir2 ? first : last;
            const Location2 q = sameDir2 ? last : first;
            Location2 capA = c == 0 ? q : p;
            Location2 capB = c == 0 ? p : q;
            // The sides of the cap's ends from the open edge (its room on
            // the left, positive).
            auto sideOf = [&](const Location2& point) {
                return (edge.b.x - edge.a.x) * (point.y - edge.a.y) - (edge.b.y - edge.a.y) * (point.x - edge.a.x);
            };
            const double l = sideOf(first);
            const double k = sideOf(last);
            if (l < 0.0 && k < 0.0) {
                continue;
            }
            if (l > 0.0 && k > 0.0) {
                // The wall end lies inside the room: left as it is.
                continue;
            }
            Location2 x = capA.midpoint(capB);
            const pvector cap(capA, capB);
            Location2 meet;
            if (adjustMeet(edge.line(), cap, meet)) {
                x = meet;
            }
            if (c == 0) {
                capB = x;
            } else {
                capA = x;
            }
            OutlineEdge joint = n;
            joint.a = capA;
            joint.b = capB;
            joint.link = nullptr;
            if (c == 0) {
                edges[i].a = x;
                edges.insert(edges.begin() + std::ptrdiff_t(i), joint);
                ++i;
            } else {
                edges[i].b = x;
                edges.insert(edges.begin() + std::ptrdiff_t(i) + 1, joint);
            }
            if (joint.length() < 0.55 * gRoundUnitsPerInch && (flags & OutlineFlag::kMolding) != 0) {
                // short new edges are marked for the molding builder
                edges[c == 0 ? i - 1 : i + 1].noPerimeter = true;
            }
            edge = edges[i];
        }
        if (i + 1 < edges.size() && edges[i + 1].link == nullptr && edges[i + 1].wall != w) {
            ++i;
        }
    }
}
