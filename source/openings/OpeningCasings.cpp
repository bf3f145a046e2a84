// Openings in company: trim sizes by wall side, casings shared with a near
// neighbour, windows that turn a wall corner, and heights fitted to a
// library symbol and the rooms the opening opens into.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "symbols/openSymbol.h"
#include "rooms/RoomWallSide.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Sharing is marked on both openings of a pair: the one lower along the wall at its jamb 1, the
// other at its jamb 0. joinWithNeighbour sets and clears the two marks together.
constexpr uint32_t kSharesAtJambZero = 0x1;
constexpr uint32_t kSharesAtJambOne = 0x2;
// Tell that the opening sharing the casing at that jamb is of a kind other than 10.
constexpr uint32_t kNonWindowAtJambOne = 0x4;
constexpr uint32_t kNonWindowAtJambZero = 0x8;
constexpr uint32_t kCasingArcOne = 0x4000;
constexpr uint32_t kCasingArcTwo = 0x8000;
constexpr uint32_t kInteriorSideIsFirst = 0x800000;
// The sill bits are negative: a set bit means no sill, so switching a sill on clears its bit.
constexpr uint8_t kNoInteriorSill = 1;
constexpr uint8_t kNoExteriorSill = 32;
// A library symbol with this bit set counts as none for shared casings.
constexpr uint32_t kSymbolJoinsCasings = 0x10;
// Window corner settings: it turns the corner at jamb 0 or at jamb 1.
constexpr uint16_t kCornerAtJambZero = 0x40;
constexpr uint16_t kCornerAtJambOne = 0x80;
// Heights a side with no room leaves.
constexpr int32_t kNoRoomCeiling = 32766;
constexpr int32_t kNoRoomFloor = -32766;

bool isUnit(const opening& object)
{
    return object.which() == 55;
}

// The wall joined to this one at an end through the end's vertex, with the
// end it meets the vertex by; null for none.
Wall* joinedWallAt(const Wall& wall, int16_t end, int16_t& otherEnd)
{
    // Takes the first other wall in the vertex's list that ends there; a wall that only passes
    // through the vertex has no end 0 or 1 at it and is skipped. otherEnd may have been written
    // even when null is returned, so it counts only with a wall.
    const WallVertex* vertex = wall.getEndVertex(end);
    if (vertex == nullptr) {
        return nullptr;
    }
    for (Wall* other : vertex->getWalls()) {
        if (other != nullptr && other != &wall) {
            otherEnd = other->getVertexEnd(vertex);
            if (otherEnd == 0 || otherEnd == 1) {
                return other;
            }
        }
    }
    return nullptr;
}

// How far the jamb toward an end of its wall lies from that end.
double jambFromEnd(const opening& object, const Wall& wall, int16_t end)
{
    // In a wall 200 long, an opening 40 wide centred at 150 has its jamb 130 from end 0 and 30
    // from end 1. The result is negative when the jamb lies beyond the end.
    const double along = end == 0 ? object.getPositionAlong() : wall.getLength() - object.getPositionAlong();
    return along - object.getWidth() / 2.0;
}

} // namespace

// --- Sizes by side ---------------------------------------------------------------------

int16_t opening::getSideIndex(int16_t side) const
{
    // Index 1 is the exterior size of a pair and 0 the interior one. With getSide() 0, side 0
    // gives 1 and side 1 gives 0. When getSide() is 2 or more, side 0 gives 1 only if
    // kInteriorSideIsFirst is set.
    if (side == getSide()) {
        return 1;
    }
    return getSide() >= 2 && side == 0 && (getStateFlags() & kInteriorSideIsFirst) != 0 ? 1 : 0;
}

int16_t opening::getSideSize(int16_t side, int16_t kind) const
{
    // The sizes lie in pairs, interior first: kind 1 reads sizes 2 and 3, kind 2 reads 4 and 5,
    // other kinds 0 and 1. Kind 2 on the exterior side is thus size 5.
    const int base = kind == 1 ? 2 : kind == 2 ? 4 : 0;
    return getSize(base + getSideIndex(side));
}

// Adds two sizes for each face, 0 and 4 inside, 1 and 5 outside, and turns the sum from fine units
// into a model length. A suppressed casing counts as zero width.
double opening::getCasingWidthLength(int16_t side) const
{
    const auto exterior = [this] {
        return (getStateFlags() & opening::kExteriorCasingSuppressed) != 0 ? 0.0 : (getSize(1) + getSize(5)) * gFineIncrement;
    };
    const auto interior = [this] {
        return (getStateFlags() & opening::kInteriorCasingSuppressed) != 0 ? 0.0 : (getSize(0) + getSize(4)) * gFineIncrement;
    };
    if (side == 5) {
        // Side 5 asks for the wider of the two casings; an opening whose getSide() is above 1
        // answers with the interior one alone.
        return getSide() <= 1 ? std::max(exterior(), interior()) : interior();
    }
    return side == getSide() ? exterior() : interior();
}

