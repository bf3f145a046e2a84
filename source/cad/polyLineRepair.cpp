// Cleanup and repair of polylines after edits, offsets and imports: short
// and zero-length edges, collinear neighbours, spikes, gaps between
// consecutive edges and stale no-merge marks.
#include "cad/polyLineRepair.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineEdgeMove.h"
#include "cad/polyLineSegments.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace {

// Roof sections take some merges and collapses differently.
constexpr int16_t kRoofSectionType = 53;
// Two edges of a loop to be cut crossed at more than one point.
constexpr long long kSeveralCrossings = 314010005;

bool isPlainLine(const Line* edge)
{
    return edge != nullptr && typeid(*edge) == typeid(Line);
}

double lengthOf(const Line& edge)
{
    return std::fabs(edge.getLength());
}

// The edge's vector: its direction times its length.
Vector2 vectorOf(const Line& edge)
{
    const Vector2 d = edge.getDirection(STARTV);
    return Vector2(d.dx * edge.getLength(), d.dy * edge.getLength());
}

double dotOf(const Vector2& a, const Vector2& b)
{
    return a.dx * a.length * b.dx * b.length + a.dy * a.length * b.dy * b.length;
}

// The signed turn in degrees (counter-clockwise positive) from one direction
// to the next, in (-180, 180].
double turnDegrees(const Vector2& from, const Vector2& to)
{
    const double angle = std::atan2(from.dx * to.dy - from.dy * to.dx, from.dx * to.dx + from.dy * to.dy);
    return angle * 180.0 / M_PI;
}

// The crossing of the carriers of two edges nearest the reference point.
bool crossingNear(const Line& a, const Line& b, const Location2& reference, Location2& crossing)
{
    bool none = false;
    crossing = getNearestIntersection(a, b, reference, none, false);
    return !none;
}

// The crossing of the infinite lines of two straight edges, failing when
// their unit directions are parallel within the tolerance.
bool lineCrossingInPolyLineRepair(const Line& a, const Line& b, double tolerance, Location2& crossing)
{
    bool parallel = false;
    crossing = a.getPvector().intersect(b.getPvector(), parallel, tolerance);
    return !parallel;
}

void clearLineFlag1(Line& edge)
{
    edge.setLineFlags(uint8_t(edge.getLineFlags() & ~Line::kLineFlag1));
}

// The edges of a polyline without its empty slots.
int32_t countEdges(const polyLine& poly)
{
    int32_t count = 0;
    for (int32_t i = 0; i < poly.numEdges(); ++i) {
        count += poly.isEdgeSlotEmpty(i) ? 0 : 1;
    }
    return count;
}

// The slots of a polyline during a sweep from the first slot that takes out
// or puts in edges near the slot it walks. Renumbering every later edge at
// each change would make the sweep quadratic, so the list is kept in three
// runs: slots below `filled` hold edges numbered as renumbering at once would
// leave them, slots from `filled` to `unread` are empty (a gap), and the
// edges from `unread` on have not moved yet. The sweep fills the slots it
// looks at; once every edge has been read the gap is cut off the end and the
// list is whole again.
class SweptSlots {
public:
    explicit SweptSlots(std::vector<Line*>& slots) : mSlots(slots) {}

    // Fills the slots below `wanted` from the unmoved edges, as far as they go.
    void fillTo(size_t wanted)
    {
        while (mFilled < wanted && mUnread < mSlots.size()) {
            Line* edge = mSlots[mUnread];
            if (edge != nullptr) {
                if (mFilled != mUnread) {
                    mSlots[mFilled] = edge;
                    mSlots[mUnread] = nullptr;
                    edge->setListIndex(int32_t(mFilled));
                }
                ++mFilled;
            }
            ++mUnread;
        }
        if (mUnread == mSlots.size()) {
            mSlots.resize(mFilled);
            mUnread = mFilled;
        }
    }

    // Closes a slot that was just emptied: one among the filled slots, whose
    // later filled edges move down, or the last slot.
    void closeSlot(size_t slot)
    {
        if (slot < mFilled) {
            for (size_t k = slot; k + 1 < mFilled; ++k) {
                mSlots[k] = mSlots[k + 1];
                mSlots[k]->setListIndex(int32_t(k));
            }
            mSlots[mFilled - 1] = nullptr;
            --mFilled;
        } else if (slot + 1 == mSlots.size()) {
            mSlots.pop_back();
            mUnread = std::min(mUnread, mSlots.size());
        }
        fillTo(mFilled);
    }

    // Puts an edge in at a filled slot (or just after the filled ones); the
    // filled edges from there move up into the gap, which is widened first
    // when it is empty by moving the unmoved edges up by as many again.
    void openSlot(size_t slot, Line* edge)
    {
        if (mUnread == mFilled && mUnread < mSlots.size()) {
            const size_t rest = mSlots.size() - mUnread;
            const size_t widen = std::max<size_t>(rest, 16);
            mSlots.resize(mSlots.size() + widen, nullptr);
            std::move_backward(mSlots.begin() + long(mUnread), mSlots.begin() + long(mUnread + rest), mSlots.end());
            std::fill(mSlots.begin() + long(mUnread), mSlots.begin() + long(mUnread + widen), nullptr);
            mUnread += widen;
            for (size_t k = mUnread; k < mSlots.size(); ++k) {
                mSlots[k]->setListIndex(int32_t(k));
            }
        }
        if (mFilled == mSlots.size()) {
            mSlots.push_back(nullptr);
            mUnread = mSlots.size();
        }
        for (size_t k = mFilled; k > slot; --k) {
            mSlots[k] = mSlots[k - 1];
            mSlots[k]->setListIndex(int32_t(k));
        }
        mSlots[slot] = edge;
        edge->setListIndex(int32_t(slot));
        ++mFilled;
        if (mUnread < mFilled) {
            mUnread = mFilled;
        }
        fillTo(mFilled);
    }

