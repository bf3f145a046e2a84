#include "cad/polyLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>
#include <typeinfo>

#include "cad/cirArc.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "foundation/Location3.h"
#include "model/utility.h"
#include "foundation/GeometryMath.h"
#include "cad/CadIntersection.h"
#include "cad/picture.h"
#include "foundation/transform.h"
#include "error/MessagingSystem.h"
#include "model/TaggedObjectStream.h"

namespace {

constexpr const char* kPolyLineSource = "POLYLINE";

void reportPolyMessage(int code, int line)
{
    getMessagingSystem().report(kPolyLineSource, line, kError, code);
}

// The line getLine answers for a missing or empty slot; built on first use.
Line& sharedDefaultLine()
{
    static Line* line = new Line;
    return *line;
}

} // namespace

polyLine::polyLine()
{
    mAxis = pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 1.0));
    mWidth = 1.0;
}

polyLine::polyLine(int32_t reserved) : polyLine()
{
    mEdges.reserve(size_t(std::max(reserved, 0)));
}

polyLine::polyLine(const polyLine& src, bool withEdges)
    : BoxInterface(src),
      mSignedArea(src.mSignedArea),
      mPolyFlags(uint8_t(src.mPolyFlags & 0x07))
{
    clearCache();
    if (withEdges) {
        copyEdgesFrom(src);
    }
    mWidthA = src.mWidthA;
    mWidthB = src.mWidthB;
    mExtraValue = src.mExtraValue;
}

polyLine& polyLine::operator=(const polyLine& src)
{
    if (this == &src) {
        return *this;
    }
    BoxInterface::operator=(src);
    copyEdgesFrom(src);
    mWidthA = src.mWidthA;
    mWidthB = src.mWidthB;
    mExtraValue = src.mExtraValue;
    mSignedArea = src.mSignedArea;
    mPolyFlags = uint8_t(src.mPolyFlags & 0x07);
    mEdgeBounds = src.mEdgeBounds;
    return *this;
}

polyLine::~polyLine()
{
    deleteAllEdges();
}

lobject* polyLine::clone() const
{
    return typeid(*this) == typeid(polyLine) ? new polyLine(*this, true) : nullptr;
}

polyLine* polyLine::cloneEmpty() const
{
    return typeid(*this) == typeid(polyLine) ? new polyLine(*this, false) : nullptr;
}

// --- Edge list --------------------------------------------------------------------

polyLine::EdgePlacement polyLine::edgePlacement()
{
    LayerID typeLayer;
    getTypeLayerId(typeLayer);
    return {this, getEffectiveLayerId(), typeLayer, hasManager() ? &getManager() : nullptr, getPicture()};
}

void polyLine::takeInEdge(const EdgePlacement& placement, Line& edge)
{
    edge.setOwnerPolyLine(placement.owner);
    // The edge lies in the polyline's picture and, with it, in the picture's
    // document. A polyline in no picture (one being read, say) only clears
    // the link: leaving the document there would drop the identity the edge
    // was read with, and with it what refers to the edge.
    edge.setOwner(placement.ownerPicture, placement.ownerPicture != nullptr);
    edge.assignLayerId(placement.layer, placement.typeLayer);
    if (placement.document != nullptr) {
        edge.setDocument(*placement.document);
    }
}

void polyLine::takeInEdge(Line* edge, bool joinDocument)
{
    EdgePlacement placement = edgePlacement();
    if (!joinDocument) {
        placement.document = nullptr;
    }
    takeInEdge(placement, *edge);
}

void polyLine::letGoOfEdge(Line* edge, bool leaveIds)
{
    edge->setOwnerPolyLine(nullptr);
    if (picture* owner = getPicture()) {
        edge->detachFromOwner(owner, leaveIds ? 1 : 0);
    }
}

int32_t polyLine::appendEdge(Line* edge)
{
    // An edge that still sits in a list is refused before anything changes:
    // taking it in half way would leave it owned by this polyline but in no
    // slot of it.
    if (edge == nullptr || edge->getListIndex() != -1) {
        return -1;
    }
    clearCache();
    takeInEdge(edge, true);
    const int32_t index = mFirstFreeEdge;
    if (index == int32_t(mEdges.size())) {
        mEdges.push_back(nullptr);
    }
    mEdges[size_t(index)] = edge;
    edge->setListIndex(index);
    ++mFirstFreeEdge;
    while (mFirstFreeEdge < int32_t(mEdges.size()) && mEdges[size_t(mFirstFreeEdge)] != nullptr) {
        ++mFirstFreeEdge;
    }
    return index;
}

void polyLine::placeEdge(const EdgePlacement& placement, Line& edge, int32_t slot)
{
    takeInEdge(placement, edge);
    edge.setListIndex(slot);
}

bool polyLine::adoptPlacedEdges(std::span<Line* const> edges)
{
    if (!mEdges.empty()) {
        return false;
    }
    clearCache();
    mEdges.assign(edges.begin(), edges.end());
    mFirstFreeEdge = int32_t(mEdges.size());
    return true;
}

int32_t polyLine::insertEdge(Line* edge, int32_t index)
{
    clearCache();
    takeInEdge(edge, false);
    if (index < 0) {
        index = 0;
    }
    const size_t at = std::min(size_t(index), mEdges.size());
    mEdges.insert(mEdges.begin() + long(at), edge);
    squeezeSlots();
    // The slot the edge ended in: empty slots before it have gone.
    return edge->getListIndex();
}

void polyLine::squeezeSlots()
{
    std::erase(mEdges, nullptr);
    for (size_t i = 0; i < mEdges.size(); ++i) {
        mEdges[i]->setListIndex(int32_t(i));
    }
    mFirstFreeEdge = int32_t(mEdges.size());
}

int32_t polyLine::detachEdge(Line* edge, bool leaveIds)
{
    clearCache();
    letGoOfEdge(edge, leaveIds);
    const int32_t index = edge->getListIndex();
    if (index < 0 || index >= int32_t(mEdges.size()) || mEdges[size_t(index)] != edge) {
        return -1;
    }
    edge->setListIndex(-1);
    mEdges[size_t(index)] = nullptr;
    mFirstFreeEdge = std::min(mFirstFreeEdge, index);
    while (!mEdges.empty() && mEdges.back() == nullptr) {
        mEdges.pop_back();
    }
    mFirstFreeEdge = std::min(mFirstFreeEdge, int32_t(mEdges.size()));
    return index;
}

int32_t polyLine::removeEdgeAt(int32_t index, bool leaveIds)
{
    if (isEdgeSlotEmpty(index)) {
        return -1;
    }
    return removeEdge(mEdges[size_t(index)], leaveIds);
}

