/*
 * Draws, measures and stores a round or many-sided marker with one or two lines of text, an
 * optional tail and pointed hats around it. Nearly all its geometry is scaled from the marker
 * radius and the centre, which the base keeps; the hats' directions are kept here in radians.
 * Reading also converts older layouts: coded angles, a combined text, a leader record and two
 * retired shapes. A failed read puts the former state back before the error goes on.
 */
#include "text/callout.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/Angles.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "model/FindInfo.h"
#include "text/arrowObj.h"
#include "text/fontClass.h"

namespace {

constexpr double kNewRadius = 2.0;
constexpr double kLayoutDivisor = 12.0;
// Codes of the six angles of old files that stand for no direction.
constexpr int kOldAngleCodes = 6;
constexpr int kLargestHalfCode = 22;
constexpr double kBoundsFactor = 1.55;
constexpr double kTriangleBounds = 1.7;
constexpr double kCalloutPi = Vector2::kPi;
constexpr double kHatDegreesPerRadian = 180.0 / kCalloutPi;

// A negative distance steps backwards. The components of u are used as they are, so the distance
// is true only for a unit direction.
Location2 hatPoint(const Location2& from, const Vector2& u, double distance)
{
    return Location2(from.x + u.dx * distance, from.y + u.dy * distance);
}

} // namespace

callout::callout(Document* document, basePlan* plan) : TypedObject(document, plan)
{
    const bool layout = document != nullptr && document->isLayout();
    // On a layout the radius is 2 / 12, about 0.167, in place of 2.
    setFittedRadius(layout ? kNewRadius / kLayoutDivisor : kNewRadius);
}

callout::callout(const Location2& position, const std::string& line1, const std::string& line2, double textSize,
                 int32_t markerSize, bool fixedSize, Document* document, basePlan* plan)
    : TypedObject(document, plan, line1, line2)
{
    setCentre(position);
    setTextSize(textSize);
    setTailLength(0.0);
    setShape(0);
    // The fit reads the text size, so that must be set first.
    fitRadiusToText();
    setMarkerSize(markerSize);
    setFixedSize(fixedSize);
}

// Degrees are used just at this interface; the list itself holds radians, and setArrowAngles
// converts back with the same factor.
std::vector<double> callout::getArrowAngles() const
{
    std::vector<double> degrees;
    degrees.reserve(mDirections.size());
    for (const double t : mDirections) {
        degrees.push_back(t * kHatDegreesPerRadian);
    }
    return degrees;
}

void callout::setArrowAngles(const std::vector<double>& degrees)
{
    mDirections.clear();
    for (const double d : degrees) {
        mDirections.push_back(d / kHatDegreesPerRadian);
    }
}

// The radius is the diagonal from the centre to a corner of the text block: half the wider line
// across and 1.4 text heights up, or 0.7 when the second line measures empty. With size 0.1,
// widths 0.4 and 0.3 and both lines filled, it is hypot(0.2, 0.14), about 0.244.
void callout::fitRadiusToText()
{
    const double w1 = measureLine(true).first;
    const std::pair<double, int32_t> second = measureLine(false);
    const double k = second.second >= 1 ? 1.4 : 0.7;
    const double half = std::max(w1, second.first) / 2.0;
    setFittedRadius(std::hypot(half, k * getTextSize()));
}

// The default of 36 also marks the shapes drawn as a true circle: drawObject tests for it, and
// uses the 36-sided polygon just to fill the background.
int callout::polygonSides(int16_t shape)
{
    switch (shape) {
    case 11:
        return 4;
    case 12:
        return 3;
    case 13:
    case 14:
        return 6;
    case 15:
        return 8;
    case 17:
        return 5;
    default:
        return 36;
    }
}

// The triangle's corners lie at twice the radius, beyond the common 1.55, so shape 12 gets 1.55 *
// 1.7 = 2.635.
double callout::boundsFactor(int16_t shape)
{
    return shape == 12 ? kBoundsFactor * kTriangleBounds : kBoundsFactor;
}

