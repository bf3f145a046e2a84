// Platforms against the roof planes that come down into them: the cut
// distances and lines, the cut of the platforms and what drops, the roof
// heights and offsets their edges take, and the split where offsets make an
// outline cross itself.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolygonMerge.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "error/MessageRecord.h"
#include "foundation/Units.h"
#include "JoinedWalls.h"
#include "platform/PlatformRoofCuts.h"
#include "platform/PlatformShapes.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A roof plane whose first corner-to-corner edge is its baseline.
Roof* rc_addRoof(plan& floor, const std::vector<Location2>& corners, double elevation, double pitchDegrees)
{
    auto roof = std::make_unique<Roof>();
    for (size_t i = 0; i < corners.size(); ++i) {
        roof->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    roof->setClosed(true);
    roof->recalculate();
    roof->setElevation(elevation);
    roof->setPitch(pitchDegrees * kPi / 180.0);
    Roof* placed = roof.release();
    floor.getPicture().addObject(placed);
    placed->setDocument(*floor.getDocument());
    return placed;
}

// The eave of a plane along y = -12 (running west), rising northward.
std::vector<Location2> rc_eaveRoof(double x0, double x1)
{
    return {{x1, -12}, {x0, -12}, {x0, 72}, {x1, 72}};
}

struct RoofCutBounds {
    double left, top, right, bottom;
};

RoofCutBounds rc_boundsOf(const polyLine& outline)
{
    RoofCutBounds b{};
    outline.getBox2D(b.left, b.top, b.right, b.bottom);
    return b;
}

std::vector<const WallHeightSegment*> rc_roofSegmentsOf(const Line& edge)
{
    std::vector<const WallHeightSegment*> found;
    if (const platEd* record = platEd::of(edge)) {
        for (const WallHeightSegment& s : record->heightSegments) {
            if (s.getKind() == WallHeightSegment::kRoofHeight) {
                found.push_back(&s);
            }
        }
    }
    return found;
}

// The edge of the platform lying along y at its lowest.
Line* rc_lowestEdge(const platForm& platform)
{
    Line* best = nullptr;
    for (Line* edge : platform.getEdges()) {
        const double y = std::max(edge->getStart().y, edge->getEndPoint(ENDV).y);
        if (edge->getLength() > 1.0 && std::fabs(edge->getPvector().getVector().dy) < 1e-9 &&
            (best == nullptr || y < best->getStart().y)) {
            best = edge;
        }
    }
    return best;
}

struct RoofCuts : ::testing::Test {
    UnitSystemGuard units{false};
    FacedFloors floors{{0, 1}};
    Document& document = floors.document;

    // A floor platform of floor 1 at 120, 12 in thick.
    platForm* addPlatform(double y1, double x1 = 240.0)
    {
        std::unique_ptr<platForm> made = facedPlatform(box(0, 0, x1, y1), platForm::kFloor, 120.0);
        made->setRoomNo2(0);
        return floors.add(1, std::move(made));
    }
};

TEST_F(RoofCuts, ThePlaneStandsHalfAnInchAboveTheTopAndTheUndersideAtTheCutDistances)
{
    platForm* platform = addPlatform(144);
    struct Case {
        double pitch;
        uint32_t flags;
        double dUnder;
        double dTop;
    };
    const Case cases[] = {{45.0, 0u, 8.5, 20.5}, {90.0, 0u, 0.0, 0.0}, {45.0, 1u, 0.0, 0.0}, {0.5, 0u, 0.0, 0.0}};
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1});
        Roof* roof = rc_addRoof(fresh.floor(1), rc_eaveRoof(-12, 252), 100.0, c.pitch);
        roof->setRoofFlags(c.flags);
        double dUnder = -1.0;
        double dTop = -1.0;
        getRoofCutDistances(*roof, dUnder, dTop, *platform);
        EXPECT_NEAR(dUnder, c.dUnder, 1e-9) << c.pitch << " " << c.flags;
        EXPECT_NEAR(dTop, c.dTop, 1e-9) << c.pitch << " " << c.flags;
    }
}

