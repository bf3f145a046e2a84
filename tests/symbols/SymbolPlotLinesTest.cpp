// A library symbol's line drawing: its mesh alone in a preview scene with
// the hidden lines removed. A box seen from 30 degrees up and a little from
// the side shows seven corners and nine edges, whose outline is the box's
// silhouette; what lies behind it (the hidden corner, a box inside it)
// gives no line. Level views of other kinds show the front.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/DrawFixture.h"
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "images/PlotLineArray.h"
#include "library/libElement.h"
#include "library/libSymbolElement.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"

namespace {
// The six faces of the box from low to high, each turned to look outwards.
void addBoxFaces(sym3DDxf& mesh, const Location3& low, const Location3& high)
{
    const Location3 centre = (low + high).scaled(0.5);
    auto corner = [&](int i) { return Location3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z); };
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        sym3DFace face;
        face.vertCount = 4;
        for (int k = 0; k < 4; ++k) face.mVertices[k] = corner(q[k]);
        Vector3 n = face.computeNormal();
        Location3 c = (face.mVertices[0] + face.mVertices[2]).scaled(0.5).difference(centre);
        if (n.dx * c.x + n.dy * c.y + n.dz * c.z < 0) std::reverse(face.mVertices.begin(), face.mVertices.begin() + 4);
        face.mNormal = face.computeNormal();
        mesh.mFaces.push_back(face);
    }
}

// A box of the symbol's own frame: x from -w/2 to w/2, y from -d to 0, z
// from 0 to h; with nested set, a smaller box inside it as well.
sym3DDxf boxMesh(double w, double d, double h, bool nested = false)
{
    sym3DDxf mesh;
    addBoxFaces(mesh, Location3(-w / 2, -d, 0), Location3(w / 2, 0, h));
    if (nested) {
        addBoxFaces(mesh, Location3(-w / 4, -d * 0.75, h / 4), Location3(w / 4, -d / 4, h * 0.75));
    }
    return mesh;
}

using Point = std::pair<double, double>;
using Segment = std::pair<Point, Point>;

Point rounded(double x, double y)
{
    return {std::round(x * 1e4) / 1e4 + 0.0, std::round(y * 1e4) / 1e4 + 0.0};
}

// The lines as undirected segments of distinct ends (points dropped), and
// their ends.
struct Drawing {
    std::set<Segment> segments;
    std::set<Point> ends;
};

Drawing drawingOf(const PlotLineArray& lines)
{
    Drawing d;
    for (const PlotLine& line : lines.getLines()) {
        Point a = rounded(line.x0, line.y0);
        Point b = rounded(line.x1, line.y1);
        if (a == b) {
            continue;
        }
        if (b < a) {
            std::swap(a, b);
        }
        d.segments.insert({a, b});
        d.ends.insert(a);
        d.ends.insert(b);
    }
    return d;
}

double cross(const Point& o, const Point& a, const Point& b)
{
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// The convex hull of the points, counter-clockwise (monotone chain).
std::vector<Point> hullOf(const std::set<Point>& points)
{
    std::vector<Point> p(points.begin(), points.end());
    std::vector<Point> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 1e-9) {
            --k;
        }
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i]) <= 1e-9) {
            --k;
        }
        hull[k++] = p[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

bool hasSegment(const Drawing& d, Point a, Point b)
{
    if (b < a) {
        std::swap(a, b);
    }
    return d.segments.count({a, b}) != 0;
}

struct PlotSymbol {
    PlotSymbol()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        symbol.setDimension(0, 20.0);
        symbol.setDimension(1, 10.0);
        symbol.setDimension(2, 30.0);
        symbol.setGeometry3D(std::make_unique<sym3DDxf>(boxMesh(20.0, 10.0, 30.0)));
    }
    std::unique_ptr<PlotLineArray> plot()
    {
        draw_test::Scene scene(400, 600);
        count = -1;
        kind = -1;
        scale = -1.0;
        return std::unique_ptr<PlotLineArray>(symbol.getPlotLines(&scene.context, count, kind, scale));
    }
    Document document;
    baseSymbol symbol{&document};
    int32_t count = -1;
    int32_t kind = -1;
    double scale = -1.0;
};

