#include "text/specCallout.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Filling.h"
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

specCallout::specCallout(Document* document, basePlan* plan) : TypedObject(document, plan)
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

namespace {

// The picture of the plan the marker lies in, whose length format shows its
// value; null while the marker lies in none.
const picture* pictureOfMarker(const specCallout& marker)
{
    if (const picture* sheet = marker.getPicture()) {
        return sheet;
    }
    basePlan* home = marker.getBasePlanPtr();
    return home != nullptr ? home->getSheetPicture() : nullptr;
}

} // namespace

double specCallout::hashWidth() const
{
    const picture* sheet = pictureOfMarker(*this);
    if (sheet == nullptr) {
        return 0.0;
    }
    const std::string value = sheet->getLabelLengthFormat().format(mValue);
    return value.find('#') == std::string::npos ? measureText(value).first : 0.0;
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
            fitTailToText();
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

// The marker's layout: its centre, its radius, the text's height, the
// places where its text lines start along the upright tail, and the tail.
struct MarkerLayout {
    Location2 centre;
    double radius = 0.0;
    double height = 0.0;
    double crossHalf = 0.0;
    Location2 lineOrigin;
    double lineWidth = 0.0;
    Location2 line2Origin;
    double line2Width = 0.0;
    calloutBase::UprightTail tail;
    bool withTail = false;
};

// Character widths as a share of the height, for the extent of a text
// measured without a device.
constexpr double kAverageCharWidth = 0.6;

MarkerLayout layoutOf(const specCallout& marker, double lineWidth, double line2Width)
{
    MarkerLayout layout;
    layout.centre = marker.getCentre();
    layout.radius = std::max(0.0, marker.getMarkerRadius());
    layout.height = marker.getTextSize();
    const int16_t shape = marker.getShape();
    layout.withTail = shape == 20 || shape == 23;
    layout.crossHalf = shape == 22 ? layout.radius : 2.0 * layout.radius;
    layout.tail = marker.getUprightTail();
    layout.lineWidth = lineWidth;
    layout.lineOrigin = marker.getLineOrigin(true, lineWidth, layout.height);
    layout.line2Width = line2Width;
    layout.line2Origin = marker.getLineOrigin(false, line2Width, layout.height);
    return layout;
}

// The quarters of a quartered marker: two opposite quarters, starting along
// the plan's x axis; an opaque marker also the other two, starting along
// its y axis. Each quarter is the centre and the points of its arc (seven
// at 15 degrees for the circle, its two corners for the diamond).
void fillMarkerQuarters(drawingContext& context, const MarkerLayout& layout, int16_t shape, bool transparent,
                        const rgbColor& colour)
{
    const int points = shape == 20 ? 7 : 2;
    const double step = (shape == 20 ? 15.0 : 90.0) * 3.141592653589793 / 180.0;
    const int rounds = transparent ? 1 : 2;
    for (int round = 0; round < rounds; ++round) {
        double vx = round == 0 ? layout.radius : 0.0;
        double vy = round == 0 ? 0.0 : layout.radius;
        FillSettings settings;
        settings.colour = colour;
        settings.scale = 1.25;
        settings.angle = 0.0;
        settings.flags = round == 0 ? 0 : 1;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<Location2> quarter{layout.centre};
            for (int i = 0; i < points; ++i) {
                const double c = std::cos(step * i);
                const double sn = std::sin(step * i);
                quarter.emplace_back(layout.centre.x + vx * c - vy * sn, layout.centre.y + vx * sn + vy * c);
            }
            fillPolygonWithPattern(context, quarter.data(), static_cast<int>(quarter.size()), 1, settings);
            vx = -vx;
            vy = -vy;
        }
    }
}

} // namespace

std::string specCallout::substituteValue(const std::string& text) const
{
    const size_t hash = text.find('#');
    const picture* sheet = pictureOfMarker(*this);
    if (hash == std::string::npos || sheet == nullptr) {
        return text;
    }
    return text.substr(0, hash) + sheet->getLabelLengthFormat().format(getValue()) + text.substr(hash + 1);
}

void specCallout::fitTailToText()
{
    const double wider = std::max(measureLine(true).first, measureLine(false).first);
    setTailLength(std::max(kOldTailBeyondText + wider, getMarkerRadius()));
}

