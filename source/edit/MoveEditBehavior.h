#pragma once
// The move: translates the selection by the drag offset, keeping the drag to
// the allowed directions when the preferences restrict it.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "edit/AngleSnapper.h"
#include "edit/GenericEditBehavior.h"

class MoveEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 1;
    // The size-all cursor.
    static constexpr int32_t kCursorId = 7;

    explicit MoveEditBehavior(edit* controller);

    bool rebuildsFeedbackEachUpdate() const override { return true; }
    bool hasCustomCursor() const override { return true; }
    int32_t getCursorId() const override { return kCursorId; }
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool canEditObject(const lobject& object) const override;
    // The window's snap, then the offset from the start point kept to the
    // allowed directions.
    void snapPoint(const Location2& in, Location2& out) const override;
    // With "Cad Snap to Intersections", the offset snap of walls first: a
    // moved wall's points line up with a parallel wall's matching line.
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;
    // While the drag runs, the end points of the moved objects, carried by
    // the drag so far, snap besides the cursor: a moved line's end lands on
    // another line's end.
    void collectSnapCandidates(SnapQuery& query) override;
    // The moved objects, the parts they build again where they land, and
    // the edit copy that follows the pointer are no targets of their own
    // drag.
    bool acceptsSnapTarget(const lobject* object) const override;
    using GenericEditBehavior::acceptsSnapTarget;

    // Moves every object to edit (the edited one included, each once) by the
    // offset in the controller's view.
    virtual void moveObjects(const Vector2& offset);

    // The directions (degrees) a drag may take, fixed at the press; empty
    // for a free move.
    const std::vector<double>& getAllowedAngles() const { return mAllowedAngles; }
    // The offset turned onto the nearest allowed direction (its projection
    // there); unchanged for a free move.
    Vector2 restrictOffset(const Vector2& offset) const;
    // Stops the drag at what it bumps into; cast at every press.
    AngleSnapper& getAngleSnapper() { return mAngleSnapper; }

protected:
    // Hooks of moves that carry more along (stairs, say).
    virtual void beforeBegin() {}
    virtual void afterBegin() {}
    virtual void afterUpdate() {}
    virtual void afterCommit() {}
    // The directions the edited object allows when the move is orthogonal on
    // the plan; none known here.
    virtual std::vector<double> planAngleRestrictions(const lobject& object) const;

private:
    void prepareAllowedAngles();
    // Whether the pointer's snap holds a point of the drag on a point of
    // another object: that point wins over the allowed directions.
    bool heldByObjectSnap() const;
    // The drag so far, kept to the allowed directions unless a snap onto
    // an object holds it.
    Vector2 dragOffset() const;

    std::vector<double> mAllowedAngles;
    AngleSnapper mAngleSnapper;
    // The objects the drag moves, each once, taken at the press; emptied
    // when the drag ends.
    std::vector<const lobject*> mMoved;
    std::unordered_set<const lobject*> mMovedSet;
    // What the drag must not snap onto besides the moved objects: their
    // built parts and the edit copy; taken at the press.
    std::unordered_set<const lobject*> mNoTargets;
};
