#include "cad/PolyLine3DObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include "cad/Line.h"
#include "cad/PolyLine3DProxy.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "draw/drawingContext.h"
#include "shell/TovelView.h"
#include "error/VixException.h"
#include "edit/edit.h"
#include "dimensions/TempDimenDefaults.h"
#include "document/genPlanInfo.h"
#include "dimensions/dimenLine.h"
#include "document/SparsePtrArray.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Vector2.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "edit/EditSurfaceData.h"
#include "model/FindInfo.h"
#include "model/ObjectReference.h"
#include "view3d/viewScene.h"

namespace {

// "The file contains damaged or unexpected data. Some objects could not be
// read or have been repaired."
constexpr int kMessageDamagedData = 272011607;
// Points closer than this in the view plane meet when 3D polylines join.
constexpr double kJoinTolerance = 1.1920929e-7;
// Bytes of a stored arc: start, end, centre, normal.
constexpr size_t kStoredArcSize = 12 * sizeof(double);

bool samePoint3(const Location3& a, const Location3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

// --- Segments ---------------------------------------------------------------------------

PolyLine3DSegment::PolyLine3DSegment(const PolyLine3DSegment& other)
    : start(other.start), end(other.end), arc(other.arc ? std::make_unique<arc3>(*other.arc) : nullptr),
      flags(other.flags)
{
}

PolyLine3DSegment& PolyLine3DSegment::operator=(const PolyLine3DSegment& other)
{
    if (this != &other) {
        start = other.start;
        end = other.end;
        arc = other.arc ? std::make_unique<arc3>(*other.arc) : nullptr;
        flags = other.flags;
    }
    return *this;
}

bool PolyLine3DSegment::operator==(const PolyLine3DSegment& other) const
{
    if (!samePoint3(start, other.start) || !samePoint3(end, other.end)) {
        return false;
    }
    return arc == nullptr || other.arc == nullptr || *arc == *other.arc;
}

double PolyLine3DSegment::getLength() const
{
    return arc ? arc->getLength() : start.distanceTo(end);
}

void PolyLine3DSegment::addToBounds(BoundingBox& box) const
{
    box.extendPoint(start);
    box.extendPoint(end);
    if (arc) {
        arc->addToBounds(box);
    }
}

void PolyLine3DSegment::translate(const Location3& offset)
{
    start += offset;
    end += offset;
    if (arc) {
        arc->translate(offset);
    }
}

void PolyLine3DSegment::transform(const transform3& t)
{
    start = t.transformPoint(start);
    end = t.transformPoint(end);
    if (arc) {
        arc->transform(t);
    }
}

void PolyLine3DSegment::scale(const Location3& base, const Location3& factors)
{
    start.scaleAbout(base, factors);
    end.scaleAbout(base, factors);
    if (arc) {
        arc->scale(base, factors);
    }
}

void PolyLine3DSegment::mirror(const Location3& planeNormal, const Location3& planePoint)
{
    auto reflect = [&](const Location3& p) {
        return planePoint + p.difference(planePoint).reflectInPlane(planeNormal);
    };
    start = reflect(start);
    end = reflect(end);
    if (arc) {
        arc->mirror(planeNormal, planePoint);
    }
}

void PolyLine3DSegment::setStart(const Location3& p)
{
    start = p;
    if (arc) {
        arc->setStart(p);
    }
}

void PolyLine3DSegment::setEnd(const Location3& p)
{
    end = p;
    if (arc) {
        arc->setEnd(p);
    }
}

void PolyLine3DSegment::reverse()
{
    std::swap(start, end);
    if (arc) {
        arc->reverse();
    }
}

double PolyLine3DSegment::distanceTo(const Location3& p) const
{
    if (arc) {
        return arc->distanceTo(p);
    }
    const Location3 d = end.difference(start);
    const double squared = d.dot(d);
    double t = squared > 0.0 ? p.difference(start).dot(d) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return p.distanceTo(start + d.scaled(t));
}

// --- Path -------------------------------------------------------------------------------

void PolyLine3DPath::tessellateArcs()
{
    std::vector<PolyLine3DSegment> result;
    result.reserve(segments.size());
    for (PolyLine3DSegment& segment : segments) {
        if (!segment.arc) {
            result.push_back(std::move(segment));
            continue;
        }
        std::vector<Location3> points;
        segment.arc->tessellate(points);
        for (size_t i = 1; i < points.size(); ++i) {
            PolyLine3DSegment chord(points[i - 1], points[i]);
            chord.flags = segment.flags;
            result.push_back(std::move(chord));
        }
    }
    segments = std::move(result);
}

void PolyLine3DPath::removeDegenerateSegments()
{
    std::erase_if(segments, [](const PolyLine3DSegment& s) { return samePoint3(s.start, s.end); });
}

Location3 PolyLine3DPath::getVertex(size_t i) const
{
    if (segments.empty()) {
        return {};
    }
    return i < segments.size() ? segments[i].start : segments.back().end;
}

// --- Stored form ------------------------------------------------------------------------

void writePolyLine3DPath(baseIOStream& stream, const PolyLine3DPath& path)
{
    if (path.segments.size() > size_t(std::numeric_limits<int32_t>::max())) {
        throw baseIOStream::exception(baseIOStream::kWriteFailed, "A 3D polyline has too many segments to be stored.");
    }
    stream.writeInt32(int32_t(path.segments.size()));
    for (const PolyLine3DSegment& segment : path.segments) {
        segment.start.write(stream);
        segment.end.write(stream);
        stream.writeUInt8(segment.arc ? 1 : 0);
        if (segment.arc) {
            segment.arc->write(stream);
        }
        stream.writeUInt8(segment.flags);
    }
    stream.writeUInt8(path.isClosed() ? 1 : 0);
}

namespace {

std::unique_ptr<arc3> readOptionalArc(baseIOStream& stream)
{
    const uint8_t hasArc = stream.readUInt8();
    if (hasArc > 1) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A 3D polyline segment has a damaged arc mark.");
    }
    if (hasArc == 0) {
        return nullptr;
    }
    auto arc = std::make_unique<arc3>();
    arc->read(stream);
    return arc;
}

} // namespace

void readPolyLine3DPath(baseIOStream& stream, PolyLine3DPath& result)
{
    const int32_t version = stream.getVersion();
    PolyLine3DPath path;
    if (version >= kVersionPolyline3DSegments) {
        const int32_t count = stream.readInt32();
        // The least a segment takes: its start and the arc mark.
        stream.checkCount(count, 3 * sizeof(double) + 1);
        path.segments.resize(size_t(count));
        for (PolyLine3DSegment& segment : path.segments) {
            segment.start.read(stream);
            if (version >= kVersionPolyline3DSegmentEnds) {
                segment.end.read(stream);
            }
            segment.arc = readOptionalArc(stream);
            if (version >= kVersionPolyline3DSegmentFlags) {
                segment.flags = stream.readUInt8();
            }
        }
    } else {
        const int32_t count = stream.readInt32();
        stream.checkCount(count, 3 * sizeof(double));
        path.segments.resize(size_t(count));
        for (PolyLine3DSegment& segment : path.segments) {
            segment.start.read(stream);
        }
    }

    if (version >= kVersionPolyline3DClosedByte) {
        const uint8_t closed = stream.readUInt8();
        if (closed > 1) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A 3D polyline has a damaged closed flag.");
        }
        path.setClosed(closed != 0);
    } else {
        path.setClosed(!path.segments.empty() && samePoint3(path.segments.back().start, path.segments.front().start));
    }

