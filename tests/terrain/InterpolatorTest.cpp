// Terrain heights from elevation data: the radial-basis interpolator, the
// surface interpolator, the master's choice, break regions and the
// terrain's build.
#include "HeightFloor.h"
#include "cad/Line.h"
#include "foundation/BoundingBox.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/RailingEnd.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
}

namespace {

using namespace terrain_tests;

TEST_F(HeightFloor, FewOrEqualSamplesNeedNoSystem)
{
    build();
    EXPECT_EQ(heightAt(10, 10), 0.0) << "no points";
    addPoint(30, 40, 7.5);
    build();
    EXPECT_EQ(heightAt(80, 10), 7.5) << "one point";
    addPoint(60, 60, 7.5);
    addPoint(20, 80, 7.5);
    build();
    EXPECT_EQ(heightAt(80, 10), 7.5) << "equal heights";
    EXPECT_TRUE(radial().getWeights().empty()) << "nothing was solved";
}

// Two samples do not fix the plane of the system: the ground is the ramp
// between them, level across it, wherever the site lies from the plan's
// origin, not a plane tilted towards the origin.
TEST_F(HeightFloor, TwoSamplesAwayFromTheOriginMakeTheRampBetweenThem)
{
    for (int32_t kernel : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "kernel " << kernel);
        useSite(2000.0);
        terrain.setKernel(kernel);
        addPoint(1000, 1000, 150);
        addPoint(1300, 1000, 120);
        build();
        EXPECT_NEAR(heightAt(1000, 1000), 150.0, 1e-6);
        EXPECT_NEAR(heightAt(1300, 1000), 120.0, 1e-6);
        EXPECT_NEAR(heightAt(1150, 1000), 135.0, 1e-6);
        EXPECT_NEAR(heightAt(1150, 1400), 135.0, 1e-6) << "the ground tilts across the ramp";
        EXPECT_NEAR(heightAt(1150, 600), 135.0, 1e-6) << "the ground tilts across the ramp";
        EXPECT_NEAR(heightAt(1450, 1000), 105.0, 1e-6);
    }
}

TEST_F(HeightFloor, APlaneComesBackFromItsSamplesForEveryKernel)
{
    for (int count : {20, 60}) {
        for (int32_t kernel : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << count << " points, kernel " << kernel);
            useSite(1.0);
            terrain.setKernel(kernel);
            PointMaker maker;
            for (int i = 0; i < count; ++i) {
                const double x = maker.next(0, 1);
                const double y = maker.next(0, 1);
                addPoint(x, y, 2 * x + 3 * y + 5);
            }
            build();
            ASSERT_EQ(radial().getPointCount(), count);
            const double range = radial().getMaximumHeight() - radial().getMinimumHeight();
            for (double x : {0.03, 0.275, 0.5, 0.91}) {
                for (double y : {0.08, 0.44, 0.777}) {
                    EXPECT_NEAR(heightAt(x, y), 2 * x + 3 * y + 5, 1e-9 * range) << x << ", " << y;
                }
            }
        }
    }
}

// Kernels r and r² ln r on the unit square; the r³ systems of these sizes
// are too ill-conditioned for a comparison at 1e-9 (SVD drops their smallest
// singular values by design).
TEST_F(HeightFloor, FrankeSamplesAreMetAndWeighAsLapack)
{
    for (int count : {30, 80}) {
        for (int32_t kernel : {0, 1}) {
            SCOPED_TRACE(testing::Message() << count << " points, kernel " << kernel);
            buildFranke(count, kernel);
            const std::vector<Location3> points = treeOrder(radial());
            ASSERT_EQ(int(points.size()), count);
            const std::vector<double>& w = radial().getWeights();
            ASSERT_EQ(w.size(), size_t(count) + 4);

            // The same system through LAPACK.
            std::vector<double> rhs;
            TerrainSpace::SolverMatrix a = systemOf(points, kernel, rhs);
            const int n = count + 3;
            std::vector<double> columns(size_t(n) * size_t(n));
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    columns[size_t(j - 1) * size_t(n) + size_t(i - 1)] = a[i][j];
                }
            }
            std::vector<double> b(rhs.begin() + 1, rhs.end());
            std::vector<int> pivots(static_cast<size_t>(n));
            const int one = 1;
            int info = -1;
            dgesv_(&n, &one, columns.data(), &n, pivots.data(), b.data(), &n, &info);
            ASSERT_EQ(info, 0);
            double largest = 0.0;
            for (double value : b) {
                largest = std::max(largest, std::fabs(value));
            }
            for (int i = 1; i <= n; ++i) {
                EXPECT_NEAR(w[size_t(i)], b[size_t(i - 1)], 1e-9 * largest) << "weight " << i;
            }

            // On a sample its own term counts at r = 0.001, not at 0.
            const double range = radial().getMaximumHeight() - radial().getMinimumHeight();
            for (size_t i = 0; i < points.size(); ++i) {
                const double own = w[i + 1] * V7Interpolator::kernel(kernel, 0.001);
                EXPECT_NEAR(heightAt(points[i].x, points[i].y), points[i].z + own, 1e-9 * range) << "sample " << i;
            }
        }
    }
}

