#pragma once
// One-shot commands of the CAD tools: breaking a line, an arc or a
// polyline edge at a clicked point, moving objects to the front of their
// drawing group, and casting the shadows of the plan's sun angles.
#include <cstdint>
#include <vector>

#include "edit/EditCommandBehavior.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class Line;
class basePlan;
class plan;
class lobject;

constexpr int32_t kBreakObjectCommand = 275;
constexpr int32_t kMoveToFrontCommand = 293;
constexpr int32_t kSunShadowsCommand = 20245;

// The break request an object is asked to break itself at.
struct BreakRequest {
    edit* controller = nullptr;
    Location2 point;
    // The hit at the point: its point, end and whether the hit test is
    // skipped (all cleared: the object tests the point itself).
    Location2 hitPoint;
    int16_t hitEnd = 0;
    bool skipHitTest = false;
    // The pieces come apart (a complete break) rather than forming a joint.
    bool disconnect = false;
    // Set by the object when the break made new objects.
    bool created = false;
    // The objects the break changed or made.
    std::vector<lobject*> changes;
};

// Breaks the object at the request: a line or an arc breaks itself, a
// polyline lets its edge nearest the point (within the pick tolerance) break.
// The piece that stands for the result, or null when nothing broke.
Line* breakObjectAt(lobject& object, BreakRequest& request);
// After a break of an object of the plan's own object list: the pieces that
// stand alone join the list, lines that became edges leave it, and a
// polyline left without edges goes.
void settleBrokenPieces(basePlan& home, lobject& original, const std::vector<lobject*>& changes);

// The first use of the command arms it: it then waits for the user to click
// the break point. A double click in between asks for a complete break.
class BreakObjectBehavior : public EditCommandBehavior {
public:
    static constexpr int16_t kFormJoint = 1;
    static constexpr int16_t kCompleteBreak = 2;

    explicit BreakObjectBehavior(edit& owner);

    // A double click while the command is in use (waiting for its point, or
    // just after it broke the edited object at the point of the double
    // click): the break to come is complete. Any other double click is not
    // the command's. A complete break of the joint the double click's first
    // click formed is recorded for Undo in place of that joint, so that one
    // Undo gives back the object as it was before the double click.
    bool onDoubleClick() override;
    // Not waiting for a break point.
    bool isIdle() const { return !mWaiting; }
    int16_t getBreakMode() const { return mBreakMode; }

    // The first call arms the command (false); the second breaks the edited
    // object at the current point and makes the result the edited object
    // (true), or answers false when nothing broke.
    bool act(std::vector<lobject*>& changed);
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    // While waiting the command takes the next press anywhere, on a hidden
    // handle over the whole window.
    bool tryHandles(int x, int y) override;
    bool hasCustomCursor() const override { return mWaiting; }
    int32_t getCursorId() const override;
    bool isFinished() const override { return !mWaiting; }
    Vector2 getOffset() const { return getDisplacement(); }

private:
    int16_t mBreakMode = 0;
    bool mWaiting = false;
    // The last break: the object it left edited and where it broke.
    const lobject* mBroken = nullptr;
    Location2 mBrokenAt;
    // The break to come takes apart the joint the first click of the same
    // double click formed: the two are one step for Undo.
    bool mTakesJointApart = false;
};

// Every selected object that has an identity in its document and lies in a
// picture goes to the end of the picture's drawing order, in the order of the
// selection; the selection stays.
class MoveToFrontBehavior : public EditCommandBehavior {
public:
    explicit MoveToFrontBehavior(edit& owner);

    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    Vector2 getOffset() const { return getDisplacement(); }
};

// CAD > Sun Shadows: every sun angle object of the floor casts its shadows
// anew (the first set included: afterwards they follow the sun and the
// model by themselves). Answers how many sun angles the floor holds.
int32_t castSunShadows(plan& floor);
