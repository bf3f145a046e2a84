// Rooms across floors: the room above or below, the ceiling a room gets
// from the floors of the rooms above it, and the height of the ceiling
// surface over a point for objects hung from it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "platform/PlatformFromRoom.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomCeilings.h"
#include "rooms/RoomFoundation.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

constexpr int kCeilingLoweredQuestion = 272004906;
constexpr int32_t kLowestHeight = -32766;
// Planes lower than this are not searched for.
constexpr double kPlaneSearchLimit = -10000.0;
// A cabinet hung higher than this (feet) is a ceiling for what is under it.
constexpr double kHungCabinetFeet = 5.5;
// The step of the plane normal's differences (model units).
constexpr double kNormalStep = 1.0;

// Direction 1 goes up one floor and any other value goes down one. Going down from floor 0 gives
// -1, which is answered with null.
plan* adjacentFloor(const plan* floor, int16_t direction)
{
    if (floor == nullptr || floor->getDocument() == nullptr) {
        return nullptr;
    }
    const int32_t number = floor->getFloorNumber() + (direction == 1 ? 1 : -1);
    return number >= 0 ? floor->getDocument()->getFloorPlan(number) : nullptr;
}

// In length subdivisions, like defaultCeilingUnits; both answer 0 for a floor without parameters,
// so sums need no check.
int32_t baseUnits(const plan* floor)
{
    const roomParam* par = floor != nullptr ? floor->getRoomParam() : nullptr;
    return par != nullptr ? par->getFloorElevation() : 0;
}

int32_t defaultCeilingUnits(const plan* floor)
{
    const roomParam* par = floor != nullptr ? floor->getRoomParam() : nullptr;
    return par != nullptr ? par->getCeilingHeight() : 0;
}

} // namespace

bool roomHasFoundationWall(const room& r)
{
    for (const auto& link : r.getWallSides()) {
        if (link && link->wall != nullptr && link->wall->isFoundationWall()) {
            return true;
        }
    }
    return false;
}

// Tries the point first and the label point second; the room found must also contain the point
// that found it, and an exterior room is never answered. foundation is optional and stays 0
// whenever null is returned.
room* room::findRoomOnAdjacentFloor(int16_t direction, const Location2* point, int16_t* foundation)
{
    if (foundation != nullptr) {
        *foundation = 0;
    }
    plan* other = adjacentFloor(mPlan, direction);
    if (other == nullptr) {
        return nullptr;
    }
    Location2 used = point != nullptr ? *point : mLabelPoint;
    room* found = point != nullptr ? other->findRoomAt(*point, 1, nullptr) : nullptr;
    // An exterior room at the point counts as a miss for an interior room, which then tries its
    // label point; an exterior room gets no such retry.
    if (found == nullptr || (found->getRoomType() == RoomType::kExterior && getRoomType() != RoomType::kExterior)) {
        used = mLabelPoint;
        found = other->findRoomAt(used, 1, nullptr);
    }
    if (found == nullptr || found->getRoomType() == RoomType::kExterior || !found->containsPoint(used, nullptr, 0, 0)) {
        return nullptr;
    }
    if (foundation != nullptr && roomHasFoundationWall(*found)) {
        *foundation = 1;
    }
    return found;
}

// Answers how many probes found no room. The label point is always probed, so 0 with an empty list
// means there is no adjacent floor. Any direction of 1 or more looks up here, while
// findRoomOnAdjacentFloor goes up for 1 only.
int32_t room::collectRoomsOnAdjacentFloor(int16_t direction, std::vector<room*>& rooms)
{
    rooms.clear();
    plan* other = adjacentFloor(mPlan, direction < 1 ? 2 : 1);
    if (other == nullptr) {
        return 0;
    }
    std::vector<Location2> probes;
    for (const auto& link : mWallSides) {
        double span[2];
        if (link->wall == nullptr || link->getSpan(span)) {
            continue;
        }
        const Wall& wall = *link->wall;
        const Location2 middle = wall.getPointAlong(0.5 * (span[0] + span[1]));
        const Vector2 normal = wall.getRightNormalAt(middle);
        // A foot into the room: side 0 lies on the left of the wall's line.
        const double step = link->side == 0 ? -double(gUnitsPerFoot) : double(gUnitsPerFoot);
        probes.emplace_back(middle.x + normal.dx * step, middle.y + normal.dy * step);
    }
    probes.push_back(mLabelPoint);
    int32_t misses = 0;
    for (const Location2& probe : probes) {
        room* found = other->findRoomAt(probe, 1, nullptr);
        if (found != nullptr && found->getRoomType() != RoomType::kExterior && found->containsPoint(probe, nullptr, 0, 0)) {
            if (std::find(rooms.begin(), rooms.end(), found) == rooms.end()) {
                rooms.push_back(found);
            }
        } else {
            ++misses;
        }
    }
    return misses;
}