TEST_F(HeightFloor, FortyNinePointsSolveBySvdAndFiftyByLu)
{
    for (int count : {49, 50}) {
        SCOPED_TRACE(count);
        buildFranke(count, 1);
        const std::vector<Location3> points = treeOrder(radial());
        std::vector<double> rhs;
        TerrainSpace::SolverMatrix luMatrix = systemOf(points, 1, rhs);
        // The interpolator solves its system with the plane balanced.
        const V7Interpolator::PlaneFrame frame = V7Interpolator::balancePlane(luMatrix, count);
        TerrainSpace::SolverMatrix svdMatrix = luMatrix;
        std::vector<double> byLu(rhs.size(), 0.0);
        std::vector<double> bySvd(rhs.size(), 0.0);
        TerrainSpace::solveByLu(nullptr, luMatrix, byLu.data(), rhs.data(), count + 3);
        TerrainSpace::solveBySvd(svdMatrix, bySvd.data(), rhs.data(), count + 3);
        V7Interpolator::restorePlane(frame, byLu.data(), count);
        V7Interpolator::restorePlane(frame, bySvd.data(), count);
        ASSERT_NE(byLu, bySvd) << "the two solvers must be told apart";
        EXPECT_EQ(radial().getWeights(), count == 49 ? bySvd : byLu);
    }
}

TEST_F(HeightFloor, AnElevationRegionGivesItsElevationExactly)
{
    PointMaker maker;
    for (int i = 0; i < 25; ++i) {
        const double x = maker.next(0, 100);
        const double y = maker.next(0, 100);
        addPoint(x, y, franke(x / 100, y / 100) * 40);
    }
    auto* region = new ElevationLine(1);
    region->setFromPoints({{40, 40}, {60, 40}, {60, 60}, {40, 60}}, false, true);
    region->setElevation(12.25);
    floor->addObject(region);
    build();
    EXPECT_EQ(heightAt(50, 50), 12.25);
    EXPECT_EQ(heightAt(41, 59), 12.25);
    EXPECT_NE(heightAt(20, 20), 12.25);

    // Without interpolating the caller's z stands, except in the region.
    Location3 outside(20, 20, -3.5);
    EXPECT_EQ(terrain.getMasterInterpolator().getHeight(outside, false), -3.5);
    Location3 inside(50, 50, -3.5);
    EXPECT_EQ(terrain.getMasterInterpolator().getHeight(inside, false), 12.25);
}

struct ManyPoints : HeightFloor {
    void addGrid(int count)
    {
        for (int i = 0; i < count; ++i) {
            addPoint(1 + (i % 50) * 1.9, 1 + (i / 50) * 1.9, double(i % 7));
        }
    }
    int offersSince(const HistoryMark& mark)
    {
        int offers = 0;
        for (const MessageRecord& record : mark.added()) {
            offers += record.code == 272032263 ? 1 : 0;
        }
        return offers;
    }
    void collect()
    {
        auto& source = terrain.getElevationSource();
        source.clearCollected();
        source.setOutline();
        source.collectAll();
    }
};

