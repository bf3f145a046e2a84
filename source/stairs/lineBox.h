#pragma once
// The edge record of a stair.
#include "model/PendingObject.h"

class lineBox : public PendingObject<lineBox, "lineBox", 0, 225> {
};
