// A block of cells drawn wall by wall the way the wall tool commits each
// wall (its ends shared with the walls they meet, the overlap pass joining
// it, then its update): after every wall the floor's rooms must be the rooms
// a full rebuild of the same walls finds, and the finished block a room of
// four sides in every cell.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rooms/RoomTrace.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

constexpr double kBlockCell = 120.0;

// One wall put into the floor as the wall tool's release puts it; with
// rebuild false the floor's room rebuilds are held back.
Wall* commitBlockWall(plan& floor, const pvector& line, bool rebuild = true)
{
    const int16_t before = gRebuildingRooms;
    if (!rebuild) {
        gRebuildingRooms = 1;
    }
    auto* wall = new Wall();
    wall->createEndVertices(false);
    wall->setReferenceLine(line);
    wall->rebuildOwnVertices();
    wall->attachToPlan(&floor);
    wall->setWallTypeIndex(0);
    wall->setThickness(6.0);
    wall->setDefaultHeights();
    wall->initForPlan(&floor, &floor);
    wall->shareEndVerticesOnFloor();
    wall->resolveOverlaps();
    wall->update();
    gRebuildingRooms = before;
    return wall;
}

// What a room is, apart from its slot and where its walk starts.
using BlockRoom = std::tuple<int, long long, size_t>;

std::vector<BlockRoom> blockRooms(const WallPlan& drawn)
{
    std::vector<BlockRoom> found;
    for (room* r : drawn.rooms()) {
        found.emplace_back(r->getRoomType(), std::llround(r->getSignedArea() * 1000.0), r->getWallSides().size());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::pair<int, long long>> typesAndAreas(const std::vector<BlockRoom>& rooms)
{
    std::vector<std::pair<int, long long>> found;
    for (const auto& [type, area, sides] : rooms) {
        found.emplace_back(type, area);
    }
    return found;
}

std::string describeBlockRooms(const std::vector<BlockRoom>& rooms)
{
    std::string text;
    for (const auto& [type, area, sides] : rooms) {
        text += "[type " + std::to_string(type) + " area " + std::to_string(double(area) / 1000.0) + " sides " +
                std::to_string(sides) + "] ";
    }
    return text;
}

// The walls of a block of columns x rows cells, in one of the orders a
// person might draw them.
enum class BlockOrder { RowsThenColumns, ColumnsThenRows, CellByCell };

std::vector<pvector> blockWallLines(int columns, int rows, BlockOrder order)
{
    auto across = [](int i, int j) {
        return pvector(Location2(i * kBlockCell, j * kBlockCell), Location2((i + 1) * kBlockCell, j * kBlockCell));
    };
    auto up = [](int i, int j) {
        return pvector(Location2(i * kBlockCell, j * kBlockCell), Location2(i * kBlockCell, (j + 1) * kBlockCell));
    };
    std::vector<pvector> lines;
    if (order == BlockOrder::CellByCell) {
        // Each cell's missing walls: bottom, right, top, left.
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                if (j == 0) {
                    lines.push_back(across(i, 0));
                }
                lines.push_back(up(i + 1, j));
                lines.push_back(across(i, j + 1));
                if (i == 0) {
                    lines.push_back(up(0, j));
                }
            }
        }
        return lines;
    }
    std::vector<pvector> rowLines;
    std::vector<pvector> columnLines;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            rowLines.push_back(across(i, j));
        }
    }
    for (int i = 0; i <= columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            columnLines.push_back(up(i, j));
        }
    }
    const bool rowsFirst = order == BlockOrder::RowsThenColumns;
    lines = rowsFirst ? rowLines : columnLines;
    const std::vector<pvector>& second = rowsFirst ? columnLines : rowLines;
    lines.insert(lines.end(), second.begin(), second.end());
    return lines;
}

