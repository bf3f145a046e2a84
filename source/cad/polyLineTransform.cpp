// Whole-polyline transforms: a polyline moves, turns, scales and mirrors by
// doing the same to every edge and then setting its box from the edges;
// polylines with holes take their holes along.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "cad/polyLineTransform.h"

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"

void polyLine::move(const Location3& offset)
{
    clearCache();
    // The box part's own translation (its move would come back here).
    BoxInterface::moveBy(Vector2(offset.x, offset.y));
    for (Line* edge : getEdges()) {
        edge->move(offset);
    }
    recalculate();
}

void polyLine::moveBy(const Vector2& offset)
{
    clearCache();
    BoxInterface::moveBy(offset);
    for (Line* edge : getEdges()) {
        edge->moveBy(offset);
    }
    recalculate();
}

void polyLine::transform(const ::transform& matrix)
{
    clearCache();
    BoxInterface::transform(matrix);
    for (Line* edge : getEdges()) {
        edge->transform(matrix);
    }
    recalculate();
}

void polyLine::scale(const Location2& centre, double sx, double sy)
{
    clearCache();
    BoxInterface::scale(centre, sx, sy);
    for (Line* edge : getEdges()) {
        edge->scale(centre, sx, sy);
    }
    recalculate();
}

void polyLine::mirror(const pvector& axis)
{
    clearCache();
    for (Line* edge : getEdges()) {
        edge->mirror(axis);
    }
    recalculate();
    // A mirror image runs the other way round: a closed outline is turned
    // back so that it keeps its orientation.
    if (isClosed()) {
        reverse();
        recalculate();
    }
}

namespace {

// Sets an arrow end reference of an edge, keeping the holder it names (the
// polyline holds its edges' references).
void setAttachment(Line& edge, bool atEnd, const RelativeReference& value)
{
    if (ArrowRecord* record = edge.getEndRecord()) {
        (atEnd ? record->getEnd() : record->getStart()).copyFrom(value, true);
    }
}

} // namespace

bool polyLine::toggle(int16_t)
{
    std::vector<Line*> edges = getEdges();
    if (edges.empty()) {
        return true;
    }
    // The arrow ends of the polyline are the start of its first edge and the
    // end of its last; they keep their targets while the chain turns.
    RelativeReference savedEnd;
    RelativeReference savedStart;
    savedEnd.copyFrom(edges.back()->getEndAttachment(), true);
    savedStart.copyFrom(edges.front()->getStartAttachment(), true);
    const RelativeReference empty;
    for (Line* edge : edges) {
        setAttachment(*edge, true, empty);
        setAttachment(*edge, false, empty);
    }
    std::vector<std::pair<Location2, Location2>> geometry;
    geometry.reserve(edges.size());
    for (Line* edge : edges) {
        edge->toggle(0);
        geometry.emplace_back(edge->getStart(), edge->getEndPoint(ENDV));
        detachEdge(edge, false);
    }
    for (size_t i = edges.size(); i-- > 0;) {
        appendEdge(edges[i]);
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        edges[i]->setFromPoints(geometry[i].first, geometry[i].second);
    }
    normalizeAfterIO();
    recalculate();
    for (Line* edge : getEdges()) {
        setAttachment(*edge, true, savedStart);
        setAttachment(*edge, false, savedEnd);
    }
    return true;
}

int32_t polyLine::shiftAndScale(double x0, double y0, double sx, double sy)
{
    clearCache();
    const std::vector<Line*> edges = getEdges();
    for (Line* edge : edges) {
        if (typeid(*edge) != typeid(Line)) {
            reportInternalError(__FILE__, __LINE__, 314008002);
            return -1;
        }
    }
    const auto map = [&](const Location2& p) { return Location2((p.x - x0) * sx, (p.y - y0) * sy); };
    for (Line* edge : edges) {
        edge->setFromPoints(map(edge->getStart()), map(edge->getEndPoint(ENDV)));
    }
    return 0;
}

void polyLine::reverse(bool keepFirst)
{
    const int32_t count = int32_t(mEdges.size());
    if (count == 0) {
        return;
    }
    int32_t low = 0;
    if (keepFirst && isClosed()) {
        if (mEdges[0] != nullptr) {
            mEdges[0]->reverse();
        }
        low = 1;
    }
    for (int32_t high = count - 1; low <= high; ++low, --high) {
        if (low != high) {
            swapEdges(low, high);
            if (mEdges[size_t(high)] != nullptr) {
                mEdges[size_t(high)]->reverse();
            }
        }
        if (mEdges[size_t(low)] != nullptr) {
            mEdges[size_t(low)]->reverse();
        }
    }
    clearCache();
    mSignedArea = getArea();
}

