#include "app/StatusText.h"

#include <wx/statusbr.h>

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
