#pragma once
// The edge record of a landing.
#include "model/PendingObject.h"
#include "model/utility.h"

class landEdge : public PendingObject<landEdge, "landEdge", 0, 226, utility> {
};
