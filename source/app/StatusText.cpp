#include "app/StatusText.h"

#include <wx/statusbr.h>

#include "app/StringTable.h"
#include "app/frameWindow.h"

void setMainStatusText(const std::string& text)
{
    if (gFrameWindow == nullptr) {
        return;
    }
    wxStatusBar* bar = gFrameWindow->GetStatusBar();
    if (bar == nullptr) {
        return;
    }
    bar->SetStatusText(wxString::FromUTF8(text));
}

int showStatusText(int stringId)
{
    if (stringId > 0) {
        setMainStatusText(loadResourceString(stringId));
    }
    return stringId;
}

std::string getMainStatusText()
{
    if (gFrameWindow == nullptr || gFrameWindow->GetStatusBar() == nullptr) {
        return {};
    }
    return gFrameWindow->GetStatusBar()->GetStatusText().utf8_string();
}