    if (version >= kVersionPolyline3DArcTableFirst && version < kVersionPolyline3DSegments) {
        const int32_t count = stream.readInt32();
        stream.checkCount(count, sizeof(uint32_t) + kStoredArcSize);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t index = stream.readUInt32();
            auto arc = std::make_unique<arc3>();
            arc->read(stream);
            if (index >= path.segments.size()) {
                // An arc of a segment the list does not hold: the others
                // keep theirs.
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kMessageDamagedData, nullptr,
                                            "An arc of a 3D polyline names segment " + std::to_string(index) +
                                                " of " + std::to_string(path.segments.size()) +
                                                "; it has been left out.");
                continue;
            }
            path.segments[index].arc = std::move(arc);
        }
    }

    if (version < kVersionPolyline3DSegmentEnds && !path.segments.empty()) {
        // The list held points: each segment runs to the next point.
        for (size_t i = 0; i + 1 < path.segments.size(); ++i) {
            path.segments[i].setEnd(path.segments[i + 1].start);
        }
        path.segments.pop_back();
    }
    result = std::move(path);
}

// --- The object -------------------------------------------------------------------------

PolyLine3DObject::PolyLine3DObject()
{
    mBoxLine = pvector();
}

PolyLine3DObject::PolyLine3DObject(const PolyLine3DObject& other)
    : CADObject(other), mPath(other.mPath), mBoxLine(other.mBoxLine)
{
}

PolyLine3DObject::~PolyLine3DObject() = default;

PolyLine3DObject* PolyLine3DObject::getPolyLine() const
{
    return new PolyLine3DObject(*this);
}

baseIOStream& PolyLine3DObject::read(baseIOStream& stream)
{
    CADObject::read(stream);
    readPolyLine3DPath(stream, mPath);
    return stream;
}

baseIOStream& PolyLine3DObject::write(baseIOStream& stream)
{
    CADObject::write(stream);
    writePolyLine3DPath(stream, mPath);
    return stream;
}

namespace {

transform3 viewTransformOf(const basePlan* target)
{
    if (const auto* scene = dynamic_cast<const viewScene*>(target)) {
        return scene->getSceneTransform();
    }
    return transform3();
}

} // namespace

