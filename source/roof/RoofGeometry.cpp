// The geometry of a roof plane: its plane from the baseline and pitch, the
// heights of its surfaces over plan points, the records of its edges, and
// what moving, transforming, mirroring and updating the plane do to it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLineEdgeMove.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/MessageKind.h"
#include "error/VixException.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/dormerBox.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

namespace {

constexpr const char* kRoofGeometrySource = "roof";
// A picture that belongs to no plan.
constexpr int kPictureOutsidePlan = 272000004;
// Pitch and baseline slope are kept in degrees. Multiply by this before a trigonometric call, and
// divide by it to turn a result back, as getPlanePitch does.
constexpr double kPlaneDegrees = std::numbers::pi / 180.0;

using V3 = Roof::Normal;

V3 planeScaled(const V3& v, double s) { return {v[0] * s, v[1] * s, v[2] * s}; }
V3 planeSum(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
double planeDot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// The order of the arguments decides the sign. recompute relies on uphill x baseline pointing up,
// and getSurface on baseline x normal pointing uphill.
V3 planeCross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double planeNorm(const V3& v) { return std::sqrt(planeDot(v, v)); }

// The vector turned about the axis (any length) by the angle, right-handed.
V3 planeRotated(const V3& v, const V3& axis, double radians)
{
    const double length = planeNorm(axis);
    // Written as a negated test so that a NaN length also ends here. Without an axis the vector
    // comes back unturned, which is what a baseline of zero length leads to in recompute.
    if (!(length > 0.0)) {
        return v;
    }
    const V3 k = planeScaled(axis, 1.0 / length);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Rodrigues' formula: the part across the axis turns by the angle and the part along it stays.
    // Turning (1, 0, 0) about (0, 0, 1) by 90 degrees gives (0, 1, 0).
    return planeSum(planeSum(planeScaled(v, c), planeScaled(planeCross(k, v), s)), planeScaled(k, planeDot(k, v) * (1.0 - c)));
}

// The length of the default unit (a foot, or 30 cm in metric plans).
double planeUnitLength() { return gUseMetric != 0 ? 30.0 : 12.0; }

// The outer plane of a chain: the plane itself unless it is a loop.
const Roof& outerPlaneOf(const Roof& plane)
{
    const Roof* outer = &plane;
    // The count and the test for a container that is itself keep a circular chain from looping
    // forever. A container that is no Roof ends the walk at the last plane reached.
    for (int guard = 0; outer->isContained() && guard < 1000; ++guard) {
        const auto* next = dynamic_cast<const Roof*>(outer->getContainer());
        if (next == nullptr || next == outer) {
            break;
        }
        outer = next;
    }
    return *outer;
}

// The holes of an outer plane, as pointers the caller does not own. A plane that is itself a hole
// yields an empty list, so callers can't reach its sibling holes by mistake; they go through
// outerPlaneOf first, as propagateBaseline does.
std::vector<Roof*> planeLoopsOf(const Roof& plane)
{
    std::vector<Roof*> loops;
    if (plane.isContained()) {
        return loops;
    }
    for (polyLineS* loop = plane.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* hole = dynamic_cast<Roof*>(loop)) {
            loops.push_back(hole);
        }
    }
    return loops;
}

} // namespace

// --- The plane ----------------------------------------------------------------------------

Roof::Line3D Roof::get3DBaseline() const
{
    Line3D line;
    const Location2 start = mBaseline.getEndPoint(STARTV);
    const Vector2 direction = mBaseline.getDirection(STARTV);
    line.length = mBaseline.getLength();
    line.start = {start.x, start.y, mBaseHeight};
    line.direction = {direction.dx, direction.dy, 0.0};
    if (mBaselineSlope == 0.0) {
        return line;
    }
    // Tilted about the horizontal perpendicular; measured from the end, the
    // line starts at the end point and runs back down the other way.
    const V3 perpendicular{direction.dy, -direction.dx, 0.0};
    // The base height belongs to the end the slope is measured from. With direction (1, 0) and a
    // slope of 30 degrees, the direction is (0.87, 0, 0.5) measured from the start and (0.87, 0,
    // -0.5) measured from the end. In plan it points from start to end in both cases.
    if (mSlopeFromEnd != 0) {
        const Location2 end = mBaseline.getEndPoint(ENDV);
        line.start = {end.x, end.y, mBaseHeight};
        line.direction = planeRotated(line.direction, perpendicular, -mBaselineSlope * kPlaneDegrees);
    } else {
        line.direction = planeRotated(line.direction, perpendicular, mBaselineSlope * kPlaneDegrees);
    }
    return line;
}

// The steepest pitch of the plane in degrees, which differs from mPitchAngle once the baseline
// slopes. A pitch of 45 turned about a baseline sloped by 30 gives a normal with z = cos 45 * cos
// 30 = 0.61, so about 52.2 degrees. The stored pitch also serves while no normal has been
// computed.
double Roof::getPlanePitch() const
{
    if (mBaselineSlope == 0.0 || (mNormal[0] == 0.0 && mNormal[1] == 0.0 && mNormal[2] == 0.0)) {
        return mPitchAngle;
    }
    return std::fabs(std::atan2(std::hypot(mNormal[0], mNormal[1]), mNormal[2])) / kPlaneDegrees;
}

