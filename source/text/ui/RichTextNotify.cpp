/*
 * Carries change notifications from a window to its handlers as marked update events, and builds
 * and shows the edit widget's context menu. ProcessEvent runs the handlers before it returns, so a
 * caller can rely on them having finished.
 */
#include "text/ui/RichTextNotify.h"

#include <memory>

#include <wx/menu.h>
#include <wx/window.h>

#include "app/AcceleratorTables.h"

bool notifyWidgetChange(wxWindow* window)
{
    if (window == nullptr) {
        return false;
    }
    wxUpdateUIEvent event(window->GetId());
    event.SetEventObject(window);
    event.SetText(kWidgetChangeText);
    return window->GetEventHandler()->ProcessEvent(event);
}

bool isWidgetChange(const wxUpdateUIEvent& event, const wxWindow* window)
{
    // The toolkit sends ordinary update events of this same type, so both the object and the text
    // must match.
    return window != nullptr && event.GetEventObject() == window && event.GetText() == kWidgetChangeText;
}

wxMenu* buildRichTextContextMenu()
{
    auto* menu = new wxMenu;
    auto label = [](const char* name, int key) {
        return wxString::FromUTF8(std::string(name) + "\t" + makeHotKeyText(key, kAccelCtrl));
    };
    menu->Append(kMenuCut, label("Cut", 'X'));
    menu->Append(kMenuCopy, label("Copy", 'C'));
    // The paste item names P, as the program always has.
    menu->Append(kMenuPaste, label("Paste", 'P'));
    menu->AppendSeparator();
    menu->Append(kMenuSpellCheck, "Spell Check");
    menu->Append(kMenuSelectAll, label("Select All", 'A'));
    return menu;
}

void showRichTextContextMenu(wxWindow* window, const wxContextMenuEvent& event)
{
    if (window == nullptr) {
        return;
    }
    // PopupMenu returns only after the menu has closed, so the menu can be freed at the end of
    // this function.
    std::unique_ptr<wxMenu> menu(buildRichTextContextMenu());
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no position; the default value is passed on unconverted,
    // and PopupMenu then uses the mouse position.
    at = at == wxDefaultPosition ? wxDefaultPosition : window->ScreenToClient(at);
    window->PopupMenu(menu.get(), at);
}
