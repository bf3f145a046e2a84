#pragma once
// The default cabinet settings.
#include "model/PendingObject.h"

class defCabData : public PendingObject<defCabData, "defCabData", 268> {
};
