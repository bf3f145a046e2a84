#include "edit/PainterSettings.h"

#include <array>
#include <utility>

#include <wx/menu.h>

#include "app/frameWindow.h"
#include "materials/matDesc.h"

namespace {

bool gBlendColors = true;
int32_t gCurrentScopeCommand = kPainterComponentScope;

std::shared_ptr<matDesc>& currentMaterial()
{
    static std::shared_ptr<matDesc> material = getPainterNoMaterial();
    return material;
}

void check(wxMenuBar& bar, int32_t command, bool on)
{
    wxMenuItem* item = bar.FindItem(command);
    if (item != nullptr && item->IsCheckable()) {
        item->Check(on);
    }
}

} // namespace

bool isBlendingColors()
{
    return gBlendColors;
}

void toggleBlendColors()
{
    gBlendColors = !gBlendColors;
    refreshPainterMenuChecks();
}

const std::shared_ptr<matDesc>& getPainterNoMaterial()
{
    static const std::shared_ptr<matDesc> none = std::make_shared<matDesc>();
    return none;
}

const std::shared_ptr<matDesc>& getPainterMaterial()
{
    return currentMaterial();
}

void setPainterMaterial(std::shared_ptr<matDesc> material)
{
    currentMaterial() = material != nullptr ? std::move(material) : getPainterNoMaterial();
}

int32_t getCurrentScopeCommand()
{
    return gCurrentScopeCommand;
}

void setCurrentScopeCommand(int32_t command)
{
    gCurrentScopeCommand = command;
}

void refreshPainterMenuChecks(wxMenuBar& bar)
{
    for (const int32_t scope : kPainterScopeCommands) {
        check(bar, scope, scope == gCurrentScopeCommand);
    }
    check(bar, kPainterBlendCommand, gBlendColors);
}

void refreshPainterMenuChecks()
{
    if (gFrameWindow != nullptr && gFrameWindow->GetMenuBar() != nullptr) {
        refreshPainterMenuChecks(*gFrameWindow->GetMenuBar());
    }
}
