// The default thickness that new walls without a wall type take: an index
// into a small table of rounded-inch sizes, kept program-wide.
#include <array>

#include "foundation/Units.h"
#include "foundation/WindUtilState.h"

namespace {

constexpr std::array<int16_t, WindUtilState::kWallThicknessCount> kWallThicknessTable{2, 4, 6, 8, 10, 12};

bool isThicknessIndex(int32_t index)
{
    return index >= 0 && index < WindUtilState::kWallThicknessCount;
}

} // namespace

int32_t WindUtilState::getDefaultWallThicknessIndex()
{
    if (!isThicknessIndex(state().defaultWallThicknessIndex)) {
        state().defaultWallThicknessIndex = 1;
    }
    return state().defaultWallThicknessIndex;
}

int16_t WindUtilState::wallThicknessEntry(int index)
{
    return kWallThicknessTable[static_cast<size_t>(isThicknessIndex(index) ? index : 1)];
}

double WindUtilState::getDefaultWallThickness()
{
    return wallThicknessEntry(getDefaultWallThicknessIndex()) * gRoundUnitsPerInch;
}
