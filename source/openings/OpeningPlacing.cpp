// Doors and windows made by a click in a wall: they take their place along
// the wall, their side and as much of the free width as their own width.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "cabinets/cabinet.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "rooms/RoomWallSide.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/room.h"
#include "symbols/baseSymbol.h"
#include "text/objectLabel.h"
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

Location2 opening::getDimensionPoint(int16_t kind) const
{
    const double half = kind == kDimensionStartJamb ? -mWidth / 2.0 : kind == kDimensionEndJamb ? mWidth / 2.0 : 0.0;
    if (half == 0.0 || mWall == nullptr) {
        return mPosition;
    }
    // The jamb lies half the width along the wall from the centre, at the
    // centre's own distance from the wall's line (round the arc of a
    // curved wall).
    const double along = mWall->getDistanceAlong(mPosition);
    const Location2 centre = mWall->getPointAlong(along);
    const Location2 jamb = mWall->getPointAlong(along + half);
    return Location2(mPosition.x + jamb.x - centre.x, mPosition.y + jamb.y - centre.y);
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

int32_t opening::update(int32_t flags)
{
    lobject::update(flags);
    if (mWall == nullptr || (flags & Wall::kUpdateInPlan) == 0) {
        return 0;
    }
    if ((flags & Wall::kUpdateFromHosted) == 0) {
        refreshJoins();
        if (dynamic_cast<const opening*>(mWall->getOwner()) == nullptr) {
            const int16_t side = mWall->getExteriorSide(mPositionAlong, which() == 9 ? 335 : 341);
            const bool bumpOut = which() == 11 || which() == 12;
            if (!bumpOut || side == 0 || side == 1) {
                setExteriorSide(side);
            }
        }
    }
    setStateFlags(kInCurvedWallFlag, mWall->isCurved());
    // A changed unit, or a changed member, keeps the unit's level-top bit
    // true to the members.
    auto* unit = dynamic_cast<mullOpening*>(this);
    if (unit == nullptr) {
        unit = dynamic_cast<mullOpening*>(getParentO());
    }
    if (unit != nullptr) {
        unit->refreshFlatTop();
    }
    // The wall redraws; its own update would come back to its openings.
    mWall->lobject::update();
    return 0;
}

void opening::deleteFromPlan()
{
    // A mulled unit deletes its own members.
    if (getParentO() != nullptr) {
        return;
    }
    // A window in a side of a bay or bump-out window is the unit's own: it
    // only closes (width 0, the side's window mark cleared) and stays; the
    // sides of a bow window keep theirs.
    if (Wall* host = mWall; host != nullptr) {
        if (const auto* unit = dynamic_cast<const opening*>(host->getOwner())) {
            if (unit->which() != 12) {
                setWidth(0.0);
                host->setWallFlags(host->getWallFlags() & ~uint32_t{0x1});
                host->update(0);
            }
            return;
        }
    }
    deleteMadeMate();
    // The neighbours that shared a casing with the opening take their own
    // casings again once it has left the wall.
    std::array<opening*, 2> neighbours{};
    if (mWall != nullptr) {
        neighbours = {getNeighbour(0), getNeighbour(1)};
        // The gable marker over the opening goes with it.
        setGableOverOpening(1);
    }
    setOpeningWall(nullptr);
    for (opening* neighbour : neighbours) {
        if (neighbour != nullptr) {
            neighbour->refreshJoins();
        }
    }
    lobject::deleteFromPlan();
}

// --- Doors ----------------------------------------------------------------------------

double door::ownWidthFor(int32_t command)
{
    switch (command) {
    case 336: // sliding
        return 5.0 * gUnitsPerFoot;
    case 339: // garage
        return 8.0 * gUnitsPerFoot;
    default:
        return openingNominalInches(36.0);
    }
}

double door::ownWidthFor(int32_t command, bool interior) const
{
    if (command == 336 || command == 339) {
        return ownWidthFor(command);
    }
    const door& fallback = getDefaultDoor();
    if (isUsableDefault(fallback) && mDoorType >= kKindDoorway && mDoorType <= kKindDoubleHinged) {
        return fallback.getWidth();
    }
    return openingNominalInches(interior ? 30.0 : 36.0);
}

bool door::isInRailing() const
{
    return getWall() != nullptr && getWall()->isRailing();
}

bool door::validatePlacement(double freeWidth, bool quiet) const
{
    const auto refuse = [quiet](int code, bool evenQuiet) {
        if (!quiet || evenQuiet) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, code);
        }
        return false;
    };
    if (isInRailing() && mDoorType != kKindDoorway && mDoorType != kKindHinged) {
        return refuse(272028007, false);
    }
    const double foot = gUnitsPerFoot;
    switch (mDoorType) {
    case kKindGarage:
        return freeWidth >= 2.0 * foot || refuse(272028004, true);
    case kKindSliding:
        return freeWidth >= 2.0 * foot || refuse(272028013, false);
    case kKindPocket:
        return freeWidth >= 2.0 * foot || refuse(272028014, false);
    default:
        return freeWidth >= openingNominalInches(12.0) || refuse(272028002, false);
    }
}

