#pragma once
// Free plan objects of copied data.
#include "model/PendingObject.h"

class FreePlanObject : public PendingObject<FreePlanObject, "FreePlanObject", 288> {
};
