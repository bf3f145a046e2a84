/*
 * Derives a callout's outline, tail and text positions from one vector: its start is the centre,
 * its direction the tail and its length the fitted radius. The marker radius feeds the tail
 * length, which feeds the tail segment and the text origins, so changing the radius rule moves
 * them all, and the dimension distance too. Edits rebuild the vector and hand angles on to hooks
 * that do nothing here, so that a derived class can turn its hats. Reading branches through the
 * older stream layouts while writing knows just the newest, so the two must change together.
 */
#include "text/calloutBase.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/Location3.h"
#include "foundation/VixUtil.h"
#include "foundation/transform.h"
#include "model/LayerID.h"
#include "shell/TovelView.h"
#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"
#include "text/fontObj.h"

namespace {

constexpr double kSixteenthInch = 0.0625;
constexpr double kTailReach = 1.5;

} // namespace

// Throws on NaN or infinity before the value reaches a field, because one such number would spread
// through all positions derived from it. The name in what goes into the error text.
double calloutBase::readFiniteNumber(baseIOStream& stream, const char* what, bool asFloat)
{
    const double value = asFloat ? double(stream.readFloat()) : stream.readDouble();
    if (!std::isfinite(value)) {
        throw baseIOStream::exception(baseIOStream::kBadData, std::string("A callout's ") + what + " is not a number.");
    }
    return value;
}

pvector calloutBase::readGeometry(baseIOStream& stream)
{
    // Each number goes into its own local because C++ does not fix the order in which function
    // arguments are evaluated; nested calls could swap the coordinates.
    const double x = readFiniteNumber(stream, "centre");
    const double y = readFiniteNumber(stream, "centre");
    const double dx = readFiniteNumber(stream, "direction");
    const double dy = readFiniteNumber(stream, "direction");
    const double r = readFiniteNumber(stream, "radius");
    return pvector(Location2(x, y), Vector2(dx, dy, r));
}

calloutBase::calloutBase(Document* document, basePlan* owner)
{
    (void)document;
    // The cast gives null for a null owner or one that is not a plan, and the member defaults then
    // stay.
    if (const auto* floor = dynamic_cast<const plan*>(owner)) {
        mMarkerSize = floor->getDefaultCalloutSize();
        mFixedSize = floor->getDefaultCalloutFlag() != 0;
    }
    // A plan whose default size is zero or negative also ends up with 256 sixteenths, a 16 inch
    // marker.
    if (mMarkerSize <= 0) {
        mMarkerSize = kDefaultMarkerSize;
    }
}

calloutBase::calloutBase(Document* document, basePlan* owner, const std::string& line1, const std::string& line2)
    : calloutBase(document, owner)
{
    // The radius starts at 0, so until it is fitted or set, a marker without a fixed size has no
    // extent.
    mGeometry = pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 0.0));
    mLine1 = line1;
    mLine2 = line2;
}

// The list is written by hand, so a new field must be added here or copies, clones included, lose
// its value. The two interface bases are not named and are therefore default-constructed in the
// copy.
calloutBase::calloutBase(const calloutBase& other)
    : CADObject(other), rootTextObject(other), mGeometry(other.mGeometry), mLine1(other.mLine1),
      mLine2(other.mLine2), mMarkerSize(other.mMarkerSize), mFixedSize(other.mFixedSize),
      mTailShown(other.mTailShown), mFlags(other.mFlags), mTailLength(other.mTailLength), mShape(other.mShape),
      mColorMode(other.mColorMode)
{
}

void calloutBase::setGeometry(const pvector& geometry)
{
    const Vector2& v = geometry.getVector();
    // Vector2 keeps a negative length as its magnitude, reversed.
    mGeometry = pvector(geometry.getStart(), Vector2(v.dx, v.dy, v.length));
}

// Centre and direction stay. A negative radius would not shrink the marker but turn the tail
// round, since the radius is the vector's length.
void calloutBase::setFittedRadius(double radius)
{
    const Vector2& v = mGeometry.getVector();
    mGeometry = pvector(mGeometry.getStart(), Vector2(v.dx, v.dy, radius));
}

