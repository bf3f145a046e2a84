#include "model/ArrowRecord.h"

#include <algorithm>
#include <cmath>

#include "document/baseIOStream.h"
#include "foundation/Units.h"

ArrowRecord::ArrowRecord() : mSize(static_cast<int16_t>(5 * gStepsPerInch)) {}

ArrowRecord::ArrowRecord(const ArrowRecord& other)
    : mKind(other.mKind),
      mSize(other.mSize),
      mColor(other.mColor),
      mStyleValue(other.mStyleValue),
      mStart(other.mStart, false),
      mEnd(other.mEnd, false),
      mFlag(other.mFlag)
{
}

ArrowRecord::~ArrowRecord()
{
    mStart.forgetOwner();
    mEnd.forgetOwner();
}

void ArrowRecord::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    mKind = renumberLegacyArrowKind(stream.readInt16(), version);
    mSize = stream.readInt16();
    mColor.read(stream);
    if (version >= kVersionArrowStyleValue) {
        mStyleValue = version >= kVersionCadAttributesWide ? stream.readInt16() : int16_t(stream.readUInt8());
        if (version < kVersionCadLayoutLayer && mStyleValue == 0) {
            mStyleValue = kUnsetStyleValue;
        }
    }
    if (version >= kVersionArrowReferences) {
        mEnd.readIdentity(stream);
        mStart.readIdentity(stream);
        mFlag = (stream.readUInt8() & 0x01) != 0;
    }
}

void ArrowRecord::write(baseIOStream& stream) const
{
    stream.writeInt16(mKind);
    stream.writeInt16(mSize);
    mColor.write(stream);
    stream.writeInt16(mStyleValue);
    mEnd.writeIdentity(stream);
    mStart.writeIdentity(stream);
    stream.writeUInt8(mFlag ? 1 : 0);
}

void ArrowRecord::scaleBy(double factor)
{
    if (mSize == kUnscaledSize) {
        return;
    }
    const double scaled = std::round(double(mSize) * factor);
    mSize = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

void ArrowRecord::releaseIdentity()
{
    mStart.releaseIdentity();
    mEnd.releaseIdentity();
}

void ArrowRecord::setDocument(managedDocument& document)
{
    mStart.setDocument(document);
    mEnd.setDocument(document);
}

int16_t renumberLegacyArrowKind(int16_t kind, int32_t version)
{
    if (version >= kVersionArrowKindsRenumbered || kind < 2 || kind > 254) {
        return kind;
    }
    return static_cast<int16_t>(kind + 1 > 5 ? kind + 2 : kind + 1);
}
