// A stair section's flared outline and the polygons of its treads: none for
// a plain flight, treads inside a flare following it, treads turning between
// walls following the walls, and the first steps reaching out with curved
// open ends.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/SnapAlgorithm.h"
#include "stairs/StairFlights.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/Wall.h"

namespace {

// Every point of a polygon's edges, arcs sampled along their curve.
std::vector<Location2> edgePoints(const Line& edge)
{
    std::vector<Location2> points;
    constexpr int kSamples = 16;
    for (int k = 0; k <= kSamples; ++k) {
        points.push_back(edge.pointAtDistance2(edge.getLength() * k / kSamples, STARTV));
    }
    return points;
}

void expectClosedWithoutShortEdges(const polyLineS& polygon)
{
    const int32_t n = polygon.numEdges();
    ASSERT_GE(n, 3);
    EXPECT_TRUE(polygon.isClosed());
    for (int32_t k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const Line& edge = polygon.getLine(k);
        EXPECT_GE(edge.getLength(), 0.0001);
        const Location2 previousEnd = polygon.getLine((k + n - 1) % n).getEndPoint(ENDV);
        EXPECT_LT(previousEnd.distanceTo(edge.getEndPoint(STARTV)), 1e-6);
    }
}

bool hasVertexNear(const polyLineS& polygon, const Location2& point, double tolerance)
{
    for (int32_t k = 0; k < polygon.numEdges(); ++k) {
        if (polygon.getLine(k).getEndPoint(STARTV).distanceTo(point) <= tolerance) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(StairOutline, APlainFlightHasNoOutlineAndNoTreadPolygonsEvenWhenFittedToWallsWithNoneNear)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {105, 0}});
    section->layoutTreads(nullptr, fineInches(10.5), true, 0);
    section->buildSteps();
    EXPECT_EQ(section->buildOutline(), 0);
    EXPECT_EQ(section->getOutline(), nullptr);
    EXPECT_FALSE(section->buildStepPolygons());
    EXPECT_TRUE(section->getWinderLines().empty());
    // Fitted to walls, but no plan and so no walls: still nothing.
    section->setOptionBit(stairSection::kFlagWinders, true);
    EXPECT_FALSE(section->buildStepPolygons());
    EXPECT_TRUE(section->getWinderLines().empty());
    // A plain flight's steps keep the band's width.
    EXPECT_NEAR(section->getStep(0)->getLength(), 36.0, 1e-9);
}

TEST(StairOutline, AFlaredStartWidensTheFirstTreadsAlongItsCurveAndTheTreadsPastItStayPlain)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {105, 0}});
    StairSectionFields& f = section->fields();
    // Side 0 (y = +18) flares 6 in out at the start corner, 3 in at the
    // shoulder a quarter along; the flare leaves the side halfway.
    f.flares[0][0] = {int16_t(-6 * 16), int16_t(-3 * 16)};
    section->layoutTreads(nullptr, fineInches(10.5), true, 0);
    ASSERT_EQ(section->buildOutline(), 1);
    section->buildSteps();
    const polyLineS* outline = section->getOutline();
    ASSERT_NE(outline, nullptr);
    expectClosedWithoutShortEdges(*outline);
    EXPECT_TRUE(hasVertexNear(*outline, Location2(0, 24), 1e-9));
    EXPECT_TRUE(hasVertexNear(*outline, Location2(26.25, 21), 1e-9));
    EXPECT_GE(f.outlineEdgeIndex[0], 0);
    EXPECT_GE(f.outlineEdgeIndex[1], 0);
    // The first step reaches the flared corner; the steps past the flare
    // keep the band.
    const pvector first = section->getStep(0)->getLine();
    EXPECT_NEAR(first.getStart().y, 24.0, 1e-6);
    EXPECT_NEAR(first.getEndPoint(ENDV).y, -18.0, 1e-6);
    EXPECT_NEAR(section->getStep(7)->getLength(), 36.0, 1e-6);
    // Treads 0 to 4 lie in the flare (it ends at 52.5, step 5): each has a
    // polygon whose side 0 bulges beyond the band; treads 5 on have none.
    ASSERT_EQ(f.numTreads, 10);
    for (int32_t i = 0; i < f.numTreads; ++i) {
        SCOPED_TRACE(i);
        const polyLineS* polygon = section->getTreadPolygon(i);
        if (i >= 5) {
            EXPECT_EQ(polygon, nullptr);
            continue;
        }
        ASSERT_NE(polygon, nullptr);
        expectClosedWithoutShortEdges(*polygon);
        double widest = 0.0;
        for (int32_t k = 0; k < polygon->numEdges(); ++k) {
            for (const Location2& p : edgePoints(polygon->getLine(k))) {
                widest = std::max(widest, p.y);
            }
        }
        EXPECT_GT(widest, 18.0 + 1e-3);
        EXPECT_LE(widest, 24.0 + 1e-6);
    }
    // Polygons come in ascending tread order.
    for (size_t k = 1; k < section->getWinderLines().size(); ++k) {
        EXPECT_LT(section->getWinderLines()[k - 1].tread, section->getWinderLines()[k].tread);
    }
}

