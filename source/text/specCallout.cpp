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

// New callouts on plans and on layouts, in inches.
constexpr double kPlanMarkerRadius = 2.0;
constexpr double kPlanTextHeight = 6.0;
constexpr double kLayoutMarkerRadius = 2.0 / 12.0;
constexpr double kLayoutTextHeight = 0.125;
// Old markers with a tail reach 4 inches beyond their text.
constexpr double kOldTailBeyondText = 4.0;
// Old values were sixteenths of an inch.
constexpr double kSixteenths = 16.0;
// A text size is at least this; the object part that earlier builds wrote
// first begins with an identity and a picture index, which read as a
// double are not a number or far below it.
constexpr double kSmallestTextSizeHead = 1e-200;

double unitOf(const Document* document)
{
    // The sizes are inches; a metric document's model lengths are
    // centimetres.
    return document != nullptr && document->isMetric() ? 2.54 : 1.0;
}

double newRadius(const Document* document)
{
    const bool layout = document != nullptr && document->isLayout();
    return (layout ? kLayoutMarkerRadius : kPlanMarkerRadius) * unitOf(document);
}

} // namespace

specCallout::specCallout(Document* document, basePlan* plan) : PendingObject(document, plan)
{
    setShape(kShape);
    const bool layout = document != nullptr && document->isLayout();
    setFittedRadius(newRadius(document));
    setTextSize((layout ? kLayoutTextHeight : kPlanTextHeight) * unitOf(document));
}

void specCallout::copyMarkerFrom(const specCallout& other)
{
    const int16_t shape = getShape();
    static_cast<rootTextObject&>(*this) = other;
    setGeometry(other.getGeometry());
    setLine1(other.getLine1());
    setLine2(other.getLine2());
    setMarkerSize(other.getMarkerSize());
    setFixedSize(other.isFixedSize());
    setTailShown(other.isTailShown());
    setTransparent(other.isTransparent());
    setTailLength(other.getStoredTailLength());
    setShape(shape);
    mValue = other.mValue;
    mMarkerFlag = other.mMarkerFlag;
}

void specCallout::adaptToDocument(Document& document)
{
    calloutBase::adaptToDocument(document);
    setFittedRadius(newRadius(&document));
}

double specCallout::hashWidth() const
{
    return measureText(formatDisplayLength(mValue)).first;
}

void specCallout::readEarlierBuild(baseIOStream& stream)
{
    CADObject::read(stream);
    const double x = readFiniteNumber(stream, "anchor");
    const double y = readFiniteNumber(stream, "anchor");
    const int shape = stream.readUInt8();
    const double value = readFiniteNumber(stream, "value");
    // The first of these records end after the value.
    const bool sized = !stream.hasRecordLength() || stream.bytesLeftInRecord() > 0;
    std::string text = getLine1();
    double radius = getFittedRadius();
    double height = getTextSize();
    if (sized) {
        text = stream.readString();
        radius = readFiniteNumber(stream, "marker radius", true);
        height = readFiniteNumber(stream, "character height", true);
    }
    setCentre(Location2(x, y));
    setShape(int16_t(shape >= kFirstValueShape && shape <= kLastValueShape ? shape : kShape));
    mValue = value;
    setLine1(text);
    setFittedRadius(radius);
    setTextSize(height);
}

baseIOStream& specCallout::read(baseIOStream& stream)
{
    // A record without data was written before callouts stored their own:
    // the callout keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t v = stream.getVersion();
    const Saved saved = save();
    const double value = mValue;
    const uint8_t flag = mMarkerFlag;
    try {
        if (v >= kVersionNewest) {
            const uint64_t start = stream.tell();
            const double head = stream.readDouble();
            stream.seek(start);
            if (!(std::isfinite(head) && head >= kSmallestTextSizeHead)) {
                readEarlierBuild(stream);
                return stream;
            }
        }
        calloutBase::read(stream);
        if (v < kVersionCalloutLines) {
            const int16_t old = stream.readInt16();
            if (v <= kVersionMarkerValueWide - 1) {
                mValue = double(old) / kSixteenths;
            }
            const size_t n = v < kVersionMarkerLongText ? 32 : 80;
            std::string bytes(n, '\0');
            stream.readBytes(bytes.data(), n);
            bytes[n - 1] = '\0';
            setCombinedText(std::string(bytes.c_str()), v);
        }
        if (v >= kVersionMarkerValueDouble) {
            mValue = readFiniteNumber(stream, "value");
        } else if (v >= kVersionMarkerValueWide) {
            mValue = double(stream.readInt32()) / kSixteenths;
        }
        int16_t shape = getShape();
        if (shape == 1 || shape == 14) {
            shape = shape == 1 ? 0 : 13;
            setTailShown(true);
        }
        if (shape < kFirstValueShape || shape > kLastValueShape) {
            shape = kShape;
            if (stream.getDocument() != nullptr) {
                setFittedRadius(newRadius(stream.getDocument()));
            }
        }
        setShape(shape);
        // The value markers with a tail of their own (20, 23) keep it.
        const bool refitTail = shape != 20 && shape != 23;
        if (v < kVersionMarkerValueDouble && refitTail) {
            const double wider = std::max(measureLine(true).first, measureLine(false).first);
            setTailLength(std::max(kOldTailBeyondText + wider, getMarkerRadius()));
        }
        if (v < kVersionMarkerTailKept && refitTail) {
            setTailLength(2.0 * getMarkerRadius() + measureLine(true).first / 2.0);
        }
        mMarkerFlag = v >= kVersionMarkerFlag ? stream.readUInt8() : uint8_t(0);
    } catch (...) {
        restore(saved);
        mValue = value;
        mMarkerFlag = flag;
        throw;
    }
    return stream;
}

baseIOStream& specCallout::write(baseIOStream& stream)
{
    calloutBase::write(stream);
    stream.writeDouble(mValue);
    stream.writeUInt8(mMarkerFlag);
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
    layout.centre = marker.getCentre();
    layout.radius = std::max(0.0, marker.getMarkerRadius());
    layout.height = marker.getTextSize();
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
    const fontObj& font = getTextFont();
    const double height = getTextSize();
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
    const MarkerLayout layout = layoutOf(*this, double(line.size()) * kAverageCharWidth * getTextSize());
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
    const Location2 c = getCentre();
    const double r = std::max(0.0, getMarkerRadius());
    if (std::fabs(point.x - c.x) < r && std::fabs(point.y - c.y) < r) {
        return 0.0;
    }
    const std::string line = substituteValue(getLine1());
    const MarkerLayout layout = layoutOf(*this, double(line.size()) * kAverageCharWidth * getTextSize());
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
