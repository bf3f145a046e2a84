#pragma once
// The window that customises the toolbars of a kind of window: it lists the
// kind's toolbars (shown again or deleted from here) and every tool they can
// hold. While it is open the toolbars are being customised: a tool dragged
// from its list onto a toolbar is added there, dropped onto no toolbar it
// makes a toolbar of its own, and the toolbars' buttons are dragged between
// toolbars or off them.
#include <cstdint>
#include <vector>

#include <wx/dialog.h>

class wxButton;
class wxImageList;
class wxListBox;
class wxListCtrl;
class wxListEvent;
class wxMouseEvent;

class ToolDlg : public wxDialog {
public:
    ToolDlg(wxWindow* parent, int padState);
    ~ToolDlg() override;

    // The open one; null when none is open.
    static ToolDlg* getOpen();

    // The toolbars of the pad state that have a name (control 204), the
    // selection kept; the buttons follow it.
    void fillToolbarList();
    // The tools the toolbars may hold, each with its picture and name.
    void fillToolList();
    void updateToolbarButtons();

    // The list's rows, as shown: the toolbars' slots and the tools' commands.
    const std::vector<int>& getToolbarRows() const { return mToolbarSlots; }
    std::vector<int32_t> getToolRows() const;
    wxListBox* getToolbarList() const { return mToolbars; }
    wxListCtrl* getToolList() const { return mTools; }

    // A row of the tool list dragged: the drag starts, and ends with the
    // button's release at a screen point.
    void beginToolDrag(long row);
    void endToolDrag(int screenX, int screenY);

private:
    // Appends a tool with its picture; a tool without one is reported and
    // left out.
    bool addTool(int32_t commandId);
    void onShowToolbar();
    void onDeleteToolbar();
    void onToolsLeftDown(wxMouseEvent& event);
    void onToolsMotion(wxMouseEvent& event);
    void onToolsLeftUp(wxMouseEvent& event);
    wxPoint screenPointOf(const wxMouseEvent& event) const;
    void close();

    int mPadState;
    wxListBox* mToolbars = nullptr;
    wxListCtrl* mTools = nullptr;
    wxButton* mShow = nullptr;
    wxButton* mDelete = nullptr;
    wxImageList* mPictures = nullptr;
    std::vector<int> mToolbarSlots;
    bool mDragging = false;
    // The row pressed (-1 for none) and where, on the screen.
    long mPressRow = -1;
    wxPoint mPressPoint;
};

// Opens the window for the toolbars of the front window's kind (or brings
// the open one to the front).
void openToolbarCustomising(wxWindow* parent);
