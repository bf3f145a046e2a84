#pragma once
// Tools whose gesture is a rectangle dragged from the press to the release:
// a box-shaped object placed in the plan, the area of a materials list, and
// the zoom box; and the click that puts the library's backdrop behind the
// kind of 3D view clicked in.
#include <cstdint>
#include <memory>

#include "edit/CreationBehavior.h"

class edit2DBox;

// Draws a box-shaped object made for the mode and places it in the plan.
class CreateBoxBehavior : public CreationBehavior {
public:
    explicit CreateBoxBehavior(edit& owner);

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    // A click alone places nothing.
    bool actsOnClick() const override { return false; }
};

// A temporary box in a plan view whose area becomes a materials list; the
// box itself never goes into the plan.
class CreateMaterialRectBehavior : public CreationBehavior {
public:
    explicit CreateMaterialRectBehavior(edit& owner);

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return false; }
    bool hasCustomCursor() const override { return true; }
    int32_t getCursorId() const override { return 23; }
};

// A rubber band in window pixels from the press to the pointer: the object
// the gesture edits, drawn as its feedback; it never goes into the plan and
// the document does not change.
class DeviceBandBehavior : public CreationBehavior {
public:
    DeviceBandBehavior(edit& owner, int32_t bandKind);
    ~DeviceBandBehavior() override;

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    // A click alone does nothing.
    bool actsOnClick() const override { return false; }
    bool hasCustomCursor() const override { return true; }
    bool changesDocument() const override { return false; }
    bool isNotCopyMode() const override { return false; }
    bool rebuildsBoundingBox() const override { return false; }
    lobject* getEditObject() const override;
    lobject* getEditObject2() const override;

protected:
    // The gesture's copy of the band; the program's null-pointer error for
    // anything else.
    static edit2DBox& checkedBand(lobject* copy);

private:
    std::unique_ptr<edit2DBox> mDrawBox;
};

// The zoom box: the view zooms to the band.
class CreateRescaleRect : public DeviceBandBehavior {
public:
    explicit CreateRescaleRect(edit& owner);

    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    int32_t getCursorId() const override { return 13; }
    bool isControlDown() const override { return true; }
    // Zooming snaps to nothing: the pointer is the corner.
    void snapPoint(const Location2& in, Location2& out) const override { out = in; }
};

// In a 3D view, a click makes the library browser's current backdrop the
// document's and shows it behind the views of the kind clicked in.
class CreateBackdropBehavior : public CreationBehavior {
public:
    explicit CreateBackdropBehavior(edit& owner);

    bool mouseDrag(lobject*) override { return true; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    bool hasCustomCursor() const override { return true; }
    int32_t getCursorId() const override { return 39; }
};
