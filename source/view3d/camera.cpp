/*
 * Keeps the state of one camera and turns view commands into changes of its position, direction,
 * tilt and lens. Many settings carry a flag in mUseDefault: while it is set the getter reads the
 * plan's default camera, and a setter stores an own value and clears the flag. applyCommand
 * changes the camera, or in an orthographic view the view's transform with the camera following
 * it, and raises refresh flags. refreshCameraView later consumes the view flag, aims a perspective
 * view from the camera and rebuilds the scene. Angles are in radians, except where the transform
 * takes degrees, and a positive tilt looks down.
 */
#include "view3d/camera.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"

namespace {

// The plan's default camera is default object 30 of its defaults.
constexpr int kDefaultCameraObject = 30;
constexpr double kCameraDegreeUnit = Vector2::kPi / 180.0;

// Built-in lengths grow with the metric size factor.
double builtInLength(double inches)
{
    return inches * gRoundUnitsPerInch;
}

} // namespace

// The reset comes first because it fills the fields with built-in values and sets the follow
// flags. Where the plan has a default camera, its values then replace part of them; without one
// the built-in values stand.
camera::camera(Document* document) : mDocument(document)
{
    reset(false);
    copyPlanDefaults();
}

// Copies as a fresh camera: number, view slot and plan links are not taken over, so the copy
// starts unattached to the original's view and CAD plan.
camera::camera(const camera& other) : lobject(other)
{
    copyFrom(other, true);
}

// Builds a camera from a placed position. A nonzero depth becomes the length of the direction only
// when a back clip is wanted. Position, kind and technique are set after reset, which would
// otherwise overwrite them. A camera made as the plan's default skips copyPlanDefaults and keeps
// the built-in values, since it is itself the source the others read.
camera::camera(Document* document, bool withBackClip, const Position& position, int32_t kind, int32_t technique,
               bool asDefault)
    : mDocument(document)
{
    reset(asDefault);
    mPosition = Location2(position.eyeX, position.eyeY);
    mDirection = position.direction;
    if (withBackClip && position.depth != 0.0) {
        mDirection.setLength(position.depth);
    }
    mWalkDirection = mDirection;
    mViewSlot = -1;
    mKind = kind;
    if (!asDefault) {
        copyPlanDefaults();
    }
    mTechnique = technique;
    // Floor and full cameras look in perspective, as the view document
    // re-creates them.
    mPerspective = kind == 7 || kind == kFloorCamera || kind == kFullCamera;
    if (kind == kWallElevationCamera || kind == kCrossSectionCamera) {
        mIsElevationCamera = true;
        // A wall elevation camera gets no back clip here even when one was asked for; the flag is
        // honoured for a cross section alone.
        mHasBackClip = kind == kCrossSectionCamera && withBackClip;
    } else {
        mIsElevationCamera = false;
    }
}

camera::~camera() = default;

// Brings the camera back to built-in values without consulting the plan, so a caller that wants
// the plan's values must call copyPlanDefaults afterwards. It does not touch the document pointer.
void camera::reset(bool asDefault)
{
    mKind = kUnknownCamera;
    mPerspective = false;
    mRefreshFlags = 0;
    mWalkDirection = Vector2(1.0, 0.0, 0.0);
    mNumber = 0;
    mViewSlot = -1;
    mCadPlan = nullptr;
    mOwnerPlan = nullptr;
    mPosition = Location2(0.0, 0.0);
    mDirection = Vector2(1.0, 0.0, 1.0);
    mRefreshPlanOnClose = true;
    mEyeElevation = builtInLength(60.0);
    mHeightAboveFloor = builtInLength(60.0);
    mTilt = 0.0;
    mMoveDistance = builtInLength(12.0);
    // Ten degrees, stored as about 0.1745 radians.
    mRotateAngle = 10.0 * kCameraDegreeUnit;
    mClipDistance = builtInLength(24.0);
    mIsElevationCamera = false;
    mHasBackClip = false;
    mSortedDrawing = false;
    mSortedDrawingOff = true;
    mRemoveWallDistance = builtInLength(48.0);
    mFieldOfView = Vector2::kPi / 4.0;
    mSpareValue = 0.0;
    mRemoveWallsWithOpenings = false;
    mFloorElevation = 0.0;
    mFloorNumber = 1;
    mName.clear();
    mWalkStair = nullptr;
    mWalkStairElevation = 0.0;
    mShowFovIndicators = true;
    mFovIndicatorLength = builtInLength(200.0);
    mClipIndicatorLength = builtInLength(300.0);
    mSymbolSize = builtInLength(10.0);
    mSymbolExtent = 2.0 * 1.5;
    mShowFocalPoint = true;
    mViewTransform = ::transform();
    mViewFactorX = 1.0;
    mViewFactorY = 1.0;
    mLegacyRendered = false;
    mTechnique = kStandardTechnique;
    std::fill(std::begin(mTechniqueModes), std::end(mTechniqueModes), 0);
    // Half of the 45 degree field of view set above, so 22.5 degrees.
    mViewHalfAngle = Vector2::kPi / 8.0;
    // The view title, the state bits and the technique settings are kept.
    if (asDefault) {
        // With no flag set, the default camera answers from its own fields. An ordinary camera
        // gets all bits set and so follows the plan until a setter clears a bit.
        mUseDefault = 0;
        mStateBits |= kSavedCamera;
    } else {
        mUseDefault = 0xFFFFFFFFu;
    }
}

