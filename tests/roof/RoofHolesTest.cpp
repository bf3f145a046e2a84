// Holes and skylights of roof planes: their rims, the planes they go into,
// and what of them outlives a rebuild of the roof.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "document/genPlanInfo.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"
#include "rooms/WallPlanFixture.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;

// A free polygon of the roof plane's class through the corners.
Roof* freeHole(const std::vector<Location2>& corners)
{
    auto* hole = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        hole->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    hole->setClosed(true);
    return hole;
}

struct HoleDocument : ::testing::Test, rooms_test::WallPlan {
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(document);
        return plane;
    }
    std::vector<Roof*> holesOf(const Roof& plane)
    {
        std::vector<Roof*> found;
        for (polyLineS* loop = plane.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            found.push_back(dynamic_cast<Roof*>(loop));
        }
        return found;
    }
    bool inPicture(const lobject* object)
    {
        const auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (objects.getAt(i) == object) {
                return true;
            }
        }
        return false;
    }
};

std::array<double, 2> cutsOf(const Roof& hole, int32_t edge)
{
    return {hole.getEdgeCut(edge, 0), hole.getEdgeCut(edge, 1)};
}

} // namespace

// A plane rising north from its eave along y = 0 (the baseline runs west),
// and a hole of four sides: along the baseline's way, against it and the
// two across.
TEST(RoofHoleRim, EachSideOfAPlumbSquareSkylightIsCutByHowItRunsWithTheBaseline)
{
    std::unique_ptr<Roof> plane(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    Roof* hole = roof_test::holeIn(*plane, {{20, 10}, {20, 20}, {40, 20}, {40, 10}});
    ASSERT_NE(hole, nullptr);
    hole->copyFrom(*plane);
    hole->setHoleKind(Roof::kRimPlumbSquare, true, false);
    EXPECT_TRUE(hole->isSkylight());
    EXPECT_EQ(hole->getRimKind(), Roof::kRimPlumbSquare);
    EXPECT_EQ(hole->getRoofFlags() & (Roof::kSquareSides | Roof::kPlumbSquareSides), Roof::kPlumbSquareSides);
    struct Case {
        const char* side;
        std::array<double, 2> cuts;
    };
    const Case cases[] = {
        {"up the slope (across the baseline)", {10000.0, 0.0}},
        {"east, against the baseline", {10000.0, 10000.0}},
        {"down the slope", {0.0, 10000.0}},
        {"west, with the baseline", {0.0, 0.0}},
    };
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cutsOf(*hole, i), cases[i].cuts) << cases[i].side;
        EXPECT_EQ(hole->getEdgeJoinCode(i), 1) << i;
        EXPECT_EQ(hole->isEdgeFree(i), 1) << i;
    }

    // "Square Sides": the flag and no cut anywhere; the plumb/square flag
    // goes.
    hole->setHoleKind(Roof::kRimSquare, false, true);
    EXPECT_FALSE(hole->isSkylight());
    EXPECT_TRUE(hole->isJoinedToHost());
    EXPECT_EQ(hole->getRoofFlags() & (Roof::kSquareSides | Roof::kPlumbSquareSides), Roof::kSquareSides);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cutsOf(*hole, i), (std::array<double, 2>{0.0, 0.0})) << i;
    }
    // "Plumb Sides": no flag, every end cut.
    hole->setHoleKind(Roof::kRimPlumb, false, false);
    EXPECT_EQ(hole->getRimKind(), Roof::kRimPlumb);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cutsOf(*hole, i), (std::array<double, 2>{10000.0, 10000.0})) << i;
    }
}

TEST(RoofHoleRim, AFiveSidedHoleAskedPlumbSquareBecomesPlumb)
{
    std::unique_ptr<Roof> plane(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    Roof* hole = roof_test::holeIn(*plane, {{20, 10}, {20, 20}, {30, 25}, {40, 20}, {40, 10}});
    ASSERT_NE(hole, nullptr);
    hole->copyFrom(*plane);
    hole->setHoleKind(Roof::kRimPlumbSquare, true, false);
    EXPECT_EQ(hole->getRimKind(), Roof::kRimPlumb);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(cutsOf(*hole, i), (std::array<double, 2>{10000.0, 10000.0})) << i;
    }
}

