#include "app/UndoRedoMessage.h"

#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"

wxDEFINE_EVENT(EVT_UNDO_REDO_MESSAGE, wxCommandEvent);

// The default poster of the undo message.
void postUndoRedoEventToMainFrame()
{
    if (gFrameWindow == nullptr) {
        return;
    }
    auto* event = new wxCommandEvent(EVT_UNDO_REDO_MESSAGE, kUndoRedoMessage);
    wxQueueEvent(gFrameWindow, event);
}

// The default update of Undo and Redo after a document's undo steps changed:
// the front window's menus follow when it shows the document.
void refreshUndoMenusOfFrameWindow(Document& document)
{
    if (gFrameWindow == nullptr) {
        return;
    }
    mdiWindow* front = gFrameWindow->getActiveMDIWindow();
    if (front != nullptr && front->getViewPtr() != nullptr && front->getViewPtr()->getDocument() == &document) {
        front->refreshMenus();
    }
}
