// Framing geometry, rim classification and joist runs across platforms.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"
#include "cad/Line.h"
#include "cad/PolylineCrossings.h"
#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "openings/door.h"
#include "openings/platOpen.h"
#include "platform/PlatformFraming.h"
#include "platform/PlatformSupports.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

#include "JoinedWalls.h"
#include "PlatformShapes.h"

namespace {

using Kind = frameBox::Kind;

// A member of the picture along the segment, its top at the height.
frameBox* framedMemberOn(picture& where, pvector axis, double top, std::vector<Kind> kinds = {Kind::isFloor})
{
    auto* member = new frameBox();
    member->place(axis, 1.5, where);
    member->setEndHeights(top, top);
    for (Kind kind : kinds) {
        member->setKind(kind, true);
    }
    return member;
}

std::vector<frameBox*> framedMembersOf(plan& where)
{
    std::vector<frameBox*> found;
    const SparsePtrArray<lobject*>& list = where.getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (auto* member = dynamic_cast<frameBox*>(list.getAt(i))) {
            found.push_back(member);
        }
    }
    return found;
}

void setEveryRim(platForm& platform, uint8_t flags)
{
    for (Line* edge : platform.getEdges()) {
        setRimFlags(*edge, flags);
    }
}

TEST(SupportStations, CrossingsComeAscendingAtMostTwoHundredAndParallelPiecesCarryNothing)
{
    std::vector<std::unique_ptr<Line>> lines;
    std::vector<CADObject*> supports;
    // Listed from the far end back, so that the list must be sorted.
    for (int i = 249; i >= 0; --i) {
        lines.push_back(std::make_unique<Line>(pvector(Location2(2.0 * i, -10.0), Location2(2.0 * i, 10.0))));
        supports.push_back(lines.back().get());
    }
    const pvector joistLine(Location2(-10.0, 0.0), Location2(600.0, 0.0));
    std::vector<double> stations = collectSupportStations(supports, joistLine, 0.0);
    ASSERT_EQ(stations.size(), 200u);
    EXPECT_TRUE(std::is_sorted(stations.begin(), stations.end()));
    // The first 200 visited are the highest x.
    EXPECT_DOUBLE_EQ(stations.front(), 2.0 * 50 + 10.0);
    EXPECT_DOUBLE_EQ(stations.back(), 2.0 * 249 + 10.0);

    // An outline counts each edge: a slab box gives its two crossing edges;
    // a line along the joists and one that stops short give nothing.
    Slab slab;
    const std::vector<Location2> corners = box(100, -20, 140, 20);
    for (size_t i = 0; i < corners.size(); ++i) {
        slab.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    Line along(pvector(Location2(0.0, 0.0), Location2(50.0, 0.0)));
    Line shortOne(pvector(Location2(300.0, 5.0), Location2(300.0, 10.0)));
    stations = collectSupportStations({&slab, &along, &shortOne}, joistLine, 0.0);
    EXPECT_EQ(stations, (std::vector<double>{110.0, 150.0}));
}

TEST(SupportStations, ABeamCarriesOnlyWhenItsTopIsMoreThanFourInchesBelowTheJoists)
{
    FacedFloors floors({1});
    picture& objects = floors.floor(1).getPicture();
    frameBox* high = framedMemberOn(objects, pvector(Location2(50, -20), Location2(50, 20)), -3.0, {Kind::isBeam});
    frameBox* low = framedMemberOn(objects, pvector(Location2(80, -20), Location2(80, 20)), -5.0, {Kind::isBeam});
    const pvector joistLine(Location2(0.0, 0.0), Location2(200.0, 0.0));
    EXPECT_EQ(collectSupportStations({high, low}, joistLine, 0.0), (std::vector<double>{80.0}));
}

TEST(FramingGeometry, InsetEdgesMeetAtTheCornerOrFallBackToTheEdgeEnd)
{
    const pvector west(Location2(0, 0), Location2(0, 100));
    const pvector north(Location2(0, 100), Location2(100, 100));
    const Location2 corner = offsetCornerPoint(0.75, 2.25, true, west, north);
    EXPECT_NEAR(corner.x, 0.75, 1e-9);
    EXPECT_NEAR(corner.y, 100 - 2.25, 1e-9);
    const pvector onward(Location2(0, 100), Location2(0, 200));
    const Location2 straight = offsetCornerPoint(0.75, 0.75, true, west, onward);
    EXPECT_NEAR(straight.x, 0.75, 1e-9);
    EXPECT_NEAR(straight.y, 100, 1e-9);
}

TEST(FramingGeometry, ANewJoistJoinsAParallelMemberOverlappingItByMoreThanAFifth)
{
    FacedFloors floors({1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 200, 100), platForm::kFloor, 0.0));
    picture& objects = floors.floor(1).getPicture();
    const pvector line(Location2(0, 50), Location2(100, 50));
    frameBox* fifth = framedMemberOn(objects, pvector(Location2(80, 51), Location2(100, 51)), -1.0);
    double distance = 0.0;
    EXPECT_EQ(findMergeMember(objects, line, *platform, true, false, distance), nullptr);
    frameBox* more = framedMemberOn(objects, pvector(Location2(79, 52), Location2(100, 52)), -1.0);
    EXPECT_EQ(findMergeMember(objects, line, *platform, true, false, distance), more);
    EXPECT_NEAR(std::fabs(distance), 2.0, 1e-9);
    // The ceiling sort, deck members only, or a member above the structure
    // layer: none.
    EXPECT_EQ(findMergeMember(objects, line, *platform, false, false, distance), nullptr);
    EXPECT_EQ(findMergeMember(objects, line, *platform, true, true, distance), nullptr);
    more->setEndHeights(20.0, 20.0);
    EXPECT_EQ(findMergeMember(objects, line, *platform, true, false, distance), nullptr);
    (void)fifth;
}

// --- Rims ----------------------------------------------------------------------------------

TEST(RimClassification, AFreeFloorHasDoubleRimsOutsideAndSingleRimsAroundItsHoles)
{
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
    auto hole = facedPlatform(box(60, 60, 120, 120), platForm::kFloor, 0.0);
    hole->reverse();
    hole->setHole(true);
    platForm* holeLoop = hole.get();
    platform->addContained(hole.release(), true);
    classifyRimEdges(*platform, floors.document, &floors.floor(1), &floors.floor(0));
    for (const Line* edge : platform->getEdges()) {
        EXPECT_EQ(getRimFlags(*edge), platEd::kRim | platEd::kDoubleRim);
    }
    for (const Line* edge : holeLoop->getEdges()) {
        EXPECT_EQ(getRimFlags(*edge), platEd::kRim);
    }
    // A positive rim height takes the rim off an outer edge.
    platEd::of(platform->getLine(0))->rimHeight = 16;
    classifyRimEdges(*platform, floors.document, &floors.floor(1), &floors.floor(0));
    EXPECT_EQ(getRimFlags(platform->getLine(0)), 0);
}

TEST(RimClassification, AnEdgeOverAWallCarriesNoRim)
{
    FacedFloors floors({0, 1});
    platForm* platform = floors.add(1, facedPlatform(box(0, 0, 240, 240), platForm::kFloor, 0.0));
    JoinedVertices vertices;
    // Under the west edge, the edge on its outer face: the platform bears
    // on it.
    Wall* wall = drawJoinedWall(floors.floor(0), vertices, {3, 0}, {3, 240}, false);
    classifyRimEdges(*platform, floors.document, &floors.floor(1), &floors.floor(0));
    EXPECT_EQ(getRimFlags(platform->getLine(0)), 0);
    EXPECT_EQ(getRimFlags(platform->getLine(1)), platEd::kRim | platEd::kDoubleRim);
    // A wall whose inner face lies on the edge carries nothing of it.
    wall->setReferenceLine(pvector(Location2(-3, 0), Location2(-3, 240)));
    classifyRimEdges(*platform, floors.document, &floors.floor(1), &floors.floor(0));
    EXPECT_EQ(getRimFlags(platform->getLine(0)), platEd::kRim | platEd::kDoubleRim);
    wall->setReferenceLine(pvector(Location2(3, 0), Location2(3, 240)));
    // Without a target plan the wall is not looked for.
    classifyRimEdges(*platform, floors.document, &floors.floor(1), nullptr);
    EXPECT_EQ(getRimFlags(platform->getLine(0)), platEd::kRim | platEd::kDoubleRim);
}

TEST(RimClassification, NeighboursSharingAnEdgeSettleWhoKeepsTheDoubleRim)
{
    FacedFloors floors({0, 1});
    platForm* a = floors.add(1, facedPlatform(box(0, 0, 100, 100), platForm::kFloor, 0.0));
    platForm* b = floors.add(1, facedPlatform(box(100, 0, 200, 100), platForm::kFloor, 0.0));
    for (platForm* p : {a, b}) {
        p->setAuxVector(Vector2(1.0, 0.0, 1.0));
    }
    classifyRimEdges(*a, floors.document, &floors.floor(1), nullptr);
    classifyRimEdges(*b, floors.document, &floors.floor(1), nullptr);
    // a's east edge is its fourth; b's west edge its first.
    EXPECT_EQ(getRimFlags(a->getLine(2)), platEd::kRim | platEd::kSharedRim);
    EXPECT_EQ(getRimFlags(b->getLine(0)), platEd::kRim | platEd::kSharedRim);
    EXPECT_EQ(getRimFlags(a->getLine(0)), platEd::kRim | platEd::kDoubleRim);
}

TEST(RimClassification, EqualNeighboursSharingPartOfAnEdgeLeaveTheDoubleRimToTheLaterOne)
{
    FacedFloors floors({0, 1});
    platForm* a = floors.add(1, facedPlatform(box(0, 0, 100, 100), platForm::kFloor, 0.0));
    platForm* b = floors.add(1, facedPlatform(box(100, 30, 200, 130), platForm::kFloor, 0.0));
    for (platForm* p : {a, b}) {
        p->setAuxVector(Vector2(1.0, 0.0, 1.0));
    }
    ASSERT_LT(a->getListIndex(), b->getListIndex());
    classifyRimEdges(*a, floors.document, &floors.floor(1), nullptr);
    classifyRimEdges(*b, floors.document, &floors.floor(1), nullptr);
    EXPECT_EQ(getRimFlags(a->getLine(2)), platEd::kRim | platEd::kSharedRim);
    EXPECT_EQ(getRimFlags(b->getLine(0)), platEd::kRim | platEd::kDoubleRim | platEd::kSharedRim);
}

TEST(RimClassification, ACeilingEdgeAlongAFloorPlatformCarriesNoRimAndFarLayersAreNoNeighbours)
{
    FacedFloors floors({0, 1});
    platForm* ceiling = floors.add(1, facedPlatform(box(0, 0, 100, 100), platForm::kCeilingBelow, 0.0));
    platForm* floorPlatform = floors.add(1, facedPlatform(box(100, 0, 200, 100), platForm::kFloor, 0.0));
    classifyRimEdges(*ceiling, floors.document, &floors.floor(1), nullptr);
    EXPECT_EQ(getRimFlags(ceiling->getLine(2)), 0);
    // Structure layers overlapping by less than 5.9 in are not neighbours.
    floorPlatform->setElevation(6.2);
    classifyRimEdges(*ceiling, floors.document, &floors.floor(1), nullptr);
    EXPECT_EQ(getRimFlags(ceiling->getLine(2)), platEd::kRim | platEd::kDoubleRim);
}

// --- Joist runs ------------------------------------------------------------------------------

struct JoistRun : ::testing::Test {
    FacedFloors floors{{0, 1}};
    platForm* platform = nullptr;
    joistRunSettings settings;
    std::vector<std::unique_ptr<Line>> supportLines;
    std::vector<CADObject*> supports;

    void SetUp() override { useOutline(box(0, 0, 120, 96)); }
    void useOutline(const std::vector<Location2>& corners)
    {
        platform = floors.add(1, facedPlatform(corners, platForm::kFloor, 0.0));
        settings.target = &floors.floor(0).getPicture();
        settings.direction = Vector2(1.0, 0.0, 1.0);
        settings.width = 1.5;
        settings.supports = &supports;
        settings.lapSteps = 48;
    }
    void supportAt(double x)
    {
        supportLines.push_back(std::make_unique<Line>(pvector(Location2(x, -50.0), Location2(x, 150.0))));
        supports.push_back(supportLines.back().get());
    }
};

