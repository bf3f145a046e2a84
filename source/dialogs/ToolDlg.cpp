#include "dialogs/ToolDlg.h"

#include <algorithm>
#include <cstdlib>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/ToolbarWindows.h"
#include "error/MessagingSystem.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarMgr.h"

namespace {

constexpr int kShowToolbarButton = 200;
constexpr int kDeleteToolbarButton = 202;
constexpr int kToolbarListControl = 204;
constexpr int kToolListControl = 205;
constexpr long long kToolWithoutPicture = 314001667;
// How far the pointer leaves a pressed row before the row is dragged.
constexpr int kRowDragStartDistance = 3;

ToolDlg*& openDialog()
{
    static ToolDlg* open = nullptr;
    return open;
}

std::string toolName(int32_t commandId)
{
    const std::string name = getCommandToolName(commandId);
    return name.empty() ? std::to_string(commandId) : name;
}

} // namespace

ToolDlg::ToolDlg(wxWindow* parent, int padState)
    : wxDialog(parent, wxID_ANY, "Customize Toolbars", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      mPadState(padState)
{
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "&Toolbars:"), 0, wxBOTTOM, 4);
    mToolbars = new wxListBox(this, kToolbarListControl, wxDefaultPosition, wxSize(180, 220));
    left->Add(mToolbars, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    mShow = new wxButton(this, kShowToolbarButton, "&Show");
    mDelete = new wxButton(this, kDeleteToolbarButton, "&Delete");
    buttons->Add(mShow, 0, wxRIGHT, 6);
    buttons->Add(mDelete, 0);
    left->Add(buttons, 0, wxTOP, 6);
    columns->Add(left, 0, wxEXPAND | wxALL, 8);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "T&ools (drag one onto a toolbar):"), 0, wxBOTTOM, 4);
    mTools = new wxListCtrl(this, kToolListControl, wxDefaultPosition, wxSize(260, 260),
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    mTools->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 230);
    mPictures = new wxImageList(20, 20, true);
    mTools->SetImageList(mPictures, wxIMAGE_LIST_SMALL);
    right->Add(mTools, 1, wxEXPAND);
    columns->Add(right, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 8);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(columns, 1, wxEXPAND);
    all->Add(new wxButton(this, wxID_CLOSE, "&Close"), 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(all);
    // Escape presses Close: without it the toolkit would press the dialog's
    // affirmative button, or nothing.
    SetEscapeId(wxID_CLOSE);

    mToolbars->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { updateToolbarButtons(); });
    mShow->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onShowToolbar(); });
    mDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onDeleteToolbar(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { close(); }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { close(); });
    // A row pressed and the pointer moved away from the press by more than
    // a few pixels starts a drag; its release reaches the window that took
    // the press (the list's rows are drawn by a window inside it) wherever
    // the pointer is.
    std::vector<wxWindow*> rows{mTools};
    for (wxWindow* child : mTools->GetChildren()) {
        rows.push_back(child);
    }
    for (wxWindow* window : rows) {
        window->Bind(wxEVT_LEFT_DOWN, &ToolDlg::onToolsLeftDown, this);
        window->Bind(wxEVT_MOTION, &ToolDlg::onToolsMotion, this);
        window->Bind(wxEVT_LEFT_UP, &ToolDlg::onToolsLeftUp, this);
    }

    ToolbarMgr& manager = ToolbarMgr::getInstance();
    manager.setCustomizing(true);
    ToolbarMgr::setCustomiseRefresher([this] {
        fillToolbarList();
        fillToolList();
    });
    openDialog() = this;
    fillToolbarList();
    fillToolList();
}

ToolDlg::~ToolDlg()
{
    if (openDialog() == this) {
        openDialog() = nullptr;
        ToolbarMgr::setCustomiseRefresher({});
        ToolbarMgr::getInstance().setCustomizing(false);
    }
    delete mPictures;
}

ToolDlg* ToolDlg::getOpen()
{
    return openDialog();
}

void ToolDlg::close()
{
    if (openDialog() == this) {
        openDialog() = nullptr;
        ToolbarMgr::setCustomiseRefresher({});
        ToolbarMgr::getInstance().setCustomizing(false);
    }
    Destroy();
}

void ToolDlg::fillToolbarList()
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    const int selection = mToolbars->GetSelection();
    const int selectedSlot = selection >= 0 && size_t(selection) < mToolbarSlots.size() ? mToolbarSlots[size_t(selection)] : -1;
    mToolbars->Clear();
    mToolbarSlots = manager.customisableToolbars(mPadState);
    for (const int slot : mToolbarSlots) {
        mToolbars->Append(wxString::FromUTF8(manager.getToolbar(slot)->name));
    }
    if (!mToolbarSlots.empty()) {
        const auto kept = std::find(mToolbarSlots.begin(), mToolbarSlots.end(), selectedSlot);
        mToolbars->SetSelection(kept != mToolbarSlots.end() ? int(kept - mToolbarSlots.begin()) : 0);
    }
    updateToolbarButtons();
}

