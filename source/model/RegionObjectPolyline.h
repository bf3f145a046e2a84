#pragma once
// Regions over which objects are distributed.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class RegionObjectPolyline : public PendingObject<RegionObjectPolyline, "RegionObjectPolyline", 196, 196, polyLineS2> {
};
