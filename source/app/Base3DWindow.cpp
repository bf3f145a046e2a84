#include "app/Base3DWindow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <iterator>
#include <limits>

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "app/EditingOverlayWindow.h"
#include "shell/StatusText.h"
#include "app/capturedImage.h"
#include "app/frameWindow.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "edit/EditInfo.h"
#include "edit/PainterSettings.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/MessagePollers.h"
#include "foundation/devTrans3.h"
#include "foundation/segment3.h"
#include "model/FindInfo.h"
#include "model/lobject.h"
#include "shape/Surface.h"
#include "host/DrawDevice.h"
#include "host/KeyState.h"
#include "images/Backdrop.h"
#include "images/PlanPrint.h"
#include "images/WindowImagePrint.h"
#include "images/ui/pictureImage.h"
#include "platform/BackdropSettings.h"
#include "host/TickCount.h"
#include "materials/ui/materialEditDialog.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/ui/AviMovie.h"
#include "view3d/RenderingTechniqueCommand.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

constexpr const char* kSource = "Base3DWindow";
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
// "OpenGL Vector View", and zooming by the field of view in perspective
// views.
constexpr int kOpenGLVectorViewPref = 210;
constexpr int kZoomByFieldOfViewPref = 211;
// The toolbar set whose walk-through items may record.

// The camera commands of the arrow keys (up, down, left, right) for each
// arrow movement.
constexpr int32_t kArrowCommands[][4] = {
    {484, 485, 486, 487}, // orbit
    {485, 484, 487, 486},
    {488, 489, 494, 495}, // tilt
    {489, 488, 495, 494},
    {496, 497, 492, 493}, // pan
    {497, 496, 493, 492},
    {490, 491, 492, 493},
    {490, 491, 494, 495}, // dolly
};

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
    : CadWindow(plan, std::move(document), nullptr, 0), mMovie(std::make_unique<AviMovie>())
{
}

Base3DWindow::Base3DWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform,
                           uint16_t style)
    : CadWindow(plan, std::move(document), transform, style), mMovie(std::make_unique<AviMovie>())
{
}

Base3DWindow::~Base3DWindow()
{
    // A closing window ends its movie with the frames it has; the window
    // activated next sets the commands.
    if (mMovie->isRecording() || mMovie->isFileOpen()) {
        mMovie->close();
        mMovie->reportError();
    }
}

bool Base3DWindow::canClose()
{
    if (!CadWindow::canClose()) {
        return false;
    }
    if (mMovie->isRecording()) {
        mMovie->stop();
    }
    return true;
}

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
        // The scene projects its faces with its own transform and passes it
        // on to the views showing it at each draw: both take the new size.
        if (viewScene* scene = view->getViewScene()) {
            scene->setDeviceSize(width, height);
        }
        view->getDevTrans3().setDeviceSize(width, height);
        if (mContentsFitPending && (width != mContentsFitWidth || height != mContentsFitHeight)) {
            mContentsFitWidth = width;
            mContentsFitHeight = height;
            fitPlanToWindow(true);
            refreshWindow();
        }
        invalidate();
    }
    CadWindow::onSize(width, height);
}

