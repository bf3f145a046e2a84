// The contour lines of the terrain: traced over surfaces of known shape
// (planes, hill tops, saddles, pits, holes), their layers, the interval
// question, smoothing, the stream, the rebuild's contour phase, and the
// lines and labels as they are drawn, by pixels.
#include "HeightFloor.h"

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "host/DebugOutput.h"
#include "terrain/TerrainContour.h"

namespace {

using namespace terrain_tests;
using TerrainSpace::ContourLine;
using TerrainSpace::TerrainContour;
using testing_support::ReportWatch;

TerrainPolygon outline(std::vector<Location3> points)
{
    TerrainPolygon p;
    p.getVertices() = std::move(points);
    p.setClosed(true);
    return p;
}

struct Contours : HeightFloor {
    Contours()
    {
        terrain.getProperties().contourSmoothingPasses = 0;
        terrain.getProperties().contourOffset = 0.0;
        terrain.getProperties().contourInterval = 5.0;
        terrain.setProgressDialog(&dialog);
    }
    ~Contours() override { terrain.setProgressDialog(nullptr); }

    // A surface of the given triangles (indices into the points) inside the
    // outline, each triangle linked to its neighbours.
    std::vector<TerrainTriangle*> makeSurface(const TerrainPolygon& perimeter, const std::vector<Location3>& points,
                                              const std::vector<std::array<int, 3>>& triangles)
    {
        TerrainSurface& surface = terrain.getTerrainSurface();
        surface.setTriangleSize(1000.0);
        surface.setPerimeter(perimeter, false);
        std::vector<Location3*> stored;
        for (const Location3& p : points) {
            surface.addPoint(p);
            stored.push_back(surface.getPointTree().findSamePoint(p.x, p.y, p.z));
        }
        std::vector<TerrainTriangle*> made;
        for (const auto& t : triangles) {
            auto* triangle = new TerrainTriangle;
            for (int i = 0; i < 3; ++i) {
                triangle->vertices[i] = stored[size_t(t[size_t(i)])];
            }
            surface.addTriangle(triangle);
            for (TerrainTriangle* other : made) {
                triangle->linkIfAdjacent(*other);
            }
            made.push_back(triangle);
        }
        return made;
    }
    void trace()
    {
        terrain.getContours().clearLines();
        terrain.getContours().build(terrain.getTerrainSurface());
    }
    const std::vector<std::unique_ptr<ContourLine>>& lines() const { return terrain.getContours().getLines(); }
    std::vector<const ContourLine*> linesAt(double level) const
    {
        std::vector<const ContourLine*> out;
        for (const auto& line : lines()) {
            if (line->getElevation() == level) {
                out.push_back(line.get());
            }
        }
        return out;
    }
};

// A square of side 10 around a centre point, the centre at its own height,
// the corners at the other: four triangles meeting at the centre.
struct Pyramid {
    double centre;
    double corners;
};

TEST_F(Contours, AHillTopAndAPitGiveClosedLinesAndTheirLowestOrHighestPointNone)
{
    for (const Pyramid shape : {Pyramid{10.0, 0.0}, Pyramid{0.0, 10.0}}) {
        SCOPED_TRACE(shape.centre);
        const double c = shape.corners;
        makeSurface(outline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}),
                    {{0, 0, c}, {10, 0, c}, {10, 10, c}, {0, 10, c}, {5, 5, shape.centre}},
                    {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
        ReportWatch watch(true);
        trace();
        // Level 0 and 10: a single point or the outline itself, no line.
        EXPECT_TRUE(linesAt(0.0).empty());
        EXPECT_TRUE(linesAt(10.0).empty());
        const auto middle = linesAt(5.0);
        ASSERT_EQ(middle.size(), 1u);
        EXPECT_TRUE(middle[0]->getPolygon().isClosed());
        EXPECT_EQ(middle[0]->getPolygon().size(), 4);
        for (const Location3& p : middle[0]->getPolygon().getVertices()) {
            EXPECT_EQ(std::fabs(p.x - 5.0), 2.5) << p.x << ", " << p.y;
            EXPECT_EQ(std::fabs(p.y - 5.0), 2.5) << p.x << ", " << p.y;
            EXPECT_EQ(p.z, 5.0);
        }
        EXPECT_EQ(watch.count("314010040"), 0);
    }
}

TEST_F(Contours, AContourAcrossOneTriangleIsAClosedPairAndEndsOnTheOutlineWithoutATrace)
{
    // Two triangles over the diagonal from (10, 0) to (0, 10); only the
    // corner at the origin is low, so level 5 cuts one triangle alone.
    makeSurface(outline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}),
                {{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}}, {{0, 1, 3}, {1, 2, 3}});
    ReportWatch watch(true);
    trace();
    const auto cut = linesAt(5.0);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0]->getPolygon().size(), 2);
    EXPECT_TRUE(cut[0]->getPolygon().isClosed()) << "its last node is next to its first";
    EXPECT_EQ(watch.count("314010040"), 0) << "both ends lie on the outline";
}

