// Services on closed polylines that rooms, stairs and shadows call.
#include "cad/PolyLineServices.h"

#include <algorithm>
#include <cmath>

#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/room.h"

namespace {

// Used both as the length under which an edge counts as short and as the tolerance for crossing
// its neighbours' lines.
constexpr double kShortEdge = 0.0001;
constexpr double kFarAway = 32766.0;

// Lengths can be negative for reversed edges, hence the absolute value: 0.00005 and -0.00005 are
// both short, while -3 is not and needs a flag to count.
bool isMarkedOrShort(const Line& edge)
{
    return (edge.getLineFlags() & (Line::kLineFlag1 | Line::kLineFlag2)) != 0 || std::fabs(edge.getLength()) < kShortEdge;
}

} // namespace

void subtractOutlinesFromShadows(std::list<std::unique_ptr<polyLineS>>& shadows,
                                 const std::vector<const polyLineS*>& outlines, double unitScale, bool withHeights)
{
    // Areas grow with the square of the unit: a scale of 2 makes the limit 36 * 2 * 2 = 144.
    const double smallest = kSmallestCutShadow * unitScale * unitScale;
    for (const polyLineS* outline : outlines) {
        for (auto it = shadows.begin(); it != shadows.end();) {
            if (!(std::fabs((*it)->getArea()) > smallest)) {
                ++it;
                continue;
            }
            std::vector<polyLine*> results;
            // Operation 2 leaves the part of the shadow outside the outline, where clipToRoomAt
            // uses 1 for the common part. The results are raw pointers that this loop must either
            // put into the list or delete.
            mergePolyLines(it->get(), const_cast<polyLineS*>(outline), results, 2);
            // The merge has to be finished by now, as erasing destroys the shadow. The iterator
            // then stands on the next shadow and the pieces go in before it, so [A, B] becomes [P,
            // Q, B] with B next: this outline does not meet its own pieces again, but the next
            // outline does. A shadow wholly covered leaves no piece and vanishes.
            it = shadows.erase(it);
            for (polyLine* result : results) {
                auto* closed = dynamic_cast<polyLineS*>(result);
                if (closed == nullptr) {
                    delete result;
                    continue;
                }
                if (withHeights && dynamic_cast<polyLineS2*>(closed) == nullptr) {
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "ps2");
                }
                shadows.emplace(it, closed);
            }
        }
    }
}

void subtractRoomsFromShadow(std::unique_ptr<polyLineS> shadow, Document& document,
                             std::list<std::unique_ptr<polyLineS>>& shadows, int16_t mode)
{
    // Mode carries two things in 16 bits: 0x8002 means the first floor with kind 2, and plain 2
    // the foundation with the same kind.
    const bool upperFloor = (uint16_t(mode) & 0x8000u) != 0;
    plan* floor = upperFloor ? nullptr : document.getFloorPlan(0);
    if (floor == nullptr) {
        floor = document.getFloorPlan(1);
    }
    // Without a floor the list stays as it was, and the shadow handed in is destroyed with the
    // parameter.
    if (floor == nullptr) {
        return;
    }
    if (shadow != nullptr) {
        shadows.push_front(std::move(shadow));
    }
    // Must come before the rooms are fetched, so that the outlines below are those of the rebuilt
    // rooms.
    floor->rebuildRooms(1537);
    const int32_t kind = upperFloor ? int32_t(uint16_t(mode) & 0x7FFFu) : std::abs(int32_t(mode));
    SparsePtrArray<room*>& rooms = floor->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        const room* r = rooms.getAt(i);
        if (r == nullptr || r->isSkipped()) {
            continue;
        }
        double height = getRoomCeilingLevel(r, floor, 1);
        if (kind == 2) {
            height = getRoomFloorLevel(r, floor, true);
        } else if (kind == 3) {
            // Half way: a ceiling at 96 and a floor at 0 give 48.
            height = (height + getRoomFloorLevel(r, floor, true)) / 2.0;
        }
        std::vector<std::unique_ptr<polyLineS2>> outlines;
        r->buildOutline(height, outlines, 0x500);
        // The cutters only borrow; outlines owns the polylines and must outlive the call below.
        std::vector<const polyLineS*> cutters;
        for (const std::unique_ptr<polyLineS2>& outline : outlines) {
            outline->dropEdgeRecords();
            cutters.push_back(outline.get());
        }
        // The list is cut room after room, so each room works on what the rooms before it left.
        subtractOutlinesFromShadows(shadows, cutters, gRoundUnitsPerInch, true);
    }
}