TEST_F(RoofCuts, TheCutLineLiesDUnderFromTheBaselineUnlessThePlaneStandsAboveThePlatform)
{
    platForm* platform = addPlatform(144);
    // Eave at 90: the plane reaches the underside (108) + 0.5 at 18.5 in.
    Roof* low = rc_addRoof(floors.floor(1), rc_eaveRoof(-12, 252), 90.0, 45.0);
    std::vector<pvector> lines;
    bool ok = false;
    ASSERT_EQ(roofCutLines(*low, *platform, lines, ok), 1);
    EXPECT_TRUE(ok);
    const Line cut(lines[0]);
    EXPECT_NEAR(cut.sideOf(Location2(100, 6.5)), 0.0, 1e-9);
    EXPECT_LT(cut.sideOf(Location2(100, -12)), 0.0) << "the baseline lies on the negative side";
    // An eave at 115 stands above the underside's level everywhere.
    Roof* high = rc_addRoof(floors.floor(1), rc_eaveRoof(-12, 252), 115.0, 45.0);
    EXPECT_EQ(roofCutLines(*high, *platform, lines, ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(RoofCuts, AnEaveThroughAPlatformCutsItAtTheCutLineAndWhatIsLeftThinOrUnderItGoes)
{
    struct Case {
        double depth;     // the platform's extent northward
        bool remains;
    };
    // The cut line lies at y = 6.5: 144 keeps 6.5..144, 16 a strip 9.5 in
    // wide; 12 leaves a strip of 5.5 in, too narrow to stand 4 in in from
    // its edges, 7 a half-inch sliver; 5 lies wholly under the cut.
    const Case cases[] = {{144.0, true}, {16.0, true}, {12.0, false}, {7.0, false}, {5.0, false}};
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1});
        std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 240, c.depth), platForm::kFloor, 120.0);
        made->setRoomNo2(0);
        platForm* before = fresh.add(1, std::move(made));
        // A wall standing on the platform with its bottom from it.
        auto standing = std::make_unique<Wall>();
        standing->setReferenceLine(pvector(Location2(20, 3), Location2(200, 3)));
        standing->createEndVertices(false);
        Wall* wallOn = standing.release();
        wallOn->moveToPlan(&fresh.floor(1), nullptr);
        WallHeightSegment bottom(WallHeightSegment::kBase, 120.0, 120.0);
        bottom.setPosition(1, 180.0);
        bottom.setSourceObject(before);
        bottom.setSourceType(WallHeightSegment::kSourcePlatform);
        wallOn->getHeightSegments() = {bottom};
        rc_addRoof(fresh.floor(1), rc_eaveRoof(-12, 252), 90.0, 45.0);
        fresh.document.cutAllPlatformsByRoofs();
        const std::vector<platForm*> left = platformsOnFloor(fresh.floor(1));
        ASSERT_EQ(left.size(), c.remains ? 1u : 0u) << c.depth;
        if (!c.remains) {
            // The bottom goes with the platform; what the wall has then are
            // the defaults the rebuild gives, from no platform.
            for (const WallHeightSegment& s : wallOn->getHeightSegments()) {
                EXPECT_EQ(s.getSource().getCachedObject(), nullptr) << "the bottom goes with the platform";
            }
            EXPECT_FALSE(wallOn->getHeightSegments().empty());
            continue;
        }
        const RoofCutBounds b = rc_boundsOf(*left[0]);
        EXPECT_NEAR(std::min(b.top, b.bottom), 6.5, 1e-6);
        EXPECT_NEAR(std::max(b.top, b.bottom), c.depth, 1e-6);
        EXPECT_NEAR(std::fabs(left[0]->getArea()), 240.0 * (c.depth - 6.5), 1e-4);
        // The new edge along the cut: the plane under it at 108.5 over its
        // whole length and 3 in beyond each end (the plane reaches past
        // both), a record the cut made; an old edge keeps its mark.
        EXPECT_EQ(wallOn->getHeightSegments().front().getSource().getCachedObject(), left[0])
            << "the wall's bottom now comes from what remains";
        Line* cutEdge = rc_lowestEdge(*left[0]);
        ASSERT_NE(cutEdge, nullptr);
        const auto segments = rc_roofSegmentsOf(*cutEdge);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_NEAR(segments[0]->getHeight(0), 108.5, 1e-6);
        EXPECT_NEAR(segments[0]->getHeight(1), 108.5, 1e-6);
        EXPECT_NEAR(segments[0]->getPosition(0), -3.0, 1e-6);
        EXPECT_NEAR(segments[0]->getPosition(1), 243.0, 1e-6);
        EXPECT_EQ(segments[0]->getSourceType(), WallHeightSegment::kSourceRoof);
        const platEd* record = platEd::of(*cutEdge);
        EXPECT_NE(record->edgeByte & kEdgeResetByCut, 0);
        EXPECT_EQ(record->edgeByte & kEdgeAlongOutline, 0);
        for (Line* edge : left[0]->getEdges()) {
            const double y = std::max(edge->getStart().y, edge->getEndPoint(ENDV).y);
            if (std::fabs(y - c.depth) < 1e-6 && std::fabs(edge->getPvector().getVector().dy) < 1e-9) {
                EXPECT_NE(platEd::of(*edge)->edgeByte & kEdgeAlongOutline, 0) << "the far edge was there before";
            }
        }
    }
}

TEST_F(RoofCuts, ASecondPieceTheCutLeavesUnderTenSquareInchesDrops)
{
    // A platform like a U opening north, its base under the cut line at
    // y = 6.5: the cut leaves the wide western arm and a 3-in eastern arm
    // reaching 3 or 4 in past the line (9 or 12 sq in, neither under an
    // inch thick).
    struct Case {
        double reach;
        size_t pieces;
    };
    const Case cases[] = {{3.0, 1}, {4.0, 2}};
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1});
        const double h = 6.5 + c.reach;
        std::unique_ptr<platForm> made = facedPlatform(
            {{0, 0}, {0, 144}, {100, 144}, {100, 3}, {200, 3}, {200, h}, {203, h}, {203, 0}}, platForm::kFloor, 120.0);
        made->setRoomNo2(0);
        fresh.add(1, std::move(made));
        rc_addRoof(fresh.floor(1), rc_eaveRoof(-12, 252), 90.0, 45.0);
        fresh.document.cutAllPlatformsByRoofs();
        const std::vector<platForm*> left = platformsOnFloor(fresh.floor(1));
        ASSERT_EQ(left.size(), c.pieces) << c.reach;
        double area = 0.0;
        for (const platForm* piece : left) {
            area += std::fabs(piece->getArea());
        }
        EXPECT_NEAR(area, 100.0 * 137.5 + (c.pieces == 2 ? 3.0 * c.reach : 0.0), 1e-4) << c.reach;
    }
}

