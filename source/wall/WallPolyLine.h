#pragma once
// The outline polyline of a wall part.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class WallPolyLine : public PendingObject<WallPolyLine, "WallPolyLine", 287, 287, polyLineS2> {
};
