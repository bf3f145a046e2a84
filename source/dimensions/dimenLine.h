#pragma once
// Dimension lines.
#include <cstddef>

#include "model/PendingObject.h"

class dimenLine : public PendingObject<dimenLine, "dimenLine", 24> {
public:
    dimenLine(Document*, std::nullptr_t) {}
};
