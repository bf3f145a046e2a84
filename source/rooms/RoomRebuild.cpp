// Rooms are found, not drawn: the loops of wall sides are traced from the
// walls, and after every wall change the floor's rooms are brought back in
// line with them, each stale room continued by the loop that replaces it.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/RoofStarts.h"
#include "text/textObj.h"
#include "rooms/RoomAllFloors.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomHeights.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/FloorWallIndex.h"
#include "wall/WallFurring.h"
#include "wall/WallOverlapResolver.h"
#include "wall/foundation.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

int16_t gRebuildingRooms = 0;
room* gRoomTraceExclusion = nullptr;
uint64_t gRoomsMadeStale = 0;

namespace {

// The rooms along walls whose room links changed since their floor's last
// rebuild, by floor; a room leaves them as it is deleted (rooms are deleted
// up to the end of the program: the table outlives them).
std::map<const basePlan*, std::unordered_set<const room*>>& touchedRoomsByFloor()
{
    static auto* byFloor = new std::map<const basePlan*, std::unordered_set<const room*>>();
    return *byFloor;
}
// The floor whose rebuild found every room in the slot its sequence names,
// while the rebuild runs: its rooms are found by their sequence.
const plan* gFloorWithRoomsInTheirSlots = nullptr;
// Per floor, the slots of the walls whose room links went or that bound no
// room yet since its last rebuild: the only walls on which a loop no room
// covers can have come about.
std::map<const basePlan*, std::set<int32_t>> gWallsToRetrace;

// The floors whose last rebuild (forced, by an all-floor pass) traced nothing
// new, each with the fingerprint of what its loops are traced from as that
// rebuild left it. Any other rebuild of the floor, and its going, drop it.
std::unordered_map<const basePlan*, uint64_t> gSettledFloors;

// The foundation flag of a slab carried by stem walls, and the parameter
// flags rooms standing on it get (floor from below, floor supplied, slab).
constexpr uint32_t kSlabOnStemWalls = 0x8;
constexpr uint32_t kFirstFloorOnSlabFlags = 0x121;
// The walk of a trace ran out of wall points without a turn (trace code).
constexpr long long kTraceWalkBroken = 314012303;

void invalidateInViews(plan& floor, room* r)
{
    floor.invalidateObject(r, 0, false);
}

void invalidateDocumentRooms(plan& floor)
{
    if (Document* document = floor.getDocument()) {
        document->invalidateRooms();
    }
}

// Clears the flag of a rebuild however the pass ends.
struct RebuildGuard {
    RebuildGuard() { gRebuildingRooms = 1; }
    ~RebuildGuard() { gRebuildingRooms = 0; }
    RebuildGuard(const RebuildGuard&) = delete;
    RebuildGuard& operator=(const RebuildGuard&) = delete;
};

struct ExclusionGuard {
    explicit ExclusionGuard(room* excluded) { gRoomTraceExclusion = excluded; }
    ~ExclusionGuard() { gRoomTraceExclusion = nullptr; }
    ExclusionGuard(const ExclusionGuard&) = delete;
    ExclusionGuard& operator=(const ExclusionGuard&) = delete;
};

// A rebuild with this many stale rooms or more finds the wall nearest each
// one's label through the index the floor keeps of its walls, on any floor:
// a floor read from a file has every room stale, and a pass over every wall
// for each of them grows with the square of the floor. Fewer stale rooms on
// a floor of few walls cost less than the index.
constexpr size_t kIndexedStaleRooms = 32;
// A floor of this many walls or more finds the wall nearest a point through
// the index it keeps of its walls; a pass over fewer costs less.
constexpr int32_t kIndexedWallCount = 64;
// The reaches of an indexed search, four times wider at each step; past the
// last the search passes over every wall. A search starts at the reach that
// was enough for the last one (see searchWallsNear), at first at the
// default.
constexpr double kSmallestNearestReach = 16.0;
constexpr double kDefaultNearestReach = 64.0;
constexpr double kLastNearestReach = 1.0e6;
// The reach the next indexed search starts at (the GUI thread's only).
double gFirstNearestReach = kDefaultNearestReach;
// Distances to walls this close (relative) are the same distance: the walls
// meet where the point is nearest to them.
constexpr double kNearestTieTolerance = 1.0e-9;

// The floor whose stale rooms are being matched, while they are, when it
// has enough of them to repay its kept wall index however few walls it has.
// The kept index answers as one made afresh for the pass would, and costs a
// large floor's edit nothing to make: it follows each wall's update, and the
// walls a change moved have run theirs before their floor's rooms are
// rebuilt (the walls do not move while rooms are matched).
const plan* gMatchingIndexFloor = nullptr;

// Marks the floor's matching pass as one that goes through the floor's wall
// index when it has enough stale rooms.
class MatchingIndexScope {
public:
    MatchingIndexScope(plan& floor, size_t staleRooms)
    {
        if (staleRooms >= kIndexedStaleRooms && gMatchingIndexFloor == nullptr) {
            gMatchingIndexFloor = &floor;
            mOwns = true;
        }
    }
    ~MatchingIndexScope()
    {
        if (mOwns) {
            gMatchingIndexFloor = nullptr;
        }
    }
    MatchingIndexScope(const MatchingIndexScope&) = delete;
    MatchingIndexScope& operator=(const MatchingIndexScope&) = delete;

private:
    bool mOwns = false;
};

// The floor's rooms as its matching pass starts, each with its interior
// area, in one run of memory: each stale room asks whether its replacement
// fits another room better, which a walk over the room objects answers only
// at the cost of the whole floor for every stale room. The areas hold while
// no room goes stale: the pass only traces loops, which no room takes yet.
struct MatchingRoomAreas {
    const plan* floor = nullptr;
    uint64_t staleMark = 0;
    std::vector<const room*> rooms;
    std::vector<double> areas;
};
MatchingRoomAreas gMatchingRoomAreas;

class MatchingRoomAreasScope {
public:
    MatchingRoomAreasScope(const plan& floor, std::vector<const room*> rooms, std::vector<double> areas)
    {
        if (gMatchingRoomAreas.floor == nullptr) {
            gMatchingRoomAreas.floor = &floor;
            gMatchingRoomAreas.staleMark = gRoomsMadeStale;
            gMatchingRoomAreas.rooms = std::move(rooms);
            gMatchingRoomAreas.areas = std::move(areas);
            mOwns = true;
        }
    }
    ~MatchingRoomAreasScope()
    {
        if (mOwns) {
            gMatchingRoomAreas.floor = nullptr;
            gMatchingRoomAreas.rooms.clear();
            gMatchingRoomAreas.areas.clear();
        }
    }
    MatchingRoomAreasScope(const MatchingRoomAreasScope&) = delete;
    MatchingRoomAreasScope& operator=(const MatchingRoomAreasScope&) = delete;

private:
    bool mOwns = false;
};

// How far past the quotients of its area the bounds on the areas that fit a
// replacement reach (relative): far beyond the few units of rounding of a
// division, far within any fit that matters.
constexpr double kFitBoundsMargin = 1.0e-6;

// Whether a room other than the stale one and its replacement has an
// interior area the replacement's is nearer to than the limit (relative).
bool replacementFitsAnotherRoom(const SparsePtrArray<room*>& rooms, const plan& floor, const room& stale,
                                const room& replacement, double limit)
{
    const double area = replacement.getInteriorArea();
    auto fits = [&](const room* other, double otherArea) {
        return other != nullptr && other != &stale && other != &replacement && std::fabs(otherArea) > 1.0 &&
               std::fabs(1.0 - area / otherArea) < limit;
    };
    const MatchingRoomAreas& kept = gMatchingRoomAreas;
    if (kept.floor == &floor && kept.staleMark == gRoomsMadeStale) {
        // An area that fits lies between the replacement's divided by
        // 1 + limit and by 1 - limit: the list's areas are compared with
        // those bounds, widened well past the division's rounding, and only
        // the few within are tried. No area fits a limit of 0 or less.
        if (!(limit > 0.0)) {
            return false;
        }
        double low = -std::numeric_limits<double>::infinity();
        double high = std::numeric_limits<double>::infinity();
        if (limit < 1.0) {
            const double a = area / (1.0 + limit);
            const double b = area / (1.0 - limit);
            low = std::min(a, b);
            high = std::max(a, b);
            low -= std::fabs(low) * kFitBoundsMargin;
            high += std::fabs(high) * kFitBoundsMargin;
        }
        const double* areas = kept.areas.data();
        for (size_t k = 0; k < kept.areas.size(); ++k) {
            if (areas[k] >= low && areas[k] <= high && fits(kept.rooms[k], areas[k])) {
                return true;
            }
        }
        return false;
    }
    for (int32_t i = 0; i < rooms.size(); ++i) {
        const room* other = rooms.getAt(i);
        if (other != nullptr && fits(other, other->getInteriorArea())) {
            return true;
        }
    }
    return false;
}

// The index of the floor's walls a search for the walls nearest a point
// goes through: the one the floor keeps, on a floor of many walls or in a
// matching pass of many stale rooms; else none.
const FloorWallIndex* wallIndexForNearness(plan& floor)
{
    return gMatchingIndexFloor == &floor || floor.getWalls().size() >= kIndexedWallCount ? &FloorWallIndex::of(floor)
                                                                                          : nullptr;
}

// Asks the index for the walls near the point, the reach four times wider
// at each step, each reach's walls handed in list order to a search begun
// afresh, until the search has found a wall it takes at that reach; false
// (the search begun afresh once more) when no reach gives one. Any reach
// that gives a wall gives the one the whole list gives, so the reach only
// decides the cost: a query's cost grows with the square of its reach and
// the walls within it, and one too short costs another query. Searches in
// turn look from places alike (the labels of a floor's rooms): each starts
// at the reach the last one needed, a step shorter when a quarter of it
// would have done.
template <typename Restart, typename Consider, typename Found>
bool searchWallsNear(const FloorWallIndex& index, const Location2& point, Restart&& restart, Consider&& consider,
                     Found&& found)
{
    for (double reach = gFirstNearestReach; reach <= kLastNearestReach; reach *= 4.0) {
        restart();
        for (Wall* wall : index.wallsNear(point, reach)) {
            consider(wall);
        }
        if (found(reach)) {
            const double shorter = reach / 4.0;
            gFirstNearestReach = shorter >= kSmallestNearestReach && found(shorter) ? shorter : reach;
            return true;
        }
    }
    gFirstNearestReach = kDefaultNearestReach;
    restart();
    return false;
}

double distanceSquared(const Location2& a, const Location2& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The distance from a point to a straight wall's reference line, clamped to
// its ends.
// The point of the wall's line nearest the point: its foot on the line, or
// on a curved wall's arc, within the wall; else the nearer end.
Location2 nearestPointOnWall(const Wall& wall, const Location2& point)
{
    if (!wall.isCurved()) {
        const double length = wall.getLength();
        return wall.getPointAlong(std::clamp(wall.getDistanceAlong(point), 0.0, length));
    }
    const double along = wall.getDistanceAlong(point);
    if (along >= 0.0 && along <= wall.getRefLine().getLength()) {
        return footOnWallLine(wall, point);
    }
    const Location2 start = wall.getEndPoint(0);
    const Location2 end = wall.getEndPoint(1);
    return distanceSquared(point, start) <= distanceSquared(point, end) ? start : end;
}

double distanceToWall(const Wall& wall, const Location2& point)
{
    return std::sqrt(distanceSquared(point, nearestPointOnWall(wall, point)));
}

// Which side of the wall the point lies on, as a signed distance: negative on
// side 0; across a curved wall's arc, not its chord.
double signedDistanceFromWall(const Wall& wall, const Location2& point)
{
    return wall.isCurved() ? offsetFromWallLine(wall, point) : wall.getSignedDistance(point);
}

// The position along the wall of the point's foot, as wall sides measure
// their stretches.
double positionAlongWall(const Wall& wall, const Location2& point)
{
    return wall.getDistanceAlong(wall.isCurved() ? nearestPointOnWall(wall, point) : point);
}

// Rotates a traced loop to begin at its link of the lowest wall slot, then
// side, then start point.
void rotateToCanonicalStart(std::vector<std::unique_ptr<RoomWallSide>>& sides)
{
    auto key = [](const RoomWallSide& link) {
        return std::make_tuple(link.wall->getPlanIndex(), link.side, link.wall->getPointIndex(link.startVertex));
    };
    auto first = std::min_element(sides.begin(), sides.end(),
                                   [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
    std::rotate(sides.begin(), first, sides.end());
}

// Whether the last rebuild's tracing stopped at a broken loop, leaving the
// rest of the floor's loops untraced.
bool gLastTraceStopped = false;

// The rooms along walls whose links changed and that carry no correction yet
// count the rooms across their walls.
void correctTouchedRoomAreas(plan& floor)
{
    const std::unordered_set<const room*>* touched = roomsWithLinkChanges(floor);
    if (touched == nullptr) {
        return;
    }
    SparsePtrArray<room*>& rooms = floor.getRooms();
    if (gFloorWithRoomsInTheirSlots == &floor) {
        // The rooms of the floor among them, in slot order, as a pass over
        // the slots meets them.
        std::vector<room*> inSlots;
        for (const room* each : *touched) {
            const int32_t slot = each->getSequence();
            if (slot >= 0 && slot < rooms.size() && rooms.getAt(slot) == each && each->getArcAreaCorrected() == 0) {
                inSlots.push_back(rooms.getAt(slot));
            }
        }
        std::sort(inSlots.begin(), inSlots.end(),
                  [](const room* a, const room* b) { return a->getSequence() < b->getSequence(); });
        for (room* each : inSlots) {
            each->applyAreaCorrection();
        }
        return;
    }
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (room* each = rooms.getAt(i);
            each != nullptr && each->getArcAreaCorrected() == 0 && each->isInLinkChangeList() &&
            touched->count(each) != 0) {
            each->applyAreaCorrection();
        }
    }
}

// Marks the floor's rooms as found by their sequence for the rest of its
// rebuild, when they are.
class RoomsInTheirSlotsScope {
public:
    RoomsInTheirSlotsScope(const plan& floor, bool inTheirSlots)
    {
        if (inTheirSlots && gFloorWithRoomsInTheirSlots == nullptr) {
            gFloorWithRoomsInTheirSlots = &floor;
            mOwns = true;
        }
    }
    ~RoomsInTheirSlotsScope()
    {
        if (mOwns) {
            gFloorWithRoomsInTheirSlots = nullptr;
        }
    }
    RoomsInTheirSlotsScope(const RoomsInTheirSlotsScope&) = delete;
    RoomsInTheirSlotsScope& operator=(const RoomsInTheirSlotsScope&) = delete;

private:
    bool mOwns = false;
};

// The end of a rebuild: current rooms are finished, stale ones parked or
// deleted.
void finishRebuiltRooms(plan& floor, bool refreshViews)
{
    applyRailingRoomHeights(floor);
    // Without a window showing the floor, a room's invalidation in the
    // views changes nothing.
    const bool shown = floor.getDocument() != nullptr && floor.getDocument()->anyWindowShowsSheet(&floor);
    refreshViews = refreshViews && shown;
    // The rooms deleted below note their walls' rooms as they go: the list
    // is read as it grows.
    const std::unordered_set<const room*>& touched = touchedRoomsByFloor()[&floor];
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* r = rooms.getAt(i);
        if (r == nullptr) {
            continue;
        }
        // Most rooms of a large floor are as the last rebuild left them:
        // they are only read, not written.
        if (!r->getPredecessors().empty()) {
            r->getPredecessors().clear();
        }
        if (r->isValid()) {
            // A room whose walls gained or lost rooms across counts them
            // again, as a rebuild from nothing would.
            // Rooms along no changed wall keep what they counted.
            if (r->isInLinkChangeList() && touched.count(r) != 0) {
                if (r->getArcAreaCorrected() != 0) {
                    r->refreshAreaCorrection();
                } else {
                    r->applyAreaCorrection();
                }
            }
            if (r->hasTracedOutline()) {
                r->dropTracedOutline();
            }
            if (refreshViews) {
                invalidateInViews(floor, r);
            }
        } else if (r->getSignedArea() < 0.0) {
            if (shown) {
                invalidateInViews(floor, r);
            }
            floor.setRoomAt(i, nullptr);
            delete r;
        } else {
            floor.setRoomAt(i, nullptr);
            floor.getParkedRooms().push_back(r);
            if (shown) {
                invalidateInViews(floor, r);
            }
        }
    }
    forgetRoomLinkChanges(floor);
}

// What the document builds from a floor's rooms (platforms, framing, roofs)
// follows their outlines: the rooms as a rebuild found them, to tell after
// it whether the document must build them again.
struct RebuildRoomPrint {
    const room* r = nullptr;
    double signedArea = 0.0;
    double interiorArea = 0.0;
    Location2 labelPoint;
};

class RoomsBeforeRebuild {
public:
    explicit RoomsBeforeRebuild(plan& floor)
    {
        const Document* document = floor.getDocument();
        mWatched = document != nullptr && !document->roomsInvalid();
        if (!mWatched) {
            return;
        }
        floor.sumRoomAreas(mSums);
        SparsePtrArray<room*>& rooms = floor.getRooms();
        mPrints.resize(size_t(std::max<int32_t>(rooms.size(), 0)));
        for (int32_t i = 0; i < rooms.size(); ++i) {
            if (const room* r = rooms.getAt(i)) {
                mPrints[size_t(i)] = {r, r->getSignedArea(), r->getInteriorArea(), r->getLabelPoint()};
            }
        }
    }

    // Whether the document's rooms owe a rebuild after the floor's: an area
    // sum moved, or the rooms are not the ones there were with the outlines
    // they had. Equal sums alone miss a room split in two, or a wall moved
    // between two rooms, while the platforms still follow the old rooms.
    bool changedIn(plan& floor) const
    {
        double sums[6];
        floor.sumRoomAreas(sums);
        const double areaLimit = 10.0 * gRoundUnitsPerInch * gRoundUnitsPerInch;
        for (int k = 0; k < 6; ++k) {
            if (std::fabs(sums[k] - mSums[k]) > areaLimit) {
                return true;
            }
        }
        SparsePtrArray<room*>& rooms = floor.getRooms();
        const size_t slots = std::max(mPrints.size(), size_t(std::max<int32_t>(rooms.size(), 0)));
        for (size_t i = 0; i < slots; ++i) {
            const room* now = int32_t(i) < rooms.size() ? rooms.getAt(int32_t(i)) : nullptr;
            const RebuildRoomPrint was = i < mPrints.size() ? mPrints[i] : RebuildRoomPrint{};
            if (now != was.r) {
                return true;
            }
            if (now != nullptr &&
                (std::fabs(now->getSignedArea() - was.signedArea) > areaLimit ||
                 std::fabs(now->getInteriorArea() - was.interiorArea) > areaLimit ||
                 now->getLabelPoint().distanceTo(was.labelPoint) > gRoundUnitsPerInch)) {
                return true;
            }
        }
        return false;
    }

    bool watched() const { return mWatched; }

private:
    bool mWatched = false;
    double mSums[6] = {};
    std::vector<RebuildRoomPrint> mPrints;
};

// A change of the floor's rooms owes the document a rebuild.
void noteRebuiltRoomChanges(plan& floor, const RoomsBeforeRebuild& before)
{
    Document* document = floor.getDocument();
    if (document != nullptr && before.watched() && !document->roomsInvalid() && before.changedIn(floor)) {
        document->invalidateRooms();
    }
}

} // namespace

void noteRoomLinksChanged(const Wall& wall)
{
    const basePlan* floor = wall.getPlan();
    if (floor == nullptr) {
        return;
    }
    std::unordered_set<const room*>& touched = touchedRoomsByFloor()[floor];
    for (int16_t side = 0; side < 2; ++side) {
        for (const RoomWallSide* link = wall.getRoomSides(side); link != nullptr; link = link->next) {
            if (link->roomPtr != nullptr && touched.insert(link->roomPtr).second) {
                link->roomPtr->countLinkChangeList(1);
            }
        }
    }
}

bool roomLinksChangedNear(const basePlan& floor, const room& r)
{
    const auto found = touchedRoomsByFloor().find(&floor);
    return r.isInLinkChangeList() && found != touchedRoomsByFloor().end() && found->second.count(&r) != 0;
}

const std::unordered_set<const room*>* roomsWithLinkChanges(const basePlan& floor)
{
    const auto found = touchedRoomsByFloor().find(&floor);
    return found != touchedRoomsByFloor().end() && !found->second.empty() ? &found->second : nullptr;
}

void forgetDeletedRoomInLinkChanges(const room& gone)
{
    if (!gone.isInLinkChangeList()) {
        return;
    }
    for (auto& [floor, touched] : touchedRoomsByFloor()) {
        if (touched.erase(&gone) != 0) {
            gone.countLinkChangeList(-1);
        }
    }
}

void forgetRoomLinkChanges(const basePlan& floor)
{
    if (const auto found = touchedRoomsByFloor().find(&floor); found != touchedRoomsByFloor().end()) {
        for (const room* each : found->second) {
            each->countLinkChangeList(-1);
        }
        touchedRoomsByFloor().erase(found);
    }
    gSettledFloors.erase(&floor);
}

void noteWallToRetrace(const Wall& wall)
{
    const basePlan* floor = wall.getPlan();
    if (floor != nullptr && wall.getPlanIndex() >= 0) {
        gWallsToRetrace[floor].insert(wall.getPlanIndex());
    }
}

void forgetWallsToRetrace(const basePlan& floor)
{
    gWallsToRetrace.erase(&floor);
    SuperRooms::forgetFloorPasses(floor);
}

// --- Loop tracing ----------------------------------------------------------------

room* plan::traceRoom(RoomTraceRequest& request)
{
    noteStep("plan::traceRoom");
    request.result = nullptr;
    request.error = 0;
    request.tooManySides = false;
    Wall* wall = request.startWall;
    int16_t side = request.side;
    WallVertex* point = request.startPoint;
    if (wall == nullptr || point == nullptr || (side != 0 && side != 1)) {
        request.error = RoomTrace::kBroken;
        return nullptr;
    }
    // Super-room traces keep to the rooms whose key the start side's room
    // across has.
    const bool keyMode = (request.flags & RoomKeyFlags::kAnyKeyMode) != 0;
    RoomHeightKey startKey;
    int16_t startExtra = 0;
    if (keyMode) {
        int32_t bits = 0;
        startKey = wall->getRoomKeyAt(side, wall->getPointIndex(point), 0, request.flags, startExtra, bits);
    }
    std::vector<std::unique_ptr<RoomWallSide>> sides;
    // Most loops have a few sides: one allocation for them, not one per doubling.
    sides.reserve(8);
    WallVertex* startLeave = nullptr;
    WallVertex* entered = point;
    bool firstTurn = true;
    bool deckRailing = false;
    for (;;) {
        const std::vector<WallVertexPtr>& points = wall->getVertices();
        const int32_t n = int32_t(points.size());
        const int32_t from = wall->getPointIndex(point);
        const int32_t step = side == 0 ? 1 : -1;
        Wall* next = nullptr;
        int16_t nextSide = 0;
        WallVertex* leave = nullptr;
        if (from >= 0) {
            for (int32_t j = from + step; j >= 0 && j < n; j += step) {
                next = wall->findNextWallAtVertex(points[size_t(j)].get(), side, nextSide, request.flags, true,
                                                  keyMode ? &startKey : nullptr, startExtra);
                if (next != nullptr) {
                    leave = points[size_t(j)].get();
                    break;
                }
            }
        }
        if (next == nullptr) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kTraceWalkBroken);
            request.error = RoomTrace::kBroken;
            return nullptr;
        }
        bool closed = false;
        if (wall == request.startWall && side == request.side) {
            if (startLeave == nullptr) {
                startLeave = leave;
            } else if (leave == startLeave) {
                closed = true;
            }
        }
        if (!firstTurn) {
            if (int32_t(sides.size()) >= RoomTrace::kMaxSides) {
                request.error = RoomTrace::kBroken;
                request.tooManySides = true;
                if (request.walkedWhenTooLong != nullptr) {
                    *request.walkedWhenTooLong = std::move(sides);
                }
                return nullptr;
            }
            auto link = std::make_unique<RoomWallSide>();
            link->set(wall, side, entered, leave);
            deckRailing = deckRailing || wall->isDeckRailing();
            sides.push_back(std::move(link));
        }
        firstTurn = false;
        if (closed) {
            break;
        }
        wall = next;
        side = nextSide;
        point = leave;
        entered = leave;
    }

    // The loop starts at the same side whichever wall the walk began on, so
    // that a loop traced again gives the same room to the last bit (its sums
    // run in loop order).
    rotateToCanonicalStart(sides);

    auto made = std::make_unique<room>();
    made->attachToPlan(this);
    if (mRoomPar != nullptr && (mRoomPar->getFlags() & roomParam::kSuppressRoof) != 0) {
        made->getRoomPar()->setFlags(made->getRoomPar()->getFlags() | roomParam::kCeilingPresent);
    }
    // A slab carried by stem walls (the floor's foundation of kind 0 with
    // its slab flag): rooms of the first floor stand on it, those of the
    // foundation floor below have no ceiling of their own.
    if ((request.flags & (RoomTrace::kCeilingKeys | RoomTrace::kFloorKeys)) == 0) {
        const foundation* below = findDefaultFoundation(this);
        if (below != nullptr && below->getKind() == 0 && (below->getFlags() & kSlabOnStemWalls) != 0) {
            roomParam& par = *made->getRoomPar();
            if (getFloorNumber() == 1) {
                par.setFlags(par.getFlags() | kFirstFloorOnSlabFlags);
            } else if (getFloorNumber() == 0) {
                par.setFlags(par.getFlags() | roomParam::kCeilingPresent);
            }
        }
    }
    made->setWallSides(std::move(sides));
    if (!(keyMode && request.leaveUnmeasured)) {
        made->computeGeometry();
    }
    made->setRoofGroup(keyMode ? startExtra : 0);
    if ((request.flags &
         (RoomTrace::kProbe | RoomTrace::kCeilingKeys | RoomTrace::kFloorKeys | RoomTrace::kThroughMarkedWalls)) != 0) {
        request.result = made.release();
        return request.result;
    }
    if (made->getWallSides().empty() || std::fabs(made->getSignedArea()) <= 10.0) {
        request.error = RoomTrace::kTooSmall;
        return nullptr;
    }
    bool labelDeck = false;
    if (made->getSignedArea() < 0.0) {
        made->setRoomType(RoomType::kExterior);
    } else {
        made->setRoomTypeChecked(RoomType::kUnspecified);
        if (deckRailing) {
            made->setRoomType(RoomType::kDeck);
            made->getRoomPar()->setFlags(made->getRoomPar()->getFlags() | roomParam::kSuppressRoof);
            labelDeck = true;
        }
    }
    if (!made->linkToWalls(false)) {
        request.error = RoomTrace::kBroken;
        return nullptr;
    }
    // A deck found by its railings is named at once; an untyped room gets
    // its label when it is typed or named.
    if (labelDeck) {
        made->refreshLabel();
        if (textObj* label = made->getRoomText()) {
            invalidateObject(label, 0, false);
        }
    }
    request.result = made.release();
    return request.result;
}

