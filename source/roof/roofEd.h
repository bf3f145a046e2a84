#pragma once
// The edge record of a roof plane.
#include "model/PendingObject.h"

class roofEd : public PendingObject<roofEd, "roofEd", 0, 262> {
};
