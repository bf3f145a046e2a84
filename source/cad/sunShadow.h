#pragma once
// Sun angle objects.
#include "cad/Line.h"
#include "model/PendingObject.h"

class sunShadow : public PendingObject<sunShadow, "sunShadow", 74, 74, Line> {
};