// Derives the normal and the plane constant from the baseline, base height, pitch and slope. Call
// it after changing any of these, since the normal feeds getPlanePitch, getSurface and the heights
// over a sloped baseline, and the cache is cleared only here.
void Roof::recompute()
{
    const Location2 start = mBaseline.getEndPoint(STARTV);
    const Vector2 direction = mBaseline.getDirection(STARTV);
    const double length = mBaseline.getLength();
    V3 reference{start.x, start.y, mBaseHeight};
    if (mSlopeFromEnd != 0) {
        const Location2 end = mBaseline.getEndPoint(ENDV);
        reference = {end.x, end.y, mBaseHeight};
    }
    V3 axis{direction.dx * length, direction.dy * length, 0.0};
    const V3 perpendicular{direction.dy, -direction.dx, 0.0};
    if (mBaselineSlope != 0.0) {
        axis = planeRotated(axis, perpendicular, (mSlopeFromEnd == 1 ? -mBaselineSlope : mBaselineSlope) * kPlaneDegrees);
    }
    // The perpendicular points to the right of the baseline, and the negative angle lifts it. For
    // direction (1, 0) and a pitch of 45 degrees, uphill is (0, -0.71, 0.71) and the normal (0,
    // 0.71, 0.71), so the plane rises towards negative y.
    const V3 uphill = planeRotated(perpendicular, axis, -mPitchAngle * kPlaneDegrees);
    const V3 normal = planeCross(uphill, axis);
    const double size = planeNorm(normal);
    // A baseline without length gives a zero cross product. The previous normal then stays instead
    // of being divided by zero.
    if (size > 0.0) {
        mNormal = planeScaled(normal, 1.0 / size);
    }
    // Points p of the plane satisfy normal · p = mPlaneD. The reference must be the end that lies
    // at the base height, or a sloped plane would shift up or down.
    mPlaneD = planeDot(mNormal, reference);
    clearCache();
}

namespace {

// The cosine and tangent of the last pitch asked for on this thread: the
// planes of a roof mostly share their pitch, and the height queries of the
// roof edge analysis ask for the same planes over and over.
struct PitchTrig {
    // NaN equals nothing, so the first query always computes its values.
    double pitch = std::numeric_limits<double>::quiet_NaN();
    double cos = 1.0;
    double tan = 0.0;
};

// The reference is to the one entry kept for the thread, so a later call with another pitch
// overwrites what it shows. Read the values before asking for another plane.
const PitchTrig& rg_pitchTrig(double pitch)
{
    // The library is linked at start, never loaded later: the quick model
    // of thread storage holds, as for the model's other per-thread caches.
    thread_local constinit PitchTrig last [[gnu::tls_model("initial-exec")]];
    if (!(last.pitch == pitch)) {
        last.pitch = pitch;
        last.cos = std::cos(pitch);
        last.tan = std::tan(pitch);
    }
    return last;
}

} // namespace

// Builds the plane's height data anew for a single point. Code that asks for many points of one
// plane and kind can build one PlaneHeights and call at() on it.
double Roof::getHeightAt(double x, double y, int32_t kind) const
{
    return roof_edges::PlaneHeights(*this, kind).at(x, y);
}

namespace roof_edges {

// Gathers what a height query needs in one of two forms: the general plane for a sloped baseline,
// or baseline, base height and tangent of the pitch for a level one. The values are read here, so
// build a new object after the plane changes.
PlaneHeights::PlaneHeights(const Roof& plane, int32_t kind)
{
    const PitchTrig& trig = rg_pitchTrig(plane.getPlanePitch() * kPlaneDegrees);
    // Layer offsets are measured square to the plane, while heights are vertical. An offset of 6
    // on a plane pitched at 60 degrees lifts the surface by 6 / 0.5 = 12.
    mLift = plane.getLayerOffset(kind, false) / trig.cos;
    const Roof::Normal& n = plane.getNormal();
    // A normal with practically no vertical part can't be solved for a height, so such a plane
    // takes the level form even though its baseline slopes.
    mSloped = plane.getBaselineSlope() != 0.0 && std::fabs(n[2]) > std::numeric_limits<double>::min();
    if (mSloped) {
        // A sloped baseline: the height changes along it too, which the
        // plane itself holds.
        mNormal[0] = n[0];
        mNormal[1] = n[1];
        mNormal[2] = n[2];
        mConstant = plane.getPlaneConstant();
        return;
    }
    const Location2 start = plane.getBaseline().getEndPoint(STARTV);
    const Vector2 direction = plane.getBaseline().getDirection(STARTV);
    mStartX = start.x;
    mStartY = start.y;
    mDx = direction.dx;
    mDy = direction.dy;
    mTan = trig.tan;
    mBase = plane.getBaseHeight();
}

} // namespace roof_edges

