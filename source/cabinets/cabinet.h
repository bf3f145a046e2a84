#pragma once
// Cabinets and other box-shaped objects.
#include "model/PendingObject.h"

class cabinet : public PendingObject<cabinet, "cabinet", 15> {
};
