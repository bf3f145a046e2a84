#pragma once
// Draws open lines and spline runs by dragging: CAD lines and text arrows,
// sprinkler lines, roads, sidewalks, streams, elevation lines, curbs and
// terrain walls. The mode's object comes from EditCreateObject.
#include <memory>

#include "edit/CreationBehavior.h"

class CreateCurveStrategy;

class CreateCADLineBehavior : public CreationBehavior {
public:
    CreateCADLineBehavior(edit& owner, bool createNow);
    ~CreateCADLineBehavior() override;

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool isFinished() const override;
    bool rebuildsFeedbackEachUpdate() const override;
    bool actsOnClick() const override;

    CreateCurveStrategy& getStrategy() const { return *mStrategy; }

private:
    std::unique_ptr<CreateCurveStrategy> mStrategy;
};

// Whether the mode draws a spline run.
bool isSplineLineMode(int32_t mode);
