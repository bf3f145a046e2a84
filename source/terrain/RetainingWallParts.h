#pragma once
// The retaining-wall part of each wall, kept beside the walls: made on first
// use, found again while the wall lives, dropped when the wall goes.
class Wall;

namespace TerrainSpace {

class RetainingWall;

// The wall's part, made (and linked to the terrain of the wall's plan) the
// first time it is asked for.
RetainingWall& getRetainingWall(Wall& wall);
// The wall's part when one was made; null otherwise.
RetainingWall* findRetainingWall(const Wall& wall);
// The wall's part is deleted (the wall is going away).
void forgetRetainingWall(const Wall* wall);

} // namespace TerrainSpace
