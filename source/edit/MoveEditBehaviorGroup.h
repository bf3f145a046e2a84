#pragma once
// The move groups: the plain move group holds the move behaviour that fits
// the edited object; the line move group drags a line or wall
// perpendicular to itself, or moves it freely while Ctrl is held (or
// always, for the line-only form).
#include <cstdint>

#include "edit/EditBehaviorGroup.h"
#include "model/Visitor.h"

class lobject;
class stairSection;

// The move behaviour id that fits an object: 7, the stair move, for a stair
// section; 1, the ordinary move, for every other plan object.
class MoveEditBehaviorVisitor : public BaseVisitor, public Visitor<lobject>, public Visitor<stairSection> {
public:
    bool visit(lobject& object) override;
    bool visit(stairSection& section) override;
    int32_t getResult() const { return mResult; }

private:
    int32_t mResult = MoveEditBehavior::kBehaviorId;
};

class MoveEditBehaviorGroup : public EditBehaviorGroup {
public:
    static constexpr int32_t kBehaviorId = 2;

    explicit MoveEditBehaviorGroup(edit& controller);

    size_t currentBehaviorIndex() const override { return 0; }
    // The current member's move; a failed check when it is no move.
    void moveObjects(const Vector2& offset);
};

class MoveLineEditBehaviorGroup : public EditBehaviorGroup {
public:
    static constexpr int32_t kLineOnlyBehaviorId = 3;
    static constexpr int32_t kEdgeAndMoveBehaviorId = 4;
    static constexpr int32_t kEdgeBehaviorId = 26;

    // lineOnly: the drag is always a free move; otherwise the edge drag,
    // and the move while Ctrl is held.
    MoveLineEditBehaviorGroup(edit& controller, bool lineOnly);

    size_t currentBehaviorIndex() const override;
    bool isLineOnly() const { return mLineOnly; }

private:
    bool mLineOnly;
};