int32_t polyLine::removeEdge(Line* edge)
{
    return removeEdge(edge, true);
}

int32_t polyLine::removeEdge(Line* edge, bool leaveIds)
{
    clearCache();
    letGoOfEdge(edge, leaveIds);
    const int32_t index = edge->getListIndex();
    if (index == -1) {
        return -1;
    }
    edge->setListIndex(-1);
    if (index >= 0 && index < int32_t(mEdges.size()) && mEdges[size_t(index)] == edge) {
        mEdges[size_t(index)] = nullptr;
    }
    if (!mHoldSlots) {
        squeezeSlots();
    }
    return index;
}

void polyLine::deleteEdge(Line* edge)
{
    removeEdge(edge);
    delete edge;
}

std::vector<Line*> polyLine::takeAllEdges()
{
    std::vector<Line*> edges = getEdges();
    clearCache();
    for (Line* edge : edges) {
        edge->setOwnerPolyLine(nullptr);
        edge->setListIndex(-1);
    }
    mEdges.clear();
    mFirstFreeEdge = 0;
    return edges;
}

void polyLine::deleteAllEdges()
{
    for (Line* edge : takeAllEdges()) {
        edge->releaseIdentity();
        delete edge;
    }
}

void polyLine::copyEdgesFrom(const polyLine& src)
{
    deleteAllEdges();
    for (Line* edge : src.getEdges()) {
        auto* copy = static_cast<Line*>(edge->clone());
        copy->setListIndex(-1);
        appendEdge(copy);
        setRoofSurface(copy);
    }
    setClosed(src.isClosed());
    recalculate();
}

void polyLine::attachAllEdges(bool resetWidths)
{
    for (Line* edge : getEdges()) {
        edge->setOwnerPolyLine(this);
    }
    if (resetWidths) {
        mWidthA = -1.0f;
        mWidthB = -1.0f;
    }
    recalculate();
}

void polyLine::getLocalAxes(Location3& x, Location3& y, Location3& z, double& bottom, double& top) const
{
    x = Location3(1.0, 0.0, 0.0);
    y = Location3(0.0, 1.0, 0.0);
    z = Location3(0.0, 0.0, 1.0);
    top = getElevation();
    bottom = top - getThickness();
}

Line& polyLine::getLine(int32_t index) const
{
    if (isEdgeSlotEmpty(index)) {
        return sharedDefaultLine();
    }
    return *mEdges[size_t(index)];
}

bool polyLine::isEdgeSlotEmpty(int32_t index) const
{
    return index < 0 || index >= int32_t(mEdges.size()) || mEdges[size_t(index)] == nullptr;
}

Line* polyLine::getFirstLine() const
{
    for (Line* edge : mEdges) {
        if (edge != nullptr) {
            return edge;
        }
    }
    return nullptr;
}

Line* polyLine::getLastLine() const
{
    for (auto it = mEdges.rbegin(); it != mEdges.rend(); ++it) {
        if (*it != nullptr) {
            return *it;
        }
    }
    return nullptr;
}

int32_t polyLine::nextIndex(int32_t index) const
{
    return index + 1 < int32_t(mEdges.size()) ? index + 1 : 0;
}

int32_t polyLine::prevIndex(int32_t index) const
{
    return index - 1 >= 0 ? index - 1 : int32_t(mEdges.size()) - 1;
}

std::vector<Line*> polyLine::getEdges() const
{
    std::vector<Line*> edges;
    edges.reserve(mEdges.size());
    for (Line* edge : mEdges) {
        if (edge != nullptr) {
            edges.push_back(edge);
        }
    }
    return edges;
}

namespace {

// A plain line from a to b; two equal points give direction (0, 1) and
// length 0.
Line* lineBetween(const Location2& a, const Location2& b)
{
    if (a == b) {
        return new Line(pvector(a, Vector2(0.0, 1.0, 0.0)));
    }
    return new Line(pvector(a, b));
}

} // namespace

void polyLine::replaceEdge(Line* newEdge, Line* oldEdge)
{
    const int32_t index = oldEdge->getListIndex();
    delete newEdge->takeUtility();
    if (utility* record = oldEdge->takeUtility()) {
        newEdge->setUtility(record);
    }
    LayerID oldLayer;
    LayerID newLayer;
    oldEdge->getLayerId(oldLayer);
    newEdge->getLayerId(newLayer);
    oldEdge->setLayerId(newLayer);
    if (!isEdgeSlotEmpty(index)) {
        detachEdge(mEdges[size_t(index)], true);
    }
    insertEdge(newEdge, index);
    newEdge->setLayerId(oldLayer);
}

int32_t polyLine::joinEdgeAtEnd(Line* edge, int16_t& endFlag, int16_t which)
{
    clearCache();
    if (which == endFlag && edge->reverse()) {
        endFlag = int16_t(1 - endFlag);
    }
    edge->setListIndex(-1);
    if (which == 1) {
        appendEdge(edge);
    } else {
        insertEdge(edge, 0);
    }
    return edge->getListIndex();
}

int32_t polyLine::addSegment(const pvector& segment, int16_t atEnd)
{
    auto* edge = new Line(segment);
    if (atEnd == 1) {
        return appendEdge(edge);
    }
    insertEdge(edge, 0);
    return 0;
}

cirArc* polyLine::insertArcBefore(Line* before, cirArc* arc)
{
    if (arc == nullptr) {
        return nullptr;
    }
    if (before != nullptr) {
        insertEdge(arc, before->getListIndex());
    } else {
        arc->setListIndex(-1);
        appendEdge(arc);
    }
    return arc;
}

bool polyLine::bridgeGaps(double maxGap)
{
    int32_t bridged = 0;
    for (int32_t i = 0; i < int32_t(mEdges.size()); ++i) {
        Line* edge = mEdges[size_t(i)];
        if (edge == nullptr) {
            continue;
        }
        const Line* before = edge->next(STARTV);
        if (before == nullptr) {
            continue;
        }
        const Location2 end = before->getEndPoint(ENDV);
        const Location2 start = edge->getStart();
        if (end.distanceTo(start) <= maxGap) {
            continue;
        }
        if (bridged == 10) {
            break;
        }
        Line* bridge = edge->copyLine();
        bridge->setPvector(pvector(end, start));
        bridge->setListIndex(-1);
        insertEdge(bridge, edge->getListIndex());
        ++bridged;
        ++i; // the bridge took this edge's slot; the edge moved one on
    }
    if (bridged > 0) {
        clearCache();
    }
    return bridged > 0;
}

