#pragma once
// The toolbar windows of the frame: one docked tool bar per toolbar slot of
// the toolbar manager, built from its buttons' prototypes, with drop-down
// arrows on flyout groups. Clicks and flyout choices go back to the manager,
// which presses the modes and posts the commands to the frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "shell/ToolbarMgr.h"

class wxAuiToolBar;
class wxPoint;
class wxAuiToolBarEvent;
class wxBitmap;
class wxCommandEvent;
class wxFrame;

// The pop-up menu of a group's children, opened from a toolbar's arrow: it
// remembers the toolbar slot and the group it lists (-1 for none).
class ToolbarFlyoutMenu : public wxMenu {
public:
    ToolbarFlyoutMenu() = default;
    ToolbarFlyoutMenu(int slot, int32_t groupId) : mSlot(slot), mGroupId(groupId) {}
    int getSlot() const { return mSlot; }
    int32_t getGroupId() const { return mGroupId; }

private:
    int mSlot = -1;
    int32_t mGroupId = -1;
    wxDECLARE_DYNAMIC_CLASS(ToolbarFlyoutMenu);
};

// The light grey (this level in red, green and blue) that command pictures
// are drawn on and that shows as see-through on buttons and in lists.
constexpr unsigned char kCommandPictureGround = 192;

// The picture a command's button shows, read from its files, its light grey
// ground masked out (an empty bitmap when none can be read).
wxBitmap getCommandImage(int32_t commandId);
// The name a command's tool shows (its tip): the menu text without its
// mnemonic and key, a library-item button's object.
std::string getCommandToolName(int32_t commandId);

class ToolbarWindows : public ToolbarWindowHost {
public:
    explicit ToolbarWindows(wxFrame* frame);
    ~ToolbarWindows() override;

    // Makes the frame's toolbar windows and reads the current toolbar set.
    static void install(wxFrame* frame);
    // The installed windows; null before install.
    static ToolbarWindows* get();

    void createBar(int slot) override;
    void rebuildBar(int slot) override;
    void destroyBars() override;
    void showBars(const std::vector<int>& shown) override;
    void enableTool(int32_t commandId, bool enabled) override;
    void checkTool(int32_t commandId, bool checked) override;
    void showModeButtons(int slot) override;
    bool isBarFloating(int slot) const override;
    void forgetPicture(int32_t commandId) override { mPictures.erase(commandId); }
    void relayoutClient() override;
    bool barScreenRect(int slot, BarScreenRect& rect) const override;
    size_t buttonPositionAt(int slot, int x, int y) const override;
    bool dockedPlaceAt(int x, int y, DockedPlace& place) const override;

    // The id of a command's tool in a parent-child toolbar's child strip.
    static int stripToolId(int32_t commandId);
    // The tool bar window of a slot; null when it has none.
    wxAuiToolBar* getBar(int slot) const;
    // The slot whose tool bar the window is; -1 for none.
    int slotOf(const wxWindow* bar) const;
    // The picture a command's button shows (an empty bitmap when none).
    const wxBitmap& pictureOf(int32_t commandId);
    // A tool's click: a group's button runs the child it shows.
    void onToolClicked(int slot, int32_t toolId);
    // A group's arrow: the flyout lists the children; the one chosen goes on
    // the button and runs. Answers the child chosen, 0 for none.
    int32_t onDropDown(int slot, int32_t groupId);
    // The pointer over a tool: its tip is filled the first time, and the
    // status bar shows its prompt.
    void onToolHover(int slot, wxAuiToolBar& bar, const wxPoint& point);

private:
    void fillBar(int slot, wxAuiToolBar& bar);

    wxFrame* mFrame;
    std::map<int, wxAuiToolBar*> mBars;
    std::map<int32_t, std::unique_ptr<wxBitmap>> mPictures;
    // While customising: a button pressed on a bar, dragged once the
    // pointer leaves the press by more than a few pixels.
    void onCustomisePress(int slot, wxAuiToolBar& bar, const wxPoint& point);
    void onCustomiseMotion(int slot, wxAuiToolBar& bar, const wxPoint& point);
    void onCustomiseRelease(wxAuiToolBar& bar, const wxPoint& point);

    // The tool the pointer was last over; -1 for none.
    int mHoveredTool = -1;
    int32_t mPressedTool = -1;
};
