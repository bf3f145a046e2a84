/*
 * Keeps the painter's blend flag and scope command in two file-level variables and mirrors them as
 * menu check marks. Toggling the blend refreshes the frame's menus at once. Setting the scope only
 * stores the command, so its mark moves at the next refresh.
 */
#include "edit/PainterSettings.h"

#include <array>

#include <wx/menu.h>

#include "app/frameWindow.h"

namespace {

bool gBlendColors = true;
int32_t gCurrentScopeCommand = kPainterComponentScope;

void check(wxMenuBar& bar, int32_t command, bool on)
{
    wxMenuItem* item = bar.FindItem(command);
    // FindItem gives null for an id the bar lacks, and wxWidgets asserts when a plain item is
    // checked.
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