double Roof::getRoofingOffset() const
{
    const Roof& outer = outerPlaneOf(*this);
    return outer.mLayers.empty() ? 0.0 : outer.mLayers.front().getOffset(true);
}

// The distance of a surface from the plane, square to it: positive above, negative below. Holes
// answer with the layers and framing of their outer plane, so both sides of a hole's edge agree.
// An unlisted kind yields 0, the plane itself.
double Roof::getLayerOffset(int32_t kind, bool withThickness) const
{
    const Roof& outer = outerPlaneOf(*this);
    switch (kind) {
    case kTopOfCovering:
        return outer.getRoofingOffset();
    case kBottomOfRafters: {
        double offset = -outer.getFramingSize(0, true);
        // Ceiling layers are added below the rafters only on request. With a framing size of 8 and
        // one ceiling layer of 0.5, the result is -8 without thickness and -8.5 with it.
        if (withThickness) {
            for (const RoofLayer& layer : outer.mLayers) {
                if (layer.getKind() == RoofLayer::kCeiling) {
                    offset -= layer.getThickness();
                }
            }
        }
        return offset;
    }
    case kBottomOfCeiling:
        return -outer.getFramingSize(3, true) - (withThickness ? outer.mThickness : 0.0);
    default:
        return 0.0;
    }
}

// Takes the first ceiling layer of this plane's own list, unlike getLayerOffset, which goes to the
// outer plane and adds up all ceiling layers.
double Roof::getKind3LayerThickness() const
{
    for (const RoofLayer& layer : mLayers) {
        if (layer.getKind() == RoofLayer::kCeiling) {
            return layer.getThickness();
        }
    }
    // No ceiling layer is present: a temporary one owned by this plane works out the default
    // thickness. It is not added to mLayers, so the const_cast only serves to name the owner.
    RoofLayer fallback(const_cast<Roof*>(this), 0, RoofLayer::kCeiling);
    fallback.setDefaultThickness();
    return fallback.getThickness();
}

// Returns the least, middle and greatest distance of the outline from the baseline. Only start
// points are measured, because in a closed outline each corner is the start of one edge. Without
// edges a stand-alone range of 0 to 100 is returned.
std::array<double, 3> Roof::getRunRange() const
{
    if (numEdges() == 0) {
        return {0.0, 100.0, 100.0};
    }
    double least = std::numeric_limits<double>::max();
    double greatest = -std::numeric_limits<double>::max();
    for (const Line* edge : getEdges()) {
        const double d = mBaseline.sideOf(edge->getEndPoint(STARTV));
        least = std::min(least, d);
        greatest = std::max(greatest, d);
    }
    // A curved plane's second baseline is not yet followed: the middle is
    // the greatest distance.
    return {least, greatest, greatest};
}

// The strict query: a plane without a picture reports an assertion and gives -1, and a picture
// outside a plan throws. Use getPlanFloor where either case is normal, since it quietly answers 1.
int16_t Roof::getFloorNumber() const
{
    picture* owner = getPicture();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(kRoofGeometrySource, __LINE__, -1, "getPicture() != NULL");
        return -1;
    }
    basePlan* where = owner->getOwner();
    if (where == nullptr || dynamic_cast<plan*>(where) == nullptr) {
        throw VixException(kRoofGeometrySource, __LINE__, kPictureOutsidePlan);
    }
    return where->getFloorNumber();
}

int16_t Roof::getPlanFloor() const
{
    picture* owner = getPicture();
    auto* floor = owner != nullptr ? dynamic_cast<plan*>(owner->getOwner()) : nullptr;
    return floor != nullptr ? floor->getFloorNumber() : int16_t(1);
}

void Roof::copyBaselineFrom(const Roof& other)
{
    if (&other == this) {
        return;
    }
    // Assigns only the Line part of the baseline; whatever else this plane's baseline object holds
    // stays its own.
    static_cast<Line&>(mBaseline) = static_cast<const Line&>(other.mBaseline);
    mBaseHeight = other.mBaseHeight;
    // The pitch the other plane turns about its baseline: with a sloped
    // baseline the steepest pitch of its plane is greater, and turning by
    // that would give a plane of its own.
    mPitchAngle = other.mPitchAngle;
    mBaselineSlope = other.mBaselineSlope;
    mSlopeFromEnd = other.mSlopeFromEnd;
    recompute();
}

// Gives the holes the baseline, base height, pitch and slope of their outer plane, so that all of
// them lie in one plane. It may be called on a hole too, as it starts from the outer plane either
// way.
void Roof::propagateBaseline()
{
    const Roof& outer = outerPlaneOf(*this);
    for (Roof* loop : planeLoopsOf(outer)) {
        loop->copyBaselineFrom(outer);
    }
}

// --- Edge records ----------------------------------------------------------------------

