// What dimension lines find on a flight: its start and end, and the sides of
// its band along every edge (on a curved edge the two points of the side's
// arc straight across from its centre, as the dimension line runs).
#include <cmath>
#include <cstdlib>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "dimensions/ExtentDimensions.h"
#include "dimensions/dimenLine.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "stairs/path.h"

namespace {

// Point ids: the start and the end, then 4 + the edge index, with a bit for
// side 1 and, on an arc, one for the second of its two points.
constexpr int16_t kStartPoint = 2;
constexpr int16_t kEndPoint = 3;
constexpr int16_t kFirstEdgePoint = 4;
constexpr int16_t kSideOneBit = 0x80;
constexpr int16_t kSecondArcPointBit = 0x40;
// Edges beyond this index offer no side points (their ids would run into
// the bits).
constexpr int32_t kMostDimensionedEdges = kSecondArcPointBit - kFirstEdgePoint;
// A side point of an arc counts only this near the arc.
constexpr double kOnArc = 0.01;

// Whether the point of the arc's circle lies on the arc, within kOnArc of
// its length.
bool liesOnArc(const ArcGeometry& arc, const Location2& point)
{
    const double turn = arc.angularDistanceFrom(STARTV, point);
    const double r = std::fabs(arc.radius);
    return turn * r >= -kOnArc && turn * r <= arc.getSweep() * r + kOnArc;
}

int16_t edgePointId(int32_t edge, int side)
{
    return int16_t(kFirstEdgePoint + edge + (side == 1 ? kSideOneBit : 0));
}

} // namespace

double path::getSideArcRadius(const cirArc& arc, int side) const
{
    // The side line's distance from the centre: the side lies along the
    // edge's right normal, which points away from the centre or towards it
    // as the arc turns.
    const Location2 start = arc.getEndPoint(STARTV);
    const Location2& centre = arc.getCenter();
    const Vector2 right = arc.getRightNormal(start);
    const double outward = right.dx * (start.x - centre.x) + right.dy * (start.y - centre.y) >= 0.0 ? 1.0 : -1.0;
    return arc.getRadius() + outward * getSideOffset(side, 0.0);
}

const Line* path::getDimensionEdge(int16_t kind, int& side) const
{
    side = (kind & kSideOneBit) != 0 ? 1 : 0;
    const int32_t index = (kind & ~(kSideOneBit | kSecondArcPointBit)) - kFirstEdgePoint;
    if (index >= 0 && index < numEdges() && !isEdgeSlotEmpty(index)) {
        return &getLine(index);
    }
    // An id that names no edge stands for the last one.
    return getLastLine();
}

void path::addDimensionPoints(dimenLine& line, TovelView& view)
{
    const uint32_t flags = dimenLine::getViewDimensionFlags(view);
    if (!isVisibleIn(view) || numEdges() < 1 ||
        (flags & (dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption)) == 0) {
        return;
    }
    const bool endMarks = (flags & dimenLine::kEndMarksOption) != 0;
    const double tolerance = view.getPickTolerance();
    // The end caps, across the band at the start and the end.
    for (const int16_t id : {kStartPoint, kEndPoint}) {
        const int16_t end = id == kStartPoint ? STARTV : ENDV;
        if (const std::unique_ptr<Line> cap = getBandLine(end == STARTV ? 3 : 1, end == STARTV ? -1 : numEdges() - 1)) {
            line.offerEdge(view, *this, cap->getPvector(), id, id, endMarks);
        }
    }
    const Vector2 across = line.getPerpendicular();
    for (int32_t i = 0; i < numEdges() && i < kMostDimensionedEdges; ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        for (const int side : {0, 1}) {
            const int16_t id = edgePointId(i, side);
            const auto* arc = edge.isArc() ? dynamic_cast<const cirArc*>(&edge) : nullptr;
            if (arc == nullptr) {
                const pvector& run = edge.getPvector();
                const Vector2 right = edge.getRightNormal(run.getStart());
                const double lateral = getSideOffset(side, 0.0);
                const Location2 from(run.getStart().x + right.dx * lateral, run.getStart().y + right.dy * lateral);
                line.offerEdge(view, *this, pvector(from, run.getVector()), id, id, endMarks);
                continue;
            }
            // The side's arc, met where the line through the centre across
            // the dimension line reaches it.
            const double radius = getSideArcRadius(*arc, side);
            const Location2& centre = arc->getCenter();
            for (const int16_t which : {int16_t(0), kSecondArcPointBit}) {
                const double sense = which == 0 ? 1.0 : -1.0;
                const Location2 p(centre.x + across.dx * radius * sense, centre.y + across.dy * radius * sense);
                const Location2 onEdge(centre.x + across.dx * arc->getRadius() * sense,
                                       centre.y + across.dy * arc->getRadius() * sense);
                if (liesOnArc(arc->getArcGeometry(), onEdge)) {
                    line.addDimensionPointAt(tolerance, *this, int16_t(id | which), p);
                }
            }
        }
    }
}

