#pragma once
// The toolkit side of a child window: a child frame of the main frame with a
// canvas that fills its client area. The canvas turns the toolkit's mouse,
// key, wheel, scroll, size and paint events into native messages for the
// window procedure of its mdiWindow, and shows the window's pixel buffer.
// The frame owns its mdiWindow and deletes it when it is destroyed.
#include <set>

#include <wx/mdi.h>
#include <wx/timer.h>

class mdiWindow;

class MdiCanvas : public wxWindow {
public:
    MdiCanvas(wxWindow* parent, mdiWindow& owner, bool scrollBars);

    // Copies the rectangle of the window's pixel buffer to the screen.
    void showBuffer(wxDC& dc, const wxRect& rect);
    // Keeps the pixel buffer as large as the client area.
    void syncBufferSize();
    // The window is going: events are no longer passed on.
    void detachOwner();
    // Whether the window is within its paint handler.
    bool isInPaint() const { return mInPaint; }
    // Whether the pointer holds the thumb of the bar of the orientation: its
    // place is the user's until the release.
    bool isTrackingThumb(int orientation) const
    {
        return orientation == wxHORIZONTAL ? mTrackingHorizontal : mTrackingVertical;
    }

private:
    void onMouse(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void catchUpPointer();
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onScroll(wxScrollWinEvent& event);
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onFocus(wxFocusEvent& event);
    void onEraseBackground(wxEraseEvent& event);

    mdiWindow* mOwner;
    std::set<int> mKeysDown;
    // Where the last mouse event put the pointer.
    int mLastMoveX = -1;
    int mLastMoveY = -1;
    wxSize mBufferSize;
    bool mInPaint = false;
    bool mTrackingHorizontal = false;
    bool mTrackingVertical = false;
    // A canvas made with scroll bars always shows them; the window size and
    // the client size it last passed on.
    bool mHasScrollBars = false;
    wxSize mLastWindowSize;
    wxSize mLastClientSize;

    // The first paint (MdiFirstPaint.cpp).
public:
    // Whether the toolkit has painted the window: it has been laid out in
    // the frame's tabs by then.
    bool hasBeenPainted() const { return mPainted; }

private:
    bool mPainted = false;
};

class MdiNativeFrame : public wxMDIChildFrame {
public:
    MdiNativeFrame(mdiWindow* owner, wxMDIParentFrame* parent, const wxString& title, const wxSize& size,
                   bool scrollBars);
    ~MdiNativeFrame() override;

    mdiWindow* getOwner() const { return mOwner; }
    // The window object is going first: the frame no longer passes events.
    void detachOwner();
    MdiCanvas* getCanvas() const { return mCanvas; }
    // Starts or stops the repeating timer of the id (the window has one).
    bool startTimer(int id, int milliseconds);
    void stopTimer(int id);
    bool isTimerRunning(int id) const;

private:
    void onClose(wxCloseEvent& event);
    void onActivate(wxActivateEvent& event);
    void onMenu(wxCommandEvent& event);
    void onTimer(wxTimerEvent& event);
    void onMove(wxMoveEvent& event);
    void onIdle(wxIdleEvent& event);

    mdiWindow* mOwner;
    MdiCanvas* mCanvas = nullptr;
    wxTimer mTimer;
    int mTimerId = -1;
};

// Whether a child window of the frame is shown but not yet laid out in the
// frame's tabs (never painted): until then the toolkit has not sized its tab,
// and a paint forced now would draw the tab strip with no size.
bool childWindowAwaitsLayout();
// Paints what waits to be painted in the window at once, unless a child
// window awaits its layout: then the toolkit paints it with everything else
// once the layout is done.
void updateUnlessChildAwaitsLayout(wxWindow& window);
// The frame's status bar: a new text is painted at once, as the toolkit's
// own bar does, unless a child window awaits its layout.
wxStatusBar* makeFrameStatusBar(wxWindow* frame, wxWindowID id, long style, const wxString& name);