pvector Roof::getEdgeSegment(int32_t edge) const
{
    return edge >= 0 && edge < numEdges() ? getLine(edge).getPvector() : pvector();
}

// The first part is the start point on top of the covering, the second the full vector to the end
// and not the end point itself. For a start at height 100 and an end at 104, the vector's z is 4.
std::pair<Roof::Normal, Roof::Normal> Roof::getEdge3DSegment(const pvector& segment) const
{
    const Location2 a = segment.getEndPoint(STARTV);
    const Location2 b = segment.getEndPoint(ENDV);
    const double za = getHeightAt(a.x, a.y, kTopOfCovering);
    const double zb = getHeightAt(b.x, b.y, kTopOfCovering);
    return {{a.x, a.y, za}, {b.x - a.x, b.y - a.y, zb - za}};
}

Line* Roof::getEdgeEndLink(int32_t edge, int end) const
{
    const roofEd* record = getEdgeRecord(edge);
    return record != nullptr ? record->getEndLink(end) : nullptr;
}

void Roof::clearEdgeEndLink(int32_t edge, int end)
{
    if (edge < 0 || edge >= numEdges()) {
        return;
    }
    if (roofEd* record = getEdgeRecord(edge)) {
        record->setEndLink(end, nullptr, 0);
    }
}

namespace {

// An edge without a record reads as 0, the same as a flag that is not set. The accessors below all
// rest on this and on setEdgeFlag.
uint8_t edgeFlag(const Roof& plane, int32_t edge, roofEd::Flag flag)
{
    const roofEd* record = plane.getEdgeRecord(edge);
    return record != nullptr ? record->getFlag(flag) : uint8_t(0);
}

// Does nothing when the edge has no record, so a value set before setRoofSurface has given the
// edge one is lost. The plane can be const because the flag lives in the edge's record.
void setEdgeFlag(const Roof& plane, int32_t edge, roofEd::Flag flag, uint8_t value)
{
    if (roofEd* record = plane.getEdgeRecord(edge)) {
        record->setFlag(flag, value);
    }
}

} // namespace

uint8_t Roof::isEdgeFree(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kFree); }
void Roof::setEdgeFree(int32_t edge, uint8_t value) { setEdgeFlag(*this, edge, roofEd::kFree, value); }
uint8_t Roof::isEdgeLevel(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kLevel); }
void Roof::setEdgeLevel(int32_t edge, uint8_t value) { setEdgeFlag(*this, edge, roofEd::kLevel, value); }
uint8_t Roof::isEdgeJoined(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kJoined); }
void Roof::setEdgeJoined(int32_t edge, uint8_t value) { setEdgeFlag(*this, edge, roofEd::kJoined, value); }
uint8_t Roof::isEdgeCounted(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kCounted); }
void Roof::setEdgeCounted(int32_t edge, uint8_t value) { setEdgeFlag(*this, edge, roofEd::kCounted, value); }
uint8_t Roof::isEdgeWallJunction(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kWallJunction); }
void Roof::setEdgeWallJunction(int32_t edge, uint8_t value)
{
    setEdgeFlag(*this, edge, roofEd::kWallJunction, value);
}
uint8_t Roof::hasEdgeStartCap(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kStartCap); }
void Roof::setEdgeStartCap(int32_t edge, uint8_t value) { setEdgeFlag(*this, edge, roofEd::kStartCap, value); }
uint8_t Roof::hasEdgeEndCap(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kEndCap); }
void Roof::setEdgeEndCap(int32_t edge, uint8_t value) { setEdgeFlag(*this, edge, roofEd::kEndCap, value); }
uint8_t Roof::isEdgePartialJoin(int32_t edge) const { return edgeFlag(*this, edge, roofEd::kPartialJoin); }
void Roof::setEdgePartialJoin(int32_t edge, uint8_t value)
{
    setEdgeFlag(*this, edge, roofEd::kPartialJoin, value);
}
void Roof::setEdgeFurtherFlag(int32_t edge, uint8_t value) { setEdgeFlag(*this, edge, roofEd::kFurther, value); }

// An edge without a record answers kUntouched, so callers need no separate test for a missing
// record.
int32_t Roof::getEdgeJoinCode(int32_t edge) const
{
    const roofEd* record = getEdgeRecord(edge);
    return record != nullptr ? record->getJoinedPlane() : roofEd::kUntouched;
}

void Roof::setEdgeJoinCode(int32_t edge, int32_t code)
{
    if (roofEd* record = getEdgeRecord(edge)) {
        record->setJoinedPlane(code);
    }
}

double Roof::getEdgeLowerOffset(int32_t edge) const
{
    const roofEd* record = getEdgeRecord(edge);
    return record != nullptr ? record->getLowerOffset() : 0.0;
}

void Roof::setEdgeLowerOffset(int32_t edge, double offset)
{
    if (roofEd* record = getEdgeRecord(edge)) {
        record->setLowerOffset(offset);
    }
}

