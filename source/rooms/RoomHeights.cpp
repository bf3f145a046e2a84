// A room's floor and ceiling heights, kept in integer height units in its
// parameter record and falling back to its floor's defaults; the absolute
// elevations made from them; the structure under the floor; the height texts;
// the limits the rooms of the floors around put on a room; and the heights
// of rooms bounded mostly by railings.
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomHeights.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"

namespace {

// A height asked of a room with no floor plan to measure from.
constexpr long long kNoFloorForHeight = 314000857;
// A structure value asked without a room or a floor.
constexpr long long kNoFloorForStructure = 314000856;
// The unset marker of 16-bit values.
constexpr int16_t kHeightsUnset16 = roomParam::kUnset16;
// Parameter flag: the floor is a slab (structure type 7).
constexpr uint32_t kSlabStructureFlag = 0x200;
// Floor structure type of slabs and rooms on grade.
constexpr int16_t kGradeStructureType = 7;
// Links across a wall looked at for the heights of a railing-bound room.
constexpr int16_t kRailingCoverCapacity = 20;
// Stored wall flag of walls whose rooms across give a railing-bound room its
// heights.
constexpr uint32_t kRailingHeightsWall = 0x4000000;

// The base elevation of a floor (height units): its defaults' floor height.
int32_t floorBaseUnits(const plan& floor)
{
    const roomParam* defaults = floor.getRoomParam();
    return defaults != nullptr && defaults->getFloorHeight() != roomParam::kUnset ? defaults->getFloorHeight() : 0;
}

// The floor's default ceiling height above its base (height units).
int32_t floorDefaultCeilingUnits(const plan& floor)
{
    const roomParam* defaults = floor.getRoomParam();
    return defaults != nullptr && defaults->getCeilingHeight() != roomParam::kUnset ? defaults->getCeilingHeight() : 0;
}

double heightUnitsToModel(int32_t units)
{
    return units / double(gLengthSubdivisions);
}

bool isListedOnItsFloor(const room& r)
{
    const plan* floor = r.getFloorPlanPtr();
    return floor != nullptr && r.getSequence() >= 0 && const_cast<plan*>(floor)->getRooms().getAt(r.getSequence()) == &r;
}

// Where a floor's framing entry in the roof settings keeps the structure
// thicknesses its rooms take when they leave them unset (height units).
constexpr size_t kEntryCeilingJoistDepth = 3;
constexpr size_t kEntryFloorJoistDepth = 6;
constexpr size_t kEntrySubfloor = 8;

// A foot of structure, where nothing else gives one.
int32_t nominalStructureFoot()
{
    return 12 * gStepsPerInch;
}

// The framing entry of a floor in the document's roof settings; null for a
// floor outside the document or one the settings keep no entry for.
const roofParmsA::Values* floorFramingEntry(const plan& floor)
{
    Document* document = floor.getDocument();
    const int16_t number = floor.getFloorNumber();
    if (document == nullptr || number < 1 || number > document->getFloorCount() || !document->hasRoofParms()) {
        return nullptr;
    }
    return document->getRoofParms().getFloorValues(number - 1);
}

// Whether a room stands on the ground: rooms of the foundation, garages and
// slabs, courts and porches.
bool standsOnGrade(const room& r, const plan& floor)
{
    const int16_t type = r.getRoomType();
    const bool grouped = type >= 0 && type < 30;
    return floor.getFloorNumber() == 0 || type == 2 || type == 3 || type == 27 ||
           (grouped && r.getRoomTypeGroup(false) == 1);
}

// The floor structure (which 2) or subfloor (any other which) a room takes
// when it leaves its own unset: rooms on grade, and decks of the first floor
// or on their own framing, a foot of structure and no subfloor (a deck's
// framing sizes its structure when the deck is framed); every other room its
// floor's framing entry.
int32_t floorStructureDefault(const room* r, const plan& floor, int32_t which)
{
    const bool structure = which == 2;
    const bool ownFraming = r != nullptr && r->getRoomType() == RoomType::kDeck &&
                            (floor.getFloorNumber() == 1 || r->getDeckLevelFlag() != 0);
    if (r != nullptr && (standsOnGrade(*r, floor) || ownFraming)) {
        return structure ? nominalStructureFoot() : 0;
    }
    const roofParmsA::Values* entry = floorFramingEntry(floor);
    if (entry == nullptr) {
        return structure ? nominalStructureFoot() : 0;
    }
    return structure ? (*entry)[kEntryFloorJoistDepth] : (*entry)[kEntrySubfloor];
}

// The ceiling platform a room takes when it leaves its own unset: the
// ceiling joists of its floor's framing entry.
int32_t ceilingStructureDefault(const plan& floor)
{
    const roofParmsA::Values* entry = floorFramingEntry(floor);
    return entry != nullptr ? (*entry)[kEntryCeilingJoistDepth] : nominalStructureFoot();
}

} // namespace

