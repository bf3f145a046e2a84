#pragma once
// CAD block definitions.
#include <cstddef>

#include "model/CADObject.h"
#include "model/PendingObject.h"

class cadBlock : public PendingObject<cadBlock, "cadBlock", 97, 97, CADObject> {
public:
    explicit cadBlock(std::nullptr_t) {}
};
