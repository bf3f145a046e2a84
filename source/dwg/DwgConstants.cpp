#include "dwg/DwgConstants.h"

#include "host/DrawingDatabase.h"

namespace DWGDirectToolkit {

const char* const kAppName = "TOVELQUM";
const char* const kXDataWidthExpanded = "TOVELQUM-WIDTHEXPANDED";
const char* const kXDataLineWeight = "TOVELQUM-LNWT";
const char* const kByLayerLinetype = "ByLayerLinetype";
const char* const kByBlockLinetype = "ByBlockLinetype";
const char* const kXDataAutoWidth = "TOVELQUM_AUTOWIDTH";
const char* const kXDataAutoHeight = "TOVELQUM_AUTOHEIGHT";
const char* const kXDataRtfBinary = "TOVELQUM_RTFBINARY";
const char* const kXDataSimpleTextBinary = "TOVELQUM_SIMPLE_TEXT_BINARY";
const char* const kXDataTpliScalar = "TOVELQUM_TPLI_SCALAR";
const char* const kSymbolNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$_-";

namespace {

// The drawing database's palette is the one table of the colours.
const AciPaletteTable& paletteTable()
{
    static const AciPaletteTable table = [] {
        AciPaletteTable colours;
        const auto& source = host::drawdb::colorIndexPalette();
        for (size_t i = 0; i < colours.size(); ++i) {
            colours[i] = rgbColor(source[i].red, source[i].green, source[i].blue);
        }
        return colours;
    }();
    return table;
}

} // namespace

const AciPaletteTable& AciPalette = paletteTable();

} // namespace DWGDirectToolkit
