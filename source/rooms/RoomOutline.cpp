// A room's outline: closed polylines along the faces of the walls around the
// room, built at a height for a caller's purpose. Each edge carries a room
// line record saying which wall, opening or cabinet it comes from and how
// (an open side, a door recess, a stretch across an opening), so that its
// users can tell a wall face from what is not one.
#include "rooms/RoomOutline.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>

#include "cabinets/CabinetSides.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineValidate.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/DrawUtils.h"
#include "foundation/Units.h"
#include "model/LayerOwner.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomLine.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr double kTinyOutlineEdge = 0.0001;
// The finished outline's clean-up: edges shorter than a tenth of an inch go,
// neighbours parallel within the tolerance merge.
constexpr double kOutlineCleanupTolerance = 0.0001;
double outlineCleanupLength() { return 0.1 * gRoundUnitsPerInch; }
// The layer selector of the outer surfaces.
constexpr int32_t kOutlineOuterSurface = 100;
// Object types of openings the outline treats apart.
constexpr int16_t kOutlineDoorType = 9;
constexpr int16_t kOutlineWindowType = 10;
constexpr int16_t kOutlineBowType = 12;
// Opening state bits: set for an opening in a curved wall, and for one
// that bends with that wall (its width measured along the wall's line).
constexpr uint32_t kOutlineInCurvedWall = 0x2000;
constexpr uint32_t kOutlineBendsWithWall = 0x4000;

double outlineCross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Where two infinite lines meet; false when they are parallel within the
// tolerance on their unit directions.
bool meetLines(const pvector& p, const pvector& q, Location2& at, double tolerance)
{
    const Vector2& u = p.getVector();
    const Vector2& v = q.getVector();
    const double c = outlineCross(u.dx, u.dy, v.dx, v.dy);
    if (std::fabs(c) <= tolerance) {
        return false;
    }
    const double wx = q.getStart().x - p.getStart().x;
    const double wy = q.getStart().y - p.getStart().y;
    const double t = outlineCross(wx, wy, v.dx, v.dy) / c;
    at = Location2(p.getStart().x + u.dx * t, p.getStart().y + u.dy * t);
    return true;
}

Location2 projectOntoFace(const pvector& line, const Location2& point)
{
    const Vector2& u = line.getVector();
    const double t = (point.x - line.getStart().x) * u.dx + (point.y - line.getStart().y) * u.dy;
    return Location2(line.getStart().x + u.dx * t, line.getStart().y + u.dy * t);
}

// The distance of a point along the edge from its start.
double alongEdge(const OutlineEdge& edge, const Location2& point)
{
    const double len = edge.length();
    if (len <= 0.0) {
        return 0.0;
    }
    return ((point.x - edge.a.x) * (edge.b.x - edge.a.x) + (point.y - edge.a.y) * (edge.b.y - edge.a.y)) / len;
}

Location2 pointOnOutlineEdge(const OutlineEdge& edge, double distance)
{
    const double len = edge.length();
    if (len <= 0.0) {
        return edge.a;
    }
    const double f = distance / len;
    return Location2(edge.a.x + (edge.b.x - edge.a.x) * f, edge.a.y + (edge.b.y - edge.a.y) * f);
}

// The unit normal into the wall behind an edge: to its right, away from the
// room on its left.
void intoWallOfEdge(const OutlineEdge& edge, double& nx, double& ny)
{
    const double len = edge.length();
    nx = len > 0.0 ? (edge.b.y - edge.a.y) / len : 0.0;
    ny = len > 0.0 ? -(edge.b.x - edge.a.x) / len : 0.0;
}

int32_t outlineUnits(double modelLength) { return static_cast<int32_t>(std::lround(modelLength * gLengthSubdivisions)); }
double outlineModelLength(int32_t units) { return double(units) / double(gLengthSubdivisions); }

bool isWallLayerHidden(const Wall& wall, const LayerOwner* filter)
{
    return filter != nullptr && !filter->isLayerDisplayed(wall.getEffectiveLayerId());
}

// Everything one outline build reads again and again.
struct OutlineBuild {
    const room& owner;
    plan* floor;
    uint16_t flags;
    const LayerOwner* filter;
    uint8_t noRecess;
    int32_t height;  // integer units
    double level;    // model units
    double ceiling;  // model units, absolute
    int32_t floorUnits;
};

// Whether a railing stands for a wall at the outline height.
bool railingCountsAsWall(const Wall& wall, const OutlineBuild& build)
{
    return wall.isSolidRailing() && wall.getRailingHeight() + build.floorUnits >= build.height - 4 * gStepsPerInch;
}

bool isOpenSide(const Wall& wall, const OutlineBuild& build, uint8_t& flags2)
{
    if (wall.isInvisible() || isWallLayerHidden(wall, build.filter)) {
        return true;
    }
    if (wall.isBeam() && build.ceiling - build.level > 4.0 * gRoundUnitsPerInch) {
        return true;
    }
    if (wall.isRailing()) {
        if (!railingCountsAsWall(wall, build)) {
            return true;
        }
        flags2 |= RoomLineFlag::kRailingWall;
    }
    return false;
}

// Where along its wall an object in the wall stands: an opening's position,
// a bay or bow window's the middle of its footprint's ends on the wall.
double objectPositionAlongWall(const Wall& wall, const lobject& object)
{
    if (const BayFootprint* footprint = footprintOfWindow(&object)) {
        const std::vector<Location2>& points = footprint->getFootprint();
        return points.empty() ? 0.0 : wall.getDistanceAlong(points.front().midpoint(points.back()));
    }
    return static_cast<const opening&>(object).getPositionAlong();
}