    // The slot an edge has once the list is whole.
    size_t wholeSlot(size_t slot) const { return slot >= mUnread ? slot - (mUnread - mFilled) : slot; }

private:
    std::vector<Line*>& mSlots;
    size_t mFilled = 0;
    size_t mUnread = 0;
};

// Visits every joint in slot order: an edge and the edge before it. The
// visitor answers how many edges it put in before the edge, which the walk
// steps over. With swept slots the walk keeps its own slot and the one after
// it filled.
template <class Visit>
void forEachJoint(polyLine& poly, Visit visit, SweptSlots* slots = nullptr)
{
    for (int32_t i = 0;; ++i) {
        if (slots != nullptr) {
            slots->fillTo(size_t(i) + 2);
        }
        if (i >= poly.numEdges()) {
            break;
        }
        if (poly.isEdgeSlotEmpty(i)) {
            continue;
        }
        Line* edge = &poly.getLine(i);
        Line* before = edge->next(STARTV);
        if (before != nullptr && before != edge) {
            i += visit(*before, *edge, i);
        }
    }
}

// Looks for a pair of edges beside a new joint (a just before b) that cross
// as segments: up to three edges back from a against up to three forward
// from b. The edges between a crossing pair go and the pair meets at the
// crossing. 2 when a loop was cut, 1 otherwise.
int16_t cutLoopBesideJoint(polyLine& owner, Line* a, Line* b)
{
    Line* back = a;
    for (int i = 0; i < 3 && back != nullptr; ++i, back = back->next(STARTV)) {
        Line* forward = b;
        for (int j = 0; j < 3 && forward != nullptr; ++j, forward = forward->next(ENDV)) {
            if (back == a && forward == b) {
                continue;
            }
            if (forward->next(ENDV) == back || forward == back) {
                break;
            }
            double x = 0.0;
            double y = 0.0;
            if (!segmentIntersection(back->getStart(), back->getEndPoint(ENDV), forward->getStart(),
                                     forward->getEndPoint(ENDV), false, x, y)) {
                continue;
            }
            const Location2 crossing(x, y);
            if (!isPlainLine(back) || !isPlainLine(forward)) {
                return 1;
            }
            Line* first = back;
            Line* last = forward;
            if (crossing.distanceTo(first->getStart()) < 0.0001 && first->next(STARTV) != nullptr) {
                first = first->next(STARTV);
            }
            if (crossing.distanceTo(last->getEndPoint(ENDV)) < 0.0001 && last->next(ENDV) != nullptr) {
                last = last->next(ENDV);
            }
            if (first == last) {
                return 1;
            }
            std::vector<Line*> between;
            for (Line* e = first->next(ENDV); e != nullptr && e != last && e != first; e = e->next(ENDV)) {
                between.push_back(e);
            }
            for (Line* e : between) {
                owner.deleteEdge(e);
            }
            first->moveEndPoint(ENDV, crossing);
            last->moveEndPoint(STARTV, crossing);
            owner.clearCache();
            return 2;
        }
    }
    return 1;
}

} // namespace

// --- Neighbour repairs ------------------------------------------------------------------

Line* mergeEdges(Line* p, Line*& q)
{
    if (p == nullptr || q == nullptr) {
        return nullptr;
    }
    if (p == q) {
        return p;
    }
    polyLine* owner = p->getOwnerPolyLine();
    if (owner == nullptr || owner != q->getOwnerPolyLine()) {
        return p;
    }
    const bool direct = p->next(ENDV) == q;
    Line* between = direct ? nullptr : p->next(ENDV);
    if (!direct && (between == nullptr || between->next(ENDV) != q)) {
        return p;
    }
    bool keepEarlier = true;
    if (!direct && owner->which() == kRoofSectionType && dotOf(vectorOf(*p), vectorOf(*q)) > 0.0) {
        keepEarlier = !(p->sideOf(q->getStart()) < 0.0);
    } else {
        keepEarlier = !(lengthOf(*q) > lengthOf(*p));
    }
    Line* keep = keepEarlier ? p : q;
    Line* other = keepEarlier ? q : p;
    const int16_t movedEnd = keepEarlier ? ENDV : STARTV;
    const int16_t touchEnd = keepEarlier ? STARTV : ENDV;
    // The neighbour beyond the edge that goes.
    Line* neighbour = other->next(movedEnd);
    if (neighbour == keep || neighbour == other || neighbour == between) {
        neighbour = nullptr;
    }
    keep->moveEndPoint(movedEnd, other->getEndPoint(movedEnd));
    owner->deleteEdge(other);
    q = nullptr;
    if (neighbour != nullptr) {
        // With an edge between, that edge still separates keep from the
        // neighbour: the joint is made across it.
        const Location2 touch = neighbour->getEndPoint(touchEnd);
        Location2 crossing;
        if (crossingNear(*keep, *neighbour, touch, crossing)) {
            keep->moveEndPoint(movedEnd, crossing);
            neighbour->moveEndPoint(touchEnd, crossing);
        } else {
            if (keepEarlier) {
                keep->setFromPoints(keep->getStart(), touch);
            } else {
                keep->setFromPoints(touch, keep->getEndPoint(ENDV));
            }
            keep->normalizeCenter();
        }
    }
    owner->clearCache();
    return keep;
}

