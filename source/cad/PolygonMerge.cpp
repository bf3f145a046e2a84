/*
 * Turns a list of crossing records into closed loops, sorted into outlines and holes by the sign
 * of their area. traceMergedOutlines checks the list, then starts traceMergedOutline at the
 * records still unpassed; that walk copies edge pieces into a new polyline until it is back at its
 * starting position. The two share the marks in the list: a passed crossing neither stops nor
 * starts a later walk, so a list serves for one tracing and has to be found anew for the next.
 * Separately, cutLoop edits one polyline in place, and isSameCrossing compares two records without
 * changing them.
 */
#include "cad/PolygonMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace {

// Crossings farther along an edge than this are not looked at.
constexpr double kFarthestCrossing = 32766.0;
// Pieces no longer than this are dropped from the traced outline.
constexpr double kShortestPiece = 0.05;
// A walk that comes back to its start edge this often without closing fails.
constexpr std::size_t kReturnLimit = 10;
// Traced outlines with less area than this are no outlines.
constexpr double kLeastOutlineArea = 0.00001;

bool hasBothEdges(const mergePoint& record)
{
    return record.plin[0] != nullptr && record.plin[1] != nullptr;
}

Location2 pointOf(const mergePoint& record)
{
    return {record.x, record.y};
}

// The distance of a point along an edge from the edge's start (along the
// curve for arcs).
double positionAlong(const Line& edge, const Location2& point)
{
    return edge.distanceTo(STARTV, point);
}

int32_t edgeCountOf(const Line* edge)
{
    const polyLine* owner = edge != nullptr ? edge->getOwnerPolyLine() : nullptr;
    return owner != nullptr ? owner->numEdges() : 0;
}

bool sameSign(int16_t a, int16_t b)
{
    return (a >= 0) == (b >= 0);
}

} // namespace

bool mergePoint::cutLoop()
{
    Line* a = plin[0];
    Line* b = plin[1];
    polyLine* owner = a != nullptr ? a->getOwnerPolyLine() : nullptr;
    if (owner == nullptr || b == nullptr || a == b || b->getOwnerPolyLine() != owner) {
        return false;
    }
    const Location2 point = pointOf(*this);
    const double turn = a->getPointAt(STARTV, point).cross(b->getPointAt(STARTV, point));
    // Zero means the two edges run parallel at the point, so neither turns onto the other and
    // there is no loop to cut.
    if (turn == 0.0) {
        return false;
    }
    // The loop cut away leaves the point along the first edge's forward
    // part and comes back along the other's: it turns from the other edge
    // onto the first, counter-clockwise when that turn is to the left.
    Line* leaving = turn < 0.0 ? a : b;
    Line* arriving = leaving == a ? b : a;
    const int32_t count = owner->numEdges();
    // The edges are gathered first and deleted afterwards, so the walk by list index does not run
    // over slots it has itself emptied. The step count ends the walk after one round if the
    // arriving edge is not met.
    std::vector<Line*> cut;
    for (int32_t i = owner->nextIndex(leaving->getListIndex()), steps = 0;
         i >= 0 && i != arriving->getListIndex() && steps < count; i = owner->nextIndex(i), ++steps) {
        if (!owner->isEdgeSlotEmpty(i)) {
            cut.push_back(&owner->getLine(i));
        }
    }
    leaving->moveEndTo(ENDV, point);
    arriving->moveEndTo(STARTV, point);
    for (Line* edge : cut) {
        owner->deleteEdge(edge);
    }
    for (Line* edge : {leaving, arriving}) {
        if (edge->getLength() < 0.0001) {
            owner->deleteEdge(edge);
        }
    }
    owner->clearCache();
    owner->recalculate();
    return true;
}

bool edgeEndsMeet(const Line* a, int16_t ea, const Line* b, int16_t eb)
{
    // The same end code on the same edge is enough, and that includes code 2: two points inside
    // one edge pass here, and their positions are not compared.
    if (a == b && ea == eb) {
        return true;
    }
    if (ea == kInsideEdge || eb == kInsideEdge || a == nullptr || b == nullptr) {
        return false;
    }
    // The neighbours are asked from both sides: end 1 of a and end 0 of b meet only if b comes
    // after a and a comes before b.
    return a->next(ea) == b && b->next(eb) == a;
}

