// Hidden-line removal of a vector 3D view: which edge pieces of the
// ordered faces stay visible, the face grid, a cancelled batch, and the
// plot lines drawn in place of the faces' edges.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "draw/DrawFixture.h"
#include "host/TickCount.h"
#include "view3d/HiddenLines.h"
#include "HiddenSurfaceFixture.h"

using hidden_test::SceneFixture;
using hidden_test::square;

namespace {

// Plot lines as (x0, y0, x1, y1), each running from its smaller end, in
// sorted order.
using LineKey = std::array<double, 4>;
LineKey lineKey(double x0, double y0, double x1, double y1)
{
    LineKey k{x0, y0, x1, y1};
    if (std::make_pair(k[2], k[3]) < std::make_pair(k[0], k[1])) {
        k = {k[2], k[3], k[0], k[1]};
    }
    for (double& v : k) {
        v = std::round(v * 1e6) / 1e6 + 0.0;
    }
    return k;
}

std::vector<LineKey> linesOf(const PlotLineArray& lines)
{
    std::vector<LineKey> keys;
    for (const PlotLine& line : lines.getLines()) {
        keys.push_back(lineKey(line.x0, line.y0, line.x1, line.y1));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A segment at depth z in device coordinates.
PlotSegment segmentAt(double x0, double y0, double x1, double y1, double z)
{
    PlotSegment s;
    s.start = Location3(x0, y0, z);
    s.end = Location3(x1, y1, z);
    return s;
}

struct HiddenLineScene : SceneFixture {
    draw_test::Scene picture{200, 120, 0x00FFFFFF};
    PlotLineArray lines;
    std::vector<Face*> order;
    // The faces are given back to front.
    Face* put(const std::vector<Location3>& points)
    {
        order.push_back(add(points));
        return order.back();
    }
    std::vector<LineKey> run()
    {
        scene->removeHiddenLines(nullptr, order, 0, order.size(), picture.context, lines);
        return linesOf(lines);
    }
};

TEST(HiddenLines, OneFaceGivesEveryDrawnEdge)
{
    HiddenLineScene s;
    Face* face = s.put(square(0, 0, 10, 10, 0));
    EXPECT_EQ(s.run().size(), 4u);
    face->setEdgeDrawn(1, false);
    const std::vector<LineKey> three = s.run();
    ASSERT_EQ(three.size(), 3u);
    // Edge 1 runs from (0, 10) to (10, 10): device y -10.
    EXPECT_EQ(std::count(three.begin(), three.end(), LineKey{0, -10, 10, -10}), 0);
}

TEST(HiddenLines, NearerFacesCutHideOrKeepTheEdgesBehind)
{
    struct Case {
        const char* what;
        std::vector<Location3> far;
        std::vector<Location3> nearer;
        // The far face's plot lines (the nearer face's own four follow).
        std::vector<LineKey> farLines;
    } cases[] = {
        {"a square inside a nearer one is hidden", square(2, 2, 4, 4, 0), square(0, 0, 10, 10, 1), {}},
        {"a square in the plane of the one over it stays",
         square(2, 2, 4, 4, 0),
         square(0, 0, 10, 10, 0),
         {{2, -4, 2, -2}, {2, -4, 4, -4}, {2, -2, 4, -2}, {4, -4, 4, -2}}},
        // The far square's edges along y = -4 and y = -6 run from x = -5 to
        // x = 5; the nearer square covers x >= 0.
        {"edges partly behind are cut at the outline",
         square(-5, 4, 5, 6, 0),
         square(0, 0, 10, 10, 1),
         {{-5, -6, -5, -4}, {-5, -6, 0, -6}, {-5, -4, 0, -4}}},
        // Edges from x = -5 to x = 15 across the nearer square: split.
        {"edges across are split in two",
         square(-5, 4, 15, 6, 0),
         square(0, 0, 10, 10, 1),
         {{-5, -6, -5, -4}, {-5, -6, 0, -6}, {-5, -4, 0, -4}, {10, -6, 15, -6}, {10, -4, 15, -4}, {15, -6, 15, -4}}},
    };
    for (const Case& c : cases) {
        HiddenLineScene s;
        s.put(c.far);
        s.put(c.nearer);
        std::vector<LineKey> expected = c.farLines;
        for (const LineKey& own : {LineKey{0, -10, 0, 0}, LineKey{0, -10, 10, -10}, LineKey{0, 0, 10, 0},
                                   LineKey{10, -10, 10, 0}}) {
            expected.push_back(own);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(s.run(), expected) << c.what;
    }
}

TEST(HiddenLines, ASeamHiddenOnTheNearerOfTwoCoplanarFacesGoes)
{
    for (const bool seamDrawn : {false, true}) {
        HiddenLineScene s;
        s.put(square(0, 0, 10, 10, 0));
        Face* nearer = s.put(square(10, 0, 20, 10, 0));
        // The nearer square's edge 0 runs along x = 10, the seam.
        nearer->setEdgeDrawn(0, seamDrawn);
        const std::vector<LineKey> got = s.run();
        const auto seams = std::count(got.begin(), got.end(), LineKey{10, -10, 10, 0});
        // Drawn, both faces give the seam; hidden on the nearer face, the
        // far face's edge goes too.
        EXPECT_EQ(seams, seamDrawn ? 2 : 0) << seamDrawn;
        EXPECT_EQ(got.size(), seamDrawn ? 8u : 6u) << seamDrawn;
    }
}

// A far edge on the screen line of a nearer face's edge but behind it is
// hidden: the nearer face draws that line itself.
TEST(HiddenLines, AnEdgeBehindANearerDrawnEdgeGoes)
{
    HiddenLineScene s;
    s.put(square(0, 0, 10, 10, 0));
    // Tilted so that its edge over x = 10 stands 1 nearer than the far one.
    s.put({Location3(10, 0, 1), Location3(10, 10, 1), Location3(20, 10, 2), Location3(20, 0, 2)});
    const std::vector<LineKey> got = s.run();
    EXPECT_EQ(std::count(got.begin(), got.end(), LineKey{10, -10, 10, 0}), 1);
    EXPECT_EQ(got.size(), 7u);
}

// An edge running on along the line of a nearer face's seam, meeting the
// face only where the seam ends, lies outside the face: it stays whole.
TEST(HiddenLines, AnEdgeThatOnlyMeetsTheEndOfANearerSeamStaysWhole)
{
    // The nearer square covers y 0 to 10, its sides x = 0 and x = 10
    // seams; the far square stands on past one end of them, in its plane.
    struct Case {
        const char* what;
        double y0;
        double y1;
    } cases[] = {{"past the seams' upper ends", 10, 20}, {"past their lower ends", -10, 0}};
    for (const Case& c : cases) {
        HiddenLineScene s;
        s.put(square(0, c.y0, 10, c.y1, 0));
        Face* nearer = s.put(square(0, 0, 10, 10, 0));
        nearer->setEdgeDrawn(0, false);
        nearer->setEdgeDrawn(2, false);
        const std::vector<LineKey> got = s.run();
        for (const double x : {0.0, 10.0}) {
            EXPECT_EQ(std::count(got.begin(), got.end(), lineKey(x, -c.y1, x, -c.y0)), 1) << c.what << ", x = " << x;
        }
    }
}

TEST(HiddenLines, TheGridHasAboutLnNFacesACell)
{
    struct Case {
        size_t faces;
        int32_t side;
        int32_t reserve;
    } cases[] = {{10000, 34, 11}, {1, 2, 2}, {0, 1, 2}, {1000, 14, 8}};
    for (const Case& c : cases) {
        int32_t columns = 0;
        int32_t rows = 0;
        int32_t reserve = 0;
        faceGridShape(c.faces, columns, rows, reserve);
        EXPECT_EQ(columns, c.side) << c.faces;
        EXPECT_EQ(rows, c.side) << c.faces;
        EXPECT_EQ(reserve, c.reserve) << c.faces;
    }
}

TEST(HiddenLines, AShortSegmentNextToACellBorderMeetsTheFacesOfItsCell)
{
    SceneFixture f;
    Face* cover = f.add(square(0, -10, 9.95, 0, 1));
    FaceGrid grid;
    const double bounds[4] = {0, 0, 20, 10};
    grid.layout(bounds, 2, 1, 4);
    grid.insert(cover);
    PlotLineArray lines;
    clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(9.6, 5, 9.9, 5, 0));
    EXPECT_EQ(lines.getLineCount(), 0u);
    // The same segment in front of the face stays whole.
    clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(0.5, 5, 9.0, 5, 2));
    ASSERT_EQ(lines.getLineCount(), 1u);
    EXPECT_EQ(lines.getLines()[0].x0, 0.5);
    EXPECT_EQ(lines.getLines()[0].x1, 9.0);
}

TEST(HiddenLines, AFaceThatHidesAWholeSegmentMovesForwardInItsCell)
{
    SceneFixture f;
    std::vector<Face*> faces;
    for (int i = 0; i < 4; ++i) {
        faces.push_back(f.add(square(20 + i, -10, 21 + i, -9, 1)));
    }
    Face* cover = f.add(square(0, -10, 10, 0, 1));
    FaceGrid grid;
    const double bounds[4] = {-1, -1, 30, 11};
    grid.layout(bounds, 1, 1, 8);
    for (Face* face : faces) {
        grid.insert(face);
    }
    grid.insert(cover);
    PlotLineArray lines;
    clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(2, 5, 8, 5, 0));
    EXPECT_EQ(lines.getLineCount(), 0u);
    FaceGrid::Cell& cell = grid.cell(0, 0);
    EXPECT_EQ(cell.faces[0], cover);
    EXPECT_EQ(cell.promoted, 1);
    // A promoted face hiding again moves halfway to the front of the run.
    clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(2, 6, 8, 6, 0));
    EXPECT_EQ(cell.faces[0], cover);
    EXPECT_EQ(cell.promoted, 1);
}

