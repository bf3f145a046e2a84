// The attribute rules of the drawing context: widths and scales from the
// plan's print settings, circle visibility, arc points, fonts and locks.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "DrawFixture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/devTrans.h"

using namespace draw_test;

namespace {

// An open view on a plan of a document with its defaults.
struct PlanScene {
    // The plan takes the document's address, so the document is declared first. Members go in
    // reverse order, so the view is gone before the plan and document it points to.
    PlanScene() : floor(&document)
    {
        // The weights test sets a display option through getGenInfo, so the document needs this
        // object.
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
        view.setBasePlanPtr(&floor);
        view.setOpen(true);
        // 300 pixels over 100 plan units give the 3 pixels a unit that the expected scales start
        // from.
        view.setTransform(devTrans(300, 300, 100, 100));
    }
    Document document;
    plan floor;
    TovelView view;
    Target target;
};

} // namespace

TEST(DrawingContextWeights, ThickLinesTakeTheirScaleFromThePrintSettings)
{
    PlanScene s;
    // Set before the context is made, so that its first weight scale already uses 300 dots and the
    // 1/48 scale.
    s.floor.getPrintSettings().lineWeightResolution = 300.0;
    s.floor.getPrintSettings().printScale = 1.0 / 48.0;
    windContext context(&s.view, s.target.holder);
    // 3 pixels a plan unit over 300 / 48 dots a plan unit.
    const double scale = 3.0 / (300.0 / 48.0);
    EXPECT_NEAR(context.getWeightScale(), scale, 1e-12);
    EXPECT_NEAR(context.getDashScale(), scale, 1e-12);
    // The scale is 3 / 6.25 = 0.48, so a weight of 10 becomes 4.8 and rounds to 5 pixels.
    EXPECT_EQ(context.getDevicePenWidth(10), int16_t(std::round(scale * 10)));

    // Display option 81: one-unit pens, dashes at 300 dots per inch.
    s.document.getGenInfo()->setDisplayOption(genPlanInfo::kOptionUnitPens, true);
    s.floor.getPrintSettings().lineWeightResolution = 600.0;
    // Called again after the option and the resolution have changed, so that the scales read below
    // follow the new values.
    context.setThickLines(true);
    const double scale600 = 3.0 / (600.0 / 48.0);
    // The weight scale is now 3 / 12.5 = 0.24, and the dashes take half of it, 0.12, because they
    // stay at 300 dots while the resolution is 600.
    EXPECT_NEAR(context.getDashScale(), scale600 * 300.0 / 600.0, 1e-12);
    PrefGuard minimum(kPrefMinimumDisplayLineWeight);
    // The expected width below is 0, since 0.24 rounds down, so the minimum must be 0 or it could
    // raise the result.
    getPrefMgr().values().setInt(kPrefMinimumDisplayLineWeight, 0);
    // The weight of 10 no longer counts: with unit pens the width is that of weight 1.
    EXPECT_EQ(context.getDevicePenWidth(10), int16_t(std::round(scale600)));

    // A new transform keeps the weights in step.
    context.setTransform(devTrans(600, 600, 100, 100));
    // 600 pixels over 100 units double the scale to 0.48 without another call to setThickLines.
    EXPECT_NEAR(context.getWeightScale(), 2 * scale600, 1e-12);
}

TEST(DrawingContextWeights, AttachingAViewWithoutAPlanThrows)
{
    PlanScene s;
    windContext context(&s.view, s.target.holder);
    TovelView empty;
    // After the failed attach the context can still be attached to a view that has a plan.
    EXPECT_THROW(context.attachView(&empty), std::runtime_error);
    context.attachView(&s.view);
    EXPECT_EQ(context.getViewPtr(), &s.view);
    EXPECT_EQ(context.getPlanPtr(), &s.floor);
}

