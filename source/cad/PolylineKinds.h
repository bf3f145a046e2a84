#pragma once
// The type numbers of the polyline family: the objects whose hits name the
// edge they hit, whose marks old files kept by edge number, and whose
// closed outlines measure a point inside them with a negative distance.
#include <algorithm>
#include <array>
#include <cstdint>

inline bool isPolylineFamilyType(int16_t type)
{
    static constexpr std::array<int16_t, 31> kTypes{36,  42,  46,  47,  48,  49,  50,  53,  56,  95,  108,
                                                    109, 119, 196, 197, 202, 203, 205, 209, 254, 255, 260,
                                                    261, 263, 269, 271, 273, 277, 287, 290, 297};
    return std::binary_search(kTypes.begin(), kTypes.end(), type);
}
