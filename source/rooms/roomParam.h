#pragma once
// The parameters of a room type.
#include <cstdint>

#include "model/PendingObject.h"

class roomParam : public PendingObject<roomParam, "roomParam", 59> {
public:
    explicit roomParam(int32_t) {}

    // The ceiling height above the floor, in integer units.
    int32_t getCeilingHeight() const { return mCeilingHeight; }
    void setCeilingHeight(int32_t height) { mCeilingHeight = height; }

private:
    int32_t mCeilingHeight = 0;
};
