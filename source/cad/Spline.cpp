// The spline outline of a spline polyline: its control-point records, the
// automatic handles that make the curve run smoothly through the vertices,
// the sampling into straight edges, and its stream record.
#include "cad/Spline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "cad/BezierCurve.h"
#include "cad/CadSnapping.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"
#include "shell/PrefMgr.h"

namespace {

constexpr const char* kSplineSource = "source/Spline";
constexpr int kPrefAdvancedSplines = 82;
// Handles are this fraction of their edge.
constexpr double kHandleFraction = 0.35;
// Samples per segment, both ends included.
constexpr int kSamplesPerSegment = 101;
// Vertices are matched by position in smoothAtVertex, so two edge ends nearer than this count as
// one joint.
constexpr double kVertexTolerance = 0.0001;
// A handle nearer its chord than this counts as not yet shaped, and mirrorEndHandle may replace
// it.
constexpr double kOnChordTolerance = 0.001;
// A spline found in a picture on writing, and one read from a file too old
// to know that splines stand in no picture.
constexpr long long kSplineInPicture = 314010049;
constexpr long long kSplineTooOld = 314002341;

// The polyline that answers for a spline without owner.
polyLine& sharedEmptyPolyLine()
{
    // One object serves all splines without an owner. It has no edges of its own, so loops over
    // the owner's edges simply do nothing.
    static polyLine empty;
    return empty;
}

Location2 alongInSpline(const Location2& from, const Location2& to, double fraction)
{
    // From (0, 0) to (10, 0), a fraction of 0.35 gives (3.5, 0); with the two points swapped it
    // gives (6.5, 0). That is how both default handles of an edge are made.
    return Location2(from.x + fraction * (to.x - from.x), from.y + fraction * (to.y - from.y));
}

// Angle in degrees of a vector, [0, 360); a zero vector points along (0, 1).
double angleOfInSpline(const Vector2& v)
{
    return v.length == 0.0 ? 90.0 : v.getAngleDegrees();
}

// The handle from the vertex to the point turned about the vertex.
Location2 turnedAbout(const Location2& vertex, const Location2& point, double degrees)
{
    // The handle keeps its length; only its direction changes. The angle comes in degrees, while
    // rotate takes radians.
    Vector2 handle(vertex, point);
    handle.rotate(degrees * Vector2::kPi / 180.0);
    return vertex + handle;
}

// Checks a count from the stream before a loop relies on it, so that a damaged count ends in an
// exception at once. The negative test must come first: converted to uint64_t, a negative count
// would turn into a huge one. The product is formed in 64 bits.
void readCheckedCount(baseIOStream& stream, int32_t count)
{
    const uint64_t available = stream.hasRecordLength() ? stream.bytesLeftInRecord() : stream.remaining();
    if (count < 0 || uint64_t(count) * uint64_t(CtrlPoints::kStoredSize) > available) {
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      "A spline's control point count (" + std::to_string(count) +
                                          ") does not fit its record.");
    }
}

} // namespace

// --- CtrlPoints ------------------------------------------------------------------------------

baseIOStream& CtrlPoints::read(baseIOStream& stream)
{
    // The order must match write. The edge is not part of the record, so mEdge has to be bound
    // afterwards, which takeReadRecord does.
    lobject::read(stream);
    mP1.read(stream);
    mP2.read(stream);
    return stream;
}

// The edge is left out because a record's place in the written sequence stands for it:
// spline::read takes record i to belong to edge slot i.
baseIOStream& CtrlPoints::write(baseIOStream& stream)
{
    lobject::write(stream);
    mP1.write(stream);
    mP2.write(stream);
    return stream;
}

// --- Construction ----------------------------------------------------------------------------

spline::spline(polyLine* owner) : mOwner(owner)
{
    // The user's preference only sets the start value; a copy takes the flag of its source, and
    // read replaces it with the stored one.
    mKeepControlPoints = getPrefMgr().getFlag(kPrefAdvancedSplines);
    if (owner != nullptr) {
        setOwner(owner->getPicture(), false);
        LayerID layer;
        owner->getLayerId(layer);
        setLayerId(layer);
    }
}

