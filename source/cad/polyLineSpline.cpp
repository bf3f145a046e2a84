// The owned spline of a polyline with heights: attaching, copying and
// deleting it, and the operations that it answers or follows (among them
// the picture link and the identity).
#include "cad/Spline.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "model/FindInfo.h"

namespace {
constexpr const char* kPolyLineSplineSource = "POLYLINS";
} // namespace

// Runs before the base destructors, so a spline that reports its end still finds this object
// complete.
polyLineS2::~polyLineS2()
{
    deleteSpline();
}

// Leaves kOwnsSpline alone: copySplineFrom and flattenSpline clear the bit themselves, while
// convertToSpline sets it before a former curve is deleted and relies on it surviving. Harmless
// when no curve is attached.
void polyLineS2::deleteSpline()
{
    spline* s = mSplinePtr;
    // With the pointer already null, the call back into splineDeleted neither reports a mismatch
    // nor touches the flag.
    mSplinePtr = nullptr;
    // The spline tells its owner as it goes; it finds the pointer cleared.
    delete s;
}

// Takes ownership of s and deletes the curve held before. The spline bit is the caller's to set or
// clear.
void polyLineS2::setSpline(spline* s)
{
    // Handing in the curve already held must change nothing, or it would be deleted and then kept
    // as a dangling pointer.
    if (s == mSplinePtr) {
        return;
    }
    deleteSpline();
    mSplinePtr = s;
}

// Called for a spline on its way out. If it is still the attached one, its deletion began
// elsewhere, so both the pointer and the bit go. A different spline is reported and the attached
// one stays.
void polyLineS2::splineDeleted(spline* s)
{
    if (mSplinePtr != s && mSplinePtr != nullptr) {
        getMessagingSystem().assertionFailed(kPolyLineSplineSource, 4180, -1, "mSplinePtr == splineBeingDeleted || mSplinePtr == NULL");
        return;
    }
    if (mSplinePtr == s) {
        mSplinePtr = nullptr;
        mFlags = uint16_t(mFlags & ~kOwnsSpline);
    }
}

// Makes this polyline's curve match that of src: a copy owned by this polyline, or none. A source
// with the bit set but no curve counts as having none, so that bit and pointer agree here
// afterwards.
void polyLineS2::copySplineFrom(const polyLineS2& src)
{
    if (src.isSpline() && src.mSplinePtr != nullptr) {
        setSpline(new spline(this, *src.mSplinePtr));
        mFlags = uint16_t(mFlags | kOwnsSpline);
    } else {
        deleteSpline();
        mFlags = uint16_t(mFlags & ~kOwnsSpline);
    }
}

// The curve is copied, not moved, so src keeps its own. A source that is no spline leaves this
// polyline's curve and bit as the base call left them.
void polyLineS2::takeOver(polyLineS& src)
{
    polyLineS::takeOver(src);
    if (const auto* kinded = dynamic_cast<const polyLineS2*>(&src); kinded != nullptr && kinded->isSpline()) {
        copySplineFrom(*kinded);
    }
}

// Converts in place: a different object in leftover is deleted, then leftover and the return value
// both name this polyline. An existing curve is replaced by a fresh one.
lobject* polyLineS2::convertToSpline(lobject*& leftover)
{
    if (leftover != nullptr && leftover != this) {
        delete leftover;
    }
    leftover = this;
    mFlags = uint16_t(mFlags | kOwnsSpline);
    setSpline(new spline(this));
    update(0);
    recalculate();
    return this;
}

