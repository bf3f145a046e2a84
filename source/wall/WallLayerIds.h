#pragma once
// The built-in plan layers walls go on by their kind.
#include "model/LayerID.h"

namespace wall_layers {

constexpr LayerID kInvisible = -11;  // "Walls,  Invisible"
constexpr LayerID kAttic = -18;      // "Walls,  Attic"
constexpr LayerID kNormal = -23;     // "Walls,  Normal"
constexpr LayerID kRailings = -24;   // "Walls,  Railings"
constexpr LayerID kFoundation = -28; // "Walls,  Foundation"
constexpr LayerID kFootings = -33;   // "Footings"
constexpr LayerID kNoLocate = -38;   // "Walls,  No Locate"
constexpr LayerID kFences = -65;     // "Fences"

} // namespace wall_layers
