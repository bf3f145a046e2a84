#pragma once
// Whether a room belongs to the foundation.
class room;

// True when a wall along the room is a foundation wall.
bool roomHasFoundationWall(const room& r);
