#pragma once
// Plot line weights.
#include "model/PendingObject.h"

class PlotLineArray : public PendingObject<PlotLineArray, "PlotLineArray", 0, 112> {
};
