#pragma once
// Custom countertops.
#include "cad/ExtrusionPolyLine.h"
#include "model/PendingObject.h"

class CounterTop : public PendingObject<CounterTop, "CounterTop", 109, 109, ExtrusionPolyLine> {
};