// Turns the curve into ordinary straight edges of this polyline. Its contained chain is deleted
// with the old edges. Does nothing unless both the bit and a curve are there.
void polyLineS2::flattenSpline()
{
    if (!isSpline() || mSplinePtr == nullptr) {
        return;
    }
    if (mSplinePtr->isDirty()) {
        mSplinePtr->regenerate();
    }
    // The segments are copied out by value because the curve's own edges die with it. This also
    // has to come before deleteAllEdges, since the curve's handles are looked up by this
    // polyline's edges.
    std::vector<pvector> curve;
    for (const Line* edge : mSplinePtr->getEdges()) {
        curve.push_back(edge->getPvector());
    }
    deleteContainedChain();
    deleteAllEdges();
    for (const pvector& segment : curve) {
        appendEdge(new Line(segment));
    }
    deleteSpline();
    mFlags = uint16_t(mFlags & ~kOwnsSpline);
    recalculate();
}

void polyLineS2::clearCache()
{
    polyLineS::clearCache();
    if (mSplinePtr != nullptr) {
        mSplinePtr->clearCache();
    }
}

void polyLineS2::setOwner(picture* owner, bool join)
{
    polyLineS::setOwner(owner, join);
    if (mSplinePtr != nullptr) {
        mSplinePtr->setOwner(owner, join);
    }
}

void polyLineS2::releaseIdentity()
{
    polyLineS::releaseIdentity();
    if (mSplinePtr != nullptr) {
        mSplinePtr->releaseIdentity();
    }
}

void polyLineS2::setDocument(managedDocument& document)
{
    polyLineS::setDocument(document);
    if (mSplinePtr != nullptr) {
        mSplinePtr->setDocument(document);
    }
}

// A contained polyline with a curve draws nothing when called itself. Otherwise the attributes are
// handed over at each drawing, so a change to them on this polyline shows without a separate
// update of the curve.
void polyLineS2::drawObject(drawingContext& context)
{
    spline* s = getSplineIfAny();
    if (s == nullptr) {
        polyLineS::drawObject(context);
        return;
    }
    if (isContained()) {
        return;
    }
    // The curve is drawn with this polyline's attributes.
    s->takeBoxAttributes(*this);
    s->setPolyFlag1(getPolyFlag1());
    s->drawObject(context);
    drawHoles(context);
}

void polyLineS2::reverse(bool keepFirst)
{
    polyLineS::reverse(keepFirst);
    if (spline* s = getSplineIfAny()) {
        s->reverse(keepFirst);
    }
}

// The curve keeps edges of its own, so this and the other geometry changes are made on both
// outline and curve.
void polyLineS2::moveBy(const Vector2& offset)
{
    polyLineS::moveBy(offset);
    if (spline* s = getSplineIfAny()) {
        s->moveBy(offset);
    }
}

void polyLineS2::transform(const ::transform& matrix)
{
    polyLineS::transform(matrix);
    if (spline* s = getSplineIfAny()) {
        s->transform(matrix);
    }
}

void polyLineS2::scale(const Location2& centre, double sx, double sy)
{
    polyLineS::scale(centre, sx, sy);
    if (spline* s = getSplineIfAny()) {
        s->scale(centre, sx, sy);
    }
}

void polyLineS2::mirror(const pvector& axis)
{
    // Here the curve goes first, while this polyline's edges are still unmirrored.
    if (spline* s = getSplineIfAny()) {
        s->mirror(axis);
    }
    polyLineS::mirror(axis);
}

void polyLineS2::remapX(double a, double b, double c)
{
    polyLineS::remapX(a, b, c);
    if (spline* s = getSplineIfAny()) {
        s->remapX(a, b, c);
    }
}

// Before kVersionSplineRecordsInside a spline's record follows that of its polyline, and is read
// here; later files need nothing more.
void polyLineS2::convertAfterRead(pictIO& file)
{
    polyLineS::convertAfterRead(file);
    if (file.getVersion() >= kVersionSplineRecordsInside || !isSpline()) {
        return;
    }
    int16_t length = 0;
    const uint8_t* header = file.readRecord(length, false);
    // The type is the little-endian word at bytes 2 and 3: 0x34 followed by 0x12 gives 0x1234. No
    // record at all gives -1.
    const int16_t type = header != nullptr ? int16_t(uint16_t(header[2]) | uint16_t(header[3]) << 8) : int16_t(-1);
    if (type != spline::kRecordType) {
        // The spline's record should follow: the file is damaged.
        if (header != nullptr) {
            file.unreadRecord();
        }
        // A bit left set without a curve would make setEndPoint and updateSplineSegment fail
        // later.
        mFlags = uint16_t(mFlags & ~kOwnsSpline);
        file.setFailed();
        return;
    }
    auto* s = new spline(this);
    // Attached before reading, so the curve already has its owner if the read is cut short by an
    // exception.
    setSpline(s);
    file.readObject(*s);
    if (getPictureIndex() < 0) {
        s->setOwner(nullptr, false);
    }
}

