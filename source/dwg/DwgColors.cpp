#include "dwg/DwgColors.h"

#include <cstdlib>

namespace DWGDirectToolkit {

host::drawdb::Color toolkitColor(const rgbColor& colour, bool useColorIndex)
{
    host::drawdb::Color result;
    if (useColorIndex) {
        const bool black = colour.red == 0 && colour.green == 0 && colour.blue == 0;
        result.setColorIndex(black ? int16_t(7) : host::drawdb::lookUpACI(colour.red, colour.green, colour.blue));
    } else {
        result.setRGB(colour.red, colour.green, colour.blue);
    }
    return result;
}

namespace {

const std::map<int32_t, int16_t>& lineWeightTable()
{
    static const std::map<int32_t, int16_t> table = [] {
        std::map<int32_t, int16_t> weights;
        for (const int16_t w : {-3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100,
                                106, 120, 140, 158, 200, 211}) {
            weights.emplace(w, w);
        }
        return weights;
    }();
    return table;
}

} // namespace

const std::map<int32_t, int16_t>& StandardLineWeights = lineWeightTable();

int32_t nearestStandardLineWeight(uint16_t weight)
{
    int32_t best = -3;
    int bestDistance = 100000;
    for (const auto& [key, value] : lineWeightTable()) {
        // The distance in 16-bit arithmetic, as the weights are stored.
        const int distance = std::abs(static_cast<int16_t>(static_cast<int16_t>(weight) - value));
        if (distance < bestDistance) {
            best = key;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace DWGDirectToolkit
