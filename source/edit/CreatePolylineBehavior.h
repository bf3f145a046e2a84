#pragma once
// Draws an axis-aligned rectangle as a closed polyline (terrain regions,
// hills, garden beds, ponds, stepping stones, parking lots), with a default
// square for a plain click and a triangular variant.
#include "edit/CreationBehavior.h"

class basePlan;
class polyLine;

class CreatePolylineBehavior : public CreationBehavior {
public:
    CreatePolylineBehavior(edit& owner, bool createNow);

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }

    // Shapes the polyline from the anchor to the current point; false when
    // the drag is too short for feedback (without commit). With commit a too
    // short drag becomes the mode's default square around the current
    // point.
    bool shapeRectangle(polyLine& polyline, bool commit);

    const Location2& getAnchor() const { return mAnchor; }
    const Location2& getCurrent() const { return mCurrent; }
    void setAnchor(const Location2& point) { mAnchor = point; }
    void setCurrent(const Location2& point) { mCurrent = point; }

private:
    // Alt held, the right button, or a plain left press while the CAD state
    // preference holds the no-create command.
    bool isCreationSuppressed();

    Location2 mAnchor;
    Location2 mCurrent;
    double mElevation = 0.0;
    basePlan* mTargetPlan = nullptr;
};

// Half the side of the default square a click makes in the mode, in unit
// steps.
double defaultSquareHalfSteps(int32_t mode);
// The unit step: 12 plan units in imperial plans, 30 in metric ones.
double unitStep();
// Which corner (0..3 of (xmin, ymax), (xmax, ymax), (xmax, ymin), (xmin,
// ymin)) the triangular variant replaces, from the drag direction.
int triangleCornerFor(const Location2& anchor, const Location2& current);
bool isTriangleMode(int32_t mode);