// The rooms above give a candidate height, and a lowering is then weighed against the probes that
// missed. Without parameters, a plan or rooms above, the stored height is left alone.
int16_t room::fitCeilingToFloorAbove(int16_t keepHigher)
{
    if (mRoomPar == nullptr || mPlan == nullptr) {
        return 0;
    }
    std::vector<room*> above;
    const int32_t misses = collectRoomsOnAdjacentFloor(1, above);
    int32_t lowestFloor = kLowestHeight;
    int32_t openBelow = kLowestHeight;
    bool realFloor = false;
    bool onlyOpen = false;
    for (room* r : above) {
        const plan* upper = r->getFloorPlanPtr();
        const int32_t e = roomFloorUnits(*r) + baseUnits(upper);
        const uint32_t flags = r->getRoomFlags();
        // A room open to the one below has no platform thickness taken off; its height is kept
        // apart and used only when no other kind of room lies above.
        if ((flags & roomParam::kFloorFromBelow) != 0 || r->getRoomType() == RoomType::kOpenBelow) {
            openBelow = std::max(openBelow, e);
            onlyOpen = true;
        } else if (upper != nullptr) {
            // The highest underside wins, in spite of the variable's name: floors at 1700 and 1650
            // with platforms of 150 give 1550 and 1500, and 1550 is kept.
            lowestFloor = std::max(lowestFloor, e - roomPlatformThickness(*r, *upper, 2));
            realFloor = true;
        }
    }
    const int32_t before = mRoomPar->getCeilingHeight();
    const int32_t base = baseUnits(mPlan);
    const int32_t old = roomCeilingUnits(*this);
    int32_t fitted = 0;
    if (realFloor) {
        // The heights gathered above include the upper floor's base, while the stored height
        // counts from this floor's base: 1550 over a base of 100 gives 1450.
        fitted = lowestFloor - base;
    } else if (onlyOpen) {
        fitted = openBelow - base;
    } else {
        return 0;
    }
    mRoomPar->setCeilingHeight(fitted);
    // A miss means that some probed spot has no room above it, so only a lowering with misses is
    // held back; a raise, or a room covered at every probe, goes straight through.
    if (fitted < old && misses > 0) {
        if (keepHigher != 0) {
            mRoomPar->setCeilingHeight(old);
        } else if (getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kCeilingLoweredQuestion,
                                            kButtonsOKCancel) == kButtonsOKCancel.first) {
            mRoomPar->setCeilingHeight(old);
        }
    }
    // A height equal to the floor's default is stored as kUnset, so a room that held kUnset and is
    // fitted to the default reports no change.
    if (mRoomPar->getCeilingHeight() == defaultCeilingUnits(mPlan)) {
        mRoomPar->setCeilingHeight(roomParam::kUnset);
    }
    return mRoomPar->getCeilingHeight() != before ? 1 : 0;
}

// Chooses between the room's ceiling, a roof plane and a hung cabinet, the cabinet overriding the
// other two. normal is optional and starts straight up; only a chosen plane tilts it. Without a
// document the answer is 0.
double getCeilingSurfaceHeightAt(const Location2& point, plan* floor, double normal[3])
{
    if (normal != nullptr) {
        normal[0] = 0.0;
        normal[1] = 0.0;
        normal[2] = 1.0;
    }
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr) {
        return 0.0;
    }
    room* r = floor->findRoomAt(point, -1, nullptr);
    if (r != nullptr && r->getRoomType() == RoomType::kExterior) {
        r = nullptr;
    }
    const double h = r != nullptr ? r->getCeilingElevation()
                                  : (baseUnits(floor) + defaultCeilingUnits(floor)) / double(gLengthSubdivisions);
    // The planes over the point: one search stands for both plane kinds.
    double planeHeight = -1.0;
    Roof* plane = document->findRoofPlane(point, nullptr, Document::kRoofPlanes, planeHeight, nullptr, kPlaneSearchLimit);
    const uint32_t flags = r != nullptr ? r->getRoomFlags() : 0;
    Roof* chosen = nullptr;
    double result = h;
    // Outside a room, or with kCeilingPresent set, a plane wins at any height; otherwise it must
    // lie below the ceiling. In that second case, under a ceiling at 96, a plane at 90 is taken
    // and one at 120 is not.
    if (r == nullptr || (flags & roomParam::kCeilingPresent) != 0) {
        chosen = plane;
    } else if (plane != nullptr && planeHeight < h) {
        chosen = plane;
    }
    // A soffit hung high is the ceiling under it; a wall cabinet carried
    // there gives its own underside instead.
    if (const cabinet* hung = findCabinetOfKindAt(*floor, point, cabinet::kSoffit)) {
        const double bottom = hung->getBottomHeight() / double(gLengthSubdivisions);
        // The limit is compared with the height above the cabinet's own floor, so the floor
        // elevation is added only on return.
        if (bottom > kHungCabinetFeet * gUnitsPerFoot) {
            const cabinet* carried = findCabinetOfKindAt(*floor, point, cabinet::kWall);
            if (carried != nullptr && carried->isSupportAt(point)) {
                return hung->getFloorElevation() + carried->getBottomHeight() / double(gLengthSubdivisions);
            }
            return hung->getFloorElevation() + bottom;
        }
    }
    if (chosen != nullptr) {
        result = planeHeight;
        if (normal != nullptr) {
            // The plane's normal from its slopes along x and y.
            const double hx = chosen->getSurfaceHeightAt(Location2(point.x + kNormalStep, point.y), 0, 0);
            const double hy = chosen->getSurfaceHeightAt(Location2(point.x, point.y + kNormalStep), 0, 0);
            const double h0 = chosen->getSurfaceHeightAt(point, 0, 0);
            const double nx = -(hx - h0) / kNormalStep;
            const double ny = -(hy - h0) / kNormalStep;
            // The upward part is 1 before scaling, so the length cannot be 0. A plane rising 1 per
            // unit of x has nx = -1, ny = 0 and length 1.414, giving (-0.707, 0, 0.707).
            const double length = std::sqrt(nx * nx + ny * ny + 1.0);
            normal[0] = nx / length;
            normal[1] = ny / length;
            normal[2] = 1.0 / length;
        }
    }
    return result;
}
