// A stair flight fitted to what stands around it once drawn: its band's
// sides snapped onto the walls they nearly touch, its ends linked to the
// junctions on its caps, and the rest of its staircase moved with its ends.
#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/utility.h"
#include "stairs/lineBox.h"
#include "stairs/path.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

// A band side this close to a wall's surface (model units) is snapped onto
// it.
constexpr double kSnapTolerance = 1.0;
// An edge runs along a wall when their directions cross by less than this.
constexpr double kSnapParallel = 0.05;
// A curved wall fits an arc about a centre this close to its own.
constexpr double kConcentric = 0.01;
// No wall gap found yet.
constexpr double kNoWallGap = 32766.0;
// Straight neighbours this close in direction make one straight run.
constexpr double kCollinearJoint = 0.01;

plan* flightFloorOf(const path& flight)
{
    return dynamic_cast<plan*>(flight.getPicture() != nullptr ? flight.getPicture()->getOwner() : nullptr);
}

double snapCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// The visible wall whose body (its thickness and twice the snap tolerance
// around it) holds the point, the nearest to its reference line; its slot.
Wall* wallAtProbe(plan& floor, const Location2& point, int32_t& slot)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    Wall* best = nullptr;
    double bestDistance = 0.0;
    for (int32_t w = 0; w < walls.size(); ++w) {
        Wall* wall = walls.getAt(w);
        if (wall == nullptr || wall->isInvisible()) {
            continue;
        }
        const double along = wall->getDistanceAlong(point);
        const double length =
            wall->isCurved() ? wall->getArc().getLength() : wall->getEndPoint(0).distanceTo(wall->getEndPoint(1));
        if (along < 0.0 || along > length) {
            continue;
        }
        const double distance = wall->getSignedDistance(point);
        const double reach = std::max(std::fabs(wall->getSurfaceOffset(0, 0)), std::fabs(wall->getSurfaceOffset(1, 0))) +
                             2.0 * kSnapTolerance;
        if (std::fabs(distance) <= reach && (best == nullptr || std::fabs(distance) < bestDistance)) {
            best = wall;
            bestDistance = std::fabs(distance);
            slot = w;
        }
    }
    return best;
}

// An arc edge about the curved wall's centre: its radius changes so that
// the probe (on the band side) comes onto the wall's surface facing the
// edge; the neighbours' touching ends follow its ends.
bool snapArcToCurvedWall(path& flight, int32_t edgeIndex, cirArc& arc, const Wall& wall, const Location2& middle,
                         const Location2& probe)
{
    const ArcGeometry& own = arc.getArcGeometry();
    const cirArc& centreLine = wall.getArc();
    if (own.center.distanceTo(centreLine.getCenter()) > kSnapParallel) {
        return false;
    }
    const int16_t face = wall.getSignedDistance(middle) > 0.0 ? 1 : 0;
    const double gap = wall.getSurfaceOffset(face, 0) - wall.getSignedDistance(probe);
    if (std::fabs(gap) > kSnapTolerance) {
        return false;
    }
    // The wall's side 1 lies outward of a counter-clockwise wall.
    const double outward = centreLine.isClockwise() ? -1.0 : 1.0;
    ArcGeometry moved = own;
    moved.radius = own.radius + gap * outward;
    if (!(moved.radius > 0.0)) {
        return false;
    }
    arc.setArcGeometry(moved);
    const Location2 start = arc.getEndPoint(STARTV);
    const Location2 end = arc.getEndPoint(ENDV);
    if (edgeIndex > 0 && !flight.isEdgeSlotEmpty(edgeIndex - 1)) {
        flight.getLine(edgeIndex - 1).moveEndPoint(ENDV, start);
    }
    if (edgeIndex + 1 < flight.numEdges() && !flight.isEdgeSlotEmpty(edgeIndex + 1)) {
        flight.getLine(edgeIndex + 1).moveEndPoint(STARTV, end);
    }
    return true;
}

} // namespace