TEST_F(Contours, AContourEndingInsideTheTerrainIsTracedAndStaysOpen)
{
    // A strip of four triangles rising to the right; the second is hidden
    // (but no hole outline), so level 5 stops at its side inside the site.
    auto made = makeSurface(outline({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}),
                            {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 10, 10}, {10, 10, 10}, {20, 10, 10}},
                            {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}});
    made[0]->flags |= TerrainTriangle::kHidden;
    std::vector<std::string> debugLines;
    testing_support::HookGuard<host::DebugOutputSink> sink(
        host::setDebugOutputSink, [&debugLines](const std::string& text) { debugLines.push_back(text); });
    ReportWatch watch(true);
    trace();
    const auto cut = linesAt(5.0);
    ASSERT_EQ(cut.size(), 2u) << "the hidden triangle parts the line";
    int inside = 0;
    for (const ContourLine* line : cut) {
        EXPECT_FALSE(line->getPolygon().isClosed() && line->getPolygon().size() > 2);
    }
    for (const std::string& text : debugLines) {
        inside += text.rfind("x = ", 0) == 0 && text.back() == '\n' ? 1 : 0;
    }
    EXPECT_GE(watch.count("314010040"), 1);
    EXPECT_EQ(inside, watch.count("314010040"));
}

TEST_F(Contours, ASaddleThroughALevelBranchesAndIsJoinedIntoTwoLinesThroughIt)
{
    // A diamond: east and west high, north and south low, the centre at the
    // level; the level's four pieces meet at the centre.
    makeSurface(outline({{10, 5, 0}, {5, 10, 0}, {0, 5, 0}, {5, 0, 0}}),
                {{10, 5, 10}, {5, 10, 0}, {0, 5, 10}, {5, 0, 0}, {5, 5, 5}},
                {{4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 0}});
    trace();
    const auto cut = linesAt(5.0);
    ASSERT_EQ(cut.size(), 2u);
    std::set<std::pair<double, double>> ends;
    for (const ContourLine* line : cut) {
        const auto& points = line->getPolygon().getVertices();
        ASSERT_EQ(points.size(), 3u);
        EXPECT_FALSE(line->getPolygon().isClosed());
        EXPECT_EQ(points[1].x, 5.0);
        EXPECT_EQ(points[1].y, 5.0);
        ends.emplace(points.front().x, points.front().y);
        ends.emplace(points.back().x, points.back().y);
    }
    EXPECT_EQ(ends, (std::set<std::pair<double, double>>{{7.5, 7.5}, {2.5, 7.5}, {2.5, 2.5}, {7.5, 2.5}}));
}

