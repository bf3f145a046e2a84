#pragma once
// CAD ovals.
#include "model/PendingObject.h"

class oval : public PendingObject<oval, "oval", 34> {
};