// Handles are copied into new records, since each spline deletes its own and a record points at an
// edge of one particular owner. Without an owner there are no edges, and no records are copied.
spline::spline(polyLine* owner, const spline& source)
    : polyLine(source, true), mAngleTolerance(source.mAngleTolerance), mOwner(owner),
      mLinkHandles(source.mLinkHandles), mKeepControlPoints(source.mKeepControlPoints)
{
    if (owner != nullptr) {
        setOwner(owner->getPicture(), false);
        LayerID layer;
        owner->getLayerId(layer);
        setLayerId(layer);
    }
    // The parameter hides the method of the same name, hence the explicit this.
    const std::vector<Line*> edges = this->owner().getEdges();
    size_t next = 0;
    for (int32_t slot = 0; slot < source.mCtrlPoints.size() && next < edges.size(); ++slot) {
        if (const CtrlPoints* record = source.mCtrlPoints.getAt(slot)) {
            // Records and edges are paired in order, not by slot: an empty slot uses up no edge.
            // With records in slots 0 and 2, they go to the new owner's edges 0 and 1. Records
            // beyond the last edge are not copied.
            addCtrlPoints(new CtrlPoints(edges[next++], record->mP1, record->mP2));
        }
    }
}

spline::~spline()
{
    deleteCtrlPoints();
    // The owner must still be alive here, because the cast inspects it. Only a polyLineS2 is told
    // that its spline is gone.
    if (auto* owner = dynamic_cast<polyLineS2*>(mOwner)) {
        owner->splineDeleted(this);
    }
}

polyLine& spline::owner() const
{
    return mOwner != nullptr ? *mOwner : sharedEmptyPolyLine();
}

int32_t spline::countCtrlPoints() const
{
    return mCtrlPoints.countObjects();
}

void spline::addCtrlPoints(CtrlPoints* record)
{
    // The first free slot need not match the edge's position in the owner. neighbourRecord and
    // write depend on slot order, which is why makeDefaultCtrlPoints sorts after adding. The
    // spline owns the record from here on.
    mCtrlPoints.setAt(mCtrlPoints.getFirstFree(), record);
}

void spline::deleteCtrlPoints()
{
    // Runs from the last slot down, because emptying the last slot can trim the array; the slots
    // still to be visited keep their indexes.
    for (int32_t slot = mCtrlPoints.size(); slot-- > 0;) {
        delete mCtrlPoints.getAt(slot);
        mCtrlPoints.setAt(slot, nullptr);
    }
}

// --- Control points of one edge -----------------------------------------------------------------

CtrlPoints* spline::findCtrlPoints(const Line* edge) const
{
    for (int32_t slot = 0; slot < mCtrlPoints.size(); ++slot) {
        CtrlPoints* record = mCtrlPoints.getAt(slot);
        // Edges are compared by address, not by position: an edge replaced by an equal one has no
        // record here.
        if (record != nullptr && record->mEdge == edge) {
            return record;
        }
    }
    return nullptr;
}

void spline::getCtrlPoints(const Line* edge, Location2& p1, Location2& p2) const
{
    // Without a record both points keep what the caller put in them.
    if (const CtrlPoints* record = findCtrlPoints(edge)) {
        p1 = record->mP1;
        p2 = record->mP2;
    }
}

// Handle 0 is the one at the edge's start; any other value means the one at its end. Unlike
// setHandle, this changes the record alone: the linked handle stays put and the curve is not
// marked for rebuilding.
void spline::moveHandleBy(const Line* edge, const Vector2& by, int16_t which)
{
    if (CtrlPoints* record = findCtrlPoints(edge)) {
        (which == 0 ? record->mP1 : record->mP2) += by;
    }
}

// Finds the nearest occupied slot before (step -1) or after (step 1) the given one. The result is
// the neighbouring edge's record only while the slots follow the owner's edge order.
CtrlPoints* spline::neighbourRecord(int32_t slot, int step) const
{
    const int32_t count = mCtrlPoints.size();
    for (int32_t k = slot + step; k >= 0 && k < count; k += step) {
        if (CtrlPoints* record = mCtrlPoints.getAt(k)) {
            return record;
        }
    }
    // Round the end of a closed owner of more than one edge.
    if (!owner().isClosed() || owner().getEdges().size() < 2) {
        return nullptr;
    }
    // Continues from the other end of the array and stops on coming back to the starting slot.
    // With four slots, slot 0 and step -1, the search visits 3, 2 and 1.
    for (int32_t k = step > 0 ? 0 : count - 1; k != slot; k += step) {
        if (CtrlPoints* record = mCtrlPoints.getAt(k)) {
            return record;
        }
    }
    return nullptr;
}

