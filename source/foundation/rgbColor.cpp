#include "foundation/rgbColor.h"

#include "shell/LegacyPalette.h"
#include "document/baseIOStream.h"

void rgbColor::read(baseIOStream& stream)
{
    red = stream.readUInt8();
    green = stream.readUInt8();
    blue = stream.readUInt8();
    if (stream.getVersion() < kVersionColorThreeBytes) {
        stream.readUInt8();
    }
}

void rgbColor::write(baseIOStream& stream) const
{
    stream.writeUInt8(red);
    stream.writeUInt8(green);
    stream.writeUInt8(blue);
}

int rgbColor::luminance() const
{
    // In thousandths, so that the rounding is exact: at most 255000.
    const int weighted = 299 * red + 587 * green + 114 * blue;
    return (weighted + 500) / 1000;
}

void rgbColor::toGrey()
{
    const auto grey = static_cast<uint8_t>(luminance());
    red = green = blue = grey;
}

void rgbColor::toBlackUnlessWhite()
{
    if (!(red == 255 && green == 255 && blue == 255)) {
        red = green = blue = 0;
    }
}

void rgbColor::toBlackOrWhite()
{
    const uint8_t level = luminance() > 128 ? 255 : 0;
    red = green = blue = level;
}

bool rgbColor::differsNoticeably(const rgbColor& other) const
{
    const int dr = int(red) - int(other.red);
    const int dg = int(green) - int(other.green);
    const int db = int(blue) - int(other.blue);
    // Distance above 20, compared squared.
    return dr * dr + dg * dg + db * db > 20 * 20;
}

void byLayerColor::set(const rgbColor& explicitColor, bool useLayer)
{
    colour.red = explicitColor.red;
    colour.green = explicitColor.green;
    colour.blue = explicitColor.blue;
    setByLayer(useLayer);
}

void byLayerColor::setFromColorIndex(int index, bool report)
{
    if (index == kByLayerColorIndex) {
        set(rgbColor(0, 0, 0), true);
        return;
    }
    set(legacyPaletteColor(index, report), false);
}

void byLayerColor::read(baseIOStream& stream)
{
    // Older streams wrote the flags as a packed set of eight bits; its bit 0 is
    // the by-layer bit as in the plain byte, and the other bits mean nothing.
    flags = stream.readUInt8() & kByLayer;
    colour.read(stream);
}

void byLayerColor::write(baseIOStream& stream) const
{
    stream.writeUInt8(flags & kByLayer);
    colour.write(stream);
}
