// The roof edge analysis over whole documents: what each edge learns
// (shared, partly joined, free, level, against a wall), the edge totals of
// the roof defaults, the links between edges lying on each other, the
// splits at walls, the cut values at fascia corners, and the gutters built
// along the eaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeAnalysis.h"
#include "roof/roofBaseline.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "RoofTestPlanes.h"

namespace {

const double kHalfPitchDegrees = std::atan(0.5) * 180.0 / std::numbers::pi;

using roof_test::planeOver;

struct EdgeDocument : ::testing::Test, rooms_test::WallPlan {
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane);
        return plane;
    }
    // A gable roof over 0..100 x 0..60 with its ridge along y = 30 at 45
    // degrees: the south plane, then the north plane.
    std::pair<Roof*, Roof*> gable(double base = 100.0)
    {
        Roof* south = add(planeOver({{0, 0}, {0, 30}, {100, 30}, {100, 0}}, {100, 0}, {0, 0}, 45.0, base));
        Roof* north = add(planeOver({{100, 60}, {100, 30}, {0, 30}, {0, 60}}, {0, 60}, {100, 60}, 45.0, base));
        return {south, north};
    }
    roofParms& roofs() { return document.getRoofParms(); }
    double total(int32_t k) { return roofs().getEdgeLength(k); }
    int32_t edgeFrom(const Roof& plane, Location2 a, Location2 b)
    {
        for (int32_t i = 0; i < plane.numEdges(); ++i) {
            const Line& l = plane.getLine(i);
            if (l.getEndPoint(STARTV).distanceTo(a) < 1e-6 && l.getEndPoint(ENDV).distanceTo(b) < 1e-6) {
                return i;
            }
        }
        ADD_FAILURE() << "no edge from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
        return -1;
    }
    std::vector<Gutter*> gutters()
    {
        std::vector<Gutter*> found;
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* g = dynamic_cast<Gutter*>(objects.getAt(i))) {
                found.push_back(g);
            }
        }
        return found;
    }
    std::vector<Roof*> planes()
    {
        std::vector<Roof*> found;
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* p = dynamic_cast<Roof*>(objects.getAt(i))) {
                found.push_back(p);
            }
        }
        return found;
    }
};

uint8_t flagOf(const Roof& plane, int32_t edge, roofEd::Flag flag)
{
    const roofEd* record = dynamic_cast<const roofEd*>(plane.getLine(edge).getUtility());
    return record != nullptr ? record->getFlag(flag) : uint8_t(0xFF);
}

size_t linksOf(const Roof& plane, int32_t edge)
{
    const roofEd* record = dynamic_cast<const roofEd*>(plane.getLine(edge).getUtility());
    return record != nullptr ? record->getAlongLines().size() : 0;
}

} // namespace

TEST_F(EdgeDocument, AGableRoofHasOneRidgeCountedOnceAndFreeLevelEavesAndSlopedRakes)
{
    auto [south, north] = gable();
    EXPECT_EQ(roofs().analyseRoofEdges(false, true), 0);
    EXPECT_NEAR(total(1), 100.0, 1e-9) << "half of the ridge from each side";
    EXPECT_NEAR(total(0), 0.0, 1e-12);
    EXPECT_NEAR(total(2), 0.0, 1e-12);
    EXPECT_NEAR(total(3) + total(4), 0.0, 1e-12) << "no walls: no wall junctions";

    const int32_t ridge = edgeFrom(*south, {0, 30}, {100, 30});
    EXPECT_EQ(flagOf(*south, ridge, roofEd::kJoined), 1);
    EXPECT_EQ(flagOf(*north, edgeFrom(*north, {100, 30}, {0, 30}), roofEd::kJoined), 1);
    EXPECT_EQ(flagOf(*south, ridge, roofEd::kFree), 0);
    EXPECT_EQ(flagOf(*south, ridge, roofEd::kPartialJoin), 0);
    const int32_t eave = edgeFrom(*south, {100, 0}, {0, 0});
    EXPECT_EQ(flagOf(*south, eave, roofEd::kFree), 1);
    EXPECT_EQ(flagOf(*south, eave, roofEd::kLevel), 1);
    EXPECT_EQ(flagOf(*south, eave, roofEd::kWallJunction), 0);
    const int32_t rake = edgeFrom(*south, {0, 0}, {0, 30});
    EXPECT_EQ(flagOf(*south, rake, roofEd::kFree), 1);
    EXPECT_EQ(flagOf(*south, rake, roofEd::kLevel), 0);
    EXPECT_EQ(south->getOptionByte(3), 1);

    // A second run starts again and finds the same.
    roofs().analyseRoofEdges(false, false);
    EXPECT_NEAR(total(1), 100.0, 1e-9);
}

