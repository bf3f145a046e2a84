#include "rooms/room.h"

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