TEST(HiddenLines, AFaceMovedIntoAnotherRunOfItsCellStillHidesWhatItCovers)
{
    // One cell: a small face first, a run of fillers, then a cover that
    // hides a segment and swaps places with the small face.
    SceneFixture f;
    Face* small = f.add(square(30, -31, 31, -30, 1));
    FaceGrid grid;
    const double bounds[4] = {-1, -1, 40, 40};
    grid.layout(bounds, 1, 1, 16);
    grid.insert(small);
    for (size_t i = 1; i < FaceGrid::kBlock + 1; ++i) {
        grid.insert(f.add(square(2, -13, 3, -12, 1)));
    }
    Face* cover = f.add(square(0, -10, 10, 0, 1));
    grid.insert(cover);
    PlotLineArray lines;
    clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(2, 5, 8, 5, 0));
    EXPECT_EQ(lines.getLineCount(), 0u);
    ASSERT_EQ(grid.cell(0, 0).faces[0], cover);
    EXPECT_EQ(grid.cell(0, 0).faces[FaceGrid::kBlock + 1], small);
    // The small face now sits among the fillers' run, far from their box.
    clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(30.2, 30.5, 30.8, 30.5, 0));
    EXPECT_EQ(lines.getLineCount(), 0u);
    // A segment meeting no face's outline, though it crosses the run's box,
    // stays whole.
    clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(12, 11, 12, 14, 0));
    EXPECT_EQ(lines.getLineCount(), 1u);
}