// Seven corners, nine edges: the silhouette hexagon drawn all round and the
// three edges of the near corner inside it.
void expectBoxSeenFromAbove(const Drawing& d, const char* what)
{
    EXPECT_EQ(d.ends.size(), 7u) << what;
    EXPECT_EQ(d.segments.size(), 9u) << what;
    const std::vector<Point> hull = hullOf(d.ends);
    ASSERT_EQ(hull.size(), 6u) << what;
    for (size_t i = 0; i < hull.size(); ++i) {
        EXPECT_TRUE(hasSegment(d, hull[i], hull[(i + 1) % hull.size()])) << what << " silhouette edge " << i;
    }
    for (const Point& p : d.ends) {
        if (std::find(hull.begin(), hull.end(), p) != hull.end()) {
            continue;
        }
        int edges = 0;
        for (const Segment& s : d.segments) {
            edges += s.first == p || s.second == p ? 1 : 0;
        }
        EXPECT_EQ(edges, 3) << what << " the near corner";
    }
}
TEST(SymbolPlotLines, ABoxSeenFromAboveShowsItsSilhouetteAndNothingBehindIt)
{
    UnitSystemGuard imperial(false);
    PlotSymbol shown;
    std::unique_ptr<PlotLineArray> lines = shown.plot();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(shown.count, int32_t(lines->getLineCount()));
    EXPECT_EQ(shown.kind, 1);
    EXPECT_GT(shown.scale, 0.0);
    const Drawing box = drawingOf(*lines);
    expectBoxSeenFromAbove(box, "a box");

    // A box inside it is hidden from every side: the drawing stays the same.
    shown.symbol.setGeometry3D(std::make_unique<sym3DDxf>(boxMesh(20.0, 10.0, 30.0, true)));
    lines = shown.plot();
    ASSERT_NE(lines, nullptr);
    const Drawing nested = drawingOf(*lines);
    expectBoxSeenFromAbove(nested, "a box holding another");
    EXPECT_EQ(nested.segments, box.segments);
}

TEST(SymbolPlotLines, TheKindAndTheHangingFlagChooseTheLook)
{
    UnitSystemGuard imperial(false);
    constexpr uint32_t kSeenFromBelow = 0x200;
    PlotSymbol shown;
    const Drawing above = drawingOf(*shown.plot());

    // A hanging fixture is seen from below: another drawing of the same kind.
    shown.symbol.setSymbolFlags(kSeenFromBelow);
    const Drawing below = drawingOf(*shown.plot());
    expectBoxSeenFromAbove(below, "seen from below");
    EXPECT_NE(below.segments, above.segments);

    // Hardware (kind 14) is always seen from above.
    shown.symbol.setSymbolKind(14);
    EXPECT_EQ(drawingOf(*shown.plot()).segments, above.segments);

    // A window (kind 3, not a placed kind) is seen level from the front: the
    // front rectangle, 20 wide and 30 high, and nothing inside it.
    shown.symbol.setSymbolFlags(0);
    shown.symbol.setSymbolKind(3);
    const Drawing level = drawingOf(*shown.plot());
    const std::vector<Point> hull = hullOf(level.ends);
    ASSERT_EQ(hull.size(), 4u);
    const double width = std::fabs(hull[1].first - hull[0].first) + std::fabs(hull[2].first - hull[1].first);
    const double height = std::fabs(hull[1].second - hull[0].second) + std::fabs(hull[2].second - hull[1].second);
    EXPECT_NEAR(width / height, 20.0 / 30.0, 1e-6);
    for (size_t i = 0; i < hull.size(); ++i) {
        EXPECT_TRUE(hasSegment(level, hull[i], hull[(i + 1) % hull.size()])) << "front edge " << i;
    }
    EXPECT_EQ(level.ends.size(), 4u) << "no corner but the front's";
}

