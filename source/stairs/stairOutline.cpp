// A stair section's flared outline and the polygons of the treads whose
// ends leave the band's straight sides: treads inside a flare, treads whose
// ends meet different walls around the stair, and the first steps reaching
// out beyond the band with curved ends.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/Wall.h"

namespace {

// Tolerances in nominal inches.
constexpr double kOutlineGap = 0.1;
// A finished tread polygon loses edges shorter than this, as long as more than three edges are
// left.
constexpr double kShortestTreadEdge = 0.0001;
// The top step's line is moved this far back down the flight before it is crossed with the
// clipping edges, so that it meets the sides instead of running along the end cap.
constexpr double kTopStepShift = 0.1;
// The margin round a section's bounds.
constexpr double kStairBoundsMargin = 4.0;
// The most pieces a tread side follows round the outline or the walls.
constexpr int kMostSidePieces = 5;
// What a step's end met.
enum class StepEndMet { kNothing, kOutline, kArc, kWall };

// Turns a tolerance in nominal inches into plan units. The constants above must pass through here
// before they are compared with plan distances.
double outlineNominal(double inches)
{
    return inches * gRoundUnitsPerInch;
}

// The distance is signed, so a negative value moves against the direction. It is a true length
// only when the direction is a unit vector.
Location2 outlineOffsetPoint(const Location2& p, const Vector2& direction, double distance)
{
    return Location2(p.x + direction.dx * distance, p.y + direction.dy * distance);
}

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1). Applied to a step's line, which runs
// from side 0 to side 1, it points up the flight.
Vector2 outlineLeftOf(const Vector2& v)
{
    return Vector2(-v.dy, v.dx, 1.0);
}

double stairOutlineDot(const Vector2& a, double x, double y)
{
    return a.dx * x + a.dy * y;
}

// A new line, or none when its ends coincide.
Line* newOutlineLine(const Location2& a, const Location2& b)
{
    // The negated comparison also sends a NaN distance to the null result. Callers must be ready
    // for null, and own the line when there is one.
    if (!(a.distanceTo(b) > 1e-9)) {
        return nullptr;
    }
    return new Line(pvector(a, b));
}

// The caller owns the arc. Unlike newOutlineLine, this makes no test for a zero length.
Line* newOutlineArc(const ArcGeometry& arc)
{
    auto* made = new cirArc();
    made->setArcGeometry(arc);
    return made;
}

// From a along the unit direction through b: an arc leaving a tangent to
// the direction, or the line to b when b lies on the direction's line.
Line* flareTangentPiece(const Location2& a, const Vector2& direction, const Location2& b)
{
    const double wx = b.x - a.x;
    const double wy = b.y - a.y;
    const double w2 = wx * wx + wy * wy;
    if (!(w2 > 1e-18)) {
        return nullptr;
    }
    const Vector2 left = outlineLeftOf(direction);
    const double h = stairOutlineDot(left, wx, wy);
    // h is the signed distance of b from the direction's line, positive on the left. The test is
    // relative to the distance from a to b, so it means the same angle for short and long pieces,
    // and it keeps the division below away from zero.
    if (std::fabs(h) <= 1e-9 * std::sqrt(w2)) {
        return newOutlineLine(a, b);
    }
    // A circle that touches the direction at a has its centre on the normal there, and passing
    // through b fixes its radius. With a at (0, 0), direction (1, 0) and b at (3, 1), w2 is 10 and
    // h is 1, so r is 5; the centre (0, 5) is 5 away from both points.
    const double r = w2 / (2.0 * h);
    ArcGeometry arc;
    // r keeps the sign of h: a negative value puts the centre on the right of the direction, and
    // the arc's turning sense has to change with it.
    arc.setFromPoints(a, b, outlineOffsetPoint(a, left, r), r > 0.0 ? 1 : 0);
    return newOutlineArc(arc);
}

// A crossing of a step's line with an edge: the distance along the line
// from its side-0 end and the edge crossed.
struct StepLineCrossing {
    double t = 0.0;
    Location2 point;
    // Index into the clipping edges handed to crossStepWithEdge's caller loop; -1 means no edge.
    int32_t edge = -1;
};

// Appends zero, one or two crossings. d must be a unit vector, since the arc case leaves out its
// squared length and t is used as a distance. Crossings behind p, with negative t, are reported
// too; the caller decides which range counts.
void crossStepWithEdge(const Location2& p, const Vector2& d, const Line& edge, int32_t index, std::vector<StepLineCrossing>& out)
{
    // The slack at an edge's ends lets a line through a shared corner hit both edges instead of
    // slipping between them. The same corner can therefore be reported twice. It is measured as an
    // angle on arcs and as a fraction of the length on straight edges.
    constexpr double kEnds = 1e-7;
    if (const auto* arc = dynamic_cast<const cirArc*>(&edge)) {
        const ArcGeometry& g = arc->getArcGeometry();
        const double fx = p.x - g.center.x;
        const double fy = p.y - g.center.y;
        const double b = stairOutlineDot(d, fx, fy);
        const double c = fx * fx + fy * fy - g.radius * g.radius;
        // The roots of t² + 2bt + c = 0 are where the line meets the full circle. With p at (0,
        // 0), d (1, 0), centre (5, 3) and radius 5, b is -5, c is 9 and disc is 16, giving t = 1
        // and t = 9.
        const double disc = b * b - c;
        if (disc < 0.0 || !(g.radius > 0.0)) {
            return;
        }
        const double root = std::sqrt(disc);
        for (const double t : {-b - root, -b + root}) {
            const Location2 q = outlineOffsetPoint(p, d, t);
            const double along = g.angularDistanceFrom(STARTV, q);
            // The roots belong to the full circle, so points outside the arc's sweep are dropped.
            if (along >= -kEnds && along <= g.getSweep() + kEnds) {
                out.push_back({t, q, index});
            }
        }
        return;
    }
    const Location2 a = edge.getEndPoint(STARTV);
    const Location2 b = edge.getEndPoint(ENDV);
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double den = d.dx * ey - d.dy * ex;
    const double length = std::hypot(ex, ey);
    // A line parallel to the edge gives no crossing, even when it lies right on it. This is why
    // steps lying on a cap have to be moved before they are crossed.
    if (!(length > 0.0) || std::fabs(den) <= 1e-12 * length) {
        return;
    }
    const double ax = a.x - p.x;
    const double ay = a.y - p.y;
    // t is the distance along the step and u the fraction along the edge. With p at (0, 0), d (1,
    // 0) and an edge from (4, -1) to (4, 3), den is 4, t is 16 / 4 = 4 and u is 1 / 4, so the
    // crossing is (4, 0).
    const double t = (ax * ey - ay * ex) / den;
    const double u = (ax * d.dy - ay * d.dx) / den;
    if (u >= -kEnds && u <= 1.0 + kEnds) {
        out.push_back({t, outlineOffsetPoint(p, d, t), index});
    }
}

