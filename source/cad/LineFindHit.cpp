// How a CAD line shows itself and answers the pointer: drawing, bounds, the
// distance and rectangle hit tests and the joist direction line's values.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "shell/StringTable.h"
#include "cad/CadIntersection.h"
#include "cad/CadSnapping.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/arrowheadPainter.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "model/ArrowRecord.h"
#include "model/FindInfo.h"
#include "model/ObjectCopyMap.h"
#include "shell/TovelView.h"

namespace {

// Arrow sizes are small-length units; drawing wants plan units.
double planSize(int16_t size)
{
    // The division runs in double, so a size that is not a whole multiple of gStepsPerInch keeps
    // its fraction.
    return double(size) / double(gStepsPerInch) * gRoundUnitsPerInch;
}

// The size of the marks of a joist direction line: 6 unit lengths.
double joistMarkSize()
{
    return 6.0 * gRoundUnitsPerInch;
}

// The joist label is 4 unit lengths high.
double joistLabelHeight()
{
    return 4.0 * gRoundUnitsPerInch;
}

// The borders count as inside, so a point exactly on an edge of the box is a hit.
bool insideBox(const BoundingBox& box, const Location2& p)
{
    return box.minX <= p.x && p.x <= box.maxX && box.minY <= p.y && p.y <= box.maxY;
}

// The cross product of pq and pr: its sign tells on which side of the line through p and q the
// point r lies, and zero means all three are in line. For p (0,0), q (4,0) and r (1,2) it gives 4
// * 2 - 0 * 1 = 8.
double orient(const Location2& p, const Location2& q, const Location2& r)
{
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// Tests only the box spanned by p and q. It tells whether r is on the segment only once orient has
// returned zero for the three points, which is how segmentsMeet uses it.
bool within(const Location2& p, const Location2& q, const Location2& r)
{
    return std::fmin(p.x, q.x) <= r.x && r.x <= std::fmax(p.x, q.x) && std::fmin(p.y, q.y) <= r.y &&
           r.y <= std::fmax(p.y, q.y);
}

// Whether two segments cross or touch, ends included.
bool segmentsMeet(const Location2& a, const Location2& b, const Location2& c, const Location2& d)
{
    // Each segment's ends are tested against the line through the other. For a (0,0), b (4,0), c
    // (2,-1), d (2,3) the values are -4, 12, 8 and -8: both pairs differ in sign, so the segments
    // cross.
    const double o1 = orient(a, b, c);
    const double o2 = orient(a, b, d);
    const double o3 = orient(c, d, a);
    const double o4 = orient(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
        return true;
    }
    // A zero means an end lies on the other segment's line, and within then decides whether it is
    // on the segment itself. This catches touching ends and overlapping segments in one line,
    // which the strict sign test above leaves out.
    return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
           (o4 == 0 && within(c, d, b));
}

// A value as a length text: whole numbers without decimals.
std::string formatLength(double value)
{
    char text[32];
    // The small margin lets a value that arithmetic left a hair off a whole number still print as
    // whole: 16.0000000001 gives "16", while 19.2 falls through to %g and gives "19.2".
    if (std::fabs(value - std::round(value)) < 1e-9) {
        std::snprintf(text, sizeof text, "%d", int(std::lround(value)));
    } else {
        std::snprintf(text, sizeof text, "%g", value);
    }
    return text;
}

} // namespace

// --- Drawing -----------------------------------------------------------------------------

void Line::drawObject(drawingContext& context)
{
    const Location2 start = getEndPoint(STARTV);
    const Location2 end = getEndPoint(ENDV);
    // With kFlagA6 set, a joist direction line is drawn as a plain line without marks or label;
    // getJoistInfo tests the same flag and then reports no joists.
    if (isJoistDirectionLine() && (getFlags() & kFlagA6) == 0) {
        const rgbColor colour = getDrawColor(context);
        arrowheadPainter::draw(context, ArrowRecord::kDefaultKind, joistMarkSize(), colour, end, getDirection(STARTV));
        arrowheadPainter::draw(context, ArrowRecord::kDefaultKind, joistMarkSize(), colour, start, getDirection(ENDV));
        // The label needs the plan's defaults and floor number. A line without a picture, owner or
        // defaults still gets its two marks, but no label.
        const basePlan* plan = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
        if (genPlanInfo* defaults = plan != nullptr ? plan->getGenInfo() : nullptr) {
            const std::string label = getJoistLabel(defaults, plan->getFloorNumber());
            drawTextAlongLine(context, mGeometry, getLength() / 2.0, joistLabelOffset(), label, joistLabelHeight(),
                              colour);
        }
    }
    if (getPicture() != nullptr && (getShowLength() || getShowAngle())) {
        drawSegmentLabels(context, mGeometry, getListIndex());
    }
    context.drawStyledLine(start, end);
    drawArrowHeads(context);
}

// Chooses the side of the line the label goes on by the line's direction. A line running towards
// greater x gets the negative offset. Upright and leftward ones get the positive; the 0.1 margin
// puts nearly upright lines with the latter, so tiny changes of angle about the vertical do not
// flip the label.
double Line::joistLabelOffset() const
{
    const double gap = 1.5 * gRoundUnitsPerInch;
    return mGeometry.getVector().dx > 0.1 ? -gap : gap;
}

void Line::drawSelected(drawingContext& context, int16_t handle)
{
    // Below this length no selection marks are drawn at all.
    if (getLength() < kShortestSelectable) {
        return;
    }
    CADObject::drawSelected(context, handle);
}

void Line::drawArrowHeads(drawingContext& context)
{
    if (!isLineArrow()) {
        return;
    }
    const basePlan* plan = nullptr;
    const byLayerColor arrowColour = getArrowColor(plan);
    // A by-layer arrow colour holds no colour of its own, so the head takes the one the line is
    // drawn in.
    const rgbColor colour = arrowColour.isByLayer() ? getDrawColor(context) : arrowColour.colour;
    int16_t size = getArrowSize(plan);
    // kUnscaledSize is a marker, not a size. It must be replaced by the default before planSize
    // scales it; addToBounds makes the same replacement, so that bounds and drawing agree.
    if (size == ArrowRecord::kUnscaledSize) {
        size = getDefaultArrowSize(plan);
    }
    const int16_t kind = getArrowKind(plan);
    // In a chain of lines a head belongs only on a free end, so an end with a following line gets
    // none. The start needs the both-ends setting as well.
    if (next(ENDV) == nullptr) {
        arrowheadPainter::draw(context, kind, planSize(size), colour, getEndPoint(ENDV), getDirection(STARTV));
    }
    if (getArrowBothEnds() && next(STARTV) == nullptr) {
        arrowheadPainter::draw(context, kind, planSize(size), colour, getEndPoint(STARTV), getDirection(ENDV));
    }
}

void Line::addToBounds(TovelView* view, BoundingBox& box) const
{
    CADObject::addToBounds(view, box);
    if (getShowLength() || getShowAngle()) {
        addSegmentLabelBounds(mGeometry, box);
    }
    if (!isLineArrow() && !isJoistDirectionLine()) {
        return;
    }
    // With a closed owner the box is not enlarged for heads, nor for the joist marks and label.
    if (mOwnerPoly != nullptr && mOwnerPoly->isClosed()) {
        return;
    }
    double half = joistMarkSize();
    if (!isJoistDirectionLine()) {
        int16_t size = getArrowSize(nullptr);
        if (size == ArrowRecord::kUnscaledSize) {
            size = getDefaultArrowSize(nullptr);
        }
        half = planSize(size);
    }
    // Both ends are enlarged by the full mark size in every direction, whether or not
    // drawArrowHeads puts a head there. The box may therefore be larger than the drawing.
    for (const int16_t end : {STARTV, ENDV}) {
        const Location2 p = getEndPoint(end);
        box.extendXY(Location2(p.x - half, p.y - half));
        box.extendXY(Location2(p.x + half, p.y + half));
    }
    if (isJoistDirectionLine()) {
        addJoistLabelBounds(box);
    }
}

void Line::addJoistLabelBounds(BoundingBox& box) const
{
    const basePlan* plan = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    genPlanInfo* defaults = plan != nullptr ? plan->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        return;
    }
    // The label's width estimated at one text height a character; a line
    // shorter than its label is stretched about its middle to hold it.
    const double width = double(getJoistLabel(defaults, plan->getFloorNumber()).size()) * joistLabelHeight();
    const double half = std::fmax(width, getLength()) / 2.0;
    const Vector2& d = mGeometry.getVector();
    const Location2 middle = mGeometry.getMidPoint();
    const double side = joistLabelOffset() < 0.0 ? -1.0 : 1.0;
    // Gap plus mark size make 7.5 unit lengths, applied along the normal (-dy, dx) on the side
    // joistLabelOffset picks. For a line with direction (1,0) the offset is negative, so the box
    // grows 7.5 towards smaller y.
    const double reach = side * (1.5 * gRoundUnitsPerInch + joistMarkSize());
    for (const double along : {-half, half}) {
        const Location2 p(middle.x + d.dx * along, middle.y + d.dy * along);
        box.extendXY(p);
        box.extendXY(Location2(p.x - d.dy * reach, p.y + d.dx * reach));
    }
}

