#pragma once
// The fill settings of closed objects: pattern spacing (in fine units),
// pattern angle, fill pattern number (0 no fill, 1 solid, then patterns), a
// fourth value, the fill colour and two flags (bit 0, and bit 1: fill with the
// plan's background colour).
#include <cstdint>

#include "foundation/rgbColor.h"

class baseIOStream;

class fillStyle {
public:
    static constexpr uint8_t kFlag0 = 0x01;
    static constexpr uint8_t kBackgroundColor = 0x02;

    // The three values, the colour, the flag byte, then the fourth value;
    // files before version 1103 hold no fourth value and only flag bit 0.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    int16_t getSpacing() const { return mSpacing; }
    void setSpacing(int16_t spacing) { mSpacing = spacing; }
    int16_t getAngle() const { return mAngle; }
    void setAngle(int16_t angle) { mAngle = angle; }
    int16_t getPattern() const { return mPattern; }
    void setPattern(int16_t pattern) { mPattern = pattern; }
    int16_t getFourth() const { return mFourth; }
    void setFourth(int16_t value) { mFourth = value; }
    const byLayerColor& getStoredColor() const { return mColor; }
    void setColor(const byLayerColor& colour) { mColor = colour; }
    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = uint8_t(flags & (kFlag0 | kBackgroundColor)); }

    // The background colour when the fill takes it, else the stored colour.
    rgbColor getColor(const rgbColor& background) const;
    // true: no fill; false: filled with the background colour.
    void setTransparent(bool transparent);

    bool operator==(const fillStyle& other) const
    {
        return mSpacing == other.mSpacing && mAngle == other.mAngle && mPattern == other.mPattern &&
               mFourth == other.mFourth && mColor == other.mColor && mFlags == other.mFlags;
    }

private:
    int16_t mSpacing = 0;
    int16_t mAngle = 0;
    int16_t mPattern = 0;
    int16_t mFourth = 1;
    byLayerColor mColor;
    uint8_t mFlags = 0;
};

// The fill part of an object: its fill settings.
class FillInterface {
public:
    virtual ~FillInterface() = default;
    virtual const fillStyle& getFill() const = 0;
    virtual void setFill(const fillStyle& fill) = 0;
    // Whether the fill may be left to the plan's default (pattern -1); the
    // kinds that draw such a default answer true.
    virtual bool canUseDefaultFill() const { return false; }
};