// One clipping edge: an outline edge, or the surface of a wall facing the
// stair (with the wall's slot).
struct StepClipEdge {
    // Points either at an edge held by the section's outline or at the line in owned. The outline
    // must therefore outlive the clipping list.
    const Line* edge = nullptr;
    // Set for wall surfaces only. The line lives on the heap, so edge stays valid when the vector
    // moves this entry.
    std::unique_ptr<Line> owned;
    StepEndMet kind = StepEndMet::kOutline;
    int32_t wall = -1;
};

// Where a step's end was fitted.
struct StepEndFit {
    Location2 point;
    // Stays -1 while kind is kNothing, so kind has to be tested before this is used as an index.
    int32_t edge = -1;
    StepEndMet kind = StepEndMet::kNothing;
    int32_t wall = -1;
};

// The crossing of two lines, each through a point along a direction.
std::optional<Location2> crossOutlineLines(const Location2& p, const Vector2& u, const Location2& q, const Vector2& v)
{
    // Both lines are taken as endless, so the crossing may lie outside the edges they came from.
    // Near-parallel directions give no point.
    const double den = u.dx * v.dy - u.dy * v.dx;
    if (std::fabs(den) < 1e-9) {
        return std::nullopt;
    }
    const double t = ((q.x - p.x) * v.dy - (q.y - p.y) * v.dx) / den;
    return outlineOffsetPoint(p, u, t);
}

void findWinderWalls(const stairSection& section, plan& floor, std::vector<StepClipEdge>& clip);

// Whether the two fitted ends lie on one straight run of the clipping
// edges: the same edge, or straight edges in line.
bool onOneRun(const StepEndFit& a, const StepEndFit& b, const std::vector<StepClipEdge>& clip)
{
    // Two unfitted ends, both with edge -1, also pass here. For differing edges both indexes must
    // be valid, which is why callers rule out kNothing first.
    if (a.edge == b.edge) {
        return true;
    }
    const Line& ea = *clip[size_t(a.edge)].edge;
    const Line& eb = *clip[size_t(b.edge)].edge;
    // Two different arcs never form one run, so a caller that gets true for an arc knows that both
    // ends lie on that same arc.
    if (ea.isArc() || eb.isArc()) {
        return false;
    }
    auto offLine = [](const Line& edge, const Location2& p) {
        const pvector& line = edge.getPvector();
        const Vector2& v = line.getVector();
        // The cross product with the line's direction gives the distance from the endless line, so
        // a point beyond the edge's ends still counts as in line.
        return std::fabs((p.x - line.getStart().x) * v.dy - (p.y - line.getStart().y) * v.dx);
    };
    constexpr double kInLine = 1e-6;
    // Each end is tested against the other's edge, and then the whole of eb against ea's line. Two
    // edges in line count as one run even with a gap between them, such as two walls on either
    // side of an opening.
    return offLine(ea, b.point) <= kInLine && offLine(eb, a.point) <= kInLine &&
           offLine(ea, eb.getEndPoint(STARTV)) <= kInLine && offLine(ea, eb.getEndPoint(ENDV)) <= kInLine;
}

} // namespace

// --- Flare points and the outline --------------------------------------------------------

stairSection::FlarePoint stairSection::getFlarePoint(int side, int end, int kind) const
{
    // Kind 1 is the flare's corner at the cap, 2 a point on the way, and 3 the point where the
    // flare leaves the band's side. Arguments out of range are folded in: a side or end other than
    // 1 counts as 0, and kind is held between 1 and 3.
    side = side == 1 ? 1 : 0;
    end = end == 1 ? 1 : 0;
    kind = std::clamp(kind, 1, 3);
    const StairSectionFields& f = mFields;
    // Without edges there is nothing to measure along, so the section's end point and a fixed
    // direction are returned.
    if (getFirstLine() == nullptr || getLastLine() == nullptr) {
        return {getEndPoint(end == 0 ? STARTV : ENDV), Vector2(1.0, 0.0, 1.0)};
    }
    const Line& edge = end == 0 ? *getFirstLine() : *getLastLine();
    const double start = f.flareStart[size_t(side)] * gFineIncrement;
    double length = edge.getLength();
    if (end == 0 || numEdges() == 1) {
        length -= end == 0 ? start : 0.0;
    }
    const double fraction = kind == 1 ? 0.0 : f.flareFractions[size_t(end)][size_t(kind - 2)];
    const double total = getLength();
    // Distances run from the start of the whole section. At the start end, an edge 100 long with a
    // flare start of 10 and a fraction of 0.25 gives 10 + 0.25 * 90 = 32.5. At the end, the
    // fraction of the last edge is taken back from the total length.
    const double along = end == 0 ? start + fraction * std::max(length, 0.0) : total - fraction * edge.getLength();
    const Location2 on = pointAtDistance(along, false);
    const Vector2 direction = getDirectionAt(along, false);
    const Vector2 right(direction.dy, -direction.dx, 1.0);
    double lateral = getSideOffset(side, 0.0);
    if (kind < 3) {
        // Both the side offset and the flare are signed distances to the right of the running
        // direction. Kind 3 gets no flare, which keeps it on the band's side where the straight
        // side lines begin.
        lateral += f.flares[size_t(side)][size_t(end)][size_t(kind - 1)] * gFineIncrement;
    }
    return {outlineOffsetPoint(on, right, lateral), direction};
}

// Decides whether buildOutline makes an outline at all. Extended steps alone are enough, while
// flare fractions without a flare width or start are not.
bool stairSection::hasFlareSettings() const
{
    const StairSectionFields& f = mFields;
    bool flared = f.extendedSteps > 0 || f.flareStart[0] != 0 || f.flareStart[1] != 0;
    for (const auto& side : f.flares) {
        for (const auto& end : side) {
            flared = flared || end[0] != 0 || end[1] != 0;
        }
    }
    return flared;
}