// The openings, bay and bow windows of the wall along the edge, in the order
// the edge meets them. An opening reaches as far as its casing on the
// edge's side of the wall.
std::vector<lobject*> openingsAlongEdge(const Wall& wall, const OutlineEdge& edge)
{
    std::vector<std::pair<double, lobject*>> found;
    const double s0 = wall.getDistanceAlong(edge.a);
    const double s1 = wall.getDistanceAlong(edge.b);
    const double from = std::min(s0, s1);
    const double to = std::max(s0, s1);
    for (lobject* attached : wall.getOpeningList()) {
        double h = 0.0;
        if (const BayFootprint* footprint = footprintOfWindow(attached)) {
            if (footprint->getFootprint().size() < 2) {
                continue;
            }
        } else if (auto* o = dynamic_cast<opening*>(attached);
                   o == nullptr || o->which() == 14 || o->which() == 28 || o->which() == 54) {
            continue;
        } else {
            h = o->getWidth() / 2.0 + outlineModelLength(o->getCasingWidth(edge.side));
        }
        const double c = objectPositionAlongWall(wall, *attached);
        if (c + h >= from && c - h <= to) {
            found.emplace_back(c, attached);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<lobject*> ordered;
    for (const auto& [at, object] : found) {
        ordered.push_back(object);
    }
    if (s1 < s0) {
        std::reverse(ordered.begin(), ordered.end());
    }
    return ordered;
}

// A bay or bow window on the room's side of the wall: the stretch of the
// edge between its footprint's ends is replaced by the footprint's sides
// (bay edges 0x08, bow edges 0x10), a copy of the edge going on after them.
// A bow holds no door here, so its edges are open only at outline height 0.
// Answers the index of the edge the walk goes on with.
size_t cutBayWindow(OutlineEdges& edges, size_t index, lobject& window, const BayFootprint& footprint,
                    int16_t linkSide, const OutlineBuild& build)
{
    constexpr double kOnEdgeTolerance = 0.01;
    if (footprint.getFootprintSide() != linkSide) {
        return index;
    }
    // A window with a ceiling of its own reaches up to it only.
    const double ceiling = footprint.getFootprintCeiling();
    if (ceiling > 0.0 && build.height > build.floorUnits + outlineUnits(ceiling)) {
        return index;
    }
    OutlineEdge& edge = edges[index];
    std::vector<Location2> points = footprint.footprintOnLine(edge.a, edge.b, edge.wall != nullptr ? edge.wall->getThickness() : 0.0);
    if (points.size() < 2) {
        return index;
    }
    if (alongEdge(edge, points.front()) > alongEdge(edge, points.back())) {
        std::reverse(points.begin(), points.end());
    }
    const double length = edge.length();
    auto onEdge = [&](const Location2& p) {
        const double t = alongEdge(edge, p);
        return t >= -kOnEdgeTolerance && t <= length + kOnEdgeTolerance &&
               pointOnOutlineEdge(edge, t).distanceTo(p) <= kOnEdgeTolerance;
    };
    if (!onEdge(points.front()) || !onEdge(points.back())) {
        return index;
    }
    const bool bow = window.which() == kOutlineBowType;
    OutlineEdge side = edge;
    side.source = &window;
    side.flags = uint8_t(edge.flags | (bow ? RoomLineFlag::kBowEdge : RoomLineFlag::kBayEdge));
    if (bow && build.height == 0) {
        side.flags |= RoomLineFlag::kOpen;
    }
    OutlineEdge after = edge;
    after.a = points.back();
    std::vector<OutlineEdge> inserted;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        side.a = points[i];
        side.b = points[i + 1];
        inserted.push_back(side);
    }
    inserted.push_back(after);
    edge.b = points.front();
    edges.insert(edges.begin() + std::ptrdiff_t(index) + 1, inserted.begin(), inserted.end());
    return index + inserted.size();
}

// How far a point lies from the nearest edge of an outline (round an arc
// edge where the point faces it, else to its nearer end).
double distanceToNearestOutlineEdge(const polyLine& outline, const Location2& point)
{
    double best = DBL_MAX;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const Line& line = outline.getLine(i);
        const Location2 a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        double d = std::min(point.distanceTo(a), point.distanceTo(b));
        if (line.isArc()) {
            const auto& arc = static_cast<const cirArc&>(line);
            const Location2& c = arc.getCenter();
            const double r = point.distanceTo(c);
            if (r > 0.0) {
                // The point's foot on the circle lies on the arc when it is
                // on the arc's side of the chord.
                const Location2 foot(c.x + (point.x - c.x) * arc.getRadius() / r,
                                     c.y + (point.y - c.y) * arc.getRadius() / r);
                const Location2 mid = arc.pointAtDistance2(arc.getLength() / 2.0, STARTV);
                const auto side = [&](const Location2& q) { return outlineCross(b.x - a.x, b.y - a.y, q.x - a.x, q.y - a.y); };
                if (side(foot) * side(mid) >= 0.0) {
                    d = std::min(d, std::fabs(r - arc.getRadius()));
                }
            }
        } else {
            const double len = a.distanceTo(b);
            if (len > 0.0) {
                const double t = ((point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y)) / len;
                if (t > 0.0 && t < len) {
                    d = std::min(d, std::fabs(outlineCross(b.x - a.x, b.y - a.y, point.x - a.x, point.y - a.y)) / len);
                }
            }
        }
        best = std::min(best, d);
    }
    return best;
}

// The depth of a door's (or floor-reaching window's) recess into the wall,
// the recess running from the jamb point j0 to j1 with the room on the left.
double recessDepth(const opening& o, const Wall& wall, int16_t linkSide, const OutlineBuild& build,
                   const Location2& j0, const Location2& j1)
{
    double d = wall.getThickness() / 2.0;
    const bool plainKind = o.which() == kOutlineWindowType || (o.getDoorKindInEffect() <= 3 && (o.getThirdOptions() & 0x20) == 0);
    if (o.getSide() <= 1 && o.getSymbolPtr() == nullptr && !wall.isRailing() && !wall.isFoundationWall() && plainKind) {
        d = 0.0;
    }
    if (d > 0.0) {
        const int16_t across = linkSide == 0 ? 1 : 0;
        const double at = across == 0 ? o.getPositionAlong() : wall.getLength() - o.getPositionAlong();
        const RoomWallSide* there = wall.findRoomWallSide(across, at, false);
        if (there != nullptr && there->roomPtr != nullptr) {
            const room* other = there->roomPtr;
            const bool lower = getRoomFloorLevel(other, build.floor, true) < getRoomFloorLevel(&build.owner, build.floor, true);
            if (other->getRoomType() == RoomType::kExterior || other->getRoomType() == RoomType::kOpenBelow || lower) {
                d *= 2.0;
            } else if (build.floor != nullptr && j0.distanceTo(j1) > 0.0) {
                // A floor platform across that ends within a foot past the
                // wall's face: the recess reaches to its edge.
                const double len = j0.distanceTo(j1);
                const double reach = 6.0 * gRoundUnitsPerInch;
                const Location2 probe(j0.midpoint(j1).x + (j1.y - j0.y) / len * reach,
                                      j0.midpoint(j1).y - (j1.x - j0.x) / len * reach);
                if (const platForm* floorUnder = findPlatformAt(build.floor, probe, 2, false, false)) {
                    const double edge = distanceToNearestOutlineEdge(*floorUnder, probe);
                    if (edge > 0.0 && edge < gUnitsPerFoot) {
                        d = edge;
                    }
                }
            }
        } else if (build.owner.getRoomType() != RoomType::kExterior && o.getSide() <= 1) {
            d *= 2.0;
        }
    }
    return d;
}

double outlineArcSweep(const OutlineEdge& edge, const Location2& from, const Location2& to);
bool followsFaceCircle(const OutlineEdge& edge);

// Distances and points along an edge as openings are placed on it: round
// the face circle for an edge that follows one, else along its line.
struct OpeningSpan {
    const OutlineEdge& edge;
    bool curved;

