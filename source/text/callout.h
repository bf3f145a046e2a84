#pragma once
// Callouts.
#include <cstddef>

#include "model/CADObject.h"
#include "model/PendingObject.h"

class callout : public PendingObject<callout, "callout", 27, 27, CADObject> {
public:
    callout(Document*, std::nullptr_t) {}
};