double calloutBase::getMarkerRadius() const
{
    // The size is a diameter in sixteenths, hence the half: 256 * 0.0625 * 0.5 gives a radius of 8
    // inches. At 19200 or more the flag has no effect here.
    if (mFixedSize && mMarkerSize < kLargestFixedSize) {
        return double(mMarkerSize) * kSixteenthInch * 0.5;
    }
    return getFittedRadius();
}

// Measured from the centre, not from the outline. With a marker radius of 8, a stored length of 5
// gives 12 and a stored 20 stays 20.
double calloutBase::getTailLength() const
{
    return std::max(kTailReach * getMarkerRadius(), mTailLength);
}

void calloutBase::setCombinedText(const std::string& text, int32_t version)
{
    if (version >= kVersionCalloutPlainSlash) {
        mLine1 = text;
        mLine2.clear();
        return;
    }
    const size_t first = text.find('/');
    if (first == std::string::npos) {
        mLine1 = text;
        mLine2.clear();
        return;
    }
    mLine1 = text.substr(0, first);
    const size_t second = text.find('/', first + 1);
    mLine2 = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void calloutBase::setGeometryEnd(int16_t which, const Location2& point)
{
    pvector g = mGeometry;
    g.setEndPoint(which, point);
    setGeometry(g);
}

Vector2 calloutBase::getTailDirection(int16_t which) const
{
    return mGeometry.getDirection(which);
}

std::pair<double, int32_t> calloutBase::measureText(const std::string& text) const
{
    const FontMetrics& metrics = findTextMetrics(getTextFont());
    const double h = getTextSize();
    double width = 0.0;
    // The bytes are taken as unsigned so that those above 127 do not turn into negative character
    // codes. The count returned is likewise in bytes.
    for (const unsigned char c : text) {
        // hashWidth is added without the text size, so an override must return a width already in
        // plan units.
        width += c == '#' ? hashWidth() : metrics.charWidth(c) * h;
    }
    return {width, int32_t(text.size())};
}

// The reach is at least 1.5 radii, so with a positive radius the segment always points outwards:
// radius 8 and no stored length run from 8 to 12 along the direction.
pvector calloutBase::getTailSegment() const
{
    const Location2& c = getCentre();
    const Vector2 u = getTailDirection(STARTV);
    const double r = getMarkerRadius();
    const double reach = getTailLength();
    return pvector(Location2(c.x + u.dx * r, c.y + u.dy * r), Location2(c.x + u.dx * reach, c.y + u.dy * reach));
}

calloutBase::UprightTail calloutBase::getUprightTail() const
{
    const pvector tail = getTailSegment();
    const Location2 from = tail.getStart();
    const Location2 to = tail.getEndPoint(ENDV);
    const Vector2 u = getTailDirection(STARTV);
    UprightTail upright;
    upright.length = std::hypot(to.x - from.x, to.y - from.y);
    // Within 0.001 of vertical the sign of dy decides instead of dx, so rounding noise in dx
    // cannot flip an upright text. A tail pointing left from x = -8 to -12 starts at -12 with
    // direction (1, 0).
    upright.reversed = u.dx < -0.001 || (std::fabs(u.dx) < 0.001 && u.dy < 0.0);
    upright.start = upright.reversed ? to : from;
    upright.ux = upright.reversed ? -u.dx : u.dx;
    upright.uy = upright.reversed ? -u.dy : u.dy;
    return upright;
}

Location2 calloutBase::getLineOrigin(bool firstLine, double width, double height) const
{
    const UprightTail tail = getUprightTail();
    const double nx = -tail.uy;
    const double ny = tail.ux;
    const double length = getTailLength();
    double along = (length - width) / 2.0;
    double across = 0.0;
    if (firstLine) {
        const bool quartered = mShape == 20 || mShape == 23;
        if (quartered) {
            across = 1.5 * height;
        } else {
            along = tail.reversed ? -width / 2.0 : length - width / 2.0;
            across = 0.75 * height;
        }
    }
    return Location2(tail.start.x + tail.ux * along + nx * across, tail.start.y + tail.uy * along + ny * across);
}

void calloutBase::drawTail(drawingContext& context) const
{
    const pvector tail = getTailSegment();
    context.drawLine(tail.getStart(), tail.getEndPoint(ENDV));
}

void calloutBase::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if (dimenLine::getViewDimensionFlags(view) == 0) {
        return;
    }
    line.addDimensionPoint(view.getPickTolerance(), *this, kCentrePoint);
}