TEST_F(HoleDocument, AHoleInARoofPlaneAndACeilingPlaneIsTheRoofPlanesWithACopyInTheCeilingPlane)
{
    Roof* roofPlane = add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    Roof* ceiling = add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 0.0, 90.0));
    ceiling->setRoofFlags(ceiling->getRoofFlags() | Roof::kCeilingPlane);
    Roof* hole = add(freeHole({{20, 10}, {20, 20}, {40, 20}, {40, 10}}));
    hole->setMaterialNumber(0, 17);
    hole->setSkylightFrame(4, 2);

    ASSERT_TRUE(hole->attachHole(document, Roof::kRimSquare, 0));
    EXPECT_EQ(hole->getContainer(), roofPlane);
    EXPECT_NEAR(hole->getPitchAngle(), 30.0, 1e-12) << "the plane's geometry";
    EXPECT_EQ(hole->getMaterialNumber(0), 17) << "its own frame material";
    EXPECT_EQ(hole->getSkylightFrameHeight(), 4);
    EXPECT_EQ(hole->getRimKind(), Roof::kRimSquare);
    EXPECT_TRUE(inPicture(hole));
    const std::vector<Roof*> copies = holesOf(*ceiling);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_NE(copies[0], nullptr);
    EXPECT_NE(copies[0], hole);
    EXPECT_NEAR(copies[0]->getPitchAngle(), 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(copies[0]->getArea()), 200.0, 1e-9);
    EXPECT_TRUE(inPicture(copies[0]));

    // Roof planes only: the ceiling plane gets nothing.
    Roof* second = add(freeHole({{60, 60}, {60, 70}, {70, 70}, {70, 60}}));
    ASSERT_TRUE(second->attachHole(document, Roof::kRimPlumb, 1));
    EXPECT_EQ(second->getContainer(), roofPlane);
    EXPECT_EQ(holesOf(*ceiling).size(), 1u);
    // Ceiling planes only.
    Roof* third = add(freeHole({{60, 20}, {60, 30}, {70, 30}, {70, 20}}));
    ASSERT_TRUE(third->attachHole(document, Roof::kRimPlumb, 2));
    EXPECT_EQ(third->getContainer(), ceiling);
    EXPECT_EQ(holesOf(*roofPlane).size(), 2u);

    // Outside every plane, and across an edge: no plane takes it.
    Roof* outside = add(freeHole({{200, 10}, {200, 20}, {210, 20}, {210, 10}}));
    EXPECT_FALSE(outside->attachHole(document, Roof::kRimPlumb, 0));
    EXPECT_FALSE(outside->isContained());
    Roof* across = add(freeHole({{90, 10}, {90, 20}, {110, 20}, {110, 10}}));
    EXPECT_FALSE(across->attachHole(document, Roof::kRimPlumb, 0));
}

TEST_F(HoleDocument, OnlyKeptHolesComeOffAPlaneAndGoOntoTheRoofPlaneThatNowHoldsThem)
{
    Roof* old = add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    Roof* kept = roof_test::holeIn(*old, {{20, 10}, {20, 20}, {40, 20}, {40, 10}});
    Roof* dropped = roof_test::holeIn(*old, {{60, 60}, {60, 70}, {70, 70}, {70, 60}});
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    floor->getPicture().addObject(kept, -1, 1);
    floor->getPicture().addObject(dropped, -1, 1);
    kept->copyFrom(*old);
    kept->setHoleKind(Roof::kRimPlumbSquare, true, false);
    dropped->setKeptThroughRebuild(false);
    ASSERT_TRUE(kept->isKeptThroughRebuild());

    Roof::HoleList holes;
    Roof::takeOffHoles(*old, holes);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0].get(), kept);
    EXPECT_EQ(old->getNextLoop(), nullptr);
    EXPECT_FALSE(inPicture(kept));
    EXPECT_FALSE(kept->isContained());
    floor->getPicture().deleteObjectAt(old->getPictureIndex());

    // The new plane is steeper; the hole takes its geometry and keeps its
    // rim and skylight flag.
    Roof* fresh = add(planeOver({{-10, -10}, {-10, 110}, {110, 110}, {110, -10}}, {110, -10}, {-10, -10}, 45.0, 96.0));
    EXPECT_EQ(Roof::attachHoles(holes, document), 1);
    EXPECT_TRUE(holes.empty());
    EXPECT_EQ(kept->getContainer(), fresh);
    EXPECT_TRUE(kept->isSkylight());
    EXPECT_EQ(kept->getRimKind(), Roof::kRimPlumbSquare);
    EXPECT_NEAR(kept->getPitchAngle(), 45.0, 1e-12);
    EXPECT_TRUE(inPicture(kept));

    // A hole no plane holds any more goes.
    Roof* lost = roof_test::holeIn(*fresh, {{20, 60}, {20, 70}, {30, 70}, {30, 60}});
    ASSERT_NE(lost, nullptr);
    Roof::takeOffHoles(*fresh, holes);
    ASSERT_EQ(holes.size(), 2u);
    floor->getPicture().deleteObjectAt(fresh->getPictureIndex());
    EXPECT_EQ(Roof::attachHoles(holes, document), 0);
    EXPECT_TRUE(holes.empty());
}

