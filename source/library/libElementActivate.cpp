// Choosing a library element in the browser: the element picks the command
// that places its kind of object and starts it in the front plan window, so
// that the user's next clicks in the plan place copies of it.
#include <memory>

#include "shell/WindowShell.h"
#include "cabinets/ArchitecturalBlockPlacing.h"
#include "cabinets/cabinet.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/lineStyle.h"
#include "edit/PainterSettings.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "images/Backdrop.h"
#include "images/BillBoard.h"
#include "library/LibMgr.h"
#include "library/libSymbolElement.h"
#include "materials/matDesc.h"
#include "model/LayerObject.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/opening.h"
#include "shape/moldingObject.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "symbols/SymbolPlacing.h"
#include "symbols/baseSymbol.h"
#include "view3d/viewScene.h"

namespace {

constexpr const char* kActivateSource = "libElementActivate.cpp";

constexpr int32_t kActivateSelectObjects = kCommandSelectObjects;
constexpr int32_t kActivatePaintWithMaterial = 23478;
constexpr int32_t kActivatePlacePlant = 466;
constexpr int32_t kActivatePlaceImage = 467;
constexpr int32_t kActivateApplyBackdrop = 20037;
constexpr int32_t kActivatePlaceTerrainObject = 874;
// The type code of the billboards that are plant pictures.
constexpr int16_t kPlantBillboardType = 120;
// "This kind of library object cannot be placed in this view."
constexpr int kNoPlacingCommandMessage = 272011637;

bool isFloorPlanView(const TovelView& view)
{
    return view.getViewType() == 1 && !view.is3DView();
}

// A window that shows something other than a plan or a model.
bool isSpecialView(const TovelView& view)
{
    return viewShowsSpecialWindow(view);
}

// The command that places an object element's object in the view, with
// what choosing it prepares: a material becomes the painter's in 3D views,
// an object placed on the terrain shows the layers it lies on.
int32_t commandForObject(const std::shared_ptr<lobject>& object, TovelView& view)
{
    lobject* item = object.get();
    if (item == nullptr) {
        return kActivateSelectObjects;
    }
    if (auto material = std::dynamic_pointer_cast<matDesc>(object)) {
        if (view.is3DView()) {
            setPainterMaterial(std::move(material));
            return kActivatePaintWithMaterial;
        }
        return kActivateSelectObjects;
    }
    // Profiles, line styles and CAD blocks are chosen, not placed, from here.
    if (dynamic_cast<moldingObject*>(item) != nullptr || dynamic_cast<lineStyle*>(item) != nullptr ||
        dynamic_cast<cadBlock*>(item) != nullptr) {
        return kActivateSelectObjects;
    }
    if (dynamic_cast<Backdrop*>(item) != nullptr) {
        return view.is3DView() ? kActivateApplyBackdrop : kActivateSelectObjects;
    }
    if (dynamic_cast<BillBoard*>(item) != nullptr) {
        if (isFloorPlanView(view) || view.is3DView()) {
            return item->which() == kPlantBillboardType ? kActivatePlacePlant : kActivatePlaceImage;
        }
        return kActivateSelectObjects;
    }
    if (isFloorPlanView(view)) {
        if (const auto* layered = dynamic_cast<const LayerObject*>(item)) {
            layered->showLayersIn(view);
        }
        return kActivatePlaceTerrainObject;
    }
    return kActivateSelectObjects;
}

// The placing command of a symbol element's library kind; 0 for a kind that
// nothing places.
int32_t placingCommandOfKind(int32_t kind)
{
    switch (kind) {
    case 0: return 455;
    case 1: return 458;
    case 2: return 470;
    case 3: return 522;
    case 4: return 525;
    case 7: return 526;
    case 15: return 552;
    case 16: return 877;
    case 17: return 878;
    case 18: return 879;
    case 19: return 597;
    case 21: return 23481;
    case 22: return 20129;
    default: return 0;
    }
}

} // namespace

