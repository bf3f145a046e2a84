// The extension lines and centre marks that dimension lines draw at their
// marks.
#include <algorithm>
#include <cmath>

#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "foundation/Units.h"

namespace {

// The plan's old-style fixed extension lines, and with them short ticks
// across the line for every mark.
constexpr int kOptionFixedExtensions = 50;
constexpr int kOptionShortTicks = 21;

struct ExtensionSettings {
    double gap;
    double overshoot;
    double length;
    bool extendToObject;
};

ExtensionSettings extensionSettingsOf(const dimenMark& mark, const basePlan* plan)
{
    // Without a plan the mark's own settings apply, even when it asks for the defaults.
    if (mark.mExtension.useDefaults != 0 && plan != nullptr) {
        DimensionDefaults defaults;
        plan->getDimensionDefaults(defaults);
        return {defaults.mExtensionGap, defaults.mExtensionOvershoot, defaults.mExtensionLength,
                defaults.mExtendToObject != 0};
    }
    return {mark.mExtension.gap, mark.mExtension.overshoot, mark.mExtension.length,
            mark.mExtension.extendToObject != 0};
}

Location2 markLinePoint(const Location2& point, const Vector2& direction, double distance)
{
    return Location2(point.x + direction.dx * distance, point.y + direction.dy * distance);
}

Location2 footOf(const dimenMark& mark, const dimenLine& line)
{
    return markLinePoint(line.getBaseSegment().getStart(), line.getDirection(), mark.mPosition);
}

} // namespace

Vector2 dimenLine::getDirection() const
{
    const Vector2& d = mBaseSegment.getVector();
    return Vector2(d.dx, d.dy, 1.0);
}

Vector2 dimenLine::getRightPerpendicular() const
{
    const Vector2& d = mBaseSegment.getVector();
    // A quarter turn clockwise: direction (1, 0) gives (0, -1). Positive mark distances lie on
    // this side, opposite to the left perpendicular that write stores.
    return Vector2(d.dy, -d.dx, 1.0);
}

pvector dimenMark::getExtensionLine(const basePlan* plan, const dimenLine& line) const
{
    const Location2 foot = footOf(*this, line);
    const Vector2 n = line.getRightPerpendicular();
    const double d = mDistance;
    const double u = plan != nullptr ? plan->getCoarseIncrement() : gRoundUnitsPerInch;
    if (plan != nullptr && plan->hasDisplayOptionBit(kOptionFixedExtensions)) {
        // With an increment of 1 and a distance of 10 the line runs from -3 to 5, five short of
        // the object; at -10 it runs from -5 to 3. Short ticks always run from -3 to 3.
        double from = std::min(-3.0 * u, d + 5.0 * u);
        double to = std::max(3.0 * u, d - 5.0 * u);
        if (plan->hasDisplayOptionBit(kOptionShortTicks)) {
            from = -3.0 * u;
            to = 3.0 * u;
        }
        return pvector(markLinePoint(foot, n, from), markLinePoint(foot, n, to));
    }
    const ExtensionSettings s = extensionSettingsOf(*this, plan);
    const double t = std::fabs(d);
    // To reach for the object the line stops short of it by the gap: distance 10 and gap 3 give 7.
    // Closer than the gap the difference would be negative, so the set length is used.
    const double length = s.extendToObject && t >= s.gap ? t - s.gap : s.length;
    // The overshoot lies on the side away from the object: with overshoot 3 and length 7 the line
    // runs from -3 to 7 for a positive distance and from 3 to -7 for a negative one.
    if (d > 0.0) {
        return pvector(markLinePoint(foot, n, -s.overshoot), markLinePoint(foot, n, length));
    }
    return pvector(markLinePoint(foot, n, s.overshoot), markLinePoint(foot, n, -length));
}