TEST_F(EdgeDocument, TwoPlanesFoldingDownIntoEachOtherMeetInAValley)
{
    // Two planes falling towards x = 50 from both sides: a level valley.
    add(planeOver({{0, 0}, {0, 40}, {50, 40}, {50, 0}}, {50, 40}, {50, 0}, 45.0, 100.0));
    add(planeOver({{50, 0}, {50, 40}, {100, 40}, {100, 0}}, {50, 0}, {50, 40}, 45.0, 100.0));
    roofs().analyseRoofEdges(false, true);
    EXPECT_NEAR(total(0), 40.0, 1e-9);
    EXPECT_NEAR(total(1), 0.0, 1e-12);
}

TEST_F(EdgeDocument, AHipRoofOverFourWallsHasFourHipsAndOneRidge)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    document.makeAllRoofs(Document::kRoofQuiet);
    ASSERT_EQ(planes().size(), 4u);
    roofs().analyseRoofEdges(false, true);
    // The roof bears on the walls' outer faces (366 x 246) and reaches out
    // by the 18 in overhang: 402 x 282, hips 141 in plan each way and 70.5
    // up, a ridge of 120.
    const double hip = std::sqrt(2.0 * 141.0 * 141.0 + 70.5 * 70.5);
    EXPECT_NEAR(total(1), 120.0, 1e-6);
    EXPECT_NEAR(total(2), 4.0 * hip, 1e-6);
    EXPECT_NEAR(total(0), 0.0, 1e-9);
    for (Roof* plane : planes()) {
        EXPECT_NEAR(plane->getPitchAngle(), kHalfPitchDegrees, 1e-9);
    }
}

TEST_F(EdgeDocument, AnEdgePartlyUnderAnotherIsSplitAtItsEndsAndOnlyThePieceUnderItIsJoined)
{
    for (const bool longFirst : {true, false}) {
        SCOPED_TRACE(longFirst ? "long edge first" : "short edge first");
        const auto makeLong = [&] {
            return add(planeOver({{0, 0}, {0, 30}, {100, 30}, {100, 0}}, {100, 0}, {0, 0}, 45.0, 100.0));
        };
        // 30 of the long edge's 100 lie under the short plane's edge.
        const auto makeShort = [&] {
            return add(planeOver({{70, 60}, {70, 30}, {40, 30}, {40, 60}}, {40, 60}, {70, 60}, 45.0, 100.0));
        };
        Roof* longPlane = longFirst ? makeLong() : nullptr;
        Roof* shortPlane = makeShort();
        longPlane = longPlane != nullptr ? longPlane : makeLong();
        roofs().analyseRoofEdges(false, false);
        // 0 to 40 free, a connector, 40 to 70 joined, a connector, 70 to
        // 100. The connectors, points on the short plane's edge, lie on
        // that plane: joined in part.
        std::vector<std::tuple<double, uint8_t, uint8_t, uint8_t>> pieces;
        for (int32_t i = 0; i < longPlane->numEdges(); ++i) {
            const Line& l = longPlane->getLine(i);
            if (std::fabs(l.getEndPoint(STARTV).y - 30.0) < 1e-9 && std::fabs(l.getEndPoint(ENDV).y - 30.0) < 1e-9) {
                pieces.emplace_back(l.getLength(), flagOf(*longPlane, i, roofEd::kJoined),
                                    flagOf(*longPlane, i, roofEd::kPartialJoin), flagOf(*longPlane, i, roofEd::kFree));
            }
        }
        const std::vector<std::tuple<double, uint8_t, uint8_t, uint8_t>> expected{
            {40.0, 0, 0, 1}, {0.0, 1, 1, 0}, {30.0, 1, 0, 0}, {0.0, 1, 1, 0}, {30.0, 0, 0, 1}};
        ASSERT_EQ(pieces.size(), expected.size());
        for (size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_NEAR(std::get<0>(pieces[k]), std::get<0>(expected[k]), 1e-9) << k;
            EXPECT_EQ(std::get<1>(pieces[k]), std::get<1>(expected[k])) << k;
            EXPECT_EQ(std::get<2>(pieces[k]), std::get<2>(expected[k])) << k;
            EXPECT_EQ(std::get<3>(pieces[k]), std::get<3>(expected[k])) << k;
        }
        EXPECT_EQ(flagOf(*shortPlane, edgeFrom(*shortPlane, {70, 30}, {40, 30}), roofEd::kJoined), 1);
        EXPECT_NEAR(total(1), 30.0, 1e-9) << "the shared stretch once";
        floor->getPicture().removeObject(longPlane, 0);
        floor->getPicture().removeObject(shortPlane, 0);
        delete longPlane;
        delete shortPlane;
    }
}

