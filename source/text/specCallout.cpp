#include "text/specCallout.h"

#include <cmath>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

namespace {

// The marker shapes a callout with a value may have.
constexpr int kFirstValueShape = 20;
constexpr int kLastValueShape = 23;

double readFinite(baseIOStream& stream, const char* what)
{
    const double value = stream.readDouble();
    if (!std::isfinite(value)) {
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      std::string("A callout's ") + what + " is not a number.");
    }
    return value;
}

} // namespace

baseIOStream& specCallout::read(baseIOStream& stream)
{
    // A record without data was written before callouts stored their own:
    // the callout keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    if (stream.getVersion() < kVersionNewest) {
        pending::readRecord(stream, kClassName, getRecordType());
        return stream;
    }
    calloutBase::read(stream);
    const double x = readFinite(stream, "anchor");
    const double y = readFinite(stream, "anchor");
    const int shape = stream.readUInt8();
    const double value = readFinite(stream, "value");
    setAnchorPoint(Location2(x, y));
    setShape(int16_t(shape >= kFirstValueShape && shape <= kLastValueShape ? shape : kShape));
    mValue = value;
    return stream;
}

baseIOStream& specCallout::write(baseIOStream& stream)
{
    calloutBase::write(stream);
    stream.writeDouble(getAnchorPoint().x);
    stream.writeDouble(getAnchorPoint().y);
    stream.writeUInt8(uint8_t(getShape()));
    stream.writeDouble(mValue);
    return stream;
}