TEST_F(HoleDocument, OnlyARoofPlaneThatHoldsThePolygonWholeOverlapsIt)
{
    add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    Roof* ceiling = add(planeOver({{200, 0}, {200, 100}, {300, 100}, {300, 0}}, {300, 0}, {200, 0}, 0.0, 90.0));
    ceiling->setRoofFlags(ceiling->getRoofFlags() | Roof::kCeilingPlane);
    bool ceilingHit = true;
    std::unique_ptr<Roof> inRoof(freeHole({{20, 10}, {20, 20}, {40, 20}, {40, 10}}));
    EXPECT_TRUE(Roof::overlapsPlanes(*inRoof, ceilingHit, document));
    EXPECT_FALSE(ceilingHit);
    std::unique_ptr<Roof> inCeiling(freeHole({{220, 10}, {220, 20}, {240, 20}, {240, 10}}));
    EXPECT_FALSE(Roof::overlapsPlanes(*inCeiling, ceilingHit, document));
    EXPECT_TRUE(ceilingHit);
    std::unique_ptr<Roof> across(freeHole({{90, 10}, {90, 20}, {110, 20}, {110, 10}}));
    EXPECT_FALSE(Roof::overlapsPlanes(*across, ceilingHit, document));
    EXPECT_FALSE(ceilingHit);
}

// The house's hip roof built twice: the skylight the user put in the south
// plane is on the south plane of the second build, a hole not kept is gone.
TEST_F(HoleDocument, AKeptSkylightOutlivesARebuildOfTheRoofOnTheNewPlane)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    const auto roofPlanes = [&] {
        std::vector<Roof*> found;
        const auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane != nullptr && !plane->isSoffit() && !plane->isContained()) {
                found.push_back(plane);
            }
        }
        return found;
    };
    document.makeAllRoofs(Document::kRoofQuiet);
    std::vector<Roof*> first = roofPlanes();
    ASSERT_EQ(first.size(), 4u);
    const Location2 middle(180, 40);
    Roof* south = nullptr;
    for (Roof* plane : first) {
        south = plane->isInside(middle) ? plane : south;
    }
    ASSERT_NE(south, nullptr);
    Roof* skylight = roof_test::holeIn(*south, {{170, 30}, {170, 50}, {190, 50}, {190, 30}});
    Roof* plain = roof_test::holeIn(*south, {{120, 20}, {120, 30}, {130, 30}, {130, 20}});
    ASSERT_NE(skylight, nullptr);
    ASSERT_NE(plain, nullptr);
    floor->getPicture().addObject(skylight, -1, 1);
    floor->getPicture().addObject(plain, -1, 1);
    skylight->copyFrom(*south);
    skylight->setHoleKind(Roof::kRimPlumbSquare, true, false);
    plain->setKeptThroughRebuild(false);

    document.makeAllRoofs(Document::kRoofQuiet);
    const std::vector<Roof*> second = roofPlanes();
    ASSERT_EQ(second.size(), 4u) << "the hole is no plane of its own";
    Roof* newSouth = nullptr;
    for (Roof* plane : second) {
        newSouth = plane->isInside(middle) ? plane : newSouth;
    }
    ASSERT_NE(newSouth, nullptr);
    const std::vector<Roof*> holes = holesOf(*newSouth);
    ASSERT_EQ(holes.size(), 1u);
    ASSERT_NE(holes[0], nullptr);
    EXPECT_TRUE(holes[0]->isSkylight());
    EXPECT_EQ(holes[0]->getRimKind(), Roof::kRimPlumbSquare);
    EXPECT_NEAR(std::fabs(holes[0]->getArea()), 400.0, 1e-9);
    EXPECT_TRUE(inPicture(holes[0]));
    size_t loops = 0;
    for (Roof* plane : second) {
        loops += holesOf(*plane).size();
    }
    EXPECT_EQ(loops, 1u) << "the plain hole went with its plane";
}