int16_t removeSpike(Line* edge, double tolerance)
{
    if (edge == nullptr) {
        return 0;
    }
    polyLine* owner = edge->getOwnerPolyLine();
    if (owner == nullptr || !(owner->which() == 36 || owner->isNotContained()) || !owner->isClosed()) {
        return 0;
    }
    Line* nextEdge = edge->next(ENDV);
    if (!isPlainLine(edge) || !isPlainLine(nextEdge)) {
        return 0;
    }
    const Vector2 de = edge->getDirection(STARTV);
    // A tiny edge at the tip of the spike is stepped over and goes with it.
    Line* tip = nullptr;
    if (!de.isParallelTo(nextEdge->getDirection(STARTV), tolerance)) {
        if (!(lengthOf(*nextEdge) < 0.00001)) {
            return 0;
        }
        tip = nextEdge;
        nextEdge = nextEdge->next(ENDV);
        if (!isPlainLine(nextEdge) || nextEdge == edge) {
            return 0;
        }
    }
    const Vector2 dn = nextEdge->getDirection(STARTV);
    if (!de.isParallelTo(dn, tolerance) || de.isSameDirection(dn, tolerance)) {
        return 0;
    }
    const double le = lengthOf(*edge);
    const double ln = lengthOf(*nextEdge);
    // The shorter side goes; the longer is cut back to the edge beyond it.
    const bool dropFirst = ln > le + 0.0001;
    if (!dropFirst && !(le > ln + 0.0001)) {
        return 0;
    }
    Line* gone = dropFirst ? edge : nextEdge;
    Line* survivor = dropFirst ? nextEdge : edge;
    const int16_t side = dropFirst ? STARTV : ENDV;
    Line* beyond = gone->next(side);
    if (!isPlainLine(beyond) || beyond == survivor || beyond == tip) {
        return 0;
    }
    const bool furtherFold = dotOf(vectorOf(*beyond), vectorOf(*gone)) < 0.0;
    owner->deleteEdge(gone);
    if (tip != nullptr) {
        owner->deleteEdge(tip);
    }
    survivor->moveEndTo(side, beyond->getEndPoint(side == STARTV ? ENDV : STARTV));
    Line* first = dropFirst ? beyond : survivor;
    Line* second = dropFirst ? survivor : beyond;
    clearLineFlag1(*survivor);
    owner->clearCache();
    Location2 crossing;
    if (!lineCrossingInPolyLineRepair(*first, *second, 0.01, crossing)) {
        return 1;
    }
    first->moveEndPoint(ENDV, crossing);
    second->moveEndPoint(STARTV, crossing);
    if (furtherFold && countEdges(*owner) >= 7) {
        return cutLoopBesideJoint(*owner, first, second);
    }
    return 1;
}

// --- Whole-polyline cleanup -------------------------------------------------------------

bool polyLine::removeShortEdges(double minLength, double shortLength, double reflexLength, bool allowEmpty)
{
    bool changed = false;
    // Zero-length edges anywhere, short ones at the ends of an open polyline.
    for (int32_t i = 0; i < numEdges();) {
        if (isEdgeSlotEmpty(i)) {
            ++i;
            continue;
        }
        Line* edge = &getLine(i);
        const double length = lengthOf(*edge);
        const bool endEdge = isOpen() && (edge == getFirstLine() || edge == getLastLine());
        const bool candidate = !edge->isMarkedEdge() && (length == 0.0 || (length < minLength && endEdge));
        if (candidate && (countEdges(*this) > 1 || allowEmpty)) {
            deleteEdge(edge);
            changed = true;
            continue;
        }
        ++i;
    }

    if (shortLength < 1e-6) {
        shortLength = minLength;
    }
    if (reflexLength > 1e-6 && !(isClosed() && getSignedArea() >= 0.001)) {
        reflexLength = 0.0;
    }
    int spikeTries = 0;
    for (int32_t f = 0; f < numEdges();) {
        if (isEdgeSlotEmpty(f)) {
            ++f;
            continue;
        }
        Line* edge = &getLine(f);
        const double length = lengthOf(*edge);
        int32_t count = countEdges(*this);
        const bool isShort = length < shortLength && !edge->isMarkedEdge() && (count > 1 || allowEmpty);
        if (!isShort && !(length < reflexLength)) {
            ++f;
            continue;
        }
        if (isClosed() && count == 2 && isPlainLine(edge) && isPlainLine(edge->next(ENDV))) {
            // Two lines between the same two points: one of them is enough.
            deleteEdge(edge->next(ENDV));
            changed = true;
            count = 1;
        }
        if (count == 1) {
            if (allowEmpty) {
                deleteEdge(edge);
                changed = true;
            }
            if (changed) {
                clearCache();
            }
            return changed;
        }
        if (isClosed() && count == 2) {
            break;
        }
        Line* before = edge->next(STARTV);
        Line* after = edge->next(ENDV);
        if (before == nullptr || after == nullptr || before == edge || after == edge) {
            ++f;
            continue;
        }
        Location2 crossing;
        if (crossingNear(*before, *after, after->getStart(), crossing)) {
            if (length > minLength) {
                const Vector2 back = before->getDirection(ENDV);
                const bool foldsBack = back.dot(after->getDirection(STARTV)) > 0.501;
                const double turn = turnDegrees(before->getDirection(STARTV), edge->getDirection(STARTV)) +
                                    turnDegrees(edge->getDirection(STARTV), after->getDirection(STARTV));
                if (!((isShort && !foldsBack) || (length < reflexLength && turn > 180.001))) {
                    ++f;
                    continue;
                }
            }
            const double beyondBefore = -before->distanceTo(ENDV, crossing);
            const double beforeAfter = -after->distanceTo(STARTV, crossing);
            const double most = std::max(length, shortLength);
            if (length > 0.0 && (beyondBefore > most || beforeAfter > most)) {
                ++f;
                continue;
            }
            if (which() == kRoofSectionType &&
                (length > 0.4 * lengthOf(*before) || length > 0.4 * lengthOf(*after))) {
                ++f;
                continue;
            }
            if (collapseEdge(edge, minLength, false)) {
                changed = true;
                continue;
            }
            ++f;
            continue;
        }
        // Parallel neighbours.
        if (isShort && before->getEndPoint(ENDV).distanceTo(after->getStart()) <= 1e-7) {
            deleteEdge(edge);
            changed = true;
            continue;
        }
        if (isPlainLine(before) && isPlainLine(after) && isShort && length <= minLength) {
            if (isClosed() && spikeTries < 3) {
                ++spikeTries;
                if (removeSpike(before, 0.0001) != 0) {
                    changed = true;
                    f = 0;
                    continue;
                }
            }
            Line* later = after;
            mergeEdges(before, later);
            deleteEdge(edge);
            changed = true;
            f = std::max(0, f - 1);
            continue;
        }
        ++f;
    }
    if (changed) {
        clearCache();
    }
    return changed;
}

