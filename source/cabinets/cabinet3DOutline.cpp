// The footprint outlines a cabinet's 3D parts are built from: the box
// outline edge by edge, bowed fronts, the shaped ends of end, radius-end and
// peninsula cabinets with their arc runs, and corner edges cut into an
// outline.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"

namespace {

constexpr double kOutlineHalfRootTwo = 0.707106781;
// Arc ends this close to a box corner are snapped onto it, so no sliver edge is left between the
// two.
constexpr double kOutlineSnapDistance = 0.1;
constexpr double kOutlineOffCentre = 0.01;
// In inches; scaled by gRoundUnitsPerInch both where a straight edge beside an arc is measured and
// where arc runs are followed.
constexpr double kOutlineArcRunEdge = 1.5;
constexpr int32_t kOutlineNoEndShape = 314007337;
constexpr uint32_t kOutlineRoundedFlatCorner = 0x800000;
constexpr int kOutlineCornerPilasterSlot = 4;

// The order of the box outline's sides, and the tags of a corner cabinet's
// six edges.
constexpr std::array<int16_t, 6> kOutlineSideOrder{1, 2, 0, 3, 4, 5};
// Tags 2 and 3 occur twice because a corner cabinet has two back and two front edges, so a tag
// alone does not identify one of its edges.
constexpr std::array<int16_t, 6> kOutlineCornerTags{1, 2, 2, 0, 3, 3};

// Nothing here normalises `unit`, so `distance` is a true length only when the vector has length
// one.
Location2 outlinePlus(const Location2& p, const Vector2& unit, double distance)
{
    return Location2(p.x + unit.dx * distance, p.y + unit.dy * distance);
}

Location2 outlineFlat(const Location3& p) { return Location2(p.x, p.y); }

double outlineDistance3(const Location3& a, const Location3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

std::unique_ptr<Line> outlineStraightEdge(const Location2& from, const Location2& to, int16_t tag)
{
    auto edge = std::make_unique<Line>(pvector(from, to));
    cabinet::setEdgeTag(*edge, tag);
    return edge;
}

// The arc about the centre from one point to another that passes through
// `via`, a point of the arc between them.
std::unique_ptr<Line> outlineArcEdge(const Location2& from, const Location2& to, const Location2& via, int16_t tag)
{
    ArcGeometry geometry;
    if (!geometry.setThroughPoint(pvector(from, to), via)) {
        // When no arc can be set, the caller still gets an edge with the same ends and tag, which
        // keeps the outline connected.
        return outlineStraightEdge(from, to, tag);
    }
    auto arc = std::make_unique<cirArc>();
    arc->setArcGeometry(geometry);
    cabinet::setEdgeTag(*arc, tag);
    return arc;
}

// The point of a quarter (or lesser) arc about c of radius r halfway
// between the radial directions towards a and b.
Location2 outlineArcMiddle(const Location2& c, double r, const Location2& a, const Location2& b)
{
    // The two radial directions are added, which bisects them only when a and b lie equally far
    // from c. Opposite points would cancel to a zero vector, so a half circle needs its middle
    // point worked out another way.
    const Vector2 sum((a.x - c.x) + (b.x - c.x), (a.y - c.y) + (b.y - c.y));
    return outlinePlus(c, sum, r);
}

} // namespace

// Builds one edge of the box outline from the cabinet's side, with null for an index outside 0 to
// 5. The index is a position in the outline, not a side number: index 0 is side 1 and index 2 is
// side 0.
std::unique_ptr<Line> cabinet::makeOutlineEdge(int32_t index, int32_t kind) const
{
    if (index < 0 || index > 5) {
        return nullptr;
    }
    const int16_t side = kOutlineSideOrder[size_t(index)];
    const pvector segment = getSide(side);
    const double bow = getShapeParam(0) * gFineIncrement;
    // Only the diagonal face of a corner cabinet (edge 4) and the front of shape class 5 (edge 3)
    // can bow; a zero bow leaves them straight.
    const bool bowed = bow != 0.0 && ((hasDiagonalCornerFace() && index == 4) || (getShapeClass() == 5 && index == 3));
    std::unique_ptr<Line> edge;
    if (bowed) {
        const Vector2 d = segment.getDirection(STARTV);
        // The apex lies off the midpoint along the segment's left normal, and a negative bow puts
        // it on the other side. A segment from (0,0) to (10,0) with a bow of 2 gets its apex at
        // (5,2).
        const Location2 apex = outlinePlus(segment.getMidPoint(), Vector2(-d.dy, d.dx, 1.0), bow);
        ArcGeometry geometry;
        if (geometry.setThroughPoint(segment, apex)) {
            auto arc = std::make_unique<cirArc>();
            arc->setArcGeometry(geometry);
            edge = std::move(arc);
        }
    }
    if (edge == nullptr) {
        edge = std::make_unique<Line>(segment);
    }
    setEdgeTag(*edge, isCorner() ? kOutlineCornerTags[size_t(index)] : side);
    // getOutline offsets the outline while these marks are set, because hidden ends must stay
    // where they are, and clears them afterwards.
    if (index < 4 && !isSideExposed(side, kind)) {
        setHiddenEdge(*edge, true);
    }
    return edge;
}

// Inverts the index-to-side tables above. `second` picks the other edge of a corner cabinet's
// two-edged sides 2 and 3, so side 2 gives edge 1 or 2; it has no effect on other sides or on
// plain cabinets.
std::unique_ptr<Line> cabinet::makeSideEdge(int16_t side, bool second) const
{
    static constexpr std::array<int32_t, 6> kPlain{2, 0, 1, 3, 4, 5};
    static constexpr std::array<int32_t, 4> kCorner{3, 0, 1, 4};
    if (side < 0 || side > 5) {
        return nullptr;
    }
    int32_t index = kPlain[size_t(side)];
    if (isCorner()) {
        if (side >= ALLSIDES) {
            return nullptr;
        }
        index = kCorner[size_t(side)] + (second && (side == 2 || side == 3) ? 1 : 0);
    }
    return makeOutlineEdge(index, kSurfaceBox);
}

std::unique_ptr<CounterTop> cabinet::makeBoxOutline(int32_t kind) const
{
    auto outline = std::make_unique<CounterTop>();
    // A diagonal face is a single edge standing in for the two front edges of an L-shaped corner,
    // hence five edges instead of six.
    const int32_t count = !isCorner() ? 4 : (hasDiagonalCornerFace() ? 5 : 6);
    for (int32_t i = 0; i < count; ++i) {
        outline->appendEdge(makeOutlineEdge(i, kind).release());
    }
    outline->setClosed(true);
    return outline;
}

// Finds the point or arc centre that shapes the end. `corners` must hold the start points of the
// right, back, left and front edges, in that order. Classes 1 and 9 give a plain vertex and leave
// the radius at zero; classes without a case also leave `centre` as the caller set it.
void cabinet::getEndShape(const Location3 corners[4], Location2& centre, double& radius) const
{
    // The pair of corners each class shapes its end from.
    static constexpr std::array<std::array<int, 2>, 12> kPairs{{
        {0, 0}, {2, 0}, {2, 0}, {2, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 1}, {3, 1}, {0, 0},
    }};
    const int ii = getShapeClass();
    VIX_ASSERT(ii >= 0 && ii < 12);
    radius = 0.0;
    if (ii < 0 || ii >= 12) {
        return;
    }
    const Location2 pair[2] = {outlineFlat(corners[kPairs[size_t(ii)][0]]), outlineFlat(corners[kPairs[size_t(ii)][1]])};
    const pvector& reference = getDepthLine();
    const Location2& s = reference.getStart();
    const Vector2 d = reference.getDirection(STARTV);
    const Vector2 n(-d.dy, d.dx, 1.0);
    const double w = getWidth() * gFineIncrement / 2.0;
    const double inch = gRoundUnitsPerInch;
    // Signed distance from the depth line, positive on the side opposite to n. This is why results
    // measured with it are negated before being applied along n.
    auto lateral = [&](const Location2& p) { return (s.y - p.y) * d.dx - (s.x - p.x) * d.dy; };
    auto along = [&](const Location2& p) { return reference.distanceAlong(STARTV, p); };
    switch (ii) {
    case 1:
    case 9: {
        const int a = ii == 1 ? 0 : 1;
        const double e = a == 0 ? -w : w;
        const Location2& b = pair[1 - a];
        // Places the vertex at about 0.707 of both the width and the depth, measured from the back
        // corner that is kept. For class 1 with half width 10, depth 20 and a centred depth line,
        // m is (-10 - 10) * 0.707 + 10 = -4.14, so the vertex lies 4.14 along n and 14.14 along d.
        const double m = (lateral(pair[a]) + e) * kOutlineHalfRootTwo - e;
        centre = outlinePlus(outlinePlus(s, d, along(b) * kOutlineHalfRootTwo), n, -m);
        return;
    }
    case 2:
    case 10: {
        const int a = ii == 2 ? 0 : 1;
        const double alongEnd = along(pair[a]);
        const double e1 = alongEnd < 0.0 ? std::fabs(alongEnd) + inch : inch;
        const double beyond = std::fabs(lateral(pair[1 - a])) - w;
        const double e2 = beyond > 0.0 ? beyond : 0.0;
        // The radius is limited by the depth less an inch and by the width, and never drops below
        // zero. A box 24 inches deep and 12 wide gets min(23, 12) = 12; one 12 deep and 24 wide
        // gets min(11, 24) = 11.
        radius = std::min(std::max(0.0, outlineDistance3(corners[1], corners[0]) - e1),
                          std::max(0.0, outlineDistance3(corners[2], corners[1]) - e2));
        const Location2 from = ii == 10 ? outlineFlat(corners[0]) : outlineFlat(corners[3]);
        const double sign = ii == 10 ? 1.0 : -1.0;
        centre = outlinePlus(outlinePlus(from, n, sign * radius), d, -radius);
        return;
    }
    case 3: {
        const double depth = reference.getLength();
        double e = depth >= 9.0 * inch ? inch : 0.0;
        // Chosen so that e plus the radius reaches the full depth. With half width 18 and depth 12
        // inches, e is 1, f is 7 and the radius 11. With half width 12 and depth 24, f would be
        // -11, so e grows to 12, f becomes 0 and the radius is 12.
        double f = w - depth + e;
        if (f < 0.0) {
            e -= f;
            f = 0.0;
        }
        radius = std::fabs(lateral(pair[0])) - f;
        centre = outlinePlus(outlinePlus(s, n, f), d, e);
        return;
    }
    default:
        return;
    }
}

// Rebuilds a four-edged box with its shaped end, dropping the box's front edge. Any other edge
// count returns null, and getOutline then keeps the box. Edges before `frontStart` are the ones
// getOutline checks against walls and neighbours, so the kept sides must come first.
std::unique_ptr<CounterTop> cabinet::makeEndOutline(const polyLine& box, int32_t kind, int32_t& frontStart,
                                                    int32_t& frontCount) const
{
    (void)kind;
    if (box.numEdges() != 4) {
        return nullptr;
    }
    frontStart = 2;
    frontCount = 0;
    const Line& right = box.getLine(0);
    const Line& back = box.getLine(1);
    const Line& left = box.getLine(2);
    Location3 corners[4];
    for (int i = 0; i < 4; ++i) {
        const Location2 p = box.getLine(i).getStart();
        corners[i] = Location3(p.x, p.y, 0.0);
    }
    Location2 c = outlineFlat(corners[0]);
    double r = 0.0;
    getEndShape(corners, c, r);
    const Vector2 d = getDepthLine().getDirection(STARTV);
    const Vector2 n(-d.dy, d.dx, 1.0);
    const Vector2 rightNormal(d.dy, -d.dx, 1.0);
    auto outline = std::make_unique<CounterTop>();
    auto add = [&](std::unique_ptr<Line> edge) { outline->appendEdge(edge.release()); };
    // Copies only the geometry and sets a fresh tag, so marks on the box edge do not carry over.
    auto copyOf = [](const Line& edge, int16_t tag) {
        auto copy = std::make_unique<Line>(edge.getPvector());
        cabinet::setEdgeTag(*copy, tag);
        return copy;
    };
    std::vector<int32_t> arcs;
    switch (getShapeClass()) {
    case 1:
        add(copyOf(right, 1));
        add(copyOf(back, 2));
        add(outlineStraightEdge(back.getEndPoint(ENDV), c, 3));
        add(outlineStraightEdge(c, outlineFlat(corners[0]), 3));
        break;
    case 9:
        add(copyOf(back, 2));
        add(copyOf(left, 0));
        add(outlineStraightEdge(left.getEndPoint(ENDV), c, 3));
        add(outlineStraightEdge(c, back.getStart(), 3));
        break;
    case 10: {
        add(copyOf(back, 2));
        add(copyOf(left, 0));
        Location2 u = outlinePlus(c, d, r);
        const Location2 v = outlinePlus(c, rightNormal, r);
        const Location2 leftEnd = left.getEndPoint(ENDV);
        if (leftEnd.distanceTo(u) <= kOutlineSnapDistance) {
            u = leftEnd;
        } else {
            add(outlineStraightEdge(leftEnd, u, 3));
        }
        // Recorded before the arc is appended, so the number is the arc's own index.
        arcs.push_back(outline->numEdges());
        add(outlineArcEdge(u, v, outlineArcMiddle(c, r, u, v), 3));
        add(outlineStraightEdge(v, outlineFlat(corners[1]), 3));
        break;
    }
    case 2: {
        add(copyOf(right, 1));
        add(copyOf(back, 2));
        const Location2 v = outlinePlus(c, n, r);
        Location2 u = outlinePlus(c, d, r);
        const Location2 backEnd = back.getEndPoint(ENDV);
        // A side edge longer than 1.5 inches counts as a side of its own, ahead of the fronts.
        // With a depth of 24 and radius 12 it is 12 long and frontStart becomes 3; with a depth of
        // 12 and radius 11 it is 1 long and stays with the shaped front.
        if (backEnd.distanceTo(v) > kOutlineArcRunEdge * gRoundUnitsPerInch) {
            frontStart = 3;
        }
        add(outlineStraightEdge(backEnd, v, 3));
        const bool atCorner = u.distanceTo(outlineFlat(corners[0])) <= kOutlineSnapDistance;
        if (atCorner) {
            u = outlineFlat(corners[0]);
        }
        arcs.push_back(outline->numEdges());
        add(outlineArcEdge(v, u, outlineArcMiddle(c, r, v, u), 3));
        if (!atCorner) {
            add(outlineStraightEdge(u, outlineFlat(corners[0]), 3));
        }
        break;
    }
    case 3: {
        add(copyOf(back, 2));
        const double run = getDepthLine().distanceAlong(STARTV, c);
        const Location2 leftStart = outlineFlat(corners[2]);
        const Location2 leftEnd = outlinePlus(leftStart, d, run);
        const Location2 rightStart = outlineFlat(corners[1]);
        const Location2 rightEnd = outlinePlus(rightStart, d, run);
        add(outlineStraightEdge(leftStart, leftEnd, 0));
        const pvector& reference = getDepthLine();
        const Location2& s = reference.getStart();
        const double h = (s.y - c.y) * d.dx - (s.x - c.x) * d.dy;
        Location2 t = leftEnd;
        Location2 centre = c;
        // An off-centre c means the end is wider than one half circle, so two quarter arcs are
        // joined by a straight edge. The second centre mirrors the first across the depth line:
        // with c 7 along n, h is -7 and the shift is 14 the other way.
        if (std::fabs(h) > kOutlineOffCentre) {
            t = outlinePlus(c, d, r);
            arcs.push_back(outline->numEdges());
            add(outlineArcEdge(leftEnd, t, outlineArcMiddle(c, r, leftEnd, t), 3));
            centre = outlinePlus(c, rightNormal, -2.0 * h);
            const Location2 mirrored = outlinePlus(centre, d, r);
            add(outlineStraightEdge(t, mirrored, 3));
            t = mirrored;
            arcs.push_back(outline->numEdges());
            add(outlineArcEdge(t, rightEnd, outlineArcMiddle(centre, r, t, rightEnd), 3));
        } else {
            arcs.push_back(outline->numEdges());
            // The ends of this half circle are opposite each other, so outlineArcMiddle has no
            // direction to work from and the foremost point is passed directly.
            add(outlineArcEdge(t, rightEnd, outlinePlus(centre, d, r), 3));
        }
        add(outlineStraightEdge(rightEnd, rightStart, 1));
        break;
    }
    default:
        // The result here is an empty, unclosed outline rather than null, so the caller does not
        // fall back to the box.
        reportInternalError(__FILE_NAME__, __LINE__, kOutlineNoEndShape);
        return outline;
    }
    outline->setClosed(true);
    // Marking changes tags but not the number of edges, so the stored indices stay valid
    // throughout.
    for (const int32_t arc : arcs) {
        markArcRuns(*outline, arc);
    }
    return outline;
}

// Walks outwards from an arc in both directions and retags the short edges that carry on smoothly
// from it. The walk stops at the first edge that is 1.5 inches or longer or that turns away, and
// an index that is not an arc is ignored.
void cabinet::markArcRuns(polyLine& outline, int32_t arcIndex)
{
    const int32_t count = outline.numEdges();
    if (arcIndex < 0 || arcIndex >= count || outline.getLine(arcIndex).which() != 40) {
        return;
    }
    const double shortEdge = kOutlineArcRunEdge * gRoundUnitsPerInch;
    auto continues = [](const Line& before, const Line& after) {
        // For unit directions, a cross product below 0.1 allows a bend of roughly 5.7 degrees.
        return std::fabs(cabinet::getEdgeTravelDirection(before, true).cross(cabinet::getEdgeTravelDirection(after, false))) < 0.1;
    };
    int32_t following = arcIndex;
    for (int32_t i = outline.prevIndex(arcIndex); i != arcIndex && i >= 0; i = outline.prevIndex(i)) {
        Line& edge = outline.getLine(i);
        if (!(edge.getLength() < shortEdge) || !continues(edge, outline.getLine(following))) {
            break;
        }
        setEdgeTag(edge, kTagArcRunStart);
        // The next edge is compared with this one, not with the arc, so a run may curve gradually.
        following = i;
    }
    int32_t before = arcIndex;
    for (int32_t i = outline.nextIndex(arcIndex); i != arcIndex && i > 0; i = outline.nextIndex(i)) {
        Line& edge = outline.getLine(i);
        if (!(edge.getLength() < shortEdge) || !continues(outline.getLine(before), edge)) {
            break;
        }
        setEdgeTag(edge, kTagArcRunEnd);
        before = i;
    }
}

// Cuts the corner at the start of edge `index`. The chord must run from the previous edge to this
// one. The new edge takes position `index` and pushes the old one up by one, which is why
// insertCornerPieces steps an extra place. The outline owns the returned edge.
Line* cabinet::insertCornerEdge(polyLine& outline, int32_t index, const pvector& chord) const
{
    if (index < 0 || index >= outline.numEdges()) {
        return nullptr;
    }
    Line& previous = outline.getLine(outline.prevIndex(index));
    Line& edge = outline.getLine(index);
    const Location2 from = chord.getStart();
    const Location2 to = chord.getEndPoint(ENDV);
    // Both neighbours are pulled back to the chord's ends first, so the inserted edge joins them
    // without a gap or overlap.
    previous.setEndPoint(ENDV, from);
    edge.setEndPoint(STARTV, to);
    std::unique_ptr<Line> corner;
    if (hasOption(kOutlineRoundedFlatCorner) && getFlatCornerWidth(false) > 0 &&
        getResolvedPullKind(kOutlineCornerPilasterSlot, true) == 0) {
        // The centre where the two edges' normals at the chord's ends meet.
        const Vector2 a = cabinet::getEdgeTravelDirection(previous, true);
        const Vector2 b = cabinet::getEdgeTravelDirection(edge, false);
        bool parallel = false;
        // If one edge travels along +x to (8,0) and the next along +y from (10,2), the normals
        // meet at (8,2), giving a radius of 2. Parallel normals have no centre, and the corner
        // then stays a straight chord.
        const Location2 centre = pvector(from, Vector2(-a.dy, a.dx, 1.0))
                                     .intersect(pvector(to, Vector2(-b.dy, b.dx, 1.0)), parallel, 0.01);
        if (!parallel) {
            auto arc = std::make_unique<cirArc>();
            const double turn = a.cross(b);
            arc->setFromChord(chord, centre, turn < 0.0 ? 0 : 1);
            corner = std::move(arc);
        }
    }
    if (corner == nullptr) {
        corner = std::make_unique<Line>(chord);
    }
    setEdgeTag(*corner, kFlatCornerEdge);
    Line* inserted = corner.release();
    outline.insertEdge(inserted, index);
    return inserted;
}

// Direction of travel along the outline at one end of an edge. On an arc it is the radius turned a
// quarter turn: about (0,0), a counter-clockwise arc at (1,0) heads along (0,1). A straight edge
// has one direction, so `atEnd` does not matter.
Vector2 cabinet::getEdgeTravelDirection(const Line& edge, bool atEnd)
{
    if (const auto* arc = dynamic_cast<const cirArc*>(&edge); arc != nullptr && edge.which() == 40) {
        const Location2 p = edge.getEndPoint(atEnd ? ENDV : STARTV);
        const Location2& c = arc->getCenter();
        const Vector2 radial(p.x - c.x, p.y - c.y);
        return arc->isClockwise() ? Vector2(radial.dy, -radial.dx, 1.0) : Vector2(-radial.dy, radial.dx, 1.0);
    }
    return edge.getDirection(STARTV);
}