double Roof::getEdgeCut(int32_t edge, int end) const
{
    const roofEd* record = getEdgeRecord(edge);
    return record != nullptr ? record->getCut(end) : roofEd::kNoCut;
}

void Roof::setEdgeCut(int32_t edge, int end, double value)
{
    if (roofEd* record = getEdgeRecord(edge)) {
        record->setCut(end, value);
    }
}

// Gives an edge its roof record. An existing one is kept, with its flags, links and cuts; a
// utility of another type is replaced, and what setUtility hands back is deleted here.
void Roof::setRoofSurface(Line& edge)
{
    if (dynamic_cast<roofEd*>(edge.getUtility()) != nullptr) {
        return;
    }
    delete edge.setUtility(new roofEd);
}

// --- Moves, transforms and mirrors -------------------------------------------------------

void Roof::moveBy(const Vector2& offset)
{
    // The offset holds a direction and a length apart: (0.6, 0.8) with length 10 becomes a move of
    // (6, 8, 0).
    move(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
}

// Moves the outline and baseline in plan and then treats the rise on its own. A soffit stops after
// the plan part, because the plane that owns it adds the rise to its base height.
void Roof::move(const Location3& offset)
{
    polyLineS::move(offset);
    mBaseline.move(offset);
    if (isSoffit()) {
        return;
    }
    recompute();
    mFlags |= kGeometryChanged;
    for (Roof* soffit : mSoffits) {
        if (soffit != nullptr) {
            soffit->move(offset);
        }
    }
    if (mCurveData) {
        mCurveData->move(offset);
    }
    for (auto& part : mCurvedParts) {
        if (part) {
            part->move(offset);
        }
    }
    // Baselines are plan lines, so height is kept in mBaseHeight alone. The outer plane raises
    // itself, its holes and its soffits by the same amount; a hole that is moved itself leaves its
    // base height unchanged. The second recompute is needed because the first still used the old
    // height.
    if (offset.z != 0.0 && !isContained()) {
        mBaseHeight += offset.z;
        recompute();
        for (Roof* loop : planeLoopsOf(*this)) {
            loop->mBaseHeight += offset.z;
            loop->recompute();
        }
        // The soffits hang from the plane: they rise with it.
        for (Roof* soffit : mSoffits) {
            if (soffit != nullptr) {
                soffit->mBaseHeight += offset.z;
                soffit->recompute();
            }
        }
    }
}

void Roof::transform(const ::transform& matrix)
{
    polyLineS::transform(matrix);
    // A hole transforms only its outline here. Its baseline is transformed by the outer plane
    // below, which keeps the two in step.
    if (isContained()) {
        return;
    }
    mBaseline.transform(matrix);
    recompute();
    for (Roof* loop : planeLoopsOf(*this)) {
        loop->mBaseline.transform(matrix);
        loop->recompute();
    }
    if (isSoffit()) {
        return;
    }
    for (Roof* soffit : mSoffits) {
        if (soffit != nullptr) {
            soffit->transform(matrix);
        }
    }
    if (mCurveData) {
        mCurveData->transform(matrix);
    }
    for (auto& part : mCurvedParts) {
        if (part) {
            part->transform(matrix);
        }
    }
}

void Roof::mirror(const pvector& axis)
{
    polyLineS::mirror(axis);
    // A mirror turns the plane's handedness: the uphill side stays on the
    // right of the baseline only when the mirrored baseline runs back from
    // the mirrored end, which moves a sloped baseline's reference end.
    mBaseline.mirror(axis);
    // Take a baseline from (0, 0) to (10, 0) with uphill towards negative y. Mirrored about the y
    // axis it runs to (-10, 0) and its right side faces positive y; reversed, it runs from (-10,
    // 0) to (0, 0) and uphill is on the right again.
    mBaseline.reverse();
    if (mBaselineSlope != 0.0) {
        // The end at the base height was the start and is the end after the reversal, or the other
        // way round. This swap needs mSlopeFromEnd to be exactly 0 or 1.
        mSlopeFromEnd = static_cast<int16_t>(1 - mSlopeFromEnd);
    }
    recompute();
    if (isSoffit()) {
        return;
    }
    // Left and right change places in a mirror. Both bits are read before either is cleared, so
    // that one doesn't overwrite the other.
    const uint32_t left = mFlags & kSoffitLeftMirrored;
    const uint32_t right = mFlags & kSoffitRightMirrored;
    mFlags &= ~(kSoffitLeftMirrored | kSoffitRightMirrored);
    mFlags |= (left != 0 ? kSoffitRightMirrored : 0u) | (right != 0 ? kSoffitLeftMirrored : 0u);
    for (Roof* soffit : mSoffits) {
        if (soffit != nullptr) {
            soffit->mirror(axis);
        }
    }
    if (mCurveData) {
        mCurveData->mirror(axis);
    }
    for (auto& part : mCurvedParts) {
        if (part) {
            part->mirror(axis);
        }
    }
}

// --- Spikes and the update ---------------------------------------------------------------

namespace {

// The crossing of the lines of two segments; false when they run parallel.
bool crossingOf(const pvector& a, const pvector& b, Location2& at)
{
    const Vector2& u = a.getVector();
    const Vector2& v = b.getVector();
    const double det = u.dx * v.dy - u.dy * v.dx;
    if (std::fabs(det) < 0.01 * 0.01) {
        return false;
    }
    const Location2& p = a.getStart();
    const Location2& q = b.getStart();
    // Solves for the point of the first line that lies on the second. From (0, 0) along (1, 0),
    // against a line through (5, -3) along (0, 1), det is 1, t is 5 and the crossing is (5, 0).
    const double t = ((q.x - p.x) * v.dy - (q.y - p.y) * v.dx) / det;
    at = Location2(p.x + u.dx * t, p.y + u.dy * t);
    return true;
}

} // namespace

// Works in two passes: first edges that double back on the one before, then tiny edges across the
// slope. Both leave at least three edges, and the edge records are renumbered once at the end
// because deletions shift the indices. Returns whether anything was removed.
bool Roof::removeSpikes()
{
    const double unit = planeUnitLength();
    bool removed = false;
    for (int32_t i = 0; i < numEdges() && numEdges() > 0; ++i) {
        if (isEdgeSlotEmpty(i) || isLockedEdge(getLine(i))) {
            continue;
        }
        const int32_t j = nextIndex(i);
        if (j == i || isEdgeSlotEmpty(j)) {
            continue;
        }
        Line* edge = &getLine(i);
        Line* next = &getLine(j);
        const Vector2 a = edge->getDirection(STARTV);
        const Vector2 b = next->getDirection(STARTV);
        // Opposite unit directions add up to nearly zero, so a larger sum means the outline
        // doesn't fold back on itself here.
        if (std::fabs(a.dx + b.dx) > 0.008 || std::fabs(a.dy + b.dy) > 0.008) {
            continue;
        }
        const int32_t count = numEdges();
        if (count <= 3) {
            break;
        }
        const double difference = std::fabs(edge->getLength() - next->getLength());
        std::vector<Line*> going;
        // Edges of nearly equal length, within 1.2 inches or 3 cm, form a spike with nothing left
        // over and both go. Otherwise only the shorter goes: of 40 and 10, the 40 stays and is cut
        // back to the next edge. Removing two needs at least five edges, hence the stop at four.
        if (difference < 0.1 * unit) {
            if (count == 4) {
                break;
            }
            going = {edge, next};
        } else {
            going = {edge->getLength() < next->getLength() ? edge : next};
        }
        // The neighbours on either side of what goes.
        const int32_t first = going.size() == 2 ? i : (going.front() == edge ? i : j);
        const int32_t last = going.size() == 2 ? j : first;
        // The neighbours must be fetched before the deletions, which shift the indices. Pointers
        // to the lines that stay remain usable afterwards.
        Line* before = &getLine(prevIndex(first));
        Line* after = &getLine(nextIndex(last));
        for (Line* line : going) {
            deleteEdge(line);
        }
        Location2 meet;
        if (crossingOf(before->getPvector(), after->getPvector(), meet)) {
            before->setEndPoint(ENDV, meet);
            after->setEndPoint(STARTV, meet);
        } else {
            before->setEndPoint(ENDV, after->getEndPoint(STARTV));
        }
        removed = true;
        // Start over from the first edge, since closing the gap can form a new spike anywhere
        // around it. Each round removes at least one edge, so the loop ends.
        i = -1;
    }
    // Short edges across the slope go, but never the first.
    const Vector2 along = mBaseline.getDirection(STARTV);
    // Runs backwards so that a deletion doesn't make the loop skip an edge. An edge counts as
    // short below 0.12 inches or 0.3 cm, and one parallel to the baseline, in either direction,
    // stays whatever its length.
    for (int32_t i = numEdges() - 1; i >= 1 && numEdges() > 3; --i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        Line* edge = &getLine(i);
        const Vector2 d = edge->getDirection(STARTV);
        const bool alongBaseline = (std::fabs(d.dx - along.dx) < 0.0001 && std::fabs(d.dy - along.dy) < 0.0001) ||
                                   (std::fabs(d.dx + along.dx) < 0.0001 && std::fabs(d.dy + along.dy) < 0.0001);
        if (edge->getLength() < 0.01 * unit && !alongBaseline && !isLockedEdge(*edge)) {
            Line* before = &getLine(prevIndex(i));
            const Location2 end = edge->getEndPoint(ENDV);
            deleteEdge(edge);
            // The edge before is stretched to where the deleted one ended, which closes the
            // outline without touching the edge after it.
            before->setEndPoint(ENDV, end);
            removed = true;
        }
    }
    if (removed) {
        renumberEdgeRecords(this);
        clearCache();
    }
    return removed;
}

// The order matters: spikes go before the base class works on the outline, a hole is reattached
// before the plane is asked again whether it is contained, and the baseline is passed on to the
// holes last. Only an outer plane does that final part.
int32_t Roof::update(int32_t flags)
{
    validate();
    // An edit of a plane that roof generation made while it rebuilds roofs
    // by itself; generation's own updates say so.
    if ((flags & kGeneratedUpdate) == 0) {
        askToStopRebuildingRoofs();
    }
    removeSpikes();
    const int32_t result = polyLineS::update(flags);
    // A hole edited out of its plane goes into the plane that holds it now.
    if (isContained() && (flags & kGeneratedUpdate) == 0) {
        reattachHole();
    }
    if (!isContained()) {
        propagateBaseline();
        renumberEdgeRecords(this);
        if ((flags & 2) != 0) {
            mFlags |= kGeometryChanged;
        }
    }
    return result;
}

// Removes edges without length and then redundant ones. A change also sets mChanged, which makes
// the next registerWithDocument run the roof edge analysis.
bool Roof::cleanUpOutline()
{
    bool changed = false;
    for (int32_t i = 0; i < numEdges() && numEdges() > 3;) {
        Line* edge = isEdgeSlotEmpty(i) ? nullptr : &getLine(i);
        if (edge == nullptr || edge->getLength() > 0.0 || isLockedEdge(*edge)) {
            // The index advances only past an edge that stays. After a deletion the next edge has
            // moved into this index and must be looked at too.
            ++i;
            continue;
        }
        deleteEdge(edge);
        changed = true;
    }
    if (removeRedundantEdges(2.220446049250313e-12, 0.0001, 0.0)) {
        changed = true;
    }
    if (changed) {
        renumberEdgeRecords(this);
        clearCache();
        mChanged = 1;
    }
    return changed;
}

void Roof::registerWithDocument(basePlan* plan, bool skip)
{
    // The outline is cleaned before the registration's update takes out
    // short edges of its own.
    if (!skip) {
        cleanUpOutline();
    }
    polyLineS::registerWithDocument(plan, skip);
    if (skip || mChanged == 0) {
        return;
    }
    // Cleared before the analysis starts, so a registration of this plane during it finds nothing
    // pending and doesn't start another.
    mChanged = 0;
    Document* document = getPlaneDocument();
    if (document == nullptr && plan != nullptr) {
        document = plan->getDocument();
    }
    if (document != nullptr) {
        document->getRoofParms().analyseRoofEdges(false, false);
    }
}

// --- Deleting -----------------------------------------------------------------------------

Document* Roof::getPlaneDocument() const
{
    picture* owner = getPicture();
    basePlan* home = owner != nullptr ? owner->getOwner() : nullptr;
    if (home != nullptr) {
        return home->getDocument();
    }
    // A plane the roof build put into a plan has joined its document
    // without a picture link.
    return hasManager() ? dynamic_cast<Document*>(&getManager()) : nullptr;
}

// Asks only for true roof planes, and only while automatic rebuilding is on. A yes switches it off
// for the document, which also ends the questions; after a no, the next edit or deletion asks
// again.
void Roof::askToStopRebuildingRoofs()
{
    Document* document = getPlaneDocument();
    const bool roofPlane = !isCeilingPlane() && !isTrussBasePlane() && !isSkylight();
    if (document == nullptr || !roofPlane || !document->hasRoofParms()) {
        return;
    }
    roofParms& defaults = document->getRoofParms();
    if ((defaults.getFlagWord() & roofParms::kAutoRebuildRoofs) != 0 &&
        getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kAskStopRebuildingRoofs, kButtonsYesNo) ==
            kAnswerYes) {
        defaults.setFlagWord(defaults.getFlagWord() & ~roofParms::kAutoRebuildRoofs);
    }
}

