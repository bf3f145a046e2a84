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

    // The framing hardware table of the materials list: from byte 78 of the
    // settings on, one 8-byte entry per class (0 floor, 1 ceiling, 2 roof
    // framing, 3 to 5 the three kinds of wall framing, 6 blocking, 8
    // blocking runs, 9 floor, 10 wall and 12 roof sheathing). In an entry,
    // bytes 0 and 1 are the fixed amounts of the class's first and second
    // hardware item, bytes 2 and 3 their amounts per 16 feet of length, and
    // byte 6 adds a third item.
    static constexpr int kHardwareClassCount = 13;
    using HardwareEntry = std::array<uint8_t, 8>;
    HardwareEntry getHardwareEntry(int hardwareClass) const
    {
        return hardwareClass >= 0 && hardwareClass < kHardwareClassCount
                   ? mHardware[static_cast<size_t>(hardwareClass)]
                   : HardwareEntry{};
    }
    void setHardwareEntry(int hardwareClass, const HardwareEntry& entry)
    {
        if (hardwareClass >= 0 && hardwareClass < kHardwareClassCount) {
            mHardware[static_cast<size_t>(hardwareClass)] = entry;
        }
    }

private:
    std::array<int16_t, kOpeningValueCount> mOpeningValues{};
    std::array<HardwareEntry, kHardwareClassCount> mHardware{};
};
