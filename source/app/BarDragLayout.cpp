#include "app/BarDragLayout.h"

#include <memory>
#include <vector>

#include <wx/aui/floatpane.h>
#include <wx/display.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "shell/BarPlacement.h"

namespace {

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

BarDragLayout::BarDragLayout(wxWindow* managed, unsigned int flags) : wxAuiManager(managed, flags) {}

bool BarDragLayout::CanDockPanel(const wxAuiPaneInfo& pane)
{
    // Ctrl held: the bar moves freely over the frame's edges.
    return !wxGetKeyState(WXK_CONTROL) && wxAuiManager::CanDockPanel(pane);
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
    });
    frame->Bind(wxEVT_MOVE, [rest](wxMoveEvent& event) {
        event.Skip();
        rest->StartOnce(kLetGoMilliseconds);
    });
    return frame;
}
