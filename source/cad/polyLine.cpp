#include "cad/polyLine.h"

#include <cmath>
#include <typeinfo>

#include "document/baseIOStream.h"
#include "foundation/GeometryMath.h"
#include "model/PendingObject.h"
#include "model/TaggedObjectStream.h"

namespace {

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

int32_t polyLine::appendEdge(Line* edge)
{
    clearCache();
    edge->setOwnerPolyLine(this);
    if (edge->getListIndex() != -1) {
        return -1;
    }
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

int32_t polyLine::insertEdge(Line* edge, int32_t index)
{
    clearCache();
    edge->setOwnerPolyLine(this);
    if (index < 0) {
        index = 0;
    }
    const size_t at = std::min(size_t(index), mEdges.size());
    mEdges.insert(mEdges.begin() + long(at), edge);
    squeezeSlots();
    return index;
}

void polyLine::squeezeSlots()
{
    std::erase(mEdges, nullptr);
    for (size_t i = 0; i < mEdges.size(); ++i) {
        mEdges[i]->setListIndex(int32_t(i));
    }
    mFirstFreeEdge = int32_t(mEdges.size());
}

int32_t polyLine::detachEdge(Line* edge, bool)
{
    clearCache();
    edge->setOwnerPolyLine(nullptr);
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

int32_t polyLine::removeEdge(Line* edge)
{
    clearCache();
    edge->setOwnerPolyLine(nullptr);
    const int32_t index = edge->getListIndex();
    if (index == -1) {
        return -1;
    }
    edge->setListIndex(-1);
    if (index >= 0 && index < int32_t(mEdges.size()) && mEdges[size_t(index)] == edge) {
        mEdges[size_t(index)] = nullptr;
    }
    squeezeSlots();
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

// --- Flags and caches ------------------------------------------------------------------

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
    if (!box.isValid()) {
        return;
    }
    mAxis = pvector(Location2((box.minX + box.maxX) / 2.0, box.minY), Vector2(0.0, 1.0, box.maxY - box.minY));
    mWidth = box.maxX - box.minX;
}

// --- Geometry ----------------------------------------------------------------------------

double polyLine::getArea() const
{
    double sum = 0.0;
    for (Line* edge : getEdges()) {
        const Location2 p0 = edge->getStart();
        const Line* following = edge->next(ENDV);
        const Location2 p1 = following != nullptr ? following->getStart() : edge->getEndPoint(ENDV);
        sum += (p1.y + p0.y) / 2.0 * (p1.x - p0.x);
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
    const bool closed = isClosed();
    std::vector<Line*> edges = takeAllEdges();
    for (auto it = edges.rbegin(); it != edges.rend(); ++it) {
        (*it)->reverse();
        appendEdge(*it);
    }
    setClosed(closed);
    recalculate();
}

namespace {

// Plain straight lines, running on in the same direction from a to b.
bool continuesStraight(const Line& a, const Line& b)
{
    if (typeid(a) != typeid(Line) || typeid(b) != typeid(Line)) {
        return false;
    }
    const Vector2 da = a.getDirection(STARTV);
    const Vector2 db = b.getDirection(STARTV);
    const double cross = da.dx * db.dy - da.dy * db.dx;
    const double dot = da.dx * db.dx + da.dy * db.dy;
    return dot > 0.0 && std::fabs(cross) < 1e-9;
}

} // namespace

int32_t polyLine::removeRedundantEdges(double minLength)
{
    int32_t removed = 0;
    bool changed = true;
    while (changed) {
        changed = false;
        for (Line* edge : getEdges()) {
            if (numEdges() < 2) {
                break;
            }
            Line* following = edge->next(ENDV);
            if (following != nullptr && following != edge && continuesStraight(*edge, *following)) {
                edge->setPvector(pvector(edge->getStart(), following->getEndPoint(ENDV)));
                deleteEdge(following);
                ++removed;
                changed = true;
                break;
            }
            if (edge->getLength() < minLength && numEdges() > (isClosed() ? 3 : 1)) {
                Line* before = edge->next(STARTV);
                Line* after = edge->next(ENDV);
                const Location2 middle = edge->getPvector().getMidPoint();
                deleteEdge(edge);
                if (before != nullptr) {
                    before->moveEndPoint(ENDV, middle);
                }
                if (after != nullptr) {
                    after->moveEndPoint(STARTV, middle);
                }
                ++removed;
                changed = true;
                break;
            }
        }
    }
    if (removed > 0) {
        recalculate();
    }
    return removed;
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

bool polyLine::isInside(const Location2& p) const
{
    // Even-odd count of the crossings of a ray from p upwards; an edge counts
    // when p.x lies in the half-open x range of its ends, so that a ray
    // through a vertex counts it once where the outline crosses and not at
    // all (or twice) where it only touches.
    bool inside = false;
    for (Line* edge : getEdges()) {
        const Location2 a = edge->getStart();
        const Location2 b = edge->getEndPoint(ENDV);
        if ((a.x <= p.x) == (b.x <= p.x)) {
            continue;
        }
        const double y = a.y + (p.x - a.x) * (b.y - a.y) / (b.x - a.x);
        if (y > p.y) {
            inside = !inside;
        }
    }
    return inside;
}

void polyLine::addToBounds(TovelView*, BoundingBox& box) const
{
    if (!mEdgeBounds.isValid()) {
        computeEdgeBounds(mEdgeBounds);
    }
    box.minX = mEdgeBounds.minX;
    box.minY = mEdgeBounds.minY;
    box.maxX = mEdgeBounds.maxX;
    box.maxY = mEdgeBounds.maxY;
    box.minZ = 0.0;
    box.maxZ = 0.0;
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
    double weight = 0.0;
    double x = 0.0;
    double y = 0.0;
    for (Line* edge : getEdges()) {
        const Location2 middle = edge->getPvector().getMidPoint();
        const double length = edge->getLength();
        x += middle.x * length;
        y += middle.y * length;
        weight += length;
    }
    if (weight == 0.0) {
        return {0.0, 0.0};
    }
    return {x / weight, y / weight};
}

// --- Persistence ----------------------------------------------------------------------------

baseIOStream& polyLine::read(baseIOStream& stream)
{
    if (stream.getVersion() < kOldestReadVersion) {
        pending::readRecord(stream, "polyLine", getRecordType());
        return stream;
    }
    clearCache();
    deleteAllEdges();
    BoxInterface::read(stream);
    mWidthA = stream.readFloat();
    mWidthB = stream.readFloat();
    mExtraValue = stream.readInt32();
    mSignedArea = stream.readDouble();
    const uint8_t flags = stream.readUInt8();
    mPolyFlags = uint8_t((flags & 0x03) | ((flags & 0x08) ? kPolyAreaCached : 0));
    // Taking in the edges drops the cache; the stored area is settled after.
    const bool areaCached = (mPolyFlags & kPolyAreaCached) != 0;
    const double storedArea = mSignedArea;
    const int32_t count = stream.readInt32();
    stream.checkCount(count, 2);
    for (int32_t i = 0; i < count; ++i) {
        lobject* object = readObject(stream, false);
        if (object == nullptr || isNullObject(object)) {
            continue;
        }
        auto* edge = dynamic_cast<Line*>(object);
        if (edge == nullptr) {
            tagged::rejectUnexpectedClass(object);
            continue;
        }
        edge->setListIndex(-1);
        appendEdge(edge);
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
        stream.writeInt16(edge->getRecordType());
        edge->write(stream);
    }
    return stream;
}
