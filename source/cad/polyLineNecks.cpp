// Narrow necks of closed polylines: two edges that face each other closer
// than a width are found, the facing stretches cut out, and the outline
// separated at the gaps (or a hole joined into its outline through them).
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/ArcConstruction.h"
#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "cad/polyLineValidate.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/polylineGaps.h"

namespace {

// Finds places where two edges face each other closer than a width, cuts the facing stretches out
// and reconnects what is left. findNeck picks a pair of edges and a kind number; cutAtNeck
// measures the overlap again in the way that kind calls for and reports the edge before each gap;
// the gap functions then split the polyline or join a hole into it. The free splitAtNecks repeats
// this over a list that grows as pieces come off, and the member of the same name sorts the result
// into outlines and holes. Polylines left empty are deleted on the way, even the one passed in.
constexpr const char* kPolyLineNecksSource = "POLYLINE";
constexpr size_t kMostPieces = 1000;
constexpr long long kTooManyPieces = 314003669;

double overlapLength(const pvector& overlap, bool disjoint)
{
    // Edges that do not overlap give a negative length, so a separation of 3 counts as -3 and
    // cannot exceed a minimum length of zero or more.
    return disjoint ? -overlap.getLength() : overlap.getLength();
}

void moveEnd(Line& edge, int16_t end, const Location2& point)
{
    if (edge.isArc()) {
        static_cast<cirArc&>(edge).movePoint(end, point, true);
    } else {
        edge.moveEndPoint(end, point);
    }
}

// The overlap's ends ordered along the edge from its start.
void orderAlong(const Line& edge, Location2& from, Location2& to)
{
    // cutAtNeck relies on this order: `from` ends the part kept before the gap and `to` starts the
    // part kept after it.
    if (edge.distanceTo(STARTV, to) < edge.distanceTo(STARTV, from)) {
        std::swap(from, to);
    }
}

// The point where the ray from the arc's centre through `through` meets
// `other` nearest that point; false when the ray misses it.
bool rayCrossing(const cirArc& arc, const Location2& through, const Line& other, Location2& crossing)
{
    const Location2 centre = arc.getCenter();
    const Line ray(pvector(centre, through));
    Location2 points[10];
    const int16_t found = cadObjectIntersection(ray, other, points, 10);
    const Vector2 outwards(centre, through);
    bool any = false;
    double best = 0.0;
    for (int16_t k = 0; k < found; ++k) {
        const Vector2 towards(centre, points[k]);
        int16_t end = STARTV;
        // Crossings on the far side of the centre and points that lie off `other` are dropped. A
        // crossing exactly at the centre has no direction, so it skips the first test.
        if ((towards.length > 0.0 && towards.dot(outwards) <= 0.0) || other.closestPoint(end, points[k]) > 1e-9) {
            continue;
        }
        const double distance = points[k].distanceTo(through);
        if (!any || distance < best) {
            crossing = points[k];
            best = distance;
            any = true;
        }
    }
    return any;
}

// nearEdgeOverlap when an arc takes part: the arc C of the smaller radius (an
// arc beside a line) is walked from where the two meet towards each of its
// ends until the radial gap to the other edge D reaches the width.
pvector arcOverlap(Line* a, pvector& out, Line* b, double width, int16_t& failed)
{
    // The walk needs an arc for its radii, so a straight edge always becomes `d`. Of two arcs the
    // smaller is walked, and with equal radii that is `a`.
    Line* c = a->isArc() && (!b->isArc() || a->getRadius() <= b->getRadius()) ? a : b;
    Line* d = c == a ? b : a;
    const auto& arc = static_cast<const cirArc&>(*c);
    Location2 points[10];
    const int16_t found = cadObjectIntersection(*c, *d, points, 10);
    Location2 start;
    if (found >= 2) {
        // With two crossings the walk starts midway between them; with one it starts at the
        // crossing itself.
        start = Location2((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
    } else if (found == 1) {
        start = points[0];
    } else {
        if (d->isArc() && static_cast<const cirArc&>(*d).getCenter().distanceTo(arc.getCenter()) < 1e-9 &&
            std::fabs(d->getRadius() - arc.getRadius()) <= width) {
            out = getOverlapChord(arc, *d);
        }
        return out;
    }
    pvector gap;
    int16_t missed = 0;
    const double atStart = radialGap(STARTV, gap, c, missed, d, c->distanceTo(STARTV, start));
    // The gap at the starting point must leave some room below the width, or there is nothing to
    // walk. `failed` still holds the 1 set by nearEdgeOverlap, so this return counts as no
    // overlap.
    if (missed != 0 || atStart > 0.9 * width) {
        return out;
    }
    if (found > 0 && !c->getPointAt(STARTV, points[0]).isSameDirection(d->getPointAt(STARTV, points[0]), 0.1)) {
        return out;
    }
    const double w = width;
    Location2 ends[2];
    for (const int16_t u : {STARTV, ENDV}) {
        const double toEnd = c->distanceTo(u, start);
        // The walk may not run past the end of either edge, so the shorter remaining stretch is
        // the limit.
        const double limit = std::min(toEnd, d->distanceTo(u, start));
        const auto gapAt = [&](double s, bool& ok) {
            int16_t miss = 0;
            // `s` counts from the starting point towards end `u`, while radialGap counts from the
            // end, hence `toEnd - s`.
            const double g = radialGap(u, gap, c, miss, d, toEnd - s);
            ok = miss == 0;
            return g;
        };
        bool ok = true;
        // The first two samples lie at a tenth of the radius and 10% short of that; the secant
        // steps below need two points to get a slope.
        double s = std::min(0.1 * arc.getRadius(), limit);
        double sPrev = 0.9 * s;
        double gPrev = gapAt(sPrev, ok);
        bool stopped = false;
        for (int step = 0; step < 24 && ok; ++step) {
            const double g = gapAt(s, ok);
            if (!ok) {
                break;
            }
            // The walk stops when the gap is within 5% of the width, or when it is still below the
            // width and less than one width remains to the limit. With a width of 10, any gap
            // between 9.5 and 10.5 will do.
            if (std::fabs(w - g) < 0.05 * w || (g < w && std::fabs(s - limit) < w)) {
                stopped = true;
                break;
            }
            double sNew = 0.0;
            // `m` is the distance walked per unit of gap. With samples s 9, gap 1 and s 10, gap 2,
            // `m` is 1, and for a width of 6 the next `s` is 10 + 1 * (6 - 2) = 14.
            const double m = std::fabs(gPrev - g) > 1e-6 ? (sPrev - s) / (gPrev - g) : 0.0;
            if (std::fabs(gPrev - g) > 1e-6 && m < 100.0) {
                if (m > 0.0) {
                    sNew = s + m * (w - g);
                } else if (g > w && m < 0.0) {
                    // The gap is over the width and shrinks further out, so the width is not
                    // reached by growing from here and the pair is given up.
                    ok = false;
                    break;
                } else {
                    sNew = s - m * (g + w);
                }
            } else if (g > w) {
                ok = false;
                break;
            } else {
                // The gap hardly changes between the samples, so the slope is useless; a step 20%
                // longer is tried instead.
                sNew = 1.2 * s;
            }
            sPrev = s;
            gPrev = g;
            s = std::min(sNew, limit);
        }
        if (!ok || !stopped) {
            return out;
        }
        ends[u] = c->pointAtDistance2(toEnd - s, u);
        if (c != a && !rayCrossing(arc, ends[u], *a, ends[u])) {
            return out;
        }
    }
    out = pvector(ends[STARTV], ends[ENDV]);
    // Only this point reports success; each earlier return leaves `failed` as the caller set it.
    failed = 0;
    return out;
}

} // namespace

// Measures from the point of `arc` that lies `distance` away from its end `which`, along the
// radius, to `other`. `failed` is set on failure but never cleared, so callers zero it first. The
// 0.0 returned then is not a gap of zero, and `failed` has to be tested before the result is used.
double radialGap(int16_t which, pvector& out, Line* arc, int16_t& failed, Line* other, double distance)
{
    out = pvector();
    const auto* circular = dynamic_cast<const cirArc*>(arc);
    if (circular == nullptr || other == nullptr) {
        failed = 1;
        return 0.0;
    }
    const Location2 point = arc->pointAtDistance2(distance, which);
    Location2 crossing;
    if (!rayCrossing(*circular, point, *other, crossing)) {
        failed = 1;
        return 0.0;
    }
    out = pvector(point, crossing);
    return out.getLength();
}

// `failed` is 1 until an overlap passes all the tests. `out` may hold an overlap that was
// rejected, for example one too far from `b`, so callers must test `failed` and not whether `out`
// is empty. Null edges and edges shorter than `width` are turned down at once.
pvector nearEdgeOverlap(Line* a, pvector& out, Line* b, double width, int16_t& failed)
{
    failed = 1;
    out = pvector();
    if (a == nullptr || b == nullptr || a->getLength() < width || b->getLength() < width) {
        return out;
    }
    if (a->isArc() || b->isArc()) {
        return arcOverlap(a, out, b, width, failed);
    }
    const Vector2 back = b->getDirectionVector(ENDV);
    if (!a->getDirection(STARTV).isSameDirection(back, 0.1)) {
        return out;
    }
    bool disjoint = false;
    out = getLineOverlap(*a, *b, disjoint);
    if (std::fabs(b->sideOf(out.getEndPoint(STARTV))) < width && std::fabs(b->sideOf(out.getEndPoint(ENDV))) < width &&
        !disjoint) {
        failed = 0;
    }
    return out;
}

int16_t findNeck(polyLine* a, polyLine* b, Line*& edgeA, Line*& edgeB, Location2* point, bool* more,
                 double minLength, double width, double angleTolerance, const Location2* exclude)
{
    edgeA = nullptr;
    edgeB = nullptr;
    if (point != nullptr) {
        *point = Location2();
    }
    if (more != nullptr) {
        *more = false;
    }
    // The answer is -1 for no neck, 0 for opposed straight edges, 1 for opposed arcs and 2 for a
    // pair measured by nearEdgeOverlap. cutAtNeck branches on the same numbers.
    int16_t answer = -1;
    if (a == nullptr || b == nullptr) {
        return answer;
    }
    const bool same = a == b;
    const std::vector<Line*> edgesA = a->getEdges();
    const std::vector<Line*> edgesB = b->getEdges();
    const auto count = int32_t(edgesA.size());
    for (int32_t i = 0; i < count; ++i) {
        Line* p = edgesA[size_t(i)];
        // Within one polyline, at least two edges must lie between the pair on both ways round, so
        // that neighbours at a corner do not count as a neck. With 6 edges, edge 0 is compared
        // with edge 3 only; with 5 or fewer there is no pair at all.
        for (int32_t j = same ? i + 3 : 0; j < int32_t(edgesB.size()); ++j) {
            if (same && count - (j - i) < 3) {
                continue;
            }
            Line* q = edgesB[size_t(j)];
            int16_t kind = -1;
            bool settled = false;
            pvector overlap;
            if (!p->isArc() && !q->isArc()) {
                const Vector2 dp = p->getDirection(STARTV);
                const Vector2 dq = q->getDirection(STARTV);
                if (dp.isParallelTo(dq, angleTolerance) && !dp.isSameDirection(dq, angleTolerance)) {
                    // An opposed parallel pair gets its final answer here; without this flag a
                    // rejected one would be tried again by nearEdgeOverlap with its coarser angle
                    // test.
                    settled = true;
                    bool disjoint = false;
                    overlap = getLineOverlap(*p, *q, disjoint);
                    if (std::fabs(q->sideOf(overlap.getEndPoint(STARTV))) < width &&
                        std::fabs(q->sideOf(overlap.getEndPoint(ENDV))) < width &&
                        overlapLength(overlap, disjoint) > minLength) {
                        kind = 0;
                    }
                }
            } else if (p->isArc() && q->isArc()) {
                const auto& arcP = static_cast<const cirArc&>(*p);
                const auto& arcQ = static_cast<const cirArc&>(*q);
                // The arcs must be nearly concentric and run in opposite senses, as the two sides
                // of a curved strip do. For a width of 4 the centres may be just under 4 apart,
                // and radii of 20 and 27 still pass.
                if (arcP.getCenter().distanceTo(arcQ.getCenter()) < width &&
                    std::fabs(arcP.getRadius() - arcQ.getRadius()) < 2.0 * width &&
                    arcP.isClockwise() != arcQ.isClockwise()) {
                    overlap = getOverlapChord(arcP, arcQ);
                    if (overlap.getLength() > minLength) {
                        kind = 1;
                    }
                }
            }
            if (kind < 0 && !settled) {
                int16_t failed = 1;
                nearEdgeOverlap(p, overlap, q, width, failed);
                if (failed == 0 && overlap.getLength() > minLength) {
                    kind = 2;
                }
            }
            if (kind < 0) {
                continue;
            }
            const Location2 middle = overlap.getMidPoint();
            if (exclude != nullptr && middle.distanceTo(*exclude) < 2.0 * std::max(minLength, width)) {
                break;
            }
            if (answer >= 0) {
                *more = true;
                // A second neck only sets `more`; the edges, the point and the kind returned
                // remain those of the first.
                return answer;
            }
            edgeA = p;
            edgeB = q;
            answer = kind;
            if (point != nullptr) {
                *point = middle;
            }
            // The search goes on after the first neck only for a caller that asks whether there is
            // another.
            if (more == nullptr) {
                return answer;
            }
        }
    }
    return answer;
}

// Fills `edges` with the edge that precedes each gap, or null where the slot before it is empty.
// An early return leaves the array untouched, so callers set both entries to null first.
void cutAtNeck(Line* edges[2], double width, int32_t kind, Line* a, Line* b)
{
    pvector overlaps[2];
    if (kind == 2) {
        int16_t failedA = 1;
        int16_t failedB = 1;
        nearEdgeOverlap(a, overlaps[0], b, width, failedA);
        nearEdgeOverlap(b, overlaps[1], a, width, failedB);
        if (failedA != 0 || failedB != 0) {
            getMessagingSystem().assertionFailed(kPolyLineNecksSource, __LINE__, -1, "ierr == 0 && ierr2 == 0");
        }
    } else if (kind == 0) {
        bool disjoint = false;
        // The overlap is taken once from each side, because each edge is cut at points of its own.
        overlaps[0] = getLineOverlap(*a, *b, disjoint);
        overlaps[1] = getLineOverlap(*b, *a, disjoint);
    } else if (kind == 1) {
        if (!a->isArc() || !b->isArc()) {
            return;
        }
        overlaps[0] = getOverlapChord(static_cast<const cirArc&>(*a), *b);
        overlaps[1] = getOverlapChord(static_cast<const cirArc&>(*b), *a);
    } else {
        return;
    }
    const double tolerance = 0.1 * gRoundUnitsPerInch;
    Line* cut[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        Line* edge = cut[k];
        polyLine* poly = edge->getOwnerPolyLine();
        Location2 from = overlaps[k].getEndPoint(STARTV);
        Location2 to = overlaps[k].getEndPoint(ENDV);
        orderAlong(*edge, from, to);
        // On an edge of length 100, an overlap from 30 to 70 keeps 0 to 30 and adds a clone for 70
        // to 100; one from 0 to 70 moves the start to 70; one from 0 to 100 deletes the edge.
        // Remainders no longer than the tolerance are not kept.
        const bool endsBeforeEnd = edge->distanceTo(STARTV, to) < edge->getLength() - tolerance;
        if (edge->distanceTo(STARTV, from) > tolerance) {
            edges[k] = edge;
            if (endsBeforeEnd) {
                // The clone is made before the edge is shortened, as it must still have the
                // original end point.
                if (auto* rest = dynamic_cast<Line*>(edge->clone())) {
                    poly->insertEdge(rest, edge->getListIndex() + 1);
                    moveEnd(*rest, STARTV, to);
                }
            }
            moveEnd(*edge, ENDV, from);
            continue;
        }
        const int32_t before = poly->prevIndex(edge->getListIndex());
        // The gap begins at the start of this edge, so the edge before it is the one to report. It
        // is looked up before the deletion below can shift the slots.
        edges[k] = poly->isEdgeSlotEmpty(before) ? nullptr : &poly->getLine(before);
        if (endsBeforeEnd) {
            moveEnd(*edge, STARTV, to);
        } else {
            poly->deleteEdge(edge);
        }
    }
}

void splitAtNecks(polyLine* p, std::vector<polyLine*>& out, double minLength, double width, bool alwaysJoinHoles)
{
    if (p == nullptr) {
        return;
    }
    const double tolerance = width > gRoundUnitsPerInch ? 0.05 : 0.0001;
    const double cleanLength = gRoundUnitsPerInch * 0.05;
    // Entries already in `out` belong to the caller and are not examined; the work starts at this
    // index.
    const size_t first = out.size();
    out.push_back(p);
    bool haveExclude = false;
    Location2 exclude;
    size_t steps = 0;
    // Removes an empty polyline from the list and deletes it. The pointer must not be used after a
    // true result.
    const auto dropIfEmpty = [&](polyLine* poly) {
        if (poly != nullptr && poly->getEdges().empty()) {
            out.erase(std::find(out.begin() + std::ptrdiff_t(first), out.end(), poly));
            delete poly;
            return true;
        }
        return false;
    };
    // The loop runs by index and reads the size afresh, since pieces split off are appended and
    // examined in their turn.
    for (size_t k = first; k < out.size();) {
        // Stops after 4000 steps or more than 1000 pieces, so that necks found over and over
        // cannot keep the loop going. The pieces made so far stay in the list.
        if (++steps > kMostPieces * 4 || out.size() - first > kMostPieces) {
            reportInternalError(kPolyLineNecksSource, __LINE__, kTooManyPieces);
            break;
        }
        polyLine* q = out[k];
        Line* edgeA = nullptr;
        Line* edgeB = nullptr;
        Location2 middle;
        bool changed = false;
        const int16_t kind = findNeck(q, q, edgeA, edgeB, &middle, nullptr, minLength, width, tolerance,
                                      haveExclude ? &exclude : nullptr);
        if (kind >= 0) {
            Line* gaps[2] = {nullptr, nullptr};
            cutAtNeck(gaps, width, kind, edgeA, edgeB);
            polyLine* piece = splitPolylineAtGaps(gaps[0], gaps[1]);
            if (piece != nullptr) {
                out.push_back(piece);
                piece->removeRedundantEdges(cleanLength, 0.0001, 0.0);
            }
            q->removeRedundantEdges(cleanLength, 0.0001, 0.0);
            dropIfEmpty(piece);
            if (dropIfEmpty(q)) {
                // The erase has moved the next polyline into slot `k`, so the index stays.
                continue;
            }
            changed = true;
        } else if (auto* outline = dynamic_cast<polyLineS*>(q); outline != nullptr && !outline->isContained()) {
            for (polyLineS* hole = outline->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
                bool second = false;
                const int16_t holeKind = findNeck(q, hole, edgeA, edgeB, &middle, &second, minLength, width,
                                                  tolerance, haveExclude ? &exclude : nullptr);
                // A single neck between outline and hole is passed over unless `alwaysJoinHoles`
                // is set; otherwise a second one must exist.
                if (holeKind < 0 || !(second || alwaysJoinHoles)) {
                    continue;
                }
                Line* gaps[2] = {nullptr, nullptr};
                cutAtNeck(gaps, width, holeKind, edgeA, edgeB);
                joinHoleThroughGaps(gaps[0], gaps[1]);
                q->removeRedundantEdges(cleanLength, 0.0001, 0.0);
                // The neck just used is left out of later searches, or the same place could be
                // found again when the polyline is re-examined. Only the latest such point is
                // remembered.
                exclude = middle;
                haveExclude = true;
                changed = !dropIfEmpty(q);
                break;
            }
        }
        // A polyline that changed is examined again.
        if (!changed) {
            ++k;
        }
    }
    for (size_t k = first; k < out.size(); ++k) {
        out[k]->closeGaps(false, width, false);
    }
}

// Treat this object as given up after the call: it may have been deleted, or it may be one of the
// polylines in `out`. A hole returns at once and adds nothing.
void polyLineS::splitAtNecks(std::vector<polyLine*>& out, double minLength, double width, bool alwaysJoinHoles)
{
    if (isContained()) {
        return;
    }
    std::vector<polyLine*> pieces;
    ::splitAtNecks(this, pieces, minLength, width, alwaysJoinHoles);
    std::vector<polyLineS*> outlines;
    std::vector<polyLineS*> negatives;
    for (polyLine* piece : pieces) {
        auto* closed = dynamic_cast<polyLineS*>(piece);
        if (closed == nullptr) {
            delete piece;
            continue;
        }
        // The edges have been cut and moved, so cached values are dropped before the sign of the
        // area decides between outline and hole.
        closed->clearCache();
        (closed->getSignedArea() > 0.0 ? outlines : negatives).push_back(closed);
    }
    for (polyLineS* negative : negatives) {
        for (polyLineS* outline : outlines) {
            // The first outline that both contains the loop and accepts it takes it; a refusal
            // lets the next outline try.
            if (outline->containsPolygon(*negative) > 0.0 && outline->addContained(negative, true)) {
                break;
            }
        }
    }
    for (polyLine* piece : pieces) {
        auto* closed = dynamic_cast<polyLineS*>(piece);
        // A loop taken in by an outline is not listed by itself, as it travels with that outline.
        if (closed == nullptr || closed->isContained()) {
            continue;
        }
        // A negative loop that found no outline fails this test and is deleted below.
        bool keep = closed->getSignedArea() > 0.0;
        if (keep) {
            closed->removeRedundantEdges(width, 0.0001, 0.0);
            closed->clearCache();
            const size_t edges = closed->getEdges().size();
            // Two edges enclose an area only if at least one is an arc; with straight edges it
            // takes three.
            keep = edges >= 3 || (edges == 2 && hasArcs(*closed));
            // The area is read again because removing edges up to `width` long can make a thin
            // piece collapse.
            keep = keep && closed->getSignedArea() > 0.0;
        }
        if (keep) {
            out.push_back(closed);
        } else {
            delete closed;
        }
    }
}

void polyLineS::splitListEntryAtNecks(std::vector<polyLine*>& list, int32_t index, double minLength, double width,
                                      bool alwaysJoinHoles)
{
    if (index < 0 || size_t(index) >= list.size()) {
        return;
    }
    auto* entry = dynamic_cast<polyLineS*>(list[size_t(index)]);
    if (entry == nullptr) {
        return;
    }
    std::vector<polyLine*> pieces;
    entry->splitAtNecks(pieces, minLength, width, alwaysJoinHoles);
    // `entry` may be deleted by now, so its slot is overwritten. With no pieces the slot becomes
    // null rather than being erased, which keeps the other indices valid, and readers of the list
    // must expect that.
    list[size_t(index)] = pieces.empty() ? nullptr : pieces.front();
    for (size_t i = 1; i < pieces.size(); ++i) {
        list.push_back(pieces[i]);
    }
}
