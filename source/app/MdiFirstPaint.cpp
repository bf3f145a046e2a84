#include <wx/statusbr.h>

#include "app/MdiNativeFrame.h"
#include "app/frameWindow.h"

bool childWindowAwaitsLayout()
{
    if (gFrameWindow == nullptr) {
        return false;
    }
    // A new child is not yet the front one while it is made. A child behind
    // the front tab that was never painted holds back only these forced
    // paints, which the toolkit then makes in its next pass.
    for (wxMDIChildFrame* child : gFrameWindow->getChildFrames()) {
        const auto* native = dynamic_cast<MdiNativeFrame*>(child);
        if (native != nullptr && native->IsShown() && native->getCanvas() != nullptr &&
            !native->getCanvas()->hasBeenPainted()) {
            return true;
        }
    }
    return false;
}

void updateUnlessChildAwaitsLayout(wxWindow& window)
{
    if (!childWindowAwaitsLayout()) {
        window.Update();
    }
}

namespace {

class FrameStatusBar : public wxStatusBar {
public:
    FrameStatusBar(wxWindow* frame, wxWindowID id, long style, const wxString& name)
        : wxStatusBar(frame, id, style, name)
    {
    }

protected:
    void DoUpdateStatusText(int field) override
    {
        if (!childWindowAwaitsLayout()) {
            wxStatusBar::DoUpdateStatusText(field);
            return;
        }
        wxRect rect;
        if (GetFieldRect(field, rect)) {
            Refresh(true, &rect);
        }
    }
};

} // namespace

wxStatusBar* makeFrameStatusBar(wxWindow* frame, wxWindowID id, long style, const wxString& name)
{
    return new FrameStatusBar(frame, id, style, name);
}
