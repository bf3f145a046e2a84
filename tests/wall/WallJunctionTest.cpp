// Walls that meet: where their layer lines end at corners, T's and in-line
// joins, the segments that draw each line (broken at T's and openings), the
// end lines, and where two layer lines meet.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "WallTypeLines.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "openings/pierO.h"
#include "wall/Wall.h"
#include "wall/WallJunction.h"
#include "wall/WallVertex.h"

namespace {

using testing_support::ReportWatch;

// A floor whose document has wall types 1: four lines (layers 1, 4 and 1.5
// thick, the middle one the core), 2: three lines (a 4 core and a 2 layer
// on side 1), 3: twelve lines.
struct JoinedWalls : ::testing::Test {
    JoinedWalls()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        genPlanInfo& info = *document.getGenInfo();
        info.clearWallTypes();
        info.addWallType(std::make_shared<WallType>());
        info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.5}, 1));
        info.addWallType(wallTypeWithLines({0.0, 4.0, 6.0}, 0));
        info.addWallType(wallTypeWithLines({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 5));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A wall from a to b of a type (0: 6 thick without a type), taking the
    // given vertices.
    Wall* addWall(Location2 a, Location2 b, int16_t type, WallVertexPtr start = {}, WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, 6.0, floor, 8);
        wall->setWallTypeIndex(type);
        wall->setDocument(document);
        return wall;
    }
    // A vertex inside the wall at the point, which the next wall takes.
    static WallVertexPtr interiorVertex(Wall& wall, Location2 at)
    {
        auto vertex = std::make_shared<WallVertex>(at);
        wall.insertVertexOrdered(vertex);
        return vertex;
    }
    static const std::vector<WallLineRecord>& lineOf(Wall& wall, int32_t line)
    {
        wall.invalidateLayerLines();
        wall.generateLayerLines(0);
        return wall.getMainPart().getLineLists().at(size_t(line));
    }
    // The segment's point nearer the wall's start and the one nearer its end.
    static std::pair<Location2, Location2> span(const Wall& wall, const WallLineRecord& segment)
    {
        const bool side1 = wall.getLineSide(segment.lineIndex, 0) == 1;
        return side1 ? std::make_pair(segment.points[0], segment.points[1])
                     : std::make_pair(segment.points[1], segment.points[0]);
    }

    Document document;
    plan* floor = nullptr;
};

// An opening that answers the object kind it is made with.
class KindedOpening : public opening {
public:
    explicit KindedOpening(int16_t kind) : mKind(kind) {}
    int16_t which() const override { return mKind; }
    lobject* clone() const override { return new KindedOpening(*this); }

private:
    int16_t mKind;
};

