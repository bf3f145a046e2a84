#pragma once
// The trim of an opening on one face of its wall, in 3D: the casing round
// its sides and head (with the reveal strip between it and the opening),
// the jamb lining on the faces of the wall's hole, the sill under it and
// the apron under the sill. Every piece is swept along the opening's
// casing outline.
#include <cstdint>

class opening;
class plan3D;

namespace opening3d {

// The face kinds of exterior and interior trim.
inline constexpr int32_t kCodeExteriorTrim = 85;
inline constexpr int32_t kCodeInteriorTrim = 40;

// How many sweeps of each piece a build made.
struct TrimPieces {
    int32_t casing = 0;
    int32_t reveal = 0;
    int32_t lintel = 0;
    int32_t jamb = 0;
    int32_t sill = 0;
    int32_t apron = 0;
    int32_t posts = 0;
    int32_t total() const { return casing + reveal + lintel + jamb + sill + apron + posts; }
};

// What goes under an opening on a wall side: bit 0 a sill, bit 1 an apron;
// 4 when the side's sill is suppressed (the casing then runs round the
// bottom too).
int16_t getSillParts(const opening& hole, int16_t side);

// The trim of the wall side (0 or 1) of a single opening, its faces
// stamped with the wall's identity and wallIndex. An opening without a
// wall reports the failed check and gets no trim.
TrimPieces buildCasing3D(plan3D& model, opening& hole, int16_t side, int16_t wallIndex);

} // namespace opening3d