TEST_F(JoistRun, WithoutSupportsOnePieceLiesHalfAWidthToThePlusSide)
{
    frameBox* made = placeJoistRun(*platform, settings, 48.0, -1, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->getAxis().getStart().x, 0.0, 1e-9);
    EXPECT_NEAR(made->getAxis().getEndPoint(ENDV).x, 120.0, 1e-9);
    EXPECT_NEAR(made->getAxis().getStart().y, 48.75, 1e-9);
    EXPECT_TRUE(made->getKind(Kind::fromJoistRun));
    EXPECT_TRUE(made->getKind(Kind::isFloor));
    EXPECT_FALSE(made->getKind(Kind::isTrimmer));
    EXPECT_EQ(framedMembersOf(floors.floor(0)).size(), 1u);
}

TEST_F(JoistRun, RimsPullTheEndsBackByOneOrTwoWidthsOverTheSine)
{
    setEveryRim(*platform, platEd::kRim);
    setRimFlags(platform->getLine(2), platEd::kRim | platEd::kDoubleRim);
    frameBox* made = placeJoistRun(*platform, settings, 48.0, -1, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->getAxis().getStart().x, 1.5, 1e-9);
    EXPECT_NEAR(made->getAxis().getEndPoint(ENDV).x, 117.0, 1e-9);
}

TEST_F(JoistRun, ALapOverASupportOverlapsThePiecesOnOppositeSides)
{
    supportAt(60.0);
    // Two members: none is answered.
    EXPECT_EQ(placeJoistRun(*platform, settings, 48.0, -1, nullptr), nullptr);
    std::vector<frameBox*> made = framedMembersOf(floors.floor(0));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(made[0]->getAxis().getStart().x, 0.0, 1e-9);
    EXPECT_NEAR(made[0]->getAxis().getEndPoint(ENDV).x, 63.0, 1e-9);
    EXPECT_NEAR(made[0]->getAxis().getStart().y, 48.75, 1e-9);
    EXPECT_NEAR(made[1]->getAxis().getStart().x, 57.0, 1e-9);
    EXPECT_NEAR(made[1]->getAxis().getEndPoint(ENDV).x, 120.0, 1e-9);
    EXPECT_NEAR(made[1]->getAxis().getStart().y, 47.25, 1e-9);
}

TEST_F(JoistRun, WithoutALapEveryPieceKeepsThePlusSideAndAnEightInchPieceIsNotMade)
{
    settings.lapSteps = 0;
    supportAt(56.0);
    supportAt(64.0);
    EXPECT_EQ(placeJoistRun(*platform, settings, 48.0, -1, nullptr), nullptr);
    std::vector<frameBox*> made = framedMembersOf(floors.floor(0));
    ASSERT_EQ(made.size(), 2u);
    for (frameBox* member : made) {
        EXPECT_NEAR(member->getAxis().getStart().y, 48.75, 1e-9);
    }
    EXPECT_NEAR(made[0]->getAxis().getEndPoint(ENDV).x, 56.0, 1e-9);
    EXPECT_NEAR(made[1]->getAxis().getStart().x, 64.0, 1e-9);
}

TEST_F(JoistRun, AnEdgeAlmostAlongTheJoistsOrAnArcPullsNothingBack)
{
    // The long edge from (0, 96) to (960, 0) has a sine of 0.0995.
    useOutline({{0, 0}, {0, 96}, {960, 0}});
    setEveryRim(*platform, platEd::kRim | platEd::kDoubleRim);
    frameBox* made = placeJoistRun(*platform, settings, 48.0, -1, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->getAxis().getStart().x, 3.0, 1e-9);
    EXPECT_NEAR(made->getAxis().getEndPoint(ENDV).x, 960.0 - 48.75 * 10.0, 1e-6);

    // A half circle bay on the east: its arc pulls nothing back.
    auto bay = std::make_unique<platForm>();
    bay->appendEdge(new Line(pvector(Location2(0, 0), Location2(0, 96))));
    bay->appendEdge(new Line(pvector(Location2(0, 96), Location2(100, 96))));
    bay->appendEdge(new cirArc(Location2(100, 48), 48.0, M_PI / 2.0, -M_PI / 2.0, true));
    bay->appendEdge(new Line(pvector(Location2(100, 0), Location2(0, 0))));
    bay->recalculate();
    bay->setPlatKind(platForm::kFloor);
    bay->setThicknessSteps(192);
    platform = floors.add(1, std::move(bay));
    setEveryRim(*platform, platEd::kRim | platEd::kDoubleRim);
    // Off the first joist's line, so that it is not lengthened instead.
    made = placeJoistRun(*platform, settings, 40.0, -1, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->getAxis().getStart().x, 3.0, 1e-9);
    EXPECT_NEAR(made->getAxis().getEndPoint(ENDV).x, 100.0 + std::sqrt(48.0 * 48.0 - 7.25 * 7.25), 1e-6);
}

TEST_F(JoistRun, AJoistAlongAnExistingMemberLengthensItInstead)
{
    frameBox* existing = framedMemberOn(*settings.target, pvector(Location2(30, 49), Location2(80, 49)), -1.0);
    EXPECT_EQ(placeJoistRun(*platform, settings, 48.0, -1, nullptr), nullptr);
    EXPECT_EQ(framedMembersOf(floors.floor(0)).size(), 1u);
    EXPECT_NEAR(existing->getAxis().getStart().x, 0.0, 1e-9);
    EXPECT_NEAR(existing->getAxis().getEndPoint(ENDV).x, 120.0, 1e-9);
    // A rim joist there is not lengthened: the joist is made beside it.
    existing->setKind(Kind::isRimJoist, true);
    EXPECT_NE(placeJoistRun(*platform, settings, 48.0, -1, nullptr), nullptr);
}

TEST_F(JoistRun, ATrimmerKeepsThePieceAcrossItsOpeningAndAGuideKeepsThePiecesAlongIt)
{
    supportAt(60.0);
    std::vector<platformOpening> openings(1);
    openings[0].leastAlong = 80.0;
    openings[0].greatestAlong = 100.0;
    settings.openings = &openings;
    frameBox* trimmer = placeJoistRun(*platform, settings, 48.0, 0, nullptr);
    ASSERT_NE(trimmer, nullptr);
    EXPECT_TRUE(trimmer->getKind(Kind::isTrimmer));
    EXPECT_FALSE(trimmer->getKind(Kind::fromJoistRun));
    // Not shifted; it laps 3 in over the support.
    EXPECT_NEAR(trimmer->getAxis().getStart().y, 48.0, 1e-9);
    EXPECT_NEAR(trimmer->getAxis().getStart().x, 57.0, 1e-9);

    joistGuideLine guide;
    guide.line = pvector(Location2(0, 20), Location2(50, 20));
    frameBox* guided = placeJoistRun(*platform, settings, 20.0, -1, &guide);
    ASSERT_NE(guided, nullptr);
    EXPECT_TRUE(guided->getKind(Kind::alongGuideLine));
    EXPECT_NEAR(guided->getAxis().getEndPoint(ENDV).x, 63.0, 1e-9);
    // Under 4 ft of overlap only short-piece guides keep a piece.
    guide.line = pvector(Location2(0, 30), Location2(40, 30));
    EXPECT_EQ(placeJoistRun(*platform, settings, 30.0, -1, &guide), nullptr);
    guide.flags = joistGuideLine::kShortPiecesAllowed;
    EXPECT_NE(placeJoistRun(*platform, settings, 30.0, -1, &guide), nullptr);
}

TEST_F(JoistRun, AJoistOverABearingWallIsDeletedAtOnce)
{
    std::vector<bearingWallRecord> walls(1);
    // Across the joists (along y) 45 to 51, along them (x) 10 to 110.
    walls[0] = {45.0, 51.0, 10.0, 110.0};
    settings.bearingWalls = &walls;
    EXPECT_EQ(placeJoistRun(*platform, settings, 48.0, -1, nullptr), nullptr);
    EXPECT_TRUE(framedMembersOf(floors.floor(0)).empty());
    walls[0] = {45.0, 51.0, 100.0, 111.0};
    EXPECT_NE(placeJoistRun(*platform, settings, 48.0, -1, nullptr), nullptr);
}

} // namespace

// --- Openings ----------------------------------------------------------------------------------

namespace {

// A hole of the corners (clockwise given, reversed here) in the platform.
platForm* cutHole(platForm& platform, const std::vector<Location2>& corners)
{
    auto hole = facedPlatform(corners, platForm::kFloor, platform.getElevation());
    hole->reverse();
    hole->setHole(true);
    platForm* loop = hole.get();
    platform.addContained(hole.release(), true);
    return loop;
}

int countKind(plan& where, Kind kind)
{
    int n = 0;
    for (frameBox* member : framedMembersOf(where)) {
        n += member->getKind(kind) ? 1 : 0;
    }
    return n;
}

} // namespace

// Joist lines across outlines of straight edges, crossed edge by edge,
// find what the general outline search finds; lines through a corner or
// along an edge are left to the general search.
// A joist line finds over a platform, holes included, what the general
// line search finds: where it is crossed clear of corners the shared
// segment search answers edge by edge, through corners and along edges the
// general search itself.
TEST_F(JoistRun, JoistLinesCrossStraightOutlinesAsTheGeneralSearchDoes)
{
    struct Shape {
        const char* name;
        std::vector<Location2> outline;
        std::vector<std::vector<Location2>> holes;
    };
    const std::vector<Shape> shapes = {
        {"rectangle", box(0, 0, 120, 96), {}},
        {"diamond", {{60, 0}, {0, 60}, {60, 120}, {120, 60}}, {}},
        {"L shape", {{0, 0}, {0, 120}, {60, 120}, {60, 60}, {120, 60}, {120, 0}}, {}},
        {"comb", {{0, 0}, {0, 96}, {40, 96}, {40, 30}, {80, 30}, {80, 96}, {120, 96}, {120, 0}}, {}},
        {"two holes", box(0, 0, 240, 240), {box(30, 30, 90, 200), box(120, 50, 200, 120)}},
    };
    const auto agree = [this](const pvector& line) {
        std::vector<mergePoint> mine;
        std::vector<mergePoint> theirs;
        intersectSegmentWithPolyLine(*platform, line, mine, 12, 0.0);
        const Line general(line);
        intersectLineWithPolyLine(*platform, general, theirs, 12, 0.0);
        ASSERT_EQ(mine.size(), theirs.size());
        for (size_t k = 0; k < mine.size(); ++k) {
            EXPECT_NEAR(mine[k].position, theirs[k].position, 1e-9);
            EXPECT_EQ(mine[k].plin[1], theirs[k].plin[1]);
            EXPECT_EQ(mine[k].mark, theirs[k].mark);
        }
    };
    const double angles[] = {0.0, 30.0, 90.0, 135.0, 200.0};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        useOutline(shape.outline);
        for (const auto& hole : shape.holes) {
            cutHole(*platform, hole);
        }
        for (double angle : angles) {
            const double a = angle * M_PI / 180.0;
            const Vector2 d(std::cos(a), std::sin(a), 1.0);
            for (double station = -170.0; station <= 170.0; station += 1.7) {
                SCOPED_TRACE(::testing::Message() << "angle " << angle << " station " << station);
                // Through the shape's middle region, reaching well past it.
                const Location2 from(100.0 - d.dy * station - d.dx * 600.0, 100.0 + d.dx * station - d.dy * 600.0);
                agree(pvector(from, Vector2(d.dx, d.dy, 1200.0)));
            }
        }
    }
    // Through a corner of the rectangle, along an edge, and across it.
    useOutline(box(0, 0, 120, 96));
    agree(pvector(Location2(-100, -100), Location2(220, 220)));
    agree(pvector(Location2(-100, 0), Location2(220, 0)));
    std::vector<mergePoint> hits;
    intersectSegmentWithPolyLine(*platform, pvector(Location2(-100, 48), Location2(220, 48)), hits, 12, 0.0);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].position, 100.0, 1e-9);
    EXPECT_NEAR(hits[1].position, 220.0, 1e-9);
}