namespace {

// The links of one wall side and the stretches of it tried, kept across the
// walls of a pass so that it does not allocate for each.
struct WallGapScratch {
    std::vector<RoomWallSide*> links;
    std::vector<int32_t> tried;
    // A loop too long to be a room is dropped and the pass goes on; the
    // stretches its walk passed (wall, side, point index counted along the
    // side) lead to the same loop and are not tried again.
    std::set<std::tuple<const Wall*, int16_t, int32_t>> onTooLongLoops;
    std::vector<std::unique_ptr<RoomWallSide>> walked;

    void noteTooLongLoop()
    {
        for (const auto& stretch : walked) {
            const Wall* owner = stretch->wall;
            const int32_t ownerLast = int32_t(owner->getVertices().size()) - 1;
            auto alongOwner = [&](const WallVertex* vertex) {
                const int32_t index = owner->getPointIndex(vertex);
                return index < 0 ? -1 : stretch->side == 0 ? index : ownerLast - index;
            };
            const int32_t start = alongOwner(stretch->startVertex);
            const int32_t end = alongOwner(stretch->endVertex);
            for (int32_t a = start; start >= 0 && a < end; ++a) {
                onTooLongLoops.emplace(owner, stretch->side, a);
            }
        }
        walked.clear();
    }
};

// Traces every stretch of the wall's two sides that no room covers; new
// rooms get a slot (appended to newSlots). False when a trace broke off.
bool traceGapsOfWallSides(plan& floor, Wall* wall, WallGapScratch& scratch, std::vector<int32_t>* newSlots,
                          bool& changed)
{
    std::vector<RoomWallSide*>& links = scratch.links;
    std::vector<int32_t>& tried = scratch.tried;
    if (wall == nullptr || !wall->takesRooms() || wall->getVertices().size() < 2) {
        return true;
    }
    const int32_t last = int32_t(wall->getVertices().size()) - 1;
    for (int16_t side = 0; side < 2; ++side) {
        // Point indexes counted along the side: side 1 counts from the end.
        auto along = [&](const WallVertex* vertex) {
            const int32_t index = wall->getPointIndex(vertex);
            return index < 0 ? -1 : side == 0 ? index : last - index;
        };
        tried.clear();
        for (;;) {
            // Two rooms on one span: the untyped one (else the later one)
            // goes stale.
            links.clear();
            for (RoomWallSide* link = wall->getRoomSides(side); link != nullptr; link = link->next) {
                if (link->roomPtr == nullptr || !link->roomPtr->isSuperRoom()) {
                    links.push_back(link);
                }
            }
            for (size_t k = 1; k < links.size(); ++k) {
                room* a = links[k - 1]->roomPtr;
                room* b = links[k]->roomPtr;
                if (a != nullptr && b != nullptr && a != b && links[k - 1]->startVertex == links[k]->startVertex &&
                    links[k - 1]->endVertex == links[k]->endVertex && a->isValid() && b->isValid()) {
                    room* dropped = a->getRoomType() == RoomType::kUnspecified ? a : b;
                    dropped->setValid(false);
                    dropped->setInheritPending(false);
                    changed = true;
                }
            }
            // The first stretch between points of the side that no room
            // covers and that was not tried yet.
            int32_t gap = -1;
            for (int32_t a = 0; a < last && gap < 0; ++a) {
                if (std::find(tried.begin(), tried.end(), a) != tried.end() ||
                    scratch.onTooLongLoops.count({wall, side, a}) != 0) {
                    continue;
                }
                bool covered = false;
                for (const RoomWallSide* link : links) {
                    const int32_t start = along(link->startVertex);
                    const int32_t end = along(link->endVertex);
                    if (start >= 0 && end >= 0 && start <= a && a < end) {
                        covered = true;
                        break;
                    }
                }
                if (!covered) {
                    gap = a;
                }
            }
            if (gap < 0) {
                break;
            }
            tried.push_back(gap);
            RoomTraceRequest request;
            request.startWall = wall;
            request.startPoint = wall->getVertices()[size_t(side == 0 ? gap : last - gap)].get();
            request.side = side;
            request.flags = RoomTrace::kDetection;
            request.walkedWhenTooLong = &scratch.walked;
            room* made = floor.traceRoom(request);
            if (request.error == RoomTrace::kBroken && request.tooManySides) {
                scratch.noteTooLongLoop();
                continue;
            }
            if (request.error == RoomTrace::kBroken) {
                return false;
            }
            if (made != nullptr) {
                const int32_t slot = floor.addRoom(made);
                if (newSlots != nullptr) {
                    newSlots->push_back(slot);
                }
                changed = true;
            }
        }
    }
    return true;
}

} // namespace