int32_t path::snapEdgeToWall(int32_t edgeIndex, int& side)
{
    plan* floor = flightFloorOf(*this);
    if (floor == nullptr || edgeIndex < 0 || edgeIndex >= numEdges() || isEdgeSlotEmpty(edgeIndex)) {
        return 0;
    }
    Line& edge = getLine(edgeIndex);
    const Location2 middle = edge.pointAtDistance2(edge.getLength() / 2.0, STARTV);
    const Vector2 right = edge.getRightNormal(middle);
    int32_t snapped = -1;
    int snappedSide = side;
    for (const int trySide : {side, 1 - side}) {
        const double lateral = getSideOffset(trySide, 0.0);
        const Location2 probe(middle.x + right.dx * lateral, middle.y + right.dy * lateral);
        int32_t slot = -1;
        Wall* wall = wallAtProbe(*floor, probe, slot);
        // A straight edge snaps to a straight wall, an arc to a curved one.
        if (wall == nullptr || edge.isArc() != wall->isCurved()) {
            continue;
        }
        if (auto* arc = dynamic_cast<cirArc*>(&edge)) {
            if (snapArcToCurvedWall(*this, edgeIndex, *arc, *wall, middle, probe)) {
                snapped = slot;
                snappedSide = trySide;
                break;
            }
            continue;
        }
        const Vector2 along = edge.getPvector().getVector();
        const Vector2 wallAlong = wall->getUnitDirection();
        if (std::fabs(snapCross(along, wallAlong)) > kSnapParallel) {
            continue;
        }
        // The surface facing the edge's middle, and how far the band's side
        // lies from it across the wall.
        const int16_t face = wall->getSignedDistance(middle) > 0.0 ? 1 : 0;
        double gap = wall->getSurfaceOffset(face, 0) - wall->getSignedDistance(probe);
        if (along.dx * wallAlong.dx + along.dy * wallAlong.dy < 0.0) {
            gap = -gap;
        }
        if (std::fabs(gap) > kSnapTolerance) {
            continue;
        }
        const int32_t run[2] = {edgeIndex, edgeIndex};
        moveEdgeRun(edgeIndex, run, gap);
        snapped = slot;
        snappedSide = trySide;
        break;
    }
    if (lineBox* box = getLine(edgeIndex).getLineBox()) {
        box->setSideWall(0, -1);
        box->setSideWall(1, -1);
        if (snapped >= 0) {
            box->setSideWall(snappedSide, snapped);
        }
    }
    if (snapped < 0) {
        return 0;
    }
    side = snappedSide;
    return 1;
}

int32_t path::snapToWalls(int32_t edgeIndex)
{
    int side = 0;
    int32_t moved = 0;
    // Straight edges first, then arcs.
    for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t i = 0; i < numEdges(); ++i) {
        if ((edgeIndex >= 0 && i != edgeIndex) || isEdgeSlotEmpty(i) || getLine(i).isArc() != (pass == 1)) {
            continue;
        }
        if (pass == 1) {
            moved += snapEdgeToWall(i, side);
            continue;
        }
        // An edge in line with a straight neighbour moves with it, not alone.
        const Vector2 direction = getLine(i).getPvector().getVector();
        bool joint = false;
        for (const int32_t n : {i - 1, i + 1}) {
            if (n >= 0 && n < numEdges() && !isEdgeSlotEmpty(n) && !getLine(n).isArc()) {
                const Vector2 other = getLine(n).getPvector().getVector();
                joint = joint || (std::fabs(snapCross(direction, other)) < kCollinearJoint &&
                                  direction.dx * other.dx + direction.dy * other.dy > 0.0);
            }
        }
        if (!joint) {
            moved += snapEdgeToWall(i, side);
        }
    }
    }
    return moved;
}

