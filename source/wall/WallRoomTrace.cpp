// The wall's part in finding rooms: its room-link lists, the choice of the
// wall side a room trace turns onto at a vertex, and the point that begins a
// stretch of a side.
#include <cmath>

#include "document/FileVersions.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// A room found without wall sides on a wall's list (trace code).
constexpr long long kRoomWithoutSides = 314000444;

// The direction in which a side of a wall leaves a vertex of it: side 0 runs
// with the wall's line, side 1 against it.
Vector2 leavingDirection(const Wall& wall, const WallVertex& vertex, int16_t side)
{
    const Vector2 forward = wall.getTangentAt(vertex.getLocation());
    return side == 0 ? forward : Vector2(-forward.dx, -forward.dy, 1.0);
}

// How sharply a wall's line bends to the left of a walk along it on side
// (or leaving from end) 0 with the wall and 1 against it: 1 / radius, negative
// for a bend to the right, 0 for a straight wall.
double leftBend(const Wall& wall, int16_t way)
{
    if (!wall.isCurved() || !(wall.getArcRadius() > 0.0)) {
        return 0.0;
    }
    const bool left = (wall.getArcDirection() == 1) == (way == 0);
    return (left ? 1.0 : -1.0) / wall.getArcRadius();
}

// A wall that leaves along the line the walk arrives on is a turn only by how
// the two curve away from that line: ahead of the walk it lies to the left
// when it bends left more than the arriving wall, behind it when the two
// bends, each to the left of its own way, sum below zero. Gives the turn in
// the walk's measure (negative to the left) and marks the dot product a
// little less than the straight one; walls that stay together keep u.
void turnByBends(double arriving, double leaving, double& u, double& w)
{
    const double relative = w > 0.0 ? leaving - arriving : -(leaving + arriving);
    if (relative == 0.0) {
        return;
    }
    u = (relative > 0.0 ? -0.0001 : 0.0001) * std::fabs(w);
    w *= 0.9999;
}

} // namespace

void Wall::rebuildRoomsAfterChange()
{
    auto* floor = dynamic_cast<plan*>(mPlan);
    if (floor == nullptr || floor->getWalls().getAt(mPlanIndex) != this) {
        return;
    }
    // The wall and the walls met at its vertices are noted for the rebuild
    // to trace what no room covers along them (a new wall's sides, a room
    // split by a moved wall); the loops of the rooms around do not pass
    // along a wall that bounds no room yet.
    invalidateRooms();
    // The walls met at the vertices lose their rooms too: a moved point
    // moves their sides with it.
    for (const WallVertexPtr& vertex : mVertices) {
        for (Wall* other : vertex->getWalls()) {
            if (other != nullptr && other != this) {
                other->invalidateRooms();
            }
        }
    }
    floor->setRoomsDirty(1);
    floor->rebuildRooms(0, kVersionNewest);
}

RoomWallSide** Wall::getRoomSideHead(int16_t side)
{
    return &mRoomSides[side == 1 ? 1 : 0];
}

void Wall::invalidateRooms()
{
    if (!takesRooms() && !hasRoomLinks()) {
        return;
    }
    noteWallToRetrace(*this);
    for (int16_t side = 0; side < 2; ++side) {
        while (RoomWallSide* first = mRoomSides[size_t(side)]) {
            room* owner = first->roomPtr;
            if (owner == nullptr) {
                // A link without its room cannot be marked; it leaves the list.
                unlinkRoomWallSide(*first);
                continue;
            }
            if (owner->getWallSides().empty()) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kRoomWithoutSides);
            }
            owner->markStale();
            // A room whose links are not its own keeps them listed; the link
            // leaves the list so that the walk ends.
            if (mRoomSides[size_t(side)] == first) {
                unlinkRoomWallSide(*first);
            }
        }
    }
    if (auto* floor = dynamic_cast<plan*>(mPlan)) {
        floor->setRoomsDirty(1);
    }
}

