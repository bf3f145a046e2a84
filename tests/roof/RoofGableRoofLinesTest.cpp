// Gable and roof lines that cross a roof section's outline: the stretch of
// outline they cut off, the detour a polyline makes in one surface, the
// lines that change nothing, and the roof the build makes from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofGableLines.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "roof/RoofTestPlanes.h"
#include "rooms/WallPlanFixture.h"

namespace {

using Points = std::vector<Location2>;

// A clockwise section through the corners, every surface at pitch 30.
std::unique_ptr<roofSec> crossedOutline(const Points& corners)
{
    auto section = std::make_unique<roofSec>();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(30.0);
        surface->setBaseHeight(100.0);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    return section;
}

// The outline's corners (each surface's start), with each surface's end
// checked against the next one's start.
Points outlineCornersOf(const roofSec& section)
{
    Points corners;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        const pvector& p = section.surface(i)->getPvector();
        corners.push_back(p.getStart());
        const Location2 next = section.surface((i + 1) % section.numEdges())->getPvector().getStart();
        EXPECT_LT(p.getEndPoint(ENDV).distanceTo(next), 1e-6) << "a gap after surface " << i;
    }
    return corners;
}

std::string describe(const Points& points)
{
    std::string text;
    for (const Location2& p : points) {
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    }
    return text;
}

GableRoofLine straight(Location2 a, Location2 b)
{
    return {{pvector(a, b)}, true};
}

GableRoofLine through(const Points& points)
{
    GableRoofLine line{{}, false};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        line.edges.push_back(pvector(points[i], points[i + 1]));
    }
    return line;
}

// The 300 x 200 rectangle: west (0,0)-(0,200), north, east, south.
const Points kBox{{0, 0}, {0, 200}, {300, 200}, {300, 0}};

} // namespace

TEST(GableRoofLines, ALineReshapesTheOutlineOrLeavesItAsItIs)
{
    struct Case {
        const char* name;
        GableRoofLine line;
        Points expected;
    };
    const std::vector<Case> cases{
        // Meeting the north and the south surface: the east end is the
        // shorter stretch and goes, whichever way the line was drawn.
        {"across the east end, drawn down", straight({260, 200}, {260, 0}), {{0, 0}, {0, 200}, {260, 200}, {260, 0}}},
        {"across the east end, drawn up", straight({260, 0}, {260, 200}), {{0, 0}, {0, 200}, {260, 200}, {260, 0}}},
        {"across the west end, drawn down", straight({40, 200}, {40, 0}), {{40, 200}, {300, 200}, {300, 0}, {40, 0}}},
        // At exactly half the perimeter the stretch in the outline's own
        // direction from the line's start to its end goes.
        {"halfway, drawn down", straight({150, 200}, {150, 0}), {{0, 0}, {0, 200}, {150, 200}, {150, 0}}},
        {"halfway, drawn up", straight({150, 0}, {150, 200}), {{150, 200}, {300, 200}, {300, 0}, {150, 0}}},
        // Corner to corner across the outline, cutting off the north-east
        // corner.
        {"a corner cut", straight({200, 200}, {300, 100}), {{0, 0}, {0, 200}, {200, 200}, {300, 100}, {300, 0}}},
        // A straight line with both ends on one surface cuts nothing off.
        {"slanting along the north surface", straight({50, 200}, {150, 200.5}), kBox},
        {"crossing the north surface", straight({50, 199.2}, {150, 200.8}), kBox},
        {"lying on the north surface", straight({50, 200}, {150, 200}), kBox},
        // A polyline there makes a detour in the surface, drawn either way.
        {"a notch in the north surface",
         through({{100, 200}, {150, 150}, {200, 200}}),
         {{0, 0}, {0, 200}, {100, 200}, {150, 150}, {200, 200}, {300, 200}, {300, 0}}},
        {"a notch in the north surface, drawn back",
         through({{200, 200}, {150, 150}, {100, 200}}),
         {{0, 0}, {0, 200}, {100, 200}, {150, 150}, {200, 200}, {300, 200}, {300, 0}}},
        // A polyline whose end edges run on from the north and the south
        // surface past their corners: the roof reaches out to it.
        {"running on past the east end",
         through({{280, 200}, {340, 200}, {340, 0}, {280, 0}}),
         {{0, 0}, {0, 200}, {340, 200}, {340, 0}}},
        // Moved to the surface's corner, the end edge would keep less than
        // 60 % of itself, or less than a unit: nothing changes.
        {"keeping a sixth of its end edge",
         through({{250, 200}, {310, 200}, {310, 0}, {280, 0}}),
         kBox},
        {"keeping less than a unit", through({{299.9, 200}, {300.8, 200}, {300.8, 0}, {299.9, 0}}), kBox},
        // An end that meets no surface: nothing changes.
        {"one end inside", straight({260, 200}, {260, 100}), kBox},
        {"past the outline", straight({260, 210}, {260, -10}), kBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<roofSec> section = crossedOutline(kBox);
        std::vector<GableRoofLine> lines{c.line};
        applyGableRoofLines(*section, lines);
        const Points got = outlineCornersOf(*section);
        ASSERT_EQ(got.size(), c.expected.size()) << describe(got);
        // The same loop, perhaps from another first corner.
        const auto first = std::find_if(got.begin(), got.end(), [&](const Location2& p) {
            return p.distanceTo(c.expected.front()) < 1e-6;
        });
        ASSERT_NE(first, got.end()) << describe(got);
        const size_t at = size_t(first - got.begin());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_LT(got[(at + i) % got.size()].distanceTo(c.expected[i]), 1e-6) << describe(got);
        }
        // Every surface keeps the pitch of the ones it was made from.
        for (int32_t i = 0; i < section->numEdges(); ++i) {
            EXPECT_EQ(section->surface(i)->getPitchAngle(), 30.0);
            EXPECT_EQ(section->surface(i)->getBaseHeight(), 100.0);
        }
    }
}