void expectNear(const Location2& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(JoinedWalls, LayerLinesOfACornerMeetFaceToFaceAndCoreOnCore)
{
    // Type 1 about the line: lines at -3.25, -2.25, 1.75, 3.25; side 1 is
    // to the right of each wall: below the first, beyond x = 100 of the
    // second (the outside of the corner).
    Wall* a = addWall({0, 0}, {100, 0}, 1);
    Wall* b = addWall({100, 0}, {100, 80}, 1, a->getVertices().back());
    ASSERT_EQ(a->getVertices().back(), b->getVertices().front());

    const double offsets[] = {-3.25, -2.25, 1.75, 3.25};
    for (int32_t i = 0; i < 4; ++i) {
        const auto& aLine = lineOf(*a, i);
        const auto& bLine = lineOf(*b, i);
        ASSERT_EQ(aLine.size(), 1u) << i;
        ASSERT_EQ(bLine.size(), 1u) << i;
        // a's line i (y = -offset) ends on b's line i (x = 100 + offset).
        const double o = offsets[i];
        expectNear(span(*a, aLine[0]).second, 100 + o, -o, "a's end");
        expectNear(span(*b, bLine[0]).first, 100 + o, -o, "b's start");
        expectNear(span(*a, aLine[0]).first, 0, -o, "a's free start");
        EXPECT_EQ(aLine[0].flags[0] & 1, 1) << "last piece";
    }
    // A neighbour at the end: no outer end line there (the preference is
    // off: only the step lines, and the faces meet without a step).
    EXPECT_TRUE(a->getMainPart().getJoinLists()[1].empty());
    EXPECT_EQ(a->getMainPart().getJoinLists()[0].size(), 2u);
}

TEST_F(JoinedWalls, AFreeStandingThreeLineWallHasOneSegmentPerLineAndTwoEndLinesAtEachEnd)
{
    Wall* wall = addWall({0, 0}, {120, 0}, 2);
    wall->generateLayerLines(0);
    WallPart& part = wall->getMainPart();
    ASSERT_EQ(part.getLineLists().size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        const auto& list = part.getLineLists()[size_t(i)];
        ASSERT_EQ(list.size(), 1u);
        const auto [from, to] = span(*wall, list[0]);
        EXPECT_NEAR(from.x, 0.0, 1e-9);
        EXPECT_NEAR(to.x, 120.0, 1e-9);
        EXPECT_EQ(list[0].lineIndex, i);
    }
    for (int end = 0; end < 2; ++end) {
        const auto& caps = part.getJoinLists()[size_t(end)];
        ASSERT_EQ(caps.size(), 2u) << end;
        EXPECT_EQ(caps[0].lineIndex, 0);
        // The outer line spans the whole thickness, the core line the core.
        EXPECT_NEAR(std::abs(caps[0].points[0].y - caps[0].points[1].y), 6.0, 1e-9);
        EXPECT_NEAR(std::abs(caps[1].points[0].y - caps[1].points[1].y), 4.0, 1e-9);
    }
    EXPECT_TRUE(part.areLinesValid());
}

TEST_F(JoinedWalls, ATeeGapsOnlyTheAttachedSideBetweenTheAttachedWallsFaces)
{
    // a runs along y = 0; b leaves its middle upward (toward a's side 0).
    Wall* a = addWall({0, 0}, {100, 0}, 0);
    Wall* b = addWall({50, 0}, {50, 80}, 0, interiorVertex(*a, {50, 0}));
    ASSERT_EQ(a->getVertices().size(), 3u);

    // Side 0 (y = 3): broken between b's faces x = 47 and x = 53.
    const auto& inner = lineOf(*a, 0);
    ASSERT_EQ(inner.size(), 2u);
    expectNear(span(*a, inner[0]).first, 0, 3, "first piece from the start");
    expectNear(span(*a, inner[0]).second, 47, 3, "to b's near face");
    expectNear(span(*a, inner[1]).first, 53, 3, "from b's far face");
    expectNear(span(*a, inner[1]).second, 100, 3, "to the end");
    // The segments name the wall they stop against.
    EXPECT_EQ(inner[0].objects[0], b->getID());
    // Side 1 runs through.
    const auto& outer = lineOf(*a, 1);
    ASSERT_EQ(outer.size(), 1u);
    // b's lines end on a's side-0 face.
    for (int32_t i = 0; i < 2; ++i) {
        const auto& line = lineOf(*b, i);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NEAR(span(*b, line[0]).first.y, 3.0, 1e-9) << i;
    }
    // An end against a wall's side: no outer end line.
    EXPECT_TRUE(b->getMainPart().getJoinLists()[0].empty());
}

TEST_F(JoinedWalls, OverlappingOpeningsMakeOneGapAndPiersNeverCut)
{
    auto place = [](Wall* host, double along, double width) {
        auto* placed = new opening();
        placed->setPositionAlong(along);
        placed->setWidth(width);
        host->addOpening(placed, 0, false);
    };
    Wall* wall = addWall({0, 0}, {100, 0}, 1);
    place(wall, 30, 10);
    place(wall, 37, 10);
    for (int32_t i = 0; i < 4; ++i) {
        const auto& list = lineOf(*wall, i);
        ASSERT_EQ(list.size(), 2u) << i;
        EXPECT_NEAR(span(*wall, list[0]).second.x, 25.0, 1e-9) << i;
        EXPECT_NEAR(span(*wall, list[1]).first.x, 42.0, 1e-9) << i;
    }
    // A narrow window inside a wide opening does not shorten the gap.
    Wall* other = addWall({0, 20}, {100, 20}, 1);
    place(other, 34, 30);
    place(other, 36, 6);
    const auto& list = lineOf(*other, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(span(*other, list[0]).second.x, 19.0, 1e-9);
    EXPECT_NEAR(span(*other, list[1]).first.x, 49.0, 1e-9);

    // A pier in the wall cuts nothing.
    Wall* piered = addWall({0, 40}, {100, 40}, 1);
    auto* pier = new pierO(nullptr);
    pier->setPositionAlong(50);
    pier->setWidth(10);
    piered->addOpening(pier, 0, false);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lineOf(*piered, i).size(), 1u) << i;
    }
    // Nor does any opening of the kinds 14, 28 and 54; an opening of another
    // kind (here 9) cuts every line.
    struct Kind {
        int16_t kind;
        size_t pieces;
    };
    for (const Kind& k : {Kind{14, 1}, Kind{28, 1}, Kind{54, 1}, Kind{9, 2}}) {
        SCOPED_TRACE(k.kind);
        Wall* host = addWall({0, 60.0 + k.kind}, {100, 60.0 + k.kind}, 1);
        auto* placed = new KindedOpening(k.kind);
        placed->setPositionAlong(50);
        placed->setWidth(10);
        host->addOpening(placed, 0, false);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(lineOf(*host, i).size(), k.pieces) << i;
        }
    }
}

