// The main frame's status bar behind the status texts of shell/StatusText.h,
// installed when the program's library loads.
#include <cstdint>
#include <string>

#include <wx/statusbr.h>

#include "shell/StatusText.h"
#include "shell/StringTable.h"
#include "shell/ToolbarMgr.h"
#include "app/frameWindow.h"

namespace {

void setFrameStatusField(int field, const std::string& text)
{
    if (gFrameWindow == nullptr) {
        return;
    }
    wxStatusBar* bar = gFrameWindow->GetStatusBar();
    if (bar == nullptr || field < 0 || field >= bar->GetFieldsCount()) {
        return;
    }
    // Inside another window's drawing the bar's own immediate redraw would
    // draw into that drawing (which the toolkit does not survive): the text
    // goes in once the drawing is over.
    if (statusTextDeferred()) {
        bar->CallAfter([field, text] { setFrameStatusField(field, text); });
        return;
    }
    bar->SetStatusText(wxString::FromUTF8(text), field);
}

std::string frameMainStatusText()
{
    if (gFrameWindow == nullptr || gFrameWindow->GetStatusBar() == nullptr) {
        return {};
    }
    return gFrameWindow->GetStatusBar()->GetStatusText().utf8_string();
}

std::string frameStatusFieldText(int field)
{
    if (gFrameWindow == nullptr || gFrameWindow->GetStatusBar() == nullptr) {
        return {};
    }
    wxStatusBar* bar = gFrameWindow->GetStatusBar();
    if (field < 0 || field >= bar->GetFieldsCount()) {
        return {};
    }
    return bar->GetStatusText(field).utf8_string();
}

int frameStatusFieldCount()
{
    if (gFrameWindow == nullptr || gFrameWindow->GetStatusBar() == nullptr) {
        return 0;
    }
    return gFrameWindow->GetStatusBar()->GetFieldsCount();
}

void showFrameStatusBar(bool shown)
{
    if (gFrameWindow == nullptr || gFrameWindow->GetStatusBar() == nullptr) {
        return;
    }
    wxStatusBar* bar = gFrameWindow->GetStatusBar();
    if (bar->IsShown() != shown) {
        bar->Show(shown);
        gFrameWindow->SendSizeEvent();
    }
}

bool frameMinimised()
{
    return gFrameWindow != nullptr && gFrameWindow->IsIconized();
}

const bool gStatusBarHooksInstalled = [] {
    StatusBarHooks hooks;
    hooks.setFieldText = &setFrameStatusField;
    hooks.mainText = &frameMainStatusText;
    hooks.fieldText = &frameStatusFieldText;
    hooks.fieldCount = &frameStatusFieldCount;
    hooks.showBar = &showFrameStatusBar;
    hooks.frameMinimised = &frameMinimised;
    setStatusBarHooks(hooks);
    return true;
}();

// A mode's toolbar button shows the mode's prompt (its command's string) in
// the status bar; a mode without one leaves the bar empty.
const bool gModePromptsShown = [] {
    ToolbarMgr::setPromptShower([](int32_t commandId) {
        setMainStatusText(hasResourceString(commandId) ? loadResourceString(commandId) : std::string());
    });
    return true;
}();

} // namespace
