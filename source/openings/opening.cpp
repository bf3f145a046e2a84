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
    floor = ceiling = bottom = top = 0.0;
    const bool rooms = getRoomHeightLimits(floor, ceiling);
    if (!rooms) {
        if (mWall == nullptr) {
            return false;
        }
        const Location2 at = mWall->getPointAlong(mPositionAlong);
        bool failed = false;
        floor = mWall->getHeightAt(at, WallHeightSegment::kBase, 2, failed);
        ceiling = mWall->getHeightAt(at, WallHeightSegment::kTop, 2, failed);
    }
    bottom = floor + mBottomHeight * gFineIncrement;
    top = floor + mTopHeight * gFineIncrement;
    return rooms;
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