bool plan::traceAllLoops(std::vector<int32_t>* newSlots, bool& changed)
{
    WallGapScratch scratch;
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        if (!traceGapsOfWallSides(*this, mWalls.getAt(i), scratch, newSlots, changed)) {
            return false;
        }
    }
    correctTouchedRoomAreas(*this);
    return true;
}

bool plan::traceLoopsAlong(const std::set<int32_t>& wallSlots, bool& changed)
{
    // In slot order, as the whole pass meets them, so that the new rooms
    // take the slots that pass would give them.
    WallGapScratch scratch;
    for (const int32_t slot : wallSlots) {
        if (slot < mWalls.size() && !traceGapsOfWallSides(*this, mWalls.getAt(slot), scratch, nullptr, changed)) {
            return false;
        }
    }
    correctTouchedRoomAreas(*this);
    return true;
}

// --- The room at a point -----------------------------------------------------------

Wall* plan::findNearestRoomWall(const Location2& point, double& signedDistance, const std::set<const Wall*>& skipped)
{
    Wall* best = nullptr;
    double bestDistance = DBL_MAX;
    bool bestAlongside = false;
    // At a junction the point is as near to every wall meeting there; a wall
    // it lies alongside (its foot within the wall) is taken before one it
    // sees only past an end, whose faces need not face the point's room.
    auto consider = [&](Wall* wall) {
        if (wall == nullptr || wall->hasNoRoomDefinition() || wall->isInvisible() || wall->getLength() <= 0.0 ||
            skipped.count(wall) != 0) {
            return;
        }
        const double along = wall->getDistanceAlong(point);
        const bool alongside = along >= 0.0 && along <= wall->getRefLine().getLength();
        const double d = distanceToWall(*wall, point);
        const double tie = kNearestTieTolerance * std::max(d, bestDistance == DBL_MAX ? d : bestDistance);
        if (d < bestDistance - tie || (d <= bestDistance + tie && alongside && !bestAlongside)) {
            bestDistance = d;
            best = wall;
            bestAlongside = alongside;
        }
    };
    // Through an index of the floor's walls: its walls come in list order,
    // and every wall it leaves out lies farther than the reach, so a nearest
    // wall within the reach is the one the whole list gives.
    if (const FloorWallIndex* index = wallIndexForNearness(*this)) {
        auto restart = [&] {
            best = nullptr;
            bestDistance = DBL_MAX;
            bestAlongside = false;
        };
        if (searchWallsNear(*index, point, restart, consider,
                            [&](double reach) { return best != nullptr && bestDistance <= reach; })) {
            signedDistance = signedDistanceFromWall(*best, point);
            return best;
        }
    }
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        consider(mWalls.getAt(i));
    }
    signedDistance = best != nullptr ? signedDistanceFromWall(*best, point) : 0.0;
    return best;
}

