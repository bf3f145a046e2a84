#include "app/ToolbarWindows.h"

#include <filesystem>

#include <wx/log.h>
#include <wx/aui/aui.h>
#include <wx/aui/auibar.h>
#include <wx/aui/floatpane.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "app/MenuMgr.h"
#include "dialogs/ToolDlg.h"
#include "dialogs/libraryItemButtonDlg.h"
#include "error/MessagingSystem.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "shell/TovelView.h"
#include "app/frameWindow.h"
#include "foundation/ToolbarDispatch.h"
#include "host/FontFaces.h"
#include "shell/AppPaths.h"
#include "shell/BarPlacement.h"
#include "shell/StringTable.h"
#include "shell/AppServices.h"
#include "shell/ToolbarControl.h"
#include "shell/ToolbarSizing.h"
#include "shell/statusBar.h"

namespace {

ToolbarWindows*& installedWindows()
{
    static ToolbarWindows* windows = nullptr;
    return windows;
}

constexpr int kBarStateVertical = 1;
constexpr int kUnreadableCustomPicture = 272003607;
constexpr long long kMissingButtonPicture = 314002583;
constexpr long long kNoButtonPicture = 314001668;
constexpr int kBarStateFloating = 2;
constexpr int kBarStateHidden = 3;
// What the floating window's border takes around a bar.
constexpr int kFloatingBorderWidth = 12;
constexpr int kFloatingBorderHeight = 28;
// The longest status-bar prompt a tool keeps as its long help.
constexpr size_t kLongHelpLimit = 100;
// The tools of a parent-child toolbar's child strip carry their command id
// plus this, so that a child also placed on the toolbar itself stays apart.
constexpr int kStripToolOffset = 100000;
// The command of a tool id of a bar.
int32_t commandOfTool(int toolId)
{
    return toolId >= kStripToolOffset ? toolId - kStripToolOffset : toolId;
}

// The size of a docked bar with its buttons; an empty bar (the Edit toolbar
// before a selection) keeps the height of one button row, so that the plan
// below does not move when its buttons come and go.
// The Edit toolbar is given room for a selection's usual tools, so that its
// width too stays while a selection changes.
constexpr int kEditToolbarRoom = 16;

wxSize barSize(wxAuiToolBar& bar, wxWindow* parent, bool editToolbar)
{
    static int rowHeight = 0;
    if (rowHeight == 0) {
        auto* probe = new wxAuiToolBar(parent, wxID_ANY);
        probe->SetToolBitmapSize(wxSize(20, 20));
        probe->AddTool(wxID_ANY, wxString(), wxBitmap(20, 20));
        probe->Realize();
        rowHeight = probe->GetBestSize().y;
        probe->Destroy();
    }
    // The tools changed since the size was last asked (a child strip came).
    bar.InvalidateBestSize();
    wxSize size = bar.GetBestSize();
    size.y = std::max(size.y, rowHeight);
    size.x = std::max(size.x, editToolbar ? kEditToolbarRoom * rowHeight : rowHeight);
    return size;
}

// A button's text label as its picture: the button face, the text centred on
// one line in the labels' face, its height 24 in the label's scale of 20.
wxBitmap labelledPicture(const std::string& text)
{
    wxBitmap bitmap(20, 20);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const int width = 16 / std::max<int>(3, static_cast<int>(text.size()));
    wxFont font(wxFontInfo(wxSize(width * 20 / 24 + 4, 20)).FaceName(host::substituteFontFace("Tahoma")));
    font.SetWeight(wxFONTWEIGHT_MEDIUM);
    dc.SetFont(font);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString shown = wxString::FromUTF8(text);
    const wxSize extent = dc.GetTextExtent(shown);
    dc.DrawText(shown, (20 - extent.x) / 2, (20 - extent.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

bool isEditBar(int slot)
{
    const ToolbarVar* toolbar = ToolbarMgr::getInstance().getToolbar(slot);
    return toolbar != nullptr && toolbar->padState == kEditPadState;
}

// The grip of a bar: the strip at its start (the left of a row, the top
// of a column) as wide as the art draws it.
bool isOnGrip(wxAuiToolBar& bar, const wxPoint& point)
{
    if (!bar.GetGripperVisible() || bar.GetArtProvider() == nullptr) {
        return false;
    }
    const int grip = bar.GetArtProvider()->GetElementSize(wxAUI_TBART_GRIPPER_SIZE) + 2;
    const bool vertical = (bar.GetWindowStyleFlag() & wxAUI_TB_VERTICAL) != 0;
    return vertical ? point.y < grip : point.x < grip;
}

// The frame side a docked pane stands at: 0 top, 1 bottom, 2 left, 3 right.
int dockingSideOf(const wxAuiPaneInfo& pane)
{
    switch (pane.dock_direction) {
    case wxAUI_DOCK_BOTTOM: return 1;
    case wxAUI_DOCK_LEFT: return 2;
    case wxAUI_DOCK_RIGHT: return 3;
    default: return 0;
    }
}

std::string paneName(int slot)
{
    return "toolbar" + std::to_string(slot);
}

// A picture by name: a path as it stands, a bare name among the program's
// toolbar pictures (".png"), then in the user's toolbar folder.
bool loadPicture(const std::string& name, wxImage& image)
{
    std::vector<std::string> paths;
    if (name.find('/') != std::string::npos) {
        paths.push_back(name);
    } else {
        paths.push_back(getToolbarsFolder() + name + ".png");
        paths.push_back(getUserToolbarsFolder() + name + ".png");
        paths.push_back(getUserToolbarsFolder() + name + ".bmp");
    }
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        wxLogNull quiet;
        if (image.LoadFile(wxString::FromUTF8(path)) && image.IsOk()) {
            return true;
        }
    }
    return false;
}

// Whether a toolbar button shows a mode: a mode's own button or a group's
// (groups are modes standing for their children's).
bool showsMode(const ToolbarControl& control)
{
    return control.getKind() == kToolbarModeKind;
}

std::string tipOf(int32_t id)
{
    return getCommandToolName(id);
}

} // namespace

std::string getCommandToolName(int32_t commandId)
{
    if (isLibraryItemCommand(commandId)) {
        return ToolbarMgr::getInstance().getLibraryItemText(commandId);
    }
    std::string text = getCommandMenuText(commandId);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    if (const size_t tab = text.find('\t'); tab != std::string::npos) {
        text.erase(tab);
    }
    return text;
}

wxIMPLEMENT_DYNAMIC_CLASS(ToolbarFlyoutMenu, wxMenu);

ToolbarWindows::ToolbarWindows(wxFrame* frame) : mFrame(frame) {}

ToolbarWindows::~ToolbarWindows()
{
    if (installedWindows() == this) {
        installedWindows() = nullptr;
    }
}

void ToolbarWindows::install(wxFrame* frame)
{
    if (installedWindows() != nullptr || frame == nullptr) {
        return;
    }
    installedWindows() = new ToolbarWindows(frame);
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    ToolbarMgr::setCommandPoster([](int32_t command) { postCommandToFrame(command); });
    // A library-item button without its object asks for one in its dialog.
    libraryItemButton::setDialogRunner([](libraryItemButton& button) { runLibraryItemButtonDialog(button); });
    ToolbarMgr::setMenuEnabler([](int32_t id, bool enable) {
        if (gMenuMgr != nullptr && gFrameWindow != nullptr && gFrameWindow->GetMenuBar() != nullptr) {
            gMenuMgr->enableCommand(gFrameWindow->GetMenuBar(), id, enable);
        }
    });
    // The toolbar commands of the frame: the sets, the two styles and the
    // toolbars on or off.
    frame->Bind(
        wxEVT_MENU, [](wxCommandEvent& event) { runToolbarCommand(event.GetId()); }, kFirstToolbarSetCommand,
        kToolbarSetCommandEnd - 1);
    for (const int32_t id : {kCommandDropDownToolbars, kCommandParentChildToolbars, kCommandToggleToolbars}) {
        frame->Bind(wxEVT_MENU, [](wxCommandEvent& event) { runToolbarCommand(event.GetId()); }, id);
    }
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { openToolbarCustomising(frame); }, kCommandCustomizeToolbars);
    // A floating bar's window closed hides its toolbar the way the bar's
    // own hide command does, so that it stays hidden when the toolbars are
    // laid out again. (The event's CanVeto answers true only once vetoed,
    // so the flag itself is read.)
    frame->Bind(wxEVT_AUI_PANE_CLOSE, [](wxAuiManagerEvent& event) {
        ToolbarWindows* windows = installedWindows();
        wxWindow* window = event.GetPane() != nullptr ? event.GetPane()->window : nullptr;
        if (windows == nullptr || window == nullptr || windows->slotOf(window) < 0 ||
            !event.canveto_flag) {
            event.Skip();
            return;
        }
        event.Veto();
        wxCommandEvent hide(wxEVT_MENU, kCommandHideBar);
        window->GetEventHandler()->AddPendingEvent(hide);
    });
    manager.setToolbarFolder(getUserToolbarsFolder());
    manager.setWindowHost(installedWindows());
    manager.reloadToolbars();
    // The Tools menu's pair of toolbar styles shows the one in use.
    manager.setButtonPressed(kCommandDropDownToolbars, manager.isDropDownStyle());
    manager.setButtonPressed(kCommandParentChildToolbars, !manager.isDropDownStyle());
    // The frame's window going ends the windows with it.
    frame->Bind(wxEVT_DESTROY, [frame](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetWindow() == frame && installedWindows() != nullptr) {
            ToolbarMgr::getInstance().setWindowHost(nullptr);
            delete installedWindows();
        }
    });
}

