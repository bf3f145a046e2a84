// Passes that refine a room outline once its edges stand: open edges are
// moved into their walls, and open edges that meet the end of an ordinary
// wall turn round that wall's end face.
#include <algorithm>
#include <cmath>

#include "document/plan.h"
#include "foundation/Units.h"
#include "model/LayerOwner.h"
#include "openings/opening.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "document/WallType.h"
#include "wall/Wall.h"
#include "wall/WallEdgeFit.h"
#include "wall/WallPart.h"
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

// The marks of edges the joins leave alone: across openings, bay and bow
// windows.
constexpr uint8_t kAdjustSkipJoin = RoomLineFlag::kCrossing | RoomLineFlag::kBayEdge | RoomLineFlag::kBowEdge;

double adjustUnitCross(const OutlineEdge& e, const OutlineEdge& n)
{
    const double a = e.length();
    const double b = n.length();
    if (a <= 0.0 || b <= 0.0) {
        return 0.0;
    }
    return adjustCross(e.line(), n.line()) / (a * b);
}

// Both edges run the same way, within 0.0001.
bool adjustSameWay(const OutlineEdge& e, const OutlineEdge& n)
{
    const double a = e.length();
    const double b = n.length();
    const double dot = ((e.b.x - e.a.x) * (n.b.x - n.a.x) + (e.b.y - e.a.y) * (n.b.y - n.a.y)) / (a * b);
    return dot > 0.0 && std::fabs(adjustUnitCross(e, n)) < 0.0001;
}

// A wall the end allowances treat as open: invisible, a beam, a railing, or
// on a layer the filter hides.
bool openWallForAllowance(const Wall& wall, const LayerOwner* filter)
{
    return wall.isInvisible() || wall.isBeam() || wall.isRailing() ||
           (filter != nullptr && !filter->isLayerDisplayed(wall.getEffectiveLayerId()));
}

// The thickness of the first layer of the wall's main type (0 for a type of
// fewer than two lines). A part without a
// type of its own (index 0) is one layer of its own thickness, with no
// surface layer to clear: none.
double firstLayerThickness(const Wall& wall)
{
    if (wall.getMainPart().getWallTypeIndex() == 0) {
        return 0.0;
    }
    const WallType& type = wall.getMainPart().getWallType();
    if (type.getLineCount() >= 2) {
        return std::fabs(type.getOffset(1) - type.getOffset(0));
    }
    return 0.0;
}

// The unit tangent of an arc edge at one of its ends, the way it runs.
Vector2 arcEdgeTangent(const OutlineEdge& edge, const Location2& at)
{
    const double r = at.distanceTo(edge.arcCentre);
    if (r <= 0.0) {
        return Vector2(0.0, 0.0);
    }
    const double sense = edge.arcTurn == 1 ? 1.0 : -1.0;
    return Vector2(-sense * (at.y - edge.arcCentre.y) / r, sense * (at.x - edge.arcCentre.x) / r);
}

// How far a neighbour runs across an arc edge at the end they share: the
// cross product of the arc's tangent there and the neighbour's direction.
double arcEdgeUnitCross(const OutlineEdge& arc, const Location2& end, const OutlineEdge& n)
{
    const double b = n.length();
    if (b <= 0.0) {
        return 0.0;
    }
    const Vector2 t = arcEdgeTangent(arc, end);
    return (t.dx * (n.b.y - n.a.y) - t.dy * (n.b.x - n.a.x)) / b;
}

// Where a straight neighbour's line meets the circle of an arc edge: of the
// two crossings, the one nearer the arc's end; false when it misses.
bool meetArcEdge(const OutlineEdge& arc, const pvector& line, const Location2& end, Location2& at)
{
    const pvector chord = line.circleChord(arc.arcCentre, arc.arcRadius);
    if (std::fabs(chord.getStart().distanceTo(arc.arcCentre) - arc.arcRadius) > 0.0001) {
        return false;
    }
    const Location2 p = chord.getStart();
    const Location2 q = chord.getEndPoint(ENDV);
    at = p.distanceTo(end) <= q.distanceTo(end) ? p : q;
    return true;
}

// An edge round a curved wall's face moves into the wall by changing its
// radius: out when the face turns counter-clockwise (the room inside), in
// otherwise. False when the circle would vanish.
bool moveArcEdgeIntoWall(OutlineEdge& edge, double shift)
{
    const double radius = edge.arcRadius + (edge.arcTurn == 1 ? shift : -shift);
    if (radius <= 0.0001) {
        return false;
    }
    const auto carry = [&](Location2& p) {
        const double f = radius / p.distanceTo(edge.arcCentre);
        p = Location2(edge.arcCentre.x + (p.x - edge.arcCentre.x) * f, edge.arcCentre.y + (p.y - edge.arcCentre.y) * f);
    };
    carry(edge.a);
    carry(edge.b);
    edge.arcRadius = radius;
    return true;
}

