#include "text/specCallout.h"

#include <cmath>
#include <type_traits>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/LengthFormatting.h"
#include "model/FindInfo.h"
#include "text/fontClass.h"
#include "text/fontObj.h"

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
    // The sizes are inches; a metric document's model lengths are
    // centimetres.
    const float unit = document != nullptr && document->isMetric() ? 2.54f : 1.0f;
    setMarkerRadius((layout ? kLayoutMarkerRadius : kPlanMarkerRadius) * unit);
    setTextHeight((layout ? kLayoutTextHeight : kPlanTextHeight) * unit);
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

namespace {

// The marker's layout: its centre, its radius, the text's height and the
// place where its first line starts, beside the marker along the tail
// (the tail runs along the plan's x axis and reaches 1.5 radii).
struct MarkerLayout {
    Location2 centre;
    double radius = 0.0;
    double height = 0.0;
    double crossHalf = 0.0;
    Location2 lineOrigin;
    double lineWidth = 0.0;
    Location2 tailStart;
    Location2 tailEnd;
    bool withTail = false;
};

// Character widths as a share of the height, for the extent of a text
// measured without a device.
constexpr double kAverageCharWidth = 0.6;

MarkerLayout layoutOf(const specCallout& marker, double lineWidth)
{
    MarkerLayout layout;
    layout.centre = marker.getAnchorPoint();
    layout.radius = std::max(0.0, double(marker.getMarkerRadius()));
    layout.height = std::max(0.0, double(marker.getTextHeight()));
    const int16_t shape = marker.getShape();
    layout.withTail = shape == 20 || shape == 23;
    layout.crossHalf = shape == 22 ? layout.radius : 2.0 * layout.radius;
    const double tail = 1.5 * layout.radius;
    layout.tailStart = Location2(layout.centre.x + layout.radius, layout.centre.y);
    layout.tailEnd = Location2(layout.centre.x + tail, layout.centre.y);
    layout.lineWidth = lineWidth;
    if (layout.withTail) {
        layout.lineOrigin =
            Location2(layout.tailStart.x + (tail - lineWidth) / 2.0, layout.tailStart.y + 1.5 * layout.height);
    } else {
        layout.lineOrigin = Location2(layout.tailStart.x + tail - lineWidth / 2.0, layout.tailStart.y + 0.75 * layout.height);
    }
    return layout;
}

} // namespace

std::string specCallout::substituteValue(const std::string& text) const
{
    const size_t hash = text.find('#');
    if (hash == std::string::npos || getBasePlanPtr() == nullptr) {
        return text;
    }
    return text.substr(0, hash) + formatDisplayLength(getValue()) + text.substr(hash + 1);
}

void specCallout::drawObject(drawingContext& context)
{
    const std::string line = substituteValue(getLine1());
    static const fontObj font;
    const double height = std::max(0.0, double(getTextHeight()));
    double width = 0.0;
    if (!line.empty() && height > 0.0) {
        const fontClass measure(context, font, 0, getDrawColor(context), 0, 0.0, height);
        width = measure.getTextWidth(line);
    }
    const MarkerLayout layout = layoutOf(*this, width);
    const Location2& c = layout.centre;
    const double r = layout.radius;
    const int16_t shape = getShape();
    if (shape == 20 || shape == 21) {
        circleRecord circle;
        circle.centre = c;
        circle.radius = r;
        if (shape == 21 && !context.isSingleColorMode()) {
            circle.fillStyle = 1;
            circle.fillColor = getDrawColor(context);
        }
        context.drawCircle(circle);
    } else if (shape == 23) {
        const Location2 corners[4] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}};
        for (int i = 0; i < 4; ++i) {
            context.drawLine(corners[i], corners[(i + 1) % 4]);
        }
    }
    if (layout.withTail) {
        context.drawLine(layout.tailStart, layout.tailEnd);
    }
    const double d = layout.crossHalf;
    context.drawLine(Location2(c.x - d, c.y), Location2(c.x + d, c.y));
    context.drawLine(Location2(c.x, c.y - d), Location2(c.x, c.y + d));
    if (width > 0.0) {
        const fontClass style(context, font, 0, getDrawColor(context), 0, 0.0, height);
        textRecord record;
        record.position = layout.lineOrigin;
        record.text = line;
        record.size = height;
        context.drawText(record);
    }
}

void specCallout::addToBounds(TovelView*, BoundingBox& box) const
{
    const std::string line = substituteValue(getLine1());
    const MarkerLayout layout = layoutOf(*this, double(line.size()) * kAverageCharWidth * getTextHeight());
    const int16_t shape = getShape();
    const double e = shape == 21 || shape == 22 ? layout.radius : 2.0 * layout.radius;
    const double f = layout.withTail ? 1.5 * layout.radius : 0.0;
    const double side = std::max(e, 1.6 * layout.height);
    const Location2& c = layout.centre;
    box.extendXY(Location2(c.x - 1.1 * e, c.y - side));
    box.extendXY(Location2(c.x + 1.1 * e + f, c.y + side));
    if (layout.lineWidth > 2.22e-16) {
        box.extendXY(layout.lineOrigin);
        box.extendXY(Location2(layout.lineOrigin.x + layout.lineWidth, layout.lineOrigin.y));
    }
}

double specCallout::pickDistance(const Location2& point) const
{
    const Location2 c = getAnchorPoint();
    const double r = std::max(0.0, double(getMarkerRadius()));
    if (std::fabs(point.x - c.x) < r && std::fabs(point.y - c.y) < r) {
        return 0.0;
    }
    const std::string line = substituteValue(getLine1());
    const MarkerLayout layout = layoutOf(*this, double(line.size()) * kAverageCharWidth * getTextHeight());
    if (layout.lineWidth > 0.0 && point.x >= layout.lineOrigin.x && point.x <= layout.lineOrigin.x + layout.lineWidth &&
        point.y >= layout.lineOrigin.y && point.y <= layout.lineOrigin.y + layout.height) {
        return 0.0;
    }
    return point.distanceTo(c);
}

void specCallout::findHit(FindInfo& info, FindInfoResult& result)
{
    result.mDistance = pickDistance(info.mPoint);
}
