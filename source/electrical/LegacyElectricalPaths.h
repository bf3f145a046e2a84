#pragma once
// The library paths that the numeric type codes of old electrical items
// stand for.
#include <cstdint>
#include <string>

// The path of an old type code; empty for a code the table does not hold,
// negative ones included.
std::string legacyElectricalPath(int32_t index);
