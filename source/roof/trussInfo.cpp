#include "roof/trussInfo.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace {

constexpr const char* kTrussInfoSource = "rooflow";
// A truss information record destroyed while a member still holds it.
constexpr long long kTrussInfoStillOwned = 314008113;

// Whether the record about to be read is one that earlier builds of this
// program wrote without data: an empty record in a file.
bool isEarlierBuildTrussInfo(const baseIOStream& stream)
{
    return stream.hasRecordLength() && stream.bytesLeftInRecord() == 0;
}

} // namespace

trussInfo::trussInfo() : mLength(48.0 * gRoundUnitsPerInch) {}

trussInfo::~trussInfo()
{
    if (getOwnerObject() != nullptr) {
        reportInternalError(kTrussInfoSource, __LINE__, kTrussInfoStillOwned);
    }
}

void trussInfo::copyFrom(const utility& record)
{
    if (const auto* other = dynamic_cast<const trussInfo*>(&record)) {
        *this = *other;
    }
}

int16_t trussInfo::getValue(int index) const
{
    return index >= 0 && index < int(mValues.size()) ? mValues[size_t(index)] : int16_t(0);
}

void trussInfo::setValue(int index, int16_t value)
{
    if (index >= 0 && index < int(mValues.size())) {
        mValues[size_t(index)] = value;
    }
}

int16_t trussInfo::getPairValue(int index) const
{
    return index >= 0 && index < int(mPair.size()) ? mPair[size_t(index)] : int16_t(0);
}

void trussInfo::setPairValue(int index, int16_t value)
{
    if (index >= 0 && index < int(mPair.size())) {
        mPair[size_t(index)] = value;
    }
}

baseIOStream& trussInfo::read(baseIOStream& stream)
{
    if (isEarlierBuildTrussInfo(stream)) {
        return stream;
    }
    const int32_t version = stream.getVersion();
    utility::read(stream);
    // Everything is read before anything is kept: a record cut off leaves
    // the fields as they were.
    std::array<int16_t, 3> values{};
    for (int16_t& value : values) {
        value = stream.readInt16();
    }
    std::array<int16_t, 2> pair{};
    for (int16_t& value : pair) {
        value = stream.readInt16();
    }
    const int32_t flags = stream.readInt32();
    int16_t across = 0;
    int16_t along = 0;
    Text text{};
    if (version >= kVersionTrussInfoLabel) {
        across = stream.readInt16();
        along = stream.readInt16();
        stream.readBytes(text.data(), text.size());
    }
    double length = mLength;
    if (version >= kVersionTrussInfoLength) {
        length = stream.readDouble();
    }
    mValues = values;
    mPair = pair;
    mFlags = flags;
    mLabelAcross = across;
    mLabelAlong = along;
    mText = text;
    mLength = length;
    return stream;
}

baseIOStream& trussInfo::write(baseIOStream& stream)
{
    utility::write(stream);
    for (const int16_t value : mValues) {
        stream.writeInt16(value);
    }
    for (const int16_t value : mPair) {
        stream.writeInt16(value);
    }
    stream.writeInt32(mFlags);
    stream.writeInt16(mLabelAcross);
    stream.writeInt16(mLabelAlong);
    // One run of 48 bytes; streams that move bytes one at a time take it
    // byte by byte, with the same bytes.
    stream.writeBytes(mText.data(), mText.size());
    stream.writeDouble(mLength);
    return stream;
}