uint32_t roomFlagsOf(const room* r) { return r != nullptr ? r->getRoomFlags() : 0u; }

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

// The wall an open edge moves into: its own wall, or for the stretch across
// a door or window the opening's wall, when the opening comes in at least
// two sizes and has no casing on either side (a cased opening keeps the
// edge on the face, where the casing stands). None: the edge stays.
Wall* openEdgeWall(const OutlineEdge& edge)
{
    if ((edge.flags & RoomLineFlag::kCrossing) == 0) {
        return edge.source == edge.wall ? edge.wall : nullptr;
    }
    const auto* o = dynamic_cast<const opening*>(edge.source);
    if (o == nullptr || (o->which() != 9 && o->which() != 10) || o->getSizeCount() < 2 || o->hasCasing(0) ||
        o->hasCasing(1)) {
        return nullptr;
    }
    return o->getWall();
}

// The room on a side of the wall at a distance from its start; where no
// valid room holds that place (a room across not valid yet, a gap between
// links), the place a step further on from the start is asked instead.
const room* roomAlong(const Wall& wall, int16_t side, double fromStart, double retryStep)
{
    const double position = side == 0 ? fromStart : wall.getLength() - fromStart;
    const RoomWallSide* link = wall.findRoomWallSide(side, position, false);
    if (link == nullptr) {
        link = wall.getRoomWallSideAt(side == 0 ? 1 : 0, fromStart + retryStep, false);
    }
    return link != nullptr ? link->roomPtr : nullptr;
}

} // namespace

