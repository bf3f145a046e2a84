#pragma once
// The base of dialogs laid out in toolkit code rather than from a layout of
// item ids: it initialises itself on its first show, stays on a monitor,
// sends F1 to the help topic of its window id and Esc to onEscape, and shows
// the messages held back while it runs.
#include <wx/dialog.h>

#include "app/coreWindow.h"

class DialogBase : public wxDialog, public coreWindow {
public:
    // A dialog with a parent and the default position opens 30, 30 into the
    // parent's client area.
    DialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
               const wxString& name = wxASCII_STR(wxDialogNameStr));

    bool Show(bool show = true) override;
    int ShowModal() override;

    virtual void onIdle();
    virtual void onCharHook(wxKeyEvent& event);
    virtual void onHelp();
    virtual void onEscape() {}
    virtual void initDialog() {}

private:
    void firstShow();

    bool mShown = false;
};
