#pragma once
// The framing settings of a wall.
#include "model/PendingObject.h"

class wallFrameSpec : public PendingObject<wallFrameSpec, "wallFrameSpec", 227> {
};
