// The geometry of a roof plane: heights and layer offsets over plan points,
// the plane derived from its baseline, the records of its edges, and what
// moves, transforms, mirrors, spike removal and baseline edits do to it.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "roof/roofParms.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "roof/Roof.h"
#include "roof/RoofLayer.h"
#include "roof/roofEd.h"
#include "rooms/roomLine.h"

using testing_support::ReportWatch;

namespace {

constexpr double kPi = std::numbers::pi;

// Builds a closed outline from the corners, n corners giving n edges with the last one returning
// to the first. The caller owns the plane until it is handed on as a hole or soffit.
Roof* planeThrough(const std::vector<Location2>& corners)
{
    auto* plane = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* edge = new Line(pvector(corners[i], corners[(i + 1) % corners.size()]));
        // Gives the edge its roof record. The edge accessors of Roof read that record, and they
        // report an error on an edge that has none.
        Roof::setRoofSurface(*edge);
        plane->appendEdge(edge);
    }
    plane->setClosed(true);
    return plane;
}

// A pitched plane over (0, -40) to (100, 0) whose baseline runs along its
// lower edge, y = 0, to +x: uphill lies towards -y.
std::unique_ptr<Roof> pitchedPlane(double pitch, double baseHeight, double slope = 0.0)
{
    // The corners run so that edge 3 lies on the baseline but in the opposite direction, from
    // (100, 0) to (0, 0). With the baseline running to +x, uphill is on its right.
    std::unique_ptr<Roof> plane(planeThrough({{0, 0}, {0, -40}, {100, -40}, {100, 0}}));
    plane->getBaseline().setPvector(pvector(Location2(0, 0), Location2(100, 0)));
    plane->setPitchAngle(pitch);
    plane->setBaseHeight(baseHeight);
    plane->setBaselineSlope(slope);
    // Callers that change the slope end or another input afterwards must call recompute again,
    // since the stored normal does not follow from those setters here.
    plane->recompute();
    return plane;
}

// The four layers of an ordinary roof: covering 0.125, sheathing 0.5, the
// rafters (their depth) and a ceiling 0.5.
void addFourLayers(Roof& plane)
{
    // The rafters are given 0.0 because their depth is taken from the framing size, not from the
    // layer's own thickness.
    const double thickness[] = {0.125, 0.5, 0.0, 0.5};
    plane.getLayers().clear();
    for (int32_t kind = 0; kind < 4; ++kind) {
        RoofLayer layer(&plane, kind, kind);
        layer.setThickness(thickness[kind]);
        plane.getLayers().push_back(layer);
    }
}

// The height the stored normal and plane constant give.
double planeHeight(const Roof& plane, double x, double y)
{
    // Solves n[0] * x + n[1] * y + n[2] * z = constant for z. It works from the stored plane
    // alone, which makes it a check on getHeightAt. The normal must have a z part, so a vertical
    // plane cannot be asked.
    const Roof::Normal& n = plane.getNormal();
    return (plane.getPlaneConstant() - n[0] * x - n[1] * y) / n[2];
}

// Reflects a point in the line x = 200, the axis used by the mirroring test: x = 20 goes to 380
// and y stays.
Location2 mirroredAboutX200(const Location2& p) { return {400.0 - p.x, p.y}; }

// A document with floor 1 whose roof defaults rebuild roofs by themselves.
struct RebuildingFloor {
    Document document;
    RebuildingFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        // Adds the rebuild bit to the word already there, so the other roof defaults keep their
        // values.
        defaults().setFlagWord(defaults().getFlagWord() | roofParms::kAutoRebuildRoofs);
    }
    picture& objects() { return document.getFloorPlan(1)->getPicture(); }
    roofParms& defaults() { return document.getRoofParms(); }
};

} // namespace

