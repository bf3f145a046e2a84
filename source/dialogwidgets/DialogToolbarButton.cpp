#include "dialogwidgets/DialogToolbarButton.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/toolbar.h>

#include "app/applicationManager.h"

wxIMPLEMENT_DYNAMIC_CLASS(DialogToolbarButton, wxPanel);

DialogToolbarButton::DialogToolbarButton(wxWindow* parent, const wxPoint& position)
{
    Create(parent, position);
}

bool DialogToolbarButton::Create(wxWindow* parent, const wxPoint& position)
{
    if (!wxPanel::Create(parent, wxID_ANY, position, wxSize(30, 30), wxTAB_TRAVERSAL | wxBORDER_NONE)) {
        return false;
    }
    Bind(wxEVT_TOOL, &DialogToolbarButton::onToolClicked, this);
    return true;
}

void DialogToolbarButton::setTool(const std::string& bitmapName, const std::string& tooltip, int32_t toolId)
{
    if (mToolBar != nullptr) {
        mToolBar->Destroy();
    }
    mToolId = toolId;
    mToolBar = new wxToolBar(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    wxBitmap bitmap;
    if (const wxIcon icon = applicationManager::loadIcon(bitmapName); icon.IsOk()) {
        bitmap.CopyFromIcon(icon);
    } else {
        // A picture that does not exist leaves an empty tool of the usual size.
        bitmap = wxBitmap(16, 16);
    }
    mToolBar->SetToolBitmapSize(bitmap.GetSize());
    mToolBar->AddCheckTool(toolId, wxString(), bitmap, wxNullBitmap, wxString::FromUTF8(tooltip));
    mToolBar->Realize();
    // The toolkit lays the bar out later: its best size is the tool's size.
    const wxSize size = mToolBar->GetBestSize();
    mToolBar->SetSize(size);
    SetClientSize(size);
}

bool DialogToolbarButton::isChecked() const
{
    return mToolBar != nullptr && mToolBar->GetToolState(mToolId);
}

void DialogToolbarButton::setChecked(bool value)
{
    if (mToolBar == nullptr) {
        return;
    }
    if (!mInitialised) {
        mToolBar->ToggleTool(mToolId, value);
        mInitialised = true;
        return;
    }
    if (mUndecided || mToolBar->GetToolState(mToolId) == value) {
        return;
    }
    mUndecided = true;
    mToolBar->EnableTool(mToolId, false);
}

void DialogToolbarButton::setUserToggleable(bool value)
{
    mUserToggleable = value;
    if (!value && !isChecked() && mToolBar != nullptr) {
        mToolBar->EnableTool(mToolId, false);
    }
}

void DialogToolbarButton::onToolClicked(wxCommandEvent& event)
{
    event.Skip();
    if (!mUserToggleable && mToolBar != nullptr && event.GetId() == mToolId) {
        mToolBar->ToggleTool(mToolId, !event.IsChecked());
    }
}