double callout::leaderFactor(int16_t shape)
{
    switch (shape) {
    case 11:
    case 17:
        return 1.4;
    case 12:
        return 1.6;
    case 13:
    case 15:
        return 1.3;
    default:
        return 1.1;
    }
}

// The radius is that of the inscribed circle, so the sides touch it and the corners lie outside.
// For four sides half is 45 degrees and reach about 1.414 r; with the tail at 0 degrees the
// corners stand at -45, 45, 135 and 225, and the tail leaves through the middle of a side.
std::vector<Location2> callout::markerPolygon(int sides) const
{
    const Location2& c = getCentre();
    const double r = getMarkerRadius();
    // The corners lie half a side's angle either side of the tail ray, at
    // the apothem over the cosine of that angle.
    const double half = kCalloutPi / double(sides);
    const double reach = r / std::cos(half);
    const double start = getTailDirection(STARTV).getAngle() - half;
    std::vector<Location2> corners;
    corners.reserve(size_t(sides));
    for (int i = 0; i < sides; ++i) {
        const double t = start + 2.0 * half * double(i);
        corners.emplace_back(c.x + reach * std::cos(t), c.y + reach * std::sin(t));
    }
    return corners;
}

Location2 callout::getLeaderAttachPoint(const Location2& target) const
{
    const Vector2 u(getCentre(), target);
    return hatPoint(getCentre(), u, getMarkerRadius() * leaderFactor(getShape()));
}

// The leader starts on the ray from the centre to its next point, the tip when straight and the
// knee when bent, so its first leg points at the centre.
bool callout::getLeaderAttachPoint(const arrowObj& record, int leader, Location2& point) const
{
    point = getLeaderAttachPoint(record.isStraight(leader) ? record.tipAt(leader) : record.kneeAt(leader));
    return true;
}