TEST(RoofPlaneGeometry, LayerOffsetsFollowTheLayersAndTheFramingDepths)
{
    // Pins the unit system for the test, since the default sizes, such as the rafter depth of 5.5
    // expected below, are given for it.
    UnitSystemGuard units(false);
    Roof plane;
    addFourLayers(plane);
    // Top and bottom of each layer, measured from the top of the rafters.
    const double expected[4][2] = {{0.625, 0.5}, {0.5, 0.0}, {0.0, -5.5}, {-5.5, -6.0}};
    for (int32_t i = 0; i < 4; ++i) {
        // Offsets stack both ways from the top of the rafters at 0. Sheathing 0.5 and covering
        // 0.125 add up to 0.625 above it; the rafters reach 5.5 below, and the ceiling another
        // 0.5, to -6.0.
        EXPECT_DOUBLE_EQ(plane.getLayers()[size_t(i)].getOffset(true), expected[i][0]) << "layer " << i;
        EXPECT_DOUBLE_EQ(plane.getLayers()[size_t(i)].getOffset(false), expected[i][1]) << "layer " << i;
    }

    // Pair 0 sets the depth used for kind 2 and pair 3 the depth used for kind 3, so two different
    // values show which one each kind reads.
    plane.setFramingSize(0, true, 7.25);
    plane.setFramingSize(3, true, 3.5);
    plane.setThickness(0.75);
    struct Case {
        int32_t kind;
        bool withThickness;
        double offset;
    };
    // The added thickness differs by kind. Kind 2 goes down by the ceiling layer, 7.25 + 0.5 =
    // 7.75, and kind 3 by the plane's own thickness, 3.5 + 0.75 = 4.25. A kind outside the known
    // ones, such as 7, gives 0.
    const Case cases[] = {
        {0, false, 0.625 - 0.0}, {1, false, 0.0}, {2, false, -7.25}, {2, true, -7.75},
        {3, false, -3.5},        {3, true, -4.25}, {7, true, 0.0},
    };
    // The rafters' layer is as deep as the rafters: the covering's top
    // keeps its place above them.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(plane.getLayerOffset(c.kind, c.withThickness), c.offset)
            << "kind " << c.kind << " thickness " << c.withThickness;
    }
    EXPECT_DOUBLE_EQ(plane.getKind3LayerThickness(), 0.5);
    Roof bare;
    // Without layers the offset must come out as 0, with no layer slot to read.
    bare.getLayers().clear();
    EXPECT_DOUBLE_EQ(bare.getRoofingOffset(), 0.0);
    // This layer is not added to the plane. It serves to find out the default thickness that the
    // plane should answer with.
    RoofLayer ceiling(&bare, 0, RoofLayer::kCeiling);
    ceiling.setDefaultThickness();
    EXPECT_DOUBLE_EQ(bare.getKind3LayerThickness(), ceiling.getThickness()) << "a bare plane answers the default";
}

TEST(RoofPlaneGeometry, HeightOnTheBaselineAndOneUnitUphillForEveryReferenceKind)
{
    UnitSystemGuard units(false);
    for (const double pitch : {30.0, 45.0, 60.0}) {
        std::unique_ptr<Roof> plane = pitchedPlane(pitch, 96.0);
        addFourLayers(*plane);
        const double p = pitch * kPi / 180.0;
        for (int32_t kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE("pitch " + std::to_string(pitch) + " kind " + std::to_string(kind));
            // Layer offsets are measured square to the slope, so dividing by the cosine turns them
            // into a vertical distance. For kind 0 at 60 degrees, 0.625 / 0.5 = 1.25, which puts
            // the covering at 97.25 over the baseline.
            const double onBaseline = 96.0 + plane->getLayerOffset(kind, false) / std::cos(p);
            EXPECT_NEAR(plane->getHeightAt(50, 0, kind), onBaseline, 1e-9);
            // One unit towards -y is one unit of run uphill, so the height grows by the tangent of
            // the pitch: 1 at 45 degrees, for each of the layer kinds alike.
            EXPECT_NEAR(plane->getHeightAt(50, -1, kind), onBaseline + std::tan(p), 1e-9);
            EXPECT_NEAR(plane->getHeightAt(80, 1, kind), onBaseline - std::tan(p), 1e-9) << "downhill falls";
        }
        // The derived plane holds the reference surface.
        for (const Location2 at : {Location2(0, 0), Location2(30, -25), Location2(100, -40)}) {
            // Compares two routes to one height: the stored normal and constant against
            // getHeightAt on the reference surface.
            EXPECT_NEAR(planeHeight(*plane, at.x, at.y), plane->getHeightAt(at.x, at.y, Roof::kReferenceSurface),
                        1e-9);
        }
        EXPECT_GT(plane->getNormal()[2], 0.0) << "the normal points up";
        // Holds here because the baseline is level. With a sloped baseline the two pitches part,
        // as the next test shows.
        EXPECT_NEAR(plane->getPlanePitch(), pitch, 1e-12);
    }
}

