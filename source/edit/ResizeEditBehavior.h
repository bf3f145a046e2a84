#pragma once
// The resize: a side or corner handle dragged in or out scales the selected
// objects about the edited object's position by the change of the pointer's
// distance from it.
#include <cstdint>
#include <vector>

#include "edit/EditBehaviorGroup.h"
#include "edit/GenericEditBehavior.h"
#include "edit/editHandle.h"

class ResizeEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 13;

    explicit ResizeEditBehavior(edit* controller);

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool isNotCopyMode() const override { return false; }
    bool canEditObject(const lobject& object) const override;

    // The point the objects are scaled about: the edited object's position,
    // the origin without one.
    Location2 getResizeCentre() const;
    // The grabbed handle as it was at the press.
    const editHandle& getHandleLine() const { return mHandleLine; }

protected:
    // The ratio of the pointer's distance from the centre to the point's;
    // 0 when the point lies on the centre.
    double ratioFrom(const Location2& point) const;

private:
    editHandle mHandleLine;
};

// The corner-resize group: one member, the resize.
class CornerResizeEditBehaviorGroup : public OneMemberEditBehaviorGroup {
public:
    static constexpr int32_t kBehaviorId = 15;

    explicit CornerResizeEditBehaviorGroup(edit& controller) : OneMemberEditBehaviorGroup(controller, ResizeEditBehavior::kBehaviorId) {}
};
