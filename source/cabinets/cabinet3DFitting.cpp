// Fitting a cabinet's outline polygon to what stands beside it: the two
// side edges of a four-edge outline moved onto the wall surface or the
// neighbour's side (half-way between two cabinets), cut to a corner
// partner's back and front or to a neighbour's own countertop, and the ends
// of an outline trimmed against lines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "cad/picture.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

// Moves the side edges of an outline so that they meet what the cabinet stands against, and trims
// outline ends to given lines. For either side fitOutlineToNeighbours tries a neighbour's own
// countertop first, then a corner partner, then the wall or cabinet alongside. The first two cut
// the ends with trimOutlineEnd, the third shifts the whole edge to the line from
// getSideReferenceLine. In a four-edge outline edge 1 is the back, edge 3 the front, edge 2 side 0
// and edge 0 side 1. Outlines are changed in place, and their cache is cleared afterwards.
constexpr int16_t kFitBack = 2;
constexpr int16_t kFitFront = 3;
constexpr double kFitMoveTolerance = 0.00001;
constexpr double kFitBeyondReference = 0.01;
// In inches, unlike the two tolerances above, which are compared with model distances unscaled.
constexpr double kFitCustomTopReach = 3.0;
// Limit on the sine of the angle between two edges, about 5.7 degrees.
constexpr double kFitCustomTopParallel = 0.1;

// Where the edge's line meets the other line; false when they do not.
bool fitCrossing(const Line& edge, const pvector& line, Location2& point)
{
    if (edge.isArc()) {
        return false;
    }
    bool parallel = false;
    // The point is written even for parallel lines, so it may be used only when the result is
    // true.
    point = edge.getBox().intersect(line, parallel, 0.0001);
    return !parallel;
}

} // namespace

// Cuts the back edge at line1 and the front edge at line2, then stretches the side edge between
// the two cuts. A false result leaves the outline as it was.
bool cabinet::trimOutlineEnd(polyLine& outline, int16_t end, const pvector& line1, const pvector& line2)
{
    if (outline.numEdges() != 4 || (end != 0 && end != 1)) {
        return false;
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            return false;
        }
    }
    Line& back = outline.getLine(1);
    Line& front = outline.getLine(3);
    Location2 p;
    Location2 q;
    // Both cuts are found before anything is moved, so a failure at the second cannot leave the
    // outline half trimmed.
    if (!fitCrossing(back, line1, p) || !fitCrossing(front, line2, q)) {
        return false;
    }
    Line& side = outline.getLine(end == 0 ? 2 : 0);
    // The edges follow one another round the outline: on side 0 the back ends where the side
    // starts and the side ends where the front starts. On side 1 the order is front, side, back.
    if (end == 0) {
        back.setEndPoint(ENDV, p);
        front.setEndPoint(STARTV, q);
        side.setEndPoint(STARTV, p);
        side.setEndPoint(ENDV, q);
    } else {
        back.setEndPoint(STARTV, p);
        front.setEndPoint(ENDV, q);
        side.setEndPoint(STARTV, q);
        side.setEndPoint(ENDV, p);
    }
    // The edges were changed directly, so values the outline has cached no longer fit them.
    outline.clearCache();
    return true;
}

std::unique_ptr<Line> cabinet::getCustomOutlineEdge(int16_t tag, bool last) const
{
    // Cabinets keep no outline of their own shape: the edge is the one the
    // outline of the box builds for the side.
    return makeSideEdge(tag, last);
}

