// Which sides of a vertex a height falls within a wall's footing, and how far
// a wall must move to line up with another wall.
#include <cfloat>
#include <cmath>

#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"

namespace {

// The chosen line of a wall: its side (0, 1, or 2 for the centre) and how
// many layers out from the main layer's faces (100 the outer surfaces).
constexpr int16_t kCentreSide = 2;
constexpr int32_t kOuterSurfaces = 100;
constexpr uint32_t kRoomsChooseSide = 0x8000;
// Room-type groups: living space, and the group a higher floor's side
// falls back to.
constexpr int16_t kLivingGroup = 0;
constexpr int16_t kFallbackGroup = 2;
constexpr double kAlignSameDirection = 0.0001;

int16_t mirrored(int16_t side)
{
    return side == 0 ? int16_t(1) : side == 1 ? int16_t(0) : side;
}

// The first side of the wall whose room beside it at the point is of the
// group; -1 for none. Side 1's links run from the wall's end, and are
// looked up by the distance from there.
int16_t sideWithRoomGroup(const Wall& wall, const Location2& point, int16_t group)
{
    const double along = wall.getDistanceFromStart(point);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        const RoomWallSide* link = wall.findRoomWallSide(side, side == 0 ? along : wall.getLength() - along, false);
        if (link != nullptr && link->roomPtr != nullptr && link->roomPtr->getRoomTypeGroup() == group) {
            return side;
        }
    }
    return -1;
}

int32_t floorNumberOf(const Wall& wall)
{
    const plan* floor = wall.getFloor();
    return floor != nullptr ? floor->getFloorNumber() : 0;
}

// The offset of the wall's chosen line: the middle of the two faces for the
// centre, unless a wall attached at the point makes it that side's outer
// surface.
double chosenOffset(const Wall& wall, const Location2& point, int16_t side, int32_t layer, int part)
{
    if (side != kCentreSide) {
        return wall.getLayerLineOffset(side, layer, part);
    }
    const int16_t attached = wall.getAttachedSide(point);
    if (attached == 0 || attached == 1) {
        return wall.getLayerLineOffset(attached, kOuterSurfaces, part);
    }
    return (wall.getLayerLineOffset(1, layer, part) + wall.getLayerLineOffset(0, layer, part)) / 2.0;
}

} // namespace

int16_t Wall::getFootingSides(const WallVertex& vertex, double height) const
{
    const Wall* other = findOtherWallAtVertex(&vertex);
    const double probe = (other != nullptr ? other->getThickness() : getThickness()) / 2.0 + 2.0 * gRoundUnitsPerInch;
    const double d = getDistanceFromStart(vertex.getLocation());
    auto passes = [&](double along) {
        const Location2 at = getPointAlong(along);
        bool footingFailed = false;
        bool baseFailed = false;
        const double footing = getHeightAt(at, WallHeightSegment::kFootingBottom, 2, footingFailed);
        const double base = getHeightAt(at, WallHeightSegment::kBase, 2, baseFailed);
        return !footingFailed && !baseFailed && footing <= height && base >= height;
    };
    const bool side0 = d >= probe && passes(d - probe);
    const bool side1 = d <= getLength() - probe && passes(d + probe);
    if (side0 && side1) {
        return 2;
    }
    if (side0) {
        return 1;
    }
    return side1 ? 0 : 3;
}

double Wall::getAlignmentOffset(const Wall& other, const Location2& point, int32_t flags) const
{
    const bool curved = isCurved();
    if (curved && !other.isCurved()) {
        return DBL_MAX;
    }
    const bool self = &other == this;
    bool sameSense = self;
    if (!self) {
        if (curved) {
            sameSense = getArcDirection() == other.getArcDirection();
        } else {
            const Vector2 u = getUnitDirection();
            const Vector2 v = other.getUnitDirection();
            sameSense = std::fabs(u.dx * v.dy - u.dy * v.dx) < kAlignSameDirection && u.dx * v.dx + u.dy * v.dy > 0.0;
        }
    }

    int16_t side = kCentreSide;
    int32_t layer = 0;
    if ((uint32_t(flags) & kRoomsChooseSide) != 0 || !sameSense) {
        const int16_t mine = sideWithRoomGroup(*this, point, kLivingGroup);
        const int16_t theirs = mine < 0 ? sideWithRoomGroup(other, point, kLivingGroup) : int16_t(-1);
        if (mine >= 0) {
            side = mine;
        } else if (theirs >= 0) {
            side = sameSense ? theirs : mirrored(theirs);
        } else {
            // The wall of the higher floor decides by its rooms of the
            // fallback group.
            const bool onOther = floorNumberOf(other) > floorNumberOf(*this);
            const int16_t found = sideWithRoomGroup(onOther ? other : *this, point, kFallbackGroup);
            if (found >= 0) {
                side = onOther && !sameSense ? mirrored(found) : found;
            }
        }
    } else {
        const int32_t choice = flags & 0xFFFF;
        side = choice <= 1 ? int16_t(0) : choice == 2 ? kCentreSide : int16_t(1);
        if (choice == 0 || choice == 4) {
            layer = kOuterSurfaces;
        }
    }

    // Aligning a pony wall's upper part with its lower part.
    const int partW = self ? 1 : 0;
    const int partO = self ? 2 : 0;
    const int16_t otherSide = sameSense ? side : mirrored(side);
    const double s = chosenOffset(*this, point, side, layer, partW);
    const double r = chosenOffset(other, point, otherSide, layer, partO);
    if (!curved || self) {
        const double g = getSignedDistance(other.getReferenceLine().getStart());
        return sameSense ? g - s + r : g - s - r;
    }
    const double sW = getArcDirection() == 0 ? -1.0 : 1.0;
    const double sO = other.getArcDirection() == 0 ? -1.0 : 1.0;
    return other.getArcRadius() + sO * r - sW * s;
}