polyLineS2* polyLine::toPolyLine() const
{
    auto* copy = new polyLineS2(*this);
    if (const auto* withLoops = dynamic_cast<const polyLineS*>(this); withLoops != nullptr && !withLoops->isContained()) {
        for (polyLineS* loop = withLoops->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            auto* hole = new polyLineS2(*loop);
            hole->setHole(loop->isHole());
            if (!copy->linkAsLoop(hole)) {
                delete hole;
            }
        }
    }
    if (copy->getSignedArea() < 0.0) {
        copy->reverse(false);
    }
    copy->recalculate();
    return copy;
}

void polyLine::swapEdges(int32_t i, int32_t j)
{
    const int32_t count = int32_t(mEdges.size());
    if (i < 0 || j < 0 || i >= count || j >= count || i == j) {
        return;
    }
    clearCache();
    std::swap(mEdges[size_t(i)], mEdges[size_t(j)]);
    if (mEdges[size_t(i)] != nullptr) {
        mEdges[size_t(i)]->setListIndex(i);
    }
    if (mEdges[size_t(j)] != nullptr) {
        mEdges[size_t(j)]->setListIndex(j);
    }
}

void polyLine::dropEdgeRecords()
{
    for (Line* edge : getEdges()) {
        edge->dropUtility();
    }
}

void polyLine::keepEdgeRecordsOfType(int16_t type)
{
    for (Line* edge : getEdges()) {
        if (edge->getUtility() != nullptr && edge->getUtilityType() != type) {
            edge->dropUtility();
        }
    }
}

void polyLine::transferEdgesTo(polyLineS* target)
{
    if (target == nullptr) {
        return;
    }
    const double unit = gRoundUnitsPerInch;
    for (Line* edge : getEdges()) {
        Line* match = nullptr;
        for (Line* candidate : target->getEdges()) {
            if (!edge->getDirection(STARTV).isSameDirection(candidate->getDirection(STARTV), 0.0001) ||
                edge->which() != candidate->which() || !(std::fabs(candidate->sideOf(edge->getStart())) < unit) ||
                !(getLineOverlapLength(*candidate, *edge) > 0.5 * std::fabs(candidate->getLength()))) {
                continue;
            }
            if (edge->isArc() && !(static_cast<const cirArc*>(candidate)->getCenter().distanceTo(
                                       static_cast<const cirArc*>(edge)->getCenter()) < 4.0 * unit)) {
                continue;
            }
            match = candidate;
            break;
        }
        if (match == nullptr) {
            continue;
        }
        const int32_t index = edge->getListIndex();
        target->removeEdge(match);
        if (match->isArc() && !edge->isArc()) {
            Line* plain = new Line(static_cast<const Line&>(*match));
            delete match;
            match = plain;
        }
        match->setGeometryFrom(*edge);
        detachEdge(edge, false);
        delete edge;
        insertEdge(match, index);
    }
    for (Line* left : target->takeAllEdges()) {
        delete left;
    }
    for (Line* edge : getEdges()) {
        detachEdge(edge, false);
        target->appendEdge(edge);
    }
    target->recalculate();
}

int32_t polyLine::rotateToStartAt(int32_t index)
{
    const int32_t count = int32_t(mEdges.size());
    if (index <= 0 || index >= count) {
        return 0;
    }
    std::vector<Line*> order;
    order.reserve(size_t(count));
    for (int32_t k = 0; k < count; ++k) {
        if (Line* edge = mEdges[size_t((index + k) % count)]) {
            order.push_back(edge);
        }
    }
    for (Line* edge : order) {
        detachEdge(edge, false);
    }
    for (Line* edge : order) {
        appendEdge(edge);
    }
    return 0;
}

void polyLine::offsetOutline(double distance)
{
    offsetAllEdges(distance, false, false);
}

bool polyLine::offsetAllEdges(double distance, bool removeFlipped, bool skipLocked)
{
    clearCache();
    if (distance == 0.0) {
        return false;
    }
    BoxInterface::offsetOutline(distance);
    for (Line* edge : getEdges()) {
        if (skipLocked && (edge->getFlags() & kFlagA5) != 0) {
            continue;
        }
        edge->offsetOutline(distance);
    }
    return reconnectAllEdges(removeFlipped);
}