bool door::isUsableDefault(const door& fallback) const
{
    // A default door without a width (a slot filled with a bare door) has
    // nothing to give.
    return getWall() != nullptr && &fallback != this && fallback.getWidth() > 0.0;
}

void door::takeFromDefaultDoor()
{
    const door& fallback = getDefaultDoor();
    if (!isUsableDefault(fallback)) {
        return;
    }
    // The label: its source, its text and whether it shows.
    setLabelSettings(fallback.getLabelMode(), fallback.getLabelText());
    setShown(fallback.isShown());
    if (mDoorType == kKindHinged) {
        // The hinged tool makes the kind of door the plan's default is.
        mDoorType = fallback.mDoorType;
        opening::setDoorKind(mDoorType);
        mDoorStyle = kFromDefault;
        mHandleStyle.fill(kFromDefault);
        mFlags = fallback.mFlags;
        mLitePattern = fallback.mLitePattern;
        mLites = fallback.mLites;
        mRayMullions = fallback.mRayMullions;
        mSwingAngle = fallback.mSwingAngle;
        // The casings and lintels, and the default's hardware in place of
        // the door's own.
        for (int n = 0; n < 4; ++n) {
            setTrimSize(n, fallback.getTrimSize(n));
        }
        for (int part = 0; part < dHandleCount; ++part) {
            if (const baseSymbol* piece = fallback.getHandleSymbol(part)) {
                deleteHandleSymbol(part);
                setHandleSymbol(part, static_cast<baseSymbol*>(piece->clone()));
            }
        }
    }
    if (mDoorType == kKindGarage) {
        return;
    }
    mThickness = fallback.mThickness;
    mRailWidth = fallback.mRailWidth;
    mBottomRail = fallback.mBottomRail;
    setMuntinWidth(fallback.getMuntinWidth());
    if (mDoorType == kKindPocket) {
        mDoorStyle = kFromDefault;
    } else if (mDoorType == kKindDoorway) {
        mDoorStyle = kFromDefault;
        mHandleStyle.fill(kFromDefault);
    }
    if (mDoorType <= kKindDoubleHinged || mDoorType == kKindPocket) {
        if (const baseSymbol* leaf = fallback.getDoorSymbol()) {
            deleteDoorSymbol();
            setDoorSymbol(static_cast<baseSymbol*>(leaf->clone()));
        }
    }
}

door::door(Document*, double position, double freeWidth, int16_t side, Wall* wall, int32_t command, const void*,
           bool quiet)
    : mPlacingCommand(command)
{
    // Width 0 until the checks pass: a refused door is not placed.
    placeAlongWall(wall, position, 0.0, side, 0.0);
    setThickness(newThickness(getSide()));
    setBottomHeight(0);
    setTopHeight(nominalSteps(command == 339 ? 84.0 : 80.0));
    if (command != 339 && gUseMetric != 0) {
        setTopHeight(static_cast<int32_t>(210.0 * gLengthSubdivisions));
    }
    setDoorKind(kindForCommand(command, isInRailing()));
    if (getDoorKind() < 0 || !validatePlacement(freeWidth, quiet)) {
        return;
    }
    // A door in an exterior wall opens away from the outside, into the
    // house.
    if (!isOnInteriorWall()) {
        setSwingSide(oppositeSideOf(getExteriorFace()));
    }
    if (getDoorKind() == kKindGarage) {
        setGarageSections(4);
    }
    if (getDoorKind() == kKindSliding && !isOnInteriorWall()) {
        setDoorStyle(10);
    }
    if (isInRailing()) {
        // A door in a railing shows neither its label nor its casings.
        setStateFlags(kLabelSuppressedFlag | kInteriorCasingSuppressed | kExteriorCasingSuppressed, true);
        setTopHeight(wall->getRailingHeight());
    } else {
        takeFromDefaultDoor();
        const door& fallback = getDefaultDoor();
        if (isUsableDefault(fallback) && getDoorKind() != kKindGarage &&
            fallback.getTopHeight() > fallback.getBottomHeight()) {
            setTopHeight(fallback.getTopHeight());
            setBottomHeight(fallback.getBottomHeight());
        }
    }
    // Doors that do not swing stand closed.
    if (getDoorKind() >= kKindSliding) {
        setSwingAngle(0.0);
    }
    setWidth(std::min(freeWidth, ownWidthFor(command, isOnInteriorWall())));
    placeNewLabel();
}