// Finds the camera whose values the flagged settings follow. The answer is null without a
// document, without defaults, or when the default object is not a camera, and callers must then
// fall back to their own or built-in values.
const camera* camera::getPlanDefaultCamera() const
{
    if (mDocument == nullptr) {
        return nullptr;
    }
    const genPlanInfo* defaults = mDocument->getGenInfo();
    if (defaults == nullptr) {
        return nullptr;
    }
    const auto* found = dynamic_cast<const camera*>(defaults->getDefaultObject(kDefaultCameraObject));
    // The default camera must not be its own source. Answering null here sends its flagged
    // settings to the built-in values instead.
    return found == this ? nullptr : found;
}

// Copies the default camera's stored fields but leaves the follow flags alone. A flagged setting
// therefore still reads the plan live through its getter, and the copy serves code that uses the
// field directly. Without a source nothing changes.
void camera::copyPlanDefaults()
{
    const camera* source = getPlanDefaultCamera();
    if (source == nullptr) {
        return;
    }
    mHeightAboveFloor = source->mHeightAboveFloor;
    mTilt = source->mTilt;
    mMoveDistance = source->mMoveDistance;
    mRotateAngle = source->mRotateAngle;
    if (!mIsElevationCamera) {
        mClipDistance = source->mClipDistance;
    }
    mRemoveWallDistance = source->mRemoveWallDistance;
    mFieldOfView = source->mFieldOfView;
    mRemoveWallsWithOpenings = source->mRemoveWallsWithOpenings;
    mShowFovIndicators = source->mShowFovIndicators;
    mFovIndicatorLength = source->mFovIndicatorLength;
    mClipIndicatorLength = source->mClipIndicatorLength;
    mSymbolSize = source->mSymbolSize;
    mShowFocalPoint = source->mShowFocalPoint;
    mBlocks = source->mBlocks;
    mSortedDrawing = source->mSortedDrawing;
    mSortedDrawingOff = source->mSortedDrawingOff;
}

// Brings the stored indicator sizes up to date with the plan's default camera. A size whose flag
// is clear is the camera's own and stays as it is.
void camera::refreshIndicatorDefaults()
{
    const camera* source = getPlanDefaultCamera();
    if (source == nullptr) {
        return;
    }
    if (usesDefault(kDefaultFovIndicatorLength)) {
        mFovIndicatorLength = source->mFovIndicatorLength;
    }
    if (usesDefault(kDefaultClipIndicatorLength)) {
        mClipIndicatorLength = source->mClipIndicatorLength;
    }
    if (usesDefault(kDefaultSymbolSize)) {
        mSymbolSize = source->mSymbolSize;
    }
}

