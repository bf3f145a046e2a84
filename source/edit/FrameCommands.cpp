#include "edit/FrameCommands.h"

#include <utility>

#include <wx/event.h>

#include "app/frameWindow.h"

namespace {

FrameCommandPoster& poster()
{
    static FrameCommandPoster installed;
    return installed;
}

} // namespace

FrameCommandPoster setFrameCommandPoster(FrameCommandPoster replacement)
{
    return std::exchange(poster(), std::move(replacement));
}

void postFrameCommand(int32_t commandId)
{
    if (poster()) {
        poster()(commandId);
        return;
    }
    if (gFrameWindow != nullptr) {
        gFrameWindow->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, commandId));
    }
}
