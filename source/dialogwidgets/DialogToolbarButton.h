#pragma once
// A small panel holding a one-tool toolbar whose tool is a two-state button
// with a picture and a tooltip: a yes/no attribute of one or more objects.
// Objects that disagree leave the tool undecided and disabled; a read-only
// button keeps its state against clicks.
#include <cstdint>
#include <string>

#include <wx/panel.h>

class wxToolBar;

class DialogToolbarButton : public wxPanel {
public:
    DialogToolbarButton() = default;
    DialogToolbarButton(wxWindow* parent, const wxPoint& position);
    bool Create(wxWindow* parent, const wxPoint& position);

    // A new toolbar with one check tool: the picture by resource name, the
    // tooltip and the tool's id; the panel takes the tool's size.
    void setTool(const std::string& bitmapName, const std::string& tooltip, int32_t toolId);
    // False without a toolbar.
    bool isChecked() const;
    // The first call shows the value; a later different value marks the
    // button undecided and disables the tool for good.
    void setChecked(bool value);
    // Not toggleable: an unchecked tool is disabled and clicks are undone.
    void setUserToggleable(bool value);

    bool isUndecided() const { return mUndecided; }
    bool isInitialised() const { return mInitialised; }
    int32_t getToolId() const { return mToolId; }
    wxToolBar* getToolBar() const { return mToolBar; }

private:
    void onToolClicked(wxCommandEvent& event);

    int32_t mToolId = -1;
    bool mUserToggleable = true;
    bool mInitialised = false;
    bool mUndecided = false;
    wxToolBar* mToolBar = nullptr;

    wxDECLARE_DYNAMIC_CLASS(DialogToolbarButton);
};