ToolbarWindows* ToolbarWindows::get()
{
    return installedWindows();
}

const wxBitmap& ToolbarWindows::pictureOf(int32_t commandId)
{
    std::unique_ptr<wxBitmap>& held = mPictures[commandId];
    if (held) {
        return *held;
    }
    held = std::make_unique<wxBitmap>(getCommandImage(commandId));
    return *held;
}

wxBitmap getCommandImage(int32_t commandId)
{
    const std::vector<std::string> names = pictureCandidates(commandId);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        wxImage image;
        if (!name.empty() && loadPicture(name, image)) {
            // The pictures' light grey ground is see-through, so that a
            // button shows the bar's own face round its picture.
            image.SetMaskColour(kCommandPictureGround, kCommandPictureGround, kCommandPictureGround);
            if (image.GetWidth() != 20 || image.GetHeight() != 20) {
                image.Rescale(20, 20);
            }
            return wxBitmap(image);
        }
        std::error_code error;
        if (isLibraryItemCommand(commandId) && i == 0 && std::filesystem::exists(name, error)) {
            // A custom picture that is there but cannot be read: the
            // standard picture stands in, and the user is told.
            getMessagingSystem().report("ToolbarButton", __LINE__, kWarning, kUnreadableCustomPicture, nullptr, {});
        } else if (name.find('/') == std::string::npos && i + 1 < names.size()) {
            reportInternalError("ToolbarButton", __LINE__, kMissingButtonPicture);
        }
    }
    reportInternalError("ToolbarButton", __LINE__, kNoButtonPicture);
    return wxBitmap();
}