// --- Heights in height units -------------------------------------------------------------

namespace {

// The plan a room's heights are measured on: its own, else the one given;
// none is reported.
const plan* heightPlan(const room* r, const plan* floor)
{
    if (r != nullptr && r->getFloorPlanPtr() != nullptr) {
        return r->getFloorPlanPtr();
    }
    if (floor == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoFloorForHeight);
    }
    return floor;
}

} // namespace

int32_t getRoomCeilingHeight(const room* r, const plan* floor, int32_t mode)
{
    const plan* on = heightPlan(r, floor);
    if (on == nullptr) {
        return 0;
    }
    const roomParam* par = r != nullptr ? r->getRoomPar() : nullptr;
    int32_t h = par != nullptr ? par->getCeilingHeight() : roomParam::kUnset;
    if (par != nullptr && mode == 2 && par->getAltCeilingHeight() != roomParam::kUnset) {
        h = par->getAltCeilingHeight();
    }
    if (h == roomParam::kUnset) {
        h = floorDefaultCeilingUnits(*on);
    }
    return mode > 0 ? h + floorBaseUnits(*on) : h;
}

int32_t getRoomFloorHeight(const room* r, const plan* floor, bool withBase)
{
    const plan* on = heightPlan(r, floor);
    if (on == nullptr) {
        return 0;
    }
    const int32_t own = r != nullptr ? r->getFloorHeightRaw() : roomParam::kUnset;
    const int32_t h = own == roomParam::kUnset ? 0 : own;
    return withBase ? h + floorBaseUnits(*on) : h;
}

double getRoomFloorLevel(const room* r, const plan* floor, bool withBase)
{
    return heightUnitsToModel(getRoomFloorHeight(r, floor, withBase));
}

double getRoomCeilingLevel(const room* r, const plan* floor, int32_t mode)
{
    return heightUnitsToModel(getRoomCeilingHeight(r, floor, mode));
}

int32_t room::getCeilingHeight(int32_t mode) const
{
    return getRoomCeilingHeight(this, mPlan, mode);
}

int32_t room::getFloorHeight(bool withBase) const
{
    return getRoomFloorHeight(this, mPlan, withBase);
}

void room::setCeilingHeightRaw(int32_t height)
{
    if (mRoomPar != nullptr) {
        mRoomPar->setCeilingHeight(height);
    }
}

int32_t room::getFloorHeightRaw() const
{
    return mRoomPar != nullptr ? mRoomPar->getFloorHeight() : roomParam::kUnset;
}

void room::setFloorHeightRaw(int32_t height)
{
    if (mRoomPar != nullptr) {
        mRoomPar->setFloorHeight(height);
    }
}

// The model-unit views of the same record.
bool room::hasFloorAndCeiling() const
{
    return mRoomPar != nullptr &&
           (mRoomPar->getFloorHeight() != roomParam::kUnset || mRoomPar->getCeilingHeight() != roomParam::kUnset);
}

double room::getFloorHeight() const
{
    const int32_t own = getFloorHeightRaw();
    return own == roomParam::kUnset ? 0.0 : heightUnitsToModel(own);
}

double room::getCeilingHeight() const
{
    const int32_t own = mRoomPar != nullptr ? mRoomPar->getCeilingHeight() : roomParam::kUnset;
    if (own != roomParam::kUnset) {
        return heightUnitsToModel(own);
    }
    return mPlan != nullptr ? heightUnitsToModel(floorDefaultCeilingUnits(*mPlan)) : 0.0;
}

