#pragma once
// The aerial view: a small dockable overview of the front plan window's
// whole plan, with a rectangle for the part that window shows. A drag with
// the left button draws a new rectangle and the plan window shows that part
// when the button is released (or the pointer leaves); a drag with the right
// button moves the rectangle, and the plan window follows at every step.
//
// The overview is drawn into the window's own picture (a pixel buffer of the
// drawing device) and shown from there. The rectangle is drawn over it in a
// raster mode that restores the pixels when it is drawn a second time, so a
// change erases the old rectangle, changes it and draws it again without
// drawing the plan anew.
#include <wx/window.h>

#include "app/dockWindow.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"

class TovelView;
class wxDC;

// How the whole plan fits the client area: the plan's top left corner at
// the client's origin, y growing down, by the smaller of the two ratios, and
// then turned as the front view is turned about the plan point under the
// client's centre.
struct AerialFit {
    bool valid = false;
    double scale = 0.0;
    devTrans transform; // plan to client pixels

    void planToClient(double x, double y, double& cx, double& cy) const;
    void clientToPlan(double cx, double cy, double& x, double& y) const;
};

// The fit of plan bounds (x0, y0 the smallest corner) into a client area of
// the given pixels, turned by the angle (radians, counter-clockwise). Not
// valid for an empty area or bounds without width or height.
AerialFit fitAerialView(int clientWidth, int clientHeight, const DoubleRect& bounds, double rotation = 0.0);

// Whether the aerial view shows a view: only a plan view (view type 1) with
// a plan.
bool isAerialPlanView(const TovelView* view);

class aerialView : public wxWindow, public dockWindow {
public:
    explicit aerialView(wxWindow* parent, int32_t pref = kPrefInvalid);
    ~aerialView() override;

    // Draws the overview into the window's picture (the plan and the
    // rectangle, or only the workspace colour) and shows the picture on a
    // device context of the client's size.
    void paintTo(wxDC& dc);
    // Draws the overview into the window's picture only.
    void renderPicture();
    // Draws the rectangle over the picture, or takes it away when it is
    // shown: each drawing flips what the picture shows.
    void drawRectangle();
    // The key of the window's picture among the drawing device's buffers.
    const void* getBufferKey() const { return this; }

    // The rectangle in plan coordinates (smaller corner first), and in
    // client pixels.
    const DoubleRect& getRectangle() const { return mRectangle; }
    DoubleRect getClientRectangle() const;
    bool isRectangleShown() const { return mRectangleShown; }
    bool isLeftDragPending() const { return mLeftDragPending; }
    bool isRightDragActive() const { return mRightDragActive; }

    // The input of the window's events, at client pixels.
    void leftDown(int x, int y);
    void leftUp();
    void rightDown(int x, int y);
    void rightUp();
    void motion(int x, int y, bool leftHeld, bool rightHeld);
    void leave();

    AerialFit currentFit() const;

protected:
    // The view of the frontmost plan window, or null.
    virtual TovelView* frontView() const;
    // The view the overview shows: the front view when it is a plan view.
    TovelView* frontPlanView() const;
    // The bounds of the shown view's plan; false when it has none.
    virtual bool planBounds(DoubleRect& bounds) const;
    // The front view shows the rectangle's part of the plan.
    virtual void applyRectangle();

private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    // The picture has the client's size.
    void ensureBuffer();
    // Keeps the rectangle's size and centres it on the remembered point.
    void moveRectangle();
    // The rectangle drawn over the picture is shown at the next paint,
    // which draws nothing anew.
    void showPicture();

    int mStartX = 0;
    int mStartY = 0;
    DoubleRect mRectangle;
    int mRightX = 0;
    int mRightY = 0;
    wxCursor mSavedCursor;
    bool mRectangleShown = false;
    bool mLeftDragPending = false;
    bool mRightDragActive = false;
    // The picture holds a drawn overview of the current size.
    bool mPictureDrawn = false;
    // The next paint only shows the picture.
    bool mShowPictureOnly = false;
    int mBufferWidth = 0;
    int mBufferHeight = 0;
};