namespace {

// A plane through the corners whose edges have edge records; the plane
// rises from its first edge.
std::unique_ptr<Roof> servicePlane(const std::vector<Location2>& corners)
{
    std::unique_ptr<Roof> plane(planeOver(corners, corners[0], corners[1], 30.0, 96.0));
    return plane;
}

roofEd& recordOf(Roof& plane, int32_t edge)
{
    return *dynamic_cast<roofEd*>(plane.getLine(edge).getUtility());
}

} // namespace

// A four-sided plane whose edge between two edges of no length is moved
// steps back a unit; with five edges the move is the edit's alone.
TEST(RoofPlaneServices, AnEdgeBetweenTwoPointEdgesOfAFourSidedPlaneStepsBackAUnit)
{
    struct Case {
        const char* name;
        std::vector<Location2> corners;
        double expectedY;
    };
    const Case cases[] = {
        {"four edges", {{0, 0}, {0, 0}, {100, 0}, {100, 0}}, 9.0},
        {"five edges", {{0, 0}, {0, 0}, {100, 0}, {100, 0}, {50, 0}}, 10.0},
        {"four edges, neighbours with length", {{0, -5}, {0, 0}, {100, 0}, {100, -5}}, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Roof> plane(servicePlane(c.corners));
        ASSERT_NE(plane->isEdgeSlotEmpty(1), true);
        plane->offsetEdge(1, 10.0, nullptr);
        const Line& moved = plane->getLine(1);
        EXPECT_NEAR(moved.getStart().y, c.expectedY, 1e-9);
        EXPECT_NEAR(moved.getEndPoint(ENDV).y, c.expectedY, 1e-9);
    }
}

TEST(RoofPlaneServices, JoinedEdgesArePushedOutByTheRafterDepthUnlessTheOutlineWouldCrossItself)
{
    // A square: its west edge (from (0, 0) north) joined to a neighbour
    // moves west by the rafter depth, the south edge by its lower offset.
    std::unique_ptr<Roof> square(servicePlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}));
    const double depth = square->getFramingSize(0, true);
    ASSERT_GT(depth, 1.0);
    recordOf(*square, 0).setFlag(roofEd::kJoined, 1);
    recordOf(*square, 3).setLowerOffset(2.5);
    std::unique_ptr<Roof> pushed = square->outlineWithJoinOffsets();
    ASSERT_EQ(pushed->numEdges(), 4);
    EXPECT_NEAR(pushed->getLine(0).getStart().x, -depth, 1e-9);
    EXPECT_NEAR(pushed->getLine(3).getStart().y, -2.5, 1e-9);
    EXPECT_NEAR(pushed->getLine(1).getStart().y, 100.0, 1e-9) << "an edge joined to nothing stays";
    EXPECT_NEAR(square->getLine(0).getStart().x, 0.0, 1e-12) << "the plane itself stays";
    square->setOptionByte(0, 1);
    EXPECT_NEAR(square->outlineWithJoinOffsets()->getLine(0).getStart().x, -2.0 * depth, 1e-9);

    // A notch whose west side, joined, would cross the top of the notch's
    // east arm: the push is halved until it does not.
    const std::vector<Location2> notch = {{0, 0}, {0, 60}, {10, 60}, {10, 10}, {13, 10}, {13, 50}, {23, 50}, {23, 0}};
    std::unique_ptr<Roof> halved(servicePlane(notch));
    recordOf(*halved, 2).setFlag(roofEd::kJoined, 1);
    ASSERT_NEAR(depth, 5.5, 1e-12);
    EXPECT_NEAR(halved->outlineWithJoinOffsets()->getLine(2).getStart().x, 10.0 + depth / 2.0, 1e-9);
    // A lower offset is not halved: after four crossing tries the copy is
    // the plane unmoved.
    std::unique_ptr<Roof> crossing(servicePlane(notch));
    recordOf(*crossing, 2).setLowerOffset(5.0);
    std::unique_ptr<Roof> unmoved = crossing->outlineWithJoinOffsets();
    ASSERT_EQ(unmoved->numEdges(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(unmoved->getLine(i).getStart().distanceTo(crossing->getLine(i).getStart()), 0.0, 1e-12) << i;
    }
}

