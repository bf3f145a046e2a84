#pragma once
// The default settings of pony walls.
#include <cstddef>

#include "model/PendingObject.h"

class ponyWallDefaults : public PendingObject<ponyWallDefaults, "ponyWallDefaults", 118> {
public:
    explicit ponyWallDefaults(std::nullptr_t) {}
};
