/*
 * Finds how far objects can travel along a movement before they touch something, as a fraction of
 * that movement. calculate gathers the objects to avoid, takes the outline of each moving object,
 * limits it by floors and ceilings and passes candidate obstacles to testObstacle. That filters
 * them and runs the horizontal sweep, the vertical approach or both. The tests share
 * mResult.fraction, which starts at the largest double and only shrinks, so a contact counts only
 * when it is nearer than the nearest so far.
 */
#include "edit/CalculateBumpDistance.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "cabinets/cabinet.h"
#include "cad/ArcGeometry.h"
#include "cad/BoxInterface.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "images/pictframe.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "rooms/room.h"
#include "shape/ShapeObject.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

// Edges within a degree of the movement slide past rather than meet.
const double kSinOneDegree = std::sin(3.14159265358979323846 / 180.0);

// Positive when b points anticlockwise from a: (1, 0) with (0, 1) gives 1. For unit vectors it is
// the sine of the angle between them.
double crossInCalculateBumpDistance(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The object's own plan comes first and the view's is the fallback; the result is null when that
// base plan is not a plan.
plan* planOf(const lobject& object, const TovelView& view)
{
    basePlan* owner = object.getBasePlanPtr();
    if (owner == nullptr) {
        owner = view.getBasePlanPtr();
    }
    return dynamic_cast<plan*>(owner);
}

// The signs must differ strictly, so segments that merely touch at an end or lie on one line do
// not cross.
bool segmentsCross(const Location2& a, const Location2& b, const Location2& c, const Location2& d)
{
    const double d1 = crossInCalculateBumpDistance(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    const double d2 = crossInCalculateBumpDistance(b.x - a.x, b.y - a.y, d.x - a.x, d.y - a.y);
    const double d3 = crossInCalculateBumpDistance(d.x - c.x, d.y - c.y, a.x - c.x, a.y - c.y);
    const double d4 = crossInCalculateBumpDistance(d.x - c.x, d.y - c.y, b.x - c.x, b.y - c.y);
    return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

bool insideOutline(const CalculateBumpDistance::Outline& outline, const Location2& point)
{
    if (!outline.closed) {
        return false;
    }
    bool inside = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& a = outline.starts[i];
        const Location2& b = outline.ends[i];
        // Counts the edges crossed by a ray towards greater x; an odd count is inside. Using > on
        // both ends counts a corner at the ray's height once and skips level edges, so the
        // division below never has a zero divisor.
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// Whether two outlines share some area: their edges crossInCalculateBumpDistance, or one holds a
// corner of the other.
bool outlinesMeet(const CalculateBumpDistance::Outline& a, const CalculateBumpDistance::Outline& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            if (segmentsCross(a.starts[i], a.ends[i], b.starts[j], b.ends[j])) {
                return true;
            }
        }
    }
    // Without a crossing, containment is judged from the first corner of each outline. An open
    // outline contains nothing.
    return (a.size() != 0 && insideOutline(b, a.starts[0])) || (b.size() != 0 && insideOutline(a, b.starts[0]));
}

void bounds(const CalculateBumpDistance::Outline& outline, double& minX, double& minY, double& maxX, double& maxY)
{
    // An empty outline keeps these reversed limits, so the box test in verticalApproach rejects
    // it.
    minX = minY = std::numeric_limits<double>::max();
    maxX = maxY = -std::numeric_limits<double>::max();
    for (size_t i = 0; i < outline.size(); ++i) {
        for (const Location2& p : {outline.starts[i], outline.ends[i]}) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
}

} // namespace

// --- Which objects take part ----------------------------------------------------------

bool CanBumpVisitor::visit(const room&)
{
    canBump = false;
    return true;
}

bool CanBumpVisitor::visit(const pictframe&)
{
    canBump = false;
    return true;
}

bool CanBumpVisitor::visit(const BoxInterface& object)
{
    // typeid matches the exact class: an object of a class derived from BoxInterface clears the
    // flag. testObstacle reads it when choosing between all edges of an obstacle and those that
    // face the movement.
    plainOutline = typeid(object) == typeid(BoxInterface);
    return true;
}

bool CanBumpVisitor::visit(const polyLine& object)
{
    plainOutline = typeid(object) == typeid(polyLine);
    return true;
}

bool CanBumpVisitor::visit(const Roof&)
{
    plainOutline = false;
    // calculate skips floorsAndCeilings for an object with this flag cleared.
    vertical = false;
    return true;
}

bool CanBumpVisitor::visit(const dormerBox&)
{
    vertical = false;
    return true;
}

bool CanBumpVisitor::visit(const frameBox& object)
{
    // A frameBox takes part only while the view shows the base plan it belongs to.
    if (object.getBasePlanPtr() != mView.getBasePlanPtr()) {
        canBump = false;
    }
    return true;
}

bool CanBumpVisitor::visit(const ShapeObject&)
{
    canBump = false;
    return true;
}

bool BumpingAvoidListVisitor::visit(const lobject& object)
{
    mAvoid.insert(&object);
    return true;
}

bool BumpingAvoidListVisitor::visit(const Wall& wall)
{
    // Walls do not record their joins yet: the wall alone.
    mAvoid.insert(&wall);
    return true;
}

bool BumpingAvoidListVisitor::visit(const opening& object)
{
    // An opening moves within its wall, never against it.
    mAvoid.insert(&object);
    if (const Wall* wall = object.getWall()) {
        // Only the wall is added, not its other openings, so calculate can still test this opening
        // against its neighbours.
        mAvoid.insert(wall);
    }
    return true;
}

// --- The calculator ----------------------------------------------------------------------

CalculateBumpDistance::CalculateBumpDistance(const TovelView& view, const Location3& movement, int32_t edgeIndex,
                                             bool moveWithObject, BumpResult& result)
    : mView(view), mEdgeIndex(edgeIndex), mMoveWithObject(moveWithObject), mDz(movement.z), mDx(movement.x),
      mDy(movement.y), mLength(std::hypot(movement.x, movement.y)), mResult(result)
{
    // The largest double stands for no contact, which lets the first contact found pass the
    // comparison with the fraction.
    mResult.fraction = std::numeric_limits<double>::max();
    mResult.movingObject = nullptr;
    mResult.obstacle = nullptr;
}

CalculateBumpDistance::~CalculateBumpDistance() = default;

// Flattens a polyline into the parallel vectors starts, ends and arcs, which share one index.
// Empty slots add to none of them, and a straight edge still adds an Arc with isArc unset, so the
// vectors stay equally long.
CalculateBumpDistance::Outline CalculateBumpDistance::toOutline(const polyLineS2& outline)
{
    Outline result;
    result.closed = outline.isClosed();
    result.elevation = outline.getElevation();
    result.thickness = outline.getThickness();
    double area = 0.0;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = outline.getLine(i);
        Arc arc;
        Location2 a;
        Location2 b;
        if (const auto* curved = dynamic_cast<const cirArc*>(&edge)) {
            const ArcGeometry& geometry = curved->getArcGeometry();
            a = geometry.pointAt(STARTV);
            b = geometry.pointAt(ENDV);
            arc.isArc = true;
            arc.centre = geometry.center;
            arc.radius = geometry.radius;
            // Arc::spans measures from low towards increasing angles, so low has to be the end
            // from which the sweep runs anticlockwise: the ENDV angle when direction is 0,
            // otherwise the STARTV angle.
            arc.low = geometry.angle[geometry.direction == 0 ? ENDV : STARTV];
            arc.sweep = geometry.getSweep();
        } else {
            const pvector& box = edge.getBox();
            a = box.getStart();
            b = box.getEndPoint(ENDV);
        }
        result.starts.push_back(a);
        result.ends.push_back(b);
        // The sum holds twice the signed area, and the arc term below is doubled to match: a half
        // circle of radius 2 adds 4 * pi, twice its area of 2 * pi. Without the arcs, an outline
        // made mostly of curves could get the wrong winding.
        area += crossInCalculateBumpDistance(a.x, a.y, b.x, b.y);
        if (arc.isArc) {
            // The bulge beyond the chord: to its left when the arc runs
            // anticlockwise.
            const double bulge = arc.radius * arc.radius * (arc.sweep - std::sin(arc.sweep));
            area += dynamic_cast<const cirArc&>(edge).isClockwise() ? -bulge : bulge;
        }
        result.arcs.push_back(arc);
    }
    // A positive shoelace sum runs anticlockwise.
    result.winding = area > 0.0 ? -1.0 : 1.0;
    return result;
}

double CalculateBumpDistance::calculate(const std::vector<lobject*>& objects)
{
    BumpingAvoidListVisitor avoid(mAvoid);
    // The set is filled from all the moving objects before the first test, so members of a moving
    // group do not stop each other.
    for (const lobject* object : objects) {
        if (object != nullptr) {
            object->accept(avoid);
        }
    }
    for (lobject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        // An object that bumps into none of the four kinds is left out altogether, floors and
        // ceilings included.
        if (!object->bumpsIntoCADObjects() && !object->bumpsIntoWalls() && !object->bumpsIntoCabinets() &&
            !object->bumpsIntoWallOpenings()) {
            continue;
        }
        CanBumpVisitor can(mView);
        object->accept(can);
        if (!can.canBump) {
            continue;
        }
        // With a vertical part in the movement the whole outline is asked for, whichever edge was
        // grabbed.
        const int32_t edge = std::abs(mDz) > kEpsilon ? -1 : mEdgeIndex;
        const std::unique_ptr<polyLineS2> outline = object->makeBumpOutline(edge);
        if (!outline) {
            continue;
        }
        // testObstacle and the floor test read these members, so they must be set before either
        // runs for this object.
        mObject1 = object;
        mOutline1 = toOutline(*outline);
        plan* owner = planOf(*object, mView);
        if (std::abs(mDz) > kEpsilon && can.vertical && owner != nullptr) {
            floorsAndCeilings(*object, *owner);
        }
        // Roofs do not stop one another; the lambda also drops nulls and the object itself.
        const bool isRoof = dynamic_cast<const Roof*>(object) != nullptr;
        const auto test = [&](lobject* obstacle) {
            if (obstacle != nullptr && obstacle != object &&
                !(isRoof && dynamic_cast<const Roof*>(obstacle) != nullptr)) {
                testObstacle(obstacle);
            }
        };
        if (object->bumpsIntoCADObjects() && owner != nullptr) {
            auto& list = owner->getPicture().getObjectList();
            for (int32_t i = 0; i < list.size(); ++i) {
                test(list.getAt(i));
            }
        }
        if (object->bumpsIntoWalls() && owner != nullptr) {
            auto& walls = owner->getWalls();
            for (int32_t i = 0; i < walls.size(); ++i) {
                test(walls.getAt(i));
            }
        }
        if (object->bumpsIntoCabinets() && owner != nullptr) {
            auto& cabinets = owner->getCabinets();
            for (int32_t i = 0; i < cabinets.size(); ++i) {
                test(cabinets.getAt(i));
            }
        }
        // Openings are tested against others in the same wall only, so an object that is no
        // opening, or has no wall, skips this step.
        const auto* inWall = dynamic_cast<const opening*>(object);
        if (object->bumpsIntoWallOpenings() && inWall != nullptr && inWall->getWall() != nullptr) {
            // Hatches and platform openings let the others pass.
            for (lobject* other : inWall->getWall()->getOpeningList()) {
                if (dynamic_cast<const whatch*>(other) == nullptr && dynamic_cast<const platOpen*>(other) == nullptr) {
                    test(other);
                }
            }
        }
    }
    return mResult.fraction;
}

void CalculateBumpDistance::floorsAndCeilings(lobject& object, plan& owner)
{
    // An edge dragged without its object is not limited by floors or ceilings.
    if (mEdgeIndex != -1 && !mMoveWithObject) {
        return;
    }
    // The elevation is the top of the outline and the thickness reaches down from it.
    const double top = mOutline1.elevation;
    const double bottom = top - mOutline1.thickness;
    const Location2 position = object.getPosition();
    // The lowest ceiling over the top when rising, the highest floor under
    // the bottom when falling.
    std::vector<const room*> around;
    if (const auto* hole = dynamic_cast<const opening*>(&object)) {
        // An opening rises and falls between the rooms on both sides of its
        // wall.
        around = hole->getRoomsBeside();
    } else {
        auto& rooms = owner.getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            const room* candidate = rooms.getAt(i);
            if (candidate != nullptr && candidate->hasFloorAndCeiling() && candidate->contains(position)) {
                around.push_back(candidate);
            }
        }
    }
    bool found = false;
    double limit = 0.0;
    for (const room* candidate : around) {
        if (mDz > 0.0) {
            const double ceiling = candidate->getCeilingHeight();
            // A ceiling already below the top is ignored, since rising moves away from it. One
            // exactly at the top counts and gives a fraction of 0.
            if (ceiling >= top && (!found || ceiling < limit)) {
                limit = ceiling;
                found = true;
            }
        } else {
            const double floor = candidate->getFloorHeight();
            if (floor <= bottom && (!found || floor > limit)) {
                limit = floor;
                found = true;
            }
        }
    }
    if (!found) {
        return;
    }
    // The distance and mDz have the same sign, so the fraction is not negative. Rising 36 from a
    // top of 90 under a ceiling of 108 gives 18 / 36 = 0.5; falling 24 from a bottom of 12 to a
    // floor of 0 gives -12 / -24 = 0.5.
    const double t = (limit - (mDz > 0.0 ? top : bottom)) / mDz;
    if (t < mResult.fraction) {
        mResult.fraction = t;
        mResult.movingObject = &object;
        // A moving object with a null obstacle marks a stop at a floor or ceiling. A nearer
        // obstacle found later replaces both pointers.
        mResult.obstacle = nullptr;
    }
}

