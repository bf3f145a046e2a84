// The outline edits a line needs to be drawn, reshaped and moved by the
// edit tools: set from two points, moved in a view, and allowed to move.
#include <gtest/gtest.h>

#include "shell/TovelView.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "draw/windContext.h"
#include "host/DrawDevice.h"
#include "foundation/Location3.h"

namespace {

TEST(LineOutlineEditTest, SetEndEdgeRunsTheLineFromTheStartToTheEnd)
{
    Line line;
    line.setEndEdge(7, Location2(1.0, 2.0), Location2(4.0, 6.0));
    EXPECT_DOUBLE_EQ(line.getStart().x, 1.0);
    EXPECT_DOUBLE_EQ(line.getStart().y, 2.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 5.0);
    EXPECT_DOUBLE_EQ(line.getEndPoint(ENDV).x, 4.0);
    EXPECT_DOUBLE_EQ(line.getEndPoint(ENDV).y, 6.0);
    // Both ends on one point: a line of no length.
    line.setEndEdge(0, Location2(3.0, 3.0), Location2(3.0, 3.0));
    EXPECT_DOUBLE_EQ(line.getLength(), 0.0);
}

TEST(LineOutlineEditTest, APolylineHandsSetEndEdgeToItsFirstEdge)
{
    polyLine empty;
    empty.setEndEdge(0, Location2(), Location2(1.0, 0.0)); // nothing to change
    EXPECT_EQ(empty.numEdges(), 0);

    polyLine chain;
    chain.appendEdge(new Line(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0))));
    chain.appendEdge(new Line(pvector(Location2(1.0, 0.0), Location2(1.0, 1.0))));
    chain.setEndEdge(0, Location2(-2.0, 0.0), Location2(0.0, 3.0));
    EXPECT_DOUBLE_EQ(chain.getLine(0).getStart().x, -2.0);
    EXPECT_DOUBLE_EQ(chain.getLine(0).getEndPoint(ENDV).y, 3.0);
    EXPECT_DOUBLE_EQ(chain.getLine(1).getStart().x, 1.0);
}

TEST(LineOutlineEditTest, ALineMovesInAViewByTheOffsetAndMayMove)
{
    TovelView view;
    windContext context(&view, host::DCHolderPtr());
    Line line(pvector(Location2(1.0, 1.0), Location2(2.0, 1.0)));
    EXPECT_TRUE(line.canMove());
    line.moveIn(context, Location3(0.5, -2.0, 9.0));
    EXPECT_DOUBLE_EQ(line.getStart().x, 1.5);
    EXPECT_DOUBLE_EQ(line.getStart().y, -1.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 1.0);
}

} // namespace
