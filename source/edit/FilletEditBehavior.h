#pragma once
// The fillet drag: a corner handle pulled inward rounds that corner, the
// fillet passing through the pointer.
#include <cstdint>
#include <vector>

#include "edit/GenericEditBehavior.h"

class FilletEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 19;

    explicit FilletEditBehavior(edit* controller);

    // Every step rounds a fresh copy, so the fillet follows the pointer.
    bool rebuildsFeedbackEachUpdate() const override { return true; }
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool canEditObject(const lobject& object) const override;
};
