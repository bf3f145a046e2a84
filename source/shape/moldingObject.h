#pragma once
// Moldings placed along objects.
#include <cstddef>

#include "model/PendingObject.h"

class moldingObject : public PendingObject<moldingObject, "moldingObject", 93> {
public:
    explicit moldingObject(std::nullptr_t) {}
};
