#pragma once
// The outline metrics of the fonts text placement reads, measured once per
// face and weight.
#include "host/DrawDevice.h"

class fontObj;

// The cached outline metrics of a font, per unit of size.
const host::FontMetricsRecord& findFontMetrics(const fontObj& font);
