// Views limited to chosen walls and rooms.
#include <algorithm>

#include "view3d/viewScene.h"

void viewScene::setLimitedTo(std::vector<int32_t> walls, std::vector<int32_t> rooms)
{
    mLimited = true;
    mShownWalls = std::move(walls);
    mShownRooms = std::move(rooms);
}

void viewScene::clearLimits()
{
    mLimited = false;
    mShownWalls.clear();
    mShownRooms.clear();
}

bool viewScene::showsWall(int32_t number) const
{
    return !mLimited || std::find(mShownWalls.begin(), mShownWalls.end(), number) != mShownWalls.end();
}

bool viewScene::showsRoom(int32_t number) const
{
    return !mLimited || std::find(mShownRooms.begin(), mShownRooms.end(), number) != mShownRooms.end();
}
