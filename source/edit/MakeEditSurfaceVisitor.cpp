#include "edit/MakeEditSurfaceVisitor.h"

#include <cmath>

#include "cabinets/EditCabinetSymbolInst.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditSurfaceData.h"
#include "electrical/Electrical.h"
#include "error/VixException.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "openings/opening.h"
#include "platform/frameBox.h"
#include "roof/dormerBox.h"
#include "model/PathObjectPolyline.h"
#include "model/RegionObjectPolyline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shape/Surface.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"
#include "shape/OrientedBox3.h"

namespace {

// The height of the plane a wall is edited on off floor plans, in inches.
constexpr double kOffPlanWallHeight = 97.125;

double dotInMakeEditSurfaceVisitor(const Location3& a, const Location3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Location3 crossProduct(const Location3& a, const Location3& b)
{
    return Location3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double norm(const Location3& v)
{
    return std::sqrt(dotInMakeEditSurfaceVisitor(v, v));
}

Location3 difference(const Location3& a, const Location3& b)
{
    return Location3(a.x - b.x, a.y - b.y, a.z - b.z);
}

Location3 scaled(const Location3& v, double factor)
{
    return Location3(v.x * factor, v.y * factor, v.z * factor);
}

Location3 unitOr(const Location3& v, const Location3& fallback)
{
    const double length = norm(v);
    return length > 0.0 ? scaled(v, 1.0 / length) : fallback;
}

Location3 negated(const Location3& v)
{
    return Location3(-v.x, -v.y, -v.z);
}

// The plane through the point with the normal and the first axis.
std::shared_ptr<const Surface> planeOf(const Location3& point, const Location3& normal, const Location3& xDirection)
{
    return std::make_shared<const Surface>(point, xDirection, crossProduct(normal, xDirection));
}

std::shared_ptr<const Surface> horizontalAt(double z)
{
    return planeOf(Location3(0.0, 0.0, z), Location3(0.0, 0.0, 1.0), Location3(1.0, 0.0, 0.0));
}

} // namespace

std::shared_ptr<const Surface> makeBoxFaceSurface(const lobject& object, int32_t kind)
{
    OrientedBox3 frame;
    object.getAxes(frame);
    const Location3& o = frame.origin;
    const Location3& a3 = frame.x;
    const Location3& b3 = frame.y;
    const Location3& c3 = frame.z;
    // An orthonormal right-handed frame from the box's edges.
    const Location3 a = unitOr(a3, Location3(1.0, 0.0, 0.0));
    Location3 b = unitOr(b3, Location3(0.0, 1.0, 0.0));
    b = unitOr(difference(b, scaled(a, dotInMakeEditSurfaceVisitor(a, b))), std::abs(a.z) < 0.9 ? crossProduct(Location3(0.0, 0.0, 1.0), a)
                                                              : crossProduct(a, Location3(1.0, 0.0, 0.0)));
    b = unitOr(b, Location3(0.0, 1.0, 0.0));
    const Location3 c = crossProduct(a, b);
    switch (kind) {
    case 0:
        return planeOf(o + b3, negated(a), negated(b));
    case 1:
        return planeOf(o + a3, a, b);
    case 2:
        return planeOf(o + a3 + b3, b, negated(a));
    case 3:
        return planeOf(o, negated(b), a);
    case 7:
        return planeOf(o + c3, c, a);
    case 8:
        return planeOf(o, c, a);
    default:
        return horizontalAt((o + c3).z);
    }
}

namespace {

// The floor height of the plan a wall stands in; a plan without its room
// settings has no floor height of its own and stands at zero.
double floorHeightOf(const plan& floorPlan)
{
    return floorPlan.getRoomParam() != nullptr ? floorPlan.getFloorElevation() : 0.0;
}

} // namespace

std::shared_ptr<const Surface> makePlanSurface(const basePlan* owner)
{
    if (const auto* sheet = dynamic_cast<const cadPlan*>(owner)) {
        const Location3& view = sheet->getViewDirection();
        const double length = std::hypot(view.x, view.y);
        if (length > 0.0) {
            const Location3 normal(view.x / length, view.y / length, 0.0);
            return planeOf(Location3(), normal, Location3(-normal.y, normal.x, 0.0));
        }
    }
    return Surface::sharedDefault();
}

MakeEditSurfaceVisitor::MakeEditSurfaceVisitor(std::shared_ptr<const Surface>& surface,
                                               std::shared_ptr<FindInfoData> params)
    : mSurface(surface), mParams(std::move(params))
{
}

bool MakeEditSurfaceVisitor::isDefault() const
{
    return !mParams || mParams == FindInfoData::sharedDefault();
}

bool MakeEditSurfaceVisitor::visit(const lobject& object)
{
    if (!object.isSolid()) {
        mSurface = makePlanSurface(object.getBasePlanPtr());
        return true;
    }
    mSurface = makeBoxFaceSurface(object, boxFaceKind(mParams));
    return true;
}

bool MakeEditSurfaceVisitor::visit(const opening& object)
{
    const Wall* wall = object.getWall();
    if (isDefault() || wall == nullptr) {
        return visit(static_cast<const lobject&>(object));
    }
    if (boxFaceKind(mParams) == 8) {
        double floor = 0.0;
        double ceiling = 0.0;
        if (object.getRoomHeightLimits(floor, ceiling)) {
            mSurface = horizontalAt(floor);
        } else {
            visit(static_cast<const lobject&>(object));
        }
        return true;
    }
    return wall->accept(*this);
}

bool MakeEditSurfaceVisitor::visit(const Wall& wall)
{
    if (const auto* face = dynamic_cast<const WallEditSurfaceData*>(mParams.get())) {
        // Every part of a wall is edited on the main part's face of the
        // side, side 0 on the wall's left as its faces and surface offsets
        // have it. On either side a point of the face is laid out as the
        // wall's elevation outline is: x along the wall from its start (round
        // the arc on a curved wall), y up, so that what is dragged on the
        // face lands where the outline puts it on the wall.
        mSurface = wall.makeEditSurfaceAtOffset(wall.getSurfaceOffset(face->getSide() == 0 ? 0 : 1, 1));
        return true;
    }
    if (const auto* floorPlan = dynamic_cast<const plan*>(wall.getBasePlanPtr())) {
        mSurface = horizontalAt(floorHeightOf(*floorPlan));
    } else {
        mSurface = horizontalAt(kOffPlanWallHeight * gRoundUnitsPerInch);
    }
    return true;
}

bool MakeEditSurfaceVisitor::visit(const Line& line)
{
    if (const polyLine* owner = line.getOwnerPolyLine()) {
        return owner->accept(*this);
    }
    return visit(static_cast<const lobject&>(line));
}

namespace {

// The offsets of a polyline's top and bottom along the up axis of its local
// frame, which is the plan's.
void polylineOffsets(const polyLine& outline, double& top, double& bottom)
{
    top = 0.0;
    bottom = 0.0;
    if (const auto* withHeights = dynamic_cast<const polyLineS2*>(&outline)) {
        top = withHeights->getElevation();
        bottom = top - withHeights->getThickness();
    }
}

} // namespace

bool MakeEditSurfaceVisitor::visit(const polyLine& outline)
{
    if (dynamic_cast<const cadPlan*>(outline.getBasePlanPtr()) != nullptr) {
        return visit(static_cast<const lobject&>(outline));
    }
    double top = 0.0;
    double bottom = 0.0;
    polylineOffsets(outline, top, bottom);
    const int32_t kind = boxFaceKind(mParams);
    if (isDefault() || kind == 7) {
        mSurface = horizontalAt(top);
        return true;
    }
    if (kind == 8) {
        mSurface = horizontalAt(bottom);
        return true;
    }
    if (const auto* side = dynamic_cast<const PolylineEditSurfaceData*>(mParams.get())) {
        const int32_t edge = side->getEdgeIndex();
        if (edge >= 0 && edge < outline.numEdges() && !outline.isEdgeSlotEmpty(edge)) {
            const pvector& box = outline.getLine(edge).getBox();
            const Location3 start(box.getStart(), bottom);
            const Location3 end(box.getEndPoint(ENDV), bottom);
            const Location3 along = unitOr(difference(end, start), Location3(1.0, 0.0, 0.0));
            mSurface = planeOf(start, crossProduct(along, Location3(0.0, 0.0, 1.0)), along);
            return true;
        }
    }
    return visit(static_cast<const lobject&>(outline));
}

bool MakeEditSurfaceVisitor::visit(const WallPolyLine& outline)
{
    if (const lobject* referred = outline.getReferredObject()) {
        if (outline.usesPlanSurface()) {
            mSurface = makePlanSurface(outline.getBasePlanPtr());
            return true;
        }
        return referred->accept(*this);
    }
    return visit(static_cast<const polyLine&>(outline));
}

bool MakeEditSurfaceVisitor::visit(const frameBox& framing)
{
    if (framing.isWallFraming() && isDefault()) {
        // Wall framing is edited on the edit's own surface.
        mSurface.reset();
        return true;
    }
    return visit(static_cast<const lobject&>(framing));
}

bool MakeEditSurfaceVisitor::visit(const dormerBox&)
{
    // A dormer is edited on its roof plane; it does not know one yet.
    mSurface.reset();
    return true;
}

bool MakeEditSurfaceVisitor::visit(const EditCabinetSymbolInst& symbol)
{
    const cabinet* ownerCabinet = symbol.getOwnerCabinet();
    if (ownerCabinet == nullptr) {
        VIX_THROW(kVixNullPointer, "ownerCabinet");
    }
    return ownerCabinet->accept(*this);
}

bool MakeEditSurfaceVisitor::visit(const landing& object)
{
    mSurface = horizontalAt(object.getHeight() * gFineIncrement);
    return true;
}

bool MakeEditSurfaceVisitor::visit(const stairSection& object)
{
    mSurface = horizontalAt(object.getHeight() * gFineIncrement);
    return true;
}

bool MakeEditSurfaceVisitor::visit(const Electrical& object)
{
    if (const Wall* wall = object.getAttachedWall(); wall != nullptr && !isDefault()) {
        return wall->accept(*this);
    }
    return visit(static_cast<const lobject&>(object));
}

bool MakeEditSurfaceVisitor::visit(const room& object)
{
    if (const auto* side = dynamic_cast<const PolylineEditSurfaceData*>(mParams.get())) {
        const auto& sides = object.getWallSides();
        const int32_t index = side->getEdgeIndex();
        if (index >= 0 && static_cast<size_t>(index) < sides.size() && sides[size_t(index)]->wall != nullptr) {
            // The main part's face on the side the link records, the side
            // whose face carries the room's edge: the face the wall turns to
            // the room.
            const RoomWallSide& link = *sides[size_t(index)];
            MakeEditSurfaceVisitor onWall(mSurface, std::make_shared<WallEditSurfaceData>(1, link.side));
            return static_cast<const Wall&>(*link.wall).accept(onWall);
        }
    }
    mSurface = horizontalAt(object.getFloorHeight());
    return true;
}

bool MakeEditSurfaceVisitor::visitDistribution(const polyLine& outline)
{
    if (dynamic_cast<const cadPlan*>(outline.getBasePlanPtr()) != nullptr) {
        return visit(static_cast<const lobject&>(outline));
    }
    double top = 0.0;
    double bottom = 0.0;
    polylineOffsets(outline, top, bottom);
    mSurface = horizontalAt(bottom);
    return true;
}

bool MakeEditSurfaceVisitor::visit(const RegionObjectPolyline& object)
{
    return visitDistribution(object);
}

bool MakeEditSurfaceVisitor::visit(const PathObjectPolyline& object)
{
    return visitDistribution(object);
}

std::shared_ptr<const Surface> makeEditSurface(const lobject& object, const std::shared_ptr<FindInfoData>& params)
{
    std::shared_ptr<const Surface> surface;
    MakeEditSurfaceVisitor visitor(surface, params);
    object.accept(visitor);
    return surface;
}
