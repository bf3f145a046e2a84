#include "edit/CreateCurveStrategy.h"

#include <cmath>

#include "shell/PrefMgr.h"
#include "cad/cirArc.h"
#include "edit/EditBehavior.h"
#include "edit/edit.h"
#include "foundation/Angles.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "model/lobject.h"

double getDragTolerance(const edit& controller, const Location2& point)
{
    const double pixels = getPrefMgr().values().getInt(kPrefMouseClickTolerance);
    const Location2 device = controller.toDevicePoint(point);
    const Location2 aside = controller.toPlanPoint(Location2(device.x + pixels, device.y));
    return controller.toPlanPoint(device).distanceTo(aside);
}

// --- Straight edges -----------------------------------------------------------------------

bool CreateLineStrategy::begin()
{
    behavior().setStartPoint(behavior().getCurrentPoint());
    mStart = behavior().getStartPoint();
    mEnd = mStart;
    // The edge runs out from its start: the angle guides pass through it,
    // and where they cross other objects the edge's end can snap.
    behavior().markSnapOrigin(mStart, false);
    return true;
}

bool CreateLineStrategy::isTooShort() const
{
    const edit& controller = behavior().getEdit();
    return controller.isStillClick() || mStart.distanceTo(mEnd) < getDragTolerance(controller, mStart);
}

void CreateLineStrategy::applyEnds(lobject& object) const
{
    if (mReverse) {
        object.setEndEdge(0, mEnd, mStart);
    } else {
        object.setEndEdge(0, mStart, mEnd);
    }
}

bool CreateLineStrategy::update(lobject& object)
{
    mEnd = behavior().getCurrentPoint();
    if (isTooShort()) {
        mEnd = mStart;
    }
    applyEnds(object);
    return true;
}

bool CreateLineStrategy::commit(lobject& object)
{
    mEnd = behavior().getCurrentPoint();
    if (isTooShort()) {
        return false;
    }
    applyEnds(object);
    return true;
}

void CreateLineStrategy::collapse(lobject& object)
{
    object.setEndEdge(0, mStart, mStart);
}

// The spline of a spline-backed object follows its edge. No object of the
// program carries a spline of its own yet, so the edge is all there is.
bool CreateSplineStrategy::update(lobject& object)
{
    return CreateLineStrategy::update(object);
}

bool CreateSplineStrategy::commit(lobject& object)
{
    return CreateLineStrategy::commit(object);
}

// --- Arcs ---------------------------------------------------------------------------------

namespace {

int32_t arcCreationMode()
{
    return getPrefMgr().values().getInt(kPrefArcCreationMode);
}

double angleOf(const Location2& centre, const Location2& point)
{
    return std::atan2(point.y - centre.y, point.x - centre.x);
}

} // namespace

bool CreateArcStrategy::isCentreArcMode() const
{
    return arcCreationMode() == kCentreArcMode;
}

bool CreateArcStrategy::begin()
{
    mStart = behavior().getCurrentPoint();
    mCurrent = mStart;
    behavior().setStartPoint(mStart);
    mCentreMode = false;
    if (isCentreArcMode() && mReferenceMark) {
        mCentre = *mReferenceMark;
        mCentreMode = mStart.distanceTo(mCentre) > getDragTolerance(behavior().getEdit(), mStart);
    }
    return true;
}

bool CreateArcStrategy::update(lobject& object)
{
    mCurrent = behavior().getCurrentPoint();
    if (!isCentreArcMode() || !mCentreMode) {
        updateFreeArc(mCurrent);
    } else {
        updateCentreArc(mCurrent);
    }
    applyArc(object);
    return true;
}

void CreateArcStrategy::updateFreeArc(const Location2& current)
{
    const Location2 pointer = behavior().getEdit().getPlanPoint();
    mSumX += pointer.x;
    mSumY += pointer.y;
    ++mCount;
    if (mStart.distanceTo(current) <= getDragTolerance(behavior().getEdit(), mStart)) {
        return;
    }
    const Location2 mean(mSumX / mCount, mSumY / mCount);
    const Vector2 v(mStart, current);
    const double k = ((mStart.y - mean.y) * v.dx - (mStart.x - mean.x) * v.dy) * 0.5;
    mThird = Location2(mean.x + v.dy * k, mean.y - v.dx * k);
    if (mStart.distanceTo(current) <= 0.001 || mStart.distanceTo(mThird) <= 0.001) {
        return;
    }
    mArc.setThroughPoint(pvector(mStart, current), mThird);
}

void CreateArcStrategy::updateCentreArc(const Location2& current)
{
    const double radius = mStart.distanceTo(mCentre);
    const Vector2 toCurrent(mCentre, current);
    const Location2 end(mCentre.x + toCurrent.dx * radius, mCentre.y + toCurrent.dy * radius);
    const double a = signedAngleBetween(Vector2(mCentre, mStart), toCurrent);
    if (std::fabs(a) < 2.0) {
        mDirectionUndecided = true;
        mDirection = a > 0.0;
    } else if (mDirectionUndecided) {
        mDirection = a > 0.0;
        mDirectionUndecided = false;
    }
    mArc.center = mCentre;
    mArc.radius = radius;
    // Direction 1 runs counter-clockwise from the start angle to the end.
    mArc.direction = mDirection ? 1 : 0;
    mArc.setAngles(angleOf(mCentre, mStart), angleOf(mCentre, end));
    mShownAngle = a;
}

void CreateArcStrategy::applyArc(lobject& object) const
{
    if (auto* arc = dynamic_cast<cirArc*>(&object)) {
        arc->setArcGeometry(mArc);
    }
}

bool CreateArcStrategy::commit(lobject& object)
{
    edit& controller = behavior().getEdit();
    if (!controller.isStillClick()) {
        applyArc(object);
        return true;
    }
    if (isCentreArcMode()) {
        // A click marks the centre of the next arc.
        mReferenceMark = behavior().getCurrentPoint();
    }
    controller.setFlag(kEditFlagStep, false);
    return false;
}

bool CreateArcStrategy::isFinished() const
{
    return (behavior().getEdit().getFlags() & kEditFlagStep) == 0;
}

void CreateArcStrategy::collapse(lobject& object)
{
    if (auto* arc = dynamic_cast<cirArc*>(&object)) {
        ArcGeometry empty;
        empty.center = mStart;
        empty.radius = 0.0;
        empty.angle[0] = empty.angle[1] = 0.0;
        arc->setArcGeometry(empty);
    }
}
