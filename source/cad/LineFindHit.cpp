// How a CAD line shows itself and answers the pointer: drawing, bounds, the
// distance and rectangle hit tests and the joist direction line's values.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "shell/StringTable.h"
#include "cad/CadSnapping.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "dimensions/arrowheadPainter.h"
#include "dimensions/dimenLine.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/ArrowRecord.h"
#include "model/FindInfo.h"

namespace {

// Arrow sizes are small-length units; drawing wants plan units.
double planSize(int16_t size)
{
    return double(size) / double(gStepsPerInch) * gRoundUnitsPerInch;
}

// The size of the marks of a joist direction line: 6 unit lengths.
double joistMarkSize()
{
    return 6.0 * gRoundUnitsPerInch;
}

bool insideBox(const BoundingBox& box, const Location2& p)
{
    return box.minX <= p.x && p.x <= box.maxX && box.minY <= p.y && p.y <= box.maxY;
}

double orient(const Location2& p, const Location2& q, const Location2& r)
{
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

bool within(const Location2& p, const Location2& q, const Location2& r)
{
    return std::fmin(p.x, q.x) <= r.x && r.x <= std::fmax(p.x, q.x) && std::fmin(p.y, q.y) <= r.y &&
           r.y <= std::fmax(p.y, q.y);
}

// Whether two segments cross or touch, ends included.
bool segmentsMeet(const Location2& a, const Location2& b, const Location2& c, const Location2& d)
{
    const double o1 = orient(a, b, c);
    const double o2 = orient(a, b, d);
    const double o3 = orient(c, d, a);
    const double o4 = orient(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
        return true;
    }
    return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
           (o4 == 0 && within(c, d, b));
}

// A value as a length text: whole numbers without decimals.
std::string formatLength(double value)
{
    char text[32];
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
    if (isJoistDirectionLine() && (getFlags() & kFlagA6) == 0) {
        const rgbColor colour = getDrawColor(context);
        arrowheadPainter::draw(context, ArrowRecord::kDefaultKind, joistMarkSize(), colour, end, getDirection(STARTV));
        arrowheadPainter::draw(context, ArrowRecord::kDefaultKind, joistMarkSize(), colour, start, getDirection(ENDV));
    }
    context.drawLine(start, end);
    drawArrowHeads(context);
}

void Line::drawSelected(drawingContext& context, int16_t handle)
{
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
    const rgbColor colour = arrowColour.isByLayer() ? getDrawColor(context) : arrowColour.colour;
    int16_t size = getArrowSize(plan);
    if (size == ArrowRecord::kUnscaledSize) {
        size = getDefaultArrowSize(plan);
    }
    const int16_t kind = getArrowKind(plan);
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
    if (!isLineArrow() && !isJoistDirectionLine()) {
        return;
    }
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
    for (const int16_t end : {STARTV, ENDV}) {
        const Location2 p = getEndPoint(end);
        box.extendXY(Location2(p.x - half, p.y - half));
        box.extendXY(Location2(p.x + half, p.y + half));
    }
}

// --- Hits ---------------------------------------------------------------------------------

void Line::findHit(FindInfo& info, FindInfoResult& result)
{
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
    const double s = sideOf(p);
    if (t >= 0.0) {
        result.mDistance = s;
        if (t > tolerance || std::fabs(s) > tolerance) {
            result.mPart = 2;
        }
        return;
    }
    double distance = std::nextafter(std::fmax(std::fabs(s), std::fabs(t)), std::numeric_limits<double>::max());
    double sign = s;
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
    width = 0.0;
    depth = 0.0;
    spacing = 0.0;
    if (!isJoistDirectionLine() || (getFlags() & kFlagA6) != 0 || defaults == nullptr) {
        return 0;
    }
    const FramingDefaults& framing = defaults->getFramingDefaults(floor);
    const bool ceiling = (mLineFlags & kCeilingJoists) != 0;
    width = ceiling ? framing.ceilingJoistWidth : framing.floorJoistWidth;
    depth = ceiling ? framing.ceilingJoistDepth : framing.floorJoistDepth;
    spacing = ceiling ? framing.ceilingJoistSpacing : framing.floorJoistSpacing;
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
    const int d = metric ? int(std::lround(depth * 10.0)) : int(std::lround(depth + 0.26));
    const std::string spacingText = formatLength(metric ? spacing * 10.0 : spacing);
    // The text's two whole numbers and one text, filled in order.
    std::string label;
    int numbers = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's')) {
            if (format[i + 1] == 'd') {
                label += std::to_string(numbers++ == 0 ? w : d);
            } else {
                label += spacingText;
            }
            ++i;
        } else {
            label += format[i];
        }
    }
    return label;
}

// --- Dimensions -------------------------------------------------------------------------------

void Line::getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks)
{
    const pvector& base = line.getBaseSegment();
    const bool along = mGeometry.getVector().isParallelTo(base.getVector(), 0.0001) &&
                       std::fabs(sideOf(base.getStart())) < 0.0001;
    if (along) {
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

// --- Snapping ------------------------------------------------------------------------------------

bool Line::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                           Location2& result) const
{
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
        const Location2 p = mGeometry.getMidPoint();
        if (!(point.distanceTo(p) < tolerance)) {
            return false;
        }
        cad_snap::addExtension(extensions, p, 16, 16, angle, 9, 9);
        result = p;
        return true;
    }
    case 17: {
        const double t = std::fmin(std::fmax(mGeometry.distanceAlong(STARTV, point), 0.0), mGeometry.getLength());
        const Location2 p = mGeometry.getPointAlong(t, STARTV);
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

void Line::getTypeLayerId(LayerID& id) const
{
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
