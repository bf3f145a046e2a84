#pragma once
// Electrical objects.
#include "model/PendingObject.h"

class Electrical : public PendingObject<Electrical, "Electrical", 21> {
public:
    explicit Electrical(Document*) {}
};
