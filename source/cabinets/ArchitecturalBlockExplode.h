#pragma once
// "Explode Architectural Block": the selected blocks give their members back
// to the plan, the blocks go, and the former members become the selection.
#include <vector>

#include "edit/EditCommandBehavior.h"

constexpr int32_t kExplodeArchitecturalBlockCommand = 20074;

class ExplodeArchitecturalBlockBehavior : public EditCommandBehavior {
public:
    explicit ExplodeArchitecturalBlockBehavior(edit& owner);
    // Selected objects that are no blocks are not in the new selection.
    // Always succeeds.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
