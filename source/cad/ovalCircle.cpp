// What the curved box figures share, and the circle.
#include "cad/ovalCircle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "cad/CadSnapping.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/centreMark.h"
#include "dimensions/dimenLine.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"

namespace {

// Figures inscribed in a box get their shared behaviour here, built on a few virtual calls that
// each figure answers. Selection asks for an outline polyline, draws it and discards it, while
// dimension lines work from two tangent points and the centre. Points are placed by distances
// along and across the box axis, so a turned box needs no special case. The circle adds the rule
// that axis length and width are both its diameter, and its setters restore that after a change.
constexpr double kOvalCirclePi = 3.141592653589793;

// The distance is a true length only if the vector is a unit; a negative one goes backwards.
Location2 offsetBy(const Location2& p, const Vector2& unit, double distance)
{
    return {p.x + unit.dx * distance, p.y + unit.dy * distance};
}

} // namespace

// --- The shared part -------------------------------------------------------------------------------

Vector2 ovalCircle::axisUnit() const
{
    // The components hold the direction and the third argument the length, so this keeps the
    // direction and sets the length to one.
    const Vector2& d = mAxis.getVector();
    return Vector2(d.dx, d.dy, 1.0);
}

// A quarter turn counter-clockwise: an axis along (1, 0) has (0, 1) on its left.
Vector2 ovalCircle::leftUnit() const
{
    const Vector2& d = mAxis.getVector();
    return Vector2(-d.dy, d.dx, 1.0);
}

Location2 ovalCircle::boxPoint(double along, double across) const
{
    return offsetBy(offsetBy(axisStart(), axisUnit(), along), leftUnit(), across);
}

bool ovalCircle::snapToCentre(const Location2& point, double tolerance, Location2& result) const
{
    const Location2 o = centre();
    if (!(point.distanceTo(o) < tolerance)) {
        return false;
    }
    result = o;
    return true;
}

// The first point within the tolerance wins, even if a later one is nearer. The two codes change
// places between axis ends and side middles, because the extension directions there are swapped
// relative to the axis.
bool ovalCircle::snapToBoxQuarters(const Location2& point, double tolerance, SnapExtensionList& extensions,
                                   Location2& result, int32_t axisCodeA, int32_t axisCodeB) const
{
    const double length = getLength();
    const Location2 quarters[4] = {boxPoint(0.0, 0.0), boxPoint(length, 0.0), boxPoint(length / 2.0, -mWidth / 2.0),
                                   boxPoint(length / 2.0, mWidth / 2.0)};
    const double angle = axisUnit().getAngleDegrees();
    for (int i = 0; i < 4; ++i) {
        if (!(point.distanceTo(quarters[i]) < tolerance)) {
            continue;
        }
        const bool axisEnd = i < 2;
        const int32_t a = axisEnd ? axisCodeA : axisCodeB;
        const int32_t b = axisEnd ? axisCodeB : axisCodeA;
        cad_snap::addExtension(extensions, quarters[i], a, a, angle, b, b);
        result = quarters[i];
        return true;
    }
    return false;
}

// The holder and the returned pointer are the same object, which has one owner. The holder must
// therefore be null or point to something that may be deleted.
polyLine* ovalCircle::handOver(polyLine*& holder, std::unique_ptr<polyLineS2> outline)
{
    // Without this test, a holder already pointing to the new outline would have it deleted and
    // then keep a dangling pointer.
    if (holder != outline.get()) {
        delete holder;
    }
    holder = outline.release();
    return holder;
}

bool ovalCircle::isEmptyRecord(const baseIOStream& stream)
{
    // A stream without record lengths cannot show that a record is empty, so it is read in full.
    return stream.hasRecordLength() && stream.bytesLeftInRecord() == 0;
}

baseIOStream& ovalCircle::read(baseIOStream& stream)
{
    if (isEmptyRecord(stream)) {
        return stream;
    }
    return BoxInterface::read(stream);
}

polyLineS2* ovalCircle::toPolyLine() const
{
    // Starting from null leaves nothing for the outline call to delete. The cast is needed because
    // that call is not const.
    polyLine* holder = nullptr;
    const_cast<ovalCircle*>(this)->getOutlinePolyLine(holder, -1);
    auto* outline = dynamic_cast<polyLineS2*>(holder);
    if (outline == nullptr) {
        // An outline of another type is not returned, so it has to be freed here.
        delete holder;
    }
    return outline;
}