    explicit OpeningSpan(const OutlineEdge& e) : edge(e), curved(followsFaceCircle(e)) {}
    double length() const { return curved ? outlineArcSweep(edge, edge.a, edge.b) * edge.arcRadius : edge.length(); }
    double along(const Location2& point) const
    {
        if (!curved) {
            return alongEdge(edge, point);
        }
        // A point before the start comes out as the rest of the circle.
        const double twoPi = 2.0 * std::acos(-1.0);
        double sweep = outlineArcSweep(edge, edge.a, point);
        const double reach = outlineArcSweep(edge, edge.a, edge.b);
        if (sweep > reach + (twoPi - reach) / 2.0) {
            sweep -= twoPi;
        }
        return sweep * edge.arcRadius;
    }
    Location2 at(double distance) const
    {
        if (!curved) {
            return pointOnOutlineEdge(edge, distance);
        }
        const double start = std::atan2(edge.a.y - edge.arcCentre.y, edge.a.x - edge.arcCentre.x);
        const double angle = start + (edge.arcTurn == 1 ? 1.0 : -1.0) * distance / edge.arcRadius;
        return Location2(edge.arcCentre.x + edge.arcRadius * std::cos(angle),
                         edge.arcCentre.y + edge.arcRadius * std::sin(angle));
    }
    // The unit normal into the wall at a point of the edge.
    void intoWall(const Location2& point, double& nx, double& ny) const
    {
        if (!curved) {
            intoWallOfEdge(edge, nx, ny);
            return;
        }
        const double r = point.distanceTo(edge.arcCentre);
        const double sense = edge.arcTurn == 1 ? 1.0 : -1.0;
        nx = r > 0.0 ? sense * (point.x - edge.arcCentre.x) / r : 0.0;
        ny = r > 0.0 ? sense * (point.y - edge.arcCentre.y) / r : 0.0;
    }
};

// Cuts the openings of the wall into the edge at index; answers the index of
// the edge the walk goes on with.
size_t cutOpenings(OutlineEdges& edges, size_t index, const Wall& wall, int16_t linkSide, const OutlineBuild& build)
{
    for (lobject* object : openingsAlongEdge(wall, edges[index])) {
        if (const BayFootprint* footprint = footprintOfWindow(object)) {
            index = cutBayWindow(edges, index, *object, *footprint, linkSide, build);
            continue;
        }
        auto* o = static_cast<opening*>(object);
        OutlineEdge& edge = edges[index];
        const OpeningSpan span(edge);
        const Location2 centre = wall.getPointAlong(o->getPositionAlong());
        const double t = span.along(centre);
        const double half = o->getWidth() / 2.0;
        // Moldings stop at the jambs: in molding mode the stretch across the
        // opening reaches past its width by the jamb depth on the edge's side.
        const bool molding = (build.flags & OutlineFlag::kMolding) != 0;
        const double jamb = molding ? outlineModelLength(o->getJambDepth(edge.side)) : 0.0;
        // An opening that bends with a curved wall reaches its half width
        // along the wall's line; on the face that is the same angle, so the
        // reach round the face scales with the face's radius.
        double reach = half + jamb;
        const uint32_t curvedState = o->getStateFlags() & (kOutlineInCurvedWall | kOutlineBendsWithWall);
        if (span.curved && curvedState == (kOutlineInCurvedWall | kOutlineBendsWithWall) && wall.isCurved() &&
            wall.getArcRadius() > 0.0) {
            reach *= edge.arcRadius / wall.getArcRadius();
        }
        if (t + reach < 0.0 || t - reach > span.length()) {
            continue;
        }
        bool failed = false;
        const double stands = wall.getHeightAt(centre, 5, 0, failed);
        if (!failed && stands + outlineModelLength(build.floorUnits) < build.level - gRoundUnitsPerInch) {
            continue;
        }
        const int32_t b = build.floorUnits + o->getBottomHeight();
        const int32_t u = build.floorUnits + o->getTopHeight();
        if (b > build.height || build.height > u) {
            continue;
        }
        const bool reachesFloor = o->which() == kOutlineDoorType || (o->which() == kOutlineWindowType && o->getBottomHeight() == 0);
        const double from = std::max(0.0, t - half);
        const double to = std::min(span.length(), t + half);
        if (reachesFloor && (build.flags & OutlineFlag::kRecesses) != 0) {
            const Location2 j0 = span.at(from);
            const Location2 j1 = span.at(to);
            const double d = recessDepth(*o, wall, linkSide, build, j0, j1);
            double nx = 0.0, ny = 0.0;
            span.intoWall(j0, nx, ny);
            const Location2 k0(j0.x + nx * d, j0.y + ny * d);
            span.intoWall(j1, nx, ny);
            const Location2 k1(j1.x + nx * d, j1.y + ny * d);
            OutlineEdge after = edge;
            after.a = j1;
            OutlineEdge recess = edge;
            recess.source = o;
            recess.flags = uint8_t(edge.flags | RoomLineFlag::kRecess);
            const bool low = isWallLowAt(build.height, wall, build.flags, centre, d);
            if (low) {
                recess.flags |= RoomLineFlag::kLowWall;
            }
            OutlineEdge jamb0 = recess, back = recess, jamb1 = recess;
            jamb0.a = j0;
            jamb0.b = k0;
            back.a = k0;
            back.b = k1;
            back.flags |= RoomLineFlag::kRecessBack;
            // The back of a recess in a curved wall runs round the wall's
            // centre at the recess depth; elsewhere it is straight.
            back.arcRadius = 0.0;
            if (span.curved && wall.isCurved() && (o->getStateFlags() & kOutlineInCurvedWall) != 0) {
                back.arcRadius = k0.distanceTo(edge.arcCentre);
                back.arcSweep = outlineArcSweep(back, k0, k1) + 1e-9;
            }
            jamb1.a = k1;
            jamb1.b = j1;
            edge.b = j0;
            edges.insert(edges.begin() + std::ptrdiff_t(index) + 1, {jamb0, back, jamb1, after});
            index += 4;
        } else if (molding && build.noRecess == 0) {
            const double start = std::max(0.0, t - reach);
            const double end = std::min(span.length(), t + reach);
            index = splitEdgeAtOpening(edges, index, span.at(start), span.at(end), o);
        }
    }
    return index;
}

// Where a wall ends at a point: 0 its start, 1 its end, 2 or 3 an inner
// point on side 0 or 1 of a wall running through, 4 none of them.
int16_t junctionEndCode(const Wall& wall, const Location2& point, double tolerance)
{
    if (wall.getEndPoint(0).distanceTo(point) <= tolerance) {
        return 0;
    }
    if (wall.getEndPoint(1).distanceTo(point) <= tolerance) {
        return 1;
    }
    for (const WallVertexPtr& vertex : wall.getVertices()) {
        if (vertex && vertex->getLocation().distanceTo(point) <= tolerance) {
            return wall.getSignedDistance(point) < 0.0 ? 2 : 3;
        }
    }
    return 4;
}

