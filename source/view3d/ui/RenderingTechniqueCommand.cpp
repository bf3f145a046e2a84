// Switching a rendered view between the standard and glass-house techniques.
#include "view3d/RenderingTechniqueCommand.h"

#include <array>

#include <wx/menu.h>

#include "app/Base3DWindow.h"
#include "app/frameWindow.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/ui/Render3DWindow.h"

namespace {

const std::array kTechniqueCommands{
    ToolRegistration{RenderingTechniqueCommand::kStandardCommand, RenderingTechniqueCommand::kBehaviorCode,
                     kCrossHairCursor},
    ToolRegistration{RenderingTechniqueCommand::kGlassHouseCommand, RenderingTechniqueCommand::kBehaviorCode,
                     kCrossHairCursor},
};

} // namespace

RenderingTechniqueCommand::RenderingTechniqueCommand(edit& owner) : EditCommandBehavior(owner, owner.getMode()) {}

int32_t RenderingTechniqueCommand::techniqueOf(int32_t commandId)
{
    return commandId == kGlassHouseCommand ? 1 : 0;
}

bool RenderingTechniqueCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    act(getEdit().getView().getMdiWindow(), getCommandId());
    return false;
}

void RenderingTechniqueCommand::act(mdiWindow* window, int32_t commandId)
{
    if (auto* rendered = dynamic_cast<Render3DWindow*>(window)) {
        rendered->setRenderingTechnique(techniqueOf(commandId));
    }
    if (gFrameWindow == nullptr) {
        VIX_THROW(kVixNullPointer, "gFrameWindow");
    }
    if (window != nullptr) {
        window->refreshMenus();
    }
}

void RenderingTechniqueCommand::updateCommandStates(Base3DWindow& window, wxMenuBar& bar)
{
    const auto* rendered = dynamic_cast<const Render3DWindow*>(&window);
    const bool shaded = rendered != nullptr ? !rendered->drawsVectorView()
                                            : window.isRenderedView() && !window.isVectorView();
    const bool enabled = shaded || getPrefMgr().getFlag(kPrefOpenGLVectorView);
    for (const int32_t id : {kStandardCommand, kGlassHouseCommand, kGlassHouseOptionsCommand}) {
        if (bar.FindItem(id) != nullptr) {
            bar.Enable(id, enabled);
        }
    }
    const int32_t technique = rendered != nullptr ? rendered->getTechnique() : 0;
    for (const auto& [id, on] : {std::pair{kStandardCommand, technique == 0}, {kGlassHouseCommand, technique == 1}}) {
        if (wxMenuItem* item = bar.FindItem(id); item != nullptr && item->IsCheckable()) {
            item->Check(on);
        }
    }
}
