#pragma once
// Stair flights.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class stairSection : public PendingObject<stairSection, "stairSection", 46, 46, polyLineS> {
};
