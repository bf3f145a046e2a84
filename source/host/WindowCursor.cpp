#include "host/WindowCursor.h"

#include <wx/app.h>
#include <wx/settings.h>

namespace host {

namespace {

int gCursor = 0;
WorkspaceColorSource gWorkspaceSource;

} // namespace

void setWindowCursor(int index)
{
    if (index >= 0 && index < kCursorTableSize) {
        gCursor = index;
    }
}

int getWindowCursor()
{
    return gCursor;
}

uint32_t getWorkspaceColor()
{
    if (gWorkspaceSource) {
        return gWorkspaceSource();
    }
    // Without the toolkit's windows the workspace is the usual mid grey.
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) {
        return 0x808080;
    }
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    return uint32_t(colour.Red()) | (uint32_t(colour.Green()) << 8) | (uint32_t(colour.Blue()) << 16);
}

WorkspaceColorSource setWorkspaceColorSource(WorkspaceColorSource source)
{
    WorkspaceColorSource previous = std::move(gWorkspaceSource);
    gWorkspaceSource = std::move(source);
    return previous;
}

} // namespace host
