#pragma once
// Callouts.
#include <cstddef>

#include "model/PendingObject.h"

class callout : public PendingObject<callout, "callout", 27> {
public:
    callout(Document*, std::nullptr_t) {}
};
