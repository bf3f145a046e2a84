// The edges of a box frame's sides as the edit framework addresses them.
#include <gtest/gtest.h>

#include <string>

#include "shape/BoxFrame.h"

// Each side is the rectangle of its own two sizes: the ends span the depth
// and the height, the back and front the width and the height, the top and
// bottom the width and the depth; edge 0 runs up its left, 1 along its top,
// 2 down its right and 3 back along its bottom. The sizes are the edge
// vectors' lengths, however the frame is turned.
TEST(BoxFrame, AnEdgeIsThatEdgeOfTheSidesRectangle)
{
    BoxFrame frame;
    frame.origin = Location3(10, 20, 30);
    // Turned a quarter round: 4 wide along +y, 3 deep along -x, 2 high.
    frame.x = Location3(0, 4, 0);
    frame.y = Location3(-3, 0, 0);
    frame.z = Location3(0, 0, 2);
    struct Case {
        HandleSide side;
        int32_t index;
        Location2 start;
        Vector2 along;
    };
    const Case cases[] = {
        {HandleSide::Top, 2, {4, 3}, Vector2(0, -1, 3)},    {HandleSide::Bottom, 1, {0, 3}, Vector2(1, 0, 4)},
        {HandleSide::Right, 0, {0, 0}, Vector2(0, 1, 2)},   {HandleSide::Left, 3, {3, 0}, Vector2(-1, 0, 3)},
        {HandleSide::Back, 1, {0, 2}, Vector2(1, 0, 4)},    {HandleSide::Front, 2, {4, 2}, Vector2(0, -1, 2)},
        // Any other index is edge 0; no side gives the unit square.
        {HandleSide::Front, 7, {0, 0}, Vector2(0, 1, 2)},   {HandleSide::Top, -1, {0, 0}, Vector2(0, 1, 3)},
        {HandleSide::None, 3, {1, 0}, Vector2(-1, 0, 1)},   {HandleSide::None, 1, {0, 1}, Vector2(1, 0, 1)},
    };
    for (const Case& c : cases) {
        const pvector edge = BoxFrame::getEdge(frame, c.side, c.index);
        const std::string what = std::to_string(int(c.side)) + " edge " + std::to_string(c.index);
        EXPECT_NEAR(edge.getStart().x, c.start.x, 1e-12) << what;
        EXPECT_NEAR(edge.getStart().y, c.start.y, 1e-12) << what;
        EXPECT_NEAR(edge.getVector().dx, c.along.dx, 1e-12) << what;
        EXPECT_NEAR(edge.getVector().dy, c.along.dy, 1e-12) << what;
        EXPECT_NEAR(edge.getLength(), c.along.length, 1e-12) << what;
    }
}
