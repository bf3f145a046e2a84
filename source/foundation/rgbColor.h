#pragma once
// Colour values: rgbColor, the default-colour marker rgbDefaultColor, and the
// colour setting of plan objects, byLayerColor (a colour, or "use the layer's").
#include <cstdint>

class rgbColor {
public:
    constexpr rgbColor() = default;
    constexpr rgbColor(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}
    virtual ~rgbColor() = default;
    rgbColor(const rgbColor&) = default;
    rgbColor& operator=(const rgbColor&) = default;

    virtual bool isDefault() const { return false; }

    bool operator==(const rgbColor& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }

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

    byLayerColor() = default;
    byLayerColor(const rgbColor& explicitColor, bool useLayer)
        : colour(explicitColor), flags(useLayer ? kByLayer : 0)
    {
    }

    bool isByLayer() const { return (flags & kByLayer) != 0; }
    void setByLayer(bool useLayer) { flags = useLayer ? uint8_t(flags | kByLayer) : uint8_t(flags & ~kByLayer); }

    // Equal when the by-layer bit and the three channels are equal.
    bool operator==(const byLayerColor& other) const
    {
        return isByLayer() == other.isByLayer() && colour == other.colour;
    }

    rgbColor colour;
    uint8_t flags = kByLayer;
};
