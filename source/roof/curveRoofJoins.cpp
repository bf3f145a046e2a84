// The geometry of curved roof joins.
#include "roof/curveRoofJoins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/curveRoofEdge.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"

namespace {

// Distances inside an edge down to this count as on it.
constexpr double kJoinInside = -1.1920929e-7;
// The relative tolerances of matching curve vertices.
constexpr double kJoinSameCurve = 53687091200.0;
constexpr double kJoinReversedCurve = 536870912.0;
// The length of a curve made of one edge that may be extended.
constexpr double kJoinEndlessLength = 32766.0;
// Pieces of two barrels' meeting line closer than this (units) are one.
constexpr double kJoinMeetingGap = 0.01;
// Two planes' edges this near each other (in rounded inches) are
// the one edge they share.
constexpr double kJoinSharedEdgeGap = 0.01;

// The signed distance of the point inside the segment from its nearer end
// (negative outside), and which end that is.
double insideDistance(const pvector& segment, const Location2& point, int& nearerEnd)
{
    // Only the position along the segment counts, not the distance beside it. With length 10, a
    // point at 8 gives 2 and end 1, one at 12 gives -2 and end 1, one at -3 gives -3 and end 0.
    // The exact middle belongs to end 0.
    const double t = segment.distanceAlong(STARTV, point);
    const double length = segment.getLength();
    if (t <= length / 2.0) {
        nearerEnd = 0;
        return t;
    }
    nearerEnd = 1;
    return length - t;
}

// Expects a point already on the edge's endless line, such as an intersection. Inner ends of the
// polyline are never extended; a polyline of one edge may be extended both ways.
bool joinAccepts(const polyLine& polyline, int32_t edge, const Location2& point, bool extend)
{
    int nearer = 0;
    const double inside = insideDistance(polyline.getLine(edge).getPvector(), point, nearer);
    if (inside >= kJoinInside) {
        return true;
    }
    // Past the polyline's own ends only, where it may be extended.
    return extend && ((edge == 0 && nearer == 0) || (edge == polyline.numEdges() - 1 && nearer == 1));
}

Location2 projectOnto(const pvector& segment, const Location2& point)
{
    // Clamping keeps the result on the segment itself: a point beyond an end projects to that end.
    const double t = std::clamp(segment.distanceAlong(STARTV, point), 0.0, segment.getLength());
    return segment.getPointAlong(t, STARTV);
}

// A polyline of n edges gives n + 1 points: each edge's start, then the last edge's end. One
// without edges gives an empty list.
std::vector<Location2> curveVertices(const polyLine& polyline)
{
    std::vector<Location2> points;
    for (const Line* edge : polyline.getEdges()) {
        points.push_back(edge->getEndPoint(STARTV));
    }
    if (polyline.numEdges() > 0) {
        points.push_back(polyline.getLine(polyline.numEdges() - 1).getEndPoint(ENDV));
    }
    return points;
}

} // namespace

// Tries each pair of edges as endless lines and leaves it to joinAccepts to throw out crossings
// outside the edges. The reference decides between several crossings, as a curve may meet the
// other line more than once. Empty when nothing is accepted.
std::optional<CurveCrossing> findCurveCrossing(const polyLine& first, const polyLine& second, const Location2& reference,
                                               bool extendFirst, bool extendSecond)
{
    std::optional<CurveCrossing> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < first.numEdges(); ++i) {
        for (int32_t j = 0; j < second.numEdges(); ++j) {
            bool parallel = false;
            const Location2 at = first.getLine(i).getPvector().intersect(second.getLine(j).getPvector(), parallel, 0.0);
            if (parallel || !joinAccepts(first, i, at, extendFirst) || !joinAccepts(second, j, at, extendSecond)) {
                continue;
            }
            const double d = std::hypot(at.x - reference.x, at.y - reference.y);
            // The nearest wins; of equal ones the first found.
            if (d < bestDistance) {
                bestDistance = d;
                best = CurveCrossing{at, i, j};
            }
        }
    }
    return best;
}