// Returns 0 when the section needs no outline and any old one is dropped, 1 when a new one is in
// place, and 2 when the new shape was rejected and the earlier outline stays.
int32_t stairSection::buildOutline()
{
    StairSectionFields& f = mFields;
    // Kept because the indexes are cleared before the new outline is known to be good; on
    // rejection they must again match the outline still held.
    const std::array<int32_t, 2> previousIndexes = f.outlineEdgeIndex;
    f.outlineEdgeIndex = {-1, -1};
    if (!hasFlareSettings() || numEdges() < 1 || getFirstLine() == nullptr) {
        mOutline.reset();
        return 0;
    }
    bool bad = false;
    // The flare curve of a corner, from where it leaves the band side out to
    // the corner at the cap.
    auto flareCurve = [&](int side, int end) {
        std::vector<std::unique_ptr<Line>> pieces;
        const FlarePoint p3 = getFlarePoint(side, end, 3);
        const FlarePoint p2 = getFlarePoint(side, end, 2);
        const FlarePoint p1 = getFlarePoint(side, end, 1);
        // Travelling from the band side towards the cap.
        const Vector2 travel = end == 1 ? p3.direction : Vector2(-p3.direction.dx, -p3.direction.dy, 1.0);
        // Each piece starts in the direction in which the one before it ended, so the curve has no
        // kink at the middle point. The first starts along the band's side.
        Vector2 heading = travel;
        Location2 from = p3.point;
        for (const Location2& to : {p2.point, p1.point}) {
            std::unique_ptr<Line> piece(flareTangentPiece(from, heading, to));
            // Coinciding points make no piece; the heading and starting point simply carry over to
            // the next target.
            if (!piece) {
                continue;
            }
            // The direction at the end points back into the piece.
            const Vector2 out = piece->getDirectionVector(ENDV);
            heading = Vector2(-out.dx, -out.dy, 1.0);
            const Vector2 in = piece->getDirectionVector(STARTV);
            // A piece that leaves or arrives at a quarter turn or more from the direction of
            // travel would fold back on itself, and the whole outline is refused.
            if (stairOutlineDot(travel, in.dx, in.dy) <= 0.0 || stairOutlineDot(travel, heading.dx, heading.dy) <= 0.0) {
                bad = true;
            }
            from = to;
            pieces.push_back(std::move(piece));
        }
        return pieces;
    };
    auto outline = std::make_shared<polyLineS>();
    auto append = [&](std::unique_ptr<Line> piece) {
        if (piece && piece->getLength() > 1e-9) {
            outline->appendEdge(piece.release());
        }
    };
    // flareCurve runs from the band out to the cap. Where the outline travels from cap to band,
    // both the order of the pieces and each piece have to be turned round.
    auto appendReversed = [&](std::vector<std::unique_ptr<Line>> pieces) {
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            (*it)->reverse();
            append(std::move(*it));
        }
    };
    auto appendForward = [&](std::vector<std::unique_ptr<Line>> pieces) {
        for (auto& piece : pieces) {
            append(std::move(piece));
        }
    };
    // Where the flares leave each side's band line, along the running line.
    for (const int side : {0, 1}) {
        const Location2 a = getFlarePoint(side, 0, 3).point;
        const Location2 b = getFlarePoint(side, 1, 3).point;
        const double da = distanceOfPoint(false, a);
        const double db = distanceOfPoint(false, b);
        // The flares of the two ends may meet, never pass each other.
        if (db < da - 1e-9) {
            bad = true;
        }
    }
    // Side 0 from the start corner to the end corner, across the end cap,
    // side 1 back, and across the start cap.
    appendReversed(flareCurve(0, 0));
    appendSideLines(getFlarePoint(0, 0, 3).point, getFlarePoint(0, 1, 3).point, 0, *outline);
    // Remembers the side's band line for getSideEdge. It is the last edge appended so far, so with
    // several edges it lies at the end cap for side 0 and, since side 1 is walked backwards, at
    // the start cap for side 1.
    f.outlineEdgeIndex[0] = outline->numEdges() - 1;
    appendForward(flareCurve(0, 1));
    append(std::unique_ptr<Line>(newOutlineLine(getFlarePoint(0, 1, 1).point, getFlarePoint(1, 1, 1).point)));
    appendReversed(flareCurve(1, 1));
    appendSideLines(getFlarePoint(1, 1, 3).point, getFlarePoint(1, 0, 3).point, 1, *outline);
    f.outlineEdgeIndex[1] = outline->numEdges() - 1;
    appendForward(flareCurve(1, 0));
    append(std::unique_ptr<Line>(newOutlineLine(getFlarePoint(1, 0, 1).point, getFlarePoint(0, 0, 1).point)));
    outline->setClosed(true);
    outline->clearCache();
    const int32_t n = outline->numEdges();
    // Each edge must start where the one before it ended, within the allowed gap. For i = 0 the
    // index wraps to n - 1, which checks the closing corner as well.
    for (int32_t i = 0; i < n && !bad; ++i) {
        const Location2 end = outline->getLine((i + n - 1) % n).getEndPoint(ENDV);
        if (end.distanceTo(outline->getLine(i).getEndPoint(STARTV)) > outlineNominal(kOutlineGap)) {
            bad = true;
        }
    }
    if (bad || n < 3) {
        f.outlineEdgeIndex = previousIndexes;
        return 2;
    }
    mOutline = std::move(outline);
    return 1;
}

