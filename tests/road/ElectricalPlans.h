#pragma once
// Electrical items that road tests write into their plans with the
// program's own classes: the symbol an outlet or a light of the library
// carries, reduced to its name, placement flags and box.
#include <cstdint>
#include <string>

#include "symbols/baseSymbol.h"

namespace road {

// Placement flags of the symbols: on a wall, an outlet, a light fixture,
// on the ceiling.
constexpr uint32_t kWallItemFlag = 0x10;
constexpr uint32_t kOutletItemFlag = 0x40;
constexpr uint32_t kLightItemFlag = 0x80;
constexpr uint32_t kCeilingItemFlag = 0x8;

// A symbol of the name and flags, as wide and deep as given and 4 high.
inline baseSymbol electricalSymbol(const std::string& name, uint32_t flags, double width)
{
    baseSymbol symbol(nullptr);
    symbol.setSymbolName(name);
    symbol.setSymbolFlags(flags);
    symbol.setDimension(0, width);
    symbol.setDimension(1, width);
    symbol.setDimension(2, 4.0);
    return symbol;
}

} // namespace road