void PolyLine3DObject::findHit(FindInfo& info, FindInfoResult& result)
{
    basePlan* target = info.getBasePlanPtr();
    if (const auto* scene = dynamic_cast<const viewScene*>(target); scene != nullptr && !scene->isElevationView()) {
        result.mDistance = 0.0;
        return;
    }
    const transform3 view = viewTransformOf(target);
    const double tolerance = std::max(info.mTolerance, getPickMargin(target));
    const Location2& q = info.mPoint;
    bool found = false;
    double bestDepth = 0.0;
    for (size_t i = 0; i < mPath.segments.size(); ++i) {
        const PolyLine3DSegment& segment = mPath.segments[i];
        double distance = 0.0;
        double depth = 0.0;
        if (segment.arc) {
            const Location3 nearest = view.transformPoint(segment.arc->closestPointInView(view, q));
            distance = std::hypot(nearest.x - q.x, nearest.y - q.y);
            depth = nearest.z;
        } else {
            const Location3 a = view.transformPoint(segment.start);
            const Location3 b = view.transformPoint(segment.end);
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double length = std::hypot(dx, dy);
            if (length > 0.0) {
                const double along = ((q.x - a.x) * dx + (q.y - a.y) * dy) / length;
                if (along < -tolerance || along > length + tolerance) {
                    continue;
                }
                distance = ((q.x - a.x) * dy - (q.y - a.y) * dx) / length;
            } else {
                distance = std::hypot(q.x - a.x, q.y - a.y);
            }
            depth = std::max(a.z, b.z);
        }
        if (std::fabs(distance) > tolerance || (found && depth <= bestDepth)) {
            continue;
        }
        found = true;
        bestDepth = depth;
        result.mDistance = distance;
        result.mPart = 2;
        result.mIndex = int32_t(i);
        result.mData = std::make_shared<Polyline3DEditSurfaceData>(target, int32_t(i));
    }
}

void PolyLine3DObject::drawObject(drawingContext& context)
{
    PolyLine3DPath chords = mPath;
    chords.tessellateArcs();
    for (const PolyLine3DSegment& segment : chords.segments) {
        context.drawStyledLine(Location2(segment.start.x, segment.start.y), Location2(segment.end.x, segment.end.y));
    }
}

void PolyLine3DObject::addPathBounds(BoundingBox& box) const
{
    for (const PolyLine3DSegment& segment : mPath.segments) {
        segment.addToBounds(box);
    }
}

void PolyLine3DObject::addToBounds(TovelView*, BoundingBox& box) const
{
    addPathBounds(box);
}