TEST_F(JoistRun, AStairwellGetsTwoTrimmersEachSideAndTwoHeadersEachEnd)
{
    useOutline(box(0, 0, 240, 240));
    // Ten feet along the joists, three across them.
    platForm* hole = cutHole(*platform, box(60, 60, 180, 96));
    std::vector<platformOpening> openings = collectPlatformOpenings(*platform, settings.direction, 48);
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_DOUBLE_EQ(openings[0].leastStation, 60.0);
    EXPECT_DOUBLE_EQ(openings[0].greatestStation, 96.0);
    EXPECT_DOUBLE_EQ(openings[0].leastAlong, 60.0);
    EXPECT_DOUBLE_EQ(openings[0].greatestAlong, 180.0);
    for (const Line* edge : hole->getEdges()) {
        EXPECT_NE(getRimFlags(*edge) & platEd::kDoubleRim, 0);
    }
    frameOpening(*platform, settings, openings, 0);
    EXPECT_NE(openings[0].flags & platformOpening::kFramed, 0);
    plan& target = floors.floor(0);
    EXPECT_EQ(countKind(target, Kind::isTrimmer), 4);
    EXPECT_EQ(countKind(target, Kind::isHeader), 4);
    std::vector<double> headerAt;
    for (frameBox* member : framedMembersOf(target)) {
        if (member->getKind(Kind::isHeader)) {
            EXPECT_NEAR(member->getLength(), 36.0, 1e-9);
            headerAt.push_back(member->getAxis().getStart().x);
            EXPECT_EQ(member->getKind(Kind::isHeaderLowSide), headerAt.size() == 1);
            EXPECT_EQ(member->getKind(Kind::isHeaderHighSide), headerAt.size() == 4);
        }
    }
    EXPECT_EQ(headerAt, (std::vector<double>{57.75, 59.25, 180.75, 182.25}));
}

TEST_F(JoistRun, SingleFramingHalvesTheOpeningsMembers)
{
    useOutline(box(0, 0, 240, 240));
    platform->setPlatFlags(platForm::kDepthModeZero);
    cutHole(*platform, box(60, 60, 180, 96));
    std::vector<platformOpening> openings = collectPlatformOpenings(*platform, settings.direction, 48);
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_NE(openings[0].flags & platformOpening::kSingleFraming, 0);
    frameOpening(*platform, settings, openings, 0);
    EXPECT_EQ(countKind(floors.floor(0), Kind::isTrimmer), 2);
    EXPECT_EQ(countKind(floors.floor(0), Kind::isHeader), 2);
}

TEST_F(JoistRun, LargeHolesRimlessHolesAndHolesReachingOutsideAreNoOpenings)
{
    useOutline(box(0, 0, 600, 600));
    // 250 sq ft.
    cutHole(*platform, box(100, 100, 250, 340));
    EXPECT_TRUE(collectPlatformOpenings(*platform, settings.direction, 48).empty());

    // 150 sq ft: with three rimless edges none, with two one.
    useOutline(box(0, 0, 600, 600));
    platForm* hole = cutHole(*platform, box(100, 100, 220, 280));
    setEveryRim(*hole, 0);
    setRimFlags(hole->getLine(0), platEd::kRim);
    EXPECT_TRUE(collectPlatformOpenings(*platform, settings.direction, 48).empty());
    setRimFlags(hole->getLine(1), platEd::kRim);
    EXPECT_EQ(collectPlatformOpenings(*platform, settings.direction, 48).size(), 1u);

    // A triangle hole whose box crosses the long edge of a triangle.
    useOutline({{0, 0}, {0, 240}, {240, 0}});
    cutHole(*platform, {{100, 100}, {100, 130}, {130, 100}});
    EXPECT_TRUE(collectPlatformOpenings(*platform, settings.direction, 48).empty());
}

TEST_F(JoistRun, OnlyTheFirstFortyEightHolesAreLookedAt)
{
    useOutline(box(0, 0, 1200, 1200));
    for (int i = 0; i < 49; ++i) {
        const double x = 20.0 + 24.0 * (i % 7) * 7.0;
        const double y = 20.0 + 24.0 * (i / 7) * 7.0;
        cutHole(*platform, box(x, y, x + 12, y + 12));
    }
    EXPECT_EQ(collectPlatformOpenings(*platform, settings.direction, kMaxPlatformOpenings).size(), 48u);
}

// --- Rims along loops --------------------------------------------------------------------------

namespace {

std::vector<frameBox*> rimsOf(plan& where)
{
    std::vector<frameBox*> rims;
    for (frameBox* member : framedMembersOf(where)) {
        if (member->getKind(Kind::isRimJoist)) {
            rims.push_back(member);
        }
    }
    return rims;
}

} // namespace

TEST_F(JoistRun, DoubleRimsOfAFreeRectangleGiveEightRimsTheInnerOneAWidthFurtherIn)
{
    useOutline(box(0, 0, 240, 240));
    classifyRimEdges(*platform, floors.document, &floors.floor(1), &floors.floor(0));
    settings.memberType = 1;
    frameLoopRims(*platform, *platform, settings);
    std::vector<frameBox*> rims = rimsOf(floors.floor(0));
    ASSERT_EQ(rims.size(), 8u);
    for (frameBox* rim : rims) {
        // An I-joist floor gets LVL rims.
        EXPECT_EQ(rim->getMemberType(), 4);
    }
    // The west edge first: its outer rim meets the outer rims of the south
    // and north edges, its inner one lies a width further in and stops at
    // their inner rims.
    EXPECT_NEAR(rims[0]->getAxis().getStart().x, 0.75, 1e-9);
    EXPECT_NEAR(rims[0]->getAxis().getStart().y, 0.75, 1e-9);
    EXPECT_NEAR(rims[0]->getAxis().getEndPoint(ENDV).y, 239.25, 1e-9);
    EXPECT_NEAR(rims[1]->getAxis().getStart().x, 2.25, 1e-9);
    EXPECT_NEAR(rims[1]->getAxis().getStart().y, 3.75, 1e-9);
    EXPECT_NEAR(rims[1]->getAxis().getEndPoint(ENDV).y, 236.25, 1e-9);
    EXPECT_EQ(rims[0]->getEndCutAngle(STARTV), 45 * 60);
    // The north edge runs with the joists: laid as a joist run, it stops two
    // widths short of the west edge and meets the east edge's outer rim.
    EXPECT_NEAR(rims[2]->getAxis().getStart().y, 239.25, 1e-9);
    EXPECT_NEAR(rims[2]->getAxis().getStart().x, 3.0, 1e-9);
    EXPECT_NEAR(rims[2]->getAxis().getEndPoint(ENDV).x, 239.25, 1e-9);
    EXPECT_TRUE(rims[2]->getKind(Kind::alongGuideLine));
    EXPECT_NEAR(rims[3]->getAxis().getStart().y, 237.75, 1e-9);
}

TEST_F(JoistRun, HoleRimsStraightCornersAndRaisedEdges)
{
    useOutline({{0, 0}, {0, 120}, {0, 240}, {240, 240}, {240, 0}});
    platForm* hole = cutHole(*platform, box(60, 60, 100, 100));
    classifyRimEdges(*platform, floors.document, &floors.floor(1), &floors.floor(0));
    platEd::of(platform->getLine(3))->rimHeight = 16;
    setRimFlags(hole->getLine(0), platEd::kRim | platEd::kDoubleRim);
    frameLoopRims(*platform, *hole, settings);
    // Three single rims around the hole; its double-rimmed edge gets none.
    EXPECT_EQ(rimsOf(floors.floor(0)).size(), 3u);
    for (frameBox* rim : rimsOf(floors.floor(0))) {
        rim->setKind(Kind::isRimJoist, false);
    }
    frameLoopRims(*platform, *platform, settings);
    std::vector<frameBox*> rims = rimsOf(floors.floor(0));
    // Five outer edges, the raised east edge without: four doubled.
    ASSERT_EQ(rims.size(), 8u);
    // The two halves of the west edge meet without end cuts.
    EXPECT_EQ(rims[0]->getEndCutAngle(ENDV), 0);
    EXPECT_EQ(rims[2]->getEndCutAngle(STARTV), 0);
    EXPECT_NEAR(rims[0]->getAxis().getEndPoint(ENDV).y, 120.0, 1e-9);
}

// --- Joists along parallel edges and walls -----------------------------------------------------

namespace {

std::vector<double> joistLinesAcross(plan& where)
{
    std::vector<double> at;
    for (frameBox* member : framedMembersOf(where)) {
        at.push_back(member->getAxis().getStart().y);
    }
    std::sort(at.begin(), at.end());
    return at;
}

} // namespace

struct ParallelJoists : JoistRun {
    joistRunExtent extent{0.0, 96.0, 0.0, 240.0};
    JoinedVertices vertices;
    void SetUp() override
    {
        JoistRun::SetUp();
        useOutline(box(0, 0, 240, 96));
    }
};

TEST_F(ParallelJoists, EdgesAlongTheJoistsGetAJoistUnlessAMemberCoversThem)
{
    settings.memberType = 1;
    frameFloorPlatformExtras(*platform, settings, extent);
    EXPECT_EQ(joistLinesAcross(floors.floor(0)), (std::vector<double>{0.75, 95.25}));
    for (frameBox* member : framedMembersOf(floors.floor(0))) {
        EXPECT_TRUE(member->getKind(Kind::alongGuideLine));
        EXPECT_EQ(member->getMemberType(), 4);
        EXPECT_NEAR(member->getLength(), 240.0, 1e-9);
    }
}

TEST_F(ParallelJoists, ARimAlongAnEdgeTakesItsJoist)
{
    frameBox* rim = createPlatformMember(pvector(Location2(0, 95.25), Location2(240, 95.25)), 1.5,
                                         *settings.target, *platform);
    rim->setKind(Kind::isRimJoist, true);
    frameFloorPlatformExtras(*platform, settings, extent);
    EXPECT_EQ(joistLinesAcross(floors.floor(0)), (std::vector<double>{0.75, 95.25}));
    EXPECT_EQ(framedMembersOf(floors.floor(0)).size(), 2u);
}

TEST_F(ParallelJoists, APartitionOnTheFloorGetsADoubledJoistShortRailingInvisibleOrExcludedWallsNone)
{
    Wall* partition = drawJoinedWall(floors.floor(1), vertices, {60, 48}, {180, 48}, false);
    Wall* shortWall = drawJoinedWall(floors.floor(1), vertices, {60, 24}, {100, 24}, false);
    Wall* railing = drawJoinedWall(floors.floor(1), vertices, {60, 72}, {180, 72}, false);
    railing->setRailing(true);
    Wall* invisible = drawJoinedWall(floors.floor(1), vertices, {60, 84}, {180, 84}, false);
    invisible->setInvisible(true);
    for (int which : {0, 1}) {
        Wall* excluded = drawJoinedWall(floors.floor(1), vertices, {60, 30.0 + 6.0 * which}, {180, 30.0 + 6.0 * which},
                                        false);
        excluded->setSideQueryExclusion(which, 1);
    }
    (void)partition;
    (void)shortWall;
    frameFloorPlatformExtras(*platform, settings, extent);
    EXPECT_EQ(joistLinesAcross(floors.floor(0)), (std::vector<double>{0.75, 47.25, 48.75, 95.25}));
}

TEST_F(ParallelJoists, NeighboursOverlappingByLessThanThreeFeetMeetAtTheMiddle)
{
    frameBox* guided = createPlatformMember(pvector(Location2(0, 10), Location2(100, 10)), 1.5, *settings.target,
                                            *platform);
    guided->setKind(Kind::alongGuideLine, true);
    frameBox* beside = createPlatformMember(pvector(Location2(76, 11), Location2(200, 11)), 1.5, *settings.target,
                                            *platform);
    frameBox* far = createPlatformMember(pvector(Location2(0, 40), Location2(100, 40)), 1.5, *settings.target,
                                         *platform);
    far->setKind(Kind::alongGuideLine, true);
    frameBox* longOverlap = createPlatformMember(pvector(Location2(60, 41), Location2(200, 41)), 1.5,
                                                 *settings.target, *platform);
    meetShortOverlaps(*platform, *settings.target, settings.direction, 1.5);
    EXPECT_NEAR(guided->getAxis().getEndPoint(ENDV).x, 88.0, 1e-9);
    EXPECT_NEAR(beside->getAxis().getStart().x, 88.0, 1e-9);
    EXPECT_NEAR(far->getAxis().getEndPoint(ENDV).x, 100.0, 1e-9);
    EXPECT_NEAR(longOverlap->getAxis().getStart().x, 60.0, 1e-9);
}