// Copies field by field, so a new member has to be added here or copies will lack it. With fresh
// set, the number and the links to view and plans are cleared; otherwise they are carried over and
// both cameras name the same view slot and plans.
void camera::copyFrom(const camera& other, bool fresh)
{
    mDocument = other.mDocument;
    if (fresh) {
        mNumber = 0;
        mViewSlot = -1;
        mCadPlan = nullptr;
        mOwnerPlan = nullptr;
    } else {
        mNumber = other.mNumber;
        mViewSlot = other.mViewSlot;
        mCadPlan = other.mCadPlan;
        mOwnerPlan = other.mOwnerPlan;
    }
    mFirstPoint = other.mFirstPoint;
    mSecondPoint = other.mSecondPoint;
    mCamViewType = other.mCamViewType;
    mWholeHouse = other.mWholeHouse;
    mUseBSP = other.mUseBSP;
    mLive = other.mLive;
    mTightTolerance = other.mTightTolerance;
    mClipping = other.mClipping;
    // The saved view is owned through a unique pointer, so the copy gets its own object, or null
    // when the source has none.
    mSavedView = other.mSavedView ? std::make_unique<devTrans3>(*other.mSavedView) : nullptr;
    mValue = other.mValue;
    mViewMark = other.mViewMark;
    mPlacementFlag = other.mPlacementFlag;
    mModelAngle = other.mModelAngle;
    mLayerSetName = other.mLayerSetName;
    mJoinedPlan = other.mJoinedPlan;

    mKind = other.mKind;
    mPerspective = other.mPerspective;
    mRefreshFlags = other.mRefreshFlags;
    mWalkDirection = other.mWalkDirection;
    mPosition = other.mPosition;
    mDirection = other.mDirection;
    mRefreshPlanOnClose = other.mRefreshPlanOnClose;
    mEyeElevation = other.mEyeElevation;
    mHeightAboveFloor = other.mHeightAboveFloor;
    // Through the getter: an elevation camera's copy does not tilt.
    mTilt = other.getTilt();
    mMoveDistance = other.mMoveDistance;
    mRotateAngle = other.mRotateAngle;
    mClipDistance = other.mClipDistance;
    mIsElevationCamera = other.mIsElevationCamera;
    mHasBackClip = other.mHasBackClip;
    mSortedDrawing = other.mSortedDrawing;
    mSortedDrawingOff = other.mSortedDrawingOff;
    mRemoveWallDistance = other.mRemoveWallDistance;
    mFieldOfView = other.mFieldOfView;
    mSpareValue = other.mSpareValue;
    mRemoveWallsWithOpenings = other.mRemoveWallsWithOpenings;
    mFloorElevation = other.mFloorElevation;
    mFloorNumber = other.mFloorNumber;
    mName = other.mName;
    // The stair pointer is dropped even in a full copy, while the stair elevation on the next line
    // is kept.
    mWalkStair = nullptr;
    mWalkStairElevation = other.mWalkStairElevation;
    mShowFovIndicators = other.mShowFovIndicators;
    mFovIndicatorLength = other.mFovIndicatorLength;
    mClipIndicatorLength = other.mClipIndicatorLength;
    mSymbolSize = other.mSymbolSize;
    mSymbolExtent = other.mSymbolExtent;
    mShowFocalPoint = other.mShowFocalPoint;
    mViewTransform = other.mViewTransform;
    mViewFactorX = other.mViewFactorX;
    mViewFactorY = other.mViewFactorY;
    mUseDefault = other.mUseDefault;
    mStateBits = other.mStateBits;
    mLegacyRendered = other.mLegacyRendered;
    mTechnique = other.mTechnique;
    std::copy(std::begin(other.mTechniqueModes), std::end(other.mTechniqueModes), std::begin(mTechniqueModes));
    mViewHalfAngle = other.mViewHalfAngle;
    mViewTitle = other.mViewTitle;
    mBlocks = other.mBlocks;
}

// Returns a new heap object that the caller has to take ownership of. It goes through the copy
// constructor, so it has number 0 and view slot -1.
lobject* camera::clone() const
{
    return new camera(*this);
}

// --- Settings that may follow the plan's default camera -------------------------------
//
// A getter answers the camera's own value while its flag is clear, else the
// plan default camera's value, else the built-in one.

#define OLVARO_CAMERA_SETTING(Type, Getter, Setter, field, flag, builtIn)                                    \
    Type camera::Getter() const                                                                                \
    {                                                                                                          \
        if (!usesDefault(flag)) {                                                                              \
            return field;                                                                                      \
        }                                                                                                      \
        const camera* source = getPlanDefaultCamera();                                                         \
        return source != nullptr ? source->field : (builtIn);                                                  \
    }                                                                                                          \
    void camera::Setter(Type value)                                                                            \
    {                                                                                                          \
        field = value;                                                                                         \
        setUsesDefault(flag, false);                                                                           \
    }