Location2 PolyLine3DObject::getPosition() const
{
    BoundingBox box;
    addPathBounds(box);
    if (!box.isValid()) {
        return {};
    }
    return {(box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0};
}

const pvector& PolyLine3DObject::getBox() const
{
    BoundingBox box;
    addPathBounds(box);
    const double h = box.isValid() ? (box.maxY - box.minY) / 2.0 : 0.0;
    mBoxLine = pvector(getPosition(), Vector2(0.0, 1.0, std::fabs(h)));
    return mBoxLine;
}

void PolyLine3DObject::move(const Location3& offset)
{
    for (PolyLine3DSegment& segment : mPath.segments) {
        segment.translate(offset);
    }
}

void PolyLine3DObject::transform(const ::transform& matrix)
{
    transform3D(transform3(matrix));
}

void PolyLine3DObject::transform3D(const transform3& matrix)
{
    for (PolyLine3DSegment& segment : mPath.segments) {
        segment.transform(matrix);
    }
}

void PolyLine3DObject::scaleAbout(const Location2& p, double a, double b)
{
    if (b == 0.0) {
        b = a;
    }
    const Location3 base(p.x, p.y, 0.0);
    const Location3 factors(a, b, a);
    for (PolyLine3DSegment& segment : mPath.segments) {
        segment.scale(base, factors);
    }
}

void PolyLine3DObject::mirror(const Location2& lineStart, const Vector2& d)
{
    const Location3 normal(-d.dy, d.dx, 0.0);
    const Location3 point(lineStart.x, lineStart.y, 0.0);
    for (PolyLine3DSegment& segment : mPath.segments) {
        segment.mirror(normal, point);
    }
}

polyLineS2* PolyLine3DObject::toPolyLine(const basePlan* plan) const
{
    const transform3 view = viewTransformOf(plan);
    auto* result = new polyLineS2();
    result->setClosed(mPath.isClosed());
    for (const PolyLine3DSegment& segment : mPath.segments) {
        Line* edge = nullptr;
        if (segment.arc) {
            auto* arcEdge = new cirArc();
            segment.arc->toCirArc(*arcEdge, view);
            edge = arcEdge;
        } else {
            const Location3 start = view.transformPoint(segment.start);
            const Location3 end = view.transformPoint(segment.end);
            edge = new Line(pvector(Location2(start.x, start.y), Location2(end.x, end.y)), *this);
        }
        result->appendEdge(edge);
    }
    result->recalculate();
    return result;
}

bool PolyLine3DObject::isSameGeometry(const lobject& other) const
{
    const auto* path3D = dynamic_cast<const PolyLine3DObject*>(&other);
    return path3D != nullptr && path3D->mPath.segments.size() == mPath.segments.size() && path3D->mPath == mPath;
}

double PolyLine3DObject::getPickMargin(const basePlan*) const
{
    return 0.0;
}

void PolyLine3DObject::reverse()
{
    std::reverse(mPath.segments.begin(), mPath.segments.end());
    for (PolyLine3DSegment& segment : mPath.segments) {
        segment.reverse();
    }
}

bool PolyLine3DObject::joinEnds(int32_t thisEnd, PolyLine3DObject& other, int32_t otherEnd)
{
    if (thisEnd < 0 || thisEnd > 1 || otherEnd < 0 || otherEnd > 1) {
        return false;
    }
    if (thisEnd == 0) {
        reverse();
    }
    if (otherEnd == 1 && &other != this) {
        other.reverse();
    }
    append(other);
    return true;
}

void PolyLine3DObject::append(PolyLine3DObject& other)
{
    if (&other == this) {
        if (!mPath.segments.empty()) {
            mPath.segments.back().setEnd(mPath.segments.front().start);
        }
        mPath.setClosed(true);
        return;
    }
    if (!other.mPath.segments.empty() && !mPath.segments.empty()) {
        other.mPath.segments.front().setStart(mPath.segments.back().end);
    }
    for (PolyLine3DSegment& segment : other.mPath.segments) {
        mPath.segments.push_back(std::move(segment));
    }
    other.mPath.segments.clear();
    if (picture* owner = other.getPicture()) {
        owner->removeObject(&other, 1);
    }
    delete &other;
}

void PolyLine3DObject::prependPoint(const Location3& p)
{
    const Location3 to = mPath.segments.empty() ? p : mPath.segments.front().start;
    mPath.segments.insert(mPath.segments.begin(), PolyLine3DSegment(p, to));
}

void PolyLine3DObject::appendPoint(const Location3& p)
{
    const Location3 from = mPath.segments.empty() ? p : mPath.segments.back().end;
    mPath.segments.emplace_back(from, p);
}

void PolyLine3DObject::setVisible(size_t i, bool visible)
{
    if (i < mPath.segments.size()) {
        mPath.segments[i].setVisible(visible);
    }
}

void PolyLine3DObject::setFromPoints(const std::vector<Location3>& points)
{
    mPath.segments.clear();
    for (size_t i = 1; i < points.size(); ++i) {
        mPath.segments.emplace_back(points[i - 1], points[i]);
    }
}

void PolyLine3DObject::moveToPlan(basePlan* target, basePlan* source)
{
    if (plan* floor = target != nullptr ? target->getPlanPtr() : nullptr) {
        CADObject::moveToPlan(floor, source);
    }
}

void PolyLine3DObject::joinPlan(basePlan* target)
{
    CADObject::joinPlan(target != nullptr ? target->getPlanPtr() : nullptr);
}

int32_t PolyLine3DObject::offsetEdge(int32_t edge, double distance, edit*)
{
    if (edge < 0 || edge >= numEdges()) {
        return -1;
    }
    PolyLine3DProxy proxy(*this, edge);
    return proxy.offsetEdge(edge, distance, nullptr);
}

pvector PolyLine3DObject::getEdgeBox(int32_t edge) const
{
    if (edge < 0 || edge >= numEdges()) {
        return {};
    }
    PolyLine3DProxyConst proxy(const_cast<PolyLine3DObject&>(*this), edge);
    return proxy.getEdgeBox(edge);
}

bool PolyLine3DObject::edgeQuery(int32_t edge, int16_t)
{
    return edge >= 0 && edge < numEdges() && !mPath.segments[size_t(edge)].hasArc();
}

Line* PolyLine3DObject::getEdge(int32_t edge)
{
    if (edge >= 0 && edge < numEdges()) {
        mPath.segments[size_t(edge)].arc.reset();
    }
    return nullptr;
}

int32_t PolyLine3DObject::endSegmentIndex(bool atEnd) const
{
    return atEnd ? numEdges() - 1 : 0;
}

bool PolyLine3DObject::edgeQueryAtEnd(int32_t, int16_t query, bool atEnd)
{
    return edgeQuery(endSegmentIndex(atEnd), query);
}

Line* PolyLine3DObject::getEdgeAtEnd(int32_t, bool atEnd)
{
    return getEdge(endSegmentIndex(atEnd));
}

void PolyLine3DObject::setEndPoint(int16_t end, const Location2& point, int16_t flags)
{
    if (numEdges() == 0) {
        return;
    }
    PolyLine3DProxy proxy(*this, endSegmentIndex(end != 0));
    proxy.setEndPoint(end, point, flags);
}

Location2 PolyLine3DObject::getEndPoint(int16_t end) const
{
    if (numEdges() == 0) {
        return getPosition();
    }
    PolyLine3DProxyConst proxy(const_cast<PolyLine3DObject&>(*this), endSegmentIndex(end != 0));
    return proxy.getEndPoint(end);
}

void PolyLine3DObject::setEndEdge(int32_t value, const Location2& start, const Location2& end)
{
    if (numEdges() == 0) {
        return;
    }
    PolyLine3DProxy proxy(*this, 0);
    proxy.setEndEdge(value, start, end);
}

lobject* PolyLine3DObject::curveEdge(int32_t edge)
{
    if (edge < 0 || edge >= numEdges()) {
        return nullptr;
    }
    PolyLine3DProxy proxy(*this, edge);
    lobject* result = static_cast<lobject&>(proxy).curveEdge(edge);
    if (result != nullptr && result != &proxy) {
        // The edit handed out a replacement: its edges are the result, and
        // the object itself is no one's.
        if (auto* replacement = dynamic_cast<polyLine*>(result)) {
            proxy.copyEdgesFrom(*replacement);
        }
        delete result;
    }
    return nullptr;
}

lobject* PolyLine3DObject::curveEdgeAtEnd(int32_t, bool atEnd)
{
    return curveEdge(endSegmentIndex(atEnd));
}

lobject* PolyLine3DObject::endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t flags)
{
    if (numEdges() > 0) {
        PolyLine3DProxy proxy(*this, endSegmentIndex(end != 0));
        proxy.endEdgeOperation(edge, end, point, flags);
    }
    return this;
}