// --- Hits ---------------------------------------------------------------------------------

void Line::findHit(FindInfo& info, FindInfoResult& result)
{
    // The part starts as the nearer end and is replaced by 2 for the body or 3 for a miss past an
    // end. Part 2 is also set when the point is too far to the side, so a caller must compare
    // mDistance with the tolerance to know of a hit.
    const double tolerance = info.mTolerance;
    const Location2& p = info.mPoint;
    int16_t end = STARTV;
    const double t = distanceFromNearerEnd(p, end);
    result.mPart = end;
    if (getLength() <= 0.0) {
        // A line of no length is a point.
        result.mDistance = p.distanceTo(getEndPoint(STARTV));
        if (result.mDistance > tolerance) {
            result.mPart = 3;
        }
        return;
    }
    // The signed distance to the side is kept in the result, so the caller also learns on which
    // side of the line the point lies.
    const double s = sideOf(p);
    if (t >= 0.0) {
        result.mDistance = s;
        if (t > tolerance || std::fabs(s) > tolerance) {
            result.mPart = 2;
        }
        return;
    }
    // Here t is negative: the point is past the nearer end. The larger of the two offsets serves
    // as distance, raised by the smallest possible step so that a line whose span holds the point
    // wins an otherwise equal contest.
    double distance = std::nextafter(std::fmax(std::fabs(s), std::fabs(t)), std::numeric_limits<double>::max());
    double sign = s;
    // Past a corner the line's own side can mislead, so the sign comes from whichever of the two
    // lines the point is farther from sideways. With s 0.5, t -2 and the neighbour's side -2, the
    // result is just beyond -2. Only the sign changes, not the size.
    if (Line* neighbour = next(end)) {
        const double other = neighbour->sideOf(p);
        if (std::fabs(other) > std::fabs(sign)) {
            sign = other;
        }
    }
    result.mDistance = sign < 0.0 ? -distance : distance;
    if (distance > tolerance) {
        result.mPart = 3;
    }
}

