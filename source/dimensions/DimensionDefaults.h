#pragma once
// The dimension defaults of a sheet: four length values, two flag bytes, the
// text font of dimension lines, a byte and a 16-bit attribute and a colour. Their own stored form comes with the
// dimension code; until then they store nothing of their own.
#include <array>
#include <cstdint>

#include "foundation/rgbColor.h"
#include "model/lobject.h"
#include "text/fontObj.h"

class DimensionDefaults : public lobject {
public:
    static constexpr int kLengthCount = 4;
    static constexpr int kFlagCount = 2;

    DimensionDefaults() = default;
    DimensionDefaults(const DimensionDefaults& other) : lobject(other) { assign(other); }
    DimensionDefaults& operator=(const DimensionDefaults& other)
    {
        assign(other);
        return *this;
    }
    ~DimensionDefaults() override = default;

    // Copies the lengths, the flags, the font, the attributes and the colour.
    void assign(const DimensionDefaults& other)
    {
        mLengths = other.mLengths;
        mFlags = other.mFlags;
        mByteAttribute = other.mByteAttribute;
        mShortAttribute = other.mShortAttribute;
        mColour = other.mColour;
        mFont.setFaceName(other.mFont.getFaceName());
        mFont.setWeight(other.mFont.getWeight());
    }

    baseIOStream& read(baseIOStream& stream) override { return stream; }
    baseIOStream& write(baseIOStream& stream) override { return stream; }

    // Length value n (0 to 3) and flag byte n (0 or 1).
    double getLength(int n) const { return mLengths.at(static_cast<size_t>(n)); }
    void setLength(int n, double value) { mLengths.at(static_cast<size_t>(n)) = value; }
    uint8_t getFlag(int n) const { return mFlags.at(static_cast<size_t>(n)); }
    void setFlag(int n, uint8_t value) { mFlags.at(static_cast<size_t>(n)) = value; }

    uint8_t getByteAttribute() const { return mByteAttribute; }
    void setByteAttribute(uint8_t value) { mByteAttribute = value; }
    int16_t getShortAttribute() const { return mShortAttribute; }
    void setShortAttribute(int16_t value) { mShortAttribute = value; }
    // The colour with its by-layer bit.
    const byLayerColor& getColour() const { return mColour; }
    void setColour(const byLayerColor& colour) { mColour = colour; }

    const fontObj& getFont() const { return mFont; }
    // Takes a copy of the font.
    void setFont(const fontObj& font)
    {
        mFont.setFaceName(font.getFaceName());
        mFont.setWeight(font.getWeight());
    }

private:
    std::array<double, kLengthCount> mLengths{};
    std::array<uint8_t, kFlagCount> mFlags{};
    uint8_t mByteAttribute = 0;
    int16_t mShortAttribute = 0;
    byLayerColor mColour;
    fontObj mFont;
};
