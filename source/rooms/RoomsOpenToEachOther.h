#pragma once
// Rooms that open into each other (no wall between them but invisible room
// dividers), and the cabinets standing in a room, as the 3D views of a
// camera's surroundings ask for them.
#include <functional>
#include <vector>

class Location2;
class Wall;
class cabinet;
class plan;
class room;

// Fills the list with the room at the point and every room reached from it
// across invisible walls; empty when no room is there.
void openRoomsAt(plan& floorPlan, const Location2& point, std::vector<room*>& rooms);
// The same across the walls that opens accepts.
using WallOpensRooms = std::function<bool(const Wall&)>;
void openRoomsAt(plan& floorPlan, const Location2& point, std::vector<room*>& rooms, const WallOpensRooms& opens);
// Fills the list with the cabinets standing in the room.
void collectRoomCabinets(room& around, std::vector<cabinet*>& cabinets);