void PolyLine3DObject::edgeOperation(int32_t edge, int16_t operation)
{
    if (edge < 0 || edge >= numEdges()) {
        return;
    }
    PolyLine3DProxy proxy(*this, edge);
    proxy.edgeOperation(edge, operation);
}

pvector PolyLine3DObject::getEdgeBox(int32_t edge, int16_t end) const
{
    if (edge < 0 || edge >= numEdges()) {
        return {};
    }
    PolyLine3DProxyConst proxy(const_cast<PolyLine3DObject&>(*this), edge);
    return static_cast<const lobject&>(proxy).getEdgeBox(edge, end);
}

bool PolyLine3DObject::edgeOperation2(int32_t edge, int16_t operation)
{
    if (edge < 0 || edge >= numEdges()) {
        return false;
    }
    PolyLine3DProxyConst proxy(*this, edge);
    return proxy.edgeOperation2(edge, operation);
}

bool PolyLine3DObject::insertVertex(int32_t edge, const Location2& point)
{
    if (edge < 0 || edge >= numEdges()) {
        return false;
    }
    PolyLine3DProxy proxy(*this, edge);
    return proxy.insertVertex(edge, point);
}

// --- Edit surfaces and references ----------------------------------------------------

Polyline3DEditSurfaceData PolyLine3DObject::closestPoint(basePlan* plan, const Location3& point) const
{
    int32_t nearest = -1;
    double best = 0.0;
    for (size_t i = 0; i < mPath.segments.size(); ++i) {
        const double distance = mPath.segments[i].distanceTo(point);
        if (nearest < 0 || distance < best) {
            nearest = int32_t(i);
            best = distance;
        }
    }
    return Polyline3DEditSurfaceData(plan, nearest);
}

pvector PolyLine3DObject::resolveReference(const ObjectReference& record, bool& failed) const
{
    failed = record.subIndex < 0 || record.subIndex >= numEdges();
    if (failed) {
        return pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 0.0));
    }
    const transform3 view = viewTransformOf(getOwnerPlan());
    const PolyLine3DSegment& segment = mPath.segments[size_t(record.subIndex)];
    const Location3 a = view.transformPoint(segment.start);
    const Location3 b = view.transformPoint(segment.end);
    return pvector(Location2(a.x, a.y), Location2(b.x, b.y));
}

pvector PolyLine3DObject::resolveReference(const ObjectReference& record) const
{
    bool failed = false;
    return resolveReference(record, failed);
}

basePlan* PolyLine3DObject::getOwnerPlan() const
{
    const picture* owner = getPicture();
    return owner != nullptr ? owner->getOwner() : nullptr;
}

std::unique_ptr<PolyLine3DProxyConst> PolyLine3DObject::makeEditProxy()
{
    return std::make_unique<PolyLine3DProxyConst>(*this, Polyline3DEditSurfaceData());
}

int32_t PolyLine3DObject::getEditInfo(FindInfo& info)
{
    FindInfo pick(info.mTolerance);
    pick.mPoint = info.mPoint;
    pick.mPlan = getOwnerPlan();
    FindInfoResult result(this);
    findHit(pick, result);
    return result.mPart == 2 ? result.mIndex : -1;
}

// --- Dimensions ---------------------------------------------------------------------

