#pragma once
// Moving objects by their dimensions: with objects selected, a click on the
// number of one of the temporary dimensions the edit shows opens an edit
// box on it; the value typed there moves the selected object, or one edge
// of it, until the two marks of that segment lie that far apart.
#include <cstdint>
#include <vector>

#include "edit/EditBehavior.h"
#include "foundation/Vector2.h"

class Wall;
class dimenLine;

// The object a mark really belongs to: the owner of an edge, else itself.
const lobject* getObjectOwner(const lobject* object);

// How a wall hangs on its neighbours: the walls joined at each end (bit 1
// the start, bit 2 the end of the ends mask) and, joined at both ends,
// whether those two are parallel.
struct AttachedWalls {
    bool takesPart = false;
    int ends = 0;
    std::vector<Wall*> atStart;
    std::vector<Wall*> atEnd;
    bool parallel = false;
};
AttachedWalls getAttachedWalls(const Wall& wall);

// The edit box's mode for the edited object and whether the choice of what
// moves is fixed (see DimensionValueEntry.h for the bits).
struct ForceDlgParameters {
    int32_t mode = 1;
    bool fixed = true;
};
ForceDlgParameters getForceDlgParameters(const edit& controller, const lobject* object);

// The edge offset of a wall between two joined, non-parallel walls: how far
// along its right normal the wall moves for a change of the distance
// measured along the dimension; 0 when the neighbours make no angle.
double angledEdgeOffset(double wallAngle, double startNeighbourAngle, double endNeighbourAngle, double delta);

class MoveWithDimensionBehavior : public EditBehavior {
public:
    static constexpr int32_t kBehaviorId = 58;

    explicit MoveWithDimensionBehavior(edit& owner);

    // Takes a press on the number of a temporary dimension segment one of
    // whose ends belongs to the selection.
    bool tryHandles(int x, int y) override;
    void buildHandles() override {}
    bool mouseDown(lobject*) override { return true; }
    bool mouseDrag(lobject*) override { return true; }
    // The release asks for the value and moves.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    bool hasCustomCursor() const override { return mDimension != nullptr; }
    int32_t getCursorId() const override;
    bool updatesDimensions() const override { return false; }

    // The state the last press left.
    bool bothSelected() const { return mBothSelected; }
    bool movesFirst() const { return mMoveFirst; }
    bool movesSecond() const { return mMoveSecond; }
    int32_t getLabelIndex() const { return mLabelIndex; }
    int32_t movesBoth() const { return mMoveBoth; }
    const Vector2& getMoveDirection() const { return mDirection; }
    double getDelta() const { return mDelta; }
    // Moves both ends of the object by the change along the direction, as a
    // typed value of a segment the object spans does.
    bool moveBothEnds(lobject& object, const Vector2& direction, double delta)
    {
        mDirection = direction;
        mDelta = delta;
        return moveSymmetric(object, 0);
    }

private:
    // Moves by the typed value; false when nothing changed.
    bool commit(std::vector<lobject*>& changed);
    // The vector in the move direction, turned across an object measured
    // across itself.
    Vector2 adjusted(const Vector2& vector) const;
    // Offsets the edge of the object by the vector; false when too short.
    bool offsetEdge(lobject& object, int32_t edge, const Vector2& vector);
    // Both ends of the object move apart (or together) by the change.
    bool moveSymmetric(lobject& object, int32_t edge);

    bool mBothSelected = false;
    bool mMoveFirst = false;
    bool mMoveSecond = false;
    dimenLine* mDimension = nullptr;
    int32_t mLabelIndex = -1;
    int32_t mMoveBoth = 0;
    double mDelta = 0.0;
    Vector2 mDirection;
};
