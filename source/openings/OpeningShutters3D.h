#pragma once
// Louver slats filling an outline, and the shutters beside a window, in 3D.
#include <cstdint>

#include "openings/OpeningFaceBuilder.h"

class nwindow;
class plan3D;

namespace opening3d {

// What a louver build made: the slats' count and their vertical pitch.
struct LouverLayout {
    int32_t count = 0;
    double pitch = 0.0;
};

// The louver flag bits: the slats tilt the other way; the slats are half
// as big again.
inline constexpr uint32_t kLouversReversed = 1;
inline constexpr uint32_t kLouversLarge = 2;

// Tilted slats over a vertical outline (its points in order round it),
// each one face of the code, `size` model units high (a size below one
// model unit's fine steps means one nominal inch).
LouverLayout addLouvers(plan3D& model, const Location3* points, int32_t count, double size, uint32_t flags,
                        int32_t code, const FaceTags& tags);

// The treatment flag bits of shutters: beside the first and the second
// side of the window (as seen from its exterior), set on the exterior
// casing, stopping under the arch, louvered.
inline constexpr uint32_t kShutterFirstSide = 0x01;
inline constexpr uint32_t kShutterSecondSide = 0x02;
inline constexpr uint32_t kShutterOnCasing = 0x04;
inline constexpr uint32_t kShutterUnderArch = 0x08;
inline constexpr uint32_t kShutterLouvered = 0x10;

// The shutters of a window on its exterior face; answers how many were
// built.
int32_t addShutters(plan3D& model, const nwindow& window, int16_t wallIndex);

} // namespace opening3d