// Start and end are given in the order the outline travels, so for side 1 start is the point at
// the end cap. The lines of neighbouring edges are not trimmed to each other here; a joint that
// gapes too far is caught by buildOutline's check.
void stairSection::appendSideLines(const Location2& start, const Location2& end, int side, polyLineS& outline) const
{
    // The band line of the side along every edge, in the running direction
    // for side 0 and against it for side 1.
    std::vector<std::unique_ptr<Line>> lines;
    const double offset = getSideOffset(side, 0.0);
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        const Location2 a = edge.getEndPoint(STARTV);
        const Location2 b = edge.getEndPoint(ENDV);
        const Location2 sa = outlineOffsetPoint(a, edge.getRightNormal(a), offset);
        const Location2 sb = outlineOffsetPoint(b, edge.getRightNormal(b), offset);
        if (const auto* arc = dynamic_cast<const cirArc*>(&edge)) {
            ArcGeometry g = arc->getArcGeometry();
            // The side of a curved edge is a concentric arc with the same sweep. A side lying at
            // the centre itself has no radius left and gives no line.
            g.radius = sa.distanceTo(g.center);
            if (!(g.radius > 1e-9)) {
                continue;
            }
            lines.push_back(std::unique_ptr<Line>(newOutlineArc(g)));
        } else if (Line* line = newOutlineLine(sa, sb)) {
            lines.push_back(std::unique_ptr<Line>(line));
        }
    }
    if (lines.empty()) {
        return;
    }
    if (side == 1) {
        std::reverse(lines.begin(), lines.end());
        for (auto& line : lines) {
            line->reverse();
        }
    }
    // The outer ends are pulled to the flare points only after the reversal, when front and back
    // are in travel order. With a single line both moves apply to the same one.
    lines.front()->moveEndPoint(STARTV, start);
    lines.back()->moveEndPoint(ENDV, end);
    for (auto& line : lines) {
        if (line->getLength() > 1e-9) {
            outline.appendEdge(line.release());
        }
    }
}

// Gives the outline's own band line when there is one. Otherwise the first edge is offset to the
// side, and a section without edges gives a default pvector.
pvector stairSection::getSideEdge(int side) const
{
    side = side == 1 ? 1 : 0;
    const int32_t index = mFields.outlineEdgeIndex[size_t(side)];
    if (mOutline && index >= 0 && index < mOutline->numEdges() && !mOutline->isEdgeSlotEmpty(index)) {
        return mOutline->getLine(index).getPvector();
    }
    if (getFirstLine() == nullptr) {
        return pvector();
    }
    const Line& edge = *getFirstLine();
    const Location2 a = edge.getEndPoint(STARTV);
    const Location2 b = edge.getEndPoint(ENDV);
    const double offset = getSideOffset(side, 0.0);
    return pvector(outlineOffsetPoint(a, edge.getRightNormal(a), offset), outlineOffsetPoint(b, edge.getRightNormal(b), offset));
}

// How much longer or shorter the side is than the running line on a curve: a side radius of 120 on
// an edge of radius 100 gives 1.2. Straight edges, and arcs without a radius, give 1.
double stairSection::getArcSideRatio(int side, const Line* edge) const
{
    const Line* cline = edge;
    VIX_ASSERT(cline != NULL);
    const auto* arc = cline != nullptr && cline->isArc() ? dynamic_cast<const cirArc*>(cline) : nullptr;
    if (arc == nullptr || !(arc->getRadius() > 0.0)) {
        return 1.0;
    }
    return getSideArcRadius(*arc, side) / arc->getRadius();
}

// Only starting points are collected, since each edge ends where the next begins. The result
// describes a closed polygon without repeating its first point.
std::vector<Location2> stairSection::getPolygonCorners(const polyLineS& polygon)
{
    std::vector<Location2> points;
    for (int32_t k = 0; k < polygon.numEdges(); ++k) {
        if (polygon.isEdgeSlotEmpty(k)) {
            continue;
        }
        const Line& edge = polygon.getLine(k);
        points.push_back(edge.getEndPoint(STARTV));
        if (edge.isArc()) {
            // Arcs cut into short chords.
            constexpr int kPieces = 12;
            for (int p = 1; p < kPieces; ++p) {
                // The start is already in the list, so this adds the 11 inner points of 12 equal
                // pieces; an arc 24 long gets one every 2. The length is multiplied first, which
                // keeps the division in floating point.
                points.push_back(edge.pointAtDistance2(edge.getLength() * p / kPieces, STARTV));
            }
        }
    }
    return points;
}

// Null means that no special polygon was stored for the tread. The polygon belongs to the section,
// and the pointer ends with the next buildStepPolygons call, which clears the list.
const polyLineS* stairSection::getTreadPolygon(int32_t tread) const
{
    for (const TreadPolygon& entry : mWinderLines) {
        if (entry.tread == tread) {
            return entry.polygon.get();
        }
    }
    return nullptr;
}

// --- Tread polygons ------------------------------------------------------------------------

