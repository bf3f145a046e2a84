// The casing outline of an opening in its elevation: sides, the standard
// arched heads, shaped heads, the head mirrored under the opening and the
// outline drawn in to a window's frame.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "foundation/Units.h"
#include "openings/CasingOutline.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"

namespace {

using opening3d::CasingOutline;
using opening3d::CasingShape;
using opening3d::OutlineEdge;
using Role = OutlineEdge::Role;

void expectPoint(const Location2& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

std::vector<OutlineEdge> edgesOf(const CasingOutline& outline, Role role)
{
    std::vector<OutlineEdge> found;
    for (const OutlineEdge& edge : outline.edges) {
        if (edge.role == role) {
            found.push_back(edge);
        }
    }
    return found;
}

// Every edge starts where the one before it ended: the outline is closed.
void expectClosed(const CasingOutline& outline)
{
    ASSERT_FALSE(outline.edges.empty());
    for (size_t i = 0; i < outline.edges.size(); ++i) {
        const OutlineEdge& previous = outline.edges[(i + outline.edges.size() - 1) % outline.edges.size()];
        EXPECT_NEAR(previous.to.x, outline.edges[i].from.x, 1e-9) << "edge " << i;
        EXPECT_NEAR(previous.to.y, outline.edges[i].from.y, 1e-9) << "edge " << i;
    }
}

// A window 36 in wide from 24 to 84 in above the floor, in imperial units.
struct WindowFixture {
    UnitSystemGuard units{false};
    std::unique_ptr<Document> document = std::make_unique<Document>();
    nwindow window{document.get()};
    WindowFixture()
    {
        window.setWidth(36.0);
        window.setBottomHeight(24 * 16);
        window.setTopHeight(84 * 16);
        window.setSide(0);
    }
};

} // namespace

TEST(CasingOutline, ARectangleRunsBottomLeftHeadRight)
{
    WindowFixture f;
    const auto outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->edges.size(), 4u);
    const Role roles[] = {Role::Bottom, Role::Left, Role::Head, Role::Right};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(outline->edges[i].role, roles[i]) << i;
        EXPECT_FALSE(outline->edges[i].arc) << i;
    }
    expectPoint(outline->edges[0].from, 18.0, 0.0, "bottom right");
    expectPoint(outline->edges[1].from, -18.0, 0.0, "bottom left");
    expectPoint(outline->edges[2].from, -18.0, 60.0, "top left");
    expectPoint(outline->edges[3].from, 18.0, 60.0, "top right");
    expectClosed(*outline);

    // Drawn in to the frame: the sides by frame size 1, the bottom by size
    // 0 and the head by size 2, moved down so that the inner bottom is 0.
    f.window.setFrameSize(0, 2 * 16);
    f.window.setFrameSize(1, 16);
    f.window.setFrameSize(2, 3 * 16);
    const auto inner = opening3d::makeCasingOutline(f.window, nullptr, 0, opening3d::kOutlineInsetToFrame);
    ASSERT_EQ(inner->edges.size(), 4u);
    expectPoint(inner->edges[0].from, 17.0, 0.0, "inner bottom right");
    expectPoint(inner->edges[1].from, -17.0, 0.0, "inner bottom left");
    expectPoint(inner->edges[2].from, -17.0, 55.0, "inner top left");
    expectPoint(inner->edges[3].from, 17.0, 55.0, "inner top right");
    expectClosed(*inner);

    // No width, no outline.
    f.window.setWidth(0.0);
    EXPECT_EQ(opening3d::makeCasingOutline(f.window, nullptr, 0, 0), nullptr);
}

TEST(CasingOutline, ARoundTopIsOneArcAboutItsCentreAndTheTopBitMakesItHalfRound)
{
    WindowFixture f;
    f.window.setArchType(1);
    // A segmental arch: half chord 18, rise 6: the centre (18² + 6²)/12 = 30
    // below the top.
    f.window.setArchHeight(6 * 16);
    auto outline = opening3d::makeCasingOutline(f.window, nullptr, 0, opening3d::kOutlineKeepArcs);
    std::vector<OutlineEdge> head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 1u);
    EXPECT_TRUE(head[0].arc);
    expectPoint(head[0].centre, 0.0, 60.0 - 30.0, "segment centre");
    expectPoint(head[0].from, -18.0, 54.0, "left spring");
    expectPoint(head[0].to, 18.0, 54.0, "right spring");
    expectClosed(*outline);

    // The top bit: a rise of half the width, a half-round head.
    f.window.setArchHeight(static_cast<int16_t>(0x8000 | 5));
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, opening3d::kOutlineKeepArcs);
    head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 1u);
    expectPoint(head[0].centre, 0.0, 42.0, "half-round centre");
    expectPoint(head[0].from, -18.0, 42.0, "half-round spring");

    // Not kept as an arc: short straight edges on the same circle, none of
    // more than 7.5 degrees.
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 24u);
    for (const OutlineEdge& edge : head) {
        EXPECT_FALSE(edge.arc);
        EXPECT_NEAR(std::hypot(edge.to.x, edge.to.y - 42.0), 18.0, 1e-9);
    }
    expectClosed(*outline);
}

