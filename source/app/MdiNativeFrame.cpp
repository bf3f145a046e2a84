#include "app/MdiNativeFrame.h"

#include <vector>

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/utils.h>

#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "host/DrawDevice.h"
#include "host/KeyState.h"

namespace {

// The scroll bars of a plan canvas sit in the middle of a fixed range; the
// view's own transform says what is shown.
constexpr int kScrollRange = 1000;
constexpr int kScrollCentre = 500;

uint32_t keyStateBits(const wxMouseState& state)
{
    uint32_t bits = 0;
    bits |= state.LeftIsDown() ? kMouseKeyLeft : 0u;
    bits |= state.RightIsDown() ? kMouseKeyRight : 0u;
    bits |= state.ShiftDown() ? kMouseKeyShift : 0u;
    bits |= state.ControlDown() ? kMouseKeyControl : 0u;
    bits |= state.MiddleIsDown() ? kMouseKeyMiddle : 0u;
    bits |= state.Aux1IsDown() ? kMouseKeyExtra1 : 0u;
    bits |= state.Aux2IsDown() ? kMouseKeyExtra2 : 0u;
    return bits;
}

// The virtual key of a toolkit key code; 0 for keys the windows do not use.
uint32_t virtualKeyOf(int code)
{
    switch (code) {
    case WXK_SHIFT:
        return vk::kShift;
    case WXK_CONTROL:
        return 17;
    case WXK_ALT:
        return 18;
    case WXK_PAGEUP:
        return vk::kPrior;
    case WXK_PAGEDOWN:
        return vk::kNext;
    case WXK_LEFT:
        return vk::kLeft;
    case WXK_UP:
        return vk::kUp;
    case WXK_RIGHT:
        return vk::kRight;
    case WXK_DOWN:
        return vk::kDown;
    case WXK_DELETE:
        return vk::kDelete;
    case WXK_WINDOWS_MENU:
        return vk::kApps;
    case WXK_ESCAPE:
        return 27;
    case WXK_RETURN:
        return 13;
    default:
        break;
    }
    if (code >= 'a' && code <= 'z') {
        return static_cast<uint32_t>(code - 'a' + 'A');
    }
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == ' ') {
        return static_cast<uint32_t>(code);
    }
    return 0;
}

} // namespace

// --- Canvas ----------------------------------------------------------------------

MdiCanvas::MdiCanvas(wxWindow* parent, mdiWindow& owner, bool scrollBars)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, parent->GetClientSize(),
               wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | (scrollBars ? (wxHSCROLL | wxVSCROLL) : 0)),
      mOwner(&owner), mHasScrollBars(scrollBars)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (scrollBars) {
        SetScrollbar(wxHORIZONTAL, kScrollCentre, 1, kScrollRange, false);
        SetScrollbar(wxVERTICAL, kScrollCentre, 1, kScrollRange, false);
    }
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK,
          wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK, wxEVT_AUX1_DOWN, wxEVT_AUX1_UP,
          wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK, wxEVT_MOTION}) {
        Bind(type, &MdiCanvas::onMouse, this);
    }
    Bind(wxEVT_MOUSEWHEEL, &MdiCanvas::onWheel, this);
    Bind(wxEVT_LEAVE_WINDOW, &MdiCanvas::onLeave, this);
    Bind(wxEVT_ENTER_WINDOW, &MdiCanvas::onEnter, this);
    Bind(wxEVT_KEY_DOWN, &MdiCanvas::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &MdiCanvas::onKeyUp, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                                   wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                                   wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, &MdiCanvas::onScroll, this);
    }
    Bind(wxEVT_PAINT, &MdiCanvas::onPaint, this);
    Bind(wxEVT_SIZE, &MdiCanvas::onSize, this);
    Bind(wxEVT_SET_FOCUS, &MdiCanvas::onFocus, this);
    Bind(wxEVT_ERASE_BACKGROUND, &MdiCanvas::onEraseBackground, this);
}

void MdiCanvas::detachOwner()
{
    mOwner = nullptr;
}

