#pragma once
// The corner drag: one corner of a box or one vertex of a polyline follows
// the pointer; the box keeps its right angles (the opposite corner stays),
// the polyline's two edges at the vertex follow it.
#include <cstdint>
#include <vector>

#include "edit/EditBehaviorGroup.h"
#include "edit/GenericEditBehavior.h"

class lobject;

// Whether the object has corners to drag: boxes with corners, polylines of
// two edges or more.
bool canMoveCornerOf(const lobject& object);
// Moves the corner of the corner handle's index to the point: handle i of a
// closed outline is the corner after its first one (handle 0 joins the
// first two sides), of an open polyline the vertex after edge i. False when
// the object has no such corner.
bool moveCornerOf(lobject& object, int32_t handle, const Location2& point);

class CornerEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kFreeBehaviorId = 16;
    static constexpr int32_t kBehaviorId = 18;

    CornerEditBehavior(edit* controller, bool freeCorner);

    bool isFreeCorner() const { return mFreeCorner; }
    bool rebuildsFeedbackEachUpdate() const override { return true; }
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool canEditObject(const lobject& object) const override;
    // The object whose corner moves gives no snap targets.
    bool acceptsSnapTarget(const lobject* object) const override;
    using GenericEditBehavior::acceptsSnapTarget;

private:
    bool mFreeCorner;
};

// The corner group: one member, the corner drag that keeps a box square.
class CornerEditBehaviorGroup : public OneMemberEditBehaviorGroup {
public:
    static constexpr int32_t kBehaviorId = 17;

    explicit CornerEditBehaviorGroup(edit& controller) : OneMemberEditBehaviorGroup(controller, CornerEditBehavior::kBehaviorId) {}
};