TEST(CasingOutline, AHalfArchSeenFromTheOtherSideHasItsHighCornerOnTheOtherSide)
{
    WindowFixture f;
    f.window.setArchType(1);
    f.window.setArchHeight(12 * 16);
    f.window.setStateFlags(0x20000, true);
    // From side 0 (the side the window faces): up from the left side to
    // the right corner.
    auto outline = opening3d::makeCasingOutline(f.window, nullptr, 0, opening3d::kOutlineKeepArcs);
    std::vector<OutlineEdge> left = edgesOf(*outline, Role::Left);
    std::vector<OutlineEdge> right = edgesOf(*outline, Role::Right);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NEAR(left[0].to.y, 48.0, 1e-9);
    EXPECT_NEAR(right[0].from.y, 60.0, 1e-9);
    // The arc's centre stands under the high corner, (36² + 12²)/24 = 60
    // below the top.
    std::vector<OutlineEdge> head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 1u);
    expectPoint(head[0].centre, 18.0, 0.0, "half arch centre");

    outline = opening3d::makeCasingOutline(f.window, nullptr, 1, opening3d::kOutlineKeepArcs);
    left = edgesOf(*outline, Role::Left);
    right = edgesOf(*outline, Role::Right);
    EXPECT_NEAR(left[0].to.y, 60.0, 1e-9);
    EXPECT_NEAR(right[0].from.y, 48.0, 1e-9);
    expectClosed(*outline);
}

TEST(CasingOutline, AShapedHeadIsStraightEdgesThroughItsPoints)
{
    WindowFixture f;
    // Four points: three straight edges, the inner ones 10 and 26 from the
    // left jamb.
    f.window.setHeadPoints({{0, 0}, {10 * 16, 6 * 16}, {26 * 16, 6 * 16}, {36 * 16, 2 * 16}});
    auto outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    std::vector<OutlineEdge> head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 3u);
    expectPoint(head[0].from, -18.0, 60.0, "first point");
    expectPoint(head[1].from, -8.0, 66.0, "second point");
    expectPoint(head[2].from, 8.0, 66.0, "third point");
    expectPoint(head[2].to, 18.0, 62.0, "last point");
    expectClosed(*outline);

    // Seen from the other side the heights appear mirrored.
    outline = opening3d::makeCasingOutline(f.window, nullptr, 1, 0);
    head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 3u);
    expectPoint(head[0].from, -18.0, 62.0, "first point, other side");
    expectPoint(head[1].from, -8.0, 66.0, "second point, other side");
    expectPoint(head[2].to, 18.0, 60.0, "last point, other side");

    // Two points: one sloped edge from the top of the left side to the
    // top of the right side.
    f.window.setHeadPoints({{0, 0}, {36 * 16, 4 * 16}});
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 1u);
    expectPoint(head[0].from, -18.0, 60.0, "low end");
    expectPoint(head[0].to, 18.0, 64.0, "high end");

    // A sill slope raising the right bottom corner to the top of the right
    // side leaves no right side.
    f.window.setSillSlope(64 * 16);
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    EXPECT_EQ(outline->count(Role::Right), 0);
    EXPECT_EQ(outline->count(Role::Left), 1);
    expectClosed(*outline);
}