void CalculateBumpDistance::testObstacle(lobject* obstacle)
{
    mObject2 = obstacle;
    // Objects that move along, walls of moving openings and objects on hidden layers cannot stop
    // the movement.
    if (mAvoid.count(obstacle) != 0 || !mView.isLayerDisplayed(obstacle->getEffectiveLayerId())) {
        return;
    }
    CanBumpVisitor can(mView);
    obstacle->accept(can);
    if (!can.canBump) {
        return;
    }
    if (const auto* wall = dynamic_cast<const Wall*>(obstacle); wall != nullptr && wall->isInvisible()) {
        return;
    }
    // When a whole object moves, a plain outline takes part with all its edges, so it can also
    // stop an object that moves inside it and meets an edge from within.
    mAllEdges = can.plainOutline && (mMoveWithObject || mEdgeIndex == -1);
    const std::unique_ptr<polyLineS2> made = obstacle->makeBumpOutline(-1);
    if (!made) {
        return;
    }
    const Outline outline2 = toOutline(*made);
    // In a level movement the heights never change, so they can be compared once here. Two thick
    // outlines that merely touch in height pass each other: a top of 36 goes under a bottom of 36.
    // Two flat ones meet only at the same elevation, and a flat one against a thick one is not
    // filtered.
    if (std::abs(mDz) <= kEpsilon) {
        if (mOutline1.hasThickness() && outline2.hasThickness()) {
            const double top1 = mOutline1.elevation;
            const double bottom1 = top1 - mOutline1.thickness;
            const double top2 = outline2.elevation;
            const double bottom2 = top2 - outline2.thickness;
            if (bottom2 >= top1 || bottom1 >= top2) {
                return;
            }
        } else if (!mOutline1.hasThickness() && !outline2.hasThickness() &&
                   mOutline1.elevation != outline2.elevation) {
            return;
        }
    }
    // The sweeps record only the fraction. Comparing it with the value from before tells whether
    // this pair made the nearest contact and should be named in the result.
    const double before = mResult.fraction;
    // A vertical part of 1.0 or more leaves out the horizontal sweep. With a smaller one that
    // still exceeds kEpsilon, both tests can run.
    if (std::abs(mDz) < 1.0) {
        sweepEdges(mOutline1, outline2, mAllEdges);
    }
    if (std::abs(mDz) > kEpsilon && mOutline1.hasThickness()) {
        verticalApproach(mOutline1, outline2);
    }
    if (mResult.fraction < before) {
        mResult.movingObject = mObject1;
        mResult.obstacle = mObject2;
    }
}