bool isSameCrossing(const mergePoint& a, const mergePoint& b)
{
    if (!sameSign(a.mark, b.mark)) {
        return false;
    }
    const bool pairwise = edgeEndsMeet(a.plin[0], a.end[0], b.plin[0], b.end[0]) &&
                          edgeEndsMeet(a.plin[1], a.end[1], b.plin[1], b.end[1]);
    // Crosswise covers a record that lists the same two outlines in the other order.
    const bool crosswise = edgeEndsMeet(a.plin[0], a.end[0], b.plin[1], b.end[1]) &&
                           edgeEndsMeet(a.plin[1], a.end[1], b.plin[0], b.end[0]);
    return pairwise || crosswise;
}

polyLineS* traceMergedOutline(polyLineS& templatePoly, std::size_t start, std::vector<mergePoint>& crossings,
                              bool flag, int16_t kind)
{
    if (start >= crossings.size() || !hasBothEdges(crossings[start])) {
        return nullptr;
    }
    // 1. The edge the walk leaves the start crossing along.
    int side = crossings[start].mark >= 0 ? 1 : 0;
    // flag and kind turn the side round once between them, not twice. With mark 1 a plain union
    // leaves along plin[1], and kind 1 or 2 leaves along plin[0]; with mark -1 it is the reverse.
    if (flag || kind != 0) {
        side = 1 - side;
    }
    Line* const startEdge = crossings[start].plin[side];
    Line* edge = startEdge;
    const double startPosition = positionAlong(*edge, pointOf(crossings[start]));
    double position = startPosition;

    // 2. The result, the step limit and the return history.
    polyLine* empty = templatePoly.cloneEmpty();
    auto* result = dynamic_cast<polyLineS*>(empty);
    if (result == nullptr) {
        delete empty;
        result = new polyLineS;
    }
    if (auto* kinded = dynamic_cast<polyLineS2*>(result)) {
        kinded->copyTypeFields(templatePoly);
    }
    // This bounds the edge ends passed in a row without a crossing, since steps goes back to 0 at
    // each crossing. Two squares give 4 + 4 + 2 = 10, and the walk fails at the 21st such end.
    const int32_t stepLimit = edgeCountOf(edge) + edgeCountOf(crossings[start].plin[1 - side]) + 2;
    int32_t steps = 0;
    std::vector<double> returns;
    const double tolerance = 0.1 * gRoundUnitsPerInch;
    bool firstStep = true;

    // A failed walk leaves the marks it has doubled as they are, so no later walk starts from
    // those crossings.
    auto fail = [&result]() -> polyLineS* {
        delete result;
        return nullptr;
    };

    for (;;) {
        // 3. The next crossing along this edge, else the edge's end.
        std::size_t found = crossings.size();
        double nearest = 0.0;
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            const mergePoint& record = crossings[i];
            // A magnitude above 1 covers crossings already passed as well as touching contacts (2
            // and -2) and records to be removed (100).
            if (std::abs(int(record.mark)) > 1 || (record.plin[0] != edge && record.plin[1] != edge)) {
                continue;
            }
            // The start crossing is skipped in the first step only. Later it has to be found,
            // because changing edges there is what brings the walk back to its start edge.
            if (firstStep && i == start) {
                continue;
            }
            const double d = positionAlong(*edge, pointOf(record));
            // A crossing at the current position itself does not count. Of several at the same
            // distance the last in the list wins.
            if (d > position && d <= kFarthestCrossing && (found == crossings.size() || d <= nearest)) {
                found = i;
                nearest = d;
            }
        }
        firstStep = false;
        Location2 target;
        Line* nextEdge = nullptr;
        // An edge entered at its start gets -1, not 0, so that a crossing at distance 0 on it
        // still lies ahead of the position.
        double nextPosition = -1.0;
        if (found != crossings.size()) {
            mergePoint& record = crossings[found];
            steps = 0;
            target = pointOf(record);
            nextEdge = record.plin[0] == edge ? record.plin[1] : record.plin[0];
            nextPosition = nextEdge != nullptr ? positionAlong(*nextEdge, target) : -1.0;
            record.mark = int16_t(record.mark * 2);
        } else {
            ++steps;
            if (steps > 2 * stepLimit) {
                return fail();
            }
            nextEdge = edge->next(ENDV);
            target = edge->getEndPoint(ENDV);
        }

        // 4. The piece of this edge from the current position to the target.
        auto* piece = static_cast<Line*>(edge->clone());
        piece->setListIndex(-1);
        piece->movePoint(STARTV, edge->pointAtDistance2(std::max(position, 0.0), STARTV), false);
        piece->movePoint(ENDV, target, false);
        if (edge->getOwnerPolyLine() != &templatePoly) {
            templatePoly.setRoofSurface(piece);
        }
        // Dropping a short piece can leave a small gap between its neighbours; mergeByCrossingWalk
        // runs joinEdgeGaps on the outlines afterwards.
        if (piece->getLength() > kShortestPiece) {
            result->appendEdge(piece);
        } else {
            delete piece;
        }
        if (nextEdge == nullptr) {
            return fail();
        }

        // 5. Back at the start edge: closed, or on round again.
        if (nextEdge == startEdge) {
            // The clamp lets a walk close that began at distance 0 and comes back over the
            // previous edge's end, where nextPosition is -1.
            if (std::fabs(startPosition - std::max(nextPosition, 0.0)) < tolerance) {
                const int32_t count = int32_t(result->getEdges().size());
                // Two edges enclose an area only if at least one of them is an arc.
                if (count >= 3 || (count == 2 && hasArcs(*result))) {
                    result->setClosed(true);
                    result->recalculate();
                    return result;
                }
                return fail();
            }
            // Coming back twice running to the same place means the walk is circling. Otherwise
            // ten returns are remembered and the eleventh that does not close fails.
            if ((!returns.empty() && std::fabs(returns.back() - nextPosition) < tolerance) ||
                returns.size() >= kReturnLimit) {
                return fail();
            }
            returns.push_back(nextPosition);
        }

        // 6. On along the next edge.
        edge = nextEdge;
        position = nextPosition;
    }
}

