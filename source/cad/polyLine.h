#pragma once
// The polyline family: open, closed, and closed with per-edge data.
#include "model/CADObject.h"
#include "model/PendingObject.h"

// An open polyline.
class polyLine : public PendingObject<polyLine, "polyLine", 36, 36, CADObject> {
};

// A closed-capable polyline.
class polyLineS : public PendingObject<polyLineS, "polyLineS", 48, 48, polyLine> {
};

// A closed polyline with per-edge data.
class polyLineS2 : public PendingObject<polyLineS2, "polyLineS2", 49, 49, polyLineS> {
};
