// A camera's views and view documents: the view that shows it, the view
// document that keeps its view, the names it is shown by, its layer, and how
// it joins, leaves and is deleted from its plans.
#include <algorithm>
#include <set>
#include <vector>

#include "shell/WindowShell.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/devTrans3.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/cameraLinks.h"
#include "view3d/viewScene.h"

namespace {

constexpr long long kNoShowingViewTrace = 314009890;
constexpr long long kNoDeviceTransformTrace = 314009891;
constexpr int32_t kCameraLayerId = -22;

// The cadPlan of the plan and of its document whose camera is the camera.
cadPlan* findViewDocumentShowing(const camera& shown, const plan* floor)
{
    std::vector<const CadPlanOwner::CadPlanList*> lists;
    if (floor != nullptr) {
        lists.push_back(&floor->getFloorCadPlans());
        if (const Document* document = floor->getDocument()) {
            lists.push_back(&document->getCadPlans());
        }
    }
    for (const CadPlanOwner::CadPlanList* list : lists) {
        for (const auto& held : *list) {
            if (held && held->getCameraObject() == &shown) {
                return held.get();
            }
        }
    }
    return nullptr;
}

} // namespace

void aimViewFromCamera(devTrans3& transform, const camera& from)
{
    CameraPlacement placement;
    placement.viewSegment = segment3(from.getEyeLocation(), from.getViewRay());
    placement.perspective = true;
    placement.fieldOfView = from.getFieldOfView();
    placement.nearDist = from.getNearDistance();
    placement.headingDegrees = from.getDirection().getAngleDegrees();
    placement.pitchRadians = from.getTilt();
    transform.placeFromCamera(placement);
}

bool camera::isMetWithList(const basePlan& list) const
{
    if (mOwnerPlan != &list && hasViewDocument()) {
        return false;
    }
    return mCadPlan == nullptr || mCadPlan->getLinkedView() == nullptr;
}

void camera::setOwnerPlan(basePlan* sheet)
{
    mOwnerPlan = sheet;
    mRegistered = sheet != nullptr;
    if (sheet != nullptr && sheet->getDocument() != nullptr) {
        mDocument = sheet->getDocument();
    }
}

TovelView* camera::findView() const
{
    if (mViewSlot < 0 || mViewSlot >= kMaxViews) {
        return nullptr;
    }
    TovelView* own = ::getViewSlot(mViewSlot);
    if (own != nullptr && own->isLive()) {
        return own;
    }
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = ::getViewSlot(slot);
        if (view != nullptr && view->isLive() && view->is3DView() && view->getViewScene() != nullptr &&
            view->getViewScene()->getCamera() == this) {
            return view;
        }
    }
    reportInternalError(__FILE_NAME__, __LINE__, kNoShowingViewTrace);
    return nullptr;
}

bool camera::openView()
{
    if (TovelView* shown = findCameraView(*this)) {
        activateWindowOfView(*shown);
        return true;
    }
    basePlan* owner = mOwnerPlan != nullptr ? mOwnerPlan : mJoinedPlan;
    if (owner == nullptr) {
        return false;
    }
    constexpr int kFloorPlanView = 1;
    TovelView* from = nullptr;
    for (int slot = 0; slot < kMaxViews && from == nullptr; ++slot) {
        TovelView* view = ::getViewSlot(slot);
        if (view != nullptr && view->isLive() && view->getViewType() == kFloorPlanView &&
            view->getDocument() == owner->getDocument()) {
            from = view;
        }
    }
    return owner->reopenCameraView(from, this) != nullptr;
}

bool camera::isShownInView(bool shown) const
{
    const TovelView* view = findView();
    const bool withScene = view != nullptr && view->getViewScene() != nullptr;
    return shown ? withScene : !withScene;
}

cadPlan* camera::findViewDocument() const
{
    if (mCadPlan != nullptr) {
        return mCadPlan;
    }
    if (const TovelView* view = findView()) {
        if (const viewScene* scene = view->getViewScene(); scene != nullptr && scene->getCadPlan() != nullptr) {
            return scene->getCadPlan();
        }
    }
    return findViewDocumentShowing(*this, dynamic_cast<const plan*>(mJoinedPlan));
}

