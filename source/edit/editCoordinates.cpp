// An edit controller's coordinates (device and plan points on its edit
// surface, and the lengths derived from the view's scale), its edit surface,
// and the feedback and handles it draws.
#include <cmath>
#include <limits>
#include <utility>

#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditDrawingContext.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/EditBehavior.h"
#include "edit/EditClock.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "error/VixException.h"
#include "foundation/devTrans3.h"
#include "host/PointerSpeed.h"
#include "model/SnapEngine.h"
#include "model/SnapObject.h"
#include "model/lobject.h"
#include "shape/ShapeObject.h"
#include "shape/Surface.h"
#include "shape/OrientedBox3.h"

namespace {

// Once a pass over the selection has run longer than this, drawSelection stops and keeps the count
// it reached for later passes.
constexpr double kSelectionBudgetSeconds = 0.1;

// One value for the whole program, in plan units: whichever controller last ran setPlanPoint has
// set it, and it is 0 until then.
double gCurrentPickTolerance = 0.0;

} // namespace

double getCurrentPickTolerance()
{
    return gCurrentPickTolerance;
}

// --- Coordinates --------------------------------------------------------------------------

Location2 edit::toPlanPoint(const Location2& device) const
{
    // Sends the view's ray through the device point and takes the spot where it meets the edit
    // surface, in that surface's own coordinates.
    const std::shared_ptr<const Surface> surface = getEditSurface();
    const segment3 ray = mView->getDevTrans3().getViewRay(Location3(device, 0.0));
    if (const std::optional<Location2> onSurface = surface->intersectRay(ray.getStart(), ray.getOffset())) {
        return *onSurface;
    }
    // A ray that misses the surface gives the last plan point set, so the result stays usable but
    // the caller is not told of the miss.
    return mPlanPoint;
}

Location2 edit::toDevicePoint(const Location2& plan) const
{
    double depth = 0.0;
    return mView->getDevTrans3().planToDevice(getEditSurface()->getPoint(plan), depth);
}

const SnapSettings* edit::getPointerSnap() const
{
    const EditInfo* info = getEditInfo();
    return info != nullptr ? info->getSnapAt(mCurrentPoint) : nullptr;
}

// The point is changed only when a snap exists; on false it keeps the value the caller passed in.
bool edit::getSnappedPoint(Location2& point) const
{
    const SnapSettings* snap = getPointerSnap();
    if (snap == nullptr) {
        return false;
    }
    const std::shared_ptr<const Surface> surface = getEditSurface();
    // The pointer itself snapped, so the snap's point replaces the given one, converted from space
    // to surface coordinates.
    if (snap->mCandidate.mCursor) {
        point = surface->toParameterPoint(snap->mPoint);
    } else {
        // Another point of the drag snapped: the pointer moves with it by
        // the same step.
        snap->applyTo(*mView, point, surface);
    }
    return true;
}

bool edit::getSnapResult(SnapSettings& result) const
{
    EditInfo* info = getEditInfo();
    if (info == nullptr || mView->getWindow() == nullptr) {
        return false;
    }
    const SnapEngine* engine = info->getSnapEngine();
    return engine != nullptr && engine->getSnap(result);
}

void edit::resetSnap(bool alsoTracking) const
{
    if (EditInfo* info = getEditInfo()) {
        info->resetSnap(alsoTracking);
    }
}

void edit::configureSnapQuery(SnapQuery& query) const
{
    if (EditBehavior* top = getTopBehavior()) {
        top->configureSnapQuery(query);
    }
}

// False means that no behavior is active and the list was left alone. Otherwise the object adjusts
// it first and the top behavior second, so the behavior works on what the object left.
bool edit::adjustSnapAlgorithms(SnapAlgorithmList& algorithms) const
{
    EditBehavior* top = getTopBehavior();
    if (top == nullptr) {
        return false;
    }
    if (auto* snapObject = dynamic_cast<SnapObject*>(mObject); snapObject && snapObject->adjustsSnapAlgorithms()) {
        snapObject->adjustSnapAlgorithms(algorithms);
    }
    top->adjustSnapAlgorithms(algorithms);
    return true;
}

