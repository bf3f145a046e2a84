// Elevation edits across floors: a room's ceiling or floor that moves takes
// the floor of the room above, the ceiling of the room below and the stem
// walls of foundation rooms with it; the document rebuild fits every
// ceiling to the floor above; objects in a room find what they stand on.
#include <cfloat>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "rooms/RoomCeilings.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

// Null links are skipped, and one foundation wall among the sides is enough; a room with no wall
// sides gives false.
bool boundedByFoundationWalls(const room& r)
{
    for (const auto& link : r.getWallSides()) {
        if (link->wall != nullptr && link->wall->isFoundationWall()) {
            return true;
        }
    }
    return false;
}

// Whether the room is still held by its floor's room array.
bool inItsFloor(const room& r)
{
    const plan* floor = r.getFloorPlanPtr();
    // The slot at the room's sequence number must hold this very room, so a room with a negative
    // sequence, or one whose slot holds another room or null, does not count.
    return floor != nullptr && r.getSequence() >= 0 &&
           const_cast<plan*>(floor)->getRooms().getAt(r.getSequence()) == &r;
}

// A stem wall height (integer units) moved by d (model units).
int32_t movedStemWall(int32_t height, double d)
{
    // The sum is made in model units and turned back into an integer last, so a fractional d
    // counts: a height of 2 * gLengthSubdivisions moved by 0.5 becomes 2.5 * gLengthSubdivisions.
    // Callers rule out kUnset first, since it would be moved like a real height.
    return toInt((height / double(gLengthSubdivisions) + d) * gLengthSubdivisions);
}

} // namespace

void fixAllRoomCeilings(Document& document)
{
    for (int32_t i = 0; i < document.getFloorCount(); ++i) {
        plan* floor = document.getFloorPlan(i);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<room*>& rooms = floor->getRooms();
        for (int32_t k = 0; k < rooms.size(); ++k) {
            // Slots of the array may be null.
            if (room* r = rooms.getAt(k)) {
                r->fitCeilingToFloorAbove(1);
            }
        }
    }
}

// Callers must be ready for -DBL_MAX, which means that the room takes its floor from below but no
// usable room was found there.
double room::getStandingElevation()
{
    const uint32_t flags = getRoomFlags();
    const bool ownFloor = (flags & roomParam::kFloorFromBelow) == 0 && getRoomType() != RoomType::kOpenBelow;
    // An exterior room stands on its own floor even when kFloorFromBelow is set.
    if (getRoomType() == RoomType::kExterior || ownFloor) {
        return getFloorElevation();
    }
    room* below = findRoomOnAdjacentFloor(2, nullptr, nullptr);
    if (below == nullptr || below->getRoomPar() == nullptr) {
        return -DBL_MAX;
    }
    const plan* lower = below->getFloorPlanPtr();
    if (lower == nullptr) {
        return -DBL_MAX;
    }
    int32_t c = below->getRoomPar()->getCeilingHeight();
    // A room without a ceiling height of its own falls back to its floor's default, or to 0 if
    // that floor has no parameters.
    if (c == roomParam::kUnset) {
        c = lower->getRoomParam() != nullptr ? lower->getRoomParam()->getCeilingHeight() : 0;
    }
    const int32_t f = below->getRoomPar()->getFloorHeight();
    if (f == roomParam::kUnset) {
        return getFloorElevation();
    }
    // The drop is the lower room's height, floor to ceiling: with c - f equal to 8 *
    // gLengthSubdivisions, the result lies 8 model units under this room's floor.
    return getFloorElevation() - double(c - f) / gLengthSubdivisions;
}

int16_t room::moveCeilingElevation(double x)
{
    if (mPlan == nullptr) {
        return 0;
    }
    // An exterior room held by its floor hands the move to the whole plan; one outside the array
    // is moved like any other room.
    if (getRoomType() == RoomType::kExterior && inItsFloor(*this)) {
        return mPlan->changeCeilingElevation(x);
    }
    // Taken before the ceiling is set, because afterwards the old elevation is gone. A ceiling
    // going from 96 to 100 gives d = 4, and the neighbour and stem wall shift by that same 4.
    const double d = x - getCeilingElevation();
    const int32_t before = mRoomPar != nullptr ? mRoomPar->getCeilingHeight() : 0;
    setCeilingElevation(x);
    // Change is judged on the stored integer height, so a move too small to alter it counts as
    // none.
    int16_t result = mRoomPar != nullptr && mRoomPar->getCeilingHeight() != before ? 1 : 0;
    // A room its floor does not hold moves alone, leaving neighbours and stem walls as they are.
    if (!inItsFloor(*this)) {
        return result;
    }
    room* above = findRoomOnAdjacentFloor(1, &mLabelPoint, nullptr);
    room* below = findRoomOnAdjacentFloor(2, &mLabelPoint, nullptr);
    // With a room below and none above, the stem wall stays put too.
    if (below != nullptr && above == nullptr) {
        return result;
    }
    if (above != nullptr && above->getRoomPar() != nullptr) {
        const int32_t was = above->getRoomPar()->getFloorHeight();
        // The plain setter is used here: moveFloorElevation would look for the room below in turn
        // and could shift this ceiling by d a second time.
        above->setFloorElevation(above->getFloorElevation() + d);
        result = above->getRoomPar()->getFloorHeight() != was ? 1 : 0;
    }
    if (mRoomPar != nullptr && boundedByFoundationWalls(*this) && mRoomPar->getStemWallHeight() != roomParam::kUnset) {
        const int32_t was = mRoomPar->getStemWallHeight();
        mRoomPar->setStemWallHeight(movedStemWall(was, d));
        result = mRoomPar->getStemWallHeight() != was ? 1 : 0;
    }
    return result;
}