// --- Rims along curved edges -------------------------------------------------------------------

namespace {

// A floor 144 deep with a half-circle bay of radius 72 on its east side.
std::unique_ptr<platForm> bayPlatform(double radius)
{
    auto bay = std::make_unique<platForm>();
    const double top = 2.0 * radius;
    bay->appendEdge(new Line(pvector(Location2(0, 0), Location2(0, top))));
    bay->appendEdge(new Line(pvector(Location2(0, top), Location2(100, top))));
    bay->appendEdge(new cirArc(Location2(100, radius), radius, M_PI / 2.0, -M_PI / 2.0, true));
    bay->appendEdge(new Line(pvector(Location2(100, 0), Location2(0, 0))));
    bay->recalculate();
    bay->setPlatKind(platForm::kFloor);
    bay->setThicknessSteps(192);
    return bay;
}

// Joists along y from x = 0 to where they meet the half circle.
void joistsAcrossBay(picture& where, platForm& platform, const std::vector<double>& ys, double radius)
{
    for (double y : ys) {
        const double x = 100.0 + std::sqrt(radius * radius - (y - radius) * (y - radius));
        createPlatformMember(pvector(Location2(0, y), Location2(x, y)), 1.5, where, platform);
    }
}

// Whether both ends of a rim lie on the sides of joists at the rows.
bool endsOnJoistSides(const frameBox& rim, const std::vector<double>& ys)
{
    bool on[2] = {false, false};
    for (int16_t end : {STARTV, ENDV}) {
        const double y = rim.getAxis().getEndPoint(end).y;
        for (double row : ys) {
            on[end] = on[end] || std::fabs(std::fabs(y - row) - 0.75) < 1e-6;
        }
    }
    return on[0] && on[1];
}

int chordsBetweenJoists(plan& where, const std::vector<double>& ys)
{
    int n = 0;
    for (frameBox* rim : rimsOf(where)) {
        n += endsOnJoistSides(*rim, ys) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(JoistRun, ABayGetsAChordBetweenNeighbouringJoistsHalfAWidthInsideTheArc)
{
    platform = floors.add(1, bayPlatform(72.0));
    std::vector<double> ys;
    for (double y = 8.0; y < 144.0; y += 16.0) {
        ys.push_back(y);
    }
    joistsAcrossBay(*settings.target, *platform, ys, 72.0);
    frameArcRims(*platform, settings);
    EXPECT_EQ(chordsBetweenJoists(floors.floor(0), ys), int(ys.size()) - 1);
    // Each chord lies half a width inside the chord of the arc between the
    // points where the joists' facing sides meet it.
    const Location2 centre(100, 72);
    int fillers = 0;
    for (frameBox* rim : rimsOf(floors.floor(0))) {
        const pvector& axis = rim->getAxis();
        const double half = axis.getLength() / 2.0;
        if (endsOnJoistSides(*rim, ys)) {
            const double outerChordDistance = std::sqrt(72.0 * 72.0 - half * half);
            EXPECT_NEAR(std::fabs(Line(axis).sideOf(centre)), outerChordDistance - 0.75, 0.05);
        } else {
            // The stretches past the last joists: chords of the arc half a
            // width inside, an end beside a joist fitted to its side.
            ++fillers;
            for (int16_t end : {STARTV, ENDV}) {
                const Location2 p = axis.getEndPoint(end);
                bool onSide = false;
                for (double row : ys) {
                    onSide = onSide || std::fabs(std::fabs(p.y - row) - 0.75) < 1e-6;
                }
                EXPECT_TRUE(onSide || std::fabs(p.distanceTo(centre) - 71.25) < 1e-6) << p.x << ", " << p.y;
            }
        }
    }
    EXPECT_GT(fillers, 0);
    // The joists end on the arc.
    for (frameBox* member : framedMembersOf(floors.floor(0))) {
        if (!member->getKind(Kind::isRimJoist)) {
            EXPECT_NEAR(member->getAxis().getEndPoint(ENDV).distanceTo(centre), 72.0, 1e-6);
            EXPECT_TRUE(member->getKind(Kind::hasDoubleEndCut));
        }
    }
}

TEST_F(JoistRun, AnArcNoJoistMeetsGetsChordsOfAtMostSixteenInchesAndATinyOneNone)
{
    platform = floors.add(1, bayPlatform(24.0));
    frameArcRims(*platform, settings);
    std::vector<frameBox*> rims = rimsOf(floors.floor(0));
    // Half a circle of radius 23.25 inside: 73 in in five chords.
    ASSERT_EQ(rims.size(), 5u);
    for (frameBox* rim : rims) {
        EXPECT_LE(rim->getLength(), 16.0);
    }
    for (frameBox* rim : rims) {
        rim->setKind(Kind::isRimJoist, false);
    }
    platform = floors.add(1, bayPlatform(2.5));
    frameArcRims(*platform, settings);
    EXPECT_TRUE(rimsOf(floors.floor(0)).empty());
}

TEST_F(JoistRun, CrossingsFiveInchesApartOrLessGetNoChordBetweenThem)
{
    platform = floors.add(1, bayPlatform(72.0));
    const std::vector<double> ys{70.0, 74.5};
    joistsAcrossBay(*settings.target, *platform, ys, 72.0);
    frameArcRims(*platform, settings);
    EXPECT_EQ(chordsBetweenJoists(floors.floor(0), ys), 0);
    EXPECT_FALSE(rimsOf(floors.floor(0)).empty());
}

TEST(FramingGeometry, AMemberEndFitsToAnEdgeItsCentreLineCrosses)
{
    FacedFloors floors({1});
    picture& objects = floors.floor(1).getPicture();
    frameBox* member = framedMemberOn(objects, pvector(Location2(0, 10), Location2(50, 10)), 0.0);
    // An edge at 45 degrees beyond the end.
    const Line skewed(pvector(Location2(50, 0), Location2(70, 20)));
    EXPECT_EQ(member->fitEndToEdge(ENDV, skewed, 0), 1);
    EXPECT_NEAR(member->getAxis().getEndPoint(ENDV).x, 60.0, 1e-9);
    EXPECT_EQ(std::abs(member->getEndCutAngle(ENDV)), 45 * 60);
    EXPECT_EQ(member->getSecondCutAngle(ENDV), member->getEndCutAngle(ENDV));
    EXPECT_FALSE(member->getKind(Kind::hasDoubleEndCut));
    const Line along(pvector(Location2(0, 20), Location2(50, 20)));
    EXPECT_EQ(member->fitEndToEdge(ENDV, along, 0), 0);
    EXPECT_NEAR(member->getAxis().getEndPoint(ENDV).x, 60.0, 1e-9);
}

TEST(FramingGeometry, AChordIsRefusedAcrossAMemberUnlessItsEndMovesOff)
{
    FacedFloors floors({1});
    picture& objects = floors.floor(1).getPicture();
    frameBox* joist = framedMemberOn(objects, pvector(Location2(0, 10), Location2(100, 10)), 0.0);
    std::vector<frameBox*> members{joist};
    frameBox* nearest = nullptr;
    // Its middle on the joist.
    pvector chord(Location2(95, 5), Location2(105, 15));
    EXPECT_FALSE(admitChord(chord, members, -1, nearest));
    EXPECT_EQ(nearest, nullptr);
    // Moving its start onto the joist takes the middle off it.
    pvector moved(Location2(99, 9), Location2(109, 19));
    EXPECT_TRUE(admitChord(moved, members, STARTV, nearest));
    EXPECT_EQ(nearest, joist);
    EXPECT_NEAR(moved.getStart().y, 10.0, 1e-9);
    // A beam carries no chord.
    joist->setKind(Kind::isBeam, true);
    pvector again(Location2(95, 5), Location2(105, 15));
    EXPECT_TRUE(admitChord(again, members, -1, nearest));
}

// --- Framing a platform ------------------------------------------------------------------------

namespace {

// The joists of the regular layout (no rims, no joists along edges or
// walls), ordered across the platform by their middle.
std::vector<frameBox*> regularJoistsOf(plan& where)
{
    std::vector<frameBox*> found;
    for (frameBox* member : framedMembersOf(where)) {
        if (member->getKind(Kind::fromJoistRun) && !member->getKind(Kind::alongGuideLine) &&
            !member->getKind(Kind::isRimJoist)) {
            found.push_back(member);
        }
    }
    std::sort(found.begin(), found.end(), [](frameBox* a, frameBox* b) {
        return a->getAxis().getMidPoint().x < b->getAxis().getMidPoint().x;
    });
    return found;
}

std::vector<double> joistXs(plan& where)
{
    std::vector<double> xs;
    for (frameBox* member : regularJoistsOf(where)) {
        xs.push_back(member->getAxis().getMidPoint().x);
    }
    return xs;
}

} // namespace

TEST(FramePlatform, AFloorOnTheFoundationIsFramedIntoItsOwnPlanOnTheGrid)
{
    FacedFloors floors({0});
    platForm* platform = floors.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    EXPECT_EQ(framePlatform(*platform, floors.document, false), 0);
    // The joists span the short way; the grid point at the outline's start
    // lies within half a width of it and gives way to the next.
    EXPECT_NEAR(platform->getAuxVector().length, 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(platform->getAuxVector().dy), 1.0, 1e-12);
    const std::vector<double> xs = joistXs(floors.floor(0));
    ASSERT_EQ(xs.size(), 7u);
    for (size_t i = 0; i < xs.size(); ++i) {
        // Half the default entry's floor joist width (0.5 in) past the grid.
        EXPECT_NEAR(xs[i], 16.0 * double(i + 1) + 0.25, 1e-9);
    }
    for (frameBox* member : framedMembersOf(floors.floor(0))) {
        EXPECT_TRUE(member->getKind(Kind::isFloor));
        EXPECT_EQ(member->getMemberNumber(), 0);
        EXPECT_EQ(member->getMemberSubNumber(), int32_t(platform->getID().value()));
    }
    bool rims = false;
    for (frameBox* member : framedMembersOf(floors.floor(0))) {
        rims = rims || member->getKind(Kind::isRimJoist);
    }
    EXPECT_TRUE(rims);
}

TEST(FramePlatform, TwoFloorsOfOneFloorKeepTheirMembersApartByTheirIdentities)
{
    FacedFloors floors({0});
    platForm* left = floors.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    platForm* right = floors.add(0, facedPlatform(box(240, 0, 360, 96), platForm::kFloor, 0.0));
    // Each platform joins the floor's document under a number of its own.
    ASSERT_FALSE(left->getID().isNone());
    ASSERT_FALSE(right->getID().isNone());
    ASSERT_NE(left->getID().value(), right->getID().value());
    ASSERT_EQ(framePlatform(*left, floors.document, false), 0);
    const size_t leftCount = framedMembersOf(floors.floor(0)).size();
    ASSERT_GT(leftCount, 0u);
    ASSERT_EQ(framePlatform(*right, floors.document, false), 0);
    const size_t all = framedMembersOf(floors.floor(0)).size();
    // The same outline moved along frames the same way.
    EXPECT_EQ(all, 2 * leftCount);
    for (const platForm* platform : {left, right}) {
        const std::vector<frameBox*> own = collectPlatformMembers(*platform, floors.floor(0).getPicture(), nullptr);
        EXPECT_EQ(own.size(), leftCount);
        const bool isLeft = platform == left;
        for (const frameBox* member : own) {
            EXPECT_EQ(member->getMemberSubNumber(), int32_t(platform->getID().value()));
            EXPECT_EQ(member->getAxis().getMidPoint().x < 180.0, isLeft);
        }
    }
}

TEST(FramePlatform, SettingsComeFromTheFloorWordsAndALapOfZeroStartsHalfAWidthEarlier)
{
    // Word 13 spacing, 11 width, 16 type, 6 lap (floors); 10, 8, 15, 7
    // (ceilings); sixteenths of an inch but the laps, in whole inches.
    roofParmsA::Values words{};
    words[7] = 24 * 16;
    words[5] = 2 * 16;
    words[10] = 2;
    words[0] = 3;
    words[4] = 12 * 16;
    words[2] = 28;
    words[9] = 3;
    words[1] = 0;
    words[11] = 8 | 4;
    FacedFloors floors({0, 1});
    floors.document.getRoofParms().setFloorParms(0, words);
    platForm* floor = floors.add(1, facedPlatform(box(10, 0, 130, 96), platForm::kFloor, 0.0));
    platformFramingParameters p = getPlatformFramingParameters(*floor, floors.document, 0);
    EXPECT_DOUBLE_EQ(p.spacing, 24.0);
    EXPECT_DOUBLE_EQ(p.width, 2.0);
    EXPECT_EQ(p.memberType, 2);
    EXPECT_EQ(p.lapSteps, 48);
    EXPECT_TRUE(p.edgePullBack);
    floor->setFloorType(5);
    EXPECT_EQ(getPlatformFramingParameters(*floor, floors.document, 0).memberType, 5);
    platForm* ceiling = floors.add(1, facedPlatform(box(10, 0, 130, 96), platForm::kCeilingBelow, 0.0));
    p = getPlatformFramingParameters(*ceiling, floors.document, 0);
    EXPECT_DOUBLE_EQ(p.spacing, 12.0);
    EXPECT_DOUBLE_EQ(p.width, 1.75);
    EXPECT_EQ(p.memberType, 3);
    EXPECT_EQ(p.lapSteps, 0);
    EXPECT_FALSE(p.edgePullBack);
    EXPECT_FALSE(p.alignedStart);
    // The default entry of another floor: 16 in, 1.5 in, a lap of 4 in.
    p = getPlatformFramingParameters(*ceiling, floors.document, 1);
    EXPECT_DOUBLE_EQ(p.spacing, 16.0);
    EXPECT_DOUBLE_EQ(p.width, 1.5);
    EXPECT_EQ(p.lapSteps, 64);

    // The grid runs through the model origin: from the outline's start at
    // x = 10, stations -10 + 16 n; a lap of 0 moves them back half a width.
    FacedFloors lapped({0});
    roofParmsA::Values plain{};
    plain[7] = 16 * 16;
    plain[5] = 24;
    plain[0] = 3;
    plain[10] = 2;
    lapped.document.getRoofParms().setFloorParms(0, plain);
    platForm* a = lapped.add(0, facedPlatform(box(10, 0, 130, 96), platForm::kFloor, 0.0));
    ASSERT_EQ(framePlatform(*a, lapped.document, false), 0);
    std::vector<double> xs = joistXs(lapped.floor(0));
    ASSERT_FALSE(xs.empty());
    EXPECT_NEAR(xs.front(), 16.0 + 0.75, 1e-9);
    // Every member, rims and joists alike, is of the floor's member type.
    for (frameBox* member : framedMembersOf(lapped.floor(0))) {
        EXPECT_EQ(member->getMemberType(), 2);
    }

    FacedFloors unlapped({0});
    plain[0] = 0;
    unlapped.document.getRoofParms().setFloorParms(0, plain);
    platForm* b = unlapped.add(0, facedPlatform(box(10, 0, 130, 96), platForm::kFloor, 0.0));
    ASSERT_EQ(framePlatform(*b, unlapped.document, false), 0);
    xs = joistXs(unlapped.floor(0));
    ASSERT_FALSE(xs.empty());
    EXPECT_NEAR(xs.front(), 16.0, 1e-9);
}

TEST(FramePlatform, ASpacingThatIsNotPositiveCountsAsUnset)
{
    for (int16_t spacing : {int16_t(0), int16_t(-16)}) {
        FacedFloors floors({0});
        roofParmsA::Values words{};
        words[7] = spacing;
        words[5] = 0;
        floors.document.getRoofParms().setFloorParms(0, words);
        platForm* platform = floors.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
        const platformFramingParameters p = getPlatformFramingParameters(*platform, floors.document, 0);
        EXPECT_DOUBLE_EQ(p.spacing, 16.0);
        EXPECT_DOUBLE_EQ(p.width, 1.5);
        ASSERT_EQ(framePlatform(*platform, floors.document, false), 0);
        EXPECT_EQ(joistXs(floors.floor(0)).size(), 7u);
    }
}

TEST(FramePlatform, FloorWordsWrittenAndReadBackSetTheJoistSpacing)
{
    // A floor entry of 24 in joists written with the roof settings and read
    // into another document's: that document frames on its 24 in grid.
    Document source;
    roofParmsA::Values words{};
    words[7] = 24 * 16;
    words[5] = 24;
    words[0] = 3;
    source.getRoofParms().setFloorParms(0, words);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    source.getRoofParms().write(out);

    FacedFloors floors({0});
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    floors.document.getRoofParms().read(in);
    platForm* platform = floors.add(0, facedPlatform(box(0, 0, 240, 96), platForm::kFloor, 0.0));
    ASSERT_EQ(framePlatform(*platform, floors.document, false), 0);
    const std::vector<double> xs = joistXs(floors.floor(0));
    ASSERT_EQ(xs.size(), 9u);
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], 24.0 * double(i + 1) + 0.75, 1e-9) << i;
    }
}

