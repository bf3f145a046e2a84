#pragma once
// Placing a callout-type object with one click. The kind of the object
// decides what placing it finishes: an elevation point asks for its values
// at the release and joins the plan's terrain.
#include <vector>

#include "edit/CreationBehavior.h"
#include "model/Visitor.h"

namespace TerrainSpace {
class ElevationPoint;
}

// Finishes a placed callout by its kind; done says whether it was placed.
class SetupCalloutVisitor : public BaseVisitor,
                            public Visitor<TerrainSpace::ElevationPoint>,
                            public Visitor<lobject> {
public:
    // A preview follows the pointer: it asks nothing.
    SetupCalloutVisitor(edit& controller, bool preview) : mEdit(controller), mPreview(preview) {}

    bool visit(TerrainSpace::ElevationPoint& point) override;
    // Other objects are not finished here.
    bool visit(lobject&) override { return false; }
    bool isDone() const { return mDone; }

private:
    edit& mEdit;
    bool mDone = false;
    bool mPreview;
};

class CreateCalloutBehavior : public CreationBehavior {
public:
    explicit CreateCalloutBehavior(edit& owner);

    // A right-button press places nothing.
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject*) override { return true; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    bool usesClickPoint() const override { return true; }
    // The preview at the pointer, taken out again at once.
    void onClickPoint(const Location2& point) override;
    // Puts the edited callout at the point and finishes it by its kind;
    // false when it is no callout or its kind did not place it.
    bool setupCallout(const Location2& point, bool preview);
};
