#include "rooms/room.h"
#include "document/plan.h"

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