TEST(FramePlatform, PlatformsNotBuiltAndOutlinesOfTooFewEdgesMakeNothing)
{
    for (uint32_t flags : {platForm::kNoFaces, platForm::kNoFacesShared, platForm::kMonolithicSlab}) {
        FacedFloors floors({0});
        platForm* platform = floors.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
        platform->setPlatFlags(flags);
        EXPECT_EQ(framePlatform(*platform, floors.document, false), -1);
        EXPECT_TRUE(framedMembersOf(floors.floor(0)).empty());
    }
    FacedFloors floors({0});
    platForm* two = floors.add(0, facedPlatform({{0, 0}, {100, 0}}, platForm::kFloor, 0.0));
    EXPECT_EQ(framePlatform(*two, floors.document, false), -1);
    // Not a deck: nothing in deck mode. A ceiling of the room below on
    // floor 2 without a plan of floor 1: not framed.
    platForm* plain = floors.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    EXPECT_EQ(framePlatform(*plain, floors.document, true), -1);
    EXPECT_TRUE(framedMembersOf(floors.floor(0)).empty());
    FacedFloors gap({0, 2});
    platForm* ceiling = gap.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kCeilingBelow, 96.0));
    EXPECT_EQ(framePlatform(*ceiling, gap.document, false), -1);
    // A top-storey ceiling is framed into its own floor.
    platForm* top = gap.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kTopCeiling, 96.0));
    EXPECT_EQ(framePlatform(*top, gap.document, false), 2);
    ASSERT_FALSE(framedMembersOf(gap.floor(2)).empty());
    for (frameBox* member : framedMembersOf(gap.floor(2))) {
        EXPECT_TRUE(member->getKind(Kind::isCeiling));
        EXPECT_FALSE(member->getKind(Kind::isFloor));
    }
}

TEST(FramePlatform, WithoutUsableEdgesTheZeroDirectionIsStoredUnlessTheDirectionIsKept)
{
    // Edges of no length give the direction nothing.
    const std::vector<Location2> point{{10, 10}, {10, 10}, {10, 10}};
    FacedFloors floors({0});
    platForm* platform = floors.add(0, facedPlatform(point, platForm::kFloor, 0.0));
    platform->setAuxVector(Vector2(1.0, 0.0, 1.0));
    framePlatform(*platform, floors.document, false);
    EXPECT_EQ(platform->getAuxVector().length, 0.0);
    EXPECT_EQ(platform->getAuxVector().dx, 0.0);

    platForm* kept = floors.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    kept->setPlatFlags(platForm::kKeepJoistDirection);
    kept->setAuxVector(Vector2(1.0, 0.0, 0.1));
    ASSERT_EQ(framePlatform(*kept, floors.document, false), 0);
    EXPECT_EQ(kept->getAuxVector().dx, 1.0);
    EXPECT_EQ(kept->getAuxVector().length, 0.1);
    // A kept direction shorter than 0.1 is replaced.
    FacedFloors again({0});
    platForm* shortKept = again.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    shortKept->setPlatFlags(platForm::kKeepJoistDirection);
    shortKept->setAuxVector(Vector2(1.0, 0.0, 0.05));
    ASSERT_EQ(framePlatform(*shortKept, again.document, false), 0);
    EXPECT_EQ(shortKept->getAuxVector().length, 1.0);
}

// --- Cut ends of members ---------------------------------------------------------------------

TEST(MemberEnds, ShiftingKeepsTheEndsOnTheirCuts)
{
    frameBox square;
    square.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    square.setWidth(2.0);
    square.shiftSideways(3.0);
    EXPECT_NEAR(square.getLength(), 100.0, 1e-12);
    EXPECT_NEAR(square.getAxis().getDirection(STARTV).dx, 1.0, 1e-12);
    // The right of a member running east is south.
    EXPECT_NEAR(square.getAxis().getStart().y, -3.0, 1e-12);
    EXPECT_NEAR(square.getAxis().getStart().x, 0.0, 1e-12);

    frameBox cut;
    cut.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    cut.setEndCutAngle(ENDV, 2700);
    cut.shiftSideways(3.0);
    EXPECT_NEAR(cut.getLength(), 103.0, 1e-9);
    EXPECT_NEAR(cut.getAxis().getStart().x, 0.0, 1e-12);
    // Both ends cut: end 0 moves by the tangent of its own cut.
    cut.setEndCutAngle(STARTV, 2700);
    cut.shiftSideways(-1.0);
    EXPECT_NEAR(cut.getLength(), 103.0, 1e-9);
    EXPECT_NEAR(cut.getAxis().getStart().x, -1.0, 1e-9);
}

TEST(MemberEnds, NarrowingOnlyWhereTheCutsCrossInsideTheWidth)
{
    // Cuts of +45 and -45 degrees meet half the length to the right.
    const auto wedge = [](double length) {
        auto member = std::make_unique<frameBox>();
        member->setAxis(pvector(Location2(0, 0), Location2(length, 0)));
        member->setWidth(4.0);
        member->setEndCutAngle(STARTV, 2700);
        member->setEndCutAngle(ENDV, -2700);
        return member;
    };
    frameBox square;
    square.setAxis(pvector(Location2(0, 0), Location2(10, 0)));
    square.setWidth(4.0);
    EXPECT_FALSE(square.narrowToEndCuts());
    EXPECT_FALSE(wedge(10.0)->narrowToEndCuts());
    // 0.0005 inside counts as none; 0.005 does not.
    auto barely = wedge(3.999);
    EXPECT_FALSE(barely->narrowToEndCuts());
    EXPECT_DOUBLE_EQ(barely->getWidth(), 4.0);
    auto inside = wedge(2.0);
    ASSERT_TRUE(inside->narrowToEndCuts());
    EXPECT_NEAR(inside->getWidth(), 3.0, 1e-9);
    // The strip on the right went: the centre moved half of it left.
    EXPECT_NEAR(inside->getAxis().getStart().y, 0.5, 1e-9);
}

TEST(MemberEnds, SplittingAtALineThroughAnEndGivesNothing)
{
    FacedFloors floors({0});
    picture& objects = floors.floor(0).getPicture();
    frameBox* member = framedMemberOn(objects, pvector(Location2(0, 0), Location2(100, 0)), 0.0);
    EXPECT_EQ(member->splitAtLine(pvector(Location2(100, -10), Location2(100, 10))), nullptr);
    EXPECT_EQ(member->splitAtLine(pvector(Location2(0, -10), Location2(0, 10))), nullptr);
    EXPECT_EQ(member->splitAtLine(pvector(Location2(0, 5), Location2(100, 5))), nullptr);
    frameBox* piece = member->splitAtLine(pvector(Location2(30, -10), Location2(50, 10)));
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(member->getLength(), 40.0, 1e-9);
    EXPECT_NEAR(piece->getAxis().getStart().x, 40.0, 1e-9);
    EXPECT_NEAR(piece->getAxis().getEndPoint(ENDV).x, 100.0, 1e-9);
    // Both cut along the line, at 45 degrees.
    EXPECT_EQ(std::abs(member->getEndCutAngle(ENDV)), 2700);
    EXPECT_EQ(piece->getEndCutAngle(STARTV), member->getEndCutAngle(ENDV));
    EXPECT_EQ(framedMembersOf(floors.floor(0)).size(), 2u);
}

