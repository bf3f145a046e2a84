#pragma once
// The end drags: one end of a line (or an arc) follows the pointer while the
// other end stays. The plain form takes the end anywhere; the resize form
// keeps it on its own line, lengthening or shortening only; the arc form
// keeps a straight end on its line and lets a curved end follow the
// pointer along its curve's shape.
#include <cstdint>
#include <vector>

#include "edit/GenericEditBehavior.h"

class lobject;

// Whether the object lets its end points be dragged (lines, arcs, walls and
// open polylines).
bool canMoveEndOf(const lobject& object);
// Whether the object's segment at the end (0 the start, 1 the end) is
// curved.
bool isArcAtEndOf(const lobject& object, int16_t end);

class EndEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 21;

    explicit EndEditBehavior(edit* controller, int32_t behaviorId = kBehaviorId);

    bool rebuildsFeedbackEachUpdate() const override { return true; }
    // The pointer's point, on the grabbed handle's line when the drag keeps
    // to it.
    Location2 getCurrentPoint() const override;
    // The length and angle of the edited object's line.
    void updateStatusBar() override;
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool canEditObject(const lobject& object) const override;
    // A wall's end keeps to the allowed angles first when walls only snap
    // on them; with "Cad Snap to Intersections" the guide-crossing snap of
    // walls comes before all.
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;
    // The object whose end moves gives no snap targets.
    bool acceptsSnapTarget(const lobject* object) const override;
    using GenericEditBehavior::acceptsSnapTarget;

    // Whether the end keeps to the line of its handle.
    virtual bool constrainsToLine() const { return false; }
    // The dragged end: the grabbed handle's index (0 the start, 1 the end).
    int16_t getEndIndex() const { return static_cast<int16_t>(getSelectedHandle()); }
    // Sets the object's dragged end to the point.
    void moveEnd(lobject& object, const Location2& point) const;

protected:
    // The pointer's point as the edit controller has it, snapped.
    Location2 pointerPoint() const { return GenericEditBehavior::getCurrentPoint(); }
    // The point on the grabbed handle's line nearest to the given one.
    Location2 onHandleLine(const Location2& point) const;
};

class ResizeEndEditBehavior : public EndEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 22;

    explicit ResizeEndEditBehavior(edit* controller) : EndEditBehavior(controller, kBehaviorId) {}

    bool constrainsToLine() const override { return true; }
};

class ArcEndEditBehavior : public EndEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 23;

    explicit ArcEndEditBehavior(edit* controller) : EndEditBehavior(controller, kBehaviorId) {}

    // Read at the press: a curved end follows the pointer and keeps its
    // curve; a straight one stays on its line.
    bool mouseDown(lobject* copy) override;
    bool constrainsToLine() const override { return !mEndIsArc; }
    bool endIsArc() const { return mEndIsArc; }

private:
    bool mEndIsArc = true;
};
