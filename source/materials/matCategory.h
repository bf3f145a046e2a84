#pragma once
// Categories of surface materials.
#include <cstddef>

#include "model/PendingObject.h"

class matCategory : public PendingObject<matCategory, "matCategory", 58> {
public:
    explicit matCategory(std::nullptr_t) {}
};