TEST_F(ManyPoints, TwoThousandPointsAskNothing)
{
    addGrid(2000);
    collect();
    ScriptedAnswers answers;
    HistoryMark mark;
    terrain.getMasterInterpolator().build(terrain.getElevationSource());
    EXPECT_EQ(offersSince(mark), 0);
    EXPECT_EQ(terrain.getMasterInterpolator().getCurrent(), 0);
    EXPECT_EQ(radial().getPointCount(), 2000);
}

TEST_F(ManyPoints, TwoThousandAndOneAskAndNoAsksAgain)
{
    addGrid(2001);
    collect();
    ScriptedAnswers answers;
    answers.boxAnswer = host::kIdNo;
    answers.dialogAnswer = kAnswerNo;
    MessageModeGuard asking(kModeDialog);
    HistoryMark mark;
    MasterInterpolator& master = terrain.getMasterInterpolator();
    master.build(terrain.getElevationSource());
    ASSERT_EQ(offersSince(mark), 1);
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0].kind.name, kQuestion.name);
    EXPECT_NE(answers.dialogs[0].text.find("2001"), std::string::npos) << answers.dialogs[0].text;
    EXPECT_EQ(master.getCurrent(), 0);
    EXPECT_FALSE(terrain.getUseSurfaceInterpolation());
    EXPECT_EQ(radial().getPointCount(), 2001);
    master.clearAll();
    master.build(terrain.getElevationSource());
    EXPECT_EQ(offersSince(mark), 2) << "asked again at the next build";
}

TEST_F(ManyPoints, YesSwitchesToTheSurface)
{
    addGrid(2001);
    collect();
    ScriptedAnswers answers;
    answers.boxAnswer = host::kIdYes;
    answers.dialogAnswer = kAnswerYes;
    MessageModeGuard asking(kModeDialog);
    MasterInterpolator& master = terrain.getMasterInterpolator();
    master.build(terrain.getElevationSource());
    EXPECT_EQ(master.getCurrent(), 1);
    EXPECT_TRUE(terrain.getUseSurfaceInterpolation());
    EXPECT_EQ(radial().getPointCount(), 0);
    EXPECT_EQ(master.getSurfaceInterpolator().getPointCount(), 2001);
    // With the flag set the next build goes to the surface without asking.
    HistoryMark mark;
    master.clearAll();
    master.build(terrain.getElevationSource());
    EXPECT_EQ(offersSince(mark), 0);
    EXPECT_EQ(master.getCurrent(), 1);
}

// A hand-made mesh: the heights of the triangles whose circle holds the
// point, clamped and averaged; a hull triangle among them hands over to the
// nearest point.
TEST(SurfaceHeights, MeanOfClampedPlanesOrTheNearestPoint)
{
    Terrain terrain;
    TerrainSpace::SurfaceInterpolator interpolator(&terrain);
    TerrainSurface& surface = interpolator.getSurface();
    TerrainSpace::TerrainBox box{0, 100, 0, 100, 0, 0};
    surface.start(box);
    for (Location3 p : {Location3(0, 0, 0), Location3(10, 0, 10), Location3(0, 10, 20), Location3(10, 10, 4)}) {
        surface.addPoint(p);
    }
    std::vector<Location3*> v;
    TerrainSpace::TreeCursor<Location3> cursor{surface.getPointTree().getRootSlot()};
    for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        v.push_back(p);
    }
    ASSERT_EQ(v.size(), 4u);
    TerrainTriangle outside; // a neighbour that is not in the tree
    auto* lower = new TerrainTriangle{{v[0], v[1], v[2]}, {&outside, &outside, &outside}};
    auto* upper = new TerrainTriangle{{v[1], v[3], v[2]}, {&outside, &outside, &outside}};
    surface.addTriangle(lower);
    surface.addTriangle(upper);
    interpolator.solve();
    EXPECT_EQ(interpolator.getMinimumHeight(), 0.0);
    EXPECT_EQ(interpolator.getMaximumHeight(), 20.0);

    // Both circles (the square's circumcircle) hold (2, 3): lower's plane
    // z = x + 2y gives 8; upper's plane z = 20 − 1.6x − ... is clamped.
    Location3 point(2, 3, -1);
    interpolator.interpolate(point);
    const double upperPlane = upper->planeHeightAt(2, 3);
    const double upperClamped = std::clamp(upperPlane, 4.0, 20.0);
    EXPECT_DOUBLE_EQ(lower->planeHeightAt(2, 3), 8.0);
    EXPECT_NE(upperPlane, upperClamped) << "the case must clamp";
    EXPECT_DOUBLE_EQ(point.z, (8.0 + upperClamped) / 2.0);

    // A hull triangle among them: the nearest point's z.
    upper->neighbours[1] = nullptr;
    Location3 near(9, 8.5, -1);
    interpolator.interpolate(near);
    EXPECT_EQ(near.z, 4.0);
    // Outside every circle: the nearest point too.
    Location3 far(90, 90, -1);
    interpolator.interpolate(far);
    EXPECT_EQ(far.z, 4.0);
}