bool Line::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    // The inherited test rejects first, and for kind 1 its answer is final. Other kinds go on to
    // require that the line itself meets the pick box.
    if (!lobject::hitTest(view, pickBox, kind)) {
        return false;
    }
    if (kind == 1) {
        return true;
    }
    const Location2 a = getEndPoint(STARTV);
    const Location2 b = getEndPoint(ENDV);
    if (insideBox(pickBox, a) || insideBox(pickBox, b)) {
        return true;
    }
    // The corners run round the box, so each and its successor form one edge, the modulo closing
    // the loop. A line with both ends outside can reach the interior only by crossing an edge.
    const Location2 corners[4] = {{pickBox.minX, pickBox.minY},
                                  {pickBox.maxX, pickBox.minY},
                                  {pickBox.maxX, pickBox.maxY},
                                  {pickBox.minX, pickBox.maxY}};
    for (int i = 0; i < 4; ++i) {
        if (segmentsMeet(a, b, corners[i], corners[(i + 1) % 4])) {
            return true;
        }
    }
    return false;
}

// --- Joist direction lines -------------------------------------------------------------------

int16_t Line::getJoistInfo(const genPlanInfo* defaults, int32_t floor, double& width, double& depth,
                           double& spacing) const
{
    // Cleared before any test, so the caller gets zeros, not stale values, when the answer is 0.
    // Otherwise the answer is 1 for floor joists and 2 for ceiling joists.
    width = 0.0;
    depth = 0.0;
    spacing = 0.0;
    // Only floors have framing: other sheets answer nothing.
    if (!isJoistDirectionLine() || (getFlags() & kFlagA6) != 0 || defaults == nullptr || floor < 0) {
        return 0;
    }
    const FramingDefaults& framing = defaults->getFramingDefaults(floor);
    const bool ceiling = (mLineFlags & kCeilingJoists) != 0;
    width = ceiling ? framing.ceilingJoistWidth : framing.floorJoistWidth;
    depth = ceiling ? framing.ceilingJoistDepth : framing.floorJoistDepth;
    spacing = ceiling ? framing.ceilingJoistSpacing : framing.floorJoistSpacing;
    // The line's own spacing and size replace the plan's unless they hold kJoistDefault. The size
    // replaces only the depth; the width always comes from the framing defaults.
    if (mJoistSpacing != kJoistDefault) {
        spacing = mJoistSpacing;
    }
    if (mJoistSize != kJoistDefault) {
        depth = mJoistSize;
    }
    return ceiling ? 2 : 1;
}

