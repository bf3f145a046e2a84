#pragma once
// "Auto Stairwell": over the selected staircase, the floor above gets a
// stairwell (an open-below room walled around the stair's outline).
#include <vector>

#include "edit/EditCommandBehavior.h"

constexpr int32_t kAutoStairWellCommand = 20011;

class AutoStairWellCommand : public EditCommandBehavior {
public:
    static constexpr int32_t kBehaviorCode = 254;
    explicit AutoStairWellCommand(edit& owner);
    // The selected stair section's staircase makes its stairwell from its
    // last section; a refusal is told to the user. Answers true once the
    // command ran.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