TEST_F(JoinedWalls, WallsInLineOfDifferentThicknessCloseTheStepWithAnEndLine)
{
    Wall* thick = addWall({0, 0}, {100, 0}, 1);  // faces -3.25 and 3.25
    Wall* thin = addWall({100, 0}, {200, 0}, 0, thick->getVertices().back()); // faces -3 and 3
    thick->generateLayerLines(0);
    // Every line ends at the vertex's place along the wall.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(span(*thick, lineOf(*thick, i)[0]).second.x, 100.0, 1e-9) << i;
    }
    const auto& steps = thick->getMainPart().getJoinLists()[1];
    ASSERT_EQ(steps.size(), 2u);
    for (const WallLineRecord& step : steps) {
        EXPECT_NEAR(std::abs(step.points[0].y - step.points[1].y), 0.25, 1e-9);
        EXPECT_NEAR(step.points[0].x, 100.0, 1e-9);
    }
    // The thin wall's faces stand inside the thick one's: it draws no step.
    EXPECT_TRUE(thin->getMainPart().getJoinLists()[0].empty());
}

// With "Show wall ends" off, a wall going on in line into one a little
// thinner closes the step between their faces with an end line only when
// the step is more than 0.02 of a rounded inch: each face of a 6.03 thick
// wall stands 0.015 beyond the 6 thick wall's, of a 6.05 thick one 0.025.
TEST_F(JoinedWalls, AStepEndLineIsDrawnOnlyForAStepBeyondTwoHundredthsOfAnInch)
{
    testing_support::IntPreferenceGuard ends(kPrefShowWallEnds, 0);
    ASSERT_EQ(gRoundUnitsPerInch, 1.0);
    struct Case {
        double thickness;
        size_t steps;
    };
    for (const Case& c : {Case{6.03, 0}, Case{6.05, 2}}) {
        SCOPED_TRACE(c.thickness);
        genPlanInfo& info = *document.getGenInfo();
        info.addWallType(wallTypeWithLines({0.0, c.thickness}, 0));
        const auto type = int16_t(info.getWallTypeCount() - 1);
        const double y = 100.0 * c.thickness;
        Wall* thick = addWall({0, y}, {100, y}, type);
        addWall({100, y}, {200, y}, 0, thick->getVertices().back());
        thick->invalidateLayerLines();
        thick->generateLayerLines(0);
        const auto& steps = thick->getMainPart().getJoinLists()[1];
        ASSERT_EQ(steps.size(), c.steps);
        for (const WallLineRecord& step : steps) {
            EXPECT_NEAR(std::abs(step.points[0].y - step.points[1].y), (c.thickness - 6.0) / 2.0, 1e-9);
        }
    }
}

TEST_F(JoinedWalls, AWallOnAnothersLineIsReportedOncePerPairOnTheShorter)
{
    Wall* a = addWall({0, 0}, {100, 0}, 0);
    Wall* b = addWall({50, 0}, {80, 0}, 0, interiorVertex(*a, {50, 0}));
    ReportWatch watch;
    lineOf(*a, 0);
    lineOf(*a, 0);
    EXPECT_EQ(watch.countCode(kWallOnWallLineMessage), 1);
    // No gap for a wall on the line.
    EXPECT_EQ(lineOf(*a, 0).size(), 1u);
    (void)b;
}