void calloutBase::getDimensionMarks(const dimenLine&, std::vector<dimenMark>& marks)
{
    marks.push_back(dimenLine::makeMark(this, kCentrePoint));
}

Location2 calloutBase::getDimensionPoint(int16_t) const
{
    return getCentre();
}

// The result keeps the side of the line as its sign. With radius 8, a centre at 10 gives 2, at -10
// gives -2, and at 5 gives 0.
double calloutBase::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    const double d = line.pointSide(getDimensionPoint(kind));
    const double r = getMarkerRadius();
    if (std::fabs(d) <= r) {
        return 0.0;
    }
    return d > 0.0 ? d - r : d + r;
}

void calloutBase::getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points)
{
    intersectThroughOther(other, toPlan, points);
}

void calloutBase::getIntersectionsWith(lobject& object, const ::transform&, std::vector<Location2>& points)
{
    // Other kinds of object add no points.
    if (const auto* line = dynamic_cast<const Line*>(&object)) {
        line->appendIntersections(*this, points);
    }
}

bool calloutBase::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList&,
                                  Location2& result) const
{
    // The comparison is strict and negated: a point exactly at the tolerance does not snap, nor
    // does a NaN distance. The result is written only on success.
    if (kind != kCentreSnap || !(point.distanceTo(getCentre()) < tolerance)) {
        return false;
    }
    result = getCentre();
    return true;
}

void calloutBase::adaptToDocument(Document& document)
{
    CADObject::adaptToDocument(document);
    constexpr double kLayoutTextSize = 0.125;
    constexpr double kPlanTextSize = 6.0;
    constexpr int32_t kLayoutMarkerSize = 8;
    constexpr int32_t kPlanMarkerSize = 384;
    // Only the text size is converted, so 6 becomes 15.24 in a metric plan; the marker size stays
    // in sixteenths of an inch.
    const double unit = document.isMetric() ? 2.54 : 1.0;
    setTextSize((document.isLayout() ? kLayoutTextSize : kPlanTextSize) * unit);
    mMarkerSize = document.isLayout() ? kLayoutMarkerSize : kPlanMarkerSize;
}

// Position, sizes and tail do not count, and neither does the derived class, since the cast
// accepts any calloutBase. Null compares as different.
bool calloutBase::isSameAs(const lobject* other) const
{
    const auto* theirs = dynamic_cast<const calloutBase*>(other);
    return theirs != nullptr && theirs->mLine1 == mLine1 && theirs->mLine2 == mLine2 && theirs->mShape == mShape;
}

void calloutBase::update()
{
    CADObject::update();
    // A fixed-size marker keeps the fitted radius it last had.
    if (!mFixedSize) {
        fitRadiusToText();
    }
}

void calloutBase::move(const Location3& offset)
{
    const Location2& c = getCentre();
    setCentre(Location2(c.x + offset.x, c.y + offset.y));
}

void calloutBase::moveBy(const Vector2& offset)
{
    const Location2& c = getCentre();
    // A Vector2 holds a unit direction and a separate length, so the displacement is their
    // product.
    setCentre(Location2(c.x + offset.dx * offset.length, c.y + offset.dy * offset.length));
}

void calloutBase::transform(const ::transform& matrix)
{
    mGeometry.transformBy(matrix);
    // Hat angles are kept outside the geometry and would stay behind if they were not turned here.
    turnDirections(matrix.getRotation());
}

void calloutBase::scale(const Location2& centre, double sx, double sy)
{
    // Text and marker can only scale evenly, so two factors become their geometric mean: 2 and 8
    // give 4. The signs are dropped, and sy = 0 means that sx applies both ways.
    scaleAndRotate(centre, sy == 0.0 ? sx : std::sqrt(std::fabs(sx * sy)), 0.0);
}

void calloutBase::mirror(const Location2& point, const Vector2& direction)
{
    Location2 c = getCentre();
    c.mirrorAcross(pvector(point, Vector2(direction.dx, direction.dy, 1.0)));
    Vector2 v = mGeometry.getVector();
    v.mirrorAbout(direction);
    mGeometry = pvector(c, v);
    mirrorDirections(direction);
}