TEST_F(EdgeDocument, EdgesLinkOnlyWhenTheyLieOnEachOtherAndTheBoxIndexFindsTheSameLinks)
{
    struct Case {
        double gap;
        double overlap;
        size_t links;
    };
    for (const Case c : {Case{1.5, 20.0, 0}, Case{0.5, 2.0, 1}, Case{0.0, 0.5, 0}, Case{0.0, 20.0, 1}}) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << ", overlap " << c.overlap);
        for (const bool index : {false, true}) {
            // Two level planes whose edges run opposite along y = 0 and
            // y = gap, overlapping by the given length.
            Roof* a = add(planeOver({{0, -20}, {0, 0}, {40, 0}, {40, -20}}, {0, -20}, {40, -20}, 0.0, 100.0));
            const double x0 = 40.0 - c.overlap;
            Roof* b = add(planeOver({{x0 + 40, 20 + c.gap}, {x0 + 40, c.gap}, {x0, c.gap}, {x0, 20 + c.gap}},
                                    {x0 + 40, 20 + c.gap}, {x0, 20 + c.gap}, 0.0, 100.0));
            roof_edges::linkAdjacentEdges(document, index);
            EXPECT_EQ(linksOf(*a, 1), c.links) << (index ? "index" : "scan");
            EXPECT_EQ(linksOf(*b, 1), c.links) << "both ways";
            floor->getPicture().removeObject(a, 0);
            floor->getPicture().removeObject(b, 0);
            delete a;
            delete b;
        }
    }
}

TEST_F(EdgeDocument, AnUpperEdgeAgainstAWallIsSplitWhereTheWallRisesOverIt)
{
    // A lean-to rising towards y = 0, its upper edge along the south face
    // of a wall that stands under the middle 4 of its 10.
    Wall* wall = this->wall({3, 3}, {7, 3});
    ASSERT_NE(wall, nullptr);
    Roof* plane = add(planeOver({{0, -10}, {0, 0}, {10, 0}, {10, -10}}, {10, -10}, {0, -10}, 20.0, 10.0));
    bool failed = false;
    const double top = wall->getHeightAt({5, 3}, WallHeightSegment::kTop, 0, failed);
    ASSERT_GT(top, plane->getHeightAt(5, 0, Roof::kReferenceSurface)) << "the wall rises over the edge";
    roofs().analyseRoofEdges(false, false);

    // 0 to 3, a connector, 3 to 7, a connector, 7 to 10.
    std::vector<std::pair<double, uint8_t>> along;
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        const Line& l = plane->getLine(i);
        if (std::fabs(l.getEndPoint(STARTV).y) < 1e-9 && std::fabs(l.getEndPoint(ENDV).y) < 1e-9) {
            along.emplace_back(l.getLength(), flagOf(*plane, i, roofEd::kWallJunction));
        }
    }
    ASSERT_EQ(along.size(), 5u);
    const std::vector<std::pair<double, uint8_t>> expected{{3.0, 0}, {0.0, 0}, {4.0, 1}, {0.0, 0}, {3.0, 0}};
    for (size_t k = 0; k < along.size(); ++k) {
        EXPECT_NEAR(along[k].first, expected[k].first, 1e-9) << k;
        EXPECT_EQ(along[k].second, expected[k].second) << k;
    }
    EXPECT_NEAR(total(4), 4.0, 1e-9) << "the level piece over the wall";
    EXPECT_NEAR(total(3), 0.0, 1e-12);
}

TEST_F(EdgeDocument, AnEdgeOverAWallIsAJunctionOnlyWhenTheWallRisesAboveIt)
{
    // The upper edge of a lean-to along a wall's south face (y = 3 - 3 = 0
    // is the wall's face), once under the wall's top and once above it.
    Wall* wall = this->wall({-20, 3}, {30, 3});
    bool failed = false;
    const double top = wall->getHeightAt({5, 3}, WallHeightSegment::kTop, 0, failed);
    for (const double over : {-10.0, 10.0}) {
        SCOPED_TRACE(over);
        // Rising 1 in 10 from y = -10 to the edge at y = 0.
        const double base = top + over - 10.0 * std::tan(20.0 * std::numbers::pi / 180.0);
        Roof* plane = add(planeOver({{0, -10}, {0, 0}, {10, 0}, {10, -10}}, {10, -10}, {0, -10}, 20.0, base));
        roofs().analyseRoofEdges(false, false);
        const int32_t upper = edgeFrom(*plane, {0, 0}, {10, 0});
        EXPECT_EQ(flagOf(*plane, upper, roofEd::kWallJunction), over < 0.0 ? 1 : 0);
        EXPECT_EQ(flagOf(*plane, upper, roofEd::kFree), over < 0.0 ? 0 : 1);
        EXPECT_NEAR(total(4), over < 0.0 ? 10.0 : 0.0, 1e-9);
        floor->getPicture().removeObject(plane, 0);
        delete plane;
    }
}

