#pragma once
// The private messages a dialog sends to the custom item that serves one of
// its controls, and that such an item posts to itself.
#include <wx/event.h>

// 0x805B: the control was clicked.
wxDECLARE_EVENT(EVT_DIALOG_ITEM_CLICKED, wxCommandEvent);
// 0x805C: a deferred update the item posted to itself.
wxDECLARE_EVENT(EVT_DIALOG_ITEM_DEFERRED_UPDATE, wxCommandEvent);
// 0x805D: the edit control lost the focus.
wxDECLARE_EVENT(EVT_DIALOG_ITEM_EDIT_KILL_FOCUS, wxCommandEvent);
// 0x805E: the text or selection of the control changed.
wxDECLARE_EVENT(EVT_DIALOG_ITEM_VALUE_CHANGED, wxCommandEvent);

// Sends one of the messages above to the window (through its handler chain).
void sendDialogItemMessage(wxWindow* window, wxEventType type);