Wall* plan::findRoomDefiningWall(const Location2& point, double& signedDistance, bool includeAll,
                                 const std::set<const Wall*>& skipped)
{
    Wall* best = nullptr;
    double bestDistance = DBL_MAX;
    auto consider = [&](Wall* wall) {
        if (wall == nullptr || wall->hasNoRoomDefinition() || skipped.count(wall) != 0 ||
            (!includeAll && (wall->isCurved() || wall->isInvisible()))) {
            return;
        }
        const double s = signedDistanceFromWall(*wall, point);
        if (!(std::fabs(s) < bestDistance)) {
            return;
        }
        const int16_t side = s < 0.0 ? 0 : 1;
        const double along = positionAlongWall(*wall, point);
        const double d = side == 0 ? along : wall->getLength() - along;
        if (d < 0.0 || d > wall->getLength()) {
            return;
        }
        const RoomWallSide* link = wall->findRoomWallSide(side, d, false);
        if (link != nullptr && link->roomPtr != nullptr &&
            (link->roomPtr == gRoomTraceExclusion || link->roomPtr->getRoomType() == RoomType::kExterior)) {
            return;
        }
        bestDistance = std::fabs(s);
        signedDistance = s;
        best = wall;
    };
    // A wall taken here has its foot within the wall, so its distance is the
    // distance to its line, which lies in its box: a wall the index leaves
    // out lies farther than the reach. Found within half the reach, the
    // nearest wall is the one the whole list gives (the half keeps clear of
    // rounding at the edge of the reach).
    if (const FloorWallIndex* index = wallIndexForNearness(*this)) {
        const double given = signedDistance;
        auto restart = [&] {
            best = nullptr;
            bestDistance = DBL_MAX;
            signedDistance = given;
        };
        if (searchWallsNear(*index, point, restart, consider,
                            [&](double reach) { return best != nullptr && bestDistance <= 0.5 * reach; })) {
            return best;
        }
    }
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        consider(mWalls.getAt(i));
    }
    return best;
}