// Free wall ends: where an edge ends at the end of its wall and another wall
// continues there with no room on the outline's side, the edge takes that
// wall's face.
void closeOutlineAtFreeWallEnds(OutlineEdges& edges)
{
    bool changed = false;
    for (size_t i = 0; i < edges.size(); ++i) {
        OutlineEdge& edge = edges[i];
        Wall* w = edge.source == edge.wall ? edge.wall : nullptr;
        // Only a straight wall runs on along a straight one; a curved
        // wall's chord lying along the edge is no continuation.
        if (w == nullptr || w->isCurved() || edge.length() <= kTinyOutlineEdge) {
            continue;
        }
        const int16_t r = w->isSameDirectionAsLine(edge.line(), 0.1) ? 1 : 0;
        WallVertex* vertex = w->getEndVertex(r);
        if (vertex == nullptr) {
            continue;
        }
        for (Wall* w2 : vertex->getWalls()) {
            // A wall with rooms on both sides has no free side to give.
            if (w2 == nullptr || w2 == w || w2->isCurved() ||
                (w2->getRoomSides(0) != nullptr && w2->getRoomSides(1) != nullptr)) {
                continue;
            }
            const int16_t e = junctionEndCode(*w2, vertex->getLocation(), 0.001);
            // A wall running through the end (codes 2 and 3) bounds the
            // outline already, as it does when it is missing (4).
            if (e != 0 && e != 1) {
                continue;
            }
            const int16_t a = e == 0 ? 0 : 1;
            if (w2->getRoomSides(a) != nullptr || !w2->isSameDirectionAsLine(edge.line(), 0.0001)) {
                continue;
            }
            const pvector face = wallFaceLine(*w2, a);
            double nx = 0.0, ny = 0.0;
            intoWallOfEdge(edge, nx, ny);
            const double offset = (face.getStart().x - edge.a.x) * -nx + (face.getStart().y - edge.a.y) * -ny;
            if (std::fabs(offset) > kTinyOutlineEdge) {
                edge.a = Location2(edge.a.x - nx * offset, edge.a.y - ny * offset);
                edge.b = Location2(edge.b.x - nx * offset, edge.b.y - ny * offset);
                changed = true;
            }
        }
    }
    if (changed) {
        closeOutlineGaps(edges);
    }
}

// The cabinets of the room that stand against its edges are split out of
// them (molding mode), each leaving an open stretch crossing the cabinet.
void splitEdgesAtCabinets(OutlineEdges& edges, const std::vector<cabinet*>& cabinets, const OutlineBuild& build)
{
    for (size_t i = 0; i < edges.size(); ++i) {
        if (edges[i].isOpen()) {
            continue;
        }
        for (cabinet* cab : cabinets) {
            if (cab == nullptr || !cabinetHoldsHeight(*cab, build.height)) {
                continue;
            }
            const uint8_t kind = cab->getKind();
            if (kind == 3 || kind == 5 || kind == 4 || (build.flags & OutlineFlag::kMolding) == 0) {
                continue;
            }
            const int16_t side = cabinetSideAgainst(*cab, edges[i].line(), gRoundUnitsPerInch);
            if (side >= 4 || objectCutsOutline(*cab, edges)) {
                continue;
            }
            const pvector covered = getCabinetSide(*cab, side);
            double lo = alongEdge(edges[i], covered.getStart());
            double hi = alongEdge(edges[i], covered.getEndPoint(ENDV));
            const bool opposite = hi < lo;
            if (opposite) {
                std::swap(lo, hi);
            }
            lo = std::max(lo, 0.0);
            hi = std::min(hi, edges[i].length());
            if (opposite || hi - lo <= 0.00001) {
                continue;
            }
            const double back = getCabinetBackOffset(*cab);
            if (!(hasCabinetBackOffsetFlag(*cab) && back > 0.00001)) {
                if (hi - lo < 2.0 * back + gRoundUnitsPerInch) {
                    continue;
                }
                lo += back;
                hi -= back;
            }
            if (hi - lo > 0.00001) {
                i = splitEdgeAtOpening(edges, i, pointOnOutlineEdge(edges[i], lo), pointOnOutlineEdge(edges[i], hi), cab);
                edges[i].source = edges[i].source == cab ? cab : edges[i].source;
                break;
            }
        }
    }
}

// The sweep from one point to another round an edge's face circle, the way
// the face turns.
double outlineArcSweep(const OutlineEdge& edge, const Location2& from, const Location2& to)
{
    const double twoPi = 2.0 * std::acos(-1.0);
    const double a0 = std::atan2(from.y - edge.arcCentre.y, from.x - edge.arcCentre.x);
    const double a1 = std::atan2(to.y - edge.arcCentre.y, to.x - edge.arcCentre.x);
    double sweep = std::fmod(edge.arcTurn == 1 ? a1 - a0 : a0 - a1, twoPi);
    if (sweep < 0.0) {
        sweep += twoPi;
    }
    return sweep;
}

// Whether an edge follows its wall's face circle: both ends on it and no
// further round than the face reaches (a piece running back against the
// face, as a bridge over a gap may, stays straight).
bool followsFaceCircle(const OutlineEdge& edge)
{
    if (edge.arcRadius <= 0.0 || edge.length() <= kTinyOutlineEdge) {
        return false;
    }
    const double tolerance = kTinyOutlineEdge;
    if (std::fabs(edge.a.distanceTo(edge.arcCentre) - edge.arcRadius) > tolerance ||
        std::fabs(edge.b.distanceTo(edge.arcCentre) - edge.arcRadius) > tolerance) {
        return false;
    }
    return outlineArcSweep(edge, edge.a, edge.b) <= edge.arcSweep;
}

