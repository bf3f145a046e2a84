#pragma once
// Floor plans: one floor of a building, which owns every object placed on it.
#include <cstdint>
#include <vector>

#include "document/basePlan.h"
#include "model/PendingObject.h"

class plan : public PendingObject<plan, "plan", 30, 30, basePlan> {
public:
    explicit plan(Document* document) : PendingObject(document) {}
    ~plan() override;

    plan* getPlanPtr() const override { return const_cast<plan*>(this); }
    int16_t getFloorNumber() const override { return mFloorNumber; }
    // Stored by the document when it places the floor.
    void setFloorNumber(int16_t floor) { mFloorNumber = floor; }
    // "Floor " and the floor number.
    std::string getTypeName() const override;

    std::vector<lobject*>& getAnnotationList() override { return mObjects; }
    const std::vector<lobject*>& getAnnotationList() const override { return mObjects; }
    std::vector<lobject*>& getDimensionList() override { return mDimensions; }
    const std::vector<lobject*>& getDimensionList() const override { return mDimensions; }

    // Whether the floor's bounds are up to date; moving objects in or out
    // makes them stale.
    bool areBoundsValid() const { return mCachedBoundsValid; }
    void setBoundsValid() { mCachedBoundsValid = true; }
    void invalidateBounds() override { mCachedBoundsValid = false; }

    // The attic floor: the floor whose walls stand on the ceilings below.
    bool isAtticFloor() const { return mAtticFloor; }
    void setAtticFloor(bool attic) { mAtticFloor = attic; }

    // A bit of the document defaults' display options; false (after a failed
    // check) without document defaults.
    bool hasDisplayOption(int bit) const;

private:
    int16_t mFloorNumber = -1;
    std::vector<lobject*> mDimensions;
    std::vector<lobject*> mObjects;
    bool mAtticFloor = false;
    bool mCachedBoundsValid = false;
};