void polyLine::closeWithEdge()
{
    if (isClosed()) {
        return;
    }
    Line* first = getFirstLine();
    Line* last = getLastLine();
    if (first != nullptr) {
        appendEdge(lineBetween(last->getEndPoint(ENDV), first->getStart()));
    }
    setClosed(true);
}

void polyLine::setArcFlag()
{
    for (Line* edge : mEdges) {
        if (edge != nullptr && edge->isArc()) {
            edge->setFixedCenter(true);
        }
    }
}

int32_t polyLine::stepIndex(int32_t index, int16_t direction) const
{
    const int32_t count = int32_t(mEdges.size());
    if (count == 0) {
        return 0;
    }
    int32_t result = direction == 1 ? (index + 1 >= count ? 0 : index + 1) : (index - 1 < 0 ? count - 1 : index - 1);
    return result < 0 || result >= count ? 0 : result;
}

void polyLine::straightenEdge(int32_t index)
{
    if (mEdges.empty()) {
        return;
    }
    index = std::clamp(index, 0, int32_t(mEdges.size()) - 1);
    Line* edge = mEdges[size_t(index)];
    if (edge == nullptr) {
        return;
    }
    Line* straight = new Line(static_cast<const Line&>(*edge));
    straight->setListIndex(-1);
    replaceEdge(straight, edge);
    delete edge;
}

void polyLine::curveEdge(int32_t index, const ArcGeometry& arc)
{
    if (isEdgeSlotEmpty(index)) {
        return;
    }
    Line* edge = mEdges[size_t(index)];
    auto* curved = new cirArc;
    static_cast<Line&>(*curved) = static_cast<const Line&>(*edge);
    curved->setArcGeometry(arc);
    curved->setListIndex(-1);
    replaceEdge(curved, edge);
    delete edge;
}

void polyLine::copyEdgeRange(polyLine* chain, Line* startEdge, int16_t dirA, int16_t dirB)
{
    if (chain == nullptr) {
        return;
    }
    // The edges leave the other chain as they are taken, and it is open from
    // then on.
    if (dirA != dirB) {
        for (Line* edge : chain->takeAllEdges()) {
            appendEdge(edge);
        }
        chain->setClosed(false);
        return;
    }
    std::vector<Line*> edges;
    polyLineIterator walk(startEdge, dirA == 1);
    walk.setRemoveAsWalked(true);
    while (Line* edge = walk.next()) {
        edges.push_back(edge);
    }
    for (Line* edge : edges) {
        edge->reverse();
        if (dirA == 1) {
            appendEdge(edge);
        } else {
            insertEdge(edge, 0);
        }
    }
}

// --- Building from points ------------------------------------------------------------

void polyLine::setFromPoints(const std::vector<Location2>& points, bool reversed, bool close)
{
    deleteAllEdges();
    if (points.size() >= 2) {
        std::vector<Location2> walk(points);
        if (reversed) {
            std::reverse(walk.begin(), walk.end());
        }
        for (size_t i = 0; i + 1 < walk.size(); ++i) {
            appendEdge(lineBetween(walk[i], walk[i + 1]));
        }
        if (close) {
            setClosed(true);
            if (walk.back().distanceTo(walk.front()) > 1e-8) {
                appendEdge(lineBetween(walk.back(), walk.front()));
            }
        }
    }
    recalculate();
}

void polyLine::setFromPointArray(const Location2* points, int32_t count, bool close)
{
    setFromPoints(std::vector<Location2>(points, points + std::max(count, 0)), false, close);
}

void polyLine::setFromPoints3D(const Location3* points, int32_t count, bool close)
{
    deleteAllEdges();
    if (count >= 2) {
        for (int32_t i = 0; i + 1 < count; ++i) {
            appendEdge(lineBetween({points[i].x, points[i].y}, {points[i + 1].x, points[i + 1].y}));
        }
        if (close) {
            setClosed(true);
            appendEdge(lineBetween({points[count - 1].x, points[count - 1].y}, {points[0].x, points[0].y}));
        }
    }
    recalculate();
}

polyLine* polyLine::makePolyLineFromPoints(const Location2* points, int32_t count)
{
    auto* poly = new polyLine;
    poly->setFromPointArray(points, count, false);
    return poly;
}

void polyLine::addPoint(const Location2& point, bool atEnd)
{
    Line* first = getFirstLine();
    if (first == nullptr) {
        appendEdge(lineBetween(point, point));
        return;
    }
    const bool single = getEdges().size() == 1;
    if (!atEnd) {
        if (single && first->getLength() == 0.0) {
            const Location2 end = first->getEndPoint(ENDV);
            deleteAllEdges();
            insertEdge(lineBetween(point, end), 0);
        } else if (!point.isClose(first->getStart(), 1000.0)) {
            insertEdge(lineBetween(point, first->getStart()), 0);
        }
        return;
    }
    Line* last = getLastLine();
    if (single && last->getLength() == 0.0) {
        const Location2 start = last->getStart();
        deleteAllEdges();
        appendEdge(lineBetween(start, point));
    } else if (!last->getEndPoint(ENDV).isClose(point, 1000.0)) {
        appendEdge(lineBetween(last->getEndPoint(ENDV), point));
    }
}

// --- Flags and caches ------------------------------------------------------------------

void polyLine::resetBox()
{
    mAxis = pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 1.0));
    mWidth = 1.0;
    mWidthA = -1.0f;
    mWidthB = -1.0f;
    mExtraValue = 0;
    clearCache();
}

int32_t polyLine::getTypeNameStringId() const
{
    if ((getFlags() & kGableLine) != 0) {
        return 6242;
    }
    if ((getFlags() & kBearingLine) != 0) {
        return 6244;
    }
    return 6036;
}

bool polyLine::setClosed(bool closed)
{
    mTouched = 0;
    const bool was = isClosed();
    mPolyFlags = closed ? uint8_t(mPolyFlags | kPolyClosed) : uint8_t(mPolyFlags & ~kPolyClosed);
    return was != closed;
}

void polyLine::clearCache()
{
    mPolyFlags = uint8_t(mPolyFlags & ~kPolyAreaCached);
    mEdgeBounds = BoundingBox(0, 1, 0);
    mFillPieces.clear();
    mFillPieceScale = 0.0;
}

void polyLine::computeEdgeBounds(BoundingBox& box) const
{
    if (mEdges.empty()) {
        box.minX = box.maxX = box.minY = box.maxY = 0.0;
    }
    for (Line* edge : mEdges) {
        if (edge != nullptr) {
            box.extendSegment(edge->getPvector());
        }
    }
}