bool Base3DWindow::showsBackdrop() const
{
    // The view-kind flags of the plan settings' backdrop record.
    constexpr int kInElevations = 0;
    constexpr int kInOrthographicOverviews = 1;
    constexpr int kInCameraViews = 2;
    constexpr int kInPerspectiveOverviews = 3;
    const TovelView* view = getViewPtr();
    const Document* document = view != nullptr ? view->getDocument() : nullptr;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (info == nullptr) {
        reportInternalError(kSource, __LINE__, 314007990);
        return false;
    }
    const viewScene* scene = view->getViewScene();
    const camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr;
    if (sceneCamera == nullptr) {
        return false;
    }
    const BackdropSettings& settings = info->get3DDisplay();
    if (!settings.showsTechnique(sceneCamera->getRenderTechnique())) {
        return false;
    }
    const bool perspective = sceneCamera->isPerspective();
    int flag = -1;
    if (scene->isElevationView()) {
        flag = kInElevations;
    } else if (scene->getViewType() == 2 || scene->getViewType() == 3) {
        flag = perspective ? kInPerspectiveOverviews : kInOrthographicOverviews;
    } else if (perspective) {
        flag = kInCameraViews;
    }
    if (flag < 0 || settings.getFlag(flag) == 0) {
        return false;
    }
    const std::string& path = info->getBackdrop().getImagePath();
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::unique_ptr<imageObj> Base3DWindow::captureClient(bool update)
{
    wxWindow* canvas = getCanvas();
    if (update && canvas != nullptr) {
        canvas->Refresh(false);
        canvas->Update();
    }
    const std::unique_ptr<host::Device> device = host::getWindowDevice(getBufferKey());
    if (device == nullptr) {
        return nullptr;
    }
    wxImage image = imageFromPixels(device->target().width, device->target().height, device->target().pixels);
    if (!image.IsOk()) {
        return nullptr;
    }
    return std::make_unique<capturedImage>(std::move(image));
}

bool Base3DWindow::printView()
{
    TovelView* view = getViewPtr();
    if (view == nullptr || view->getBasePlanPtr() == nullptr) {
        return false;
    }
    resetEdit();
    return runPrintJob([this](printPlanDlg& dialog) {
        // What the window shows now, read back from its drawing surface.
        wxImage picture;
        const std::unique_ptr<imageObj> captured = captureClient(true);
        if (const auto* drawn = dynamic_cast<const pictureImage*>(captured.get())) {
            picture = drawn->getImage();
        } else if (const auto* shot = dynamic_cast<const capturedImage*>(captured.get())) {
            picture = shot->getImage();
        }
        return dialog.printPicture(picture);
    });
}

void Base3DWindow::fillWindow()
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    mContentsFitPending = false;
    // The window is fitted to the models' faces, so they are built first.
    if (scene != nullptr) {
        scene->buildShownModels();
    }
    if (scene == nullptr || !scene->hasPerspectiveCamera()) {
        CadWindow::fillWindow();
        refreshWindow();
        return;
    }
    BoundingBox extents;
    if (!scene->getExtents(extents)) {
        return;
    }
    devTrans3 fitted = view->getDevTrans3();
    if (!fitted.fitToExtents(extents)) {
        return;
    }
    // The scene's camera takes the fitted view, so that placing the view
    // from the camera again keeps it.
    view->getDevTrans3() = fitted;
    scene->storeCameraView(fitted);
    refreshCameraView(view, true);
    afterCameraChange();
    refreshWindow();
}

void Base3DWindow::zoomToContents()
{
    TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene != nullptr && !scene->hasPerspectiveCamera()) {
        // A new view is fitted to its models' faces, which the first frame
        // would otherwise build only after the fit.
        scene->buildShownModels();
        mContentsFitPending = true;
        getClientSize(mContentsFitWidth, mContentsFitHeight);
        fitPlanToWindow(false);
        refreshWindow();
    }
}

void Base3DWindow::scrollBy(int32_t dx, int32_t dy)
{
    if (!isLive()) {
        return;
    }
    mContentsFitPending = false;
    if (isRenderedView()) {
        // The pixels of an OpenGL picture are never moved.
        shiftView(dx, dy);
        refreshWindow();
        return;
    }
    CadWindow::scrollBy(dx, dy);
}

bool Base3DWindow::isNavigationMode(int32_t mode)
{
    return mode == kOrbitMode || mode == kPanMode || mode == kDollyMode || mode == kTiltMode;
}

bool Base3DWindow::moveCamera(int32_t command, double amount)
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr;
    if (sceneCamera == nullptr || !sceneCamera->applyCommand(view, command, amount, 1)) {
        return false;
    }
    mContentsFitPending = false;
    // With Shift held the view follows once Shift is let go.
    if (host::isKeyDown(host::Key::Shift)) {
        setShiftPending();
        return false;
    }
    refreshCameraView(view, false);
    return true;
}

int32_t Base3DWindow::getArrowMode() const
{
    TovelView* view = getViewPtr();
    if (view == nullptr || view->getCommandWindowKind3D() != 3) {
        return kNoArrowMovement;
    }
    const viewScene* scene = view->getViewScene();
    if (scene == nullptr || !scene->hasPerspectiveCamera()) {
        return 0;
    }
    return getPrefMgr().getInt(kCameraArrowModePref);
}