TEST(DrawingContextGeometry, CircleVisibility)
{
    Scene scene;
    const ContextRect rect{0, 0, 100, 100};
    struct Case {
        const char* name;
        Location2 centre;
        double radius;
        bool hidden;
    };
    // Only the outline counts, not the disc. The corners lie 70.7 from the centre, so a radius of
    // 80 passes outside them all and is hidden, while 60 still crosses the corners' areas. The
    // circle at x = 105 reaches in to 95.
    const Case cases[] = {
        {"inside", {50, 50}, 10, false},
        {"far outside", {300, 50}, 10, true},
        {"outside but reaching in", {105, 50}, 10, false},
        {"around the whole rectangle", {50, 50}, 80, true},
        {"around most of it", {50, 50}, 60, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene.context.isCircleHidden(c.centre, c.radius, rect), c.hidden) << c.name;
    }
}

TEST(DrawingContextGeometry, ArcPointsStepAboutSixDegrees)
{
    Scene scene;
    struct Case {
        double start;
        double end;
        int count;
    };
    // There is one point more than there are steps: 90 degrees make 15 steps and 16 points, and
    // 350 to 20 runs through zero for 30 degrees, 5 steps and 6 points. The 10 degree arc still
    // gets three steps.
    const Case cases[] = {{0, 90, 16}, {0, 10, 4}, {350, 20, 6}, {0, 359, 61}};
    for (const Case& c : cases) {
        std::vector<Location2> points;
        EXPECT_EQ(scene.context.arcToPoints(Location2(10, 10), 5, c.start, c.end, &points), c.count);
        ASSERT_EQ(int(points.size()), c.count);
        // The ends must fall on the given angles, so the step is fitted to the sweep: 359 degrees
        // in 60 steps is slightly under 6 each.
        EXPECT_NEAR(points.front().x, 10 + 5 * std::cos(c.start * M_PI / 180), 1e-9);
        EXPECT_NEAR(points.back().y, 10 + 5 * std::sin(c.end * M_PI / 180), 1e-9);
        for (const Location2& p : points) {
            EXPECT_NEAR(std::hypot(p.x - 10, p.y - 10), 5, 1e-9);
        }
    }
    // Without an array the points are joined on the device.
    scene.context.setVisibleRect({-100, -100, 300, 300});
    // The selector holds to the end of the test and gives a black pen, which painted() can tell
    // from the white ground.
    drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
    scene.context.arcToPoints(Location2(60, 60), 30, 0, 180, nullptr);
    EXPECT_FALSE(scene.target.painted().empty());
}

TEST(DrawingContextFonts, AFontThatCannotBeMadeTakesThePreferredFace)
{
    Scene scene;
    host::FontDesc before;
    before.setFace("Kept");
    scene.context.setFont(before);
    {
        host::FontDesc nameless;
        nameless.height = -12;
        // The description has a height but no face name, so the selector falls back to the
        // preferred face and still puts a real font on the device.
        drawingContext::fontSelector font(scene.context, nameless);
        EXPECT_EQ(scene.context.getFont().face(), "DejaVu Sans");
        EXPECT_NE(scene.target.device().current(host::ObjectKind::Font),
                  host::getStockObject(host::StockObject::DefaultFont));
    }
    // Two things are put back when the selector ends: the description kept by the context and the
    // font object selected on the device.
    EXPECT_EQ(scene.context.getFont().face(), "Kept");
    EXPECT_EQ(scene.target.device().current(host::ObjectKind::Font),
              host::getStockObject(host::StockObject::DefaultFont));
}

TEST(DrawingContextScopes, TheLockScopeLocksAndPutsTheFlagBack)
{
    Scene scene;
    scene.context.setColor(rgbColor(1, 1, 1));
    {
        drawingContext::attributeLockScope lock(scene.context);
        // While locked, the context ignores the new colour, so (1, 1, 1) is still there below.
        scene.context.setColor(rgbColor(9, 9, 9));
        {
            // The inner scope finds the flag already set and must put back that state. If it
            // simply cleared the flag, the outer scope would lose its lock here.
            drawingContext::attributeLockScope nested(scene.context);
        }
        EXPECT_TRUE(scene.context.isLocked());
        EXPECT_EQ(scene.context.getColor(), rgbColor(1, 1, 1));
    }
    EXPECT_FALSE(scene.context.isLocked());
    // The same call that had no effect under the lock works again once the outer scope has ended.
    scene.context.setColor(rgbColor(9, 9, 9));
    EXPECT_EQ(scene.context.getColor(), rgbColor(9, 9, 9));
}