bool stairSection::buildStepPolygons()
{
    // Old polygons go before any early return, so none outlives the settings it was made for.
    // Besides making polygons, this function rewrites the lines of the steps, so buildOutline has
    // to come first when the section is flared.
    mWinderLines.clear();
    const int32_t treads = mFields.numTreads;
    if (!hasOptionBit(kFlagWinders) && !mOutline) {
        return false;
    }
    // n treads lie between n + 1 steps: tread i has step i at its front and step i + 1 at its
    // back, so step number treads must exist too.
    if (treads < 1 || getStep(0) == nullptr || getStep(treads) == nullptr) {
        return mOutline != nullptr;
    }
    // The clipping edges: the outline's, else the surfaces of the walls
    // around the stair that face it.
    std::vector<StepClipEdge> clip;
    auto* floor = dynamic_cast<plan*>(getPicture() != nullptr ? getPicture()->getOwner() : nullptr);
    if (mOutline) {
        // Empty slots are skipped but the order is kept, so neighbours in the list are neighbours
        // on the outline, with the last next to the first. Following a side round the outline
        // depends on this.
        for (int32_t i = 0; i < mOutline->numEdges(); ++i) {
            if (!mOutline->isEdgeSlotEmpty(i)) {
                const Line& edge = mOutline->getLine(i);
                clip.push_back({&edge, nullptr, edge.isArc() ? StepEndMet::kArc : StepEndMet::kOutline, -1});
            }
        }
    } else if (floor != nullptr) {
        findWinderWalls(*this, *floor, clip);
    }
    if (clip.empty()) {
        return false;
    }
    const bool againstWalls = !mOutline;
    // Fit the ends of every step, the top one first.
    std::vector<std::array<StepEndFit, 2>> ends(size_t(treads) + 1);
    for (int32_t i = treads; i >= 0; --i) {
        stepObj& step = *getStep(i);
        const pvector line = step.getLine();
        const double length = line.getLength();
        if (!(length > 0.0)) {
            continue;
        }
        const Vector2 across(line.getVector().dx, line.getVector().dy, 1.0);
        // Back down the flight, towards the start.
        const Vector2 back(across.dy, -across.dx, 1.0);
        Location2 origin = line.getStart();
        double shift = 0.0;
        if (i == treads) {
            shift = outlineNominal(kTopStepShift);
            origin = outlineOffsetPoint(origin, back, shift);
        }
        // How far beyond its present ends a step may be carried: one length of its own towards
        // walls, three towards the outline.
        const double reach = againstWalls ? length : 3.0 * length;
        std::array<std::optional<StepLineCrossing>, 2> found;
        for (int attempt = 0; attempt <= 4; ++attempt) {
            Location2 p = origin;
            if (attempt > 0) {
                // The retries move the line by 0.01, 0.04, 0.09 and 0.16 nominal inches, measured
                // afresh from the origin each time. For the top step this comes on top of its
                // first shift.
                const double move = outlineNominal(0.01 * attempt * attempt);
                // The start cap moves forward into the flight, the end cap back.
                p = outlineOffsetPoint(origin, back, i == 0 ? -move : move);
            }
            std::vector<StepLineCrossing> crossings;
            // The limit is tested before each edge, and an arc may add two crossings, so the list
            // can end with 13.
            for (size_t e = 0; e < clip.size() && crossings.size() < 12; ++e) {
                crossStepWithEdge(p, across, *clip[e].edge, int32_t(e), crossings);
            }
            found = {};
            // At a point where two edges meet, the straight one carries the
            // tread on: a flare that ends there does not bend it.
            auto better = [&](const StepLineCrossing& c, const std::optional<StepLineCrossing>& held, double sense) {
                if (!held) {
                    return true;
                }
                // Crossings closer than this are one corner reported by two edges, and a straight
                // edge replaces an arc there but not the reverse. Otherwise the sense decides: 1.0
                // prefers the larger t, -1.0 the smaller.
                if (std::fabs(c.t - held->t) <= 1e-9) {
                    return clip[size_t(held->edge)].edge->isArc() && !clip[size_t(c.edge)].edge->isArc();
                }
                return (c.t - held->t) * sense > 0.0;
            };
            for (const StepLineCrossing& c : crossings) {
                // A step carried out to a crossing must not run across its
                // neighbours on the way.
                if (!isStepClear(i, c.point)) {
                    continue;
                }
                // Each side looks only in its own half of the step and takes the crossing nearest
                // the middle. For a step 40 long against walls, side 0 accepts t from -40 to 20,
                // and of crossings at -10 and -3 it takes -3.
                if (c.t >= -reach && c.t <= length / 2.0 && better(c, found[0], 1.0)) {
                    found[0] = c;
                }
                if (c.t >= length / 2.0 && c.t <= length + reach && better(c, found[1], -1.0)) {
                    found[1] = c;
                }
            }
            // Only the first and last step of an outlined stair are tried again, as they are the
            // ones lying along the caps. The others keep what the first pass found, even if it is
            // one end or none.
            if ((found[0] && found[1]) || (i != 0 && i != treads) || againstWalls) {
                break;
            }
        }
        for (const int side : {0, 1}) {
            StepEndFit& e = ends[size_t(i)][size_t(side)];
            // An end that met nothing keeps its present place, and its kind stays kNothing.
            e.point = line.getEndPoint(side == 0 ? STARTV : ENDV);
            if (!found[size_t(side)]) {
                continue;
            }
            const StepClipEdge& met = clip[size_t(found[size_t(side)]->edge)];
            e.point = found[size_t(side)]->point;
            // Against walls the first pass is the only one, so undoing the shift puts the top step
            // fully back on its line. Against the outline the end stays at the crossing found.
            if (i == treads && !mOutline) {
                e.point = outlineOffsetPoint(e.point, back, -shift);
            }
            e.edge = found[size_t(side)]->edge;
            e.kind = met.kind;
            e.wall = met.wall;
        }
        step.setLine(pvector(ends[size_t(i)][0].point, ends[size_t(i)][1].point));
        for (const int side : {0, 1}) {
            const StepEndFit& e = ends[size_t(i)][size_t(side)];
            if (e.kind == StepEndMet::kWall) {
                // The wall's slot is stored as the link of that side. A link of zero or more also
                // keeps addStepEndCurves from curving the step's end there.
                step.setSideLink(side, e.wall < 0 || floor == nullptr ? 1000 : e.wall);
            }
        }
    }
    // The polygons, from the top tread down, each put at the front.
    const bool joinedBefore = (mFields.linkFlags & kPrevLinkValid) != 0;
    // All steps must have been fitted before this loop, as each tread needs the ends of two.
    // Working downwards and inserting at the front leaves the list in rising tread order.
    for (int32_t i = treads - 1; i >= 0; --i) {
        const std::array<StepEndFit, 2>& front = ends[size_t(i)];
        const std::array<StepEndFit, 2>& next = ends[size_t(i) + 1];
        // A tread gets a polygon if it is one of the extended steps, if a side passes from one
        // edge to another, or if an end lies on an arc. Other treads are left out of the list.
        bool needed = i < mFields.extendedSteps;
        for (const int side : {0, 1}) {
            const StepEndFit& a = front[size_t(side)];
            const StepEndFit& b = next[size_t(side)];
            const bool changes =
                a.kind != StepEndMet::kNothing && b.kind != StepEndMet::kNothing && !onOneRun(a, b, clip);
            needed = needed || changes || a.kind == StepEndMet::kArc || b.kind == StepEndMet::kArc;
        }
        if (!needed) {
            continue;
        }
        auto polygon = std::make_unique<polyLineS>();
        // A side of the tread from its front corner to its back corner (for
        // side 1 the other way round, so that the polygon goes round).
        auto followSide = [&](const StepEndFit& from, const StepEndFit& to) {
            std::vector<std::unique_ptr<Line>> pieces;
            if (from.kind == StepEndMet::kNothing || to.kind == StepEndMet::kNothing) {
                pieces.emplace_back(newOutlineLine(from.point, to.point));
            } else if (onOneRun(from, to, clip)) {
                const Line& edge = *clip[size_t(from.edge)].edge;
                if (const auto* arc = dynamic_cast<const cirArc*>(&edge)) {
                    const ArcGeometry& whole = arc->getArcGeometry();
                    // The tread's side may run against the outline's arc. If the target lies
                    // earlier on the arc than the starting point, the turning sense is flipped, so
                    // the new arc covers the short stretch between them and not the rest of the
                    // circle.
                    const bool along =
                        whole.angularDistanceFrom(STARTV, to.point) >= whole.angularDistanceFrom(STARTV, from.point);
                    ArcGeometry g = whole;
                    g.setFromPoints(from.point, to.point, whole.center,
                                    along ? whole.direction : int16_t(1 - whole.direction));
                    pieces.emplace_back(newOutlineArc(g));
                } else {
                    pieces.emplace_back(newOutlineLine(from.point, to.point));
                }
            } else if (!againstWalls) {
                // Round the outline, edge by edge, the shorter way.
                const int32_t n = int32_t(clip.size());
                // Counted round the closed list. With 8 edges, going from 7 to 1 takes (1 - 7 + 8)
                // % 8 = 2 steps forward or 6 backward, so the side follows edges 7, 0 and 1.
                const int32_t forward = (to.edge - from.edge + n) % n;
                const int32_t backward = (from.edge - to.edge + n) % n;
                const int32_t stepBy = forward <= backward ? 1 : -1;
                const int32_t count = std::min(forward, backward);
                // count is the number of edge changes, one less than the number of pieces, so at
                // most kMostSidePieces pieces are followed. Beyond that a straight side is used.
                if (count >= kMostSidePieces) {
                    pieces.emplace_back(newOutlineLine(from.point, to.point));
                } else {
                    Location2 at = from.point;
                    for (int32_t k = 0; k <= count; ++k) {
                        const int32_t index = (from.edge + stepBy * k + n) % n;
                        const Line& edge = *clip[size_t(index)].edge;
                        const Location2 edgeEnd = edge.getEndPoint(stepBy > 0 ? ENDV : STARTV);
                        const Location2 stop = k == count ? to.point : edgeEnd;
                        // The outline's edge is copied because the piece is reversed and trimmed,
                        // and the outline itself must stay as it is.
                        std::unique_ptr<Line> piece(edge.copyLine());
                        if (stepBy < 0) {
                            piece->reverse();
                        }
                        piece->moveEndPoint(STARTV, at);
                        piece->moveEndPoint(ENDV, stop);
                        if (!piece->isArc()) {
                            // Straight pieces are made anew from their two points. One whose ends
                            // coincide becomes null here, and add drops it later.
                            piece.reset(newOutlineLine(at, stop));
                        }
                        pieces.push_back(std::move(piece));
                        at = stop;
                    }
                    // Pieces of the outline that leave the stretch between
                    // the two steps make no side of this tread.
                    std::vector<const Line*> run;
                    for (const auto& piece : pieces) {
                        // These pointers only borrow the pieces, so pieces must stay untouched
                        // until the check has been made.
                        run.push_back(piece.get());
                    }
                    if (!checkWinderSpan(i, run, 0, run.size() - 1)) {
                        pieces.clear();
                        pieces.emplace_back(newOutlineLine(from.point, to.point));
                    }
                }
            } else {
                // Two walls: round the corner where their surfaces meet.
                const Line& wa = *clip[size_t(from.edge)].edge;
                const Line& wb = *clip[size_t(to.edge)].edge;
                const Vector2 ua(wa.getPvector().getVector().dx, wa.getPvector().getVector().dy, 1.0);
                const Vector2 ub(wb.getPvector().getVector().dx, wb.getPvector().getVector().dy, 1.0);
                const std::optional<Location2> corner =
                    crossOutlineLines(wa.getEndPoint(STARTV), ua, wb.getEndPoint(STARTV), ub);
                const double span = from.point.distanceTo(to.point);
                // Surfaces that are almost parallel meet far away, and a corner there would give
                // the tread a long spike. The detour is limited: with ends 5 apart, 3 and 4 from
                // the corner, the sum 7 is well within 15 plus the width.
                if (corner && corner->distanceTo(from.point) + corner->distanceTo(to.point) <= 3.0 * span + getWidth()) {
                    pieces.emplace_back(newOutlineLine(from.point, *corner));
                    pieces.emplace_back(newOutlineLine(*corner, to.point));
                } else {
                    pieces.emplace_back(newOutlineLine(from.point, to.point));
                }
            }
            return pieces;
        };
        auto add = [&](std::unique_ptr<Line> piece) {
            if (piece) {
                polygon->appendEdge(piece.release());
            }
        };
        for (auto& piece : followSide(front[0], next[0])) {
            add(std::move(piece));
        }
        if (Line* backLine = newOutlineLine(next[0].point, next[1].point)) {
            // The marks on the back line and the nosing are how addStepEndCurves tells these edges
            // from the sides, so they must be set before it is called.
            backLine->setTreadEdgeFlag1(true);
            add(std::unique_ptr<Line>(backLine));
        }
        for (auto& piece : followSide(next[1], front[1])) {
            add(std::move(piece));
        }
        if (Line* nosing = newOutlineLine(front[1].point, front[0].point)) {
            nosing->setTreadEdgeFlag0(true);
            add(std::unique_ptr<Line>(nosing));
        }
        polygon->setClosed(true);
        // Curved ends are for the first two treads only, and not when another section joins on
        // below. The polygon is closed first, because addStepEndCurves ignores an open one.
        if (i < 2 && i < mFields.extendedSteps && mFields.stepReach[size_t(i)] > 0 && !joinedBefore) {
            addStepEndCurves(i, *polygon);
        }
        // Edges too short to draw go, the next edge starting where the
        // short one started.
        for (int32_t k = polygon->numEdges() - 1; k >= 0 && polygon->numEdges() > 3; --k) {
            if (polygon->isEdgeSlotEmpty(k) || polygon->getLine(k).getLength() >= outlineNominal(kShortestTreadEdge)) {
                continue;
            }
            auto* shortEdge = const_cast<Line*>(&polygon->getLine(k));
            // The start point is copied now, because the edge cannot be used once it has been
            // deleted.
            const Location2 start = shortEdge->getEndPoint(STARTV);
            polygon->deleteEdge(shortEdge);
            // After the removal the following edge has index k, or 0 if the last one went:
            // deleting edge 4 of 5 leaves 4 edges, and 4 % 4 is 0. Moving its start closes the
            // gap.
            const int32_t next = k % polygon->numEdges();
            const_cast<Line&>(polygon->getLine(next)).moveEndPoint(STARTV, start);
        }
        polygon->clearCache();
        mWinderLines.insert(mWinderLines.begin(), TreadPolygon{i, std::move(polygon)});
    }
    if (mWinderLines.empty() && !mOutline) {
        return false;
    }
    return true;
}