void specCallout::drawObject(drawingContext& context)
{
    const BackgroundScope background(context, isTransparent());
    const int16_t shape = getShape();
    const std::string line = substituteValue(getLine1());
    const std::string line2 = shape == 20 ? substituteValue(getLine2()) : std::string();
    const fontObj& font = getTextFont();
    const double height = getTextSize();
    const rgbColor colour = getDrawColor(context);
    double width = 0.0;
    double width2 = 0.0;
    if (height > 0.0 && (!line.empty() || !line2.empty())) {
        const fontClass measure(context, font, 0, colour, 0, 0.0, height);
        width = line.empty() ? 0.0 : measure.getTextWidth(line);
        width2 = line2.empty() ? 0.0 : measure.getTextWidth(line2);
    }
    const MarkerLayout layout = layoutOf(*this, width, width2);
    const Location2& c = layout.centre;
    const double r = layout.radius;
    if (layout.withTail && !context.isSingleColorMode()) {
        fillMarkerQuarters(context, layout, shape, isTransparent(), colour);
    }
    if (shape == 20 || shape == 21) {
        circleRecord circle;
        circle.centre = c;
        circle.radius = r;
        if (shape == 21 && !context.isSingleColorMode()) {
            circle.fillStyle = 1;
            circle.fillColor = colour;
        }
        context.drawCircle(circle);
    } else if (shape == 23) {
        const Location2 corners[4] = {{c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, {c.x, c.y - r}};
        for (int i = 0; i < 4; ++i) {
            context.drawLine(corners[i], corners[(i + 1) % 4]);
        }
    }
    if (layout.withTail) {
        const calloutBase::UprightTail& tail = layout.tail;
        context.drawLine(tail.start, Location2(tail.start.x + tail.ux * tail.length, tail.start.y + tail.uy * tail.length));
    }
    const double d = layout.crossHalf;
    context.drawLine(Location2(c.x - d, c.y), Location2(c.x + d, c.y));
    context.drawLine(Location2(c.x, c.y - d), Location2(c.x, c.y + d));
    // The text runs along the upright tail, also where the view turns the
    // plan, unless it keeps its own angle on the output.
    double direction = std::atan2(layout.tail.uy, layout.tail.ux) * 180.0 / 3.141592653589793;
    if (!isUpright()) {
        direction += context.getTransform().getTransform().getRotation() * 180.0 / 3.141592653589793;
    }
    const auto drawLineAt = [&](const std::string& text, const Location2& at) {
        if (text.empty()) {
            return;
        }
        const fontClass style(context, font, 0, colour, 0, direction, height);
        textRecord record;
        record.position = at;
        record.text = text;
        record.size = height;
        context.drawText(record);
    };
    if (width > 0.0) {
        drawLineAt(line, layout.lineOrigin);
    }
    if (width2 > 0.0) {
        drawLineAt(line2, layout.line2Origin);
    }
}

void specCallout::addToBounds(TovelView*, BoundingBox& box) const
{
    const std::string line = substituteValue(getLine1());
    const MarkerLayout layout = layoutOf(*this, double(line.size()) * kAverageCharWidth * getTextSize(), 0.0);
    const int16_t shape = getShape();
    const double e = shape == 21 || shape == 22 ? layout.radius : 2.0 * layout.radius;
    const double f = layout.withTail ? getTailLength() : 0.0;
    const double side = std::max(e, 1.6 * layout.height);
    const Location2& c = layout.centre;
    const Vector2 u = getTailDirection(STARTV);
    const double nx = -u.dy;
    const double ny = u.dx;
    for (const double along : {-1.1 * e, 1.1 * e + f}) {
        for (const double across : {-side, side}) {
            box.extendXY(Location2(c.x + u.dx * along + nx * across, c.y + u.dy * along + ny * across));
        }
    }
    if (layout.lineWidth > 2.22e-16) {
        const calloutBase::UprightTail& tail = layout.tail;
        box.extendXY(layout.lineOrigin);
        box.extendXY(Location2(layout.lineOrigin.x + tail.ux * layout.lineWidth,
                               layout.lineOrigin.y + tail.uy * layout.lineWidth));
    }
}

double specCallout::pickDistance(const Location2& point) const
{
    const Location2 c = getCentre();
    const double r = std::max(0.0, getMarkerRadius());
    const bool inSquare = std::fabs(point.x - c.x) < r && std::fabs(point.y - c.y) < r;
    double distance = inSquare ? 0.0 : point.distanceTo(c);
    const int16_t shape = getShape();
    const double h = getTextSize();
    const std::string line = substituteValue(getLine1());
    const std::string line2 = shape == 20 ? substituteValue(getLine2()) : std::string();
    const MarkerLayout layout = layoutOf(*this, double(line.size()) * kAverageCharWidth * h,
                                         double(line2.size()) * kAverageCharWidth * h);
    const calloutBase::UprightTail& tail = layout.tail;
    // On a text: within the parallelogram its line spans along the tail and
    // its height across it.
    const auto onText = [&](const Location2& origin, double width) {
        const double dx = point.x - origin.x;
        const double dy = point.y - origin.y;
        const double along = dx * tail.ux + dy * tail.uy;
        const double across = -dx * tail.uy + dy * tail.ux;
        return width > 0.0 && along >= 0.0 && along <= width && across >= 0.0 && across <= h;
    };
    if (onText(layout.lineOrigin, layout.lineWidth) || onText(layout.line2Origin, layout.line2Width)) {
        distance = 0.0;
    }
    if (layout.withTail) {
        // The nearest point of the tail, which counts as on it within a
        // text height.
        const double dx = point.x - tail.start.x;
        const double dy = point.y - tail.start.y;
        const double t = std::clamp(dx * tail.ux + dy * tail.uy, 0.0, tail.length);
        const double toTail = std::hypot(dx - tail.ux * t, dy - tail.uy * t);
        distance = std::min(distance, toTail < h ? 0.0 : toTail);
    }
    return distance;
}

void specCallout::findHit(FindInfo& info, FindInfoResult& result)
{
    result.mDistance = pickDistance(info.mPoint);
}
