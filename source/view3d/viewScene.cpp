/*
 * Ties a 3D scene to the floor plans, models, camera and CAD plan it works with, most of which it
 * points to without owning. Floor models are made on demand and shared through the floor plan,
 * while the scene records which models it uses and in which it holds a view slot. A refresh
 * discards collected faces and view copies but keeps the models. Destruction runs the links
 * backwards, so models and the mirroring CAD plan stop referring to the scene before its members
 * go.
 */
#include "view3d/viewScene.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/segment3.h"
#include "shell/WindowShell.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"

void viewScene::collectFloors()
{
    // Emptied first, so a missing document leaves no floors from an earlier call. With three
    // floors where floor 1 has no plan, a whole-building scene gathers 0 and 2.
    mCollectedFloors.clear();
    if (mDocument == nullptr) {
        return;
    }
    if (showsWholeBuilding()) {
        for (int32_t floor = 0; floor < mDocument->getFloorCount(); ++floor) {
            if (mDocument->getFloorPlan(floor) != nullptr) {
                mCollectedFloors.push_back(static_cast<int16_t>(floor));
            }
        }
    } else if (mDocument->getFloorPlan(mFloorNumber) != nullptr) {
        mCollectedFloors.push_back(mFloorNumber);
    }
}

void viewScene::followFloor()
{
    // Elevations and sections keep their camera plan when the floor changes, and no rebuild is
    // counted for them.
    if (mViewType == 4 || mViewType == 5 || mViewType == 6 || mCamera == nullptr) {
        return;
    }
    if (mDocument != nullptr) {
        mCameraPlan = mDocument->getFloorPlan(mFloorNumber);
    }
    rebuild();
}

// --- The camera's view -------------------------------------------------------------

bool viewScene::hasPerspectiveCamera() const
{
    return mCamera != nullptr && mCamera->isPerspective();
}

void viewScene::storeCameraView(const devTrans3& view)
{
    takeCameraPosition(view);
    if (mCamera != nullptr) {
        mCamera->setFromViewRay(view.getViewOffset(), view.getEyePoint());
    }
}

bool viewScene::restoreView(devTrans3& view) const
{
    if (mRememberedView == nullptr) {
        return false;
    }
    view = *mRememberedView;
    return true;
}

bool viewScene::getExtents(BoundingBox& box) const
{
    getSceneBounds(box);
    return box.isValid();
}

bool viewScene::buildShownModels() const
{
    bool built = false;
    for (const int32_t floor : shownFloors()) {
        // This overload only looks a model up, so a floor without one is passed over rather than
        // given a new model.
        if (plan3D* model = getPlan3D(floor); model != nullptr && !model->isBuilt()) {
            model->build(nullptr);
            built = true;
        }
    }
    return built;
}

std::unique_ptr<viewScene> viewScene::createFor(plan& floorPlan, int16_t viewKind)
{
    Document* document = floorPlan.getDocument();
    if (document == nullptr) {
        return nullptr;
    }
    // This constructor registers with no model; the floor's model is first made or fetched when
    // getPlan3D() is called.
    auto scene = std::make_unique<viewScene>(document, &floorPlan);
    scene->setViewType(viewKind);
    scene->setFloorNumber(floorPlan.getFloorNumber());
    return scene;
}

plan3D* viewScene::getPlan3D()
{
    plan3D* model = nullptr;
    if (mUsesPrivateModel) {
        // A scene with a model of its own never touches the floor's.
        model = mPrivateModel.get();
        if (model == nullptr) {
            return nullptr;
        }
    } else {
        collectFloors();
        if (mFloorPlan == nullptr) {
            return nullptr;
        }
        // One model per floor, shared by every scene that shows the floor.
        if (mFloorPlan->getPlan3D() == nullptr) {
            mFloorPlan->setPlan3D(std::make_shared<plan3D>(mFloorPlan, mFloorPlan->getGenInfo()));
        }
        model = mFloorPlan->getPlan3D();
    }
    // Repeated calls must not list the model twice, since getFloorNumberOf answers from the first
    // matching entry.
    const bool held = std::any_of(mModels.begin(), mModels.end(),
                                  [model](const auto& entry) { return entry.first == model; });
    if (!held) {
        addPlan3D(model, mFloorNumber);
    }
    return model;
}