// Each line below defines one getter and one setter. Calling setHeightAboveFloor on a camera that
// follows the plan stores the height and clears that one flag: later changes of the plan's height
// no longer reach this camera, while its other flagged settings still follow. A value equal to the
// plan's also clears the flag. The getter reads the source's stored field, not the source's
// getter, so the lookup goes one step deep.
OLVARO_CAMERA_SETTING(double, getHeightAboveFloor, setHeightAboveFloor, mHeightAboveFloor, kDefaultHeight, builtInLength(60.0))
OLVARO_CAMERA_SETTING(double, getMoveDistance, setMoveDistance, mMoveDistance, kDefaultMoveDistance, builtInLength(12.0))
OLVARO_CAMERA_SETTING(double, getRotateAngle, setRotateAngle, mRotateAngle, kDefaultRotateAngle, 10.0 * kCameraDegreeUnit)
OLVARO_CAMERA_SETTING(double, getRemoveWallDistance, setRemoveWallDistance, mRemoveWallDistance,
                      kDefaultRemoveWallDistance, builtInLength(48.0))
OLVARO_CAMERA_SETTING(bool, getRemoveWallsWithOpenings, setRemoveWallsWithOpenings, mRemoveWallsWithOpenings,
                      kDefaultRemoveWallsWithOpenings, false)
OLVARO_CAMERA_SETTING(bool, getShowFovIndicators, setShowFovIndicators, mShowFovIndicators, kDefaultShowFovIndicators, true)
OLVARO_CAMERA_SETTING(double, getFovIndicatorLength, setFovIndicatorLength, mFovIndicatorLength,
                      kDefaultFovIndicatorLength, builtInLength(200.0))
OLVARO_CAMERA_SETTING(double, getClipIndicatorLength, setClipIndicatorLength, mClipIndicatorLength,
                      kDefaultClipIndicatorLength, builtInLength(300.0))
OLVARO_CAMERA_SETTING(double, getSymbolSize, setSymbolSize, mSymbolSize, kDefaultSymbolSize, builtInLength(10.0))
OLVARO_CAMERA_SETTING(bool, getShowFocalPoint, setShowFocalPoint, mShowFocalPoint, kDefaultShowFocalPoint, true)

#undef OLVARO_CAMERA_SETTING

double camera::getTilt() const
{
    if (mIsElevationCamera) {
        return 0.0;
    }
    if (!usesDefault(kDefaultTilt)) {
        return mTilt;
    }
    const camera* source = getPlanDefaultCamera();
    return source != nullptr ? source->mTilt : 0.0;
}

void camera::setTilt(double radians)
{
    mTilt = radians;
    setUsesDefault(kDefaultTilt, false);
}

double camera::getFieldOfView() const
{
    if (!usesDefault(kDefaultFieldOfView)) {
        return mFieldOfView;
    }
    const camera* source = getPlanDefaultCamera();
    return source != nullptr ? source->mFieldOfView : Vector2::kPi / 4.0;
}

// An own distance is stored without a sign and gets one on reading. With 24 stored, an elevation
// camera answers -24, or 24 when unsignedValue is true; other cameras answer 24 either way.
double camera::getClipDistance(bool unsignedValue) const
{
    if (usesDefault(kDefaultClipDistance)) {
        const camera* source = getPlanDefaultCamera();
        return source != nullptr ? source->mClipDistance : builtInLength(24.0);
    }
    const double stored = std::fabs(mClipDistance);
    return mIsElevationCamera && !unsignedValue ? -stored : stored;
}

void camera::setClipDistance(double distance)
{
    // The sign is dropped here because getClipDistance derives it from the kind of camera.
    mClipDistance = std::fabs(distance);
    setUsesDefault(kDefaultClipDistance, false);
}

double camera::getNearDistance() const
{
    return mIsElevationCamera ? 0.0 : getClipDistance(false);
}

// For an elevation camera the back clip lies at the focal distance, and 0.0 is the answer when it
// has none. For the others the far plane scales with the near one: e^5 is about 148.4, so a near
// distance of 24 gives about 3562.
double camera::getFarDistance() const
{
    if (mIsElevationCamera) {
        return mHasBackClip ? getFocalDistance() : 0.0;
    }
    // The far plane stands e^5 times the near one away.
    return std::exp(5.0) * getClipDistance(false);
}