namespace {

// Called before any step is refitted, so the distances are measured from the steps' present ends.
// Since curved walls are skipped, no arc gets into a clipping list made of walls, and the corner
// between two walls can be found by crossing straight lines.
void findWinderWalls(const stairSection& section, plan& floor, std::vector<StepClipEdge>& clip)
{
    // The surfaces of the straight visible walls within a band's width of
    // the steps' ends.
    std::vector<Location2> stepEnds;
    for (int32_t i = 0; i < section.getStepCount(); ++i) {
        stepEnds.push_back(section.getStep(i)->getLine().getEndPoint(STARTV));
        stepEnds.push_back(section.getStep(i)->getLine().getEndPoint(ENDV));
    }
    const double reach = section.getWidth();
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t w = 0; w < walls.size(); ++w) {
        const Wall* wall = walls.getAt(w);
        if (wall == nullptr || wall->isInvisible() || wall->isCurved() || (wall->isRailing() && !wall->isSolidRailing())) {
            continue;
        }
        const Vector2 right = wall->getRightNormal();
        // Both faces are offered, each tested for nearness on its own. The choice of the crossing
        // nearest the step's middle then settles which face stops the step.
        for (const int16_t face : {int16_t(0), int16_t(1)}) {
            const double offset = wall->getSurfaceOffset(face, 0);
            const pvector surface(outlineOffsetPoint(wall->getEndPoint(0), right, offset),
                                  outlineOffsetPoint(wall->getEndPoint(1), right, offset));
            const bool near = std::any_of(stepEnds.begin(), stepEnds.end(), [&](const Location2& p) {
                const Vector2& v = surface.getVector();
                // The foot of the perpendicular is held to the surface's own length: on a wall 100
                // long, a point projecting to 130 is measured from the wall's end at 100. A wall
                // merely in line with a step end but far off is not near.
                const double t = std::clamp(stairOutlineDot(v, p.x - surface.getStart().x, p.y - surface.getStart().y), 0.0,
                                            surface.getLength());
                return surface.getPointAlong(t, STARTV).distanceTo(p) <= reach;
            });
            if (near && surface.getLength() > 0.0) {
                StepClipEdge edge;
                edge.owned = std::make_unique<Line>(surface);
                edge.edge = edge.owned.get();
                edge.kind = StepEndMet::kWall;
                edge.wall = w;
                clip.push_back(std::move(edge));
            }
        }
    }
}

} // namespace