std::unique_ptr<polyLine> PolyLine3DObject::makePlanPolyLine(const basePlan* plan) const
{
    auto result = std::make_unique<polyLineS2>();
    std::vector<double> depths;
    fillPolyLineFromPath(*result, depths, mPath, viewTransformOf(plan != nullptr ? plan : getOwnerPlan()), *this);
    result->copyAttributesFrom(*this);
    return result;
}

namespace {

// The edge of the plan polyline whose point of the kind lies nearest the
// point; -1 without edges.
int32_t edgeNearestMark(const polyLine& edges, int16_t kind, const Location2& point)
{
    int32_t nearest = -1;
    double best = 0.0;
    for (int32_t i = 0; i < edges.numEdges(); ++i) {
        const double distance = edges.getLine(i).getDimensionPoint(kind).distanceTo(point);
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

// The edge index of the plan polyline's edge, -1 when the object is none of
// them.
int32_t edgeIndexOf(const polyLine& edges, const lobject* object)
{
    for (int32_t i = 0; i < edges.numEdges(); ++i) {
        if (&edges.getLine(i) == object) {
            return i;
        }
    }
    return -1;
}

} // namespace

void PolyLine3DObject::addDimensionPoints(dimenLine& line, TovelView& view)
{
    const uint32_t flags = dimenLine::getViewDimensionFlags(view);
    if ((flags & (dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption)) == 0 || !isVisibleIn(view)) {
        return;
    }
    std::unique_ptr<polyLine> edges = makePlanPolyLine(view.getBasePlanPtr());
    const int32_t before = line.getPointCount();
    for (int32_t i = 0; i < edges->numEdges(); ++i) {
        edges->getLine(i).addDimensionPoints(line, view);
    }
    for (int32_t i = before; i < line.getPointCount(); ++i) {
        DimensionPoint& entry = line.getPoint(i);
        if (entry.object == edges.get() || edgeIndexOf(*edges, entry.object) >= 0) {
            entry.object = this;
            entry.owner = this;
        }
    }
}

void PolyLine3DObject::getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks)
{
    std::unique_ptr<polyLine> edges = makePlanPolyLine(nullptr);
    const size_t before = marks.size();
    edges->getDimensionMarks(line, marks);
    for (size_t i = before; i < marks.size(); ++i) {
        const int32_t edge = edgeIndexOf(*edges, marks[i].object);
        if (edge >= 0 || marks[i].object == edges.get()) {
            marks[i].object = this;
            marks[i].mLegacySubIndex = edge;
        }
    }
}

Location2 PolyLine3DObject::getDimensionPoint(int16_t kind) const
{
    return makePlanPolyLine(nullptr)->getDimensionPoint(kind);
}

double PolyLine3DObject::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    return makePlanPolyLine(nullptr)->distanceToDimensionPoint(line, kind);
}

bool PolyLine3DObject::getAttachPoint(Location2& point, const dimenLine&, const dimenMark& mark) const
{
    std::unique_ptr<polyLine> edges = makePlanPolyLine(nullptr);
    int32_t edge = mark.mLegacySubIndex;
    if (edge < 0 || edge >= edges->numEdges()) {
        edge = edgeNearestMark(*edges, mark.kind, mark.point);
    }
    if (edge < 0) {
        return false;
    }
    point = edges->getLine(edge).getDimensionPoint(mark.kind);
    return true;
}

void PolyLine3DObject::drawDimensionEditFeedback(edit& controller)
{
    genPlanInfo* defaults = controller.getPlan() != nullptr ? controller.getPlan()->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        defaults = controller.getView().getGenInfo();
    }
    if (defaults == nullptr) {
        throw VixException("PolyLine3DObject.cpp", __LINE__, kVixNullPointer, "edit.getGenInfo()");
    }
    drawEditFeedback(controller, defaults->getTempDimenDefaults().isShown());
}

Vector2 PolyLine3DObject::getEditedLineVector(const edit& controller) const
{
    return makePlanPolyLine(nullptr)->getEditedLineVector(controller);
}

// --- Snapping -----------------------------------------------------------------------

void PolyLine3DObject::getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points)
{
    intersectThroughOther(other, toPlan, points);
}

void PolyLine3DObject::getIntersectionsWith(lobject&, const ::transform&, std::vector<Location2>&) {}