// The side-and-weight test of an outline.
TEST(BreakWeights, SideAndFadeOfAnOutline)
{
    TerrainPolygon open;
    open.getVertices() = {Location3(0, 50, 0), Location3(100, 50, 0)};
    TerrainPolygon closed;
    closed.getVertices() = {Location3(0, 0, 0), Location3(10, 0, 0), Location3(10, 10, 0), Location3(0, 10, 0)};
    closed.setClosed(true);
    TerrainPolygon single;
    single.getVertices() = {Location3(5, 5, 0)};
    struct Case {
        const TerrainPolygon* outline;
        Location2 at;
        double width;
        int side;
        double weight;
    };
    // Beyond the end at (100, 50) by 30 and across by 40: sine² 0.64 × (1 − 30/60)².
    const Case cases[] = {
        {&open, {50, 80}, 60, 1, 1.0},          {&open, {50, 20}, 60, 0, 1.0},
        {&open, {130, 90}, 60, 1, 0.64 * 0.25}, {&open, {-30, 10}, 60, 0, 0.64 * 0.25},
        {&open, {130, 50}, 60, 0, 0.0},         {&open, {170, 90}, 60, 1, 0.0},
        {&open, {130, 90}, 0, 1, 0.0},          {&closed, {50, 50}, 0, 0, 1.0},
        {&closed, {5, 4}, 0, 1, 1.0},           {&closed, {-3, -4}, 0, 0, 1.0},           {&single, {5, 4}, 60, 0, 0.0},
    };
    for (const Case& c : cases) {
        int side = -1;
        double weight = -1.0;
        c.outline->sideAndWeight(c.at, c.width, side, weight);
        EXPECT_EQ(side, c.side) << c.at.x << ", " << c.at.y << " width " << c.width;
        EXPECT_NEAR(weight, c.weight, 1e-12) << c.at.x << ", " << c.at.y << " width " << c.width;
    }
}

TEST_F(HeightFloor, ABreakSeparatesTheGroundOnItsTwoSides)
{
    for (double x : {10.0, 30.0, 50.0, 70.0, 90.0}) {
        for (double y : {10.0, 25.0, 40.0}) {
            addPoint(x, y, 0.0);
            addPoint(x + 1, y + 50, 10.0);
        }
    }
    // Without the break the step is smoothed.
    build();
    const double smoothed = heightAt(50, 45);
    EXPECT_GT(std::fabs(smoothed), 1e-6);

    Break* brk = addBreak({{0, 48}, {100, 48}});
    brk->setWidth(60);
    build();
    const auto& regions = radial().getRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].children[0]->getPointCount(), 15);
    EXPECT_EQ(regions[0].children[1]->getPointCount(), 15);
    // Beside the break each side is flat from its own samples.
    EXPECT_EQ(heightAt(50, 45), 0.0);
    EXPECT_EQ(heightAt(50, 51), 10.0);
    // On the break's extension the weight is 0: the global surface.
    Location3 global(140, 48, 0);
    radial().interpolate(global);
    double local = 0.0;
    double weight = -1.0;
    radial().getRegionValue(Location2(140, 48), local, weight);
    EXPECT_EQ(weight, 0.0);
}

