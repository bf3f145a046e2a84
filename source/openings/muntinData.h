#pragma once
// The muntin pattern of a window or door.
#include "model/PendingObject.h"

class muntinData : public PendingObject<muntinData, "muntinData", 96, 236> {
};