TEST(CasingOutline, AReflectedArchTakesTheMirroredHeadForItsBottom)
{
    WindowFixture f;
    f.window.setArchType(9);
    f.window.setArchHeight(6 * 16);
    f.window.setStateFlags(0x200, true);
    const auto outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    const std::vector<OutlineEdge> head = edgesOf(*outline, Role::Head);
    const std::vector<OutlineEdge> bottom = edgesOf(*outline, Role::Bottom);
    ASSERT_EQ(head.size(), 3u);
    ASSERT_EQ(bottom.size(), 3u);
    // The mirror of each head edge about half the height, in reverse order
    // and reversed: the bottom runs right to left.
    for (size_t i = 0; i < 3; ++i) {
        const OutlineEdge& mirrored = head[2 - i];
        expectPoint(bottom[i].from, mirrored.to.x, 60.0 - mirrored.to.y, "mirrored start");
        expectPoint(bottom[i].to, mirrored.from.x, 60.0 - mirrored.from.y, "mirrored end");
    }
    expectPoint(bottom[0].from, 18.0, 6.0, "right end of the bottom");
    expectClosed(*outline);
    // The sides now end on the mirrored head.
    const std::vector<OutlineEdge> left = edgesOf(*outline, Role::Left);
    ASSERT_EQ(left.size(), 1u);
    expectPoint(left[0].from, -18.0, 6.0, "left side's start");
}

TEST(CasingOutline, HeadsByArchType)
{
    WindowFixture f;
    f.window.setArchHeight(6 * 16);
    // Above 10: no head edge at all.
    f.window.setArchType(11);
    EXPECT_EQ(opening3d::makeCasingOutline(f.window, nullptr, 0, 0)->count(Role::Head), 0);
    // Octagonal: chamfers of the rise at both corners.
    f.window.setArchType(9);
    auto outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    std::vector<OutlineEdge> head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 3u);
    expectPoint(head[0].to, -12.0, 60.0, "left chamfer");
    expectPoint(head[1].to, 12.0, 60.0, "right chamfer");
    // Flat top: quarter circles of the rise at the corners.
    f.window.setArchType(5);
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, opening3d::kOutlineKeepArcs);
    head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 3u);
    EXPECT_TRUE(head[0].arc);
    expectPoint(head[0].centre, -12.0, 54.0, "left corner centre");
    EXPECT_FALSE(head[1].arc);
    // Gothic, rising more than half its width: two arcs whose centres lie
    // on the spring line, meeting in a point at the apex.
    f.window.setArchType(3);
    f.window.setArchHeight(24 * 16);
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, opening3d::kOutlineKeepArcs);
    head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 2u);
    for (const OutlineEdge& edge : head) {
        EXPECT_NEAR(edge.centre.y, 36.0, 1e-9);
        EXPECT_NEAR(std::hypot(edge.from.x - edge.centre.x, edge.from.y - edge.centre.y),
                    std::hypot(edge.to.x - edge.centre.x, edge.to.y - edge.centre.y), 1e-9);
    }
    expectPoint(head[0].to, 0.0, 60.0, "gothic apex");
    EXPECT_GT(head[0].centre.x, 0.0) << "the left arc's centre is not beyond the apex";
    // A lower one cannot stand pointed on its spring line (its arcs would
    // bulge above the apex): it is one arc, as a broken arch, whose top is
    // the apex.
    f.window.setArchHeight(6 * 16);
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, opening3d::kOutlineKeepArcs);
    head = edgesOf(*outline, Role::Head);
    ASSERT_EQ(head.size(), 1u);
    EXPECT_NEAR(head[0].centre.x, 0.0, 1e-9);
    EXPECT_NEAR(60.0 - head[0].centre.y, (18.0 * 18.0 + 6.0 * 6.0) / (2.0 * 6.0), 1e-9);
    // Elliptical: straight edges from spring to spring over the crown.
    f.window.setArchType(4);
    outline = opening3d::makeCasingOutline(f.window, nullptr, 0, 0);
    head = edgesOf(*outline, Role::Head);
    ASSERT_GT(head.size(), 4u);
    expectPoint(head.front().from, -18.0, 54.0, "ellipse start");
    expectPoint(head.back().to, 18.0, 54.0, "ellipse end");
    for (const OutlineEdge& edge : head) {
        EXPECT_LE(edge.to.y, 60.0 + 1e-9);
        const double u = edge.to.x / 18.0;
        const double v = (edge.to.y - 54.0) / 6.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
    }
    expectClosed(*outline);
}

