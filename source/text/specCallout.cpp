#include "text/specCallout.h"

#include <cmath>
#include <type_traits>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"

namespace {

// The marker shapes a callout with a value may have.
constexpr int kFirstValueShape = 20;
constexpr int kLastValueShape = 23;

// A stored number that must be finite: a double or a float.
template <typename T>
T readFinite(baseIOStream& stream, const char* what)
{
    const T value = std::is_same_v<T, float> ? stream.readFloat() : stream.readDouble();
    if (!std::isfinite(value)) {
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      std::string("A callout's ") + what + " is not a number.");
    }
    return value;
}

// New callouts on plans and on layouts, in inches.
constexpr float kPlanMarkerRadius = 2.0f;
constexpr float kPlanTextHeight = 6.0f;
constexpr float kLayoutMarkerRadius = 2.0f / 12.0f;
constexpr float kLayoutTextHeight = 0.125f;

} // namespace

specCallout::specCallout(Document* document, std::nullptr_t)
{
    setShape(kShape);
    const bool layout = document != nullptr && document->isLayout();
    setMarkerRadius(layout ? kLayoutMarkerRadius : kPlanMarkerRadius);
    setTextHeight(layout ? kLayoutTextHeight : kPlanTextHeight);
}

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
    const double x = readFinite<double>(stream, "anchor");
    const double y = readFinite<double>(stream, "anchor");
    const int shape = stream.readUInt8();
    const double value = readFinite<double>(stream, "value");
    // Records of earlier saves end after the value.
    const bool sized = !stream.hasRecordLength() || stream.bytesLeftInRecord() > 0;
    std::string text = getLine1();
    float radius = getMarkerRadius();
    float height = getTextHeight();
    if (sized) {
        text = stream.readString();
        radius = readFinite<float>(stream, "marker radius");
        height = readFinite<float>(stream, "character height");
    }
    setAnchorPoint(Location2(x, y));
    setShape(int16_t(shape >= kFirstValueShape && shape <= kLastValueShape ? shape : kShape));
    mValue = value;
    setLine1(text);
    setMarkerRadius(radius);
    setTextHeight(height);
    return stream;
}

baseIOStream& specCallout::write(baseIOStream& stream)
{
    calloutBase::write(stream);
    stream.writeDouble(getAnchorPoint().x);
    stream.writeDouble(getAnchorPoint().y);
    stream.writeUInt8(uint8_t(getShape()));
    stream.writeDouble(mValue);
    stream.writeString(getLine1());
    stream.writeFloat(getMarkerRadius());
    stream.writeFloat(getTextHeight());
    return stream;
}