bool PolyLine3DObject::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList&,
                                       Location2& result) const
{
    if (kind != 0 && kind != 1 && kind != 17) {
        return false;
    }
    const transform3 view = viewTransformOf(getOwnerPlan());
    const auto inPlan = [&](const Location3& p) {
        const Location3 q = view.transformPoint(p);
        return Location2(q.x, q.y);
    };
    bool found = false;
    double best = tolerance;
    for (const PolyLine3DSegment& segment : mPath.segments) {
        const Location2 a = inPlan(segment.start);
        const Location2 b = inPlan(segment.end);
        Location2 candidate;
        if (kind == 0) {
            candidate = point.distanceTo(a) <= point.distanceTo(b) ? a : b;
        } else if (kind == 1) {
            if (segment.arc) {
                const arc3::PlaneAxes axes = segment.arc->getPlaneAxes();
                const double sweep = axes.endAngle >= axes.startAngle ? axes.endAngle - axes.startAngle
                                                                      : axes.endAngle - axes.startAngle + 2.0 * M_PI;
                const double middle = axes.startAngle + sweep / 2.0;
                const double r = segment.arc->getRadius();
                candidate = inPlan(segment.arc->centre + axes.u.scaled(r * std::cos(middle)) +
                                   axes.v.scaled(r * std::sin(middle)));
            } else {
                candidate = Location2((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
            }
        } else if (segment.arc) {
            candidate = inPlan(segment.arc->closestPointInView(view, point));
        } else {
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double squared = dx * dx + dy * dy;
            const double t = squared > 0.0 ? std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / squared, 0.0, 1.0)
                                           : 0.0;
            candidate = Location2(a.x + t * dx, a.y + t * dy);
        }
        const double distance = point.distanceTo(candidate);
        if (distance < best) {
            best = distance;
            result = candidate;
            found = true;
        }
    }
    return found;
}

// --- Joining and breaking ---------------------------------------------------------------

void PolyLine3DObject::registerWithDocument(basePlan* plan, bool skip)
{
    CADObject::registerWithDocument(plan, skip);
    if (skip) {
        return;
    }
    if (joinAtEnds(plan)) {
        plan->invalidateObject(this, -1, false);
    }
}

bool PolyLine3DObject::joinAtEnds(basePlan* plan)
{
    picture* owner = getPicture();
    if (plan == nullptr || owner == nullptr || mPath.isClosed() || mPath.segments.empty()) {
        return false;
    }
    bool joined = false;
    for (int32_t end = 0; end < 2; ++end) {
        if (mPath.isClosed() || mPath.segments.empty()) {
            break;
        }
        const Location3 p = end == 0 ? mPath.segments.front().start : mPath.segments.back().end;
        PolyLine3DObject* chosen = nullptr;
        int32_t chosenEnd = 0;
        double bestDepth = 0.0;
        SparsePtrArray<lobject*>& objects = owner->getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* candidate = dynamic_cast<PolyLine3DObject*>(objects.getAt(i));
            if (candidate == nullptr || candidate == this || candidate->isClosed() ||
                candidate->mPath.segments.empty() ||
                (candidate->which() == which() && typeid(*candidate) == typeid(*this) && candidate->isSameGeometry(*this))) {
                continue;
            }
            for (int32_t otherEnd = 0; otherEnd < 2; ++otherEnd) {
                const Location3 q =
                    otherEnd == 0 ? candidate->mPath.segments.front().start : candidate->mPath.segments.back().end;
                if (std::hypot(q.x - p.x, q.y - p.y) > kJoinTolerance) {
                    continue;
                }
                const double depth = std::fabs(q.z - p.z);
                if (chosen == nullptr || depth < bestDepth) {
                    chosen = candidate;
                    chosenEnd = otherEnd;
                    bestDepth = depth;
                }
            }
        }
        if (chosen == nullptr) {
            continue;
        }
        // The neighbour's join keeps its end point and takes this path after
        // it; the same chain is this object's join in the other direction,
        // reversed, and made so the object the caller registered survives.
        const Location3 q = chosenEnd == 0 ? chosen->mPath.segments.front().start : chosen->mPath.segments.back().end;
        PolyLine3DSegment& endSegment = end == 0 ? mPath.segments.front() : mPath.segments.back();
        const PolyLine3DSegment saved = endSegment;
        if (end == 0) {
            endSegment.setStart(q);
        } else {
            endSegment.setEnd(q);
        }
        if (joinEnds(end, *chosen, chosenEnd)) {
            reverse();
            joined = true;
        } else {
            (end == 0 ? mPath.segments.front() : mPath.segments.back()) = saved;
        }
    }
    return joined;
}

void PolyLine3DObject::joinChains(std::vector<PolyLine3DObject*>& chains, double tolerance, JoinFunction join)
{
    auto firstPoint = [](const PolyLine3DObject& p) { return p.getVertex(0); };
    auto lastPoint = [](const PolyLine3DObject& p) { return p.getVertex(p.mPath.segments.size()); };
    for (size_t a = 0; a < chains.size(); ++a) {
        size_t b = a;
        while (b < chains.size()) {
            PolyLine3DObject& A = *chains[a];
            PolyLine3DObject& B = *chains[b];
            bool joined = false;
            if (!A.isClosed() && !B.isClosed() && !A.mPath.segments.empty() && !B.mPath.segments.empty()) {
                const bool self = &A == &B;
                if (!self && firstPoint(B).distanceTo(firstPoint(A)) <= tolerance && join(A, B, 0, 0)) {
                    joined = true;
                } else if (lastPoint(B).distanceTo(firstPoint(A)) <= tolerance && join(A, B, 0, 1)) {
                    joined = true;
                } else if (firstPoint(B).distanceTo(lastPoint(A)) <= tolerance && join(A, B, 1, 0)) {
                    joined = true;
                } else if (!self && lastPoint(B).distanceTo(lastPoint(A)) <= tolerance && join(A, B, 1, 1)) {
                    joined = true;
                }
                if (joined) {
                    if (!self) {
                        chains.erase(chains.begin() + long(b));
                    }
                    b = a;
                    continue;
                }
            }
            ++b;
        }
    }
}