bool polyLine::collapseEdge(Line* edge, double minLength, bool alsoShortNeighbours)
{
    if (edge == nullptr || edge->getOwnerPolyLine() != this || countEdges(*this) < 3) {
        return false;
    }
    Line* before = edge->next(STARTV);
    Line* after = edge->next(ENDV);
    if (before == nullptr || after == nullptr) {
        return false;
    }
    Line* droppedBefore = nullptr;
    Line* droppedAfter = nullptr;
    if (alsoShortNeighbours) {
        if (lengthOf(*before) < minLength) {
            droppedBefore = before;
            before = before->next(STARTV);
            if (before == nullptr) {
                return false;
            }
        }
        if (lengthOf(*after) < minLength) {
            droppedAfter = after;
            after = after->next(ENDV);
            if (after == nullptr) {
                return false;
            }
        }
    }
    if (before == after || before == edge || after == edge || before == droppedAfter || after == droppedBefore) {
        return false;
    }
    Location2 crossing;
    if (!crossingNear(*before, *after, after->getStart(), crossing)) {
        return false;
    }
    if (before->distanceTo(STARTV, crossing) < minLength || after->distanceTo(ENDV, crossing) < minLength) {
        return false;
    }
    before->moveEndPoint(ENDV, crossing);
    after->moveEndPoint(STARTV, crossing);
    deleteEdge(edge);
    if (droppedBefore != nullptr) {
        deleteEdge(droppedBefore);
    }
    if (droppedAfter != nullptr) {
        deleteEdge(droppedAfter);
    }
    clearCache();
    return true;
}

bool polyLine::removeRedundantEdges(double minLength, double tolerance, double shortLength)
{
    bool changed = false;
    bool again = true;
    for (int pass = 0; again && pass < 10; ++pass) {
        again = false;
        bool restart = false;
        bool shortSeen = false;
        // A merge takes out the edge at the walk's slot or the one before it;
        // the walk keeps its own slot and the one after it filled, and the
        // list is made whole whenever anything beyond these is looked at. A
        // list that starts with empty slots is renumbered at once, since its
        // first merge closes them all.
        const bool hold = std::find(mEdges.begin(), mEdges.end(), nullptr) == mEdges.end();
        SweptSlots slots(mEdges);
        bool merged = false;
        const auto fillTo = [&](size_t wanted) {
            if (hold) {
                slots.fillTo(wanted);
            }
        };
        mHoldSlots = hold;
        for (int32_t i = 0;; ++i) {
            fillTo(size_t(i) + 2);
            if (i >= numEdges()) {
                break;
            }
            if (isEdgeSlotEmpty(i)) {
                continue;
            }
            Line* p = &getLine(i);
            Line* q = p->next(STARTV);
            if (q == nullptr) {
                continue;
            }
            if (q == p) {
                break;
            }
            if (typeid(*p) == typeid(*q)) {
                const bool lines = !p->isArc() && !q->isArc();
                bool along = false;
                if (lines) {
                    along = p->getDirection(STARTV).isParallelTo(q->getDirection(STARTV), tolerance);
                } else if (p->isArc() && q->isArc()) {
                    along = static_cast<const cirArc*>(p)->getCenter().distanceTo(
                                static_cast<const cirArc*>(q)->getCenter()) < 0.01;
                }
                if (along) {
                    bool merge = false;
                    if (p->getDirection(STARTV).isSameDirection(q->getDirection(ENDV), tolerance)) {
                        // p runs back over q.
                        again = true;
                        if (lines && isClosed()) {
                            // A spike may take out edges anywhere: the list
                            // is made whole before and renumbered after.
                            fillTo(mEdges.size());
                            mHoldSlots = false;
                            if (removeSpike(q, tolerance) != 0) {
                                changed = true;
                                restart = true;
                                break;
                            }
                            mHoldSlots = hold;
                        }
                        merge = true;
                    } else if (lines && q->canMergeWith(*p)) {
                        merge = true;
                    }
                    if (merge) {
                        const size_t pSlot = size_t(i);
                        const size_t qSlot = size_t(q->getListIndex());
                        Line* later = p;
                        Line* kept = mergeEdges(q, later);
                        if (kept != nullptr && later == nullptr) {
                            if (hold) {
                                slots.closeSlot(kept == q ? pSlot : qSlot);
                            }
                            merged = true;
                            clearLineFlag1(*kept);
                            changed = true;
                            i = int32_t(hold ? slots.wholeSlot(size_t(kept->getListIndex())) : size_t(kept->getListIndex()));
                            continue;
                        }
                    }
                }
            }
            if (lengthOf(*p) < minLength && !p->isMarkedEdge()) {
                shortSeen = true;
            }
        }
        fillTo(mEdges.size());
        mHoldSlots = false;
        if (merged) {
            squeezeSlots();
        }
        if (restart) {
            again = true;
            continue;
        }
        if (shortSeen) {
            again = true;
            if (removeShortEdges(minLength, shortLength, 3.0 * minLength, true)) {
                changed = true;
            }
        }
    }
    return changed;
}