void camera::attachToViewDocument(cadPlan& document)
{
    mCadPlan = &document;
    mJoinedPlan = document.getPlanPtr();
    if (document.getDocument() != nullptr) {
        mDocument = document.getDocument();
        mRegistered = true;
    }
    document.setEyePoint(Location3(mPosition, mEyeElevation));
    // The view document keeps the vector from the focal point back to the eye.
    document.setViewDirection(Location3(-mDirection.dx * mDirection.length, -mDirection.dy * mDirection.length, 0.0));
}

void camera::updateViews()
{
    if (cadPlan* document = findViewDocument()) {
        cadPlan::CameraSettings settings = document->getCameraSettings();
        settings.sectionFlag = mHasBackClip ? 1 : 0;
        settings.value = getFarDistance();
        document->setCameraSettings(settings);
    }
    mRefreshFlags = kRefreshView | kRefreshScene;
    TovelView* view = findView();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene != nullptr) {
        cadPlan* sceneDocument = scene->getCadPlan();
        devTrans3 aimed;
        if (sceneDocument != nullptr) {
            aimed = sceneDocument->getSceneTransform();
        } else if (view != nullptr) {
            aimed = view->getDevTrans3();
        } else {
            reportInternalError(__FILE_NAME__, __LINE__, kNoDeviceTransformTrace);
        }
        // An elevation's plot lines are drawn again unless its view document
        // keeps a drawing of its own.
        if (scene->isElevationView() && !(sceneDocument != nullptr && sceneDocument->hasContent())) {
            scene->addSceneFlags(viewScene::kScenePlotLinesStale);
        }
        aimViewFromCamera(aimed, *this);
        scene->takeCameraPosition(aimed);
    }
    if (mCadPlan != nullptr) {
        mCadPlan->setEyePoint(Location3(mPosition, mEyeElevation));
    }
}

void camera::setTechnique(int32_t technique)
{
    mTechnique = technique;
    if (cadPlan* document = findViewDocument()) {
        cadPlan::CameraSettings settings = document->getCameraSettings();
        settings.mode = technique;
        document->setCameraSettings(settings);
    }
}

int32_t camera::update(int32_t flags)
{
    (void)flags;
    updateViews();
    return 0;
}

std::string camera::getNameRef() const
{
    if (const cadPlan* document = findViewDocument()) {
        return document->getTypeName();
    }
    return mName;
}

std::string camera::getTypeName() const
{
    return getNameRef();
}

void camera::setName(const std::string& name)
{
    if (cadPlan* document = findViewDocument()) {
        document->setName(name);
    } else {
        mName = name;
    }
    if (TovelView* view = findView()) {
        view->updateWindowTitle();
    }
}

std::string camera::getDisplayName() const
{
    std::string name = getNameRef();
    if (name.empty()) {
        // The window number counts the earlier windows of the same title.
        const TovelView* view = findCameraView(*this);
        const int32_t sequence = view != nullptr ? view->getWindowNumber() : 0;
        if (sequence > 0) {
            name = std::to_string(sequence + 1);
        }
    }
    return name;
}

void camera::joinPlan(basePlan* sheet)
{
    auto* floor = dynamic_cast<plan*>(sheet);
    mJoinedPlan = floor;
    // Only a camera that outlives its view joins the list: the camera of an
    // open view is deleted with it unless it is saved first.
    if (floor != nullptr && isSavedCamera()) {
        addToPlan(*floor, false);
    }
}

void camera::rejoinReadFloor(basePlan* floor)
{
    mWalkStair = nullptr;
    mJoinedPlan = floor;
}

void camera::moveToPlan(basePlan* sheet, basePlan* sourcePlan)
{
    (void)sourcePlan;
    mWalkStair = nullptr;
    mCadPlan = nullptr;
    if (auto* floor = dynamic_cast<plan*>(sheet)) {
        mJoinedPlan = floor;
        addToPlan(*floor, false);
    }
}

