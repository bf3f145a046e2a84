#pragma once
// Callouts with a value.
#include <cstddef>

#include "model/PendingObject.h"

class specCallout : public PendingObject<specCallout, "specCallout", 67> {
public:
    specCallout(Document*, std::nullptr_t) {}
};