room* plan::findRoomAt(const Location2& point, int16_t addMode, uint8_t* newlyTraced)
{
    if (newlyTraced != nullptr) {
        *newlyTraced = 0;
    }
    if ((mPlanFlags & 0x1) != 0) {
        return nullptr;
    }
    std::set<const Wall*> tried;
    for (;;) {
        double signedDistance = 0.0;
        Wall* wall = gRoomTraceExclusion != nullptr ? findRoomDefiningWall(point, signedDistance, true, tried)
                                                    : findNearestRoomWall(point, signedDistance, tried);
        if (wall == nullptr) {
            return nullptr;
        }
        // Side 0 lies at negative distances from the wall's line.
        const int16_t side = signedDistance < 0.0 ? 0 : 1;
        const double along = std::clamp(positionAlongWall(*wall, point), 0.0, wall->getLength());
        const double distance = side == 0 ? along : wall->getLength() - along;
        if (RoomWallSide* link = wall->findRoomWallSide(side, distance, false)) {
            return link->roomPtr;
        }
        if (addMode < 0 || wall->getVertices().size() < 2) {
            return nullptr;
        }
        RoomTraceRequest request;
        request.startWall = wall;
        request.startPoint = wall->getPointBefore(distance, side);
        request.side = side;
        request.flags = RoomTrace::kDetection;
        if (room* made = traceRoom(request)) {
            if (newlyTraced != nullptr) {
                *newlyTraced = 1;
            }
            if (addMode > 0) {
                addRoom(made);
            }
            return made;
        }
        tried.insert(wall);
    }
}