// The order matters: the background fill comes first so that it does not cover the text, outline,
// tail and hats drawn after it.
void callout::drawObject(drawingContext& context)
{
    const Location2& c = getCentre();
    const double r = getMarkerRadius();
    const double h = getTextSize();
    const int16_t shape = getShape();
    const bool twoLines = !getLine2().empty();
    const rgbColor colour = getColorMode() == kBackgroundText ? context.getBackgroundColor() : getDrawColor(context);

    // The text runs level on the output: unless it keeps its own angle,
    // its baseline turns against the view.
    const double viewAngle = context.getTransform().getTransform().getRotation();
    const double baselineAngle = isUpright() ? 0.0 : -viewAngle;
    Vector2 b(1.0, 0.0, 1.0);
    b.rotate(baselineAngle);
    const Vector2 up(-b.dy, b.dx, 1.0);
    // Maps text coordinates, x along the baseline and y above it, to a point relative to the
    // centre.
    const auto offset = [&](double x, double y) {
        return Location2(c.x + b.dx * x + up.dx * y, c.y + b.dy * x + up.dy * y);
    };

    const BackgroundScope background(context, isTransparent());
    if (!isTransparent()) {
        const int sides = polygonSides(shape);
        context.fillPolygon(markerPolygon(sides), 1, 0.0, 0.0, context.getBackgroundColor(), 0.0, 0.0, 0);
    }
    {
        // The font angle is that on the output: with the view turned by 30 degrees a levelled text
        // has a baseline of -30 and an angle of 0, an upright one 0 and 30. The block ends the
        // font's life before the outline is drawn.
        const fontClass style(context, getTextFont(), 0, colour, 0, (baselineAngle + viewAngle) * kHatDegreesPerRadian, h);
        const auto drawLine = [&](const std::string& text, double y) {
            if (text.empty()) {
                return;
            }
            textRecord record;
            record.text = text;
            record.size = h;
            record.position = offset(-measureText(text).first / 2.0, y);
            context.drawText(record);
        };
        // Two lines sit at 1.5 and 0 text heights, above and on the dividing line through the
        // centre; a single line takes the middle, 0.75.
        if (twoLines) {
            drawLine(getLine1(), 1.5 * h);
            drawLine(getLine2(), 0.0);
        } else {
            drawLine(getLine1(), 0.75 * h);
        }
    }

    if (shape == 0 || polygonSides(shape) == 36) {
        circleRecord circle;
        circle.centre = c;
        circle.radius = r;
        context.drawCircle(circle);
        if (twoLines) {
            context.drawLine(offset(-r, 0.0), offset(r, 0.0));
        }
    } else {
        const std::vector<Location2> corners = markerPolygon(polygonSides(shape));
        std::vector<double> crossings;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Location2& p = corners[i];
            const Location2& q = corners[(i + 1) % corners.size()];
            context.drawLine(p, q);
            // Where the baseline through the centre crosses this side.
            const double ex = q.x - p.x;
            const double ey = q.y - p.y;
            // Solves centre + s * b = p + along * (q - p): s is the distance along the baseline
            // and along the fraction of the side. For a side from (1,-1) to (1,1), centre (0,0)
            // and b = (1,0), denom is 2, s is 1 and along is 0.5. A side parallel to the baseline
            // has denom near 0 and is skipped.
            const double denom = b.dx * ey - b.dy * ex;
            if (std::fabs(denom) < 1e-12) {
                continue;
            }
            const double s = ((p.x - c.x) * ey - (p.y - c.y) * ex) / denom;
            const double along = ((p.x - c.x) * b.dy - (p.y - c.y) * b.dx) / denom;
            // The small margin keeps a crossing that falls on a corner. It may then be found on
            // both sides, which does no harm because just the smallest and largest distances are
            // used.
            if (along >= -1e-9 && along <= 1.0 + 1e-9) {
                crossings.push_back(s);
            }
        }
        if (twoLines && crossings.size() >= 2) {
            const auto [lo, hi] = std::minmax_element(crossings.begin(), crossings.end());
            context.drawLine(offset(*lo, 0.0), offset(*hi, 0.0));
        }
    }

    if (isTailShown()) {
        drawTail(context);
    }

    const bool single = mDirections.size() == 1;
    // Every hat's tip lies 1.5 r out. A lone hat is 1.5 r deep, so its base runs through the
    // centre and the marker sits inside it; several hats are 0.75 r deep, with their bases 0.75 r
    // out.
    const double a = single ? 1.5 * r : 0.75 * r;
    for (const double t : mDirections) {
        const Vector2 u(std::cos(t), std::sin(t), 1.0);
        const Vector2 n(std::sin(t), -std::cos(t), 1.0);
        const Location2 tip = hatPoint(c, u, 1.5 * r);
        const Location2 base = hatPoint(tip, u, -a);
        context.drawLine(hatPoint(base, n, -a), tip);
        context.drawLine(tip, hatPoint(base, n, a));
        // The base of a lone hat is drawn from r to 1.5 r on either side, leaving out the part
        // within the marker's radius.
        if (single) {
            context.drawLine(hatPoint(base, n, -r), hatPoint(base, n, -a));
            context.drawLine(hatPoint(base, n, r), hatPoint(base, n, a));
        }
    }
}

// The box is a square about the centre, so it holds whichever way the hats point: their tips at
// 1.5 r stay within the factor of 1.55. Text wider than that widens the square, and the tail adds
// its two ends.
void callout::addToBounds(TovelView*, BoundingBox& box) const
{
    const Location2& c = getCentre();
    double e = getMarkerRadius() * boundsFactor(getShape());
    e = std::max({e, measureLine(true).first / 2.0, measureLine(false).first / 2.0});
    box.extendPoint(Location3(c.x - e, c.y - e, 0.0));
    box.extendPoint(Location3(c.x + e, c.y + e, 0.0));
    if (isTailShown()) {
        const pvector tail = getTailSegment();
        for (const int16_t end : {STARTV, ENDV}) {
            const Location2 p = tail.getEndPoint(end);
            box.extendPoint(Location3(p.x, p.y, 0.0));
        }
    }
}

// Zero anywhere inside the radius, else the distance to the circle: 2 for a point 3 away with
// radius 1. Corners, tail and hats do not count.
double callout::pickDistance(const Location2& point) const
{
    return std::max(0.0, point.distanceTo(getCentre()) - getMarkerRadius());
}

void callout::findHit(FindInfo& info, FindInfoResult& result)
{
    result.mDistance = pickDistance(info.mPoint);
}

