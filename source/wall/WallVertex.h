#pragma once
// The point shared by walls that meet: every wall that starts, ends or has a
// junction there lists it among its vertices, and the vertex lists those
// walls. Walls hold their vertices by shared pointers; a vertex lives while
// a wall holds it.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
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
    // Appends the wall; with notify every wall at the vertex is updated, and
    // when the vertex bounded rooms already and the new wall bounds rooms too,
    // the rooms of every wall here are found again.
    void addWall(Wall* wall, bool notify);
    // Removes the wall's entry (nothing when absent); the walls left are
    // updated, and the removed wall's rooms are found again when one of them
    // starts or ends here.
    void removeWall(Wall* wall);
    // Whether some wall at the vertex bounds rooms.
    bool boundsRooms() const;

    // --- Joining vertices ------------------------------------------------------
    // Moves every wall of the other vertex, front first, to the end of this
    // vertex's list and updates every wall here; when both vertices bounded
    // rooms, the rooms of every wall here are found again. The moved walls
    // still name the other vertex: replacing it is the caller's work.
    void takeWallsFrom(WallVertex& other);
    // The rooms of every wall at the vertex are found again.
    void invalidateRooms();
    // The rooms of the wall are found again when one of its room links, on
    // either side, starts or ends at this vertex.
    void invalidateRoomsOf(Wall& wall);

    // --- Queries ---------------------------------------------------------------
    // Whether a wall here other than the given one has the point within 1.1
    // times its thickness of its reference line.
    bool isNearWall(const Location2& point, const Wall* except) const;
    // The walls here by the distance of the point's projection from each
    // wall's nearer end, nearest first; equal distances keep the list order.
    void sortWallsByEndDistance(const Location2& point, std::vector<Wall*>& sorted) const;
    // From that order: the first wall, and the first later wall that is not
    // parallel to it (0.0001 on the cross product); either may be null.
    void findTwoDirections(const Location2& point, std::pair<Wall*, Wall*>& found) const;

    // --- Junction record of the neighbour walk (not stored) ---------------------
    // The filter mark: -1 undecided, -2 decided; other values ask the walk to
    // pass over walls that outrank the asking wall.
    int32_t getFilterMark() const { return mFilterMark; }
    void setFilterMark(int32_t mark) { mFilterMark = mark; }
    // The two neighbour slots (0 or 1) and their end flags (1: the
    // neighbour's end lies here rather than its start).
    Wall* getNeighbour(int slot) const { return slot == 0 || slot == 1 ? mNeighbours[size_t(slot)] : nullptr; }
    int16_t getNeighbourEnd(int slot) const { return slot == 0 || slot == 1 ? mNeighbourEnds[size_t(slot)] : 0; }
    void setNeighbour(int slot, Wall* wall, int16_t endFlag)
    {
        if (slot == 0 || slot == 1) {
            mNeighbours[size_t(slot)] = wall;
            mNeighbourEnds[size_t(slot)] = endFlag;
        }
    }
    // The end code a wall that passes through the vertex uses for it.
    int16_t getEndCode() const { return mEndCode; }
    void setEndCode(int16_t code) { mEndCode = code; }

    // The point (two doubles) and the table index (2 bytes before version
    // 900).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    // A shared handle of this vertex from a wall that holds it (empty when
    // none does), kept while the walls here update.
    std::shared_ptr<WallVertex> heldHandle() const;
    // Updates every wall listed here that is still listed, as itself, when
    // its turn comes.
    void updateListedWalls();

    Location2 mLocation;
    int32_t mTableIndex = -1;
    std::vector<Wall*> mWalls;
    int32_t mFilterMark = -1;
    std::array<Wall*, 2> mNeighbours{};
    std::array<int16_t, 2> mNeighbourEnds{};
    int16_t mEndCode = 0;
};

using WallVertexPtr = std::shared_ptr<WallVertex>;