TEST(SymbolPlotLines, ALevelViewDrawsNoLineOfNoLength)
{
    UnitSystemGuard imperial(false);
    PlotSymbol shown;
    // Seen level from the front, the top, bottom and side faces are seen
    // edge-on: their edges that run away from the eye give no line.
    shown.symbol.setSymbolKind(3);
    std::unique_ptr<PlotLineArray> lines = shown.plot();
    ASSERT_NE(lines, nullptr);
    ASSERT_GT(lines->getLineCount(), 0u);
    EXPECT_EQ(shown.count, int32_t(lines->getLineCount()));
    for (const PlotLine& line : lines->getLines()) {
        EXPECT_GT(std::hypot(line.x1 - line.x0, line.y1 - line.y0), 1e-6)
            << "(" << line.x0 << ", " << line.y0 << ") to (" << line.x1 << ", " << line.y1 << ")";
    }
    EXPECT_EQ(hullOf(drawingOf(*lines).ends).size(), 4u) << "the front rectangle stays";
}

TEST(PlotLineArrayLengths, DroppingShortLinesKeepsTheOthersInOrder)
{
    PlotLineArray lines;
    const double ends[][4] = {{0, 0, 3, 4}, {1, 1, 1, 1}, {2, 2, 2, 2.5}, {5, 5, 5 + 1e-13, 5}, {0, 9, 0, 0}};
    for (const auto& e : ends) {
        PlotSegment segment;
        segment.start = Location3(e[0], e[1], 0);
        segment.end = Location3(e[2], e[3], 0);
        lines.append(segment);
    }
    // The point and the line of 1e-13 go; one of exactly the length stays.
    EXPECT_EQ(lines.dropShorterThan(0.5), 2u);
    ASSERT_EQ(lines.getLineCount(), 3u);
    EXPECT_EQ(lines.getLines()[0].x1, 3.0);
    EXPECT_EQ(lines.getLines()[1].y1, 2.5);
    EXPECT_EQ(lines.getLines()[2].y0, 9.0);
    EXPECT_EQ(lines.dropShorterThan(0.5), 0u);
}

TEST(SymbolPlotLines, BasinsShowTheInsideOfTheirWalls)
{
    UnitSystemGuard imperial(false);
    PlotSymbol shown;
    // A box open at the top: from above, its far walls show their insides.
    sym3DDxf basin = boxMesh(20.0, 10.0, 30.0);
    basin.mFaces.erase(std::remove_if(basin.mFaces.begin(), basin.mFaces.end(),
                                      [](const sym3DFace& face) {
                                          return std::all_of(face.mVertices.begin(), face.mVertices.begin() + 4,
                                                             [](const Location3& p) { return p.z == 30.0; });
                                      }),
                       basin.mFaces.end());
    ASSERT_EQ(basin.mFaces.size(), 5u);
    shown.symbol.setGeometry3D(std::make_unique<sym3DDxf>(basin));
    // A fixture of subtype 0 is no basin: only the outsides show.
    const Drawing outside = drawingOf(*shown.plot());
    for (const int16_t subtype : {1, 6}) {
        shown.symbol.setSubtype(subtype);
        const Drawing inside = drawingOf(*shown.plot());
        // The rim's far corner and the walls' inner edges are seen as well.
        EXPECT_GT(inside.segments.size(), outside.segments.size()) << subtype;
        EXPECT_GT(inside.ends.size(), outside.ends.size()) << subtype;
    }
    shown.symbol.setSubtype(7);
    EXPECT_EQ(drawingOf(*shown.plot()).segments, outside.segments);
}