TEST(RoofPlaneGeometry, ASlopedBaselineRisesAlongItselfFromItsReferenceEnd)
{
    struct Case {
        bool fromEnd;
        Location2 low;
        Location2 high;
    };
    // The base height belongs to one end of the baseline, the start unless the flag names the end.
    // The other end is higher by 100 * tan(10 degrees), about 17.63, so 50 becomes about 67.63.
    for (const Case c : {Case{false, {0, 0}, {100, 0}}, Case{true, {100, 0}, {0, 0}}}) {
        SCOPED_TRACE(c.fromEnd ? "from the end" : "from the start");
        std::unique_ptr<Roof> plane = pitchedPlane(30.0, 50.0, 10.0);
        plane->setSlopeFromEnd(c.fromEnd);
        // pitchedPlane has already derived the plane from the start, so the changed reference end
        // needs a second recompute.
        plane->recompute();
        EXPECT_NEAR(plane->getHeightAt(c.low.x, c.low.y, Roof::kReferenceSurface), 50.0, 1e-9);
        EXPECT_NEAR(plane->getHeightAt(c.high.x, c.high.y, Roof::kReferenceSurface),
                    50.0 + 100.0 * std::tan(10.0 * kPi / 180.0), 1e-9);
        // The rise along the baseline adds to the 30 degrees across it, so the steepest pitch of
        // the surface exceeds the pitch angle that was set.
        EXPECT_GT(plane->getPlanePitch(), 30.0) << "the pitch is the normal's, steeper than across";
        EXPECT_LT(plane->getHeightAt(50, 0, 1), plane->getHeightAt(50, -10, 1)) << "uphill stays uphill";
    }
}

TEST(RoofPlaneGeometry, AHoleAnswersForItsOuterPlane)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Roof> plane = pitchedPlane(30.0, 96.0);
    addFourLayers(*plane);
    plane->setFramingSize(0, true, 9.25);
    Roof* hole = planeThrough({{40, -10}, {40, -20}, {60, -20}, {60, -10}});
    ASSERT_TRUE(plane->addContained(hole, true));
    // Sizes of its own that must have no effect. If the hole used them, its kind 2 offset would be
    // -1.0 in place of the outer plane's -9.25.
    hole->setFramingSize(0, true, 1.0);
    hole->setFramingSize(3, true, 2.0);
    for (int32_t kind = 0; kind < 4; ++kind) {
        for (const bool thick : {false, true}) {
            EXPECT_DOUBLE_EQ(hole->getLayerOffset(kind, thick), plane->getLayerOffset(kind, thick)) << kind;
        }
    }
    // The covering and sheathing of the outer plane, 0.125 + 0.5, asked through the hole.
    EXPECT_DOUBLE_EQ(hole->getRoofingOffset(), 0.625);
}

TEST(RoofPlaneGeometry, MirroringKeepsTheMirroredHeightsAndTwiceRestoresThePlane)
{
    for (const double slope : {0.0, 10.0}) {
        SCOPED_TRACE("baseline slope " + std::to_string(slope));
        std::unique_ptr<Roof> plane = pitchedPlane(30.0, 50.0, slope);
        Roof* hole = planeThrough({{40, -10}, {40, -20}, {60, -20}, {60, -10}});
        ASSERT_TRUE(plane->addContained(hole, true));
        // Hands the baseline and the derived plane down to the hole, so that its heights can be
        // compared with those of the outer plane.
        plane->propagateBaseline();
        // One side is marked and the other is not, so the swap of left and right can be seen in
        // the flags.
        plane->setRoofFlags(plane->getRoofFlags() | Roof::kSoffitLeftMirrored);
        const Roof::Normal normal = plane->getNormal();
        const double constant = plane->getPlaneConstant();
        const std::vector<Location2> points = {{0, 0}, {100, 0}, {20, -30}, {75, -5}};
        std::vector<double> heights;
        // Heights are taken before mirroring, because mirror changes the plane in place.
        for (const Location2& p : points) {
            heights.push_back(plane->getHeightAt(p.x, p.y, 1));
        }

        const pvector axis(Location2(200, 0), Location2(200, 10));
        plane->mirror(axis);
        // The low end moves from (0, 0) to (400, 0). Uphill has to stay on the right of the
        // baseline, so it now runs from (300, 0) to (400, 0) and the reference end becomes its
        // end. A level baseline needs no such change.
        EXPECT_EQ(plane->isSlopeFromEnd(), slope != 0.0);
        EXPECT_EQ(plane->getRoofFlags() & (Roof::kSoffitLeftMirrored | Roof::kSoffitRightMirrored),
                  Roof::kSoffitRightMirrored);
        for (size_t i = 0; i < points.size(); ++i) {
            const Location2 m = mirroredAboutX200(points[i]);
            EXPECT_NEAR(plane->getHeightAt(m.x, m.y, 1), heights[i], 1e-9) << i;
            EXPECT_NEAR(hole->getHeightAt(m.x, m.y, 1), heights[i], 1e-9) << "the hole mirrors with it, " << i;
        }

        plane->mirror(axis);
        EXPECT_FALSE(plane->isSlopeFromEnd());
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(plane->getNormal()[k], normal[k], 1e-12);
        }
        // The constant gets a wider tolerance than the normal, since it is the normal multiplied
        // by coordinates in the hundreds and carries their rounding.
        EXPECT_NEAR(plane->getPlaneConstant(), constant, 1e-9);
        EXPECT_EQ(plane->getRoofFlags() & (Roof::kSoffitLeftMirrored | Roof::kSoffitRightMirrored),
                  Roof::kSoffitLeftMirrored);
    }
}

