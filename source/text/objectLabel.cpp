#include "text/objectLabel.h"

#include <array>
#include <cmath>
#include <cstring>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/TextEncoding.h"
#include "shell/TovelView.h"
#include "text/callout.h"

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

int16_t objectLabel::addMarkerBounds(int32_t index, const Location2& position, TovelView* view,
                                     BoundingBox& box) const
{
    plan* floor = view != nullptr ? view->getPlanPtr() : nullptr;
    if (mStyle > kLastMarkerStyle || floor == nullptr) {
        return mStyle;
    }
    // A marker of the plan's callout defaults around the number, measured
    // and let go.
    callout marker(position, index >= 0 ? getNumberText(index) : std::string(), std::string(), mSize,
                   floor->getDefaultCalloutSize(), floor->getDefaultCalloutFlag() != 0, floor->getDocument(), floor);
    marker.setShape(mStyle);
    marker.setUpright((mFlags & kTextOrientation) != 0);
    marker.growBounds(view, box);
    return mStyle;
}