void ovalCircle::drawSelected(drawingContext& context, int16_t handle)
{
    const std::unique_ptr<polyLineS2> outline(toPolyLine());
    if (outline == nullptr) {
        return;
    }
    // The outline stands in this object's picture while it draws, as the
    // figure itself would.
    outline->setOwner(getPicture(), false);
    outline->drawSelected(context, handle);
    // The owner is cleared before the temporary outline is destroyed at the end of the scope.
    outline->setOwner(nullptr, false);
}

// Compares positions along the dimension line and ignores the distance across it. For a circle of
// radius 5 centred at 20 along the line, a point at 24 is 1 from the tangent point at 25 and 4
// from the centre, so the tangent point wins.
int16_t ovalCircle::getDimensionAttachKind(const dimenLine& line, const Location2& point) const
{
    const std::array<Location2, 2> tangents = getTangentPoints(line.getPerpendicular());
    const Location2 candidates[3] = {tangents[0], tangents[1], centre()};
    const double at = line.distanceAlong(point);
    double best = 32766.0;
    int chosen = 0;
    for (int i = 0; i < 3; ++i) {
        const double difference = std::fabs(line.distanceAlong(candidates[i]) - at);
        // Equal differences keep the earlier candidate. If none is below the starting value, the
        // first tangent point stands.
        if (difference < best) {
            best = difference;
            chosen = i;
        }
    }
    // The order must follow that of the candidates above.
    static constexpr int16_t kKinds[3] = {4, 5, 1};
    return kKinds[chosen];
}

void ovalCircle::addDimensionPoints(dimenLine& line, TovelView& view)
{
    const uint32_t flags = dimenLine::getViewDimensionFlags(view);
    if (!isVisibleIn(view) || (flags & (dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption)) == 0) {
        return;
    }
    const double length = line.getLength();
    // The margin beyond the line's ends is capped for short lines: a pick tolerance of 5 on a line
    // of length 8 gives 2, so positions from -2 to 10 are accepted.
    const double t = std::min(view.getPickTolerance(), length / 4.0);
    const double h = std::max(getLength(), mWidth) / 2.0;
    const double reach = 2.0 * length;
    // A coarse test before the tangent points are computed. A line of length 10 and a circle of
    // diameter 6 pass while the centre is less than 23 from the line.
    if (!(std::fabs(line.pointSide(centre())) < reach + h)) {
        return;
    }
    const std::array<Location2, 2> tangents = getTangentPoints(line.getPerpendicular());
    for (int i = 0; i < 2; ++i) {
        const double along = line.distanceAlong(tangents[size_t(i)]);
        if (-t < along && along < length + t) {
            // Kinds 4 and 5 follow the order of the tangent points, and getDimensionPoint relies
            // on the same pairing to find them again.
            line.addDimensionPointAt(view.getPickTolerance(), *this, int16_t(4 + i), tangents[size_t(i)]);
        }
    }
}

void ovalCircle::getDimensionMarks(const dimenLine&, std::vector<dimenMark>& marks)
{
    for (const int16_t kind : {int16_t(4), int16_t(5), int16_t(1)}) {
        marks.push_back(dimenLine::makeMark(this, kind));
    }
}

Location2 ovalCircle::getDimensionPoint(const dimenLine& line, int16_t kind) const
{
    if (kind == 4 || kind == 5) {
        return getTangentPoints(line.getPerpendicular())[kind == 4 ? 0 : 1];
    }
    // Every kind other than 4 and 5 means the centre, including the 0 that the circle uses for its
    // centre mark.
    return centre();
}

Location2 ovalCircle::getDimensionPoint(int16_t kind) const
{
    if (kind == 4 || kind == 5) {
        // The left normal as direction puts the tangent points of the circle and the oval at the
        // axis ends, 4 at the start and 5 at the far end.
        return getTangentPoints(leftUnit())[kind == 4 ? 0 : 1];
    }
    return centre();
}

