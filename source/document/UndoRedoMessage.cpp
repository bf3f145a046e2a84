#include "document/UndoRedoMessage.h"

#include "app/frameWindow.h"

wxDEFINE_EVENT(EVT_UNDO_REDO_MESSAGE, wxCommandEvent);

// The default poster of the undo message.
void postUndoRedoEventToFrame()
{
    if (gFrameWindow == nullptr) {
        return;
    }
    auto* event = new wxCommandEvent(EVT_UNDO_REDO_MESSAGE, kUndoRedoMessage);
    wxQueueEvent(gFrameWindow, event);
}
