#pragma once
// North points.
#include "cad/Line.h"
#include "model/PendingObject.h"

class northPoint : public PendingObject<northPoint, "northPoint", 37, 37, Line> {
};