int32_t plan::findRoomAt(const Location2& point) const
{
    const room* found = room::findAt(*const_cast<plan*>(this), point);
    return found != nullptr ? found->getSequence() : -1;
}

room* room::findAt(plan& floor, const Location2& point)
{
    if (room* found = floor.findRoomAt(point, -1, nullptr)) {
        return found;
    }
    // A room that carries an outline of its own and no wall sides is found
    // by its outline.
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* candidate = rooms.getAt(i);
        if (candidate != nullptr && candidate->getWallSides().empty() && !candidate->getOutline().empty() &&
            candidate->contains(point)) {
            return candidate;
        }
    }
    return nullptr;
}

// --- Matching stale rooms --------------------------------------------------------

room* plan::findReplacementRoom(room& stale, int32_t version, std::vector<room*>& traced)
{
    if (std::fabs(stale.getInteriorArea()) < 1.0) {
        stale.setInteriorArea(1.0);
    }
    const double area = stale.getInteriorArea();
    auto lookAt = [&](const Location2& point) {
        uint8_t fresh = 0;
        room* found = findRoomAt(point, 0, &fresh);
        if (found != nullptr && fresh != 0) {
            traced.push_back(found);
        }
        return found;
    };
    room* r = lookAt(stale.getLabelPoint());
    if (r == nullptr) {
        return nullptr;
    }
    const double f = std::fabs(1.0 - r->getInteriorArea() / area);
    // Only a near fit is kept at once, and only when no other room fits the
    // found one better.
    if (f <= 0.1 && !replacementFitsAnotherRoom(mRooms, *this, stale, *r, std::min(f, 0.5))) {
        return r;
    }
    room* a = nullptr;
    double h = 0.0;
    if (!(r->getRoomType() == RoomType::kExterior && stale.getRoomType() == RoomType::kExterior)) {
        const ExclusionGuard excluded(r);
        a = lookAt(stale.getLabelPoint());
        if (a != nullptr) {
            h = 1.0 - a->getInteriorArea() / area;
            const double d2 = distanceSquared(stale.getLabelPoint(), a->getLabelPoint());
            if (!(16.0 * d2 <= a->getSignedArea())) {
                bool kept = false;
                if (version <= kVersionRoomCentroidMatchLast) {
                    const Location2 centroid = a->computeCentroid();
                    kept = 16.0 * distanceSquared(stale.getLabelPoint(), centroid) <= a->getSignedArea();
                }
                if (!kept) {
                    a = nullptr;
                }
            }
        }
    }
    // The room's label, where the user left it, finds the room too.
    const bool skipLabel = a != nullptr && std::fabs(h) <= 0.1;
    if (textObj* label = skipLabel ? nullptr : stale.getLabel()) {
        room* l = lookAt(label->getPosition());
        if (l != nullptr && l != r && l != a) {
            const double hl = 1.0 - l->getInteriorArea() / area;
            if (a == nullptr || std::fabs(hl) < std::fabs(h)) {
                a = l;
                h = hl;
            }
        }
    }
    if (a != nullptr && std::fabs(h) < f) {
        return a;
    }
    return r;
}

// --- The rebuild -------------------------------------------------------------------