void polyLine::recalculate()
{
    BoundingBox box(0, 1, 0);
    computeEdgeBounds(box);
    recalculateFrom(box);
}

void polyLine::recalculateFrom(const BoundingBox& box)
{
    if (!box.isValid()) {
        return;
    }
    mAxis = pvector(Location2((box.minX + box.maxX) / 2.0, box.minY), Vector2(0.0, 1.0, box.maxY - box.minY));
    mWidth = box.maxX - box.minX;
}

// --- Geometry ----------------------------------------------------------------------------

namespace {

// The area between an arc and its chord, signed as the outline turns.
double arcSegmentArea(const cirArc& arc)
{
    const double r = std::fabs(arc.getRadius());
    const double c = arc.getPvector().getLength();
    const double sector = r * arc.getLength() / 2.0;
    const double h = c / 2.0;
    const double k2 = r * r - h * h;
    const double k = k2 > 0.0 ? std::sqrt(k2) : 0.0;
    const double triangle = h * k;
    const Location2 centre = arc.getCenter();
    const Location2& s = arc.getStart();
    const Vector2& d = arc.getPvector().getVector();
    const bool farSide = ((s.y - centre.y) * d.dx - (s.x - centre.x) * d.dy > 0.0) == (arc.getArcGeometry().direction == 1);
    return farSide ? sector + triangle : sector - triangle;
}

} // namespace

double polyLine::getArea() const
{
    // The vertex after an edge is the start of the edge in the next slot
    // (wrapping only when closed); an empty or missing slot there makes it
    // the edge's own end.
    double sum = 0.0;
    const size_t count = mEdges.size();
    for (size_t i = 0; i < count; ++i) {
        const Line* edge = mEdges[i];
        if (edge == nullptr) {
            continue;
        }
        const Location2& p0 = edge->getStart();
        const Line* following = i + 1 < count ? mEdges[i + 1] : (isClosed() ? mEdges[0] : nullptr);
        const Location2 p1 = following != nullptr ? following->getStart() : edge->getEndPoint(ENDV);
        double term = (p1.y + p0.y) / 2.0 * (p1.x - p0.x);
        if (edge->which() == 40) {
            if (const auto* arc = dynamic_cast<const cirArc*>(edge)) {
                const double b = arcSegmentArea(*arc);
                term += arc->getArcGeometry().direction == 0 ? b : -b;
            }
        }
        sum += term;
    }
    return sum;
}

double polyLine::getSignedArea()
{
    if ((mPolyFlags & kPolyAreaCached) == 0) {
        mSignedArea = getArea();
        mPolyFlags = uint8_t(mPolyFlags | kPolyAreaCached);
    }
    return mSignedArea;
}

bool polyLine::fixOrientation()
{
    if (getSignedArea() >= 0.0) {
        return false;
    }
    reverse();
    return true;
}

void polyLine::reverse()
{
    reverse(false);
    recalculate();
}

double polyLine::sumEdges() const
{
    double sum = 0.0;
    for (Line* edge : getEdges()) {
        sum += edge->getLength();
    }
    return sum;
}

void polyLine::pointAtDistance(Location2& point, double t, Line*& edge) const
{
    point = Location2(0.0, 0.0);
    edge = nullptr;
    const Line* last = getLastLine();
    for (Line* current : getEdges()) {
        if (t >= current->getLength() && current != last) {
            t -= current->getLength();
            continue;
        }
        point = current->getPvector().getPointAlong(t, STARTV);
        edge = current;
        return;
    }
}

namespace {

constexpr double kEps1 = 1000.0 * DBL_EPSILON;
constexpr double kEps2 = kEps1 / 10.0;

// The x of an edge's direction at an end; for a vertical arc end the x of its
// chord direction.
double directionX(const Line& edge, int16_t end)
{
    return edge.getDirection(end).dx;
}

// Counts the crossings of the upward ray from p with the edges, treating
// vertices on the ray by the directions of the edges that meet there.
// The edge in a slot, or null for an empty one: the point queries walk the
// slots in place rather than gather the edges into a list on every call.
Line* edgeInSlot(const polyLine& poly, int32_t slot)
{
    return poly.isEdgeSlotEmpty(slot) ? nullptr : &poly.getLine(slot);
}

bool crossingCountInside(const polyLine& poly, const Location2& p)
{
    Line* prev = poly.getLastLine();
    if (prev == nullptr) {
        return false;
    }
    if (!prev->isArc() && std::fabs(prev->getDirection(STARTV).dx) < kEps1) {
        prev = prev->next(STARTV);
        if (prev == nullptr) {
            return false;
        }
    }
    const Line* ref = prev;
    int count = 0;
    bool refVertexSeen = false;
    bool lastEndFlag = false;
    // The ray as a line, made only when a curved edge needs it.
    std::optional<Line> ray;
    const int32_t slots = poly.polyLine::numEdges();
    for (int32_t slot = 0; slot < slots; ++slot) {
        Line* e = edgeInSlot(poly, slot);
        if (e == nullptr) {
            continue;
        }
        Location2 q[10];
        int16_t n = 0;
        if (e->which() == 31) {
            // The vertical ray and a straight edge, as the general crossing
            // of two infinite lines answers it.
            const Vector2& o = e->getPvector().getVector();
            const double c = o.dx;
            if (!(std::fabs(c) < 0.0001 || c == 0.0)) {
                const Location2& s = e->getStart();
                const double t = ((p.x - s.x) * o.dy - (p.y - s.y) * o.dx) / c;
                q[0] = Location2(p.x, p.y + t);
                n = 1;
            }
        } else {
            if (!ray) {
                ray.emplace(pvector(p, Vector2(0.0, 1.0, 1.0)));
            }
            n = cadObjectIntersection(*ray, *e, q, 10);
        }
        if (e->isArc() && n == 1 && std::fabs(e->getRadius()) < std::fabs(p.x - e->getPosition().x)) {
            n = 0;
        }
        if (n == 0 && !e->isArc()) {
            continue;
        }
        double len = e->getLength();
        if (n == 2 && e->distanceTo(STARTV, q[1]) < e->distanceTo(STARTV, q[0])) {
            std::swap(q[0], q[1]);
        }
        for (int16_t g = 0; g < n; ++g) {
            if (!(q[g].y > p.y)) {
                continue;
            }
            double o = e->distanceTo(STARTV, q[g]);
            double dx0 = directionX(*e, STARTV);
            if (std::fabs(dx0) < kEps1 && std::fabs(o) < kEps1) {
                dx0 = e->getPvector().getVector().dx;
                const double o2 = e->getPvector().distanceAlong(STARTV, q[g]);
                if (std::fabs(o2) < kEps1 / 2.0) {
                    if (g == 0) {
                        n = 1;
                    }
                    o = o2;
                    len = e->getBox().getLength();
                }
            }
            bool flag = o > 0.0 && o <= len;
            if (flag) {
                ++count;
            }
            if (e == ref && refVertexSeen && flag && g == 0) {
                ++count;
                flag = false;
            }
            if (std::fabs(o) < kEps2) {
                double u = prev->getDirection(ENDV).dx;
                if (std::fabs(u) < kEps1) {
                    u = -prev->getPvector().getVector().dx;
                }
                const bool differentSides = (u >= 0.0) != (dx0 >= 0.0);
                if (flag == lastEndFlag) {
                    ++count;
                    if (differentSides) {
                        flag = !flag;
                    }
                } else {
                    ++count;
                    if (!differentSides) {
                        flag = !flag;
                    }
                }
                if (prev == ref) {
                    refVertexSeen = true;
                }
            }
            if (std::fabs(o - len) < kEps1) {
                lastEndFlag = flag;
            }
        }
        prev = e;
    }
    return count % 2 == 1;
}

bool sharesVertexX(const polyLine& poly, double x)
{
    const int32_t slots = poly.polyLine::numEdges();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Line* edge = edgeInSlot(poly, slot);
        if (edge != nullptr && nearlyEqual(edge->getStart().x, x, 1000.0)) {
            return true;
        }
    }
    return false;
}

