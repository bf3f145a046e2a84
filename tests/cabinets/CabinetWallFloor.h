#pragma once
// A cabinet floor on which walls 6 thick are drawn the way the wall tool
// leaves them (walls that meet share their vertex), and cabinets are placed
// the way the cabinet tool places them.
#include <memory>
#include <utility>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

struct CabinetWallFloor : CabinetFloor {
    std::vector<std::pair<Location2, WallVertexPtr>> vertices;

    WallVertexPtr vertexAt(Location2 p)
    {
        for (auto& [where, vertex] : vertices) {
            if (where == p) {
                return vertex;
            }
        }
        vertices.emplace_back(p, std::make_shared<WallVertex>(p));
        return vertices.back().second;
    }
    // Without update, walls that cross stay as drawn.
    Wall* wall(Location2 a, Location2 b, bool update = true)
    {
        auto* made = new Wall;
        made->setReferenceLine(pvector(a, b));
        made->setThickness(6.0);
        made->getVertices() = {vertexAt(a), vertexAt(b)};
        for (const WallVertexPtr& vertex : made->getVertices()) {
            vertex->addWall(made, false);
        }
        made->moveToPlan(floor, nullptr);
        if (update) {
            made->update();
        }
        return made;
    }
    // The corner of a room: a wall whose surface runs along y = 0 and one
    // along x = -60 meeting it; answers the second.
    Wall* roomCorner()
    {
        wall(Location2(-63, -3), Location2(63, -3));
        return wall(Location2(-63, -3), Location2(-63, 80));
    }
    // A base cabinet of the width standing in the room's corner and a
    // 24-inch one placed round the corner against its front.
    std::pair<cabinet*, cabinet*> blindCorner(double firstWidth)
    {
        roomCorner();
        cabinet* first = place(cabinet::kBase, Location2(-60 + firstWidth / 2, 6), firstWidth);
        return {first, place(cabinet::kBase, Location2(-54, 36))};
    }
    // A cabinet of the kind placed by the tool at the point (inches), sizes
    // in inches; then updated as the edit that made it does.
    cabinet* place(uint8_t kind, Location2 at, double width = 24, double depth = 24, double top = 36,
                   double bottom = 0)
    {
        auto iu = [](double inches) { return static_cast<int32_t>(inches * 16); };
        cabinet* made =
            cabinet::createCabinetAt(nullptr, floor, at, kind, false, iu(width), iu(depth), iu(top), iu(bottom));
        if (made != nullptr) {
            made->update();
        }
        return made;
    }
};