TEST_F(Contours, ASaddleWhoseArmsCrossThreeTrianglesIsJoinedWholeWhereverItsWalkStarts)
{
    // The saddle above, its two eastern triangles each cut in three at two
    // points on the side from the centre to the east corner: the level's
    // north-east and south-east arms each cross three triangles, so the
    // level has two nodes inside each of them as well as the fork and the
    // four ends. The triangles are traced in the order given, each rotation
    // of the list in turn. In the first the walk starts inside the
    // north-east arm; from the fork it goes down the south-east arm first,
    // and the north-west end, made before the south-east and north-east
    // ends, is the first end the lines are traced from: the whole
    // component must be known to branch by then.
    const std::vector<Location3> points{{10, 5, 10}, {5, 10, 0},    {0, 5, 10},    {5, 0, 0},
                                        {5, 5, 5},   {7.5, 5, 7.5}, {8.75, 5, 8.75}};
    const std::vector<std::array<int, 3>> triangles{{1, 5, 6}, {4, 3, 5}, {4, 1, 2}, {4, 2, 3},
                                                    {4, 5, 1}, {5, 3, 6}, {6, 3, 0}, {1, 6, 0}};
    for (size_t first = 0; first < triangles.size(); ++first) {
        SCOPED_TRACE(first);
        std::vector<std::array<int, 3>> order(triangles.begin() + std::ptrdiff_t(first), triangles.end());
        order.insert(order.end(), triangles.begin(), triangles.begin() + std::ptrdiff_t(first));
        makeSurface(outline({{10, 5, 0}, {5, 10, 0}, {0, 5, 0}, {5, 0, 0}}), points, order);
        ReportWatch watch(true);
        trace();
        const auto cut = linesAt(5.0);
        ASSERT_EQ(cut.size(), 2u);
        std::set<std::pair<double, double>> ends;
        std::set<std::pair<double, double>> passed;
        size_t total = 0;
        for (const ContourLine* line : cut) {
            const auto& vertices = line->getPolygon().getVertices();
            ASSERT_GE(vertices.size(), 3u);
            EXPECT_FALSE(line->getPolygon().isClosed());
            total += vertices.size();
            ends.emplace(vertices.front().x, vertices.front().y);
            ends.emplace(vertices.back().x, vertices.back().y);
            // Each line goes through the fork, which is neither of its ends.
            int forks = 0;
            for (size_t i = 0; i < vertices.size(); ++i) {
                passed.emplace(vertices[i].x, vertices[i].y);
                if (vertices[i].x == 5.0 && vertices[i].y == 5.0) {
                    ++forks;
                    EXPECT_TRUE(i > 0 && i + 1 < vertices.size()) << "the fork at point " << i;
                }
            }
            EXPECT_EQ(forks, 1);
        }
        // The ends halve the outline's sides.
        EXPECT_EQ(ends, (std::set<std::pair<double, double>>{{7.5, 7.5}, {2.5, 7.5}, {2.5, 2.5}, {7.5, 2.5}}));
        // All nine nodes (four inside the arms, the fork, four ends), only
        // the fork in both lines.
        EXPECT_EQ(passed.size(), 9u);
        EXPECT_EQ(total, 10u);
        EXPECT_EQ(watch.count("314010040"), 0);
    }
}

TEST_F(Contours, OnATiltedPlaneEveryLineLiesOnItsLevelAndEachLevelIsOneLine)
{
    // z = x + y over a refined triangulation of a square site.
    TerrainSurface& surface = terrain.getTerrainSurface();
    surface.setTriangleSize(9.0);
    surface.setHeightSource([](const Location3& p, bool) { return p.x + p.y; });
    surface.setPerimeter(outline({{0, 0, 0}, {100, 0, 100}, {100, 100, 200}, {0, 100, 100}}), true);
    PointMaker maker;
    for (int i = 0; i < 60; ++i) {
        const double x = maker.next(1, 99);
        const double y = maker.next(1, 99);
        surface.addSamplePoint(Location3(x, y, x + y));
    }
    surface.triangulate(false);
    ASSERT_GT(surface.getTriangleCount(), 100);
    terrain.getProperties().contourInterval = 7.0;
    terrain.getProperties().contourOffset = 3.0;
    ReportWatch watch(true);
    trace();
    std::map<double, int> perLevel;
    for (const auto& line : lines()) {
        const double level = line->getElevation();
        ++perLevel[level];
        EXPECT_EQ(std::fmod(level - 3.0, 7.0), 0.0) << level;
        EXPECT_FALSE(line->getPolygon().isClosed());
        for (const Location3& p : line->getPolygon().getVertices()) {
            ASSERT_NEAR(p.x + p.y, level, 1e-9) << p.x << ", " << p.y;
        }
    }
    // Levels 3 .. 199 within the site's heights 0 .. 200.
    EXPECT_EQ(perLevel.size(), 29u);
    for (const auto& [level, count] : perLevel) {
        EXPECT_EQ(count, 1) << "level " << level << " broke into pieces";
    }
    EXPECT_EQ(watch.count("314010040"), 0);
}

