#pragma once
// The measures of the fonts text reads, made once per font description
// (face and style flags) and kept until the program ends.
#include "host/DrawDevice.h"

class FontMetrics;
class fontObj;

// The per-character measures of a font per unit of text size.
const FontMetrics& findTextMetrics(const fontObj& font);
// The advances, bearings, ascent and descent of a font's characters per em
// of the device font.
const host::FontMetricsRecord& findFontMetrics(const fontObj& font);
// The same per unit of text size (the em scaled by the face's size scale).
const host::FontMetricsRecord& findSizedFontMetrics(const fontObj& font);
