// Probe rooms: a room traced again as if its railings, invisible walls or
// "No Locate" walls were not there, for the consumers that want the room
// the real walls bound.
#include <cstddef>
#include <memory>

#include "document/plan.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// A probe that also passes over "No Locate" walls.
constexpr int16_t kProbePastNoLocate = 0x8;
// A probe room smaller than this (model units squared) is no room.
constexpr double kSmallestProbeArea = 2500.0;

// A side without a wall counts as not open.
bool isOpenWall(const Wall* wall)
{
    return wall != nullptr && (wall->isInvisible() || wall->isRailing());
}

// Traces from the side's own start vertex and side. A side without a wall, or whose wall is not on
// a floor plan, gives null.
std::unique_ptr<room> traceProbe(const RoomWallSide& from, int16_t flags)
{
    auto* floor = from.wall != nullptr ? dynamic_cast<plan*>(from.wall->getBasePlanPtr()) : nullptr;
    if (floor == nullptr) {
        return nullptr;
    }
    RoomTraceRequest request;
    request.startWall = from.wall;
    request.startPoint = from.startVertex;
    request.side = from.side;
    request.flags = flags;
    return std::unique_ptr<room>(floor->traceRoom(request));
}

bool probeHasWall(const room& probe, const Wall* wall)
{
    for (const auto& link : probe.getWallSides()) {
        if (link->wall == wall) {
            return true;
        }
    }
    return false;
}

} // namespace

room* room::findRoomInsideOpenWalls() const
{
    if (mWallSides.empty()) {
        return nullptr;
    }
    // The sides form a ring, so the count starts from the last one. A candidate is a closed side
    // that follows another closed side. With closed, open, closed, closed, the run goes 2, 0, 1,
    // 2, and the first and fourth sides are candidates.
    int32_t run = isOpenWall(mWallSides.back()->wall) ? 0 : 1;
    bool open = false;
    std::vector<const RoomWallSide*> candidates;
    for (const auto& link : mWallSides) {
        if (isOpenWall(link->wall)) {
            open = true;
            run = 0;
            continue;
        }
        ++run;
        if (run >= 2) {
            candidates.push_back(link.get());
        }
    }
    if (!open || mWallSides.size() < 3) {
        return nullptr;
    }
    for (const RoomWallSide* candidate : candidates) {
        std::unique_ptr<room> probe = traceProbe(*candidate, RoomTrace::kProbe);
        // The area is signed, so a negative one fails here as well as a small one.
        if (probe != nullptr && probe->getWallSides().size() >= 3 && probe->getSignedArea() > kSmallestProbeArea) {
            probe->setRoomType(getRoomType());
            // The first probe that qualifies is returned, and the caller owns it.
            return probe.release();
        }
    }
    return nullptr;
}

// Call repeatedly with the same probe to walk the room's sides. The result is null, this room
// itself when the trace has fewer than three sides, or a new room the caller owns, so compare it
// with this before deleting.
room* room::findRoomWallSidesRoom(WallSidesProbe& probe)
{
    const auto passedOver = [&probe](const RoomWallSide& link) {
        return link.wall != nullptr && (probe.mode == 0 ? link.wall->isRailing() : link.wall->isNoLocate());
    };
    const size_t count = mWallSides.size();
    bool open = probe.position > 0;
    size_t start = count;
    // Sides before the position still count towards open, but cannot be the start.
    for (size_t i = 0; i < count; ++i) {
        if (passedOver(*mWallSides[i])) {
            open = true;
        } else if (i >= probe.position && start == count) {
            start = i;
        }
    }
    // Set to the end in advance, so each early return also ends the walk.
    probe.position = count;
    if (!open || start == count) {
        return nullptr;
    }
    const int16_t flags = probe.mode != 0 ? int16_t(RoomTrace::kProbe | kProbePastNoLocate) : RoomTrace::kProbe;
    std::unique_ptr<room> made = traceProbe(*mWallSides[start], flags);
    if (made == nullptr) {
        return nullptr;
    }
    if (made->getWallSides().size() < 3) {
        return this;
    }
    // The next call starts past the sides this probe accounts for.
    size_t next = start;
    // Starting at side 1 of six, with 1 to 3 in the probe, 4 invisible and 5 in neither case, the
    // position becomes 5.
    while (next < count && (passedOver(*mWallSides[next]) || mWallSides[next]->wall == nullptr ||
                            mWallSides[next]->wall->isInvisible() || probeHasWall(*made, mWallSides[next]->wall))) {
        ++next;
    }
    probe.position = next;
    return made.release();
}