// Files from before gutters were objects kept them as closed polylines of
// the gutter kind: a file of 1007 turns each into a gutter in its slot,
// one of 1008 keeps what it has.
TEST_F(HoleDocument, OldGutterPolylinesBecomeGuttersInTheirSlotsOnlyInFilesBefore1008)
{
    const auto oldGutter = [&](uint8_t kind) {
        auto* line = new polyLineS2();
        const Location2 p[] = {{0, 0}, {0, 100}, {60, 100}};
        for (int i = 0; i < 2; ++i) {
            line->appendEdge(new Line(pvector(p[i], p[i + 1])));
        }
        line->setPolyType(kind);
        line->setElevationUnits(1600);
        floor->getPicture().addObject(line, -1, 0);
        return line;
    };
    polyLineS2* gutterLine = oldGutter(Gutter::kGutterKind);
    polyLineS2* otherLine = oldGutter(3);
    const int32_t slot = gutterLine->getPictureIndex();
    ASSERT_GE(slot, 0);
    auto& objects = floor->getPicture().getObjectList();

    EXPECT_EQ(Gutter::convertLegacyGutters(floor->getPicture(), 1008), 0);
    EXPECT_EQ(objects.getAt(slot), gutterLine);

    EXPECT_EQ(Gutter::convertLegacyGutters(floor->getPicture(), 1007), 1);
    auto* gutter = dynamic_cast<Gutter*>(objects.getAt(slot));
    ASSERT_NE(gutter, nullptr) << "no gutter in the polyline's slot";
    EXPECT_EQ(gutter->getPictureIndex(), slot);
    ASSERT_EQ(gutter->numEdges(), 2);
    EXPECT_NEAR(gutter->getLine(1).getEndPoint(ENDV).distanceTo(Location2(60, 100)), 0.0, 1e-12);
    EXPECT_NEAR(gutter->getElevation(), 1600 * gFineIncrement, 1e-12);
    EXPECT_EQ(objects.getAt(otherLine->getPictureIndex()), otherLine) << "a polyline of another kind stays";
    EXPECT_EQ(Gutter::convertLegacyGutters(floor->getPicture(), 1007), 0) << "a gutter is not converted again";
}

// The roof rows of the list name each skylight with its size along the
// baseline by its size up the slope: a rectangle square to the baseline of
// one entry, a turned or five-sided one of the next.
TEST_F(HoleDocument, ASkylightSquareToTheBaselineIsListedApartFromATurnedOrFiveSidedOne)
{
    Roof* plane = add(planeOver({{0, 0}, {0, 200}, {200, 200}, {200, 0}}, {200, 0}, {0, 0}, 30.0, 96.0));
    document.getGenInfo()->ensureWallFrameSpec();
    const auto skylightRows = [&] {
        matList list;
        list.addRoofRows(floor);
        std::vector<std::pair<int32_t, std::string>> rows;
        for (const matRecord& row : list.rows(9)) {
            if (row.getItemNumber() == 70 || row.getItemNumber() == 71) {
                rows.emplace_back(row.getItemNumber(), row.getSize());
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const auto skylight = [&](const std::vector<Location2>& corners) {
        Roof* hole = roof_test::holeIn(*plane, corners);
        EXPECT_NE(hole, nullptr);
        if (hole != nullptr) {
            hole->copyFrom(*plane);
            hole->setHoleKind(Roof::kRimSquare, true, false);
            floor->getPicture().addObject(hole, -1, 1);
        }
        return hole;
    };
    // 24 along the baseline, 36 up the slope in plan.
    skylight({{20, 10}, {20, 46}, {44, 46}, {44, 10}});
    const std::string along = formatLength(24 * gLengthSubdivisions);
    const std::string up = formatLength(36 * gLengthSubdivisions);
    const std::vector<std::pair<int32_t, std::string>> one = {{70, along + " x " + up}};
    EXPECT_EQ(skylightRows(), one);

    // A square turned 45 degrees and a five-sided hole.
    skylight({{100, 20}, {90, 30}, {100, 40}, {110, 30}});
    skylight({{150, 20}, {150, 40}, {160, 50}, {170, 40}, {170, 20}});
    const std::vector<std::pair<int32_t, std::string>> rows = skylightRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], one[0]);
    EXPECT_EQ(rows[1].first, 71);
    EXPECT_EQ(rows[2].first, 71);
    const std::string twenty = formatLength(20 * gLengthSubdivisions);
    const std::string thirty = formatLength(30 * gLengthSubdivisions);
    std::vector<std::string> sizes = {rows[1].second, rows[2].second};
    std::sort(sizes.begin(), sizes.end());
    std::vector<std::string> expected = {twenty + " x " + twenty, twenty + " x " + thirty};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sizes, expected);
}