void calloutBase::scaleAndRotate(const Location2& centre, double factor, double radians)
{
    // Must be read first, because the tail length depends on the radius scaled below. With radius
    // 8, no stored tail and factor 2, it goes from 12 to 24; read afterwards it would be 24
    // already and end as 48.
    const double tail = getTailLength();
    Location2 c = getCentre();
    c = Location2(centre.x + (c.x - centre.x) * factor, centre.y + (c.y - centre.y) * factor);
    Vector2 v = mGeometry.getVector();
    if (radians != 0.0) {
        const Vector2 offset(c.x - centre.x, c.y - centre.y);
        Vector2 turned = offset;
        turned.rotate(radians);
        c = Location2(centre.x + turned.dx * turned.length, centre.y + turned.dy * turned.length);
        v.rotate(radians);
    }
    mGeometry = pvector(c, Vector2(v.dx, v.dy, v.length * factor));
    scaleTextSize(factor);
    mTailLength = factor * tail;
    // Kept in whole sixteenths, so scaling up and back down need not return the same size.
    mMarkerSize = toInt(factor * double(mMarkerSize));
    turnDirections(radians);
}

void calloutBase::grow(double amount)
{
    const double r = getMarkerRadius();
    // A zero radius has no factor that could make it grow, and the division below would fail.
    if (r == 0.0) {
        return;
    }
    // Text and tail grow along with the marker: radius 8 grown by 2 scales them all by 1.25.
    scaleAndRotate(getCentre(), (r + amount) / r, 0.0);
}

void calloutBase::setEndPoint(int16_t handle, const Location2& point)
{
    if (handle != 0) {
        return;
    }
    const Vector2 reach(getCentre(), point);
    // A point inside the fitted radius changes nothing. One just outside sets the direction, yet
    // the 1.5 radius minimum may still win: with a marker radius of 8, a point 10 away stores 10
    // but the tail reaches 12.
    if (reach.length > getFittedRadius()) {
        mTailLength = reach.length;
        mGeometry = pvector(getCentre(), Vector2(reach.dx, reach.dy, getFittedRadius()));
    }
}

Location2 calloutBase::getEndPoint(int16_t which) const
{
    return mGeometry.getEndPoint(which);
}

void calloutBase::reverse()
{
    mGeometry = mGeometry.getReversed();
}

baseIOStream& calloutBase::readTextIdentity(baseIOStream& stream)
{
    return RelativeReferenceOwner::readIdentity(stream);
}

void calloutBase::takeLegacyHeader(baseIOStream&, const LegacyHeader& header)
{
    if (header.hasColor) {
        setByLayerColor(header.color);
    }
    if (header.hasLayerId) {
        assignLayerId(header.layerId);
    }
    if (header.hasText) {
        // The header's version goes along because it decides whether a slash divides the text.
        setCombinedText(header.text, header.version);
    }
    if (header.hasLayerNumber) {
        setLayerNumber(header.layerNumber);
    } else if (header.layoutLayer) {
        setLayerNumber(0);
    }
}

calloutBase::Saved calloutBase::save() const
{
    // The values match Saved's members by position, so a new member has to go in the same place in
    // both and into restore.
    return Saved{mGeometry,  mLine1,       mLine2, mMarkerSize, mFixedSize, mTailShown,
                 mFlags,     mTailLength,  mShape, getTextSize()};
}

void calloutBase::restore(const Saved& saved)
{
    mGeometry = saved.geometry;
    mLine1 = saved.line1;
    mLine2 = saved.line2;
    mMarkerSize = saved.markerSize;
    mFixedSize = saved.fixedSize;
    mTailShown = saved.tailShown;
    mFlags = saved.flags;
    mTailLength = saved.tailLength;
    mShape = saved.shape;
    setTextSize(saved.textSize);
}

