#pragma once
// Conversions between the program's colours and the toolkit's. Kept apart from
// rgbColor.h so that model code need not see the toolkit.
#include <wx/colour.h>

#include "foundation/rgbColor.h"

wxColour toWxColour(const rgbColor& colour);
