#pragma once
// Asking the user for the value a dimension is to show: the in-place edit
// box that opens on the clicked number. The windows install the box at
// start-up; without one the value shown stays (nothing changes).
#include <cstdint>
#include <functional>

#include "foundation/Location2.h"

class TovelView;
class dimenLine;

// Bits of the box's mode.
constexpr int32_t kValueEntryWholeObject = 0x1; // the whole object moves, not one edge
constexpr int32_t kValueEntryChoiceFixed = 0x2; // no buttons to choose
constexpr int32_t kValueEntryStairWording = 0x4; // the buttons speak of subsections and staircases

// (screen point of the number, view, dimension, value shown, mode) -> the
// value typed; the mode's whole-object bit may change.
using DimensionValueEntry =
    std::function<double(const Location2& screenPoint, TovelView& view, dimenLine& dimension, double current,
                         int32_t& mode)>;

// Installs the box and returns the one installed before.
DimensionValueEntry setDimensionValueEntry(DimensionValueEntry entry);
// The value the user gives; the current value without a box.
double askDimensionValue(const Location2& screenPoint, TovelView& view, dimenLine& dimension, double current,
                         int32_t& mode);
