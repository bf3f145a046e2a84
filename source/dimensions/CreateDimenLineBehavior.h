#pragma once
// The Manual Dimension tool: the user drags a line across the objects to
// measure; the dimension line from the press to the release gets a mark on
// every object it crosses and goes into the plan, selected. A drag along an
// existing parallel dimension line removes the gaps it covers instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/CreationBehavior.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class TovelView;
class basePlan;
class dimenLine;

class CreateDimenLineBehavior : public CreationBehavior {
public:
    explicit CreateDimenLineBehavior(edit& owner);
    // Switches the start and end line indicators back on when the tool
    // switched them off.
    ~CreateDimenLineBehavior() override;

    bool mouseDown(lobject* copy) override;
    // The line that would be built becomes the feedback.
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return false; }
    // The plan's own surface stays the edit surface: the line is drawn on
    // the plan, not on the object under construction.
    void updateFeedback(const Location2&) override {}

    // While a drag runs and "Cad Shap to Object" is on, a closest-point
    // snap to the press point goes in front of the first object snap
    // (kinds 7, else 18, else 17); without one of those nothing is added.
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;

    // Shorter than two inches and than 10 pixels.
    static bool isTooShort(double planDistance, double pixelsPerUnit);
    // The line from the press to the pointer with a mark on each object it
    // crosses; null when it crosses fewer than two.
    std::unique_ptr<dimenLine> buildLine(TovelView& view) const;
    // The dimension line of the plan the drag runs along, with the drag's
    // two positions along it (in the line's direction); null for none.
    dimenLine* findLineToBreak(basePlan& plan, TovelView& view, double& s, double& e) const;
    // Removes the gaps of the line that the drag covers by more than three
    // quarters; the pieces left become the selection.
    void breakLine(TovelView& view, basePlan& plan, dimenLine& line, double s, double e);
    // The release: breaks a line or puts a new one into the plan; false for
    // a drag too short or one that measures nothing.
    bool commit(TovelView& view);

    // The straight guide of the drag, drawn with the feedback: from the end
    // of the line that would be built on to the pointer, while the pointer
    // lies straight on beyond that end in the drag's sense; from the press
    // to the pointer while no line would be built (the feedback has no
    // marks). It takes the place of the previous step's guide; null when
    // none is shown.
    void updateGuide(const dimenLine& feedback);
    const lobject* getGuide() const { return mGuide.get(); }
    // Whether the guide segment from the line's end to the pointer shows,
    // for the drag from the press to the pointer and the line's direction.
    static bool guideApplies(const Vector2& segment, const Vector2& drag, const Vector2& direction);

    void setPoints(const Location2& anchor, const Location2& current)
    {
        mAnchor = anchor;
        mCurrent = current;
    }
    bool savedStartEndIndicators() const { return mSavedStartEndIndicators; }

private:
    static double pixelsPerUnitOf(const TovelView& view);

    Location2 mAnchor;
    Location2 mCurrent;
    // The guide among the feedback copies, and where it stands in them.
    std::shared_ptr<lobject> mGuide;
    size_t mGuideSlot = 0;
    bool mDragging = false;
    bool mSavedStartEndIndicators = false;
};