int16_t polyLine::closeGaps(bool, double tolerance, bool markInserted)
{
    tolerance = std::max(tolerance, 1e-8);
    bool handled = false;
    // Edges put in go into a gap that moves along with the walk rather than
    // renumbering every later edge each time. A list that starts with empty
    // slots is renumbered at once, since its first insertion closes them all.
    const bool hold = std::find(mEdges.begin(), mEdges.end(), nullptr) == mEdges.end();
    SweptSlots slots(mEdges);
    bool inserted = false;
    forEachJoint(*this, [&](Line& before, Line& edge, int32_t index) {
        const Location2 from = before.getEndPoint(ENDV);
        const Location2 to = edge.getStart();
        const double gap = from.distanceTo(to);
        if (!(gap > gRoundUnitsPerInch * tolerance)) {
            return 0;
        }
        handled = true;
        const Location2 middle((from.x + to.x) / 2.0, (from.y + to.y) / 2.0);
        Location2 crossing;
        if (crossingNear(before, edge, middle, crossing)) {
            const bool beforeGrows = (lengthOf(before) > gap / 0.7 && before.distanceTo(STARTV, crossing) > 0.0) ||
                                     (before.getFlags() & kTurnMarker) != 0;
            const bool edgeGrows = (lengthOf(edge) > gap / 0.7 && edge.distanceTo(ENDV, crossing) > 0.0) ||
                                   (edge.getFlags() & kTurnMarker) != 0;
            const bool near = crossing.distanceTo(middle) <= 2.0 * gap && beforeGrows && edgeGrows;
            const bool atAnEnd = std::fabs(before.distanceAlong(ENDV, crossing)) <= 0.1 * tolerance ||
                                 std::fabs(edge.distanceAlong(STARTV, crossing)) <= 0.1 * tolerance;
            if (near || atAnEnd) {
                // An arc's end slides round its own circle to the crossing.
                moveEdgePoint(before, ENDV, crossing, true);
                moveEdgePoint(edge, STARTV, crossing, true);
                return 0;
            }
        }
        Line* link = new Line(before);
        link->setFromPoints(from, to);
        if (markInserted) {
            link->setFlags(uint8_t(link->getFlags() | kTurnMarker));
        }
        if (hold) {
            clearCache();
            link->setOwnerPolyLine(this);
            link->assignLayerId(getEffectiveLayerId());
            slots.openSlot(size_t(index), link);
            inserted = true;
        } else {
            insertEdge(link, index);
        }
        return 1;
    }, hold ? &slots : nullptr);
    if (inserted) {
        squeezeSlots();
    }
    if (handled) {
        clearCache();
    }
    return handled ? 1 : 0;
}

void polyLine::clearStaleNoMerge()
{
    for (Line* edge : getEdges()) {
        if ((edge->getLineFlags() & Line::kNoMerge) == 0) {
            continue;
        }
        bool keep = false;
        for (int16_t end : {STARTV, ENDV}) {
            Line* neighbour = edge->next(end);
            if (neighbour == nullptr || neighbour == edge) {
                continue;
            }
            if (edge->isSameDirectionAs(*neighbour, 0.0001) || neighbour->isMarkedEdge()) {
                keep = true;
            } else if (lengthOf(*neighbour) < 1.1920929e-7) {
                Line* beyond = neighbour->next(end);
                keep = beyond != nullptr && beyond != edge && edge->isSameDirectionAs(*beyond, 0.0001);
            }
            if (keep) {
                break;
            }
        }
        if (!keep) {
            edge->setLineFlags(uint8_t(edge->getLineFlags() & ~Line::kNoMerge));
        }
    }
}

int16_t polyLine::absorbShortNeighbour(Line* edge, int16_t which, double tolerance)
{
    polyLine* owner = edge != nullptr ? edge->getOwnerPolyLine() : nullptr;
    if (owner == nullptr) {
        return 0;
    }
    Line* neighbour = edge->next(which);
    if (neighbour == nullptr || neighbour == edge || lengthOf(*neighbour) > lengthOf(*edge) ||
        neighbour->isMarkedEdge()) {
        return 0;
    }
    Line* beyond = neighbour->next(which);
    if (beyond == nullptr || beyond == edge || beyond == neighbour) {
        return 0;
    }
    Location2 crossing;
    if (!lineCrossingInPolyLineRepair(*edge, *beyond, 0.01, crossing)) {
        return 0;
    }
    const int16_t touching = which == ENDV ? STARTV : ENDV;
    if (std::fabs(beyond->distanceAlong(touching, crossing)) > tolerance) {
        return 0;
    }
    owner->deleteEdge(neighbour);
    edge->moveEndPoint(which, crossing);
    beyond->moveEndPoint(touching, crossing);
    if (lengthOf(*beyond) == 0.0) {
        owner->deleteEdge(beyond);
    }
    if (lengthOf(*edge) == 0.0) {
        owner->deleteEdge(edge);
        return 2;
    }
    return 1;
}

bool polyLine::absorbShortNeighbours(double tolerance)
{
    bool changed = false;
    for (int32_t i = 0; i < numEdges();) {
        if (isEdgeSlotEmpty(i)) {
            ++i;
            continue;
        }
        Line* edge = &getLine(i);
        int16_t step = absorbShortNeighbour(edge, STARTV, tolerance);
        if (step == 0 || step == 1) {
            changed = changed || step == 1;
            const int16_t after = absorbShortNeighbour(edge, ENDV, tolerance);
            changed = changed || after != 0;
            step = after == 2 ? 2 : 1;
        } else {
            changed = true;
        }
        if (step == 2) {
            // The edge went: the slot holds the next one now.
            i = std::min(i, numEdges());
            continue;
        }
        i = edge->getListIndex() + 1;
    }
    if (changed) {
        clearCache();
    }
    return changed;
}