// The pair of the next plan is reported too, although its walls may carry
// the same ids as the pair reported before.
TEST_F(JoinedWalls, AWallOnAnothersLineInTheNextPlanIsReportedAgain)
{
    for (int round = 0; round < 2; ++round) {
        Document next;
        next.setGenInfo(std::make_unique<genPlanInfo>(&next));
        next.setFloorPlan(1, std::make_unique<plan>(&next));
        plan* nextFloor = next.getFloorPlan(1);
        auto* a = new Wall();
        a->initFromLine(pvector(Location2(0, 0), Location2(100, 0)), {}, {}, 6.0, nextFloor, 8);
        a->setDocument(next);
        auto* b = new Wall();
        b->initFromLine(pvector(Location2(50, 0), Location2(80, 0)), interiorVertex(*a, {50, 0}), {}, 6.0, nextFloor, 8);
        b->setDocument(next);
        ReportWatch watch;
        lineOf(*a, 0);
        EXPECT_EQ(watch.countCode(kWallOnWallLineMessage), 1) << "round " << round << ", walls " << a->getID().value()
                                                              << " and " << b->getID().value();
    }
}

TEST_F(JoinedWalls, APartWithMoreThanElevenLinesIsReportedAndStaysInItsArrays)
{
    Wall* a = addWall({0, 0}, {100, 0}, 3);
    addWall({100, 0}, {100, 80}, 3, a->getVertices().back());
    ReportWatch watch;
    a->generateLayerLines(0);
    EXPECT_GE(watch.count("lineCount <= MAXWALLLINE"), 1);
    const auto& lists = a->getMainPart().getLineLists();
    ASSERT_EQ(lists.size(), 12u);
    EXPECT_EQ(lists[10].size(), 1u);
    EXPECT_TRUE(lists[11].empty());
}

TEST_F(JoinedWalls, ANormalWallEndsSquareBesideAnInvisibleWallWhoseLinesEndOnItsFaces)
{
    Wall* a = addWall({0, 0}, {100, 0}, 0);
    Wall* ghost = addWall({100, 0}, {100, 80}, 0, a->getVertices().back());
    ghost->setInvisible(true);
    // a's lines run through to the invisible wall's far face, square.
    EXPECT_NEAR(span(*a, lineOf(*a, 0)[0]).second.x, 103.0, 1e-9);
    EXPECT_NEAR(span(*a, lineOf(*a, 1)[0]).second.x, 103.0, 1e-9);
    // The invisible wall's lines end on a's facing line (y = 3 inside).
    EXPECT_NEAR(span(*ghost, lineOf(*ghost, 0)[0]).first.y, 3.0, 1e-9);
    EXPECT_NEAR(span(*ghost, lineOf(*ghost, 1)[0]).first.y, 3.0, 1e-9);
}

// A wall meeting a railing end to end at a right angle runs through the
// corner: both its faces (y = -3 and 3) run on to the railing's far face
// (x = 103), and the railing's faces stop on the wall's face nearer them
// (y = 3). Two walls of one class meet face to face instead.
TEST_F(JoinedWalls, AWallMeetingARailingAtACornerRunsThroughToTheRailingsFarFace)
{
    Wall* a = addWall({0, 0}, {100, 0}, 0);
    Wall* b = addWall({100, 0}, {100, 80}, 0, a->getVertices().back());
    b->setRailing(true);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& aLine = lineOf(*a, i);
        const auto& bLine = lineOf(*b, i);
        ASSERT_EQ(aLine.size(), 1u);
        ASSERT_EQ(bLine.size(), 1u);
        EXPECT_NEAR(span(*a, aLine[0]).second.x, 103.0, 1e-9) << "the wall's face stops short of the far face";
        EXPECT_NEAR(span(*b, bLine[0]).first.y, 3.0, 1e-9) << "the railing's face does not stop on the wall";
    }
}