int32_t polyLineS::copyRange(const Location2& p1, Line* e1, const Location2& p2, Line* e2, const polyLine& source,
                             bool reversed)
{
    clearCache();
    Location2 nearest;
    double along = 0.0;
    if (e1 == nullptr) {
        source.getNearestPoint(nearest, p1, along, e1, false);
    }
    if (e2 == nullptr) {
        source.getNearestPoint(nearest, p2, along, e2, false);
    }
    if (e1 == nullptr || e2 == nullptr || e1->getOwnerPolyLine() != &source || e2->getOwnerPolyLine() != &source) {
        return 0;
    }
    std::vector<Line*> clones;
    const size_t most = source.getEdges().size();
    for (Line* edge = e1; edge != nullptr && clones.size() < most; edge = edge->next(ENDV)) {
        Line* copy = static_cast<Line*>(edge->clone());
        copy->setListIndex(-1);
        clones.push_back(copy);
        if (edge == e2) {
            break;
        }
    }
    clones.front()->moveEndPoint(STARTV, p1);
    clones.back()->moveEndPoint(ENDV, p2);
    if (reversed) {
        for (auto it = clones.rbegin(); it != clones.rend(); ++it) {
            (*it)->reverse();
            appendEdge(*it);
        }
    } else {
        for (Line* copy : clones) {
            appendEdge(copy);
        }
    }
    return int32_t(clones.size());
}

// --- Polylines with holes ----------------------------------------------------------------

namespace {

// The holes of an outer polyline; none for a hole itself.
std::vector<polyLineS*> holesOf(const polyLineS& poly)
{
    std::vector<polyLineS*> holes;
    if (poly.isContained()) {
        return holes;
    }
    for (polyLineS* loop = poly.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        holes.push_back(loop);
    }
    return holes;
}

} // namespace

void polyLineS::move(const Location3& offset)
{
    polyLine::move(offset);
    for (polyLineS* hole : holesOf(*this)) {
        hole->move(offset);
    }
}

void polyLineS::moveBy(const Vector2& offset)
{
    polyLine::moveBy(offset);
    for (polyLineS* hole : holesOf(*this)) {
        hole->moveBy(offset);
    }
}

void polyLineS::transform(const ::transform& matrix)
{
    polyLine::transform(matrix);
    for (polyLineS* hole : holesOf(*this)) {
        hole->transform(matrix);
    }
}

void polyLineS::scale(const Location2& centre, double sx, double sy)
{
    polyLine::scale(centre, sx, sy);
    for (polyLineS* hole : holesOf(*this)) {
        hole->scale(centre, sx, sy);
    }
}

void polyLineS::mirror(const pvector& axis)
{
    polyLine::mirror(axis);
    for (polyLineS* hole : holesOf(*this)) {
        hole->mirror(axis);
    }
}

// --- Rearranging whole polylines ---------------------------------------------------------

void appendPolyline(polyLine* p, polyLine* q, bool atEnd, bool reverseFlag)
{
    if (p == nullptr || q == nullptr) {
        return;
    }
    if (p == q) {
        p->setClosed(true);
        return;
    }
    if (atEnd == reverseFlag) {
        q->reverse(false);
    }
    const std::vector<Line*> edges = q->getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        q->detachEdge(edges[i], false);
        if (atEnd) {
            p->appendEdge(edges[i]);
        } else {
            p->insertEdge(edges[i], int32_t(i));
        }
    }
    p->recalculate();
}

polyLine* mergeIntoFirst(polyLine** polylines, int32_t count)
{
    if (polylines == nullptr) {
        VIX_THROW(kVixNullPointer, "polyA");
    }
    polyLine* first = polylines[0];
    if (first == nullptr) {
        VIX_THROW(kVixNullPointer, "poly");
    }
    for (int32_t k = 1; k < count; ++k) {
        polyLine* other = polylines[k];
        if (other == nullptr || other == first) {
            continue;
        }
        for (int32_t i = 0; i < other->numEdges(); ++i) {
            if (other->isEdgeSlotEmpty(i)) {
                continue;
            }
            Line* edge = &other->getLine(i);
            other->detachEdge(edge, false);
            first->clearCache();
            first->appendEdge(edge);
        }
        delete other;
        polylines[k] = nullptr;
    }
    first->setClosed(true);
    first->reconnectAllEdges(true);
    return first;
}

