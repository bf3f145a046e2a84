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

    // --- Framing hardware -----------------------------------------------------------
    // One 8-byte entry per framing class (0 floor, 1 ceiling, 2 roof, 3 to 5
    // the three kinds of wall framing, 6 blocking, 8 blocks of a blocking
    // run, 9 floor, 10 wall and 12 roof sheathing): bytes 0 and 1 fixed
    // amounts of the class's first and second hardware item, bytes 2 and 3
    // their amounts per 16 feet of length, byte 6 a flag adding a third item.
    static constexpr int kHardwareClassCount = 13;
    using HardwareEntry = std::array<uint8_t, 8>;
    static constexpr int kHardwareFirstFixed = 0;
    static constexpr int kHardwareSecondFixed = 1;
    static constexpr int kHardwareFirstPerLength = 2;
    static constexpr int kHardwareSecondPerLength = 3;
    static constexpr int kHardwareThirdItem = 6;
    // Zeros for a class outside the table.
    HardwareEntry getHardware(int framingClass) const
    {
        return framingClass >= 0 && framingClass < kHardwareClassCount ? mHardware[size_t(framingClass)]
                                                                        : HardwareEntry{};
    }
    void setHardware(int framingClass, const HardwareEntry& entry)
    {
        if (framingClass >= 0 && framingClass < kHardwareClassCount) {
            mHardware[size_t(framingClass)] = entry;
        }
    }

private:
    std::array<int16_t, kOpeningValueCount> mOpeningValues{};
    std::array<HardwareEntry, kHardwareClassCount> mHardware{};
};
