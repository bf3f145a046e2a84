// How an arc shows itself: the curve, its length and radius labels, its
// centre mark and junction ticks, its bounds, and what it offers dimension
// lines.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/centreMark.h"
#include "dimensions/dimenLine.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "shell/TovelView.h"

namespace {

constexpr int16_t kArcDimensionType = 65;
// The layer whose attributes ticks and labels take.
constexpr LayerID kAnnotationLayer = -1;

} // namespace

// Drawing, bounds and dimension points all ask this test, so that no mark is measured or offered
// where none is drawn; a further condition belongs here, not in the callers. An arc outside a
// picture has no mark.
bool cirArc::drawsCentreMark() const
{
    return getPicture() != nullptr && getPicture()->showsCentreMarks() && which() != kArcDimensionType;
}

Location2 cirArc::getMidArcPoint() const
{
    return pointAtDistance2(getLength() / 2.0, STARTV);
}

// The signed distance of the arc's middle from its chord, positive when the arc bows to the right
// of the chord's direction. getLabelLine and drawLabels depend on that sign.
double cirArc::getBulge() const
{
    return chordSide(getMidArcPoint());
}

// The chord shifted sideways by the bulge, so that it touches the arc at its middle; length and
// direction stay the chord's. For a chord from (0, 0) along +x with a bulge of 2 the line starts
// at (0, -2).
pvector cirArc::getLabelLine() const
{
    const Vector2& d = mGeometry.getVector();
    const double b = getBulge();
    const Location2& s = mGeometry.getStart();
    return pvector(Location2(s.x + d.dy * b, s.y - d.dx * b), d);
}

double cirArc::arcLabelHeight() const
{
    const picture* shown = getPicture();
    // A picture height of zero counts as not set.
    if (shown != nullptr && shown->getLabelTextHeight() != 0) {
        return double(shown->getLabelTextHeight()) * gFineIncrement;
    }
    return CADObject::getLabelTextHeight();
}

// Empty without a picture, since the format is the picture's; drawLabels gives up when both labels
// are empty.
std::string cirArc::getLengthLabel() const
{
    const picture* shown = getPicture();
    return shown != nullptr ? shown->getLabelLengthFormat().format(getLength()) : std::string();
}

std::string cirArc::getRadiusLabel() const
{
    const picture* shown = getPicture();
    return shown != nullptr ? "r=" + shown->getLabelLengthFormat().format(mArc.radius) : std::string();
}

// How far inside the label line the radius text must sit to clear the curve. Half the text's width
// is taken as 0.3 heights per character, the arc's fall over that half width follows from its
// sine, and a quarter height is added as a gap. Height 10, 5 characters and radius 25 give w = 15,
// x = 0.6, a fall of 5 and a depth of 7.5.
double cirArc::radiusLabelDepth(double height, size_t characters) const
{
    const double w = height * double(characters) * 0.3;
    // The clamp keeps asin in its domain when the text is wider than the circle.
    const double x = mArc.radius > 0.0 ? std::clamp(w / mArc.radius, -1.0, 1.0) : 1.0;
    const double a = (1.0 - std::cos(std::asin(x))) * mArc.radius + height / 4.0;
    // The depth stops at the chord: with a bulge of 4 the 7.5 above becomes 4.
    return std::min(a, std::fabs(getBulge()));
}

void cirArc::drawLabels(drawingContext& context)
{
    if (!getShowLength() || context.isSingleColorMode()) {
        return;
    }
    const std::string length = getLengthLabel();
    const std::string radius = getRadiusLabel();
    if (length.empty() && radius.empty()) {
        return;
    }
    const double h = arcLabelHeight();
    const double b = getBulge();
    const pvector line = getLabelLine();
    rgbColor colour;
    {
        const drawingContext::layerSelector layer(context, kAnnotationLayer);
        colour = context.getColor();
    }
    // The text hangs from its offset point, positive to the line's left; the
    // bulge lies to the right of the chord when b > 0.
    const double bulgeSide = b > 0.0 ? -1.0 : 1.0;
    const double middle = getPvector().getLength() / 2.0;
    // The left side adds h because the text hangs from its offset back towards the line. With h =
    // 4 the offset is 5 on the left or -1 on the right, and the gap is 1 either way.
    const double outside = bulgeSide > 0.0 ? h + h / 4.0 : -h / 4.0;
    drawTextAlongLine(context, line, middle, outside, length, h, colour);
    const double depth = radiusLabelDepth(h, radius.size());
    // The radius goes on the centre's side. With h = 4 and a depth of 3 its offset is 7 on the
    // left or -3 on the right, so its near edge is 3 from the line both times.
    const double inside = bulgeSide > 0.0 ? -depth : depth + h;
    drawTextAlongLine(context, line, middle, inside, radius, h, colour);
}