TEST(HiddenLines, TheGridKeepsEachFacesOutlineWhateverItsSizeAsItGrows)
{
    // Faces of 3 to 8 vertices, many more than the grid first holds: the
    // small ones' points are kept beside their outline, the larger ones'
    // apart, and both stores move as they grow.
    SceneFixture f;
    FaceGrid grid;
    const double bounds[4] = {-1, -1, 101, 101};
    grid.layout(bounds, 4, 4, 2);
    std::vector<Face*> faces;
    for (int i = 0; i < 300; ++i) {
        const int sides = 3 + i % 6;
        const double cx = 2 + (i * 7) % 96;
        const double cy = -2 - (i * 13) % 96;
        std::vector<Location3> points;
        for (int k = 0; k < sides; ++k) {
            const double a = -2.0 * M_PI * k / sides;
            points.emplace_back(cx + 1.5 * std::cos(a), cy + 1.5 * std::sin(a), 1.0);
        }
        faces.push_back(f.add(points));
        grid.insert(faces.back());
    }
    for (size_t n = 0; n < faces.size(); ++n) {
        const std::vector<Location3>& projected = faces[n]->getProjected();
        const FaceOutline& outline = grid.outline(uint32_t(n));
        ASSERT_EQ(outline.count, projected.size()) << n;
        for (size_t k = 0; k < outline.count; ++k) {
            const Location3& a = projected[k];
            const Location3& b = projected[(k + 1) % projected.size()];
            EXPECT_EQ(outline.points[k].x, a.x) << n << " " << k;
            EXPECT_EQ(outline.points[k].y, a.y) << n << " " << k;
            EXPECT_EQ(outline.points[k].z, a.z) << n << " " << k;
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            EXPECT_EQ(outline.edgeLengths[k], std::sqrt(dx * dx + dy * dy)) << n << " " << k;
        }
    }
    // A short segment behind the middle of a face of each size is hidden,
    // one in front of it stays.
    PlotLineArray lines;
    for (size_t n = 0; n < 6; ++n) {
        const Face* face = faces[faces.size() - 6 + n];
        const double x = (face->getProjectedMinX() + face->getProjectedMaxX()) / 2.0;
        const double y = (face->getProjectedMinY() + face->getProjectedMaxY()) / 2.0;
        const double z = face->getProjected()[0].z;
        clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(x - 0.2, y, x + 0.2, y, z - 1.0));
        EXPECT_EQ(lines.getLineCount(), 0u) << face->getProjected().size() << " vertices";
        clipSegmentAgainstGrid(nullptr, grid, lines, 0.0, segmentAt(x - 0.2, y, x + 0.2, y, z + 1.0));
        EXPECT_EQ(lines.getLineCount(), 1u) << face->getProjected().size() << " vertices";
        lines.reset();
    }
}