void MdiCanvas::onMouse(wxMouseEvent& event)
{
    if (mOwner == nullptr) {
        return;
    }
    // The modifier keys as the pointer sees them: a release the canvas never
    // got (Alt let go inside a menu) leaves no key held down.
    host::setKeyDown(host::Key::Alt, event.AltDown());
    host::setKeyDown(host::Key::Control, event.ControlDown());
    host::setKeyDown(host::Key::Shift, event.ShiftDown());
    uint32_t message = wm::kMouseMove;
    uint32_t extra = 0;
    int button = 0; // the toolkit's button number of a press or release
    bool down = false;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        message = wm::kLButtonDown, button = 1, down = true;
    } else if (type == wxEVT_LEFT_UP) {
        message = wm::kLButtonUp, button = 1;
    } else if (type == wxEVT_LEFT_DCLICK) {
        message = wm::kLButtonDblClk, button = 1, down = true;
    } else if (type == wxEVT_RIGHT_DOWN) {
        message = wm::kRButtonDown, button = 3, down = true;
    } else if (type == wxEVT_RIGHT_UP) {
        message = wm::kRButtonUp, button = 3;
    } else if (type == wxEVT_RIGHT_DCLICK) {
        message = wm::kRButtonDblClk, button = 3, down = true;
    } else if (type == wxEVT_MIDDLE_DOWN) {
        message = wm::kMButtonDown, button = 2, down = true;
    } else if (type == wxEVT_MIDDLE_UP) {
        message = wm::kMButtonUp, button = 2;
    } else if (type == wxEVT_MIDDLE_DCLICK) {
        message = wm::kMButtonDblClk, button = 2, down = true;
    } else if (type == wxEVT_AUX1_DOWN || type == wxEVT_AUX2_DOWN) {
        message = wm::kXButtonDown, button = type == wxEVT_AUX1_DOWN ? 4 : 5, down = true;
    } else if (type == wxEVT_AUX1_UP || type == wxEVT_AUX2_UP) {
        message = wm::kXButtonUp, button = type == wxEVT_AUX1_UP ? 4 : 5;
    } else if (type == wxEVT_AUX1_DCLICK || type == wxEVT_AUX2_DCLICK) {
        message = wm::kXButtonDblClk, button = type == wxEVT_AUX1_DCLICK ? 4 : 5, down = true;
    }
    // What the buttons are after this event, for the window procedure's
    // button filter.
    host::noteMouseButton(1, event.LeftIsDown());
    host::noteMouseButton(2, event.MiddleIsDown());
    host::noteMouseButton(3, event.RightIsDown());
    host::noteMouseButton(4, event.Aux1IsDown());
    host::noteMouseButton(5, event.Aux2IsDown());
    if (button != 0) {
        host::noteMouseButton(button, down);
    }
    uint32_t bits = keyStateBits(event);
    if (button == 1) {
        bits = down ? (bits | kMouseKeyLeft) : (bits & ~kMouseKeyLeft);
    }
    if (message == wm::kXButtonDown || message == wm::kXButtonUp || message == wm::kXButtonDblClk) {
        extra = static_cast<uint32_t>(button - 3) << 16;
    }
    if (message != wm::kMouseMove && (event.GetX() != mLastMoveX || event.GetY() != mLastMoveY)) {
        // A press or release where no move reported the pointer yet (the
        // toolkit may drop the last moves of a quick gesture): the move
        // comes first, so that the gesture ends where the button did.
        uint32_t held = bits;
        if (button == 1) {
            held = down ? (bits & ~kMouseKeyLeft) : (bits | kMouseKeyLeft);
        }
        mOwner->windowProc(wm::kMouseMove, held, packMousePoint(event.GetX(), event.GetY()));
        if (mOwner == nullptr) {
            return;
        }
    }
    mLastMoveX = event.GetX();
    mLastMoveY = event.GetY();
    bool wantsDefault = false;
    mOwner->windowProc(message, bits | extra, packMousePoint(event.GetX(), event.GetY()), &wantsDefault);
    if (message == wm::kMouseMove && mOwner != nullptr) {
        CallAfter(&MdiCanvas::catchUpPointer);
    }
    event.Skip(wantsDefault || message == wm::kLButtonDown || message == wm::kRButtonDown ||
               message == wm::kMButtonDown);
}

void MdiCanvas::catchUpPointer()
{
    // The toolkit may hold back the last move of a drag until some other
    // event comes: while the button is still held where no move reported
    // it, the drag is told where the pointer is.
    if (mOwner == nullptr) {
        return;
    }
    // Asking where the pointer is also has the toolkit report its next move,
    // which it may otherwise hold back while the pointer only hovers.
    const wxMouseState state = wxGetMouseState();
    const wxPoint client = ScreenToClient(state.GetPosition());
    if (client.x == mLastMoveX && client.y == mLastMoveY) {
        return;
    }
    const bool inside = wxRect(GetClientSize()).Contains(client);
    if (!state.LeftIsDown() && !inside) {
        return;
    }
    mLastMoveX = client.x;
    mLastMoveY = client.y;
    mOwner->windowProc(wm::kMouseMove, keyStateBits(state) | (state.LeftIsDown() ? kMouseKeyLeft : 0),
                       packMousePoint(client.x, client.y));
}

