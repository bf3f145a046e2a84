#pragma once
// What the walking step of a camera finds in a floor.
class Location2;
class Wall;
class lobject;

// The door of the wall whose width covers the crossing's distance along it,
// with the point on the wall line at its centre; null when none.
const lobject* findDoorInWall(Location2& doorPoint, const Wall* wall, const Location2& crossing);
// Forgets that a stair slope tilted the walker.
void resetStairTilt();