// Places one handle and, when handles are linked, turns the handle on the other side of the same
// vertex by the same angle, so that the joint keeps its shape. The linked handle keeps its own
// length.
void spline::setHandle(const Line* edge, int16_t which, const Location2& point)
{
    clearCache();
    CtrlPoints* record = findCtrlPoints(edge);
    if (record == nullptr) {
        return;
    }
    const int32_t slot = mCtrlPoints.indexOf(record);
    const Location2 start = edge->getEndPoint(STARTV);
    const Location2 end = edge->getEndPoint(ENDV);
    if (which == 0) {
        // The old angle must be taken before the point is overwritten. If the handle goes from 0
        // to 30 degrees, a linked handle at 180 goes to 210. Passing through zero does no harm:
        // from 350 to 10 gives -340, which is the same rotation as 20.
        const double before = angleOfInSpline(Vector2(start, record->mP1));
        record->mP1 = point;
        const double turn = angleOfInSpline(Vector2(start, record->mP1)) - before;
        if (CtrlPoints* previous = mLinkHandles ? neighbourRecord(slot, -1) : nullptr) {
            if (previous->mEdge != nullptr) {
                const Location2 vertex = previous->mEdge->getEndPoint(ENDV);
                previous->mP2 = turnedAbout(vertex, previous->mP2, turn);
            }
        }
        return;
    }
    // The same at the edge's end, where the linked handle is the start handle of the following
    // edge.
    const double before = angleOfInSpline(Vector2(end, record->mP2));
    record->mP2 = point;
    const double turn = angleOfInSpline(Vector2(end, record->mP2)) - before;
    if (CtrlPoints* next = mLinkHandles ? neighbourRecord(slot, 1) : nullptr) {
        if (next->mEdge != nullptr) {
            const Location2 vertex = next->mEdge->getEndPoint(STARTV);
            next->mP1 = turnedAbout(vertex, next->mP1, turn);
        }
    }
}

// Puts both handles back on the chord, at 35 percent from either end: (3.5, 0) and (6.5, 0) for an
// edge from (0, 0) to (10, 0). The neighbours' handles are not smoothed again.
void spline::resetEdgeHandles(const Line* edge)
{
    if (CtrlPoints* record = findCtrlPoints(edge)) {
        const Location2 s = edge->getEndPoint(STARTV);
        const Location2 e = edge->getEndPoint(ENDV);
        record->mP1 = alongInSpline(s, e, kHandleFraction);
        record->mP2 = alongInSpline(e, s, kHandleFraction);
    }
}

// Factor k belongs to the k-th record that has an edge, not to slot k; skipped slots use up no
// factor. Both handles of a record are stretched from their own vertices, so a factor of 2 turns a
// handle of length 3.5 into one of 7. Records without a factor stay unchanged.
void spline::scaleHandles(const std::vector<double>& factors)
{
    size_t k = 0;
    for (int32_t slot = 0; slot < mCtrlPoints.size() && k < factors.size(); ++slot) {
        CtrlPoints* record = mCtrlPoints.getAt(slot);
        if (record == nullptr || record->mEdge == nullptr) {
            continue;
        }
        const Location2 s = record->mEdge->getEndPoint(STARTV);
        const Location2 e = record->mEdge->getEndPoint(ENDV);
        Vector2 startHandle(s, record->mP1);
        Vector2 endHandle(e, record->mP2);
        startHandle.scaleBy(factors[k]);
        endHandle.scaleBy(factors[k]);
        record->mP1 = s + startHandle;
        record->mP2 = e + endHandle;
        ++k;
    }
}

void spline::getHandleSegments(std::vector<pvector>& out) const
{
    for (int32_t slot = 0; slot < mCtrlPoints.size(); ++slot) {
        const CtrlPoints* record = mCtrlPoints.getAt(slot);
        if (record == nullptr || record->mEdge == nullptr) {
            continue;
        }
        // Two segments per record, start handle before end handle, each running from its vertex
        // outwards. setHandleVectors expects this layout, in the same record order. The segments
        // are added to what the list already holds.
        out.emplace_back(record->mEdge->getEndPoint(STARTV), record->mP1);
        out.emplace_back(record->mEdge->getEndPoint(ENDV), record->mP2);
    }
}