TEST(CasingOutline, NoArchedHeadRisesAboveTheTopOfItsOpening)
{
    struct Case {
        const char* what;
        int32_t type;
        double rise;
        double radius;
        int32_t mode;
    };
    // 36 wide and 60 high: a Gothic arch lower than its base, and a double
    // arch whose radius is tighter than the round top's through its apex.
    const Case cases[] = {
        {"low gothic", 3, 6.0, 0.0, 2},
        {"low gothic, half high at the right", 3, 12.0, 0.0, 0},
        {"low gothic, half high at the left", 3, 12.0, 0.0, 1},
        {"tall gothic", 3, 24.0, 0.0, 2},
        {"double arch of radius 10", 7, 6.0, 10.0, 2},
        {"double arch of radius 10, half", 7, 6.0, 10.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CasingShape shape;
        shape.width = 36.0;
        shape.height = 60.0;
        shape.archType = c.type;
        shape.rise = c.rise;
        shape.archRadius = c.radius;
        shape.halfMode = c.mode;
        double highest = -1e300;
        for (const OutlineEdge& edge : edgesOf(opening3d::makeCasingOutline(shape), Role::Head)) {
            for (const Location2& p : {edge.from, edge.to}) {
                highest = std::max(highest, p.y);
                EXPECT_LE(p.y, 60.0 + 1e-9) << "head point " << p.x << ", " << p.y;
            }
        }
        EXPECT_NEAR(highest, 60.0, 1e-9) << "the head does not reach the top";
    }
}

TEST(CasingOutline, ATrifoilRisingAboveHalfItsWidthHasATopLobeOfTwoArcs)
{
    CasingShape shape;
    shape.width = 36.0;
    shape.height = 60.0;
    shape.archType = 8;
    shape.keepArcs = true;
    // Rise 18: the top lobe is one arc from one lobe to the other.
    shape.rise = 18.0;
    CasingOutline outline = opening3d::makeCasingOutline(shape);
    EXPECT_EQ(outline.count(Role::Head), 3);
    expectClosed(outline);
    // Rise 18.02, more than 0.01 over half the width: two arcs meeting at
    // the top of the middle.
    shape.rise = 18.02;
    outline = opening3d::makeCasingOutline(shape);
    const std::vector<OutlineEdge> head = edgesOf(outline, Role::Head);
    ASSERT_EQ(head.size(), 4u);
    expectPoint(head[1].to, 0.0, 60.0, "meeting point");
    expectPoint(head[2].from, 0.0, 60.0, "meeting point");
    for (const OutlineEdge& edge : head) {
        EXPECT_NEAR(std::hypot(edge.from.x - edge.centre.x, edge.from.y - edge.centre.y),
                    std::hypot(edge.to.x - edge.centre.x, edge.to.y - edge.centre.y), 1e-9);
    }
    expectClosed(outline);
}

namespace {

// The height at x of the line through the head points.
double headLineAt(const opening3d::ArchHeadGeometry& head, double x)
{
    for (int i = 0; i + 1 < head.count; ++i) {
        const double x0 = head.xs[size_t(i)];
        const double x1 = head.xs[size_t(i) + 1];
        if (x >= x0 - 1e-9 && x <= x1 + 1e-9) {
            const double t = x1 - x0 > 1e-12 ? (x - x0) / (x1 - x0) : 0.0;
            return head.ys[size_t(i)] + t * (head.ys[size_t(i) + 1] - head.ys[size_t(i)]);
        }
    }
    return -1e300;
}

// The distance from p to the line through the head points.
double headLineDistance(const opening3d::ArchHeadGeometry& head, const Location2& p)
{
    double best = 1e300;
    for (int i = 0; i + 1 < head.count; ++i) {
        const double ax = head.xs[size_t(i)];
        const double ay = head.ys[size_t(i)];
        const double dx = head.xs[size_t(i) + 1] - ax;
        const double dy = head.ys[size_t(i) + 1] - ay;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - ax - t * dx, p.y - ay - t * dy));
    }
    return best;
}

} // namespace

