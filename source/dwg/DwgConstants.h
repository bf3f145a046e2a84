#pragma once
// The names the program writes into drawings: its registered application,
// the names of its extended-data entries, the two linetype sentinels, the
// characters a table-record name may hold, and the colour-index palette.
#include <array>

#include "foundation/rgbColor.h"

namespace DWGDirectToolkit {

extern const char* const kAppName;
extern const char* const kXDataWidthExpanded;
extern const char* const kXDataLineWeight;
// Values of the current linetype name that stand for the linetypes "ByLayer"
// and "ByBlock"; never written to a drawing.
extern const char* const kByLayerLinetype;
extern const char* const kByBlockLinetype;
extern const char* const kXDataAutoWidth;
extern const char* const kXDataAutoHeight;
extern const char* const kXDataRtfBinary;
extern const char* const kXDataSimpleTextBinary;
extern const char* const kXDataTpliScalar;
// The 64 characters allowed in a symbol-table record name.
extern const char* const kSymbolNameCharacters;

// The colour of each colour index 0 to 255 (0 and 7 black, 255 white).
using AciPaletteTable = std::array<rgbColor, 256>;
extern const AciPaletteTable& AciPalette;

} // namespace DWGDirectToolkit