bool polyLine::removeKnotEdge()
{
    if (countEdges(*this) < 4) {
        return false;
    }
    Line* knot = nullptr;
    double shortest = 32766.0;
    for (Line* edge : getEdges()) {
        if (lengthOf(*edge) < shortest) {
            shortest = lengthOf(*edge);
            knot = edge;
        }
    }
    Line* before = knot != nullptr ? knot->next(STARTV) : nullptr;
    Line* after = knot != nullptr ? knot->next(ENDV) : nullptr;
    if (before == nullptr || after == nullptr || !(shortest < 0.1 * lengthOf(*before)) ||
        !(shortest < 0.1 * lengthOf(*after))) {
        return false;
    }
    Location2 crossing;
    if (!lineCrossingInPolyLineRepair(*before, *after, 0.01, crossing) || before->distanceAlong(ENDV, crossing) < 0.0 ||
        after->distanceAlong(STARTV, crossing) < 0.0) {
        return false;
    }
    before->moveEndPoint(ENDV, crossing);
    after->moveEndPoint(STARTV, crossing);
    deleteEdge(knot);
    clearCache();
    return true;
}

void polyLine::closeGapsWithLines()
{
    forEachJoint(*this, [&](Line& before, Line& edge, int32_t index) {
        const Location2 from = before.getEndPoint(ENDV);
        const Location2 to = edge.getStart();
        if (from.isClose(to, 536870912.0)) {
            return 0;
        }
        auto* bridge = new Line(pvector(from, to));
        insertEdge(bridge, index);
        setRoofSurface(bridge);
        return 1;
    });
}

void polyLine::cutCrossingLoops()
{
    clearCache();
    if (countEdges(*this) < 3) {
        return;
    }
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        for (int32_t a = i + 2; a < numEdges(); ++a) {
            if (isEdgeSlotEmpty(a) || isEdgeSlotEmpty(i) || (isClosed() && i == 0 && a == numEdges() - 1)) {
                continue;
            }
            Line* first = &getLine(i);
            Line* second = &getLine(a);
            std::vector<EdgeCrossing> crossings;
            findEdgeCrossings(first, second, crossings);
            if (crossings.empty()) {
                continue;
            }
            if (crossings.size() > 1) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kSeveralCrossings);
            }
            const Location2 crossing = crossings.front().point;
            first->moveEndPoint(ENDV, crossing);
            second->moveEndPoint(STARTV, crossing);
            std::vector<Line*> between;
            for (int32_t k = i + 1; k < a; ++k) {
                if (!isEdgeSlotEmpty(k)) {
                    between.push_back(&getLine(k));
                }
            }
            for (Line* edge : between) {
                deleteEdge(edge);
            }
            // Go on with the edges after the new neighbour.
            i = first->getListIndex();
            a = i + 1;
        }
    }
}

int32_t polyLine::update(int32_t flags)
{
    clearStaleNoMerge();
    removeShortEdges(2.220446049250313e-12, 0.0, 0.0, false);
    closeGaps(true, gRoundUnitsPerInch, false);
    recalculate();
    BoxInterface::update(flags);
    return 0;
}

// --- Thin spikes ----------------------------------------------------------------------------

namespace {

// A plain line in place of a curved edge that is to become straight.
void straighten(polyLine& poly, Line*& edge)
{
    if (edge->isArc()) {
        Line* straight = new Line(static_cast<const Line&>(*edge));
        poly.replaceEdge(straight, edge);
        delete edge;
        edge = straight;
    }
}

// Collapses the spike between a (before) and b (after): the shorter side
// goes, its neighbour taking its place, until the two sides cross; they then
// meet there. False when fewer than 3 edges are left.
bool collapseSpike(polyLine& poly, Line* a, Line* b, Location2* tips, int16_t& tipCount, Line*& kept)
{
    kept = a;
    for (int32_t guard = poly.numEdges(); guard >= 0; --guard) {
        const bool dropA = lengthOf(*b) > lengthOf(*a);
        Line* shorter = dropA ? a : b;
        Line* longer = dropA ? b : a;
        Line* replacement = shorter->next(dropA ? STARTV : ENDV);
        if (lengthOf(*longer) > 10.0 * gRoundUnitsPerInch && tipCount < 10 && tips != nullptr) {
            tips[tipCount++] = shorter->getPvector().getMidPoint();
        }
        poly.deleteEdge(shorter);
        if (countEdges(poly) < 3 || replacement == nullptr || replacement == shorter || replacement == longer) {
            return countEdges(poly) >= 3;
        }
        (dropA ? a : b) = replacement;
        kept = a;
        const Location2 middle((a->getEndPoint(ENDV).x + b->getStart().x) / 2.0,
                               (a->getEndPoint(ENDV).y + b->getStart().y) / 2.0);
        Location2 crossing;
        if (!crossingNear(*a, *b, middle, crossing)) {
            a->moveEndPoint(ENDV, b->getStart());
            continue;
        }
        if (b->distanceAlong(ENDV, crossing) <= 0.0) {
            straighten(poly, b);
            b->setFromPoints(crossing, b->getEndPoint(ENDV));
        } else if (a->distanceAlong(STARTV, crossing) <= 0.0) {
            straighten(poly, a);
            a->setFromPoints(a->getStart(), crossing);
        }
        a->moveEndPoint(ENDV, crossing);
        b->moveEndPoint(STARTV, crossing);
        kept = a;
        // A side cut back to its start is gone: its neighbours already meet.
        for (Line* side : {a, b}) {
            if (lengthOf(*side) < 1e-9 && countEdges(poly) > 3) {
                kept = side == a ? b : a;
                poly.deleteEdge(side);
            }
        }
        return countEdges(poly) >= 3;
    }
    return countEdges(poly) >= 3;
}

} // namespace

