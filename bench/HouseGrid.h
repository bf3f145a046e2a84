#pragma once
// A plan of many small houses for the benchmarks of a large plan: a square
// grid of houses, each a closed rectangle of four walls drawn end to end and
// a fifth wall from the middle of one long wall to the middle of the other,
// five walls and two rooms a house. The walls go into the floor the way the
// wall tool commits one (its first free slot, its end vertices shared with
// the walls they meet, the junctions in the middle of the long walls made by
// the overlap pass), and the plan is saved through the program's own writer.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/WindUtilState.h"
#include "foundation/pvector.h"
#include "rooms/RoomTrace.h"
#include "rooms/room.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"

namespace bench_houses {

// A house of 16 by 12 feet (plan units are inches), the houses 8 feet apart.
constexpr double kHouseWidth = 192.0;
constexpr double kHouseDepth = 144.0;
constexpr double kHouseGap = 96.0;
constexpr int kWallsPerHouse = 5;
constexpr int kRoomsPerHouse = 2;

// The lower left corner of house i of a grid side houses wide.
inline Location2 houseCorner(int i, int side)
{
    return Location2(double(i % side) * (kHouseWidth + kHouseGap), double(i / side) * (kHouseDepth + kHouseGap));
}

// The reference lines of one house's walls in the order a person draws
// them: bottom, right, top, left, then the dividing wall from bottom to top.
inline std::vector<pvector> houseWallLines(const Location2& corner)
{
    const double x0 = corner.x;
    const double y0 = corner.y;
    const double x1 = x0 + kHouseWidth;
    const double y1 = y0 + kHouseDepth;
    const double middle = x0 + kHouseWidth / 2.0;
    return {pvector(Location2(x0, y0), Location2(x1, y0)), pvector(Location2(x1, y0), Location2(x1, y1)),
            pvector(Location2(x1, y1), Location2(x0, y1)), pvector(Location2(x0, y1), Location2(x0, y0)),
            pvector(Location2(middle, y0), Location2(middle, y1))};
}

// One wall put into the floor as the wall tool's release puts it, its room
// rebuild left to the caller.
inline Wall* commitWall(plan& floor, const pvector& line)
{
    auto* wall = new Wall();
    wall->createEndVertices(false);
    wall->setReferenceLine(line);
    wall->rebuildOwnVertices();
    wall->attachToPlan(&floor);
    wall->setWallTypeIndex(0);
    wall->setThickness(WindUtilState::getDefaultWallThickness());
    wall->setDefaultHeights();
    wall->initForPlan(&floor, &floor);
    wall->shareEndVerticesOnFloor();
    wall->resolveOverlaps();
    wall->update();
    return wall;
}

// The rooms of the floor that lie inside walls (the exterior left out).
inline int32_t countInteriorRooms(plan& floor)
{
    int32_t count = 0;
    for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
        const room* each = floor.getRooms().getAt(i);
        count += each != nullptr && each->isValid() && each->getRoomType() != int16_t(RoomType::kExterior) ? 1 : 0;
    }
    return count;
}

// A document whose first floor holds the houses, its rooms found once all
// walls stand (each wall's own rebuild would trace the growing floor anew).
inline std::unique_ptr<Document> makeHouseGrid(int houses)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(0, std::make_unique<plan>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    plan& floor = *document->getFloorPlan(1);
    floor.createRoomParams();
    const int side = static_cast<int>(std::ceil(std::sqrt(double(houses))));
    // The floor's wall index laid out over the whole grid ahead: each wall
    // committed is placed into it, rather than the index being made anew
    // for the overlap pass of every wall.
    const Location2 far = houseCorner(houses - 1, side);
    FloorWallIndex::prepare(floor, Location2(0.0, 0.0),
                            Location2(double(side) * (kHouseWidth + kHouseGap), far.y + kHouseDepth),
                            size_t(houses) * kWallsPerHouse);
    const int16_t before = gRebuildingRooms;
    gRebuildingRooms = 1;
    for (int i = 0; i < houses; ++i) {
        for (const pvector& line : houseWallLines(houseCorner(i, side))) {
            commitWall(floor, line);
        }
    }
    gRebuildingRooms = before;
    floor.rebuildRooms(1, kVersionNewest);
    return document;
}

// The dividing wall of house i: the fifth wall the house drew, found by
// its line (the overlap pass may have given the walls other slots).
inline Wall* dividingWall(plan& floor, int i, int houses)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(double(houses))));
    const pvector line = houseWallLines(houseCorner(i, side)).back();
    const Location2 middle((line.getStart().x + line.getEndPoint(ENDV).x) / 2.0,
                           (line.getStart().y + line.getEndPoint(ENDV).y) / 2.0);
    for (int32_t k = 0; k < floor.getWalls().size(); ++k) {
        Wall* wall = floor.getWalls().getAt(k);
        if (wall == nullptr) {
            continue;
        }
        const pvector& own = wall->getReferenceLine();
        const Location2 a = own.getStart();
        const Location2 b = own.getEndPoint(ENDV);
        if (std::fabs(a.x - middle.x) < 1e-6 && std::fabs(b.x - middle.x) < 1e-6 &&
            std::fmin(a.y, b.y) < middle.y && std::fmax(a.y, b.y) > middle.y) {
            return wall;
        }
    }
    return nullptr;
}

// What a generated plan file holds, or why there is none.
struct HousePlanFile {
    std::filesystem::path path;
    int32_t walls = 0;
    int32_t rooms = 0;
    std::string failure;
};

// Writes a plan of the houses into the folder through the program's writer;
// the file holds houses * 5 walls and houses * 2 rooms, or failure says why
// not.
inline HousePlanFile writeHousePlan(const std::filesystem::path& folder, int houses)
{
    HousePlanFile file;
    file.path = folder / ("Houses" + std::to_string(houses) + ".plan");
    const std::unique_ptr<Document> document = makeHouseGrid(houses);
    plan& floor = *document->getFloorPlan(1);
    file.walls = floor.getWalls().countObjects();
    file.rooms = countInteriorRooms(floor);
    if (file.walls != houses * kWallsPerHouse || file.rooms != houses * kRoomsPerHouse) {
        file.failure = "the houses gave " + std::to_string(file.walls) + " walls and " + std::to_string(file.rooms) +
                       " rooms, not " + std::to_string(houses * kWallsPerHouse) + " and " +
                       std::to_string(houses * kRoomsPerHouse);
    } else if (document->saveToFile(file.path.string(), false) != 0) {
        file.failure = "the plan of houses could not be saved to " + file.path.string();
    }
    return file;
}

} // namespace bench_houses
