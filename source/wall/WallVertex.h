#pragma once
// The shared end point record of joined walls.
#include "foundation/Location2.h"
#include "model/PendingObject.h"

class WallVertex : public PendingObject<WallVertex, "WallVertex", 4> {
public:
    WallVertex() = default;
    explicit WallVertex(const Location2& location) : mLocation(location) {}
    // Where the point lies in the plan.
    const Location2& getLocation() const { return mLocation; }
    void setLocation(const Location2& location) { mLocation = location; }

private:
    Location2 mLocation;
};
