#pragma once
// The electrical items of a floor that stand in a room.
#include <vector>

class lobject;
class plan;
class room;

// Appends the plan's electrical items whose place lies inside the room.
void addElectricalsInRoom(plan& floorPlan, const room& around, std::vector<lobject*>& items);