TEST(MemberEnds, AMemberIsFittedToACircleOnlyNearlyTangentToItsBand)
{
    const auto fitted = [](double centreY, double radius, double length, frameBox*& piece, size_t& count) {
        FacedFloors floors({0});
        picture& objects = floors.floor(0).getPicture();
        frameBox* member = framedMemberOn(objects, pvector(Location2(0, 0), Location2(length, 0)), 0.0);
        member->setWidth(2.0);
        const cirArc arc(Location2(length / 2.0, centreY), radius, 0.0, M_PI, true);
        piece = fitMemberToArc(arc, *member);
        count = framedMembersOf(floors.floor(0)).size();
        if (piece != nullptr) {
            EXPECT_TRUE(member->getKind(Kind::hasDoubleEndCut));
            EXPECT_TRUE(piece->getKind(Kind::hasDoubleEndCut));
            // Both meet at the circle's nearest point, cut square along the
            // radius there and along the chord to the band's near side.
            EXPECT_NEAR(member->getAxis().getEndPoint(ENDV).x, length / 2.0, 1e-9);
            EXPECT_NEAR(piece->getAxis().getStart().x, length / 2.0, 1e-9);
            EXPECT_EQ(member->getEndCutAngle(ENDV), 0);
            EXPECT_NE(member->getSecondCutAngle(ENDV), 0);
            EXPECT_EQ(piece->getSecondCutAngle(STARTV), -member->getSecondCutAngle(ENDV));
            EXPECT_NEAR(member->getEndCutOffset(ENDV), 0.5, 1e-9);
        }
        return piece != nullptr;
    };
    frameBox* piece = nullptr;
    size_t count = 0;
    // The circle dips 0.5 into the band south of the member.
    EXPECT_TRUE(fitted(-20.5, 20.0, 100.0, piece, count));
    EXPECT_EQ(count, 2u);
    // Missing the band's far side by half a width, or crossing the middle
    // line well off tangent: none.
    EXPECT_FALSE(fitted(-21.0, 20.0, 100.0, piece, count));
    EXPECT_FALSE(fitted(-10.0, 20.0, 100.0, piece, count));
    EXPECT_EQ(count, 1u);
    // A chord longer than the member: none.
    EXPECT_FALSE(fitted(-20.5, 20.0, 6.0, piece, count));
}

TEST(MemberEnds, ACopiedCutSwapsItsHalvesBetweenEndsThatFaceOppositeWays)
{
    frameBox source;
    source.setKind(Kind::hasDoubleEndCut, true);
    source.setEndCutAngle(STARTV, 600);
    source.setSecondCutAngle(STARTV, -300);
    source.setEndCutOffset(STARTV, 0.25);
    frameBox opposite;
    opposite.setEndCutAngle(STARTV, 120);
    copyEndCut(opposite, ENDV, source, STARTV);
    EXPECT_TRUE(opposite.getKind(Kind::hasDoubleEndCut));
    EXPECT_EQ(opposite.getEndCutAngle(ENDV), -300);
    EXPECT_EQ(opposite.getSecondCutAngle(ENDV), 600);
    EXPECT_DOUBLE_EQ(opposite.getEndCutOffset(ENDV), -0.25);
    // The other end becomes a double cut along its own.
    EXPECT_EQ(opposite.getSecondCutAngle(STARTV), -120);
    frameBox same;
    copyEndCut(same, STARTV, source, STARTV);
    EXPECT_EQ(same.getEndCutAngle(STARTV), 600);
    EXPECT_EQ(same.getSecondCutAngle(STARTV), -300);
    EXPECT_DOUBLE_EQ(same.getEndCutOffset(STARTV), 0.25);
    frameBox single;
    frameBox plain;
    plain.setEndCutAngle(ENDV, 450);
    copyEndCut(single, STARTV, plain, ENDV);
    EXPECT_EQ(single.getEndCutAngle(STARTV), 450);
    EXPECT_FALSE(single.getKind(Kind::hasDoubleEndCut));
}

// --- Joining deck members ----------------------------------------------------------------------

namespace {

frameBox* pieceMember(picture& where, Location2 from, Location2 to, int32_t piece, double top = 0.0)
{
    frameBox* member = framedMemberOn(where, pvector(from, to), top);
    member->setMemberSubNumber(piece);
    return member;
}

} // namespace

TEST(DeckMemberJoins, CollinearMembersOfTwoPiecesJoinAcrossAtMostThreeWidths)
{
    struct Case {
        double gap;
        int32_t secondPiece;
        double secondTop;
        bool joined;
    };
    const Case cases[] = {
        {4.5, 2, 0.0, true},   // 3 widths
        {4.8, 2, 0.0, false},  // 3.2 widths
        {4.5, 1, 0.0, false},  // one piece
        {4.5, 2, 0.15, false}, // tops apart
        {0.0, 2, 0.0, true},
    };
    for (const Case& c : cases) {
        FacedFloors floors({0});
        picture& objects = floors.floor(0).getPicture();
        frameBoxList members{pieceMember(objects, {0, 0}, {50, 0}, 1),
                             pieceMember(objects, {50 + c.gap, 0}, {100, 0}, c.secondPiece, c.secondTop)};
        frameBoxList none;
        joinCollinearMembers(members, none);
        EXPECT_EQ(members[1] == nullptr, c.joined) << c.gap;
        EXPECT_EQ(framedMembersOf(floors.floor(0)).size(), c.joined ? 1u : 2u) << c.gap;
        EXPECT_NEAR(members[0]->getLength(), c.joined ? 100.0 : 50.0, 1e-9) << c.gap;
    }
}

TEST(DeckMemberJoins, ACrossingMemberEndingInsideTheJoinIsPulledBackToItsFace)
{
    FacedFloors floors({0});
    picture& objects = floors.floor(0).getPicture();
    frameBoxList members{pieceMember(objects, {0, 0}, {50, 0}, 1), pieceMember(objects, {54.5, 0}, {100, 0}, 2)};
    frameBox* into = pieceMember(objects, {52, 30}, {52, 0}, 3);
    frameBox* far = pieceMember(objects, {20, 30}, {20, 0}, 3);
    frameBoxList crossing{into, far};
    joinCollinearMembers(members, crossing);
    EXPECT_NEAR(into->getAxis().getEndPoint(ENDV).y, 0.75, 1e-9);
    // Far from the join: left as it was.
    EXPECT_NEAR(far->getAxis().getEndPoint(ENDV).y, 0.0, 1e-9);
}

TEST(DeckMemberJoins, ASideBySideOverlapIsCutBackAndAShortRestDeleted)
{
    for (double start : {95.0, 94.0}) {
        FacedFloors floors({0});
        picture& objects = floors.floor(0).getPicture();
        frameBox* member = pieceMember(objects, {0, 0}, {100, 0}, 1);
        frameBoxList list{pieceMember(objects, {start, 1}, {start == 95.0 ? 105.0 : 106.0, 1}, 2)};
        cutBackOverlappingMember(*member, list);
        if (start == 95.0) {
            EXPECT_EQ(list[0], nullptr);
            EXPECT_EQ(framedMembersOf(floors.floor(0)).size(), 1u);
        } else {
            ASSERT_NE(list[0], nullptr);
            EXPECT_NEAR(list[0]->getAxis().getStart().x, 100.0, 1e-9);
            EXPECT_NEAR(list[0]->getLength(), 6.0, 1e-9);
        }
    }
}

TEST(DeckMemberJoins, CornerRowsMeetOnEachOthersSidesUntilAPairMeetsAtAShallowAngle)
{
    FacedFloors floors({0});
    picture& objects = floors.floor(0).getPicture();
    // Row A runs east from the corner, row B north into it.
    frameBox* a = pieceMember(objects, {0, 0}, {100, 0}, 1);
    frameBox* b = pieceMember(objects, {0, -100}, {0, 10}, 2);
    frameBox* a2 = pieceMember(objects, {0, 20}, {100, 20}, 1);
    frameBox* b2 = pieceMember(objects, {0, 30}, {100, 31}, 2);
    frameBoxList rowA{a, a2};
    frameBoxList rowB{b, b2};
    joinCornerRows(0.25, rowA, rowB);
    // B runs on to A's far side; A starts the gap past B's side.
    EXPECT_NEAR(b->getAxis().getEndPoint(ENDV).y, 0.75, 1e-9);
    EXPECT_NEAR(a->getAxis().getStart().x, 1.0, 1e-9);
    // The second pair runs side by side: left alone.
    EXPECT_NEAR(a2->getAxis().getStart().x, 0.0, 1e-9);
    EXPECT_NEAR(b2->getAxis().getStart().x, 0.0, 1e-9);
}

TEST(DeckMemberJoins, TheEdgeBetweenTwoEdgesOneApart)
{
    auto quad = facedPlatform(box(0, 0, 10, 10), platForm::kFloor, 0.0);
    const std::vector<Line*> q = quad->getEdges();
    EXPECT_EQ(edgeBetween(q[0], q[2]), q[1]);
    EXPECT_EQ(edgeBetween(q[3], q[1]), q[2]);
    EXPECT_EQ(edgeBetween(q[0], q[3]), nullptr);
    EXPECT_EQ(edgeBetween(q[0], nullptr), nullptr);
    auto pentagon = facedPlatform({{0, 0}, {0, 10}, {5, 15}, {10, 10}, {10, 0}}, platForm::kFloor, 0.0);
    const std::vector<Line*> p = pentagon->getEdges();
    EXPECT_EQ(edgeBetween(p[0], p[3]), p[4]);
    EXPECT_EQ(edgeBetween(p[0], q[2]), nullptr);
}

TEST(TidyAutoFraming, SliversGoOnlyFloorRimsAreJoinedAndSillPlatesStayOut)
{
    FacedFloors floors({0});
    plan& floor = floors.floor(0);
    picture& objects = floor.getPicture();
    frameBox* sliver = pieceMember(objects, {0, 50}, {0.8, 50}, 1);
    frameBox* kept = pieceMember(objects, {0, 60}, {0.9, 60}, 1);
    frameBox* ceilingSliver = framedMemberOn(objects, pvector(Location2(0, 70), Location2(0.5, 70)), 0.0, {Kind::isCeiling});
    frameBox* plank = framedMemberOn(objects, pvector(Location2(0, 80), Location2(0.5, 80)), 0.0, {Kind::isFloor, Kind::isPlank});
    // Collinear pieces: floor rims join; joists, ceiling members and sill
    // plates do not.
    frameBox* rim = pieceMember(objects, {0, 0}, {50, 0}, 1);
    rim->setKind(Kind::isRimJoist, true);
    pieceMember(objects, {51, 0}, {100, 0}, 2)->setKind(Kind::isRimJoist, true);
    frameBox* joist = pieceMember(objects, {0, 30}, {50, 30}, 1);
    pieceMember(objects, {51, 30}, {100, 30}, 2);
    framedMemberOn(objects, pvector(Location2(0, 10), Location2(50, 10)), 0.0, {Kind::isCeiling})->setMemberSubNumber(1);
    framedMemberOn(objects, pvector(Location2(51, 10), Location2(100, 10)), 0.0, {Kind::isCeiling})->setMemberSubNumber(2);
    framedMemberOn(objects, pvector(Location2(0, 20), Location2(50, 20)), 0.0, {Kind::isFloor, Kind::isSillPlate})
        ->setMemberSubNumber(1);
    framedMemberOn(objects, pvector(Location2(51, 20), Location2(100, 20)), 0.0, {Kind::isFloor, Kind::isSillPlate})
        ->setMemberSubNumber(2);
    (void)sliver;
    (void)ceilingSliver;
    floor.tidyAutoFraming();
    const std::vector<frameBox*> left = framedMembersOf(floor);
    EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), plank), 1);
    EXPECT_EQ(left.size(), 9u);
    EXPECT_NEAR(rim->getLength(), 100.0, 1e-9);
    EXPECT_NEAR(joist->getLength(), 50.0, 1e-9);
}

// --- The floor and ceiling framing step ----------------------------------------------------------

