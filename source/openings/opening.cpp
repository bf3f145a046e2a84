#include "openings/opening.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "document/SparsePtrArray.h"
#include "foundation/Clr2Matl.h"
#include "openings/muntinData.h"
#include "shape/moldingObject.h"
#include "symbols/openSymbol.h"

#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

std::vector<const room*> opening::getRoomsBeside() const
{
    std::vector<const room*> rooms;
    if (mWall == nullptr) {
        return rooms;
    }
    // The wall's own lookup: side 0 at the position, side 1 measured from
    // the wall's end; invalid and super rooms do not count.
    for (const int selector : {1, 0}) {
        const RoomWallSide* link = mWall->getRoomWallSideAt(selector, mPositionAlong, false);
        if (link != nullptr && link->roomPtr != nullptr && link->roomPtr->hasFloorAndCeiling()) {
            rooms.push_back(link->roomPtr);
        }
    }
    return rooms;
}

bool opening::getRoomHeightLimits(double& floor, double& ceiling) const
{
    const std::vector<const room*> rooms = getRoomsBeside();
    if (rooms.empty()) {
        return false;
    }
    floor = -std::numeric_limits<double>::max();
    ceiling = std::numeric_limits<double>::max();
    for (const room* beside : rooms) {
        floor = std::max(floor, beside->getFloorHeight());
        ceiling = std::min(ceiling, beside->getCeilingHeight());
    }
    return true;
}

double opening::getRoomFloorStep() const
{
    if (mWall == nullptr) {
        return 0.0;
    }
    // Face 0's room is the wall's lookup 1 at the position, face 1's its
    // lookup 0 (see getRoomsBeside).
    std::array<const room*, 2> rooms{};
    for (const int face : {0, 1}) {
        const RoomWallSide* link = mWall->getRoomWallSideAt(1 - face, mPositionAlong, false);
        if (link != nullptr && link->roomPtr != nullptr && link->roomPtr->hasFloorAndCeiling()) {
            rooms[size_t(face)] = link->roomPtr;
        }
    }
    if (rooms[0] == nullptr || rooms[1] == nullptr) {
        return 0.0;
    }
    return rooms[1]->getFloorHeight() - rooms[0]->getFloorHeight();
}

bool opening::getRoomHeightLimits(double& floor, double& ceiling, double& bottom, double& top) const
{
    bool found = false;
    getRoomHeightLimits(floor, ceiling, bottom, top, 0, &found);
    return found;
}

namespace {

// The room on a face (0 or 1) of a wall at a distance along it; rooms
// without floor and ceiling heights do not count.
const room* roomOnWallFace(const Wall& wall, int16_t face, double along)
{
    const RoomWallSide* link = wall.getRoomWallSideAt(face == 0 ? 1 : 0, along, false);
    return link != nullptr && link->roomPtr != nullptr && link->roomPtr->hasFloorAndCeiling() ? link->roomPtr
                                                                                              : nullptr;
}

// The wall under the point on the floor below, when it runs parallel to the
// given wall; null on the lowest floor or for none.
const Wall* parallelWallBelow(const plan* floor, const Wall& wall, const Location2& point)
{
    plan* below = floor != nullptr ? floor->getFloorBelow() : nullptr;
    if (below == nullptr) {
        return nullptr;
    }
    Wall* found = below->findNearestWall(point, plan::WallFilter(), false);
    return found != nullptr && found != &wall && found->isParallelToWall(wall, 0.0001) ? found : nullptr;
}

// A room's floor and ceiling elevations; a room outside any floor takes
// those of the wall's floor, and its own heights stand without either.
double roomFloorElevation(const room& beside, const plan* floor)
{
    if (beside.getFloorPlanPtr() != nullptr) {
        return beside.getFloorElevation();
    }
    return floor != nullptr ? getRoomFloorLevel(&beside, floor, true) : beside.getFloorHeight();
}

double roomCeilingElevation(const room& beside, const plan* floor)
{
    if (beside.getFloorPlanPtr() != nullptr) {
        return beside.getCeilingElevation();
    }
    return floor != nullptr ? getRoomCeilingLevel(&beside, floor, 1) : beside.getCeilingHeight();
}

} // namespace

