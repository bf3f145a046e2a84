#pragma once
// The outline polyline of a wall part, and the stand-in a wall is edited
// through on a face of the 3D model.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class WallPolyLine : public PendingObject<WallPolyLine, "WallPolyLine", 287, 287, polyLineS2> {
public:
    // The object the outline stands for (a wall); null for none. Not owned.
    lobject* getReferredObject() const { return mReferredObject; }
    void setReferredObject(lobject* object) { mReferredObject = object; }
    // Set when the outline is edited on its plan's own surface rather than
    // on a face of the object it stands for.
    bool usesPlanSurface() const { return mPlanSurface; }
    void setUsesPlanSurface(bool on) { mPlanSurface = on; }

private:
    lobject* mReferredObject = nullptr;
    bool mPlanSurface = false;
};