namespace {

constexpr double kEndsMatch = 1.1920929e-7;

Location2 chainStart(const polyLine& poly)
{
    const Line* first = poly.getFirstLine();
    return first != nullptr ? first->getStart() : Location2();
}

Location2 chainEnd(const polyLine& poly)
{
    const Line* last = poly.getLastLine();
    if (last == nullptr) {
        return Location2();
    }
    const Line* following = last->next(ENDV);
    return following != nullptr ? following->getStart() : last->getEndPoint(ENDV);
}

bool endsMatch(const Location2& a, const Location2& b)
{
    return a.distanceTo(b) < kEndsMatch;
}

bool isJoinable(const polyLine* poly)
{
    return poly != nullptr && poly->isOpen() && poly->getFirstLine() != nullptr;
}

// Joins the open polylines of the list at matching ends; drop(f) takes
// entry f, emptied into another, out of the list.
template <class Drop>
void joinMatchingEnds(std::vector<polyLine*>& list, Drop drop)
{
    for (size_t c = 0; c < list.size(); ++c) {
        polyLine* chain = list[c];
        bool again = isJoinable(chain);
        while (again) {
            again = false;
            for (size_t f = c; f < list.size() && chain->isOpen(); ++f) {
                polyLine* other = list[f];
                if (!isJoinable(other)) {
                    continue;
                }
                bool joined = false;
                if (other != chain) {
                    if (endsMatch(chainStart(*other), chainStart(*chain))) {
                        appendPolyline(chain, other, false, false);
                        joined = true;
                    } else if (endsMatch(chainEnd(*other), chainEnd(*chain))) {
                        appendPolyline(chain, other, true, true);
                        joined = true;
                    }
                }
                if (!joined) {
                    if (endsMatch(chainEnd(*other), chainStart(*chain))) {
                        appendPolyline(chain, other, false, true);
                        joined = true;
                    } else if (endsMatch(chainEnd(*chain), chainStart(*other))) {
                        appendPolyline(chain, other, true, false);
                        joined = true;
                    }
                }
                if (joined && other != chain) {
                    drop(f);
                    again = true;
                    break;
                }
                if (joined) {
                    break;
                }
            }
        }
    }
}

} // namespace

void joinOpenPolylines(std::vector<polyLine*>& list)
{
    joinMatchingEnds(list, [&list](size_t f) {
        delete list[f];
        list.erase(list.begin() + std::ptrdiff_t(f));
    });
}

void joinTouchingPolylines(std::vector<std::shared_ptr<polyLineS>>& polylines)
{
    std::vector<polyLine*> list;
    list.reserve(polylines.size());
    for (const std::shared_ptr<polyLineS>& poly : polylines) {
        list.push_back(poly.get());
    }
    joinMatchingEnds(list, [&](size_t f) {
        list.erase(list.begin() + std::ptrdiff_t(f));
        polylines.erase(polylines.begin() + std::ptrdiff_t(f));
    });
}

const Line* findNearestEdge(const polyLine& polyline, const Location2& point)
{
    const Line* nearest = nullptr;
    double nearestDistance = 0.0;
    for (int32_t i = 0; i < polyline.numEdges(); ++i) {
        if (polyline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = polyline.getLine(i);
        const pvector& segment = edge.getPvector();
        const double along = std::clamp(segment.distanceAlong(STARTV, point), 0.0, segment.getLength());
        const double distance = segment.getPointAlong(along, STARTV).distanceTo(point);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &edge;
            nearestDistance = distance;
        }
    }
    return nearest;
}

polyLine* keepLargest(std::vector<polyLine*>& list, const Location2* point)
{
    polyLine* best = nullptr;
    double bestArea = 0.0;
    for (polyLine* poly : list) {
        if (poly == nullptr) {
            continue;
        }
        const double area = poly->getSignedArea();
        if (area > 0.0 && (point == nullptr || poly->isInside(*point)) && (best == nullptr || area > bestArea)) {
            best = poly;
            bestArea = area;
        }
    }
    for (polyLine* poly : list) {
        if (poly != best) {
            delete poly;
        }
    }
    list.clear();
    return best;
}

void polyLine::remapX(double a, double b, double c)
{
    for (Line* edge : getEdges()) {
        edge->remapX(a, b, c);
    }
}

polyLine* polyLine::getOutlinePolyLine(polyLine*& holder, int32_t index)
{
    auto* outline = new polyLineS2(*this);
    if (holder != nullptr && holder != this) {
        delete holder;
    }
    holder = outline;
    if (index == -1) {
        return outline;
    }
    outline->deleteAllEdges();
    if (index >= 0 && index < numEdges() && !isEdgeSlotEmpty(index)) {
        outline->appendEdge(static_cast<Line*>(getLine(index).clone()));
    }
    outline->setClosed(false);
    return outline;
}