void cirArc::drawObject(drawingContext& context)
{
    if (getPicture() != nullptr && getShowLength() && !context.isSingleColorMode()) {
        drawLabels(context);
    }
    context.drawArc(mArc.center, mArc.radius, getEndPoint(STARTV), getEndPoint(ENDV), mArc.direction != 1);
    if (drawsCentreMark()) {
        drawCentreMark(context, mArc.center.x, mArc.center.y, 1.0);
        const double m = dimensionMarkSize();
        for (const int16_t end : {STARTV, ENDV}) {
            const Line* neighbour = next(end);
            // Where two arcs meet, only the one with the lower list index draws the shared tick:
            // arcs 3 and 4 get theirs from arc 3. Beside a neighbour of type 31 the tick is drawn
            // whatever the index.
            if (neighbour == nullptr || (neighbour->which() != 31 && neighbour->getListIndex() <= getListIndex())) {
                continue;
            }
            const Location2 p = getEndPoint(end);
            const Vector2 u(p, mArc.center);
            const drawingContext::layerSelector layer(context, kAnnotationLayer);
            context.drawStyledLine(Location2(p.x + u.dx * m, p.y + u.dy * m), Location2(p.x - u.dx * m, p.y - u.dy * m));
        }
    }
    drawArrowHeads(context);
}

void cirArc::addToBounds(TovelView* view, BoundingBox& box) const
{
    // Ordered so that extendArc gets an ascending range whichever way the arc runs.
    const double from = std::min(mArc.angle[STARTV], mArc.angle[ENDV]);
    const double to = std::max(mArc.angle[STARTV], mArc.angle[ENDV]);
    box.extendArc(from, to, mArc.center, mArc.radius);
    box.minZ = 0.0;
    box.maxZ = 0.0;
    // A box of this kind takes the curve alone, without mark, arrowheads or labels.
    if (box.kind == BoundingBox::kAllAxes) {
        return;
    }
    if (drawsCentreMark()) {
        const double m = dimensionMarkSize();
        box.extendXY(Location2(mArc.center.x - m, mArc.center.y - m));
        box.extendXY(Location2(mArc.center.x + m, mArc.center.y + m));
    }
    // The arrowheads as a line adds them, without the line's own labels.
    if (isLineArrow()) {
        BoundingBox arrows(box.kind);
        Line::addToBounds(view, arrows);
        if (arrows.isValid()) {
            box.extendBox(arrows);
        }
    }
    if (!getShowLength() || getPicture() == nullptr) {
        return;
    }
    // Both labels along the label line, stretched about its middle when the
    // longer text needs more room than the chord, 1.5 text heights deep on
    // each side.
    const double h = arcLabelHeight();
    const pvector line = getLabelLine();
    const double chord = line.getLength();
    const size_t characters = std::max(getLengthLabel().size(), getRadiusLabel().size());
    // A full text height is allowed per character: chord 20, h = 4 and 7 characters give 14 in
    // place of 10.
    const double half = std::max(chord, h * double(characters)) / 2.0;
    const Vector2& d = line.getVector();
    const Location2 middle = line.getMidPoint();
    // With h = 4 and a depth of 3 this is 9, while the radius text ends at 7 and the length text
    // at 5.
    const double reach = std::max(h / 4.0, radiusLabelDepth(h, getRadiusLabel().size())) + 1.5 * h;
    for (const double along : {-half, half}) {
        const Location2 p(middle.x + d.dx * along, middle.y + d.dy * along);
        box.extendXY(Location2(p.x - d.dy * reach, p.y + d.dx * reach));
        box.extendXY(Location2(p.x + d.dy * reach, p.y - d.dx * reach));
    }
}

// --- Dimensions ----------------------------------------------------------------------------------

int16_t cirArc::getDimensionAttachKind(const dimenLine& line, const Location2& point) const
{
    const Vector2 e = line.getPerpendicular();
    const Vector2 v(mArc.center, point);
    int16_t end = STARTV;
    if (v.length > 0.0 && v.isParallelTo(e, 0.15) && closestPoint(end, point) < 0.1 * mArc.radius) {
        // Kind 5 is the extreme on the perpendicular's positive side, kind 4 the one opposite;
        // getDimensionPoint places them by the same signs.
        return (v.dx * e.dx + v.dy * e.dy) > 0.0 ? 5 : 4;
    }
    return Line::getDimensionAttachKind(line, point);
}