baseIOStream& calloutBase::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Gathered in a local and set at the end, so an exception on the way leaves the old geometry.
    // Other fields are assigned as they are read; save and restore exist to put those back.
    pvector geometry = mGeometry;
    if (v < kVersionCalloutGeometryEarly) {
        if (v < kVersionGeometryUnpadded) {
            stream.skip(4);
        }
        const double x = readFiniteNumber(stream, "centre");
        const double y = readFiniteNumber(stream, "centre");
        // These files hold just the centre here, so the direction already in the object is kept.
        geometry = pvector(Location2(x, y), geometry.getVector());
    } else if (v < kVersionCalloutCadPart) {
        geometry = readGeometry(stream);
    }
    readTextPart(stream);
    if (v >= kVersionCalloutCadPart) {
        CADObject::read(stream);
    }
    if (v >= kVersionCalloutGeometry) {
        geometry = readGeometry(stream);
    }
    if (v >= kVersionCalloutLines) {
        // Both strings are read before either is assigned, so a failure on the second cannot leave
        // a mixed pair.
        std::string line1 = stream.readString();
        std::string line2 = stream.readString();
        mLine1 = std::move(line1);
        mLine2 = std::move(line2);
    }
    if (v >= kVersionCalloutMarkerSize) {
        const int32_t size = stream.readInt32();
        const bool fixed = stream.readUInt8() != 0;
        // A negative size is consumed but ignored, leaving the current one.
        if (size >= 0) {
            mMarkerSize = size;
        }
        mFixedSize = fixed;
    }
    mTailShown = v >= kVersionCalloutTailShown ? stream.readUInt8() != 0 : false;
    if (v >= kVersionCalloutGeometryEarly) {
        // Older layouts store the radius separately, replacing the vector's length, and the tail
        // as a 16-bit whole number.
        if (v < kVersionCalloutTailDouble) {
            const double radius = readFiniteNumber(stream, "radius");
            const Vector2& d = geometry.getVector();
            geometry = pvector(geometry.getStart(), Vector2(d.dx, d.dy, radius));
            mTailLength = double(stream.readInt16());
        } else {
            mTailLength = readFiniteNumber(stream, "tail length");
        }
        mShape = int16_t(stream.readUInt8());
    }
    if (v >= kVersionCalloutOldAttributes && v < kVersionCalloutCadPart) {
        LayerID id;
        id.read(stream);
        byLayerColor colour;
        colour.read(stream);
        const int16_t attribute = stream.readInt16();
        assignLayerId(id);
        setByLayerColor(colour);
        setLineWeight(attribute);
    }
    if (v >= kVersionCalloutFlags) {
        // Other bits are masked off here and in write, so a new flag needs both masks widened.
        mFlags = uint8_t(stream.readUInt8() & kTransparent);
    }
    setGeometry(geometry);
    // The colour mode is not stored, so reading resets it.
    mColorMode = 0;
    return stream;
}

// The order must mirror the newest branches of read exactly, as nothing in the stream marks the
// fields. The tail length is written as stored, without the 1.5 radius minimum.
baseIOStream& calloutBase::write(baseIOStream& stream)
{
    writeTextPart(stream);
    CADObject::write(stream);
    const Location2& c = getCentre();
    const Vector2& d = mGeometry.getVector();
    stream.writeDouble(c.x);
    stream.writeDouble(c.y);
    stream.writeDouble(d.dx);
    stream.writeDouble(d.dy);
    stream.writeDouble(d.length);
    stream.writeString(mLine1);
    stream.writeString(mLine2);
    stream.writeInt32(mMarkerSize);
    stream.writeUInt8(mFixedSize ? 1 : 0);
    stream.writeUInt8(mTailShown ? 1 : 0);
    stream.writeDouble(mTailLength);
    // The shape gets one byte, so only codes from 0 to 255 survive a round trip.
    stream.writeUInt8(uint8_t(mShape));
    stream.writeUInt8(mFlags & kTransparent);
    return stream;
}

calloutBase::BackgroundScope::BackgroundScope(drawingContext& context, bool transparent)
    : mContext(context), mWasTransparent(context.isTransparentBackground())
{
    if (transparent) {
        mContext.setTransparentBackground(true);
    }
}

calloutBase::BackgroundScope::~BackgroundScope()
{
    // Runs on exceptions as well, and also for an opaque callout, undoing any mode change made
    // meanwhile. The context must outlive the scope.
    mContext.setTransparentBackground(mWasTransparent);
}
