// A roof plane's curve data and the small geometric operations that flat and
// curved planes share: the effective pitch, the computed normal, the level
// line and the baseline in space.
#include <cmath>
#include <numbers>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/segment3.h"
#include "roof/Roof.h"
#include "roof/RoofOwnership.h"
#include "roof/curveRoofEdge.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"

namespace {

// Works out a roof plane's geometry from its baseline, pitch and baseline slope, and manages the
// curve data and curved edges attached to it. Pitch, level line and baseline segment have a short
// way for a zero mBaselineSlope; otherwise the pitch and the level line read mNormal, so the
// stored normal must be current before they are asked. isSlopeFromEnd picks the baseline end that
// stays fixed and, through curvePlaneSkew, the sign of the slope angle. Curved edges sit in
// numbered slots of each edge's roofEd record, and an edge without such a record counts as
// straight.
constexpr double kCurvePlaneDegrees = 180.0 / std::numbers::pi;

// The plane's baseline slope angle in radians, turned for a slope measured
// from the end.
double curvePlaneSkew(const Roof& plane)
{
    const double s = plane.getBaselineSlope() / kCurvePlaneDegrees;
    return plane.isSlopeFromEnd() ? -s : s;
}

} // namespace

void Roof::setCurveData(std::shared_ptr<rCurveData> curve)
{
    // The data can be shared between planes, and its owner becomes this plane even if another one
    // still holds it. Null is accepted and just drops the old data.
    mCurveData = std::move(curve);
    if (mCurveData) {
        mCurveData->setOwner(this);
    }
}

rCurveData* Roof::makeCurveData(double curveAngle)
{
    auto curve = std::make_shared<rCurveData>(this);
    curve->setCurveAngle(curveAngle);
    mCurveData = std::move(curve);
    // The plane keeps the ownership: the pointer must not be deleted, nor used once the last
    // holder has dropped the data.
    return mCurveData.get();
}

void Roof::clearCurveData()
{
    // Shared data may have been given to another plane since, and that owner must stand, so the
    // link is cut only while it still names this plane.
    if (mCurveData && mCurveData->getOwnerPlane() == this) {
        mCurveData->setOwner(nullptr);
    }
    mCurveData.reset();
}

curveRoofEdge* Roof::getCurvedEdge(int32_t edge, int32_t ctype) const
{
    // An index outside the loop or the slots answers null, so callers may probe without checking
    // the ranges first.
    if (edge < 0 || edge >= numEdges() || ctype < 0 || size_t(ctype) >= roofEd::kCurvedSlots) {
        return nullptr;
    }
    const auto* record = dynamic_cast<const roofEd*>(getLine(edge).getUtility());
    return record != nullptr ? record->getCurvedEdge(size_t(ctype)) : nullptr;
}

void Roof::clearCurvedEdge(int32_t edge, int32_t ctype)
{
    if (edge < 0 || edge >= numEdges()) {
        return;
    }
    if (auto* record = dynamic_cast<roofEd*>(getLine(edge).getUtility())) {
        // Asked before the slot is emptied: afterwards nothing would show that a curve had been
        // there.
        if (record->getCurvedEdge(size_t(ctype)) != nullptr) {
            // The versions drawn along the curve no longer hold.
            for (auto& part : mCurvedParts) {
                part.reset();
            }
        }
        record->clearCurvedEdge(size_t(ctype));
    }
}

bool Roof::hasCurvedEdges() const
{
    return hasCurvedEdgesOn(kReferenceSurface);
}

bool Roof::hasCurvedEdgesOn(int32_t ctype) const
{
    for (const polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        const auto* plane = dynamic_cast<const Roof*>(loop);
        if (plane == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            if (plane->getCurvedEdge(i, ctype) != nullptr) {
                return true;
            }
        }
    }
    return false;
}

pvector Roof::getCurveDirectionLine() const
{
    // The line starts at the end the slope is measured from, even when its direction comes from
    // the curve data.
    const Location2 start = mBaseline.getEndPoint(isSlopeFromEnd() ? ENDV : STARTV);
    Vector2 vector = mBaseline.getPvector().getVector();
    if (mCurveData && !mCurveData->followsBaseline()) {
        vector = mCurveData->getDirectionLine().getVector();
    }
    return {start, vector};
}

double Roof::getEffectivePitch() const
{
    if (mBaselineSlope == 0.0) {
        return mPitchAngle;
    }
    // The angle between the normal and the vertical: a normal of (0.6, 0, 0.8) gives atan2(0.6,
    // 0.8), about 36.87 degrees.
    const double horizontal = std::hypot(mNormal[0], mNormal[1]);
    return std::fabs(std::atan2(horizontal, mNormal[2])) * kCurvePlaneDegrees;
}

