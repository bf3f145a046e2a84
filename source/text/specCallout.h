#pragma once
// Callouts with a value.
#include <cstddef>

#include "model/PendingObject.h"
#include "text/calloutBase.h"

class specCallout : public PendingObject<specCallout, "specCallout", 67, 67, calloutBase> {
public:
    specCallout(Document*, std::nullptr_t) {}
};
