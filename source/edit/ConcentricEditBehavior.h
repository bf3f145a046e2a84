#pragma once
// The concentric drag: the grabbed side's handle is pulled across the side
// and the object's whole outline is offset in or out by how far the pointer
// went across it.
#include <cstdint>
#include <vector>

#include "edit/GenericEditBehavior.h"

class ConcentricEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 12;

    explicit ConcentricEditBehavior(edit* controller);

    bool rebuildsFeedbackEachUpdate() const override { return true; }
    // The offset as a length and the pointer's coordinates.
    void updateStatusBar() override;
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool canEditObject(const lobject& object) const override;

    // How far the point lies from the start point across the grabbed
    // handle's ray: positive on the ray's left, negative on its right.
    double offsetDistance(const Location2& point) const;
};