// Gives the line the side is to be fitted to. A wall gives its nearer surface, a cabinet its
// facing side, lengthened or shortened to suit the kind of surface. With neither of them it is the
// cabinet's own side reversed.
pvector cabinet::getSideReferenceLine(int16_t side, int32_t kind) const
{
    const pvector own = getSide(side);
    if (side < 0 || side >= ALLSIDES) {
        return own.getReversed();
    }
    const Location2 middle = own.getPointAlong(own.getLength() / 2.0, STARTV);
    // What stands near may be a cabinet as well as a wall, so the casts decide which case applies.
    lobject* against = getNearWall(side);
    if (const auto* wall = dynamic_cast<const Wall*>(against); wall != nullptr) {
        // The surface of the wall that faces the cabinet.
        pvector best;
        // A negative value means that no surface has been measured yet.
        double nearest = -1.0;
        for (const int16_t wallSide : {int16_t(0), int16_t(1)}) {
            pvector surface = wall->getReferenceLine();
            surface.offsetSideways(wall->getSurfaceOffset(wallSide, 0));
            const Vector2 d = surface.getDirection(STARTV);
            // The cross product with the surface's direction gives the distance at right angles to
            // it, whichever side the point lies on.
            const double off = std::fabs((middle.x - surface.getStart().x) * d.dy - (middle.y - surface.getStart().y) * d.dx);
            if (nearest < 0.0 || off < nearest) {
                nearest = off;
                best = surface;
            }
        }
        const Vector2 a = best.getDirection(STARTV);
        const Vector2 b = own.getDirection(STARTV);
        // The result runs against the cabinet's own side, as a neighbour's edge would in an
        // outline wound the same way.
        return a.dx * b.dx + a.dy * b.dy > 0.0 ? best.getReversed() : best;
    }
    const auto* neighbour = dynamic_cast<const cabinet*>(against);
    if (neighbour == nullptr) {
        return own.getReversed();
    }
    const int16_t facing = getAgainstSide(side);
    pvector line = neighbour->getSide(facing);
    // Positive for a countertop, which reaches past the box, and negative for a toe kick, which
    // stands back from it; other kinds use the side as it is.
    double extension = 0.0;
    if (kind == kSurfaceCountertop) {
        extension = neighbour->getCountertopOverhang(true) * gFineIncrement;
    } else if (kind == kSurfaceToeKick) {
        extension = -neighbour->getToeKickInset() * gFineIncrement;
    }
    if (extension == 0.0) {
        return line;
    }
    // Which ends of the neighbour's side lie at its front and at its back.
    const Vector2 out = neighbour->getFrontDirection();
    const Vector2 d = line.getDirection(STARTV);
    // The side's direction is compared with the neighbour's front direction, since which end is
    // the front one depends on the side.
    const bool endTowardsFront = d.dx * out.dx + d.dy * out.dy > 0.0;
    if (facing == 0 || facing == 1 || facing == kFitBack) {
        const bool backFree =
            neighbour->getNearWall(kFitBack) == nullptr && (kind == kSurfaceCountertop || !neighbour->hasOption(kBackToeArea));
        if (facing == kFitBack) {
            line.extendBy(STARTV, extension);
            line.extendBy(ENDV, extension);
        } else {
            // The front end is moved in either case, the back end only when nothing stands behind
            // the neighbour. A 24-inch side with an overhang of 1 becomes 25 inches long, or 26
            // with a free back.
            line.extendBy(endTowardsFront ? ENDV : STARTV, extension);
            if (backFree) {
                line.extendBy(endTowardsFront ? STARTV : ENDV, extension);
            }
        }
    } else if (neighbour->isCorner()) {
        line.extendBy(ENDV, extension);
        if (neighbour->getNearWall(0) == nullptr) {
            line.extendBy(STARTV, extension);
        }
    }
    return line;
}