// Sets the back clip through the length of the direction. A distance of about zero switches the
// back clip off but keeps a length of at least 1.0, so the direction does not collapse. A negative
// distance turns the camera round: -50 reverses dx and dy and stores the length 50.
void camera::setFocalDistance(double distance)
{
    mHasBackClip = !nearlyEqual(distance, 0.0, 10000.0);
    if (mHasBackClip) {
        if (distance < 0.0) {
            mDirection.dx = -mDirection.dx;
            mDirection.dy = -mDirection.dy;
        }
        mDirection.length = std::fabs(distance);
    } else if (mDirection.length < 1.0) {
        mDirection.length = 1.0;
    }
}

// Drops the link to one CAD plan, and deletes the camera when neither an owner plan nor a view
// slot holds it. The camera must then have been made with new, and the caller must not use it
// after this call. A plan other than the linked one is ignored.
void camera::releaseFromCadPlan(cadPlan& mirror)

{
    if (mCadPlan != &mirror) {
        return;
    }
    mCadPlan = nullptr;
    if (mOwnerPlan == nullptr && mViewSlot < 0) {
        // The plan's pointer is cleared before the delete, or it would be left pointing at freed
        // memory.
        if (mirror.getCameraObject() == this) {
            mirror.setCameraObject(nullptr);
        }
        delete this;
    }
}

// Looks for a live view in the camera's own slot first, then for a view linked through its CAD
// plan.
bool camera::hasViewDocument() const
{
    const TovelView* view = ::getViewSlot(mViewSlot);
    if (view != nullptr && view->isLive()) {
        return true;
    }
    return mCadPlan != nullptr && mCadPlan->getLinkedView() != nullptr;
}

// --- Standing and looking in a 3D view ----------------------------------------------

namespace {

constexpr const char* kCameraSource = "camera";
constexpr double kCameraDegree = Vector2::kPi / 180.0;
// Stopping short of 90 degrees keeps the cosine above zero and the tangent finite (about 57.3 at
// 89 degrees); the orbit and view ray code uses both.
constexpr double kMaxTilt = 89.0 * kCameraDegree;
constexpr double kMinFieldOfView = 10.0 * kCameraDegree;
constexpr double kMaxFieldOfView = 170.0 * kCameraDegree;
// The field of view commands widen or narrow it by 5 degrees.
constexpr double kFieldOfViewStep = 5.0 * kCameraDegree;
// Move In without an amount goes a tenth of the way to the focal point.
constexpr double kDefaultDollyFactor = 0.9;
// An orthographic view zooms by w / 140 + 1, w being 10 by default.
constexpr double kOrthoZoomStep = 10.0;
constexpr double kOrthoZoomDivisor = 140.0;
constexpr int32_t kUnknownCommandError = 314007741;
// The plan option that makes forward and back plain moves instead of walks.
constexpr int kPlainMoveOption = 78;
constexpr int32_t kNotA3DViewMessage = 272031003;

// Callers ask for the camera's own step by passing NaN or the largest double. NaN needs its own
// test because it compares unequal to everything, itself included.
bool isDefaultAmount(double amount)
{
    return std::isnan(amount) || amount == std::numeric_limits<double>::max();
}

} // namespace

// Starts from the tilt in effect, so a camera following the plan moves on from the plan's tilt.
// The result is then its own, held within 89 degrees up or down.
void camera::tiltBy(double delta)
{
    mTilt = std::clamp(getTilt() + delta, -kMaxTilt, kMaxTilt);
    setUsesDefault(kDefaultTilt, false);
}

// Limits the angle to 10 to 170 degrees. Widening from 168 by the 5 degree step therefore ends at
// 170, not 173.
void camera::setFieldOfView(double radians)
{
    mFieldOfView = std::clamp(radians, kMinFieldOfView, kMaxFieldOfView);
    setUsesDefault(kDefaultFieldOfView, false);
}

namespace {

std::string defaultCameraName(int32_t number)
{
    return loadResourceString(8780) + " " + std::to_string(number);
}

} // namespace

// Fills in an empty name only; a name already given is never replaced here.
void camera::makeDefaultName()
{
    if (mName.empty()) {
        mName = defaultCameraName(mNumber);
    }
}

