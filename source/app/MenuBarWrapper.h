#pragma once
// A menu bar built by the menu manager.
#include <wx/menu.h>

class wxMenuBarWrapper : public wxMenuBar {
public:
    wxMenuBarWrapper(size_t count, wxMenu* menus[], const wxString titles[]) : wxMenuBar(count, menus, titles, 0) {}
};

// A menu built by the menu manager (the frame's Window menu).
class wxMenuWrapper : public wxMenu {
public:
    wxMenuWrapper() : wxMenu(0L) {}
};