int16_t polyLine::removeThinSpikes(double width, Location2* tips, int16_t flags)
{
    if (!isClosed()) {
        reportInternalError(__FILE__, __LINE__, 314003112);
    }
    int16_t tipCount = 0;
    bool collapsed = false;
    bool removed = true;
    for (int pass = 0; removed && pass < 1000; ++pass) {
        removed = false;
        if (countEdges(*this) < 4) {
            break;
        }
        for (int32_t i = 0; i < numEdges(); ++i) {
            if (isEdgeSlotEmpty(i) || countEdges(*this) < 4) {
                continue;
            }
            Line* d = &getLine(i);
            Line* e = d->next(STARTV);
            Line* q = e != nullptr ? e->next(STARTV) : nullptr;
            if (e == nullptr || q == nullptr || e == d || q == d || q == e) {
                continue;
            }
            double t = 0.01;
            const double m = std::min(lengthOf(*q), lengthOf(*d));
            if (isPlainLine(d) && m > 0.0) {
                t = std::min(0.1, width / (2.0 * m));
            }
            double v = HUGE_VAL;
            if (dotOf(vectorOf(*e), vectorOf(*q)) > 0.0 && lengthOf(*e) < lengthOf(*d)) {
                v = d->sideOf(q->getEndPoint(ENDV));
            } else if (dotOf(vectorOf(*e), vectorOf(*d)) > 0.0 && lengthOf(*e) < lengthOf(*q)) {
                v = q->sideOf(d->getStart());
            }
            const bool horizontalOk = (flags & 1) == 0 || std::fabs(d->getDirection(STARTV).dy) < 0.01;
            // The two sides of a spike to collapse, when there is one.
            Line* before = nullptr;
            if ((lengthOf(*e) < width || std::fabs(v) < width) && d->isParallelTo(*q, t) &&
                !d->isSameDirectionAs(*q, t) && horizontalOk && typeid(*d) == typeid(*q)) {
                deleteEdge(e);
                before = q;
            } else if ((flags & 2) != 0 && dotOf(vectorOf(*d), vectorOf(*e)) < 0.0) {
                const double across = lengthOf(*e) < lengthOf(*d) ? std::fabs(d->sideOf(e->getStart()))
                                                                  : std::fabs(e->sideOf(d->getEndPoint(ENDV)));
                const double longer = std::max(lengthOf(*e), lengthOf(*d));
                if (across < width && longer > 5.0 * across) {
                    before = e;
                }
            }
            if (before == nullptr) {
                continue;
            }
            removed = true;
            collapsed = true;
            Line* kept = nullptr;
            if (!collapseSpike(*this, before, d, tips, tipCount, kept)) {
                clearCache();
                return -1;
            }
            i = kept->getListIndex();
        }
        if (removed) {
            clearCache();
        }
    }
    if (collapsed && countEdges(*this) < 3) {
        return -1;
    }
    if (std::fabs(getArea()) < sumEdges() * width / 2.0) {
        return -1;
    }
    return tipCount;
}

// --- Turned-round neighbours and jogs -------------------------------------------------------

namespace {

// A stored length below this counts as a turned-round edge.
constexpr double kReversedLength = -0.0001;
// How many edges beyond a turned-round neighbour are tried.
constexpr int kMostEdgesTried = 100;
// The nesting of the repair of turned-round neighbours (it calls itself on
// the neighbours of a turned-round edge once).
int gReversedRepairDepth = 0;

bool isReversed(const Line* edge)
{
    return edge != nullptr && edge->getLength() < kReversedLength;
}

int16_t otherEnd(int16_t end)
{
    return end == STARTV ? ENDV : STARTV;
}

// The edges strictly between two edges, walking from `from` towards `end`
// until `to`.
std::vector<Line*> edgesBetweenInPolyLineRepair(Line* from, Line* to, int16_t end)
{
    std::vector<Line*> between;
    for (Line* edge = from->next(end); edge != nullptr && edge != to && edge != from; edge = edge->next(end)) {
        between.push_back(edge);
    }
    return between;
}

// Removes and deletes the edges; answers the lowest slot they held.
int32_t deleteEdges(polyLine& poly, const std::vector<Line*>& edges)
{
    int32_t lowest = -1;
    for (Line* edge : edges) {
        const int32_t slot = edge->getListIndex();
        lowest = lowest < 0 ? slot : std::min(lowest, slot);
    }
    for (Line* edge : edges) {
        poly.deleteEdge(edge);
    }
    return lowest;
}

// A turned-round edge takes the same segment with a positive length.
void makeLengthPositive(Line& edge)
{
    const pvector& geometry = edge.getPvector();
    const Vector2& along = geometry.getVector();
    if (along.length < 0.0) {
        edge.setPvector(pvector(geometry.getStart(), Vector2(-along.dx, -along.dy, -along.length)));
    }
}

// The unit direction of a straight edge.
Vector2 unitDirectionOf(const Line& edge)
{
    const Vector2 d = edge.getDirection(STARTV);
    return Vector2(d.dx, d.dy, 1.0);
}

} // namespace