// A copy of the edges turned about the origin.
std::unique_ptr<polyLine> rotatedCopy(const polyLine& poly, const ::transform& turn)
{
    auto copy = std::make_unique<polyLine>();
    for (Line* edge : poly.getEdges()) {
        auto* turned = static_cast<Line*>(edge->clone());
        turned->setListIndex(-1);
        turned->transform(turn);
        copy->appendEdge(turned);
    }
    copy->setClosed(poly.isClosed());
    return copy;
}

} // namespace

bool polyLine::isInside(const Location2& p) const
{
    if (!sharesVertexX(*this, p.x)) {
        return crossingCountInside(*this, p);
    }
    // A ray through a vertex is ambiguous: the test runs on a turned copy,
    // first by 19 degrees, then by 41. An outline with vertices every half
    // degree (a finely divided circle) still has one on the ray after both:
    // further turns by steps of the golden angle, which no such outline
    // repeats, find a clean ray before the count is taken.
    std::unique_ptr<polyLine> copy;
    Location2 turnedPoint = p;
    constexpr double kGoldenAngle = 137.50776405003785;
    for (const double degrees : {19.0, 41.0, kGoldenAngle, 2.0 * kGoldenAngle, 3.0 * kGoldenAngle,
                                 4.0 * kGoldenAngle}) {
        ::transform turn;
        const double radians = degrees * M_PI / 180.0;
        turn.setRotationAbout(Location2(0.0, 0.0), std::cos(radians), std::sin(radians));
        copy = rotatedCopy(*this, turn);
        turnedPoint = turn.mapPoint(p);
        if (!sharesVertexX(*copy, turnedPoint.x)) {
            break;
        }
    }
    return crossingCountInside(*copy, turnedPoint);
}

void polyLine::addToBounds(TovelView*, BoundingBox& box) const
{
    if (!mEdgeBounds.isValid()) {
        computeEdgeBounds(mEdgeBounds);
        // An arc's chord can leave most of the arc outside: the bounds take
        // in what the arc edges cover.
        for (const Line* edge : mEdges) {
            if (edge != nullptr && edge->isArc() && mEdgeBounds.isValid()) {
                BoundingBox arc(0, 1, 0);
                edge->getBounds2D(arc);
                mEdgeBounds.extendBox(arc);
            }
        }
    }
    // The box may already hold other objects: it grows, it is not replaced.
    // A polyline lies in the plane z = 0.
    if (mEdgeBounds.isValid()) {
        box.extendPoint(Location3(mEdgeBounds.minX, mEdgeBounds.minY, 0.0));
        box.extendPoint(Location3(mEdgeBounds.maxX, mEdgeBounds.maxY, 0.0));
    }
}

void polyLine::getBox2D(double& left, double& top, double& right, double& bottom) const
{
    left = mAxis.getStart().x - mWidth / 2.0;
    top = mAxis.getStart().y + mAxis.getLength();
    right = left + mWidth;
    bottom = mAxis.getStart().y;
}

void polyLine::setEndEdge(int32_t value, const Location2& start, const Location2& end)
{
    if (Line* first = getFirstLine()) {
        first->setEndEdge(value, start, end);
    }
}

Location2 polyLine::getPosition() const
{
    return getCentroid(false);
}

Location2 polyLine::getCentroid(bool boxLine) const
{
    double weight = 0.0;
    double x = 0.0;
    double y = 0.0;
    for (Line* edge : getEdges()) {
        const Location2 centre = boxLine ? edge->getBox().getMidPoint() : edge->getCentroid();
        const double length = boxLine ? edge->getBox().getLength() : edge->getLength();
        x += centre.x * length;
        y += centre.y * length;
        weight += length;
    }
    if (weight == 0.0) {
        return {0.0, 0.0};
    }
    return {x / weight, y / weight};
}

// An edge marked out of the perimeter (line flag 0: an open side of a room
// outline) counts as no length.
double polyLine::getPerimeter() const
{
    double sum = 0.0;
    for (Line* edge : getEdges()) {
        sum += edge->getEffectiveLength();
    }
    return sum;
}

bool polyLine::orientNegative()
{
    if (!(getSignedArea() > 0.0)) {
        return false;
    }
    reverse();
    return true;
}

Location2 polyLine::getEndVertex(int16_t which) const
{
    if (mEdges.empty()) {
        return {0.0, 0.0};
    }
    const Line* edge = which != 0 ? mEdges.back() : mEdges.front();
    if (edge == nullptr) {
        return {0.0, 0.0};
    }
    return which != 0 ? edge->getEndPoint(ENDV) : edge->getStart();
}

void polyLine::getVertices(std::vector<Location2>& points) const
{
    for (Line* edge : getEdges()) {
        points.push_back(edge->getStart());
    }
    if (isOpen() && !mEdges.empty() && mEdges.back() != nullptr) {
        points.push_back(mEdges.back()->getEndPoint(ENDV));
    }
}

Location2 polyLine::getVertexCentroid() const
{
    std::vector<Location2> points;
    getVertices(points);
    if (points.empty()) {
        return {0.0, 0.0};
    }
    double x = 0.0;
    double y = 0.0;
    for (const Location2& p : points) {
        x += p.x;
        y += p.y;
    }
    return {x / double(points.size()), y / double(points.size())};
}

