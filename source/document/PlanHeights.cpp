// A floor's elevation and ceiling, kept in step with the floors beside it.
#include "document/Document.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/VixUtil.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include <algorithm>

namespace {

// Integer units per model unit, and one integer unit in model units.
double unitsPerModelUnit(const plan& floor)
{
    return floor.getDocument() != nullptr && floor.getDocument()->getGenInfo() != nullptr
               ? static_cast<double>(floor.getUnitDivisions())
               : 16.0;
}

} // namespace

// Throws when the floor has no room parameters, so the elevation methods below need no check of
// their own. Code that must tolerate such a floor tests getRoomParam() instead, as restackFloors
// does.
roomParam& plan::getRoomPar() const
{
    if (mRoomPar == nullptr) {
        VIX_THROW(kVixNullPointer, "roomPar");
    }
    return *mRoomPar;
}

double plan::getFloorElevation() const
{
    const roomParam& par = getRoomPar();
    return par.getFloorElevation() / unitsPerModelUnit(*this);
}

// The ceiling is stored as a height above the floor, not as an elevation. At 16 units per model
// unit, a floor at 16 with a height of 128 gives (16 + 128) / 16 = 9.0.
double plan::getCeilingElevation() const
{
    const roomParam& par = getRoomPar();
    return (par.getFloorElevation() + par.getCeilingHeight()) / unitsPerModelUnit(*this);
}

// Leaves the floor elevation and the neighbouring floors alone, so the caller has to bring those
// into step.
void plan::setCeilingElevationOnly(double elevation)
{
    roomParam& par = getRoomPar();
    const double u = unitsPerModelUnit(*this);
    par.setCeilingHeight(toInt((elevation - par.getFloorElevation() / u) * u));
}

// Moves the ceiling and carries the change to the floors above and their rooms; returns how many
// rooms were shifted, 0 without a document.
int16_t plan::changeCeilingElevation(double elevation)
{
    roomParam& par = getRoomPar();
    const double u = unitsPerModelUnit(*this);
    // Must be taken before the new height is stored, because getCeilingElevation() reads that
    // height and the difference would vanish.
    const double d = elevation - getCeilingElevation();
    par.setCeilingHeight(toInt((elevation - par.getFloorElevation() / u) * u));
    if (mDocument != nullptr) {
        // restackFloors starts at floor 2, so when the ceiling of floor 0 moves, this is the step
        // that moves floor 1.
        if (plan* above = mDocument->getFloorPlan(mFloorNumber + 1)) {
            roomParam& upper = above->getRoomPar();
            upper.setFloorElevation(toInt((upper.getFloorElevation() / u + d) * u));
        }
    }
    if (mFloorNumber == 0) {
        par.setBaseHeight(toInt((par.getBaseHeight() / u + d) * u));
    }
    if (mDocument == nullptr) {
        return 0;
    }
    mDocument->restackFloors();
    const int16_t result = mDocument->shiftRoomHeights(mFloorNumber, 0, toInt(u * d));
    mDocument->invalidateRooms();
    return result;
}

int16_t plan::changeFloorElevation(double elevation)
{
    roomParam& par = getRoomPar();
    const double u = unitsPerModelUnit(*this);
    const double c = elevation - par.getFloorElevation() / u;
    // Read before the floor moves. Floor 0 then gets a new height that keeps its ceiling in place:
    // floor 0.0 and ceiling 8.0, with the floor lowered to -1.0, make the height 9.0. Other floors
    // keep their height, so their ceiling moves along.
    const double ceiling = getCeilingElevation();
    par.setFloorElevation(toInt(elevation * u));
    if (mFloorNumber == 0) {
        setCeilingElevationOnly(ceiling);
        par.setBaseHeight(toInt((par.getBaseHeight() / u + c) * u));
    }
    plan* below = mDocument != nullptr && mFloorNumber > 0 ? mDocument->getFloorPlan(mFloorNumber - 1) : nullptr;
    if (below != nullptr) {
        // The ceiling below has to follow before restacking, which derives floors from 2 up from
        // the floor beneath and would otherwise put this one back.
        below->setCeilingElevationOnly(below->getCeilingElevation() + c);
        if (mFloorNumber == 1) {
            below->getRoomPar().setBaseHeight(toInt((par.getBaseHeight() / u + c) * u));
        }
    }
    if (mDocument == nullptr) {
        return 0;
    }
    mDocument->restackFloors();
    const int16_t result = mDocument->shiftRoomHeights(mFloorNumber, toInt(u * c), 0);
    mDocument->invalidateRooms();
    return result;
}

// Works upward, so each floor rests on one already corrected: floor 1 at 0 with height 144 puts
// floor 2 at 144. Floors 0 and 1 are not moved, and a gap in the floors or missing parameters
// skips that pair.
void Document::restackFloors()
{
    for (int32_t n = 2; n < getFloorCount(); ++n) {
        plan* floor = getFloorPlan(n);
        plan* below = getFloorPlan(n - 1);
        if (floor == nullptr || below == nullptr || floor->getRoomParam() == nullptr ||
            below->getRoomParam() == nullptr) {
            continue;
        }
        const roomParam& under = *below->getRoomParam();
        floor->getRoomParam()->setFloorElevation(under.getFloorElevation() + under.getCeilingHeight());
    }
}

int16_t Document::shiftRoomHeights(int32_t startFloor, int32_t floorChange, int32_t ceilingChange)
{
    int16_t changed = 0;
    for (int32_t n = std::max(startFloor, 0); n < getFloorCount(); ++n) {
        plan* floor = getFloorPlan(n);
        if (floor == nullptr) {
            continue;
        }
        // The start floor moved by the floor change; the floors above it by
        // both changes. Room heights are kept relative to their floor.
        const double step = 1.0 / unitsPerModelUnit(*floor);
        // For a ceiling change of 16 on floor 1 at 16 units per model unit, floor 1 gets 0 and is
        // skipped, while rooms from floor 2 up have 1.0 taken off both heights.
        const double moved = (n == startFloor ? floorChange : floorChange + ceilingChange) * step;
        if (moved == 0.0) {
            continue;
        }
        SparsePtrArray<room*>& rooms = floor->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            if (r == nullptr || !r->hasFloorAndCeiling()) {
                continue;
            }
            r->setFloorAndCeiling(r->getFloorHeight() - moved, r->getCeilingHeight() - moved);
            ++changed;
        }
    }
    return changed;
}

// Takes the index of the lower floor; its rooms are untouched. Only the bits 0x20, 0x100 and 0x200
// are cleared, and the other flags survive.
void plan::clearRoomFlagsOfFloorAbove(int32_t floorIndex)
{
    plan* above = mDocument != nullptr ? mDocument->getFloorPlan(floorIndex + 1) : nullptr;
    if (above == nullptr) {
        return;
    }
    SparsePtrArray<room*>& rooms = above->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* r = rooms.getAt(i)) {
            r->setRoomFlags(r->getRoomFlags() & ~0x320u);
        }
    }
}