// Expects a closed polygon whose back line and nosing carry their marks. Its edges are taken out,
// the sides that can be curved are replaced, and the edges are put back in the same order round
// the tread.
void stairSection::addStepEndCurves(int32_t tread, polyLineS& polygon) const
{
    if (tread < 0 || tread > 1 || !polygon.isClosed()) {
        return;
    }
    const double reach = mFields.stepReach[size_t(tread)] * gFineIncrement;
    if (!(reach > 0.0)) {
        return;
    }
    // Without a size of its own the curve goes as far into the tread's side as it reaches
    // outwards.
    const double endSize = mFields.stepEnd[size_t(tread)] > 0 ? mFields.stepEnd[size_t(tread)] * gFineIncrement : reach;
    const stepObj* step = getStep(tread);
    const stepObj* next = getStep(tread + 1);
    // This return has to come before the edges are taken, or the polygon would be left empty.
    if (step == nullptr || next == nullptr) {
        return;
    }
    // The polygon's edges in order; the curved ends replace its sides.
    std::vector<std::unique_ptr<Line>> edges;
    for (Line* edge : polygon.takeAllEdges()) {
        edges.emplace_back(edge);
    }
    const pvector front = step->getLine();
    const Vector2 across(front.getVector().dx, front.getVector().dy, 1.0);
    // Up the flight, from the tread's front to its back.
    const Vector2 into = outlineLeftOf(across);
    // Only the part up the flight counts, so a next step that is shifted sideways does not make
    // the tread seem deeper.
    const double depth = front.getLength() > 0.0 ? std::fabs(stairOutlineDot(into, next->getLine().getMidPoint().x - front.getMidPoint().x,
                                                                 next->getLine().getMidPoint().y - front.getMidPoint().y))
                                                 : 0.0;
    std::array<bool, 2> curved{};
    std::array<std::vector<std::unique_ptr<Line>>, 2> sidePieces;
    for (const int side : {0, 1}) {
        // A side linked to something keeps its present edges and gets no curve.
        if (step->getSideLink(side) >= 0) {
            continue;
        }
        const Location2 corner = front.getEndPoint(side == 0 ? STARTV : ENDV);
        const Location2 backCorner = next->getLine().getEndPoint(side == 0 ? STARTV : ENDV);
        const Vector2 out = side == 0 ? Vector2(-across.dx, -across.dy, 1.0) : across;
        // The curve must not run past the tread's back: an end size of 14 on a tread 10 deep
        // becomes 10. A depth of zero sets no limit.
        const double size = std::min(endSize, depth > 0.0 ? depth : endSize);
        const Location2 start = outlineOffsetPoint(corner, out, reach);
        const Location2 end = outlineOffsetPoint(corner, into, size);
        // The point halfway round a quarter ellipse about the corner. With reach and size both 12
        // it lies about 8.49 out and 8.49 in, and the arc is a true quarter circle; with unequal
        // sizes the arc passes through the same halfway point of the ellipse.
        const Location2 middle(corner.x + (out.dx * reach + into.dx * size) * std::sqrt(0.5),
                               corner.y + (out.dy * reach + into.dy * size) * std::sqrt(0.5));
        ArcGeometry arc;
        // If no arc fits the three points, curved stays false and the side keeps the edges it had.
        if (!arc.setThroughPoint(pvector(start, end), middle)) {
            continue;
        }
        curved[size_t(side)] = true;
        std::unique_ptr<Line> curve(newOutlineArc(arc));
        std::unique_ptr<Line> back(newOutlineLine(end, backCorner));
        // What is left of the side behind the curve is kept as a hidden edge, so the polygon still
        // closes. A remainder too short to matter is dropped.
        if (back && back->getLength() > 0.001) {
            back->setLineFlags(uint8_t(back->getLineFlags() | kHiddenTreadEdge));
            back->setFlag5(true);
        } else {
            back.reset();
        }
        if (side == 1) {
            // Polygon order runs from the back corner to the front at side 1.
            curve->reverse();
            if (back) {
                back->reverse();
                sidePieces[1].push_back(std::move(back));
            }
            sidePieces[1].push_back(std::move(curve));
        } else {
            sidePieces[0].push_back(std::move(curve));
            if (back) {
                sidePieces[0].push_back(std::move(back));
            }
        }
    }
    // Rebuild: side 0, the back line, side 1, the nosing (extended to the
    // curves' starts).
    std::vector<std::unique_ptr<Line>> side0;
    std::vector<std::unique_ptr<Line>> side1;
    std::unique_ptr<Line> backLine;
    std::unique_ptr<Line> nosing;
    bool pastBack = false;
    // The edges come in polygon order, so unmarked ones before the back line belong to side 0 and
    // those after it to side 1.
    for (auto& edge : edges) {
        if (edge->getTreadEdgeFlag1()) {
            backLine = std::move(edge);
            pastBack = true;
        } else if (edge->getTreadEdgeFlag0()) {
            nosing = std::move(edge);
        } else {
            (pastBack ? side1 : side0).push_back(std::move(edge));
        }
    }
    // The new pieces replace the whole side, including any that followed a flare.
    if (curved[0]) {
        side0 = std::move(sidePieces[0]);
    }
    if (curved[1]) {
        side1 = std::move(sidePieces[1]);
    }
    if (nosing) {
        // The curve is the last piece of side 1 and the first of side 0, so these are its outer
        // points on the line of the nosing. They must be read before the sides are released into
        // the polygon. Changing the existing line keeps its nosing mark.
        const Location2 a = curved[1] ? side1.back()->getEndPoint(ENDV) : nosing->getEndPoint(STARTV);
        const Location2 b = curved[0] ? side0.front()->getEndPoint(STARTV) : nosing->getEndPoint(ENDV);
        nosing->setPvector(pvector(a, b));
    }
    for (auto* list : {&side0}) {
        for (auto& edge : *list) {
            polygon.appendEdge(edge.release());
        }
    }
    if (backLine) {
        polygon.appendEdge(backLine.release());
    }
    for (auto& edge : side1) {
        polygon.appendEdge(edge.release());
    }
    if (nosing) {
        polygon.appendEdge(nosing.release());
    }
    polygon.setClosed(true);
}