TEST_F(HeightFloor, TheLargerOfTwoParallelBreaksIsExaminedFirst)
{
    Break* shorter = addBreak({{20, 70}, {60, 70}});
    Break* longer = addBreak({{0, 40}, {100, 40}});
    shorter->setWidth(10);
    longer->setWidth(10);
    addPoint(50, 20, 1);
    addPoint(50, 55, 2);
    addPoint(50, 90, 3);
    build();
    const auto& top = radial().getRegions();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].outline.getVertex(0).y, 40.0);
    ASSERT_EQ(top[0].children[1]->getRegions().size(), 1u) << "the shorter one lies on side 1";
    EXPECT_EQ(top[0].children[1]->getRegions()[0].outline.getVertex(0).y, 70.0);
    EXPECT_TRUE(top[0].children[0]->getRegions().empty());
}

TEST_F(HeightFloor, OfTwoCleanSeparatorsTheLargerIsTheTopRegion)
{
    // Each lies wholly on one side of the other; equal extents would keep
    // the plan's order, so the smaller comes first in the plan.
    addBreak({{0, 40}, {100, 40}})->setWidth(60);
    addBreak({{0, 70}, {101, 70}})->setWidth(60);
    addPoint(50, 20, 1);
    addPoint(50, 55, 2);
    addPoint(50, 90, 3);
    build();
    const auto& top = radial().getRegions();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].outline.getVertex(0).y, 70.0);
    ASSERT_EQ(top[0].children[0]->getRegions().size(), 1u);
    EXPECT_EQ(top[0].children[0]->getRegions()[0].outline.getVertex(0).y, 40.0);
}

// Neither of two crossing breaks separates the other: both become regions,
// in the order of the breaks by size (the larger first), not in the plan's
// order nor the order the objects lie in memory.
TEST_F(HeightFloor, CrossingBreaksBecomeRegionsLargestFirst)
{
    Break* across = addBreak({{0, 50}, {100, 50}});
    Break* along = addBreak({{50, 0}, {50, 120}});
    across->setWidth(10);
    along->setWidth(10);
    for (double x : {20.0, 80.0}) {
        for (double y : {20.0, 80.0}) {
            addPoint(x, y, x + y);
        }
    }
    build();
    const auto& top = radial().getRegions();
    ASSERT_EQ(top.size(), 2u) << "neither break is a clean separator";
    const auto lastOf = [](const TerrainPolygon& outline) { return outline.getVertex(outline.size() - 1); };
    EXPECT_EQ(lastOf(top[0].outline).y, 120.0) << "the longer break comes first";
    EXPECT_EQ(lastOf(top[1].outline).x, 100.0);
    // Each region's sides hold the other break, which crosses it.
    EXPECT_EQ(top[0].children[0]->getRegions().size(), 1u);
    EXPECT_EQ(top[0].children[1]->getRegions().size(), 1u);
}

TEST_F(HeightFloor, ARegionBuildPastItsBudgetWarnsOnceAndKeepsNoRegions)
{
    addBreak({{0, 40}, {100, 40}});
    addBreak({{0, 70}, {100, 70}});
    addPoint(50, 20, 1);
    addPoint(50, 55, 2);
    uint32_t calls = 0;
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&calls] {
        // Time runs out once the top region is made, inside its side.
        return ++calls <= 2 ? 0u : 5001u;
    }};
    ScriptedAnswers answers;
    HistoryMark mark;
    auto& source = terrain.getElevationSource();
    source.clearCollected();
    source.setOutline();
    source.collectAll();
    radial().clear();
    radial().setData(source);
    int warnings = 0;
    for (const MessageRecord& record : mark.added()) {
        warnings += record.code == 272032197 ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(radial().getRegions().empty());
    EXPECT_EQ(radial().getPointCount(), 2);
}

