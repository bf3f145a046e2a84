#pragma once
// The framing settings of a wall.
#include <array>
#include <cstdint>

#include "model/PendingObject.h"

class wallFrameSpec : public PendingObject<wallFrameSpec, "wallFrameSpec", 227> {
public:
    // The three framing values (in integer units) that the door and window
    // defaults take over.
    static constexpr int kOpeningValueCount = 3;
    int16_t getOpeningValue(int n) const { return mOpeningValues.at(static_cast<size_t>(n)); }
    void setOpeningValue(int n, int16_t value) { mOpeningValues.at(static_cast<size_t>(n)) = value; }

private:
    std::array<int16_t, kOpeningValueCount> mOpeningValues{};
};
