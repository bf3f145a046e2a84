#pragma once
// Four walls joined at their corners round a rectangle, as tests of plans and
// of the real program build a house's outline.
#include <cstdint>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace testing_support {

// Four walls of the thickness round a rectangle of centre lines (240 by 160
// unless told) on a floor of the document (the first unless told), joined
// at the corners: the front wall from (0, 0) first, then counter-clockwise.
// The walls, in that order.
inline std::vector<Wall*> addFourJoinedWalls(Document& document, double thickness, int32_t floorNumber = 1,
                                             double width = 240.0, double depth = 160.0)
{
    plan* floor = document.getFloorPlan(floorNumber);
    const Location2 corners[] = {Location2(0, 0), Location2(width, 0), Location2(width, depth), Location2(0, depth)};
    std::vector<Wall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* wall = new Wall();
        WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
        wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, thickness, floor, 8);
        wall->setDocument(document);
        walls.push_back(wall);
    }
    for (Wall* wall : walls) {
        wall->update(Wall::kUpdateInPlan);
    }
    return walls;
}

} // namespace testing_support
