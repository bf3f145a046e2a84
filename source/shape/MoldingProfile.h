#pragma once
// Molding profiles: closed polylines with a name.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class MoldingProfile : public PendingObject<MoldingProfile, "MoldingProfile", 122, 122, polyLineS> {
};