int ToolbarWindows::slotOf(const wxWindow* bar) const
{
    for (const auto& [slot, window] : mBars) {
        if (window == bar) {
            return slot;
        }
    }
    return -1;
}

int ToolbarWindows::stripToolId(int32_t commandId)
{
    return commandId + kStripToolOffset;
}

wxAuiToolBar* ToolbarWindows::getBar(int slot) const
{
    const auto found = mBars.find(slot);
    return found != mBars.end() ? found->second : nullptr;
}

void ToolbarWindows::fillBar(int slot, wxAuiToolBar& bar)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    const ToolbarVar* toolbar = manager.getToolbar(slot);
    if (toolbar == nullptr) {
        return;
    }
    bar.ClearTools();
    const bool dropDown = manager.isDropDownStyle();
    for (const int32_t id : toolbar->buttons) {
        const ToolbarControl& control = manager.getControl(id);
        if (id < 0 || control.asButton().isNull()) {
            continue;
        }
        const bool group = control.hasChildren() && dropDown;
        const int32_t shown = group ? toolbar->shownCommand(id) : id;
        // Only plain tools can carry an arrow: a group's button shows its
        // mode as a held-down (sticky) tool instead of a checked one.
        const wxItemKind kind =
            control.getKind() == kToolbarCommandKind || group ? wxITEM_NORMAL : wxITEM_CHECK;
        const std::string tip = tipOf(shown);
        // The long help is the command's status-bar prompt, at most 100
        // characters; the tool tip is filled when the pointer first rests
        // on the tool.
        std::string prompt;
        loadCommandPrompt(shown, prompt);
        const std::string& label = manager.getControl(shown).asButton().getLabel();
        const wxBitmap picture = label.empty() ? pictureOf(shown) : labelledPicture(label);
        bar.AddTool(id, wxString::FromUTF8(tip), picture, wxNullBitmap, kind, wxString(),
                    wxString::FromUTF8(prompt).Left(kLongHelpLimit), nullptr);
        if (group) {
            bar.SetToolDropDown(id, true);
        }
        bar.EnableTool(id, control.isEnabled());
        bool pressed = manager.isButtonPressed(shown) || manager.isCommandChecked(shown);
        if (!dropDown && showsMode(control)) {
            pressed = id == toolbar->pressedModeButton;
        }
        if (kind == wxITEM_CHECK) {
            bar.ToggleTool(id, pressed);
        } else if (group) {
            bar.SetToolSticky(id, pressed);
        }
    }
    // Parent-child toolbars: the shown group's children after a gap as
    // wide as a button.
    const std::vector<int32_t> strip = manager.childStripOf(slot);
    if (!strip.empty()) {
        bar.AddSpacer(bar.GetToolBitmapSize().x + 4);
    }
    for (const int32_t child : strip) {
        const ToolbarControl& control = manager.getControl(child);
        if (control.asButton().isNull()) {
            continue;
        }
        const wxItemKind kind = control.getKind() == kToolbarCommandKind ? wxITEM_NORMAL : wxITEM_CHECK;
        std::string prompt;
        loadCommandPrompt(child, prompt);
        const int toolId = child + kStripToolOffset;
        bar.AddTool(toolId, wxString::FromUTF8(tipOf(child)), pictureOf(child), wxNullBitmap, kind, wxString(),
                    wxString::FromUTF8(prompt).Left(kLongHelpLimit), nullptr);
        bar.EnableTool(toolId, control.isEnabled());
        if (kind == wxITEM_CHECK) {
            const bool checked = control.getKind() == kToolbarToggleKind ? manager.isCommandChecked(child)
                                                                          : child == toolbar->checkedChild;
            bar.ToggleTool(toolId, checked);
        }
    }
    bar.Realize();
}