// Measures from the four end points to the opposite segment, which finds the least distance only
// for segments that do not cross. The callers therefore look for a crossing first. The point
// returned lies halfway: with the ends (10,0) and (10,2) nearest, the distance is 2 and the point
// (10,1), on neither segment.
CurveApproach closestApproach(const Line& first, const Line& second)
{
    CurveApproach best;
    best.distance = std::numeric_limits<double>::max();
    const pvector a = first.getPvector();
    const pvector b = second.getPvector();
    for (const auto& [from, onto] : {std::pair{a, b}, std::pair{b, a}}) {
        for (const int16_t end : {STARTV, ENDV}) {
            const Location2 p = from.getEndPoint(end);
            const Location2 q = projectOnto(onto, p);
            const double d = std::hypot(p.x - q.x, p.y - q.y);
            if (d < best.distance) {
                best.distance = d;
                best.point = Location2((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
            }
        }
    }
    return best;
}

// With no edges on either side no pair is ever stored and firstEdge keeps its initial value;
// callers take a negative firstEdge as no result.
CurveApproach closestEdgePair(const polyLine& first, const polyLine& second)
{
    CurveApproach best;
    best.distance = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < first.numEdges(); ++i) {
        for (int32_t j = 0; j < second.numEdges(); ++j) {
            CurveApproach here = closestApproach(first.getLine(i), second.getLine(j));
            if (here.distance < best.distance) {
                here.firstEdge = i;
                here.secondEdge = j;
                best = here;
            }
        }
    }
    return best;
}

bool isSameCurve(const polyLine& first, const polyLine& second, bool reversed)
{
    if (first.numEdges() != second.numEdges()) {
        return false;
    }
    // Equal edge counts give equally long vertex lists, so the loop below can index both with i.
    std::vector<Location2> a = curveVertices(first);
    std::vector<Location2> b = curveVertices(second);
    if (reversed) {
        std::reverse(b.begin(), b.end());
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].isClose(b[i], kJoinSameCurve)) {
            return false;
        }
    }
    return true;
}

// Compares the inner vertices only, so two curves still match when their outer ends were cut
// differently. With 3 edges, vertex 1 of the first is held against vertex 2 of the second, and
// vertex 2 against vertex 1. A single edge has no inner vertex to compare and never matches.
bool isReversedCurve(const polyLine& first, const polyLine& second)
{
    const int32_t n = first.numEdges();
    if (n != second.numEdges() || n == 1) {
        return false;
    }
    for (int32_t j = 1; j < n; ++j) {
        const Location2 a = first.getLine(j).getEndPoint(STARTV);
        const Location2 b = second.getLine(n - j - 1).getEndPoint(ENDV);
        if (!a.isClose(b, kJoinReversedCurve)) {
            return false;
        }
    }
    return true;
}

// Returns the curve's edge that was cut, or -1 for an end left uncut. fitCurvedEdge reads the same
// answer from getCutEdge to decide whether to try the neighbour after this one.
int32_t cutCurveAtLine(curveRoofEdge& curve, const Line& neighbour, int end, const Location2& reference)
{
    // The neighbour is wrapped as a polyline of one edge, so that the searches for curve against
    // curve serve here too. The polyline takes over the copy when appendEdge succeeds; otherwise
    // it is deleted here.
    polyLine single;
    lobject* copied = neighbour.clone();
    auto* edge = dynamic_cast<Line*>(copied);
    if (edge == nullptr || single.appendEdge(edge) < 0) {
        delete copied;
        return -1;
    }
    // The neighbour is always extended, so a crossing past either of its ends is found and judged
    // below. The curve itself is extended only when it is one edge of exactly the endless length.
    const bool endless = curve.numEdges() == 1 && curve.getLine(0).getLength() == kJoinEndlessLength;
    const std::optional<CurveCrossing> crossing = findCurveCrossing(curve, single, reference, endless, true);
    const int i = end == 0 ? 0 : 1;
    if (crossing) {
        // Beyond the neighbour's far end: the previous edge's start, the
        // next edge's end.
        const pvector& g = neighbour.getPvector();
        // Example with a neighbour 100 long: at end 0 a crossing at t = -5 gives -5 and is
        // refused, while t = 120 is accepted, because the neighbour may grow at the end that
        // touches the edge. At end 1 it is the other way round: t = 105 gives -5 and is refused, t
        // = -20 gives 120 and is accepted.
        const double t = g.distanceAlong(STARTV, crossing->point);
        const double beyond = i == 0 ? t : g.getLength() - t;
        if (beyond < kJoinInside) {
            curve.setCutEdge(i, -1);
            return -1;
        }
        curve.setCutPoint(i, crossing->point);
        curve.setCutEdge(i, crossing->firstEdge);
        return crossing->firstEdge;
    }
    // Without a crossing the end is still cut, where the curve comes nearest to the neighbour, and
    // counts as cut for the caller.
    const CurveApproach approach = closestEdgePair(curve, single);
    if (approach.firstEdge < 0) {
        return -1;
    }
    // The approach point lies midway between the two lines, so it is projected back to put the cut
    // on the curve's own edge.
    curve.setCutPoint(i, projectOnto(curve.getLine(approach.firstEdge).getPvector(), approach.point));
    curve.setCutEdge(i, approach.firstEdge);
    return approach.firstEdge;
}