int16_t room::moveFloorElevation(double x)
{
    if (mPlan == nullptr) {
        return 0;
    }
    if (getRoomType() == RoomType::kExterior && inItsFloor(*this)) {
        return mPlan->changeFloorElevation(x);
    }
    // As for the ceiling, the distance is measured before the floor is set.
    const double d = x - getFloorElevation();
    const int32_t before = mRoomPar != nullptr ? mRoomPar->getFloorHeight() : 0;
    setFloorElevation(x);
    int16_t result = mRoomPar != nullptr && mRoomPar->getFloorHeight() != before ? 1 : 0;
    if (!inItsFloor(*this)) {
        return result;
    }
    room* above = findRoomOnAdjacentFloor(1, &mLabelPoint, nullptr);
    int16_t belowOnFoundation = 0;
    room* below = findRoomOnAdjacentFloor(2, &mLabelPoint, &belowOnFoundation);
    // The stem wall is left alone only where moveCeilingElevation leaves it too, with a room below
    // and none above, or where there is no set height or foundation wall to move.
    if ((below == nullptr || above != nullptr) && mRoomPar != nullptr && boundedByFoundationWalls(*this) &&
        mRoomPar->getStemWallHeight() != roomParam::kUnset) {
        const int32_t was = mRoomPar->getStemWallHeight();
        mRoomPar->setStemWallHeight(movedStemWall(was, d));
        result = mRoomPar->getStemWallHeight() != was ? 1 : 0;
    }
    if (below != nullptr && below->getRoomPar() != nullptr) {
        roomParam& lower = *below->getRoomPar();
        const int32_t was = lower.getCeilingHeight();
        // Shifting by d, not to x, keeps the gap between the lower ceiling and this floor.
        below->setCeilingElevation(below->getCeilingElevation() + d);
        result = lower.getCeilingHeight() != was ? 1 : 0;
        // The room below's own stem wall moves with it: this room's value
        // may be unset.
        if (belowOnFoundation != 0 && lower.getStemWallHeight() != roomParam::kUnset) {
            const int32_t stem = lower.getStemWallHeight();
            lower.setStemWallHeight(movedStemWall(stem, d));
            result = lower.getStemWallHeight() != stem ? 1 : 0;
        }
    }
    return result;
}

// A positive distance makes the room taller from either edge: 6 takes a ceiling at 96 to 102, but
// a floor at 0 to -6. Other edges do nothing and return 0.
int32_t room::offsetEdge(int32_t edge, double distance, edit*)
{
    if (edge == 1) {
        return moveCeilingElevation(getCeilingElevation() + distance);
    }
    if (edge == 3) {
        return moveFloorElevation(getFloorElevation() - distance);
    }
    return 0;
}

// Here edge picks the wall side, while which picks a line of its upright rectangle: 0 and 2 are
// the ends, 1 the ceiling and 3 the floor, the numbers offsetEdge takes for those two.
pvector room::getEdgeBox(int32_t edge, int16_t which) const
{
    if (edge < 0 || static_cast<size_t>(edge) >= mWallSides.size() || which < 0 || which > 3) {
        return {};
    }
    double span[2] = {0.0, 0.0};
    // A nonzero return means there is no usable span, and the result is empty as for an index out
    // of range.
    if (mWallSides[static_cast<size_t>(edge)]->getSpan(span)) {
        return {};
    }
    const double bottom = getFloorElevation();
    const double top = getCeilingElevation();
    const Location2 corners[4] = {{span[0], bottom}, {span[0], top}, {span[1], top}, {span[1], bottom}};
    // The remainder closes the rectangle: which = 3 runs from corner 3 back to corner 0.
    return pvector(corners[which], corners[(which + 1) % 4]);
}
