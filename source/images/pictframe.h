#pragma once
// Picture frames of layouts.
#include "model/PendingObject.h"

class pictframe : public PendingObject<pictframe, "pictframe", 38> {
};