void Base3DWindow::onArrowKey(int32_t key)
{
    const int32_t mode = getArrowMode();
    if (mode < 0 || mode >= static_cast<int32_t>(std::size(kArrowCommands))) {
        return;
    }
    windowProc(wm::kCommand, static_cast<uint32_t>(kArrowCommands[mode][key - kArrowUp]), 0);
}

void Base3DWindow::onSaveActiveCamera()
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr;
    if (sceneCamera == nullptr) {
        return;
    }
    sceneCamera->refreshName(scene);
    scene->storeCameraView(view->getDevTrans3());
    camera::saveView(sceneCamera, scene);
    if (Document* document = view->getDocument()) {
        document->countChange();
        takeUndoSnapshot(*document);
    }
}

bool Base3DWindow::viewHasDeviceSize(int32_t width, int32_t height) const
{
    const TovelView* view = getViewPtr();
    return view == nullptr || (view->getDevTrans3().getXDev() == width && view->getDevTrans3().getYDev() == height);
}

void Base3DWindow::prepareForPick()
{
    TovelView* view = getViewPtr();
    if (view == nullptr || view->getViewScene() == nullptr) {
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    getClientSize(width, height);
    if (width >= 2 && height >= 2 && !viewHasDeviceSize(width, height)) {
        onSize(width, height);
    }
}

Face* Base3DWindow::pickObject(const Location2& devicePoint, const std::function<bool(const Face&)>& filter)
{
    prepareForPick();
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    return scene != nullptr ? scene->pickFaceAt(*view, devicePoint, filter) : nullptr;
}

bool Base3DWindow::preparePickQuery(FindInfo& query, const Location2& devicePoint)
{
    const bool prepared = CadWindow::preparePickQuery(query, devicePoint);
    mPreparedPick = prepared ? std::optional<std::pair<Location2, Location2>>({query.mPoint, devicePoint}) : std::nullopt;
    return prepared;
}

std::optional<Location2> Base3DWindow::devicePointOfQuery(const FindInfo& info)
{
    if (mPreparedPick && mPreparedPick->first.x == info.mPoint.x && mPreparedPick->first.y == info.mPoint.y) {
        return mPreparedPick->second;
    }
    // An edit made the query's point from the pointer through its surface.
    if (const EditInfo* edits = getEditInfo(); edits != nullptr && edits->getActiveEdit() != nullptr) {
        return edits->getActiveEdit()->toDevicePoint(info.mPoint);
    }
    TovelView* view = getViewPtr();
    const std::shared_ptr<const Surface> surface = view != nullptr ? view->getDefaultSurface() : nullptr;
    if (surface == nullptr) {
        return std::nullopt;
    }
    double depth = 0.0;
    return view->getDevTrans3().planToDevice(surface->getPoint(info.mPoint), depth);
}

void Base3DWindow::hitTest(FindInfo& info)
{
    if (const std::optional<Location2> device = devicePointOfQuery(info)) {
        const Face* face = pickObject(Location2(std::round(device->x), std::round(device->y)));
        lobject* owner = face != nullptr ? face->getOwnerObject() : nullptr;
        if (owner != nullptr && (!info.mFilter || info.mFilter(owner)) &&
            (info.mExclude == nullptr ||
             std::find(info.mExclude->begin(), info.mExclude->end(), owner) == info.mExclude->end())) {
            FindInfoResult hit(owner);
            hit.mDistance = 0.0;
            // The face picked says which surface of its object an edit
            // works on (a side of a wall, an upright face of a slab); an
            // object that names none keeps the query's.
            std::shared_ptr<FindInfoData> surface;
            owner->getFaceEditSurface(surface, *getViewPtr(), *face);
            hit.mData = surface != nullptr ? surface : info.mData;
            info.mResults->insert(info.mResults->begin(), hit);
            return;
        }
    }
    CadWindow::hitTest(info);
}

bool Base3DWindow::pointOnFace(const Location2& devicePoint, const Face& face, Location3& point)
{
    TovelView* view = getViewPtr();
    if (view == nullptr) {
        return false;
    }
    const segment3 ray = view->getDevTrans3().getViewRay(Location3(devicePoint, 0.0));
    return faceIntersectRay(face, ray, point);
}

bool Base3DWindow::pointCameraAt(const Location2& devicePoint)
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr;
    const Face* face = pickObject(devicePoint);
    Location3 hit;
    if (sceneCamera == nullptr || face == nullptr || !pointOnFace(devicePoint, *face, hit)) {
        return false;
    }
    sceneCamera->setRefreshFlags(camera::kRefreshView | camera::kRefreshScene);
    const Location2 eye = sceneCamera->getPosition();
    const Vector2 toHit(hit.x - eye.x, hit.y - eye.y);
    // The focal point comes to lie over the point.
    if (toHit.length > 0.0) {
        sceneCamera->setDirection(toHit);
    }
    refreshCameraView(view, false);
    return true;
}

