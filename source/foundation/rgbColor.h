#pragma once
// Colour values: rgbColor, the default-colour marker rgbDefaultColor, and the
// colour setting of plan objects, byLayerColor (a colour, or "use the layer's").
#include <cstdint>

class baseIOStream;
class wxColour;

class rgbColor {
public:
    constexpr rgbColor() = default;
    constexpr rgbColor(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}
    // From a toolkit colour (defined with the toolkit conversions, rgbColorWx).
    explicit rgbColor(const wxColour& colour);
    virtual ~rgbColor() = default;
    rgbColor(const rgbColor&) = default;
    rgbColor& operator=(const rgbColor&) = default;

    virtual bool isDefault() const { return false; }

    bool operator==(const rgbColor& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }

    // Three bytes; streams older than kVersionColorThreeBytes hold a fourth
    // byte after them, which is skipped.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // The luminance 0.299 red + 0.587 green + 0.114 blue, rounded half up.
    int luminance() const;
    // All three channels become the luminance.
    void toGrey();
    // White stays white; every other colour becomes black.
    void toBlackUnlessWhite();
    // White when the luminance is above 128, else black.
    void toBlackOrWhite();
    // The colours lie more than 20 apart in RGB space.
    bool differsNoticeably(const rgbColor& other) const;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

class rgbDefaultColor : public rgbColor {
public:
    constexpr rgbDefaultColor() = default;
    constexpr rgbDefaultColor(uint8_t r, uint8_t g, uint8_t b) : rgbColor(r, g, b) {}
    bool isDefault() const override { return true; }
};

class byLayerColor {
public:
    static constexpr uint8_t kByLayer = 0x01;
    // The legacy colour index that stands for "by layer".
    static constexpr int kByLayerColorIndex = 255;

    byLayerColor() = default;
    // An explicit colour, not by layer.
    explicit byLayerColor(const rgbColor& explicitColor) : colour(explicitColor), flags(0) {}
    byLayerColor(const rgbColor& explicitColor, bool useLayer)
        : colour(explicitColor), flags(useLayer ? kByLayer : 0)
    {
    }

    bool isByLayer() const { return (flags & kByLayer) != 0; }
    void setByLayer(bool useLayer) { flags = useLayer ? uint8_t(flags | kByLayer) : uint8_t(flags & ~kByLayer); }

    // Copies the channels and sets the by-layer bit from useLayer.
    void set(const rgbColor& explicitColor, bool useLayer);

    // A colour index of old files: 255 is by layer (black, bit set); any other
    // index is a colour of the legacy 16-colour palette (bit clear), whose
    // range check reports when report is set.
    void setFromColorIndex(int index, bool report);

    // Equal when the by-layer bit and the three channels are equal.
    bool operator==(const byLayerColor& other) const
    {
        return isByLayer() == other.isByLayer() && colour == other.colour;
    }

    // The flag byte (only the by-layer bit is kept), then the colour.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    rgbColor colour;
    uint8_t flags = kByLayer;
};