void MdiCanvas::onWheel(wxMouseEvent& event)
{
    if (mOwner == nullptr || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    const wxPoint screen = ClientToScreen(event.GetPosition());
    const auto delta = static_cast<int16_t>(event.GetWheelRotation());
    const uint32_t wParam = (static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16) | keyStateBits(event);
    bool wantsDefault = false;
    mOwner->windowProc(wm::kMouseWheel, wParam, packMousePoint(screen.x, screen.y), &wantsDefault);
    event.Skip(wantsDefault);
}

void MdiCanvas::onEnter(wxMouseEvent& event)
{
    // Entering the window is a move to where the pointer entered: the
    // toolkit need not report a move of its own there. The toolkit also
    // reports entries of its own making (when a drag lets the mouse go),
    // which may come after the pointer has left again: only where the
    // pointer is now counts.
    if (mOwner != nullptr) {
        const wxMouseState state = wxGetMouseState();
        const wxPoint client = ScreenToClient(state.GetPosition());
        if (wxRect(GetClientSize()).Contains(client) && (client.x != mLastMoveX || client.y != mLastMoveY)) {
            mLastMoveX = client.x;
            mLastMoveY = client.y;
            mOwner->windowProc(wm::kMouseMove, keyStateBits(state) | (state.LeftIsDown() ? kMouseKeyLeft : 0),
                               packMousePoint(client.x, client.y));
        }
    }
    if (mOwner != nullptr) {
        CallAfter(&MdiCanvas::catchUpPointer);
    }
    event.Skip();
}

void MdiCanvas::onLeave(wxMouseEvent& event)
{
    // Where the pointer comes back is news, even where it left: the window
    // is told of the move there.
    mLastMoveX = -1;
    mLastMoveY = -1;
    if (mOwner != nullptr) {
        mOwner->windowProc(wm::kMouseLeave, 0, 0);
    }
    event.Skip();
}

void MdiCanvas::onKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    host::noteKeyEvent(code, true);
    const uint32_t key = virtualKeyOf(code);
    if (mOwner == nullptr || key == 0) {
        event.Skip();
        return;
    }
    // Bit 30: the key was already down (an auto-repeat).
    const bool repeat = !mKeysDown.insert(code).second;
    bool wantsDefault = false;
    mOwner->windowProc(wm::kKeyDown, key, repeat ? (1 << 30) : 0, &wantsDefault);
    event.Skip(wantsDefault);
}

void MdiCanvas::onKeyUp(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    host::noteKeyEvent(code, false);
    mKeysDown.erase(code);
    const uint32_t key = virtualKeyOf(code);
    if (mOwner == nullptr || key == 0) {
        event.Skip();
        return;
    }
    bool wantsDefault = false;
    mOwner->windowProc(wm::kKeyUp, key, static_cast<int32_t>(0xC0000000u), &wantsDefault);
    event.Skip(wantsDefault);
}

void MdiCanvas::onScroll(wxScrollWinEvent& event)
{
    if (mOwner == nullptr) {
        return;
    }
    const wxEventType type = event.GetEventType();
    uint32_t code = wm::kLineDown;
    if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_TOP) {
        code = wm::kLineUp;
    } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
        code = wm::kPageUp;
    } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
        code = wm::kPageDown;
    } else if (type == wxEVT_SCROLLWIN_THUMBTRACK) {
        code = wm::kThumbTrack;
    } else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) {
        code = wm::kThumbPosition;
    }
    const int orientation = event.GetOrientation();
    // The toolkit moves a clicked bar's thumb towards the click in small
    // steps after the button is up, and tells each step as a drag of the
    // thumb with no release to follow: with the button up, each step is
    // where the thumb now stands.
    const bool buttonHeld = wxGetMouseState().LeftIsDown();
    if (code == wm::kThumbTrack && !buttonHeld) {
        code = wm::kThumbPosition;
    }
    (orientation == wxHORIZONTAL ? mTrackingHorizontal : mTrackingVertical) = code == wm::kThumbTrack;
    const auto position = static_cast<uint32_t>(event.GetPosition()) & 0xFFFF;
    mdiWindow* owner = mOwner;
    owner->windowProc(orientation == wxHORIZONTAL ? wm::kHScroll : wm::kVScroll, code | (position << 16), 0);
    // A plan window's thumbs show where it stands within its plan; other
    // windows' bars go back to the middle once they have scrolled.
    auto* planWindow = dynamic_cast<basePlanWindow*>(owner);
    if (code != wm::kThumbTrack && (planWindow == nullptr || !planWindow->isPlanWindow())) {
        SetScrollPos(orientation, kScrollCentre, true);
    }
}