bool CalculateBumpDistance::edgeFaces(const Outline& outline, size_t edge, double sense, int32_t onlyEdge) const
{
    // An onlyEdge of -1 admits all edges.
    if (onlyEdge != -1 && static_cast<int32_t>(edge) != onlyEdge) {
        return false;
    }
    // An open outline has no inside, so its edges can be met from either side.
    if (!outline.closed) {
        return true;
    }
    if (outline.arcs[edge].isArc) {
        // A curved side may face any way over its span.
        return true;
    }
    const Location2& a = outline.starts[edge];
    const Location2& b = outline.ends[edge];
    const double length = a.distanceTo(b);
    if (length == 0.0 || mLength == 0.0) {
        return false;
    }
    // c is the sine of the angle between edge and movement. In an anticlockwise square (winding
    // -1) moving along +x, the right edge runs (0, 1), so c is -1 and the product is 1: it leads.
    // The left edge gives -1 and trails. With sense -1 the answers swap, which picks the side of
    // an obstacle that faces the mover.
    const double c = crossInCalculateBumpDistance((b.x - a.x) / length, (b.y - a.y) / length, mDx / mLength, mDy / mLength);
    return sense * outline.winding * c > kSinOneDegree;
}

// Two straight edges in sliding motion first meet at an end of one of them. Each pair therefore
// sends the ends of the moving edge along the movement and the ends of the still edge back against
// it. Arcs can also touch between their ends, which the arc tests add.
void CalculateBumpDistance::sweepEdges(const Outline& moving, const Outline& still, bool allEdges)
{
    // Later steps divide by mLength, so a purely vertical movement has to leave here.
    if (mLength == 0.0) {
        return;
    }
    const int32_t onlyEdge = std::abs(mDz) > kEpsilon ? -1 : mEdgeIndex;
    for (size_t i = 0; i < moving.size(); ++i) {
        if (!edgeFaces(moving, i, 1.0, onlyEdge)) {
            continue;
        }
        for (size_t j = 0; j < still.size(); ++j) {
            if (!allEdges && !edgeFaces(still, j, -1.0, -1)) {
                continue;
            }
            const Location2& a = moving.starts[i];
            const Location2& b = moving.ends[i];
            const Location2& c = still.starts[j];
            const Location2& d = still.ends[j];
            const Arc& arc1 = moving.arcs[i];
            const Arc& arc2 = still.arcs[j];
            if (!arc2.isArc) {
                sweepPoint(a, b, c, d, false, moving, still);
                sweepPoint(b, a, c, d, false, moving, still);
            } else {
                sweepPointAgainstArc(a, arc2, false, moving, still);
                sweepPointAgainstArc(b, arc2, false, moving, still);
            }
            // Seen from the moving edge, the still one comes towards it. The true argument
            // reverses the path, and the outlines are passed in swapped order to match.
            if (!arc1.isArc) {
                sweepPoint(c, d, a, b, true, still, moving);
                sweepPoint(d, c, a, b, true, still, moving);
            } else {
                sweepPointAgainstArc(c, arc1, true, still, moving);
                sweepPointAgainstArc(d, arc1, true, still, moving);
            }
            if (arc1.isArc && !arc2.isArc) {
                sweepArcAgainstLine(arc1, c, d, false);
            } else if (!arc1.isArc && arc2.isArc) {
                sweepArcAgainstLine(arc2, a, b, true);
            } else if (arc1.isArc && arc2.isArc) {
                sweepArcAgainstArc(arc1, arc2);
            }
        }
    }
}