void spline::setHandleVectors(const std::vector<pvector>& handles)
{
    size_t k = 0;
    // Only complete pairs are used: five entries set two records and the fifth is ignored.
    for (int32_t slot = 0; slot < mCtrlPoints.size() && 2 * k + 1 < handles.size(); ++slot) {
        CtrlPoints* record = mCtrlPoints.getAt(slot);
        if (record == nullptr || record->mEdge == nullptr) {
            continue;
        }
        // Only the direction and length of the entry count; the handle is attached to the vertex
        // where it stands now. Handles saved earlier thus fit even after the vertices have moved.
        record->mP1 = record->mEdge->getEndPoint(STARTV) + handles[2 * k].getVector();
        record->mP2 = record->mEdge->getEndPoint(ENDV) + handles[2 * k + 1].getVector();
        ++k;
    }
}

// --- Building the curve ---------------------------------------------------------------------

void spline::makeDefaultCtrlPoints(Line* edge)
{
    const Location2 s = edge->getEndPoint(STARTV);
    const Location2 e = edge->getEndPoint(ENDV);
    // The handles start on the chord, which gives a straight segment until the smoothing below
    // bends it.
    addCtrlPoints(new CtrlPoints(edge, alongInSpline(s, e, kHandleFraction), alongInSpline(e, s, kHandleFraction)));
    sortCtrlPoints();
    // Smoothing also rewrites the neighbours' handles at these two vertices. A neighbour without a
    // record yet is passed over; the joint is smoothed again when its record is made.
    smoothAtVertex(s);
    smoothAtVertex(e);
    if (!owner().isClosed()) {
        // Must follow the smoothing, since the free end's handle is derived from the handle at the
        // inner vertex.
        shapeOpenEnds();
    }
}

// Brings the records into the owner's edge order and packs them from slot 0 without gaps.
void spline::sortCtrlPoints()
{
    std::vector<CtrlPoints*> ordered;
    for (Line* edge : owner().getEdges()) {
        if (CtrlPoints* record = findCtrlPoints(edge)) {
            const int32_t slot = mCtrlPoints.indexOf(record);
            // Taking the record out of the array keeps the deleteCtrlPoints below from destroying
            // it.
            mCtrlPoints.setAt(slot, nullptr);
            ordered.push_back(record);
        }
    }
    // What is left belongs to no owner edge.
    deleteCtrlPoints();
    for (size_t i = 0; i < ordered.size(); ++i) {
        mCtrlPoints.setAt(int32_t(i), ordered[i]);
    }
}

void spline::smoothAtVertex(const Location2& vertex)
{
    Line* incoming = nullptr;
    Line* outgoing = nullptr;
    for (Line* edge : owner().getEdges()) {
        const bool startsHere = edge->getEndPoint(STARTV).distanceTo(vertex) < kVertexTolerance;
        const bool endsHere = edge->getEndPoint(ENDV).distanceTo(vertex) < kVertexTolerance;
        // An edge that both starts and ends at the vertex is not taken as the incoming one, so a
        // very short edge is not chosen for both sides.
        if (incoming == nullptr && endsHere && !startsHere) {
            incoming = edge;
        }
        if (outgoing == nullptr && startsHere) {
            outgoing = edge;
        }
        if (incoming != nullptr && outgoing != nullptr) {
            break;
        }
    }
    // The free end of an open outline has an edge on one side only; shapeOpenEnds deals with it.
    if (incoming == nullptr || outgoing == nullptr) {
        return;
    }
    const Vector2 dIn = incoming->getDirection(STARTV);
    const Vector2 dOut = outgoing->getDirection(STARTV);
    // Along -(dIn + dOut): from the vertex back along the incoming edge.
    Vector2 t(-(dIn.dx + dOut.dx), -(dIn.dy + dOut.dy));
    // The edge doubles straight back and the directions cancel out, so a fixed direction stands in
    // for the tangent.
    if (t.length == 0.0) {
        t = Vector2(0.0, 1.0);
    }
    // Both handles get the length that suits the shorter edge: with edges of 10 and 4 it is the
    // smaller of 3.5 and 1.4, thus 1.4.
    const double h = std::min(kHandleFraction * incoming->getLength(), kHandleFraction * outgoing->getLength());
    t.setLength(h);
    if (CtrlPoints* in = findCtrlPoints(incoming)) {
        // The two handles lie at equal distances on opposite sides of the vertex, so the curve
        // passes through it without a kink.
        in->mP2 = vertex + t;
    }
    if (CtrlPoints* out = findCtrlPoints(outgoing)) {
        out->mP1 = vertex - t;
    }
}

