#pragma once
// Free plan objects of copied data: an opening or an electrical object held
// for a floor outside its lists.
#include <cstdint>

#include "model/PendingObject.h"

class plan;

class FreePlanObject : public PendingObject<FreePlanObject, "FreePlanObject", 288> {
public:
    FreePlanObject() = default;
    // Holds the object (not owned) for the floor; the context is the
    // caller's word for what the object is held for.
    FreePlanObject(plan* owner, lobject* object, int32_t context) : mPlan(owner), mObject(object), mContext(context) {}

    plan* getPlan() const { return mPlan; }
    void setPlan(plan* owner) { mPlan = owner; }
    lobject* getHeldObject() const { return mObject; }
    int32_t getContext() const { return mContext; }

private:
    plan* mPlan = nullptr;
    lobject* mObject = nullptr;
    int32_t mContext = 0;
};