void CalculateBumpDistance::sweepPoint(const Location2& point, const Location2& other, const Location2& a,
                                       const Location2& b, bool reversed, const Outline& pointOutline,
                                       const Outline& edgeOutline)
{
    // Solves point + t * path = a + s * (b - a). From (0, 0) along (10, 0) to the edge (4, -1)-(4,
    // 1) the denominator is 20, t is 8 / 20 = 0.4 and along is 10 / 20 * 2 = 1, the middle of the
    // edge.
    const double px = reversed ? -mDx : mDx;
    const double py = reversed ? -mDy : mDy;
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double edgeLength = std::hypot(ex, ey);
    const double denominator = crossInCalculateBumpDistance(px, py, ex, ey);
    // Scaling by both lengths makes this a limit on the angle, independent of how long the edge or
    // the movement is.
    if (edgeLength == 0.0 || std::abs(denominator) <= kEpsilon * mLength * edgeLength) {
        // Running along the edge: the corners of the other edges meet it.
        return;
    }
    const double wx = a.x - point.x;
    const double wy = a.y - point.y;
    const double t = crossInCalculateBumpDistance(wx, wy, ex, ey) / denominator;
    const double along = crossInCalculateBumpDistance(wx, wy, px, py) / denominator * edgeLength;
    if (along < -kEpsilon || along > edgeLength + kEpsilon) {
        return;
    }
    const bool atEnd = along <= kEpsilon || along >= edgeLength - kEpsilon;
    if (atEnd) {
        // Corner meets corner: the two edges lie on opposite sides of the
        // path when they only graze each other.
        const Location2& hitEnd = along <= kEpsilon ? a : b;
        const Location2& farEnd = along <= kEpsilon ? b : a;
        // (nx, ny) is the unit normal of the path. With the rest of one edge 2 above the path and
        // the rest of the other 3 below, the product is -6 and the corners slide past. On the same
        // side, or with an edge lying along the path, the contact counts.
        const double nx = -py / mLength;
        const double ny = px / mLength;
        const double side1 = (other.x - point.x) * nx + (other.y - point.y) * ny;
        const double side2 = (farEnd.x - hitEnd.x) * nx + (farEnd.y - hitEnd.y) * ny;
        if (side1 * side2 < -kEpsilon) {
            return;
        }
    }
    // A contact slightly behind the start is kept within the tolerance, so objects that already
    // touch are stopped at once.
    if (t < -kEpsilon || t >= mResult.fraction) {
        return;
    }
    // The height test raises only the moving outline by mDz, so the swap made for a reversed path
    // is undone here.
    const Outline& moving = reversed ? edgeOutline : pointOutline;
    const Outline& still = reversed ? pointOutline : edgeOutline;
    if (!heightsOverlapAfter(t, moving, still)) {
        return;
    }
    accept(t);
}

