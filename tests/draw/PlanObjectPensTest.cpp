// Plan objects drawing into a window context: their pens come from layer
// selections on the pen stack; labels in boxes; the DWG export context.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "draw/PenStack.h"
#include "dwg/DWGDirectContext.h"
#include "model/CADObject.h"
#include "model/PenChoice.h"

using namespace draw_test;

namespace {

// A CAD object that draws one line.
class LineProbe : public CADObject {
public:
    int16_t which() const override { return 31; }
    lobject* clone() const override { return new LineProbe(*this); }
    // Selects no pen of its own, so the colour found on the bitmap comes from what draw() selected
    // before calling this.
    void drawObject(drawingContext& context) override { context.drawStyledLine(from, to); }
    Location2 from{10, 20};
    Location2 to{90, 20};
};

// The program's pen cache, emptied for a test and put back after it.
class PenCacheGuard {
public:
    // The initialiser copies the cache before the body empties it. Tests declare the guard ahead
    // of their scene, so the scene and its context are destroyed first and the saved cache is put
    // back last.
    PenCacheGuard() : mSaved(getProgramPenCache()) { getProgramPenCache() = PenCache{}; }
    ~PenCacheGuard() { getProgramPenCache() = mSaved; }
    // A copy would write the saved cache back a second time when its own scope ends.
    PenCacheGuard(const PenCacheGuard&) = delete;
    PenCacheGuard& operator=(const PenCacheGuard&) = delete;

private:
    PenCache mSaved;
};

} // namespace

TEST(PlanObjectPens, ObjectsDrawWithTheirLayersPenThroughThePenStack)
{
    PenCacheGuard cache;
    struct Case {
        const char* name;
        // When set, the layer's colour wins over the object's own and no pen stays behind after
        // the draw.
        bool layerPenMode;
        // When set, the pen is released as the draw call returns instead of being kept for the
        // next object.
        bool pensPerCall;
        bool byLayerColour;
        uint32_t expected;
        uint16_t depthAfter; // pens left: the installed pen object
    };
    const Case cases[] = {
        {"by layer: the layer's colour, kept as the pen object", false, false, true, rgb(200, 0, 0), 1},
        {"own colour", false, false, false, rgb(0, 0, 150), 1},
        {"own colour, a pen per call", false, true, false, rgb(0, 0, 150), 0},
        {"layer-pen mode: the layer's own colour whatever the object's", true, false, false, rgb(200, 0, 0), 0},
    };
    for (const Case& c : cases) {
        Scene scene;
        // The layer is red and the object's own colour is blue, so a single sampled pixel tells
        // which of them was used.
        scene.layers.layer(12)->setColor(rgbColor(200, 0, 0));
        // The guard restores the cache at the end of the test, not between cases; without this a
        // pen cached for layer 12 could carry over into the next case.
        getProgramPenCache() = PenCache{};
        scene.context.setLayerPenMode(c.layerPenMode);
        scene.context.setTakesPensPerCall(c.pensPerCall);
        LineProbe object;
        object.setLayerId(12);
        object.setByLayerColor(byLayerColor(rgbColor(0, 0, 150), c.byLayerColour));
        object.draw(scene.context);
        EXPECT_EQ(scene.target.at(50, 20), c.expected) << c.name;
        EXPECT_EQ(scene.context.getPenStack().depth(), c.depthAfter) << c.name;
        // Layer selections and pen entries must stay paired: a kept pen object counts once on both
        // sides, a released one on neither.
        EXPECT_EQ(scene.context.getLayerDepth(), size_t(c.depthAfter)) << c.name;
    }
}

TEST(PlanObjectPens, TheInstalledPenServesTheNextObjectAndGoesWithTheContext)
{
    PenCacheGuard cache;
    const int live = host::liveObjectCount(host::ObjectKind::Pen);
    {
        Scene scene;
        scene.layers.layer(12)->setColor(rgbColor(0, 120, 0));
        LineProbe first;
        first.setLayerId(12);
        // The copy keeps layer 12 and so needs the same pen; its end points alone are changed.
        LineProbe second = first;
        second.from = Location2(10, 40);
        second.to = Location2(90, 40);
        first.draw(scene.context);
        const auto* pen = scene.context.getHeldLayerSelector();
        // Without this stop, two null pointers would compare equal below and the test would pass
        // with no pen kept.
        ASSERT_NE(pen, nullptr);
        second.draw(scene.context);
        EXPECT_EQ(scene.context.getHeldLayerSelector(), pen) << "the same pen object is kept";
        EXPECT_EQ(scene.target.at(50, 40), rgb(0, 120, 0));
        EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live + 1);
    }
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live);
}

TEST(BoxLabel, TwoCentredLinesAboveTheBoxBottom)
{
    Scene scene(200, 120);
    scene.context.setTransparentBackground(true);
    host::DevRect box{20, 10, 120, 100};
    // The at sign separates the two lines. The box is passed by reference and its bottom is raised
    // to the top of the label, leaving the caller the space above. The second line is far too long
    // for the 100 pixel width and must still stay between x = 20 and 120.
    scene.context.drawBoxLabel("Chair@Oak veneer and a very long tail", box);
    EXPECT_LT(box.bottom, 100);
    EXPECT_GT(box.bottom, 40);
    const auto pixels = scene.target.painted();
    ASSERT_FALSE(pixels.empty());
    int32_t left = INT32_MAX;
    int32_t right = INT32_MIN;
    for (const auto& [x, y] : pixels) {
        EXPECT_GE(y, box.bottom);
        EXPECT_LT(y, 100);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_GE(left, 20);
    EXPECT_LT(right, 120);

    Scene single(200, 120);
    host::DevRect one{20, 10, 120, 100};
    single.context.drawBoxLabel("Chair", one);
    // Device y grows downwards, so a larger bottom means that less of the box was taken.
    EXPECT_GT(one.bottom, box.bottom) << "one line takes half the height";
}

TEST(DWGContext, ThePenStackDoesNoDeviceWorkForIt)
{
    TovelView view;
    DWGDirectToolkit::DWGDirectContext context(&view);
    EXPECT_TRUE(DWGDirectToolkit::isDWGDirectContext(context));
    // This scene exists before the pens are counted, so nothing it creates can disturb the
    // comparison.
    Scene scene;
    EXPECT_FALSE(DWGDirectToolkit::isDWGDirectContext(scene.context));
    const int live = host::liveObjectCount(host::ObjectKind::Pen);
    context.pushPen(0, rgbColor(1, 2, 3), 2, false);
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live);
    // The entry still records its attributes, so colour queries work although no device pen was
    // made.
    EXPECT_EQ(context.getColor(), rgbColor(1, 2, 3));
    context.popPen();
    EXPECT_EQ(context.getPenStack().depth(), 0);
}