bool camera::hasDefaultName() const
{
    // The number may have changed since (a camera saved into the plan's list
    // is numbered again), and a name read from a file or an undo step is the
    // text alone: any number after the word is the program's.
    const std::string word = loadResourceString(8780) + " ";
    // The word without a number fails here. This matters because all_of answers true for an empty
    // range and would accept it.
    if (mName.size() <= word.size() || mName.compare(0, word.size(), word) != 0) {
        return false;
    }
    return std::all_of(mName.begin() + static_cast<std::ptrdiff_t>(word.size()), mName.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Acts only when this camera is the one the scene looks through; another scene or none leaves the
// name alone.
void camera::refreshName(const viewScene* scene)
{
    if (scene != nullptr && scene->getCamera() == this) {
        makeDefaultName();
    }
}

// Gives the vector from the eye to the focal point, not scaled to unit length. With a focal
// distance of 100 and a tilt of 45 degrees, z is -100 while the horizontal part stays 100 long. A
// zero vector has no direction, so straight down is answered instead.
Location3 camera::getViewRay() const
{
    const double tilt = getTilt();
    const double focal = getFocalDistance();
    // The horizontal part keeps the focal distance; a positive tilt looks
    // down.
    const Location3 look(mDirection.dx * focal, mDirection.dy * focal, -focal * std::tan(tilt));
    if (look.isZero()) {
        return Location3(0.0, 0.0, -1.0);
    }
    return look;
}

// Unlike getViewRay, this shortens the horizontal part as the tilt grows. At 30 degrees it is
// scaled by about 0.866 and z is -0.5, which makes a unit vector when dx and dy form one.
Location3 camera::getViewDirection3D() const
{
    const double tilt = getTilt();
    return Location3(mDirection.dx * std::cos(tilt), mDirection.dy * std::cos(tilt), -std::sin(tilt));
}

// Sets the camera from a view ray and an eye point, as needed after an orthographic transform has
// moved. The sine is negated because a positive tilt looks down: the ray (3, 0, -4) has length 5
// and gives a tilt of about 53.1 degrees. The clamp keeps rounding from pushing the ratio past 1,
// where asin would yield NaN.
void camera::setFromViewRay(const Location3& look, const Location3& eye)
{
    const double horizontal = std::hypot(look.x, look.y);
    // A vertical ray has no heading in plan, so a fixed one of zero length is used.
    mDirection = horizontal > 0.0 ? Vector2(look.x, look.y) : Vector2(0.0, 1.0, 0.0);
    mPosition = Location2(eye.x, eye.y);
    mEyeElevation = eye.z;
    const double length = look.magnitude();
    setTilt(length > 0.0 ? -std::asin(std::clamp(look.z / length, -1.0, 1.0)) : 0.0);
    setHeightAboveFloor(mEyeElevation - mFloorElevation);
    mWalkDirection = mDirection;
}

// In a perspective view the orbit adds to the current eye elevation, so the eye has to be put at
// floor level before the command runs. The plans are not redrawn, as redraw is 0.
void camera::orbitUpFromFloor(TovelView* view)
{
    constexpr int32_t kOrbitUp = 484;
    constexpr double kOrbitUpFromFloor = 30.0 * 3.14159265358979323846 / 180.0;
    mEyeElevation = mFloorElevation;
    applyCommand(view, kOrbitUp, kOrbitUpFromFloor, 0);
}

// Carries out one view command and answers false for an unknown one. The amount means a distance
// for moves, radians for turns, and a zoom step or factor for in and out. Nothing is redrawn in 3D
// here; the raised flags leave that to refreshCameraView.
bool camera::applyCommand(TovelView* view, int32_t command, double amount, int32_t redraw)
{
    // The plans draw the camera's old area and then the camera where it
    // went.
    struct PlanRedraw {
        camera& moved;
        bool on;
        PlanRedraw(camera& c, bool redrawOn) : moved(c), on(redrawOn)
        {
            if (on) {
                moved.redrawInFloorPlans();
            }
        }
        // Running in the destructor covers every return of the switch, so the new place is drawn
        // whichever branch ends the command.
        ~PlanRedraw()
        {
            if (on) {
                moved.redrawInFloorPlans();
            }
        }
        PlanRedraw(const PlanRedraw&) = delete;
        PlanRedraw& operator=(const PlanRedraw&) = delete;
    } planRedraw(*this, redraw != 0);
    // The view and scene follow; whether walking keeps the tilt stays.
    mRefreshFlags |= kRefreshView | kRefreshScene;
    const bool useStep = isDefaultAmount(amount);
    const double move = useStep ? getMoveDistance() : amount;
    const double turn = useStep ? getRotateAngle() : amount;
    // These are copies taken before the command changes mDirection. The orbit branches rely on
    // ahead still being the old heading after they rotate.
    const Location2 ahead(mDirection.dx, mDirection.dy);
    const Location2 left(-mDirection.dy, mDirection.dx);
    // Null for a perspective camera or without a view, and then the branches below move the camera
    // itself. followView uses this pointer unchecked, so it may be called only where it is not
    // null.
    devTrans3* transform = view != nullptr && !mPerspective ? &view->getDevTrans3() : nullptr;
    // An orthographic view moves its transform; the camera follows its view
    // ray.
    const auto followView = [this, transform] {
        setFromViewRay(transform->getViewOffset(), transform->getEyePoint());
    };
    switch (command) {
    case 488: // tilt upward
    case 489: // tilt downward
        // Tilting upward subtracts, since a positive tilt looks down.
        tiltBy(command == 488 ? -turn : turn);
        return true;
    case 490: // forward
    case 491: // backward
    case 23465:
    case 23466:
    case 492: // left
    case 493: // right
    case 23467:
    case 23468: {
        const bool sideways = command == 492 || command == 493 || command == 23467 || command == 23468;
        const bool back = command == 491 || command == 23466 || command == 493 || command == 23468;
        const Location2& way = sideways ? left : ahead;
        const double a = back ? -move : move;
        // Forward and back walk unless the plan asks for plain moves.
        Document* document = view != nullptr && view->getDocument() != nullptr ? view->getDocument() : mDocument;
        if (!sideways && !(document != nullptr && document->hasDisplayOption(kPlainMoveOption))) {
            walk(view, a);
            return true;
        }
        mPosition = Location2(mPosition.x + way.x * a, mPosition.y + way.y * a);
        return true;
    }
    case 494: // turn left
    case 495: // turn right
        mDirection.rotate(command == 495 ? -turn : turn);
        // Turning resets the walk direction to the new heading, whereas the sideways move above
        // leaves it as it was.
        mWalkDirection = mDirection;
        return true;
    case 496: // up
    case 497: // down
    case 23469:
    case 23470:
        mEyeElevation += command == 497 || command == 23470 ? -move : move;
        // Elevation and height above the floor must change together. The setter also makes the
        // height the camera's own, so it stops following the plan.
        setHeightAboveFloor(mEyeElevation - mFloorElevation);
        return true;
    case 486: // orbit left
    case 487: // orbit right
    case 20148:
    case 20149: {
        const double a = command == 486 || command == 20148 ? -turn : turn;
        if (transform != nullptr) {
            // The transform keeps its azimuth in degrees, so the radians are converted before they
            // are added.
            transform->setAzimuth(normalizeAngleDegrees(a / kCameraDegree + transform->getAzimuth()));
            followView();
            return true;
        }
        // The eye circles the focal point in plan.
        const double focal = getFocalDistance();
        // The target is fixed before the turn, and the eye is then placed the same distance behind
        // it. With the eye at (0, 0), heading (1, 0) and focal distance 100, the target is (100,
        // 0); a turn of 90 degrees gives heading (0, 1) and the eye at (100, -100).
        const Location2 target(mPosition.x + ahead.x * focal, mPosition.y + ahead.y * focal);
        mDirection.rotate(a);
        mPosition = Location2(target.x - mDirection.dx * focal, target.y - mDirection.dy * focal);
        mWalkDirection = mDirection;
        return true;
    }
    case 484: // orbit upward
    case 485: { // orbit downward
        const double a = command == 485 ? -turn : turn;
        if (transform != nullptr) {
            // The zenith angle is held between 0 and 180 degrees, so the orbit stops at the poles
            // instead of passing over them.
            const double zenith = std::clamp(transform->getZenith() * kCameraDegree - a, 0.0, Vector2::kPi);
            transform->setZenith(zenith / kCameraDegree);
            followView();
            return true;
        }
        // The focal point stays where it is: the eye rises or sinks on the
        // sphere around it.
        const double focal = getFocalDistance();
        const double tilt = getTilt();
        // The slant is the true distance from eye to focal point and the drop is the eye's height
        // above it. Both must be taken before tiltBy changes the tilt. From focal distance 100 and
        // tilt 0, orbiting up by 30 degrees raises the eye by 50, leaves 86.6 horizontally and
        // moves the eye 13.4 forward.
        const double slant = focal / std::cos(tilt);
        const double drop = focal * std::tan(tilt);
        tiltBy(a);
        // Read back rather than added up, because tiltBy may have stopped at its limit.
        const double newTilt = getTilt();
        const double horizontal = slant * std::cos(newTilt);
        mEyeElevation = slant * std::sin(newTilt) + mEyeElevation - drop;
        setHeightAboveFloor(mEyeElevation - mFloorElevation);
        mPosition = Location2(mPosition.x + ahead.x * (focal - horizontal), mPosition.y + ahead.y * (focal - horizontal));
        mDirection.length = horizontal;
        return true;
    }
    case 472: // in
    case 473: // out
    case 23471:
    case 23472: {
        const bool in = command == 472 || command == 23471;
        if (transform != nullptr) {
            // In an orthographic view the amount is a zoom step, not a factor. The default of 10
            // zooms by about 0.929 for in and 1.071 for out.
            const double w = useStep ? kOrthoZoomStep : amount;
            transform->zoomBy((in ? -w : w) / kOrthoZoomDivisor + 1.0);
            followView();
            return true;
        }
        const double factor = useStep ? kDefaultDollyFactor : amount;
        // Out uses the inverse factor, so it undoes an in of the same amount. From a focal
        // distance of 100, in at 0.9 moves the eye 10 ahead and leaves 90; out then has d = -10
        // and restores 100.
        const double f = in ? factor : 1.0 / factor;
        const double focal = getFocalDistance();
        const double d = (1.0 - f) * focal;
        // The eye slides along its line of sight.
        mPosition = Location2(mPosition.x + ahead.x * d, mPosition.y + ahead.y * d);
        mDirection.length = focal - d;
        // Going forward with a downward tilt lowers the eye: at 45 degrees, 10 ahead means 10
        // down. This and the shortened length keep the focal point in place.
        mEyeElevation -= std::tan(getTilt()) * d;
        setHeightAboveFloor(mEyeElevation - mFloorElevation);
        return true;
    }
    case 383: // wider field of view
    case 384: // narrower
        // The amount is ignored here; the step is fixed and setFieldOfView applies the limits.
        setFieldOfView(getFieldOfView() + (command == 383 ? kFieldOfViewStep : -kFieldOfViewStep));
        return true;
    // Changes nothing in the camera, but the refresh flags raised above and the optional plan
    // redraw still take effect.
    case 483:
        return true;
    default:
        reportInternalError(kCameraSource, __LINE__, kUnknownCommandError);
        return false;
    }
}


// Rebuilds the scene of a 3D view if its camera has the view flag raised or force is set. It
// answers true only when a rebuild was started. A view that is not 3D is reported as a warning,
// while a missing view, scene or camera simply answers false.
bool refreshCameraView(TovelView* view, bool force)
{
    if (view == nullptr) {
        return false;
    }
    if (!view->is3DView()) {
        getMessagingSystem().report(kCameraSource, __LINE__, kWarning, kNotA3DViewMessage, nullptr, {});
        return false;
    }
    viewScene* scene = view->getViewScene();
    camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr;
    if (sceneCamera == nullptr) {
        return false;
    }
    if ((sceneCamera->getRefreshFlags() & camera::kRefreshView) == 0 && !force) {
        return false;
    }
    // Clears the view flag alone; other refresh flags, such as the scene flag raised by
    // applyCommand, stay set.
    sceneCamera->setRefreshFlags(sceneCamera->getRefreshFlags() & ~camera::kRefreshView);
    // A perspective view takes its transform from the camera. An orthographic one is left alone,
    // because there the transform leads and the camera follows it.
    if (sceneCamera->isPerspective()) {
        devTrans3 aimed = view->getDevTrans3();
        aimViewFromCamera(aimed, *sceneCamera);
        view->getDevTrans3() = aimed;
    }
    scene->rebuild();
    return true;
}


// --- The names it is shown by ------------------------------------------------------------

int32_t camera::getTypeNameStringId() const
{
    switch (mKind) {
    case kFloorCamera:
        return 6131; // "Floor Camera"
    case kFullCamera:
        return 6132; // "Full Camera"
    case kWallElevationCamera:
        return 6133; // "Wall Elevation Camera"
    case kCrossSectionCamera:
        return 6134; // "Cross Section Camera"
    case kFloorOverviewCamera:
        return mPerspective ? 6135 : 6136; // "Perspective / Orthographic Floor Overview Camera"
    case kFullOverviewCamera:
        return mPerspective ? 6137 : 6138; // "Perspective / Orthographic Full Overview Camera"
    default:
        return getTypeNameStringId2();
    }
}

int32_t camera::getTypeNameStringId2() const
{
    return 6043; // "Unknown Camera"
}