int32_t polyLine::fixReversedEdges(int32_t& index, bool flipLengths)
{
    if (index < 0 || index >= numEdges() || isEdgeSlotEmpty(index)) {
        return countEdges(*this) < 3 ? -2 : -1;
    }
    Line* edge = &getLine(index);
    int32_t removedAt = -1;
    for (int16_t end = STARTV; end <= ENDV && removedAt < 0 && countEdges(*this) > 3; ++end) {
        Line* turned = edge->next(end);
        if (!isReversed(turned) || turned == edge) {
            continue;
        }
        int counted = 0;
        Vector2 lastDirection;
        Line* beyond = turned->next(end);
        for (int tried = 0; beyond != nullptr && beyond != edge && tried < kMostEdgesTried; ++tried) {
            Location2 crossing;
            int16_t nearer = STARTV;
            const double length = lengthOf(*beyond);
            if (lineCrossingInPolyLineRepair(*edge, *beyond, 0.01, crossing) && length > 0.1 &&
                std::fabs(edge->closestPoint(nearer, crossing)) <= 0.1 &&
                std::fabs(beyond->closestPoint(nearer, crossing)) <= 0.1) {
                const std::vector<Line*> between = edgesBetweenInPolyLineRepair(edge, beyond, end);
                edge->stretchEndTo(end, crossing);
                beyond->stretchEndTo(otherEnd(end), crossing);
                removedAt = deleteEdges(*this, between);
                clearCache();
                break;
            }
            if (length > 0.1) {
                const Vector2 direction = unitDirectionOf(*beyond);
                if (counted == 0 || !direction.isParallelTo(lastDirection, 0.0001)) {
                    ++counted;
                    lastDirection = direction;
                }
                if (counted >= 3) {
                    break;
                }
            }
            beyond = beyond->next(end);
        }
        if (removedAt < 0 && counted == 3 && flipLengths) {
            makeLengthPositive(*turned);
        }
    }
    index = edge->getListIndex();
    if (removedAt < 0 && isReversed(edge) && gReversedRepairDepth <= 1) {
        ++gReversedRepairDepth;
        for (int16_t end = STARTV; end <= ENDV; ++end) {
            Line* neighbour = edge->next(end);
            if (neighbour == nullptr || neighbour == edge) {
                continue;
            }
            int32_t at = neighbour->getListIndex();
            const int32_t answer = fixReversedEdges(at, flipLengths);
            if (answer == -2) {
                break;
            }
            if (answer >= 0) {
                const int32_t now = edge->getListIndex();
                if (now != index) {
                    index = std::max(0, index - 1);
                }
                break;
            }
        }
        --gReversedRepairDepth;
    }
    if (countEdges(*this) < 3) {
        return -2;
    }
    return removedAt;
}

namespace {

// The least number of edges an outline needs for its jogs to be removed.
constexpr int32_t kFewestEdgesForJogs = 8;

// Walks from the edge towards `end` while every step turns the way the sign
// asks (the cross product of the next edge's direction with the current
// one's having that sign). Sets the last edge reached and the one beyond it;
// false when the walk went round the whole outline.
bool walkTurning(Line* start, int16_t end, double sign, int32_t limit, Line*& last, Line*& outer)
{
    last = start;
    outer = start->next(end);
    for (int32_t steps = 0; outer != nullptr; ++steps) {
        if (steps >= limit) {
            return false;
        }
        if (outer->isArc() || last->isArc()) {
            // An arc stops the walk where it started.
            last = start;
            outer = start->next(end);
            return true;
        }
        const double turn = unitDirectionOf(*outer).cross(unitDirectionOf(*last));
        if (!(turn * sign > 0.0)) {
            return true;
        }
        last = outer;
        outer = outer->next(end);
    }
    return true;
}

} // namespace

bool polyLine::removeJogs(double maxLength)
{
    if (!isClosed() || countEdges(*this) < kFewestEdgesForJogs) {
        return false;
    }
    const double unit = gRoundUnitsPerInch;
    bool changed = false;
    // Every change removes an edge: the scan cannot come back more often.
    int32_t visits = 2 * numEdges() + 2;
    for (int32_t i = 0; i < numEdges() && visits > 0; ++i, --visits) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        Line* jog = &getLine(i);
        if (!(lengthOf(*jog) < maxLength)) {
            continue;
        }
        const int32_t limit = countEdges(*this);
        Line* sides[2] = {nullptr, nullptr};
        Line* outer[2] = {nullptr, nullptr};
        if (!walkTurning(jog, STARTV, 1.0, limit, sides[0], outer[0]) ||
            !walkTurning(jog, ENDV, -1.0, limit, sides[1], outer[1])) {
            return changed;
        }
        if (sides[0] == jog || sides[1] == jog || outer[0] == nullptr || outer[1] == nullptr ||
            unitDirectionOf(*sides[0]).dot(unitDirectionOf(*sides[1])) > -0.1) {
            continue;
        }
        Line* kept = nullptr;
        // An outer edge that meets the jog side across the jog.
        for (int16_t side = 0; side <= 1 && kept == nullptr; ++side) {
            Line* across = sides[1 - side];
            Location2 crossing;
            if (!lineCrossingInPolyLineRepair(*outer[side], *across, 0.01, crossing)) {
                continue;
            }
            int16_t nearer = STARTV;
            const bool inside = across->closestPoint(nearer, crossing) < -0.2 * unit;
            const bool atEnd = across->getEndPoint(side).distanceTo(crossing) <= 0.2 * unit;
            if (!inside && !atEnd) {
                continue;
            }
            const int16_t towards = side == 0 ? ENDV : STARTV;
            const std::vector<Line*> between = edgesBetweenInPolyLineRepair(outer[side], across, towards);
            outer[side]->stretchEndTo(towards, crossing);
            across->stretchEndTo(side, crossing);
            deleteEdges(*this, between);
            kept = outer[side];
        }
        // An outer edge that meets the short edge itself.
        for (int16_t side = 0; side <= 1 && kept == nullptr; ++side) {
            Location2 crossing;
            int16_t nearer = STARTV;
            if (!lineCrossingInPolyLineRepair(*outer[side], *jog, 0.01, crossing) || !(jog->closestPoint(nearer, crossing) < -0.1 * unit)) {
                continue;
            }
            outer[side]->stretchEndTo(side == 0 ? ENDV : STARTV, crossing);
            jog->stretchEndTo(side, crossing);
            deleteEdge(sides[side]);
            kept = jog;
        }
        if (kept == nullptr) {
            // The first jog side runs straight across to the end of the second.
            const std::vector<Line*> between = edgesBetweenInPolyLineRepair(sides[0], outer[1], ENDV);
            sides[0]->setFromPoints(sides[0]->getStart(), sides[1]->getEndPoint(ENDV));
            deleteEdges(*this, between);
            kept = sides[0];
        }
        changed = true;
        clearCache();
        if (countEdges(*this) < kFewestEdgesForJogs) {
            return true;
        }
        i = kept->getListIndex() - 1;
    }
    return changed;
}