TEST(HiddenLines, ACancelKeepsTheLinesFoundSoFar)
{
    uint32_t now = 0;
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&]() { return now += 101; }};
    HiddenLineScene s;
    for (int i = 0; i < 6; ++i) {
        s.put(square(20.0 * i, 0, 20.0 * i + 10, 10, 0));
    }
    int checks = 0;
    s.scene->setCancelCheck([&]() { return ++checks >= 2; });
    const size_t kept = s.run().size();
    EXPECT_TRUE(s.scene->isCancelled());
    // Two faces walked, from the last: their eight edges.
    EXPECT_EQ(kept, 8u);
    // A cancelled scene finds nothing more until it is cleared.
    EXPECT_EQ(s.run().size(), 0u);
    s.scene->setCancelled(false);
    s.scene->setCancelCheck({});
    EXPECT_EQ(s.run().size(), 24u);
}

TEST(HiddenLines, TheViewDrawsThePlotLinesInPlaceOfTheEdges)
{
    const uint32_t kWhite = 0x00FFFFFF;
    for (const bool removeHidden : {false, true}) {
        HiddenLineScene s;
        s.put(square(20, -60, 60, -20, 0));
        s.put(square(40, -80, 100, -40, 1));
        s.scene->setRemoveHiddenLines(removeHidden);
        for (Face* face : s.order) {
            face->mMaterialIndex = static_cast<int16_t>(0x8000);
        }
        s.scene->drawFaces(nullptr, s.order, s.picture.context, 0);
        // The far square's bottom edge (device y 60) and right edge (x 60)
        // show outside the nearer square and not inside it; the nearer
        // square's own edges show.
        EXPECT_NE(s.picture.target.at(30, 60), kWhite) << removeHidden;
        EXPECT_EQ(s.picture.target.at(50, 60), kWhite) << removeHidden;
        EXPECT_NE(s.picture.target.at(60, 30), kWhite) << removeHidden;
        EXPECT_EQ(s.picture.target.at(60, 50), kWhite) << removeHidden;
        EXPECT_NE(s.picture.target.at(70, 40), kWhite) << removeHidden;
        EXPECT_NE(s.picture.target.at(40, 70), kWhite) << removeHidden;
    }
}

} // namespace

#include "shell/ProgressShow.h"