bool CalculateBumpDistance::Arc::spans(double angle) const
{
    constexpr double kTwoPi = 6.283185307179586;
    // fmod keeps the sign of its first argument, hence the correction below. With low 3 and angle
    // -3 the offset is -6, which becomes about 0.283, so an arc that runs across the jump of atan2
    // at pi is still measured correctly.
    double offset = std::fmod(angle - low, kTwoPi);
    if (offset < 0.0) {
        offset += kTwoPi;
    }
    // The second test admits an angle just short of low, whose offset wraps to nearly a full turn.
    return offset <= sweep + kEpsilon || offset >= kTwoPi - kEpsilon;
}

std::vector<double> CalculateBumpDistance::pathMeetsCircle(const Location2& point, bool reversed,
                                                           const Location2& centre, double radius) const
{
    const double px = reversed ? -mDx : mDx;
    const double py = reversed ? -mDy : mDy;
    // |point + s * path - centre| = radius, s in path lengths.
    const double wx = point.x - centre.x;
    const double wy = point.y - centre.y;
    const double a = px * px + py * py;
    const double b = 2.0 * (wx * px + wy * py);
    const double c = wx * wx + wy * wy - radius * radius;
    const double discriminant = b * b - 4.0 * a * c;
    // A zero path would divide by zero below, and a negative discriminant means that the path's
    // line misses the circle.
    if (a == 0.0 || discriminant < 0.0) {
        return {};
    }
    const double root = std::sqrt(discriminant);
    // The nearer root comes first, as a is positive. From (0, 0) along (10, 0) to a circle of
    // radius 3 about (8, 0) the roots are 0.5 and 1.1. Roots behind the start are returned too, so
    // callers must filter them.
    return {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)};
}