// Cuts both curves in one go. They belong to neighbouring edges of one plane, so the start of this
// one meets the end of the other: end i here is end 1 - i there.
void cutCurveAtCurve(curveRoofEdge& curve, curveRoofEdge& other, int end, const Location2& reference)
{
    const int i = end == 0 ? 0 : 1;
    // Curves that coincide have no single crossing; the corner of the straight edges, given as the
    // reference, places the cut on both.
    if (isSameCurve(curve, other, false)) {
        curve.setCutFromPoint(i, reference);
        other.setCutFromPoint(1 - i, reference);
        return;
    }
    // Neither curve is extended here; curves that stop short of each other fall through to the
    // nearest approach below.
    if (const std::optional<CurveCrossing> crossing = findCurveCrossing(curve, other, reference, false, false)) {
        curve.setCutPoint(i, crossing->point);
        curve.setCutEdge(i, crossing->firstEdge);
        other.setCutPoint(1 - i, crossing->point);
        other.setCutEdge(1 - i, crossing->secondEdge);
        return;
    }
    const CurveApproach approach = closestEdgePair(curve, other);
    if (approach.firstEdge < 0) {
        return;
    }
    curve.setCutPoint(i, projectOnto(curve.getLine(approach.firstEdge).getPvector(), approach.point));
    curve.setCutEdge(i, approach.firstEdge);
    other.setCutPoint(1 - i, projectOnto(other.getLine(approach.secondEdge).getPvector(), approach.point));
    other.setCutEdge(1 - i, approach.secondEdge);
}

// --- A plane's curved edges ----------------------------------------------------------------

namespace {

// The edge's neighbour at an end (0 the one before, 1 the one after).
int32_t joinNeighbour(const Roof& plane, int32_t edge, int end)
{
    return end == 0 ? plane.prevIndex(edge) : plane.nextIndex(edge);
}

} // namespace

// Returns true only when both ends could be cut. On false the curve may already sit in the edge's
// record, so the caller has to clear it, as joinCurvedRoofLayer does. The edge index is updated
// when fitting drops edges of the plane.
bool attachCurvedEdge(const std::shared_ptr<curveRoofEdge>& curve, Roof& plane, int32_t& edge, int32_t ctype)
{
    if (!curve || edge < 0 || edge >= plane.numEdges()) {
        return false;
    }
    plane.clearCurvedEdge(edge, ctype);
    plane.clearLinkedPlanes(true);
    roofEd* record = plane.getEdgeRecord(edge);
    if (record == nullptr) {
        return false;
    }
    // The record shares ownership of the curve, so the caller can go on reading its cuts
    // afterwards.
    record->setCurvedEdge(size_t(ctype), curve);
    return fitCurvedEdge(*curve, plane, edge, ctype);
}

