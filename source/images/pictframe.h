#pragma once
// Picture frames of layouts.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class pictframe : public PendingObject<pictframe, "pictframe", 38, 38, CADObject> {
};
