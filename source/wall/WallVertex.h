#pragma once
// The shared end point record of joined walls.
#include "foundation/Location2.h"
#include "model/PendingObject.h"

class WallVertex : public PendingObject<WallVertex, "WallVertex", 4> {
public:
    WallVertex() = default;
    explicit WallVertex(const Location2& point) : mPoint(point) {}
    const Location2& getPoint() const { return mPoint; }
    void setPoint(const Location2& point) { mPoint = point; }

private:
    Location2 mPoint;
};
