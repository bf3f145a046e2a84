#pragma once
// The end groups: each holds one end drag, which handles every gesture and
// shows its handles.
#include <cstdint>

#include "edit/EditBehaviorGroup.h"
#include "edit/EndEditBehavior.h"

class EndEditBehaviorGroupBase : public OneMemberEditBehaviorGroup {
protected:
    using OneMemberEditBehaviorGroup::OneMemberEditBehaviorGroup;
};

// The end lengthened or shortened along its line.
class ResizeEndEditBehaviorGroup : public EndEditBehaviorGroupBase {
public:
    static constexpr int32_t kBehaviorId = 20;
    explicit ResizeEndEditBehaviorGroup(edit& controller)
        : EndEditBehaviorGroupBase(controller, ResizeEndEditBehavior::kBehaviorId)
    {
    }
};

// The end of a line or an arc, keeping a curved end curved.
class ArcEndEditBehaviorGroup : public EndEditBehaviorGroupBase {
public:
    static constexpr int32_t kBehaviorId = 24;
    explicit ArcEndEditBehaviorGroup(edit& controller)
        : EndEditBehaviorGroupBase(controller, ArcEndEditBehavior::kBehaviorId)
    {
    }
};

// The end taken anywhere.
class EndEditBehaviorGroup : public EndEditBehaviorGroupBase {
public:
    static constexpr int32_t kBehaviorId = 25;
    explicit EndEditBehaviorGroup(edit& controller) : EndEditBehaviorGroupBase(controller, EndEditBehavior::kBehaviorId)
    {
    }
};