// A wall going on into a railing at a shallow bend (within 22.5 degrees)
// ends its faces square at the vertex (x = 100), with or without "Show wall
// ends", where walls of one class meet face to face 3 tan(half the bend)
// before or beyond it; at a steeper bend the wall's faces run on to the
// railing's far face. The railing's faces always end on the wall's.
TEST_F(JoinedWalls, AWallGoingOnIntoARailingAtAShallowBendEndsItsFacesAtTheVertex)
{
    enum class Meets { OwnEnd, FaceToFace, FarFace };
    struct Case {
        double degrees;
        bool railing;
        int32_t showEnds;
        Meets meets;
    };
    const Case cases[] = {
        {15.0, true, 0, Meets::OwnEnd},      {15.0, true, 1, Meets::OwnEnd},  {5.0, true, 0, Meets::OwnEnd},
        {15.0, false, 0, Meets::FaceToFace}, {30.0, true, 1, Meets::FarFace},
    };
    double base = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, railing " << c.railing << ", ends " << c.showEnds);
        testing_support::IntPreferenceGuard ends(kPrefShowWallEnds, c.showEnds);
        base += 1000.0;
        const double turn = c.degrees * Vector2::kPi / 180.0;
        Wall* a = addWall({0, base}, {100, base}, 0);
        Wall* b = addWall({100, base}, {100 + 80 * std::cos(turn), base + 80 * std::sin(turn)}, 0,
                          a->getVertices().back());
        b->setRailing(c.railing);
        for (int32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const auto& aLine = lineOf(*a, i);
            const auto& bLine = lineOf(*b, i);
            ASSERT_EQ(aLine.size(), 1u);
            ASSERT_EQ(bLine.size(), 1u);
            const Location2 aEnd = span(*a, aLine[0]).second;
            const Location2 bStart = span(*b, bLine[0]).first;
            // The face's offset to the left of a (b turns to the left).
            const double offset = aEnd.y - base;
            ASSERT_NEAR(std::fabs(offset), 3.0, 1e-9);
            double x = 100.0;
            if (c.meets == Meets::FaceToFace) {
                x = 100.0 - offset * std::tan(turn / 2.0);
            } else if (c.meets == Meets::FarFace) {
                // b's right face, 3 to the right of its line, at y = offset.
                x = 100.0 + (3.0 + offset * std::cos(turn)) / std::sin(turn);
            }
            EXPECT_NEAR(aEnd.x, x, 1e-9) << "the wall's face";
            // b's face ends on one of a's faces.
            EXPECT_NEAR(std::fabs(bStart.y - base), 3.0, 1e-9) << "the railing's face does not end on the wall's";
            if (c.meets == Meets::FaceToFace) {
                EXPECT_NEAR(bStart.x, aEnd.x, 1e-9);
                EXPECT_NEAR(bStart.y, aEnd.y, 1e-9);
            }
        }
    }
}

TEST_F(JoinedWalls, LayerLinesMeetAtTheirCrossingOrAtTheVertexWhenNearlyInLine)
{
    Wall* a = addWall({0, 0}, {100, 0}, 0);
    Wall* b = addWall({100, 0}, {100, 80}, 0, a->getVertices().back());
    const WallVertex& vertex = *a->getVertices().back();
    bool fallback = true;
    expectNear(layerLineMeetPoint(*a, 1, vertex, *b, 1, 0, fallback), 103, -3, "crossing");
    EXPECT_FALSE(fallback);
    // A higher wall nearly in line with a lower one keeps its own line.
    Wall* c = addWall({100, 0}, {200, 1}, 0, a->getVertices().back());
    c->setRailing(true);
    expectNear(layerLineMeetPoint(*a, 1, vertex, *c, 1, 0, fallback), 100, -3, "own line at the vertex");
    EXPECT_TRUE(fallback);
    // The matching lines of a through wall come in order along it.
    const auto pair = matchingLayerLines(*a, 0, *b, 0, 0);
    EXPECT_EQ(pair, std::make_pair(int32_t(0), int32_t(1)));
}

TEST_F(JoinedWalls, ConcentricCurvedWallsEndTheirLinesRadiallyOnOnePointWhenTheyNearlyAgree)
{
    // Two walls on one circle about the origin (radius 100), the first from
    // angle 0 to 1, the second on from there; the second a little thicker.
    struct Case {
        double secondThickness;
        bool onePoint; // the boundaries 0.1 apart (under 0.2): one point
    };
    for (const Case& c : {Case{6.2, true}, Case{7.0, false}}) {
        auto arcWall = [&](double from, double to, double thickness, WallVertexPtr start) {
            const Location2 a(100.0 * std::cos(from), 100.0 * std::sin(from));
            const Location2 b(100.0 * std::cos(to), 100.0 * std::sin(to));
            auto* wall = new Wall();
            wall->initFromLine(pvector(a, b), start, {}, thickness, floor, 8);
            wall->setDocument(document);
            wall->setReferenceLine(cirArc(Location2(0, 0), 100.0, from, to, false));
            return wall;
        };
        Wall* first = arcWall(0.0, 1.0, 6.0, {});
        Wall* second = arcWall(1.0, 2.0, c.secondThickness, first->getVertices().back());
        ASSERT_LT(first->getPlanIndex(), second->getPlanIndex());
        const WallVertex& vertex = *first->getVertices().back();
        const Location2 at = vertex.getLocation();
        for (int32_t line = 0; line < 2; ++line) {
            bool fallback = false;
            const Location2 mine = layerLineMeetPoint(*first, line, vertex, *second, line, 0, fallback);
            EXPECT_TRUE(fallback) << "concentric lines never cross";
            bool otherFallback = false;
            const Location2 theirs = layerLineMeetPoint(*second, line, vertex, *first, line, 0, otherFallback);
            EXPECT_TRUE(otherFallback);
            // Both on the ray from the centre through the vertex.
            for (const Location2& p : {mine, theirs}) {
                EXPECT_NEAR(p.x * at.y - p.y * at.x, 0.0, 1e-9) << line;
                EXPECT_GT(p.x * at.x + p.y * at.y, 0.0) << line;
            }
            // The later wall keeps its own boundary: half its thickness off
            // the reference circle.
            EXPECT_NEAR(std::fabs(std::hypot(theirs.x, theirs.y) - 100.0), c.secondThickness / 2.0, 1e-9) << line;
            const double firstOffset = std::fabs(std::hypot(mine.x, mine.y) - 100.0);
            if (c.onePoint) {
                // The earlier wall takes the later one's point.
                EXPECT_NEAR(mine.x, theirs.x, 1e-9) << line;
                EXPECT_NEAR(mine.y, theirs.y, 1e-9) << line;
            } else {
                EXPECT_NEAR(firstOffset, 3.0, 1e-9) << line;
            }
        }
    }
}