// --- The scene of a 3D window opened from a sheet -----------------------------------------

void viewScene::refreshScene()
{
    ++mRefreshCount;
    for (plan3D* model : mSlotModels) {
        // A model's record may belong to another scene's slot; that one is left valid so the other
        // scene can still use it.
        if (model->getCollectedSlot() == model->indexOfView(this)) {
            model->invalidateCollectedRect();
        }
    }
    invalidateCollection();
    resetViewCopies();
    if (hasLiveCamera() && mConv3D != nullptr) {
        // The change is made on a copy and handed to setConv3D, so that it goes through the same
        // path as any other change of transform.
        devTrans3 clipped = *mConv3D;
        clipped.setCameraClipped(true);
        setConv3D(clipped);
    }
}

std::shared_ptr<const layerSet> viewScene::getLayerSetRef() const
{
    return mLayerSetRef != nullptr ? mLayerSetRef : getLayerSetConst();
}

void viewScene::dropDrawingData()
{
    // Deletions are given back before the list is emptied; the faces belong to the models, so
    // clearing drops pointers only.
    clearFaceDeletions();
    mFaces.clear();
}

void viewScene::markRenderWindowsForRebuild()
{
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = getViewSlot(slot);
        if (view == nullptr || view->getViewScene() != this) {
            continue;
        }
        windowMarkRenderForRebuild(*view);
    }
}

void viewScene::noteSlotModel(plan3D* model)
{
    if (model != nullptr && std::find(mSlotModels.begin(), mSlotModels.end(), model) == mSlotModels.end()) {
        mSlotModels.push_back(model);
    }
}

void viewScene::forgetSlotModel(const plan3D* model)
{
    // The entry stays while the model still has a slot for this scene: index 3 keeps it, -1
    // removes it.
    if (model != nullptr && model->indexOfView(this) >= 0) {
        return;
    }
    std::erase(mSlotModels, model);
}

viewScene::~viewScene()
{
    // The faces deleted from this view are given back to the models.
    if (mFaceDeletions != nullptr) {
        clearFaceDeletions();
    }
    deleteScratchFaces();
    for (Face* copy : std::exchange(mViewCopies, {})) {
        delete copy;
    }
    // The models keep no slot for a scene that is gone.
    for (plan3D* model : std::exchange(mSlotModels, {})) {
        model->forgetView(this);
    }
    if (mOwnedCamera != nullptr && mCamera == mOwnedCamera.get()) {
        mCamera = nullptr;
    }
    // The CAD plan that mirrors the scene's view lets go of it: a saved one
    // keeps the scene's display options and builds its camera, an unsaved
    // one goes.
    if (cadPlan* mirror = std::exchange(mCadPlan, nullptr); mirror != nullptr && mirror->getLinkedView() != nullptr) {
        // Read before viewClosed, because an unsaved plan may no longer exist afterwards and must
        // not be touched.
        const bool saved = mirror->isSaved();
        mirror->viewClosed();
        if (saved) {
            mirror->setDisplayOptions(mDisplayOptions);
        }
    }
}

void viewScene::CameraDeleter::operator()(camera* owned) const
{
    delete owned;
}

void viewScene::adoptCamera(std::unique_ptr<camera> own)
{
    // The two pointers have different deleters, hence release and reset; a camera adopted earlier
    // is deleted here.
    mOwnedCamera.reset(own.release());
    mCamera = mOwnedCamera.get();
}

camera* viewScene::releaseOwnedCamera()
{
    // mCamera still points to the released camera, so the new owner must keep it alive while the
    // scene uses it.
    return mOwnedCamera.release();
}