Wall* Wall::findNextWallAtVertex(const WallVertex* vertex, int16_t b, int16_t& chosenSide, int32_t flags,
                                 bool skipNoRoomDefinition, const RoomHeightKey* key, int16_t keyExtra) const
{
    if (vertex == nullptr) {
        return nullptr;
    }
    const bool keyMode = (flags & 0x30) != 0 && key != nullptr;
    // Whether the room across a side of a wall at the vertex has the key.
    auto sameKeyAcross = [&](const Wall& w, int16_t side, int32_t index) {
        int16_t extra = 0;
        int32_t bits = 0;
        const RoomHeightKey there = w.getRoomKeyAt(side, index, 0, flags, extra, bits);
        return there.equals(*key) && extra == keyExtra;
    };
    // The direction of travel as the walk arrives at the vertex.
    const Vector2 reference = leavingDirection(*this, *vertex, b);
    const double arrivingBend = leftBend(*this, b);
    double q = 2.0;
    double r = -2.0;
    bool negativeFound = false;
    const Wall* result = nullptr;
    int16_t resultSide = 0;
    for (Wall* w : vertex->getWalls()) {
        if (w == nullptr || (w == this && !keyMode)) {
            continue;
        }
        if (skipNoRoomDefinition && !w->takesRooms()) {
            continue;
        }
        if ((flags & 0x5) != 0 && (w->isInvisible() || w->isRailing())) {
            continue;
        }
        if ((flags & 0x8) != 0 && w->isNoLocate()) {
            continue;
        }
        // A merge across the walls inside a slab walks on past them.
        if ((flags & RoomTrace::kThroughMarkedWalls) != 0 && isWallInsideTemporaryPlatform(*w)) {
            continue;
        }
        const int16_t end = w->getVertexEnd(vertex);
        const bool atEnd = end == 0 || end == 1;
        int16_t m = atEnd ? end : w == this ? b : 0;
        const int32_t index = keyMode ? w->getPointIndex(vertex) : -1;
        if (keyMode && !sameKeyAcross(*w, m, index)) {
            if (atEnd || w == this || !sameKeyAcross(*w, 1, index)) {
                continue;
            }
            m = 1;
        }
        Vector2 d = leavingDirection(*w, *vertex, m);
        // Rooms lie on the left of the walk (side 0 is the left of a wall's
        // line), so turns are measured in the mirrored sense.
        double u = -reference.cross(d);
        double wv = reference.dot(d);
        // Along curved walls the tangents alone leave ties: a wall leaving
        // along the arriving line turns by the bends, and of walls leaving
        // the same way the one bending further round the turn goes first.
        const double leavingBend = leftBend(*w, m);
        if (std::fabs(u) < 0.0001 && (arrivingBend != 0.0 || leavingBend != 0.0)) {
            turnByBends(arrivingBend, leavingBend, u, wv);
        } else if (leavingBend != 0.0) {
            wv += (leavingBend > 0.0 ? u : -u) * 0.001;
        }
        if ((flags & 0x4) != 0) {
            u = -u;
        }
        if (!atEnd && u > 0.00001 && m == 0 && !(keyMode && !sameKeyAcross(*w, 1, index))) {
            d = Vector2(-d.dx, -d.dy, 1.0);
            u = -u;
            wv = -wv;
            m = 1;
        }
        if (u < 0.0) {
            negativeFound = true;
            if (wv < q) {
                q = wv;
                result = w;
                resultSide = m;
            }
        } else if (!negativeFound && wv > r) {
            r = wv;
            result = w;
            resultSide = m;
        }
    }
    const int16_t ownEnd = getVertexEnd(vertex);
    if (!negativeFound && ownEnd != 0 && ownEnd != 1 && !keyMode) {
        return nullptr;
    }
    if (keyMode && result == this) {
        // Turning back onto the other face: not while the rooms on both
        // sides of the stretch carry the same key.
        const int32_t index = getPointIndex(vertex);
        int16_t endExtra = 0;
        int16_t startExtra = 0;
        int32_t bits = 0;
        const RoomHeightKey ending = getRoomKeyAt(int16_t(1 - resultSide), index, 0, flags, endExtra, bits);
        const RoomHeightKey starting = getRoomKeyAt(resultSide, index, 1, flags, startExtra, bits);
        if (ending.equals(starting) && endExtra == startExtra) {
            return nullptr;
        }
    }
    if (result == nullptr) {
        chosenSide = b == 0 ? 1 : 0;
        return const_cast<Wall*>(this);
    }
    chosenSide = resultSide;
    return const_cast<Wall*>(result);
}

WallVertex* Wall::getPointBefore(double distance, int16_t side) const
{
    const size_t n = mVertices.size();
    if (n < 2) {
        return nullptr;
    }
    if (n == 2) {
        return side == 0 ? mVertices.front().get() : mVertices.back().get();
    }
    if (side == 0) {
        size_t i = 0;
        while (i + 2 < n && getVertexPosition(mVertices[i + 1].get(), 0) <= distance) {
            ++i;
        }
        return mVertices[i].get();
    }
    size_t i = n - 1;
    while (i >= 2 && getVertexPosition(mVertices[i - 1].get(), 1) <= distance) {
        --i;
    }
    return mVertices[i].get();
}