void expectRoomInEveryCell(const WallPlan& drawn, int columns, int rows, const std::string& how)
{
    ASSERT_EQ(drawn.roomsOfType(255).size(), size_t(columns * rows)) << how;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            room* r = drawn.floor->findRoomAt({(i + 0.5) * kBlockCell, (j + 0.5) * kBlockCell}, -1, nullptr);
            ASSERT_NE(r, nullptr) << how << ": cell " << i << ", " << j;
            EXPECT_EQ(r->getRoomType(), 255) << how << ": cell " << i << ", " << j;
            EXPECT_EQ(r->getWallSides().size(), 4u) << how << ": cell " << i << ", " << j;
        }
    }
}

TEST(RoomBlockDrawn, EveryWallOfABlockDrawnWithTheWallToolLeavesTheRoomsAFullRebuildFinds)
{
    const int columns = 4;
    const int rows = 3;
    for (const auto [order, name] : {std::pair{BlockOrder::RowsThenColumns, "rows, then columns"},
                                     std::pair{BlockOrder::ColumnsThenRows, "columns, then rows"},
                                     std::pair{BlockOrder::CellByCell, "cell by cell"}}) {
        const std::vector<pvector> lines = blockWallLines(columns, rows, order);
        WallPlan drawn;
        // The same walls, each put in with its ends on the vertices there
        // and then updated (its join pass run once), as an edit of a wall
        // does.
        WallPlan updated;
        for (size_t k = 0; k < lines.size(); ++k) {
            commitBlockWall(*drawn.floor, lines[k]);
            updated.wall(lines[k].getStart(), lines[k].getEndPoint(ENDV));
            // The same walls so far, their rooms found by one full rebuild.
            WallPlan reference;
            for (size_t m = 0; m <= k; ++m) {
                commitBlockWall(*reference.floor, lines[m], false);
            }
            reference.floor->rebuildRooms(1, WallPlan::kVersionNewestForTests);
            const std::vector<BlockRoom> kept = blockRooms(drawn);
            const std::vector<BlockRoom> rebuilt = blockRooms(reference);
            ASSERT_EQ(kept, rebuilt) << name << ", wall " << k << ": kept " << describeBlockRooms(kept)
                                     << "\nrebuilt " << describeBlockRooms(rebuilt);
            // Walls merged along the way may differ in number between the
            // two ways of drawing, so these rooms are compared by type and
            // area.
            ASSERT_EQ(typesAndAreas(blockRooms(updated)), typesAndAreas(rebuilt))
                << name << ", wall " << k << " updated: " << describeBlockRooms(blockRooms(updated))
                << "\nrebuilt " << describeBlockRooms(rebuilt);
        }
        expectRoomInEveryCell(drawn, columns, rows, name);
        expectRoomInEveryCell(updated, columns, rows, std::string(name) + ", updated");
    }
}

// Walls that continue each other through a point where a third wall ends
// become one wall running through it: the third wall keeps its junction.
TEST(RoomBlockDrawn, WallsMergedThroughAJunctionKeepTheWallEndingThere)
{
    // The block's walls put in without updates, the last wall (the top of
    // the right edge, continuing the wall below it where the row ends) then
    // updated: its join merges the edge walls.
    WallPlan lastUpdated;
    const std::vector<pvector> lines = blockWallLines(4, 3, BlockOrder::RowsThenColumns);
    for (size_t k = 0; k < lines.size(); ++k) {
        lastUpdated.wall(lines[k].getStart(), lines[k].getEndPoint(ENDV), k + 1 == lines.size());
    }
    const WallVertexPtr junction = lastUpdated.wallVertexAt({480.0, 240.0});
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(junction->getWalls().size(), 2u) << "the row's last wall and the merged edge wall meet there";
    expectRoomInEveryCell(lastUpdated, 4, 3, "the last wall updated");
    lastUpdated.floor->rebuildRooms(1, WallPlan::kVersionNewestForTests);
    expectRoomInEveryCell(lastUpdated, 4, 3, "the last wall updated, then a full rebuild");
}

} // namespace
