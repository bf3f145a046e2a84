#pragma once
// Dragging the swing of a door in a wall: a handle at the tip of each leaf
// is dragged around its hinge to open or close the leaf, or toward the other
// jamb to hang it there. While dragging, the leaf snaps to the wall's
// direction and square to it; the commit copies the swing onto the door.
#include <cstdint>
#include <vector>

#include "edit/GenericEditBehavior.h"
#include "foundation/Vector2.h"

class door;

class DoorSwingEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 47;

    explicit DoorSwingEditBehavior(edit* controller);

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    // The edited copy's swing angle, hinge side and opening direction go to
    // the door, each as far as the door lets it change; a drag of no length
    // commits nothing.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;

    const Vector2& getHandleDirection() const { return mDirection; }
    double getHandleLength() const { return mLength; }

private:
    // Snap marks along the grabbed leaf and along and across the wall at
    // its hinge. The edited object must be a door in a wall.
    void setUpSwingSnaps(lobject* copy);

    Vector2 mDirection{0.0, 0.0, 0.0};
    double mLength = 0.0;
};