namespace {

// The progress display the removal opens: its title, its message and a
// cancel from it.
struct RecordedProgress : ProgressShow {
    static inline int16_t title = 0;
    static inline std::vector<std::string> messages;
    static inline int valuesBeforeCancel = 1000;
    bool setValue(double) override { return --valuesBeforeCancel > 0; }
    void setMessage(const std::string& text) override { messages.push_back(text); }
};

std::unique_ptr<ProgressShow> makeRecordedProgress(int16_t stringId, double, int32_t)
{
    RecordedProgress::title = stringId;
    return std::make_unique<RecordedProgress>();
}

TEST(HiddenLines, TheProgressDisplayCountsTheFacesLeftAndCanCancel)
{
    uint32_t now = 0;
    testing_support::HookGuard<host::TickSource> clock{host::setTickSource, [&]() { return now += 101; }};
    testing_support::HookGuard<ProgressShowMaker> maker{setProgressShowMaker, &makeRecordedProgress};
    RecordedProgress::messages.clear();
    RecordedProgress::valuesBeforeCancel = 3;
    HiddenLineScene s;
    for (int i = 0; i < 5; ++i) {
        s.put(square(20.0 * i, 0, 20.0 * i + 10, 10, 0));
    }
    const size_t kept = s.run().size();
    EXPECT_EQ(RecordedProgress::title, 10450);
    ASSERT_GE(RecordedProgress::messages.size(), 2u);
    EXPECT_EQ(RecordedProgress::messages[0], "5 surfaces left.");
    EXPECT_EQ(RecordedProgress::messages[1], "4 surfaces left.");
    // The third update cancels: two faces were walked.
    EXPECT_TRUE(s.scene->isCancelled());
    EXPECT_EQ(kept, 8u);
}

TEST(HiddenLines, APictureFaceEndsABatch)
{
    for (const bool picture : {false, true}) {
        HiddenLineScene s;
        s.put(square(2, -4, 4, -2, 0));
        Face* middle = s.put(square(50, -60, 60, -50, 0));
        middle->mKind = picture ? 90 : 51;
        // Seen from its back the nearer square is not filled, but it hides.
        std::vector<Location3> back = square(0, -10, 10, 0, 1);
        std::reverse(back.begin(), back.end());
        s.put(back);
        s.scene->setRemoveHiddenLines(true);
        s.scene->drawFaces(nullptr, s.order, s.picture.context, 0);
        // The small square under the nearer one shows only when the picture
        // face put them into different batches: its left edge at x = 2,
        // device y from 2 to 4.
        EXPECT_EQ(s.picture.target.at(2, 3) != 0x00FFFFFF, picture) << picture;
    }
}

TEST(HiddenLines, EveryEdgeOrTheDrawnOnesOrNone)
{
    SceneFixture f;
    Face* face = f.add(square(0, 0, 10, 10, 0));
    EXPECT_EQ(f.scene->edgeSegmentMode(*face, nullptr, nullptr), 2);
    face->mKind = 113;
    EXPECT_EQ(f.scene->edgeSegmentMode(*face, nullptr, nullptr), 0);
    face->mKind = 90;
    EXPECT_EQ(f.scene->edgeSegmentMode(*face, nullptr, nullptr), 0);
}

} // namespace

namespace {

TEST(HiddenLines, APlotLineTakesTheSegmentsWeightColourAndPen)
{
    struct Case {
        int16_t pen;
        bool colourByLayer;
        uint32_t flags;
        int16_t weight;
        uint32_t bits;
    } cases[] = {
        {0, true, 0, 0, PlotLine::kDefaultColor},
        {3, false, 0, 3, 0},
        {-1, true, 0, -1, PlotLine::kDefaultColor | PlotLine::kDefaultWeight},
        {0, false, PlotSegment::kSpecialPen, 0, PlotLine::kCenterLine},
    };
    for (const Case& c : cases) {
        PlotSegment segment = segmentAt(0, 0, 5, 0, 0);
        segment.pen = c.pen;
        segment.colourByLayer = c.colourByLayer;
        segment.red = 200;
        segment.flags = c.flags;
        const PlotLine line(segment);
        EXPECT_EQ(line.weight, c.weight) << c.pen;
        EXPECT_EQ(line.mBits, c.bits) << c.pen;
        EXPECT_EQ(line.color.colour.red, 200) << c.pen;
    }
    // One point.
    EXPECT_NE(PlotLine(segmentAt(1, 1, 1, 1, 0)).mBits & PlotLine::kPoint, 0u);
}

// Puts the scene in a perspective view from an eye at the origin looking
// along +y and projects the faces anew through it (they were projected as
// the scene's view from above).
void projectThroughEye(HiddenLineScene& s, std::initializer_list<Face*> faces)
{
    devTrans3 view(400.0, 300.0);
    CameraPlacement placed;
    placed.viewSegment = segment3(Location3(0, 0, 0), Location3(0, 100, 0));
    placed.perspective = true;
    placed.fieldOfView = 1.0;
    placed.nearDist = 1.0;
    view.placeFromCamera(placed);
    s.scene->setConv3D(view);
    for (Face* face : faces) {
        face->mProjectionStamp = 255;
        face->projectPerspective(*s.scene->getConv3DMutable());
        face->updateProjectedPlane();
    }
}

} // namespace

