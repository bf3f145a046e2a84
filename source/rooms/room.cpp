#include "rooms/room.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "model/ObjectSlabs.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/roomParam.h"
#include "wall/WallVertex.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// Library symbols of cabinets (kinds below 100) with either of these flags
// let their right and left sides stand against walls too.
constexpr uint32_t kSymbolSidesAgainstWalls = 0x400 | 0x800;
constexpr int32_t kFirstNonCabinetSymbolKind = 100;

bool sidesMayStandAgainstWalls(const cabinet& cab)
{
    const baseSymbol* symbol = cab.getLibrarySymbol();
    return symbol == nullptr ||
           (symbol->getSymbolKind() < kFirstNonCabinetSymbolKind && (symbol->getSymbolFlags() & kSymbolSidesAgainstWalls) != 0);
}

} // namespace

// A trace makes a room and its links per loop in quick succession: from the
// slabs of equal blocks they cost no trip through the general heap (whose
// scattered frees of a rebuild otherwise make it sweep its small free lists
// part-way through the next run of requests) and lie side by side in the
// order they were made. A larger record (of a derived class) comes from the
// general heap.
void* room::operator new(std::size_t size)
{
    return ObjectSlabs::takeForObject(size);
}

void room::operator delete(void* block, std::size_t size) noexcept
{
    ObjectSlabs::giveBackForObject(block, size);
}

void* RoomWallSide::operator new(std::size_t size)
{
    return ObjectSlabs::takeForObject(size);
}

void RoomWallSide::operator delete(void* block, std::size_t size) noexcept
{
    ObjectSlabs::giveBackForObject(block, size);
}

room::room() : mRoomPar(std::make_unique<roomParam>(false))
{
    mFill.setSpacing(static_cast<int16_t>(8 * gStepsPerInch));
}

room::room(const room& other)
    : lobject(other), ManagedObject(other), FillInterface(other), mSignedArea(other.mSignedArea),
      mInteriorArea(other.mInteriorArea), mLabelPoint(other.mLabelPoint), mReservedValue(other.mReservedValue),
      mArcAreaCorrected(other.mArcAreaCorrected), mRoofGroup(other.mRoofGroup),
      mInheritPending(other.mInheritPending), mDeckLevelFlag(other.mDeckLevelFlag),
      mRailingBound(other.mRailingBound), mHasTracedOutline(other.mHasTracedOutline), mValid(other.mValid),
      mRoomType(other.mRoomType), mSequence(other.mSequence),
      mRoomPar(other.mRoomPar ? std::make_unique<roomParam>(*other.mRoomPar) : std::make_unique<roomParam>(false)),
      mFloorSurface(this, other.mFloorSurface), mCeilingSurface(this, other.mCeilingSurface),
      mMoldings(this, other.mMoldings),
      mLivingArea(other.mLivingArea), mFill(other.mFill), mWallCoverings(other.mWallCoverings),
      mWallMaterial(other.mWallMaterial), mAreaFlag(other.mAreaFlag),
      mStoredArea(other.mStoredArea), mKindBits(other.mKindBits),
      mFlagByte2(other.mFlagByte2), mFloorKind(other.mFloorKind), mTypeDefaultName(other.mTypeDefaultName),
      mUsesDefaultName(other.mUsesDefaultName), mOwnName(other.mOwnName), mOutline(other.mOutline),
      mSkipped(other.mSkipped), mRoomTypeGroup(other.mRoomTypeGroup),
      mHasFill(other.mHasFill),
      mFloorStructureDepth(other.mFloorStructureDepth), mHasFloorStructure(other.mHasFloorStructure)
{
    VIX_ASSERT(other.mRoomPar != nullptr);
    mScheduleRef = other.mScheduleRef;
    mReservedFlags[0] = other.mReservedFlags[0];
    mReservedFlags[1] = other.mReservedFlags[1];
    mRoundedDimensions[0] = other.mRoundedDimensions[0];
    mRoundedDimensions[1] = other.mRoundedDimensions[1];
    mDimensions[0] = other.mDimensions[0];
    mDimensions[1] = other.mDimensions[1];
    for (const auto& side : other.mWallSides) {
        auto copy = std::make_unique<RoomWallSide>(*side);
        copy->next = nullptr;
        copy->roomPtr = this;
        mWallSides.push_back(std::move(copy));
    }
    for (Wallcovering& covering : mWallCoverings) {
        covering.setOwnerRoom(this);
    }
    attachToPlan(other.mPlan);
}