bool fitCurvedEdge(curveRoofEdge& curve, Roof& plane, int32_t& edge, int32_t ctype)
{
    if (edge < 0 || edge >= plane.numEdges() || curve.numEdges() == 0) {
        return false;
    }
    // The line is kept by address because deleting neighbours below shifts the indices; the index
    // is looked up again from it.
    Line* straight = &plane.getLine(edge);
    // A curve drawn against the edge's way is turned first.
    const Location2 first = curve.getLine(0).getEndPoint(STARTV);
    const Location2 last = curve.getLine(curve.numEdges() - 1).getEndPoint(ENDV);
    const Vector2 d = straight->getDirection(STARTV);
    // The sign of the dot product of the curve's chord and the edge's direction tells the way. For
    // an edge running along (1,0), a curve from (10,0) to (0,0) gives -10 and is reversed. This
    // comes before the cuts, since end 0 has to be the curve's start.
    if ((last.x - first.x) * d.dx + (last.y - first.y) * d.dy < 0.0) {
        curve.reverse();
    }
    for (int end = 0; end < 2; ++end) {
        const Location2 reference = straight->getEndPoint(end == 0 ? STARTV : ENDV);
        int32_t here = edge;
        std::vector<Line*> dropped;
        // At most two neighbours are tried at each end: the adjoining edge and the one beyond it.
        for (int step = 0; step < 2; ++step) {
            const int32_t n = joinNeighbour(plane, here, end);
            Line& neighbour = plane.getLine(n);
            if (curveRoofEdge* other = plane.getCurvedEdge(n, ctype)) {
                cutCurveAtCurve(curve, *other, end, reference);
            } else {
                cutCurveAtLine(curve, neighbour, end, reference);
            }
            // A plane of three edges cannot spare one, so only its adjoining neighbour is tried.
            // The count is read afresh, so a plane of four that lost an edge at the first end
            // loses none at the second.
            if (curve.getCutEdge(end) >= 0 || plane.numEdges() < 4) {
                break;
            }
            // The curve reaches past this neighbour: the next one is tried,
            // and this one goes when the curve meets it.
            dropped.push_back(&neighbour);
            here = n;
        }
        // Deletion waits until the curve has met a neighbour. When both tries fail, the list is
        // dropped and the plane keeps all its edges.
        if (curve.getCutEdge(end) >= 0) {
            for (Line* gone : dropped) {
                plane.deleteEdge(gone);
            }
            // Example: with edge 4 and its dropped neighbour 3, the straight edge is found again
            // at index 3, and the caller's index follows.
            for (int32_t i = 0; i < plane.numEdges(); ++i) {
                if (&plane.getLine(i) == straight) {
                    edge = i;
                }
            }
        }
    }
    return curve.isComplete();
}

// --- Joins -----------------------------------------------------------------------------------