TEST(RoofPlaneGeometry, MovesAndTransformsCarryThePlaneItsHolesAndSoffits)
{
    std::unique_ptr<Roof> plane = pitchedPlane(45.0, 96.0);
    Roof* hole = planeThrough({{40, -10}, {40, -20}, {60, -20}, {60, -10}});
    ASSERT_TRUE(plane->addContained(hole, true));
    plane->propagateBaseline();
    auto* soffit = planeThrough({{0, 0}, {0, 10}, {100, 10}, {100, 0}});
    soffit->setSoffit(true);
    // The soffit has its own baseline and height, so the moves below must reach it as a separate
    // plane; it does not derive them from its owner.
    soffit->getBaseline().setPvector(pvector(Location2(0, 10), Location2(100, 10)));
    soffit->setBaseHeight(90.0);
    ASSERT_TRUE(plane->setSoffitAt(0, soffit));
    // At 45 degrees, 20 units of run above the base height of 96 give 116. The later checks follow
    // this one spot of the roof through each move.
    const double atPoint = plane->getHeightAt(50, -20, 1);

    // A move in z alone changes no plan coordinate, so it has to show up in the base heights: 96
    // to 101 for the plane and its hole, 90 to 95 for the soffit.
    plane->move(Location3(0, 0, 5));
    EXPECT_DOUBLE_EQ(plane->getBaseHeight(), 101.0);
    EXPECT_DOUBLE_EQ(hole->getBaseHeight(), 101.0);
    EXPECT_DOUBLE_EQ(soffit->getBaseHeight(), 95.0) << "the soffit goes up with its plane";
    EXPECT_NEAR(plane->getHeightAt(50, -20, 1), atPoint + 5.0, 1e-9);
    // Reads the hole's stored plane and not getHeightAt, which proves that its constant was
    // derived anew and not just its base height raised.
    EXPECT_NEAR(planeHeight(*hole, 50, -20), atPoint + 5.0, 1e-9) << "the hole's plane follows";
    EXPECT_NE(plane->getRoofFlags() & Roof::kGeometryChanged, 0u);

    plane->move(Location3(10, 20, 0));
    EXPECT_EQ(plane->getBaseline().getEndPoint(STARTV), Location2(10, 20));
    EXPECT_EQ(hole->getBaseline().getEndPoint(STARTV), Location2(10, 20));
    EXPECT_EQ(soffit->getBaseline().getEndPoint(STARTV), Location2(10, 30));
    EXPECT_EQ(hole->getLine(0).getEndPoint(STARTV), Location2(50, 10));
    // The followed spot has gone from (50, -20) to (60, 0) and must keep its height there.
    EXPECT_NEAR(plane->getHeightAt(60, 0, 1), atPoint + 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(plane->getBaseHeight(), 101.0) << "a plan move keeps the height";

    // A quarter turn about the origin: the heights turn with the plan.
    ::transform turn;
    // The arguments act as cosine 0 and sine 1, a quarter turn that takes (x, y) to (-y, x). The
    // spot at (60, 0) lands on (0, 60), and the hole's baseline start at (10, 20) lands on (-20,
    // 10).
    turn.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    plane->transform(turn);
    const Location2 turned(-0.0, 60.0);
    EXPECT_NEAR(plane->getHeightAt(turned.x, turned.y, 1), atPoint + 5.0, 1e-9);
    EXPECT_NEAR(planeHeight(*hole, turned.x, turned.y), atPoint + 5.0, 1e-9);
    EXPECT_NEAR(hole->getBaseline().getEndPoint(STARTV).x, -20.0, 1e-9);
}

TEST(RoofPlaneGeometry, SpikesGoOnlyWhereEnoughOfTheOutlineStays)
{
    UnitSystemGuard units(false); // the unit is a foot: 0.1 u is 1.2
    struct Case {
        const char* name;
        std::vector<Location2> corners;
        std::vector<Location2> after;
    };
    // In the second case the spike edges are 10 and 9.5 long; they differ by 0.5, under the limit
    // of 1.2, and the outline stays. In the third they are 10 and 5 long, so the shorter goes and
    // one edge from (10, 0) to (10, 5) is left. Longer outlines can lose both edges, seven
    // becoming five.
    const std::vector<Case> cases = {
        {"three edges stay", {{0, 0}, {10, 0}, {5, 0}}, {{0, 0}, {10, 0}, {5, 0}}},
        {"four edges, spike edges within 0.1 u, stay",
         {{0, 0}, {10, 0}, {10, 10}, {10, 0.5}},
         {{0, 0}, {10, 0}, {10, 10}, {10, 0.5}}},
        {"four edges lose the shorter spike edge", {{0, 0}, {10, 0}, {10, 10}, {10, 5}}, {{0, 0}, {10, 0}, {10, 5}}},
        {"a longer outline loses both equal spike edges",
         {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}, {5, 10}, {0, 10}},
         {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}},
        {"neighbours that run parallel past the spike are joined end to start",
         {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}, {5, 10.5}, {0, 10.5}},
         {{0, 0}, {10, 0}, {10, 10}, {5, 10.5}, {0, 10.5}}},
        {"an outline without spikes stays", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Roof> plane(planeThrough(c.corners));
        plane->getBaseline().setPvector(pvector(Location2(0, 0), Location2(10, 0)));
        // The return value tells whether anything was removed. In these cases a change in the
        // outline also changes the number of its corners, so comparing the sizes is enough.
        EXPECT_EQ(plane->removeSpikes(), c.after.size() != c.corners.size());
        ASSERT_EQ(plane->numEdges(), int32_t(c.after.size()));
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            EXPECT_TRUE(plane->getLine(i).getEndPoint(STARTV).isClose(c.after[size_t(i)], 64)) << "edge " << i;
            const int32_t next = (i + 1) % plane->numEdges();
            // Removing edges leaves a gap unless a neighbour is stretched to fill it. The modulo
            // includes the joint between the last edge and the first.
            EXPECT_TRUE(plane->getLine(i).getEndPoint(ENDV).isClose(plane->getLine(next).getEndPoint(STARTV), 64))
                << "the outline stays joined after edge " << i;
        }
    }
}