void plan::rebuildRooms(int16_t force, int32_t version)
{
    noteStep("plan::rebuildRooms");
    // A rebuild asked for while one runs is left owed (the floor stays
    // dirty), so that it is not lost.
    if (gRebuildingRooms != 0) {
        return;
    }
    mRoomsDirty = 0;
    if ((mPlanFlags & 0x1) != 0) {
        return;
    }
    const RebuildGuard guard;
    // 2: the furring connectors are made again when the floor's walls
    // changed, so that the rooms are found with them. Their walls' updates
    // ask for a rebuild, which is this one.
    if (areFurringConnectorsDue(*this)) {
        { const FurringConnectorBuilder connectors(*this); }
        mRoomsDirty = 0;
    }
    const RoomsBeforeRebuild before(*this);

    // 3: every room joins the floor again; stale rooms leave their walls.
    // The walls they leave, with the walls noted since the last rebuild, are
    // where a loop no room covers can be now.
    std::set<int32_t> retrace;
    if (const auto noted = gWallsToRetrace.find(this); noted != gWallsToRetrace.end()) {
        retrace.swap(noted->second);
        gWallsToRetrace.erase(noted);
    }
    auto noteWallsOf = [&retrace](const room& r) {
        for (const auto& link : r.getWallSides()) {
            if (link->wall != nullptr && link->wall->getPlanIndex() >= 0) {
                retrace.insert(link->wall->getPlanIndex());
            }
        }
    };
    // One pass over the rooms lists the stale ones, for the matching below,
    // and every room's interior area.
    bool anyExterior = false;
    std::vector<int32_t> staleSlots;
    std::vector<const room*> listedRooms;
    std::vector<double> listedAreas;
    bool inTheirSlots = true;
    listedRooms.reserve(size_t(std::max<int32_t>(mRooms.size(), 0)) + mParkedRooms.size());
    listedAreas.reserve(listedRooms.capacity());
    for (int32_t i = 0; i < mRooms.size(); ++i) {
        if (room* r = mRooms.getAt(i)) {
            if (r->getFloorPlanPtr() != this) {
                r->attachToPlan(this);
            }
            anyExterior = anyExterior || r->getRoomType() == RoomType::kExterior;
            if (!r->isValid()) {
                staleSlots.push_back(i);
                noteWallsOf(*r);
                r->unlinkFromWalls();
            }
            listedRooms.push_back(r);
            listedAreas.push_back(r->getInteriorArea());
            inTheirSlots = inTheirSlots && r->getSequence() == i;
        }
    }
    // 4: parked rooms return for another chance.
    std::set<room*> restored;
    for (room* parked : mParkedRooms) {
        if (const int32_t slot = addRoom(parked); slot >= 0) {
            staleSlots.push_back(slot);
        }
        listedRooms.push_back(parked);
        listedAreas.push_back(parked->getInteriorArea());
        restored.insert(parked);
    }
    mParkedRooms.clear();
    std::sort(staleSlots.begin(), staleSlots.end());
    // Rooms come into slots only through addRoom and setRoomAt from here on,
    // which give them their sequence.
    const RoomsInTheirSlotsScope roomsInTheirSlots(*this, inTheirSlots);

    // 5: each stale room looks for the loop that continues it.
    bool traceAll = !anyExterior;
    bool staleSeen = false;
    std::vector<room*> newRooms;
    std::vector<int32_t> outerLoops;
    size_t staleRooms = 0;
    for (const int32_t slot : staleSlots) {
        const room* r = mRooms.getAt(slot);
        staleRooms += r != nullptr && !r->isValid() ? 1 : 0;
    }
    const MatchingIndexScope matchingIndex(*this, staleRooms);
    const MatchingRoomAreasScope matchingAreas(*this, std::move(listedRooms), std::move(listedAreas));
    // The stale rooms in slot order, from the list while no other room goes
    // stale; once one does (a loop traced here took a span another room
    // held), every later slot is looked at, as it may hold it.
    const uint64_t staleMark = gRoomsMadeStale;
    size_t nextListed = 0;
    for (int32_t i = -1;;) {
        if (gRoomsMadeStale == staleMark) {
            if (nextListed >= staleSlots.size()) {
                break;
            }
            i = staleSlots[nextListed++];
        } else if (++i >= mRooms.size()) {
            break;
        }
        room* stale = mRooms.getAt(i);
        if (stale == nullptr || stale->isValid()) {
            continue;
        }
        staleSeen = true;
        if (stale->getRoomType() == RoomType::kExterior) {
            traceAll = true;
            continue;
        }
        if (room* next = findReplacementRoom(*stale, version, newRooms)) {
            next->getPredecessors().push_back(stale);
            if (next->getSignedArea() < 0.0 && next->getSequence() >= 0) {
                outerLoops.push_back(next->getSequence());
            }
        }
    }

    // 6: every loop no room covers is traced.
    bool traced = false;
    auto countRoofs = [this] {
        if (countRoofStarts(*this) >= 2) {
            mRoofFlags = int16_t(mRoofFlags | 0x1);
        }
    };
    bool traceComplete = true;
    if (traceAll) {
        traceComplete = traceAllLoops(&outerLoops, traced);
        countRoofs();
        for (int32_t i = 0; i < mRooms.size(); ++i) {
            room* stale = mRooms.getAt(i);
            if (stale == nullptr || stale->isValid() || stale->getRoomType() != RoomType::kExterior) {
                continue;
            }
            room* nearest = nullptr;
            double best = DBL_MAX;
            for (int32_t slot : outerLoops) {
                room* outer = mRooms.getAt(slot);
                if (outer == nullptr || !outer->isValid() || outer->getRoomType() != RoomType::kExterior) {
                    continue;
                }
                const double d2 = distanceSquared(outer->getLabelPoint(), stale->getLabelPoint());
                if (d2 < best) {
                    best = d2;
                    nearest = outer;
                }
            }
            if (nearest != nullptr && 0.125 * std::fabs(stale->getSignedArea()) > best) {
                nearest->getPredecessors().push_back(stale);
                newRooms.push_back(nearest);
                setRoomAt(nearest->getSequence(), nullptr);
                const bool negative = nearest->getSignedArea() < 0.0;
                const double change = negative ? nearest->getInteriorArea() - stale->getInteriorArea()
                                               : nearest->getSignedArea() - stale->getSignedArea();
                if (std::fabs(change) > 1.0) {
                    invalidateDocumentRooms(*this);
                }
            } else {
                invalidateDocumentRooms(*this);
            }
        }
        for (int32_t slot : outerLoops) {
            const room* outer = mRooms.getAt(slot);
            if (outer != nullptr && outer->isValid() && outer->getRoomType() == RoomType::kExterior) {
                invalidateDocumentRooms(*this);
            }
        }
    } else if (force != 0) {
        traceComplete = traceAllLoops(nullptr, traced);
        countRoofs();
    } else if (!retrace.empty()) {
        // The loops that continue stale rooms run along walls other than
        // theirs too: two rooms on one span are told there.
        for (const room* n : newRooms) {
            noteWallsOf(*n);
        }
        traceComplete = traceLoopsAlong(retrace, traced);
        countRoofs();
    }

    // 7: each new loop either continues one of its predecessors or stays new.
    for (size_t k = 0; k < newRooms.size(); ++k) {
        room* n = newRooms[k];
        room* chosen = nullptr;
        double bestRatio = 0.2;
        double bestSize = -1.0;
        for (room* p : n->getPredecessors()) {
            if (p->getRoomType() == RoomType::kExterior) {
                chosen = p;
                bestSize = 2e8;
            } else if (p->getSignedArea() > 1.0 &&
                       std::fabs(1.0 - n->getInteriorArea() / p->getInteriorArea()) < bestRatio) {
                chosen = p;
                bestRatio = std::fabs(1.0 - n->getInteriorArea() / p->getInteriorArea());
            } else if (std::fabs(p->getSignedArea()) > bestSize && bestRatio > 0.1999) {
                chosen = p;
                bestSize = std::fabs(p->getSignedArea());
            }
        }
        n->getPredecessors().clear();
        n->setInheritPending(false);
        const bool keepNew = chosen == nullptr || (n->getRoomType() == RoomType::kExterior &&
                                                   chosen->getRoomType() != RoomType::kExterior);
        if (keepNew) {
            n->computeDimensions();
            addRoom(n);
            if (chosen == nullptr) {
                n->inheritFromContainingRoom(mRooms);
            }
            continue;
        }
        chosen->continueFrom(*n);
        newRooms[k] = nullptr;
        // A loop traced here never took a slot: without a label to hide, it
        // leaves the floor before it goes, so that its going does not look
        // for it through every slot.
        if (n->getLabelId() < 0) {
            n->attachToPlan(nullptr);
        }
        delete n;
        double bounds[4];
        chosen->getWallSideBounds(bounds);
        chosen->collectCabinets(bounds, 0, 0);
        if (restored.count(chosen) != 0) {
            invalidateInViews(*this, chosen);
        }
    }

    // 8: new rooms inherit; current rooms are finished, stale ones parked or
    // deleted.
    for (int32_t i = 0; i < mRooms.size(); ++i) {
        if (room* r = mRooms.getAt(i); r != nullptr && r->isInheritPending()) {
            r->setInheritPending(false);
            r->inheritFromContainingRoom(mRooms);
        }
    }
    finishRebuiltRooms(*this, staleSeen || traceAll || traced);
    noteRebuiltRoomChanges(*this, before);
    gLastTraceStopped = !traceComplete;
}