void CalculateBumpDistance::sweepPointAgainstArc(const Location2& point, const Arc& arc, bool reversed,
                                                 const Outline& pointOutline, const Outline& arcOutline)
{
    const double px = reversed ? -mDx : mDx;
    const double py = reversed ? -mDy : mDy;
    for (const double t : pathMeetsCircle(point, reversed, arc.centre, arc.radius)) {
        const Location2 hit(point.x + t * px, point.y + t * py);
        // The circle is met before the arc is considered, so a root outside the arc's span is
        // dropped. The second root is still tried because the path may miss the arc on the near
        // side and hit it on the far side.
        if (!arc.spans(std::atan2(hit.y - arc.centre.y, hit.x - arc.centre.x))) {
            continue;
        }
        if (t < -kEpsilon || t >= mResult.fraction) {
            continue;
        }
        if (heightsOverlapAfter(t, reversed ? arcOutline : pointOutline, reversed ? pointOutline : arcOutline)) {
            accept(t);
        }
    }
}

void CalculateBumpDistance::sweepArcAgainstLine(const Arc& arc, const Location2& a, const Location2& b, bool reversed)
{
    const double length = a.distanceTo(b);
    if (length == 0.0 || mLength == 0.0) {
        return;
    }
    const double px = reversed ? -mDx : mDx;
    const double py = reversed ? -mDy : mDy;
    // (nx, ny) is the unit normal of the line. For a line from (10, 0) to (10, 5) and an arc of
    // radius 3 about (0, 2) moving (10, 0), side 1 shifts the line to x = 7, and the centre
    // reaches it at t = 0.7. The touching point then lies at angle 0, which the arc must span.
    const double nx = -(b.y - a.y) / length;
    const double ny = (b.x - a.x) / length;
    for (const double side : {1.0, -1.0}) {
        // The line moved the radius to one side: the centre meets it where
        // the arc touches the line.
        const Location2 a1(a.x + side * nx * arc.radius, a.y + side * ny * arc.radius);
        const Location2 b1(b.x + side * nx * arc.radius, b.y + side * ny * arc.radius);
        const double ex = b1.x - a1.x;
        const double ey = b1.y - a1.y;
        const double denominator = crossInCalculateBumpDistance(px, py, ex, ey);
        if (std::abs(denominator) <= kEpsilon * mLength * length) {
            continue;
        }
        const double wx = a1.x - arc.centre.x;
        const double wy = a1.y - arc.centre.y;
        const double t = crossInCalculateBumpDistance(wx, wy, ex, ey) / denominator;
        const double along = crossInCalculateBumpDistance(wx, wy, px, py) / denominator * length;
        if (along < -kEpsilon || along > length + kEpsilon || t < -kEpsilon || t >= mResult.fraction) {
            continue;
        }
        // From the centre the touching point lies back across the offset.
        if (arc.spans(std::atan2(-side * ny, -side * nx))) {
            accept(t);
        }
    }
}

