#pragma once
// What the edit framework and snapping need of a window that shows a plan (a
// 2D plan window or a 3D window). The window classes implement it.
class EditInfo;
class FindInfo;

class basePlanWindow {
public:
    virtual ~basePlanWindow() = default;

    // Whether the window shows a 3D view of its plan.
    virtual bool is3DView() const = 0;
    // The hit test: runs the search over the objects of the shown plan near
    // the search's point (through the plan's spatial index while "Use Space
    // Partitioning" is on).
    virtual void hitTest(FindInfo& info) = 0;
    // Asks for the window to be drawn again.
    virtual void refreshWindow() = 0;
    // The window's edit state; null for a window that does not edit.
    virtual EditInfo* getEditInfo() { return nullptr; }
};