TEST(GableRoofLines, EachLineActsInTurnOnTheOutlineTheOnesBeforeLeftAgainstTheFirstPerimeter)
{
    // Both ends cut off: the second line meets the outline the first one
    // left.
    std::unique_ptr<roofSec> section = crossedOutline(kBox);
    std::vector<GableRoofLine> lines{straight({260, 200}, {260, 0}), straight({40, 0}, {40, 200})};
    applyGableRoofLines(*section, lines);
    const Points got = outlineCornersOf(*section);
    ASSERT_EQ(got.size(), 4u) << describe(got);
    double west = 1e9;
    double east = -1e9;
    for (const Location2& p : got) {
        west = std::min(west, p.x);
        east = std::max(east, p.x);
    }
    EXPECT_NEAR(west, 40.0, 1e-6);
    EXPECT_NEAR(east, 260.0, 1e-6);

    // The shorter way round is judged against the perimeter before the
    // first line (1000): after the east end went (920 left) a line at 128
    // meets a stretch of 464 eastwards, under half of 1000, so the east
    // part goes, though it is over half of what was left.
    std::unique_ptr<roofSec> twice = crossedOutline(kBox);
    std::vector<GableRoofLine> cuts{straight({260, 200}, {260, 0}), straight({128, 200}, {128, 0})};
    applyGableRoofLines(*twice, cuts);
    const Points kept = outlineCornersOf(*twice);
    ASSERT_EQ(kept.size(), 4u) << describe(kept);
    double right = -1e9;
    for (const Location2& p : kept) {
        right = std::max(right, p.x);
    }
    EXPECT_NEAR(right, 128.0, 1e-6) << describe(kept);
}

TEST(GableRoofLines, OnlyMarkedLinesAndPolylinesAreCollectedAndTheOnesLeftOutStayOut)
{
    picture floorPicture;
    auto* marked = new Line(pvector(Location2(0, 0), Location2(10, 0)));
    marked->setFlags(uint8_t(marked->getFlags() | CADObject::kGableLine));
    floorPicture.addObject(marked);
    floorPicture.addObject(new Line(pvector(Location2(0, 5), Location2(10, 5))));
    auto* leftOut = new Line(pvector(Location2(0, 7), Location2(10, 7)));
    leftOut->setFlags(uint8_t(leftOut->getFlags() | CADObject::kGableLine));
    floorPicture.addObject(leftOut);
    auto* bent = new polyLine();
    bent->setFromPoints({{0, 9}, {10, 9}, {10, 20}}, false, false);
    bent->setFlags(uint8_t(bent->getFlags() | CADObject::kGableLine));
    floorPicture.addObject(bent);
    auto* plain = new polyLine();
    plain->setFromPoints({{0, 30}, {10, 30}, {10, 40}}, false, false);
    floorPicture.addObject(plain);

    const std::vector<GableRoofLine> lines = collectGableRoofLines(floorPicture, {leftOut});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].single);
    ASSERT_EQ(lines[0].edges.size(), 1u);
    EXPECT_EQ(lines[0].edges[0].getStart().y, 0.0);
    EXPECT_FALSE(lines[1].single);
    ASSERT_EQ(lines[1].edges.size(), 2u);
    EXPECT_EQ(lines[1].edges[0].getStart().y, 9.0);
    EXPECT_EQ(lines[1].edges[1].getEndPoint(ENDV).y, 20.0);
}