void Roof::deleteFromPlan()
{
    askToStopRebuildingRoofs();
    // A dormer's plane leaves the dormer before it goes.
    if (auto* dormer = dynamic_cast<dormerBox*>(mParentDormer)) {
        dormer->removeDormPlane(this);
    }
    Document* document = getPlaneDocument();
    if (document != nullptr && !isSoffit() && (mFlags & kKeepsRoomsValid) == 0) {
        document->invalidateRooms();
        document->invalidateFascia();
    }
    // The containing plane must be read before the base class deletes this one. After that call
    // only the local pointer may be used, no member. The outer plane is then updated because its
    // hole has gone.
    auto* outer = isContained() ? dynamic_cast<Roof*>(getContainer()) : nullptr;
    polyLineS::deleteFromPlan();
    // This plane is gone now.
    if (outer != nullptr) {
        outer->update(4);
    }
}

// --- Surfaces at an offset, and the layer slots -------------------------------------

double Roof::Surface::heightAt(double x, double y) const
{
    // Solves the plane equation for z and needs a normal with a vertical part, which getSurface
    // provides. With normal (0, 0.71, 0.71) through (0, 0, 100), the height at y = -10 is 110.
    return point[2] - (normal[0] * (x - point[0]) + normal[1] * (y - point[1])) / normal[2];
}

