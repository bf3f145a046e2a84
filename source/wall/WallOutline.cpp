// A wall's plan outline, the surfaces of its sides, and its deletion from a
// plan.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax3.hxx>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "model/managedDocument.h"
#include "rooms/RoomWallSide.h"
#include "roof/dormerBox.h"
#include "rooms/room.h"
#include "shape/Surface.h"
#include "wall/Wall.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallEditLine.h"
#include "wall/WallEndRecord.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallPart.h"

namespace wall_outline {

// The closed outline through two side lines: side A, the end line from A's
// end to B's end, side B reversed and the start line back to A's start.
std::unique_ptr<polyLineS2> outlineBetween(std::unique_ptr<Line> sideA, std::unique_ptr<Line> sideB)
{
    auto outline = std::make_unique<polyLineS2>();
    const Location2 aStart = sideA->getEndPoint(STARTV);
    const Location2 aEnd = sideA->getEndPoint(ENDV);
    const Location2 bStart = sideB->getEndPoint(STARTV);
    const Location2 bEnd = sideB->getEndPoint(ENDV);
    sideB->reverse();
    outline->appendEdge(sideA.release());
    outline->appendEdge(new Line(pvector(aEnd, bEnd)));
    outline->appendEdge(sideB.release());
    outline->appendEdge(new Line(pvector(bStart, aStart)));
    outline->setClosed(true);
    return outline;
}

// A copy of the line moved by the distance along its right normal.
std::unique_ptr<Line> movedRight(const Line& line, double distance)
{
    std::unique_ptr<Line> copy(static_cast<Line*>(line.clone()));
    copy->offsetOutline(-distance);
    return copy;
}

} // namespace wall_outline

using namespace wall_outline;

// --- Parts -------------------------------------------------------------------------