namespace {

// An end handle still on the chord becomes the mirror image of the handle at
// the segment's other vertex, about the chord's perpendicular.
void mirrorEndHandle(const Line& edge, Location2& handlePoint, const Location2& otherHandlePoint, bool atStart)
{
    // A handle off the chord has been shaped already and is kept, so repeated calls do not
    // overwrite it.
    if (std::fabs(edge.sideOf(handlePoint)) >= kOnChordTolerance) {
        return;
    }
    const Location2 here = edge.getEndPoint(atStart ? STARTV : ENDV);
    const Location2 there = edge.getEndPoint(atStart ? ENDV : STARTV);
    // For an edge from (0, 0) to (10, 0) whose end handle is at (7, 2), the vector (-3, 2) is
    // mirrored to (3, 2), and the start handle goes to (3, 2). The segment becomes a symmetric
    // arch.
    Vector2 mirrored(there, otherHandlePoint);
    Vector2 axis(there, here);
    axis.rotate(Vector2::kPi / 2.0);
    mirrored.mirrorAbout(axis);
    handlePoint = here + mirrored;
}

} // namespace

void spline::shapeOpenEnds()
{
    const std::vector<Line*> edges = owner().getEdges();
    // A single edge has no inner vertex to take a bend from and stays straight.
    if (edges.size() < 2) {
        return;
    }
    if (CtrlPoints* first = findCtrlPoints(edges.front())) {
        mirrorEndHandle(*edges.front(), first->mP1, first->mP2, true);
    }
    if (CtrlPoints* last = findCtrlPoints(edges.back())) {
        mirrorEndHandle(*edges.back(), last->mP2, last->mP1, false);
    }
}

void spline::pruneCtrlPoints()
{
    const std::vector<Line*> edges = owner().getEdges();
    for (int32_t slot = 0; slot < mCtrlPoints.size(); ++slot) {
        CtrlPoints* record = mCtrlPoints.getAt(slot);
        if (record == nullptr || std::find(edges.begin(), edges.end(), record->mEdge) != edges.end()) {
            continue;
        }
        mCtrlPoints.setAt(slot, nullptr);
        delete record;
        // The records on both sides of the removed one now follow each other, so their handles are
        // lined up again.
        restoreTangents();
    }
}

// Walks the records in slot order and makes the two handles at each joint point in opposite
// directions. The handle before the joint sets the direction. The joint from the last record back
// to the first is not looked at.
void spline::restoreTangents()
{
    CtrlPoints* previous = nullptr;
    for (int32_t slot = 0; slot < mCtrlPoints.size(); ++slot) {
        CtrlPoints* record = mCtrlPoints.getAt(slot);
        if (record == nullptr) {
            continue;
        }
        if (previous != nullptr && previous->mEdge != nullptr && record->mEdge != nullptr) {
            const Location2 joint = previous->mEdge->getEndPoint(ENDV);
            const Vector2 u(joint, previous->mP2);
            const Vector2 v(record->mEdge->getEndPoint(STARTV), record->mP1);
            const double difference = std::fabs(angleOfInSpline(u) - angleOfInSpline(v));
            // Handles in line differ by about 180 degrees. With 180 and 30 the difference is 150,
            // so the second handle is turned to 0 degrees and keeps its own length; with 170 and
            // 350 nothing changes.
            if (difference < 179.09 || difference > 180.01) {
                record->mP1 = joint - Vector2(u.dx, u.dy, v.length);
            }
        }
        previous = record;
    }
}

