#pragma once
// The edge record of a room outline: which wall or opening an outline edge
// follows, the wall's index and side, and one-bit marks that the outline
// builder and its adjustments read and write. Outline edges get fresh records
// whenever rooms are rebuilt; the record is never stored.
#include <cstdint>

#include "model/utility.h"

class Line;

class roomLine : public utility {
public:
    // Bit 0 of the first flag byte: the edge was built around a box-shaped
    // object (it marks the line as a room line of that kind).
    static constexpr uint8_t kAroundBox = 0x01;

    roomLine() = default;
    roomLine(const roomLine&) = default;
    roomLine& operator=(const roomLine&) = default;

    lobject* clone() const override { return new roomLine(*this); }
    int16_t getUtilityType() const override { return kRoomLine; }
    void copyFrom(const utility& record) override
    {
        if (const auto* other = dynamic_cast<const roomLine*>(&record)) {
            *this = *other;
        }
    }
    bool isWrittenAsRecord() const override { return false; }

    lobject* getSource() const { return mSource; }
    void setSource(lobject* source) { mSource = source; }
    int32_t getWallIndex() const { return mWallIndex; }
    void setWallIndex(int32_t index) { mWallIndex = index; }
    int16_t getSide() const { return mSide; }
    void setSide(int16_t side) { mSide = side; }
    // The first flag byte (bits 0-7) and the second (bit 0 used).
    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = flags; }
    uint8_t getFlags2() const { return mFlags2; }
    void setFlags2(uint8_t flags) { mFlags2 = uint8_t(flags & 0x01); }

    // --- The edge that owns the record (RoomLines.cpp) ---
    // The owning edge; a record without one throws.
    Line* getLine() const;

private:
    lobject* mSource = nullptr;
    int32_t mWallIndex = -1;
    int16_t mSide = 0;
    uint8_t mFlags = 0;
    uint8_t mFlags2 = 0;
};