void polyLine::getNearestPoint(Location2& point, const Location2& p, double& along, Line*& edge,
                               bool extendOpenEnds) const
{
    double best = DBL_MAX;
    point = Location2(0.0, 0.0);
    along = 0.0;
    edge = nullptr;
    double walked = 0.0;
    const std::vector<Line*> edges = getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        Line* current = edges[i];
        const double length = current->getLength();
        double t = current->distanceTo(STARTV, p);
        if (extendOpenEnds && isOpen()) {
            if (i > 0) {
                t = std::max(t, 0.0);
            }
            if (i + 1 < edges.size()) {
                t = std::min(t, length);
            }
        } else {
            t = std::clamp(t, 0.0, std::max(length, 0.0));
        }
        const Location2 q = current->pointAtDistance2(t, STARTV);
        const double distance = p.distanceTo(q);
        if (distance < best) {
            best = distance;
            point = q;
            along = walked + t;
            edge = current;
        }
        walked += length;
    }
}

void polyLine::nearestVertexToLine(Location2& point, const pvector& line, double& distance, Line*& edge) const
{
    point = Location2(0.0, 0.0);
    distance = DBL_MAX;
    edge = nullptr;
    const Vector2& d = line.getVector();
    for (Line* current : getEdges()) {
        const Location2& s = current->getStart();
        const double signedDistance = (line.getStart().y - s.y) * d.dx - (line.getStart().x - s.x) * d.dy;
        if (edge == nullptr || std::fabs(signedDistance) < std::fabs(distance)) {
            point = s;
            distance = signedDistance;
            edge = current;
        }
    }
}

bool polyLine::isPointOnOutline(const Location2& p, double tolerance) const
{
    for (Line* edge : getEdges()) {
        if (cadObjectDistance(*edge, p) <= tolerance) {
            return true;
        }
    }
    return false;
}

void polyLine::edgesThroughPoint(const Location2& p, std::vector<pvector>& segments) const
{
    for (Line* edge : getEdges()) {
        const pvector& segment = edge->getPvector();
        const Vector2& d = segment.getVector();
        const double side = (segment.getStart().y - p.y) * d.dx - (segment.getStart().x - p.x) * d.dy;
        if (std::fabs(side) < 1.1920929e-6) {
            segments.push_back(segment);
        }
    }
}

void polyLine::getExtentAlong(const pvector& axis, double& minAlong, double& maxAlong, double& minAcross,
                              double& maxAcross) const
{
    minAlong = minAcross = DBL_MAX;
    maxAlong = maxAcross = -DBL_MAX;
    const Vector2& d = axis.getVector();
    const auto alongOf = [&](const Location2& s) { return axis.distanceAlong(STARTV, s); };
    const auto acrossOf = [&](const Location2& s) {
        return (axis.getStart().y - s.y) * d.dx - (axis.getStart().x - s.x) * d.dy;
    };
    const auto count = [&](double along, double across) {
        minAlong = std::min(minAlong, along);
        maxAlong = std::max(maxAlong, along);
        minAcross = std::min(minAcross, across);
        maxAcross = std::max(maxAcross, across);
    };
    for (Line* edge : getEdges()) {
        const Location2& s = edge->getStart();
        count(alongOf(s), acrossOf(s));
        const auto* arc = dynamic_cast<const cirArc*>(edge);
        if (arc == nullptr) {
            continue;
        }
        const Location2 c = arc->getCenter();
        const double r = std::fabs(arc->getRadius());
        const Location2 extremes[4] = {{c.x - d.dx * r, c.y - d.dy * r}, {c.x + d.dx * r, c.y + d.dy * r},
                                       {c.x - d.dy * r, c.y + d.dx * r}, {c.x + d.dy * r, c.y - d.dx * r}};
        for (const Location2& e : extremes) {
            if (arc->contains(e)) {
                count(alongOf(e), acrossOf(e));
            }
        }
    }
}

bool polyLine::isSameShape(const polyLine& other) const
{
    const std::vector<Line*> mine = getEdges();
    const std::vector<Line*> theirs = other.getEdges();
    if (mine.size() != theirs.size() || isClosed() != other.isClosed()) {
        return false;
    }
    for (size_t i = 0; i < mine.size(); ++i) {
        const pvector& a = mine[i]->getPvector();
        const pvector& b = theirs[i]->getPvector();
        if (!(a.getStart() == b.getStart()) || a.getVector().dx != b.getVector().dx ||
            a.getVector().dy != b.getVector().dy || a.getLength() != b.getLength()) {
            return false;
        }
    }
    return true;
}

bool polyLine::coincidesWith(const polyLine& other, double tolerance) const
{
    const int32_t count = numEdges();
    if (count != other.numEdges()) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const auto matches = [tolerance](const Line& mine, const Line& theirs, bool strict) {
        if (!mine.getDirection(STARTV).isSameDirection(theirs.getDirection(STARTV), 1e-4)) {
            return false;
        }
        if (!(std::fabs(mine.sideOf(theirs.getStart())) < tolerance)) {
            return false;
        }
        const double shortfall = mine.getLength() - getLineOverlapLength(mine, theirs);
        return strict ? shortfall < tolerance : shortfall <= tolerance;
    };
    const Line& first = getLine(0);
    int32_t start = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (!other.isEdgeSlotEmpty(k) && matches(first, other.getLine(k), true)) {
            start = k;
            break;
        }
    }
    for (int32_t j = 0; j < count; ++j) {
        if (!matches(getLine(j), other.getLine((start + j) % count), false)) {
            return false;
        }
    }
    return true;
}

bool polyLine::canOffsetEdge(const Line& edge, double a)
{
    for (const int16_t end : {STARTV, ENDV}) {
        const Line* neighbour = edge.next(end);
        if (neighbour == nullptr) {
            continue;
        }
        const Location2 joint = end == STARTV ? edge.getStart() : edge.getEndPoint(ENDV);
        const Vector2 normal = edge.getRightNormal(joint);
        const Vector2 away = neighbour->getDirection(end == STARTV ? ENDV : STARTV);
        const double d = normal.dot(away);
        if ((d >= 0.0) == (a >= 0.0) && std::fabs(a) >= std::fabs(d) * neighbour->getLength()) {
            return false;
        }
    }
    return true;
}

bool polyLine::isOpenJoint(const Line& edgeA, const Line& edgeB, int16_t end, const Location2& p)
{
    if (edgeB.distanceTo(end, p) > 1.1920928955078125e-07) {
        return false;
    }
    const Line* neighbour = edgeB.next(end);
    return neighbour == nullptr || !edgeA.isSameDirectionAs(*neighbour, 1e-4);
}