double opening::getRoomHeightLimits(double& floor, double& ceiling, double& bottom, double& top, int16_t mode,
                                    bool* foundRoom) const
{
    floor = ceiling = bottom = top = 0.0;
    if (foundRoom != nullptr) {
        *foundRoom = false;
    }
    const Wall* wall = mWall;
    if (wall == nullptr) {
        return 0.0;
    }
    const double along = mPositionAlong;
    const Location2 at = wall->getPointAlong(along);
    constexpr double kLargest = std::numeric_limits<double>::max();
    floor = -kLargest;
    ceiling = kLargest;
    double low = -kLargest;
    const plan* onFloor = wall->getFloor();
    if (onFloor == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, 314013337);
    }
    const Wall* wallBelow = parallelWallBelow(onFloor, *wall, at);
    const double defaultFloor = onFloor != nullptr ? getRoomFloorLevel(nullptr, onFloor, true) : 0.0;
    const bool lowest = platformQuery();
    std::array<double, 2> faceFloor{};
    // A fireplace searches the face its body stands out into and the face
    // its side code turns away from; its other faces count as 0. Other
    // openings stand at the floor's default height on their exterior face
    // (and on face 0 of an interior wall until its room is found).
    const bool fireplace = which() == 13;
    const int16_t bodySide = getBodySide();
    for (const int16_t face : {int16_t{0}, int16_t{1}}) {
        if (fireplace) {
            if (face != bodySide && mSide != 1 - face) {
                continue;
            }
        } else if (face == mSide || (mSide >= 2 && face == 0)) {
            faceFloor[size_t(face)] = defaultFloor;
            if (face == mSide) {
                continue;
            }
        }
        const room* beside = roomOnWallFace(*wall, face, along);
        if (beside == nullptr) {
            beside = roomOnWallFace(*wall, face, along + 0.2 * mWidth);
        }
        if (beside == nullptr) {
            continue;
        }
        const double besideFloor = roomFloorElevation(*beside, onFloor);
        double besideLow = besideFloor;
        faceFloor[size_t(face)] = besideFloor;
        const bool fromBelow = mode == -2 || (mode < 0 && beside->getFloorKind() == 2);
        if (fromBelow && wallBelow != nullptr && wallBelow->getFloor() != beside->getFloorPlanPtr()) {
            const int16_t belowFace = wallBelow->isSameDirectionAsWall(*wall, 0.0001) ? face : int16_t(1 - face);
            if (const room* under = roomOnWallFace(*wallBelow, belowFace, wallBelow->getDistanceAlong(at))) {
                besideLow = roomFloorElevation(*under, wallBelow->getFloor());
            }
        }
        if (foundRoom != nullptr) {
            *foundRoom = true;
        }
        if (lowest) {
            floor = floor == -kLargest ? besideFloor : std::min(floor, besideFloor);
            low = low == -kLargest ? besideLow : std::min(low, besideLow);
        } else {
            floor = std::max(floor, besideFloor);
            low = std::max(low, besideLow);
        }
        ceiling = std::min(ceiling, roomCeilingElevation(*beside, onFloor));
    }
    if (floor == -kLargest) {
        // No room: the wall's own heights there, or the floor's default
        // heights where the wall takes its heights from the rooms.
        faceFloor = {0.0, 0.0};
        bool failed = false;
        floor = wall->getHeightAt(at, WallHeightSegment::kBase, 2, failed);
        ceiling = wall->getHeightAt(at, WallHeightSegment::kTop, 2, failed);
        low = floor;
    }
    bottom = floor + mBottomHeight * gFineIncrement;
    top = floor + mTopHeight * gFineIncrement;
    return mode < 0 ? low : faceFloor[1] - faceFloor[0];
}

bool opening::fitToRoomHeight(int32_t targetTop, int32_t maxTop, int32_t minBottom)
{
    const int32_t height = mTopHeight - mBottomHeight;
    if (targetTop != kNoTargetTop) {
        double floor = 0.0;
        double ceiling = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        getRoomHeightLimits(floor, ceiling, bottom, top);
        const auto steps = [](double length) { return static_cast<int32_t>(std::lround(length * gLengthSubdivisions)); };
        const int32_t roomTop = std::min(steps(ceiling - floor), maxTop);
        const int32_t lowest = std::max(minBottom, int32_t{0});
        targetTop -= steps(floor);
        // An opening the target height misses is centred on it.
        if (targetTop < mBottomHeight || targetTop > mTopHeight) {
            mTopHeight = targetTop + height / 2;
            mBottomHeight = mTopHeight - height;
        }
        // Down under the room's ceiling, then up onto its lowest bottom.
        if (mTopHeight > roomTop) {
            mBottomHeight -= mTopHeight - roomTop;
            mTopHeight = roomTop;
        }
        if (mBottomHeight < lowest) {
            const int32_t previous = mTopHeight - mBottomHeight;
            mBottomHeight = lowest;
            mTopHeight = std::min(lowest + previous, roomTop);
        }
        if (mTopHeight - mBottomHeight < 3 * gStepsPerInch) {
            mWidth = 0.0;
        }
    }
    return mWidth < gRoundUnitsPerInch || mTopHeight - mBottomHeight < height;
}

