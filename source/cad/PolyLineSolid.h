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

private:
    bool mWithVerticalPolyLine;
};