TEST(RoofPlaneGeometry, AShortEdgeAcrossTheSlopeGoesButNotOneAlongTheBaseline)
{
    UnitSystemGuard units(false);
    // 0.05 is under 0.01 u (0.12).
    std::unique_ptr<Roof> across(planeThrough({{0, 0}, {10, 0}, {10, 10}, {10.05, 10.0}, {10.05, 20}, {0, 20}}));
    // The baseline runs along y, so the short edge from (10, 10) to (10.05, 10) lies across it and
    // may go, taking the count from 6 to 5.
    across->getBaseline().setPvector(pvector(Location2(0, 0), Location2(0, 10)));
    EXPECT_TRUE(across->removeSpikes());
    EXPECT_EQ(across->numEdges(), 5);
    std::unique_ptr<Roof> along(planeThrough({{0, 0}, {10, 0}, {10, 10}, {10.05, 10.0}, {10.05, 20}, {0, 20}}));
    // Same outline, but the baseline now runs along x and so does the short edge. That alone is
    // what keeps it.
    along->getBaseline().setPvector(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_FALSE(along->removeSpikes());
    EXPECT_EQ(along->numEdges(), 6);
}

TEST(RoofPlaneGeometry, EditingTheBaselineRederivesThePlaneAndItsHoles)
{
    std::unique_ptr<Roof> plane = pitchedPlane(30.0, 96.0);
    Roof* hole = planeThrough({{40, -10}, {40, -20}, {60, -20}, {60, -10}});
    ASSERT_TRUE(plane->addContained(hole, true));
    plane->propagateBaseline();
    const Roof::Normal before = plane->getNormal();
    const double constant = plane->getPlaneConstant();

    plane->getBaseline().setEndPoint(STARTV, Location2(0, 20));
    // The test does not call recompute on the plane. The baseline's update has to reach the plane
    // that owns it, and through that plane its hole.
    plane->getBaseline().update(0);
    EXPECT_NE(plane->getNormal(), before);
    EXPECT_NE(plane->getPlaneConstant(), constant);
    EXPECT_EQ(hole->getBaseline().getEndPoint(STARTV), Location2(0, 20));
    EXPECT_EQ(hole->getNormal(), plane->getNormal());
    EXPECT_DOUBLE_EQ(hole->getPlaneConstant(), plane->getPlaneConstant());
    // The baseline has no slope of its own, so the base height holds at the new start too.
    EXPECT_NEAR(plane->getHeightAt(0, 20, 1), 96.0, 1e-9) << "the moved start stays at the base height";
}

TEST(RoofPlaneGeometry, CopyingABaselineTakesTheOtherPlanesPitchAndSlope)
{
    std::unique_ptr<Roof> source = pitchedPlane(30.0, 50.0, 10.0);
    source->setSlopeFromEnd(true);
    // The source needs its plane derived again for the new reference end, since its normal and
    // constant are the expected values below.
    source->recompute();
    Roof copy;
    copy.copyBaselineFrom(*source);
    // With a baseline slope of 10 the source's steepest pitch is above 30. Taking that one over
    // and applying the slope again would tilt the copy too far.
    EXPECT_DOUBLE_EQ(copy.getPitchAngle(), 30.0) << "the turn about the baseline, not the steepest pitch";
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(copy.getNormal()[k], source->getNormal()[k], 1e-12) << "both lie in one plane";
    }
    EXPECT_NEAR(copy.getPlaneConstant(), source->getPlaneConstant(), 1e-9);
    EXPECT_TRUE(copy.isSlopeFromEnd());
    EXPECT_DOUBLE_EQ(copy.getBaselineSlope(), 10.0);
    EXPECT_DOUBLE_EQ(copy.getBaseHeight(), 50.0);
    EXPECT_EQ(copy.getBaseline().getEndPoint(ENDV), Location2(100, 0));
    // The owner is a link back to the plane. If it were copied as well, an update of the copy's
    // baseline would go to the source.
    EXPECT_EQ(copy.getBaseline().getOwner(), &copy) << "the baseline stays the copy's";
}