TEST_F(HeightFloor, BuildClearAndRebuildMarks)
{
    EXPECT_TRUE(terrain.needsRebuild()) << "a new terrain waits";
    addPoint(20, 20, 1);
    addPoint(80, 80, 5);
    addPoint(20, 80, 3);
    addPoint(20.0005, 80, 9); // the same place as a point before it
    EXPECT_TRUE(terrain.buildWith(&dialog));
    // The sun shadows are the last phase.
    EXPECT_EQ(dialog.getMessage(), "Rebuilding sun shadows");
    EXPECT_FALSE(terrain.needsRebuild());
    EXPECT_EQ(radial().getPointCount(), 3);
    EXPECT_GT(terrain.getTerrainSurface().getTriangleCount(), 0);
    terrain.invalidateAll();
    EXPECT_EQ(terrain.getTerrainSurface().getTriangleCount(), 0);
    EXPECT_TRUE(terrain.needsRebuild());
    EXPECT_EQ(terrain.getStageFlags() & Terrain::kAllStagesWait, Terrain::kAllStagesWait);
    EXPECT_EQ(radial().getPointCount(), 0);
    EXPECT_TRUE(terrain.getElevationSource().getElevationPoints().empty());
    // The plan keeps its elevation points.
    int points = 0;
    for (lobject* object : floor->getAnnotationList()) {
        points += dynamic_cast<ElevationPoint*>(object) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(points, 4);

    // No dialog, or a cancelled one, ends the build with the stage waiting.
    EXPECT_FALSE(terrain.buildWith(nullptr));
    EXPECT_TRUE(terrain.needsRebuild());
}

} // namespace

namespace {

TEST_F(HeightFloor, TheTerrainAnswersTheBuiltHeightClampedAndFromItsBase)
{
    terrain.setElevation(3.0);
    // The kernel r, whose terms stay small beyond the samples.
    terrain.setKernel(0);
    // On the plane z = 0.05x + 0.1y: heights from 1.5 to 13.5.
    addPoint(10, 10, 1.5);
    addPoint(90, 10, 5.5);
    addPoint(10, 90, 9.5);
    addPoint(90, 90, 13.5);
    EXPECT_EQ(terrain.getHeightAt(Location2(50, 50)), 3.0) << "flat until built";
    build();
    // Inside the samples the interpolated height itself.
    EXPECT_EQ(terrain.getHeightAt(Location2(40, 60)), heightAt(40, 60));
    // Beyond the samples the plane leaves the range of the surface's
    // points (the samples and the outline's points at their interpolated
    // heights, from about 0 at (0, 0) to 15 at (100, 100)): clamped to it.
    const TerrainSpace::TerrainSurface& surface = terrain.getTerrainSurface();
    EXPECT_NEAR(surface.maxPointHeight(), 15.0, 1e-9);
    EXPECT_NEAR(surface.minPointHeight(), 0.0, 1e-9);
    ASSERT_GT(heightAt(200, 200), 15.0);
    EXPECT_EQ(terrain.getHeightAt(Location2(200, 200)), surface.maxPointHeight());
    ASSERT_LT(heightAt(-100, -100), -1.0);
    EXPECT_EQ(terrain.getHeightAt(Location2(-100, -100)), surface.minPointHeight());
    terrain.setBaseElevation(2.5);
    EXPECT_EQ(terrain.getHeightAt(Location2(200, 200)), surface.maxPointHeight() - 2.5);
    EXPECT_EQ(Terrain(terrain).getBaseElevation(), 2.5) << "a copy keeps its base";
    terrain.invalidateAll();
    EXPECT_EQ(terrain.getHeightAt(Location2(50, 50)), 3.0) << "flat again once cleared";
}

TEST_F(HeightFloor, TheFloorAnswersTheGroundOfTheDocumentsTerrainAndZeroWithoutOne)
{
    terrain.setKernel(0);
    addCornerPoints(1.5, 5.5, 9.5, 13.5);
    build();
    bool found = true;
    EXPECT_EQ(floor->getTerrainElevation(Location2(40, 60), &found), 0.0);
    EXPECT_FALSE(found) << "the document names no terrain";
    document.getGenInfo()->setTerrain(&terrain);
    EXPECT_EQ(floor->getTerrainElevation(Location2(40, 60), &found), terrain.getHeightAt(Location2(40, 60)));
    EXPECT_TRUE(found);
    EXPECT_NEAR(floor->getTerrainElevation(Location2(40, 60)), heightAt(40, 60), 1e-9);
    document.getGenInfo()->setTerrain(nullptr);
}

TEST_F(HeightFloor, SteppedFencesMeetingOnASlopeStepAtTheirSharedVertex)
{
    // Two stepped fences of one height end to end, along the ground's rise
    // of 0.05 per unit in x, newels every 10 inches.
    const auto addFence = [this](Location2 a, Location2 b, const WallVertexPtr& start) {
        auto* fence = new Wall();
        fence->initFromLine(pvector(a, b), start, {}, 2, floor, 0);
        fence->makeRailing();
        fence->setRailingFlags(0x4001);
        fence->setRailingSizes(10 * 16, 5 * 16, 24, 2 * 16, 36 * 16);
        return fence;
    };
    Wall* below = addFence({20, 50}, {50, 50}, {});
    Wall* above = addFence({50, 50}, {80, 50}, below->getVertices().back());
    ASSERT_EQ(below->getEndVertex(1), above->getEndVertex(0));
    const auto codes = [&] {
        std::array<RailingEnd, 2> a{}, b{};
        below->computeRailingEnds(a.data());
        above->computeRailingEnds(b.data());
        return std::pair<int16_t, int16_t>(a[1].code, b[0].code);
    };
    terrain.setKernel(0);
    addCornerPoints(1.5, 5.5, 9.5, 13.5);
    build();
    // Without the document's terrain the ground reads 0 everywhere: the
    // two are level and share one newel.
    EXPECT_EQ(codes(), std::make_pair(RailingEnd::kSharedNewel, RailingEnd::kNewelOfOther));
    document.getGenInfo()->setTerrain(&terrain);
    ASSERT_LT(terrain.getHeightAt(Location2(40, 50)), terrain.getHeightAt(Location2(60, 50)));
    // On the slope the lower fence stops at the higher one's post and the
    // higher one keeps a newel of its own.
    EXPECT_EQ(codes(), std::make_pair(RailingEnd::kEndPost, RailingEnd::kFreeEnd));
    // Only two stepped fences step: one plain fence leaves them level.
    above->setRailingFlags(0x2001);
    EXPECT_EQ(codes(), std::make_pair(RailingEnd::kSharedNewel, RailingEnd::kNewelOfOther));
    document.getGenInfo()->setTerrain(nullptr);
}

} // namespace

