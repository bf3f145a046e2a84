#pragma once
// What the 3D views of a document show: a colour, four flags and, per object
// kind, whether objects of that kind are shown.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "foundation/rgbColor.h"

class baseIOStream;

class Display3DRecord {
public:
    // Stored form: the colour, the four flag bytes, an int32 count and per
    // entry the int32 object kind and one byte (shown).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // Takes the channels of a colour.
    void setColor(const rgbColor& colour) { mColor = rgbColor(colour.red, colour.green, colour.blue); }
    const rgbColor& getColor() const { return mColor; }
    uint8_t getFlag(int n) const { return mFlags.at(static_cast<size_t>(n)); }
    void setFlag(int n, uint8_t value) { mFlags.at(static_cast<size_t>(n)) = value; }
    // Kinds without an entry are shown.
    bool isKindShown(int32_t kind) const;
    void setKindShown(int32_t kind, bool shown) { mShown[kind] = shown ? 1 : 0; }
    const std::map<int32_t, uint8_t>& getKinds() const { return mShown; }

    bool operator==(const Display3DRecord& other) const
    {
        return mColor == other.mColor && mFlags == other.mFlags && mShown == other.mShown;
    }

private:
    // The sky colour behind a rendered model.
    rgbColor mColor{192, 255, 255};
    std::array<uint8_t, 4> mFlags{};
    std::map<int32_t, uint8_t> mShown;
};
