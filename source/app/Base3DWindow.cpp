#include "app/Base3DWindow.h"

#include <cmath>
#include <limits>

#include <wx/window.h>

#include "app/EditingOverlayWindow.h"
#include "app/frameWindow.h"
#include "edit/EditInfo.h"
#include "foundation/MessagePollers.h"
#include "foundation/devTrans3.h"
#include "host/TickCount.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kLargestStep = std::numeric_limits<double>::max();
// An orbit step turns a quarter degree a pixel.
constexpr double kOrbitDegreesPerPixel = 0.25;
// A fling: more than this many degrees, released this soon after the last
// move.
constexpr double kFlingDegrees = 0.9999;
constexpr int32_t kFlingTicks = 50;
constexpr int kCancelPolls = 20;
// "Camera Arrow Mode".
constexpr int kCameraArrowModePref = 183;

// How a drag moves the camera in a navigation mode: the amount a pixel
// across and down (degrees taken as radians, or lengths), the threshold one
// of them must pass, and the camera commands for each direction.
struct NavigationStep {
    int32_t mode;
    double perPixelX, unitX, thresholdX;
    double perPixelY, unitY, thresholdY;
    int32_t positiveX, negativeX, positiveY, negativeY;
};

constexpr NavigationStep kNavigationSteps[] = {
    // Orbit: a quarter degree a pixel; left/right, upward/downward.
    {820, 0.25, kDegree, 0.25 * kDegree, 0.25, kDegree, 0.25 * kDegree, 486, 487, 484, 485},
    // Pan: half a pixel; move left/right, up/down.
    {821, 0.5, 1.0, 0.5, 0.5, 1.0, 0.5, 492, 493, 496, 497},
    // Dolly: a tenth of a degree turn across, two units forward or back
    // down.
    {822, 0.1, kDegree, 0.1 * kDegree, 2.0, 1.0, 2.0, 495, 494, 491, 490},
    // Tilt: a tenth of a degree each way.
    {20185, 0.1, kDegree, 0.1 * kDegree, 0.1, kDegree, 0.1 * kDegree, 495, 494, 489, 488},
};

const NavigationStep* navigationStep(int32_t mode)
{
    for (const NavigationStep& step : kNavigationSteps) {
        if (step.mode == mode) {
            return &step;
        }
    }
    return nullptr;
}

} // namespace

Base3DWindow::Base3DWindow(basePlan* plan, std::shared_ptr<Document> document)
    : CadWindow(plan, std::move(document), nullptr, 0)
{
}

Base3DWindow::Base3DWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform,
                           uint16_t style)
    : CadWindow(plan, std::move(document), transform, style)
{
}

Base3DWindow::~Base3DWindow() = default;

void Base3DWindow::onCreate()
{
    TovelView* view = getViewPtr();
    if (view == nullptr || view->getViewScene() == nullptr) {
        CadWindow::onCreate();
        return;
    }
    // A scene has no page and no plan extents to fit: the window only
    // becomes a 3D view with its icon and title.
    basePlanWindow::onCreate();
    view->setViewType(3);
    setNativeIcon("IDI_TOVELX5", false);
    view->updateWindowTitle();
}

bool Base3DWindow::usesDrawCache() const
{
    return !mDragActive && !mSpinning && CadWindow::usesDrawCache();
}

void Base3DWindow::onSize(int32_t width, int32_t height)
{
    if (width < 2 || height < 2) {
        return;
    }
    TovelView* view = getViewPtr();
    if (isLive() && view != nullptr && view->getBasePlanPtr() != nullptr) {
        view->getDevTrans3().setDeviceSize(width, height);
        invalidate();
    }
    CadWindow::onSize(width, height);
}

bool Base3DWindow::isNavigationMode(int32_t mode)
{
    return mode == kOrbitMode || mode == kPanMode || mode == kDollyMode || mode == kTiltMode;
}

bool Base3DWindow::moveCamera(int32_t, double)
{
    // The scene's camera applies camera commands; a view without a camera
    // that does does not move.
    return false;
}

void Base3DWindow::hideOverlay()
{
    if (EditingOverlayWindow* overlay = getPlanWindowOverlay()) {
        overlay->Show(false);
    }
}