TEST(FloorCeilingFraming, OneFloorFramesNothing)
{
    FacedFloors floors({0});
    floors.add(0, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    floors.floor(0).setFloorFramingStale(true);
    EXPECT_TRUE(floors.document.needsFloorCeilingFraming());
    floors.document.buildFloorCeilingFraming();
    EXPECT_TRUE(framedMembersOf(floors.floor(0)).empty());
}

TEST(FloorCeilingFraming, RebuildAllFramesEveryFloorButTheTopAndClearsTheMarks)
{
    FacedFloors floors({0, 1, 2});
    floors.add(1, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    floors.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 108.0));
    floors.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kCeilingBelow, 96.0));
    platForm* top = floors.add(2, facedPlatform(box(0, 0, 120, 96), platForm::kTopCeiling, 204.0));
    EXPECT_FALSE(floors.document.needsFloorCeilingFraming());
    floors.document.getRoofParms().setAuxByte2(1);
    EXPECT_TRUE(floors.floor(1).hasUnframedPlatforms());
    EXPECT_TRUE(floors.document.needsFloorCeilingFraming());
    for (int f : {0, 1, 2}) {
        floors.floor(f).setFloorFramingStale(true);
        floors.floor(f).setCeilingFramingStale(true);
    }
    floors.document.buildFloorCeilingFraming();
    for (int f : {0, 1}) {
        EXPECT_FALSE(floors.floor(f).isFloorFramingStale()) << f;
        EXPECT_FALSE(floors.floor(f).isCeilingFramingStale()) << f;
        EXPECT_GT(countKind(floors.floor(f), Kind::isFloor), 0) << f;
    }
    // Floor 1 carries the ceiling of the room below floor 2; the top floor
    // is never a source, so its own ceiling waits.
    EXPECT_GT(countKind(floors.floor(1), Kind::isCeiling), 0);
    EXPECT_EQ(countKind(floors.floor(2), Kind::isCeiling), 0);
    EXPECT_EQ(top->getTagByte(), 0);
    EXPECT_TRUE(floors.floor(2).isFloorFramingStale());
    // Framed twice, the members are replaced, not doubled.
    const size_t once = framedMembersOf(floors.floor(0)).size();
    floors.document.buildFloorCeilingFraming();
    EXPECT_EQ(framedMembersOf(floors.floor(0)).size(), once);
}

TEST(FloorCeilingFraming, ASolidConcreteFloorLosesItsFramingAndKeptMembersSurvive)
{
    FacedFloors floors({0, 1});
    platForm* slab = floors.add(1, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    slab->setFloorType(platForm::kSlabFloorType);
    picture& objects = floors.floor(0).getPicture();
    frameBox* automatic = framedMemberOn(objects, pvector(Location2(0, 10), Location2(50, 10)), 0.0);
    frameBox* kept = framedMemberOn(objects, pvector(Location2(0, 20), Location2(50, 20)), 0.0,
                                    {Kind::isFloor, Kind::keepOnRebuild});
    frameBox* rafter = framedMemberOn(objects, pvector(Location2(0, 30), Location2(50, 30)), 0.0,
                                      {Kind::isFloor, Kind::isRafter});
    frameBox* deck = framedMemberOn(objects, pvector(Location2(0, 40), Location2(50, 40)), 0.0,
                                    {Kind::isFloor, Kind::isDeck});
    frameBox* ceiling = framedMemberOn(objects, pvector(Location2(0, 50), Location2(50, 50)), 0.0, {Kind::isCeiling});
    floors.floor(0).setFloorFramingStale(true);
    floors.markStructureCurrent();
    floors.document.runFramingCommand();
    const std::vector<frameBox*> left = framedMembersOf(floors.floor(0));
    EXPECT_EQ(std::count(left.begin(), left.end(), automatic), 0);
    EXPECT_EQ(left, (std::vector<frameBox*>{kept, rafter, deck, ceiling}));
    EXPECT_EQ(slab->getTagByte(), 1);
}

TEST(FloorCeilingFraming, AFloorAndItsLinkedCeilingAreFramedAsOneUnionThatDoesNotStay)
{
    FacedFloors floors({0, 1});
    platForm* floor = floors.add(1, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    platForm* linked = floors.add(1, facedPlatform(box(120, 0, 240, 96), platForm::kCeilingBelow, 0.0));
    linked->setLinkedPlatNo(floor->getListIndex() + 1);
    const int32_t platforms = floors.floor(1).getPlatforms().size();
    floors.floor(0).setFloorFramingStale(true);
    floors.floor(0).setCeilingFramingStale(true);
    floors.document.buildFloorCeilingFraming();
    EXPECT_EQ(floors.floor(1).getPlatforms().size(), platforms);
    // The joists of the union run across both outlines' width, every one
    // from the floor pass; the linked ceiling makes no ceiling members.
    double reach = 0.0;
    for (frameBox* member : regularJoistsOf(floors.floor(0))) {
        reach = std::max(reach, member->getAxis().getMidPoint().x);
        EXPECT_TRUE(member->getKind(Kind::isFloor));
    }
    EXPECT_GT(reach, 200.0);
    EXPECT_EQ(countKind(floors.floor(0), Kind::isCeiling), 0);
    EXPECT_EQ(linked->getTagByte(), 1);
}

TEST(FloorCeilingFraming, TheFramingCommandShowsTheStepsTextOnlyWhenAFloorNeedsIt)
{
    FacedFloors floors({0, 1});
    floors.add(1, facedPlatform(box(0, 0, 120, 96), platForm::kFloor, 0.0));
    floors.markStructureCurrent();
    std::vector<std::string> shown;
    StatusTextSink before = setStatusTextSink([&](const std::string& text) { shown.push_back(text); });
    floors.document.runFramingCommand();
    EXPECT_TRUE(shown.empty());
    floors.floor(0).setFloorFramingStale(true);
    floors.document.runFramingCommand();
    setStatusTextSink(before);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Build Floor/Ceiling Framing");
    EXPECT_EQ(shown[1], getMainStatusText());
    EXPECT_GT(countKind(floors.floor(0), Kind::isFloor), 0);
    EXPECT_FALSE(floors.document.needsFloorCeilingFraming());
}

// --- Treated sill plates ----------------------------------------------------------------------------

namespace {

// Floor 0's foundation walls (8 in, concrete) under floor 1's framed walls.
struct SillFloors {
    FacedFloors floors{{0, 1}};
    JoinedVertices below;
    JoinedVertices above;
    SillFloors()
    {
        // Foundation walls take default material kind 7, other walls kind 8.
        genPlanInfo& info = *floors.document.getGenInfo();
        // The foundation settings, as every new document makes them.
        info.getDefault(26);
        mConcrete = std::make_shared<matDesc>();
        mLumber = std::make_shared<matDesc>();
        mLumber->setName("Lumber");
        info.setDefaultMaterialNumber(7, info.addMatDesc(mConcrete));
        info.setDefaultMaterialNumber(8, info.addMatDesc(mLumber));
        concrete(true);
        framedOnTop(true);
    }
    void concrete(bool solid) { mConcrete->setMaterialType(solid ? matDesc::kTypeArea : matDesc::kTypeFraming); }
    void framedOnTop(bool framed) { mLumber->setMaterialType(framed ? matDesc::kTypeFraming : matDesc::kTypeArea); }
    std::shared_ptr<matDesc> mConcrete;
    std::shared_ptr<matDesc> mLumber;
    foundation& settings() { return *findDefaultFoundation(&floors.floor(0)); }
    // A foundation wall whose top lies at the heights over the stretches
    // (start, end, height).
    Wall* foundationWall(Location2 a, Location2 b, std::vector<std::array<double, 3>> tops = {})
    {
        Wall* wall = drawJoinedWall(floors.floor(0), below, a, b, false);
        wall->setThickness(8.0);
        wall->setFoundationWall(true);
        if (tops.empty()) {
            tops.push_back({0.0, wall->getLength(), 24.0});
        }
        for (const auto& [from, to, height] : tops) {
            WallHeightSegment top;
            top.init(WallHeightSegment::kTop, height, 0, from, to);
            wall->getHeightSegments().push_back(top);
        }
        return wall;
    }
    Wall* wallOnTop(Location2 a, Location2 b) { return drawJoinedWall(floors.floor(1), above, a, b, false); }
    std::vector<frameBox*> plates()
    {
        std::vector<frameBox*> found;
        for (frameBox* member : framedMembersOf(floors.floor(0))) {
            if (member->getKind(Kind::isSillPlate)) {
                found.push_back(member);
            }
        }
        return found;
    }
    // The stretches the plates cover along x, in order.
    std::vector<std::pair<double, double>> spansAlongX()
    {
        std::vector<std::pair<double, double>> spans;
        for (frameBox* plate : plates()) {
            const pvector& axis = plate->getAxis();
            const double a = axis.getStart().x;
            const double b = axis.getEndPoint(ENDV).x;
            spans.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(spans.begin(), spans.end());
        return spans;
    }
};

opening* placeOpening(Wall& wall, std::unique_ptr<opening> made, double along, double width)
{
    made->setPositionAlong(along);
    made->setWidth(width);
    made->setWall(&wall);
    wall.getOpeningList().push_back(made.get());
    return made.release();
}

} // namespace

TEST(SillPlates, AFramedWallOnAConcreteWallGetsOnePlateSizedByTheFoundation)
{
    UnitSystemGuard units(false);
    SillFloors sill;
    sill.foundationWall({0, 0}, {240, 0});
    sill.wallOnTop({0, 0}, {240, 0});
    sill.floors.floor(0).buildSillPlates();
    const std::vector<frameBox*> plates = sill.plates();
    ASSERT_EQ(plates.size(), 1u);
    const frameBox& plate = *plates.front();
    // 1.5 in by 5.5 in, on the wall's top, under the middle of the wall on top.
    EXPECT_NEAR(plate.getWidth(), 5.5, 1e-12);
    EXPECT_NEAR(plate.getDepth(), 1.5, 1e-12);
    EXPECT_NEAR(plate.getEndHeight(0), 25.5, 1e-12);
    EXPECT_NEAR(plate.getEndHeight(1), 25.5, 1e-12);
    EXPECT_TRUE(plate.getKind(Kind::isFloor));
    EXPECT_EQ(sill.spansAlongX(), (std::vector<std::pair<double, double>>{{0.0, 240.0}}));
    EXPECT_NEAR(plate.getAxis().getStart().y, 0.0, 1e-9);
    // Laid again, the plates are replaced.
    sill.floors.floor(0).buildSillPlates();
    EXPECT_EQ(sill.plates().size(), 1u);
}

TEST(SillPlates, NoneWithoutASizeUnderASolidWallOrOnAFramedFoundation)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        int16_t thickness, width;
        bool concrete, framedOnTop;
        size_t plates;
    } cases[] = {
        {"as built", 24, 88, true, true, 1},          {"no width", 24, 0, true, true, 0},
        {"no thickness", 0, 88, true, true, 0},       {"solid wall on top", 24, 88, true, false, 0},
        {"framed foundation wall", 24, 88, false, true, 0},
    };
    for (const Case& c : cases) {
        SillFloors sill;
        sill.settings().setSillAllowance(c.thickness);
        sill.settings().setReservedLength(c.width);
        sill.concrete(c.concrete);
        sill.framedOnTop(c.framedOnTop);
        sill.foundationWall({0, 0}, {240, 0});
        sill.wallOnTop({0, 0}, {240, 0});
        sill.floors.floor(0).buildSillPlates();
        EXPECT_EQ(sill.plates().size(), c.plates) << c.what;
    }
}

TEST(SillPlates, WithoutAWallOnTopThePlateLiesAgainstTheFirstFace)
{
    UnitSystemGuard units(false);
    SillFloors sill;
    Wall* wall = sill.foundationWall({0, 0}, {240, 0});
    placeOpening(*wall, std::make_unique<door>(&sill.floors.document), 120.0, 36.0);
    sill.floors.floor(0).buildSillPlates();
    // Openings break the plate only under a wall on top.
    ASSERT_EQ(sill.plates().size(), 1u);
    const double face = wall->getLayerLineOffset(0, 0, 1);
    const double other = wall->getLayerLineOffset(1, 0, 1);
    EXPECT_NEAR(std::fabs(face - other), 8.0, 1e-9);
    EXPECT_NEAR(wall->getSignedDistance(sill.plates().front()->getAxis().getMidPoint()),
                face + (other > face ? 2.75 : -2.75), 1e-9);
}

TEST(SillPlates, ADoorBreaksThePlateHalfItsWidthAndMarginFromItsCentre)
{
    UnitSystemGuard units(false);
    SillFloors sill;
    Wall* wall = sill.foundationWall({0, 0}, {240, 0});
    Wall* top = sill.wallOnTop({0, 0}, {240, 0});
    opening* doorway = placeOpening(*top, std::make_unique<door>(&sill.floors.document), 120.0, 36.0);
    doorway->setFramingSetting(opening::kSideAllowanceSetting, 16);
    // A platform opening marked to keep the sill breaks nothing.
    auto kept = std::make_unique<platOpen>(&sill.floors.document);
    kept->setFlagByte(0, 0x20);
    placeOpening(*wall, std::move(kept), 40.0, 20.0);
    sill.floors.floor(0).buildSillPlates();
    const std::vector<std::pair<double, double>> spans = sill.spansAlongX();
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[0].first, 0.0, 1e-9);
    EXPECT_NEAR(spans[0].second, 120.0 - 18.5, 1e-9);
    EXPECT_NEAR(spans[1].first, 120.0 + 18.5, 1e-9);
    EXPECT_NEAR(spans[1].second, 240.0, 1e-9);
    // Without the mark it breaks the plate too.
    auto gap = std::make_unique<platOpen>(&sill.floors.document);
    gap->setFlagByte(0, 0x01);
    placeOpening(*wall, std::move(gap), 40.0, 20.0);
    sill.floors.floor(0).buildSillPlates();
    EXPECT_EQ(sill.plates().size(), 3u);
}