// The rise of a barrel's arc over a chord: the sagitta of a circle of the
// radius where the chord fits, else nothing; flat planes and planes of a
// positive radius rise nowhere.
TEST(RoofPlaneServices, AnArcRisesOverAChordOnlyOnACurvedPlaneWhoseChordFits)
{
    std::unique_ptr<Roof> plane(servicePlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}}));
    EXPECT_EQ(plane->curveRise({60.0, 0.0, 0.0}), 0.0) << "a flat plane";
    auto curve = std::make_shared<rCurveData>(plane.get());
    curve->setRadius(-50.0);
    plane->setCurveData(curve);
    struct Case {
        Roof::Normal chord;
        double rise;
    };
    const Case cases[] = {
        {{60.0, 0.0, 0.0}, 50.0 - 40.0},
        {{0.0, 36.0, 48.0}, 50.0 - 40.0},
        {{100.0, 0.0, 0.0}, 0.0},
        {{120.0, 0.0, 0.0}, 0.0},
        {{0.0, 0.0, 0.0}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(plane->curveRise(c.chord), c.rise, 1e-9) << c.chord[0] << ", " << c.chord[1] << ", " << c.chord[2];
    }
    curve->setRadius(50.0);
    EXPECT_EQ(plane->curveRise({60.0, 0.0, 0.0}), 0.0) << "a positive radius";
}

// A skylight dragged out of its plane into the next one becomes that
// plane's hole when it is updated; one still inside stays where it is.
TEST_F(HoleDocument, AHoleEditedOutOfItsPlaneGoesIntoThePlaneThatNowHoldsIt)
{
    Roof* west = add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    Roof* east = add(planeOver({{100, 0}, {100, 100}, {200, 100}, {200, 0}}, {200, 0}, {100, 0}, 45.0, 96.0));
    Roof* hole = roof_test::holeIn(*west, {{20, 10}, {20, 20}, {40, 20}, {40, 10}});
    ASSERT_NE(hole, nullptr);
    floor->getPicture().addObject(hole, -1, 1);
    hole->copyFrom(*west);
    hole->setHoleKind(Roof::kRimPlumbSquare, true, false);

    hole->moveBy(Vector2(10.0, 0.0));
    hole->update(0);
    EXPECT_EQ(hole->getContainer(), west) << "still inside its plane";

    hole->moveBy(Vector2(120.0, 0.0));
    hole->update(0);
    EXPECT_EQ(hole->getContainer(), east);
    EXPECT_TRUE(hole->isSkylight());
    EXPECT_EQ(hole->getRimKind(), Roof::kRimPlumbSquare);
    EXPECT_NEAR(hole->getPitchAngle(), 45.0, 1e-12) << "the new plane's geometry";
    EXPECT_EQ(west->getNextLoop(), nullptr);
    EXPECT_TRUE(inPicture(hole));

    // A soffit is never moved so.
    std::unique_ptr<Roof> soffit(servicePlane({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    soffit->setSoffit(true);
    EXPECT_FALSE(soffit->reattachHole());
}