void traceMergedOutlines(polyLineS& templatePoly, std::vector<mergePoint>& crossings, bool flag, int16_t kind,
                         std::vector<polyLineS*>& outlines, std::vector<polyLineS*>& holes, bool walkOddLists)
{
    if (crossings.size() % 2 != 0) {
        reportInternalError(__FILE__, __LINE__, 314000891);
        if (!walkOddLists) {
            return;
        }
    }
    // The whole list is checked before the first walk, so a refused record leaves the marks and
    // both output lists untouched.
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        if (crossings[i].plin[0] == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mergeP[ii].plin[0] != NULL");
            return;
        }
        if (crossings[i].plin[1] == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mergeP[ii].plin[1] != NULL");
            return;
        }
    }
    std::vector<polyLineS*> positive;
    std::vector<polyLineS*> negative;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        if (std::abs(int(crossings[i].mark)) >= 2) {
            continue;
        }
        polyLineS* traced = traceMergedOutline(templatePoly, i, crossings, flag, kind);
        if (traced == nullptr) {
            continue;
        }
        const double area = traced->getArea();
        if (std::fabs(area) < kLeastOutlineArea) {
            delete traced;
        } else if (area > 0.0) {
            positive.push_back(traced);
        } else {
            negative.push_back(traced);
        }
    }
    // Largest first; equal areas keep the order in which they were traced.
    auto byMagnitude = [](const polyLineS* a, const polyLineS* b) {
        return std::fabs(a->getArea()) > std::fabs(b->getArea());
    };
    std::stable_sort(positive.begin(), positive.end(), byMagnitude);
    std::stable_sort(negative.begin(), negative.end(), byMagnitude);
    // The loops are added behind what the lists already hold; only those of this call are sorted.
    outlines.insert(outlines.end(), positive.begin(), positive.end());
    holes.insert(holes.end(), negative.begin(), negative.end());
}