TEST_F(Contours, LevelsAreAssignedToThePrimaryOrSecondaryLayerFromTheOffset)
{
    TerrainContour& set = terrain.getContours();
    terrain.getProperties().contourOffset = 50.0;
    terrain.getProperties().contourInterval = 100.0;
    terrain.getProperties().primaryContourEvery = 5.0;
    for (const double z : {550.0, 650.0, 50.0, -450.0, 1050.0}) {
        set.addLine(std::make_unique<ContourLine>(outline({{0, 0, z}, {1, 0, z}})));
    }
    set.assignLayers();
    std::vector<int32_t> layers;
    for (const auto& line : lines()) {
        layers.push_back(line->getLayer());
    }
    EXPECT_EQ(layers, (std::vector<int32_t>{23, 24, 23, 23, 23}));
    std::set<LayerID> used;
    set.collectLayers(used);
    EXPECT_EQ(used, (std::set<LayerID>{23, 24}));
}

TEST_F(Contours, TooManyLevelsAskForATenfoldIntervalAndNoKeepsThem)
{
    // Heights 0 to 1500 at an interval of 1: 1500 levels.
    for (const int answer : {kAnswerYes, kAnswerNo}) {
        SCOPED_TRACE(answer);
        makeSurface(outline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}),
                    {{0, 0, 0}, {10, 0, 1500}, {10, 10, 1500}, {0, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
        terrain.getProperties().contourInterval = 1.0;
        MessageModeGuard asking(kModeDialog);
        ScriptedAnswers answers;
        answers.dialogAnswer = answer;
        trace();
        ASSERT_EQ(answers.dialogs.size(), 1u);
        EXPECT_EQ(answers.dialogs[0].code, 272032261);
        EXPECT_NE(answers.dialogs[0].text.find("1500 contour lines"), std::string::npos) << answers.dialogs[0].text;
        EXPECT_NE(answers.dialogs[0].text.find("interval of 10 "), std::string::npos) << answers.dialogs[0].text;
        const bool taken = answer == kAnswerYes;
        EXPECT_EQ(terrain.getProperties().contourInterval, taken ? 10.0 : 1.0);
        // Levels strictly inside 0 .. 1500 (the ends lie on the outline).
        EXPECT_EQ(lines().size(), taken ? 149u : 1499u);
    }
    // 1000 levels ask nothing.
    makeSurface(outline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}),
                {{0, 0, 0}, {10, 0, 1000}, {10, 10, 1000}, {0, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
    terrain.getProperties().contourInterval = 1.0;
    MessageModeGuard asking(kModeDialog);
    ScriptedAnswers none;
    trace();
    EXPECT_TRUE(none.dialogs.empty());
}

TEST_F(Contours, SmoothingMovesInnerPointsTowardsTheirNeighboursAndClosedLinesAllRound)
{
    TerrainContour& set = terrain.getContours();
    set.addLine(std::make_unique<ContourLine>(outline({{0, 0, 1}, {2, 2, 1}, {4, 0, 1}})));
    TerrainPolygon open = outline({{0, 0, 2}, {2, 2, 2}, {4, 0, 2}});
    open.setClosed(false);
    set.addLine(std::make_unique<ContourLine>(open));
    terrain.getProperties().contourSmoothingPasses = 1;
    set.smooth();
    const auto& closed = lines()[0]->getPolygon().getVertices();
    const auto& opened = lines()[1]->getPolygon().getVertices();
    // The open line: only its middle point moves, to the middle of its
    // neighbours.
    EXPECT_EQ(opened[0].x, 0.0);
    EXPECT_EQ(opened[1].x, 2.0);
    EXPECT_EQ(opened[1].y, 0.0);
    EXPECT_EQ(opened[2].x, 4.0);
    EXPECT_EQ(opened[2].y, 0.0);
    // The closed line: the middle as above, then the first between the
    // last and the (moved) second, then the last between the second and
    // the moved first.
    EXPECT_EQ(closed[1].y, 0.0);
    EXPECT_EQ(closed[0].x, 3.0);
    EXPECT_EQ(closed[0].y, 0.0);
    EXPECT_EQ(closed[2].x, 2.5);
    for (const Location3& p : closed) {
        EXPECT_EQ(p.z, 1.0);
    }
}

TEST_F(Contours, TheLinesComeBackFromTheStreamAndOldStreamsReadOneByteLayers)
{
    TerrainContour& set = terrain.getContours();
    set.addLine(std::make_unique<ContourLine>(outline({{0, 0, 5}, {3, 1, 5}, {1, 4, 5}})));
    TerrainPolygon open = outline({{0, 0, 10}, {9, 9, 10}});
    open.setClosed(false);
    set.addLine(std::make_unique<ContourLine>(open));
    set.getLines()[1]->setLayer(24);
    memoryBufferIOStream out;
    set.write(out);
    const std::vector<uint8_t> bytes = out.bytes();

    Terrain other;
    TerrainContour& back = other.getContours();
    {
        memoryBufferIOStream in(bytes);
        in.setVersion(kVersionNewest);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    ASSERT_EQ(back.getLines().size(), 2u);
    EXPECT_EQ(back.getLines()[0]->getElevation(), 5.0);
    EXPECT_EQ(back.getLines()[0]->getLayer(), 23);
    EXPECT_TRUE(back.getLines()[0]->getPolygon().isClosed());
    EXPECT_EQ(back.getLines()[1]->getLayer(), 24);
    EXPECT_EQ(back.getLines()[1]->getPolygon().getVertices().back().x, 9.0);
    memoryBufferIOStream again;
    back.write(again);
    EXPECT_EQ(again.bytes(), bytes);

    // Cut or damaged: a stream error, the lines read before stay.
    for (const size_t keep : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(keep);
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)));
        in.setVersion(kVersionNewest);
        EXPECT_THROW(back.read(in), baseIOStream::exception);
        EXPECT_EQ(back.getLines().size(), 2u);
    }
    std::vector<uint8_t> huge = bytes;
    huge[3] = 0x7F;
    memoryBufferIOStream hugeIn(huge);
    hugeIn.setVersion(kVersionNewest);
    EXPECT_THROW(back.read(hugeIn), baseIOStream::exception);
    EXPECT_EQ(back.getLines().size(), 2u);

    // Version 909: the layer is one byte.
    memoryBufferIOStream old;
    old.setVersion(909);
    old.writeInt32(1);
    old.writeUInt8(0); // an open polygon, its tag, two points each with a spare byte
    old.writeInt32(0);
    old.writeInt32(2);
    for (const Location3& p : open.getVertices()) {
        p.write(old);
        old.writeUInt8(0xEE);
    }
    old.writeInt32(0); // no holes
    old.writeDouble(12.0);
    old.writeUInt8(24);
    memoryBufferIOStream oldIn(old.bytes());
    oldIn.setVersion(909);
    back.read(oldIn);
    EXPECT_EQ(oldIn.remaining(), 0u);
    ASSERT_EQ(back.getLines().size(), 1u);
    EXPECT_EQ(back.getLines()[0]->getElevation(), 12.0);
    EXPECT_EQ(back.getLines()[0]->getLayer(), 24);
}

