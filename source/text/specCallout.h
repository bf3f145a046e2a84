#pragma once
// Callouts with a value.
#include <cstddef>

#include "model/CADObject.h"
#include "model/PendingObject.h"

class specCallout : public PendingObject<specCallout, "specCallout", 67, 67, CADObject> {
public:
    specCallout(Document*, std::nullptr_t) {}
};