// The outline as a closed polyline of the class the flags ask for, running
// the positive way of the polyline class (the room on the right of each
// edge), every edge with its room line record.
std::unique_ptr<polyLineS> makePolyline(const OutlineEdges& edges, uint16_t flags)
{
    std::unique_ptr<polyLineS> poly;
    if ((flags & OutlineFlag::kRoomOutlineClass) != 0 || (flags & OutlineFlag::kExtrusionClass) != 0) {
        auto outline = std::make_unique<polyLineS2>();
        outline->setPolyType(16);
        poly = std::move(outline);
    } else {
        poly = std::make_unique<polyLineS>();
    }
    for (size_t k = edges.size(); k-- > 0;) {
        const OutlineEdge& edge = edges[k];
        auto* line = new Line(pvector(edge.b, edge.a));
        roomLine& record = line->getOrCreateRoomLine();
        record.setSource(edge.source);
        record.setWallIndex(edge.wallIndex);
        record.setSide(edge.side);
        record.setFlags(edge.flags);
        record.setFlags2(edge.flags2);
        if (edge.noPerimeter) {
            line->setLineFlags(uint8_t(line->getLineFlags() | 0x01));
        }
        const int32_t slot = poly->appendEdge(line);
        if (slot >= 0 && followsFaceCircle(edge)) {
            // The polyline runs the edge backwards, so the other way round.
            ArcGeometry arc;
            arc.setFromPoints(edge.b, edge.a, edge.arcCentre, int16_t(1 - edge.arcTurn));
            arc.fixedCenter = 1;
            poly->curveEdge(slot, arc);
        }
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// Both have as many edges, each starting within the distance of the other's.
bool outlinesMatchWithin(const polyLine& a, const polyLine& b, double distance)
{
    if (a.numEdges() != b.numEdges()) {
        return false;
    }
    std::vector<Location2> pa, pb;
    a.getVertices(pa);
    b.getVertices(pb);
    if (pa.size() != pb.size()) {
        return false;
    }
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i].distanceTo(pb[i]) > distance) {
            return false;
        }
    }
    return true;
}

} // namespace

double OutlineEdge::length() const { return std::hypot(b.x - a.x, b.y - a.y); }

bool OutlineEdge::followsCircle() const { return followsFaceCircle(*this); }

Location2 OutlineEdge::middle() const
{
    if (!followsFaceCircle(*this)) {
        return a.midpoint(b);
    }
    const double half = outlineArcSweep(*this, a, b) / 2.0;
    const double start = std::atan2(a.y - arcCentre.y, a.x - arcCentre.x);
    const double angle = start + (arcTurn == 1 ? half : -half);
    return Location2(arcCentre.x + arcRadius * std::cos(angle), arcCentre.y + arcRadius * std::sin(angle));
}

double OutlineEdge::sideOf(const Location2& point) const
{
    if (followsFaceCircle(*this)) {
        const double inside = arcRadius - point.distanceTo(arcCentre);
        return arcTurn == 1 ? inside : -inside;
    }
    return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
}

void OutlineEdge::takeSweepOfEnds()
{
    if (arcRadius > 0.0) {
        arcSweep = outlineArcSweep(*this, a, b) + 1e-9;
    }
}

double wallLayerOffset(const Wall& wall, int16_t side, int32_t layer, int part)
{
    // A wall outside a plan has no wall types to ask: its own surfaces.
    return wall.getFloor() != nullptr ? wall.getLayerLineOffset(side, layer, part) : wall.getSurfaceOffset(side, part);
}

namespace {

// The wall's line through its own start and end, moved across by an offset
// along its right normal.
pvector outlineFaceAtOffset(const Wall& wall, double offset)
{
    const Vector2 n = wall.getRightNormal();
    const pvector& ref = wall.getReferenceLine();
    const Location2 start(ref.getStart().x + n.dx * offset, ref.getStart().y + n.dy * offset);
    const Location2 end = ref.getEndPoint(ENDV);
    return pvector(start, Location2(end.x + n.dx * offset, end.y + n.dy * offset));
}

} // namespace

pvector wallFaceLine(const Wall& wall, int16_t side)
{
    return outlineFaceAtOffset(wall, wallLayerOffset(wall, side, kOutlineOuterSurface, 0));
}

namespace {

// The circle of a curved wall's face towards a side; false for a straight
// wall.
bool wallCircleAtOffset(const Wall& wall, double offset, Location2& centre, double& radius)
{
    if (!wall.isCurved()) {
        return false;
    }
    const Location2 on = wall.getReferenceLine().getStart();
    const Vector2 n = wall.getRightNormalAt(on);
    centre = wall.getArcCenter();
    radius = Location2(on.x + n.dx * offset, on.y + n.dy * offset).distanceTo(centre);
    return radius > 0.0;
}

bool wallFaceCircle(const Wall& wall, int16_t side, Location2& centre, double& radius)
{
    return wallCircleAtOffset(wall, wallLayerOffset(wall, side, kOutlineOuterSurface, 0), centre, radius);
}

// A face as a circle (radius above 0) or, for a straight wall, a line.
struct WallFace {
    pvector line;
    Location2 centre;
    double radius = 0.0;
};

WallFace wallFaceAt(const Wall& wall, double offset)
{
    WallFace face;
    if (!wallCircleAtOffset(wall, offset, face.centre, face.radius)) {
        face.line = outlineFaceAtOffset(wall, offset);
    }
    return face;
}

Location2 projectOntoWallFace(const WallFace& face, const Location2& point)
{
    if (face.radius <= 0.0) {
        return projectOntoFace(face.line, point);
    }
    const double d = point.distanceTo(face.centre);
    if (d <= 0.0) {
        return Location2(face.centre.x + face.radius, face.centre.y);
    }
    const double f = face.radius / d;
    return Location2(face.centre.x + (point.x - face.centre.x) * f, face.centre.y + (point.y - face.centre.y) * f);
}

// The ends of a chord where a line or circle meets a circle (a line
// touching the circle gives its foot twice).
void addChordEnds(const pvector& chord, std::vector<Location2>& out)
{
    out.push_back(chord.getStart());
    out.push_back(chord.getEndPoint(ENDV));
}

// getSideCorner where one of the walls (or both) is curved: the crossing of
// the two faces nearest the vertex, unless it lies further from it than 3 ft
// and 6 thicknesses; then (or where the faces do not meet, as a straight
// wall running on along the arc's tangent does not quite) the vertex moved
// onto this wall's face.
Location2 curvedSideCorner(const Wall& wall, double offset, const Wall& other, double otherOffset,
                           const Location2& vertex)
{
    const WallFace own = wallFaceAt(wall, offset);
    const Location2 onOwn = projectOntoWallFace(own, vertex);
    if (&wall == &other) {
        return onOwn;
    }
    const WallFace theirs = wallFaceAt(other, otherOffset);
    std::vector<Location2> crossings;
    if (own.radius > 0.0 && theirs.radius > 0.0) {
        pvector chord;
        int16_t status = 0;
        intersectCircles(chord, own.centre, own.radius, theirs.centre, theirs.radius, status);
        if (status == 0) {
            addChordEnds(chord, crossings);
        }
    } else {
        // A line missing the circle gives the foot of its perpendicular,
        // which is no crossing unless it touches.
        const WallFace& circle = own.radius > 0.0 ? own : theirs;
        const pvector chord = (own.radius > 0.0 ? theirs : own).line.circleChord(circle.centre, circle.radius);
        if (std::fabs(chord.getStart().distanceTo(circle.centre) - circle.radius) <= kTinyOutlineEdge) {
            addChordEnds(chord, crossings);
        }
    }
    const Location2* nearest = nullptr;
    for (const Location2& at : crossings) {
        if (nearest == nullptr || at.distanceTo(vertex) < nearest->distanceTo(vertex)) {
            nearest = &at;
        }
    }
    const double reach = std::max(3.0 * gUnitsPerFoot, 6.0 * std::max(wall.getThickness(), other.getThickness()));
    if (nearest == nullptr || nearest->distanceTo(vertex) > reach) {
        return onOwn;
    }
    return *nearest;
}

} // namespace