TEST(RoofPlaneGeometry, EdgeRecordFieldsAsOneTable)
{
    std::unique_ptr<Roof> plane = pitchedPlane(30.0, 96.0);
    Roof& p = *plane;
    // Without layers the covering's top is the plane itself.
    p.getLayers().clear();
    // Couples a setter and getter of Roof with the flag in the edge's record, so a pair that
    // agrees with itself but uses the wrong flag is still caught.
    struct Flag {
        const char* name;
        std::function<void(int32_t, uint8_t)> set;
        std::function<uint8_t(int32_t)> get;
        roofEd::Flag field;
    };
    const std::vector<Flag> flags = {
        {"free", [&](int32_t e, uint8_t v) { p.setEdgeFree(e, v); }, [&](int32_t e) { return p.isEdgeFree(e); },
         roofEd::kFree},
        {"level", [&](int32_t e, uint8_t v) { p.setEdgeLevel(e, v); }, [&](int32_t e) { return p.isEdgeLevel(e); },
         roofEd::kLevel},
        {"joined", [&](int32_t e, uint8_t v) { p.setEdgeJoined(e, v); }, [&](int32_t e) { return p.isEdgeJoined(e); },
         roofEd::kJoined},
        {"counted", [&](int32_t e, uint8_t v) { p.setEdgeCounted(e, v); },
         [&](int32_t e) { return p.isEdgeCounted(e); }, roofEd::kCounted},
        {"wall junction", [&](int32_t e, uint8_t v) { p.setEdgeWallJunction(e, v); },
         [&](int32_t e) { return p.isEdgeWallJunction(e); }, roofEd::kWallJunction},
        {"start cap", [&](int32_t e, uint8_t v) { p.setEdgeStartCap(e, v); },
         [&](int32_t e) { return p.hasEdgeStartCap(e); }, roofEd::kStartCap},
        {"end cap", [&](int32_t e, uint8_t v) { p.setEdgeEndCap(e, v); }, [&](int32_t e) { return p.hasEdgeEndCap(e); },
         roofEd::kEndCap},
        {"partial join", [&](int32_t e, uint8_t v) { p.setEdgePartialJoin(e, v); },
         [&](int32_t e) { return p.isEdgePartialJoin(e); }, roofEd::kPartialJoin},
        {"further", [&](int32_t e, uint8_t v) { p.setEdgeFurtherFlag(e, v); },
         [&](int32_t e) { return p.getEdgeRecord(e)->getFlag(roofEd::kFurther); }, roofEd::kFurther},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.name);
        // 7 and not 1, so that an accessor reducing the value to true or false would fail.
        f.set(2, 7);
        EXPECT_EQ(f.get(2), 7);
        EXPECT_EQ(p.getEdgeRecord(2)->getFlag(f.field), 7);
        // The edges next to the one set must stay at 0, which catches a wrong index.
        for (const int32_t other : {0, 1, 3}) {
            EXPECT_EQ(f.get(other), 0) << "edge " << other;
        }
        f.set(2, 0);
    }
    p.setEdgeJoinCode(1, 4);
    p.setEdgeLowerOffset(1, 2.5);
    p.setEdgeCut(1, 0, 3.0);
    p.setEdgeCut(1, 1, 6.0);
    EXPECT_EQ(p.getEdgeJoinCode(1), 4);
    EXPECT_EQ(p.getEdgeJoinCode(0), roofEd::kUntouched);
    EXPECT_DOUBLE_EQ(p.getEdgeLowerOffset(1), 2.5);
    // Two different cuts on one edge show that its ends are stored apart. Edge 0 was not given any
    // and answers kNoCut.
    EXPECT_DOUBLE_EQ(p.getEdgeCut(1, 0), 3.0);
    EXPECT_DOUBLE_EQ(p.getEdgeCut(1, 1), 6.0);
    EXPECT_DOUBLE_EQ(p.getEdgeCut(0, 1), roofEd::kNoCut);

    p.getEdgeRecord(3)->setEndLink(1, &p.getLine(0), 1);
    EXPECT_EQ(p.getEdgeEndLink(3, 1), &p.getLine(0));
    {
        ReportWatch watch;
        // The four edges are numbered 0 to 3, so 4 is the first index past them and -1 the last
        // one before.
        p.clearEdgeEndLink(4, 1);
        p.clearEdgeEndLink(-1, 1);
        EXPECT_EQ(watch.added().size(), 0u) << "an index beyond the edges does nothing";
    }
    p.clearEdgeEndLink(3, 1);
    EXPECT_EQ(p.getEdgeEndLink(3, 1), nullptr);

    const pvector segment = p.getEdgeSegment(3);
    EXPECT_EQ(segment.getStart(), Location2(100, 0));
    // A segment drawn 10 units straight uphill from the baseline. It starts at the base height, as
    // there are no layers to add an offset, and climbs 10 * tan(30 degrees), about 5.77.
    const auto [start, vector] = p.getEdge3DSegment(pvector(Location2(10, 0), Location2(10, -10)));
    EXPECT_NEAR(start[2], 96.0, 1e-9);
    EXPECT_NEAR(vector[2], 10.0 * std::tan(kPi / 6.0), 1e-9);

    // An edge without a record.
    delete p.getLine(0).takeUtility();
    ReportWatch watch;
    // With the record taken off, the getter reports the failed condition once and still returns 0
    // rather than reading through a null pointer.
    EXPECT_EQ(p.isEdgeFree(0), 0);
    EXPECT_EQ(watch.count("cline != NULL && cline->getUtilPtr() != NULL"), 1);
}

