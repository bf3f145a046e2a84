#pragma once
// The roof build's check of the walls under the roofs: layered walls whose
// outer side faces no outside are reported, since the roof and the wall
// layers are laid out from the outside of the house.
#include <cstdint>
#include <vector>

class Wall;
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

// The outer-wall check's flags of a plan: the check is due; the user
// declined the flip.
constexpr int16_t kOuterWallCheckDue = 0x1;
constexpr int16_t kFlipDeclined = 0x2;
// The question whether to flip the highlighted walls.
constexpr int32_t kFlipWallsQuestion = 272003903;

// The layered walls of asymmetric type that the outside meets on their
// first side over more than half their length: their outer side faces
// into the building. None at all when such a wall has the outside on both
// sides (a wall standing free outside).
std::vector<Wall*> findWallsFacingInward(plan& floorPlan);
// The number of those walls. With ask and more than one of them the user
// is asked (272003903): OK flips them all and clears kOuterWallCheckDue in
// the flags; any other answer sets kFlipDeclined.
int32_t checkOuterWallSides(plan& floorPlan, bool ask, int16_t& checkFlags);
// With the check due and not declined: the check, asking; when it found
// walls the plan's rooms are traced again. Answers whether it asked.
bool checkWallOrientation(plan& floorPlan, int16_t& checkFlags);

} // namespace roof_checks
