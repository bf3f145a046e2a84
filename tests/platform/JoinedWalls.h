#pragma once
// Walls drawn as the wall tool leaves them: walls that meet share their
// vertex, looked up by its point in the caller's table.
#include <memory>
#include <utility>
#include <vector>

#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using JoinedVertices = std::vector<std::pair<Location2, WallVertexPtr>>;

// A wall 6 in thick from a to b on the floor; with update it updates, which
// finds the rooms of a closed loop.
inline Wall* drawJoinedWall(plan& on, JoinedVertices& vertices, Location2 a, Location2 b, bool update)
{
    auto vertexAt = [&vertices](Location2 p) {
        for (auto& [where, vertex] : vertices) {
            if (where == p) {
                return vertex;
            }
        }
        vertices.emplace_back(p, std::make_shared<WallVertex>(p));
        return vertices.back().second;
    };
    auto* made = new Wall;
    made->setReferenceLine(pvector(a, b));
    made->setThickness(6.0);
    made->getVertices() = {vertexAt(a), vertexAt(b)};
    for (const WallVertexPtr& vertex : made->getVertices()) {
        vertex->addWall(made, false);
    }
    made->moveToPlan(&on, nullptr);
    if (update) {
        made->update();
    }
    return made;
}