TEST_F(EdgeDocument, ASlopedEdgeOnAWallFaceUnderAHigherWallIsASlopedJunction)
{
    // The rake x = 0 of a plane rising to +y lies on the east face of a
    // wall along x = -3 that rises over it.
    Wall* wall = this->wall({-3, -10}, {-3, 40});
    bool failed = false;
    const double top = wall->getHeightAt({-3, 15}, WallHeightSegment::kTop, 0, failed);
    Roof* plane = add(planeOver({{0, 0}, {0, 30}, {100, 30}, {100, 0}}, {100, 0}, {0, 0}, 30.0, top - 40.0));
    roofs().analyseRoofEdges(false, false);
    const int32_t rake = edgeFrom(*plane, {0, 0}, {0, 30});
    EXPECT_EQ(flagOf(*plane, rake, roofEd::kWallJunction), 1);
    EXPECT_EQ(flagOf(*plane, rake, roofEd::kFree), 0);
    EXPECT_EQ(flagOf(*plane, rake, roofEd::kLevel), 0);
    EXPECT_NEAR(total(3), 30.0 / std::cos(30.0 * std::numbers::pi / 180.0), 1e-9);
    EXPECT_NEAR(total(4), 0.0, 1e-12);
}

TEST_F(EdgeDocument, FasciaCornersOfPlainPlanesGetNoCutAndSquareSidedCornersTheirFaceCut)
{
    auto [south, north] = gable();
    roofs().analyseRoofEdges(false, false);
    const int32_t eave = edgeFrom(*south, {100, 0}, {0, 0});
    const int32_t rake = edgeFrom(*south, {0, 0}, {0, 30});
    // The eave's end meets the rake's start: linked both ways.
    const roofEd* eaveRecord = dynamic_cast<const roofEd*>(south->getLine(eave).getUtility());
    const roofEd* rakeRecord = dynamic_cast<const roofEd*>(south->getLine(rake).getUtility());
    EXPECT_EQ(eaveRecord->getEndLink(1), &south->getLine(rake));
    EXPECT_EQ(rakeRecord->getEndLink(0), &south->getLine(eave));
    // An angle in plan between planes without square sides: no cut.
    south->setEdgeCut(eave, 1, 3.0);
    south->setEdgeCut(rake, 0, 3.0);
    south->computeEndCut(eave, *south, rake, 1);
    EXPECT_EQ(south->getEdgeCut(eave, 1), roofEd::kNoCut);
    EXPECT_EQ(south->getEdgeCut(rake, 0), roofEd::kNoCut);
    EXPECT_TRUE(south->hasEdgeFace(eave)) << "a linked corner keeps its fascia";
    (void)north;
}

TEST_F(EdgeDocument, FaceNormalCutsStoreNothingAboveFiveAndZeroForParallelFaces)
{
    // A square-sided plane whose diagonal edge does not run down the fall
    // line, against plain planes.
    const auto diagonalPlane = [&](double pitch, bool square, Location2 from, Location2 to) {
        Roof* p = add(planeOver({from, to, {to.x + 50, to.y}, {from.x + 50, from.y}}, {0, -100}, {-100, -100}, pitch,
                                10.0));
        if (square) {
            p->setRoofFlags(p->getRoofFlags() | Roof::kSquareSides);
        }
        return p;
    };
    // Same plan direction, both level-faced: parallel face normals.
    Roof* a = diagonalPlane(45.0, true, {0, 0}, {20, 20});
    Roof* b = diagonalPlane(45.0, false, {100, 0}, {120, 20});
    a->setEdgeCut(0, 1, 3.0);
    b->setEdgeCut(0, 0, 3.0);
    a->computeEndCut(0, *b, 0, 1);
    EXPECT_EQ(a->getEdgeCut(0, 1), 0.0);
    EXPECT_EQ(b->getEdgeCut(0, 0), 0.0);

    // Steep falling edges at right angles in plan: the cut would lean more
    // than 5 along them, and both keep what they had.
    Roof* c = diagonalPlane(85.0, true, {0, 200}, {20, 180});
    Roof* d = diagonalPlane(85.0, false, {100, 200}, {80, 180});
    c->setEdgeCut(0, 1, 3.0);
    d->setEdgeCut(0, 0, 4.0);
    c->computeEndCut(0, *d, 0, 1);
    EXPECT_EQ(c->getEdgeCut(0, 1), 3.0);
    EXPECT_EQ(d->getEdgeCut(0, 0), 4.0);
}

