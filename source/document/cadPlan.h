#pragma once
// CAD plans: the kept 2D drawings of elevation, cross-section and camera
// views. Each has a number and an owner, the document or floor that holds it.
#include <cstdint>

#include "model/PendingObject.h"

class CadPlanOwner;

class cadPlan : public PendingObject<cadPlan, "cadPlan", 80> {
public:
    explicit cadPlan(Document*) {}

    // The number its owner gave it; 0 before it has one.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }

    // The container that holds it; null while it stands in none. (getOwner is
    // the owning object of the object model, which a CAD plan does not have.)
    CadPlanOwner* getCadPlanOwner() const { return mOwner; }
    void setCadPlanOwner(CadPlanOwner* owner) { mOwner = owner; }

private:
    int32_t mNumber = 0;
    CadPlanOwner* mOwner = nullptr;
};
