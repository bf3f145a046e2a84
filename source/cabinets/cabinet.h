#pragma once
// Cabinets and other box-shaped objects.
#include "model/DistributedObjectChild.h"
#include "model/PendingObject.h"

class cabinet : public PendingObject<cabinet, "cabinet", 15>, public DistributedObjectChild {
public:
    lobject* getObject() override { return this; }
};
