#pragma once
// Selecting in a plan window: a click selects the object under the cursor,
// a drag draws a marquee and selects what it encloses, and with a selection
// already made both toggle objects in and out of it. The result is a new
// edit controller for the chosen objects; the behaviour never changes the
// model.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/EditBehavior.h"
#include "shell/CommandIds.h"

class BoundingBox;
class edit2DBox;

class SelectionEditBehavior : public EditBehavior {
public:
    static constexpr int32_t kBehaviorId = 118;
    static constexpr int32_t kArrowCursor = 1;

    explicit SelectionEditBehavior(edit* controller);
    ~SelectionEditBehavior() override;

    // The previous selection (owned from now on unless it was made for a
    // drawing mode, then it is deleted), the mode the new selection is made
    // in, and the flag handed to the window's click selection.
    void setup(edit* previous, int32_t mode, bool clickFlag);

    // The marquee, then the previous selection.
    void drawFeedback(drawingContext& context) override;
    // Selection points are never snapped.
    bool acceptsSnapTarget(const SnapCandidate& candidate) override;
    bool acceptsSnapTarget(const lobject* object) const override;
    void trackPointer(const Location2& point) override;
    lobject* getEditObject() const override;
    lobject* getEditObject2() const override;
    bool allowsMouseSlowdown() const override { return false; }
    bool changesDocument() const override { return false; }
    bool actsOnClick() const override { return true; }
    // One handle that takes a press anywhere in the window.
    void buildHandles() override;
    bool mouseDown(lobject* marquee) override;
    bool mouseDrag(lobject* marquee) override;
    // Makes the new selection the window's edit; always false.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* marquee) override;

    // Keeps the controller on the plan's own surface while no press runs.
    virtual void hoverPointer(lobject* object);
    // A new edit for the object at the plan point, or null.
    virtual edit* selectAt(const Location2& point);
    // Toggles what lies at the plan point, or inside the plan box, in the
    // controller's selection.
    virtual void addAt(edit& controller, const Location2& point);
    virtual void addInBox(edit& controller, const BoundingBox& box);
    // A new edit for the objects inside the plan box together with the
    // objects (an object in both drops out); null when both are empty.
    virtual edit* selectInBox(const std::vector<lobject*>& objects, const BoundingBox& box);

    bool isDragging() const { return mDragging; }
    edit* getPreviousEdit() const { return mPreviousEdit; }
    int32_t getMode() const { return mMode; }

protected:
    // Builds the behaviours of a new selection.
    virtual void buildBehaviors(edit& controller);

private:
    void deletePrevious();

    bool mDragging = false;
    bool mClickFlag = false;
    std::unique_ptr<edit2DBox> mMarquee;
    edit* mPreviousEdit = nullptr;
    int32_t mMode = 0;
};