TEST_F(RoofCuts, TheRoofStepCutsThePlatformsThatStayAfterTheirEdgesForgetTheOldPlanes)
{
    platForm* floorPlatform = addPlatform(144);
    platForm* ceiling = floors.add(1, facedPlatform(box(0, 300, 240, 444), platForm::kTopCeiling, 120.0));
    for (platForm* p : {floorPlatform, ceiling}) {
        for (Line* edge : p->getEdges()) {
            platEd* record = platEd::of(*edge);
            record->heightSegments.emplace_back(WallHeightSegment::kRoofHeight, 1.0, 1.0);
            record->edgeOffset = 5;
            record->roofThickness = 7;
        }
    }
    // Only the ceiling's edges forget.
    document.clearPlatformEdgeWallLinks();
    for (Line* edge : floorPlatform->getEdges()) {
        EXPECT_EQ(platEd::of(*edge)->heightSegments.size(), 1u);
        EXPECT_EQ(platEd::of(*edge)->edgeOffset, 5);
    }
    for (Line* edge : ceiling->getEdges()) {
        EXPECT_TRUE(platEd::of(*edge)->heightSegments.empty());
        EXPECT_EQ(platEd::of(*edge)->edgeOffset, 0);
        EXPECT_EQ(platEd::of(*edge)->roofThickness, 0);
    }
    // A roof-only rebuild cuts the floor platform under the new eave.
    rc_addRoof(floors.floor(1), rc_eaveRoof(-12, 252), 90.0, 45.0);
    testing::internal::CaptureStderr();
    document.BuildRoofFloorsCeilings(Document::kRebuildRoofs, false);
    testing::internal::GetCapturedStderr();
    bool cut = false;
    for (platForm* p : platformsOnFloor(floors.floor(1))) {
        const RoofCutBounds b = rc_boundsOf(*p);
        cut = cut || std::fabs(std::min(b.top, b.bottom) - 6.5) < 1e-6;
    }
    EXPECT_TRUE(cut);
}

TEST_F(RoofCuts, AFloorPlatformWithoutItsSecondRoomIsCutOnlyNearTheGround)
{
    for (const int32_t secondRoom : {-1, 0}) {
        FacedFloors fresh({0, 1});
        std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 240, 144), platForm::kFloor, 120.0);
        made->setRoomNo2(secondRoom);
        platForm* platform = fresh.add(1, std::move(made));
        rc_addRoof(fresh.floor(1), rc_eaveRoof(-12, 252), 90.0, 45.0);
        fresh.document.cutAllPlatformsByRoofs();
        const std::vector<platForm*> left = platformsOnFloor(fresh.floor(1));
        ASSERT_EQ(left.size(), 1u);
        const RoofCutBounds b = rc_boundsOf(*left[0]);
        // Without a terrain the ground stands at -10000, far below.
        EXPECT_NEAR(std::min(b.top, b.bottom), secondRoom < 0 ? 0.0 : 6.5, 1e-6) << secondRoom;
        EXPECT_EQ(left[0] == platform, secondRoom < 0);
    }
}

TEST_F(RoofCuts, AnEdgeUnderAPlaneItDoesNotReachStandsBackByItsOffset)
{
    // Eaves at 100 (west half) and 104 (east half) 12 in outside the
    // platform: the cut lines stay outside, the edges must stand back by
    // 8.5 and 4.5 in, and a connector joins the two collinear edges.
    std::unique_ptr<platForm> made = std::make_unique<platForm>();
    const std::vector<Location2> corners{{0, 0}, {0, 144}, {240, 144}, {240, 0}, {120, 0}};
    for (size_t i = 0; i < corners.size(); ++i) {
        made->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    made->recalculate();
    made->setPlatKind(platForm::kFloor);
    made->setElevation(120.0);
    made->setThicknessSteps(192);
    made->setRoomNo2(0);
    floors.add(1, std::move(made));
    rc_addRoof(floors.floor(1), rc_eaveRoof(-12, 120), 100.0, 45.0);
    rc_addRoof(floors.floor(1), rc_eaveRoof(120, 252), 104.0, 45.0);
    document.cutAllPlatformsByRoofs();
    std::vector<platForm*> left = platformsOnFloor(floors.floor(1));
    ASSERT_EQ(left.size(), 1u);
    int16_t west = -1;
    int16_t east = -1;
    int connectors = 0;
    for (Line* edge : left[0]->getEdges()) {
        const platEd* record = platEd::of(*edge);
        ASSERT_NE(record, nullptr);
        if (edge->getLength() < 1e-9) {
            ++connectors;
            EXPECT_NE(edge->getLineFlags() & 0x02, 0);
            EXPECT_NEAR(edge->getStart().x, 120.0, 1e-9);
            continue;
        }
        if (std::fabs(edge->getStart().y) < 1e-9 && std::fabs(edge->getEndPoint(ENDV).y) < 1e-9) {
            (edge->getPosition().x < 120.0 ? west : east) = record->edgeOffset;
            EXPECT_EQ(record->roofThickness, 192);
        }
    }
    EXPECT_EQ(west, 136);
    EXPECT_EQ(east, 72);
    EXPECT_EQ(connectors, 1);

    // Moved by those offsets the outline stays simple: one platform, its
    // outline as it was, marked as offset.
    const double area = left[0]->getArea();
    document.applyPlatformEdgeOffsets();
    left = platformsOnFloor(floors.floor(1));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0]->getArea(), area, 1e-6);
    EXPECT_TRUE(left[0]->hasPlatFlag(0x100));
}

