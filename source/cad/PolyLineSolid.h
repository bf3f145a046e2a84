#pragma once
// Polyline solids, with or without their vertical outline.
#include "cad/Slab.h"
#include "model/PendingObject.h"

// A polyline solid; the form with a vertical outline is written as the
// plain form.
class PolyLineSolid : public PendingObject<PolyLineSolid, "PolyLineSolid", 119, 119, Slab> {
public:
    explicit PolyLineSolid(bool withVerticalPolyLine) : mWithVerticalPolyLine(withVerticalPolyLine) {}

    bool hasVerticalPolyLine() const { return mWithVerticalPolyLine; }
    // A solid swept along a path stands where its path does.
    bool hasPath() const { return mHasPath; }
    const Location2& getPathPosition() const { return mPathPosition; }
    void setPathPosition(const Location2& position)
    {
        mPathPosition = position;
        mHasPath = true;
    }

private:
    bool mWithVerticalPolyLine;
    bool mHasPath = false;
    Location2 mPathPosition;
};