std::string Line::getJoistLabel(const genPlanInfo* defaults, int32_t floor) const
{
    double width = 0.0;
    double depth = 0.0;
    double spacing = 0.0;
    getJoistInfo(defaults, floor, width, depth, spacing);
    const bool metric = gUseMetric != 0;
    const std::string format = loadResourceString(metric ? 8054 : 8053);
    // Imperial lumber is named by its nominal size.
    const int w = metric ? int(std::lround(width * 10.0)) : int(std::lround(width + 0.26));
    // Adding 0.26 before rounding lifts actual sizes to nominal ones: 1.5 becomes 1.76 and gives
    // 2, 9.25 becomes 9.51 and gives 10. Metric values are multiplied by ten instead, so 3.8 gives
    // 38.
    const int d = metric ? int(std::lround(depth * 10.0)) : int(std::lround(depth + 0.26));
    const std::string spacingText = formatLength(metric ? spacing * 10.0 : spacing);
    // The text's two whole numbers and one text, filled in order.
    std::string label;
    // The first %d takes the width and any later one the depth; %s takes the spacing. A format
    // like "%dx%d @ %s" with 2, 10 and 16 gives "2x10 @ 16". Any other percent sequence is copied
    // unchanged.
    int numbers = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            if (format[i + 1] == 'd') {
                label += std::to_string(numbers++ == 0 ? w : d);
            } else {
                label += spacingText;
            }
            // Steps over the letter after the percent sign, which would otherwise be copied into
            // the label.
            ++i;
        } else {
            label += format[i];
        }
    }
    return label;
}

// --- Dimensions -------------------------------------------------------------------------------

bool Line::liesAlong(const dimenLine& line) const
{
    // Parallel alone is not enough: the start of the base segment must also lie on this line,
    // within 0.0001.
    const pvector& base = line.getBaseSegment();
    return mGeometry.getVector().isParallelTo(base.getVector(), 0.0001) &&
           std::fabs(sideOf(base.getStart())) < 0.0001;
}

void Line::getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks)
{
    // A line along the dimension line yields a single mark of kind 4, any other line one for each
    // end: 104 for the start, 105 for the end. getDimensionPoint and getDimensionAttachKind rely
    // on the same numbers.
    if (liesAlong(line)) {
        marks.push_back(dimenLine::makeMark(this, 4));
        return;
    }
    marks.push_back(dimenLine::makeMark(this, 104));
    marks.push_back(dimenLine::makeMark(this, 105));
}

Location2 Line::getDimensionPoint(int16_t kind) const
{
    return kind == 4 || kind == 104 ? getEndPoint(STARTV) : getEndPoint(ENDV);
}

double Line::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    // Kinds in this range are measured at the start point alone; the end marks 104 and 105 lie
    // above it and go to the inherited method.
    if (kind >= 4 && kind <= 103) {
        return line.pointSide(getEndPoint(STARTV));
    }
    return DimensionableInterface::distanceToDimensionPoint(line, kind);
}

int32_t Line::getDimensionMarkKind(int32_t& index) const
{
    if (mOwnerPoly == nullptr) {
        return CADObject::getDimensionMarkKind(index);
    }
    const int32_t kind = mOwnerPoly->getDimensionMarkKind(index);
    // Set after the owner's call so that the index ends up as this edge's place in the polyline,
    // whatever the owner left there.
    index = getListIndex();
    return kind;
}

int16_t Line::getDimensionAttachKind(const dimenLine& line, const Location2& point) const
{
    if (liesAlong(line)) {
        return 4;
    }
    const Location2 start = getEndPoint(STARTV);
    const Location2 end = getEndPoint(ENDV);
    // The sum of the x and y offsets is enough to compare the two ends. A tie goes to the end:
    // from (5,3) both ends of a line from (0,0) to (10,0) are 8 away, and the answer is 105.
    const double toStart = std::fabs(point.x - start.x) + std::fabs(point.y - start.y);
    const double toEnd = std::fabs(point.x - end.x) + std::fabs(point.y - end.y);
    return toStart < toEnd ? 104 : 105;
}