TEST(ArchHeadGeometry, TheHeadPointsBoundTheArchAndItsTrimFromAbove)
{
    for (const int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        // Whole arches, and half arches high at the right (0) and at the
        // left (1); the elliptical and trifoil heads are always whole.
        for (const int32_t mode : {2, 0, 1}) {
            if (mode != 2 && (type == 4 || type == 8)) {
                continue;
            }
            for (const double extent : {0.0, 1.0}) {
                SCOPED_TRACE(testing::Message() << "type " << type << ", half mode " << mode << ", extent " << extent);
                CasingShape shape;
                shape.width = 36.0;
                shape.height = 60.0;
                shape.archType = type;
                shape.halfMode = mode;
                // A Gothic arch rises more than half its width (a lower one
                // is drawn as a broken arch).
                shape.rise = type == 3 ? 24.0 : 6.0;
                // The double arch's own radius: 40, flatter than the round
                // top's 30; the Tudor's corner circles 5.
                shape.archRadius = type == 6 ? 5.0 : 40.0;
                const opening3d::ArchHeadGeometry head = opening3d::getArchHeadGeometry(shape, extent, extent, false);
                const int expected = type == 6 ? (mode == 2 ? 3 : 2) : (type != 0 && mode != 2 ? 3 : 4);
                ASSERT_EQ(head.count, expected);
                EXPECT_NEAR(head.xs[0], -18.0 - extent, 1e-9);
                EXPECT_NEAR(head.xs[size_t(head.count) - 1], 18.0 + extent, 1e-9);
                for (int i = 0; i + 1 < head.count; ++i) {
                    EXPECT_LE(head.xs[size_t(i)], head.xs[size_t(i) + 1] + 1e-9);
                }
                // Every point of the head (y from the top) lies under the
                // line through the head points, at least the extent from
                // it; for whole arches the sloped line beside the top comes
                // that close: it touches the arch grown by the extent (the
                // arcs are cut into 7.5-degree pieces).
                const CasingOutline outline = opening3d::makeCasingOutline(shape);
                double closest = 1e300;
                for (const OutlineEdge& edge : edgesOf(outline, Role::Head)) {
                    for (const Location2& p : {edge.from, edge.to}) {
                        const Location2 fromTop(p.x, p.y - 60.0);
                        EXPECT_GE(headLineAt(head, p.x), fromTop.y - 1e-6) << p.x << ", " << p.y;
                        const double gap = headLineDistance(head, fromTop);
                        EXPECT_GE(gap, extent - 1e-6) << p.x << ", " << p.y;
                        if (p.x < head.xs[1] - 1e-9) {
                            closest = std::min(closest, gap);
                        }
                    }
                }
                if (type != 0 && mode == 2) {
                    EXPECT_LT(closest, extent + 0.07) << closest;
                }
            }
        }
    }
    // The chamfers' corners themselves without an extent, and the flat
    // head's line at the top.
    CasingShape octagon;
    octagon.width = 36.0;
    octagon.height = 60.0;
    octagon.archType = 9;
    octagon.rise = 6.0;
    opening3d::ArchHeadGeometry head = opening3d::getArchHeadGeometry(octagon, 0.0, 0.0, false);
    EXPECT_NEAR(head.xs[1], -12.0, 1e-9);
    EXPECT_NEAR(head.ys[0], -6.0, 1e-9);
    EXPECT_NEAR(head.ys[1], 0.0, 1e-9);
    // A half arch rising to the right corner: three points, high at the right.
    octagon.halfMode = 0;
    head = opening3d::getArchHeadGeometry(octagon, 1.0, 1.0, false);
    ASSERT_EQ(head.count, 3);
    EXPECT_NEAR(head.xs[0], -19.0, 1e-9);
    EXPECT_NEAR(head.xs[2], 19.0, 1e-9);
    EXPECT_LT(head.ys[0], head.ys[2]);
}

TEST(CasingOutline, ATudorHalfArchHasOneCornerArcAndOneStraightEdgeToTheHighSide)
{
    CasingShape shape;
    shape.width = 36.0;
    shape.height = 60.0;
    shape.archType = 6;
    shape.rise = 8.0;
    shape.archRadius = 6.0;
    shape.keepArcs = true;
    // Whole: a corner arc and a straight edge each side, meeting at the top
    // of the middle; each straight edge touches its arc.
    CasingOutline outline = opening3d::makeCasingOutline(shape);
    std::vector<OutlineEdge> head = edgesOf(outline, Role::Head);
    ASSERT_EQ(head.size(), 4u);
    EXPECT_TRUE(head[0].arc);
    EXPECT_FALSE(head[1].arc);
    expectPoint(head[1].to, 0.0, 60.0, "apex");
    expectPoint(head[0].centre, -12.0, 52.0, "left corner circle");
    const double tx = head[1].to.x - head[1].from.x;
    const double ty = head[1].to.y - head[1].from.y;
    const double rx = head[1].from.x - head[0].centre.x;
    const double ry = head[1].from.y - head[0].centre.y;
    EXPECT_NEAR(tx * rx + ty * ry, 0.0, 1e-9) << "the straight edge leaves the arc along its tangent";
    EXPECT_NEAR(std::hypot(rx, ry), 6.0, 1e-9);
    expectClosed(outline);
    // Mode 0: only the left arc and one straight edge, which ends at the top
    // of the right side; mode 1 mirrors it.
    shape.halfMode = 0;
    outline = opening3d::makeCasingOutline(shape);
    head = edgesOf(outline, Role::Head);
    ASSERT_EQ(head.size(), 2u);
    EXPECT_TRUE(head[0].arc);
    expectPoint(head[1].to, 18.0, 60.0, "top of the right side");
    expectClosed(outline);
    shape.halfMode = 1;
    outline = opening3d::makeCasingOutline(shape);
    head = edgesOf(outline, Role::Head);
    ASSERT_EQ(head.size(), 2u);
    EXPECT_FALSE(head[0].arc);
    expectPoint(head[0].from, -18.0, 60.0, "top of the left side");
    EXPECT_TRUE(head[1].arc);
    expectPoint(head[1].to, 18.0, 52.0, "right spring point");
    expectClosed(outline);
}

