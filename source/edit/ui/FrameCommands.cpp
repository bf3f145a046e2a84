#include "edit/FrameCommands.h"

#include <utility>

#include <wx/event.h>

#include "app/frameWindow.h"

namespace {

FrameCommandPoster& posterInFrameCommands()
{
    static FrameCommandPoster installed;
    return installed;
}

} // namespace

FrameCommandPoster setFrameCommandPoster(FrameCommandPoster replacement)
{
    return std::exchange(posterInFrameCommands(), std::move(replacement));
}

void postFrameCommand(int32_t commandId)
{
    if (posterInFrameCommands()) {
        posterInFrameCommands()(commandId);
        return;
    }
    if (gFrameWindow != nullptr) {
        gFrameWindow->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, commandId));
    }
}
