// A stair section in plan: the fill under its treads, the tread lines and
// open sides, the top line, and the walk line and direction label.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/FillPainter.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/basePlan.h"
#include "draw/ArrowLine.h"
#include "dimensions/centreMark.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "stairs/StairRails.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "text/fontClass.h"
#include "text/fontObj.h"

namespace {

constexpr const char* kDrawSource = "stairDrawing";
constexpr long long kStepCountWrong = 314003403;
// The string of the up label; the down label follows it.
constexpr int kDirectionLabelString = 8042;
// The label stands this many nominal inches along the walk line.
constexpr double kLabelDistance = 10.0;
// The label's height and the arrow head's length, in nominal inches.
constexpr double kLabelHeight = 6.0;
constexpr double kArrowHead = 4.0;

// Gives the chosen end of the line pulled towards its middle by amount. The factor (half - along)
// / half is 1 at the start and -1 at the end, so one formula serves both: on a line of length 10
// with amount 1.5, STARTV gives the point at 1.5 and ENDV the point at 8.5.
Location2 movedTowardsMiddle(const pvector& line, int16_t end, double amount)
{
    // A line without length has no middle to move towards and would divide by zero below, so its
    // end is returned as it is.
    const double length = line.getLength();
    if (!(length > 0.0)) {
        return line.getEndPoint(end);
    }
    const double half = length / 2.0;
    const double along = end == ENDV ? length : 0.0;
    const double shift = amount * (half - along) / half;
    return line.getPointAlong(along + shift, STARTV);
}

// The edges of a tread polygon or outline that show.
void drawTreadPolygonEdges(drawingContext& context, const polyLineS& polygon)
{
    for (int32_t k = 0; k < polygon.numEdges(); ++k) {
        if (polygon.isEdgeSlotEmpty(k)) {
            continue;
        }
        const Line& edge = polygon.getLine(k);
        // Hidden edges still belong to the polygon, so its corners and fill stay whole; only their
        // stroke is left out.
        if ((edge.getLineFlags() & stairSection::kHiddenTreadEdge) != 0) {
            continue;
        }
        // The arc's direction has to go along with its ends, because the same centre, radius and
        // end points describe two different sweeps.
        if (const auto* arc = dynamic_cast<const cirArc*>(&edge)) {
            context.drawArc(arc->getCenter(), arc->getRadius(), edge.getEndPoint(STARTV), edge.getEndPoint(ENDV),
                            arc->isClockwise());
        } else {
            context.drawStyledLine(edge.getEndPoint(STARTV), edge.getEndPoint(ENDV));
        }
    }
}

} // namespace

// Relies on the two strings having consecutive numbers: direction 0 loads 8042, any other
// direction 8043.
std::string stairSection::getDirectionLabel() const
{
    return loadResourceString(kDirectionLabelString + (mFields.direction != 0 ? 1 : 0));
}

// Decides from the flight's order number whether this flight carries the label. With lastOrder 4,
// a staircase going up tries order 0 and then order 2, one going down order 4 and then order 2. No
// flight further in is considered.
bool stairSection::drawsDirectionLabel() const
{
    const int16_t order = mFields.sorder;
    // The label goes on the staircase's first flight going up (its last
    // going down); a flight too short for it passes it to the next one.
    auto* self = const_cast<stairSection*>(this);
    const bool up = mFields.direction == 0;
    const int16_t endOrder = up ? 0 : mFields.lastOrder;
    if (order == endOrder) {
        return true;
    }
    if (order != (up ? 2 : mFields.lastOrder - 2)) {
        return false;
    }
    // The second flight takes the label only if the run really ends in a different stair section
    // that has the end order and fewer than two treads. That is the same limit below which
    // drawObject leaves the label out, so the two tests must be changed together.
    const auto* end = dynamic_cast<const stairSection*>(self->findRunEnd(up ? 0 : 1, 1));
    return end != nullptr && end != this && end->mFields.sorder == endOrder && end->mFields.numTreads < 2;
}