TEST(RoofPlaneGeometry, AnEdgeTakesAFreshRoofRecordUnlessItHasOne)
{
    Line edge(pvector(Location2(0, 0), Location2(10, 0)));
    // Puts a room record on the edge first, so setRoofSurface meets a record that is present but
    // of the wrong kind.
    edge.getOrCreateRoomLine();
    Roof::setRoofSurface(edge);
    auto* record = dynamic_cast<roofEd*>(edge.getUtility());
    ASSERT_NE(record, nullptr) << "a record of another kind gives way";
    record->setLowerOffset(4.0);
    Roof::setRoofSurface(edge);
    EXPECT_EQ(edge.getUtility(), record) << "one of the same kind stays";
    // The value is checked besides the address, because a new record could happen to be allocated
    // where the old one was.
    EXPECT_DOUBLE_EQ(record->getLowerOffset(), 4.0);
}

TEST(RoofPlaneGeometry, RunRangeAndFloorNumbers)
{
    std::unique_ptr<Roof> plane = pitchedPlane(30.0, 96.0);
    // Nearest run, farthest run and their difference, measured from the baseline: the outline
    // reaches from y = 0 to y = -40. A plane without edges answers 0, 100 and 100.
    const std::array<double, 3> range = plane->getRunRange();
    EXPECT_DOUBLE_EQ(range[0], 0.0);
    EXPECT_DOUBLE_EQ(range[1], 40.0);
    EXPECT_DOUBLE_EQ(range[2], 40.0);
    Roof empty;
    EXPECT_EQ(empty.getRunRange(), (std::array<double, 3>{0.0, 100.0, 100.0}));

    {
        ReportWatch watch;
        // Without a picture there is no floor to name, so this returns -1 and reports it once,
        // whereas getPlanFloor falls back to 1.
        EXPECT_EQ(plane->getFloorNumber(), -1);
        EXPECT_EQ(watch.count("getPicture() != NULL"), 1);
        EXPECT_EQ(plane->getPlanFloor(), 1);
    }
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    picture& objects = document.getFloorPlan(2)->getPicture();
    objects.addObject(plane.get(), -1, 0);
    EXPECT_EQ(plane->getFloorNumber(), 2);
    EXPECT_EQ(plane->getPlanFloor(), 2);
    // The unique_ptr owns the plane and the picture just lists it. It has to leave the list before
    // it is destroyed, or the picture would hold a dangling pointer.
    objects.removeObject(plane.get(), 0);
    plane.reset();
}