TEST_F(RoofCuts, AnEdgeIsSplitWhereThePlanesAlongItStepInDepth)
{
    // One edge along y = 0 under eaves at 100 (west) and 104 (east): the
    // planes cut in 4 in apart, so the edge splits at x = 120 and each part
    // stands back by its own offset.
    floors.add(1, facedPlatform(box(0, 0, 240, 144), platForm::kFloor, 120.0))->setRoomNo2(0);
    rc_addRoof(floors.floor(1), rc_eaveRoof(-12, 120), 100.0, 45.0);
    rc_addRoof(floors.floor(1), rc_eaveRoof(120, 252), 104.0, 45.0);
    document.cutAllPlatformsByRoofs();
    const std::vector<platForm*> left = platformsOnFloor(floors.floor(1));
    ASSERT_EQ(left.size(), 1u);
    std::vector<int16_t> offsets;
    int marks = 0;
    for (Line* edge : left[0]->getEdges()) {
        if (edge->getLength() < 1e-9) {
            ++marks;
            EXPECT_NEAR(edge->getStart().x, 120.0, 1e-6);
            EXPECT_NEAR(edge->getStart().y, 0.0, 1e-6);
        } else if (std::fabs(edge->getStart().y) < 1e-9 && std::fabs(edge->getEndPoint(ENDV).y) < 1e-9) {
            offsets.push_back(platEd::of(*edge)->edgeOffset);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets, (std::vector<int16_t>{72, 136}));
    EXPECT_GE(marks, 1);
}

TEST_F(RoofCuts, AWalkThatPassesTwiceAndTwoHundredMoreThanItsPlatformsIsReportedAndLeavesTheFloor)
{
    // 205 flat planes under a platform, each a strip across it, cut it into
    // 206 pieces, each 9 in wide or more: the walk over them passes 2m and
    // m + 200 for m = 1.
    floors.add(1, facedPlatform(box(0, 0, 2060, 100), platForm::kFloor, 120.0))->setRoomNo2(0);
    for (int i = 0; i < 205; ++i) {
        const double x = 9.0 + 10.0 * i;
        rc_addRoof(floors.floor(1), {{x + 1, -10}, {x, -10}, {x, 110}, {x + 1, 110}}, 50.0, 0.0);
    }
    testing_support::ReportWatch watch;
    document.cutAllPlatformsByRoofs();
    EXPECT_EQ(watch.countCode(272008799), 1);
    const std::vector<platForm*> left = platformsOnFloor(floors.floor(1));
    EXPECT_EQ(left.size(), 206u);
    // The pieces the walk never reached have no roof heights on their edges.
    int without = 0;
    for (platForm* piece : left) {
        const std::vector<Line*> edges = piece->getEdges();
        const bool any =
            std::any_of(edges.begin(), edges.end(), [](Line* e) { return !rc_roofSegmentsOf(*e).empty(); });
        without += any ? 0 : 1;
    }
    EXPECT_GE(without, 1);
}

TEST_F(RoofCuts, OffsetsThatMakeAnOutlineCrossItselfSplitIt)
{
    // Two squares joined by a neck 8 in wide whose edges stand back by 6 in.
    const std::vector<Location2> corners{{0, 0},    {0, 48},   {48, 48},  {48, 28}, {96, 28}, {96, 48},
                                         {144, 48}, {144, 0},  {96, 0},   {96, 20}, {48, 20}, {48, 0}};
    std::unique_ptr<platForm> made = facedPlatform(corners, platForm::kFloor, 120.0);
    for (Line* edge : made->getEdges()) {
        const bool neck = std::fabs(edge->getPvector().getVector().dy) < 1e-9 &&
                          (std::fabs(edge->getStart().y - 28) < 1e-9 || std::fabs(edge->getStart().y - 20) < 1e-9);
        platEd* record = platEd::of(*edge);
        ASSERT_NE(record, nullptr);
        record->edgeOffset = int16_t(neck ? 6 * 16 : 0);
    }
    const double area = made->getArea();
    platForm* platform = floors.add(1, std::move(made));
    document.applyPlatformEdgeOffsets();
    const std::vector<platForm*> left = platformsOnFloor(floors.floor(1));
    // The neck gives out: the two squares stay, their outlines where they
    // were.
    ASSERT_EQ(left.size(), 2u);
    for (platForm* piece : left) {
        EXPECT_TRUE(piece->hasPlatFlag(0x100));
        EXPECT_NEAR(std::fabs(piece->getArea()), 48.0 * 48.0, 1e-6);
        const RoofCutBounds b = rc_boundsOf(*piece);
        EXPECT_NEAR(std::fabs(b.right - b.left), 48.0, 1e-6);
        EXPECT_NEAR(std::fabs(b.top - b.bottom), 48.0, 1e-6);
    }
    EXPECT_NEAR(std::fabs(area), 2.0 * 48.0 * 48.0 + 48.0 * 8.0, 1e-6);
    (void)platform;
}

TEST_F(RoofCuts, APieceOfAQuarterSquareFootOrLessIsDeleted)
{
    for (const double side : {6.0, 6.1}) {
        FacedFloors fresh({0, 1});
        fresh.add(1, facedPlatform(box(0, 0, 6.0, side), platForm::kFloor, 120.0));
        fresh.document.applyPlatformEdgeOffsets();
        EXPECT_EQ(platformsOnFloor(fresh.floor(1)).size(), side > 6.0 ? 1u : 0u) << side;
    }
}

TEST_F(RoofCuts, ANotchInsideAWallLeavesTheOutlineADeeperOneStays)
{
    // A ceiling drawn to the north face (y = 3) of a 6-in wall along y = 0
    // running west, with a 12-in stretch dropping to the south face: the
    // notch goes, the outline runs along the face. One 14 in deep, beyond
    // a foot and the wall, stays; so does one where no wall runs.
    struct Case {
        double depth;
        bool wall;
        bool removed;
    };
    const Case cases[] = {{6.0, true, true}, {14.0, true, false}, {6.0, false, false}};
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1});
        const double y = 3.0 - c.depth;
        const std::vector<Location2> corners{{0, 3}, {0, 100}, {200, 100}, {200, 3}, {92, 3}, {92, y}, {80, y}, {80, 3}};
        platForm* platform = fresh.add(1, facedPlatform(corners, platForm::kTopCeiling, 110.0));
        if (c.wall) {
            auto wall = std::make_unique<Wall>();
            wall->setReferenceLine(pvector(Location2(250, 0), Location2(-50, 0)));
            wall->createEndVertices(false);
            wall->setThickness(6.0);
            wall.release()->moveToPlan(&fresh.floor(1), nullptr);
        }
        const double area = std::fabs(platform->getArea());
        EXPECT_EQ(removeWallNotches(fresh.document, *platform), c.removed ? 1 : 0) << c.depth << " " << c.wall;
        platform->removeShortEdges(1.0, 3.0, 3.0, true);
        const RoofCutBounds b = rc_boundsOf(*platform);
        if (c.removed) {
            EXPECT_NEAR(std::min(b.top, b.bottom), 3.0, 1e-9);
            EXPECT_NEAR(std::fabs(platform->getArea()), area - 12.0 * c.depth, 1e-6);
            EXPECT_EQ(platform->numEdges(), 5) << "the jog, the stretch in the wall and the stub go";
        } else {
            EXPECT_NEAR(std::min(b.top, b.bottom), y, 1e-9);
            EXPECT_NEAR(std::fabs(platform->getArea()), area, 1e-6);
        }
    }
}

