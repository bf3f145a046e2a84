// Rebuilding the 3D models of a document under a progress dialog, and the
// view scene's own requests for it.
#include "view3d/ModelRebuild.h"

#include <memory>
#include <new>
#include <string>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Timers.h"
#include "shell/WindowShell.h"
#include "shell/ProgressShow.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/UpdateSuspension.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kModelOutOfMemory = 272001044;
constexpr int16_t kBuildingModelTitle = 6822;
constexpr int kBuildFloorText = 8016;
constexpr int kBuildTimeText = 7259;

struct RedrawSuspension {
    RedrawSuspension() { suspendRedraws(false); }
    ~RedrawSuspension() { suspendRedraws(true); }
    RedrawSuspension(const RedrawSuspension&) = delete;
    RedrawSuspension& operator=(const RedrawSuspension&) = delete;
};

void buildModel(plan3D& model, Plan3DBuildProgress* progress)
{
    model.build(progress);
}

ModelBuildStep& modelBuildStep()
{
    static ModelBuildStep step = &buildModel;
    return step;
}

// The floor's model, when a view uses it.
plan3D* usedModelOf(const Document& document, int32_t floor)
{
    plan* floorPlan = document.getFloorPlan(floor);
    plan3D* model = floorPlan != nullptr ? floorPlan->getPlan3D() : nullptr;
    return model != nullptr && !model->collectViews().empty() ? model : nullptr;
}

void freeEveryModel(Document& document)
{
    for (int32_t floor = 0; floor < document.getFloorCount(); ++floor) {
        if (plan* floorPlan = document.getFloorPlan(floor); floorPlan != nullptr && floorPlan->getPlan3D() != nullptr) {
            floorPlan->getPlan3D()->freeFaces();
        }
    }
}

} // namespace

ModelBuildStep setModelBuildStep(ModelBuildStep step)
{
    ModelBuildStep previous = modelBuildStep();
    modelBuildStep() = step != nullptr ? step : &buildModel;
    return previous;
}

bool modelsNeedRebuild(Document& document, bool force)
{
    (void)force;
    for (int32_t floor = 0; floor < document.getFloorCount(); ++floor) {
        if (const plan3D* model = usedModelOf(document, floor); model != nullptr && !model->isBuilt()) {
            return true;
        }
    }
    return false;
}

bool rebuildDocument3DModels(Document& document, bool force)
{
    if (!modelsNeedRebuild(document, force)) {
        return false;
    }
    if (document.is3DOutOfMemory()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kModelOutOfMemory);
        return false;
    }
    // Windows are drawn again once, after every model is built; the time
    // the build took is shown when asked for.
    const RedrawSuspension suspension;
    const showDrawTime timer(kBuildTimeText);
    try {
        const int32_t count = document.getFloorCount();
        std::unique_ptr<ProgressShow> dialog = makeProgressShow(kBuildingModelTitle, 100.0, 0);
        for (int32_t floor = 0; floor < count; ++floor) {
            if (dialog != nullptr) {
                dialog->setValue(static_cast<double>(floor * 100 / count));
                dialog->setMessage(loadResourceString(kBuildFloorText) + std::to_string(floor));
            }
            if (plan3D* model = usedModelOf(document, floor)) {
                modelBuildStep()(*model, nullptr);
            }
        }
        // The windows showing the document take the new models.
        for (int slot = 0; slot < kMaxViews; ++slot) {
            TovelView* view = ::getViewSlot(slot);
            if (view == nullptr || view->getDocument() != &document) {
                continue;
            }
            if (viewScene* scene = view->getViewScene()) {
                scene->refreshCameraContext();
                scene->addSceneFlags(viewScene::kScenePlotLinesStale);
            }
            windowMarkRenderForRebuild(*view);
        }
        if (dialog != nullptr) {
            dialog->setValue(100.0);
        }
    } catch (const std::bad_alloc&) {
        // No half-built model stays behind.
        freeEveryModel(document);
        document.set3DOutOfMemory(true);
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kModelOutOfMemory);
        return false;
    }
    return true;
}

void plan3D::freeFaces()
{
    invalidateViews();
    mFaces.clear();
    mBuildList.clear();
    mWallFaceIndices.clear();
    mBuilt = false;
    // The objects' faces went with the list: none of them is this model's
    // any more, so the next build makes them all again.
    mFaceSet = newFaceSet();
}

void viewScene::rebuildModels(Document& document, uint8_t value, bool force)
{
    if (isAllFloorKind(mViewType)) {
        mSceneFlags |= kSceneWholeBuilding;
    }
    registerWithModels();
    rebuildDocument3DModels(document, force);
    mContextMode = value;
}

void viewScene::rebuildFromCamera()
{
    if (isElevationKind(mViewType) || mCamera == nullptr || !mCamera->hasViewDocument() || mDocument == nullptr) {
        return;
    }
    if (plan* floorPlan = mDocument->getFloorPlan(mFloorNumber)) {
        registerWithModel(*floorPlan);
    }
    rebuildDocument3DModels(*mDocument, false);
    if (!mCamera->isLive() && mViewType == 2) {
        // A floor overview whose camera does not follow its view is framed
        // on the floor: the camera stands where a view of the whole floor
        // does, and each window showing it is fitted to the scene.
        BoundingBox floorBox;
        devTrans3 framed = conv3D();
        if (getExtents(floorBox) && framed.fitToExtents(floorBox)) {
            setConv3D(framed);
            storeCameraView(framed);
        }
        for (int slot = 0; slot < kMaxViews; ++slot) {
            TovelView* view = ::getViewSlot(slot);
            if (view != nullptr && view->getViewScene() == this) {
                fitViewToScene(*view);
            }
        }
    } else {
        mCamera->setCameraFloor(mFloorNumber);
    }
}
