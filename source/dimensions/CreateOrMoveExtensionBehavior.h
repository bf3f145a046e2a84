#pragma once
// Dragging one extension line of a selected dimension line onto another
// object point (move), or pulling a new one out of the line (create). The
// grabbed handle names the mark that moves; each drag step re-attaches it on
// a fresh copy of the line, so the extension follows the pointer.
#include <cstdint>

#include "edit/GenericEditBehavior.h"

class CreateOrMoveExtensionBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kMoveExtensionBehaviorId = 38;
    static constexpr int32_t kCreateExtensionBehaviorId = 39;

    // behaviorId: kMoveExtensionBehaviorId or kCreateExtensionBehaviorId.
    CreateOrMoveExtensionBehavior(edit& controller, int32_t behaviorId);

    // Only dimension lines have extension lines to move.
    bool canEditObject(const lobject& object) const override;

protected:
    void doEdit(lobject& object) override;
};
