#pragma once
// A floor on which the tests of rooms draw walls the way the wall tool
// leaves them.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace rooms_test {

// A floor on which walls 6 thick are drawn the way the wall tool leaves
// them: walls that meet share the vertex there, and every finished wall is
// updated.
struct WallPlan {
    WallPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }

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
    // The vertex of a floor wall at p: the joins of an update may have put
    // a vertex of their own in the place of the one a wall was drawn with.
    WallVertexPtr wallVertexAt(Location2 p)
    {
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            if (Wall* each = floor->getWalls().getAt(i)) {
                for (const WallVertexPtr& vertex : each->getVertices()) {
                    if (vertex->getLocation().distanceTo(p) < 1e-9) {
                        return vertex;
                    }
                }
            }
        }
        return nullptr;
    }
    // A wall from a to b, joined to walls already ending or starting there.
    Wall* wall(Location2 a, Location2 b, bool update = true) { return wallBetween(vertexAt(a), vertexAt(b), update); }
    // A wall between two vertices, joined to the walls already at them.
    Wall* wallBetween(const WallVertexPtr& a, const WallVertexPtr& b, bool update = true,
                      const Location2* arcCentre = nullptr, bool clockwise = false)
    {
        auto* made = new Wall;
        const pvector chord(a->getLocation(), b->getLocation());
        if (arcCentre != nullptr) {
            cirArc arc;
            arc.setFromChord(chord, *arcCentre, clockwise ? 0 : 1);
            made->setReferenceLine(arc);
        } else {
            made->setReferenceLine(chord);
        }
        made->setThickness(6.0);
        made->getVertices() = {a, b};
        for (const WallVertexPtr& vertex : made->getVertices()) {
            vertex->addWall(made, false);
        }
        made->moveToPlan(floor, nullptr);
        if (update) {
            made->update();
        }
        return made;
    }
    // A curved wall from a to b round the centre, counter-clockwise unless
    // clockwise, joined like wall().
    Wall* arcWall(Location2 a, Location2 b, Location2 centre, bool clockwise = false, bool update = true)
    {
        return wallBetween(vertexAt(a), vertexAt(b), update, &centre, clockwise);
    }
    // A wall from a point on another wall's middle (a T-junction) to b.
    Wall* branch(Wall* through, Location2 a, Location2 b, bool update = true)
    {
        WallVertexPtr junction = vertexAt(a);
        through->insertVertexOrdered(junction);
        return wall(a, b, update);
    }
    // The walls of a closed polygon, in order.
    std::vector<Wall*> loop(const std::vector<Location2>& corners, bool update = true)
    {
        std::vector<Wall*> made;
        for (size_t i = 0; i < corners.size(); ++i) {
            made.push_back(wall(corners[i], corners[(i + 1) % corners.size()], update && i + 1 == corners.size()));
        }
        return made;
    }
    // A trace from the start of the floor's first wall, on side 0.
    std::unique_ptr<room> traceFromFirstWall(RoomTraceRequest& request)
    {
        Wall* first = floor->getWalls().getAt(0);
        request.startWall = first;
        request.startPoint = first->getVertices().front().get();
        request.side = 0;
        return std::unique_ptr<room>(floor->traceRoom(request));
    }
    // A wall across a rectangle drawn by loop() from the bottom wall's point
    // (x, 0) to the top wall's (x, top), joined at both ends.
    Wall* splitAt(double x, double top)
    {
        Wall* bottom = vertexAt({0, 0})->getWalls().front();
        Wall* topWall = vertexAt({0, top})->getWalls().front();
        Wall* across = branch(bottom, {x, 0}, {x, top}, false);
        WallVertexPtr end = vertexAt({x, top});
        topWall->insertVertexOrdered(end);
        across->update();
        return across;
    }
    std::vector<room*> rooms() const
    {
        std::vector<room*> found;
        for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
            if (room* r = floor->getRooms().getAt(i)) {
                found.push_back(r);
            }
        }
        return found;
    }
    std::vector<room*> roomsOfType(int type) const
    {
        std::vector<room*> found;
        for (room* r : rooms()) {
            if (r->getRoomType() == type) {
                found.push_back(r);
            }
        }
        return found;
    }
    // Moves a vertex; the walls at it follow, then one of them is updated.
    void moveVertex(Location2 from, Location2 to)
    {
        WallVertexPtr vertex = wallVertexAt(from);
        ASSERT_TRUE(vertex != nullptr && !vertex->getWalls().empty()) << "no wall at " << from.x << ", " << from.y;
        vertex->setLocation(to);
        for (auto& entry : vertices) {
            if (entry.second == vertex) {
                entry.first = to;
            }
        }
        for (Wall* each : vertex->getWalls()) {
            const Location2 start = each->getVertices().front()->getLocation();
            const Location2 end = each->getVertices().back()->getLocation();
            each->setReferenceLine(pvector(start, end));
        }
        vertex->getWalls().front()->update();
    }
    // Takes a wall out of the floor the way deleting it does: its rooms go
    // stale, it leaves its vertices and its slot, and the rooms are rebuilt.
    void removeWall(Wall* gone)
    {
        gone->invalidateRooms();
        floor->getWalls().setAt(gone->getPlanIndex(), nullptr);
        gone->releaseVertices();
        delete gone;
        floor->rebuildRooms(0, kVersionNewestForTests);
    }

    static constexpr int32_t kVersionNewestForTests = 1537;
    Document document;
    plan* floor = nullptr;
    std::vector<std::pair<Location2, WallVertexPtr>> vertices;
};

// Floor 1 holds a room 120 x 96; floor 2 above it is added on demand.
struct TwoFloors : ::testing::Test, WallPlan {
    void SetUp() override
    {
        lowerWalls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        lower = floor->findRoomAt({60, 48}, -1, nullptr);
        ASSERT_NE(lower, nullptr);
        lowerPlan = floor;
    }
    // Walls of a loop on the floor above; the floor above is made first.
    void drawAbove(const std::vector<Location2>& corners, bool update = true)
    {
        if (upperPlan == nullptr) {
            document.setFloorPlan(2, std::make_unique<plan>(&document));
            upperPlan = document.getFloorPlan(2);
            const roomParam& below = *lowerPlan->getRoomParam();
            upperPlan->getRoomParam()->setFloorElevation(below.getFloorElevation() + below.getCeilingHeight());
        }
        std::swap(floor, upperPlan);
        std::swap(vertices, upperVertices);
        loop(corners, update);
        std::swap(floor, upperPlan);
        std::swap(vertices, upperVertices);
    }
    room* roomAbove(Location2 at) { return upperPlan->findRoomAt(at, -1, nullptr); }
    int32_t defaultCeiling() const { return lowerPlan->getRoomParam()->getCeilingHeight(); }
    int32_t upperBase() const { return upperPlan->getRoomParam()->getFloorElevation(); }
    int32_t lowerBase() const { return lowerPlan->getRoomParam()->getFloorElevation(); }

    std::vector<Wall*> lowerWalls;
    room* lower = nullptr;
    plan* lowerPlan = nullptr;
    plan* upperPlan = nullptr;
    std::vector<std::pair<Location2, WallVertexPtr>> upperVertices;
};

// The side of the wall the room lies on; -1 when the room has no link to it.
inline int16_t sideOfRoomOn(const room& r, const Wall* wall)
{
    for (const auto& each : r.getWallSides()) {
        if (each->wall == wall) {
            return each->side;
        }
    }
    return -1;
}

} // namespace rooms_test
