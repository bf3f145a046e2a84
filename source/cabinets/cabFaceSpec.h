#pragma once
// The faces of a cabinet: its doors, drawers and panels.
#include <cstddef>

#include "model/PendingObject.h"

class cabFaceSpec : public PendingObject<cabFaceSpec, "cabFaceSpec", 62> {
public:
    explicit cabFaceSpec(std::nullptr_t) {}
};
