#pragma once
// Straighten the Curved Roof Join: the selected edge of a roof plane loses
// its curved edges on every layer surface, and the plane follows the
// straight edge there again.
#include <cstdint>
#include <vector>

#include "edit/EditCommandBehavior.h"

class StraightenCurvedRoofEdgeCommand : public EditCommandBehavior {
public:
    static constexpr int32_t kCommandId = 23486;
    static constexpr int32_t kBehaviorCode = 255;

    explicit StraightenCurvedRoofEdgeCommand(edit& owner);

    // True when the selected edge was straightened; false without a
    // selected edge of a roof plane.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};
