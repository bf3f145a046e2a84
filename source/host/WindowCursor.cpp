#include "host/WindowCursor.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace host {

namespace {

int gCursor = 0;
WorkspaceColorSource gWorkspaceSource;
PointerSource gPointerSource;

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

bool getPointerPosition(int32_t& x, int32_t& y)
{
    if (gPointerSource) {
        return gPointerSource(x, y);
    }
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) {
        return false;
    }
    int px = 0;
    int py = 0;
    wxGetMousePosition(&px, &py);
    x = px;
    y = py;
    return true;
}

PointerSource setPointerSource(PointerSource source)
{
    PointerSource previous = std::move(gPointerSource);
    gPointerSource = std::move(source);
    return previous;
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