// --- What the curve answers ------------------------------------------------------------------

spline* polyLineS2::getCurrentSpline() const
{
    // Regeneration waits until an answer is needed, so even these const queries may rebuild the
    // curve.
    spline* s = getSplineIfAny();
    if (s != nullptr && s->isDirty()) {
        s->regenerate();
    }
    return s;
}

double polyLineS2::getArea() const
{
    const spline* s = getCurrentSpline();
    return s != nullptr ? s->getArea() : polyLineS::getArea();
}

double polyLineS2::getPerimeter() const
{
    const spline* s = getCurrentSpline();
    return s != nullptr ? s->getPerimeter() : polyLineS::getPerimeter();
}

void polyLineS2::pointAtDistance(Location2& point, double t, Line*& edge) const
{
    if (const spline* s = getCurrentSpline()) {
        s->pointAtDistance(point, t, edge);
        return;
    }
    polyLineS::pointAtDistance(point, t, edge);
}

bool polyLineS2::isInside(const Location2& p) const
{
    // An attached curve answers even while the spline bit is being changed.
    if (mSplinePtr != nullptr) {
        if (mSplinePtr->isDirty()) {
            mSplinePtr->regenerate();
        }
        return mSplinePtr->isInside(p);
    }
    return polyLineS::isInside(p);
}

bool polyLineS2::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    if (spline* s = getCurrentSpline()) {
        return s->hitTest(view, pickBox, kind);
    }
    return polyLineS::hitTest(view, pickBox, kind);
}

// Tests both shapes. The curve works on a copy of the incoming result, of which only the distance
// is kept; the rest comes from the base test on the outline. With the curve at 2 and the outline
// at 5, the outline's result is returned with distance 2.
void polyLineS2::findHit(FindInfo& info, FindInfoResult& result)
{
    spline* s = getCurrentSpline();
    if (s == nullptr) {
        polyLineS::findHit(info, result);
        return;
    }
    FindInfoResult curve = result;
    s->findHit(info, curve);
    polyLineS::findHit(info, result);
    result.mDistance = curve.mDistance;
}

void polyLineS2::drawSelectionFill(drawingContext& context, bool hole)
{
    if (mSplinePtr != nullptr) {
        if (mSplinePtr->isDirty()) {
            mSplinePtr->regenerate();
        }
        mSplinePtr->drawSelectionFill(context, hole);
        return;
    }
    polyLineS::drawSelectionFill(context, hole);
}

void polyLineS2::drawSelected(drawingContext& context, edit& controller)
{
    if (spline* s = getCurrentSpline()) {
        // The curve hides the controller's form behind its handle form.
        static_cast<polyLine*>(s)->drawSelected(context, controller);
    }
    polyLineS::drawSelected(context, controller);
}