// Brings the section up to date first, so drawing can change it, and then paints in layers: fills,
// tread and side lines, centre marks, walk line, label and railings. The fills come first so that
// they don't cover the lines.
void stairSection::drawObject(drawingContext& context)
{
    basePlan* shownPlan = context.getPlanPtr();
    if (hasOptionBit(kFlagUpdatePending)) {
        updateStaircase(nullptr);
    }
    // The staircase is worked out again if its riser height or the height to reach isn't positive.
    // This needs the document of the plan being shown, so it is passed over when the context has
    // no plan.
    if ((mFields.riserHeight <= 0.0 || mFields.heightToReach <= 0.0) && shownPlan != nullptr) {
        updateStaircase(shownPlan->getDocument());
    }
    if (!mOutline && hasFlareSettings()) {
        // Read from a file, the outline is laid again once, with the steps
        // fitted to it.
        buildOutline();
        buildSteps();
    }
    // Single colour drawing ends here, before the step checks: drawTreadLines lays out its own
    // tread positions and needs no step objects except through the tread polygons. Fills, walk
    // line, label and railings are not drawn in this mode.
    if (context.isSingleColorMode()) {
        drawTreadLines(context);
        return;
    }
    const int32_t treads = mFields.numTreads;
    // Tread i lies between steps i and i + 1, so a flight of 12 treads needs 13 steps, numbered 0
    // to 12. Without the first or the last of them nothing is drawn.
    if (treads < 1 || getStep(0) == nullptr || getStep(treads) == nullptr) {
        return;
    }
    if (getStepCount() != treads + 1) {
        reportInternalError(kDrawSource, __LINE__, kStepCountWrong);
    }
    if (getWidth() > 0.01 && !context.suppressFills()) {
        const double scale = context.toDeviceLength(1.0);
        // This is 1.5 device units expressed in model units, so the fill keeps the same distance
        // from the flight's sides at every zoom. At a scale of 0.5 it is 3 model units.
        const double px = scale > 0.0 ? 1.5 / scale : 0.0;
        for (int32_t i = 0; i < treads; ++i) {
            // The index is checked against the limit before the polygon is asked for. A tread with
            // a polygon is filled to its own corners, any other as the four-sided piece between
            // its two steps.
            if (const polyLineS* polygon = i < kDrawnPolygonLimit ? getTreadPolygon(i) : nullptr) {
                fillPolygonVectorWithStyle(context, stairSection::getPolygonCorners(*polygon), getFill());
                continue;
            }
            const pvector& front = getStep(i)->getLine();
            const pvector& back = getStep(i + 1)->getLine();
            // The corners go round the tread: along the back line from start to end, then along
            // the front line from end to start. Taking both lines in the same direction would make
            // the shape cross itself.
            const std::vector<Location2> points{
                movedTowardsMiddle(back, STARTV, px), movedTowardsMiddle(back, ENDV, px),
                movedTowardsMiddle(front, ENDV, px), movedTowardsMiddle(front, STARTV, px)};
            fillPolygonVectorWithStyle(context, points, getFill());
        }
    }
    const bool joinedBefore = (mFields.linkFlags & kPrevLinkValid) != 0;
    const bool joinedAfter = (mFields.linkFlags & kNextLinkValid) != 0;
    const bool down = mFields.direction == 1;
    for (int32_t i = 0; i < treads; ++i) {
        if (const polyLineS* polygon = i < kDrawnPolygonLimit ? getTreadPolygon(i) : nullptr) {
            drawTreadPolygonEdges(context, *polygon);
            continue;
        }
        const stepObj& front = *getStep(i);
        const stepObj& back = *getStep(i + 1);
        const pvector& f = front.getLine();
        const pvector& j = back.getLine();
        // A side line closes the tread only where the flight isn't joined on that side. Going up,
        // a step with a side link also leaves it out; going down, the side link is not considered.
        if ((front.getSideLink(0) < 0 || down) && !joinedBefore) {
            context.drawStyledLine(f.getEndPoint(STARTV), j.getEndPoint(STARTV));
        }
        // Each tread draws only its front line, since its back line is the front line of the next
        // one and would otherwise be drawn twice.
        context.drawStyledLine(f.getEndPoint(STARTV), f.getEndPoint(ENDV));
        if ((front.getSideLink(1) < 0 || down) && !joinedAfter) {
            context.drawStyledLine(f.getEndPoint(ENDV), j.getEndPoint(ENDV));
        }
    }
    // The loop above leaves the last step's line undrawn: with 12 treads it draws steps 0 to 11,
    // and step 12 is added here. A last tread with a polygon has already drawn its own edges.
    if (treads < kDrawnPolygonLimit && getTreadPolygon(treads - 1) == nullptr) {
        const pvector& topLine = getStep(treads)->getLine();
        context.drawStyledLine(topLine.getEndPoint(STARTV), topLine.getEndPoint(ENDV));
    }
    // With the plan's centre marks on, every curved stretch of the walk line
    // marks its centre.
    if (getPicture() != nullptr && getPicture()->showsCentreMarks()) {
        for (int32_t i = 0; i < numEdges(); ++i) {
            if (const auto* arc = isEdgeSlotEmpty(i) ? nullptr : dynamic_cast<const cirArc*>(&getLine(i))) {
                drawCentreMark(context, arc->getCenter().x, arc->getCenter().y, 1.0);
            }
        }
    }
    if (treads > 1) {
        if (hasOptionBit(kFlagShowWalkLine)) {
            drawWalkLine(context);
        }
        if (hasOptionBit(kFlagShowLabel) && drawsDirectionLabel()) {
            drawDirectionLabel(context);
        }
        if ((mRailingByte & kRailingBit1) != 0 && !context.suppressFills()) {
            drawPlanRailings(context);
        }
    }
}

