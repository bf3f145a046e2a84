// Muntin patterns in 3D: a window whose pane carries a pattern block gets
// one bar per pattern line, fitted into its glass and following it when
// the window changes size, each bar's ends cut to what they meet.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/polyLine.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/OpeningWallFixture.h"
#include "openings/muntinData.h"
#include "openings/nwindow.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// A fixed window 36 wide at 60 along the wall, from 36 to 84 high, with no
// frame and a sash of 2 on side 0: its glass runs from x 44 to 76 and from
// z 38 to 82, half way through the sash at y = 1.25. Its bars are 1 wide.
void fixedWindow(opening3d_test::WallFixture& f, nwindow& window)
{
    f.place(window, 60.0, 36.0);
    opening3d_test::ownSashSizes(window);
    window.setWindowType(4);
    window.setBottomHeight(36 * 16);
    window.setTopHeight(84 * 16);
    window.setMuntinWidth(16);
    window.setLiteSettings(0);
}

// A pattern block 16 wide and 22 high (x from -8 to 8, y from 0) holding
// the objects, placed at the middle of the pane's bottom at its own size.
std::unique_ptr<muntinData> patternOf(std::vector<CADObject*> objects)
{
    auto block = std::make_unique<cadBlock>();
    block->setWidth(16.0);
    block->setAxis(pvector(Location2(0.0, 0.0), Location2(0.0, 22.0)));
    for (CADObject* object : objects) {
        block->getBlockList().setAt(block->getBlockList().size(), object);
    }
    auto instance = std::make_unique<cadBlockInst>();
    instance->setWidth(16.0);
    instance->setAxis(pvector(Location2(0.0, 0.0), Location2(0.0, 22.0)));
    auto muntins = std::make_unique<muntinData>();
    muntins->setBlock(0, std::move(instance), std::move(block));
    return muntins;
}

Line* lineFrom(double x0, double y0, double x1, double y1)
{
    return new Line(pvector(Location2(x0, y0), Location2(x1, y1)));
}

// The exterior faces of the bars: half an inch off the glass, toward the
// side the window is built from.
std::vector<const Face*> barFaces(plan3D& model)
{
    std::vector<const Face*> bars;
    for (const auto& face : model.getFaces()) {
        const std::vector<Location3>& points = face->getVertices();
        if (int32_t(face->mKind) == ')' && std::all_of(points.begin(), points.end(), [](const Location3& p) {
                return std::fabs(std::fabs(p.y - 1.25) - 0.5) < 1e-9;
            })) {
            bars.push_back(face.get());
        }
    }
    return bars;
}

struct Span {
    double x0 = 1e300, x1 = -1e300, z0 = 1e300, z1 = -1e300;
};

Span spanOf(const Face& face)
{
    Span span;
    for (const Location3& p : face.getVertices()) {
        span.x0 = std::min(span.x0, p.x);
        span.x1 = std::max(span.x1, p.x);
        span.z0 = std::min(span.z0, p.z);
        span.z1 = std::max(span.z1, p.z);
    }
    return span;
}

// Whether the face's edge whose two ends both pass the test is drawn; -1
// when no edge does.
template <class Test>
int drawnEdgeWhere(const Face& face, Test&& test)
{
    const std::vector<Location3>& points = face.getVertices();
    for (size_t e = 0; e < points.size(); ++e) {
        if (test(points[e]) && test(points[(e + 1) % points.size()])) {
            return face.isEdgeDrawn(int32_t(e)) ? 1 : 0;
        }
    }
    return -1;
}

} // namespace

TEST(MuntinPattern, APatternKeepsItsDrawnSizeOnTheFirstBuildAndThenFollowsThePane)
{
    UnitSystemGuard units(false);
    opening3d_test::WallFixture f;
    nwindow window(f.document.get());
    fixedWindow(f, window);
    // A bar up the middle of the block, from its bottom to its top.
    window.setMuntins(patternOf({lineFrom(0.0, 0.0, 0.0, 22.0)}));
    ASSERT_NE(window.getMuntins(), nullptr);
    {
        auto model = f.model();
        EXPECT_EQ(window.build3DFaces(model.get(), 0), 1);
        const std::vector<const Face*> bars = barFaces(*model);
        ASSERT_EQ(bars.size(), 1u);
        // At its drawn size: 22 up from the glass's bottom, 1 wide about
        // the pane's middle.
        const Span span = spanOf(*bars.front());
        EXPECT_NEAR(span.z0, 38.0, 1e-9);
        EXPECT_NEAR(span.z1, 38.0 + 22.0, 1e-9);
        EXPECT_NEAR(span.x0, 59.5, 1e-9);
        EXPECT_NEAR(span.x1, 60.5, 1e-9);
        // The ratios of the pane to the pattern are kept.
        EXPECT_NE(window.getMuntins()->getMuntinFlags() & muntinData::kRatiosSet, 0u);
        EXPECT_NEAR(window.getMuntins()->getXRatio(), 2.0, 1e-6);
        EXPECT_NEAR(window.getMuntins()->getYRatio(), 2.0, 1e-6);
    }
    // The window 8 taller: the pattern follows, still half the glass high.
    window.setTopHeight(92 * 16);
    auto model = f.model();
    EXPECT_EQ(window.build3DFaces(model.get(), 0), 1);
    const std::vector<const Face*> bars = barFaces(*model);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(spanOf(*bars.front()).z1, 38.0 + 26.0, 1e-6);
    f.takeOut(window);
}