void CalculateBumpDistance::sweepArcAgainstArc(const Arc& moving, const Arc& still)
{
    for (const bool outer : {true, false}) {
        // Full circles touch from outside when their centres are the sum of the radii apart, and
        // from inside at the difference: 7 and 3 for radii 5 and 2. Equal radii have no inner
        // contact and skip that pass. The moving centre can then be treated as a point that meets
        // a circle of this radius.
        const double radius = outer ? moving.radius + still.radius : std::abs(moving.radius - still.radius);
        if (radius <= 0.0) {
            continue;
        }
        for (const double t : pathMeetsCircle(moving.centre, false, still.centre, radius)) {
            if (t < -kEpsilon || t >= mResult.fraction) {
                continue;
            }
            const Location2 c1(moving.centre.x + t * mDx, moving.centre.y + t * mDy);
            // The direction from each centre to the touching point.
            const double toStill = std::atan2(still.centre.y - c1.y, still.centre.x - c1.x);
            const double toMoving = std::atan2(c1.y - still.centre.y, c1.x - still.centre.x);
            bool touches = false;
            if (outer) {
                // Touching from outside, the point lies between the centres, so each arc is asked
                // for the direction towards the other's centre.
                touches = moving.spans(toStill) && still.spans(toMoving);
            } else if (moving.radius < still.radius) {
                // The smaller circle rolls inside the larger.
                touches = moving.spans(toMoving) && still.spans(toMoving);
            } else {
                // The larger moving circle encloses the still one, and the touching point lies
                // beyond the still centre as seen from the moving one. Both arcs are therefore
                // asked for the same direction.
                touches = moving.spans(toStill) && still.spans(toStill);
            }
            if (touches) {
                accept(t);
            }
        }
    }
}

