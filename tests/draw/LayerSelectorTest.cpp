// Layer selection, the layer stack, locking and the drawing scopes.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "draw/PenStack.h"
#include "foundation/devTrans.h"

using namespace draw_test;

// The layer stack and the pen stack are watched by their depths. A nested selector that repeats
// the current layer, weight, style and colour must leave both where they were, while a difference
// in any one of them adds one entry to each.
TEST(LayerSelector, TheSameLayerWithTheSameAttributesChangesNothing)
{
    Scene scene;
    windContext& context = scene.context;
    // Layer 4's own weight is 2 as well, so the explicit 2 passed below does not differ from the
    // layer's value.
    scene.layers.layer(4)->setLineWeight(2);
    // This selector lives until the end of the test, so the depths read next already contain its
    // entry and are the base for all later comparisons.
    drawingContext::layerSelector outer(context, 4, 2, 0, rgbColor(9, 8, 7));
    const size_t layers = context.getLayerDepth();
    const uint16_t pens = context.getPenStack().depth();
    {
        drawingContext::layerSelector same(context, 4, 2, 0, rgbColor(9, 8, 7));
        EXPECT_TRUE(same.isUnchanged());
        EXPECT_EQ(context.getLayerDepth(), layers);
        EXPECT_EQ(context.getPenStack().depth(), pens);
    }
    struct Case {
        const char* name;
        LayerID layer;
        uint16_t weight;
        uint16_t style;
        rgbColor colour;
    };
    const Case changed[] = {
        {"another layer", 5, 2, 0, rgbColor(9, 8, 7)},
        {"another weight", 4, 3, 0, rgbColor(9, 8, 7)},
        {"another style", 4, 2, 1, rgbColor(9, 8, 7)},
        {"another colour", 4, 2, 0, rgbColor(9, 8, 6)},
    };
    // A row differs from the outer selection in exactly one value; for the colour it is one step
    // of blue, 6 against 7. The selector goes out of scope with the pass, so layers + 1 holds in
    // all four rows instead of growing.
    for (const Case& c : changed) {
        drawingContext::layerSelector other(context, c.layer, c.weight, c.style, c.colour);
        EXPECT_FALSE(other.isUnchanged()) << c.name;
        EXPECT_EQ(context.getLayerDepth(), layers + 1) << c.name;
        EXPECT_EQ(context.getPenStack().depth(), pens + 1) << c.name;
    }
    {
        // The four values equal the outer ones, so here the name alone makes the selection count
        // as changed.
        drawingContext::layerSelector named(context, 4, 2, 0, rgbColor(9, 8, 7), "Named");
        EXPECT_FALSE(named.isUnchanged());
        EXPECT_EQ(context.getLayerName(), "Named");
    }
    // The inner selectors are gone but the outer one is still alive, so the depths are back at the
    // base, not at zero.
    EXPECT_EQ(context.getLayerDepth(), layers);
    EXPECT_EQ(context.getPenStack().depth(), pens);
}

TEST(LayerSelector, ByLayerValuesFollowTheLayerAndComeBackExplicit)
{
    Scene scene;
    windContext& context = scene.context;
    scene.layers.layer(6)->setLineStyle(3);
    scene.layers.layer(6)->setLineWeight(4);
    scene.layers.layer(6)->setColor(rgbColor(0, 90, 0));
    // Explicit values that differ from those of layer 6, so that taking the layer's values and
    // getting these back can both be seen.
    context.setLineStyle(2);
    context.setLineWeight(1);
    context.setColor(rgbColor(1, 1, 1));
    {
        // Only the layer is given, so the style becomes 3 instead of 2 and the colour (0, 90, 0)
        // instead of (1, 1, 1).
        drawingContext::layerSelector layer(context, 6);
        EXPECT_EQ(context.getLineStyle(), 3);
        EXPECT_EQ(context.getCurrentLayer(), 6);
        EXPECT_EQ(context.getColor(), rgbColor(0, 90, 0));
    }
    EXPECT_EQ(context.getLineStyle(), 2);
    EXPECT_FALSE(context.isLineStyleByLayer());
    EXPECT_EQ(context.getColor(), rgbColor(1, 1, 1));
    EXPECT_FALSE(context.isColorByLayer());
    EXPECT_EQ(context.getLayerDepth(), 0u);

    // A context whose style is itself by layer gets back the style it
    // resolved to, as an explicit value.
    {
        drawingContext::layerSelector base(context, 6);
        EXPECT_EQ(context.getLineStyle(), 3);
        {
            // The explicit style 5 holds for this block only. Leaving it must bring back 3, which
            // layer 6 had supplied, and the by-layer flag must then be off.
            drawingContext::layerSelector inner(context, 7, 1, 5, rgbColor(1, 1, 1));
            EXPECT_EQ(context.getLineStyle(), 5);
        }
        EXPECT_EQ(context.getLineStyle(), 3);
        EXPECT_FALSE(context.isLineStyleByLayer());
    }
}

