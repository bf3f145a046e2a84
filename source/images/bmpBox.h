#pragma once
// Picture boxes.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class bmpBox : public PendingObject<bmpBox, "bmpBox", 75, 75, CADObject> {
};