// Rebuilds the sampled edges from the owner's vertices and the handles. The order matters: records
// of vanished edges go first, missing ones are made next, and only then is the curve sampled.
void spline::regenerate()
{
    deleteAllEdges();
    const std::vector<Line*> ownerEdges = owner().getEdges();
    if (countCtrlPoints() != int32_t(ownerEdges.size())) {
        pruneCtrlPoints();
    }
    // Without the keep flag, handles are automatic and are made anew on each rebuild.
    if (!mKeepControlPoints) {
        deleteCtrlPoints();
    }
    // Afterwards each owner edge has a record; the sampling loop uses the lookup's result without
    // a null test.
    for (Line* edge : ownerEdges) {
        if (findCtrlPoints(edge) == nullptr) {
            makeDefaultCtrlPoints(edge);
        }
    }
    std::vector<Location3> controls(4);
    std::vector<Location3> samples(kSamplesPerSegment);
    auto angleDegrees = [](const Location2& from, const Location2& to) {
        const double a = angleOfInSpline(Vector2(from, to));
        // Directions just below 360 count as 0, so that 359.9 and 0.1 differ by 0.1 and not by
        // 359.8, which would split a nearly straight run.
        return a > 359.0 ? 0.0 : a;
    };
    for (Line* edge : ownerEdges) {
        const CtrlPoints* record = findCtrlPoints(edge);
        const Location2 s = edge->getEndPoint(STARTV);
        const Location2 e = edge->getEndPoint(ENDV);
        controls[0] = Location3(s.x, s.y, 0.0);
        controls[1] = Location3(record->mP1.x, record->mP1.y, 0.0);
        controls[2] = Location3(record->mP2.x, record->mP2.y, 0.0);
        controls[3] = Location3(e.x, e.y, 0.0);
        bezierSample(controls, samples);
        std::vector<Location2> q(samples.size());
        for (size_t k = 0; k < samples.size(); ++k) {
            q[k] = Location2(samples[k].x, samples[k].y);
        }
        // Runs of chords that turn by less than the tolerance become one edge.
        Location2 runStart = q[0];
        Location2 runEnd = q[1];
        const size_t last = q.size() - 1;
        for (size_t k = 1; k < last; ++k) {
            // The last chord joins the current run without a test, so the run ends exactly on the
            // owner's vertex, where the next segment begins. With 101 samples this happens at k =
            // 99, and the edge ends at q[100].
            if (k == last - 1) {
                appendEdge(new Line(pvector(runStart, q[last])));
                break;
            }
            // The next chord is compared with the direction of the whole run, not with the chord
            // before it, so a slow bend adds up until it exceeds the tolerance. A straight segment
            // ends up as a single edge.
            if (std::fabs(angleDegrees(runStart, runEnd) - angleDegrees(q[k], q[k + 1])) < mAngleTolerance) {
                runEnd = q[k + 1];
            } else {
                appendEdge(new Line(pvector(runStart, runEnd)));
                runStart = q[k];
                runEnd = q[k + 1];
            }
        }
    }
    setClosed(owner().isClosed());
    // The sampled edges are new and carry no arrow settings, so these are taken from the owner's
    // first edge.
    if (Line* first = owner().getFirstLine(); first != nullptr) {
        const basePlan* plan = getBasePlanPtr();
        setHasArrows(first->hasArrows(), plan);
        if (first->hasArrows()) {
            setArrowKind(first->getArrowKind(plan));
            setArrowColor(first->getArrowColor(plan));
            setArrowSize(first->getArrowSize(plan));
            setArrowBothEnds(first->getArrowBothEnds());
        }
    }
    // The base version is called on purpose: spline::clearCache would mark the curve as outdated
    // again.
    polyLine::clearCache();
    owner().polyLine::clearCache();
    recalculate();
    mDirty = false;
}

// --- Stream ------------------------------------------------------------------------------------

void spline::takeReadRecord(CtrlPoints* record, int32_t index)
{
    // Takes over the record in either case: it is bound to the edge in the given slot or deleted
    // when there is no such edge. The owner's edges must therefore exist before its spline's
    // records arrive.
    polyLine& o = owner();
    if (index >= o.numEdges() || o.isEdgeSlotEmpty(index)) {
        delete record;
        return;
    }
    record->mEdge = &o.getLine(index);
    addCtrlPoints(record);
}

baseIOStream& spline::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    deleteCtrlPoints();
    polyLine::read(stream);
    if (version < kVersionSplineRecordsInside) {
        // The sampled curve of old files is made again from the owner.
        deleteAllEdges();
        clearLegacyEdgeCount();
    }
    if (version < kVersionSplineOutOfPicture) {
        setPictureIndex(-1);
        reportInternalErrorCode(kSplineSource, 77, kSplineTooOld);
    }
    mAngleTolerance = stream.readDouble();
    // Older records hold 24 more bytes at this point; they must be passed over for the fields that
    // follow to be read from the right place.
    if (version < kVersionGeometryUnpadded) {
        stream.skip(24);
    }
    mLinkHandles = stream.readUInt8() != 0;
    // Files without the flag count as keeping their handles; otherwise the first rebuild would
    // discard the handles read from them.
    mKeepControlPoints = version >= kVersionSplineKeepFlag ? stream.readUInt8() != 0 : true;
    if (version >= kVersionSplineRecordsInside) {
        const int32_t count = stream.readInt32();
        readCheckedCount(stream, count);
        for (int32_t i = 0; i < count; ++i) {
            // The smart pointer frees the record if reading throws; once read, it is handed to
            // takeReadRecord.
            auto record = std::make_unique<CtrlPoints>();
            record->read(stream);
            takeReadRecord(record.release(), i);
        }
    }
    // The curve is rebuilt when it is next drawn or written.
    mDirty = true;
    return stream;
}

