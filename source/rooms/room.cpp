#include "rooms/room.h"
#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "wall/Wall.h"

room::room() = default;

room::~room()
{
    unlinkWallSides();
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
    for (const auto& link : mWallSides) {
        if (link->wall != nullptr && !link->wall->linkRoomWallSide(*link)) {
            return false;
        }
    }
    return true;
}

void room::unlinkWallSides()
{
    for (const auto& link : mWallSides) {
        if (link->wall != nullptr) {
            link->wall->unlinkRoomWallSide(*link);
        }
    }
}

bool room::contains(const Location2& point) const
{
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

room* room::findAt(plan& floor, const Location2& point)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* candidate = rooms.getAt(i);
        if (candidate != nullptr && candidate->contains(point)) {
            return candidate;
        }
    }
    return nullptr;
}
