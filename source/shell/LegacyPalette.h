#pragma once
// The 16-colour palette in which old plan files stored layer and object
// colours by index.
#include "foundation/rgbColor.h"

constexpr int kLegacyPaletteSize = 16;

// The palette colour of an index. An index outside 0..15 is clamped into that
// range, and reported first when report is set.
rgbColor legacyPaletteColor(int index, bool report);