// Moves only the handles at a vertex, not the vertex itself. Vertex i has handle 0 of edge i and
// handle 1 of edge i - 1. In an open outline of 3 edges, vertex 0 has just a leaving handle and
// vertex 3 just an arriving one; in a closed one of 4, vertex 0 also takes handle 1 of edge 3.
void polyLineS2::setVertex(int32_t vertexIndex, const Vector2& displacement)
{
    spline* s = getSplineIfAny();
    const int32_t count = numEdges();
    if (s == nullptr || count == 0 || vertexIndex < 0 || vertexIndex > count) {
        return;
    }
    // The handle leaving the vertex, and the one arriving at it.
    if (vertexIndex < count && !isEdgeSlotEmpty(vertexIndex)) {
        s->moveHandleBy(&getLine(vertexIndex), displacement, 0);
    }
    int32_t before = vertexIndex - 1;
    if (before < 0) {
        before = isClosed() ? count - 1 : -1;
    }
    if (before >= 0 && before != vertexIndex && !isEdgeSlotEmpty(before)) {
        s->moveHandleBy(&getLine(before), displacement, 1);
    }
    s->clearCache();
}

void polyLineS2::offsetOutline(double distance)
{
    spline* s = getSplineIfAny();
    if (s == nullptr) {
        polyLineS::offsetOutline(distance);
        return;
    }
    // The handles as vectors off their vertices, kept through the offset;
    // each edge's handles then scale with the edge.
    std::vector<pvector> handles;
    s->getHandleSegments(handles);
    std::vector<double> before;
    for (const Line* edge : getEdges()) {
        before.push_back(edge->getLength());
    }
    polyLineS::offsetOutline(distance);
    s->setHandleVectors(handles);
    std::vector<double> factors;
    // Fetched again, as the offset may have changed the edges. Old and new lengths are paired by
    // index as far as both lists reach.
    const std::vector<Line*> edges = getEdges();
    for (size_t i = 0; i < edges.size() && i < before.size(); ++i) {
        // An edge grown from 10 to 12 scales its handles by 1.2; one that had no length keeps them
        // as they are.
        factors.push_back(before[i] > 0.0 ? edges[i]->getLength() / before[i] : 1.0);
    }
    s->scaleHandles(factors);
    s->regenerate();
}

// Moves an end and takes the handle there along; which (0 start, 1 end) is also the handle's
// number.
void polyLineS2::setEndPoint(int16_t which, const Location2& point, int16_t flags)
{
    const Line* edge = which == 0 ? getFirstLine() : getLastLine();
    // Noted before the base call, so the handle follows the movement that really took place: an
    // end going from (4, 0) to (6, 1) shifts it by (2, 1).
    const Location2 before = edge != nullptr ? edge->getEndPoint(which == 0 ? STARTV : ENDV) : point;
    polyLineS::setEndPoint(which, point, flags);
    if (!isSpline()) {
        return;
    }
    if (mSplinePtr == nullptr) {
        VIX_THROW(kVixNullPointer, "getSplinePtr()");
    }
    if (edge == nullptr || (which != 0 && which != 1)) {
        return;
    }
    const Line* moved = which == 0 ? getFirstLine() : getLastLine();
    mSplinePtr->moveHandleBy(moved, Vector2(before, moved->getEndPoint(which == 0 ? STARTV : ENDV)), which);
    mSplinePtr->clearCache();
}

// Gives the segment default control points only if it has none, so handles already set survive.
// The bit, the curve and a valid index are preconditions.
void polyLineS2::updateSplineSegment(int32_t index)
{
    if (!isSpline()) {
        throwExpressionFailed("isSpline()", kPolyLineSplineSource, 4267);
    }
    if (mSplinePtr == nullptr) {
        throwExpressionFailed("getSplinePtr()", kPolyLineSplineSource, 4268);
    }
    if (index < 0 || index >= numEdges()) {
        throwExpressionFailed("segment", kPolyLineSplineSource, 4270);
    }
    Line* segment = &getLine(index);
    if (mSplinePtr->findCtrlPoints(segment) == nullptr) {
        mSplinePtr->makeDefaultCtrlPoints(segment);
    }
    mSplinePtr->regenerate();
}

// Regenerates whether or not the curve is marked dirty, and goes by the pointer rather than the
// spline bit.
void polyLineS2::afterEdit()
{
    if (mSplinePtr == nullptr) {
        return;
    }
    update(0);
    mSplinePtr->regenerate();
}
