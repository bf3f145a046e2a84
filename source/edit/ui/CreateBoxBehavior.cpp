#include "edit/CreateBoxBehavior.h"

#include <algorithm>

#include "app/basePlanWindow.h"
#include "app/mdiWindow.h"
#include "cad/BoxInterface.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/AlternateEditSurfaceVisitor.h"
#include "edit/CreateCurveStrategy.h"
#include "edit/edit.h"
#include "edit/edit2DBox.h"
#include "error/VixException.h"
#include "document/genPlanInfo.h"
#include "foundation/BoundingBox.h"
#include "images/Backdrop.h"
#include "images/imageObj.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "model/lobject.h"
#include "platform/BackdropSettings.h"
#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kCreateBoxBehaviorRightButton = 1;

// Reshapes the object when it is a box; false when it is none or refuses.
bool setBoxFromCorners(lobject* object, const Location2& p, const Location2& q)
{
    auto* box = dynamic_cast<BoxInterface*>(object);
    return box != nullptr && box->setFromCorners(p, q);
}

} // namespace

// --- Box-shaped objects -------------------------------------------------------------------

CreateBoxBehavior::CreateBoxBehavior(edit& owner) : CreationBehavior(owner, true) {}

bool CreateBoxBehavior::mouseDown(lobject* copy)
{
    CreationBehavior::mouseDown(copy);
    setStartPoint(getCurrentPoint());
    return true;
}

bool CreateBoxBehavior::mouseDrag(lobject* copy)
{
    setBoxFromCorners(copy, getStartPoint(), getCurrentPoint());
    return true;
}

bool CreateBoxBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    lobject* object = getEditObject2();
    if (object == nullptr) {
        return true;
    }
    edit& controller = getEdit();
    if (!controller.getView().ensureLayerUsable(object->getEffectiveLayerId())) {
        return false;
    }
    const Location2 start = getStartPoint();
    const Location2 current = getCurrentPoint();
    // A click, or a drag shorter than the tolerance, places nothing.
    if (start.distanceTo(current) < getDragTolerance(controller, start)) {
        return false;
    }
    if (!setBoxFromCorners(object, start, current)) {
        return false;
    }
    basePlan* target = controller.getBasePlanPtr();
    if (target == nullptr) {
        VIX_THROW(kVixNullPointer, "edit.getBasePlanPtr()");
    }
    setOwnsObject(false);
    placeIntoPlan(*object, *target);
    return true;
}

// --- The area of a materials list ---------------------------------------------------------

namespace {

// Both checks of every step of the materials-list rectangle.
BoxInterface& checkedMaterialBox(edit& controller, lobject* object)
{
    auto* box = dynamic_cast<BoxInterface*>(object);
    if (box == nullptr) {
        VIX_THROW(kVixRequiredConditionFailed, "box");
    }
    // The plan view type (the floor plan).
    if (controller.getView().getViewType() != 1) {
        VIX_THROW(kVixRequiredConditionFailed, "getEdit().getView().getType() == vwPLAN");
    }
    return *box;
}

} // namespace

CreateMaterialRectBehavior::CreateMaterialRectBehavior(edit& owner) : CreationBehavior(owner, true) {}

bool CreateMaterialRectBehavior::mouseDown(lobject* copy)
{
    BoxInterface& box = checkedMaterialBox(getEdit(), copy);
    CreationBehavior::mouseDown(copy);
    const Location2 point = getCurrentPoint();
    setStartPoint(point);
    box.setFromCorners(point, point);
    return getMouseButton() != kCreateBoxBehaviorRightButton;
}

bool CreateMaterialRectBehavior::mouseDrag(lobject* copy)
{
    checkedMaterialBox(getEdit(), copy).setFromCorners(getStartPoint(), getCurrentPoint());
    return true;
}

bool CreateMaterialRectBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject* copy)
{
    edit& controller = getEdit();
    BoxInterface& box = checkedMaterialBox(controller, copy);
    box.setFromCorners(getStartPoint(), getCurrentPoint());
    BoundingBox area(0);
    for (const Location2& corner : box.getOutlinePoints()) {
        area.extendXY(corner);
    }
    if (const int32_t returnMode = controller.getReturnMode(); returnMode != 0) {
        ToolbarMgr::getInstance().pressModeButton(returnMode);
        controller.setReturnMode(0);
    }
    TovelView& view = controller.getView();
    basePlan* cPlan = view.getBasePlanPtr();
    if (cPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "cPlan");
    }
    Document* document = view.getDocument();
    if (document == nullptr) {
        VIX_THROW(kVixNullPointer, "view.getDocPtr()");
    }
    // The box only marks the area: it stays with the behaviour and goes
    // with it.
    document->showMaterialsList(view, cPlan, &area, {}, 0);
    return true;
}