// A post face lying in the plane of a wall face, inside its outline: the
// BSP ordering keeps both faces whether the view is parallel or in
// perspective, and the hidden-line drawing of that order shows the post's
// outline over the wall's.
TEST(HiddenLines, AFaceInTheWallsPlaneKeepsItsEdgesInEitherView)
{
    struct Case {
        const char* what;
        bool perspective;
        std::vector<Location3> wall;
        std::vector<Location3> post;
    } cases[] = {
        {"parallel, from above", false, square(0, 0, 10, 10, 0), square(4, 2, 5, 8, 0)},
        // The wall faces an eye at the origin looking along +y, 50 away.
        {"perspective, facing the eye",
         true,
         {Location3(-5, 50, -5), Location3(5, 50, -5), Location3(5, 50, 5), Location3(-5, 50, 5)},
         {Location3(-0.5, 50, -3), Location3(0.5, 50, -3), Location3(0.5, 50, 3), Location3(-0.5, 50, 3)}},
        {"perspective, facing away",
         true,
         {Location3(-5, 50, 5), Location3(5, 50, 5), Location3(5, 50, -5), Location3(-5, 50, -5)},
         {Location3(-0.5, 50, 3), Location3(0.5, 50, 3), Location3(0.5, 50, -3), Location3(-0.5, 50, -3)}},
        {"perspective, the post facing the other way",
         true,
         {Location3(-5, 50, -5), Location3(5, 50, -5), Location3(5, 50, 5), Location3(-5, 50, 5)},
         {Location3(-0.5, 50, 3), Location3(0.5, 50, 3), Location3(0.5, 50, -3), Location3(-0.5, 50, -3)}},
        {"perspective, the wall facing the other way",
         true,
         {Location3(-5, 50, 5), Location3(5, 50, 5), Location3(5, 50, -5), Location3(-5, 50, -5)},
         {Location3(-0.5, 50, -3), Location3(0.5, 50, -3), Location3(0.5, 50, 3), Location3(-0.5, 50, 3)}},
    };
    const double window[4] = {-1e6, -1e6, 1e6, 1e6};
    for (const Case& c : cases) {
        HiddenLineScene s;
        Face* wall = s.add(c.wall);
        Face* post = s.add(c.post);
        if (c.perspective) {
            projectThroughEye(s, {wall, post});
        }
        s.order = {wall, post};
        s.scene->orderFacesBsp(s.order, window);
        ASSERT_EQ(s.order.size(), 2u) << c.what;
        EXPECT_EQ(std::count(s.order.begin(), s.order.end(), wall), 1) << c.what;
        EXPECT_EQ(std::count(s.order.begin(), s.order.end(), post), 1) << c.what;

        const std::vector<LineKey> got = s.run();
        EXPECT_EQ(got.size(), 8u) << c.what;
        const std::vector<Location3>& corners = post->getProjected();
        for (size_t k = 0; k < corners.size(); ++k) {
            const Location3& a = corners[k];
            const Location3& b = corners[(k + 1) % corners.size()];
            const LineKey edge = lineKey(a.x, a.y, b.x, b.y);
            EXPECT_EQ(std::count(got.begin(), got.end(), edge), 1) << c.what << " post edge " << k;
        }
    }
}

// A post behind the wall, inside its outline and facing the same way, is
// still left out of the perspective order as hidden.
TEST(HiddenLines, APostBehindTheWallIsLeftOutInPerspective)
{
    const double window[4] = {-1e6, -1e6, 1e6, 1e6};
    for (const bool reversed : {false, true}) {
        HiddenLineScene s;
        std::vector<Location3> wallPts = {Location3(-5, 50, -5), Location3(5, 50, -5), Location3(5, 50, 5),
                                          Location3(-5, 50, 5)};
        std::vector<Location3> postPts = {Location3(-0.5, 60, -3), Location3(0.5, 60, -3), Location3(0.5, 60, 3),
                                          Location3(-0.5, 60, 3)};
        if (reversed) {
            std::reverse(wallPts.begin(), wallPts.end());
            std::reverse(postPts.begin(), postPts.end());
        }
        Face* wall = s.add(wallPts);
        Face* post = s.add(postPts);
        projectThroughEye(s, {wall, post});
        s.order = {wall, post};
        s.scene->orderFacesBsp(s.order, window);
        EXPECT_EQ(s.order, (std::vector<Face*>{wall})) << reversed;
    }
}