room::~room()
{
    if (!isSuperRoom() && mPlan != nullptr) {
        mPlan->removeRoom(this);
    }
    unlinkFromWalls();
    // The label goes with its room: left behind, it would stay in the plan
    // as a hidden text that no room names, and be saved with it. Traced
    // rooms have no managed identity, so the label is found by its number
    // in the plan's objects. A floor being cleared takes all its objects
    // with it anyway.
    if (mPlan != nullptr && !mPlan->isClearing()) {
        deleteRoomText();
    }
    forgetDeletedRoomInLinkChanges(*this);
}

void room::joinPlan(basePlan* floor)
{
    // The floor's own answer rather than a type cast: every rebuild attaches
    // each of the floor's rooms again.
    mPlan = floor != nullptr ? floor->asFloorPlan() : nullptr;
}

basePlan* room::getBasePlanPtr() const
{
    return mPlan;
}

bool room::isDetached() const
{
    return mPlan == nullptr || mSequence < 0 || mPlan->getRooms().getAt(mSequence) != this;
}

void room::setRoomPar(std::unique_ptr<roomParam> par)
{
    mRoomPar = std::move(par);
}

uint32_t room::getRoomFlags() const
{
    return mRoomPar != nullptr ? mRoomPar->getFlags() : 0u;
}

void room::setRoomFlags(uint32_t flags)
{
    if (mRoomPar == nullptr) {
        if (flags == 0) {
            return;
        }
        mRoomPar = std::make_unique<roomParam>(false);
    }
    mRoomPar->setFlags(flags);
}

RoomWallSide& room::addWallSide(Wall* wall, int16_t side, WallVertex* start, WallVertex* end)
{
    mWallSides.push_back(std::make_unique<RoomWallSide>());
    RoomWallSide& link = *mWallSides.back();
    link.set(wall, side, start, end);
    link.roomPtr = this;
    return link;
}

bool room::linkWallSides()
{
    if (!linkToWalls(true)) {
        mValid = false;
        ++gRoomsMadeStale;
        return false;
    }
    return true;
}

void room::unlinkWallSides()
{
    unlinkFromWalls();
}

void room::setWallSides(std::vector<std::unique_ptr<RoomWallSide>> sides)
{
    mWallSides = std::move(sides);
    for (const auto& side : mWallSides) {
        side->roomPtr = this;
    }
    mOutline.clear();
}

void room::noteLinksChangedAt(const Wall& wall) const
{
    // The rooms across a wall count ordinary rooms only: a super room coming
    // or going changes nothing they counted.
    if (!isSuperRoom()) {
        noteRoomLinksChanged(wall);
    }
}

void room::takeWallSides(room& other)
{
    mWallSides.clear();
    mWallSides.swap(other.mWallSides);
    for (const auto& side : mWallSides) {
        side->roomPtr = this;
        if (side->wall != nullptr) {
            noteLinksChangedAt(*side->wall);
        }
    }
    mOutline.clear();
}

void room::reverseWallSides()
{
    std::reverse(mWallSides.begin(), mWallSides.end());
    for (const auto& side : mWallSides) {
        side->side = side->getOtherSide();
        std::swap(side->startVertex, side->endVertex);
    }
}

namespace {

// The three classes of rooms that may share a span of a wall side with each
// other: ordinary rooms, ceiling groups, floor groups.
int roomClass(const room* r)
{
    if (r == nullptr) {
        return 0;
    }
    return r->getRoomType() == RoomType::kCeilingGroup ? 1 : r->getRoomType() == RoomType::kFloorGroup ? 2 : 0;
}

} // namespace

bool room::linkToWalls(bool keepOthers)
{
    for (const auto& owned : mWallSides) {
        RoomWallSide& link = *owned;
        Wall* wall = link.wall;
        if (wall == nullptr || (link.side != 0 && link.side != 1)) {
            continue;
        }
        const int32_t s = link.side == 0 ? 1 : -1;
        const int32_t b = s * wall->getPointIndex(link.startVertex);
        RoomWallSide** place = wall->getRoomSideHead(link.side);
        while (*place != nullptr && s * wall->getPointIndex((*place)->startVertex) < b) {
            place = &(*place)->next;
        }
        RoomWallSide* there = *place;
        if (there != nullptr && s * wall->getPointIndex(there->startVertex) == b &&
            roomClass(there->roomPtr) == roomClass(this)) {
            if (there == &link) {
                return true;
            }
            Wall* otherWall = there->wall;
            unlinkFromWalls();
            if (!keepOthers && otherWall != nullptr) {
                otherWall->invalidateRooms();
            }
            return false;
        }
        link.next = there;
        *place = &link;
        noteLinksChangedAt(*wall);
    }
    return true;
}

void room::unlinkFromWalls()
{
    showLabel(false);
    for (const auto& link : mWallSides) {
        if (link->wall != nullptr) {
            link->wall->unlinkRoomWallSide(*link);
            noteLinksChangedAt(*link->wall);
        }
    }
    mWallSides.clear();
    mOutline.clear();
}

