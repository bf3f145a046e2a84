#include "app/StatusText.h"

#include <utility>

#include <wx/statusbr.h>

#include "app/StringTable.h"
#include "app/ToolbarMgr.h"
#include "app/frameWindow.h"

namespace {

StatusTextSink& sink()
{
    static StatusTextSink installed;
    return installed;
}

StatusFieldSink& fieldSink()
{
    static StatusFieldSink installed;
    return installed;
}

// A mode's toolbar button shows the mode's prompt (its command's string) in
// the status bar; a mode without one leaves the bar empty.
const bool gModePromptsShown = [] {
    ToolbarMgr::setPromptShower([](int32_t commandId) {
        setMainStatusText(hasResourceString(commandId) ? loadResourceString(commandId) : std::string());
    });
    return true;
}();

} // namespace

StatusFieldSink setStatusFieldSink(StatusFieldSink replacement)
{
    return std::exchange(fieldSink(), std::move(replacement));
}

void setStatusFieldText(int field, const std::string& text)
{
    if (field == 0) {
        setMainStatusText(text);
        return;
    }
    if (fieldSink()) {
        fieldSink()(field, text);
    }
    if (gFrameWindow == nullptr) {
        return;
    }
    wxStatusBar* bar = gFrameWindow->GetStatusBar();
    if (bar == nullptr || field < 0 || field >= bar->GetFieldsCount()) {
        return;
    }
    bar->SetStatusText(wxString::FromUTF8(text), field);
}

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