void polyLine::pointAlongChain(Location2& point, Line* edgeA, const Location2& pointA, Line* edgeB,
                               const Location2& pointB, double f, Line*& edge)
{
    point = Location2(0.0, 0.0);
    edge = nullptr;
    if (edgeA == nullptr || edgeB == nullptr) {
        return;
    }
    const double tA = edgeA->distanceTo(STARTV, pointA);
    double total = 0.0;
    int32_t guard = 0;
    for (Line* e = edgeA; e != nullptr; e = e->next(ENDV)) {
        total += e->getLength();
        if (e == edgeB || ++guard > 1000000) {
            break;
        }
    }
    const double span = total - tA - edgeB->distanceTo(ENDV, pointB);
    const double target = f * span;
    Line* current = edgeA;
    double walked = edgeA->getLength() - tA;
    while (walked < target) {
        Line* following = current->next(ENDV);
        if (following == nullptr || following == edgeA) {
            break;
        }
        current = following;
        walked += current->getLength();
    }
    point = current->pointAtDistance2(walked - target, ENDV);
    edge = current;
}

void polyLine::intersectLineNearest(Location2& point, const Line& line, const Location2& ref, Line*& edge,
                                    const CADObject* exclude) const
{
    point = Location2(0.0, 0.0);
    edge = nullptr;
    const Line* excluded = dynamic_cast<const Line*>(exclude);
    Line* winner = nullptr;
    double best = DBL_MAX;
    Line* beyondEnd = nullptr;
    Line* beyondStart = nullptr;
    double beyondEndBy = DBL_MAX;
    double beyondStartBy = DBL_MAX;
    double beyondEndDistance = DBL_MAX;
    double beyondStartDistance = DBL_MAX;
    for (Line* current : getEdges()) {
        bool none = false;
        const Location2 q = getNearestIntersection(*current, line, ref, none, false);
        if (none) {
            continue;
        }
        int16_t end = 0;
        const double a = current->closestPoint(end, q);
        if (exclude != nullptr) {
            int16_t lineEnd = 0;
            if (a <= 0.0 && current != exclude &&
                (excluded == nullptr || (current != excluded->next(STARTV) && current != excluded->next(ENDV))) &&
                line.closestPoint(lineEnd, q) <= 0.0) {
                point = ref;
                edge = current;
                return;
            }
            continue;
        }
        const double distance = q.distanceTo(ref);
        if (a <= 0.0) {
            if (distance < best) {
                best = distance;
                winner = current;
            }
        } else if (end == ENDV) {
            if (a < beyondEndBy) {
                beyondEndBy = a;
                beyondEnd = current;
                beyondEndDistance = distance;
            }
        } else if (a < beyondStartBy) {
            beyondStartBy = a;
            beyondStart = current;
            beyondStartDistance = distance;
        }
    }
    if (exclude != nullptr) {
        return;
    }
    if (isOpen()) {
        if (beyondStart != nullptr && beyondStart == getFirstLine() && beyondStartDistance < best) {
            winner = beyondStart;
            best = beyondStartDistance;
        }
        if (beyondEnd != nullptr && beyondEnd == getLastLine() && beyondEndDistance < best) {
            winner = beyondEnd;
        }
    }
    if (winner != nullptr) {
        bool none = false;
        point = getNearestIntersection(*winner, line, ref, none, false);
        edge = winner;
    }
}

Line* polyLine::findVerticalEdge() const
{
    Line* found = nullptr;
    for (Line* edge : getEdges()) {
        const Vector2& d = edge->getPvector().getVector();
        if (isClosed()) {
            if (std::fabs(d.getAngleDegrees() - 90.0) < 7.5 + 1.1920928955078125e-07 &&
                (found == nullptr || edge->getPvector().getLength() > found->getPvector().getLength())) {
                found = edge;
            }
        } else if (d.isParallelTo(Vector2(0.0, 1.0, 1.0), 1e-4) &&
                   (found == nullptr || edge->getEndPoint(ENDV).x <= found->getEndPoint(ENDV).x)) {
            found = edge;
        }
    }
    return found;
}

bool polyLine::hasBackTrack() const
{
    if (mEdges.empty() || mEdges.back() == nullptr) {
        return false;
    }
    const Line* prev = mEdges.back();
    for (Line* e : mEdges) {
        if (e == nullptr) {
            continue;
        }
        const Vector2& pd = prev->getPvector().getVector();
        if (pd.dot(e->getPvector().getVector()) < -0.901 && e->getBox().getLength() < prev->getBox().getLength()) {
            const Line* n = e->next(ENDV);
            if (n != nullptr && pd.dot(n->getPvector().getVector()) > 0.901 &&
                e->getBox().getLength() < n->getBox().getLength()) {
                reportPolyMessage(272004892, __LINE__);
                return true;
            }
        }
        prev = e;
    }
    return false;
}

// --- Persistence ----------------------------------------------------------------------------

namespace {

} // namespace

Line* polyLine::makeEdgeFromRecord(baseIOStream& stream)
{
    lobject* object = readObjectHeader(stream, false);
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    auto* edge = dynamic_cast<Line*>(object);
    if (edge == nullptr) {
        delete object;
        reportPolyMessage(272011607, __LINE__);
        // A stream error, as every reader of the stream expects: a bare
        // number would pass by their handlers and end the program.
        throw baseIOStream::exception(baseIOStream::kBadData, "a polyline's edge record is no line");
    }
    edge->read(stream);
    return edge;
}

Line* polyLine::readEdgeObject(baseIOStream& stream, bool marked)
{
    lobject* object = readObject(stream, marked);
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    auto* edge = dynamic_cast<Line*>(object);
    if (edge == nullptr) {
        tagged::rejectUnexpectedClass(object);
        return nullptr;
    }
    return edge;
}

