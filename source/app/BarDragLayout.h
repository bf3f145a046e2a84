#pragma once
// The frame's docking layout with the program's rules for bars dragged by
// the user: a floating bar moved while Ctrl is held docks nowhere, and a
// floating bar's window let go off the monitors comes back onto one.
#include <wx/aui/framemanager.h>

class BarDragLayout : public wxAuiManager {
public:
    BarDragLayout(wxWindow* managed, unsigned int flags);

    bool CanDockPanel(const wxAuiPaneInfo& pane) override;
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
};