void Line::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if ((dimenLine::getViewDimensionFlags(view) & dimenLine::kEndMarksOption) == 0) {
        return;
    }
    const double reach = view.getPickTolerance();
    // A point is offered where the dimension line passes within reach of it.
    const auto offer = [&](Line& owner, int16_t end) {
        if (std::fabs(line.pointSide(owner.getEndPoint(end))) <= reach) {
            line.addDimensionPoint(reach, owner, end == STARTV ? dimenLine::kStartMark : dimenLine::kEndMark);
        }
    };
    for (const int16_t end : {STARTV, ENDV}) {
        offer(*this, end);
    }
    // The far ends of the neighbouring edges; their near ends are this
    // line's own.
    for (const int16_t end : {STARTV, ENDV}) {
        int16_t touching = STARTV;
        if (Line* neighbour = getNeighbourAtEnd(end, touching)) {
            // touching receives the neighbour's end at the shared corner, so the opposite one is
            // offered.
            offer(*neighbour, touching == STARTV ? ENDV : STARTV);
        }
    }
}

void Line::drawDimensionEditFeedback(edit& controller)
{
    drawEditFeedbackForPlan(controller);
}

Vector2 Line::getEditedLineVector(const edit& controller) const
{
    return getEditedLine(controller).getReversed().getVector();
}

// --- Snapping ------------------------------------------------------------------------------------

bool Line::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                           Location2& result) const
{
    // Kind 0 snaps to the nearer end, 1 to the middle and 17 to the closest point on the line. The
    // distance must be strictly less than the tolerance, and result is written only when the
    // answer is true. Kinds 0 and 1 also record an extension at this angle.
    const double angle = mGeometry.getVector().getAngleDegrees();
    switch (kind) {
    case 0: {
        const int16_t end = mGeometry.isEndNearer(point) ? ENDV : STARTV;
        const Location2 p = getEndPoint(end);
        if (!(point.distanceTo(p) < tolerance)) {
            return false;
        }
        cad_snap::addExtension(extensions, p, 15, 15, angle, 8, 8);
        result = p;
        return true;
    }
    case 1: {
        const Location2 p = pointAtDistance2(getLength() / 2.0, STARTV);
        if (!(point.distanceTo(p) < tolerance)) {
            return false;
        }
        cad_snap::addExtension(extensions, p, 16, 16, angle, 9, 9);
        result = p;
        return true;
    }
    case 17: {
        // Clamping keeps the point on the segment: on a line of length 10, a position of -3
        // becomes 0 and 14 becomes 10.
        const double t = std::fmin(std::fmax(distanceTo(STARTV, point), 0.0), getLength());
        const Location2 p = pointAtDistance2(t, STARTV);
        if (!(point.distanceTo(p) < tolerance)) {
            return false;
        }
        result = p;
        return true;
    }
    default:
        return false;
    }
}

void Line::getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points)
{
    // An object other than a drawing object (a wall) knows its own lines.
    if (dynamic_cast<const CADObject*>(other.getObject()) == nullptr) {
        intersectThroughOther(other, toPlan, points);
        return;
    }
    appendIntersections(*other.getObject(), points);
}

void Line::getIntersectionsWith(lobject& object, const ::transform&, std::vector<Location2>& points)
{
    appendIntersections(object, points);
}

void Line::getTypeLayerId(LayerID& id) const
{
    // An edge of a polyline takes the owner's layer, whatever its own line type. For a free line
    // the gable test comes first and so wins over bearing and joist.
    if (mOwnerPoly != nullptr) {
        mOwnerPoly->getTypeLayerId(id);
        return;
    }
    if (isGableLine()) {
        id = LayerID(8);
    } else if (isBearingLine() || isJoistDirectionLine()) {
        id = LayerID(6);
    } else {
        CADObject::getTypeLayerId(id);
    }
}

void Line::addEndPointSnapTargets(SnapTargetList& targets) const
{
    cad_snap::addEndPointTargets(targets, {getEndPoint(STARTV), getEndPoint(ENDV)});
}

int16_t Line::getDefaultLayer() const
{
    // The exclusive marks rank first, as for every CAD object.
    if (isLineArrow() && !getExclusiveMarkA() && !getExclusiveMarkB()) {
        return 11;
    }
    return CADObject::getDefaultLayer();
}

lobject* Line::getCopyInMap(const ObjectCopyMap& copies) const
{
    if (mOwnerPoly == nullptr) {
        return CADObject::getCopyInMap(copies);
    }
    // An edge is reached through its owner's copy, at the same index. The null, range and
    // empty-slot tests must come before getLine, because the copy may have fewer edges or a gap
    // there; the answer is then null.
    auto* ownerCopy = dynamic_cast<polyLine*>(copies.find(mOwnerPoly));
    const int32_t index = getListIndex();
    if (ownerCopy == nullptr || index < 0 || index >= ownerCopy->numEdges() || ownerCopy->isEdgeSlotEmpty(index)) {
        return nullptr;
    }
    return &ownerCopy->getLine(index);
}
