// The text part of text-like objects: its fields, their stored form and the
// old header that texts and callouts shared.
#include "text/rootTextObject.h"

#include <cmath>
#include <limits>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "text/fontObj.h"

namespace {

constexpr double kSmallestSize = std::numeric_limits<double>::min();
// Bit 0 of the flag byte after the font.
constexpr uint8_t kUprightBit = 0x01;

double storedSize(double size)
{
    return std::max(kSmallestSize, std::fabs(size));
}

} // namespace

rootTextObject::rootTextObject() : mTextSize(4.0 * gRoundUnitsPerInch), mFont(std::make_unique<fontObj>()) {}

rootTextObject::rootTextObject(const rootTextObject& other)
    : mTextSize(other.mTextSize), mFont(std::make_unique<fontObj>(*other.mFont)), mUpright(other.mUpright)
{
}

rootTextObject& rootTextObject::operator=(const rootTextObject& other)
{
    if (this != &other) {
        mTextSize = other.mTextSize;
        *mFont = *other.mFont;
        mUpright = other.mUpright;
    }
    return *this;
}

rootTextObject::~rootTextObject() = default;

const fontObj& rootTextObject::getTextFont() const
{
    return *mFont;
}

void rootTextObject::setTextFont(const fontObj& font)
{
    *mFont = font;
}

void rootTextObject::setTextSize(double size)
{
    mTextSize = storedSize(size);
}

void rootTextObject::scaleTextSize(double factor)
{
    mTextSize = storedSize(double(float(factor * mTextSize)));
}

baseIOStream& rootTextObject::writeTextPart(baseIOStream& stream)
{
    stream.writeDouble(mTextSize);
    mFont->write(stream);
    stream.writeUInt8(mUpright ? kUprightBit : 0);
    return stream;
}

baseIOStream& rootTextObject::readTextPart(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionTextPart) {
        readLegacy(stream);
        return stream;
    }
    if (v < kVersionTextPartIdentityGone) {
        readTextIdentity(stream);
    }
    const double size = stream.readDouble();
    fontObj font;
    font.read(stream);
    const uint8_t flags = stream.readUInt8();
    mTextSize = storedSize(size);
    *mFont = font;
    mUpright = (flags & kUprightBit) != 0;
    return stream;
}

void rootTextObject::takeLegacyHeader(baseIOStream&, const LegacyHeader&) {}

void rootTextObject::readLegacy(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    const bool wide = v >= kVersionTextWide;
    LegacyHeader header;
    header.version = v;
    auto readReal = [&stream, wide]() { return wide ? stream.readDouble() : double(stream.readFloat()); };
    if (v >= kVersionTextIdentityInHeader) {
        readTextIdentity(stream);
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    if (v < kVersionTextBoxVector) {
        header.textLength = v < kVersionTextLengthWide ? int32_t(stream.readInt16()) : stream.readInt32();
    }
    double size = readReal();
    if (size < 0.001) {
        size = 0.1;
    }
    fontObj font = *mFont;
    bool upright = mUpright;
    int16_t colourIndex = -1;
    if (v >= kVersionTextDirectionOld) {
        if (v < kVersionTextBoxVector) {
            readReal(); // the length of a callout's leader
            const int16_t code = stream.readInt16();
            header.hasDirection = true;
            header.directionRadians = angleCodeToRadians(code);
            stream.readInt16(); // a callout's size value
            stream.readUInt8(); // and its shape
        }
        if (v < kVersionObjectUnpadded) {
            stream.skip(1);
        }
        if (v < kVersionTextColorRecord) {
            colourIndex = stream.readUInt8();
            int index = colourIndex;
            if (v <= kVersionTextColorKept && index >= 17 && index <= 253) {
                index = 255;
            }
            header.hasColor = true;
            header.color.setFromColorIndex(index, false);
        }
        if (v < kVersionTextBoxPart) {
            LayerID id;
            id.read(stream);
            if (v < kVersionTextDefaultLayerKept && id.value() >= 200) {
                id = LayerID(kTypeDefaultLayer);
            }
            header.hasLayerId = true;
            header.layerId = id;
        }
        if (v < kVersionObjectUnpadded) {
            stream.skip(4);
        }
        if (v < kVersionTextFontInHeader) {
            const int16_t number = stream.readInt16();
            Document* document = stream.getDocument();
            const genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
            const fontTable* table = info != nullptr ? info->getLegacyFontTable() : nullptr;
            if (number != -1 && table != nullptr && table->isValidIndex(number)) {
                font = table->fontAt(number);
            } else {
                font = fontObj();
            }
            font.setStyleFlag(fontObj::kFontLegacySize, true);
        }
        if (v < kVersionTextBoxVector) {
            int32_t f = stream.readInt32();
            if (v <= kVersionTextFlagsTrusted || (v < kVersionTextFlagsHighBitsTrusted && f >= 0x2000)) {
                f &= 0xFFF;
            }
            header.hasFlags = true;
            header.flags = f;
            font.setStyleFlag(fontObj::kFontBold, (f & 0x04) != 0);
            font.setStyleFlag(fontObj::kFontItalic, (f & 0x08) != 0);
            upright = (f & 0x20) != 0;
            header.hasOpaque = true;
            header.opaque = (f & 0x10) != 0;
        } else if (v < kVersionTextFontInHeader) {
            const uint8_t g = stream.readUInt8();
            upright = (g & 0x08) != 0;
            header.hasOpaque = true;
            header.opaque = (g & 0x04) != 0;
        } else {
            font.read(stream);
            const uint8_t h = stream.readUInt8();
            if (v < kVersionTextBoxPart) {
                upright = (h & 0x02) != 0;
                header.hasOpaque = true;
                header.opaque = (h & 0x01) != 0;
            } else {
                upright = (h & 0x01) != 0;
                header.opaque = (h & 0x02) != 0;
            }
        }
        if (v < kVersionTextColorRecord && colourIndex == 254) {
            header.roomLabel = true;
        }
        if (v < kVersionTextColorRecord && v < kVersionObjectUnpadded) {
            stream.skip(6);
        }
    }
    if (v < kVersionTextBoxVector && v >= kVersionObjectUnpadded && header.textLength >= 1) {
        stream.checkCount(int64_t(header.textLength) + 1, 1);
        std::string bytes(size_t(header.textLength) + 1, '\0');
        stream.readBytes(bytes.data(), bytes.size());
        bytes[size_t(header.textLength)] = '\0';
        header.hasText = true;
        header.text = std::string(bytes.c_str());
    }
    if (v >= kVersionTextColorRecord && v < kVersionTextBoxPart) {
        header.hasColor = true;
        header.color.read(stream);
    }
    if (v < kVersionTextBoxPart) {
        if (v >= kVersionTextLayerNumber) {
            header.hasLayerNumber = true;
            header.layerNumber = stream.readInt16();
        } else {
            header.layoutLayer = true;
        }
    }
    mTextSize = storedSize(size);
    *mFont = font;
    mUpright = upright;
    takeLegacyHeader(stream, header);
}
