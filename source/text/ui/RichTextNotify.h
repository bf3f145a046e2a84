#pragma once
// How the rich text edit widget and toolbar tell their owner that the user
// changed something, and the edit widget's context menu.
#include <wx/event.h>

class wxMenu;
class wxWindow;

// The text the change notification carries.
inline constexpr const char* kWidgetChangeText = "Widget Change";

// Sends the window an update event with its id, itself as the object and
// the text "Widget Change"; whether a handler took it.
bool notifyWidgetChange(wxWindow* window);
// Whether an update event is the change notification of the window.
bool isWidgetChange(const wxUpdateUIEvent& event, const wxWindow* window);

// The context menu's commands.
enum RichTextMenuCommand { kMenuCut = 1, kMenuCopy = 2, kMenuPaste = 3, kMenuSpellCheck = 4, kMenuSelectAll = 5 };

// Cut, Copy, Paste (each with its Ctrl key), a separator, Spell Check and
// Select All.
wxMenu* buildRichTextContextMenu();
// Shows the menu at the event's place in the window; the chosen command
// reaches the window as a menu command.
void showRichTextContextMenu(wxWindow* window, const wxContextMenuEvent& event);