TEST(LayerSelector, InReferencedPlanModeAByLayerColourIsSetExplicitly)
{
    Scene scene;
    windContext& context = scene.context;
    scene.layers.layer(8)->setColor(rgbColor(200, 10, 10));
    // The mode is switched on before the selector is built, because the colour is settled by the
    // selection: rgbDefaultColor() would otherwise stand for the layer's colour, and here it must
    // arrive as the layer's (200, 10, 10).
    context.setReferencedPlanMode(true);
    drawingContext::layerSelector layer(context, 8, 1, 0, rgbDefaultColor());
    EXPECT_FALSE(context.isColorByLayer());
    EXPECT_EQ(context.getColor(), rgbColor(200, 10, 10));
}

TEST(LayerStack, PoppingAnEmptyStackAnswers0AndReportsIt)
{
    Scene scene;
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(scene.context.popLayer(), 0);
    EXPECT_EQ(watch.count("314002588"), 1);
    // A pop that finds an entry returns it and adds no report, so the count stays at 1.
    scene.context.pushLayer(12);
    EXPECT_EQ(scene.context.popLayer(), 12);
    EXPECT_EQ(watch.count("314002588"), 1);
}

TEST(LayerStack, LayersLeftAtTheEndAreReported)
{
    testing_support::ReportWatch watch(true);
    {
        // The scene ends with this block while the watch is still alive, so a report made as the
        // context goes away is counted.
        Scene scene;
        scene.context.pushLayer(3);
    }
    EXPECT_EQ(watch.count("314002587"), 1);
}

TEST(LayerStack, WhileLockedSettersAndTheLayerStackChangeNothing)
{
    Scene scene;
    windContext& context = scene.context;
    context.setColor(rgbColor(1, 2, 3));
    context.setLineStyle(4);
    context.setLineWeight(5);
    context.setLayerName("Kept");
    // Pushed before the lock, so the stack holds exactly one entry, 9, which the locked calls must
    // not touch.
    context.pushLayer(9);
    context.setLocked(true);
    context.setColor(rgbColor(7, 7, 7));
    context.setLineStyle(1);
    context.setLineWeight(1);
    context.setLayerName("Lost");
    context.setSingleColorMode(true);
    // While locked, push and pop both answer the current layer 9 and do not move the stack: 10 is
    // never entered and the depth stays 1.
    EXPECT_EQ(context.pushLayer(10), 9);
    EXPECT_EQ(context.popLayer(), 9);
    EXPECT_EQ(context.getLayerDepth(), 1u);
    EXPECT_EQ(context.getColor(), rgbColor(1, 2, 3));
    EXPECT_EQ(context.getLineStyle(), 4);
    EXPECT_EQ(context.getLineWeight(), 5);
    EXPECT_EQ(context.getLayerName(), "Kept");
    EXPECT_FALSE(context.isSingleColorMode());
    // The fill and referenced-plan switches are not locked.
    context.setSuppressFills(true);
    EXPECT_TRUE(context.suppressFills());
    // The lock has to go first, because a locked pop leaves its entry, and a layer still on the
    // stack when the scene ends is reported.
    context.setLocked(false);
    context.popLayer();
}

TEST(LayerSelector, TheHeldSelectionLivesOnlyInsideACacheScope)
{
    Scene scene;
    windContext& context = scene.context;
    {
        drawingContext::layerSelectCacheScope cache(context);
        // The context takes the heap-built selector as its held one; nothing in this test deletes
        // it.
        context.setHeldLayerSelector(new drawingContext::layerSelector(context, 3, 2, 0, rgbColor(5, 5, 5)));
        EXPECT_EQ(context.getCurrentLayer(), 3);
        // A selection inside the scope keeps the held one.
        {
            drawingContext::layerSelector inner(context, 4, 1, 0, rgbColor(5, 5, 5));
            EXPECT_NE(context.getHeldLayerSelector(), nullptr);
        }
        // The inner selection took its layer 4 with it, so the held selection's layer 3 is current
        // again.
        EXPECT_EQ(context.getCurrentLayer(), 3);
    }
    // Outside the scope the next selection discards it first.
    {
        drawingContext::layerSelector next(context, 5, 1, 0, rgbColor(5, 5, 5));
        EXPECT_EQ(context.getHeldLayerSelector(), nullptr);
        // The one entry belongs to the new selection. With the held selection's entry still on the
        // stack the depth would be 2.
        EXPECT_EQ(context.getLayerDepth(), 1u);
    }
    EXPECT_EQ(context.getLayerDepth(), 0u);
    EXPECT_EQ(context.getPenStack().depth(), 0);
}