namespace {

TEST_F(HeightFloor, ABuiltTerrainHasARefinedSurfaceThatItsFacesAndHeightsFollow)
{
    terrain.setKernel(0);
    addCornerPoints(1.5, 5.5, 9.5, 13.5);
    terrain.getProperties().terrainElevation = 0.5;
    terrain.getProperties().skirtDepth = 12.0;
    build();
    const TerrainSurface& surface = terrain.getTerrainSurface();
    std::vector<const TerrainTriangle*> triangles;
    TerrainSpace::TreeCursor<TerrainTriangle> cursor{surface.getTriangleTree().getRootSlot()};
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        triangles.push_back(t);
        EXPECT_LE(t->longestEdgeLength(), 30.0);
    }
    ASSERT_GT(triangles.size(), 20u);
    EXPECT_NEAR(surface.planArea(), 100.0 * 100.0, 1e-6) << "the site, covered once";
    // The samples are corners of the surface with their own heights.
    ASSERT_NE(surface.getPointTree().findPoint(90, 10), nullptr);
    EXPECT_EQ(surface.getPointTree().findPoint(90, 10)->z, 5.5);
    EXPECT_TRUE((terrain.getStageFlags() & Terrain::kDirtySurface) == 0);

    plan3D model(nullptr, nullptr);
    terrain.buildFaces(model);
    std::vector<TerrainSpace::TerrainLoop> loops;
    surface.perimeterLoops(loops);
    ASSERT_EQ(loops.size(), 1u);
    size_t ground = 0;
    size_t skirt = 0;
    for (const auto& face : model.getFaces()) {
        if (face->mKind == 99) {
            ++ground;
            ASSERT_EQ(face->getVertices().size(), 3u);
            const Location3& a = face->getVertices()[0];
            const Location3& b = face->getVertices()[1];
            const Location3& c = face->getVertices()[2];
            EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0) << "clockwise from above";
            const Location3* stored = surface.getPointTree().findPoint(a.x, a.y);
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(a.z, stored->z - 0.5) << "from the terrain's elevation";
        } else if (face->mKind == 101) {
            ++skirt;
            ASSERT_EQ(face->getVertices().size(), 4u);
            EXPECT_EQ(face->getVertices()[2].z, surface.minPointHeight() - 0.5 - 12.0);
        }
    }
    EXPECT_EQ(ground, triangles.size());
    EXPECT_EQ(skirt, loops[0].points.size());
    // Each ground face knows the ground face across each of its edges: the
    // same two corners the other way round; only the site's edge has none.
    const auto& faces = model.getFaces();
    size_t open = 0;
    for (const auto& face : faces) {
        if (face->mKind != 99) {
            continue;
        }
        ASSERT_TRUE(face->hasFlag(Face::kNeighboursValid));
        const auto& v = face->getVertices();
        for (int32_t edge = 0; edge < 3; ++edge) {
            const int32_t across = face->getNeighbour(edge);
            if (across < 0) {
                ++open;
                continue;
            }
            ASSERT_LT(size_t(across), faces.size());
            const Face& other = *faces[size_t(across)];
            EXPECT_EQ(other.mKind, 99u);
            const Location3& from = v[size_t(edge)];
            const Location3& to = v[size_t((edge + 1) % 3)];
            bool shared = false;
            for (int32_t k = 0; k < 3; ++k) {
                const Location3& p = other.getVertices()[size_t(k)];
                const Location3& q = other.getVertices()[size_t((k + 1) % 3)];
                shared = shared || (p.x == to.x && p.y == to.y && p.z == to.z && q.x == from.x && q.y == from.y &&
                                    q.z == from.z);
            }
            EXPECT_TRUE(shared) << "edge " << edge << " of face " << face->mListIndex;
        }
    }
    EXPECT_EQ(open, loops[0].points.size());
    // Its bounds reach from under the skirt to the highest point, from the
    // terrain's elevation.
    BoundingBox bounds;
    terrain.addToBounds(nullptr, bounds);
    EXPECT_EQ(bounds.maxZ, surface.maxPointHeight() - 0.5);
    EXPECT_EQ(bounds.minZ, surface.minPointHeight() - 0.5 - 12.0);
    EXPECT_EQ(bounds.minX, 0.0);
    EXPECT_EQ(bounds.maxX, 100.0);
    EXPECT_TRUE((terrain.getStageFlags() & Terrain::kDirtyFaces) == 0);
}

} // namespace