void stairSection::drawPlanRailings(drawingContext& context)
{
    const double half = getHandrailWidth() / 2.0;
    for (int s = 0; s < 2; ++s) {
        // Bits 4 and 5 of the link flags tell whether side 0 and side 1 are joined. A joined side
        // 1 gets no railing here, while a joined side 0 still gets one if the flight has more than
        // one tread.
        const bool joined = (mFields.linkFlags & (1u << (4 + s))) != 0;
        // Adding the side to kFlagRailing0 requires the options of the two sides to be neighbours
        // in value.
        if (!hasOptionBit(kFlagRailing0 + s) || (joined && !(s == 0 && mFields.numTreads > 1))) {
            continue;
        }
        for (int32_t j = 0; j < mFields.numTreads; ++j) {
            stepObj* step = getStep(j);
            if (step == nullptr) {
                break;
            }
            const std::vector<Location3> run = step->getRailPoints(nullptr, j, s);
            // Comparing k + 1 with the size, rather than k with size - 1, keeps an empty run from
            // wrapping round to a huge unsigned count. A run of one point draws nothing.
            for (size_t k = 0; k + 1 < run.size(); ++k) {
                drawPlanRail(context, Location2(run[k].x, run[k].y), Location2(run[k + 1].x, run[k + 1].y), half);
            }
        }
    }
}

// Draws the rail as the four sides of a rectangle centred on its line. From (0, 0) to (10, 0) with
// a half width of 1, the corners are (0, 1), (10, 1), (10, -1) and (0, -1).
void drawPlanRail(drawingContext& context, const Location2& from, const Location2& to, double halfWidth)
{
    const double length = from.distanceTo(to);
    if (!(length > 0.0)) {
        return;
    }
    // Left of the rail's way, half the rail's width out.
    const double lx = -(to.y - from.y) / length * halfWidth;
    const double ly = (to.x - from.x) / length * halfWidth;
    const Location2 a(from.x + lx, from.y + ly);
    const Location2 b(to.x + lx, to.y + ly);
    const Location2 c(to.x - lx, to.y - ly);
    const Location2 d(from.x - lx, from.y - ly);
    context.drawStyledLine(a, b);
    context.drawStyledLine(d, c);
    context.drawStyledLine(a, d);
    context.drawStyledLine(b, c);
}

