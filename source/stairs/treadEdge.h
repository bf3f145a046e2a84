#pragma once
// The edge record of a stair tread: a flag byte of which the CAD object's
// tread edge flag accessors read and set bits 0 and 1.
#include <cstdint>

#include "model/PendingObject.h"
#include "model/utility.h"

class treadEdge : public PendingObject<treadEdge, "treadEdge", 0, 279, utility> {
public:
    static constexpr uint8_t kFlag0 = 0x01;
    static constexpr uint8_t kFlag1 = 0x02;

    lobject* clone() const override { return new treadEdge(*this); }
    void copyFrom(const utility& record) override
    {
        if (const auto* other = dynamic_cast<const treadEdge*>(&record)) {
            mFlags = other->mFlags;
        }
    }

    uint8_t getFlags() const { return mFlags; }
    bool getFlag(uint8_t bit) const { return (mFlags & bit) != 0; }
    void setFlag(uint8_t bit, bool on) { mFlags = on ? uint8_t(mFlags | bit) : uint8_t(mFlags & ~bit); }

private:
    // A new record has both low bits clear.
    uint8_t mFlags = 0;
};
