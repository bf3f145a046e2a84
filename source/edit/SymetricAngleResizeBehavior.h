#pragma once
// Opens or closes an angle symmetrically about an axis, as the cut-off cone
// of a spot light: the handle sits at the end of a ray from the pivot, and
// the generic edit of the id measures the angle of the pointer from the
// axis.
#include <cstdint>

#include "edit/GenericEditBehavior.h"

class SymetricAngleResizeBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 43;

    explicit SymetricAngleResizeBehavior(edit* controller);

    // The far end of the grabbed handle's ray: the pivot.
    Location2 getHandlePoint() const override;
    // Marks the pivot along the reversed handle ray for the drag's snaps.
    bool mouseDown(lobject* copy) override;
};
