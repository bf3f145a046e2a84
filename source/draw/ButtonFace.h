#pragma once
// The face colour of the program's buttons: previews and swatches fill the
// part of their box that their picture leaves with it, so they sit on the
// dialog as its buttons do.
#include "foundation/rgbColor.h"

inline constexpr rgbColor kButtonFaceColor{240, 240, 240};
