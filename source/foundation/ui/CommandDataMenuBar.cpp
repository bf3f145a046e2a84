#include "foundation/CommandDataMenuBar.h"

#include <wx/menu.h>

#include "shell/WindowShell.h"

wxMenuBar* getFrameMenuBar()
{
    return frameMenuBarOrNull();
}

void applyCommandAvailability(wxMenuBar* menuBar, const std::map<int32_t, int32_t>& table, int32_t windowKindBit)
{
    if (menuBar == nullptr) {
        return;
    }
    for (const auto& [id, mask] : table) {
        if (wxMenuItem* item = menuBar->FindItem(id)) {
            item->Enable((mask & windowKindBit) != 0);
        }
    }
}