TEST_F(EdgeDocument, TheCotangentOfTheAngleBetweenTwoVectors)
{
    EXPECT_NEAR(cotBetween({1, 0, 0}, {1, 1, 0}), 1.0, 1e-12);
    EXPECT_NEAR(cotBetween({1, 0, 0}, {0, 2, 0}), 0.0, 1e-12);
    EXPECT_NEAR(cotBetween({1, 0, 0}, {std::cos(0.3), std::sin(0.3), 0}), 1.0 / std::tan(0.3), 1e-9);
    EXPECT_EQ(cotBetween({1, 0, 0}, {3, 0, 0}), 0.0) << "parallel";
}

TEST_F(EdgeDocument, TheRoofReturnPassDeletesReturnPlanesOnlyWhenAsked)
{
    gable();
    Roof* ret = add(planeOver({{200, 0}, {200, 10}, {210, 10}, {210, 0}}, {210, 0}, {200, 0}, 45.0, 100.0));
    ret->setRoofFlags(ret->getRoofFlags() | Roof::kNotUpdatedByDocument);
    roofs().analyseRoofEdges(false, false);
    EXPECT_EQ(planes().size(), 3u);
    roofs().analyseRoofEdges(false, true);
    EXPECT_EQ(planes().size(), 2u);
}

// --- Gutters ----------------------------------------------------------------------------

TEST_F(EdgeDocument, AHipRoofGetsOneClosedGutterMeetingAtTheEaveLines)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    document.makeAllRoofs(Document::kRoofQuiet);
    roofs().analyseRoofEdges(false, true);
    roofs().buildGutters();
    std::vector<Gutter*> found = gutters();
    ASSERT_EQ(found.size(), 1u);
    Gutter& g = *found.front();
    EXPECT_TRUE(g.isClosed());
    ASSERT_EQ(g.numEdges(), 4);
    // Every corner of the gutter lies on a corner of the eaves: the walls'
    // outer faces (3 in outside their centre lines) and the 18 in overhang.
    for (int32_t i = 0; i < 4; ++i) {
        const Location2 p = g.getLine(i).getEndPoint(ENDV);
        const Location2 q = g.getLine((i + 1) % 4).getEndPoint(STARTV);
        EXPECT_LT(p.distanceTo(q), 1e-6) << i;
        EXPECT_TRUE((std::fabs(p.x + 21) < 1e-6 || std::fabs(p.x - 381) < 1e-6) &&
                    (std::fabs(p.y + 21) < 1e-6 || std::fabs(p.y - 261) < 1e-6))
            << p.x << ", " << p.y;
    }
    // At the eaves' height: the overhang below the plane's base at the wall.
    const double pitch = planes().front()->getPitchAngle() * std::numbers::pi / 180.0;
    EXPECT_NEAR(g.getElevation(), planes().front()->getBaseHeight() - 18.0 * std::tan(pitch), 1e-6);

    // Running it again leaves one set.
    roofs().analyseRoofEdges(false, true);
    roofs().buildGutters();
    EXPECT_EQ(gutters().size(), 1u);
}

TEST_F(EdgeDocument, AGableRoofGetsAnOpenGutterOnEachEaveAndNoneOnTheRakesOrShortEaves)
{
    auto [south, north] = gable();
    north->setBuildOption(0, 0);
    // A small plane whose eave is under 3 long.
    Roof* small = add(planeOver({{200, 0}, {200, 2}, {202.5, 2}, {202.5, 0}}, {202.5, 0}, {200, 0}, 45.0, 100.0));
    small->setBuildOption(0, 1);
    roofs().analyseRoofEdges(false, true);
    roofs().buildGutters();
    std::vector<Gutter*> found = gutters();
    ASSERT_EQ(found.size(), 2u);
    for (Gutter* g : found) {
        EXPECT_FALSE(g->isClosed());
        ASSERT_EQ(g->numEdges(), 1);
        EXPECT_NEAR(g->getLine(0).getLength(), 100.0, 1e-9);
        EXPECT_NEAR(g->getElevation(), 100.0, 1e-9);
    }
    // Without the first and third build options a plane gets none.
    south->setBuildOption(0, 0);
    south->setBuildOption(2, 0);
    roofs().buildGutters();
    EXPECT_EQ(gutters().size(), 1u);
}

// --- Quantities --------------------------------------------------------------------------