bool Base3DWindow::editMaterialAt(const Location2& devicePoint)
{
    // Faces of these kinds carry no material of their own.
    constexpr int16_t kNoMaterialKinds[] = {90, 113};
    constexpr int16_t kNoMaterial = static_cast<int16_t>(0x8000);
    const Face* face = pickObject(devicePoint, [&](const Face& candidate) {
        return std::find(std::begin(kNoMaterialKinds), std::end(kNoMaterialKinds), candidate.mKind) ==
               std::end(kNoMaterialKinds);
    });
    if (face == nullptr) {
        return false;
    }
    if (face->mMaterialIndex == kNoMaterial) {
        reportInternalError(kSource, __LINE__, 314007742);
        return false;
    }
    TovelView* view = getViewPtr();
    if (!materialEditDialog::editPlanMaterial(view, gFrameWindow, face->mMaterialIndex)) {
        return false;
    }
    if (Document* document = view->getDocument()) {
        document->countChange();
        takeUndoSnapshot(*document);
    }
    return true;
}

void Base3DWindow::refreshScene()
{
    markCacheStale();
    invalidate();
    refreshFeedback();
}

void Base3DWindow::installAccelerators()
{
    TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    const std::string name = scene != nullptr && scene->isElevationView() ? "Elevation" : "3D Views";
    if (const auto& install = getChildFrameServices().installAccelerators) {
        install(name);
    }
}

void Base3DWindow::onBeforePaint()
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene != nullptr && scene->getCamera() != nullptr) {
        scene->getCamera()->refreshName(scene);
        // A camera moved with Shift held is followed once Shift is let go.
        if (!isShiftPending()) {
            refreshCameraView(view, false);
        }
    }
    CadWindow::onBeforePaint();
    // The view draws the defaults as they now stand: what a change of the
    // defaults left to do is done first, unless an object is being moved.
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document != nullptr && (mEditInfo == nullptr || mEditInfo->getMoveEdit() == nullptr)) {
        document->applyDefaults(view);
    }
}

bool Base3DWindow::updateMenus(wxMenuBar* menuBar)
{
    CadWindow::updateMenus(menuBar);
    if (menuBar == nullptr) {
        return false;
    }
    const auto enable = [menuBar](int32_t id, bool on) {
        if (menuBar->FindItem(id) != nullptr) {
            menuBar->Enable(id, on);
        }
    };
    const auto check = [menuBar](int32_t id, bool on) {
        if (wxMenuItem* item = menuBar->FindItem(id); item != nullptr && item->IsCheckable()) {
            item->Check(on);
        }
    };
    TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    const bool perspective = scene != nullptr && scene->hasPerspectiveCamera();
    for (const int32_t id : {821, 822, 20185, 824, 20190, 20188, 20189, 864, 490, 491, 492, 493, 496, 497, 863, 488,
                             489, 494, 495}) {
        enable(id, perspective);
    }
    const int32_t arrowMode = getPrefMgr().getInt(kCameraArrowModePref);
    check(20187, arrowMode == 0);
    check(20190, arrowMode == 4);
    check(20188, arrowMode == 2);
    check(20189, arrowMode == 7);
    const bool zoomsByFieldOfView = perspective && getPrefMgr().getFlag(kZoomByFieldOfViewPref);
    for (const int32_t id : {401, 590, 403, 402, 20136, 404}) {
        enable(id, !zoomsByFieldOfView);
    }
    const bool elevation = scene != nullptr && scene->isElevationView();
    enable(20065, getPrefMgr().getFlag(kOpenGLVectorViewPref) ? !elevation : !elevation && isRenderedView());
    for (const int32_t id : {440, 23459, 311, 308, 320, 313}) {
        enable(id, isRenderedView());
    }
    enable(107, isVectorView());
    // Objects selected in a camera view are deleted as in every other 3D
    // view; the window-kind table leaves Delete out of camera views.
    enable(kCommandDelete, true);
    refreshPainterMenuChecks(*menuBar);
    // A walk-through is recorded from camera views and overviews.
    const bool walkthroughKind = view != nullptr && view->getCommandWindowKind3D() == AviMovie::kWalkthroughWindowKind;
    const bool recording = mMovie->isRecording();
    enable(AviMovie::kStopRecording, walkthroughKind && recording);
    enable(AviMovie::kRecordWalkthrough, walkthroughKind && !recording);
    RenderingTechniqueCommand::updateCommandStates(*this, *menuBar);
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

const edit* Base3DWindow::activeEdit()
{
    EditInfo* info = getEditInfo();
    return info != nullptr ? info->getActiveEdit() : nullptr;
}

bool Base3DWindow::hasUnlockedEdit()
{
    const edit* active = activeEdit();
    return active != nullptr && !active->isSubBehaviorLocked();
}

bool Base3DWindow::editForbidsViewChange()
{
    return hasUnlockedEdit() && !activeEdit()->allowsViewChange();
}

void Base3DWindow::startSpin()
{
    // The camera stays put while an edit that keeps the view runs.
    if (editForbidsViewChange()) {
        return;
    }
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
            endInteraction();
        }
    }
}

