#pragma once
// The roof build's check of the walls under the roofs: layered walls whose
// outer side faces no outside are reported, since the roof and the wall
// layers are laid out from the outside of the house.
#include <cstdint>

class plan;

namespace roof_checks {

// A layered wall side bordering less outside than this (model units, times
// the unit system's scale) faces no outside.
constexpr double kLeastExposure = 1.0;
// Rooms of a type group other than 0 are looked at only when their ceiling
// is at most this far (units) above their floor.
constexpr double kLowRoomHeight = 12.0;
// A layered wall that faces no outside: on the floor asked about, on another
// floor, and the same in a low room.
constexpr int32_t kUnexposedWall = 272003078;
constexpr int32_t kUnexposedWallOtherFloor = 272003079;
constexpr int32_t kUnexposedLowRoomWall = 272003080;
constexpr int32_t kUnexposedLowRoomWallOtherFloor = 272003081;
// The reports of one plan, at most.
constexpr int32_t kReportsPerPlan = 2;

// The problem walls of the plan of floor floorNumber, the first two of them
// reported with the wall highlighted; floorAsked is the current floor (-1:
// every floor counts as current).
int32_t countUnexposedLayeredWalls(plan& floorPlan, int32_t floorNumber, int32_t floorAsked);

} // namespace roof_checks