Location2 getSideCorner(const Wall& wall, int16_t side, const Wall& other, int16_t otherSide, const Location2& vertex)
{
    return getSideCornerAt(wall, wallLayerOffset(wall, side, kOutlineOuterSurface, 0), other,
                           wallLayerOffset(other, otherSide, kOutlineOuterSurface, 0), vertex);
}

namespace {

// getSideCornerAt of two straight walls whose faces are given.
Location2 straightSideCorner(const Wall& wall, const pvector& l, const Wall& other, const pvector& m,
                             const Location2& vertex)
{
    const Location2 own = projectOntoFace(l, vertex);
    if (&wall == &other) {
        return own;
    }
    Location2 at;
    if (!meetLines(l, m, at, 0.005)) {
        return own;
    }
    const Vector2& u = wall.getDirection();
    const Vector2& v = other.getDirection();
    if (std::fabs(outlineCross(u.dx, u.dy, v.dx, v.dy)) < 0.1) {
        const double g = own.distanceTo(at);
        const double t = std::max(wall.getThickness(), other.getThickness());
        const double s = std::max(l.getLength(), m.getLength());
        if ((g > 3.0 * gUnitsPerFoot && g > 6.0 * t) || g > 0.8 * s) {
            return own;
        }
    }
    return at;
}

// A side of a room's loop: its wall's face offset, whether the wall is
// curved and, for a straight one, the face line; every corner meets two.
struct LoopSideFace {
    double offset = 0.0;
    bool curved = false;
    pvector line;
};

LoopSideFace loopSideFace(const Wall& wall, int16_t side)
{
    LoopSideFace face;
    face.offset = wallLayerOffset(wall, side, kOutlineOuterSurface, 0);
    face.curved = wall.isCurved();
    if (!face.curved) {
        face.line = outlineFaceAtOffset(wall, face.offset);
    }
    return face;
}

Location2 loopSideCorner(const Wall& wall, const LoopSideFace& face, const Wall& other, const LoopSideFace& otherFace,
                         const Location2& vertex)
{
    if (face.curved || otherFace.curved) {
        return curvedSideCorner(wall, face.offset, other, otherFace.offset, vertex);
    }
    return straightSideCorner(wall, face.line, other, otherFace.line, vertex);
}

} // namespace

Location2 getSideCornerAt(const Wall& wall, double offset, const Wall& other, double otherOffset,
                          const Location2& vertex)
{
    if (wall.isCurved() || other.isCurved()) {
        return curvedSideCorner(wall, offset, other, otherOffset, vertex);
    }
    return straightSideCorner(wall, outlineFaceAtOffset(wall, offset), other, outlineFaceAtOffset(other, otherOffset),
                              vertex);
}

void closeOutlineGaps(OutlineEdges& edges)
{
    if (edges.size() < 2) {
        return;
    }
    const double gap = 0.05 * gRoundUnitsPerInch;
    for (size_t i = 0; i < edges.size(); ++i) {
        const OutlineEdge& previous = edges[(i + edges.size() - 1) % edges.size()];
        const OutlineEdge& edge = edges[i];
        if (std::fabs(previous.b.x - edge.a.x) + std::fabs(previous.b.y - edge.a.y) > gap) {
            OutlineEdge bridge = edge;
            bridge.a = previous.b;
            bridge.b = edge.a;
            bridge.link = nullptr;
            edges.insert(edges.begin() + std::ptrdiff_t(i), bridge);
            ++i;
        }
    }
}

size_t splitEdgeAtOpening(OutlineEdges& edges, size_t index, const Location2& from, const Location2& to,
                          lobject* object)
{
    if (from == to) {
        return index;
    }
    const double inch = gRoundUnitsPerInch;
    if (edges[index].a.distanceTo(from) > inch) {
        OutlineEdge second = edges[index];
        second.a = from;
        edges[index].b = from;
        edges.insert(edges.begin() + std::ptrdiff_t(index) + 1, second);
        ++index;
    }
    OutlineEdge& piece = edges[index];
    lobject* previousSource = piece.source;
    const uint8_t previousFlags = piece.flags;
    piece.flags |= RoomLineFlag::kOpen | RoomLineFlag::kCrossing;
    piece.source = object;
    if (to.distanceTo(piece.b) > inch) {
        OutlineEdge rest = piece;
        rest.a = to;
        rest.flags = previousFlags;
        rest.source = previousSource;
        piece.b = to;
        edges.insert(edges.begin() + std::ptrdiff_t(index) + 1, rest);
        ++index;
    }
    return index;
}

int buildEdgesAroundObject(const Location2& endPoint, OutlineEdges& edgesOut, const cabinet& object, int16_t fromSide,
                           const Location2& startPoint, int16_t toSide)
{
    const bool corner = cabinetHasCornerSide(object);
    std::vector<int16_t> order = corner ? std::vector<int16_t>{0, 2, 1, 4, 3} : std::vector<int16_t>{0, 2, 1, 3};
    const auto first = std::find(order.begin(), order.end(), fromSide);
    if (first == order.end() || std::find(order.begin(), order.end(), toSide) == order.end()) {
        return 0;
    }
    std::rotate(order.begin(), first, order.end());
    int count = 0;
    auto emit = [&](const Location2& a, const Location2& b) {
        OutlineEdge edge;
        edge.a = a;
        edge.b = b;
        edge.source = const_cast<cabinet*>(&object);
        edge.flags = RoomLineFlag::kAroundBox;
        edgesOut.push_back(edge);
        ++count;
    };
    for (size_t k = 0; k < order.size() || k == 0; ++k) {
        const int16_t sideIndex = order[k % order.size()];
        const pvector side = getCabinetSide(object, sideIndex).getReversed();
        const double length = side.getLength();
        if (k == 0) {
            const double start = side.distanceAlong(STARTV, startPoint);
            if (length - start > 0.5) {
                if (fromSide == toSide && side.distanceAlong(STARTV, endPoint) - start > 0.5) {
                    emit(side.getPointAlong(start, STARTV), side.getPointAlong(side.distanceAlong(STARTV, endPoint), STARTV));
                    break;
                }
                emit(side.getPointAlong(start, STARTV), side.getEndPoint(ENDV));
            }
            if (fromSide == toSide) {
                break;
            }
            continue;
        }
        if (sideIndex == toSide) {
            const double end = side.distanceAlong(STARTV, endPoint);
            if (end > 0.5) {
                emit(side.getStart(), side.getPointAlong(end, STARTV));
            }
            break;
        }
        emit(side.getStart(), side.getEndPoint(ENDV));
    }
    if (count >= 6) {
        reportInternalError(__FILE_NAME__, __LINE__, 314007767);
    }
    return count;
}