void path::fitWidthToWalls()
{
    plan* floor = flightFloorOf(*this);
    if (floor == nullptr) {
        return;
    }
    struct SideWall {
        int32_t edge;
        int32_t wall;
        double widen;
    };
    for (const int side : {0, 1}) {
        bool taken = false;
        bool failed = false;
        double smallest = kNoWallGap;
        std::vector<SideWall> found;
        for (int32_t i = 0; i < numEdges(); ++i) {
            if (isEdgeSlotEmpty(i)) {
                continue;
            }
            Line& edge = getLine(i);
            if (const lineBox* box = edge.getLineBox(); box != nullptr && box->getSideWall(side) >= 0) {
                taken = true;
            }
            const Location2 middle = edge.pointAtDistance2(edge.getLength() / 2.0, STARTV);
            const Vector2 right = edge.getRightNormal(middle);
            const double lateral = getSideOffset(side, 0.0);
            const Location2 probe(middle.x + right.dx * lateral, middle.y + right.dy * lateral);
            int32_t slot = -1;
            const Wall* wall = wallAtProbe(*floor, probe, slot);
            // Only curved walls (solid railings among them) fit the width.
            if (wall == nullptr || !wall->isCurved() || (wall->isRailing() && !wall->isSolidRailing())) {
                continue;
            }
            const auto* arc = dynamic_cast<const cirArc*>(&edge);
            const cirArc& centreLine = wall->getArc();
            if (arc == nullptr || arc->getCenter().distanceTo(centreLine.getCenter()) > kConcentric) {
                failed = true;
                continue;
            }
            // How far the side moves outward to meet the surface on the
            // probe's side of the wall.
            const int16_t face = wall->getSignedDistance(probe) > 0.0 ? 1 : 0;
            const double needed = wall->getSurfaceOffset(face, 0) - wall->getSignedDistance(probe);
            const Vector2 radial(centreLine.getCenter(), probe);
            const double wallRight = centreLine.isClockwise() ? -1.0 : 1.0;
            const double sideOut = side == 1 ? 1.0 : -1.0;
            const double sense = (right.dx * radial.dx + right.dy * radial.dy) * sideOut * wallRight > 0.0 ? 1.0 : -1.0;
            const double widen = needed * sense;
            found.push_back({i, slot, widen});
            if (std::fabs(widen) < kSnapTolerance && widen < smallest) {
                smallest = widen;
            }
        }
        if (taken) {
            continue;
        }
        double applied = 0.0;
        if (!failed && smallest < kNoWallGap - 1.0) {
            resizeWidth(side, smallest);
            applied = smallest;
        }
        for (const SideWall& f : found) {
            if (std::fabs(f.widen - applied) < 0.2 * gRoundUnitsPerInch) {
                if (lineBox* box = getLine(f.edge).getLineBox()) {
                    box->setSideWall(side, f.wall);
                }
            }
        }
    }
}

void path::fitToSurroundings()
{
    auto* section = dynamic_cast<stairSection*>(this);
    if (section != nullptr) {
        section->buildOutline();
    }
    if (getPicture() != nullptr) {
        relinkJunctions(*getPicture());
    }
    const Location2 start = getEndPoint(STARTV);
    const Location2 end = getEndPoint(ENDV);
    snapToWalls(-1);
    if (section != nullptr && section->hasOptionBit(stairSection::kFlagEdgeCounts)) {
        int32_t treads = 0;
        for (int32_t i = 0; i < numEdges(); ++i) {
            if (const lineBox* box = isEdgeSlotEmpty(i) ? nullptr : getLine(i).getLineBox()) {
                treads += box->getNumTreads();
            }
        }
        section->fields().numTreads = int16_t(std::clamp(treads, 1, int32_t(stairSection::kMaxStairTreads) - 1));
    }
    fitWidthToWalls();
    // What is joined at each end follows the end.
    for (const int which : {0, 1}) {
        const Location2 before = which == 0 ? start : end;
        const Location2 after = getEndPoint(which == 0 ? STARTV : ENDV);
        const Location3 offset(after.x - before.x, after.y - before.y, 0.0);
        if (offset.x == 0.0 && offset.y == 0.0) {
            continue;
        }
        stairRunIterator walk(this, which == 0 ? stairRunIterator::kBackward : stairRunIterator::kForward);
        while (polyLineS* member = walk.next()) {
            if (member != this) {
                member->move(offset);
            }
        }
    }
    if (section != nullptr) {
        Document* document = nullptr;
        if (plan* floor = flightFloorOf(*this)) {
            document = floor->getDocument();
        }
        section->updateStaircase(document);
    }
}