namespace {

// The plane's straight edge follows the curve's cuts: the edge before it
// ends at the first, the edge after it starts at the second.
void reshapeAlongCurve(Roof& plane, int32_t edge, const curveRoofEdge& curve)
{
    // Needs both ends of the curve cut. The three lines are set from the same two points, so the
    // outline stays closed: the edge before ends at a, the edge runs from a to b, the edge after
    // starts at b.
    Line& before = plane.getLine(plane.prevIndex(edge));
    Line& after = plane.getLine(plane.nextIndex(edge));
    const Location2 a = curve.getCutPoint(0);
    const Location2 b = curve.getCutPoint(1);
    before.setPvector(pvector(before.getEndPoint(STARTV), a));
    after.setPvector(pvector(b, after.getEndPoint(ENDV)));
    plane.getLine(edge).setPvector(pvector(a, b));
    // The cache is cleared before recalculating so that nothing kept from the old outline is used.
    plane.clearCache();
    plane.recalculate();
}

// The distance of the polyline's vertices, on the whole, from the segment.
double curveDistanceFrom(const polyLine& polyline, const pvector& segment)
{
    double sum = 0.0;
    const std::vector<Location2> points = curveVertices(polyline);
    for (const Location2& p : points) {
        const Location2 q = projectOnto(segment, p);
        sum += std::hypot(p.x - q.x, p.y - q.y);
    }
    // The mean and not the sum, so a line of many vertices is not put behind one of few. A line
    // without vertices gets the largest value and can never be chosen as the nearest.
    return points.empty() ? std::numeric_limits<double>::max() : sum / double(points.size());
}

// The plan band of a strip across the generators: the signed distances
// across the first generator's plan line that bound it, the outer strips
// reaching on without end (a point beyond the outer generator stands on
// the outer strip).
struct StripBand {
    Location2 origin;
    Vector2 along{1.0, 0.0, 1.0};
    double low = 0.0;
    double high = 0.0;
};

// Bounds the strip between generators segment and segment + 1. Distances are taken across the
// direction of generator 0, so the generators have to be parallel in plan for the band to fit the
// strip.
StripBand stripBandOf(const rCurveData& curve, int32_t segment, int32_t ctype)
{
    StripBand band;
    const auto planStart = [&](int32_t i) {
        const Location3& s = curve.getGenerator(i, ctype).getStart();
        return Location2(s.x, s.y);
    };
    const Location3& o = curve.getGenerator(0, ctype).getOffset();
    const double length = std::hypot(o.x, o.y);
    band.origin = planStart(0);
    // A first generator with no length in plan has no direction; the x axis stands in and avoids a
    // division by zero.
    band.along = length > 0.0 ? Vector2(o.x / length, o.y / length, 1.0) : Vector2(1.0, 0.0, 1.0);
    const auto across = [&](const Location2& p) {
        // A cross product: positive to the left of the generator, negative to the right. With the
        // direction (1,0), a point 3 along and 5 to the left gives 5.
        return band.along.dx * (p.y - band.origin.y) - band.along.dy * (p.x - band.origin.x);
    };
    const double first = across(planStart(0));
    const double here = across(planStart(segment));
    const double next = across(planStart(segment + 1));
    const double last = across(planStart(curve.getNumStations() - 1));
    const double endless = std::numeric_limits<double>::infinity();
    band.low = std::min(here, next);
    band.high = std::max(here, next);
    // Stations may run to either side of the first generator. At 0, 4, 9 and 12 the strips get the
    // bands (-inf, 4], [4, 9] and [9, inf); at 0, -4 and -9 the first strip gets [-4, inf). A
    // curve of one strip is open on both sides.
    const bool rising = last >= first;
    if (segment == 0) {
        (rising ? band.low : band.high) = rising ? -endless : endless;
    }
    if (segment + 1 == curve.getNumStations() - 1) {
        (rising ? band.high : band.low) = rising ? endless : -endless;
    }
    return band;
}

// Narrows [from, to] along the line p + t d to where low <= a + t b <= high.
void narrowToRange(double a, double b, double low, double high, double& from, double& to)
{
    // The value stays constant along the line, so the range holds everywhere or nowhere. Nowhere
    // is shown by putting the end no further than the start; later calls only narrow the interval,
    // so it stays empty.
    if (b == 0.0) {
        if (a < low || a > high) {
            to = from - 1.0;
        }
        return;
    }
    // Example: a = 2, b = -1 and the range 0 to 5 give t0 = 2 and t1 = -3, swapped to [-3, 2]. An
    // infinite limit gives an infinite t, which leaves that side of the interval as it was.
    double t0 = (low - a) / b;
    double t1 = (high - a) / b;
    if (t0 > t1) {
        std::swap(t0, t1);
    }
    from = std::max(from, t0);
    to = std::min(to, t1);
}

void narrowToBand(const StripBand& band, const Location2& p, const Vector2& d, double& from, double& to)
{
    // a is the distance across the band at p, b its change per unit of t. For a line parallel to
    // the generators b is 0.
    const double a = band.along.dx * (p.y - band.origin.y) - band.along.dy * (p.x - band.origin.x);
    const double b = band.along.dx * d.dy - band.along.dy * d.dx;
    narrowToRange(a, b, band.low, band.high, from, to);
}

// The plan bounds of both planes, a foot wider all round.
struct PlanBox {
    // The bounds start inside out, so the first vertex sets all four.
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
};

PlanBox meetingBox(const Roof& first, const Roof& second)
{
    PlanBox box;
    for (const Roof* plane : {&first, &second}) {
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            const Location2 p = plane->getLine(i).getEndPoint(STARTV);
            box.minX = std::min(box.minX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxX = std::max(box.maxX, p.x);
            box.maxY = std::max(box.maxY, p.y);
        }
    }
    // The margin lets a meeting line run on a little past the outlines.
    const double margin = double(gUnitsPerFoot);
    box.minX -= margin;
    box.minY -= margin;
    box.maxX += margin;
    box.maxY += margin;
    return box;
}

// Chains touching pieces into open polylines, turning pieces that run the
// other way.
std::vector<std::unique_ptr<polyLineS>> chainMeetingPieces(std::vector<pvector> pieces, double join)
{
    std::vector<std::unique_ptr<polyLineS>> result;
    const auto near = [join](const Location2& a, const Location2& b) { return std::hypot(a.x - b.x, a.y - b.y) <= join; };
    while (!pieces.empty()) {
        // Each chain starts with one of the pieces left and grows at both ends until nothing
        // touches it. The pieces left over start further chains, so surfaces that meet in several
        // places give several polylines.
        std::vector<pvector> chain{pieces.back()};
        pieces.pop_back();
        bool grew = true;
        while (grew) {
            grew = false;
            for (size_t i = 0; i < pieces.size(); ++i) {
                pvector piece = pieces[i];
                const Location2 head = chain.front().getStart();
                const Location2 tail = chain.back().getEndPoint(ENDV);
                // A piece ending at the tail or starting at the head runs against the chain. For
                // the chain 10 to 5 and the piece 0 to 5, the piece is turned to 5 to 0 and
                // appended, giving 10, 5, 0.
                if (near(piece.getEndPoint(ENDV), tail) || near(piece.getStart(), head)) {
                    piece.reverse();
                }
                if (near(piece.getStart(), tail)) {
                    // The new piece starts exactly at the tail, not at its own start, so the small
                    // gap allowed by join does not remain in the polyline.
                    chain.push_back(pvector(tail, piece.getEndPoint(ENDV)));
                } else if (near(piece.getEndPoint(ENDV), head)) {
                    chain.insert(chain.begin(), pvector(piece.getStart(), head));
                } else {
                    continue;
                }
                pieces.erase(pieces.begin() + std::ptrdiff_t(i));
                grew = true;
                // The erase has shifted the indices and the chain has a new end, so the scan
                // starts over: a piece passed by before may touch now.
                break;
            }
        }
        auto polyline = std::make_unique<polyLineS>();
        for (const pvector& piece : chain) {
            polyline->appendEdge(new Line(piece));
        }
        polyline->setClosed(false);
        result.push_back(std::move(polyline));
    }
    return result;
}

// Where the layer surfaces of two curved planes meet: for every strip of
// the one and every strip of the other, the plan line along which their
// planes meet, kept where both strips are the surface, the pieces chained.
std::vector<std::unique_ptr<polyLineS>> barrelMeetingLines(const Roof& first, const Roof& second, int32_t ctype)
{
    // Both planes must have curve data; joinCurvedRoofLayer tests this before calling.
    const rCurveData& a = *first.getCurveData();
    const rCurveData& b = *second.getCurveData();
    const PlanBox box = meetingBox(first, second);
    // Strips that touch only at a point leave an interval of no length; this drops it instead of
    // making a piece without a direction.
    const double shortest = 1.1920929e-7;
    std::vector<pvector> pieces;
    for (int32_t i = 0; i < a.getNumSeg(); ++i) {
        const StripBand bandA = stripBandOf(a, i, ctype);
        const Location3& n = a.getNormal(i, ctype);
        const double c = a.getPlaneOffset(i, ctype);
        for (int32_t j = 0; j < b.getNumSeg(); ++j) {
            const Location3& m = b.getNormal(j, ctype);
            const double e = b.getPlaneOffset(j, ctype);
            // The plan line x y of both planes: z taken out of the two.
            const double px = n.x * m.z - m.x * n.z;
            const double py = n.y * m.z - m.y * n.z;
            const double q = c * m.z - e * n.z;
            const double h = std::hypot(px, py);
            // Parallel planes leave no plan line. Written this way round, the test also skips a
            // length that is not a number.
            if (!(h > 0.0)) {
                continue;
            }
            const Vector2 d(py / h, -px / h, 1.0);
            // The foot is the line's point nearest the origin and d a unit vector, so t is a
            // distance in plan. With px = 3, py = 4 and q = 50, the foot is (6,8) and d is
            // (0.8,-0.6).
            const Location2 foot(px * q / (h * h), py * q / (h * h));
            double from = -std::numeric_limits<double>::max();
            double to = std::numeric_limits<double>::max();
            // The outer strips are open to one side, so the box is what keeps their pieces finite.
            narrowToRange(foot.x, d.dx, box.minX, box.maxX, from, to);
            narrowToRange(foot.y, d.dy, box.minY, box.maxY, from, to);
            narrowToBand(bandA, foot, d, from, to);
            narrowToBand(stripBandOf(b, j, ctype), foot, d, from, to);
            if (to - from > shortest) {
                pieces.emplace_back(Location2(foot.x + d.dx * from, foot.y + d.dy * from),
                                    Location2(foot.x + d.dx * to, foot.y + d.dy * to));
            }
        }
    }
    return chainMeetingPieces(std::move(pieces), kJoinMeetingGap * gRoundUnitsPerInch);
}

} // namespace

