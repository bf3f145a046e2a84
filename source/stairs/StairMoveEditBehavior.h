#pragma once
// Moving a stair section: the whole staircase moves with it (its other
// sections and landings shown as moving copies while dragging), unless
// stairs are edited independently of the stairs they join.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/MoveEditBehavior.h"

class stairSection;

class StairMoveEditBehavior : public MoveEditBehavior {
public:
    static constexpr int32_t kStairMoveBehaviorId = 7;

    explicit StairMoveEditBehavior(edit* controller);
    ~StairMoveEditBehavior() override;

    void drawFeedback(drawingContext& context) override;
    void moveObjects(const Vector2& offset) override;
    // The other members of the staircase moving with the drag.
    size_t getCopyCount() const { return mCopies.size(); }
    const lobject* getCopy(size_t index) const { return index < mCopies.size() ? mCopies[index].get() : nullptr; }

protected:
    void afterBegin() override;
    void afterUpdate() override;
    void afterCommit() override;

private:
    stairSection& editedSection() const;

    std::vector<std::unique_ptr<lobject>> mCopies;
    double mMovedX = 0.0;
    double mMovedY = 0.0;
};

// Whether a stair section is moved and edited alone, without the sections
// and landings it is joined to (the preference "Stair Edit Independent of
// Connected Stairs").
bool isStairEditedIndependently();