void ToolbarWindows::createBar(int slot)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    const ToolbarVar* toolbar = manager.getToolbar(slot);
    if (toolbar == nullptr || mBars.count(slot) != 0) {
        return;
    }
    const int state = ToolbarMgr::shownBarState(toolbar->settings[1], toolbar->settings[6]);
    const bool vertical = state == kBarStateVertical;
    auto* bar = new wxAuiToolBar(mFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | (vertical ? wxAUI_TB_VERTICAL : wxAUI_TB_HORIZONTAL));
    bar->SetToolBitmapSize(wxSize(20, 20));
    bar->SetName(wxString::FromUTF8(toolbar->name));
    mBars[slot] = bar;
    fillBar(slot, *bar);
    bar->Bind(wxEVT_TOOL, [this, slot, bar](wxCommandEvent& event) {
        if (event.GetId() == kCommandHideBar) {
            ToolbarMgr::getInstance().hideToolbar(slot);
            return;
        }
        // Only the bar's own tools run commands; any other command that
        // reaches the bar is consumed.
        if (event.GetEventObject() != bar) {
            return;
        }
        // A parent-child click may fill the child strip anew, which must
        // wait until the toolbar has finished with the tool clicked.
        if (!ToolbarMgr::getInstance().isDropDownStyle()) {
            const int toolId = event.GetId();
            mFrame->CallAfter([this, slot, toolId] { onToolClicked(slot, toolId); });
            return;
        }
        onToolClicked(slot, event.GetId());
    });
    bar->Bind(wxEVT_MOTION, [this, slot, bar](wxMouseEvent& event) {
        if (mPressedTool >= 0) {
            onCustomiseMotion(slot, *bar, event.GetPosition());
            return;
        }
        onToolHover(slot, *bar, event.GetPosition());
        event.Skip();
    });
    // Locked toolbars: a press on the grip starts no drag. Any other press
    // on the grip may start one, which lasts until the button comes up.
    bar->Bind(wxEVT_LEFT_DOWN, [this, slot, bar](wxMouseEvent& event) {
        if (isOnGrip(*bar, event.GetPosition()) && !ToolbarMgr::getInstance().beginBarDrag(true)) {
            return;
        }
        // While customising a press on a button may start dragging it.
        if (ToolbarMgr::getInstance().isCustomizing() && !isOnGrip(*bar, event.GetPosition())) {
            onCustomisePress(slot, *bar, event.GetPosition());
            return;
        }
        event.Skip();
    });
    bar->Bind(wxEVT_LEFT_UP, [this, bar](wxMouseEvent& event) {
        if (mPressedTool >= 0) {
            onCustomiseRelease(*bar, event.GetPosition());
            return;
        }
        event.Skip();
        // After the layout has docked or floated the bar.
        mFrame->CallAfter([] {
            if (ToolbarMgr::getInstance().isBarDragActive()) {
                ToolbarMgr::getInstance().endBarDrag();
            }
        });
    });
    // Back over the same tool later, its prompt shows again.
    bar->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        mHoveredTool = -1;
        event.Skip();
    });
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [this, slot](wxAuiToolBarEvent& event) {
        if (event.IsDropDownClicked()) {
            onDropDown(slot, event.GetId());
        } else {
            onToolClicked(slot, event.GetId());
        }
    });

    wxAuiPaneInfo pane;
    pane.Name(wxString::FromUTF8(paneName(slot))).Caption(wxString::FromUTF8(toolbar->name)).ToolbarPane();
    const int row = std::max(0, toolbar->settings[2]);
    const int offset = std::max(0, toolbar->settings[3]);
    switch (toolbar->settings[6]) {
    case 1:
        pane.Bottom();
        break;
    case 2:
        pane.Left();
        break;
    case 3:
        pane.Right();
        break;
    default:
        pane.Top();
        break;
    }
    if (state == kBarStateFloating) {
        pane.Float().FloatingPosition(toolbar->settings[2], toolbar->settings[3]);
    } else {
        pane.Row(row).Position(offset);
    }
    pane.Show(false);
    const wxSize size = barSize(*bar, mFrame, isEditBar(slot));
    pane.MinSize(size).BestSize(size);
    // A floating bar's window is its buttons and the window's border, no more.
    pane.FloatingSize(wxSize(size.x + kFloatingBorderWidth, size.y + kFloatingBorderHeight));
    if (auto* frame = dynamic_cast<frameWindow*>(mFrame); frame != nullptr && frame->getFrameLayout() != nullptr) {
        frame->getFrameLayout()->AddPane(bar, pane);
    }
}

