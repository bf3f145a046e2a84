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

FrameTextCommandPoster& textPosterInFrameCommands()
{
    static FrameTextCommandPoster installed;
    return installed;
}

} // namespace

FrameTextCommandPoster setFrameTextCommandPoster(FrameTextCommandPoster replacement)
{
    return std::exchange(textPosterInFrameCommands(), std::move(replacement));
}

void postFrameCommandWithText(int32_t commandId, const std::string& text)
{
    if (textPosterInFrameCommands()) {
        textPosterInFrameCommands()(commandId, text);
        return;
    }
    if (gFrameWindow != nullptr) {
        auto* event = new wxCommandEvent(wxEVT_MENU, commandId);
        event->SetString(wxString::FromUTF8(text.data(), text.size()));
        gFrameWindow->GetEventHandler()->QueueEvent(event);
    }
}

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