TEST(RoofPlaneGeometry, DeletingAPlaneWhileRoofsRebuildThemselvesAsksToStop)
{
    struct Case {
        const char* name;
        uint32_t flags;
        int answer;
        int asked;
        bool rebuildingStays;
    };
    const Case cases[] = {
        {"a roof plane, Yes", 0, host::kIdYes, 1, false},
        {"a roof plane, No", 0, host::kIdNo, 1, true},
        {"a ceiling plane is not asked about", Roof::kCeilingPlane, host::kIdYes, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, because an answer of Yes clears the rebuild bit that the
        // next case needs to find set.
        RebuildingFloor floor;
        Document& document = floor.document;
        picture& objects = floor.objects();
        roofParms& defaults = floor.defaults();
        std::unique_ptr<Roof> outer = pitchedPlane(30.0, 96.0);
        Roof* plane = planeThrough({{40, -10}, {40, -20}, {60, -20}, {60, -10}});
        plane->setRoofFlags(c.flags);
        // The plane to be deleted is a hole of another one, so the test also sees that deletion
        // takes it out of the loop chain.
        ASSERT_TRUE(outer->addContained(plane, true));
        objects.addObject(outer.get(), -1, 0);
        objects.addObject(plane, -1, 0);
        // Read after the set-up, since adding the planes may already have raised these counts.
        const int32_t rooms = document.getRoomInvalidations();
        const int32_t fascia = document.getFasciaInvalidations();

        MessageModeGuard mode(kModeMessageBox);
        int asked = 0;
        // Answers the message box in place of a user and counts the questions. The capture by
        // reference is sound because the count is declared before the guard and outlives it.
        testing_support::HookGuard<host::MessageBoxAnswerer> answers(
            host::setMessageBoxAnswerer, [&asked, &c](const host::MessageBoxRequest&) {
                ++asked;
                return c.answer;
            });
        plane->deleteFromPlan();
        EXPECT_EQ(asked, c.asked);
        // Yes clears the bit and No leaves it. The ceiling plane has Yes prepared as its answer,
        // so a set bit there shows that the answer was not asked for.
        EXPECT_EQ((defaults.getFlagWord() & roofParms::kAutoRebuildRoofs) != 0, c.rebuildingStays);
        // Rooms and fascia are invalidated once per deletion, whatever the answer and even where
        // no question is put.
        EXPECT_EQ(document.getRoomInvalidations(), rooms + 1);
        EXPECT_EQ(document.getFasciaInvalidations(), fascia + 1);
        EXPECT_EQ(outer->getNextLoop(), nullptr) << "the hole left its plane";
        objects.removeObject(outer.get(), 0);
        outer.reset();
    }
}

TEST(RoofPlaneGeometry, AnEditedRoofPlaneAsksToStopRebuildingRoofsButGenerationDoesNot)
{
    RebuildingFloor floor;
    picture& objects = floor.objects();
    roofParms& defaults = floor.defaults();
    std::unique_ptr<Roof> plane = pitchedPlane(30.0, 96.0);
    objects.addObject(plane.get(), -1, 0);

    MessageModeGuard mode(kModeMessageBox);
    int asked = 0;
    testing_support::HookGuard<host::MessageBoxAnswerer> answers(host::setMessageBoxAnswerer,
                                                                 [&asked](const host::MessageBoxRequest&) {
                                                                     ++asked;
                                                                     return host::kIdNo;
                                                                 });
    // The argument marks the update as coming from roof generation. Without that distinction,
    // rebuilding the roofs would ask whether to stop rebuilding them.
    plane->update(Roof::kGeneratedUpdate);
    EXPECT_EQ(asked, 0) << "roof generation's own update";
    plane->update(0);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(defaults.getFlagWord() & roofParms::kAutoRebuildRoofs, 0u) << "answered No";
    // Taken off the list before the reset, as the picture does not own the plane and must not keep
    // its address.
    objects.removeObject(plane.get(), 0);
    plane.reset();
}
