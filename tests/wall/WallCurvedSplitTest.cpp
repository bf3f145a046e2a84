// Breaking a curved wall in two and joining the pieces again: both pieces
// stay on the wall's circle.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ArcGeometry.h"
#include "cad/cirArc.h"
#include "dimensions/dimenLine.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"
#include "WallFloorFixture.h"

namespace curved_split {

constexpr double kSplitPi = 3.141592653589793;
constexpr double kSplitNear = 1e-7;

struct CurvedSplitCase {
    std::string name;
    double sweep;    // the arc's angle, radians
    bool clockwise;
    double fraction; // where along the arc it is split
    bool joinIntoNew; // the new piece takes the kept one back, else the reverse
};

struct CurvedSplitFloor : OneWallFloor {
    // A curved wall about (10, 20) of radius 100, starting at angle 0.3 and
    // turning the given way through the sweep.
    Wall* addArcWall(double sweep, bool clockwise)
    {
        const double a0 = 0.3;
        const double a1 = clockwise ? a0 - sweep : a0 + sweep;
        const cirArc arc(Location2(10, 20), 100.0, a0, a1, clockwise);
        Wall* wall = addWall(arc.getEndPoint(STARTV), arc.getEndPoint(ENDV));
        wall->setReferenceLine(arc);
        return wall;
    }
};

const cirArc& arcOf(const Wall& wall)
{
    return dynamic_cast<const cirArc&>(wall.getRefLine());
}

void expectOnCircle(const Wall& wall, const ArcGeometry& old, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(wall.isCurved());
    ASSERT_NE(dynamic_cast<const cirArc*>(&wall.getRefLine()), nullptr);
    const ArcGeometry& g = arcOf(wall).getArcGeometry();
    EXPECT_NEAR(g.center.x, old.center.x, kSplitNear);
    EXPECT_NEAR(g.center.y, old.center.y, kSplitNear);
    EXPECT_NEAR(g.radius, old.radius, kSplitNear);
    EXPECT_EQ(g.direction, old.direction);
    // The chord the straight-line code reads runs between the arc's ends.
    for (int16_t end : {STARTV, ENDV}) {
        EXPECT_NEAR(wall.getReferenceLine().getEndPoint(end).distanceTo(g.pointAt(end)), 0.0, kSplitNear);
    }
}

void expectSamePoint(const Location2& a, const Location2& b, const char* what)
{
    EXPECT_NEAR(a.distanceTo(b), 0.0, kSplitNear) << what << ": (" << a.x << ", " << a.y << ") against (" << b.x << ", "
                                             << b.y << ")";
}

} // namespace curved_split

using namespace curved_split;