void Base3DWindow::onStartCameraSpin()
{
    mSpinAmount = kLargestStep;
    mSpinCommand = mSpinCommand == kSpinLeft ? kSpinRight : kSpinLeft;
    // A locked edit stays through the spin.
    if (const edit* active = activeEdit(); active == nullptr || !active->isSubBehaviorLocked()) {
        resetEdit();
    }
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
    if (info == nullptr || hasUnlockedEdit() || !isNavigationMode(info->getMode())) {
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
    if (!mDragActive || info == nullptr || hasUnlockedEdit()) {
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
        if (mode == kCenterCameraMode && !hasUnlockedEdit()) {
            pointCameraAt(Location2(event.x, event.y));
            return true;
        }
        if (mode == kMaterialEditMode && !hasUnlockedEdit()) {
            editMaterialAt(Location2(event.x, event.y));
            return true;
        }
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
        endInteraction();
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
    if (isInSizeMove()) {
        if (wxWindow* canvas = getCanvas()) {
            const wxSize size = canvas->GetClientSize();
            setMainStatusText(std::to_string(size.GetWidth()) + " x " + std::to_string(size.GetHeight()));
        }
    }
    // One spin step per completed paint: the spin never outruns drawing.
    if (mSpinning) {
        if (editForbidsViewChange()) {
            stopSpin();
        } else {
            moveCamera(mSpinCommand, mSpinAmount);
        }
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
        for (int32_t id = kArrowUp; id <= kArrowRight; ++id) {
            t[id] = [](mdiWindow& w, int32_t key) { static_cast<Base3DWindow&>(w).onArrowKey(key); };
        }
        t[kSaveActiveCamera] = [](mdiWindow& w, int32_t) { static_cast<Base3DWindow&>(w).onSaveActiveCamera(); };
        t[AviMovie::kRecordWalkthrough] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Base3DWindow&>(w);
            if (!window.getMovie().isRecording()) {
                window.getMovie().start(gFrameWindow);
            }
        };
        t[AviMovie::kStopRecording] = [](mdiWindow& w, int32_t) {
            auto& window = static_cast<Base3DWindow&>(w);
            if (window.getMovie().isRecording()) {
                window.getMovie().stop();
            }
        };
        // Edit Active Camera and the material painter's commands run once
        // as edits; the eyedropper and the painter are modes.
        for (const int32_t id : {498, 321, 23441, 23442, 23443, 23444, 23479, 23454}) {
            t[id] = [](mdiWindow& w, int32_t command) { static_cast<Base3DWindow&>(w).onCommandEdit(command); };
        }
        for (const int32_t id : {20041, 23478}) {
            t[id] = [](mdiWindow& w, int32_t mode) { static_cast<Base3DWindow&>(w).onModeCommand(mode); };
        }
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
        for (const int32_t id : {kOrbitMode, kPanMode, kDollyMode, kTiltMode, kCenterCameraMode, kMaterialEditMode}) {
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
