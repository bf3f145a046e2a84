#pragma once
// Walls, railings and fences, and the curved wall of old files.
#include <vector>

#include "model/PendingObject.h"

// A wall, railing or fence.
class Wall : public PendingObject<Wall, "Wall", 6> {
public:
    Wall() = default;
    Wall(const Wall&) = delete;
    Wall& operator=(const Wall&) = delete;
    // Deletes the objects placed on it.
    ~Wall() override;

    // The objects attached to the wall (its openings among them); not owned.
    std::vector<lobject*>& getOpeningList() { return mOpenings; }
    const std::vector<lobject*>& getOpeningList() const { return mOpenings; }
    // The objects placed on the wall; the wall owns them.
    std::vector<lobject*>& getMountedObjects() { return mMounted; }
    const std::vector<lobject*>& getMountedObjects() const { return mMounted; }

private:
    std::vector<lobject*> mOpenings;
    std::vector<lobject*> mMounted;
};

// The curved wall of old files: a Wall that reads the old curved-wall layout
// and is written back as a Wall.
class cirWall_v11 : public PendingObject<cirWall_v11, "cirWall_v11", 6, 6, Wall> {
};
