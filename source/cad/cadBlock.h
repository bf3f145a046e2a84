#pragma once
// CAD block definitions.
#include <cstddef>

#include "model/PendingObject.h"

class cadBlock : public PendingObject<cadBlock, "cadBlock", 97> {
public:
    explicit cadBlock(std::nullptr_t) {}
};
