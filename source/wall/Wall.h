#pragma once
// Walls, railings and fences, and the curved wall of old files.
#include "model/PendingObject.h"

// A wall, railing or fence.
class Wall : public PendingObject<Wall, "Wall", 6> {
};

// The curved wall of old files: a Wall that reads the old curved-wall layout
// and is written back as a Wall.
class cirWall_v11 : public PendingObject<cirWall_v11, "cirWall_v11", 6, 6, Wall> {
};