// The caller must go on with the returned pointer alone: poly is deleted when a clipped piece
// takes its place and is otherwise returned untouched.
polyLineS* clipToRoomAt(polyLineS* poly, const room* r, const Location2& point, bool useDerived)
{
    if (poly == nullptr || r == nullptr) {
        return poly;
    }
    const double height = r->hasFloorAndCeiling() ? r->getFloorHeight() : 0.0;
    std::unique_ptr<room> derived = useDerived ? r->outlineWithoutRailings() : nullptr;
    if (derived != nullptr) {
        derived->computeOutline();
    }
    // When no room without railings can be had, the room itself serves. The derived room needs its
    // outline computed before buildOutline is called on it.
    const room& source = derived != nullptr ? *derived : *r;
    std::vector<std::unique_ptr<polyLineS2>> outlines;
    source.buildOutline(height, outlines, 4);
    polyLineS2* region = nullptr;
    for (const std::unique_ptr<polyLineS2>& outline : outlines) {
        if (outline->isInsideRegion(point)) {
            region = outline.get();
            break;
        }
    }
    if (region == nullptr) {
        return poly;
    }
    std::vector<polyLine*> results;
    mergePolyLines(poly, region, results, 1);
    polyLineS* clipped = nullptr;
    // The first closed piece that holds the point is kept; the others are deleted here because
    // nothing else owns them.
    for (polyLine* result : results) {
        auto* closed = dynamic_cast<polyLineS*>(result);
        if (clipped == nullptr && closed != nullptr && closed->isInsideRegion(point)) {
            clipped = closed;
        } else {
            delete result;
        }
    }
    if (clipped == nullptr) {
        return poly;
    }
    delete poly;
    return clipped;
}

double nearestOutlineEdge(const polyLine& poly, const Location2& point, Line*& nearEdge, Line*& edgeAtEnd,
                          double reach)
{
    double best = kFarAway;
    nearEdge = nullptr;
    edgeAtEnd = nullptr;
    for (Line* edge : poly.getEdges()) {
        const pvector& line = edge->getPvector();
        const Location2 foot = line.projectPoint(point);
        const double d = foot.distanceTo(point);
        int16_t nearEnd = 0;
        const double along = line.offsetBeyondNearestEnd(point, nearEnd);
        // The offset is negative inside the edge's span. With reach 2 on an edge 10 long, a foot
        // at 5 gives -5 and is well inside, a foot at 9 gives -1 and belongs to the end, and a
        // foot at 13 gives 3 and is ignored.
        if (along < -reach) {
            if (d < best) {
                best = d;
                nearEdge = edge;
            }
            continue;
        }
        // The last edge that qualifies sets edgeAtEnd, while best keeps the smallest distance of
        // both cases.
        if (std::fabs(along) < reach && d < reach) {
            best = std::min(best, d);
            edgeAtEnd = nearEnd == 1 ? edge->next(ENDV) : edge;
        }
    }
    return best;
}