double ovalCircle::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    return line.pointSide(getDimensionPoint(line, kind));
}

// --- The circle --------------------------------------------------------------------------------------

circle::circle(const pvector& axis, double width)
{
    // The width is stored as given, so the caller must pass the length of the axis: the radius is
    // read from the axis, but drawing uses the width.
    mAxis = axis;
    mWidth = width;
}

void circle::setCenterAndRadius(const Location2& centreAt, double radius)
{
    // The direction is taken before the axis is replaced. Centre (5, 5) and radius 2 on an axis
    // along x give a start of (3, 5) and a length and width of 4.
    const Vector2 u = axisUnit();
    mAxis = pvector(offsetBy(centreAt, u, -radius), Vector2(u.dx, u.dy, 2.0 * radius));
    mWidth = 2.0 * radius;
}

void circle::getCenterAndRadius(double& x, double& y, double& radius) const
{
    const Location2 o = centre();
    x = o.x;
    y = o.y;
    radius = getRadius();
}

ArcGeometry circle::getArcGeometry() const
{
    ArcGeometry arc;
    arc.center = centre();
    arc.radius = getRadius();
    return arc;
}

bool circle::setFromCorners(const Location2& p, const Location2& q)
{
    // Equal points are accepted too and give a circle of diameter zero.
    mAxis = pvector(p, q);
    mWidth = p.distanceTo(q);
    return true;
}

void circle::resizeSide(int side, double size)
{
    BoxInterface::resizeSide(side, size);
    // The box has changed one measure, and the other must follow or the figure stops being a
    // circle.
    if (side == 2 || side == 3) {
        mWidth = getLength();
    } else if (side == 0 || side == 1) {
        // Half the difference goes to each end, so the centre stays where the box left it. A width
        // of 14 on a length of 10 adds 2 at both ends; a smaller width gives a negative amount and
        // shortens the axis.
        const double grow = (mWidth - getLength()) / 2.0;
        mAxis.extendBy(STARTV, grow);
        mAxis.extendBy(ENDV, grow);
    }
}

// The radius to a tangent point stands across the direction. For direction (1, 0) the first point
// is above the centre and the second below.
std::array<Location2, 2> circle::getTangentPoints(const Vector2& direction) const
{
    const Location2 o = centre();
    const double r = getRadius();
    const Vector2 across(-direction.dy, direction.dx, 1.0);
    return {offsetBy(o, across, r), offsetBy(o, across, -r)};
}

polyLine* circle::getOutlinePolyLine(polyLine*& holder, int32_t)
{
    auto outline = std::make_unique<polyLineS2>();
    const Location2 o = centre();
    const double r = getRadius();
    outline->appendEdge(new cirArc(o, r, 0.0, kOvalCirclePi, true));
    outline->appendEdge(new cirArc(o, r, kOvalCirclePi, 2.0 * kOvalCirclePi, true));
    outline->setClosed(true);
    return handOver(holder, std::move(outline));
}

void circle::drawObject(drawingContext& context)
{
    const fillStyle& fill = getFill();
    circleRecord record;
    record.centre = centre();
    record.radius = mWidth / 2.0;
    // Pattern 0 suppresses the fill, but the circle is still drawn.
    record.fillStyle = context.isSingleColorMode() || context.suppressFills() ? int16_t(0) : fill.getPattern();
    record.fillColor = fill.getColor(context.getBackgroundColor());
    // A colour set by layer is resolved to the context's current colour, unless the fill uses the
    // background colour.
    if ((fill.getFlags() & fillStyle::kBackgroundColor) == 0 && fill.getStoredColor().isByLayer()) {
        record.fillColor = context.getColor();
    }
    // A background fill turns white when printing or in a view without colours, whatever the
    // background is.
    if ((fill.getFlags() & fillStyle::kBackgroundColor) != 0 && (context.isPrinting() || context.isColorOffView())) {
        record.fillColor = rgbColor(255, 255, 255);
    }
    record.spacing = fill.getSpacing();
    record.angle = fill.getAngle();
    context.drawCircle(record);
    if (getPicture() != nullptr && getPicture()->showsCentreMarks()) {
        drawCentreMark(context, record.centre.x, record.centre.y, 1.0);
    }
}

