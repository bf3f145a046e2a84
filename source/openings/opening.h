#pragma once
// The base of the objects that sit in a wall: doors, windows, mulled units,
// piers and fireplace openings.
#include "model/lobject.h"

class opening : public lobject {
public:
    VISITABLE_AS(opening, lobject)

    // A member of a mulled unit goes with its unit.
    bool canCopy() const override { return !isMullMember(); }
    bool canMove() const override { return !isMullMember(); }
    bool canRotate() const override { return false; }
    bool isSolid() const override { return true; }

    // A component of a bay or a bow window unit (its wall belongs to the
    // unit, not to the opening itself).
    virtual bool isBayWindowComponent() const { return false; }
    virtual bool isBowWindowComponent() const { return false; }
    // A member of a mulled unit.
    virtual bool isMullMember() const { return false; }
    // Whether a gable can be built over the opening, and whether it has one.
    virtual bool canMakeGable() const { return false; }
    virtual bool hasGable() const { return false; }
    opening() = default;
    explicit opening(Document*) {}
};