void camera::deleteFromPlan()
{
    auto* owner = dynamic_cast<plan*>(mOwnerPlan);
    if (mRegistered && owner != nullptr) {
        invalidateInPlan(true);
    }
    if (owner != nullptr) {
        std::vector<camera*>& cameras = owner->getCameras();
        cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    }
    setOwnerPlan(nullptr);
    mNumber = 0;
    TovelView* view = findView();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (cadPlan* document = findViewDocument()) {
        document->setSaved(0);
        document->setCameraObject(nullptr);
        if (scene != nullptr && scene->getCadPlan() == document) {
            scene->setCadPlan(nullptr);
        }
        document->setLinkedView(nullptr);
        if (mCadPlan == document) {
            mCadPlan = nullptr;
        }
        document->detachFromOwner();
    }
    if (scene != nullptr) {
        mViewSlot = -1;
        // The scene lets go of the camera it owns: it is deleted here.
        if (scene->getCamera() == this) {
            if (scene->ownsCamera()) {
                (void)scene->releaseOwnedCamera();
            }
            scene->setCamera(nullptr);
        }
        for (int slot = 0; slot < kMaxViews; ++slot) {
            TovelView* showing = ::getViewSlot(slot);
            if (showing != nullptr && showing->getViewScene() == scene && showing->getMdiWindow() != nullptr) {
                closeWindowOfView(*showing);
            }
        }
    }
    lobject::deleteFromPlan();
}

// The layer is asked at every drawing: the showing view is looked up
// without reporting a view that has gone.
void camera::getLayerId(LayerID& id) const
{
    if (findCameraView(*this) != nullptr) {
        lobject::getLayerId(id);
    } else {
        id = kCameraLayerId;
    }
}

void camera::addToLayerList(std::set<LayerID>& layers) const
{
    if (findCameraView(*this) == nullptr) {
        layers.insert(kCameraLayerId);
    }
}

void camera::saveView(camera* sceneCamera, viewScene* scene)
{
    if (sceneCamera == nullptr || scene == nullptr) {
        return;
    }
    camera& saved = *sceneCamera;
    const devTrans3* current = scene->getCameraPosition();
    saved.saveView(current != nullptr ? *current : devTrans3());
    if (cadPlan* document = saved.findViewDocument(); document != nullptr && document->getCameraObject() != &saved) {
        saved.attachToViewDocument(*document);
    }
    const CameraPlanAndScene listed = findCameraPlanAndScene(saved, scene->getDocument());
    plan* target = nullptr;
    if (listed.floor != nullptr && !scene->isElevationView()) {
        target = listed.floor;
    } else if (saved.isPerspective()) {
        target = scene->getFloorPlan() != nullptr ? scene->getFloorPlan() : dynamic_cast<plan*>(saved.mJoinedPlan);
        if (target != nullptr) {
            saved.addToPlan(*target, true);
        }
    } else if (scene->isElevationView()) {
        if (TovelView* view = saved.findView()) {
            scene->takeCameraPosition(view->getDevTrans3());
        }
    }
    if (target == nullptr) {
        return;
    }
    // The floor's camera list keeps the camera from now on: the scene that
    // owned it lets it go.
    if (scene->ownsCamera() && scene->getCamera() == &saved) {
        (void)scene->releaseOwnedCamera();
    }
    saved.attachToPlan(target);
    saved.setOwnerPlan(target);
}

void cameraSceneClosed(camera*& shown, const viewScene& scene)
{
    if (shown == nullptr) {
        return;
    }
    const int32_t slot = shown->getViewSlot();
    const TovelView* view = slot >= 0 && slot < kMaxViews ? ::getViewSlot(slot) : nullptr;
    if (view == nullptr || view->getViewScene() != &scene) {
        return;
    }
    if (shown->getRefreshPlanOnClose()) {
        shown->invalidateInPlan(false);
    }
    shown->setViewSlot(-1);
    shown = nullptr;
}