bool opening::reachesBeyondWall(bool upward) const
{
    if (mWall == nullptr || !canBuild()) {
        return false;
    }
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);
    const Location2 at = mWall->getPointAlong(mPositionAlong);
    // Only a height the wall gives itself counts (not the plan's room
    // heights standing in for a missing one).
    bool failed = false;
    const double wallHeight = mWall->getHeightAt(at, upward ? WallHeightSegment::kTop : WallHeightSegment::kBase, 2, failed);
    if (failed) {
        return false;
    }
    return upward ? wallHeight < top : wallHeight > bottom;
}

std::unique_ptr<lobject> opening::makeLibrarySymbol(int32_t kind) const
{
    if (kind != 3 && kind != 4) {
        return nullptr;
    }
    return cloneAtOrigin();
}

double opening::getFaceArea() const
{
    return mWidth * static_cast<double>(mTopHeight - mBottomHeight) * gFineIncrement;
}

void opening::refreshMuntins()
{
    if (hasMuntinData() && mWall != nullptr && mWall->getBasePlanPtr() != nullptr) {
        rebuildMuntins();
    }
}

// --- Construction, copies and what the opening owns ------------------------------

int16_t opening::scaledCount(double count)
{
    return static_cast<int16_t>(std::lround(count * gRoundUnitsPerInch));
}

int32_t opening::mateCasingDefault()
{
    return gStepsPerInch * 7 / 2;
}

uint8_t opening::nominalInchByte()
{
    return static_cast<uint8_t>(gStepsPerInch);
}

template <>
int32_t* opening::OwnedCopy<int32_t>::copyOf(const int32_t* from)
{
    return from != nullptr ? new int32_t(*from) : nullptr;
}

template <>
void opening::OwnedCopy<int32_t>::destroy(int32_t* value)
{
    delete value;
}

namespace {

// A copy of a symbol through its own copy operation, as the same class;
// null for none.
template <class T>
T* symbolCopy(const T* from)
{
    if (from == nullptr) {
        return nullptr;
    }
    lobject* copy = from->clone();
    auto* typed = dynamic_cast<T*>(copy);
    if (typed == nullptr) {
        delete copy;
    }
    return typed;
}

} // namespace

template <>
openSymbol* opening::OwnedCopy<openSymbol>::copyOf(const openSymbol* from)
{
    return symbolCopy(from);
}

template <>
baseSymbol* opening::OwnedCopy<baseSymbol>::copyOf(const baseSymbol* from)
{
    return symbolCopy(from);
}

template <>
void opening::OwnedCopy<baseSymbol>::destroy(baseSymbol* symbol)
{
    delete symbol;
}

template <>
void opening::OwnedCopy<openSymbol>::destroy(openSymbol* symbol)
{
    delete symbol;
}

template <>
muntinData* opening::OwnedCopy<muntinData>::copyOf(const muntinData* from)
{
    return from != nullptr ? new muntinData(*from) : nullptr;
}

template <>
void opening::OwnedCopy<muntinData>::destroy(muntinData* muntins)
{
    delete muntins;
}

template <>
SparsePtrArray<moldingObject*>*
opening::OwnedCopy<SparsePtrArray<moldingObject*>>::copyOf(const SparsePtrArray<moldingObject*>* from)
{
    return from != nullptr ? from->clone().release() : nullptr;
}

// The list owns its mouldings.
template <>
void opening::OwnedCopy<SparsePtrArray<moldingObject*>>::destroy(SparsePtrArray<moldingObject*>* mouldings)
{
    if (mouldings != nullptr) {
        mouldings->deleteAll();
        delete mouldings;
    }
}

opening::opening() = default;

opening::opening(Document*) {}

opening::opening(const opening& other) = default;

opening& opening::operator=(const opening& other) = default;

opening::~opening()
{
    // Material numbers still waiting for an old file's colour table.
    for (int16_t& material : mCasingMaterial) {
        getClr2Matl().withdraw(&material);
    }
}

int16_t opening::getDepthOffset() const
{
    return static_cast<int16_t>(std::lround(mDepth * gLengthSubdivisions));
}

void opening::setOpeningSymbol(std::unique_ptr<openSymbol> symbol)
{
    mSymbol.value.reset(symbol.release());
}

void opening::setMuntins(std::unique_ptr<muntinData> muntins)
{
    mMuntins.value.reset(muntins.release());
}

void opening::setMouldings(const SparsePtrArray<moldingObject*>* mouldings)
{
    mMouldings.value.reset();
    if (mouldings == nullptr) {
        return;
    }
    for (int32_t i = 0; i < mouldings->size(); ++i) {
        if (mouldings->getAt(i) != nullptr) {
            mMouldings.value.reset(mouldings->clone().release());
            return;
        }
    }
}
