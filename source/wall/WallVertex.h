#pragma once
// The point shared by walls that meet: every wall that starts, ends or has a
// junction there lists it among its vertices, and the vertex lists those
// walls. Walls hold their vertices by shared pointers; a vertex lives while
// a wall holds it.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "model/lobject.h"

class Wall;

class WallVertex : public lobject {
public:
    WallVertex() = default;
    explicit WallVertex(const Location2& location) : mLocation(location) {}

    VISITABLE_AS(WallVertex, lobject)

    int16_t which() const override { return 4; }
    int16_t getRecordType() const override { return 4; }

    // Where the point lies in the plan.
    const Location2& getLocation() const { return mLocation; }
    void setLocation(const Location2& location) { mLocation = location; }
    // The vertex's place in the floor's vertex table while the floor is read
    // or written (walls name their vertices by it); -1 for none.
    int32_t getTableIndex() const { return mTableIndex; }
    void setTableIndex(int32_t index) { mTableIndex = index; }

    // The walls at the vertex, each once, in the order they joined (not
    // owned).
    const std::vector<Wall*>& getWalls() const { return mWalls; }
    bool hasWall(const Wall* wall) const;
    // Shared by more than one wall.
    bool isShared() const { return mWalls.size() > 1; }
    // Appends the wall; with notify every wall at the vertex is updated.
    void addWall(Wall* wall, bool notify);
    // Removes the wall's entry (nothing when absent); the walls left are
    // updated.
    void removeWall(Wall* wall);
    // Whether some wall at the vertex bounds rooms.
    bool boundsRooms() const;

    // The point (two doubles) and the table index (2 bytes before version
    // 900).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    Location2 mLocation;
    int32_t mTableIndex = -1;
    std::vector<Wall*> mWalls;
};

using WallVertexPtr = std::shared_ptr<WallVertex>;