void dimenMark::drawExtensionLine(const basePlan* plan, drawingContext& context, const dimenLine& line,
                                  bool drawTick) const
{
    // drawCentreMark draws the extension line as well as the letters, so going on from here would
    // draw it twice.
    if (plan != nullptr && dimenLine::kindIsElevation(line.getDimensionKind()) && isCentreMark()) {
        drawCentreMark(plan, context, line);
        return;
    }
    if (mDistance != 0.0) {
        const pvector segment = getExtensionLine(plan, line);
        const double scale = context.toDeviceLength(1.0);
        // The dash sizes are divided by the scale, so at a scale near zero the line is drawn solid
        // instead.
        if (object == nullptr && getAttachedObject() == nullptr && scale > 0.001) {
            // The marked object is gone: dashes of 18 device units, 6 apart.
            const Location2 start = segment.getStart();
            const Vector2& along = segment.getVector();
            const double dash = 18.0 / scale;
            const double step = 24.0 / scale;
            // The last dash is cut at the line's end: at scale 1 a length of 50 gives 0 to 18, 24
            // to 42 and 48 to 50.
            for (double at = 0.0; at < along.length; at += step) {
                const double end = std::min(at + dash, along.length);
                context.drawLine(markLinePoint(start, along, at), markLinePoint(start, along, end));
            }
            return;
        }
        context.drawLine(segment.getStart(), segment.getEndPoint(ENDV));
        return;
    }
    const double scale = context.toDeviceLength(1.0);
    // A mark at distance zero lies on the line itself, so it gets no extension, only a tick of 36
    // device units across the line when asked for.
    if (drawTick && scale > 0.001) {
        const Location2 foot = footOf(*this, line);
        const Vector2 n = line.getRightPerpendicular();
        context.drawLine(markLinePoint(foot, n, -18.0 / scale), markLinePoint(foot, n, 18.0 / scale));
    }
}

void dimenMark::getCentreMarkAnchors(const dimenLine& line, const basePlan* plan, Location2& c, Location2& l) const
{
    const double h = line.getTextHeight();
    const double o = extensionSettingsOf(*this, plan).overshoot;
    const Vector2 n = line.getRightPerpendicular();
    // The sign goes past the overshoot, on the side away from the object. Text height 4 and
    // overshoot 3 put it 12 units from the foot, at -12 for a distance of zero or more.
    const double away = mDistance >= 0.0 ? -(2.25 * h + o) : 2.25 * h + o;
    const Location2 base = markLinePoint(footOf(*this, line), n, away);
    // These shifts follow x and y, not the line, so the letters keep their arrangement at any line
    // angle: with height 4, C drops by 2 and L stands 1 to its right.
    c = Location2(base.x, base.y - 0.5 * h);
    l = Location2(c.x + 0.25 * h, c.y);
}

void dimenMark::drawCentreMark(const basePlan* plan, drawingContext& context, const dimenLine& line) const
{
    Location2 c;
    Location2 l;
    getCentreMarkAnchors(line, plan, c, l);
    const double h = line.getTextHeight();
    // The two letters overlap into the centre-line sign.
    context.drawFlatText(c, "C", h, 0.0, 0);
    context.drawFlatText(l, "L", h, 0.0, 0);
    const pvector segment = getExtensionLine(plan, line);
    context.drawLine(segment.getStart(), segment.getEndPoint(ENDV));
}

BoundingBox dimenMark::getBounds(const dimenLine& line) const
{
    BoundingBox box;
    const basePlan* plan = line.getBasePlanPtr();
    if (plan == nullptr) {
        return box;
    }
    box.extendSegment(getExtensionLine(plan, line));
    if (dimenLine::kindIsElevation(line.getDimensionKind()) && isCentreMark()) {
        Location2 c;
        Location2 l;
        getCentreMarkAnchors(line, plan, c, l);
        const double h = line.getTextHeight();
        // The letters' extent is estimated from the text height, not measured: with height 4 the
        // box reaches 4 to either side of each anchor, 5 above and 5 below.
        box.extendXY(Location2(c.x - h, c.y + 1.25 * h));
        box.extendXY(Location2(c.x + h, c.y + 1.25 * h));
        box.extendXY(Location2(l.x - h, l.y - 1.25 * h));
        box.extendXY(Location2(l.x + h, l.y - 1.25 * h));
    }
    return box;
}