TEST_F(Contours, TheRebuildsContourPhaseTracesTheBuiltSurfaceAndACancelDropsTheLines)
{
    terrain.setProgressDialog(nullptr);
    terrain.setKernel(0);
    addCornerPoints(0, 20, 20, 40);
    terrain.getProperties().contourInterval = 5.0;
    build();
    EXPECT_EQ(terrain.getStageFlags() & Terrain::kDirtyContours, 0u);
    std::set<double> levels;
    for (const auto& line : lines()) {
        levels.insert(line->getElevation());
    }
    EXPECT_GE(levels.size(), 5u);
    for (const double level : levels) {
        EXPECT_EQ(std::fmod(level, 5.0), 0.0);
    }
    // The stored terrain brings its lines along.
    memoryBufferIOStream out;
    out.setVersion(kVersionNewest);
    terrain.write(out);
    Terrain back;
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    back.read(in);
    EXPECT_EQ(back.getContours().getLines().size(), lines().size());
    EXPECT_EQ(back.getStageFlags() & Terrain::kDirtyContours, 0u);

    // A cancelled contour phase leaves none and stays stale.
    terrain.setStageFlags(Terrain::kDirtyContours);
    struct CancelledProgress : progressDlg {
        CancelledProgress() : progressDlg(nullptr, -1, 0) { cancelDialog(0); }
    } cancelled;
    ASSERT_TRUE(terrain.rebuildWith(&cancelled));
    EXPECT_TRUE(terrain.wasCancelled());
    EXPECT_TRUE(lines().empty());
    EXPECT_NE(terrain.getStageFlags() & Terrain::kDirtyContours, 0u);
}