void stairSection::drawTreadLines(drawingContext& context)
{
    std::vector<double> positions;
    const int32_t treadFine = int32_t(std::lround(mFields.treadWidth * gLengthSubdivisions)) - 1;
    const int16_t count = layoutTreads(&positions, treadFine, false, 0);
    VIX_ASSERT(count < kMaxStairTreads);
    const double from = getSideOffset(0, 0.0);
    const double to = getSideOffset(1, 0.0);
    // Bounded by both the positions filled in and the count returned, so neither is overrun if
    // they differ.
    for (size_t i = 0; i < positions.size() && i < size_t(count); ++i) {
        if (const polyLineS* polygon = getTreadPolygon(int32_t(i))) {
            drawTreadPolygonEdges(context, *polygon);
            continue;
        }
        // The first position gets no line across the band. This test must stay after the polygon
        // branch, or a first tread with a polygon would lose its edges.
        if (i == 0) {
            continue;
        }
        const Location2 on = pointAtDistance(positions[i], false);
        const Vector2 direction = getDirectionAt(positions[i], false);
        // Turns the direction a quarter to the right: (1, 0) becomes (0, -1). The side offsets are
        // measured along this vector, so a negative one lies to the left.
        const Vector2 right(direction.dy, -direction.dx, 1.0);
        context.drawStyledLine(Location2(on.x + right.dx * from, on.y + right.dy * from),
                               Location2(on.x + right.dx * to, on.y + right.dy * to));
    }
    // The band's outline around the treads, or the flared outline.
    if (mOutline) {
        drawTreadPolygonEdges(context, *mOutline);
    } else {
        path::drawObject(context);
    }
    drawFlareTicks(context);
}

void stairSection::drawFlareTicks(drawingContext& context) const
{
    const double scale = context.toDeviceLength(1.0);
    // The scale is divided by below, so a context without a positive one draws no ticks.
    if (!(scale > 0.0) || getFirstLine() == nullptr) {
        return;
    }
    // Screen units in model units: the ticks keep their size at every zoom.
    const double unit = 1.0 / scale;
    constexpr double kTickFrom = 4.0;
    constexpr double kTickTo = 12.0;
    constexpr double kTickSpacing = 4.0;
    for (int side = 0; side < 2; ++side) {
        // Where the flares of this side leave the band, marked by a short
        // stroke standing out of the band's side.
        Location2 firstFoot;
        // The order of the ends matters: the foot stored for end 0 is what end 1 is compared with.
        for (int end = 0; end < 2; ++end) {
            const FlarePoint flare = getFlarePoint(side, end, 3);
            const Vector2 along(flare.direction.dx, flare.direction.dy, 1.0);
            const Vector2 right(along.dy, -along.dx, 1.0);
            const double outward = side == 0 ? -1.0 : 1.0;
            Location2 foot = flare.point;
            // At a scale of 2 a unit is 0.5, so feet less than 2 model units apart count as one
            // place and the second is moved 2 along the flare's direction.
            if (end == 1 && foot.distanceTo(firstFoot) < kTickSpacing * unit) {
                // Both ends' ticks at one place (a short flight, or flares
                // starting together): the second stands beside the first.
                foot = Location2(foot.x + along.dx * kTickSpacing * unit, foot.y + along.dy * kTickSpacing * unit);
            }
            if (end == 0) {
                firstFoot = foot;
            }
            const double from = outward * kTickFrom * unit;
            const double to = outward * kTickTo * unit;
            context.drawStyledLine(Location2(foot.x + right.dx * from, foot.y + right.dy * from),
                                   Location2(foot.x + right.dx * to, foot.y + right.dy * to));
        }
    }
}

