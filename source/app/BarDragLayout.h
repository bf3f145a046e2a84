#pragma once
// The frame's docking layout with the program's rules for bars dragged by
// the user: a floating bar moved while Ctrl is held docks nowhere, a
// floating bar's window let go off the monitors comes back onto one, and
// the toolbar manager knows while a bar is dragged; once it is let go the
// client area is laid out again.
#include <functional>

#include <wx/aui/framemanager.h>

class wxMouseEvent;

class BarDragLayout : public wxAuiManager {
public:
    BarDragLayout(wxWindow* managed, unsigned int flags);

    bool CanDockPanel(const wxAuiPaneInfo& pane) override;
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;

    // Whether Ctrl is held (the keyboard's state unless replaced); setting
    // one answers the one it replaced.
    using KeyQuery = std::function<bool()>;
    static KeyQuery setControlKeyQuery(KeyQuery query);

private:
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
};
