#pragma once
// The two one-shot commands that move a selected wall sideways onto the wall
// standing over it on the floor above, or under it on the floor below.
#include <cstdint>

#include "edit/EditCommandBehavior.h"

class Location2;
class Wall;
class edit;

constexpr int32_t kAlignWithWallAboveCommand = 23457;
constexpr int32_t kAlignWithWallBelowCommand = 23458;

// Whether the wall has a partner above (or below) at the edit's pick point
// that it is not aligned with yet.
bool canAlignWithWallAboveBelow(const Wall* wall, const edit& controller, bool above);
// The same at a plan point.
bool canAlignWithWallAboveBelow(const Wall* wall, const Location2& pick, bool above);

class AlignWithWallAboveBelowBehavior : public EditCommandBehavior {
public:
    AlignWithWallAboveBelowBehavior(edit& owner, int32_t commandId) : EditCommandBehavior(owner, commandId) {}
    // The edited wall (or the wall of an edited wall outline) moves onto its
    // partner; false when nothing was moved.
    bool alignWall(bool above);
};

class AlignWithWallAboveBehavior : public AlignWithWallAboveBelowBehavior {
public:
    explicit AlignWithWallAboveBehavior(edit& owner)
        : AlignWithWallAboveBelowBehavior(owner, kAlignWithWallAboveCommand)
    {
    }
    bool mouseUp(std::vector<lobject*>&, lobject*, lobject*) override { return alignWall(true); }
};

class AlignWithWallBelowBehavior : public AlignWithWallAboveBelowBehavior {
public:
    explicit AlignWithWallBelowBehavior(edit& owner)
        : AlignWithWallAboveBelowBehavior(owner, kAlignWithWallBelowCommand)
    {
    }
    bool mouseUp(std::vector<lobject*>&, lobject*, lobject*) override { return alignWall(false); }
};