void opening::setInteriorSill(bool on)
{
    setThirdOptions(on ? uint8_t(getThirdOptions() & ~kNoInteriorSill) : uint8_t(getThirdOptions() | kNoInteriorSill));
}

void opening::setExteriorSill(bool on)
{
    setThirdOptions(on ? uint8_t(getThirdOptions() & ~kNoExteriorSill) : uint8_t(getThirdOptions() | kNoExteriorSill));
}

int16_t opening::getCasingArcKind() const
{
    const uint32_t flags = getStateFlags();
    return (flags & kCasingArcOne) != 0 ? 1 : (flags & kCasingArcTwo) != 0 ? 2 : 0;
}

void opening::setCasingArcKind(int16_t kind)
{
    // Both bits are cleared first so that at most one is set afterwards; a kind other than 1 or 2
    // leaves no arc.
    setStateFlags(kCasingArcOne | kCasingArcTwo, false);
    if (kind == 1) {
        setStateFlags(kCasingArcOne, true);
    } else if (kind == 2) {
        setStateFlags(kCasingArcTwo, true);
    }
}

// --- Shared casings ----------------------------------------------------------------------

bool opening::canShareCasings() const
{
    // A symbol rules sharing out unless it carries the joining bit, in which case the opening is
    // judged like one without a symbol.
    if (const openSymbol* symbol = getOpeningSymbol();
        symbol != nullptr && (symbol->getSymbolFlags() & kSymbolJoinsCasings) == 0) {
        return false;
    }
    const int16_t kind = which();
    return getHeadPoints().empty() && getSillSlope() == 0 && !(kind >= 11 && kind <= 13) && !isUnit(*this);
}

bool opening::joinWithNeighbour(opening& other)
{
    // The pair is ordered by position so that the marks land on the facing jambs whichever opening
    // the call is made on.
    opening* left = getPositionAlong() <= other.getPositionAlong() ? this : &other;
    opening* right = left == this ? &other : this;
    bool joins = canShareCasings() && other.canShareCasings();
    if (joins) {
        // The gap runs from jamb to jamb: centres 100 apart with widths 40 and 50 leave 55. It may
        // be at most twice this opening's size 0, so the limit depends on which opening is asked;
        // refreshJoins asks the left one at both jambs. Overlapping openings have a negative gap
        // and pass.
        const double gap =
            std::fabs(other.getPositionAlong() - getPositionAlong()) - (getWidth() + other.getWidth()) / 2.0;
        joins = gap <= 2.0 * getSize(0) * gFineIncrement && getBottomHeight() == other.getBottomHeight();
    }
    const Wall* wall = getWall();
    if (joins && wall != nullptr && dynamic_cast<const opening*>(wall->getOwner()) == nullptr) {
        // A wall meeting this one between the two keeps their casings apart.
        const std::vector<WallVertexPtr>& vertices = wall->getVertices();
        // The end vertices are left out, and an inner vertex counts only when at least two walls
        // use it. Only one strictly between the two centres prevents the join.
        for (size_t i = 1; i + 1 < vertices.size() && joins; ++i) {
            if (vertices[i] == nullptr || vertices[i]->getWalls().size() < 2) {
                continue;
            }
            const double at = wall->getDistanceAlong(vertices[i]->getLocation());
            joins = !(at > left->getPositionAlong() && at < right->getPositionAlong());
        }
    }
    if (joins) {
        left->setStateFlags(kSharesAtJambOne, true);
        right->setStateFlags(kSharesAtJambZero, true);
        left->setStateFlags(kNonWindowAtJambOne, right->which() != 10);
        right->setStateFlags(kNonWindowAtJambZero, left->which() != 10);
    } else {
        // Only the sharing marks are cleared here. The marks for other kinds keep their last
        // value, so read them together with the sharing mark.
        left->setStateFlags(kSharesAtJambOne, false);
        right->setStateFlags(kSharesAtJambZero, false);
    }
    return joins;
}

void opening::refreshJoins()
{
    const int16_t kind = which();
    // A unit gets past this test though canShareCasings refuses it: the joins tried below then
    // fail and clear the marks on the unit and on its neighbours.
    if (kind != 9 && kind != 10 && kind != 55) {
        return;
    }
    if (opening* left = getNeighbour(0)) {
        // Both openings must name each other as neighbours before a join is tried. Otherwise only
        // this opening's mark is cleared and the neighbour is left untouched.
        if (left->getNeighbour(1) == this && !isUnit(*left)) {
            left->joinWithNeighbour(*this);
        } else {
            setStateFlags(kSharesAtJambZero, false);
        }
    } else {
        setStateFlags(kSharesAtJambZero, false);
    }
    if (opening* right = getNeighbour(1)) {
        if (right->getNeighbour(0) == this && !isUnit(*right)) {
            joinWithNeighbour(*right);
        } else {
            setStateFlags(kSharesAtJambOne, false);
        }
    } else {
        setStateFlags(kSharesAtJambOne, false);
    }
}