bool CalculateBumpDistance::heightsOverlapAfter(double t, const Outline& moving, const Outline& still) const
{
    // An outline without thickness is not separated by height here and counts as overlapping.
    if (!moving.hasThickness() || !still.hasThickness()) {
        return true;
    }
    // The moving outline is taken at its height at the moment of contact, since a movement with a
    // vertical part may have lifted it clear or brought it level by then.
    const double top1 = moving.elevation + t * mDz;
    const double bottom1 = top1 - moving.thickness;
    const double top2 = still.elevation;
    const double bottom2 = top2 - still.thickness;
    return std::min(top1, top2) - std::max(bottom1, bottom2) > kEpsilon;
}

void CalculateBumpDistance::verticalApproach(const Outline& moving, const Outline& still)
{
    if (mEdgeIndex != -1 && !mMoveWithObject) {
        return;
    }
    const double top1 = moving.elevation;
    const double bottom1 = top1 - moving.thickness;
    const double top2 = still.elevation;
    const double bottom2 = top2 - still.thickness;
    // Rising closes the space between this top and the obstacle's bottom, falling the space
    // between this bottom and its top. A gap below zero means the obstacle is level with the mover
    // or already behind it.
    const double gap = mDz > 0.0 ? bottom2 - top1 : bottom1 - top2;
    if (gap < -kEpsilon) {
        return;
    }
    // A gap of 10 with an mDz of 20 or -20 gives 0.5.
    const double t = gap / std::abs(mDz);
    if (t >= mResult.fraction) {
        return;
    }
    // The copy is shifted to where the outline will be when the heights meet, because a slanting
    // movement can carry it over the obstacle or away from it.
    Outline moved = moving;
    for (size_t i = 0; i < moved.size(); ++i) {
        moved.starts[i] = Location2(moved.starts[i].x + t * mDx, moved.starts[i].y + t * mDy);
        moved.ends[i] = Location2(moved.ends[i].x + t * mDx, moved.ends[i].y + t * mDy);
    }
    double minX1, minY1, maxX1, maxY1, minX2, minY2, maxX2, maxY2;
    bounds(moved, minX1, minY1, maxX1, maxY1);
    bounds(still, minX2, minY2, maxX2, maxY2);
    // Comparing the bounding boxes first avoids testing each pair of edges for outlines that are
    // far apart.
    if (minX1 > maxX2 || minX2 > maxX1 || minY1 > maxY2 || minY2 > maxY1) {
        return;
    }
    if (outlinesMeet(moved, still)) {
        accept(t);
    }
}

void CalculateBumpDistance::accept(double t)
{
    // Stores without comparing, so callers must have checked that t is below the present fraction.
    // testObstacle fills in the objects afterwards.
    mResult.fraction = t;
}

lobject* findBumpObstacle(const TovelView& view, const std::vector<lobject*>& moving, const Location3& direction,
                          double maxDistance, double& contact)
{
    // Set before the first return, so a null result leaves the contact at the largest double.
    contact = std::numeric_limits<double>::max();
    if (getPrefMgr().values().getInt(kPrefBumpingOn) == 0) {
        return nullptr;
    }
    BumpResult result;
    // Edge -1 with moveWithObject set tests whole objects rather than one dragged edge.
    CalculateBumpDistance calculator(view, direction, -1, true, result);
    calculator.calculate(moving);
    // The fraction is in lengths of direction, so maxDistance is as well; it is a plain distance
    // when direction has length 1. A nearest stop at a floor or ceiling has no obstacle and also
    // returns null.
    if (result.obstacle == nullptr || result.fraction > maxDistance) {
        return nullptr;
    }
    contact = result.fraction;
    return result.obstacle;
}
