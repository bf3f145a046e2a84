/*
 * Rebuilds the planes' wall lists from the source plane that each wall height segment names, so
 * the segments decide and the lists follow.
 */
#include "roof/RoofWalls.h"

#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

bool Roof::addWall(Wall* wall)
{
    if (wall == nullptr) {
        return false;
    }
    // A wall with several segments from one plane arrives here once for each, so the search keeps
    // it listed once.
    for (const SmartIDPtr<Wall>& held : mWalls) {
        if (held.getCachedObject() == wall) {
            return false;
        }
    }
    mWalls.emplace_back(wall);
    return true;
}

bool Roof::setsHeightOf(const Wall& wall) const
{
    for (const WallHeightSegment& segment : wall.getHeightSegments()) {
        // Top segments do not count here, though relinkRoofWalls links by them too, so a listed
        // wall can still answer false.
        if (segment.getKind() != WallHeightSegment::kTop && segment.getSourceRoof() == this) {
            return true;
        }
    }
    return false;
}

void relinkRoofWalls(Document& document)
{
    RoofPlaneIterator planes(document, -1);
    // All lists are emptied before the first wall is added, since one plane can gain walls from
    // several floors.
    while (Roof* plane = planes.next()) {
        plane->clearWalls();
    }
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floor = document.getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            Wall* wall = walls.getAt(i);
            if (wall == nullptr) {
                continue;
            }
            for (const WallHeightSegment& segment : wall->getHeightSegments()) {
                if (Roof* plane = segment.getSourceRoof()) {
                    plane->addWall(wall);
                }
            }
        }
    }
}
