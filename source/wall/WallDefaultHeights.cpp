// The heights a wall is given when it is drawn: from the floor it stands on
// up to the floor's default ceiling.
#include "document/plan.h"
#include "error/VixException.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

void Wall::setDefaultHeights()
{
    const plan* floor = getFloor();
    if (floor == nullptr) {
        return;
    }
    double bottom = 0.0;
    double top = 0.0;
    try {
        bottom = floor->getFloorElevation();
        top = floor->getCeilingElevation();
    } catch (const VixException&) {
        // A floor without room defaults has no heights to give.
        return;
    }
    const double length = getLength();
    WallHeightSegment topSegment(WallHeightSegment::kTop, top, top);
    topSegment.setPosition(0, 0.0);
    topSegment.setPosition(1, length);
    WallHeightSegment bottomSegment(WallHeightSegment::kBase, bottom, bottom);
    bottomSegment.setPosition(0, 0.0);
    bottomSegment.setPosition(1, length);
    mHeightSegments = {topSegment, bottomSegment};
}