void ToolbarWindows::onToolHover(int slot, wxAuiToolBar& bar, const wxPoint& point)
{
    wxAuiToolBarItem* item = bar.FindToolByPosition(point.x, point.y);
    const int toolId = item != nullptr ? item->GetId() : -1;
    if (toolId == mHoveredTool) {
        return;
    }
    mHoveredTool = toolId;
    if (toolId < 0) {
        return;
    }
    const int32_t id = commandOfTool(toolId);
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    const ToolbarVar* toolbar = manager.getToolbar(slot);
    const bool group = manager.getControl(id).hasChildren() && manager.isDropDownStyle() && toolId == id;
    const int32_t shown = group && toolbar != nullptr ? toolbar->shownCommand(id) : id;
    // Tips are filled on the first hover, and only while tips are shown.
    if (!manager.getShowToolTips()) {
        item->SetShortHelp(wxString());
    } else if (item->GetShortHelp().empty()) {
        item->SetShortHelp(wxString::FromUTF8(tipOf(shown)));
    }
    statusBar::showCommandPrompt(shown);
}

void ToolbarWindows::rebuildBar(int slot)
{
    wxAuiToolBar* bar = getBar(slot);
    if (bar == nullptr) {
        return;
    }
    fillBar(slot, *bar);
    auto* frame = dynamic_cast<frameWindow*>(mFrame);
    wxAuiPaneInfo* pane = frame != nullptr && frame->getFrameLayout() != nullptr
                              ? &frame->getFrameLayout()->GetPane(bar)
                              : nullptr;
    if (pane == nullptr || !pane->IsOk()) {
        return;
    }
    // The frame is laid out again only when the bar's size changed: a new
    // layout resizes the windows below, which would disturb a drag in the
    // plan that changed the Edit toolbar's tools.
    const wxSize size = barSize(*bar, mFrame, isEditBar(slot));
    if (pane->best_size != size) {
        pane->MinSize(size).BestSize(size);
        frame->getFrameLayout()->Update();
    } else {
        bar->Refresh(false);
    }
}

void ToolbarWindows::relayoutClient()
{
    if (auto* frame = dynamic_cast<frameWindow*>(mFrame); frame != nullptr && frame->getFrameLayout() != nullptr) {
        frame->getFrameLayout()->Update();
    }
}

