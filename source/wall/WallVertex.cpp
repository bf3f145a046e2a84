#include "wall/WallVertex.h"

#include <algorithm>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "wall/Wall.h"

baseIOStream& WallVertex::read(baseIOStream& stream)
{
    lobject::read(stream);
    const double x = stream.readDouble();
    const double y = stream.readDouble();
    mLocation = Location2(x, y);
    mTableIndex = stream.getVersion() >= kVersionWallVertexIndexWide ? stream.readInt32() : stream.readInt16();
    return stream;
}

baseIOStream& WallVertex::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(mLocation.x);
    stream.writeDouble(mLocation.y);
    stream.writeInt32(mTableIndex);
    return stream;
}

bool WallVertex::hasWall(const Wall* wall) const
{
    return std::find(mWalls.begin(), mWalls.end(), wall) != mWalls.end();
}

void WallVertex::addWall(Wall* wall, bool notify)
{
    if (wall == nullptr) {
        return;
    }
    mWalls.push_back(wall);
    if (notify) {
        const std::vector<Wall*> walls = mWalls;
        for (Wall* each : walls) {
            each->update();
        }
    }
}

void WallVertex::removeWall(Wall* wall)
{
    const auto found = std::find(mWalls.begin(), mWalls.end(), wall);
    if (found == mWalls.end()) {
        return;
    }
    mWalls.erase(found);
}

bool WallVertex::boundsRooms() const
{
    return std::any_of(mWalls.begin(), mWalls.end(), [](const Wall* wall) { return wall->takesRooms(); });
}
