#pragma once
// Breaks a wall in two where the user clicks in it ("Break Wall"): the
// click's release splits the first wall under the pointer whose ends are
// both far enough from the point, and both halves become the selection.
#include <cstdint>
#include <vector>

#include "edit/CreationBehavior.h"

class Wall;
class plan;

constexpr int32_t kWallBreakBehaviorCode = 81;
constexpr int32_t kBreakWallCommand = 367;

class CreateWallBreakBehavior : public CreationBehavior {
public:
    // Makes the placeholder wall the creation base owns (it never enters
    // the plan's list).
    explicit CreateWallBreakBehavior(edit& owner);
    ~CreateWallBreakBehavior() override;

    void discardObject() override;
    bool hasSelectedHandle() const override { return true; }
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject*) override { return true; }
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    // The click's release does the work.
    bool actsOnClick() const override { return true; }
    bool brokeAWall() const { return mBrokeAWall; }

    // The walls of the floor under the point, nearest first (the earlier
    // slot at equal distance).
    static std::vector<Wall*> wallsUnder(plan& floor, const Location2& point, double pick);
    // Splits the first of the walls whose ends both lie at least twice the
    // floor's pick distance from the point; the two halves, or none.
    static std::vector<Wall*> breakAt(plan& floor, const Location2& point, double pick);

private:
    bool mBrokeAWall = false;
};