bool ToolbarWindows::barScreenRect(int slot, BarScreenRect& rect) const
{
    wxAuiToolBar* bar = getBar(slot);
    if (bar == nullptr || !bar->IsShownOnScreen()) {
        return false;
    }
    // A floating bar counts with its window.
    const wxWindow* shown = bar;
    if (wxDynamicCast(bar->GetParent(), wxAuiFloatingFrame) != nullptr) {
        shown = bar->GetParent();
    }
    const wxRect place = shown->GetScreenRect();
    rect = {place.x, place.y, place.width, place.height};
    return true;
}

bool ToolbarWindows::dockedPlaceAt(int x, int y, DockedPlace& place) const
{
    auto* frame = dynamic_cast<frameWindow*>(mFrame);
    if (frame == nullptr || frame->getFrameLayout() == nullptr) {
        return false;
    }
    wxAuiManager& layout = *frame->getFrameLayout();
    const wxPoint client = mFrame->ClientToScreen(wxPoint(0, 0));
    std::vector<DockedBar> docked;
    for (const auto& [slot, bar] : mBars) {
        const wxAuiPaneInfo& pane = layout.GetPane(bar);
        if (!pane.IsOk() || pane.IsFloating() || !pane.IsShown() || !bar->IsShownOnScreen()) {
            continue;
        }
        const wxRect r = bar->GetScreenRect();
        DockedBar entry;
        entry.rect = {r.x, r.y, r.width, r.height};
        entry.side = dockingSideOf(pane);
        entry.row = pane.dock_row;
        // Rows along the top and bottom start at the client area's left
        // edge; a column keeps the place the layout gave the bar.
        entry.offset = entry.side < 2 ? r.x - client.x : pane.dock_pos;
        docked.push_back(entry);
    }
    return findDockedPlace(docked, x, y, place);
}

size_t ToolbarWindows::buttonPositionAt(int slot, int x, int y) const
{
    wxAuiToolBar* bar = getBar(slot);
    const ToolbarVar* toolbar = ToolbarMgr::getInstance().getToolbar(slot);
    if (bar == nullptr || toolbar == nullptr) {
        return 0;
    }
    // The tools of the toolbar's buttons, each with its button's position.
    std::vector<ToolbarToolRect> tools;
    std::vector<size_t> positions;
    for (size_t index = 0; index < toolbar->buttons.size(); ++index) {
        if (bar->FindTool(toolbar->buttons[index]) == nullptr) {
            continue;
        }
        const wxRect tool = bar->GetToolRect(toolbar->buttons[index]);
        tools.push_back({tool.x, tool.y, tool.width, tool.height});
        positions.push_back(index);
    }
    if (tools.empty()) {
        return toolbar->buttons.size();
    }
    const wxPoint inside = bar->ScreenToClient(wxPoint(x, y));
    const ToolbarMetrics metrics({tools.front().width, tools.front().height}, tools);
    const size_t at = metrics.insertionIndexAt(inside.x, inside.y);
    return at < positions.size() ? positions[at] : toolbar->buttons.size();
}

void ToolbarWindows::onCustomisePress(int slot, wxAuiToolBar& bar, const wxPoint& point)
{
    wxAuiToolBarItem* item = bar.FindToolByPosition(point.x, point.y);
    if (item == nullptr || item->GetId() >= kStripToolOffset) {
        return;
    }
    const wxPoint screen = bar.ClientToScreen(point);
    ToolbarMgr::getInstance().armButtonDrag(screen.x, screen.y);
    mPressedTool = item->GetId();
    (void)slot;
    if (!bar.HasCapture()) {
        bar.CaptureMouse();
    }
}

void ToolbarWindows::onCustomiseMotion(int slot, wxAuiToolBar& bar, const wxPoint& point)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    const wxPoint screen = bar.ClientToScreen(point);
    if (manager.getDragState() == ToolbarMgr::kDragArmed && manager.movesStartDrag(screen.x, screen.y)) {
        if (manager.beginButtonDrag(slot, mPressedTool)) {
            bar.SetCursor(wxCursor(wxCURSOR_HAND));
        }
    }
}