void Base3DWindow::showOverlay()
{
    if (EditingOverlayWindow* overlay = getPlanWindowOverlay()) {
        overlay->reposition(false);
        overlay->Show(true);
    }
}

void Base3DWindow::startSpin()
{
    mSpinning = true;
    hideOverlay();
    if (!mDragActive) {
        beginInteraction();
    }
}

void Base3DWindow::stopSpin()
{
    mSpinAmount = 0.0;
    mSpinCommand = 0;
    mHasLastMove = false;
    if (mSpinning) {
        mSpinning = false;
        if (!mDragActive) {
            showOverlay();
        }
    }
}

void Base3DWindow::onStartCameraSpin()
{
    mSpinAmount = kLargestStep;
    mSpinCommand = mSpinCommand == kSpinLeft ? kSpinRight : kSpinLeft;
    resetEdit();
    startSpin();
    windowProc(wm::kCommand, static_cast<uint32_t>(mSpinCommand), 0);
}

bool Base3DWindow::isCancelRequested()
{
    peekMessage poll(kCancelPolls);
    poll.addIgnoreScreenSaver();
    poll.addUserEscape();
    poll.addKeyDown('S');
    if (!poll.poll()) {
        return false;
    }
    if (mSpinning) {
        // Escape during a spin ends the spin, not the operation.
        stopSpin();
        return false;
    }
    return true;
}

bool Base3DWindow::onLeftButtonDown(const mouseEvent& event)
{
    EditInfo* info = getEditInfo();
    if (info == nullptr || info->getActiveEdit() != nullptr || !isNavigationMode(info->getMode())) {
        return CadWindow::onLeftButtonDown(event);
    }
    if (wxWindow* canvas = getCanvas(); canvas != nullptr && !canvas->HasCapture()) {
        canvas->CaptureMouse();
    }
    mDragActive = true;
    hideOverlay();
    if (!mSpinning) {
        beginInteraction();
    }
    mDragStartX = event.x;
    mDragStartY = event.y;
    mDragDx = 0.0;
    mDragDy = 0.0;
    stopSpin();
    mHasLastMove = true;
    mLastMoveTime = host::getTickCount();
    return true;
}

bool Base3DWindow::onMouseMove(const mouseEvent& event)
{
    EditInfo* info = getEditInfo();
    if (!mDragActive || info == nullptr || info->getActiveEdit() != nullptr) {
        return CadWindow::onMouseMove(event);
    }
    if (mSpinning) {
        return true;
    }
    mDragDx = event.x - mDragStartX;
    mDragDy = event.y - mDragStartY;
    mHasLastMove = true;
    mLastMoveTime = host::getTickCount();
    const NavigationStep* step = navigationStep(info->getMode());
    if (step == nullptr) {
        return true;
    }
    // Small movements add up until one direction passes its threshold.
    const double across = std::fabs(mDragDx * step->perPixelX) * step->unitX;
    const double down = std::fabs(mDragDy * step->perPixelY) * step->unitY;
    if (across <= step->thresholdX && down <= step->thresholdY) {
        return true;
    }
    mDragStartX = event.x;
    mDragStartY = event.y;
    moveCamera(mDragDx > 0.0 ? step->positiveX : step->negativeX, across);
    moveCamera(mDragDy > 0.0 ? step->positiveY : step->negativeY, down);
    return true;
}

bool Base3DWindow::onLeftButtonUp(const mouseEvent& event)
{
    EditInfo* info = getEditInfo();
    const int32_t mode = info != nullptr ? info->getMode() : 0;
    if (!mDragActive || !isNavigationMode(mode)) {
        return CadWindow::onLeftButtonUp(event);
    }
    // A quick release after a wide enough move flings the camera round.
    const double degrees = std::fabs(mDragDx * kOrbitDegreesPerPixel);
    if (mode == kOrbitMode && degrees > kFlingDegrees && mHasLastMove &&
        host::ticksSince(mLastMoveTime) < kFlingTicks) {
        mSpinCommand = mDragDx > 0.0 ? kSpinRight : kSpinLeft;
        mSpinAmount = -std::fabs(mDragDx * kOrbitDegreesPerPixel * kDegree);
        startSpin();
    }
    mHasLastMove = false;
    mDragActive = false;
    if (!mSpinning) {
        showOverlay();
    }
    if (wxWindow* canvas = getCanvas(); canvas != nullptr && canvas->HasCapture()) {
        canvas->ReleaseMouse();
    }
    return true;
}

