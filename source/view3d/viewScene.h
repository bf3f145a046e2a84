#pragma once
// The scene of a 3D view: a sheet built from the faces of the floor plan it
// shows. Objects copied into a 3D view go into the floor plan behind it.
#include "document/basePlan.h"

class viewScene : public subDocument {
public:
    viewScene(Document* document, plan* floorPlan) : subDocument(document), mFloorPlan(floorPlan) {}

    int16_t which() const override { return kSceneKind; }
    // The floor plan the scene shows.
    plan* getFloorPlan() const { return mFloorPlan; }
    void setFloorPlan(plan* floorPlan) { mFloorPlan = floorPlan; }
    plan* getPlanPtr() const override { return mFloorPlan; }

private:
    // The scene is a sheet of the 3D views only; it is never written.
    static constexpr int16_t kSceneKind = 0;
    plan* mFloorPlan = nullptr;
};