// Returns false with nothing touched when the first plane has no strips; any later failure leaves
// both edges without a curve on this layer. Both edge indices may change, because fitting can drop
// edges.
bool joinCurvedRoofLayer(Roof& curved, int32_t& edge, Roof& other, int32_t& otherEdge, int32_t ctype, bool oneSided)
{
    const rCurveData* curve = curved.getCurveData();
    if (curve == nullptr || curve->getNumSeg() == 0) {
        return false;
    }
    curved.clearCurvedEdge(edge, ctype);
    other.clearCurvedEdge(otherEdge, ctype);
    if (edge < 0 || edge >= curved.numEdges()) {
        return false;
    }
    const bool bothCurved = other.getCurveData() != nullptr && other.getCurveData()->getNumSeg() > 0;
    std::vector<std::unique_ptr<polyLineS>> crossings;
    if (bothCurved) {
        crossings = barrelMeetingLines(curved, other, ctype);
    } else {
        const Roof::Normal& n = other.getNormal();
        // A flat neighbour is a single plane on each layer: its unit normal together with that
        // layer's offset.
        const Location3 normal = Location3(n[0], n[1], n[2]).normalized();
        crossings = curve->getPlaneCrossings(ctype, normal, other.getLayerPlaneOffset(ctype));
    }
    // Of the lines where the two surfaces meet, the one along the edge.
    const pvector along = curved.getLine(edge).getPvector();
    const polyLineS* meeting = nullptr;
    double nearest = std::numeric_limits<double>::max();
    for (const std::unique_ptr<polyLineS>& line : crossings) {
        // Two surfaces may meet in several lines, for instance on both sides of a barrel, so the
        // choice falls on the one whose vertices lie nearest the straight edge on average.
        const double d = curveDistanceFrom(*line, along);
        if (d < nearest) {
            nearest = d;
            meeting = line.get();
        }
    }
    if (meeting == nullptr) {
        return false;
    }
    auto mine = std::make_shared<curveRoofEdge>();
    mine->setFromPoints(curveVertices(*meeting), false, false);
    // The copy is made before either is fitted, so it carries no cuts. Each plane needs its own
    // curve: fitting turns it to that plane's edge and cuts it at that plane's neighbours.
    auto theirs = std::make_shared<curveRoofEdge>(*mine);
    const bool ok = attachCurvedEdge(mine, curved, edge, ctype) &&
                    (oneSided || attachCurvedEdge(theirs, other, otherEdge, ctype));
    if (!ok) {
        curved.clearCurvedEdge(edge, ctype);
        other.clearCurvedEdge(otherEdge, ctype);
        return false;
    }
    // Only the reference surface moves the outline of the planes; on the other layers the curve is
    // stored in the record and the straight edge stays.
    if (ctype == Roof::kReferenceSurface) {
        reshapeAlongCurve(curved, edge, *mine);
        if (!oneSided) {
            reshapeAlongCurve(other, otherEdge, *theirs);
        }
    }
    // This comes after the reshaping, so the polygons are built from the new outline.
    if (ctype == Roof::kReferenceSurface || ctype == Roof::kBottomOfRafters) {
        const int32_t kind = ctype == Roof::kReferenceSurface ? 1 : 2;
        curved.getCurveData()->buildPolygons(kind);
        if (bothCurved && !oneSided) {
            other.getCurveData()->buildPolygons(kind);
        }
    }
    // One-sided, the neighbour was cleared above and took no curve.
    return true;
}

