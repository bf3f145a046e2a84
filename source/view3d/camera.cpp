#include "view3d/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/cadPlan.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/devTrans3.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/viewScene.h"

void camera::releaseFromCadPlan(cadPlan& mirror)
{
    if (mCadPlan != &mirror) {
        return;
    }
    mCadPlan = nullptr;
    if (mOwnerPlan == nullptr && mViewSlot < 0) {
        if (mirror.getCameraObject() == this) {
            mirror.setCameraObject(nullptr);
        }
        delete this;
    }
}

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
constexpr int32_t kNotA3DViewMessage = 272031003;

bool isDefaultAmount(double amount)
{
    return std::isnan(amount) || amount == std::numeric_limits<double>::max();
}

} // namespace

void camera::tiltBy(double delta)
{
    mTilt = std::clamp(getTilt() + delta, -kMaxTilt, kMaxTilt);
}

void camera::setFieldOfView(double radians)
{
    mFieldOfView = std::clamp(radians, kMinFieldOfView, kMaxFieldOfView);
}

void camera::makeDefaultName()
{
    if (mName.empty()) {
        mName = loadResourceString(8780) + " " + std::to_string(mNumber);
    }
}

void camera::refreshName(const viewScene* scene)
{
    if (scene != nullptr && scene->getCamera() == this) {
        makeDefaultName();
    }
}

Location3 camera::getLookVector() const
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

void camera::setFromViewRay(const Location3& look, const Location3& eye)
{
    const double horizontal = std::hypot(look.x, look.y);
    mDirection = horizontal > 0.0 ? Vector2(look.x, look.y) : Vector2(0.0, 1.0, 0.0);
    mPosition = Location2(eye.x, eye.y);
    mEyeElevation = eye.z;
    const double length = look.magnitude();
    mTilt = length > 0.0 ? -std::asin(std::clamp(look.z / length, -1.0, 1.0)) : 0.0;
    mHeightAboveFloor = mEyeElevation - mFloorElevation;
}

bool camera::applyCommand(TovelView* view, int32_t command, double amount, int32_t redraw)
{
    // The plan's drawing of the camera symbol follows on its next paint.
    (void)redraw;
    mRefreshFlags = kRefreshView | kRefreshScene;
    const bool useStep = isDefaultAmount(amount);
    const double move = useStep ? getMoveDistance() : amount;
    const double turn = useStep ? getRotateAngle() : amount;
    const Location2 ahead(mDirection.dx, mDirection.dy);
    const Location2 left(-mDirection.dy, mDirection.dx);
    devTrans3* transform = view != nullptr && !mPerspective ? &view->getDevTrans3() : nullptr;
    // An orthographic view moves its transform; the camera follows its view
    // ray.
    const auto followView = [this, transform] {
        setFromViewRay(transform->getViewOffset(), transform->getEyePoint());
    };
    switch (command) {
    case 488: // tilt upward
    case 489: // tilt downward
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
        mPosition = Location2(mPosition.x + way.x * a, mPosition.y + way.y * a);
        return true;
    }
    case 494: // turn left
    case 495: // turn right
        mDirection.rotate(command == 495 ? -turn : turn);
        return true;
    case 496: // up
    case 497: // down
    case 23469:
    case 23470:
        mEyeElevation += command == 497 || command == 23470 ? -move : move;
        mHeightAboveFloor = mEyeElevation - mFloorElevation;
        return true;
    case 486: // orbit left
    case 487: // orbit right
    case 20148:
    case 20149: {
        const double a = command == 486 || command == 20148 ? -turn : turn;
        if (transform != nullptr) {
            transform->setAzimuth(normalizeAngleDegrees(a / kCameraDegree + transform->getAzimuth()));
            followView();
            return true;
        }
        // The eye circles the focal point in plan.
        const double focal = getFocalDistance();
        const Location2 target(mPosition.x + ahead.x * focal, mPosition.y + ahead.y * focal);
        mDirection.rotate(a);
        mPosition = Location2(target.x - mDirection.dx * focal, target.y - mDirection.dy * focal);
        return true;
    }
    case 484: // orbit upward
    case 485: { // orbit downward
        const double a = command == 485 ? -turn : turn;
        if (transform != nullptr) {
            const double zenith = std::clamp(transform->getZenith() * kCameraDegree - a, 0.0, Vector2::kPi);
            transform->setZenith(zenith / kCameraDegree);
            followView();
            return true;
        }
        // The focal point stays where it is: the eye rises or sinks on the
        // sphere around it.
        const double focal = getFocalDistance();
        const double tilt = getTilt();
        const double slant = focal / std::cos(tilt);
        const double drop = focal * std::tan(tilt);
        tiltBy(a);
        const double newTilt = getTilt();
        const double horizontal = slant * std::cos(newTilt);
        mEyeElevation = slant * std::sin(newTilt) + mEyeElevation - drop;
        mHeightAboveFloor = mEyeElevation - mFloorElevation;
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
            const double w = useStep ? kOrthoZoomStep : amount;
            transform->zoomBy((in ? -w : w) / kOrthoZoomDivisor + 1.0);
            followView();
            return true;
        }
        const double factor = useStep ? kDefaultDollyFactor : amount;
        const double f = in ? factor : 1.0 / factor;
        const double focal = getFocalDistance();
        const double d = (1.0 - f) * focal;
        // The eye slides along its line of sight.
        mPosition = Location2(mPosition.x + ahead.x * d, mPosition.y + ahead.y * d);
        mDirection.length = focal - d;
        mEyeElevation -= std::tan(getTilt()) * d;
        mHeightAboveFloor = mEyeElevation - mFloorElevation;
        return true;
    }
    case 383: // wider field of view
    case 384: // narrower
        setFieldOfView(getFieldOfView() + (command == 383 ? kFieldOfViewStep : -kFieldOfViewStep));
        return true;
    case 483:
        return true;
    default:
        reportInternalError(kCameraSource, __LINE__, kUnknownCommandError);
        return false;
    }
}

void camera::saveView(camera* sceneCamera, viewScene* scene)
{
    if (sceneCamera == nullptr || scene == nullptr) {
        return;
    }
    const devTrans3* current = scene->getCameraPosition();
    sceneCamera->saveView(current != nullptr ? *current : devTrans3());
}

bool recomputeCameraView(TovelView* view, bool force)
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
    sceneCamera->setRefreshFlags(sceneCamera->getRefreshFlags() & ~camera::kRefreshView);
    if (sceneCamera->isPerspective()) {
        devTrans3 aimed = view->getDevTrans3();
        CameraPlacement placement;
        placement.viewSegment = segment3(sceneCamera->getEyeLocation(), sceneCamera->getLookVector());
        placement.perspective = true;
        placement.fieldOfView = sceneCamera->getFieldOfView();
        placement.nearDist = sceneCamera->getClipDistance();
        placement.headingDegrees = sceneCamera->getDirection().getAngleDegrees();
        placement.pitchRadians = sceneCamera->getTilt();
        aimed.placeFromCamera(placement);
        view->getDevTrans3() = aimed;
    }
    scene->rebuild();
    return true;
}

lobject* camera::clone() const
{
    auto* copy = new camera(nullptr, mSection, getStandPosition(), mKind, mMode);
    copy->setFlags(mFlag1, mFlag2);
    copy->mElevationType = mElevationType;
    copy->mFirstPoint = mFirstPoint;
    copy->mSecondPoint = mSecondPoint;
    copy->mCamViewType = mCamViewType;
    copy->mWholeHouse = mWholeHouse;
    copy->mRenderTechnique = mRenderTechnique;
    copy->mTilt = mTilt;
    return copy;
}
