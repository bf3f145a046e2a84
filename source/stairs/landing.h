#pragma once
// Stair landings.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class landing : public PendingObject<landing, "landing", 47, 47, polyLineS2> {
};