namespace {

TEST_F(HeightFloor, ShadowsFollowTheLightToTheGroundInsideTheSiteAndSmallOnesAreDropped)
{
    terrain.setKernel(0);
    addCornerPoints(0, 0, 0, 0);
    build();
    auto shadowArea = [&](double x0, double y0, double side, size_t& pieces) {
        const Location3 caster[4] = {Location3(x0, y0, 10), Location3(x0 + side, y0, 10),
                                     Location3(x0 + side, y0 + side, 10), Location3(x0, y0 + side, 10)};
        std::vector<polyLine*> out;
        // Light falling at 45 degrees towards +x: the shadow lies 10 east.
        terrain.projectShadow(out, caster, 4, Location3(1, 0, -1));
        pieces = out.size();
        double area = 0.0;
        for (polyLine* shadow : out) {
            for (const Line* edge : shadow->getEdges()) {
                EXPECT_GE(edge->getStart().x, x0 + 10 - 1e-6);
            }
            area += std::fabs(shadow->getSignedArea());
            delete shadow;
        }
        return area;
    };
    size_t pieces = 0;
    EXPECT_NEAR(shadowArea(40, 40, 20, pieces), 400.0, 1e-6);
    EXPECT_EQ(pieces, 1u);
    EXPECT_NEAR(shadowArea(80, 40, 20, pieces), 200.0, 1e-6) << "cut at the site's edge";
    EXPECT_EQ(shadowArea(40, 40, 3, pieces), 0.0) << "9 square inches";
    EXPECT_EQ(pieces, 0u);
    EXPECT_NEAR(shadowArea(40, 40, 4, pieces), 16.0, 1e-6);
}

} // namespace
