#pragma once
// What the walking step of a camera finds in a floor.
class Location2;
class Wall;
class camera;
class lobject;
class plan;
class stairSection;

// The door of the wall whose width covers the crossing's distance along it,
// with the point on the wall line at its centre; null when none.
const lobject* findDoorInWall(Location2& doorPoint, const Wall* wall, const Location2& crossing);
// Forgets that a stair slope tilted the walker.
void resetStairTilt();

// The landing or stair section of the floor under the point: null when none
// (status -1), else status 0 and the walking height there. With a camera,
// its eye goes onto the stair's walking line and looks along it, the way it
// was heading.
const lobject* findStairHeightAt(const plan* floor, const Location2& point, int& status, double& height,
                                 camera* line);
// The stair section whose entry (its top end when fromBelow) the camera's
// line crosses within 72 ahead, facing the walker; the last in list order
// wins. Null when none; distance gets how far ahead the entry is.
const stairSection* findStairBelow(const plan* floor, const camera& line, bool fromBelow, double& distance);
