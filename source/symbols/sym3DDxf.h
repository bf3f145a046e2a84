#pragma once
// The 3D geometry of a library symbol.
#include "model/PendingObject.h"

class sym3DDxf : public PendingObject<sym3DDxf, "sym3DDxf", 116> {
};