namespace {

struct GableRoofLineHouse : ::testing::Test, rooms_test::WallPlan {
    std::vector<Roof*> build()
    {
        document.makeAllRoofs(Document::kRoofQuiet);
        return roof_test::roofPlanesIn(floor->getPicture());
    }
    // The east-most and west-most baseline ends of the planes.
    static void baselineSpan(const std::vector<Roof*>& planes, double& west, double& east)
    {
        west = 1e9;
        east = -1e9;
        for (const Roof* plane : planes) {
            const pvector b = plane->getBaseline().getPvector();
            for (const Location2& p : {b.getStart(), b.getEndPoint(ENDV)}) {
                west = std::min(west, p.x);
                east = std::max(east, p.x);
            }
        }
    }
};

} // namespace

// A roof line drawn across the house from the outer face of one long wall
// to the other's: the roof stops at the line, with a plane over it.
TEST_F(GableRoofLineHouse, ARoofLineAcrossTheHouseEndsTheRoofThere)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    double west = 0.0;
    double east = 0.0;
    const std::vector<Roof*> before = build();
    ASSERT_EQ(before.size(), 4u);
    baselineSpan(before, west, east);
    EXPECT_NEAR(east, 363.0, 1e-6);

    auto* line = new Line(pvector(Location2(300, 243), Location2(300, -3)));
    line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
    floor->getPicture().addObject(line);
    const std::vector<Roof*> after = build();
    ASSERT_EQ(after.size(), 4u);
    baselineSpan(after, west, east);
    EXPECT_NEAR(west, -3.0, 1e-6);
    EXPECT_NEAR(east, 300.0, 1e-6);
    // One plane bears on the line itself.
    int onLine = 0;
    for (const Roof* plane : after) {
        const pvector b = plane->getBaseline().getPvector();
        onLine += std::fabs(b.getStart().x - 300.0) < 1e-6 && std::fabs(b.getEndPoint(ENDV).x - 300.0) < 1e-6 ? 1 : 0;
    }
    EXPECT_EQ(onLine, 1);
    // The line drawn in the plan stays as it was drawn.
    EXPECT_EQ(line->getPvector().getStart().x, 300.0);
    EXPECT_EQ(line->getPvector().getStart().y, 243.0);
    EXPECT_EQ(line->getPvector().getEndPoint(ENDV).y, -3.0);
}

// A gable line drawn just inside the east wall, from the long walls' outer
// faces: it makes a gable along the wall and is not taken for a roof line
// across the house as well.
TEST_F(GableRoofLineHouse, AGableLineAlongAWallStillMakesItsGable)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    ASSERT_EQ(build().size(), 4u);
    auto* line = new Line(pvector(Location2(355, 243), Location2(355, -3)));
    line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
    floor->getPicture().addObject(line);
    const std::vector<Roof*> after = build();
    // No plane slopes down to the east wall any more.
    for (const Roof* plane : after) {
        const pvector b = plane->getBaseline().getPvector();
        EXPECT_FALSE(std::fabs(b.getStart().x - b.getEndPoint(ENDV).x) < 1e-6 && b.getStart().x > 300.0)
            << "a plane along x = " << b.getStart().x << " at pitch " << plane->getPitchAngle();
    }
    EXPECT_EQ(after.size(), 3u);
    double west = 0.0;
    double east = 0.0;
    baselineSpan(after, west, east);
    // The gable reaches out by the gable overhang (18) past the wall's outer
    // face, as the gable of a wall marked as one does.
    EXPECT_NEAR(east, 363.0 + 18.0, 1e-6);
}
