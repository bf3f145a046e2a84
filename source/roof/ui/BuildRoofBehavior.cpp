#include "roof/BuildRoofBehavior.h"

#include <optional>

#include "app/basePlanWindow.h"
#include "document/Document.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "roof/buildObject.h"
#include "roof/ui/BuildRoofDialog.h"
#include "shell/TovelView.h"

namespace {

// The command has no creation cursor of its own.
constexpr int32_t kNoCursor = 42;

const ToolRegistration kBuildRoofRegistration{BuildRoofBehavior::kCommandId, BuildRoofBehavior::kBehaviorCode,
                                              kNoCursor};

} // namespace

BuildRoofBehavior::BuildRoofBehavior(edit& owner) : EditCommandBehavior(owner, kCommandId) {}

bool BuildRoofBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    return commit();
}

bool BuildRoofBehavior::commit()
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    Document* document = view.getDocument();
    if (document == nullptr) {
        VIX_THROW(kVixNullPointer, "getView().getDocument()");
    }
    // The working copy is the controller's only edited object while the
    // dialog runs; the controller gets its own object back however it ends.
    buildObject working(document);
    struct RestoreObject {
        edit& controller;
        lobject* remembered;
        ~RestoreObject() { controller.setObject(remembered); }
    } restore{controller, controller.getObject()};
    controller.setObject(&working);

    uint16_t buildFlags = 0;
    {
        BuildRoofDialog dialog(controller);
        if (dialog.doModal() <= 0) {
            return false;
        }
        dialog.markDocumentChanged();
        if (const BuildRoofBuildPanel* page = dialog.getBuildPanel()) {
            buildFlags = page->getBuildFlags();
        }
    }
    working.apply();
    document->invalidateFascia();
    // Hidden, the layer is offered to be shown; the roofs are built either way.
    view.ensureLayerUsable(kRoofPlanesLayer);
    document->BuildRoofFloorsCeilings(static_cast<uint16_t>(buildFlags | Document::kRebuildPlatforms |
                                                            Document::kRebuildRoofs),
                                      false);
    // Layered walls that face no outside are reported, the current floor's
    // first.
    document->checkRoofWalls(view.getFloorNumber());
    if (basePlanWindow* window = view.getWindow()) {
        window->refreshCommandState();
    }
    return true;
}