TEST(SymbolPlotLines, ALibraryElementKeepsTheLineDrawingOfItsObjectInTheFrontView)
{
    UnitSystemGuard imperial(false);
    PlotSymbol shown;
    const std::unique_ptr<PlotLineArray> direct = shown.plot();
    ASSERT_NE(direct, nullptr);
    const int32_t directCount = shown.count;
    const double directScale = shown.scale;
    ASSERT_GT(directCount, 0);

    libSymbolElement element(nullptr, &shown.symbol, true, -1);
    ASSERT_EQ(element.getPlotLines(), nullptr);
    struct FrontViewKept {
        TovelView* was = getFrontView();
        ~FrontViewKept() { setFrontView(was); }
    } kept;
    // Without a front view there is nothing to draw in.
    setFrontView(nullptr);
    element.computePlotLines(shown.symbol);
    EXPECT_EQ(element.getPlotLines(), nullptr);
    TovelView front;
    setFrontView(&front);
    element.computePlotLines(shown.symbol);
    ASSERT_NE(element.getPlotLines(), nullptr);
    EXPECT_EQ(element.getDrawInfo().lineCount, directCount);
    EXPECT_EQ(element.getDrawInfo().plotDivisor, 1);
    EXPECT_FLOAT_EQ(element.getDrawInfo().plotScale, float(directScale));
    // A metric element keeps its scale in centimetres.
    element.setMetric(true);
    element.computePlotLines(shown.symbol);
    EXPECT_FLOAT_EQ(element.getDrawInfo().plotScale, float(directScale * 2.5));
}

// The box of the ink a library element's thumbnail leaves in a white cell.
IntRect thumbnailInk(const libElement& element, TovelView& view, int side, int& pixels)
{
    constexpr uint32_t kWhite = 0x00FFFFFF;
    auto bitmap = std::make_shared<host::Bitmap>(side, side);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kWhite);
    {
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
        windContext context(&view, holder);
        context.setTransform(devTrans());
        library_thumbnails::drawThumbnail(element, context, IntRect{0, 0, side, side}, false, 0);
    }
    IntRect box{side, side, 0, 0};
    pixels = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (bitmap->pixels[size_t(y) * size_t(side) + size_t(x)] != kWhite) {
                ++pixels;
                box = IntRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                              std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

TEST(SymbolPlotLines, ALibrarySymbolsThumbnailIsItsLineDrawingAndWithoutAShapeItKeepsNone)
{
    UnitSystemGuard imperial(false);
    struct FrontViewKept {
        TovelView* was = getFrontView();
        ~FrontViewKept() { setFrontView(was); }
    } kept;
    TovelView front;
    setFrontView(&front);
    constexpr int kCell = 120;

    PlotSymbol shown;
    shown.symbol.setName("Box");
    libSymbolElement element(nullptr, &shown.symbol, true, -1);
    element.computePlotLines(shown.symbol);
    ASSERT_NE(element.getPlotLines(), nullptr);
    int pixels = 0;
    const IntRect drawn = thumbnailInk(element, front, kCell, pixels);
    const int wide = drawn.right - drawn.left;
    const int high = drawn.bottom - drawn.top;
    // The box's drawing fitted to the cell: taller than wide (20 by 30),
    // far more than a line of text.
    EXPECT_GE(high, kCell - 12) << wide << " x " << high;
    EXPECT_GE(wide, 30) << wide << " x " << high;
    EXPECT_LT(wide, high);
    EXPECT_GT(pixels, 2 * (wide + high));

    // Without a mesh it has nothing to draw: the element keeps no drawing,
    // not even the one it had.
    shown.symbol.setGeometry3D(nullptr);
    element.computePlotLines(shown.symbol);
    EXPECT_EQ(element.getPlotLines(), nullptr);
}

TEST(SymbolPlotLines, NoneWithoutAContextOrADocument)
{
    UnitSystemGuard imperial(false);
    PlotSymbol shown;
    int32_t count = -1;
    int32_t kind = -1;
    double scale = -1.0;
    EXPECT_EQ(shown.symbol.getPlotLines(nullptr, count, kind, scale), nullptr);
    baseSymbol loose(nullptr);
    loose.setGeometry3D(std::make_unique<sym3DDxf>(boxMesh(20.0, 10.0, 30.0)));
    draw_test::Scene scene(400, 600);
    EXPECT_EQ(loose.getPlotLines(&scene.context, count, kind, scale), nullptr);
    EXPECT_EQ(count, -1);
}

} // namespace
