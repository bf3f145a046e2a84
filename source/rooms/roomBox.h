#pragma once
// Room boxes.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class roomBox : public PendingObject<roomBox, "roomBox", 0, 246, CADObject> {
};
