#pragma once
// Doors.
#include "model/PendingObject.h"
#include "openings/opening.h"

class door : public PendingObject<door, "door", 9, 9, opening> {
public:
    explicit door(Document*) {}

    double getSwingAngle() const { return mSwingAngle; }
    void setSwingAngle(double degrees) { mSwingAngle = degrees; }
    // Brings its geometry up to date with its wall.
    void refreshGeometry() { ++mRefreshes; }
    int getRefreshes() const { return mRefreshes; }

private:
    double mSwingAngle = 90.0;
    int mRefreshes = 0;
};
