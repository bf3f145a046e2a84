#pragma once
// An object that lives inside an owner (a door or window in its wall) kept
// without one: copied without its wall, it waits in its floor's free-object
// list, wrapped together with the place and direction it had, until a paste
// finds it a new owner there. The wrapped object itself sits at the plan
// origin; the frame says where it really is.
#include <cstdint>

#include "foundation/pvector.h"
#include "foundation/segment3.h"
#include "model/lobject.h"

class plan;

class FreePlanObject : public lobject {
public:
    static constexpr int16_t kType = 288;

    FreePlanObject() = default;
    // Wraps the object (owned from now on) for the floor; the frame's start
    // is the object's position, its offset the object's direction. The
    // object is moved to the origin.
    FreePlanObject(plan* owner, lobject* object, const segment3& frame);
    // Deletes the wrapped object unless it found an owner meanwhile.
    ~FreePlanObject() override;
    FreePlanObject(const FreePlanObject&) = delete;
    FreePlanObject& operator=(const FreePlanObject&) = delete;

    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    void addToBounds(TovelView* view, BoundingBox& box) const override;
    const pvector& getBox() const override;
    void move(const Location3& offset) override;
    // A new wrapper for the same floor around a clone of the object; null
    // without a floor or an object.
    lobject* clone() const override;
    std::string getTypeName() const override;
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* plan) override;
    basePlan* getBasePlanPtr() const override;
    Location2 getPosition() const override;
    // Into another floor: the wrapper moves from the old floor's free-object
    // list to the new one's, and the object to the new floor's document.
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;

    plan* getPlan() const { return mPlan; }
    void setPlan(plan* owner) { mPlan = owner; }
    lobject* getHeldObject() const { return mObject; }
    const segment3& getFrame() const { return mFrame; }
    // Hands the object over to the caller, who owns it from now on.
    lobject* releaseHeldObject();

    // Whether the object has an owner, or finds one at the frame's start in
    // the floor.
    bool canAttach();

private:
    lobject* mObject = nullptr;
    plan* mPlan = nullptr;
    segment3 mFrame;
    mutable pvector mBox;
};