TEST_F(RoofCuts, ShortFlatArcsBecomeLinesThatKeepTheirRecords)
{
    for (const double radius : {200.0, 50.0}) {
        // An arc of chord 10 between (0, 0) and (10, 0).
        const double half = std::asin(5.0 / radius);
        const Location2 centre(5.0, -radius * std::cos(half));
        auto* arc = new cirArc(centre, radius, kPi / 2 + half, kPi / 2 - half, true);
        std::unique_ptr<platForm> made = std::make_unique<platForm>();
        made->appendEdge(arc);
        made->appendEdge(new Line(pvector(arc->getEndPoint(ENDV), Location2(5, -40))));
        made->appendEdge(new Line(pvector(Location2(5, -40), arc->getEndPoint(STARTV))));
        made->recalculate();
        platEd* record = platEd::of(*arc);
        ASSERT_NE(record, nullptr);
        record->edgeOffset = 7;
        EXPECT_NEAR(std::hypot(arc->getEndPoint(ENDV).x - arc->getStart().x, arc->getEndPoint(ENDV).y - arc->getStart().y),
                    10.0, 1e-6);
        EXPECT_FALSE(straightenShortArc(*arc));
        EXPECT_EQ(countArcEdges(*made), radius > 100.0 ? 0 : 1) << radius;
        const Line& first = made->getLine(0);
        ASSERT_NE(platEd::of(first), nullptr);
        EXPECT_EQ(platEd::of(first)->edgeOffset, 7);
    }
}

// A deck of floor 2 at 120 whose south edge runs along a flat roof of
// floor 1 under it, the roof's baseline 6 in south of the edge: the user is
// warned, naming floor 1, when the roof lies more than four feet under the
// deck, its baseline runs against the edge, the pass asks for it and the
// deck is not left out.
TEST_F(RoofCuts, AnEdgeMoreThanFourFeetAboveARoofAlongItIsReportedWithItsFloor)
{
    struct Case {
        const char* what;
        double roofAt;
        bool baselineAgainst;
        int32_t mode;
        uint32_t platformFlags;
        bool reported;
    };
    const Case cases[] = {
        {"five feet under the deck", 60.0, true, 1, 0u, true},
        {"three feet under it", 84.0, true, 1, 0u, false},
        {"its baseline running with the edge", 60.0, false, 1, 0u, false},
        {"asked without the warning", 60.0, true, 0, 0u, false},
        {"a deck left out", 60.0, true, 1, 0x1u, false},
    };
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1, 2});
        std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 240, 144), platForm::kFloor, 120.0);
        made->setPlatFlags(made->getPlatFlags() | c.platformFlags);
        platForm* deck = fresh.add(2, std::move(made));
        Line* edge = rc_lowestEdge(*deck);
        ASSERT_NE(edge, nullptr);
        platEd* record = platEd::of(*edge) != nullptr ? platEd::of(*edge) : platEd::attachNew(*edge);
        const bool east = edge->getPvector().getVector().dx > 0.0;
        // The baseline first, along y = -6.
        const bool runsWest = east == c.baselineAgainst;
        const std::vector<Location2> corners =
            runsWest ? std::vector<Location2>{{300, -6}, {-60, -6}, {-60, 72}, {300, 72}}
                     : std::vector<Location2>{{-60, -6}, {300, -6}, {300, 72}, {-60, 72}};
        rc_addRoof(fresh.floor(1), corners, c.roofAt, 0.0);
        testing_support::ReportWatch watch(true);
        record->setRoofHeights(fresh.document, c.mode);
        int reported = 0;
        for (const MessageRecord& message : watch.added()) {
            if (message.code == 272003820) {
                ++reported;
                EXPECT_NE(message.text.find("floor 1 "), std::string::npos) << message.text;
            }
        }
        EXPECT_EQ(reported, c.reported ? 1 : 0) << c.what;
        EXPECT_FALSE(record->heightSegments.empty()) << c.what << ": the roof still gives the edge its heights";
    }
}

