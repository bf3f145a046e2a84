#include <wx/event.h>

#include "app/frameWindow.h"

namespace {

// The most the window manager's decorations add to a frame, each way; a
// larger change of size is the window manager's own placement (maximizing,
// fitting the screen), which the frame keeps.
constexpr int kMostDecorationGrowth = 120;

} // namespace

void frameWindow::showWithoutWaitingForDecorations()
{
    // The toolkit holds back the first show of a frame until the window
    // manager has told the size of its decorations, and then lays the frame
    // out once at a size that leaves the menu bar and the tab strip of the
    // child windows no room: the toolkit warns of negative sizes at every
    // start, and the first tab drawn has no size. Shown at once, the frame
    // is laid out at its own size from the first pass. The toolkit then grows
    // it by the decorations when they are known; the size it was made with
    // is put back then, so that the frame stands where its placement says.
    mAskedRect = GetRect();
#ifdef __WXGTK__
    m_deferShow = false;
#endif
    mAwaitingDecorations = true;
    Bind(wxEVT_SIZE, &frameWindow::onSizeWithDecorations, this);
    Show();
}

void frameWindow::onSizeWithDecorations(wxSizeEvent& event)
{
    event.Skip();
    if (!mAwaitingDecorations || !IsShown()) {
        return;
    }
    const wxSize size = GetSize();
    if (size == mAskedRect.GetSize()) {
        return;
    }
    mAwaitingDecorations = false;
    Unbind(wxEVT_SIZE, &frameWindow::onSizeWithDecorations, this);
    const int grownX = size.x - mAskedRect.width;
    const int grownY = size.y - mAskedRect.height;
    if (IsMaximized() || IsFullScreen() || IsIconized() || grownX < 0 || grownY < 0 ||
        grownX > kMostDecorationGrowth || grownY > kMostDecorationGrowth) {
        return;
    }
    const wxRect asked = mAskedRect;
    CallAfter([this, asked] {
        if (!IsMaximized() && !IsFullScreen() && !IsIconized()) {
            SetSize(asked.GetSize());
        }
    });
}