std::unique_ptr<polyLineS2> WallPart::makeOutline(bool fromSides, bool fromEditLine, bool kindFlag) const
{
    if (mOwner == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Line> sideA;
    std::unique_ptr<Line> sideB;
    if (fromSides) {
        sideA.reset(makeReferenceLine(1));
        sideB.reset(makeReferenceLine(4));
    }
    if (fromEditLine || kindFlag) {
        // The edit line lies on the plan's reference line of the part; the
        // sides lie on the outermost boundaries.
        const WallEditLine edit = mOwner->getEditLine(false);
        const double reference = getReferenceOffset(mOwner->getReferenceKind());
        sideA = movedRight(edit.getLine(), getOffsetFromType(0, kOutermost) - reference);
        sideB = movedRight(edit.getLine(), getOffsetFromType(1, kOutermost) - reference);
    }
    if (!sideA || !sideB) {
        return nullptr;
    }
    std::unique_ptr<polyLineS2> outline = outlineBetween(std::move(sideA), std::move(sideB));

    // The outline stands from the lowest floor to the highest ceiling of the
    // rooms beside the wall.
    if (const plan* floor = mOwner->getFloor()) {
        bool found = false;
        double top = 0.0;
        double bottom = 0.0;
        auto take = [&](double low, double high) {
            top = found ? std::max({top, low, high}) : std::max(low, high);
            bottom = found ? std::min({bottom, low, high}) : std::min(low, high);
            found = true;
        };
        for (int16_t side : {int16_t(0), int16_t(1)}) {
            for (const RoomWallSide* link = mOwner->getRoomSides(side); link != nullptr; link = link->next) {
                if (link->roomPtr != nullptr) {
                    take(getRoomFloorLevel(link->roomPtr, floor, false),
                         getRoomCeilingLevel(link->roomPtr, floor, 0));
                }
            }
        }
        if (!found) {
            take(getRoomFloorLevel(nullptr, floor, false), getRoomCeilingLevel(nullptr, floor, 0));
        }
        outline->setElevation(top);
        outline->setThickness(top - bottom);
    }
    outline->recalculate();
    return outline;
}

opencascade::handle<Geom_Surface> WallPart::makeSideSurface(bool last) const
{
    if (mOwner == nullptr) {
        return {};
    }
    return mOwner->makeSurfaceAtOffset(getLayerBoundaryOffset(last ? kOutermost : 0));
}

void WallPart::setDocument(managedDocument* document)
{
    auto rebind = [document](WallLineRecord& record) {
        for (simpleID& id : record.objects) {
            id = document != nullptr ? document->getIDManager().translateID(id) : simpleID::none();
        }
    };
    for (std::vector<WallLineRecord>& list : mLineLists) {
        std::for_each(list.begin(), list.end(), rebind);
    }
    for (std::vector<WallLineRecord>& list : mJoinLists) {
        std::for_each(list.begin(), list.end(), rebind);
    }
}

// --- The wall ----------------------------------------------------------------------

const polyLineS2* Wall::getOutlinePolyLine() const
{
    if (!mOutlineCache) {
        mOutlineCache = getPart(getCurrentPart()).makeOutline(true, false, false);
    }
    return mOutlineCache.get();
}

std::unique_ptr<polyLineS2> Wall::getMainOutline() const
{
    return mMainPart.makeOutline(true, false, false);
}

namespace {

// How a curved wall's elevation frame lies on the cylinders about its arc's
// centre: the angle of its start, the way the angles run (+1 counter-
// clockwise), the radius and sweep of its line, and which way offsets toward side 1 go from it (+1
// away from the centre).
struct CurvedWallFrame {
    double startAngle = 0.0;
    double turning = 1.0;
    double radius = 0.0;
    double sweep = 0.0;
    double outward = 1.0;
};

bool curvedWallFrame(const Wall& wall, CurvedWallFrame& frame)
{
    const Location2 centre = wall.getArcCenter();
    const Location2 start = wall.getEndPoint(0);
    frame.radius = wall.getArcRadius();
    frame.sweep = wall.getArc().getArcGeometry().getSweep();
    if (!(frame.radius > 0.0) || !(frame.sweep > 0.0)) {
        return false;
    }
    const Vector2 radial((start.x - centre.x) / frame.radius, (start.y - centre.y) / frame.radius, 1.0);
    const Vector2 tangent = wall.getTangentAt(start);
    frame.turning = radial.dx * tangent.dy - radial.dy * tangent.dx >= 0.0 ? 1.0 : -1.0;
    const Vector2 right = wall.getRightNormalAt(start);
    frame.outward = right.dx * radial.dx + right.dy * radial.dy >= 0.0 ? 1.0 : -1.0;
    // Angles measured the way the wall turns, so that they grow along it.
    frame.startAngle = std::atan2(frame.turning * (start.y - centre.y), start.x - centre.x);
    return true;
}

} // namespace

Location2 Wall::getSurfaceParameters(const Location2& elevation, double /*offset*/) const
{
    CurvedWallFrame frame;
    if (!isCurved() || !curvedWallFrame(*this, frame)) {
        return elevation;
    }
    // Distances along a curved wall run round its arc, and a point's place
    // along it is its radial projection: every face's circle takes the
    // angle the place turns through on the wall line's own circle.
    return Location2(frame.startAngle + elevation.x / frame.radius, elevation.y);
}

Location2 wallFacePointAt(const Wall& wall, double along, double offset)
{
    CurvedWallFrame frame;
    if (!wall.isCurved() || !curvedWallFrame(wall, frame)) {
        const Location2 on = wall.getPointAlong(along);
        const Vector2 right = wall.getRightNormal();
        return Location2(on.x + right.dx * offset, on.y + right.dy * offset);
    }
    // The angle of getSurfaceParameters is measured the way the wall turns.
    const double angle = wall.getSurfaceParameters(Location2(along, 0.0), offset).x;
    const double radius = frame.radius + frame.outward * offset;
    const Location2 centre = wall.getArcCenter();
    return Location2(centre.x + radius * std::cos(angle), centre.y + frame.turning * radius * std::sin(angle));
}

double wallFaceOffsetOf(const Wall& wall, const Location2& point)
{
    CurvedWallFrame frame;
    if (!wall.isCurved() || !curvedWallFrame(wall, frame)) {
        return wall.getSignedDistance(point);
    }
    const Location2 centre = wall.getArcCenter();
    return frame.outward * (std::hypot(point.x - centre.x, point.y - centre.y) - frame.radius);
}

std::shared_ptr<const Surface> Wall::makeEditSurfaceAtOffset(double offset) const
{
    CurvedWallFrame frame;
    if (isCurved() && curvedWallFrame(*this, frame)) {
        const double radius = frame.radius + frame.outward * offset;
        if (radius > 0.0) {
            const Location2 centre = getArcCenter();
            const Location2 start = getEndPoint(0);
            return std::make_shared<const Surface>(
                Surface::cylinder(Location3(centre.x, centre.y, 0.0), radius,
                                  std::atan2(start.y - centre.y, start.x - centre.x), frame.turning, frame.radius,
                                  getLength(), radius >= frame.radius));
        }
    }
    const pvector& line = getReferenceLine();
    const Location3 start(line.getStart(), 0.0);
    Location3 along = Location3(line.getEndPoint(ENDV), 0.0).difference(start);
    const double length = along.magnitude();
    along = length > 0.0 ? along.scaled(1.0 / length) : Location3(1.0, 0.0, 0.0);
    const Location3 up(0.0, 0.0, 1.0);
    const Location3 right = along.cross(up);
    return std::make_shared<const Surface>(start + right.scaled(offset), along, up);
}

opencascade::handle<Geom_Surface> Wall::makeSurfaceAtOffset(double offset) const
{
    if (isCurved()) {
        CurvedWallFrame frame;
        if (!curvedWallFrame(*this, frame)) {
            return {};
        }
        const double radius = frame.radius + frame.outward * offset;
        if (!(radius > 0.0)) {
            return {};
        }
        const Location2 centre = getArcCenter();
        try {
            // The angle grows along the wall and the height upward, so that
            // the normal (du x dv) looks out of side 1 as a plane's does:
            // for a wall turning clockwise the axes are left-handed.
            gp_Ax3 axes(gp_Pnt(centre.x, centre.y, 0.0), gp_Dir(0.0, 0.0, 1.0), gp_Dir(1.0, 0.0, 0.0));
            if (frame.turning < 0.0) {
                axes.YReverse();
            }
            return new Geom_CylindricalSurface(axes, radius);
        } catch (const Standard_Failure&) {
            return {};
        }
    }
    if (getLength() <= 0.0) {
        return {};
    }
    const Vector2 right = getRightNormal();
    const Vector2 along = getUnitDirection();
    const Location2 start = getEndPoint(0);
    try {
        const gp_Ax3 axes(gp_Pnt(start.x + right.dx * offset, start.y + right.dy * offset, 0.0),
                          gp_Dir(right.dx, right.dy, 0.0), gp_Dir(along.dx, along.dy, 0.0));
        return new Geom_Plane(axes);
    } catch (const Standard_Failure&) {
        return {};
    }
}

void Wall::deleteFromPlan()
{
    if (mPlan == nullptr) {
        return;
    }
    // A dormer's wall leaves its dormer; the wall dormers standing in a
    // building wall go with it.
    if (auto* dormer = dynamic_cast<dormerBox*>(mDormer)) {
        dormer->removeDormWall(this);
    } else if (mDormer == nullptr) {
        followHostWall(true);
    }
    // What met the ends, before the wall lets its vertices go.
    const WallEndRecord records[2] = {WallEndRecord(*this, 0), WallEndRecord(*this, 1)};
    plan* floor = getFloor();
    if (Document* document = mPlan->getDocument(); document != nullptr && isDeckRailing()) {
        document->invalidateRooms();
    }
    {
        // The update that leaves the plan with the wall joins nothing: a
        // wall going away neither splits nor trims the walls it crosses.
        const WallJoinsHeld held;
        lobject::deleteFromPlan();
    }
    // The floor's rooms are found again without the wall's slot.
    if (floor != nullptr) {
        floor->setRoomsDirty(1);
    }
    for (const WallEndRecord& record : records) {
        record.resolve();
    }
}
