// Doors and windows made by a click in a wall: they take their place along
// the wall, their side and as much of the free width as their own width.
#include <algorithm>

#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// A length given in nominal inches in the current units.
double openingNominalInches(double inches)
{
    return inches * gRoundUnitsPerInch;
}

// Heights above the floor in integer steps from nominal inches.
int32_t nominalSteps(double inches)
{
    return static_cast<int32_t>(inches * gStepsPerInch);
}

} // namespace

void opening::placeAlongWall(Wall* wall, double position, double freeWidth, int16_t side, double ownWidth)
{
    setWall(wall);
    setSide(side);
    setWidth(std::min(ownWidth, freeWidth));
    setPositionAlong(position);
    if (wall != nullptr) {
        setPosition(wall->getPointAlong(position));
    }
}

void opening::moveAlongWall(double distance)
{
    setPositionAlong(distance);
    if (mWall != nullptr) {
        setPosition(mWall->getPointAlong(distance));
    }
}

void opening::setOpeningWall(Wall* wall)
{
    if (Wall* previous = mWall; previous != nullptr && previous != wall) {
        mWall = nullptr;
        // The previous wall closes the hole it kept for the opening.
        if (previous->unlinkOpening(this)) {
            previous->update(Wall::kUpdateInPlan);
        }
    }
    setWall(wall);
}

void opening::detach()
{
    setOpeningWall(nullptr);
    lobject::detach();
}

void opening::deleteFromPlan()
{
    setOpeningWall(nullptr);
    lobject::deleteFromPlan();
}

// --- Doors ----------------------------------------------------------------------------

double door::ownWidthFor(int32_t command)
{
    switch (command) {
    case 336: // sliding
        return openingNominalInches(72.0);
    case 337: // pocket
        return openingNominalInches(32.0);
    case 338: // bifold
        return openingNominalInches(48.0);
    case 339: // garage
        return openingNominalInches(96.0);
    default:
        return openingNominalInches(36.0);
    }
}

door::door(Document*, double position, double freeWidth, int16_t side, Wall* wall, int32_t command, const void*,
           bool)
    : mPlacingCommand(command)
{
    placeAlongWall(wall, position, freeWidth, side, ownWidthFor(command));
    setThickness(newThickness(getSide()));
    setBottomHeight(0);
    setTopHeight(nominalSteps(command == 339 ? 84.0 : 80.0));
    // The kind follows the command; doors that do not swing stand closed.
    setDoorKind(kindForCommand(command, wall != nullptr && wall->isRailing()));
    if (getDoorKind() >= kKindSliding) {
        setSwingAngle(0.0);
    }
    if (getDoorKind() == kKindGarage) {
        setGarageSections(4);
    }
    // A door in an exterior wall opens away from the outside.
    if (!isOnInteriorWall()) {
        setSwingSide(oppositeSideOf(getSide()));
    }
}

void door::updateThresholdSide()
{
    mThresholdSide.value = 4;
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    // The room of side s is found in list 1 - s of the wall's room links.
    const room* rooms[2] = {nullptr, nullptr};
    for (int16_t side = 0; side < 2; ++side) {
        const int16_t list = static_cast<int16_t>(1 - side);
        const double along = list == 0 ? getPositionAlong() : wall->getLength() - getPositionAlong();
        const RoomWallSide* link = wall->findRoomWallSide(list, along, false);
        if (link == nullptr || link->roomPtr == nullptr || link->roomPtr->getRoomType() == 0) {
            return;
        }
        rooms[side] = link->roomPtr;
    }
    const double f0 = rooms[0]->getFloorHeight();
    const double f1 = rooms[1]->getFloorHeight();
    const double inch = openingNominalInches(1.0);
    if (f0 < f1 - inch) {
        mThresholdSide.value = 0;
    } else if (f0 > f1 + inch) {
        mThresholdSide.value = 1;
    }
}

// --- Windows --------------------------------------------------------------------------

double nwindow::ownWidth()
{
    return openingNominalInches(36.0);
}

nwindow::nwindow(Document*, double position, double freeWidth, int16_t side, Wall* wall, int32_t, const void*, bool)
{
    placeAlongWall(wall, position, freeWidth, side, ownWidth());
    setBottomHeight(nominalSteps(44.0));
    setTopHeight(nominalSteps(80.0));
}
