#pragma once
// The request of one room trace and the state the room rebuild keeps for the
// length of one call.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class RoomWallSide;
class Wall;
class WallVertex;
class basePlan;
class plan;
class room;

namespace RoomTrace {
// Trace flags.
constexpr int16_t kProbe = 0x1;       // the room comes back untyped and unlinked
constexpr int16_t kDetection = 0x2;   // ordinary detection
constexpr int16_t kFloorKeys = 0x10;   // super rooms by floor height
constexpr int16_t kCeilingKeys = 0x20; // super rooms by ceiling height
// The walk passes through the walls marked inside a temporary slab platform;
// the room comes back untyped and unlinked.
constexpr int16_t kThroughMarkedWalls = 0x200;
// Errors.
constexpr int16_t kBroken = 1;        // the walk ran out, 400 sides, or a span is taken
constexpr int16_t kTooSmall = 10;     // no side, or an area of 10 or less
// A loop of this many sides is given up.
constexpr int32_t kMaxSides = 400;
} // namespace RoomTrace

struct RoomTraceRequest {
    room* result = nullptr;
    Wall* startWall = nullptr;
    WallVertex* startPoint = nullptr;
    int16_t side = 0;
    int16_t flags = RoomTrace::kDetection;
    int16_t error = 0;
    // Set with error 1 when the walk gave up at the side limit, a loop too
    // long to be a room, rather than running out of points or failing to
    // link: a pass over every loop drops that one loop and goes on.
    bool tooManySides = false;
    // When given, receives the stretches walked before the walk gave up at
    // the side limit: every one lies on that same loop, so that a pass need
    // not walk it again from each of them.
    std::vector<std::unique_ptr<RoomWallSide>>* walkedWhenTooLong = nullptr;
    // A super-room trace whose caller turns the loop round before it
    // measures it: the room comes back unmeasured (no area, label point or
    // outline), which the caller's own measure would only replace.
    bool leaveUnmeasured = false;
};

// Set while a rebuild runs; a rebuild asked for meanwhile does nothing.
extern int16_t gRebuildingRooms;
// While set, the room at a point is searched from the walls that do not bound
// this room.
extern room* gRoomTraceExclusion;
// Counts the rooms that went stale (marked so, or failing to link to their
// walls): a pass that lists a floor's stale rooms once tells by it whether
// others went stale while it ran.
extern uint64_t gRoomsMadeStale;

// The walls standing inside a temporary slab platform, marked for one pass
// of the platform rebuild: a trace through marked walls walks on as if they
// were not there. Every mark is cleared at the end of the pass.
void setWallInsideTemporaryPlatform(const Wall& wall, bool inside);
bool isWallInsideTemporaryPlatform(const Wall& wall);
// Whether any wall is marked so.
bool anyWallInsideTemporaryPlatform();

// Notes that a room link of the wall came or went: at its floor's next
// rebuild the rooms along the wall (as it now stands) count the rooms across
// it again.
void noteRoomLinksChanged(const Wall& wall);
// Whether the room was along such a wall since its floor's last rebuild.
bool roomLinksChangedNear(const basePlan& floor, const room& r);
// All such rooms of the floor (null when there are none), for a pass over
// the floor's rooms that changes no room link meanwhile.
const std::unordered_set<const room*>* roomsWithLinkChanges(const basePlan& floor);
// Forgets the walls noted for a floor (at the end of its rebuild, and when
// it goes).
void forgetRoomLinkChanges(const basePlan& floor);
// A room deleted leaves the rooms noted for every floor.
void forgetDeletedRoomInLinkChanges(const room& gone);
// Notes a wall whose room links went, or that bounds no room yet: the floor's
// next rebuild traces the stretches of its sides that no room covers.
void noteWallToRetrace(const Wall& wall);
// Forgets the walls noted for a floor (when it goes).
void forgetWallsToRetrace(const basePlan& floor);

// A forced rebuild of the floor's rooms for an all-floor pass. A floor whose
// walls, joins and rooms are as the pass's last rebuild of it left them, when
// that rebuild traced nothing new, is not traced again: its loops would come
// out as they are. The rest of the rebuild runs. True when the floor was
// found so.
bool rebuildRoomsForAllFloorPass(plan& floor, int32_t version);