void room::markStale()
{
    // A framed deck loses its old framing while it still knows its sides
    // and platform; its update then asks for the decks to be framed again.
    if (isFramedDeck()) {
        removeDeckFraming(mLabelPoint);
    }
    update();
    dropDisplayOutlines();
    ++gRoomsMadeStale;
    if (mPlan != nullptr) {
        mPlan->setRoomsDirty(1);
        mValid = false;
        unlinkFromWalls();
    } else {
        mValid = false;
    }
}

void room::update()
{
    lobject::update();
    if (mPlan == nullptr || !isFramedDeck()) {
        return;
    }
    if (Document* document = mPlan->getDocument()) {
        document->invalidateDecks();
    }
}

bool room::contains(const Location2& point) const
{
    if (mOutline.empty()) {
        const_cast<room*>(this)->getPlainOutline();
    }
    bool inside = false;
    const size_t n = mOutline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Location2& a = mOutline[i];
        const Location2& b = mOutline[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

void room::attachCabinetsToWalls()
{
    constexpr int16_t kBack = 2;
    const double tolerance = gLengthSubdivisions == 16 ? 0.5 : 1.0;
    for (const auto& link : mWallSides) {
        Wall* wall = link->wall;
        if (wall == nullptr || wall->isInvisible() || wall->isBeam() || wall->isRailing() || wall->isCurved()) {
            continue;
        }
        // The cabinets measure a wall's face with the room on its right.
        const pvector line = link->getEdgeLine().getReversed();
        for (cabinet* cab : mCabinets) {
            if (cab == nullptr ||
                (cab->getNearWall(0) != nullptr && cab->getNearWall(1) != nullptr && cab->getNearWall(kBack) != nullptr)) {
                continue;
            }
            double range[2] = {0.0, 0.0};
            const int16_t side = cab->fitToWallLine(line, tolerance, range);
            if (side >= 3 || cab->getNearWall(side) != nullptr || (side != kBack && !sidesMayStandAgainstWalls(*cab))) {
                continue;
            }
            const double half = (range[1] - range[0]) / 2.0;
            if (range[1] >= half && line.getLength() - range[0] >= half) {
                // The cabinet stands on the room's side of the wall.
                const int16_t facing = link->side;
                cab->setNearWall(side, wall);
                cab->setFacingSide(facing, side);
                wall->registerCabinet(facing, cab);
            }
        }
    }
}

void room::computeOutline()
{
    if (mOutline.empty()) {
        getPlainOutline();
    }
}

const std::vector<Location2>& room::getPlainOutline()
{
    if (!mOutline.empty() || mWallSides.empty()) {
        return mOutline;
    }
    // Each side's face towards the room: the centre line moved to the left of
    // the walk (rooms lie on the left of their loop) by half the wall.
    struct Face {
        Location2 start;
        Location2 end;
    };
    std::vector<Face> faces;
    for (const auto& link : mWallSides) {
        if (link->wall == nullptr || link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        const Location2 p0 = link->startVertex->getLocation();
        const Location2 p1 = link->endVertex->getLocation();
        const Vector2 along(p0, p1);
        if (along.length <= 0.0) {
            continue;
        }
        const double half = link->wall->getThickness() / 2.0;
        const double nx = -along.dy * half;
        const double ny = along.dx * half;
        faces.push_back({Location2(p0.x + nx, p0.y + ny), Location2(p1.x + nx, p1.y + ny)});
    }
    const size_t n = faces.size();
    std::vector<Location2> corners;
    auto add = [&corners](const Location2& point) {
        if (corners.empty() || !(corners.back() == point)) {
            corners.push_back(point);
        }
    };
    for (size_t i = 0; i < n; ++i) {
        const Face& here = faces[i];
        const Face& next = faces[(i + 1) % n];
        const double rx = here.end.x - here.start.x;
        const double ry = here.end.y - here.start.y;
        const double sx = next.end.x - next.start.x;
        const double sy = next.end.y - next.start.y;
        const double denominator = rx * sy - ry * sx;
        const double lengths = std::hypot(rx, ry) * std::hypot(sx, sy);
        if (std::fabs(denominator) <= 1e-9 * lengths) {
            add(here.end);
            add(next.start);
            continue;
        }
        const double t = ((next.start.x - here.start.x) * sy - (next.start.y - here.start.y) * sx) / denominator;
        add(Location2(here.start.x + t * rx, here.start.y + t * ry));
    }
    if (corners.size() > 1 && corners.front() == corners.back()) {
        corners.pop_back();
    }
    // The corner between the last and the first face comes last: the
    // outline starts there.
    if (!corners.empty()) {
        std::rotate(corners.begin(), corners.end() - 1, corners.end());
    }
    mOutline = std::move(corners);
    return mOutline;
}