// Lifts the plan point onto the surface and projects it onto the two directions. Plain dot
// products suffice because these have length 1 and stand square to each other. toPlan is the
// inverse.
std::array<double, 2> Roof::Surface::toParameters(double x, double y) const
{
    const V3 d{x - point[0], y - point[1], heightAt(x, y) - point[2]};
    return {d[0] * xDirection[0] + d[1] * xDirection[1] + d[2] * xDirection[2],
            d[0] * yDirection[0] + d[1] * yDirection[1] + d[2] * yDirection[2]};
}

std::array<double, 2> Roof::Surface::toPlan(double u, double v) const
{
    // The height is dropped, so u measures distance along the slope and not in plan. At 45 degrees
    // with a baseline along (1, 0), u = 10 and v = 5 lead to 5 along the baseline and 7.07 uphill
    // of it.
    return {point[0] + u * xDirection[0] + v * yDirection[0], point[1] + u * xDirection[1] + v * yDirection[1]};
}

// The surface parallel to the plane at a distance measured square to it. Holes return their outer
// plane's surface, so parameters on a hole and on its plane share one origin, at the baseline's
// reference end, and the same axes.
Roof::Surface Roof::getSurface(double offset) const
{
    const Roof& outer = outerPlaneOf(*this);
    if (&outer != this) {
        return outer.getSurface(offset);
    }
    constexpr double kTiny = std::numeric_limits<double>::min();
    Surface surface;
    const Line3D baseline = get3DBaseline();
    // A distance along the normal is a longer one straight up.
    const double k = 1.0 / std::cos(getPlanePitch() * kPlaneDegrees);
    surface.point = {baseline.start[0], baseline.start[1], baseline.start[2] + k * offset};
    V3 n = mNormal;
    // A normal not yet computed, or one that doesn't face up, is replaced by the vertical, because
    // heightAt divides by its z.
    if (!(n[2] > kTiny)) {
        n = {0.0, 0.0, 1.0};
    }
    const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    n = {n[0] / nl, n[1] / nl, n[2] / nl};
    surface.normal = n;
    const V3& d = baseline.direction;
    // The x direction is baseline x normal, which points uphill; the y direction, normal x x, runs
    // along the baseline. If the product vanishes, as for a baseline without direction, a fixed x
    // axis takes its place.
    V3 x{d[1] * n[2] - d[2] * n[1], d[2] * n[0] - d[0] * n[2], d[0] * n[1] - d[1] * n[0]};
    double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (!(xl > kTiny)) {
        x = {1.0, 0.0, 0.0};
        xl = 1.0;
    }
    x = {x[0] / xl, x[1] / xl, x[2] / xl};
    surface.xDirection = x;
    surface.yDirection = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
    return surface;
}