void spline::convertAfterRead(pictIO& file)
{
    // Newer files hold the control points inside the spline's own record, and read has already
    // taken them. In older files they follow as separate records, which are collected here.
    if (file.getVersion() >= kVersionSplineRecordsInside) {
        return;
    }
    polyLine::convertAfterRead(file);
    for (;;) {
        int16_t length = 0;
        const uint8_t* header = file.readRecord(length, false);
        if (header == nullptr) {
            return;
        }
        // The type is stored with its low byte first: bytes 7 and 1 give 7 + 256 = 263.
        const auto type = int16_t(uint16_t(header[2]) | uint16_t(header[3]) << 8);
        if (type != CtrlPoints::kType) {
            // The record belongs to whatever comes next in the file, so it is put back for the
            // next reader.
            file.unreadRecord();
            return;
        }
        auto record = std::make_unique<CtrlPoints>();
        pictIOStreamIn in(file, file.getVersion());
        record->read(in);
        // The number of records taken so far serves as the edge slot of the next one.
        takeReadRecord(record.release(), countCtrlPoints());
        if (countCtrlPoints() == owner().numEdges()) {
            regenerate();
        }
    }
}

baseIOStream& spline::write(baseIOStream& stream)
{
    if (getPictureIndex() >= 0) {
        setPictureIndex(-1);
        reportInternalErrorCode(kSplineSource, 113, kSplineInPicture);
    }
    // An outdated curve is rebuilt first, so that the edges written by the base class and the
    // handles written below belong together.
    if (mDirty) {
        regenerate();
    }
    polyLine::write(stream);
    stream.writeDouble(mAngleTolerance);
    stream.writeUInt8(mLinkHandles ? 1 : 0);
    stream.writeUInt8(mKeepControlPoints ? 1 : 0);
    const int32_t present = countCtrlPoints();
    const int32_t edges = owner().numEdges();
    if (present != edges) {
        getMessagingSystem().assertionFailed(kSplineSource, 128, -1, "count == numeric_cast<long>(pp->size())");
    }
    // The reader loops exactly this many times, so the count must match the records that follow.
    // With 5 records and 4 edges, 4 is written and the loop stops after 4.
    const int32_t count = std::min(present, edges);
    stream.writeInt32(count);
    int32_t written = 0;
    for (int32_t slot = 0; slot < mCtrlPoints.size() && written < count; ++slot) {
        if (CtrlPoints* record = mCtrlPoints.getAt(slot)) {
            record->write(stream);
            ++written;
        }
    }
    return stream;
}

// --- Object and polyline operations ---------------------------------------------------------------

void spline::drawObject(drawingContext& context)
{
    if (mDirty) {
        regenerate();
    }
    if (numEdges() == 0) {
        return;
    }
    // The area inside the curve, then the curve itself.
    drawFill(context);
    drawOutline(context);
}

// Only marks the curve as outdated. Several changes in a row thus cost a single rebuild, at the
// next draw or write.
void spline::clearCache()
{
    polyLine::clearCache();
    mDirty = true;
}

bool spline::isContained() const
{
    return mOwner != nullptr && mOwner->isContained();
}

bool spline::isFilled() const
{
    return owner().isFilled();
}

lobject* spline::getRootOwner()
{
    return &owner();
}

// Passes both handles of each record to the function, with its data as an untyped pointer; each
// caller must cast it back to the type it passed in. Vertices are not included, as they belong to
// the owner's edges.
void spline::forEachPoint(void (*apply)(Location2&, const void*), const void* data)
{
    for (int32_t slot = 0; slot < mCtrlPoints.size(); ++slot) {
        if (CtrlPoints* record = mCtrlPoints.getAt(slot)) {
            apply(record->mP1, data);
            apply(record->mP2, data);
        }
    }
}

void spline::move(const Location3& offset)
{
    // Handles lie in the plane, so the height part of the offset goes to the base class only.
    const Vector2 shift(offset.x, offset.y);
    forEachPoint([](Location2& p, const void* d) { p += *static_cast<const Vector2*>(d); }, &shift);
    polyLine::move(offset);
}

