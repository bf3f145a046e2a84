#pragma once
// Dormers.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class plan;

class dormerBox : public PendingObject<dormerBox, "dormerBox", 64, 64, CADObject> {
public:
    // Brings itself up to date with its document and floor after reading.
    void refreshFor(Document&, plan&) { ++mRefreshes; }
    int getRefreshes() const { return mRefreshes; }
    // Readies itself for the roof rebuild on the floor.
    void prepareForRoofRebuild(int16_t floor) { mRoofFloor = floor; }
    int16_t getRoofFloor() const { return mRoofFloor; }

private:
    int mRefreshes = 0;
    int16_t mRoofFloor = -1;
};