TEST(SillPlates, ATopSteppingDownGivesAPlateAtEachHeight)
{
    UnitSystemGuard units(false);
    SillFloors sill;
    sill.foundationWall({0, 0}, {240, 0}, {{0.0, 120.0, 24.0}, {120.0, 240.0, 12.0}});
    sill.wallOnTop({0, 0}, {240, 0});
    sill.floors.floor(0).buildSillPlates();
    std::vector<frameBox*> plates = sill.plates();
    ASSERT_EQ(plates.size(), 2u);
    std::sort(plates.begin(), plates.end(), [](frameBox* a, frameBox* b) {
        return a->getAxis().getMidPoint().x < b->getAxis().getMidPoint().x;
    });
    EXPECT_NEAR(plates[0]->getEndHeight(0), 25.5, 1e-12);
    EXPECT_NEAR(plates[1]->getEndHeight(1), 13.5, 1e-12);
    EXPECT_EQ(sill.spansAlongX(), (std::vector<std::pair<double, double>>{{0.0, 120.0}, {120.0, 240.0}}));
}

TEST(SillPlates, AQuarterCircleWallGetsSixChordsOfFifteenDegrees)
{
    UnitSystemGuard units(false);
    SillFloors sill;
    Wall* wall = sill.foundationWall({120, 0}, {0, 120});
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, M_PI / 2.0, false));
    ASSERT_TRUE(wall->isCurved());
    wall->getHeightSegments().front().setPosition(1, wall->getLength());
    sill.floors.floor(0).buildSillPlates();
    const std::vector<frameBox*> plates = sill.plates();
    ASSERT_EQ(plates.size(), 6u);
    for (frameBox* plate : plates) {
        const Location2 a = plate->getAxis().getStart();
        const Location2 b = plate->getAxis().getEndPoint(ENDV);
        const double radius = std::hypot(a.x, a.y);
        EXPECT_NEAR(std::hypot(b.x, b.y), radius, 1e-9);
        const double turn = std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
        EXPECT_NEAR(turn, M_PI / 12.0, 1e-9);
    }
}

TEST(SillPlates, PlatesAtARightCornerMeetWithoutOverlapping)
{
    UnitSystemGuard units(false);
    SillFloors sill;
    Wall* first = sill.foundationWall({0, 0}, {240, 0});
    Wall* second = sill.foundationWall({240, 0}, {240, -180});
    sill.floors.floor(0).buildSillPlates();
    std::vector<frameBox*> plates = sill.plates();
    ASSERT_EQ(plates.size(), 2u);
    frameBox* along = plates[0]->getAxis().getMidPoint().y > -20 ? plates[0] : plates[1];
    frameBox* across = along == plates[0] ? plates[1] : plates[0];
    // The first plate stops at the second's face; the second runs on.
    const double acrossX = across->getAxis().getStart().x;
    double reach = std::max(along->getAxis().getStart().x, along->getAxis().getEndPoint(ENDV).x);
    EXPECT_NEAR(std::fabs(acrossX - reach), 2.75, 1e-9);
    EXPECT_LT(reach, acrossX);
    EXPECT_NEAR(across->getLength(), 180.0, 1e-9);
    (void)first;
    (void)second;
    // The second plate's end at the corner stays clear of the first plate's
    // band across the corner's inside.
    const double alongY = along->getAxis().getStart().y;
    const double cornerEnd = std::max(across->getAxis().getStart().y, across->getAxis().getEndPoint(ENDV).y);
    EXPECT_NEAR(cornerEnd, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(alongY), 1.25, 1e-9);
}

TEST(FloorCeilingFraming, SillPlatesAreLaidOnceWhenBothKindsAreRebuilt)
{
    UnitSystemGuard units(false);
    SillFloors sill;
    sill.foundationWall({0, 0}, {240, 0});
    sill.wallOnTop({0, 0}, {240, 0});
    sill.floors.floor(0).setFloorFramingStale(true);
    sill.floors.floor(0).setCeilingFramingStale(true);
    sill.floors.document.buildFloorCeilingFraming();
    EXPECT_EQ(sill.plates().size(), 1u);
}

TEST(MemberEnds, APlankEndIsTrimmedAlongTheEdgeItCrossesAndLeftWhenItMissesIt)
{
    FacedFloors floors({0});
    picture& objects = floors.floor(0).getPicture();
    frameBox* plank = framedMemberOn(objects, pvector(Location2(0, 0), Location2(100, 0)), 0.0,
                                     {Kind::isFloor, Kind::isPlank});
    const Line slanted(pvector(Location2(80, -20), Location2(100, 20)));
    EXPECT_EQ(trimPlankEnds(*plank, ENDV, slanted), 1);
    EXPECT_NEAR(plank->getAxis().getEndPoint(ENDV).x, 90.0, 1e-9);
    EXPECT_NEAR(plank->getAxis().getStart().x, 0.0, 1e-9);
    const pvector cut = plank->getEndCutLine(ENDV, 0);
    EXPECT_NEAR(cut.getDirection(STARTV).cross(slanted.getPvector().getDirection(STARTV)), 0.0, 1e-3);
    EXPECT_NEAR(plank->getWidth(), 1.5, 1e-12);
    const Line apart(pvector(Location2(0, 10), Location2(100, 10)));
    EXPECT_EQ(trimPlankEnds(*plank, STARTV, apart), 0);
    EXPECT_NEAR(plank->getAxis().getStart().x, 0.0, 1e-9);
}

TEST(MemberEnds, AnEndStopsAtTheFaceOfAMemberItRunsIntoAtItsHeight)
{
    FacedFloors floors({0});
    picture& objects = floors.floor(0).getPicture();
    auto deep = [&](Location2 a, Location2 b, double top, std::vector<Kind> kinds) {
        frameBox* member = framedMemberOn(objects, pvector(a, b), top, kinds);
        member->setDepth(9.25);
        return member;
    };
    frameBox* joist = deep({0, 50}, {99, 50}, 10.0, {Kind::isFloor});
    frameBox* header = deep({100, 0}, {100, 100}, 10.0, {Kind::isFloor});
    const MemberFilter floorsOnly = [](const frameBox& member) { return member.getKind(Kind::isFloor); };
    ASSERT_TRUE(fitEndToMembers(*joist, ENDV, floorsOnly, 5, objects));
    EXPECT_NEAR(joist->getAxis().getEndPoint(ENDV).x, 100.0 - header->getWidth() / 2.0, 1e-9);
    EXPECT_EQ(joist->getEndCutAngle(ENDV), 0);
    // At its start a member under it, one the filter refuses and a
    // parallel one stop nothing.
    deep({-0.5, 0}, {-0.5, 100}, 0.75, {Kind::isFloor});
    deep({0, 40}, {100, 40}, 10.0, {Kind::isFloor});
    deep({0.5, 0}, {0.5, 100}, 10.0, {Kind::isCeiling});
    EXPECT_FALSE(fitEndToMembers(*joist, STARTV, floorsOnly, 5, objects));
    EXPECT_NEAR(joist->getAxis().getStart().x, 0.0, 1e-9);
    // The floor's clean-up fits every accepted member but the planks.
    frameBox* plank = deep({0, 70}, {99, 70}, 10.0, {Kind::isFloor, Kind::isPlank});
    frameBox* other = deep({0, 30}, {99, 30}, 10.0, {Kind::isFloor});
    fitMemberEndsOfFloor(floors.document, floorsOnly, 0);
    EXPECT_NEAR(plank->getAxis().getEndPoint(ENDV).x, 99.0, 1e-9);
    EXPECT_NEAR(other->getAxis().getEndPoint(ENDV).x, 100.0 - header->getWidth() / 2.0, 1e-9);
}

TEST(FloorCeilingFraming, ARoomCeilingNoCeilingPlatformCarriesIsFramedThroughATemporaryOne)
{
    UnitSystemGuard units(false);
    FacedFloors floors({0, 1});
    JoinedVertices vertices;
    const std::vector<Location2> corners = {{0, 0}, {0, 144}, {192, 144}, {192, 0}};
    for (size_t i = 0; i < corners.size(); ++i) {
        drawJoinedWall(floors.floor(1), vertices, corners[i], corners[(i + 1) % corners.size()], i + 1 == corners.size());
    }
    const int32_t platforms = floors.floor(1).getPlatforms().size();
    floors.floor(1).frameRoomCeilings();
    EXPECT_GT(countKind(floors.floor(1), Kind::isCeiling), 0);
    EXPECT_EQ(countKind(floors.floor(1), Kind::isFloor), 0);
    EXPECT_EQ(floors.floor(1).getPlatforms().size(), platforms);
    // A room whose ceiling has its platform is framed with that platform.
    for (frameBox* member : framedMembersOf(floors.floor(1))) {
        floors.floor(1).getPicture().removeObject(member, 1);
        delete member;
    }
    floors.add(1, facedPlatform(box(0, 0, 192, 144), platForm::kTopCeiling, 96.0));
    floors.floor(1).frameRoomCeilings();
    EXPECT_EQ(countKind(floors.floor(1), Kind::isCeiling), 0);
}

namespace {

// The x of the middle of each regular joist of the kind, in order.
std::vector<double> regularJoistXsOfKind(plan& where, Kind kind)
{
    std::vector<double> xs;
    for (frameBox* member : regularJoistsOf(where)) {
        if (member->getKind(kind)) {
            xs.push_back(member->getAxis().getMidPoint().x);
        }
    }
    return xs;
}

} // namespace

TEST(FloorCeilingFraming, APlanWhoseRoofSettingsRebuildAllIsFramedAsItOpens)
{
    UnitSystemGuard units(false);
    // Two storeys of one 16 x 12 ft room (centre lines) under an attic
    // floor, written with the switch set, no framing in the file.
    const std::filesystem::path path = testing_support::makeTempFolder("rebuild-all") / "storeys.plan";
    {
        FacedFloors floors({1, 2, 3});
        const std::vector<Location2> corners = {{0, 0}, {0, 144}, {192, 144}, {192, 0}};
        for (int f : {1, 2}) {
            JoinedVertices vertices;
            for (size_t i = 0; i < corners.size(); ++i) {
                drawJoinedWall(floors.floor(f), vertices, corners[i], corners[(i + 1) % corners.size()],
                               i + 1 == corners.size());
            }
        }
        floors.document.getRoofParms().setAuxByte2(1);
        ASSERT_EQ(floors.document.saveToFile(path.string(), true), 0);
    }
    Document opened;
    ASSERT_TRUE(opened.open(path.string(), false));
    EXPECT_EQ(opened.getRoofParms().getAuxByte2(), 1);
    plan* first = opened.getFloorPlan(1);
    plan* second = opened.getFloorPlan(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Floor 1 carries the joists of floor 2's floor and of its own ceiling,
    // 16 in apart across the room; floor 2 those of its ceiling.
    for (Kind kind : {Kind::isFloor, Kind::isCeiling}) {
        const std::vector<double> xs = regularJoistXsOfKind(*first, kind);
        ASSERT_GE(xs.size(), 8u) << int(kind);
        for (size_t i = 1; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i] - xs[i - 1], 16.0, 1e-6) << int(kind) << " joist " << i;
        }
    }
    EXPECT_GE(regularJoistXsOfKind(*second, Kind::isCeiling).size(), 8u);
    EXPECT_TRUE(regularJoistXsOfKind(*second, Kind::isFloor).empty());
}
