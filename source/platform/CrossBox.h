#pragma once
// Cross boxes.
#include "model/PendingObject.h"

class CrossBox : public PendingObject<CrossBox, "CrossBox", 33, 292> {
};