TEST(SingleColorScope, DrawsInTheMovingColourWithXorAndPutsTheModeBack)
{
    WindUtilGuard guard;
    WindUtilState::setMovingColor(rgbColor(0, 0, 255));
    Scene scene;
    windContext& context = scene.context;
    // A copy of the untouched pixels, against which the bitmap is compared once the line has been
    // drawn twice.
    const std::vector<uint32_t> before = scene.target.bitmap->pixels;
    {
        drawingContext::singleColorScope single(context);
        EXPECT_TRUE(context.isSingleColorMode());
        EXPECT_EQ(context.getRasterOp(), host::RasterOp::NotXorPen);
        {
            // The selector asks for red, yet the pixel checked below is blue: in single-colour
            // mode the moving colour wins over the selection.
            drawingContext::layerSelector layer(context, 2, 1, 0, rgbColor(255, 0, 0));
            context.drawLine(Location2(5, 5), Location2(80, 5));
        }
        EXPECT_EQ(scene.target.at(20, 5), rgb(0, 0, 255));
        // NotXorPen stores NOT (pixel XOR pen). The first line turned white into blue; blue over
        // blue gives white again, so drawing the same line twice erases it.
        context.drawLine(Location2(5, 5), Location2(80, 5));
    }
    EXPECT_FALSE(context.isSingleColorMode());
    EXPECT_EQ(context.getRasterOp(), host::RasterOp::CopyPen);
    EXPECT_EQ(scene.target.bitmap->pixels, before);
}

namespace {

// A view on a document with a plan, so that a referenced plan can be drawn.
struct ReferencedScene {
    ReferencedScene() : floor(&document), other(&document)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        scene.view.setDocument(&document);
        scene.view.setBasePlanPtr(&floor);
    }
    // The order matters: members are destroyed in reverse, so the scene and its view go before the
    // plans and the document that the view was pointed at.
    Document document;
    plan floor;
    plan other;
    Scene scene;
};

} // namespace

TEST(ReferencedPlanScope, PutsBackTheFillSuppressionItFound)
{
    // Both starting values are needed. A scope that simply switched suppression off at its end
    // would pass for false and fail for true.
    for (const bool suppressed : {false, true}) {
        ReferencedScene s;
        windContext& context = s.scene.context;
        context.setSuppressFills(suppressed);
        {
            drawingContext::referencedPlanScope reference(context, &s.other);
            EXPECT_TRUE(context.suppressFills()) << "the document's option keeps referenced fills off";
            EXPECT_TRUE(context.isReferencedPlanMode());
            EXPECT_EQ(s.scene.view.getBasePlanPtr(), &s.other);
            EXPECT_EQ(context.getRasterOp(), host::RasterOp::NotXorPen);
        }
        EXPECT_EQ(context.suppressFills(), suppressed);
        EXPECT_FALSE(context.isReferencedPlanMode());
        EXPECT_EQ(s.scene.view.getBasePlanPtr(), &s.floor);
        EXPECT_EQ(context.getRasterOp(), host::RasterOp::CopyPen);
    }
}

TEST(ReferencedPlanScope, TheDocumentOptionsKeepFillsAndThePlainRasterMode)
{
    ReferencedScene s;
    // With neither option set, as in the test before, the scope suppresses fills and draws with
    // NotXorPen; setting both turns both effects off.
    s.document.getGenInfo()->setDisplayOption(genPlanInfo::kOptionReferencedFills, true);
    s.document.getGenInfo()->setDisplayOption(genPlanInfo::kOptionReferencedPlainRaster, true);
    windContext& context = s.scene.context;
    drawingContext::referencedPlanScope reference(context, &s.other);
    EXPECT_FALSE(context.suppressFills());
    EXPECT_EQ(context.getRasterOp(), host::RasterOp::CopyPen);
}

TEST(ContextScopes, TransformAndFlatDrawingComeBack)
{
    Scene scene;
    windContext& context = scene.context;
    devTrans zoomed(100, 100, 10, 10);
    {
        drawingContext::transformSelector selector(context, zoomed);
        EXPECT_NEAR(context.toDeviceLength(1.0), 10.0, 1e-12);
        // Built after the transform selector and therefore undone before it; both have ended when
        // the checks below run. One unit measures 10 device units inside the block and 1 outside
        // it.
        drawingContext::flatDrawingScope flat(context, true);
        EXPECT_TRUE(context.isFlatDrawing());
    }
    EXPECT_NEAR(context.toDeviceLength(1.0), 1.0, 1e-12);
    EXPECT_FALSE(context.isFlatDrawing());
}

TEST(ReferencedPlanScope, AViewWithoutADocumentIsTheNullPointerError)
{
    Scene scene;
    plan loose(nullptr);
    // This scene's view was never given a document, unlike the one in ReferencedScene, and the
    // plan has none either.
    EXPECT_THROW({ drawingContext::referencedPlanScope reference(scene.context, &loose); }, VixException);
    // Without a plan nothing happens.
    drawingContext::referencedPlanScope none(scene.context, nullptr);
    // The scope with the null plan is still alive here, so the mode was never switched on, not
    // merely put back.
    EXPECT_FALSE(scene.context.isReferencedPlanMode());
}