void room::setFloorAndCeiling(double floorHeight, double ceilingHeight)
{
    setFloorHeightRaw(toInt(floorHeight * gLengthSubdivisions));
    setCeilingHeightRaw(toInt(ceilingHeight * gLengthSubdivisions));
}

// --- Elevations --------------------------------------------------------------------------

double room::getCeilingElevation() const
{
    if (mPlan == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoFloorForHeight);
        return 0.0;
    }
    if (mRoomType == RoomType::kExterior && isListedOnItsFloor(*this)) {
        return heightUnitsToModel(floorBaseUnits(*mPlan) + floorDefaultCeilingUnits(*mPlan));
    }
    return heightUnitsToModel(getRoomCeilingHeight(this, mPlan, 1));
}

double room::getFloorElevation() const
{
    if (mPlan == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoFloorForHeight);
        return 0.0;
    }
    if (mRoomType == RoomType::kExterior && isListedOnItsFloor(*this)) {
        return heightUnitsToModel(floorBaseUnits(*mPlan));
    }
    return heightUnitsToModel(getRoomFloorHeight(this, mPlan, true));
}

void room::afterElevationChange()
{
    if (!isListedOnItsFloor(*this)) {
        return;
    }
    lobject::update();
    if (Document* document = mPlan->getDocument()) {
        document->invalidateRooms();
    }
}

void room::setCeilingElevation(double elevation)
{
    if (mPlan == nullptr || mRoomPar == nullptr) {
        return;
    }
    mRoomPar->setCeilingHeight(toInt((elevation - heightUnitsToModel(floorBaseUnits(*mPlan))) * gLengthSubdivisions));
    if (mRoomPar->getAltCeilingHeight() != roomParam::kUnset &&
        mRoomPar->getAltCeilingHeight() > mRoomPar->getCeilingHeight()) {
        mRoomPar->setAltCeilingHeight(roomParam::kUnset);
    }
    afterElevationChange();
}

void room::setFloorElevation(double elevation)
{
    if (mPlan == nullptr || mRoomPar == nullptr) {
        return;
    }
    mRoomPar->setFloorHeight(toInt((elevation - heightUnitsToModel(floorBaseUnits(*mPlan))) * gLengthSubdivisions));
    afterElevationChange();
}

// --- Kinds and structure -----------------------------------------------------------------

bool room::isLivingSpace() const
{
    const int16_t group = getRoomTypeGroup(false);
    return group != 0 && group != 1 && group != 2 && group != 9;
}

int16_t room::getFloorStructureType() const
{
    if (mRoomPar == nullptr) {
        return kHeightsUnset16;
    }
    if ((mRoomPar->getFlags() & kSlabStructureFlag) != 0) {
        return kGradeStructureType;
    }
    const int16_t own = mRoomPar->getFloorMaterials()[0][5];
    if (own != kHeightsUnset16) {
        return own;
    }
    // The per-floor records of the roof settings hold the floors' types; a
    // document without them leaves the type unset, as do rooms on grade.
    const int16_t group = getRoomTypeGroup(false);
    if (group == 1 || mRoomType == 2 || mRoomType == 3 || mRoomType == 27 ||
        (mPlan != nullptr && mPlan->getFloorNumber() == 0)) {
        return kGradeStructureType;
    }
    return kHeightsUnset16;
}

int32_t room::getStructureValue(const plan* floor, int32_t kind) const
{
    if (mRoomPar == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "rPtr->roomPar != NULL");
        return 0;
    }
    return getRoomStructureValue(this, floor != nullptr ? floor : mPlan, kind);
}