void edit::setPlanPoint(const Location2& point)
{
    mPlanPoint = point;
    // The tolerance goes with the point because a plan unit can cover different numbers of pixels
    // at different places in a view.
    gCurrentPickTolerance = pickToleranceAt(point);
}

// Steps one plan unit along each axis, measures both steps in the window and takes the longer. If
// the x step covers 20 pixels and a foreshortened y step 8, the result is 20, and a distance of 5
// pixels becomes 0.25 plan units.
double edit::devicePixelsPerUnit(const Location2& plan) const
{
    const Location2 a = toDevicePoint(plan);
    const Location2 b = toDevicePoint(Location2(plan.x + 1.0, plan.y));
    const Location2 c = toDevicePoint(Location2(plan.x, plan.y + 1.0));
    return std::max(a.distanceTo(b), a.distanceTo(c));
}

namespace {

double pixelsToPlan(const edit& controller, const Location2& plan, double pixels)
{
    const double perUnit = controller.devicePixelsPerUnit(plan);
    // Where a plan unit shrinks to nothing in the window the result is 0 rather than a division by
    // zero.
    return perUnit > 0.0 ? pixels / perUnit : 0.0;
}

} // namespace

double edit::pickToleranceAt(const Location2& plan) const
{
    return pixelsToPlan(*this, plan, getPickSettings().mPickDistance);
}

double edit::bumpDistanceAt(const Location2& plan) const
{
    return pixelsToPlan(*this, plan, getPrefMgr().values().getInt(kPrefBumpDistance));
}

// The reach covers a handle's size on both sides plus its centre pixel: size 4 gives 9 pixels,
// which at 18 pixels per unit is 0.5 plan units.
double edit::handleToleranceAt(const Location2& plan) const
{
    return pixelsToPlan(*this, plan, 2.0 * getHandleSize() + 1.0);
}

// Converts the current device point, so mCurrentPoint must be up to date before the call. A view
// without a window throws.
void edit::updatePickPoint()
{
    if (mView->getWindow() == nullptr) {
        VIX_THROW(kVixNullPointer, "pwind");
    }
    mPickPoint = toPlanPoint(mCurrentPoint);
}

// While the top behavior has lowered the pointer speed, shortens each move by the ratio of the
// present speed to the saved one and puts the pointer there. With speeds 2 and 10, a move from x
// 100 to 110 becomes 102.
Location2 edit::scaleSlowedMove(const Location2& point)
{
    const EditBehavior* top = getTopBehavior();
    const int saved = top ? top->getSavedMouseSpeed() : -1;
    const bool lowered = top != nullptr && saved > 0 && (top->getKeyState() & kKeyStateSpeedLowered) != 0;
    if (!lowered) {
        // Clearing the flag makes the next slowed stretch start from a fresh anchor instead of the
        // place where the last one ended.
        mSlowing = false;
        return point;
    }
    if (!mSlowing) {
        mSlowing = true;
        mSlowAnchor = mCurrentPoint;
    }
    const double ratio = static_cast<double>(host::readPointerSpeed()) / saved;
    const Location2 scaled(mSlowAnchor.x + (point.x - mSlowAnchor.x) * ratio,
                           mSlowAnchor.y + (point.y - mSlowAnchor.y) * ratio);
    // The pointer stays where the slowed move put it: the next move counts
    // from there.
    mSlowAnchor = scaled;
    host::warpPointer(static_cast<int>(std::lround(scaled.x)), static_cast<int>(std::lround(scaled.y)));
    return scaled;
}

// --- Edit surface -------------------------------------------------------------------------