// --- Drawing ---------------------------------------------------------------------

using draw_test::rgb;
using draw_test::Scene;

// Pixels near the colour (text edges are blended).
bool near(uint32_t pixel, uint32_t colour)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 60) {
            return false;
        }
    }
    return true;
}

constexpr uint32_t kPrimaryPixel = rgb(0, 160, 0);
constexpr uint32_t kSecondaryPixel = rgb(120, 120, 120);
constexpr uint32_t kRedPixel = rgb(255, 0, 0);
constexpr uint32_t kBluePixel = rgb(0, 0, 255);

struct ContourDrawing : Contours {
    ContourDrawing() { terrain.getProperties().contourLabelHeight = 10.0; }
    // A line along the points, one every 10 units.
    void addLine(const Location2& from, const Location2& to, double z, LayerID layer)
    {
        TerrainPolygon line;
        const int steps = std::max(1, int(std::hypot(to.x - from.x, to.y - from.y) / 10.0));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            line.getVertices().emplace_back(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), z);
        }
        terrain.getContours().addLine(std::make_unique<ContourLine>(line));
        terrain.getContours().getLines().back()->setLayer(layer);
    }
    // Draws the contours on a white bitmap, plan y up the screen and plan
    // (0, 100) at the top left, one pixel per unit.
    std::unique_ptr<Scene> draw(const std::set<int32_t>& hidden = {})
    {
        auto scene = std::make_unique<Scene>(200, 100);
        scene->layers.layer(23)->setColor(rgbColor(0, 160, 0));
        scene->layers.layer(24)->setColor(rgbColor(120, 120, 120));
        for (const int32_t layer : hidden) {
            scene->layers.layer(layer)->setDisplayed(false);
        }
        devTrans mapping;
        mapping.scaleBy(1.0, -1.0);
        mapping.translate(0.0, 100.0);
        scene->context.setTransform(mapping);
        scene->context.setVisibleRect(ContextRect{0, 0, 200, 100});
        terrain.drawObject(scene->context);
        return scene;
    }
    static int count(const Scene& scene, uint32_t colour)
    {
        int n = 0;
        for (int32_t y = 0; y < scene.target.bitmap->height; ++y) {
            for (int32_t x = 0; x < scene.target.bitmap->width; ++x) {
                n += near(scene.target.at(x, y), colour) ? 1 : 0;
            }
        }
        return n;
    }
    void setMetric(bool metric) { document.getGenInfo()->setDisplayOption(genPlanInfo::kOptionMetric, metric); }
};

