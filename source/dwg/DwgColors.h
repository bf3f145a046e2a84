#pragma once
// The colour and line-weight settings of entities written to a drawing, and
// how they become drawing colours (true colours or colour indexes) and the
// standard lineweights.
#include <cstdint>
#include <map>

#include "foundation/rgbColor.h"
#include "host/DrawingDatabase.h"

namespace DWGDirectToolkit {

struct ColorSetting {
    bool byLayer = false;
    bool byBlock = false;
    rgbColor colour;
};

// weight: hundredths of a millimetre.
struct LineWeightSetting {
    bool byLayer = false;
    bool byBlock = false;
    uint16_t weight = 0;
};

// The drawing colour of a colour: with useColorIndex the nearest colour index
// (7 for black), else the true colour.
host::drawdb::Color toolkitColor(const rgbColor& colour, bool useColorIndex);

// The 24 standard lineweights and -1 (by layer), -2 (by block), -3
// (default), each mapped to itself, in key order.
extern const std::map<int32_t, int16_t>& StandardLineWeights;

// The standard lineweight nearest the weight; equal distances keep the
// smaller one.
int32_t nearestStandardLineWeight(uint16_t weight);

} // namespace DWGDirectToolkit