std::shared_ptr<const Surface> edit::getEditSurface() const
{
    // The nearest owner wins: the top behavior, then this edit, then the view, then the shared
    // default. Callers use the result without a null check, which is why the chain has to end in a
    // surface.
    if (const EditBehavior* top = getTopBehavior()) {
        if (std::shared_ptr<const Surface> own = top->getEditSurface()) {
            return own;
        }
    }
    if (mDefaultSurface) {
        return mDefaultSurface;
    }
    const std::shared_ptr<const Surface> viewSurface = mView->getDefaultSurface();
    return viewSurface ? viewSurface : Surface::sharedDefault();
}

void edit::setEditSurface(const Surface& surface)
{
    // The pick point is in coordinates of the old surface. It has to be turned into a device point
    // before the surface is replaced, then back through the new one, so that it stays under the
    // same pixel.
    const Location2 screen = toDevicePoint(mPickPoint);
    mDefaultSurface = std::make_shared<const Surface>(surface);
    mPickPoint = toPlanPoint(screen);
}

void edit::setSurfaceParams(std::shared_ptr<FindInfoData> params)
{
    // Null is stored as the shared default object, because other methods recognize the default by
    // comparing pointers.
    mSurfaceParams = params ? std::move(params) : FindInfoData::sharedDefault();
}

void edit::surfaceFromSelection()
{
    // A list is represented by its bounding box. With nothing selected there is neither, and the
    // surface stays as it was.
    const lobject* object = isSingleObjectEdit() ? mObject : getEditBoundingBox();
    if (object == nullptr) {
        return;
    }
    if (!mSurfaceParams) {
        mSurfaceParams = FindInfoData::sharedDefault();
    }
    if (mSurfaceParams == FindInfoData::sharedDefault() && !mView->is3DView()) {
        // On the plan the edit keeps the view's own surface.
        return;
    }
    if (const std::shared_ptr<const Surface> surface = makeEditSurface(*object, mSurfaceParams)) {
        setEditSurface(*surface);
    }
}

// In a 3D view, lays the edit surface on a face of the bounding box, chosen by how the line of
// sight through the box's origin runs against the box's axes.
void edit::chooseBoxFaceSurface()
{
    if (!mView->is3DView()) {
        return;
    }
    Box3DObject* box = getEditBoundingBox();
    if (box == nullptr) {
        return;
    }
    OrientedBox3 frame;
    box->getAxes(frame);
    const Location3& origin = frame.origin;
    const Location3& x = frame.x;
    const Location3& y = frame.y;
    const Location3& z = frame.z;
    const auto unit = [](Location3 v) {
        const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // A zero vector is returned unchanged. The height axis of a flat box is one, and its
        // cosine then comes out as 0 instead of a division by zero.
        return length > 0.0 ? Location3(v.x / length, v.y / length, v.z / length) : v;
    };
    const devTrans3& transform = mView->getDevTrans3();
    double depth = 0.0;
    const Location2 device = transform.planToDevice(origin, depth);
    const segment3 ray = transform.getViewRay(Location3(device, 0.0));
    const Location3 d = unit(ray.getOffset());
    const auto dot = [&](const Location3& axis) {
        const Location3 u = unit(axis);
        return d.x * u.x + d.y * u.y + d.z * u.z;
    };
    // The squares of the cosines to three perpendicular axes add up to 1, so the largest is at
    // least this value, about 0.577, in size.
    static const double m = 1.0 / std::sqrt(3.0);
    const double c1 = dot(z);
    const double c2 = dot(x);
    const double c3 = dot(y);
    int face = -1;
    // Two cosines can pass the limit together, so the order decides: z before x before y. With 0.6
    // to z and 0.8 to x, face 0 is taken.
    if (c1 > m) {
        face = 0;
    } else if (c1 < -m) {
        face = 1;
    } else if (c2 > m) {
        face = 2;
    } else if (c2 < -m) {
        face = 3;
    } else if (c3 > m) {
        face = 5;
    }
    mSurfaceParams = getBoxEditSurfaceData(face);
    // The bounding box is no solid of its own: its faces are taken as they
    // are.
    setEditSurface(*makeBoxFaceSurface(*box, boxFaceKind(mSurfaceParams)));
}

