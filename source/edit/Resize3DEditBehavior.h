#pragma once
// The resize of 3D and elevation views: one handle on the edited object,
// dragged up or down, scales each object about its own position by the
// ratio of the pointer's height on the edit surface to its height at the
// press.
#include <cstdint>
#include <vector>

#include "edit/EditBehavior.h"

class Resize3DEditBehavior : public EditBehavior {
public:
    static constexpr int32_t kFactoryId = 14;

    explicit Resize3DEditBehavior(edit* controller);

    bool rebuildsFeedbackEachUpdate() const override { return true; }
    void buildHandles() override;
    bool mouseDown(lobject*) override { return true; }
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return false; }

    // The height ratio of the current point to the start point on the edit
    // surface; 0 when it changes nothing (a height of 0 at either, or a
    // ratio of essentially 1).
    double heightRatio() const;
};