Location3 Roof::getComputedNormal() const
{
    const Vector2 d = mBaseline.getDirection(STARTV);
    const double len = mBaseline.getLength();
    Location3 r(d.dx * len, d.dy * len, 0.0);
    const Location3 across(d.dy, -d.dx, 0.0);
    if (mBaselineSlope != 0.0) {
        r = r.rotateAbout(across, curvePlaneSkew(*this));
    }
    // The order of the factors keeps the normal upward. With no pitch or slope and a baseline
    // along +x, q is (0, -1, 0) and r is (len, 0, 0), and their cross product points straight up.
    const Location3 q = across.rotateAbout(r, -mPitchAngle / kCurvePlaneDegrees);
    return q.cross(r).normalized();
}

pvector Roof::getLevelLine() const
{
    const pvector& baseline = mBaseline.getPvector();
    if (mBaselineSlope == 0.0) {
        return baseline;
    }
    // The cross product with the vertical is horizontal and square to the normal, hence a level
    // direction within the plane: (0, 0.6, 0.8) gives (0.6, 0, 0), which the division turns into
    // (1, 0). A vertical normal gives no direction, and the baseline's is taken.
    const Location3 n = Location3(mNormal[0], mNormal[1], mNormal[2]).cross(Location3(0.0, 0.0, 1.0));
    const double len = baseline.getLength();
    const double m = std::hypot(n.x, n.y);
    const Vector2 direction = m > 0.0 ? Vector2(n.x / m, n.y / m, len) : baseline.getVector();
    if (!isSlopeFromEnd()) {
        return {baseline.getStart(), direction};
    }
    const Location2 end = baseline.getEndPoint(ENDV);
    return {Location2(end.x - direction.dx * len, end.y - direction.dy * len), direction};
}

segment3 Roof::getBaselineSegment() const
{
    const Vector2 d = mBaseline.getDirection(STARTV);
    const double len = mBaseline.getLength();
    const Location2 s = mBaseline.getEndPoint(STARTV);
    if (mBaselineSlope == 0.0) {
        return {Location3(s, mBaseHeight), Location3(d.dx * len, d.dy * len, 0.0)};
    }
    const double skew = curvePlaneSkew(*this);
    // The turned unit vector covers only cos(skew) in plan, which the scaling makes good: a
    // baseline of 100 at 45 degrees becomes about 141.4 in space.
    Location3 r = Location3(d.dx, d.dy, 0.0).rotateAbout(Location3(d.dy, -d.dx, 0.0), skew);
    // Its plan length stays the baseline's while it rises with the slope.
    r = r.scaled(len / std::cos(skew));
    if (!isSlopeFromEnd()) {
        return {Location3(s, mBaseHeight), r};
    }
    // The base height belongs to the end here, so the start is found by going back along r.
    const Location2 e = mBaseline.getEndPoint(ENDV);
    return {Location3(e, mBaseHeight).difference(r), r};
}

double Roof::getLayerPlaneOffset(int32_t ctype) const
{
    return getLayerOffset(ctype, false) + mPlaneD;
}

void Roof::setBaselineSegment(const pvector& line)
{
    mBaseline.setPvector(line);
}

Roof* getOwningRoof(const polyLineS& loop)
{
    auto* plane = dynamic_cast<Roof*>(loop.getContainer());
    if (plane == nullptr) {
        // The failure is reported and null still returned, so the caller has to be ready for it.
        getMessagingSystem().assertionFailed("polylineS", 74, -1, "temp != NULL");
    }
    return plane;
}

Location2 edgeEndPointOf(const Line& edge, int16_t which)
{
    if (which == 0) {
        return edge.getStart();
    }
    // The next edge's start is taken as the shared corner; an edge with no other edge after it
    // answers with its own end.
    if (const Line* next = edge.next(ENDV); next != nullptr && next != &edge) {
        return next->getStart();
    }
    return edge.getPvector().getEndPoint(ENDV);
}

bool Roof::hasCurvedJoin(const Line* edge)
{
    const auto* record = edge != nullptr ? dynamic_cast<const roofEd*>(edge->getUtility()) : nullptr;
    if (record == nullptr) {
        return false;
    }
    for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
        if (record->getCurvedEdge(slot) != nullptr) {
            return true;
        }
    }
    return false;
}

bool Roof::canStraightenSelectedEdge(edit& controller) const
{
    return hasCurvedJoin(controller.getSelectedEdgeLine());
}

bool Roof::straightenCurvedJoin(Line& edge)
{
    auto* record = dynamic_cast<roofEd*>(edge.getUtility());
    auto* plane = dynamic_cast<Roof*>(edge.getOwnerPolyLine());
    if (record == nullptr || plane == nullptr) {
        return false;
    }
    for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
        record->clearCurvedEdge(slot);
    }
    // True says that the edge is a roof edge of a plane, not that one of its slots held a curve.
    return true;
}
