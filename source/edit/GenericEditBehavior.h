#pragma once
// The base of the behaviours that edit an existing object through one of its
// handles: move, resize, rotate, corner, edge, end and the smaller ones. The
// behaviour id decides which handles the object shows (through the handle
// visitor) and whether the object may be edited this way at all.
#include <cstdint>
#include <vector>

#include "edit/EditBehavior.h"
#include "foundation/Vector2.h"

class editHandle;

class GenericEditBehavior : public EditBehavior {
public:
    GenericEditBehavior(edit* controller, int32_t behaviorId, bool rebuildFeedback);

    int32_t getBehaviorId() const { return mBehaviorId; }

    bool rebuildsFeedbackEachUpdate() const override { return mRebuildFeedback; }
    // Handles of the edited object when the object lets this behaviour edit
    // it; none otherwise, so the behaviour never wins a press.
    void buildHandles() override;
    bool mouseDown(lobject* copy) override;
    // Edits the feedback copy for the current point.
    bool mouseDrag(lobject* copy) override;
    // A drag of essentially no length commits nothing.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return false; }

    // Whether this behaviour may edit the object.
    virtual bool canEditObject(const lobject& object) const;
    // The selected handle; with fewer than two handles, the controller's
    // selected edge (-1 for none).
    int32_t getHandleOrEdgeIndex() const;
    // Whether the edit works on the plan: no surface of its own, or the
    // view's default one.
    bool editsOnPlan() const;
    // The controller's selected objects, with the edited object appended
    // when asked and not in the list yet.
    void getObjectsToEdit(std::vector<lobject*>& objects, bool includeEditObject) const;

protected:
    // The per-type edit of this behaviour's id on one object; the generic
    // base knows none.
    virtual void doEdit(lobject& object);
    // Rays through the handle's point (its far end with useEnd) along its
    // direction.
    void markSnapRayRecord(const editHandle& ray, bool useEnd) const;
    // A line extension through the point along the angle (degrees) and its
    // opposite, handed to the window's snap pass (plan windows only).
    void addLineExtension(const Location2& point, double angleDegrees) const;
    // Forgets the marks and extensions the snap pass holds.
    void clearSnapMarks() const;
    // The read-out of an angle (degrees) taken about the point: the angle in
    // the status bar, and the point among the pointer's coordinates where
    // those are shown.
    void showAngleFeedback(const Location2& point, double degrees) const;

private:
    int32_t mBehaviorId;
    bool mRebuildFeedback;
};

// The cursor of a handle from the cursor kind of its description: kind 1
// the move cursor, 2 and 3 the size cursor along or across the direction as
// it looks in the window, any other the size-all cursor.
int32_t handleCursorForKind(const edit& controller, int32_t cursorKind, const Location2& position,
                            const Vector2& direction);