// Turning a vector and taking its angle again keeps the stored value in getAngle's range, where
// adding the radians would let it grow with each turn.
void callout::turnDirections(double radians)
{
    for (double& t : mDirections) {
        Vector2 u(std::cos(t), std::sin(t), 1.0);
        u.rotate(radians);
        t = u.getAngle();
    }
}

void callout::mirrorDirections(const Vector2& axis)
{
    for (double& t : mDirections) {
        Vector2 u(std::cos(t), std::sin(t), 1.0);
        u.mirrorAbout(axis);
        t = u.getAngle();
    }
}

baseIOStream& callout::read(baseIOStream& stream)
{
    // Earlier builds of this program stored the record without data.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t v = stream.getVersion();
    // The base state and the directions are saved separately, since save is called before anything
    // is read and the directions are put back on their own.
    const Saved saved = save();
    std::vector<double> directions = mDirections;
    try {
        calloutBase::read(stream);
        if (v >= kVersionCalloutTailDouble) {
            const int32_t count = stream.readInt32();
            if (count < 0) {
                throw baseIOStream::exception(baseIOStream::kBadData, "A callout has a negative number of hats.");
            }
            // The count is checked against the bytes left before memory is reserved, so a damaged
            // count cannot ask for a huge list.
            stream.checkCount(count, sizeof(double));
            mDirections.clear();
            mDirections.reserve(size_t(count));
            for (int32_t i = 0; i < count; ++i) {
                const double t = stream.readDouble();
                if (!std::isfinite(t)) {
                    throw baseIOStream::exception(baseIOStream::kBadData, "A callout's hat direction is not a number.");
                }
                mDirections.push_back(t);
            }
        } else {
            int16_t codes[kOldAngleCodes];
            for (int16_t& code : codes) {
                code = stream.readInt16();
            }
            stream.skip(6);
            mDirections.clear();
            // The first code that is zero or too large ends the list, and later ones are ignored.
            // Code 44 gives (44 - 1) / 2 = 21 and is kept, 45 gives 22 and is not; so 3, 45, 7
            // leaves one hat.
            for (int16_t code : codes) {
                if ((std::abs(int(code)) - 1) / 2 >= kLargestHalfCode) {
                    code = 0;
                }
                if (code == 0) {
                    break;
                }
                const double t = angleCodeToRadians(code);
                // Brings the angle into the range from -pi to pi: three quarters of a turn becomes
                // minus a quarter.
                mDirections.push_back(std::atan2(std::sin(t), std::cos(t)));
            }
        }
        if (v < kVersionCalloutLines) {
            char bytes[16];
            stream.readBytes(bytes, sizeof bytes);
            // The field need not hold a terminator, so one is forced, leaving at most 15
            // characters.
            bytes[15] = '\0';
            setCombinedText(std::string(bytes), v);
        }
        if (v < kVersionCalloutArrowGone) {
            // The old leader record that follows: its leaders become arrow
            // lines of the plan or CAD block being read.
            arrowObj record;
            if (v >= kVersionCalloutArrowRecord) {
                record.read(stream, v);
            }
            // Done after the centre, radius and shape are read, as the leaders' starting points
            // depend on them. For versions without a record the fresh one has a count of 0 and
            // hands over nothing.
            record.handOverLeaders(stream, *this);
        }
        // Shapes 1 and 14 are replaced by 0 and 13 with the tail shown; the number of sides stays
        // the same, 36 and 6.
        if (getShape() == 1 || getShape() == 14) {
            setShape(getShape() == 1 ? 0 : 13);
            setTailShown(true);
        }
    } catch (...) {
        restore(saved);
        mDirections = std::move(directions);
        throw;
    }
    return stream;
}

// Writes the newest layout without asking for a version: the base first, then a count and doubles
// in radians, in the order read expects.
baseIOStream& callout::write(baseIOStream& stream)
{
    calloutBase::write(stream);
    stream.writeInt32(int32_t(mDirections.size()));
    for (const double t : mDirections) {
        stream.writeDouble(t);
    }
    return stream;
}
