#pragma once
// The data of a curved roof.
#include "model/PendingObject.h"

class rCurveData : public PendingObject<rCurveData, "rCurveData", 272> {
};