bool Base3DWindow::onMouseWheel(uint16_t keyFlags, int16_t delta, int32_t screenX, int32_t screenY)
{
    stopSpin();
    const bool handled = CadWindow::onMouseWheel(keyFlags, delta, screenX, screenY);
    afterCameraChange();
    return handled;
}

int32_t Base3DWindow::onKeyDown(uint32_t virtualKey, uint32_t keyData)
{
    stopSpin();
    return CadWindow::onKeyDown(virtualKey, keyData);
}

void Base3DWindow::onAfterPaint()
{
    CadWindow::onAfterPaint();
    // One spin step per completed paint: the spin never outruns drawing.
    if (mSpinning) {
        moveCamera(mSpinCommand, mSpinAmount);
    }
}

void Base3DWindow::onTimer(uint32_t) {}

void Base3DWindow::onActivate(bool active)
{
    if (!active) {
        stopSpin();
    }
    CadWindow::onActivate(active);
}

int32_t Base3DWindow::onCommand(int16_t id, uint32_t wParam, int32_t lParam)
{
    if (id != kSpinLeft && id != kSpinRight && id != kStartCameraSpin) {
        stopSpin();
    }
    return CadWindow::onCommand(id, wParam, lParam);
}

void Base3DWindow::collectCommandTables(std::vector<const CommandTable*>& tables) const
{
    static const CommandTable table = [] {
        CommandTable t;
        // The camera commands: tilt, turn, move, orbit, field of view, the
        // moves without a redraw and the spin steps, each by the camera's
        // own step.
        const auto cameraCommand = [](mdiWindow& w, int32_t id) {
            auto& window = static_cast<Base3DWindow&>(w);
            if (window.moveCamera(id, kLargestStep)) {
                window.afterCameraChange();
            }
        };
        for (const int32_t id : {488, 489, 494, 495, 492, 493, 490, 491, 496, 497, 472, 473, 486, 487, 484, 485,
                                 383, 384, kSpinLeft, kSpinRight}) {
            t[id] = cameraCommand;
        }
        for (int32_t id = 23465; id <= 23472; ++id) {
            t[id] = cameraCommand;
        }
        t[kStartCameraSpin] = [](mdiWindow& w, int32_t) { static_cast<Base3DWindow&>(w).onStartCameraSpin(); };
        // The arrow keys' camera movement: orbit, tilt, dolly or pan.
        for (const int32_t id : {20187, 20188, 20189, 20190}) {
            t[id] = [](mdiWindow& w, int32_t command) {
                const int32_t arrowMode = command == 20187 ? 0 : command == 20188 ? 2 : command == 20189 ? 7 : 4;
                getPrefMgr().setInt(kCameraArrowModePref, arrowMode);
                if (gFrameWindow != nullptr) {
                    w.updateMenus(gFrameWindow->GetMenuBar());
                }
            };
        }
        // The mouse navigation modes start afresh.
        for (const int32_t id : {kOrbitMode, kPanMode, kDollyMode, kTiltMode, 824}) {
            t[id] = [](mdiWindow& w, int32_t mode) {
                auto& window = static_cast<Base3DWindow&>(w);
                window.resetEdit();
                window.setEditMode(mode, true);
            };
        }
        return t;
    }();
    tables.push_back(&table);
    CadWindow::collectCommandTables(tables);
}

Base3DWindow* createBase3DWindow(basePlan* plan, const std::shared_ptr<Document>& document)
{
    if (document == nullptr) {
        return nullptr;
    }
    auto* window = new Base3DWindow(plan, document);
    if (!window->isLive() || !window->create(kPlanWindowKind, std::string())) {
        if (window->getNativeFrame() == nullptr) {
            delete window;
        }
        return nullptr;
    }
    return window;
}
