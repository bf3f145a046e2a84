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

// The signed distance of the point inside the segment from its nearer end
// (negative outside), and which end that is.
double insideDistance(const pvector& segment, const Location2& point, int& nearerEnd)
{
    const double t = segment.distanceAlong(STARTV, point);
    const double length = segment.getLength();
    if (t <= length / 2.0) {
        nearerEnd = 0;
        return t;
    }
    nearerEnd = 1;
    return length - t;
}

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
    const double t = std::clamp(segment.distanceAlong(STARTV, point), 0.0, segment.getLength());
    return segment.getPointAlong(t, STARTV);
}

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

int32_t cutCurveAtLine(curveRoofEdge& curve, const Line& neighbour, int end, const Location2& reference)
{
    polyLine single;
    lobject* copied = neighbour.clone();
    auto* edge = dynamic_cast<Line*>(copied);
    if (edge == nullptr || single.appendEdge(edge) < 0) {
        delete copied;
        return -1;
    }
    const bool endless = curve.numEdges() == 1 && curve.getLine(0).getLength() == kJoinEndlessLength;
    const std::optional<CurveCrossing> crossing = findCurveCrossing(curve, single, reference, endless, true);
    const int i = end == 0 ? 0 : 1;
    if (crossing) {
        // Beyond the neighbour's far end: the previous edge's start, the
        // next edge's end.
        const pvector& g = neighbour.getPvector();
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
    const CurveApproach approach = closestEdgePair(curve, single);
    if (approach.firstEdge < 0) {
        return -1;
    }
    curve.setCutPoint(i, projectOnto(curve.getLine(approach.firstEdge).getPvector(), approach.point));
    curve.setCutEdge(i, approach.firstEdge);
    return approach.firstEdge;
}

void cutCurveAtCurve(curveRoofEdge& curve, curveRoofEdge& other, int end, const Location2& reference)
{
    const int i = end == 0 ? 0 : 1;
    if (isSameCurve(curve, other, false)) {
        curve.setCutFromPoint(i, reference);
        other.setCutFromPoint(1 - i, reference);
        return;
    }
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

bool attachCurvedEdge(const std::shared_ptr<curveRoofEdge>& curve, Roof& plane, int32_t& edge, int32_t ctype)
{
    if (!curve || edge < 0 || edge >= plane.numEdges()) {
        return false;
    }
    plane.clearCurvedEdge(edge, ctype);
    roofEd* record = plane.getEdgeRecord(edge);
    if (record == nullptr) {
        return false;
    }
    record->setCurvedEdge(size_t(ctype), curve);
    return fitCurvedEdge(*curve, plane, edge, ctype);
}

bool fitCurvedEdge(curveRoofEdge& curve, Roof& plane, int32_t& edge, int32_t ctype)
{
    if (edge < 0 || edge >= plane.numEdges() || curve.numEdges() == 0) {
        return false;
    }
    Line* straight = &plane.getLine(edge);
    // A curve drawn against the edge's way is turned first.
    const Location2 first = curve.getLine(0).getEndPoint(STARTV);
    const Location2 last = curve.getLine(curve.numEdges() - 1).getEndPoint(ENDV);
    const Vector2 d = straight->getDirection(STARTV);
    if ((last.x - first.x) * d.dx + (last.y - first.y) * d.dy < 0.0) {
        curve.reverse();
    }
    for (int end = 0; end < 2; ++end) {
        const Location2 reference = straight->getEndPoint(end == 0 ? STARTV : ENDV);
        int32_t here = edge;
        std::vector<Line*> dropped;
        for (int step = 0; step < 2; ++step) {
            const int32_t n = joinNeighbour(plane, here, end);
            Line& neighbour = plane.getLine(n);
            if (curveRoofEdge* other = plane.getCurvedEdge(n, ctype)) {
                cutCurveAtCurve(curve, *other, end, reference);
            } else {
                cutCurveAtLine(curve, neighbour, end, reference);
            }
            if (curve.getCutEdge(end) >= 0 || plane.numEdges() < 4) {
                break;
            }
            // The curve reaches past this neighbour: the next one is tried,
            // and this one goes when the curve meets it.
            dropped.push_back(&neighbour);
            here = n;
        }
        if (curve.getCutEdge(end) >= 0) {
            for (Line* gone : dropped) {
                plane.deleteEdge(gone);
            }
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
    Line& before = plane.getLine(plane.prevIndex(edge));
    Line& after = plane.getLine(plane.nextIndex(edge));
    const Location2 a = curve.getCutPoint(0);
    const Location2 b = curve.getCutPoint(1);
    before.setPvector(pvector(before.getEndPoint(STARTV), a));
    after.setPvector(pvector(b, after.getEndPoint(ENDV)));
    plane.getLine(edge).setPvector(pvector(a, b));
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
    return points.empty() ? std::numeric_limits<double>::max() : sum / double(points.size());
}

} // namespace

bool joinCurvedRoofLayer(Roof& curved, int32_t& edge, Roof& other, int32_t& otherEdge, int32_t ctype, bool oneSided)
{
    const rCurveData* curve = curved.getCurveData();
    if (curve == nullptr || curve->getNumSeg() == 0) {
        return false;
    }
    curved.clearCurvedEdge(edge, ctype);
    other.clearCurvedEdge(otherEdge, ctype);
    if (other.getCurveData() != nullptr && other.getCurveData()->getNumSeg() > 0) {
        // Two barrels meeting: their strips are not intersected with each
        // other yet; the edges stay straight.
        return false;
    }
    if (edge < 0 || edge >= curved.numEdges()) {
        return false;
    }
    const Roof::Normal& n = other.getNormal();
    const Location3 normal = Location3(n[0], n[1], n[2]).normalized();
    const std::vector<std::unique_ptr<polyLineS>> crossings =
        curve->getPlaneCrossings(ctype, normal, other.getLayerPlaneOffset(ctype));
    // Of the lines where the two surfaces meet, the one along the edge.
    const pvector along = curved.getLine(edge).getPvector();
    const polyLineS* meeting = nullptr;
    double nearest = std::numeric_limits<double>::max();
    for (const std::unique_ptr<polyLineS>& line : crossings) {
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
    auto theirs = std::make_shared<curveRoofEdge>(*mine);
    const bool ok = attachCurvedEdge(mine, curved, edge, ctype) &&
                    (oneSided || attachCurvedEdge(theirs, other, otherEdge, ctype));
    if (!ok) {
        curved.clearCurvedEdge(edge, ctype);
        other.clearCurvedEdge(otherEdge, ctype);
        return false;
    }
    if (ctype == Roof::kReferenceSurface) {
        reshapeAlongCurve(curved, edge, *mine);
        if (!oneSided) {
            reshapeAlongCurve(other, otherEdge, *theirs);
        }
    }
    if (ctype == Roof::kReferenceSurface || ctype == Roof::kBottomOfRafters) {
        curved.getCurveData()->buildPolygons(ctype == Roof::kReferenceSurface ? 1 : 2);
    }
    // One-sided, the neighbour was cleared above and took no curve.
    return true;
}

bool joinCurvedRoofs(Roof& curved, int32_t& edge, Roof& other, int32_t& otherEdge, bool oneSided)
{
    bool all = true;
    for (const int32_t ctype :
         {Roof::kReferenceSurface, Roof::kTopOfCovering, Roof::kBottomOfRafters, Roof::kBottomOfCeiling}) {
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
            if (a.plane->getCurveData() != nullptr) {
                joinCurvedRoofs(*a.plane, a.edge, *b.plane, b.edge, false);
            } else if (b.plane->getCurveData() != nullptr) {
                joinCurvedRoofs(*b.plane, b.edge, *a.plane, a.edge, false);
            }
        }
    }
}