void plan::sumRoomAreas(double sums[6]) const
{
    std::fill(sums, sums + 6, 0.0);
    for (int32_t i = 0; i < mRooms.size(); ++i) {
        const room* r = mRooms.getAt(i);
        if (r == nullptr || r->getSignedArea() < 0.0 || r->getRoomPar() == nullptr) {
            continue;
        }
        const roomParam& par = *r->getRoomPar();
        const double area = r->getSignedArea();
        if ((par.getFlags() & roomParam::kFloorFromBelow) != 0 || r->getRoomType() == RoomType::kOpenBelow) {
            sums[0] += area;
        } else if (par.getFloorHeight() == roomParam::kUnset) {
            sums[1] += area;
        } else {
            sums[2] += area;
        }
        if ((par.getFlags() & (roomParam::kCeilingPresent | roomParam::kSuppressRoof)) != 0) {
            sums[3] += area;
        } else if (par.getCeilingHeight() == roomParam::kUnset) {
            sums[4] += area;
        } else {
            sums[5] += area;
        }
    }
}

// --- Rebuilds of the all-floor pass ------------------------------------------------

namespace {

// The value an all-floor pass leaves in every floor's dirty mark; a wall
// edit or a rebuild since replaces it.
constexpr int32_t kDirtyAfterAllFloorPass = -1;

class TraceInputHash {
public:
    void add(uint64_t v) { mValue ^= v + 0x9e3779b97f4a7c15ULL + (mValue << 6) + (mValue >> 2); }
    void add(const void* p) { add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    uint64_t value() const { return mValue; }

private:
    uint64_t mValue = 0;
};

// What a forced rebuild traces the floor's loops from, as far as an edit can
// change it without leaving the floor's dirty mark: which walls and rooms
// (parked ones too) the floor holds, and each room's state and number of
// links. An edit of a wall always leaves the mark (its rooms go stale).
// How many rooms ahead a pass over a floor's rooms asks for their fields:
// the rooms lie apart in memory.
constexpr int32_t kRoomsFetchedAhead = 4;

uint64_t traceInputsOf(plan& floor)
{
    TraceInputHash hash;
    const SparsePtrArray<Wall*>& walls = floor.getWalls();
    hash.add(uint64_t(walls.size()));
    for (int32_t i = 0; i < walls.size(); ++i) {
        hash.add(walls.getAt(i));
    }
    SparsePtrArray<room*>& rooms = floor.getRooms();
    hash.add(uint64_t(rooms.size()));
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (const room* ahead = rooms.getAt(i + kRoomsFetchedAhead)) {
            ahead->prefetchForPass();
        }
        const room* r = rooms.getAt(i);
        hash.add(r);
        if (r == nullptr) {
            continue;
        }
        hash.add(uint64_t(r->isValid()) | uint64_t(r->isInheritPending()) << 1 |
                 uint64_t(uint32_t(r->getRoomType())) << 8 | uint64_t(r->getWallSides().size()) << 40);
    }
    hash.add(uint64_t(floor.getParkedRooms().size()));
    for (const room* parked : floor.getParkedRooms()) {
        hash.add(parked);
    }
    hash.add(uint64_t(uint16_t(floor.getPlanFlags())));
    return hash.value();
}

// A forced rebuild of a settled floor without its tracing: with nothing to
// trace from changed, the tracing would find what it found the last time,
// which was nothing new. The rest runs as the rebuild runs it.
void rebuildSettledFloorRooms(plan& floor)
{
    noteStep("plan::rebuildRooms");
    floor.setRoomsDirty(0);
    const RebuildGuard guard;
    const RoomsBeforeRebuild before(floor);
    bool anyExterior = false;
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        if (const room* ahead = rooms.getAt(i + kRoomsFetchedAhead)) {
            ahead->prefetchForPass();
        }
        if (room* r = rooms.getAt(i)) {
            r->attachToPlan(&floor);
            anyExterior = anyExterior || r->getRoomType() == RoomType::kExterior;
        }
    }
    correctTouchedRoomAreas(floor);
    if (countRoofStarts(floor) >= 2) {
        floor.setRoofFlags(int16_t(floor.getRoofFlags() | 0x1));
    }
    // Without an outer loop the rebuild traces as a floor read anew does,
    // and refreshes every room in the views.
    finishRebuiltRooms(floor, !anyExterior);
    noteRebuiltRoomChanges(floor, before);
}

} // namespace

bool rebuildRoomsForAllFloorPass(plan& floor, int32_t version)
{
    if (gRebuildingRooms != 0 || (floor.getPlanFlags() & 0x1) != 0) {
        floor.rebuildRooms(1, version);
        return false;
    }
    const uint64_t before = traceInputsOf(floor);
    const auto settled = gSettledFloors.find(&floor);
    const bool unchanged = settled != gSettledFloors.end() && settled->second == before &&
                           floor.getRoomsDirty() == kDirtyAfterAllFloorPass && floor.getParkedRooms().empty() &&
                           !areFurringConnectorsDue(floor);
    if (unchanged) {
        rebuildSettledFloorRooms(floor);
        gSettledFloors[&floor] = before;
        return true;
    }
    floor.rebuildRooms(1, version);
    const uint64_t after = traceInputsOf(floor);
    if (after == before && !gLastTraceStopped) {
        gSettledFloors[&floor] = after;
    }
    return false;
}
