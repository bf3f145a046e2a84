#pragma once
// The default settings of pony walls.
#include <cstddef>
#include <cstdint>

#include "model/PendingObject.h"

class ponyWallDefaults : public PendingObject<ponyWallDefaults, "ponyWallDefaults", 118> {
public:
    explicit ponyWallDefaults(std::nullptr_t) {}

    // The length of a new pony wall's lower part, in integer units.
    int32_t getLength() const { return mLength; }
    void setLength(int32_t length) { mLength = length; }

private:
    int32_t mLength = 0;
};