// Applies to shapes 0, 4 and 5 outside corners, with four filled edges; other outlines are left
// alone. The skip array, if given, is indexed by side and needs two entries.
void cabinet::fitOutlineToNeighbours(polyLine& outline, int32_t kind, double elevation, uint32_t flags,
                                     const bool* skip) const
{
    const uint8_t shape = getShapeClass();
    if ((shape != 0 && shape != 4 && shape != 5) || isCorner() || outline.numEdges() != 4) {
        return;
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            return;
        }
    }
    const bool markCovered = (flags & kFitMarkCovered) != 0;
    bool changed = false;
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        if (skip != nullptr && skip[side]) {
            continue;
        }
        const int32_t index = side == 0 ? 2 : 0;
        const cabinet* attached = getFrCorner(side);
        const auto* besideCabinet = dynamic_cast<const cabinet*>(getNearWall(side));
        // A neighbour's own countertop near this side: the ends are cut back
        // to its edge.
        const cabinet* topNeighbour = attached != nullptr ? attached : besideCabinet;
        // A custom countertop counts only at the same top height as this cabinet. If no fitting
        // edge of it is found, the side goes on to the cases below.
        if (kind == kSurfaceCountertop && topNeighbour != nullptr && topNeighbour->hasOption(kCustomCounterTop) &&
            topNeighbour->getTopHeight() == getTopHeight()) {
            pvector edgeLine;
            if (findCustomCountertopEdge(*topNeighbour, getSide(side), edgeLine)) {
                if (trimOutlineEnd(outline, side, edgeLine, edgeLine)) {
                    changed = true;
                    if (markCovered) {
                        // The flag is added with OR, so the side information already in the tag
                        // survives.
                        outline.getLine(index).setTag(outline.getLine(index).getTag() | kEdgeCovered);
                    }
                }
                // Once an edge is found the side is finished, even if the trim did not succeed.
                continue;
            }
        }
        if (attached != nullptr) {
            // Both edges are needed, because the outline's back is cut at the partner's back and
            // its front at the partner's front.
            std::unique_ptr<Line> back = attached->getCustomOutlineEdge(kFitBack, false);
            std::unique_ptr<Line> front = attached->getCustomOutlineEdge(kFitFront, false);
            if (back == nullptr || front == nullptr) {
                continue;
            }
            pvector backLine = back->getBox();
            pvector frontLine = front->getBox();
            if (kind == kSurfaceCountertop) {
                // Moved out by the partner's overhang where its top reaches
                // past its box.
                const double overhang = attached->getCountertopOverhang(true) * gFineIncrement;
                const Vector2 out = attached->getFrontDirection();
                // The partner's back line moves against its front direction and its front line
                // along it, and neither moves where something stands on that side of the partner.
                if (attached->getNearWall(kFitBack) == nullptr && !attached->hasOption(kFlatSides)) {
                    backLine = pvector(Location2(backLine.getStart().x - out.dx * overhang,
                                                 backLine.getStart().y - out.dy * overhang),
                                       backLine.getVector());
                }
                if (attached->getNearWall(kFitFront) == nullptr) {
                    frontLine = pvector(Location2(frontLine.getStart().x + out.dx * overhang,
                                                  frontLine.getStart().y + out.dy * overhang),
                                        frontLine.getVector());
                }
            }
            if (trimOutlineEnd(outline, side, backLine, frontLine)) {
                changed = true;
                if (markCovered) {
                    outline.getLine(index).setTag(outline.getLine(index).getTag() | kEdgeCovered);
                }
            }
            continue;
        }
        lobject* against = getNearWall(side);
        if (against == nullptr) {
            continue;
        }
        const pvector reference = getSideReferenceLine(side, kind);
        const Location2 middle = reference.getPointAlong(reference.getLength() / 2.0, STARTV);
        Line& edge = outline.getLine(index);
        // Signed distance from the edge to the middle of the reference line; the sign tells
        // moveEdge which way to go.
        double d = edge.sideOf(middle);
        if (besideCabinet != nullptr) {
            const double floorElevation = besideCabinet->getFloorElevation();
            const double low = floorElevation + besideCabinet->getBottomHeight() * gFineIncrement;
            const double high = floorElevation + besideCabinet->getTopHeight() * gFineIncrement;
            // With the height test on, a surface above or below the neighbour's box does not meet
            // it, so the edge is neither moved nor marked. The limits themselves count as meeting.
            if ((flags & kFitHeightTest) != 0 && !(elevation >= low && elevation <= high)) {
                continue;
            }
            const uint8_t theirs = besideCabinet->getShapeClass();
            // Two cabinets that are both shape 0, or both another shape, share the gap: with 1
            // inch between them each moves half an inch.
            if (!besideCabinet->isCorner() && (shape == 0) == (theirs == 0)) {
                // Each of the two closes half the gap.
                d /= 2.0;
            } else if (shape != 0 && theirs == 0) {
                // Beside a neighbour of shape 0 this edge stays put. Seen from that neighbour
                // neither branch applies, so it takes the whole distance and the gap is not closed
                // twice.
                d = 0.0;
            }
        } else if (dynamic_cast<const Wall*>(against) == nullptr) {
            continue;
        }
        // Tiny moves are dropped, but an edge already in place is still marked below.
        if (std::fabs(d) > kFitMoveTolerance) {
            outline.moveEdge(index, d, 0);
            changed = true;
        }
        if (markCovered) {
            // The ends reaching past the reference line are split off; the
            // part along it is covered.
            Line* middlePart = &outline.getLine(index);
            // Copied before any split, so both distances refer to the full edge.
            const pvector line = middlePart->getBox();
            const double a = line.distanceAlong(STARTV, reference.getStart());
            const double b = line.distanceAlong(STARTV, reference.getEndPoint(ENDV));
            const double low = std::min(a, b);
            const double high = std::max(a, b);
            // The far end is split off first, while middlePart still begins at the edge's start;
            // the second split then yields the part after low. On an edge 24 long with a reference
            // from 2 to 20, the cut at 20 leaves 0 to 20 and the cut at 2 leaves 2 to 20. Cuts
            // within 0.01 of an end are skipped to avoid slivers.
            if (high < line.getLength() - kFitBeyondReference && high > kFitBeyondReference) {
                middlePart->splitLineAt(line.getPointAlong(high, STARTV));
            }
            if (low > kFitBeyondReference && low < line.getLength() - kFitBeyondReference) {
                middlePart = middlePart->splitLineAt(line.getPointAlong(low, STARTV));
            }
            if (middlePart != nullptr) {
                middlePart->setTag(middlePart->getTag() | kEdgeCovered);
            }
            changed = true;
        }
    }
    if (changed) {
        outline.clearCache();
    }
}