void door::placeNewLabel()
{
    // Twelve nominal inches out from the wall line, in fine units.
    const double across = std::round(openingNominalInches(-12.0) / gFineIncrement);
    int16_t offset = static_cast<int16_t>(std::clamp(across, double(INT16_MIN), double(INT16_MAX)));
    const Wall* wall = getWall();
    if (wall != nullptr && wall->getPlan() != nullptr) {
        if (isOnInteriorWall() && getDoorKind() != kKindSliding && getDoorKind() != kKindPocket) {
            // An interior door's label stands on the wall line.
            offset = 0;
        } else {
            // Others stand as far out as the plan's door labels ask, to the
            // same side of the house.
            offset = getLabelSettings().getOffset();
            if (getSide() == 1) {
                offset = static_cast<int16_t>(-offset);
            }
        }
    }
    setLabelOffsets(0, offset);
}

std::unique_ptr<door> door::createDefault(const genPlanInfo* info, int kind)
{
    auto made = std::make_unique<door>(nullptr, openingNominalInches(50.0), openingNominalInches(100.0),
                                       static_cast<int16_t>(kind == 0 ? 0 : 4), nullptr, 335, nullptr, true);
    const uint8_t casing = info != nullptr ? info->getDefaultCasingSize() : kByteFromDefault;
    made->applyPlanDefaults(info, casing == kByteFromDefault ? int16_t{-1} : static_cast<int16_t>(casing));
    return made;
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

std::unique_ptr<nwindow> nwindow::createDefault(const genPlanInfo* info)
{
    // Asked 100 nominal inches wide, a window in no wall keeps its own width.
    auto made = std::make_unique<nwindow>(nullptr, 0.0, openingNominalInches(100.0), 0, nullptr, 341, nullptr, true);
    made->applyPlanDefaults(info, info != nullptr ? info->getDefaultCasingSize() : kCasingFromDefault,
                            info != nullptr ? info->getDefaultWindowType() : uint8_t{0});
    return made;
}

void nwindow::applyPlanDefaults(const genPlanInfo* info, uint8_t casingSize, uint8_t type)
{
    const int16_t nominalInch = gStepsPerInch;
    const auto sash = static_cast<int16_t>(3 * nominalInch / 2);
    for (int n = 0; n < 5; ++n) {
        sashSizeSlot(n) = sash;
    }
    mWindowType = type;
    if (info != nullptr) {
        mSashMaterial = info->getDefaultMaterialNumber(4);
        mExteriorSashMaterial = mSashMaterial;
        mShutterMaterial = info->getDefaultMaterialNumber(25);
        mSymbolMaterials = {0, 0, info->getDefaultMaterialNumber(25), info->getDefaultMaterialNumber(25),
                            kMaterialFromDefault};
        setCasingMaterial(0, info->getDefaultMaterialNumber(3));
        setCasingMaterial(1, info->getDefaultMaterialNumber(25));
        setGlassMaterial(kMaterialFromDefault);
    }
    const int16_t casing = casingSize == kCasingFromDefault ? kSizeFromDefault : static_cast<int16_t>(casingSize);
    for (int n = 0; n < 8; ++n) {
        setTrimSize(n, n < 4 ? casing : int16_t{0});
    }
    mFrameSizes.fill(0);
    mFrameSizes[9] = static_cast<int16_t>(nominalInch / 8);
    setMuntinWidth(programMuntinWidth());
    setRoughOpeningGaps(static_cast<int16_t>(nominalInch / 2), nominalInch, static_cast<int16_t>(nominalInch / 2));
}

nwindow::nwindow(Document*, double position, double freeWidth, int16_t side, Wall* wall, int32_t, const void*,
                 bool preview)
{
    placeAlongWall(wall, position, freeWidth, side, ownWidth());
    setBottomHeight(nominalSteps(44.0));
    setTopHeight(nominalSteps(80.0));
    // In a plan the window is as wide as the plan's default window, as far
    // as the free width reaches, and takes its label, heights and mate kind.
    if (const nwindow* fallback = wall != nullptr ? getDefaultWindow() : nullptr) {
        if (fallback->getWidth() > 0.0) {
            setWidth(std::min(fallback->getWidth(), freeWidth));
        }
        setLabelSettings(fallback->getLabelMode(), fallback->getLabelText());
        setShown(fallback->isShown());
        if (fallback->getTopHeight() > fallback->getBottomHeight()) {
            setBottomHeight(fallback->getBottomHeight());
            setTopHeight(fallback->getTopHeight());
        }
        setMateKind(fallback->getMateKind());
    }
    joinWindowLayer();
    // A window needs 6 nominal inches of wall, and a railing takes one only
    // when its wall flag 0x4 allows it; a refused window keeps no width.
    int32_t refusal = 0;
    if (getWidth() < openingNominalInches(6.0)) {
        refusal = kWindowTooNarrowMessage;
    } else if (wall != nullptr && wall->isRailing() && (wall->getWallFlags() & kRailingTakesWindowsFlag) == 0) {
        refusal = kWindowInRailingMessage;
    }
    if (refusal != 0) {
        if (!preview) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, refusal);
        }
        setWidth(0.0);
    }
    fitOverCabinet(-1);
}