TEST_F(ContourDrawing, LabelsAreInLabelUnitsColouredBySignAndAnEastWestLabelTurnsByADegree)
{
    struct Case {
        bool metric;
        int32_t units;
        double elevation;
        const char* text;
        uint32_t colour;
        uint32_t other;
    };
    for (const Case c : {Case{true, 1, -2.0, " -0.02 ", kRedPixel, kBluePixel},
                         Case{false, 1, 600.0, " 50 ", kBluePixel, kRedPixel},
                         Case{true, 0, 3.0, " 30 ", kBluePixel, kRedPixel},
                         Case{false, 0, 600.0, " 600 ", kBluePixel, kRedPixel}}) {
        SCOPED_TRACE(c.text);
        setMetric(c.metric);
        terrain.getProperties().contourLabelUnits = c.units;
        terrain.getContours().clearLines();
        addLine(Location2(10, 50), Location2(190, 50), c.elevation, 23);
        const auto scene = draw();
        ASSERT_TRUE(terrain.getContours().areLabelsPlaced());
        const ContourLine& line = *terrain.getContours().getLines()[0];
        EXPECT_EQ(line.getLabelText(), c.text);
        EXPECT_NEAR(line.getLabelDirection().getAngleDegrees(), 1.0, 1e-9);
        EXPECT_GT(count(*scene, c.colour), 10) << "the label shows in its colour";
        EXPECT_EQ(count(*scene, c.other), 0);
        EXPECT_GT(count(*scene, kPrimaryPixel), 100) << "the line shows in its layer's colour";
        // The label stands beside the line's start, within a text height.
        EXPECT_NEAR(line.getLabelPosition().x, 10.0, 0.1);
        EXPECT_LT(std::fabs(line.getLabelPosition().y - 50.0), 10.0);
    }
}

TEST_F(ContourDrawing, AShortContourGetsNoLabelAndHiddenLayersTakeTheirLinesAndLabels)
{
    terrain.getProperties().contourLabelUnits = 0;
    addLine(Location2(10, 20), Location2(16, 20), 5.0, 23); // shorter than its text
    addLine(Location2(10, 50), Location2(190, 50), 10.0, 23);
    addLine(Location2(10, 80), Location2(190, 80), -5.0, 24);
    {
        const auto scene = draw();
        const auto& drawn = terrain.getContours().getLines();
        // Sorted by elevation when placed: -5, 5, 10.
        ASSERT_EQ(drawn[1]->getElevation(), 5.0);
        EXPECT_TRUE(drawn[1]->getLabelText().empty());
        EXPECT_EQ(drawn[2]->getLabelText(), " 10 ");
        EXPECT_EQ(drawn[0]->getLabelText(), " -5 ");
        EXPECT_GT(count(*scene, kPrimaryPixel), 100);
        EXPECT_GT(count(*scene, kSecondaryPixel), 100);
        EXPECT_GT(count(*scene, kRedPixel), 10);
        EXPECT_GT(count(*scene, kBluePixel), 10);
    }
    // Layer 23 hidden: the primary lines and the blue label go, the
    // secondary line and its red label stay.
    {
        const auto scene = draw({23});
        EXPECT_EQ(count(*scene, kPrimaryPixel), 0);
        EXPECT_EQ(count(*scene, kBluePixel), 0);
        EXPECT_GT(count(*scene, kSecondaryPixel), 100);
        EXPECT_GT(count(*scene, kRedPixel), 10);
    }
    // Secondary labels off: placed again after a build, the secondary line
    // has none.
    terrain.getProperties().labelSecondaryContours = false;
    terrain.getContours().placeLabels(draw()->context);
    for (const auto& line : terrain.getContours().getLines()) {
        EXPECT_EQ(line->getLabelText().empty(), line->getLayer() == 24 || line->getElevation() == 5.0);
    }
}

TEST_F(ContourDrawing, ATerrainOutsideAPlanDrawsItsLinesWithoutLabels)
{
    Terrain loose;
    loose.getContours().addLine(std::make_unique<ContourLine>(outline({{10, 50, 3}, {190, 50, 3}})));
    auto scene = std::make_unique<Scene>(200, 100);
    scene->layers.layer(23)->setColor(rgbColor(0, 160, 0));
    devTrans mapping;
    mapping.scaleBy(1.0, -1.0);
    mapping.translate(0.0, 100.0);
    scene->context.setTransform(mapping);
    ReportWatch watch;
    loose.drawObject(scene->context);
    EXPECT_TRUE(loose.getContours().getLines()[0]->getLabelText().empty());
    EXPECT_GT(count(*scene, kPrimaryPixel), 100);
    EXPECT_EQ(count(*scene, kBluePixel), 0);
    EXPECT_EQ(watch.count("target_plan != NULL"), 1);
}

} // namespace