int32_t collapseMarkedEdges(polyLine& poly)
{
    int32_t removed = 0;
    int32_t collapsed = 0;
    // A repair starts the walk again from the first edge, so the steps are capped: 4 edges allow
    // 16.
    const int32_t limit = 4 * std::max<int32_t>(poly.numEdges(), 1);
    int32_t steps = 0;
    for (int32_t i = 0; i < poly.numEdges() && steps < limit; ++i, ++steps) {
        Line& edge = poly.getLine(i);
        if (poly.isEdgeSlotEmpty(i) || !isMarkedOrShort(edge)) {
            continue;
        }
        const int32_t n = poly.numEdges();
        int32_t after = -1;
        // Finds the first edge after i that stays, going round the end, so that a whole run
        // collapses at once: with 5 edges and 3 and 4 marked, i = 3 gives after = 0.
        for (int32_t k = 1; k < n; ++k) {
            const int32_t j = (i + k) % n;
            if (!poly.isEdgeSlotEmpty(j) && !isMarkedOrShort(poly.getLine(j))) {
                after = j;
                break;
            }
        }
        if (after < 0) {
            return 1;
        }
        Line& before = poly.getLine(poly.prevIndex(i));
        Line& next = poly.getLine(after);
        bool parallel = false;
        const Location2 crossing = before.getPvector().intersect(next.getPvector(), parallel, kShortEdge);
        const Location2 middle = edge.getPvector().getMidPoint();
        // The crossing must lie nearer to the edge's middle than four edge lengths: an edge of 0.5
        // reaches up to 2. An edge of exactly no length cannot pass and stays as it is.
        if (!parallel && std::fabs(edge.getLength()) * 4.0 > crossing.distanceTo(middle)) {
            before.stretchEndTo(ENDV, crossing);
            next.stretchEndTo(STARTV, crossing);
            // The run's edges shrink to the crossing but keep their slots, so the indexes of this
            // walk stay valid.
            for (int32_t j = i; j != after; j = (j + 1) % n) {
                poly.getLine(j).setPvector(pvector(crossing, crossing));
            }
        } else if (edge.getLength() < -kShortEdge) {
            ++collapsed;
            if (collapsed <= 1) {
                int32_t index = i;
                poly.fixReversedEdges(index, false);
                // The one repair counts +1 and -1, so it leaves the balance at 0; each later
                // reversed edge adds 1. Setting i to -1 lets the loop go on at edge 0.
                --removed;
                i = -1;
                continue;
            }
        }
        // The search went round the end, so the edges that follow have been handled already.
        if (after <= i) {
            break;
        }
        i = after;
    }
    poly.clearCache();
    return removed + collapsed;
}

int32_t removeShortJogs(polyLine& poly, double distance)
{
    int32_t removed = 0;
    bool changed = true;
    // A polyline of three edges is left alone, since it could not lose one and still enclose an
    // area.
    while (changed && poly.numEdges() > 3) {
        changed = false;
        const int32_t n = poly.numEdges();
        for (int32_t i = 0; i < n; ++i) {
            if (poly.isEdgeSlotEmpty(i)) {
                continue;
            }
            const int32_t p = poly.prevIndex(i);
            const int32_t q = (i + 1) % n;
            if (p < 0 || poly.isEdgeSlotEmpty(p) || poly.isEdgeSlotEmpty(q) || p == q) {
                continue;
            }
            Line& edge = poly.getLine(i);
            Line& before = poly.getLine(p);
            Line& after = poly.getLine(q);
            if (edge.isArc() || before.isArc() || after.isArc()) {
                continue;
            }
            const double length = edge.getLength();
            // Both neighbours must be strictly longer: with distance 2, an edge of 1 between edges
            // of 5 and 8 may go, but between 1 and 8 it stays.
            if (!(length < distance) || !(before.getLength() > length) || !(after.getLength() > length)) {
                continue;
            }
            bool parallel = false;
            const Location2 crossing = before.getPvector().intersect(after.getPvector(), parallel, 1e-9);
            // A step between parallel edges has no crossing and so is kept.
            if (parallel || crossing.distanceTo(edge.getPvector().getMidPoint()) > distance) {
                continue;
            }
            before.stretchEndTo(ENDV, crossing);
            after.stretchEndTo(STARTV, crossing);
            // Deleting ends the life of the edge and shifts the indexes, so the scan breaks off
            // and starts again with a fresh count.
            poly.deleteEdge(&edge);
            ++removed;
            changed = true;
            break;
        }
    }
    if (removed > 0) {
        poly.clearCache();
    }
    return removed;
}