void ToolbarWindows::onCustomiseRelease(wxAuiToolBar& bar, const wxPoint& point)
{
    const wxPoint screen = bar.ClientToScreen(point);
    mPressedTool = -1;
    if (bar.HasCapture()) {
        bar.ReleaseMouse();
    }
    bar.SetCursor(wxNullCursor);
    // The drop may rebuild or delete this bar: after its handler is done.
    mFrame->CallAfter([screen] {
        ToolbarMgr& manager = ToolbarMgr::getInstance();
        if (manager.getDragState() == ToolbarMgr::kDragging) {
            manager.dropButton(screen.x, screen.y, true);
            manager.refreshCustomiseWindow();
        } else {
            manager.endButtonDrag(-1, 0);
        }
    });
}

void ToolbarWindows::destroyBars()
{
    auto* frame = dynamic_cast<frameWindow*>(mFrame);
    for (auto& [slot, bar] : mBars) {
        if (frame != nullptr && frame->getFrameLayout() != nullptr) {
            frame->getFrameLayout()->DetachPane(bar);
        }
        bar->Destroy();
    }
    mBars.clear();
    mPictures.clear();
}

void ToolbarWindows::showBars(const std::vector<int>& shown)
{
    auto* frame = dynamic_cast<frameWindow*>(mFrame);
    if (frame == nullptr || frame->getFrameLayout() == nullptr) {
        return;
    }
    wxAuiManager& layout = *frame->getFrameLayout();
    bool changed = false;
    for (auto& [slot, bar] : mBars) {
        wxAuiPaneInfo& pane = layout.GetPane(bar);
        const bool show = std::find(shown.begin(), shown.end(), slot) != shown.end();
        if (pane.IsOk() && pane.IsShown() != show) {
            pane.Show(show);
            changed = true;
        }
    }
    if (changed) {
        layout.Update();
    }
}

void ToolbarWindows::enableTool(int32_t commandId, bool enabled)
{
    for (auto& [slot, bar] : mBars) {
        for (const int toolId : {commandId, commandId + kStripToolOffset}) {
            if (bar->FindTool(toolId) != nullptr) {
                bar->EnableTool(toolId, enabled);
                bar->Refresh(false);
            }
        }
    }
}

void ToolbarWindows::checkTool(int32_t commandId, bool checked)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    for (auto& [slot, bar] : mBars) {
        const ToolbarVar* toolbar = manager.getToolbar(slot);
        if (toolbar == nullptr) {
            continue;
        }
        // A toggle in the child strip shows its state too.
        if (wxAuiToolBarItem* child = bar->FindTool(commandId + kStripToolOffset);
            child != nullptr && child->GetKind() == wxITEM_CHECK &&
            manager.getControl(commandId).getKind() == kToolbarToggleKind) {
            bar->ToggleTool(commandId + kStripToolOffset, checked);
            bar->Refresh(false);
        }
        // Parent-child toolbars show their modes by the manager's rule
        // (showModeButtons).
        if (!manager.isDropDownStyle() && manager.getControl(commandId).getKind() == kToolbarModeKind) {
            continue;
        }
        for (const int32_t id : toolbar->buttons) {
            const bool group = manager.hasChildren(id) && manager.isDropDownStyle();
            int32_t shown = group ? toolbar->shownCommand(id) : id;
            // Parent-child toolbars: a group shows pressed with its child's mode.
            if (!manager.isDropDownStyle() && manager.hasChildren(id)) {
                const std::vector<int32_t>& children = manager.getControl(id).getChildren();
                if (std::find(children.begin(), children.end(), commandId) != children.end()) {
                    shown = commandId;
                }
            }
            wxAuiToolBarItem* item = bar->FindTool(id);
            if (shown != commandId || item == nullptr || manager.getControl(id).getKind() == kToolbarCommandKind) {
                continue;
            }
            if (item->GetKind() == wxITEM_CHECK) {
                bar->ToggleTool(id, checked);
            } else {
                bar->SetToolSticky(id, checked);
            }
            bar->Refresh(false);
        }
    }
}

bool ToolbarWindows::isBarFloating(int slot) const
{
    wxAuiToolBar* bar = getBar(slot);
    return bar != nullptr && wxDynamicCast(bar->GetParent(), wxAuiFloatingFrame) != nullptr;
}