// --- Corner windows -------------------------------------------------------------------------

int16_t opening::getCornerSide()
{
    // The answer 4 stands for no corner, here and in setCornerSide.
    if (which() != 10 && !isUnit(*this)) {
        return 4;
    }
    auto* window = dynamic_cast<nwindow*>(this);
    if (window == nullptr) {
        return 4;
    }
    // An arched window cannot turn a corner, so asking also wipes its stored corner bits; this is
    // why the method is not const.
    if (getArchType() != 0 && getArchHeight() != 0) {
        window->setStyleFlags(static_cast<uint16_t>(window->getStyleFlags() & ~(kCornerAtJambZero | kCornerAtJambOne)));
        return 4;
    }
    const uint16_t style = window->getStyleFlags();
    // A stored corner counts only while no neighbour stands at that jamb. The bit is kept, so the
    // corner is reported again once the neighbour is gone.
    if ((style & kCornerAtJambZero) != 0 && getNeighbour(0) == nullptr) {
        return 0;
    }
    if ((style & kCornerAtJambOne) != 0 && getNeighbour(1) == nullptr) {
        return 1;
    }
    return 4;
}

bool opening::setCornerSide(int16_t side)
{
    // The result is true when no corner is stored, as for side 4, and false when side 0 or 1 was
    // taken. Openings that are not windows and arched ones return true with nothing changed.
    auto* window = dynamic_cast<nwindow*>(this);
    if (window == nullptr || (getArchType() != 0 && getArchHeight() != 0)) {
        return true;
    }
    // A wall that itself belongs to an opening has no corner to turn, so the request becomes 4 and
    // old corner bits are still cleared.
    if (getWall() != nullptr && dynamic_cast<const opening*>(getWall()->getOwner()) != nullptr) {
        side = 4;
    }
    uint16_t style = static_cast<uint16_t>(window->getStyleFlags() & ~(kCornerAtJambZero | kCornerAtJambOne));
    if (side == 0) {
        style |= kCornerAtJambZero;
    } else if (side == 1) {
        style |= kCornerAtJambOne;
    }
    window->setStyleFlags(style);
    return side != 0 && side != 1;
}

Wall* opening::getCornerWall()
{
    Wall* wall = getWall();
    const int16_t end = getCornerSide();
    if (wall == nullptr || (end != 0 && end != 1)) {
        return nullptr;
    }
    int16_t otherEnd = 0;
    return joinedWallAt(*wall, end, otherEnd);
}

bool opening::detectCornerWindow()
{
    Wall* wall = getWall();
    // A missing or curved wall ends the search before the corner marks are touched.
    if (wall == nullptr || wall->isCurved()) {
        return false;
    }
    // The old corner is read before it is cleared, because it is needed below to release the
    // former partner.
    const int16_t remembered = getCornerSide();
    setCornerSide(4);
    const double t = wall->getThickness() / 2.0;
    for (int16_t end = 0; end < 2; ++end) {
        int16_t otherEnd = 0;
        Wall* joined = joinedWallAt(*wall, end, otherEnd);
        if (joined == nullptr || joined->isCurved()) {
            continue;
        }
        bool parallel = false;
        // The corner is where the reference lines cross, which need not be the end of either wall,
        // so both jamb distances are corrected by its distance from the end. Parallel lines have
        // no such point.
        const Location2 corner = wall->getReferenceLine().intersect(joined->getReferenceLine(), parallel, 0.01);
        if (parallel) {
            continue;
        }
        const double cornerHere = end == 0 ? wall->getDistanceAlong(corner)
                                           : wall->getLength() - wall->getDistanceAlong(corner);
        // With the jamb 5 from the end and the corner 3 from it, e is 2.
        const double e = jambFromEnd(*this, *wall, end) - cornerHere;
        // The first opening of the same heights along the joined wall from
        // the corner; the last when the joined wall ends there.
        opening* match = nullptr;
        for (lobject* object : joined->getOpeningList()) {
            auto* candidate = dynamic_cast<opening*>(object);
            if (candidate == nullptr || candidate->getTopHeight() != getTopHeight() ||
                candidate->getBottomHeight() != getBottomHeight()) {
                continue;
            }
            // At end 0 the first match is kept, at end 1 each later match replaces it; this relies
            // on the list running along the wall from end 0.
            if (match == nullptr || otherEnd == 1) {
                match = candidate;
            }
        }
        if (match == nullptr || (match->which() != 10 && !isUnit(*this))) {
            continue;
        }
        // The former partner at this end loses its mark before the distances are tested, so a pair
        // that has moved apart does not keep half a corner.
        if (remembered == end) {
            match->setCornerSide(4);
        }
        const double cornerThere = otherEnd == 0 ? joined->getDistanceAlong(corner)
                                                 : joined->getLength() - joined->getDistanceAlong(corner);
        const double m = jambFromEnd(*match, *joined, otherEnd) - cornerThere;
        // Each jamb may lie up to half this wall's thickness from the corner, plus a tenth of
        // gRoundUnitsPerInch as tolerance.
        const double reach = 0.1 * gRoundUnitsPerInch + t;
        if (reach >= e && reach >= m) {
            // Both windows are marked together, and the search stops, so end 0 wins when both ends
            // would fit. If neither fits, this opening is left with no corner.
            setCornerSide(end);
            match->setCornerSide(otherEnd);
            return true;
        }
    }
    return false;
}