void adjustOpenEdges(OutlineEdges& edges, plan* floor, uint16_t options, const LayerOwner* layerFilter)
{
    // Joins: where an open edge runs straight on from an ordinary edge, their
    // shared point sits on the ordinary edge's wall.
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i].isOpen() || (edges[i].flags & kAdjustSkipJoin) != 0 || edges[i].length() <= 0.0) {
            continue;
        }
        for (int c = 0; c < 2; ++c) {
            const size_t count = edges.size();
            OutlineEdge& edge = edges[i];
            OutlineEdge& n = edges[c == 0 ? (i + count - 1) % count : (i + 1) % count];
            if (&n == &edge || n.isOpen() || n.length() <= 0.0 || !adjustSameWay(edge, n)) {
                continue;
            }
            Location2 point = c == 0 ? edge.a : edge.b;
            // Only a point the two edges share; ends apart are left to the
            // gap repair.
            if (point.distanceTo(c == 0 ? n.b : n.a) > 0.05 * gRoundUnitsPerInch) {
                continue;
            }
            if (fitPointToEdgeWall(floor, n.wallIndex, n.line(), int16_t(c == 0 ? 1 : 0), point) != 0) {
                (c == 0 ? edge.a : edge.b) = point;
                (c == 0 ? n.b : n.a) = point;
            }
        }
    }
    bool reconnected = false;
    for (size_t i = 0; i < edges.size(); ++i) {
        OutlineEdge& edge = edges[i];
        if (!edge.isOpen() || (edge.flags & (RoomLineFlag::kBayEdge | RoomLineFlag::kBowEdge)) != 0) {
            continue;
        }
        Wall* wall = openEdgeWall(edge);
        if (wall == nullptr || wall->isFoundationWall() || edge.length() <= 0.0) {
            continue;
        }
        const Location2 middle = edge.middle();
        const double m = wall->getDistanceAlong(middle);
        // The room's side of the wall: on a curved wall the side the edge
        // was made from (its side code 1 for side 0, 0 for side 1), the
        // signed distance from an arc not telling the sides apart.
        int16_t nearSide = wall->getSignedDistance(middle) < 0.0 ? 0 : 1;
        if (wall->isCurved() && (edge.side == 0 || edge.side == 1)) {
            nearSide = int16_t(1 - edge.side);
        }
        const double retryStep = 0.05 * edge.length();
        const room* near = roomAlong(*wall, nearSide, m, retryStep);
        const room* far = roomAlong(*wall, nearSide == 0 ? 1 : 0, m, retryStep);
        const double shift = openEdgeShift(*wall, near, far, floor, options);
        // End allowances: where the open wall ends at an ordinary wall's end,
        // the step into the open wall is kept clear of that wall's surface
        // layer; where it ends against an ordinary wall running through, the
        // neighbour there is taken as parallel only when nearly so.
        double allowance[2] = {0.0, 0.0};
        int16_t wallEndAt[2] = {-1, -1};
        bool tight[2] = {false, false};
        if (openWallForAllowance(*wall, layerFilter)) {
            for (int c = 0; c < 2; ++c) {
                const Location2 p = c == 0 ? edge.a : edge.b;
                const int16_t k = p.distanceTo(wall->getEndPoint(0)) <= p.distanceTo(wall->getEndPoint(1)) ? 0 : 1;
                if (p.distanceTo(wall->getEndPoint(k)) > 6.0 * gRoundUnitsPerInch) {
                    continue;
                }
                WallVertex* v = wall->getEndVertex(k);
                if (v == nullptr || v->getWalls().size() != 2) {
                    continue;
                }
                const Wall* other = v->getWalls()[0] == wall ? v->getWalls()[1] : v->getWalls()[0];
                if (other == nullptr || other == wall) {
                    continue;
                }
                wallEndAt[c] = k;
                if (!other->isEndVertex(v)) {
                    tight[c] = true;
                } else if (!openWallForAllowance(*other, nullptr) ||
                           (layerFilter != nullptr && !layerFilter->isLayerDisplayed(other->getEffectiveLayerId()))) {
                    allowance[c] = firstLayerThickness(*other);
                }
            }
        }
        // Into the wall: to the right of the edge, away from its room; an
        // edge round a curved face stays round the wall's centre.
        const double len = edge.length();
        const double ux = (edge.b.x - edge.a.x) / len;
        const double uy = (edge.b.y - edge.a.y) / len;
        const bool arc = edge.followsCircle() && moveArcEdgeIntoWall(edge, shift);
        if (!arc) {
            edge.arcRadius = 0.0;
            edge.a = Location2(edge.a.x + uy * shift, edge.a.y - ux * shift);
            edge.b = Location2(edge.b.x + uy * shift, edge.b.y - ux * shift);
        }
        // Reconnect with the neighbours: a neighbour that crosses the moved
        // edge meets it there; a (nearly) parallel one gets a connecting
        // edge, which an end allowance then moves to the open wall's end.
        for (int c = 0; c < 2; ++c) {
            const size_t count = edges.size();
            const size_t at = c == 0 ? (i + count - 1) % count : (i + 1) % count;
            OutlineEdge& self = edges[i];
            OutlineEdge& n = edges[at];
            const double tolerance = tight[c] ? 0.07 : 0.6;
            Location2 meet;
            bool crosses = false;
            if (arc && !n.followsCircle()) {
                const Location2& end = c == 0 ? self.a : self.b;
                crosses = std::fabs(arcEdgeUnitCross(self, end, n)) >= tolerance && meetArcEdge(self, n.line(), end, meet);
            } else if (!arc) {
                crosses = n.length() > 0.0 && std::fabs(adjustUnitCross(self, n)) >= tolerance &&
                          (c == 0 ? adjustMeet(n.line(), self.line(), meet) : adjustMeet(self.line(), n.line(), meet));
            }
            if (crosses) {
                (c == 0 ? n.b : n.a) = meet;
                (c == 0 ? self.a : self.b) = meet;
                self.takeSweepOfEnds();
                continue;
            }
            OutlineEdge joint = self;
            joint.arcRadius = 0.0;
            joint.link = nullptr;
            joint.flags = uint8_t(joint.flags & ~RoomLineFlag::kOpen);
            joint.noPerimeter = false;
            joint.a = c == 0 ? n.b : self.b;
            joint.b = c == 0 ? self.a : n.a;
            if (!arc && allowance[c] > 0.0 && wallEndAt[c] >= 0) {
                const Location2 p = wall->getEndPoint(wallEndAt[c]);
                const double d = (p.x - joint.a.x) * ux + (p.y - joint.a.y) * uy;
                const double s = c == 0 ? d + allowance[c] : d - allowance[c];
                joint.a = Location2(joint.a.x + ux * s, joint.a.y + uy * s);
                joint.b = Location2(joint.b.x + ux * s, joint.b.y + uy * s);
                (c == 0 ? n.b : n.a) = c == 0 ? joint.a : joint.b;
                (c == 0 ? self.a : self.b) = c == 0 ? joint.b : joint.a;
            }
            reconnected = true;
            if (c == 0) {
                edges.insert(edges.begin() + std::ptrdiff_t(i), joint);
                ++i;
            } else {
                edges.insert(edges.begin() + std::ptrdiff_t(i) + 1, joint);
            }
        }
    }
    if (reconnected) {
        edges.erase(std::remove_if(edges.begin(), edges.end(),
                                   [](const OutlineEdge& e) { return e.length() < 0.1 * gRoundUnitsPerInch; }),
                    edges.end());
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
            const double l = edge.sideOf(first);
            const double k = edge.sideOf(last);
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
            const bool arc = edge.followsCircle();
            if (arc ? meetArcEdge(edge, cap, c == 0 ? edge.a : edge.b, meet) : adjustMeet(edge.line(), cap, meet)) {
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
            joint.arcRadius = 0.0;
            (c == 0 ? edges[i].a : edges[i].b) = x;
            if (arc) {
                edges[i].takeSweepOfEnds();
            }
            if (c == 0) {
                edges.insert(edges.begin() + std::ptrdiff_t(i), joint);
                ++i;
            } else {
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
