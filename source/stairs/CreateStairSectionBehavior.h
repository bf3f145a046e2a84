#pragma once
// Drawing a stair section by dragging: from the press to the release, laid
// against a wall pressed near, started on a landing edge pressed near; a
// click between two sections joins them with a landing.
#include <cstdint>

#include "edit/CreationBehavior.h"

class Location2;

class Wall;
class stairSection;

class CreateStairSectionBehavior : public CreationBehavior {
public:
    static constexpr int32_t kBehaviorCode = 77;
    static constexpr int32_t kCursorKind = 47;

    explicit CreateStairSectionBehavior(edit& owner);

    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject* copy) override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    // The window's snap; dragged along a curved wall, the point then keeps
    // the walk line's distance from it.
    void snapPoint(const Location2& in, Location2& out) const override;
    bool isOneShot() const { return true; }

    // The section runs down from this floor (its path then runs from the
    // release back to the press).
    void setAlternateAction(bool on) { mAlternate = on; }
    bool isAlternateAction() const { return mAlternate; }

    // Sets the section from the press to the current point; against the
    // pressed wall a drag parallel to it puts the band's side on the wall,
    // and near a curved wall pressed near its first edge is an arc about the
    // wall's centre.
    void fitSection(stairSection& section) const;

private:
    // Whether, with the pointer at the point, the flight follows the curved
    // wall pressed near.
    bool followsCurvedWall(const Location2& point, double width) const;

    Wall* mWall = nullptr;
    double mPressOffset = 0.0;
    double mTargetOffset = 0.0;
    bool mAlternate = false;
};