void spline::moveBy(const Vector2& offset)
{
    forEachPoint([](Location2& p, const void* d) { p += *static_cast<const Vector2*>(d); }, &offset);
    polyLine::moveBy(offset);
}

void spline::transform(const ::transform& matrix)
{
    forEachPoint([](Location2& p, const void* d) { p = static_cast<const ::transform*>(d)->mapPoint(p); }, &matrix);
    polyLine::transform(matrix);
}

void spline::scale(const Location2& centre, double sx, double sy)
{
    const double data[4] = {centre.x, centre.y, sx, sy};
    forEachPoint(
        [](Location2& p, const void* d) {
            const auto* v = static_cast<const double*>(d);
            // With a centre at x = 10 and a factor of 2, x = 13 becomes 10 + 3 * 2 = 16.
            p = Location2(v[0] + (p.x - v[0]) * v[2], v[1] + (p.y - v[1]) * v[3]);
        },
        data);
    polyLine::scale(centre, sx, sy);
}

void spline::mirror(const pvector& axis)
{
    forEachPoint([](Location2& p, const void* d) { p.mirrorAcross(*static_cast<const pvector*>(d)); }, &axis);
    polyLine::mirror(axis);
}

void spline::remapX(double a, double b, double c)
{
    const double data[3] = {a, b, c};
    forEachPoint(
        [](Location2& p, const void* d) {
            const auto* v = static_cast<const double*>(d);
            // The point a lands on c, and distances from it are multiplied by b: with a = 10, b =
            // 2 and c = 5, x = 13 becomes 11.
            p.x = v[2] + v[1] * (p.x - v[0]);
        },
        data);
    polyLine::remapX(a, b, c);
}

// Running the other way, each edge's start handle becomes its end handle, and the records change
// places from the outside in: of four slots, 0 swaps with 3 and 1 with 2. With an odd count the
// middle record keeps its slot.
void spline::reverse(bool keepFirst)
{
    const int32_t count = mCtrlPoints.size();
    for (int32_t slot = 0; slot < count; ++slot) {
        if (CtrlPoints* record = mCtrlPoints.getAt(slot)) {
            std::swap(record->mP1, record->mP2);
        }
    }
    for (int32_t i = 0; i < count / 2; ++i) {
        CtrlPoints* low = mCtrlPoints.getAt(i);
        CtrlPoints* high = mCtrlPoints.getAt(count - 1 - i);
        // Emptying the last slot would trim the array: fill before emptying.
        mCtrlPoints.setAt(i, high);
        mCtrlPoints.setAt(count - 1 - i, low);
    }
    polyLine::reverse(keepFirst);
}

// --- Snapping ------------------------------------------------------------------------------

bool spline::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                             Location2& result) const
{
    // Snapping works on the sampled edges as they stand; this const method does not rebuild the
    // curve.
    const Line* first = getFirstLine();
    if (first == nullptr) {
        return false;
    }
    if (kind == 0) {
        const Line* last = getLastLine();
        const Line* end = nullptr;
        Location2 found;
        // The start is tested first, so it wins when both ends lie within the tolerance.
        if (point.distanceTo(first->getEndPoint(STARTV)) < tolerance) {
            end = first;
            found = first->getEndPoint(STARTV);
        } else if (point.distanceTo(last->getEndPoint(ENDV)) < tolerance) {
            end = last;
            found = last->getEndPoint(ENDV);
        }
        if (end == nullptr) {
            return false;
        }
        cad_snap::addExtension(extensions, found, 15, 15, end->getPvector().getVector().getAngleDegrees(), 8, 11);
        result = found;
        return true;
    }
    if (kind != 17) {
        return false;
    }
    // Along the curve from its first edge until it comes back or ends.
    bool any = false;
    double nearest = 0.0;
    const Line* edge = first;
    // The step limit ends the walk even if the chain of edges loops without returning to the first
    // one.
    for (int32_t steps = 0; edge != nullptr && steps <= numEdges(); ++steps) {
        Location2 candidate;
        if (edge->getSnapGeometry(17, point, tolerance, extensions, candidate)) {
            const double distance = point.distanceTo(candidate);
            // Of equally near candidates, the one found first along the curve is kept.
            if (!any || distance < nearest) {
                any = true;
                nearest = distance;
                result = candidate;
            }
        }
        edge = edge->next(ENDV);
        if (edge == first) {
            break;
        }
    }
    return any;
}