TEST(MuntinPattern, BarEndsAreCutAlongTheGlassMitredAtAJointAndTrimmedAtACrossingBar)
{
    UnitSystemGuard units(false);
    opening3d_test::WallFixture f;
    nwindow window(f.document.get());
    fixedWindow(f, window);
    // Block coordinates are the pane's at first (x from the pane's middle,
    // y up from the glass's bottom; the glass 32 wide and 44 high):
    // - a bar across the glass at y = 22, its ends just short of its sides;
    // - an L of a polyline turning at (0, 38);
    // - a bar from 0.3 above the first up, meeting it in a T.
    auto* corner = new polyLine();
    corner->setFromPoints({Location2(-8.0, 30.0), Location2(0.0, 30.0), Location2(0.0, 38.0)}, false, false);
    window.setMuntins(patternOf({lineFrom(-15.6, 22.0, 15.6, 22.0), corner, lineFrom(8.0, 22.3, 8.0, 28.0)}));
    auto model = f.model();
    EXPECT_EQ(window.build3DFaces(model.get(), 0), 1);
    const std::vector<const Face*> bars = barFaces(*model);
    ASSERT_EQ(bars.size(), 4u);
    int across = 0;
    int legs = 0;
    int tees = 0;
    for (const Face* bar : bars) {
        const Span span = spanOf(*bar);
        if (span.x1 - span.x0 > 30.0) {
            // Run on to the glass's sides, each end edge drawn.
            ++across;
            EXPECT_NEAR(span.x0, 44.0, 1e-9);
            EXPECT_NEAR(span.x1, 76.0, 1e-9);
            for (const double x : {44.0, 76.0}) {
                EXPECT_EQ(drawnEdgeWhere(*bar, [x](const Location3& p) { return std::fabs(p.x - x) < 1e-9; }), 1)
                    << "the end on the glass at " << x << " is hidden";
            }
        } else if (std::fabs(span.x0 - 67.5) < 1e-9) {
            // The T: trimmed to the near side of the bar across, its end
            // hidden there.
            ++tees;
            EXPECT_NEAR(span.z0, 38.0 + 22.5, 1e-9);
            EXPECT_EQ(drawnEdgeWhere(*bar, [](const Location3& p) { return std::fabs(p.z - 60.5) < 1e-9; }), 0);
        } else {
            // The L's two legs meet on the mitre through the joint, where
            // their end edges are hidden; their free ends show.
            ++legs;
            const auto onMitre = [](const Location3& p) {
                return std::fabs((p.x - 60.0) + (p.z - 68.0)) < 1e-6 && p.x > 59.0 && p.z > 67.0;
            };
            EXPECT_EQ(drawnEdgeWhere(*bar, onMitre), 0) << "the joint's edge is drawn";
            const bool level = span.z1 - span.z0 < 1.5;
            if (level) {
                EXPECT_NEAR(span.x0, 52.0, 1e-9);
                EXPECT_NEAR(span.x1, 60.5, 1e-9);
                EXPECT_EQ(drawnEdgeWhere(*bar, [](const Location3& p) { return std::fabs(p.x - 52.0) < 1e-9; }), 1);
            } else {
                EXPECT_NEAR(span.z0, 67.5, 1e-9);
                EXPECT_NEAR(span.z1, 76.0, 1e-9);
                EXPECT_EQ(drawnEdgeWhere(*bar, [](const Location3& p) { return std::fabs(p.z - 76.0) < 1e-9; }), 1);
            }
        }
    }
    EXPECT_EQ(across, 1);
    EXPECT_EQ(tees, 1);
    EXPECT_EQ(legs, 2);
    f.takeOut(window);
}
