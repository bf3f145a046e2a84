#pragma once
// Slabs.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class Slab : public PendingObject<Slab, "Slab", 263, 263, polyLineS2> {
};
