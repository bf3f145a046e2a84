#include "wall/WallVertex.h"

#include <algorithm>
#include <cmath>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"

baseIOStream& WallVertex::read(baseIOStream& stream)
{
    lobject::read(stream);
    const double x = stream.readDouble();
    const double y = stream.readDouble();
    mLocation = Location2(x, y);
    mTableIndex = stream.getVersion() >= kVersionWallVertexIndexWide ? stream.readInt32() : stream.readInt16();
    return stream;
}

baseIOStream& WallVertex::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(mLocation.x);
    stream.writeDouble(mLocation.y);
    stream.writeInt32(mTableIndex);
    return stream;
}

bool WallVertex::hasWall(const Wall* wall) const
{
    return std::find(mWalls.begin(), mWalls.end(), wall) != mWalls.end();
}

WallVertexPtr WallVertex::heldHandle() const
{
    for (const Wall* each : mWalls) {
        for (const WallVertexPtr& held : each->getVertices()) {
            if (held.get() == this) {
                return held;
            }
        }
    }
    return {};
}

void WallVertex::updateListedWalls()
{
    // A wall's update rebuilds its floor's rooms, and the rebuild makes the
    // furring connectors again: a connector listed here may be deleted by
    // the update of a wall before it, and a new wall made at its address.
    // Only a wall the vertex still lists, under the identity it had, is
    // updated.
    std::vector<std::pair<Wall*, simpleID>> listed;
    listed.reserve(mWalls.size());
    for (Wall* each : mWalls) {
        listed.emplace_back(each, each->getID());
    }
    for (const auto& [each, id] : listed) {
        if (hasWall(each) && each->getID() == id) {
            each->update();
        }
    }
}

void WallVertex::addWall(Wall* wall, bool notify)
{
    if (wall == nullptr) {
        return;
    }
    const bool boundedRooms = boundsRooms();
    const bool newBoundsRooms = wall->takesRooms();
    mWalls.push_back(wall);
    if (notify) {
        // The vertex stays while its walls update, though the walls that
        // hold it may go.
        const WallVertexPtr keep = heldHandle();
        // The walls at the vertex take in the new join, but do not decide
        // their joins again: the code that links a vertex has decided them
        // (the overlap pass, a wall tool, a wall being made from its line).
        {
            const WallJoinsHeld held;
            updateListedWalls();
        }
        if (boundedRooms && newBoundsRooms) {
            invalidateRooms();
        }
    }
}

void WallVertex::removeWall(Wall* wall)
{
    const auto found = std::find(mWalls.begin(), mWalls.end(), wall);
    if (found == mWalls.end()) {
        return;
    }
    mWalls.erase(found);
    // A wall deleted with its whole floor leaves the others alone: they are
    // going too, and the floor's defaults may already be gone.
    if (const plan* owner = wall->getFloor(); owner != nullptr && owner->isClearing()) {
        return;
    }
    const WallVertexPtr keep = heldHandle();
    // The updates below may delete the wall when it is a furring connector
    // of its floor's list (see updateListedWalls): its rooms are looked at
    // only while the list still holds it under its identity.
    plan* floor = wall->getFloor();
    // The wall's own slot answers at once whether the floor lists it; a scan
    // of the floor's list only when that slot holds another (a floor of many
    // walls is torn down one wall at a time).
    const int32_t slot = wall->getPlanIndex();
    auto listedAt = [floor, wall](int32_t at) {
        return floor->getWalls().getAt(at) == wall || floor->getWalls().contains(wall);
    };
    const bool listedInFloor = floor != nullptr && listedAt(slot);
    const simpleID id = wall->getID();
    {
        // As when a wall joins: the walls left take in the change without
        // deciding their joins again (the wall may be going away with its
        // whole floor).
        const WallJoinsHeld held;
        updateListedWalls();
    }
    // The wall is looked at again only while the floor still lists it
    // (compared by address, never read before).
    if (!listedInFloor || (listedAt(slot) && wall->getID() == id)) {
        invalidateRoomsOf(*wall);
    }
}

void WallVertex::takeWallsFrom(WallVertex& other)
{
    if (&other == this) {
        return;
    }
    const bool boundedRooms = boundsRooms();
    const bool otherBoundedRooms = other.boundsRooms();
    while (!other.mWalls.empty()) {
        Wall* moved = other.mWalls.front();
        other.mWalls.erase(other.mWalls.begin());
        mWalls.push_back(moved);
        other.invalidateRoomsOf(*moved);
    }
    const WallVertexPtr keep = heldHandle();
    {
        const WallJoinsHeld held;
        updateListedWalls();
    }
    if (boundedRooms && otherBoundedRooms) {
        invalidateRooms();
    }
}

void WallVertex::invalidateRooms()
{
    const std::vector<Wall*> walls = mWalls;
    for (Wall* each : walls) {
        each->invalidateRooms();
    }
}

void WallVertex::invalidateRoomsOf(Wall& wall)
{
    for (int16_t side : {int16_t(0), int16_t(1)}) {
        for (const RoomWallSide* link = wall.getRoomSides(side); link != nullptr; link = link->next) {
            if (link->startVertex == this || link->endVertex == this) {
                wall.invalidateRooms();
                return;
            }
        }
    }
}

bool WallVertex::isNearWall(const Location2& point, const Wall* except) const
{
    return std::any_of(mWalls.begin(), mWalls.end(), [&](const Wall* wall) {
        return wall != except && std::fabs(wall->getSignedDistance(point)) < 1.1 * wall->getThickness();
    });
}

void WallVertex::sortWallsByEndDistance(const Location2& point, std::vector<Wall*>& sorted) const
{
    std::vector<std::pair<double, Wall*>> keyed;
    keyed.reserve(mWalls.size());
    for (Wall* wall : mWalls) {
        const double along = wall->getDistanceAlong(point);
        keyed.emplace_back(std::min(std::fabs(along), std::fabs(wall->getLength() - along)), wall);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted.clear();
    for (const auto& entry : keyed) {
        sorted.push_back(entry.second);
    }
}

void WallVertex::findTwoDirections(const Location2& point, std::pair<Wall*, Wall*>& found) const
{
    found = {nullptr, nullptr};
    std::vector<Wall*> sorted;
    sortWallsByEndDistance(point, sorted);
    if (sorted.empty()) {
        return;
    }
    found.first = sorted.front();
    const Vector2 first = found.first->getTangentAt(point);
    for (size_t i = 1; i < sorted.size(); ++i) {
        const Vector2 other = sorted[i]->getTangentAt(point);
        if (std::fabs(first.dx * other.dy - first.dy * other.dx) >= 0.0001) {
            found.second = sorted[i];
            return;
        }
    }
}

bool WallVertex::boundsRooms() const
{
    return std::any_of(mWalls.begin(), mWalls.end(), [](const Wall* wall) { return wall->takesRooms(); });
}