void ToolbarWindows::showModeButtons(int slot)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    const ToolbarVar* toolbar = manager.getToolbar(slot);
    wxAuiToolBar* bar = getBar(slot);
    if (toolbar == nullptr || bar == nullptr) {
        return;
    }
    for (const int32_t id : toolbar->buttons) {
        wxAuiToolBarItem* item = bar->FindTool(id);
        if (item != nullptr && item->GetKind() == wxITEM_CHECK && showsMode(manager.getControl(id))) {
            bar->ToggleTool(id, id == toolbar->pressedModeButton);
        }
    }
    for (const int32_t child : manager.childStripOf(slot)) {
        wxAuiToolBarItem* item = bar->FindTool(child + kStripToolOffset);
        if (item != nullptr && item->GetKind() == wxITEM_CHECK &&
            manager.getControl(child).getKind() == kToolbarModeKind) {
            bar->ToggleTool(child + kStripToolOffset, child == toolbar->checkedChild);
        }
    }
    bar->Refresh(false);
}

void ToolbarWindows::onToolClicked(int slot, int32_t toolId)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    if (manager.isCustomizing()) {
        return;
    }
    const ToolbarVar* toolbar = manager.getToolbar(slot);
    if (toolbar == nullptr) {
        return;
    }
    if (!manager.isDropDownStyle()) {
        // A mode stays pressed when clicked again; a toggle takes the state
        // the click gave it.
        const int32_t id = commandOfTool(toolId);
        wxAuiToolBar* bar = getBar(slot);
        wxAuiToolBarItem* item = bar != nullptr ? bar->FindTool(toolId) : nullptr;
        const bool mode = manager.getControl(id).getKind() == kToolbarModeKind;
        const bool pressed = mode || item == nullptr || item->GetKind() != wxITEM_CHECK || bar->GetToolToggled(toolId);
        if (mode && item != nullptr && item->GetKind() == wxITEM_CHECK) {
            bar->ToggleTool(toolId, true);
            bar->Refresh(false);
        }
        manager.clickParentChild(slot, id, toolId != id, pressed);
        return;
    }
    const bool group = manager.hasChildren(toolId) && manager.isDropDownStyle();
    const int32_t command = group ? toolbar->shownCommand(toolId) : toolId;
    manager.pressAndPost(group ? toolId : command, command, true);
    // A check tool that was already down stays down: the mode stays.
    if (wxAuiToolBar* bar = getBar(slot); bar != nullptr && manager.getControl(command).getKind() == kToolbarModeKind) {
        if (bar->FindTool(toolId) != nullptr && bar->FindTool(toolId)->GetKind() == wxITEM_CHECK) {
            bar->ToggleTool(toolId, true);
        }
        bar->Refresh(false);
    }
}

int32_t ToolbarWindows::onDropDown(int slot, int32_t groupId)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    wxAuiToolBar* bar = getBar(slot);
    if (bar == nullptr || !manager.hasChildren(groupId)) {
        return 0;
    }
    ToolbarFlyoutMenu flyout(slot, groupId);
    for (const int32_t child : manager.getControl(groupId).getChildren()) {
        const ToolbarControl& control = manager.getControl(child);
        wxMenuItem* item = new wxMenuItem(&flyout, child, wxString::FromUTF8(tipOf(child)), wxEmptyString,
                                          control.getKind() == kToolbarToggleKind ? wxITEM_CHECK : wxITEM_NORMAL);
        if (control.getKind() != kToolbarToggleKind) {
            item->SetBitmap(pictureOf(child));
        }
        flyout.Append(item);
        item->Enable(control.asButton().isNull() || control.isEnabled());
        if (item->IsCheckable()) {
            item->Check(manager.isCommandChecked(child));
        }
    }
    const wxRect rect = bar->GetToolRect(groupId);
    // The flyout opens away from the frame's edge the bar is docked at.
    int side = 0;
    if (auto* frame = dynamic_cast<frameWindow*>(mFrame); frame != nullptr && frame->getFrameLayout() != nullptr) {
        const wxAuiPaneInfo& pane = frame->getFrameLayout()->GetPane(bar);
        if (pane.IsOk()) {
            side = pane.IsFloating() ? -1 : dockingSideOf(pane);
        }
    }
    const BarScreenPoint at = flyoutPosition(side, {rect.x, rect.y, rect.width, rect.height});
    const int chosen = bar->GetPopupMenuSelectionFromUser(flyout, wxPoint(at.x, at.y));
    if (chosen == wxID_NONE || chosen <= 0) {
        return 0;
    }
    manager.chooseChild(slot, groupId, chosen);
    return chosen;
}
