// The floor's room search (plan::findInRooms), which asks only the rooms
// whose boxes reach the point: it must find what asking every room finds, in
// the same order, before and after the rooms are rebuilt or moved.
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/FindInfo.h"
#include "cad/polyLine.h"
#include "model/layerSet.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

struct FloorRoomSearch : ::testing::Test, WallPlan {
    // A block of cells of 120 walls that share their vertices, rooms found.
    void drawCells(int columns, int rows)
    {
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                wall({i * 120.0, j * 120.0}, {(i + 1) * 120.0, j * 120.0}, false);
            }
        }
        for (int i = 0; i <= columns; ++i) {
            for (int j = 0; j < rows; ++j) {
                wall({i * 120.0, j * 120.0}, {i * 120.0, (j + 1) * 120.0}, false);
            }
        }
        floor->rebuildRooms(1, kVersionNewestForTests);
    }

    FindInfo query(const Location2& p, double tolerance)
    {
        FindInfo info(tolerance);
        info.mPoint = p;
        info.mLayerSet = &layers;
        return info;
    }

    // The hits, nearest first, as "slot:distance" words.
    static std::string listed(const FindInfo& info)
    {
        std::ostringstream out;
        out.precision(17);
        for (const FindInfoResult& hit : info.getResults()) {
            out << static_cast<room*>(hit.mObject)->getSequence() << ":" << hit.mDistance << " ";
        }
        return out.str();
    }

    // Every point of a seeded spread (inside rooms, in walls, on their faces
    // and outside the block) with several tolerances: the floor's search
    // against every room asked in slot order.
    void expectSameAsAskingEveryRoom(double width, double height, const std::string& when)
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(-60.0, width + 60.0);
        std::uniform_real_distribution<double> y(-60.0, height + 60.0);
        std::vector<Location2> points = {{3.0, 60.0}, {117.0, 60.0}, {123.0, 60.0}, {120.0, 120.0}, {-3.0, -3.0}};
        for (int k = 0; k < 400; ++k) {
            points.emplace_back(x(random), y(random));
        }
        int found = 0;
        for (const double tolerance : {0.0, 1.0, 4.0, 40.0}) {
            for (const Location2& p : points) {
                FindInfo searched = query(p, tolerance);
                floor->findInRooms(searched);
                FindInfo everyRoom = query(p, tolerance);
                for (room* r : rooms()) {
                    everyRoom.consider(*r);
                }
                ASSERT_EQ(listed(searched), listed(everyRoom))
                    << when << ": at " << p.x << ", " << p.y << " tolerance " << tolerance;
                found += int(searched.getResults().size());
            }
        }
        // The spread finds rooms: the comparison is not between two empty lists.
        EXPECT_GT(found, 400) << when;
    }

    layerSet layers;
};

TEST_F(FloorRoomSearch, FindsWhatAskingEveryRoomFindsInTheSameOrderThroughEditsOfTheRooms)
{
    drawCells(4, 3);
    ASSERT_EQ(roomsOfType(255).size(), 12u);
    expectSameAsAskingEveryRoom(480.0, 360.0, "drawn");

    // A wall across a room: its rooms are traced again, two where one was.
    wall({300.0, 120.0}, {300.0, 240.0});
    ASSERT_EQ(roomsOfType(255).size(), 13u);
    expectSameAsAskingEveryRoom(480.0, 360.0, "split");

    // A corner moved out: the rooms round it change shape.
    moveVertex({480.0, 360.0}, {560.0, 420.0});
    expectSameAsAskingEveryRoom(560.0, 420.0, "moved");

    // A wall taken out: two rooms become one.
    Wall* middle = nullptr;
    for (Wall* each : vertexAt({120.0, 120.0})->getWalls()) {
        if (each->getEndPoint(0).x == 120.0 && each->getEndPoint(1).x == 240.0) {
            middle = each;
        }
    }
    ASSERT_NE(middle, nullptr);
    removeWall(middle);
    expectSameAsAskingEveryRoom(560.0, 420.0, "removed");
}

TEST_F(FloorRoomSearch, ARoomPutIntoTheFloorsListAfterASearchIsFoundByTheNext)
{
    drawCells(2, 1);
    const Location2 inside(60.0, 60.0);
    FindInfo before = query(inside, 1.0);
    floor->findInRooms(before);
    ASSERT_EQ(before.getResults().size(), 1u);
    room* first = static_cast<room*>(before.getResults().front().mObject);

    // The room is taken out of the list and another traced in its place:
    // the search must not answer from the rooms it met before.
    const int32_t slot = first->getSequence();
    floor->getRooms().setAt(slot, nullptr);
    std::unique_ptr<room> taken(first);
    taken->unlinkFromWalls();
    FindInfo gone = query(inside, 1.0);
    floor->findInRooms(gone);
    EXPECT_TRUE(gone.getResults().empty());

    floor->rebuildRooms(1, kVersionNewestForTests);
    FindInfo after = query(inside, 1.0);
    floor->findInRooms(after);
    ASSERT_EQ(after.getResults().size(), 1u);
    EXPECT_NE(after.getResults().front().mObject, nullptr);
    EXPECT_EQ(floor->findRoomAt(inside, -1, nullptr), after.getResults().front().mObject);
}

} // namespace

TEST_F(FloorRoomSearch, ARoomRedrawnAfterItsWallsMovedIsSearchedWithItsNewBox)
{
    drawCells(2, 2);
    expectSameAsAskingEveryRoom(240.0, 240.0, "drawn");
    // The far corner moves out and its walls follow, without a rebuild of
    // the rooms: the room there keeps its slot, and its kept outlines and
    // box go when it is next drawn.
    WallVertexPtr corner = wallVertexAt({240.0, 240.0});
    ASSERT_NE(corner, nullptr);
    corner->setLocation({400.0, 400.0});
    for (Wall* each : corner->getWalls()) {
        each->setReferenceLine(pvector(each->getVertices().front()->getLocation(),
                                       each->getVertices().back()->getLocation()));
    }
    room* moved = floor->findRoomAt({180.0, 180.0}, -1, nullptr);
    ASSERT_NE(moved, nullptr);
    std::vector<std::shared_ptr<polyLineS>> outlines;
    for (room* r : rooms()) {
        r->getDisplayOutlines(outlines, 0.0);
    }
    FindInfo grown = query({300.0, 300.0}, 1.0);
    floor->findInRooms(grown);
    ASSERT_EQ(grown.getResults().size(), 1u);
    EXPECT_EQ(grown.getResults().front().mObject, moved);
    expectSameAsAskingEveryRoom(400.0, 400.0, "moved");
}
