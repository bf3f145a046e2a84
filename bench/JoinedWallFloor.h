#pragma once
// A floor given the walls of a grid of lines (WallGrid.h), joined where they
// meet, for the room benchmarks.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "document/plan.h"
#include "foundation/pvector.h"
#include "rooms/RoomTrace.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace bench_walls {

// The grid points, shared by the walls that meet there.
using GridPoints = std::map<std::pair<double, double>, WallVertexPtr>;

// Walls 1 thick along the lines, sharing their end points; no rooms are
// found while they are added.
inline void addJoinedWalls(plan& floor, const std::vector<pvector>& lines, GridPoints& points)
{
    auto pointAt = [&points](const Location2& p) {
        WallVertexPtr& shared = points[{p.x, p.y}];
        if (shared == nullptr) {
            shared = std::make_shared<WallVertex>(p);
        }
        return shared;
    };
    const int16_t before = gRebuildingRooms;
    gRebuildingRooms = 1;
    for (const pvector& line : lines) {
        auto* wall = new Wall;
        wall->setReferenceLine(line);
        wall->setThickness(1.0);
        wall->getVertices() = {pointAt(line.getStart()), pointAt(line.getEndPoint(ENDV))};
        for (const WallVertexPtr& vertex : wall->getVertices()) {
            vertex->addWall(wall, false);
        }
        wall->moveToPlan(&floor, nullptr);
    }
    gRebuildingRooms = before;
}

} // namespace bench_walls
