#pragma once
// The base of every tool that draws something new: it owns the object under
// construction until the gesture commits (the object is deleted otherwise),
// follows the pointer before the press so that the press lands on the right
// surface, and takes its new object from the factory of the controller's
// mode.
#include <vector>

#include "edit/EditBehavior.h"

class Line;
class basePlan;

class CreationBehavior : public EditBehavior {
public:
    // With createNow the mode's objects are made at (0, 0) and become the
    // controller's selection.
    CreationBehavior(edit& owner, bool createNow);
    // Deletes the objects still owned.
    ~CreationBehavior() override;

    virtual void setOwnsObject(bool owns) { mOwnsObject = owns; }
    // Deletes the edited objects while they are still owned.
    virtual void discardObject();
    virtual bool ownsObject() const { return mOwnsObject; }
    // Recomputes the edit surface of the object being drawn at the point.
    virtual void updateFeedback(const Location2& point);

    // The object being drawn never snaps to itself.
    bool acceptsSnapTarget(const SnapCandidate& candidate) override;
    // An object being drawn shows its own feedback only.
    bool showsExtentDimensions() const override { return false; }
    bool acceptsSnapTarget(const lobject* object) const override { return acceptsSnapObject(object); }
    bool acceptsSnapObject(const lobject* object) const;
    void trackPointer(const Location2& point) override;
    void onPushed() override;
    // One whole-window handle with the mode's creation cursor.
    void buildHandles() override;
    bool mouseDown(lobject* copy) override;
    bool isTrackingSuspended() const { return mTrackingSuspended; }

protected:
    // Puts a new object into the plan: prepared for the plan and added to
    // its list when the preparation did not do so.
    static void placeIntoPlan(lobject& object, basePlan& plan);

private:
    bool mOwnsObject = true;
    bool mTrackingSuspended = false;
};

// The small factories of new objects that need more than a constructor.
Line* newLineAt(const Location2& point);
// Whether the lines a drawing mode makes are arrow lines (the text arrow
// tool's).
bool isArrowLineMode(int32_t mode);
// A CAD line at the point with the view's line attributes; in an arrow mode
// it carries the arrowheads of the view's plan.
Line* newCadLine(edit& controller, const Location2& point);
