#include "app/BarDragLayout.h"

#include <memory>
#include <vector>

#include <wx/aui/floatpane.h>
#include <wx/display.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "app/ToolbarWindows.h"
#include "library/libraryManager.h"
#include "library/ui/DockedLibraryPanel.h"
#include "shell/BarPlacement.h"
#include "shell/ToolbarMgr.h"

namespace {

BarDragLayout::KeyQuery& controlKeyQuery()
{
    static BarDragLayout::KeyQuery query;
    return query;
}

bool controlKeyHeld()
{
    return controlKeyQuery() ? controlKeyQuery()() : wxGetKeyState(WXK_CONTROL);
}

// How long a floating window rests before it counts as let go.
constexpr int kLetGoMilliseconds = 300;

void keepFloatingFrameOnScreen(wxWindow& frame)
{
    std::vector<BarScreenRect> monitors;
    for (unsigned index = 0; index < wxDisplay::GetCount(); ++index) {
        const wxRect area = wxDisplay(index).GetGeometry();
        monitors.push_back({area.x, area.y, area.width, area.height});
    }
    const wxRect place = frame.GetScreenRect();
    const BarScreenRect now{place.x, place.y, place.width, place.height};
    const BarScreenRect kept = keepBarOnScreen(now, monitors);
    if (!(kept == now)) {
        frame.Move(kept.x, kept.y);
    }
}

} // namespace

BarDragLayout::BarDragLayout(wxWindow* managed, unsigned int flags) : wxAuiManager(managed, flags)
{
    // Bound handlers run before the layout's own, which start and end the
    // drags of captions and grips.
    Bind(wxEVT_LEFT_DOWN, &BarDragLayout::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &BarDragLayout::onLeftUp, this);
}

BarDragLayout::KeyQuery BarDragLayout::setControlKeyQuery(KeyQuery query)
{
    KeyQuery before = std::move(controlKeyQuery());
    controlKeyQuery() = std::move(query);
    return before;
}

bool BarDragLayout::CanDockPanel(const wxAuiPaneInfo& pane)
{
    // Ctrl held: the bar moves freely over the frame's edges; so does the
    // library browser when its attributes ask for it.
    if (dynamic_cast<treeViewTabCtrl*>(pane.window) != nullptr &&
        libraryManager::hasAttribute(libraryManager::kBrowserMovesFreely)) {
        return false;
    }
    return !controlKeyHeld() && wxAuiManager::CanDockPanel(pane);
}

void BarDragLayout::onLeftDown(wxMouseEvent& event)
{
    // A press on a pane's caption or grip starts moving that pane (a
    // toolbar's own grip is its window's, which tells the manager itself).
    if (wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY()); part != nullptr && part->pane != nullptr &&
        (part->type == wxAuiDockUIPart::typeCaption || part->type == wxAuiDockUIPart::typeGripper)) {
        if (!ToolbarMgr::getInstance().beginBarDrag(part->pane->IsToolbar())) {
            return; // a locked toolbar stays where it is
        }
    }
    event.Skip();
}

void BarDragLayout::onLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (ToolbarMgr::getInstance().isBarDragActive()) {
        // After the layout's own handling has docked or floated the bar.
        CallAfter([] {
            if (ToolbarMgr::getInstance().isBarDragActive()) {
                ToolbarMgr::getInstance().endBarDrag();
            }
        });
    }
}

wxAuiFloatingFrame* BarDragLayout::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane)
{
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    // The window's moves restart a short wait; once it has rested with the
    // mouse button up, it is let go and brought back on screen if needed.
    auto rest = std::make_shared<wxTimer>();
    wxTimer* timer = rest.get();
    timer->Bind(wxEVT_TIMER, [frame, timer](wxTimerEvent&) {
        if (wxGetMouseState().LeftIsDown()) {
            timer->StartOnce(kLetGoMilliseconds);
            return;
        }
        keepFloatingFrameOnScreen(*frame);
        // A toolbar keeps the place it was let go at.
        if (ToolbarWindows* windows = ToolbarWindows::get()) {
            for (const wxWindow* child : frame->GetChildren()) {
                if (const int slot = windows->slotOf(child); slot >= 0) {
                    const wxPoint at = frame->GetScreenPosition();
                    ToolbarMgr::getInstance().saveFloatingPosition(slot, at.x, at.y);
                }
            }
        }
        if (ToolbarMgr::getInstance().isBarDragActive()) {
            ToolbarMgr::getInstance().endBarDrag();
        }
    });
    frame->Bind(wxEVT_MOVE, [rest](wxMoveEvent& event) {
        event.Skip();
        // Moved with the button down: the user drags the window.
        if (wxGetMouseState().LeftIsDown()) {
            ToolbarMgr::getInstance().setBarDragActive(true);
        }
        rest->StartOnce(kLetGoMilliseconds);
    });
    return frame;
}