// A deck of floor 2 at 120 (underside 108) over a flat roof of floor 1: a
// wall of floor 1 standing on the roof under the deck's south edge takes the
// roof's heights itself, so the edge keeps none; the edge keeps them when the
// wall does not stand on a roof, stands off the edge, runs across it, or the
// roof comes within six inches of the underside.
TEST_F(RoofCuts, AnEdgeOverAWallStandingOnTheRoofUnderItLeavesTheRoofToTheWall)
{
    struct Case {
        const char* what;
        double roofAt;
        bool onRoof;
        Location2 from, to;
        bool kept;
    };
    const Case cases[] = {
        {"a wall on the roof along the edge", 60.0, true, {0, 3}, {240, 3}, false},
        {"its line on the edge's other side", 60.0, true, {240, -1}, {0, -1}, false},
        {"a wall not on the roof", 60.0, false, {0, 3}, {240, 3}, true},
        {"a wall on the roof a foot inside", 60.0, true, {0, 14}, {240, 14}, true},
        {"a wall on the roof across the edge", 60.0, true, {120, -60}, {120, 60}, true},
        {"the roof five inches under the underside", 103.0, true, {0, 3}, {240, 3}, true},
        {"the roof seven inches under it", 101.0, true, {0, 3}, {240, 3}, false},
    };
    for (const Case& c : cases) {
        FacedFloors fresh({0, 1, 2});
        platForm* deck = fresh.add(2, facedPlatform(box(0, 0, 240, 144), platForm::kFloor, 120.0));
        Line* edge = rc_lowestEdge(*deck);
        ASSERT_NE(edge, nullptr);
        platEd* record = platEd::of(*edge) != nullptr ? platEd::of(*edge) : platEd::attachNew(*edge);
        rc_addRoof(fresh.floor(1), {{300, -60}, {-60, -60}, {-60, 200}, {300, 200}}, c.roofAt, 0.0);
        JoinedVertices vertices;
        Wall* wall = drawJoinedWall(fresh.floor(1), vertices, c.from, c.to, false);
        wall->setWallOption12(c.onRoof ? 1 : 0);
        record->setRoofHeights(fresh.document, 1);
        EXPECT_EQ(!record->heightSegments.empty(), c.kept) << c.what;
    }
    // The floor under the deck is the one looked at: the same wall on the
    // deck's own floor leaves the edge its heights.
    FacedFloors fresh({0, 1, 2});
    platForm* deck = fresh.add(2, facedPlatform(box(0, 0, 240, 144), platForm::kFloor, 120.0));
    Line* edge = rc_lowestEdge(*deck);
    ASSERT_NE(edge, nullptr);
    platEd* record = platEd::of(*edge) != nullptr ? platEd::of(*edge) : platEd::attachNew(*edge);
    rc_addRoof(fresh.floor(1), {{300, -60}, {-60, -60}, {-60, 200}, {300, 200}}, 60.0, 0.0);
    JoinedVertices vertices;
    drawJoinedWall(fresh.floor(2), vertices, {0, 3}, {240, 3}, false)->setWallOption12(1);
    record->setRoofHeights(fresh.document, 1);
    EXPECT_FALSE(record->heightSegments.empty()) << "a wall on the deck's own floor";
}

namespace {

// A deck of floor 2 at 120 (underside 108) over the box 0..240 x 0..144 in
// a document of floors 0 to 2; its south edge runs west from (240, 0), so a
// position p along it lies at x = 240 - p, and its right, the deck's inside,
// is north.
struct RoofedDeck {
    FacedFloors floors{{0, 1, 2}};
    platForm* deck = floors.add(2, facedPlatform(box(0, 0, 240, 144), platForm::kFloor, 120.0));
    Line* edge = rc_lowestEdge(*deck);
    platEd* record = platEd::of(*edge) != nullptr ? platEd::of(*edge) : platEd::attachNew(*edge);
};

struct SampledPiece {
    double from, to, h0, h1;
};

// The edge's segments from the plane, in the order of their starts.
std::vector<const WallHeightSegment*> rc_segmentsFrom(const platEd& record, const Roof* plane)
{
    std::vector<const WallHeightSegment*> found;
    for (const WallHeightSegment& s : record.heightSegments) {
        if (s.getSourceRoof() == plane) {
            found.push_back(&s);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const WallHeightSegment* a, const WallHeightSegment* b) { return a->getPosition(0) < b->getPosition(0); });
    return found;
}

void rc_expectPieces(const std::vector<const WallHeightSegment*>& got, const std::vector<SampledPiece>& wanted,
                     const char* what)
{
    ASSERT_EQ(got.size(), wanted.size()) << what;
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_NEAR(got[i]->getPosition(0), wanted[i].from, 1e-6) << what << " piece " << i;
        EXPECT_NEAR(got[i]->getPosition(1), wanted[i].to, 1e-6) << what << " piece " << i;
        EXPECT_NEAR(got[i]->getHeight(0), wanted[i].h0, 1e-6) << what << " piece " << i;
        EXPECT_NEAR(got[i]->getHeight(1), wanted[i].h1, 1e-6) << what << " piece " << i;
    }
}

} // namespace

