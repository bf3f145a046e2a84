#pragma once
// Cross boxes.
#include "cad/CadRect.h"
#include "model/PendingObject.h"

class CrossBox : public PendingObject<CrossBox, "CrossBox", 33, 292, CadRect> {
};