void stairSection::drawWalkLine(drawingContext& context) const
{
    // The walk line's offset to the right of the edge. A width of 36 and a distance of 12 give 6;
    // a distance beyond half the width gives a negative offset, to the left.
    const double s = getWidth() / 2.0 - getWalkLineDistance();
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        const Location2 a = edge.getEndPoint(STARTV);
        const Location2 b = edge.getEndPoint(ENDV);
        const Vector2 ra = edge.getRightNormal(a);
        const Vector2 rb = edge.getRightNormal(b);
        if (!edge.isArc()) {
            context.drawStyledLine(Location2(a.x + ra.dx * s, a.y + ra.dy * s), Location2(b.x + rb.dx * s, b.y + rb.dy * s));
            continue;
        }
        // An arc at the walk line's offset: short chords along it.
        constexpr int kPieces = 24;
        Location2 previous(a.x + ra.dx * s, a.y + ra.dy * s);
        for (int k = 1; k <= kPieces; ++k) {
            // Equal steps along the edge itself, each moved out by the normal at that point, so
            // the chords follow the curve. The first chord starts from the offset point of the
            // arc's start.
            const Location2 p = edge.pointAtDistance2(edge.getLength() * k / kPieces, STARTV);
            const Vector2 r = edge.getRightNormal(p);
            const Location2 q(p.x + r.dx * s, p.y + r.dy * s);
            context.drawStyledLine(previous, q);
            previous = q;
        }
    }
}

void stairSection::drawDirectionLabel(drawingContext& context) const
{
    const double unit = gRoundUnitsPerInch;
    const double d = getWalkLineDistance();
    const double walkLength = getSideLength(d, 5);
    if (!(walkLength > 0.0)) {
        return;
    }
    const bool down = mFields.direction != 0;
    const double s = getWidth() / 2.0 - d;
    // Turns a distance along the walk line into a point on it. On a curve the walk line and the
    // path differ in length, so the distance is first converted to one along the path; the point
    // there is then moved sideways by s. Clamping keeps it within the flight.
    auto walkPoint = [&](double alongWalk) {
        const double along = sideDistanceToPathDistance(std::clamp(alongWalk, 0.0, walkLength), d);
        const Location2 on = pointAtDistance(along, false);
        const Vector2 direction = getDirectionAt(along, false);
        return Location2(on.x + direction.dy * s, on.y - direction.dx * s);
    };
    // On a walk line shorter than twice the label distance the label stands in the middle. Going
    // down it is measured from the far end: with a walk line of 100 nominal inches it stands at
    // 90, going up at 10.
    const double labelAt = std::min(kLabelDistance * unit, walkLength / 2.0);
    const double start = down ? walkLength - labelAt : labelAt;
    const Location2 anchor = walkPoint(start);
    const fontObj font;
    const fontClass style(context, font, 0, context.getColor(), 0, 0.0, kLabelHeight * unit);
    textRecord record;
    record.position = anchor;
    record.text = getDirectionLabel();
    record.size = kLabelHeight * unit;
    record.alignment = 1;
    context.drawText(record);
    // The arrow runs along the walk line from beyond the label towards the
    // far end, stopping short of it.
    const double arrowFrom = down ? start - kLabelHeight * unit : start + kLabelHeight * unit;
    const double arrowTo = down ? labelAt / 2.0 : walkLength - labelAt / 2.0;
    // Over 100 nominal inches the arrow runs from 16 to 95 going up and from 84 to 5 going down.
    // At 21 or less there is no room past the label, the two distances meet or cross, and the
    // arrow is left out.
    if ((down && arrowFrom > arrowTo) || (!down && arrowTo > arrowFrom)) {
        drawArrowLine(context, walkPoint(arrowFrom), walkPoint(arrowTo), kArrowHead * unit, context.getColor());
    }
}
