#pragma once
// CAD circles.
#include "model/PendingObject.h"

class circle : public PendingObject<circle, "circle", 35> {
};
