#pragma once
// Arc dimensions.
#include "cad/cirArc.h"
#include "model/PendingObject.h"

class dimenArc : public PendingObject<dimenArc, "dimenArc", 65, 65, cirArc> {
};