TEST(StairOutline, AFlareStartPastTheFarFlareFailsAndKeepsThePreviousOutline)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {105, 0}});
    StairSectionFields& f = section->fields();
    f.flares[1][1] = {int16_t(4 * 16), int16_t(2 * 16)};
    ASSERT_EQ(section->buildOutline(), 1);
    const polyLineS* before = section->getOutline();
    const auto indexes = f.outlineEdgeIndex;
    f.flareStart[1] = int16_t(90 * 16);
    EXPECT_EQ(section->buildOutline(), 2);
    EXPECT_EQ(section->getOutline(), before);
    EXPECT_EQ(f.outlineEdgeIndex, indexes);
    // Every flare setting cleared drops the outline.
    f.flareStart[1] = 0;
    f.flares[1][1] = {0, 0};
    EXPECT_EQ(section->buildOutline(), 0);
    EXPECT_EQ(section->getOutline(), nullptr);
}

TEST(StairTreadPolygons, ATurnBetweenWallsGivesPolygonsOnlyToTheTreadsWhoseEndsMeetDifferentWalls)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    // The flight runs +x, then turns left up +y; its side 1 (the outer side)
    // lies on y = -18, then on x = 78, against two walls meeting at (78, -18).
    const Location2 inside(40, 10);
    floors.first->getWalls().setAt(0, wallWithFaceThrough({-20, 0}, {100, 0}, inside, {0, -18}));
    floors.first->getWalls().setAt(1, wallWithFaceThrough({0, -40}, {0, 100}, inside, {78, 0}));
    stairSection& section = floors.add(walkedFlight({{0, 0}, {60, 0}, {60, 60}}));
    section.layoutTreads(nullptr, fineInches(10.5), true, 0);
    section.buildSteps();
    EXPECT_TRUE(section.getWinderLines().empty());

    section.setOptionBit(stairSection::kFlagWinders, true);
    section.buildSteps();
    const int32_t treads = section.fields().numTreads;
    ASSERT_GT(treads, 4);
    int corners = 0;
    for (int32_t i = 0; i < treads; ++i) {
        SCOPED_TRACE(i);
        const stepObj& front = *section.getStep(i);
        const stepObj& back = *section.getStep(i + 1);
        // Side 1 of every step reaches a wall; side 0 stays open.
        EXPECT_GE(front.getSideLink(1), 0);
        EXPECT_LT(front.getSideLink(0), 0);
        const bool turns = front.getSideLink(1) != back.getSideLink(1);
        const polyLineS* polygon = section.getTreadPolygon(i);
        EXPECT_EQ(polygon != nullptr, turns);
        if (polygon != nullptr) {
            expectClosedWithoutShortEdges(*polygon);
            // Its outer side goes round the corner of the walls.
            corners += hasVertexNear(*polygon, Location2(78, -18), 1e-6) ? 1 : 0;
        }
    }
    EXPECT_EQ(corners, 1);
    EXPECT_EQ(section.getWinderLines().size(), 1u);
    // The steps end on the walls' faces.
    EXPECT_NEAR(section.getStep(0)->getLine().getEndPoint(ENDV).y, -18.0, 1e-6);
    EXPECT_NEAR(section.getStep(treads - 1)->getLine().getEndPoint(ENDV).x, 78.0, 1e-6);
}

TEST(StairTreadPolygons, ExtendedStepsCurveTheOpenEndsOfTheFirstTwoTreadsAndNotTheEndAgainstAWall)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        bool wallOnSide0;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.wallOnSide0);
        TwoFloors floors(109.125);
        if (c.wallOnSide0) {
            floors.first->getWalls().setAt(0, wallWithFaceThrough({-10, 40}, {120, 40}, {50, 0}, {0, 18}));
        }
        stairSection& section = floors.add(walkedFlight({{0, 0}, {105, 0}}));
        StairSectionFields& f = section.fields();
        f.extendedSteps = 2;
        f.stepReach = {int16_t(3 * 16), int16_t(2 * 16)};
        section.layoutTreads(nullptr, fineInches(10.5), true, 0);
        ASSERT_EQ(section.buildOutline(), 1);
        section.buildSteps();
        for (int32_t i = 0; i < f.numTreads; ++i) {
            SCOPED_TRACE(i);
            const polyLineS* polygon = section.getTreadPolygon(i);
            if (i >= 2) {
                EXPECT_EQ(polygon, nullptr);
                continue;
            }
            ASSERT_NE(polygon, nullptr);
            expectClosedWithoutShortEdges(*polygon);
            const double reach = f.stepReach[size_t(i)] / 16.0;
            std::array<int, 2> arcs{};
            std::array<double, 2> farthest{};
            for (int32_t k = 0; k < polygon->numEdges(); ++k) {
                const Line& edge = polygon->getLine(k);
                for (const Location2& p : edgePoints(edge)) {
                    farthest[0] = std::max(farthest[0], p.y - 18.0);
                    farthest[1] = std::max(farthest[1], -18.0 - p.y);
                }
                if (edge.isArc()) {
                    ++arcs[edge.pointAtDistance2(edge.getLength() / 2.0, STARTV).y > 0.0 ? 0 : 1];
                }
            }
            // The open side 1 reaches out by the step's reach in a curve.
            EXPECT_EQ(arcs[1], 1);
            EXPECT_NEAR(farthest[1], reach, 1e-6);
            // Side 0 curves the same only while no wall stands there.
            EXPECT_EQ(arcs[0], c.wallOnSide0 ? 0 : 1);
            EXPECT_NEAR(farthest[0], c.wallOnSide0 ? 0.0 : reach, 1e-6);
        }
    }
}

