#pragma once
// CAD ellipses.
#include "model/PendingObject.h"

class EllipseC : public PendingObject<EllipseC, "EllipseC", 289> {
};