baseIOStream& polyLine::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    clearCache();
    deleteAllEdges();
    BoxInterface::read(stream);
    if (version < kVersionPolyLineEdgesInRecord) {
        if (version < kVersionPolyLineShortPrefix) {
            stream.skip(6);
        }
        mLegacyEdgeCount = std::max<int32_t>(0, stream.readInt16());
        stream.readInt16();
        if (version < kVersionPolyLineShortPrefix) {
            stream.skip(6);
        }
    }
    mWidthA = stream.readFloat();
    mWidthB = stream.readFloat();
    mExtraValue = version >= kVersionPolyLineExtraWide ? stream.readInt32() : int32_t(stream.readInt16());
    if (version < kVersionPolyLineNoPadAfterExtra) {
        stream.skip(6);
    }
    mSignedArea = version >= kVersionPolyLineAreaStored ? stream.readDouble() : 0.0;
    if (version >= kVersionPolyLinePolyFlagByte) {
        const uint8_t flags = stream.readUInt8();
        mPolyFlags = uint8_t((flags & 0x03) | ((flags & 0x08) ? kPolyAreaCached : 0));
    } else {
        const uint16_t word = stream.legacyWords().boxFlagWord;
        mPolyFlags = 0;
        setClosed((word & 0x01) != 0);
        setPolyFlag1((word & 0x40) != 0);
    }
    if (version < kVersionPolyLineAreaStored) {
        mPolyFlags = uint8_t(mPolyFlags & ~kPolyAreaCached);
    }
    // Taking in the edges drops the cache; the stored area is settled after.
    const bool areaCached = (mPolyFlags & kPolyAreaCached) != 0;
    const double storedArea = mSignedArea;
    if (version >= kVersionPolyLineEdgesInRecord) {
        const int32_t count = stream.readInt32();
        stream.checkCount(count, 2);
        for (int32_t i = 0; i < count; ++i) {
            Line* edge = nullptr;
            if (version < kVersionPolyLineEdgesMarked) {
                edge = makeEdgeFromRecord(stream);
            } else {
                edge = readEdgeObject(stream, version < kVersionPolyLineEdgesUnframed);
            }
            if (edge == nullptr) {
                continue;
            }
            edge->setListIndex(-1);
            appendEdge(edge);
        }
    }
    if (version < kVersionPolyLineGableByLayer && getEffectiveLayerId().value() == 8) {
        setFlags(uint8_t(getFlags() | kGableLine));
    }
    for (Line* edge : getEdges()) {
        edge->setLayerNumber(getLayerNumber(), true);
    }
    recalculate();
    if (areaCached) {
        // The stored area is kept only when the edges confirm it: orientation
        // and cleaning decide by it, and a damaged file must not turn them.
        const double area = getArea();
        mSignedArea = nearlyEqual(area, storedArea, 1000.0) ? storedArea : area;
        mPolyFlags = uint8_t(mPolyFlags | kPolyAreaCached);
    }
    return stream;
}

Line* polyLine::readLegacyEdgeRecord(pictIO& file, int16_t type, bool& noChainWord)
{
    // An arc whose turning is neither way is read again as a plain line.
    std::unique_ptr<Line> edge;
    for (int attempt = 0; attempt < 2 && !edge; ++attempt) {
        std::unique_ptr<Line> candidate;
        if (type == 31 || attempt == 1) {
            candidate = std::make_unique<Line>();
        } else if (type == 40) {
            candidate = std::make_unique<cirArc>();
        } else {
            return nullptr;
        }
        pictIOStreamIn in(file, file.getVersion());
        in.legacyWords().linePolyWord = true;
        candidate->read(in);
        noChainWord = !in.legacyWords().linePolyWord;
        if (auto* arc = dynamic_cast<cirArc*>(candidate.get())) {
            const int16_t direction = arc->getArcGeometry().direction;
            if (direction != 0 && direction != 1) {
                continue;
            }
        }
        edge = std::move(candidate);
    }
    return edge.release();
}

Line* polyLine::takeLegacyEdgeRecord(pictIO& file, bool& noChainWord)
{
    int16_t length = 0;
    const uint8_t* record = file.readRecord(length, false);
    if (record == nullptr) {
        return nullptr;
    }
    const auto type = int16_t(uint16_t(record[2]) | uint16_t(record[3]) << 8);
    Line* edge = nullptr;
    try {
        edge = readLegacyEdgeRecord(file, type, noChainWord);
    } catch (const baseIOStream::exception&) {
        edge = nullptr;
    }
    if (edge == nullptr) {
        // Not an edge: the record is left for the next reader.
        file.unreadRecord();
    }
    return edge;
}

void polyLine::convertAfterRead(pictIO& file)
{
    if (file.getVersion() >= kVersionPolyLineEdgesInRecord || mLegacyEdgeCount == 0) {
        return;
    }
    int32_t expected = mLegacyEdgeCount;
    int32_t k = 0;
    bool mismatch = false;
    while (expected > 0) {
        bool noChainWord = false;
        Line* edge = takeLegacyEdgeRecord(file, noChainWord);
        if (edge == nullptr) {
            break;
        }
        edge->setFlags(uint8_t(edge->getFlags() & ~0x40));
        if (noChainWord || edge->getListIndex() != k) {
            mismatch = true;
        }
        edge->setListIndex(-1);
        insertEdge(edge, k);
        ++k;
        --expected;
    }
    if (expected > 0 || mismatch) {
        reportPolyMessage(272011617, __LINE__);
        if (picture* owner = getPicture(); owner != nullptr && getPictureIndex() >= 0) {
            owner->takeObjectAt(getPictureIndex());
            setPictureIndex(-1);
        }
    }
    recalculate();
}

void polyLine::afterRead(baseIOStream& stream)
{
    BoxInterface::afterRead(stream);
    normalizeAfterIO();
    // Checked without reporting; writing reports the defects.
    validate(false);
    if (isOpen() && !mayBeOpen()) {
        setClosed(true);
    }
    if (isAreaCached()) {
        // The stored area counts only when the edges confirm it: orientation
        // and cleaning decide by it, and a damaged file must not turn them.
        const double area = getArea();
        if (!nearlyEqual(area, mSignedArea, 1000.0)) {
            mSignedArea = area;
        }
    }
}

void polyLine::afterWrite(baseIOStream& stream)
{
    BoxInterface::afterWrite(stream);
    normalizeAfterIO();
    validate(true);
    mTouched = 0;
}

bool polyLine::normalizeAfterIO()
{
    if (!isClosed() || isHole() || isContained() || !(getSignedArea() < 0.0)) {
        return false;
    }
    return fixOrientation();
}

baseIOStream& polyLine::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    stream.writeFloat(mWidthA);
    stream.writeFloat(mWidthB);
    stream.writeInt32(mExtraValue);
    stream.writeDouble(mSignedArea);
    stream.writeUInt8(uint8_t((mPolyFlags & 0x03) | ((mPolyFlags & kPolyAreaCached) ? 0x08 : 0)));
    const std::vector<Line*> edges = getEdges();
    stream.writeInt32(int32_t(edges.size()));
    for (Line* edge : edges) {
        stream.writeInt16(edgeRecordTag(*edge));
        edge->write(stream);
    }
    return stream;
}
