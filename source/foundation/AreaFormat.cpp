/*
 * Builds the text of an area label: the number is printed first, then the unit is appended to it.
 */
#include "foundation/AreaFormat.h"

#include <cmath>
#include <cstdio>

#include "foundation/Units.h"

std::string formatAreaNumber(double area)
{
    char text[64];
    if (gUseMetric != 0) {
        std::snprintf(text, sizeof text, "%.2f", area * 0.01);
    } else {
        // Rounding first sends halves away from zero, so 2.5 prints as 3; "%.0f" alone would print
        // 2.
        std::snprintf(text, sizeof text, "%.0f", std::round(area));
    }
    return text;
}

std::string formatAreaWithUnit(double value)
{
    return formatAreaNumber(value) + (gLengthSubdivisions != 16 ? " sq m" : " sq ft");
}