PolyLine3DObject* PolyLine3DObject::breakAtPick(FindInfo& info)
{
    FindInfoResult hit(this);
    findHit(info, hit);
    if (hit.mIndex < 0 || size_t(hit.mIndex) >= mPath.segments.size() || std::fabs(hit.mDistance) > info.mTolerance) {
        return nullptr;
    }
    const transform3 view = viewTransformOf(info.getBasePlanPtr());
    const PolyLine3DSegment& segment = mPath.segments[size_t(hit.mIndex)];
    const Location3 a = view.transformPoint(segment.start);
    const Location3 b = view.transformPoint(segment.end);
    if (info.mPoint.isClose(Location2(a.x, a.y), 1000.0)) {
        return breakAt(hit.mIndex);
    }
    if (info.mPoint.isClose(Location2(b.x, b.y), 1000.0)) {
        return breakAt(hit.mIndex + 1);
    }
    splitSegment(size_t(hit.mIndex), view, info.mPoint);
    return this;
}

void PolyLine3DObject::splitSegment(size_t i, const transform3& view, const Location2& q)
{
    if (i >= mPath.segments.size()) {
        return;
    }
    PolyLine3DSegment& segment = mPath.segments[i];
    PolyLine3DSegment tail;
    tail.flags = segment.flags;
    if (segment.arc) {
        arc3 second = segment.arc->splitAt(view, q);
        tail.start = second.start;
        tail.end = segment.end;
        tail.arc = std::make_unique<arc3>(second);
        segment.end = segment.arc->end;
    } else {
        const Location3 a = view.transformPoint(segment.start);
        const Location3 b = view.transformPoint(segment.end);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double squared = dx * dx + dy * dy;
        const double t = squared > 0.0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / squared : 0.0;
        const Location3 at = segment.start + segment.end.difference(segment.start).scaled(t);
        tail.start = at;
        tail.end = segment.end;
        segment.end = at;
    }
    mPath.segments.insert(mPath.segments.begin() + long(i + 1), std::move(tail));
}

PolyLine3DObject* PolyLine3DObject::breakAt(int32_t b)
{
    picture* owner = getPicture();
    const int32_t n = int32_t(mPath.segments.size());
    if (owner == nullptr) {
        return nullptr;
    }
    if (mPath.isClosed()) {
        if (b > 0 && b < n) {
            std::rotate(mPath.segments.begin(), mPath.segments.begin() + b, mPath.segments.end());
        }
        mPath.setClosed(false);
        return this;
    }
    if (b <= 0 || b >= n) {
        return nullptr;
    }
    PolyLine3DObject* head = getPolyLine();
    head->mPath.segments.resize(size_t(b));
    mPath.segments.erase(mPath.segments.begin(), mPath.segments.begin() + b);
    owner->addObject(head, -1, 1);
    return head;
}

std::optional<PolyLine3DEditPlane> PolyLine3DObject::makeEditSurface(int32_t index, const Location3& view) const
{
    const int32_t n = int32_t(mPath.segments.size());
    if (n == 0) {
        return std::nullopt;
    }
    if (index < 0) {
        index = 0;
    }
    index = std::min(index, n - 1);
    const PolyLine3DSegment& s = mPath.segments[size_t(index)];
    Location3 normal;
    if (s.arc) {
        normal = s.arc->normal;
    } else {
        Location3 d = s.end.difference(s.start);
        if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0) {
            d = {1, 0, 0};
        }
        const PolyLine3DSegment* neighbour = nullptr;
        if (index != 0 || mPath.isClosed()) {
            neighbour = &mPath.segments[size_t((index + n - 1) % n)];
        } else if (n > 1) {
            neighbour = &mPath.segments[1];
        }
        normal = neighbour != nullptr ? d.cross(neighbour->end.difference(neighbour->start)) : view;
    }
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0) {
        normal = {0, 0, 1};
    }
    if (normal.dot(view) < 0.0) {
        normal = normal.scaled(-1.0);
    }
    normal = normal.normalized();
    PolyLine3DEditPlane plane;
    plane.origin = normal.scaled(s.start.dot(normal));
    if (1.0 - std::fabs(normal.z) < 1.1920929e-7) {
        plane.normal = {0, 0, 1};
        plane.xAxis = {1, 0, 0};
    } else {
        plane.normal = normal;
        plane.xAxis = Location3(0, 0, 1).cross(normal).normalized();
    }
    plane.yAxis = plane.normal.cross(plane.xAxis);
    return plane;
}