void nwindow::fitOverCabinet(int16_t side)
{
    const Wall* wall = getWall();
    if (wall == nullptr || !(getWidth() > 0.0)) {
        return;
    }
    const double start = getPositionAlong() - getWidth() / 2.0;
    const double end = getPositionAlong() + getWidth() / 2.0;
    for (const int16_t face : {int16_t{0}, int16_t{1}}) {
        if (side >= 0 && face != side) {
            continue;
        }
        for (const cabinet* cab : wall->getSideCabinets(face)) {
            if (cab == nullptr) {
                continue;
            }
            const double middle = wall->getDistanceAlong(cab->getPosition());
            const double half = cab->getWidth() * gFineIncrement / 2.0;
            if (middle + half <= start || middle - half >= end) {
                continue;
            }
            int32_t bottom = cab->getTopHeight();
            if (cab->hasAutomaticCountertop()) {
                bottom += cab->getCountertopThickness(true);
            }
            if (bottom > getBottomHeight() && bottom <= getTopHeight() - nominalSteps(6.0)) {
                setBottomHeight(bottom);
            }
            return;
        }
    }
}

void nwindow::joinWindowLayer()
{
    const Wall* wall = getWall();
    const plan* floor = wall != nullptr ? wall->getFloor() : nullptr;
    const genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    const uint8_t layer = info != nullptr ? info->getWindowLayer() : uint8_t{0};
    setKindValue(layer);
    if (layer > 0) {
        // Each layer above the first stands a foot high, 15 inches over the
        // one below it.
        setBottomHeight(nominalSteps(15.0 * layer + 68.0));
        setTopHeight(getBottomHeight() + nominalSteps(12.0));
    }
    if (wall != nullptr) {
        // Under the lower ceiling of the rooms beside it.
        const int32_t ceiling = getLowestCeiling(*wall);
        if (ceiling < getTopHeight()) {
            int32_t bottom = getBottomHeight() - (getTopHeight() - ceiling);
            setBottomHeight(bottom < 1 ? 0 : bottom);
            setTopHeight(ceiling);
        }
    }
    if (layer > 0) {
        // A window of a higher layer is a fixed light without sills.
        setInteriorSill(false);
        setExteriorSill(false);
        setWindowType(kFixedGlassType);
    }
}