TEST(StairTreadPolygons, NoPolygonKeepsAnEdgeShorterThanATenThousandthOfAnInch)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {105, 0}});
    StairSectionFields& f = section->fields();
    f.flares[0][0] = {int16_t(-6 * 16), int16_t(-3 * 16)};
    // The flare leaves the side 0.00005 in past step 5 (at 52.5): tread 5
    // would start with a sliver of the flare's curve.
    f.flareFractions[0][1] = (52.5 + 0.00005) / 105.0;
    f.flareFractions[1] = {0.125, 0.25};
    section->layoutTreads(nullptr, fineInches(10.5), true, 0);
    ASSERT_EQ(section->buildOutline(), 1);
    section->buildSteps();
    ASSERT_NE(section->getTreadPolygon(5), nullptr);
    for (const stairSection::TreadPolygon& entry : section->getWinderLines()) {
        SCOPED_TRACE(entry.tread);
        expectClosedWithoutShortEdges(*entry.polygon);
    }
}

TEST(StairOutline, TheBoundsHoldTheBandItsFlaresAndReachingStepsUpToTheHandrailWithAMargin)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {105, 0}});
    section->setBottomElevation(16 * 10);
    section->setTopElevation(16 * 80);
    section->layoutTreads(nullptr, fineInches(10.5), true, 0);
    section->buildSteps();
    auto boundsOf = [&]() {
        BoundingBox box;
        section->addToBounds(nullptr, box);
        return box;
    };
    // The handrail stands 34 in over the top.
    const BoundingBox plain = boundsOf();
    EXPECT_DOUBLE_EQ(plain.minX, -4.0);
    EXPECT_DOUBLE_EQ(plain.maxX, 109.0);
    EXPECT_DOUBLE_EQ(plain.minY, -22.0);
    EXPECT_DOUBLE_EQ(plain.maxY, 22.0);
    EXPECT_DOUBLE_EQ(plain.minZ, 6.0);
    EXPECT_DOUBLE_EQ(plain.maxZ, 80.0 + 34.0 + 4.0);
    // A 6-in flare at side 0's start; the first step reaching 3 in beyond
    // side 1.
    StairSectionFields& f = section->fields();
    f.flares[0][0] = {int16_t(-6 * 16), int16_t(-3 * 16)};
    f.extendedSteps = 1;
    f.stepReach = {int16_t(3 * 16), 0};
    ASSERT_EQ(section->buildOutline(), 1);
    section->buildSteps();
    const BoundingBox flared = boundsOf();
    // (Curves are bounded by their bulge boxes, a little beyond the curve.)
    EXPECT_GE(flared.maxY, 24.0 + 4.0);
    EXPECT_LT(flared.maxY, 24.0 + 4.0 + 6.0);
    EXPECT_LE(flared.minY, -21.0 - 4.0);
    EXPECT_GT(flared.minY, -21.0 - 4.0 - 3.0);
    EXPECT_DOUBLE_EQ(flared.minX, -4.0);
}

TEST(StairOutline, ASectionSnapsToItsFlaredOutlineOrElseToItsBandThenToItsWalkLine)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        bool flared;
        Location2 near;
        bool found;
        Location2 snapped;
    };
    const Case cases[] = {
        {"the band's corner", false, {1, 17}, true, {0, 18}},
        {"the band's far corner", false, {104, -17.5}, true, {105, -18}},
        {"the flared corner", true, {1, 23}, true, {0, 24}},
        {"no band corner inside a flare", true, {1, 17}, false, {}},
        {"the plain corner past the flare", true, {104, 17}, true, {105, 18}},
        {"the walk line's end", false, {104, 0.5}, true, {105, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto section = walkedFlight({{0, 0}, {105, 0}});
        section->layoutTreads(nullptr, fineInches(10.5), true, 0);
        if (c.flared) {
            section->fields().flares[0][0] = {int16_t(-6 * 16), int16_t(-3 * 16)};
            ASSERT_EQ(section->buildOutline(), 1);
        }
        SnapExtensionList extensions;
        Location2 snapped;
        const bool found = section->getSnapGeometry(kSnapEndPoint, c.near, 3.0, extensions, snapped);
        EXPECT_EQ(found, c.found);
        if (c.found && found) {
            EXPECT_NEAR(snapped.x, c.snapped.x, 1e-9);
            EXPECT_NEAR(snapped.y, c.snapped.y, 1e-9);
        }
    }
}
