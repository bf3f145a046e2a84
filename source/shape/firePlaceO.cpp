#include "shape/firePlaceO.h"

#include <algorithm>

#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

// The narrowest fireplace a wall takes.
constexpr double kNarrowestInWall = 24.0;
// The tallest opening a new fireplace makes, in plan length units.
constexpr int32_t kTallestNewOpening = 48;

} // namespace

void firePlaceO::placeInWall(Wall* wall, double position, double requestedWidth, int16_t side)
{
    placeAlongWall(wall, position, requestedWidth, side, requestedWidth);
    mFirePlace.mSide = side;
    double width = requestedWidth;
    if (requestedWidth >= mFirePlace.mWidth) {
        width = mFirePlace.mWidth;
    } else if (requestedWidth < kNarrowestInWall) {
        setWidth(0.0);
        mFirePlace.mWidth = 0;
        return;
    }
    setWidth(width);
    syncFromOpening();
    setTopHeight(std::min<int32_t>(gLengthSubdivisions * mFirePlace.mWidth, gLengthSubdivisions * kTallestNewOpening));
}

void firePlaceO::syncFromOpening()
{
    double width = getWidth();
    mFirePlace.setWidth(width);
    setWidth(width);
    setProjection(getDepth());
}

void firePlaceO::setProjection(double projection)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getOpeningWall() != NULL")) {
            ::host::breakIntoDebugger();
        }
        return;
    }
    double beyond = double(mFirePlace.getTotalDepth()) - wall->getThickness();
    if (wall->isRetainingWall()) {
        beyond += 4.0;
    }
    setDepth(std::min(beyond, std::max(projection, 0.0)));
}

void firePlaceO::syncOpening()
{
    setWidth(mFirePlace.mWidth);
    // A fireplace raised off the floor keeps its height: the opening's top
    // rises with its bottom.
    setTopHeight(getBottomHeight() + gLengthSubdivisions * mFirePlace.mHeight);
}
