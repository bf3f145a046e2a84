// The rooms along the sides of a wall: the links between rooms and the
// stretches of wall sides that bound them, and finding the room at a place.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// A wall from (0, 0) to (100, 0) with points at 0, 40, 70 and 100.
struct PointedWall {
    PointedWall()
    {
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        for (double x : {0.0, 40.0, 70.0, 100.0}) {
            points.push_back(std::make_shared<WallVertex>());
            points.back()->setLocation(Location2(x, 0));
            wall.getVertices().push_back(points.back());
        }
    }
    WallVertex* at(int i) { return points[size_t(i)].get(); }
    std::vector<WallVertexPtr> points;
    Wall wall;
};

} // namespace

TEST(RoomWallSides, TheLinkWhoseStretchHoldsThePlace)
{
    PointedWall w;
    room kitchen;
    room hall;
    room porch;
    // Side 0: the kitchen from 0 to 40, a gap, the hall from 70 to the end.
    kitchen.addWallSide(&w.wall, 0, w.at(0), w.at(1));
    hall.addWallSide(&w.wall, 0, w.at(2), w.at(3));
    // Side 1 runs from the end: the porch from 100 down to 40.
    porch.addWallSide(&w.wall, 1, w.at(3), w.at(1));
    ASSERT_TRUE(hall.linkWallSides());
    ASSERT_TRUE(kitchen.linkWallSides());
    ASSERT_TRUE(porch.linkWallSides());
    ASSERT_EQ(w.wall.getRoomSides(0)->roomPtr, &kitchen) << "kept in order along the side whatever the filing order";

    struct Case {
        int16_t side;
        double distance;
        bool lastCandidate;
        const room* found;
    };
    const Case cases[] = {
        {0, 0.0, false, &kitchen},   {0, 39.99, false, &kitchen}, {0, 40.0, false, nullptr} /* the end is not in */,
        {0, 55.0, false, nullptr},   {0, 55.0, true, &hall} /* a gap runs into the next */,
        {0, 70.0, false, &hall},     {0, 100.0, false, &hall} /* a stretch to the last point holds the length */,
        {0, 130.0, false, nullptr},  {0, 130.0, true, &hall} /* beyond every link: the last */,
        {1, 0.0, false, &porch},     {1, 59.9, false, &porch},    {1, 60.0, false, nullptr},
        {2, 10.0, true, nullptr},
    };
    for (const Case& c : cases) {
        const RoomWallSide* link = w.wall.findRoomWallSide(c.side, c.distance, c.lastCandidate);
        EXPECT_EQ(link != nullptr ? link->roomPtr : nullptr, c.found)
            << "side " << c.side << " at " << c.distance << (c.lastCandidate ? " with the last candidate" : "");
    }
    // The distance from the start, side 0 for a nonzero selector.
    const RoomWallSide* link = w.wall.getRoomWallSideAt(0, 90.0, false);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->roomPtr, &porch) << "side 1 at 100 - 90";
    link = w.wall.getRoomWallSideAt(1, 10.0, false);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->roomPtr, &kitchen);
    EXPECT_EQ(w.wall.getRoomWallSideAt(0, 30.0, false), nullptr) << "side 1 at 70 lies beyond the porch";

    double span[2] = {0, 0};
    EXPECT_FALSE(porch.getWallSides().front()->getSpan(span));
    EXPECT_DOUBLE_EQ(span[0], 40.0);
    EXPECT_DOUBLE_EQ(span[1], 100.0);

    // Invalid and super rooms are passed over.
    kitchen.invalidate();
    EXPECT_EQ(w.wall.findRoomWallSide(0, 10.0, false), nullptr);
    hall.setRoomType(200);
    EXPECT_EQ(w.wall.findRoomWallSide(0, 80.0, false), nullptr);
    EXPECT_EQ(w.wall.findRoomWallSide(0, 80.0, true), nullptr) << "no room left on the side";
}

TEST(RoomWallSides, LinksStartingAtOnePointAndRoomsThatGo)
{
    PointedWall w;
    room first;
    room second;
    first.addWallSide(&w.wall, 0, w.at(1), w.at(2));
    second.addWallSide(&w.wall, 0, w.at(1), w.at(3));
    ASSERT_TRUE(first.linkWallSides());
    EXPECT_TRUE(first.linkWallSides()) << "a link already filed stays as it is";
    EXPECT_FALSE(second.linkWallSides()) << "two ordinary rooms cannot start at one point";
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(w.wall.getRoomSides(0)->next, nullptr);

    // A super room starting there goes before the ordinary one.
    room gathering;
    gathering.setRoomType(201);
    gathering.addWallSide(&w.wall, 0, w.at(1), w.at(3));
    ASSERT_TRUE(gathering.linkWallSides());
    EXPECT_EQ(w.wall.getRoomSides(0)->roomPtr, &gathering);
    EXPECT_EQ(w.wall.findRoomWallSide(0, 50.0, false)->roomPtr, &first) << "lookups pass over the super room";

    // A room that goes takes its links out of the wall.
    {
        room passing;
        passing.addWallSide(&w.wall, 0, w.at(2), w.at(3));
        ASSERT_TRUE(passing.linkWallSides());
        EXPECT_EQ(w.wall.findRoomWallSide(0, 80.0, false)->roomPtr, &passing);
    }
    EXPECT_EQ(w.wall.findRoomWallSide(0, 80.0, false), nullptr);
    EXPECT_TRUE(w.wall.hasRoomLinks());

    // A wall that goes first leaves its rooms' links naming no wall.
    auto* doomed = new PointedWall();
    room beside;
    beside.addWallSide(&doomed->wall, 1, doomed->at(3), doomed->at(0));
    ASSERT_TRUE(beside.linkWallSides());
    delete doomed;
    EXPECT_EQ(beside.getWallSides().front()->wall, nullptr);
}