TEST_F(EdgeDocument, RoofAreasGroupByMaterialInTheOrderMetEveryMaterialItsOwn)
{
    // 21 planes of distinct materials, then one more of the first: 22
    // groups with the default one, each plane 10 x 10 at 60 degrees (twice
    // its plan area).
    for (int k = 0; k < 22; ++k) {
        const double x = 20.0 * k;
        Roof* p = add(planeOver({{x, 0}, {x, 10}, {x + 10, 10}, {x + 10, 0}}, {x + 10, 0}, {x, 0}, 60.0, 100.0));
        p->setMaterialNumber(0, int16_t(k < 21 ? 100 + k : 100));
    }
    matList list;
    RoofEdgeTotals edges;
    std::vector<double> areas;
    std::vector<int16_t> materials;
    ASSERT_EQ(roofAreasByMaterial(list, document, edges, areas, materials), 22);
    EXPECT_EQ(materials[0], int16_t(-32768));
    EXPECT_NEAR(areas[0], 0.0, 1e-12);
    for (int k = 0; k < 21; ++k) {
        EXPECT_EQ(materials[size_t(k + 1)], int16_t(100 + k));
        EXPECT_NEAR(areas[size_t(k + 1)], k == 0 ? 400.0 : 200.0, 1e-9) << k;
    }
}

