#pragma once
// Dormers.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class dormerBox : public PendingObject<dormerBox, "dormerBox", 64, 64, CADObject> {
};
