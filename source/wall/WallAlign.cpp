// Aligning a wall with the wall standing over it on the floor above or under
// it on the floor below: the partner search, the sideways offset and the two
// one-shot commands.
#include "wall/WallAlign.h"

#include "foundation/Location3.h"
#include "wall/WallEditLine.h"
#include "wall/WallMoveReconnector.h"

#include <cmath>
#include <limits>
#include <memory>

#include "cad/cirArc.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"

namespace {

// Whether the room on a side list of the wall at the place is of the
// exterior group.
bool sideFacesGroupZero(const Wall& wall, int16_t list, double fromStart)
{
    const double distance = list == 1 ? fromStart : wall.getLength() - fromStart;
    const RoomWallSide* link = wall.findRoomWallSide(list, distance, true);
    return link != nullptr && link->roomPtr != nullptr && link->roomPtr->getRoomTypeGroup() == 0;
}

double alignDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

} // namespace

double Wall::getAlignSearchDistance() const
{
    return std::max(5.0 * gRoundUnitsPerInch, 0.35 * getThickness());
}

Wall* Wall::findAlignPartner(bool above, double along) const
{
    return findWallAboveOrBelow(above ? 1 : 2, getAlignSearchDistance(), along);
}

double Wall::getAlignmentOffset(const Wall& other, const Location2& pick, uint32_t) const
{
    if (isCurved() != other.isCurved()) {
        return std::numeric_limits<double>::max();
    }
    if (isCurved()) {
        return other.getArcRadius();
    }
    const Vector2 right = getRightNormal();
    const bool sameWay = alignDot(getUnitDirection(), other.getUnitDirection()) > 0.0;
    // The side (0 left, 1 right) whose surfaces meet: the one facing an
    // exterior room at the pick point, on this wall first.
    int16_t side = 0;
    bool decided = false;
    const double along = getDistanceAlong(pick);
    for (const int16_t s : {int16_t(0), int16_t(1)}) {
        if (!decided && sideFacesGroupZero(*this, s, along)) {
            side = s;
            decided = true;
        }
    }
    const double otherAlong = other.getDistanceAlong(pick);
    for (const int16_t s : {int16_t(0), int16_t(1)}) {
        if (!decided && sideFacesGroupZero(other, s, otherAlong)) {
            side = sameWay ? s : int16_t(1 - s);
            decided = true;
        }
    }
    const int16_t otherSide = sameWay ? side : int16_t(1 - side);
    const Location2 start = getReferenceLine().getStart();
    const Location2 otherStart = other.getReferenceLine().getStart();
    const Vector2 between(otherStart.x - start.x, otherStart.y - start.y, 1.0);
    const double otherSurface =
        between.dx * right.dx + between.dy * right.dy + other.getSurfaceOffset(otherSide, 0) * (sameWay ? 1.0 : -1.0);
    return otherSurface - getSurfaceOffset(side, 0);
}

bool canAlignWithWallAboveBelow(const Wall* wall, const edit& controller, bool above)
{
    return canAlignWithWallAboveBelow(wall, controller.getPickPoint(), above);
}

bool canAlignWithWallAboveBelow(const Wall* wall, const Location2& pick, bool above)
{
    if (wall == nullptr) {
        return false;
    }
    const Wall* partner = wall->findAlignPartner(above, wall->getDistanceAlong(pick));
    if (partner == nullptr) {
        return false;
    }
    const double x = wall->getAlignmentOffset(*partner, pick, 0xFFFFFFFFu);
    if (!wall->isCurved()) {
        return std::fabs(x) >= 0.01;
    }
    return !(std::fabs(x - wall->getArcRadius()) < 0.01 &&
             wall->getArcCenter().distanceTo(partner->getArcCenter()) < 0.001);
}

bool Wall::canAlignWithWallAbove(edit& controller) const
{
    return canAlignWithWallAboveBelow(this, controller, true);
}

bool Wall::canAlignWithWallBelow(edit& controller) const
{
    return canAlignWithWallAboveBelow(this, controller, false);
}

bool Wall::alignWithWallAboveOrBelow(bool above, const Location2& pick)
{
    const Wall* partner = findAlignPartner(above, getDistanceAlong(pick));
    if (partner == nullptr) {
        return false;
    }
    if (isCurved()) {
        return alignArcWithPartner(*partner);
    }
    const double x = getAlignmentOffset(*partner, pick, 0xFFFFFFFFu);
    // The walls joined at the ends follow: those on the side the wall moves
    // away from are drawn after it, those it moves toward are cut back.
    WallMoveReconnector joins(*this, *this, x > 0.0 ? 0 : 1);
    WallEditLine line = getEditLine(false);
    const Vector2 direction = getUnitDirection();
    // Along the right normal (dy, -dx).
    line.move(Location3(x * direction.dy, -x * direction.dx, 0.0));
    setEditLine(line, false);
    joins.finish();
    update(kUpdateInPlan);
    return true;
}

bool Wall::alignArcWithPartner(const Wall& partner)
{
    WallEditLine line = getEditLine(false);
    const auto* own = dynamic_cast<const cirArc*>(&line.getLine());
    const WallEditLine partnerLine = partner.getEditLine(false);
    const auto* target = dynamic_cast<const cirArc*>(&partnerLine.getLine());
    if (own == nullptr || target == nullptr) {
        return false;
    }
    // The arc keeps its angles and its way round and takes the partner's
    // centre and radius.
    ArcGeometry geometry = own->getArcGeometry();
    geometry.center = target->getArcGeometry().center;
    geometry.radius = target->getArcGeometry().radius;
    auto aligned = std::make_unique<cirArc>(*own);
    aligned->setArcGeometry(geometry);
    setEditLine(WallEditLine(std::move(aligned), line.getAlong()), false);
    update(kUpdateInPlan);
    return true;
}

bool AlignWithWallAboveBelowBehavior::alignWall(bool above)
{
    edit& controller = getEdit();
    lobject* object = controller.getObject();
    if (auto* outline = dynamic_cast<WallPolyLine*>(object)) {
        object = outline->getReferredObject();
    }
    auto* wall = dynamic_cast<Wall*>(object);
    if (wall == nullptr) {
        return false;
    }
    return wall->alignWithWallAboveOrBelow(above, controller.getPickPoint());
}