// Searches the plan for a countertop belonging to the neighbour and takes its edge nearest the
// middle of the side. The first that is straight, nearly parallel and within 3 inches wins; on
// false edgeLine is not touched.
bool cabinet::findCustomCountertopEdge(const cabinet& neighbour, const pvector& side, pvector& edgeLine) const
{
    auto* floor = dynamic_cast<plan*>(getPlan());
    if (floor == nullptr) {
        return false;
    }
    const Location2 middle = side.getPointAlong(side.getLength() / 2.0, STARTV);
    const SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* top = dynamic_cast<const CounterTop*>(objects.getAt(i));
        // Countertops refer to their cabinet by sequence number. An empty slot or another kind of
        // object gives null from the cast and is passed over.
        if (top == nullptr || top->getCabinetIndex() != neighbour.getSequenceNumber() || top->numEdges() == 0) {
            continue;
        }
        Location2 nearest;
        double along = 0.0;
        Line* edge = nullptr;
        top->getNearestPoint(nearest, middle, along, edge, false);
        if (edge == nullptr || edge->isArc()) {
            continue;
        }
        const Vector2 a = edge->getDirection(STARTV);
        const Vector2 b = side.getDirection(STARTV);
        // The absolute value accepts edges running either way, since only the angle matters here.
        if (std::fabs(a.dx * b.dy - a.dy * b.dx) <= kFitCustomTopParallel &&
            nearest.distanceTo(middle) <= kFitCustomTopReach * gRoundUnitsPerInch) {
            edgeLine = edge->getBox();
            return true;
        }
    }
    return false;
}

