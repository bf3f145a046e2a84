#pragma once
// Platform openings: gaps along a wall, railings' among them.
#include <array>
#include <cstdint>

#include "model/PendingObject.h"
#include "openings/opening.h"

class platOpen : public PendingObject<platOpen, "platOpen", 54, 54, opening> {
public:
    explicit platOpen(Document* document) : PendingObject(document) {}

    // Four flag bytes; an opening with none set is a plain gap of its wall.
    uint8_t getFlagByte(int index) const { return index >= 0 && index < 4 ? mFlagBytes[size_t(index)] : 0; }
    void setFlagByte(int index, uint8_t value)
    {
        if (index >= 0 && index < 4) {
            mFlagBytes[size_t(index)] = value;
        }
    }
    bool hasAnyFlagByte() const { return mFlagBytes[0] != 0 || mFlagBytes[1] != 0 || mFlagBytes[2] != 0 || mFlagBytes[3] != 0; }

    // The rise of a stair opening across its width (signed, in length
    // steps): positive rises toward the wall's start.
    int16_t getRise() const { return mRise; }
    void setRise(int16_t rise) { mRise = rise; }

private:
    std::array<uint8_t, 4> mFlagBytes{};
    int16_t mRise = 0;
};
