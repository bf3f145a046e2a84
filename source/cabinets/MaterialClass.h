#pragma once
// The material categories whose faces take their material from the object's
// own material classes rather than from the plan's surface defaults.
#include <cstdint>

inline bool isMaterialClassCategory(int32_t category)
{
    switch (category) {
    case 1:
    case 4:
    case 9:
    case 17:
    case 39:
    case 65:
    case 67:
    case 68:
        return true;
    default:
        return category >= 29 && category <= 37;
    }
}