TEST_F(JoinedWalls, AWallEndingOnAShortStretchLooksPastItToTheWallBeyond)
{
    // The wall goes up from (0, 0), where a long wall starts; 4 along that
    // wall (within 1.7 half thicknesses) a wall leaves it slanting up.
    auto build = [&](double at, Wall*& wall, Wall*& beyond) {
        Wall* owall = addWall({0, 100 * at}, {100, 100 * at}, 0);
        wall = addWall({0, 100 * at}, {0, 100 * at + 50}, 0, owall->getVertices().front());
        WallVertexPtr next = interiorVertex(*owall, {at, 100 * at});
        beyond = addWall({at, 100 * at}, {at + 26, 100 * at + 40}, 0, next);
        EXPECT_EQ(owall->getVertices().size(), 3u);
        EXPECT_EQ(next->getWalls().size(), 2u);
        return owall;
    };
    Wall* wall = nullptr;
    Wall* beyond = nullptr;
    Wall* owall = build(4.0, wall, beyond);
    const WallVertex& corner = *wall->getVertices().front();
    ASSERT_EQ(wall->getVertexEnd(&corner), 0);
    JunctionPoints plain;
    computeJunction(*wall, &corner, owall, plain, false, 0, 4);
    std::array<Location2, MAXWALLLINE> points = plain.points;
    lookPastShortWall(*wall, corner, *owall, points, 0);
    int32_t moved = 0;
    for (int32_t i = 0; i < wall->getPartLineCount(0); ++i) {
        if (points[size_t(i)] == plain.points[size_t(i)]) {
            continue;
        }
        ++moved;
        // Only the side toward the wall beyond, onto one of its faces.
        EXPECT_EQ(wall->getLineSide(i, 0), 1) << i;
        EXPECT_NEAR(std::fabs(beyond->getSignedDistance(points[size_t(i)])), 3.0, 1e-6) << i;
        // Its near face, a little further into the wall than the short one's.
        EXPECT_GT(points[size_t(i)].y, plain.points[size_t(i)].y) << i;
        EXPECT_LT(points[size_t(i)].y, plain.points[size_t(i)].y + 2.0) << i;
    }
    EXPECT_EQ(moved, 1);
    // The computing of a through wall's gaps looks past too.
    JunctionPoints withGaps;
    computeJunction(*wall, &corner, owall, withGaps, true, 0, 4);
    EXPECT_EQ(withGaps.points, points);

    // 6 along (beyond 1.7 x 3), the wall beyond is out of reach.
    Wall* farWall = nullptr;
    Wall* farBeyond = nullptr;
    Wall* farOwall = build(6.0, farWall, farBeyond);
    const WallVertex& farCorner = *farWall->getVertices().front();
    JunctionPoints farPlain;
    computeJunction(*farWall, &farCorner, farOwall, farPlain, false, 0, 4);
    std::array<Location2, MAXWALLLINE> farPoints = farPlain.points;
    lookPastShortWall(*farWall, farCorner, *farOwall, farPoints, 0);
    EXPECT_EQ(farPoints, farPlain.points);
}

} // namespace