bool joinCurvedRoofs(Roof& curved, int32_t& edge, Roof& other, int32_t& otherEdge, bool oneSided)
{
    bool all = true;
    // The reference surface has to come first: it reshapes the straight edges, whose ends are the
    // reference points for fitting the curves of the other three layers.
    for (const int32_t ctype :
         {Roof::kReferenceSurface, Roof::kTopOfCovering, Roof::kBottomOfRafters, Roof::kBottomOfCeiling}) {
        // The call stands before "&& all" so that each layer is tried even after one has failed;
        // the other way round, the first failure would skip the rest.
        all = joinCurvedRoofLayer(curved, edge, other, otherEdge, ctype, oneSided) && all;
    }
    return all;
}

void rejoinCurvedRoofsAfterRead(Document& document)
{
    struct Held {
        Roof* plane;
        int32_t edge;
        curveRoofEdge* curve;
    };
    std::vector<Held> held;
    // Curves of files that kept no radius and axis are built first, from
    // their planes as read.
    document.forEachFloor([](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            rCurveData* curve = plane != nullptr ? plane->getCurveData() : nullptr;
            // This pass covers all floors before any curve is collected, since joining needs the
            // strips that the rebuild makes.
            if (curve != nullptr && curve->isRebuildDue()) {
                curve->setRebuildDue(false);
                curve->rebuild();
            }
        }
    });
    document.forEachFloor([&held](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isSoffit()) {
                continue;
            }
            for (int32_t e = 0; e < plane->numEdges(); ++e) {
                if (curveRoofEdge* curve = plane->getCurvedEdge(e, Roof::kReferenceSurface)) {
                    held.push_back({plane, e, curve});
                }
            }
        }
    });
    for (size_t i = 0; i < held.size(); ++i) {
        for (size_t j = i + 1; j < held.size(); ++j) {
            Held& a = held[i];
            Held& b = held[j];
            if (a.plane == b.plane || a.curve->getEdgeRecord() == nullptr || b.curve->getEdgeRecord() == nullptr ||
                !isReversedCurve(*a.curve, *b.curve)) {
                continue;
            }
            // joinCurvedRoofLayer takes its strips from the first plane, so the plane with curve
            // data is passed first. A pair with none on either side is left as read.
            if (a.plane->getCurveData() != nullptr) {
                joinCurvedRoofs(*a.plane, a.edge, *b.plane, b.edge, false);
            } else if (b.plane->getCurveData() != nullptr) {
                joinCurvedRoofs(*b.plane, b.edge, *a.plane, a.edge, false);
            }
        }
    }
}

