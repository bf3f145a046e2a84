#pragma once
// CAD plans: the kept 2D drawings of elevation, cross-section and camera
// views. Each has a number and an owner, the document or floor that holds it.
#include <cstdint>

#include "model/PendingObject.h"

class CadPlanOwner;

class cadPlan : public PendingObject<cadPlan, "cadPlan", 80> {
public:
    explicit cadPlan(Document*) {}

    // Camera kinds of the views whose CAD plans the document holds (cross
    // sections and full camera views); the floors hold the others.
    static constexpr int32_t kViewCrossSection = 6;
    static constexpr int32_t kViewFullCamera = 9;
    static bool belongsToDocument(int32_t viewKind)
    {
        return viewKind == kViewCrossSection || viewKind == kViewFullCamera;
    }
    int32_t getViewKind() const { return mViewKind; }
    void setViewKind(int32_t kind) { mViewKind = kind; }

    // The number its owner gave it; 0 before it has one.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }

    // The container that holds it; null while it stands in none. (getOwner is
    // the owning object of the object model, which a CAD plan does not have.)
    CadPlanOwner* getCadPlanOwner() const { return mOwner; }
    void setCadPlanOwner(CadPlanOwner* owner) { mOwner = owner; }

private:
    int32_t mNumber = 0;
    int32_t mViewKind = 11;
    CadPlanOwner* mOwner = nullptr;
};