namespace {

// The fitCrossing of the arc's circle with the line nearest the point.
bool fitCircleCrossing(const cirArc& arc, const pvector& line, const Location2& near, Location2& point)
{
    const Location2 c = arc.getCenter();
    const double r = arc.getRadius();
    const Vector2 d = line.getDirection(STARTV);
    const double fx = line.getStart().x - c.x;
    const double fy = line.getStart().y - c.y;
    // Points on the line at distance t satisfy t * t + 2 * b * t + q = 0, so t is -b plus or minus
    // the root of b * b - q. For a circle of radius 5 about the origin and a line from (-10, 3)
    // along (1, 0), b is -10, q is 84 and the root is 4, giving (-4, 3) and (4, 3).
    const double b = fx * d.dx + fy * d.dy;
    const double q = fx * fx + fy * fy - r * r;
    const double disc = b * b - q;
    // The line passes the circle without touching it, and point is left unset.
    if (disc < 0.0) {
        return false;
    }
    const double root = std::sqrt(disc);
    const Location2 a(line.getStart().x + d.dx * (-b - root), line.getStart().y + d.dy * (-b - root));
    const Location2 e(line.getStart().x + d.dx * (-b + root), line.getStart().y + d.dy * (-b + root));
    // Of the two crossings the one nearer the given point is taken, so an arc end moves to its own
    // side of the circle.
    point = a.distanceTo(near) <= e.distanceTo(near) ? a : e;
    return true;
}

} // namespace

// Narrows a six-edge outline with a bowed front by moving the edges at both ends of the arc
// inwards by x. A null outline or an empty slot throws. On false the outline may already be
// rotated and one end trimmed, so callers should not treat it as unchanged.
bool cabinet::trimBowFrontToeKick(polyLine* outline, double x)
{
    if (outline == nullptr) {
        VIX_THROW(kVixNullPointer, "cpoly");
    }
    if (outline->numEdges() != 6) {
        return false;
    }
    int32_t arcIndex = -1;
    for (int32_t i = 0; i < 6; ++i) {
        if (outline->isEdgeSlotEmpty(i)) {
            VIX_THROW(kVixNullPointer, "sline");
        }
        if (arcIndex < 0 && outline->getLine(i).isArc()) {
            arcIndex = i;
        }
    }
    if (arcIndex < 0) {
        return false;
    }
    // Starting two edges past the arc puts the arc at index 4: an arc at 1 makes edge 3 the start,
    // and edge 1 is then the fifth in order. The short edges become 3 and 5, the long ones 2 and
    // 0.
    outline->rotateToStartAt((arcIndex + 2) % 6);
    if (!outline->getLine(4).isArc()) {
        return false;
    }
    auto& arc = static_cast<cirArc&>(outline->getLine(4));
    // The first pass handles the arc's start with edges 3 and 2, the second its end with edges 5
    // and 0.
    for (int16_t j = 0; j < 2; ++j) {
        Line& shortEdge = outline->getLine(j == 0 ? 3 : 5);
        Line& longEdge = outline->getLine(j == 0 ? 2 : 0);
        // Moved in (to the right of the clockwise outline) by x.
        pvector line = shortEdge.getBox();
        line.offsetSideways(x);
        const int16_t arcEnd = j == 0 ? STARTV : ENDV;
        Location2 onArc;
        if (!fitCircleCrossing(arc, line, arc.getEndPoint(arcEnd), onArc)) {
            return false;
        }
        // The arc end moves before the short edge is set, because the short edge takes its new end
        // from the arc.
        arc.moveEndTo(arcEnd, onArc);
        bool parallel = false;
        const Location2 cut = longEdge.getBox().intersect(line, parallel, 0.01);
        if (parallel) {
            return false;
        }
        // The long edge is cut by the same shifted line, which keeps it joined to the short edge
        // at the cut.
        longEdge.setEndPoint(j == 0 ? ENDV : STARTV, cut);
        if (j == 0) {
            shortEdge.setEndPoint(STARTV, cut);
            shortEdge.setEndPoint(ENDV, arc.getEndPoint(STARTV));
            // The tags mark the short edges as the start and the end of the run that holds the
            // arc.
            setEdgeTag(shortEdge, kTagArcRunStart);
        } else {
            shortEdge.setEndPoint(STARTV, arc.getEndPoint(ENDV));
            shortEdge.setEndPoint(ENDV, cut);
            setEdgeTag(shortEdge, kTagArcRunEnd);
        }
    }
    outline->clearCache();
    return true;
}