// The roof under a deck's edge is found along a copy of the edge 2 in inside
// the deck, cut against the plane's outline with a tolerance of 3 in: a plane
// whose sides cross the edge slantwise is taken between the copy's crossings
// (y = 2), a plane reaching past an end gives 3 in beyond it, a plane whose
// edge runs 1 in inside the deck counts all along, one reaching 1 in into it
// not at all. Straight edges take the heights at their own points.
TEST_F(RoofCuts, AnEdgeTakesThePlaneWhereItsCopyTwoInchesInsideTheDeckRunsOverIt)
{
    struct Case {
        const char* what;
        std::vector<Location2> outline; // the baseline first
        double elevation, pitchDegrees;
        std::vector<SampledPiece> pieces;
        int32_t kind;
    };
    const Case cases[] = {
        // Sides x - y = 60 and x + y = 160, eave y = -40: 140 along the edge.
        // The copy crosses them at x = 62 and 158 (p 178 and 82).
        {"sides crossing slantwise", {{200, -40}, {20, -40}, {100, 40}, {120, 40}}, 100.0, 45.0,
         {{82.0, 178.0, 140.0, 140.0}}, WallHeightSegment::kRoofHeight},
        // Flat at 60, 4 in and more under the underside: pending.
        {"reaching past both ends", {{300, -60}, {-60, -60}, {-60, 60}, {300, 60}}, 60.0, 0.0,
         {{-3.0, 243.0, 60.0, 60.0}}, WallHeightSegment::kPendingTop},
        {"its edge 1 in inside the deck", {{300, 1}, {-60, 1}, {-60, 60}, {300, 60}}, 60.0, 0.0,
         {{-3.0, 243.0, 60.0, 60.0}}, WallHeightSegment::kPendingTop},
        {"reaching 1 in into the deck", {{300, -60}, {-60, -60}, {-60, 1}, {300, 1}}, 60.0, 0.0, {}, 0},
    };
    for (const Case& c : cases) {
        RoofedDeck deck;
        ASSERT_NE(deck.edge, nullptr);
        ASSERT_NEAR(deck.edge->getStart().x, 240.0, 1e-9);
        Roof* plane = rc_addRoof(deck.floors.floor(1), c.outline, c.elevation, c.pitchDegrees);
        deck.record->setRoofHeights(deck.floors.document, 0);
        EXPECT_EQ(deck.record->heightSegments.size(), c.pieces.size()) << c.what;
        const auto got = rc_segmentsFrom(*deck.record, plane);
        rc_expectPieces(got, c.pieces, c.what);
        for (const WallHeightSegment* s : got) {
            EXPECT_EQ(s->getKind(), c.kind) << c.what;
            EXPECT_EQ(s->getSourceType(), WallHeightSegment::kSourceRoof) << c.what;
        }
    }
}

// A hip under the edge: plane A (eave y = -60, 45 degrees, at 100) meets
// plane B (eave x = 180, rising west) along x + y = 120. The copy crosses
// the hip at x = 118 (p 122), so B gives 100 at p 60 (x = 180) to 162 at
// p 122 (x = 118 on the edge: 100 + 62), and A 160 from p 122 to 3 in past
// the edge's far end.
TEST_F(RoofCuts, HipPlanesMeetAlongTheEdgeWhereItsCopyCrossesTheHip)
{
    RoofedDeck deck;
    ASSERT_NE(deck.edge, nullptr);
    Roof* a = rc_addRoof(deck.floors.floor(1), {{180, -60}, {-60, -60}, {-60, 80}, {40, 80}}, 100.0, 45.0);
    Roof* b = rc_addRoof(deck.floors.floor(1), {{180, 80}, {180, -60}, {40, 80}}, 100.0, 45.0);
    deck.record->setRoofHeights(deck.floors.document, 0);
    EXPECT_EQ(deck.record->heightSegments.size(), 2u);
    rc_expectPieces(rc_segmentsFrom(*deck.record, b), {{60.0, 122.0, 100.0, 162.0}}, "plane B");
    rc_expectPieces(rc_segmentsFrom(*deck.record, a), {{122.0, 243.0, 160.0, 160.0}}, "plane A");
}

// An arc edge (centre (120, 90), radius 150, from (240, 0) round through
// (120, -60) to (0, 0)) over a plane rising north at 45 degrees, 200 + y:
// its copy is the arc of radius 148 inside the deck, followed in sixteen
// steps; the heights are the copy's, the positions measured along the edge
// (150 / 148 of the copy's). The eighth step ends at the copy's lowest point
// (120, -58): 142, where the edge itself stands at 140; the first starts 3 in
// before the copy's start, at y = 3.618 on its circle.
TEST_F(RoofCuts, AnArcEdgeTakesThePlaneAlongItsCopyInSixteenSteps)
{
    FacedFloors fresh({0, 1, 2});
    const double start = std::atan2(-90.0, 120.0);
    const double end = std::atan2(-90.0, -120.0);
    auto* arc = new cirArc(Location2(120, 90), 150.0, start, end, true);
    std::unique_ptr<platForm> made = std::make_unique<platForm>();
    const std::vector<Location2> corners{{0, 0}, {0, 144}, {240, 144}, {240, 0}};
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        made->appendEdge(new Line(pvector(corners[i], corners[i + 1])));
    }
    made->appendEdge(arc);
    made->recalculate();
    made->setPlatKind(platForm::kFloor);
    made->setElevation(120.0);
    made->setThicknessSteps(192);
    fresh.add(2, std::move(made));
    ASSERT_NEAR(arc->getStart().x, 240.0, 1e-9);
    platEd* record = platEd::of(*arc) != nullptr ? platEd::of(*arc) : platEd::attachNew(*arc);
    Roof* plane = rc_addRoof(fresh.floor(1), {{300, -100}, {-60, -100}, {-60, 200}, {300, 200}}, 100.0, 45.0);
    record->setRoofHeights(fresh.document, 0);
    const auto got = rc_segmentsFrom(*record, plane);
    ASSERT_EQ(got.size(), 16u);
    const double length = arc->getLength();
    EXPECT_NEAR(got.front()->getPosition(0), -3.0 * 150.0 / 148.0, 1e-6);
    EXPECT_NEAR(got.front()->getHeight(0), 203.618, 1e-3);
    EXPECT_NEAR(got.back()->getPosition(1), length + 3.0 * 150.0 / 148.0, 1e-6);
    EXPECT_NEAR(got[7]->getPosition(1), length / 2.0, 1e-6);
    EXPECT_NEAR(got[7]->getHeight(1), 142.0, 1e-6);
    EXPECT_NEAR(got[8]->getHeight(0), 142.0, 1e-6);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->getKind(), WallHeightSegment::kRoofHeight);
        if (i > 0) {
            EXPECT_NEAR(got[i]->getPosition(0), got[i - 1]->getPosition(1), 1e-6) << i;
        }
    }
}

