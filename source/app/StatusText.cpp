#include "app/StatusText.h"

#include <utility>

#include <wx/statusbr.h>

#include "app/StringTable.h"
#include "app/frameWindow.h"

namespace {

StatusTextSink& sink()
{
    static StatusTextSink installed;
    return installed;
}

} // namespace

StatusTextSink setStatusTextSink(StatusTextSink replacement)
{
    return std::exchange(sink(), std::move(replacement));
}

void setMainStatusText(const std::string& text)
{
    if (sink()) {
        sink()(text);
    }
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
