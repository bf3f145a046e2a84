#pragma once
// CAD boxes.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class CadRect : public PendingObject<CadRect, "CadRect", 33, 33, CADObject> {
};