void cirArc::addDimensionPoints(dimenLine& line, TovelView& view)
{
    const uint32_t flags = dimenLine::getViewDimensionFlags(view);
    if (!isVisibleIn(view) || (flags & (dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption)) == 0 ||
        which() != 40) {
        return;
    }
    const Vector2 e = line.getPerpendicular();
    const double tolerance = view.getPickTolerance();
    const double reach = std::min(tolerance, 2.0 * line.getLength());
    for (const int16_t index : {int16_t(0), int16_t(1)}) {
        const double sense = index == 0 ? -1.0 : 1.0;
        // An extreme of the full circle, which may lie off the arc's sweep; the closestPoint test
        // below drops it then.
        const Location2 p(mArc.center.x + sense * e.dx * mArc.radius, mArc.center.y + sense * e.dy * mArc.radius);
        int16_t end = STARTV;
        // The tangent there runs along the dimension line: it is offered
        // where the line passes within reach of it.
        if (closestPoint(end, p) <= 0.01 && std::fabs(line.pointSide(p)) <= reach) {
            line.addDimensionPointAt(tolerance, *this, int16_t(4 + index), p);
        }
    }
    if ((flags & dimenLine::kEndMarksOption) != 0) {
        Line::addDimensionPoints(line, view);
    }
    if (drawsCentreMark()) {
        // The centre is offered up to a radius away from the line, not just within the pick
        // tolerance, but no further than twice the line's length.
        const double limit = std::min(2.0 * line.getLength(), mArc.radius);
        if (std::fabs(line.pointSide(mArc.center)) < limit) {
            line.addDimensionPointAt(tolerance, *this, 0, mArc.center, {0, 0, 1, 0});
        }
    }
}

void cirArc::getDimensionMarks(const dimenLine&, std::vector<dimenMark>& marks)
{
    if (drawsCentreMark()) {
        marks.push_back(dimenLine::makeMark(this, 0));
    }
    for (const int16_t kind : {int16_t(4), int16_t(5), dimenLine::kStartMark, dimenLine::kEndMark}) {
        marks.push_back(dimenLine::makeMark(this, kind));
    }
}

Location2 cirArc::getDimensionPoint(const dimenLine& line, int16_t kind) const
{
    if (kind == 4 || kind == 5) {
        const Vector2 e = line.getPerpendicular();
        const double sense = kind == 4 ? -1.0 : 1.0;
        return {mArc.center.x + sense * e.dx * mArc.radius, mArc.center.y + sense * e.dy * mArc.radius};
    }
    return getDimensionPoint(kind);
}

// Without a dimension line there is no perpendicular to place kinds 4 and 5 by, so they fall back
// on the arc's start and end.
Location2 cirArc::getDimensionPoint(int16_t kind) const
{
    if (kind == 0) {
        return mArc.center;
    }
    return kind == 4 || kind == dimenLine::kStartMark ? getEndPoint(STARTV) : getEndPoint(ENDV);
}

double cirArc::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    if (kind == 0) {
        return line.pointSide(mArc.center);
    }
    if (kind == 4 || kind == 5) {
        const double x = line.pointSide(mArc.center);
        const double quarter = mArc.radius / 4.0;
        // Within a quarter radius of the centre the result is 1, and beyond it the distance
        // shrinks by that quarter; zero is never returned for these kinds. With radius 40, centre
        // distances of 6, 10, 25 and -25 give 1, 1, 15 and -15.
        if (std::fabs(x) < quarter) {
            return 1.0;
        }
        const double moved = x > 0.0 ? x - quarter : x + quarter;
        return moved == 0.0 ? 1.0 : moved;
    }
    if (kind >= 104) {
        return line.pointSide(getDimensionPoint(line, kind));
    }
    // The chord's distance: 0 when it crosses the line, else its nearer end.
    const double a = line.pointSide(getEndPoint(STARTV));
    const double b = line.pointSide(getEndPoint(ENDV));
    const bool crosses = a == 0.0 || b == 0.0 || (a < 0.0) != (b < 0.0);
    // Ends at -3 and 5 give 0, but a chord almost parallel to the line gives its nearer end, -3.
    if (crosses && !mGeometry.getVector().isParallelTo(line.getBaseSegment().getVector(), 0.01)) {
        return 0.0;
    }
    return std::fabs(a) < std::fabs(b) ? a : b;
}

void cirArc::adjustDimensionKind(const dimenLine& line, int16_t& kind)
{
    if (kind != 4 && kind != 5) {
        return;
    }
    // The base segment moved to pass through the centre: the points a
    // radius before and after the centre along it.
    const Vector2& d = line.getBaseSegment().getVector();
    const Location2 p1(mArc.center.x - d.dx * mArc.radius, mArc.center.y - d.dy * mArc.radius);
    const Location2 p2(mArc.center.x + d.dx * mArc.radius, mArc.center.y + d.dy * mArc.radius);
    int16_t end = STARTV;
    const double q1 = closestPoint(end, p1);
    const double q2 = closestPoint(end, p2);
    // The kind flips only when its own point is clearly off the arc and the other one passes; if
    // both or neither fit, it stays. With radius 100, kind 4 needs q1 above 5 and q2 below 0.
    if (kind == 4 && q1 > 0.05 * mArc.radius && q2 < 0.0) {
        kind = 5;
    } else if (kind == 5 && q2 > 0.05 * mArc.radius && q1 < 0.0) {
        kind = 4;
    }
}
