#include "edit/CreateCameraBehavior.h"

#include <utility>

#include "document/Document.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"

namespace {

// The view type of a floor plan view.
constexpr int kCreateCameraBehaviorPlanView = 1;
// "Cameras can only be placed in a floor plan view."
constexpr int kCameraNeedsPlanView = 272030025;
// "This plan has no first floor. Please add a floor first."
constexpr int kNoFirstFloor = 272030023;
// The cursor of the camera tools.
constexpr int32_t kCameraCursor = 14;

CameraViewOpener& opener()
{
    static CameraViewOpener installed;
    return installed;
}

camera& cameraOf(const edit& controller)
{
    auto* placed = dynamic_cast<camera*>(controller.getObject());
    if (placed == nullptr) {
        throwExpressionFailed("cam", __FILE_NAME__, __LINE__);
    }
    return *placed;
}

} // namespace

CameraViewOpener setCameraViewOpener(CameraViewOpener replacement)
{
    return std::exchange(opener(), std::move(replacement));
}

CreateCameraBehavior::CreateCameraBehavior(edit& owner, int32_t command)
    : CreationBehavior(owner, true), mCommand(command)
{
}

int32_t CreateCameraBehavior::getCursorId() const
{
    return mCommand == kCommandGlassHouseCamera || mCommand == kCommandCamera ? kCameraCursor : 1;
}

bool CreateCameraBehavior::mouseDown(lobject* copy)
{
    CreationBehavior::mouseDown(copy);
    camera& placed = cameraOf(getEdit());
    placed.setFirstPoint(getCurrentPoint());
    placed.setSecondPoint(getCurrentPoint());
    // The glass house shows its walls as glass; a plain camera keeps the
    // way of drawing its view chooses.
    placed.setRenderTechnique(mCommand == kCommandGlassHouseCamera ? 1 : 0);
    return true;
}

bool CreateCameraBehavior::mouseDrag(lobject*)
{
    cameraOf(getEdit()).setSecondPoint(getCurrentPoint());
    return true;
}

bool CreateCameraBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    if (controller.withinClickTolerance()) {
        return false;
    }
    TovelView& view = controller.getView();
    if (view.getViewType() != kCreateCameraBehaviorPlanView) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kCameraNeedsPlanView, nullptr, {});
        return false;
    }
    Document* document = view.getDocument();
    if (document == nullptr || document->getFloorPlan(1) == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNoFirstFloor, nullptr, {});
        return false;
    }
    camera& placed = cameraOf(controller);
    if (placed.getCamViewType() == kCameraViewUnknown) {
        throwExpressionFailed("cam->getCamViewType() != camUNKNOWN", __FILE_NAME__, __LINE__);
    }
    placed.setSecondPoint(getCurrentPoint());
    // The new view shows the model as it stands now.
    document->BuildRoofFloorsCeilings(document->getRebuildFlags(), false);
    CameraViewRequest request;
    request.view = &view;
    request.plan = view.getBasePlanPtr();
    request.document = document;
    request.position = placed.getFirstPoint();
    request.direction = Vector2(placed.getSecondPoint().x - placed.getFirstPoint().x,
                                placed.getSecondPoint().y - placed.getFirstPoint().y);
    request.viewType = placed.getCamViewType();
    request.technique = placed.getRenderTechnique();
    request.wholeHouse = placed.isWholeHouse();
    if (opener()) {
        opener()(request);
    }
    return true;
}

void CreateCameraBehavior::drawFeedback(drawingContext& context)
{
    if (!getEdit().withinClickTolerance()) {
        CreationBehavior::drawFeedback(context);
    }
}