// A piece whose middle lies off the plane is sampled at seven points along
// the copy (y = 2): a plane whose baseline runs along the edge with its
// middle over it gives one flat segment at the lower of the samples' least
// and its height over the edge there; one rising across the edge gives six
// segments joining the samples. The first, standing under the deck, marks
// the roof below the edge.
TEST_F(RoofCuts, APieceOffThePlaneAtItsMiddleIsSampledAtSevenPoints)
{
    struct Case {
        const char* what;
        std::vector<Location2> outline;
        double elevation;
        std::vector<SampledPiece> pieces;
        int32_t kind;
        int16_t roofBelow;
    };
    const Case cases[] = {
        // Eave y = -60 at 0: 62 along the copy, 60 on the edge under the
        // baseline's middle (0, -60), at p 240.
        {"a baseline along the edge", {{60, -60}, {-60, -60}, {-60, 60}, {60, 60}}, 0.0,
         {{100.0, 200.0, 60.0, 60.0}}, WallHeightSegment::kPendingTop, 1},
        // Eave x = -60 at 100: 100 + (x + 60) at x = 135, 120, ... 45.
        {"a plane rising across it", {{-60, 60}, {-60, -60}, {60, -60}, {60, 60}}, 100.0,
         {{105, 120, 295, 280}, {120, 135, 280, 265}, {135, 150, 265, 250}, {150, 165, 250, 235},
          {165, 180, 235, 220}, {180, 195, 220, 205}},
         WallHeightSegment::kRoofHeight, 0},
    };
    for (const Case& c : cases) {
        RoofedDeck deck;
        ASSERT_NE(deck.edge, nullptr);
        Roof* plane = rc_addRoof(deck.floors.floor(1), c.outline, c.elevation, 45.0);
        const Line copy(pvector(Location2(240, 2), Location2(0, 2)));
        const double span[2] = {100.0, 200.0};
        deck.record->addRoofHeightSegment(deck.floors.document, *plane, copy, span, 0);
        const auto got = rc_segmentsFrom(*deck.record, nullptr);
        rc_expectPieces(got, c.pieces, c.what);
        for (const WallHeightSegment* s : got) {
            EXPECT_EQ(s->getKind(), c.kind) << c.what;
        }
        EXPECT_EQ(deck.record->roofBelow, c.roofBelow) << c.what;
    }
}

// With three hits or more the first and last stay, and the pairs between
// them whose roof loops carry a marker byte go: the stretches beside such a
// pair join. The planes' own loops store no marker, so every hit stays.
TEST_F(RoofCuts, TheCrossingsOfAMarkedRoofLoopGoAndTheStretchesBesideThemJoin)
{
    Line outer(pvector(Location2(0, 0), Location2(0, 10)));
    Line marked(pvector(Location2(5, 0), Location2(5, 10)));
    Line clear(pvector(Location2(8, 0), Location2(8, 10)));
    const auto hitsOn = [](const std::vector<Line*>& edges) {
        std::vector<mergePoint> hits;
        for (size_t i = 0; i < edges.size(); ++i) {
            mergePoint hit;
            hit.position = double(i);
            hit.plin[1] = edges[i];
            hits.push_back(hit);
        }
        return hits;
    };
    const auto markedLoop = [&marked](const Line* edge) { return uint8_t(edge == &marked ? 1 : 0); };
    const std::vector<Line*> six{&outer, &marked, &marked, &clear, &clear, &outer};
    const auto positionsOf = [](const std::vector<mergePoint>& hits, int32_t count) {
        std::vector<double> out;
        for (int32_t i = 0; i < count; ++i) {
            out.push_back(hits[size_t(i)].position);
        }
        return out;
    };
    std::vector<mergePoint> hits = hitsOn(six);
    int32_t count = 6;
    keepRoofCrossings(hits, count, markedLoop);
    EXPECT_EQ(positionsOf(hits, count), (std::vector<double>{0, 3, 4, 5}));
    EXPECT_EQ(hits.size(), 4u);
    // A pair with one hit on the marked loop goes too.
    hits = hitsOn({&outer, &clear, &marked, &outer});
    count = 4;
    keepRoofCrossings(hits, count, markedLoop);
    EXPECT_EQ(positionsOf(hits, count), (std::vector<double>{0, 3}));
    // Two hits: nothing to filter, even on the marked loop.
    hits = hitsOn({&marked, &marked});
    count = 2;
    keepRoofCrossings(hits, count, markedLoop);
    EXPECT_EQ(count, 2);
    hits = hitsOn(six);
    count = 6;
    keepRoofCrossings(hits, count);
    EXPECT_EQ(count, 6);
}

TEST_F(RoofCuts, AnEdgeWithoutItsRecordIsReportedAndAPreviousLoopOfAnotherClassIsNull)
{
    testing_support::ReportWatch watch(true);
    Line bare(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_EQ(requirePlatformEdgeRecord(bare), nullptr);
    EXPECT_EQ(watch.count("314008118"), 1);

    std::unique_ptr<platForm> made = facedPlatform(box(0, 0, 100, 100), platForm::kFloor, 120.0);
    std::unique_ptr<platForm> hole = facedPlatform(box(20, 20, 40, 40), platForm::kFloor, 120.0);
    hole->setHole(true);
    platForm* inner = hole.get();
    made->addContained(hole.release(), true);
    EXPECT_EQ(inner->getPreviousLoop(), made.get());
    EXPECT_EQ(made->getPreviousLoop(), nullptr);

    // A platform hole in an outline of another class.
    polyLineS plain;
    plain.setFromPoints(box(200, 0, 300, 100), false, true);
    platForm* odd = facedPlatform(box(220, 20, 240, 40), platForm::kFloor, 120.0).release();
    odd->setHole(true);
    plain.addContained(odd, true);
    EXPECT_EQ(odd->getPreviousLoop(), nullptr);
    EXPECT_EQ(watch.count("NULL != tempPrev"), 1);
}

} // namespace