// --- Bounds --------------------------------------------------------------------------------

void stairSection::addToBounds(TovelView* view, BoundingBox& box) const
{
    // The band (or the flared outline), the treads reaching beyond it, and
    // the centres of curved stretches while the plan marks them; from the
    // bottom up to the handrail over the top; then a margin all round.
    BoundingBox own;
    // The polylines' plan extents only: they lie at no height of their own.
    auto addFlat = [&](const BoundingBox& flat) {
        // An empty box has its minimum above its maximum, and adding its corners would spoil the
        // result.
        if (flat.minX <= flat.maxX && flat.minY <= flat.maxY) {
            own.extendXY(Location2(flat.minX, flat.minY));
            own.extendXY(Location2(flat.maxX, flat.maxY));
        }
    };
    auto addPlan = [&](const polyLine& polyline) {
        BoundingBox flat;
        polyline.addToBounds(view, flat);
        addFlat(flat);
    };
    BoundingBox runningLine;
    // The base class fills a separate box, so whatever height it sets does not reach the stair's
    // own range.
    path::addToBounds(view, runningLine);
    addFlat(runningLine);
    if (mOutline) {
        addPlan(*mOutline);
    } else {
        for (int32_t i = 0; i < numEdges(); ++i) {
            if (!isEdgeSlotEmpty(i)) {
                if (const std::unique_ptr<polyLineS> band = makeBandOutline(getLine(i), 0.0)) {
                    addPlan(*band);
                }
            }
        }
    }
    for (const TreadPolygon& entry : mWinderLines) {
        addPlan(*entry.polygon);
    }
    const bool centres = getPicture() != nullptr && getPicture()->showsCentreMarks();
    for (int32_t i = 0; centres && i < numEdges(); ++i) {
        if (const auto* arc = isEdgeSlotEmpty(i) ? nullptr : dynamic_cast<const cirArc*>(&getLine(i))) {
            own.extendXY(arc->getCenter());
        }
    }
    // Nothing was drawn in plan, so the caller's box is left untouched rather than stretched by a
    // margin round nothing.
    if (!(own.minX <= own.maxX) || !(own.minY <= own.maxY)) {
        return;
    }
    const double bottom = getBottomElevation() * gFineIncrement;
    const double top = getTopElevation() * gFineIncrement + mFields.handrailHeight * gFineIncrement;
    // The heights are added at corners already inside the box, so these two calls widen only the
    // vertical range.
    own.extendPoint(Location3(own.minX, own.minY, bottom));
    // The larger of the two is taken so that a top set below the bottom cannot turn the range
    // upside down.
    own.extendPoint(Location3(own.maxX, own.maxY, std::max(top, bottom)));
    own.inflate(outlineNominal(kStairBoundsMargin));
    box.extendBox(own);
}

bool stairSection::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                                   SnapExtensionList& extensions, Location2& result) const
{
    // A flared section's shape is its outline; a plain one's the bands
    // round its edges, of which the nearest answer counts.
    if (mOutline) {
        if (mOutline->getSnapGeometry(kind, point, tolerance, extensions, result)) {
            return true;
        }
    } else {
        std::optional<Location2> nearest;
        for (int32_t i = 0; i < numEdges(); ++i) {
            if (isEdgeSlotEmpty(i)) {
                continue;
            }
            const std::unique_ptr<polyLineS> band = makeBandOutline(getLine(i), 0.0);
            Location2 found;
            // Each band gets its own answer variable, so result is written only once the nearest
            // is known. The strict comparison keeps the earlier band on a tie; answers 5 and 3
            // away from the point give the second.
            if (band != nullptr && band->getSnapGeometry(kind, point, tolerance, extensions, found) &&
                (!nearest || found.distanceTo(point) < nearest->distanceTo(point))) {
                nearest = found;
            }
        }
        if (nearest) {
            result = *nearest;
            return true;
        }
    }
    // Reached when neither the outline nor a band gave an answer, so the running line is the last
    // thing tried.
    return path::getSnapGeometry(kind, point, tolerance, extensions, result);
}