namespace {

bool hasCurveStrips(const Roof& plane)
{
    // Curve data may exist without any strips, so both are tested.
    return plane.getCurveData() != nullptr && plane.getCurveData()->getNumSeg() > 0;
}

// The edge of the other plane that runs back along the plane's edge, each
// covering nearly all of the other: the edge the two planes share. -1 for
// none, and for an edge without its record.
int32_t sharedEdgeOf(const Roof& plane, int32_t edge, const Roof& other)
{
    const Line& line = plane.getLine(edge);
    const double gap = kJoinSharedEdgeGap * gRoundUnitsPerInch;
    const Line* along = Roof::findEdgeAlongLine(line, other, gap);
    // The search is made both ways and has to come back to this very line; being found from one
    // side alone does not make an edge shared.
    if (along == nullptr || Roof::findEdgeAlongLine(*along, plane, gap) != &line) {
        return -1;
    }
    // Outlines drawn the same way round run along a shared edge in opposite directions, so the
    // other edge must point against this one.
    const Vector2 d = line.getDirection(STARTV);
    if (!along->getDirection(STARTV).isSameDirection(Vector2(-d.dx, -d.dy), 0.0001) ||
        dynamic_cast<const roofEd*>(line.getUtility()) == nullptr ||
        dynamic_cast<const roofEd*>(along->getUtility()) == nullptr) {
        return -1;
    }
    return along->getListIndex();
}

} // namespace

void joinCurvedRoofsToNeighbours(Document& document)
{
    document.forEachFloor([](plan& floor) {
        std::vector<Roof*> planes;
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            // Holes share no edge with the planes around their container.
            if (plane != nullptr && !plane->isSoffit() && !plane->isContained()) {
                planes.push_back(plane);
            }
        }
        // Planes are paired within one floor only. A flat plane is never the first of a pair but
        // is still found as the neighbour of a curved one.
        for (size_t i = 0; i < planes.size(); ++i) {
            Roof& curved = *planes[i];
            if (!hasCurveStrips(curved)) {
                continue;
            }
            for (int32_t e = 0; e < curved.numEdges(); ++e) {
                for (size_t j = 0; j < planes.size(); ++j) {
                    // A curved plane before this one has joined it already,
                    // from its own side, as reading the plan joins them.
                    if (j == i || (j < i && hasCurveStrips(*planes[j]))) {
                        continue;
                    }
                    int32_t otherEdge = sharedEdgeOf(curved, e, *planes[j]);
                    if (otherEdge >= 0) {
                        // e is passed by reference: when fitting drops an edge before it, e moves
                        // down with its line, and the loop goes on from the edge after the joined
                        // one.
                        joinCurvedRoofs(curved, e, *planes[j], otherEdge, false);
                        // An edge is joined to one plane at most, even when that join fails.
                        break;
                    }
                }
            }
        }
    });
}
