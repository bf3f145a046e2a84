#pragma once
// The edge group: one member, the one-sided edge drag, which handles every
// gesture and shows its handles.
#include <cstdint>

#include "edit/EdgeEditBehavior.h"
#include "edit/EditBehaviorGroup.h"

class EdgeEditBehaviorGroup : public OneMemberEditBehaviorGroup {
public:
    static constexpr int32_t kBehaviorId = 28;

    explicit EdgeEditBehaviorGroup(edit& controller) : OneMemberEditBehaviorGroup(controller, EdgeEditBehavior::kBehaviorId) {}
};