bool objectCutsOutline(const cabinet& object, const OutlineEdges& outline)
{
    for (int16_t k = 0; k < 4; ++k) {
        const pvector side = getCabinetSide(object, k);
        for (const OutlineEdge& edge : outline) {
            const pvector line = edge.line();
            if (line.getLength() <= 0.0 || side.getLength() <= 0.0) {
                continue;
            }
            Location2 at;
            if (!meetLines(side, line, at, 1e-9)) {
                continue;
            }
            const double t = line.distanceAlong(STARTV, at);
            const double s = side.distanceAlong(STARTV, at);
            if (t > 0.01 && t < line.getLength() - 0.01 && s > 0.01 && s < side.getLength() - 0.01) {
                return true;
            }
        }
    }
    return false;
}

bool isWallLowAt(int32_t level, const Wall& wall, uint32_t options, const Location2& point, double threshold)
{
    if (level > 0 && !wall.skipsFraming((options & 0x100) != 0 ? 1 : 2)) {
        return true;
    }
    if ((options & 0x100) != 0) {
        return false;
    }
    bool failed = false;
    const double height = wall.getHeightAt(point, 2, 0, failed);
    return !failed && height < threshold;
}

// --- The outline of a room ---------------------------------------------------------------

void room::buildOutline(int32_t height, std::vector<std::unique_ptr<polyLineS>>& outlines, uint16_t flags,
                        const LayerOwner* layerFilter, uint8_t noRecess) const
{
    outlines.clear();
    std::vector<std::shared_ptr<polyLineS>> none;
    buildOutlinePieces(height, none, flags, layerFilter, noRecess, &outlines);
    // The largest piece comes first.
    if (outlines.size() > 1) {
        auto largest = std::max_element(outlines.begin(), outlines.end(), [](const auto& a, const auto& b) {
            return a->getSignedArea() < b->getSignedArea();
        });
        std::iter_swap(outlines.begin(), largest);
    }
}

bool buildRoomOutlineEdges(const room& r, int32_t height, OutlineEdges& edges, uint16_t flags,
                           const LayerOwner* layerFilter, uint8_t noRecess)
{
    edges.clear();
    const std::vector<std::unique_ptr<RoomWallSide>>& sides = r.getWallSides();
    if (sides.empty()) {
        return false;
    }
    for (const auto& link : sides) {
        if (link->wall == nullptr || link->startVertex == nullptr || link->endVertex == nullptr) {
            return false;
        }
    }
    plan* floor = r.getFloorPlanPtr();
    if (floor == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, 314000857);
    }
    const double floorLevel = floor != nullptr ? getRoomFloorLevel(&r, floor, true) : 0.0;
    OutlineBuild build{r,
                       floor,
                       flags,
                       layerFilter,
                       noRecess,
                       height,
                       outlineModelLength(height),
                       floor != nullptr ? getRoomCeilingLevel(&r, floor, 1) : 0.0,
                       outlineUnits(floorLevel)};

    const size_t n = sides.size();
    // An edge a side, and room for the bridges and splits a few sides add.
    edges.reserve(2 * n);
    // Each side's face, asked of its wall once: every corner meets two.
    // Most loops have a few sides: those need no storage of their own.
    std::array<LoopSideFace, 16> fewFaces;
    std::vector<LoopSideFace> manyFaces(n > fewFaces.size() ? n : 0);
    LoopSideFace* faces = n > fewFaces.size() ? manyFaces.data() : fewFaces.data();
    for (size_t i = 0; i < n; ++i) {
        faces[i] = loopSideFace(*sides[i]->wall, sides[i]->side);
    }
    for (size_t i = 0; i < n; ++i) {
        const RoomWallSide& link = *sides[i];
        const size_t beforeIndex = (i + n - 1) % n;
        const size_t afterIndex = (i + 1) % n;
        const RoomWallSide& before = *sides[beforeIndex];
        const RoomWallSide& after = *sides[afterIndex];
        Wall& wall = *link.wall;
        OutlineEdge edge;
        edge.a = loopSideCorner(wall, faces[i], *before.wall, faces[beforeIndex], link.startVertex->getLocation());
        edge.b = loopSideCorner(wall, faces[i], *after.wall, faces[afterIndex], link.endVertex->getLocation());
        if (edge.length() < kTinyOutlineEdge) {
            continue;
        }
        edge.source = &wall;
        edge.wall = &wall;
        edge.link = &link;
        edge.wallIndex = wall.getPlanIndex();
        edge.side = link.side == 0 ? 1 : 0;
        if (wallFaceCircle(wall, link.side, edge.arcCentre, edge.arcRadius)) {
            // Side 0 is walked the way the wall runs, side 1 against it.
            const int16_t turn = wall.getArcDirection() == 1 ? 1 : 0;
            edge.arcTurn = link.side == 0 ? turn : int16_t(1 - turn);
            edge.arcSweep = outlineArcSweep(edge, edge.a, edge.b) + 1e-9;
        }
        if (isOpenSide(wall, build, edge.flags2)) {
            edge.flags |= RoomLineFlag::kOpen;
            edge.noPerimeter = true;
        }
        // The connecting edge between two pieces of one wall that do not
        // meet.
        if (!edges.empty() && edges.back().wall == &wall && edges.back().b.distanceTo(edge.a) > kTinyOutlineEdge) {
            OutlineEdge bridge = edges.back();
            bridge.a = edges.back().b;
            bridge.b = edge.a;
            bridge.side = 4;
            bridge.link = nullptr;
            bridge.flags = uint8_t((edges.back().flags | edge.flags) &
                                   (RoomLineFlag::kRecessBack | RoomLineFlag::kOpen | RoomLineFlag::kRecess));
            // A surface layer on the wall covers its end too: the edge
            // stands out by it, its neighbours running on to meet it.
            if (!offsetEdgeByFacingLayer(bridge, wall, link.side, build.level)) {
                Location2 at;
                if (meetLines(edges.back().line(), bridge.line(), at, 1e-9)) {
                    edges.back().b = at;
                    bridge.a = at;
                }
                if (meetLines(bridge.line(), edge.line(), at, 1e-9)) {
                    bridge.b = at;
                    edge.a = at;
                }
            }
            edges.push_back(bridge);
        }
        edges.push_back(edge);
        if (wall.isRailing() && wall.isInvisible() && (flags & 0x4c) != 0 && !isWallLayerHidden(wall, build.filter)) {
            // An invisible railing is open or closed stretch by stretch as
            // the rooms across it reach the outline height or not.
            splitEdgeAtNeighbourLevels(edges, edges.size() - 1, link, build.height, build.floor);
            continue;
        }
        if (!edge.isOpen()) {
            // Where the wall is lower than the outline height the room is
            // open over it; the openings are cut into both pieces.
            const size_t first = edges.size() - 1;
            const ptrdiff_t rest = markLowWallEdge(edges, first, link, build.level);
            if (!edges[first].isOpen()) {
                cutOpenings(edges, first, wall, link.side, build);
            }
            if (rest >= 0 && !edges.back().isOpen()) {
                cutOpenings(edges, edges.size() - 1, wall, link.side, build);
            }
        }
    }
    if (edges.size() < 2) {
        return false;
    }
    if ((flags & OutlineFlag::kAdjustOpenEdges) != 0) {
        adjustOpenEdges(edges, build.floor, flags, layerFilter);
        joinOpenEdgesAtWallEnds(edges, flags);
    }
    if ((flags & OutlineFlag::kNoFreeWallEnds) == 0) {
        closeOutlineAtFreeWallEnds(edges);
    }
    room& measured = const_cast<room&>(r);
    measured.collectCabinets(nullptr, 3, 1);
    splitEdgesAtCabinets(edges, measured.getCabinets(), build);

    // Clean-up: edges that vanished, gaps between the rest.
    edges.erase(std::remove_if(edges.begin(), edges.end(), [](const OutlineEdge& e) { return e.length() < 0.001; }),
                edges.end());
    closeOutlineGaps(edges);
    adjustEdgesForPonyWalls(edges, build.level);
    return edges.size() >= 2;
}