TEST_F(EdgeDocument, RoofQuantitiesLeaveOutWallsteepPlanesAndTakeOffHoles)
{
    Roof* steep = add(planeOver({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {10, 0}, {0, 0}, 89.9, 100.0));
    Roof* holed = add(planeOver({{100, 0}, {100, 40}, {140, 40}, {140, 0}}, {140, 0}, {100, 0}, 0.0, 100.0));
    auto* hole = new Roof();
    const Location2 h[] = {{110, 10}, {110, 20}, {120, 20}, {120, 10}};
    for (int i = 0; i < 4; ++i) {
        auto* edge = new Line(pvector(h[i], h[(i + 1) % 4]));
        Roof::setRoofSurface(*edge);
        hole->appendEdge(edge);
    }
    hole->setClosed(true);
    ASSERT_TRUE(holed->addContained(hole, true));
    roofs().analyseRoofEdges(false, false);
    matList list;
    RoofEdgeTotals edges;
    std::vector<double> areas;
    std::vector<int16_t> materials;
    int32_t eaves = -1;
    ASSERT_EQ(roofAreasByMaterial(list, document, edges, areas, materials, &eaves), 1);
    EXPECT_NEAR(areas[0], 40.0 * 40.0 - 100.0, 1e-9) << "the hole taken off, the steep plane left out";
    // Only the flat plane's four free level edges: 160 of eave, four eaves.
    EXPECT_NEAR(edges.eave, 160.0, 1e-9);
    EXPECT_NEAR(edges.rake, 0.0, 1e-12);
    EXPECT_EQ(eaves, 4);
    (void)steep;
}

TEST_F(EdgeDocument, AGableRoofGivesItsEavesRakesAndRidgeAndAnAreaCountsWhatLiesInside)
{
    gable();
    roofs().analyseRoofEdges(false, false);
    matList list;
    RoofEdgeTotals edges;
    std::vector<double> areas;
    std::vector<int16_t> materials;
    int32_t eaves = 0;
    roofAreasByMaterial(list, document, edges, areas, materials, &eaves);
    EXPECT_NEAR(areas[0], 6000.0 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(edges.eave, 200.0, 1e-9);
    EXPECT_EQ(eaves, 2);
    EXPECT_NEAR(edges.rake, 4.0 * 30.0 * std::sqrt(2.0), 1e-9);
    // The ridge, half from each side, runs against the south plane's
    // baseline and with the north plane's.
    EXPECT_NEAR(edges.sharedAlongBaseline + edges.sharedLevel, 100.0, 1e-9);
    EXPECT_NEAR(edges.sharedSloped, 0.0, 1e-12);

    // The west half: half of each eave (half an eave each), the west rakes,
    // half of the ridge and of the area.
    auto region = std::make_unique<polyLineS>();
    const Location2 r[] = {{-10, -10}, {-10, 70}, {50, 70}, {50, -10}};
    for (int i = 0; i < 4; ++i) {
        region->appendEdge(new Line(pvector(r[i], r[(i + 1) % 4])));
    }
    region->setClosed(true);
    list.setAreaPolyline(region.get());
    roofAreasByMaterial(list, document, edges, areas, materials, &eaves);
    list.setAreaPolyline(nullptr);
    EXPECT_NEAR(areas[0], 3000.0 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(edges.eave, 100.0, 1e-9);
    EXPECT_EQ(eaves, 1) << "two halves";
    EXPECT_NEAR(edges.rake, 2.0 * 30.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(edges.sharedAlongBaseline + edges.sharedLevel, 50.0, 1e-9);
}

TEST_F(EdgeDocument, TheRoofEdgeRowsOfTheMaterialsListTakeTheAnalysedTotals)
{
    auto [south, north] = gable();
    (void)south;
    (void)north;
    roofs().analyseRoofEdges(false, true);
    roofs().setFlagWord(roofParms::kListSecondAndThirdEdges);
    matList list;
    list.addFramingRows(*floor, 0);
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (int32_t c = 0; c < kMatCategoryCount; ++c) {
        for (const matRecord& row : list.rows(c)) {
            rows.emplace_back(row.getItemNumber(), row.getCount());
        }
    }
    // The ridge's 100; no hips, so no row of them.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{55, 100}};
    EXPECT_EQ(rows, expected);
    // The fascia runs along every free edge, the frieze boards under the
    // eaves.
    document.getGenInfo()->ensureWallFrameSpec();
    matList roofRows;
    roofRows.addRoofRows(floor);
    std::map<int32_t, int32_t> byItem;
    for (const matRecord& row : roofRows.rows(9)) {
        byItem[row.getItemNumber()] = row.getCount();
    }
    EXPECT_EQ(byItem[190], int32_t(200.0 + 4.0 * 30.0 * std::sqrt(2.0)));
    EXPECT_EQ(byItem[200], 200);

    roofs().setFlagWord(0);
    matList none;
    none.addFramingRows(*floor, 0);
    size_t count = 0;
    for (int32_t c = 0; c < kMatCategoryCount; ++c) {
        count += none.rows(c).size();
    }
    EXPECT_EQ(count, 0u);
}

// The fascia and frieze rows show the sizes of the roof defaults' trim
// boards, as nominal lumber in imperial units and as they are in metric.
TEST_F(EdgeDocument, TheFasciaAndFriezeRowsShowTheRoofDefaultsBoardSizes)
{
    gable();
    document.getGenInfo()->ensureWallFrameSpec();
    // The edge analysis works the sizes out with the totals.
    const auto sizes = [&] {
        roofs().analyseRoofEdges(false, true);
        matList rows;
        rows.addRoofRows(floor);
        std::map<int32_t, std::string> byItem;
        for (const matRecord& row : rows.rows(9)) {
            byItem[row.getItemNumber()] = row.getSize();
        }
        return std::make_pair(byItem[190], byItem[200]);
    };
    ASSERT_EQ(gUseMetric, 0);
    // The new document's boards: 3/4 by 7 1/4 in for both.
    EXPECT_EQ(sizes(), std::make_pair(std::string("1x8"), std::string("1x8")));
    Roof& defaults = roofs().getDefaultRoofPlane();
    defaults.setFramingSize(6, false, 1.5);
    defaults.setFramingSize(6, true, 5.5);
    defaults.setFramingSize(5, false, 0.75);
    defaults.setFramingSize(5, true, 3.5);
    EXPECT_EQ(sizes(), std::make_pair(std::string("2x6"), std::string("1x4")));

    // Metric sizes in millimetres, depth first; the units are put back.
    setMetricUnits(true);
    defaults.setFramingSize(6, false, 1.9);
    defaults.setFramingSize(6, true, 18.4);
    defaults.setFramingSize(5, false, 2.5);
    defaults.setFramingSize(5, true, 14.0);
    const auto metric = sizes();
    setMetricUnits(false);
    EXPECT_EQ(metric, std::make_pair(std::string("184x19 mm"), std::string("140x25 mm")));
}

TEST_F(EdgeDocument, AFreeEdgeAlongASlopedBaselineIsLevel)
{
    // The baseline rises 5 degrees along the eave: the eave's ends differ
    // in height, yet it runs with the baseline.
    Roof* plane = planeOver({{0, 0}, {0, 30}, {100, 30}, {100, 0}}, {100, 0}, {0, 0}, 45.0, 100.0);
    plane->setBaselineSlope(5.0);
    plane->recompute();
    add(plane);
    roofs().analyseRoofEdges(false, false);
    const int32_t eave = edgeFrom(*plane, {100, 0}, {0, 0});
    ASSERT_GT(std::fabs(plane->getHeightAt(0, 0, Roof::kReferenceSurface) -
                        plane->getHeightAt(100, 0, Roof::kReferenceSurface)),
              1.0);
    EXPECT_EQ(flagOf(*plane, eave, roofEd::kFree), 1);
    EXPECT_EQ(flagOf(*plane, eave, roofEd::kLevel), 1);
    EXPECT_EQ(flagOf(*plane, edgeFrom(*plane, {0, 0}, {0, 30}), roofEd::kLevel), 0);
}

TEST_F(EdgeDocument, GutterEdgesMergedAtACornerMeetWhereTheirLinesCross)
{
    // A south plane's eave ends at (0, 0); a west plane's eave starts 0.3
    // north of it: one open gutter whose two edges meet at (0, 0).
    add(planeOver({{0, 0}, {40, 40}, {100, 40}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    add(planeOver({{0, 100}, {40, 100}, {40, 40}, {0, 0.3}}, {0, 0.3}, {0, 100}, 30.0, 100.0));
    roofs().analyseRoofEdges(false, false);
    roofs().buildGutters();
    std::vector<Gutter*> found = gutters();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found.front()->numEdges(), 2);
    EXPECT_FALSE(found.front()->isClosed());
    EXPECT_LT(found.front()->getLine(0).getEndPoint(ENDV).distanceTo({0, 0}), 1e-9);
    EXPECT_LT(found.front()->getLine(1).getEndPoint(STARTV).distanceTo({0, 0}), 1e-9);
}

// A built plane's eave edges lie out past the walls, below the baseline on
// the walls' outer faces: the heights the plane answers are those its faces
// are drawn at, at every corner of the outline, eaves included.
TEST_F(EdgeDocument, ABuiltPlaneAnswersTheHeightsItsFacesAreDrawnAt)
{
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    document.makeAllRoofs(Document::kRoofQuiet);
    ASSERT_EQ(planes().size(), 4u);
    for (Roof* plane : planes()) {
        double lowest = 1e300;
        for (const Line* edge : plane->getEdges()) {
            const Location2 corner = edge->getEndPoint(STARTV);
            const double h = plane->getSurfaceHeightAt(corner, Roof::kReferenceSurface, -1);
            EXPECT_NEAR(h, plane->getHeightAt(corner.x, corner.y, Roof::kReferenceSurface), 1e-9);
            lowest = std::min(lowest, h);
        }
        // The eaves: 18 in out from the walls' outer faces, at half pitch
        // 9 in below the baseline's height there.
        EXPECT_NEAR(lowest, plane->getElevation() - 9.0, 1e-6);
        EXPECT_NEAR(plane->getSurfaceHeightAt(plane->getBaseline().getEndPoint(STARTV), Roof::kReferenceSurface, -1),
                    plane->getElevation(), 1e-9);
        // The bottom of the rafters lies the rafter depth below, square to
        // the plane.
        const Location2 middle = plane->getBaseline().getPvector().getMidPoint();
        EXPECT_LT(plane->getSurfaceHeightAt(middle, Roof::kBottomOfRafters, -1),
                  plane->getSurfaceHeightAt(middle, Roof::kReferenceSurface, -1));
    }
}

// The outline clean-up drops edges of no length and marks the plane changed; a clean outline is left unmarked, and a copy of a
// marked plane starts unmarked.
TEST_F(EdgeDocument, TheOutlineCleanUpDropsEmptyEdgesAndMarksThePlaneChanged)
{
    Roof* south = gable().first;
    ASSERT_EQ(south->numEdges(), 4);
    EXPECT_FALSE(south->cleanUpOutline());
    EXPECT_FALSE(south->isOutlineChanged());

    const Location2 corner = south->getLine(1).getEndPoint(STARTV);
    auto* empty = new Line(pvector(corner, corner));
    Roof::setRoofSurface(*empty);
    south->insertEdge(empty, 1);
    ASSERT_EQ(south->numEdges(), 5);
    EXPECT_TRUE(south->cleanUpOutline());
    EXPECT_TRUE(south->isOutlineChanged());
    EXPECT_EQ(south->numEdges(), 4);
    const std::unique_ptr<Roof> copy(dynamic_cast<Roof*>(south->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isOutlineChanged());
}

// Ending an edit of a plane whose clean-up changed it analyses the roof
// edges again; ending one that changed nothing leaves the totals alone.
TEST_F(EdgeDocument, EndingAnEditOfAChangedPlaneAnalysesTheRoofEdgesAgain)
{
    Roof* south = gable().first;
    roofs().analyseRoofEdges(false, false);
    ASSERT_NEAR(total(1), 100.0, 1e-9);
    roofs().setEdgeLength(1, 0.0);
    south->registerWithDocument(floor, false);
    EXPECT_NEAR(total(1), 0.0, 1e-12) << "nothing changed: no analysis";

    const Location2 corner = south->getLine(2).getEndPoint(STARTV);
    auto* empty = new Line(pvector(corner, corner));
    Roof::setRoofSurface(*empty);
    south->insertEdge(empty, 2);
    south->registerWithDocument(floor, true);
    EXPECT_NEAR(total(1), 0.0, 1e-12) << "a skipped registration does nothing";
    south->registerWithDocument(floor, false);
    EXPECT_NEAR(total(1), 100.0, 1e-9);
    EXPECT_FALSE(south->isOutlineChanged());
    EXPECT_EQ(south->numEdges(), 4);
}
