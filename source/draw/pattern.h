#pragma once
// Fill patterns.
#include "model/PendingObject.h"

class pattern : public PendingObject<pattern, "pattern", 221> {
};