bool plainOutlineCorners(const room& r, const OutlineEdges& edges, uint16_t flags, std::vector<Location2>& corners)
{
    // A cabinet may be cut out, an offset moves every edge, and an edge
    // round a curved face becomes an arc: those outlines are polylines.
    if (edges.size() < 2 || (flags & OutlineFlag::kOffset) != 0 || !const_cast<room&>(r).getCabinets().empty()) {
        return false;
    }
    for (const OutlineEdge& edge : edges) {
        if (followsFaceCircle(edge)) {
            return false;
        }
    }
    // The polyline runs the edges backwards, last edge first. Its clean-up
    // looks at each edge after the one before it: it merges or drops
    // nothing when no edge is short and no two running on from each other
    // are parallel, so the outline is then its edges' corners as they stand.
    const double shortest = outlineCleanupLength();
    const size_t n = edges.size();
    Vector2 before = pvector(edges[0].b, edges[0].a).getDirection(STARTV);
    for (size_t k = n; k-- > 0;) {
        const pvector line(edges[k].b, edges[k].a);
        const Vector2 along = line.getDirection(STARTV);
        if (std::fabs(line.getLength()) < shortest || along.isParallelTo(before, kOutlineCleanupTolerance)) {
            return false;
        }
        before = along;
    }
    corners.clear();
    corners.reserve(n);
    for (size_t k = n; k-- > 0;) {
        corners.push_back(edges[k].b);
    }
    return true;
}

void buildRoomOutlinePieces(const room& r, int32_t height, const OutlineEdges& edges, uint16_t flags,
                            std::vector<std::shared_ptr<polyLineS>>& finished,
                            std::vector<std::unique_ptr<polyLineS>>* copies)
{
    finished.clear();
    std::vector<std::shared_ptr<polyLineS>> pieces;
    pieces.push_back(std::shared_ptr<polyLineS>(makePolyline(edges, flags).release()));

    // Cabinets standing in the room at the height are cut out of it.
    std::vector<std::unique_ptr<polyLineS>> footprints;
    connectPolygons(const_cast<room&>(r).getCabinets(), height, 4, footprints, 24);
    attachRoomLines(footprints);
    for (std::unique_ptr<polyLineS>& footprint : footprints) {
        const std::shared_ptr<polyLineS> cutter(footprint.release());
        for (size_t k = 0; k < pieces.size(); ++k) {
            PolyLineSPtrList results;
            if (!subtractPolyLines(pieces[k], {cutter}, results) || results.empty() ||
                (results.size() == 1 && outlinesMatchWithin(*results[0], *pieces[k], 0.01 * gRoundUnitsPerInch))) {
                continue;
            }
            pieces[k] = results[0];
            pieces.insert(pieces.end(), results.begin() + 1, results.end());
            break;
        }
    }
    // Holes of the pieces go into the piece that holds them.
    if (pieces.size() >= 2) {
        std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
            return a->getSignedArea() > b->getSignedArea();
        });
    }

    for (std::shared_ptr<polyLineS>& piece : pieces) {
        if (piece == nullptr || piece->numEdges() < 2) {
            continue;
        }
        piece->removeRedundantEdges(outlineCleanupLength(), kOutlineCleanupTolerance, 0.0);
        if ((flags & OutlineFlag::kOffset) != 0) {
            piece->offsetAllEdges(7.5, false, false);
        }
        piece->recalculate();
        if (piece->numEdges() < 2) {
            continue;
        }
        if (copies != nullptr) {
            copies->emplace_back(static_cast<polyLineS*>(piece->clone()));
        } else {
            finished.push_back(std::move(piece));
        }
    }
}

void room::buildOutlinePieces(int32_t height, std::vector<std::shared_ptr<polyLineS>>& finished, uint16_t flags,
                              const LayerOwner* layerFilter, uint8_t noRecess,
                              std::vector<std::unique_ptr<polyLineS>>* copies) const
{
    finished.clear();
    OutlineEdges edges;
    if (buildRoomOutlineEdges(*this, height, edges, flags, layerFilter, noRecess)) {
        buildRoomOutlinePieces(*this, height, edges, flags, finished, copies);
    }
}

void room::buildOutline(double height, std::vector<std::unique_ptr<polyLineS2>>& outlines, uint16_t flags) const
{
    if (mWallSides.empty()) {
        // A room that keeps only its stored outline (no wall sides) gives
        // that outline.
        if (mOutline.size() < 3) {
            return;
        }
        auto outline = std::make_unique<polyLineS2>();
        outline->setPolyType(16);
        outline->setFromPoints(mOutline, false, true);
        outline->recalculate();
        if (outline->getArea() < 0.0) {
            outline->reverse();
            outline->recalculate();
        }
        outline->setElevation(height);
        outlines.push_back(std::move(outline));
        return;
    }
    std::vector<std::unique_ptr<polyLineS>> built;
    buildOutline(static_cast<int32_t>(std::lround(height * gLengthSubdivisions)), built,
                 uint16_t(flags | OutlineFlag::kRoomOutlineClass), nullptr, 0);
    for (std::unique_ptr<polyLineS>& piece : built) {
        if (auto* outline = dynamic_cast<polyLineS2*>(piece.get())) {
            piece.release();
            outline->setElevation(height);
            outlines.emplace_back(outline);
        }
    }
}
