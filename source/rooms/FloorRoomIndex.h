#pragma once
// Which rooms of a floor a hit test at a point can find, without asking every
// room: a grid of the rooms' hit boxes (the box of a room's wall-side points
// and the thickest wall round it, which room::findHit measures first and
// answers no hit outside of). A floor's index is kept while its room list
// holds the same rooms and no room dropped its kept outlines (a rebuild of
// the rooms, a change of what a room is made of); then it is made again at
// the next query.
#include <vector>

#include "foundation/Location2.h"

class plan;
class room;

namespace FloorRoomIndex {

// The rooms of the floor, in slot order, that room::findHit at the point with
// the tolerance does not refuse by its box: every room it could find there.
void roomsNear(plan& floor, const Location2& point, double tolerance, std::vector<room*>& out);
// Every kept index goes stale: a room's kept box was dropped.
void noteHitBoxDropped();
// The floor goes away, and its kept index with it.
void forgetFloor(const plan* floor);

} // namespace FloorRoomIndex
