#include "text/objectLabel.h"

#include <array>
#include <cmath>
#include <cstring>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/TextEncoding.h"

void objectLabel::readLegacy(baseIOStream& stream)
{
    std::array<char, kLegacyRecordSize> bytes{};
    stream.readBytes(bytes.data(), bytes.size());
    const size_t length = strnlen(bytes.data(), bytes.size());
    mText = toUtf8FromStored(std::string(bytes.data(), length));
}

std::string objectLabel::getNumberText(int32_t index) const
{
    const int64_t number = int64_t(index) + 1;
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return mPrefix + (number < 0 ? "-" : "") + digits;
}

baseIOStream& objectLabel::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionObjectUnpadded) {
        lobject::read(stream);
    }
    std::string prefix;
    if (version >= kVersionLabelPrefixString) {
        prefix = stream.readString();
    } else {
        const uint8_t letter = stream.readUInt8();
        if (letter != 0) {
            prefix = toUtf8FromStored(std::string(1, char(letter)));
        }
        stream.skip(2);
    }
    const uint8_t textKind = stream.readUInt8();
    const int16_t style = stream.readInt16();
    const double size = version >= kVersionLabelSizeDouble ? stream.readDouble() : double(stream.readFloat());
    if (!std::isfinite(size)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A schedule label's size is not a number.");
    }
    const int16_t flags = stream.readInt16();
    const int16_t offset = stream.readInt16();
    mPrefix = prefix;
    mTextKind = textKind;
    mStyle = style;
    mSize = size;
    mFlags = flags;
    mOffset = offset;
    return stream;
}

baseIOStream& objectLabel::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeString(mPrefix);
    stream.writeUInt8(mTextKind);
    stream.writeInt16(mStyle);
    stream.writeDouble(mSize);
    stream.writeInt16(mFlags);
    stream.writeInt16(mOffset);
    return stream;
}