Location2 path::getDimensionPoint(int16_t kind) const
{
    if (kind == kStartPoint || kind == kEndPoint) {
        return getEndPoint(kind == kStartPoint ? STARTV : ENDV);
    }
    int side = 0;
    const Line* edge = getDimensionEdge(kind, side);
    if (edge == nullptr) {
        return getEndPoint(STARTV);
    }
    const Location2 start = edge->getEndPoint(STARTV);
    const Vector2 right = edge->getRightNormal(start);
    const double lateral = getSideOffset(side, 0.0);
    return Location2(start.x + right.dx * lateral, start.y + right.dy * lateral);
}

bool path::getAttachPoint(Location2& point, const dimenLine& line, const dimenMark& mark) const
{
    if (mark.kind == kStartPoint || mark.kind == kEndPoint) {
        return false;
    }
    int side = 0;
    const Line* edge = getDimensionEdge(mark.kind, side);
    const auto* arc = edge != nullptr && edge->isArc() ? dynamic_cast<const cirArc*>(edge) : nullptr;
    if (arc == nullptr) {
        return false;
    }
    // On the side's arc straight across from the centre as the line runs
    // now, on the far side for the second point.
    const double radius = getSideArcRadius(*arc, side);
    const double sense = (mark.kind & kSecondArcPointBit) != 0 ? -1.0 : 1.0;
    const Vector2 across = line.getPerpendicular();
    const Location2& centre = arc->getCenter();
    point = Location2(centre.x + across.dx * radius * sense, centre.y + across.dy * radius * sense);
    return true;
}

double path::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    int side = 0;
    const Line* edge = kind == kStartPoint || kind == kEndPoint ? nullptr : getDimensionEdge(kind, side);
    const auto* arc = edge != nullptr && edge->isArc() ? dynamic_cast<const cirArc*>(edge) : nullptr;
    if (arc == nullptr) {
        return DimensionableInterface::distanceToDimensionPoint(line, kind);
    }
    // An arc's side is as far from the line as its centre, brought a
    // quarter of the side's radius nearer; one unit when the line runs
    // within that of the centre.
    const double quarter = std::fabs(getSideArcRadius(*arc, side)) / 4.0;
    const double c = line.pointSide(arc->getCenter());
    if (std::fabs(c) < quarter) {
        return 1.0;
    }
    const double moved = c > 0.0 ? c - quarter : c + quarter;
    return moved == 0.0 ? 1.0 : moved;
}

bool path::getDimensionDirection(const edit& controller, Location2& anchor, Vector2& direction) const
{
    const pvector line = getEditedLine(controller);
    const double length = line.getLength();
    if (!(length > 0.0)) {
        return false;
    }
    const Vector2& v = line.getVector();
    const Location2& pointer = controller.getPlanPoint();
    const double fraction = line.distanceAlong(STARTV, pointer) / length;
    if (fraction < 0.1 || fraction > 0.9) {
        anchor = pointer;
        direction = Vector2(-v.dy, v.dx, 1.0);
    } else {
        anchor = line.projectPoint(pointer);
        direction = Vector2(v.dx, v.dy, 1.0);
    }
    return true;
}

void path::addEditDimensions(edit& controller)
{
    // The dimension stands 48 rounded inches off what it measures.
    constexpr double kOffsetInches = 48.0;
    Location2 anchor;
    Vector2 runs;
    if (!getDimensionDirection(controller, anchor, runs)) {
        return;
    }
    TovelView& view = controller.getView();
    std::vector<dimenLine*> made;
    // The extent line runs along the left perpendicular of the direction it
    // is given: it is handed the way the dimension runs turned right.
    ExtentDimensions::createExtentDimension(view, anchor, Vector2(runs.dy, -runs.dx, 1.0), *this, made,
                                            kOffsetInches * gRoundUnitsPerInch, view.getDisplayOptions());
    for (dimenLine* dimension : made) {
        controller.addTempDimension(dimension);
    }
}
