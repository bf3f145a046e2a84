#pragma once
// The edge record of a stair.
#include "model/PendingObject.h"
#include "model/utility.h"

class lineBox : public PendingObject<lineBox, "lineBox", 0, 225, utility> {
};