namespace {

// A window 36 wide from 24 to 84 with no frame, cased 3.5 wide with a
// reveal of 0.5 on both sides, and a round top when asked.
void casedWindow(nwindow& window, bool roundTop)
{
    window.setWidth(36.0);
    window.setBottomHeight(24 * 16);
    window.setTopHeight(84 * 16);
    window.setSide(0);
    for (int n = 0; n < 10; ++n) {
        window.setFrameSize(n, 0);
    }
    for (int n = 0; n < 2; ++n) {
        window.setTrimSize(n, 56);
        window.setTrimSize(2 + n, 0);
        window.setTrimSize(4 + n, 8);
    }
    window.setArchType(roundTop ? 1 : 0);
    window.setArchHeight(roundTop ? int16_t(18 * 16) : int16_t(0));
}

} // namespace

TEST(ArchCasingClearance, TheCasingClearsTheArchedHeadsOfTheOpeningItsMembersAndItsJoinedNeighbour)
{
    UnitSystemGuard units(false);
    auto document = std::make_unique<Document>();
    nwindow plain(document.get());
    casedWindow(plain, false);
    nwindow arched(document.get());
    casedWindow(arched, true);
    // Without an arch the clearance starts at -1; the casing and its reveal
    // come off it.
    EXPECT_NEAR(opening3d::getArchCasingClearance(plain, 0), -1.0 - 4.0, 1e-9);
    // A round top: its head's clearance (the reveal beyond the arch, and
    // half an inch more), less the casing and the reveal.
    const opening3d::ArchHeadGeometry head = opening3d::getArchHeadGeometry(arched, 0);
    EXPECT_NEAR(head.topExtent, 0.5, 1e-9);
    EXPECT_GE(head.clearance, 0.5);
    for (const int16_t side : {0, 1}) {
        EXPECT_NEAR(opening3d::getArchCasingClearance(arched, side),
                    opening3d::getArchHeadGeometry(arched, side).clearance - 4.0, 1e-9)
            << side;
    }
    // A frame's side is added back.
    arched.setFrameSize(1, 16);
    EXPECT_NEAR(opening3d::getArchCasingClearance(arched, 0),
                opening3d::getArchHeadGeometry(arched, 0).clearance - 4.0 + 1.0, 1e-9);
    arched.setFrameSize(1, 0);

    // A mulled unit without an arch of its own takes its arched member's
    // head; the plain member on its left takes its neighbour's on the side
    // the two are joined on, and only when both say so.
    mullOpening unit(document.get());
    auto* left = unit.addPart(std::make_unique<nwindow>(plain));
    auto* right = unit.addPart(std::make_unique<nwindow>(arched));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    casedWindow(*dynamic_cast<nwindow*>(left), false);
    casedWindow(*dynamic_cast<nwindow*>(right), true);
    for (int n = 0; n < 6; ++n) {
        unit.setTrimSize(n, 0);
    }
    EXPECT_NEAR(opening3d::getArchCasingClearance(unit, 0), opening3d::getArchHeadGeometry(*right, 0).clearance,
                1e-9);
    const double rightOwn = opening3d::getArchCasingClearance(*right, 1);
    EXPECT_NEAR(opening3d::getArchCasingClearance(*left, 1), -5.0, 1e-9) << "not joined";
    left->setFramingFlags(0x2);
    EXPECT_NEAR(opening3d::getArchCasingClearance(*left, 1), -5.0, 1e-9) << "joined from one side only";
    right->setFramingFlags(0x1);
    EXPECT_NEAR(opening3d::getArchCasingClearance(*left, 1), rightOwn, 1e-9) << "joined";
    // On its other side the left one is joined to nothing.
    EXPECT_NEAR(opening3d::getArchCasingClearance(*left, 0), -5.0, 1e-9);
}