int32_t getRoomStructureValue(const room* r, const plan* floor, int32_t kind)
{
    const roomParam* par = r != nullptr ? r->getRoomPar() : nullptr;
    int32_t b = kHeightsUnset16;
    int32_t c = kHeightsUnset16;
    if (par == nullptr) {
        // Without a room's own values every one comes from the floor.
    } else if (kind == 0) {
        if ((par->getFlags() & roomParam::kLoweredCeilingFraming) == 0) {
            return 0;
        }
        b = par->getLoweredCeilingFramingThickness();
        c = 0;
    } else if (kind == 1) {
        if ((par->getFlags() & (roomParam::kCeilingPresent | roomParam::kSuppressRoof)) != 0) {
            return 0;
        }
        b = par->getCeilingPlatformThickness();
        c = 0;
    } else {
        b = par->getFloorStructureThickness();
        c = par->getSubfloorThickness();
    }
    if (b == kHeightsUnset16 || c == kHeightsUnset16) {
        if (floor == nullptr) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoFloorForStructure);
            return 0;
        }
        if (kind >= 2) {
            if (b == kHeightsUnset16) {
                b = floorStructureDefault(r, *floor, 2);
            }
            if (c == kHeightsUnset16) {
                c = floorStructureDefault(r, *floor, 3);
            }
        } else {
            b = ceilingStructureDefault(*floor);
            c = 0;
        }
    }
    return kind > 2 ? c : b + c;
}

// --- Texts -------------------------------------------------------------------------------

bool room::hasHeightTexts() const
{
    switch (mRoomType) {
    case 0:
    case 1:
    case 29:
    case 56:
    case 58:
    case RoomType::kCeilingGroup:
    case RoomType::kFloorGroup:
        return false;
    default:
        break;
    }
    if (mRoomPar == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, 272000004, "rm.roomPar");
    }
    return (mRoomPar->getFlags() & (roomParam::kCeilingPresent | roomParam::kSuppressRoof)) == 0;
}

std::string room::getHeightText() const
{
    if (!hasHeightTexts()) {
        return "N/A";
    }
    return formatLengthString(getCeilingHeight(0) - getFloorHeight(false), true, true);
}

std::string room::getAltHeightText() const
{
    if (!hasHeightTexts()) {
        return "N/A";
    }
    const int32_t ceiling = getCeilingHeight(0);
    const int32_t alt = getCeilingHeight(2);
    if (alt == ceiling) {
        return "N/A";
    }
    return formatLengthString(alt - getFloorHeight(false), true, true);
}

// --- Limits from the floors around -------------------------------------------------------

int32_t room::getNeighbourHeightLimits(int32_t& highestBelow, int32_t& lowestAbove) const
{
    highestBelow = -2147483647;
    lowestAbove = INT32_MAX;
    int32_t flags = 0;
    Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr;
    if (document == nullptr) {
        return 0;
    }
    const int16_t number = mPlan->getFloorNumber();
    auto overlaps = [&](const room& other) {
        return other.containsPoint(mLabelPoint, nullptr, 1, 0) ||
               containsPoint(other.getLabelPoint(), nullptr, 1, 0);
    };
    auto eachRoomOn = [&](int32_t floorNumber, auto&& visit) {
        plan* other = floorNumber >= 0 ? document->getFloorPlan(floorNumber) : nullptr;
        if (other == nullptr || other == mPlan) {
            return;
        }
        SparsePtrArray<room*>& rooms = other->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            if (r != nullptr && r->getRoomType() != RoomType::kExterior && r->getRoomPar() != nullptr && overlaps(*r)) {
                visit(*r);
            }
        }
    };
    const bool ownAllowance = (mRoomPar == nullptr || (mRoomPar->getFlags() & roomParam::kFloorSupplied) == 0);
    eachRoomOn(number - 1, [&](room& below) {
        int32_t value = below.getCeilingHeight(1);
        if (ownAllowance) {
            value += getStructureValue(mPlan, 2);
        }
        flags |= 0x2;
        highestBelow = std::max(highestBelow, value);
    });
    eachRoomOn(number - 2, [&](room&) { flags |= 0x4; });
    eachRoomOn(number + 1, [&](room& above) {
        int32_t value = above.getFloorHeight(true);
        if ((above.getRoomPar()->getFlags() & roomParam::kFloorSupplied) == 0) {
            value -= above.getStructureValue(nullptr, 2);
        }
        flags |= 0x1;
        lowestAbove = std::min(lowestAbove, value);
    });
    return flags;
}

