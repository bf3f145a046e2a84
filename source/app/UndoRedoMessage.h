#pragma once
// The wx form of the undo message: an event posted to the main frame, whose
// handler (and idle step) calls processPostedUndoRedo.
#include <wx/event.h>

#include "document/UndoRedo.h"

wxDECLARE_EVENT(EVT_UNDO_REDO_MESSAGE, wxCommandEvent);

class Document;

// Posts the undo message to the main frame when there is one.
void postUndoRedoEventToMainFrame();
// The front window's menus follow when it shows the document.
void refreshUndoMenusOfFrameWindow(Document& document);
