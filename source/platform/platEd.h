#pragma once
// The edge record of a platform.
#include "model/PendingObject.h"
#include "model/utility.h"

class platEd : public PendingObject<platEd, "platEd", 0, 216, utility> {
};
