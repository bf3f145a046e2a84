#include "foundation/ToolbarDispatch.h"

#include <wx/event.h>
#include <wx/window.h>

#include "shell/ModalState.h"
#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"
#include "shell/WindowShell.h"

namespace {

bool buttonsAreIdle()
{
    return gModalDialogActive || ToolbarMgr::getInstance().isCustomizing();
}

} // namespace

void postCommandToFrame(int32_t command)
{
    if (buttonsAreIdle()) {
        return;
    }
    if (wxWindow* frame = frameMainWindow()) {
        wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, command));
    }
    if (command == kCommandCopyPaste) {
        const int kind = activeChildWindowKind();
        if (kind >= 0 && kind != kNoPasteAfterCopyWindowKind) {
            sendCommandToActiveChildWindow(kCommandPaste);
        }
    }
}

void runToolbarCommandHandler(TovelView* view, int32_t command, int32_t argument)
{
    if (buttonsAreIdle()) {
        return;
    }
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    ToolbarCommandHandler* handler = manager.getCommandHandler(command);
    if (handler == nullptr) {
        return;
    }
    if (handler->acceptsInContext(manager.getContextValue()) || handler->accepts()) {
        handler->execute(view, command, argument);
    }
}