// --- Drawing ------------------------------------------------------------------------------

void edit::drawEditFeedback(drawingContext& context)
{
    if (dynamic_cast<windContext*>(&context) == nullptr) {
        return;
    }
    // Feedback goes onto the edit surface through the view's projection.
    EditDrawingContext feedback(context, *this);
    // A view that shows another plan than the one this edit holds gets neither feedback nor
    // handles.
    if (mView->getBasePlanPtr() != mPlan) {
        return;
    }
    const EditBehavior* top = getTopBehavior();
    // The placing tool of a paste shows what it pastes before the press.
    if (top == nullptr && mCommandMode && !mBehaviors.empty() && mBehaviors.front()->isPasteBehavior()) {
        top = mBehaviors.front().get();
    }
    // In command mode the feedback waits until the last update succeeded or the behavior can use
    // the click point. The handles below are drawn in either case.
    if (!mCommandMode || mLastUpdateResult || (top != nullptr && top->isClickPointUsable())) {
        drawFeedback(feedback);
    }
    drawHandles(feedback);
}

void edit::drawFeedback(drawingContext& context)
{
    if (mView->getBasePlanPtr() == nullptr) {
        return;
    }
    drawingContext::singleColorScope single(context);
    mSelectionShown = false;
    // The context is published only while this call draws. Restore puts the previous one back on
    // each way out, including the early return and an exception, so no pointer to a finished
    // context stays behind.
    drawingContext* const previous = std::exchange(mFeedbackContext, &context);
    struct Restore {
        drawingContext*& slot;
        drawingContext* value;
        ~Restore() { slot = value; }
    } restore{mFeedbackContext, previous};
    // The first behavior with an edit copy draws alone; the selection itself is then left out.
    for (const auto& behavior : mBehaviors) {
        if (behavior->hasEditCopy()) {
            behavior->drawFeedback(context);
            return;
        }
    }
    drawSelection(context);
}

void edit::drawSelection(drawingContext& context)
{
    drawingContext::singleColorScope single(context);
    if (!isSingleObjectEdit()) {
        if (Box3DObject* box = getEditBoundingBox()) {
            static_cast<lobject*>(box)->drawSelected(context, *this);
        }
        // In 3D the box stands for the whole list, so the single objects and the temporary
        // dimensions are skipped.
        if (mView->is3DView()) {
            return;
        }
    }
    const std::vector<lobject*> objects = getSelection();
    // The largest value means that no limit has been found yet, so this pass is timed. If time
    // runs out before index 300, the limit becomes 300 and later passes draw objects 0 to 299. A
    // fixed count lets a repeated XOR pass cover the same objects.
    if (mSelectionDrawLimit == std::numeric_limits<uint32_t>::max()) {
        const EditBudgetTimer timer;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (timer.elapsed() > kSelectionBudgetSeconds) {
                mSelectionDrawLimit = static_cast<uint32_t>(i);
                break;
            }
            objects[i]->drawSelected(context, *this);
        }
    } else {
        for (size_t i = 0; i < objects.size() && i < mSelectionDrawLimit; ++i) {
            objects[i]->drawSelected(context, *this);
        }
    }
    drawTempDimensions(context);
}

void edit::drawHandles(drawingContext& context)
{
    // Goes from the last behavior to the first, so the handles of the first are drawn last.
    for (auto iter = mBehaviors.rbegin(); iter != mBehaviors.rend(); ++iter) {
        if (!*iter) {
            VIX_THROW(kVixNullPointer, "(*iter)");
        }
        (*iter)->drawHandles(context);
    }
}