void ToolDlg::fillToolList()
{
    mTools->DeleteAllItems();
    mPictures->RemoveAll();
    for (const int32_t id : ToolbarMgr::getInstance().offeredTools(mPadState)) {
        addTool(id);
    }
}

bool ToolDlg::addTool(int32_t commandId)
{
    const wxBitmap picture = getCommandImage(commandId);
    if (!picture.IsOk()) {
        reportInternalError("ToolDlg", __LINE__, kToolWithoutPicture);
        return false;
    }
    const int image = mPictures->Add(picture);
    const long row = mTools->InsertItem(mTools->GetItemCount(), wxString::FromUTF8(toolName(commandId)), image);
    mTools->SetItemData(row, commandId);
    return true;
}

std::vector<int32_t> ToolDlg::getToolRows() const
{
    std::vector<int32_t> rows;
    for (long row = 0; row < mTools->GetItemCount(); ++row) {
        rows.push_back(int32_t(mTools->GetItemData(row)));
    }
    return rows;
}

void ToolDlg::updateToolbarButtons()
{
    const int selection = mToolbars->GetSelection();
    const ToolbarVar* toolbar = selection >= 0 && size_t(selection) < mToolbarSlots.size()
                                    ? ToolbarMgr::getInstance().getToolbar(mToolbarSlots[size_t(selection)])
                                    : nullptr;
    mDelete->Enable(toolbar != nullptr);
    mShow->Enable(toolbar != nullptr && !toolbar->wantedVisible());
}

void ToolDlg::onShowToolbar()
{
    const int selection = mToolbars->GetSelection();
    if (selection >= 0 && size_t(selection) < mToolbarSlots.size()) {
        ToolbarMgr::getInstance().showToolbar(mToolbarSlots[size_t(selection)]);
    }
    updateToolbarButtons();
}

void ToolDlg::onDeleteToolbar()
{
    const int selection = mToolbars->GetSelection();
    if (selection >= 0 && size_t(selection) < mToolbarSlots.size()) {
        ToolbarMgr::getInstance().deleteToolbar(mToolbarSlots[size_t(selection)], true);
    }
    fillToolbarList();
}

void ToolDlg::beginToolDrag(long row)
{
    if (row < 0 || row >= mTools->GetItemCount()) {
        return;
    }
    if (ToolbarMgr::getInstance().beginButtonDrag(-1, int32_t(mTools->GetItemData(row)))) {
        mDragging = true;
        mTools->SetCursor(wxCursor(wxCURSOR_HAND));
    }
}

wxPoint ToolDlg::screenPointOf(const wxMouseEvent& event) const
{
    const auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    return window != nullptr ? window->ClientToScreen(event.GetPosition()) : wxGetMousePosition();
}

void ToolDlg::onToolsLeftDown(wxMouseEvent& event)
{
    event.Skip();
    mPressPoint = screenPointOf(event);
    int flags = 0;
    mPressRow = mTools->HitTest(mTools->ScreenToClient(mPressPoint), flags);
}

void ToolDlg::onToolsMotion(wxMouseEvent& event)
{
    event.Skip();
    if (mDragging || mPressRow < 0 || !event.LeftIsDown()) {
        return;
    }
    const wxPoint now = screenPointOf(event);
    if (std::abs(now.x - mPressPoint.x) > kRowDragStartDistance || std::abs(now.y - mPressPoint.y) > kRowDragStartDistance) {
        beginToolDrag(mPressRow);
    }
}

void ToolDlg::onToolsLeftUp(wxMouseEvent& event)
{
    event.Skip();
    mPressRow = -1;
    if (!mDragging) {
        return;
    }
    const wxPoint screen = screenPointOf(event);
    endToolDrag(screen.x, screen.y);
}

void ToolDlg::endToolDrag(int screenX, int screenY)
{
    mDragging = false;
    mTools->SetCursor(wxNullCursor);
    const bool outside = !GetScreenRect().Contains(screenX, screenY);
    // The drop may rebuild the toolbars and fill these lists anew: after
    // the list's own handling of the release.
    CallAfter([screenX, screenY, outside] {
        ToolbarMgr& manager = ToolbarMgr::getInstance();
        manager.dropButton(screenX, screenY, outside);
        manager.refreshCustomiseWindow();
    });
}

void openToolbarCustomising(wxWindow* parent)
{
    if (ToolDlg* open = ToolDlg::getOpen()) {
        open->Raise();
        return;
    }
    const int padState = ToolbarMgr::getInstance().getPadState();
    auto* dialog = new ToolDlg(parent, padState >= 0 ? padState : 0);
    dialog->Show();
}