void MdiCanvas::syncBufferSize()
{
    if (mOwner == nullptr) {
        return;
    }
    const wxSize size = GetClientSize();
    if (size != mBufferSize) {
        mBufferSize = size;
        host::setWindowBuffer(mOwner->getBufferKey(), std::max(1, size.GetWidth()), std::max(1, size.GetHeight()));
    }
}

void MdiCanvas::showBuffer(wxDC& dc, const wxRect& rect)
{
    if (mOwner == nullptr) {
        return;
    }
    std::unique_ptr<host::Device> device = host::getWindowDevice(mOwner->getBufferKey());
    if (device == nullptr) {
        return;
    }
    const host::Bitmap& bitmap = device->target();
    const wxRect area = rect.Intersect(wxRect(0, 0, bitmap.width, bitmap.height));
    if (area.IsEmpty()) {
        return;
    }
    wxImage image(area.GetWidth(), area.GetHeight(), false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < area.GetHeight(); ++y) {
        const uint32_t* row =
            bitmap.pixels.data() + static_cast<size_t>(area.GetY() + y) * static_cast<size_t>(bitmap.width) +
            area.GetX();
        for (int x = 0; x < area.GetWidth(); ++x) {
            const uint32_t pixel = row[x];
            *out++ = static_cast<unsigned char>((pixel >> 16) & 0xFF);
            *out++ = static_cast<unsigned char>((pixel >> 8) & 0xFF);
            *out++ = static_cast<unsigned char>(pixel & 0xFF);
        }
    }
    dc.DrawBitmap(wxBitmap(image), area.GetX(), area.GetY());
}

void MdiCanvas::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    mPainted = true;
    if (mOwner == nullptr) {
        return;
    }
    struct InPaint {
        bool& flag;
        bool was;
        explicit InPaint(bool& f) : flag(f), was(f) { flag = true; }
        ~InPaint() { flag = was; }
    } inPaint(mInPaint);
    syncBufferSize();
    // The parts of the update region (a few thin ones where only the edit
    // overlay changed), or its box when it has many.
    constexpr size_t kMostParts = 64;
    std::vector<wxRect> boxes;
    for (wxRegionIterator part(GetUpdateRegion()); part && boxes.size() <= kMostParts; ++part) {
        boxes.push_back(part.GetRect());
    }
    if (boxes.empty() || boxes.size() > kMostParts) {
        wxRect box = GetUpdateRegion().GetBox();
        if (box.IsEmpty()) {
            box = wxRect(GetClientSize());
        }
        boxes.assign(1, box);
    }
    std::vector<WindowRect> updates;
    for (const wxRect& box : boxes) {
        updates.push_back(WindowRect{box.GetLeft(), box.GetTop(), box.GetRight() + 1, box.GetBottom() + 1});
    }
    mOwner->paintRects(updates);
    for (const wxRect& box : boxes) {
        showBuffer(dc, box);
    }
}

void MdiCanvas::onSize(wxSizeEvent& event)
{
    syncBufferSize();
    if (mOwner != nullptr) {
        const wxSize size = GetClientSize();
        const wxSize window = GetSize();
        // Each time the toolkit lays the frame out again (a dialog taking
        // the frame's input and giving it back does) it sizes the canvas
        // first as if it had no scroll bars, then with them. Passing the
        // first size on would scale the view out and back in, and the view
        // kept in the plan would drift each time.
        const bool barsLeftOut = mHasScrollBars && size == window && window == mLastWindowSize &&
                                 mLastClientSize != window;
        if (!barsLeftOut) {
            mLastWindowSize = window;
            mLastClientSize = size;
            mOwner->onSizeEvent(size.GetWidth(), size.GetHeight());
        }
    }
    Refresh(false);
    event.Skip();
}

void MdiCanvas::onFocus(wxFocusEvent& event)
{
    if (mOwner != nullptr) {
        mOwner->windowProc(wm::kSetFocus, 0, 0);
    }
    event.Skip();
}