std::array<pvector, 2> circle::getCentreCross() const
{
    const double length = getLength();
    const Vector2 u = axisUnit();
    // The divisor never falls below 2, which also rules out division by zero. A diameter of 40
    // gives cross lines of 20. At 240 along x the divisor is 10 and the lines are 24 long, and
    // they stay at 24 for larger circles on that axis.
    const double k = std::max(std::max(std::fabs(length * u.dx), std::fabs(length * u.dy)) / 24.0, 2.0);
    const double half = length / k / 2.0;
    const Location2 o = centre();
    const Vector2 n = leftUnit();
    return {pvector(offsetBy(o, u, -half), offsetBy(o, u, half)), pvector(offsetBy(o, n, -half), offsetBy(o, n, half))};
}

void circle::drawSelected(drawingContext& context, int16_t handle)
{
    for (const pvector& segment : getCentreCross()) {
        context.drawStyledLine(segment.getStart(), segment.getEndPoint(ENDV));
    }
    ovalCircle::drawSelected(context, handle);
}

void circle::findHit(FindInfo& info, FindInfoResult& result)
{
    BoxInterface::findHit(info, result);
    result.mSubObject = nullptr;
    const Location2 o = centre();
    if ((getPicture() != nullptr && getPicture()->showsCentreMarks()) || info.mMode == kFindSnapObjectsMode) {
        result.mDistance = info.mPoint.distanceTo(o);
        // A hit on the centre ends the search here with the distance to the centre. Otherwise that
        // distance is replaced by the signed one to the circle before refining.
        if (result.mDistance < info.mTolerance) {
            return;
        }
    }
    result.mDistance = getRadius() - info.mPoint.distanceTo(o);
    refineHit(info, result);
}

bool circle::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                             Location2& result) const
{
    const Location2 o = centre();
    const double r = getRadius();
    switch (kind) {
    case 2:
        return snapToCentre(point, tolerance, result);
    case 3: {
        // These points follow the plan axes and not the box axis, so turning the circle does not
        // move them. The first one within the tolerance is taken.
        const Location2 quarters[4] = {{o.x, o.y + r}, {o.x, o.y - r}, {o.x + r, o.y}, {o.x - r, o.y}};
        for (int i = 0; i < 4; ++i) {
            if (!(point.distanceTo(quarters[i]) < tolerance)) {
                continue;
            }
            cad_snap::addQuarterExtension(extensions, quarters[i], i < 2 ? 10 : 14, i < 2 ? 14 : 10);
            result = quarters[i];
            return true;
        }
        return false;
    }
    case 17: {
        const double d = point.distanceTo(o);
        if (!(std::fabs(d - r) < tolerance)) {
            return false;
        }
        // A point exactly at the centre has no direction, so the top of the circle is used. This
        // arises when the radius itself is below the tolerance.
        const Vector2 toward = d > 0.0 ? Vector2(o, point) : Vector2(0.0, 1.0, 1.0);
        result = offsetBy(o, Vector2(toward.dx, toward.dy, 1.0), r);
        return true;
    }
    default:
        return false;
    }
}

void circle::addDimensionPoints(dimenLine& line, TovelView& view)
{
    ovalCircle::addDimensionPoints(line, view);
    const uint32_t flags = dimenLine::getViewDimensionFlags(view);
    // The shared part may have returned early on the same conditions without telling, so they are
    // tested again before the centre is added.
    if (!isVisibleIn(view) || (flags & (dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption)) == 0 ||
        getPicture() == nullptr || !getPicture()->showsCentreMarks()) {
        return;
    }
    const Location2 o = centre();
    // The centre must lie near the line both across it and beyond its nearest end. With a line of
    // length 10 and a radius of 6 the limit is 6; with a radius of 50 it is 20.
    const double limit = std::min(2.0 * line.getLength(), getRadius());
    int16_t nearEnd = STARTV;
    if (std::fabs(line.pointSide(o)) < limit && line.getBaseSegment().offsetBeyondNearestEnd(o, nearEnd) <= limit) {
        line.addDimensionPointAt(view.getPickTolerance(), *this, 0, o, {0, 0, 1, 0});
    }
}