bool libObjectElement::activate()
{
    TovelView* view = getFrontView();
    basePlanWindow* window = view != nullptr ? view->getWindow() : nullptr;
    if (window == nullptr) {
        return false;
    }
    // The command runs once the pointer comes back into the plan window,
    // unless the user chooses something else first.
    windowQueueChoiceCommand(*window, commandForObject(getObject(), *view));
    return true;
}

bool libSymbolElement::activate()
{
    if (!isItem()) {
        return false;
    }
    TovelView* view = getFrontView();
    if (view == nullptr) {
        return false;
    }
    int32_t command = kActivateSelectObjects;
    const bool placesHere = (isFloorPlanView(*view) || view->is3DView()) && !isSpecialView(*view);
    if (placesHere) {
        command = placingCommandOfKind(getKind());
        if (command == 0) {
            getMessagingSystem().report(kActivateSource, __LINE__, kInformation, kNoPlacingCommandMessage);
            command = kActivateSelectObjects;
        }
    }
    if (basePlanWindow* window = view->getWindow()) {
        // An earlier choice still waiting for the pointer would end this
        // command as soon as it starts.
        windowDropQueuedChoice(*window);
        windowPostCommand(*window, command);
    }
    return true;
}

// --- Instances for a plan ----------------------------------------------------------

namespace {

// "A library element without a placing kind was asked for an instance."
constexpr long long kBaseElementInstanceError = 314007753;
constexpr long long kSymbolKindInstanceError = 314007757;

// A copy of the object at the point in the view's plan (the floor plan of a
// 3D view), its sizes converted when the library it comes from measures in
// the other unit system; null without a plan or a copy.
lobject* placeCopyInView(const lobject& object, TovelView& view, const Location2& point, bool objectIsMetric)
{
    // A block is placed as an instance naming it in the document's list.
    if (const auto* block = dynamic_cast<const cadBlock*>(&object)) {
        return block->placeBlockCopyInView(view, point, objectIsMetric);
    }
    basePlan* plan = view.getBasePlanPtr();
    if (dynamic_cast<viewScene*>(plan) != nullptr) {
        plan = view.getPlanPtr();
    }
    if (plan == nullptr) {
        return nullptr;
    }
    std::unique_ptr<lobject> instance(object.clone());
    if (!instance) {
        return nullptr;
    }
    instance->adaptToUnits(objectIsMetric, false);
    instance->offsetFrom(point, nullptr);
    return plan->addObject(instance.release());
}

} // namespace

lobject* libElement::createInstance(TovelView&, const Location2&)
{
    reportInternalError(kActivateSource, __LINE__, kBaseElementInstanceError);
    return nullptr;
}

lobject* libObjectElement::createInstance(TovelView& view, const Location2& point)
{
    if (!getObject()) {
        throw VixException(kActivateSource, __LINE__, kVixNullPointer, "object");
    }
    return placeCopyInView(*getObject(), view, point, isMetric());
}

lobject* libSymbolElement::createInstance(TovelView& view, const Location2& point)
{
    switch (getKind()) {
    case 0:
    case 1:
    case 15:
    case 16:
    case 17:
    case 18:
    case 21:
    case 22: {
        const auto* symbol = dynamic_cast<const baseSymbol*>(getObject().get());
        if (symbol == nullptr || view.getPlanPtr() == nullptr) {
            return nullptr;
        }
        return placeLibrarySymbol(&view, view.getPlanPtr(), point, kNoClickHeight, *symbol);
    }
    case 3:
    case 4:
    case 7:
        // Windows, doorways and doors go into the wall at the point.
        return placeLibraryOpening(view, point, placingCommandOfKind(getKind()), *this, kNoClickHeight, false);
    case 19:
        // The block goes into the floor's cabinet list, fitted against what
        // stands there.
        return placeLibraryArchitecturalBlock(view, point, placingCommandOfKind(getKind()), *this);
    case 2:
        // Electrical fixtures are placed as a copy of the object at the
        // point.
        return libObjectElement::createInstance(view, point);
    default:
        reportInternalError(kActivateSource, __LINE__, kSymbolKindInstanceError);
        return nullptr;
    }
}