// --- Rooms bounded by railings -----------------------------------------------------------

void RoomWallSide::getEndInfo(double positions[2], int16_t turns[2]) const
{
    const room* owner = roomPtr;
    const RoomWallSide* neighbours[2] = {previousInRoom(), nextInRoom()};
    const Vector2 direction = wall != nullptr ? wall->getUnitDirection() : Vector2(0, 0);
    for (int i = 0; i < 2; ++i) {
        const WallVertex* vertex = i == 0 ? startVertex : endVertex;
        positions[i] = wall != nullptr ? wall->getVertexPosition(vertex, side) : 0.0;
        turns[i] = 2;
        const RoomWallSide* other = neighbours[i];
        if (owner == nullptr || other == nullptr || other == this || other->wall == nullptr || wall == nullptr) {
            continue;
        }
        const double si = i == 0 ? 1.0 : -1.0;
        const double c = direction.cross(other->wall->getUnitDirection()) * (side == 0 ? 1.0 : -1.0) *
                         (other->side == 0 ? 1.0 : -1.0) * si;
        turns[i] = c > 0.1 ? 0 : c < -0.1 ? 1 : 2;
        positions[i] += other->wall->getThickness() / 2.0 * c * si;
    }
}

void room::updateRailingBound()
{
    mRailingBound = 0;
    // Without a railing among its walls a room is never bounded by railings.
    if (std::none_of(mWallSides.begin(), mWallSides.end(),
                     [](const auto& link) { return link->wall != nullptr && link->wall->isRailing(); })) {
        return;
    }
    double railing = 0.0;
    double other = 0.0;
    double thickest = 0.0;
    for (const auto& link : mWallSides) {
        if (link->wall == nullptr) {
            continue;
        }
        double p[2];
        int16_t turns[2];
        link->getEndInfo(p, turns);
        const double length = std::fabs(p[1] - p[0]);
        if (link->wall->isRailing()) {
            railing += length;
            thickest = std::max(thickest, link->wall->getThickness());
        } else {
            other += length;
        }
    }
    if (railing > other && thickest * (other + railing - 2.0 * thickest) > mInteriorArea) {
        mRailingBound = 1;
    }
}

void applyRailingRoomHeights(plan& floor)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    const std::unordered_set<const room*>* touched = roomsWithLinkChanges(floor);
    if (touched == nullptr) {
        return;
    }
    const int32_t base = floorBaseUnits(floor);
    for (int32_t i = 0; i < rooms.size(); ++i) {
        // Rooms along no changed wall are bounded as they were.
        room* r = rooms.getAt(i);
        if (r == nullptr || !r->isInLinkChangeList() || touched->count(r) == 0) {
            continue;
        }
        r->updateRailingBound();
        if (r->getRailingBound() == 0 || r->getRoomPar() == nullptr) {
            continue;
        }
        int32_t highestCeiling = -32766;
        int32_t lowestFloor = 32766;
        bool found = false;
        for (const auto& link : r->getWallSides()) {
            if (link->wall == nullptr || (link->wall->getWallFlags() & kRailingHeightsWall) == 0) {
                continue;
            }
            OppositeCoverEntry entries[kRailingCoverCapacity];
            const int16_t count = link->getOppositeCover(entries, kRailingCoverCapacity);
            for (int16_t k = 0; k < count; ++k) {
                const RoomWallSide* across = entries[k].link;
                if (across == nullptr || across->roomPtr == nullptr || across->roomPtr == r) {
                    continue;
                }
                highestCeiling = std::max(highestCeiling, across->roomPtr->getCeilingHeight(1));
                lowestFloor = std::min(lowestFloor, across->roomPtr->getFloorHeight(true));
                found = true;
            }
        }
        if (!found) {
            continue;
        }
        r->setFloorHeightRaw(lowestFloor == base ? roomParam::kUnset : lowestFloor - base);
        const int32_t ceiling = highestCeiling - base;
        r->setCeilingHeightRaw(ceiling == floorDefaultCeilingUnits(floor) ? roomParam::kUnset : ceiling);
    }
}
