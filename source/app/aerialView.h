#pragma once
// The aerial view: a small dockable overview of the front plan window's
// whole plan, with a rectangle for the part that window shows. A drag with
// the left button draws a new rectangle and the plan window shows that part
// when the button is released (or the pointer leaves); a drag with the right
// button moves the rectangle, and the plan window follows at every step.
#include <wx/window.h>

#include "app/dockWindow.h"
#include "foundation/TransformTypes.h"

class TovelView;
class wxDC;

// How the whole plan fits the client area: plan x grows to the right, plan
// y upwards; the plan's top left corner lies at the client's origin.
struct AerialFit {
    bool valid = false;
    double scale = 0.0;
    double left = 0.0; // the plan bounds' smallest x
    double top = 0.0;  // the plan bounds' largest y

    void planToClient(double x, double y, double& cx, double& cy) const;
    void clientToPlan(double cx, double cy, double& x, double& y) const;
};

// The fit of plan bounds (x0, y0 the smallest corner) into a client area
// of the given pixels: the smaller of the two ratios. Not valid for an empty
// area or bounds without width or height.
AerialFit fitAerialView(int clientWidth, int clientHeight, const DoubleRect& bounds);

// Whether the aerial view shows a view: only a plan view (view type 1) with
// a plan.
bool isAerialPlanView(const TovelView* view);

class aerialView : public wxWindow, public dockWindow {
public:
    explicit aerialView(wxWindow* parent, int32_t pref = kPrefInvalid);

    // Paints the overview (the plan's area and the rectangle, or only the
    // workspace colour) into a device context of the client's size.
    void paintTo(wxDC& dc);

    // The rectangle in plan coordinates, and in client pixels.
    const DoubleRect& getRectangle() const { return mRectangle; }
    DoubleRect getClientRectangle() const;
    bool isLeftDragPending() const { return mLeftDragPending; }
    bool isRightDragActive() const { return mRightDragActive; }

    // The input of the window's events, at client pixels.
    void leftDown(int x, int y);
    void leftUp();
    void rightDown(int x, int y);
    void rightUp();
    void motion(int x, int y, bool leftHeld, bool rightHeld);
    void leave();

protected:
    // The view of the frontmost plan window, or null.
    virtual TovelView* frontView() const;
    // The view the overview shows: the front view when it is a plan view.
    TovelView* frontPlanView() const;
    // The bounds of the shown view's plan; false when it has none.
    virtual bool planBounds(DoubleRect& bounds) const;
    // The front view shows the rectangle's part of the plan.
    virtual void applyRectangle();

    AerialFit currentFit() const;

private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    // Keeps the rectangle's size and centres it on the point.
    void moveRectangleTo(int x, int y);

    int mStartX = 0;
    int mStartY = 0;
    DoubleRect mRectangle;
    int mRightX = 0;
    int mRightY = 0;
    wxCursor mSavedCursor;
    bool mLeftDragPending = false;
    bool mRightDragActive = false;
};
