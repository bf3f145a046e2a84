#pragma once
// The face specification of a cabinet.
#include <cstddef>

#include "model/PendingObject.h"

class cabFaceSpec : public PendingObject<cabFaceSpec, "cabFaceSpec", 62> {
public:
    explicit cabFaceSpec(std::nullptr_t) {}
};