// --- The zoom box -------------------------------------------------------------------------

DeviceBandBehavior::DeviceBandBehavior(edit& owner, int32_t bandKind)
    : CreationBehavior(owner, false), mDrawBox(std::make_unique<edit2DBox>())
{
    mDrawBox->kind = bandKind;
}

DeviceBandBehavior::~DeviceBandBehavior() = default;

lobject* DeviceBandBehavior::getEditObject() const
{
    return mDrawBox.get();
}

lobject* DeviceBandBehavior::getEditObject2() const
{
    return mDrawBox.get();
}

edit2DBox& DeviceBandBehavior::checkedBand(lobject* copy)
{
    auto* drawBox = dynamic_cast<edit2DBox*>(copy);
    if (drawBox == nullptr) {
        VIX_THROW(kVixNullPointer, "drawBox.get()");
    }
    return *drawBox;
}

bool DeviceBandBehavior::mouseDown(lobject* copy)
{
    CreationBehavior::mouseDown(copy);
    edit2DBox& drawBox = checkedBand(copy);
    drawBox.corner1 = getEdit().getCurrentDevicePoint();
    drawBox.corner2 = drawBox.corner1;
    return true;
}

bool DeviceBandBehavior::mouseDrag(lobject* copy)
{
    checkedBand(copy).corner2 = getEdit().getCurrentDevicePoint();
    return true;
}

CreateRescaleRect::CreateRescaleRect(edit& owner) : DeviceBandBehavior(owner, kCommandZoom) {}

bool CreateRescaleRect::mouseUp(std::vector<lobject*>& changed, lobject*, lobject* copy)
{
    // The band is no plan object: nothing of it is registered after the
    // commit.
    changed.clear();
    const IntRect r = checkedBand(copy).getRect();
    TovelView& view = getEdit().getView();
    view.rememberView();
    view.zoomToDeviceRect(WindowRect{r.left, r.top, r.right, r.bottom});
    view.invalidateWindow(true);
    return true;
}

// --- The backdrop of a kind of 3D view ---------------------------------------------------

namespace {

constexpr int32_t kRepaintWindow = 400;

// The view-kind flags of the document's backdrop record.
constexpr int kBackdropInElevations = 0;
constexpr int kBackdropInOverviews = 1;
constexpr int kBackdropInWholeHouseViews = 2;
constexpr int kBackdropInWholeHouseOverviews = 3;

// The flag of the record that shows the backdrop in the view's kind; -1 for
// a view of no kind the record knows.
int backdropFlagOf(const TovelView& view)
{
    if (isElevationView(view)) {
        return kBackdropInElevations;
    }
    const viewScene* scene = view.getViewScene();
    const camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr;
    const bool wholeHouse = sceneCamera != nullptr && sceneCamera->isWholeHouse();
    if (scene != nullptr && (scene->getViewType() == 2 || scene->getViewType() == 3)) {
        return wholeHouse ? kBackdropInWholeHouseOverviews : kBackdropInOverviews;
    }
    return wholeHouse ? kBackdropInWholeHouseViews : -1;
}

} // namespace

CreateBackdropBehavior::CreateBackdropBehavior(edit& owner) : CreationBehavior(owner, false) {}

bool CreateBackdropBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    TovelView& view = getEdit().getView();
    if (!view.is3DView()) {
        VIX_THROW(kVixRequiredConditionFailed, "getEdit().getView().is3DView()");
    }
    std::shared_ptr<libObjectElement> element;
    libraryManager::getInstance().getCurrentElement(element);
    if (element == nullptr) {
        VIX_THROW(kVixNullPointer, "element");
    }
    const auto* backdrop = dynamic_cast<const Backdrop*>(element->getObject().get());
    if (backdrop == nullptr) {
        VIX_THROW(kVixNullPointer, "backdrop");
    }
    Document* document = view.getDocument();
    if (document == nullptr) {
        VIX_THROW(kVixNullPointer, "document");
    }
    genPlanInfo* info = document->getGenInfo();
    if (info == nullptr) {
        VIX_THROW(kVixNullPointer, "info");
    }
    // The picture drawn so far is another one's.
    document->setBackdropImage(nullptr);
    info->getBackdrop().takeSettingsOf(*backdrop);
    BackdropSettings& settings = info->get3DDisplay();
    if (const int flag = backdropFlagOf(view); flag >= 0) {
        settings.setFlag(flag, 1);
    }
    const viewScene* scene = view.getViewScene();
    if (const camera* sceneCamera = scene != nullptr ? scene->getCamera() : nullptr) {
        settings.setTechnique(sceneCamera->getRenderTechnique(), true);
    }
    if (basePlanWindow* window = view.getWindow()) {
        window->postCommand(kRepaintWindow);
        window->postCommand(kCommandSelectObjects);
    }
    return true;
}
