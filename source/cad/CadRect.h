#pragma once
// CAD boxes.
#include "model/PendingObject.h"

class CadRect : public PendingObject<CadRect, "CadRect", 33> {
};