// A quarter and a half circle, each way round, broken at a quarter, the
// middle and three quarters of its length, and joined again.
TEST_F(CurvedSplitFloor, ACurvedWallBreaksIntoTwoArcsOfItsCircleAndJoinsBackIntoTheArcItWas)
{
    std::vector<CurvedSplitCase> cases;
    for (const double sweep : {kSplitPi / 2, kSplitPi}) {
        for (const bool clockwise : {false, true}) {
            for (const double fraction : {0.25, 0.5, 0.75}) {
                const std::string name = std::string(sweep < 2 ? "quarter" : "half") +
                                         (clockwise ? " clockwise" : " counter") + " at " + std::to_string(fraction);
                cases.push_back({name, sweep, clockwise, fraction, fraction == 0.5});
            }
        }
    }
    for (const CurvedSplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addArcWall(c.sweep, c.clockwise);
        const cirArc old = arcOf(*wall);
        const ArcGeometry& g = old.getArcGeometry();
        const double length = wall->getLength();
        ASSERT_NEAR(length, 100.0 * c.sweep, kSplitNear);
        // A height line rising from 100 to 200 over the whole wall.
        WallHeightSegment rising(WallHeightSegment::kTop, 100.0, 200.0);
        rising.setPosition(0, 0.0);
        rising.setPosition(1, length);
        wall->getHeightSegments().assign(1, rising);

        const double keptLength = c.fraction * length;
        const Location2 at = g.pointAtDistance(keptLength, STARTV);
        Wall* fresh = wall->splitAtPoint(at);
        ASSERT_NE(fresh, nullptr);
        expectOnCircle(*wall, g, "kept piece");
        expectOnCircle(*fresh, g, "new piece");
        EXPECT_NEAR(wall->getLength(), keptLength, kSplitNear);
        EXPECT_NEAR(fresh->getLength(), length - keptLength, kSplitNear);
        expectSamePoint(wall->getEndPoint(STARTV), old.getEndPoint(STARTV), "kept start");
        expectSamePoint(wall->getEndPoint(ENDV), at, "kept end");
        expectSamePoint(fresh->getEndPoint(STARTV), at, "new start");
        expectSamePoint(fresh->getEndPoint(ENDV), old.getEndPoint(ENDV), "new end");
        // The pieces meet at the split point's vertex.
        ASSERT_FALSE(wall->getVertices().empty());
        ASSERT_FALSE(fresh->getVertices().empty());
        EXPECT_EQ(wall->getVertices().back(), fresh->getVertices().front());
        // The height line is cut where the pieces meet, each part measured
        // along its own piece.
        const double cut = 100.0 + 100.0 * c.fraction;
        ASSERT_EQ(wall->getHeightSegments().size(), 1u);
        ASSERT_EQ(fresh->getHeightSegments().size(), 1u);
        const WallHeightSegment& near = wall->getHeightSegments().front();
        const WallHeightSegment& far = fresh->getHeightSegments().front();
        EXPECT_NEAR(near.getPosition(0), 0.0, kSplitNear);
        EXPECT_NEAR(near.getPosition(1), keptLength, kSplitNear);
        EXPECT_NEAR(near.getHeight(1), cut, kSplitNear);
        EXPECT_NEAR(far.getPosition(0), 0.0, kSplitNear);
        EXPECT_NEAR(far.getPosition(1), length - keptLength, kSplitNear);
        EXPECT_NEAR(far.getHeight(0), cut, kSplitNear);
        EXPECT_NEAR(far.getHeight(1), 200.0, kSplitNear);

        // Joined again, the wall is the arc it was, whichever piece takes
        // the other back.
        WallVertex* meeting = wall->getVertices().back().get();
        if (c.joinIntoNew) {
            fresh->absorb(wall, meeting);
            wall = fresh;
        } else {
            wall->absorb(fresh, meeting);
        }
        expectOnCircle(*wall, g, "joined");
        EXPECT_NEAR(wall->getLength(), length, kSplitNear);
        EXPECT_NEAR(arcOf(*wall).getSweep(), old.getSweep(), kSplitNear);
        expectSamePoint(wall->getEndPoint(STARTV), old.getEndPoint(STARTV), "joined start");
        expectSamePoint(wall->getEndPoint(ENDV), old.getEndPoint(ENDV), "joined end");
        expectSamePoint(wall->getPointAlong(length / 3), g.pointAtDistance(length / 3, STARTV), "a third along");
    }
}

// A three-quarter turn broken a quarter of the way round: the dimension
// marks far round the part cut off, on the wall and beside it, go with the
// new piece; one near the start stays.
TEST_F(CurvedSplitFloor, DimensionMarksFarRoundACurvedWallsCutOffPartGoWithTheNewPiece)
{
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        Wall* wall = addArcWall(1.5 * kSplitPi, clockwise);
        const ArcGeometry g = arcOf(*wall).getArcGeometry();
        const double length = wall->getLength();
        // Marks at a tenth, six tenths and nineteen twentieths round, and one
        // 12 out from the line at nineteen twentieths.
        auto* dimension = new dimenLine(&document, nullptr);
        std::vector<dimenMark> marks;
        for (const double f : {0.1, 0.6, 0.95}) {
            dimenMark on{wall, 4};
            on.point = g.pointAtDistance(f * length, STARTV);
            marks.push_back(on);
        }
        dimenMark off{wall, 104};
        const Location2 onLine = g.pointAtDistance(0.95 * length, STARTV);
        off.point = Location2(g.center.x + (onLine.x - g.center.x) * 1.12, g.center.y + (onLine.y - g.center.y) * 1.12);
        marks.push_back(off);
        dimension->getMarks() = marks;
        floor->getDimensionList().push_back(dimension);

        Wall* fresh = wall->splitAtPoint(g.pointAtDistance(0.25 * length, STARTV));
        ASSERT_NE(fresh, nullptr);
        const std::vector<dimenMark>& after = dimension->getMarks();
        ASSERT_EQ(after.size(), 4u);
        EXPECT_EQ(after[0].object, wall);
        EXPECT_EQ(after[1].object, fresh);
        EXPECT_EQ(after[2].object, fresh);
        EXPECT_EQ(after[3].object, fresh);
        // On the line, each names the new piece's vertex nearest to it: the
        // split point for six tenths round, the end for nineteen twentieths.
        EXPECT_EQ(after[1].vertex, 0);
        EXPECT_EQ(after[2].vertex, 1);
    }
}