void MdiCanvas::onEraseBackground(wxEraseEvent&)
{
    // The paint handler covers every pixel from the window's buffer.
}

// --- Frame -----------------------------------------------------------------------

MdiNativeFrame::MdiNativeFrame(mdiWindow* owner, wxMDIParentFrame* parent, const wxString& title,
                               const wxSize& size, bool scrollBars)
    : wxMDIChildFrame(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE), mOwner(owner),
      mTimer(this)
{
    mCanvas = new MdiCanvas(this, *owner, scrollBars);
    Bind(wxEVT_CLOSE_WINDOW, &MdiNativeFrame::onClose, this);
    Bind(wxEVT_ACTIVATE, &MdiNativeFrame::onActivate, this);
    Bind(wxEVT_MENU, &MdiNativeFrame::onMenu, this);
    Bind(wxEVT_TIMER, &MdiNativeFrame::onTimer, this);
    Bind(wxEVT_MOVE, &MdiNativeFrame::onMove, this);
    Bind(wxEVT_IDLE, &MdiNativeFrame::onIdle, this);
    // Keys go to the window's view: focus that comes to the frame itself (as
    // its tab is brought forward) passes on to the canvas.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        if (mOwner != nullptr && mCanvas != nullptr && event.GetEventObject() == this) {
            mCanvas->SetFocus();
        }
        event.Skip();
    });
}

MdiNativeFrame::~MdiNativeFrame()
{
    mTimer.Stop();
    if (mCanvas != nullptr) {
        mCanvas->detachOwner();
    }
    mdiWindow* owner = mOwner;
    mOwner = nullptr;
    if (owner != nullptr) {
        owner->detachNative();
        // The view is let go while the window object is still whole.
        if (owner->isLive()) {
            owner->releaseView();
        }
        delete owner;
    }
}

void MdiNativeFrame::detachOwner()
{
    mOwner = nullptr;
    mTimer.Stop();
    if (mCanvas != nullptr) {
        mCanvas->detachOwner();
    }
}

bool MdiNativeFrame::startTimer(int id, int milliseconds)
{
    mTimer.Stop();
    mTimer.SetOwner(this, id);
    mTimerId = id;
    return mTimer.Start(milliseconds);
}

void MdiNativeFrame::stopTimer(int id)
{
    if (id == mTimerId) {
        mTimer.Stop();
        mTimerId = -1;
    }
}

bool MdiNativeFrame::isTimerRunning(int id) const
{
    return id == mTimerId && mTimer.IsRunning();
}

void MdiNativeFrame::onTimer(wxTimerEvent& event)
{
    if (mOwner != nullptr) {
        mOwner->windowProc(wm::kTimer, static_cast<uint32_t>(event.GetId()), 0);
    }
}

void MdiNativeFrame::onClose(wxCloseEvent& event)
{
    if (mOwner == nullptr) {
        Destroy();
        return;
    }
    if (!mOwner->runClose()) {
        if (event.CanVeto()) {
            event.Veto();
        } else {
            // A close that cannot be refused still takes the window down.
            mOwner->releaseView();
            Destroy();
        }
    }
}

void MdiNativeFrame::onActivate(wxActivateEvent& event)
{
    if (mOwner != nullptr) {
        mOwner->onActivateEvent(event.GetActive());
    }
    if (gFrameWindow != nullptr) {
        gFrameWindow->showActiveChildTitle();
    }
    event.Skip();
}

void MdiNativeFrame::onMenu(wxCommandEvent& event)
{
    // The frame offers the commands it does not handle itself; what this
    // window does not handle goes back to the frame's window list, not up
    // to the frame again.
    const int id = event.GetId();
    const auto& frameCommand = getChildFrameServices().isFrameCommand;
    if (mOwner == nullptr || id < 0 || id > 0xFFFF || (frameCommand && frameCommand(id)) ||
        mOwner->windowProc(wm::kCommand, static_cast<uint32_t>(id), 0) == 0) {
        event.Skip();
        event.StopPropagation();
    }
}

void MdiNativeFrame::onMove(wxMoveEvent& event)
{
    if (mOwner != nullptr) {
        mOwner->markCacheStale();
    }
    event.Skip();
}

void MdiNativeFrame::onIdle(wxIdleEvent& event)
{
    if (mOwner != nullptr) {
        mOwner->onIdle();
    }
    event.Skip();
}
