#include "host/DesktopFacts.h"

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

namespace host {

std::string userDocumentsFolder()
{
    return wxStandardPaths::Get().GetDocumentsDir().utf8_string();
}

bool workspaceColour(int32_t& colour)
{
    // Only a program with windows has system colours.
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) {
        return false;
    }
    const wxColour system = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    if (!system.IsOk()) {
        return false;
    }
    colour = static_cast<int32_t>(system.Red() | system.Green() << 8 | system.Blue() << 16);
    return true;
}

} // namespace host