// --- Heights from rooms and symbols --------------------------------------------------------

namespace {

// The rooms at the opening on each side of the wall; a side without a live
// room gives none.
std::vector<const room*> roomsAt(const opening& object, const Wall& wall)
{
    // The sides are looked up at the opening's centre. A room lying on both sides is listed twice,
    // which does not change a minimum or maximum.
    std::vector<const room*> rooms;
    for (const int selector : {1, 0}) {
        const RoomWallSide* link = wall.getRoomWallSideAt(selector, object.getPositionAlong(), false);
        if (link != nullptr && link->roomPtr != nullptr && link->roomPtr->hasFloorAndCeiling()) {
            rooms.push_back(link->roomPtr);
        }
    }
    return rooms;
}

} // namespace

int32_t opening::getLowestCeiling(const Wall& wall) const
{
    // Starting from the limit lets the first room replace it; getting the limit back tells the
    // caller that no room was found.
    int32_t lowest = kNoRoomCeiling;
    for (const room* beside : roomsAt(*this, wall)) {
        lowest = std::min(lowest, static_cast<int32_t>(std::lround(beside->getCeilingHeight() / gFineIncrement)));
    }
    return lowest;
}

int32_t opening::getHighestFloor(const Wall& wall) const
{
    int32_t highest = kNoRoomFloor;
    for (const room* beside : roomsAt(*this, wall)) {
        highest = std::max(highest, static_cast<int32_t>(std::lround(beside->getFloorHeight() / gFineIncrement)));
    }
    return highest;
}

void opening::fitHeightsToSymbol(const Wall& wall)
{
    const openSymbol* symbol = getOpeningSymbol();
    if (symbol == nullptr) {
        VIX_THROW(kVixNullPointer, "getOpeningSymbol()");
    }
    const double h = symbol->getDimension(2);
    // Kind 9 keeps its bottom and moves its top; the others keep their top and move the bottom.
    // For a symbol 80 units high, a bottom of 0 gives top 80, and a top of 84 gives bottom 4.
    if (which() == 9) {
        setTopHeight(static_cast<int32_t>(std::rint((h + getBottomHeight() * gFineIncrement) / gFineIncrement)));
    } else {
        setBottomHeight(static_cast<int32_t>(std::rint((getTopHeight() * gFineIncrement - h) / gFineIncrement)));
    }
    const int32_t ceiling = getLowestCeiling(wall);
    const int32_t floor = getHighestFloor(wall);
    // Without a room on either side the symbol's heights stand as they are.
    if (ceiling == kNoRoomCeiling || floor == kNoRoomFloor) {
        return;
    }
    if (getTopHeight() > ceiling) {
        // The opening slides down with its height kept: under a ceiling of 96, top 100 and bottom
        // 20 become 96 and 16. The bottom must be set first, as it is worked out from the old top.
        setBottomHeight(getBottomHeight() - getTopHeight() + ceiling);
        setTopHeight(ceiling);
    }
    // An opening too tall for the room keeps its top under the ceiling.
    if (getBottomHeight() < floor && getTopHeight() - getBottomHeight() + floor <= ceiling) {
        // The top goes first because it needs the old bottom: with the floor at 0, bottom -4 and
        // top 40 become 0 and 44.
        setTopHeight(getTopHeight() - getBottomHeight() + floor);
        setBottomHeight(floor);
    }
    // Both heights end up measured from the highest floor: with the floor at 10, top 94 and bottom
    // 14 become 84 and 4.
    setTopHeight(getTopHeight() - floor);
    setBottomHeight(getBottomHeight() - floor);
}
