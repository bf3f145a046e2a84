#pragma once
// The copy placing mode's gestures: each runs its ordinary edit (a drag, a
// turn, a corner or a resize) and leaves a copy of the selection behind
// where it stood, then copies the result again, so that the next gesture
// repeats from the new place. A gesture that went nowhere copies nothing.
// And the Copy/Paste tool, which copies the selection and starts the mode.
#include <cstdint>
#include <vector>

#include "edit/ConcentricEditBehavior.h"
#include "edit/CornerEditBehavior.h"
#include "edit/EditBehaviorGroup.h"
#include "edit/EditCommandBehavior.h"
#include "edit/FilletEditBehavior.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/ResizeEditBehavior.h"
#include "edit/Rotate3EditBehavior.h"
#include "edit/RotateEditBehavior.h"

// How far the gestures must go to leave a copy, in units of 2^-52.
constexpr double kCopyGestureUnit = 2.220446049250313e-16;

class DragCopyBehavior : public MoveEditBehaviorGroup {
public:
    static constexpr int32_t kBehaviorId = 49;

    explicit DragCopyBehavior(edit& controller) : MoveEditBehaviorGroup(controller) {}
    bool isNotCopyMode() const override { return false; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// A concentric offset of an outline.
class ConcentricDragCopyBehavior : public ConcentricEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 50;

    explicit ConcentricDragCopyBehavior(edit* controller) : ConcentricEditBehavior(controller) {}
    bool isNotCopyMode() const override { return false; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

class RotateCopyBehavior : public RotateEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 51;

    explicit RotateCopyBehavior(edit* controller) : RotateEditBehavior(controller) {}
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// A CAD group turned in an elevation view.
class RotateCopyElevationCadGroupBehavior : public RotateElevationCadGroupBehavior {
public:
    static constexpr int32_t kBehaviorId = 52;

    explicit RotateCopyElevationCadGroupBehavior(edit* controller) : RotateElevationCadGroupBehavior(controller) {}
    bool isNotCopyMode() const override { return false; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

class CornerCopyBehavior : public CornerEditBehavior {
public:
    // 53 moves a corner freely, 54 keeps a box square.
    static constexpr int32_t kFreeBehaviorId = 53;
    static constexpr int32_t kBehaviorId = 54;

    CornerCopyBehavior(edit* controller, bool freeCorner) : CornerEditBehavior(controller, freeCorner) {}
    bool isNotCopyMode() const override { return false; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

class FilletCopyBehavior : public FilletEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 55;

    explicit FilletCopyBehavior(edit* controller) : FilletEditBehavior(controller) {}
    bool isNotCopyMode() const override { return false; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

class ResizeCopyBehavior : public ResizeEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 56;

    explicit ResizeCopyBehavior(edit* controller) : ResizeEditBehavior(controller) {}
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    // Whether a resize by the factor changes nothing (1, within ten units of
    // the last place, or exactly 0).
    static bool isNoResize(double factor);
};

// The corner copy group: one member, the square corner copy.
class CornerCopyBehaviorGroup : public OneMemberEditBehaviorGroup {
public:
    static constexpr int32_t kBehaviorId = 57;

    explicit CornerCopyBehaviorGroup(edit& controller) : OneMemberEditBehaviorGroup(controller, CornerCopyBehavior::kBehaviorId) {}
};

// "Copy/Paste": copies the selection and puts the window into the copy
// placing mode, which stays when the command's edit ends.
class CopyObjectBehavior : public EditCommandBehavior {
public:
    static constexpr int32_t kBehaviorId = 128;
    static constexpr int32_t kCommandId = 652;

    explicit CopyObjectBehavior(edit& owner);
    ~CopyObjectBehavior() override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
