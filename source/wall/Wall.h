#pragma once
// Walls, railings and fences, and the curved wall of old files.
#include "model/PendingObject.h"

// A wall, railing or fence.
class edit;

class Wall : public PendingObject<Wall, "Wall", 6> {
public:
    bool isSolid() const override { return true; }
    // A straight wall can become an arc.
    bool canChangeToArc() const override { return true; }
    // Whether the wall is joined to another wall at an end.
    virtual bool isJoined() const { return false; }
    virtual bool canAlignWithWallAbove(edit&) const { return false; }
    virtual bool canAlignWithWallBelow(edit&) const { return false; }
};

// The curved wall of old files: a Wall that reads the old curved-wall layout
// and is written back as a Wall.
class cirWall_v11 : public PendingObject<cirWall_v11, "cirWall_v11", 6, 6, Wall> {
};