Roof::Surface Roof::getTopSurface() const
{
    return getSurface(getRoofingOffset());
}

Roof::Surface Roof::getBottomSurface() const
{
    const Roof& outer = outerPlaneOf(*this);
    // The offset has to come from the outer plane's last layer, as getSurface measures from that
    // plane as well. Without layers it is the plane itself.
    return getSurface(outer.mLayers.empty() ? 0.0 : outer.mLayers.back().getOffset(false));
}

// Fits the layer slots to the kind of plane: none for a truss base, structure and ceiling for
// ceiling planes and holes, all four otherwise. Thicknesses survive where a slot keeps its kind,
// and the number of slots is returned.
int32_t Roof::resetLayers()
{
    static constexpr std::array<int32_t, 4> kAllKinds{RoofLayer::kCovering, RoofLayer::kSheathing,
                                                      RoofLayer::kStructure, RoofLayer::kCeiling};
    static constexpr std::array<int32_t, 2> kInnerKinds{RoofLayer::kStructure, RoofLayer::kCeiling};
    const int32_t* kinds = kAllKinds.data();
    size_t count = kAllKinds.size();
    if (isTrussBasePlane()) {
        count = 0;
    } else if (isCeilingPlane() || isContained()) {
        kinds = kInnerKinds.data();
        count = kInnerKinds.size();
    }
    const size_t kept = std::min(count, mLayers.size());
    mLayers.resize(count, RoofLayer(this, 0, 0));
    for (size_t i = 0; i < count; ++i) {
        RoofLayer& layer = mLayers[i];
        // Must be decided before setKind overwrites the old kind. When four layers shrink to two,
        // slot 0 turns from covering into structure and slot 1 from sheathing into ceiling, so
        // both get default thicknesses instead of inheriting those of other layers.
        const bool fresh = i >= kept || layer.getKind() != kinds[i];
        layer.setOwner(this);
        layer.setIndex(static_cast<int32_t>(i));
        layer.setKind(kinds[i]);
        if (fresh) {
            layer.setDefaultThickness();
        }
        layer.resetPolygons();
    }
    return static_cast<int32_t>(count);
}
