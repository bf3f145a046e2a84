// The pen stack of the window context: widths, colours, what stays selected
// and the NOT-XOR entry.
#include <set>

#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "draw/PenStack.h"

using namespace draw_test;

// Checks two things that can fail separately: the pointer shows whether the right pen is selected
// again, and the live count shows whether a pushed pen was left undeleted.
TEST(PenStack, PushAndPopLeaveTheEarlierPenAndNoPenAlive)
{
    Scene scene;
    host::Device& device = scene.target.device();
    host::DeviceObject* before = device.current(host::ObjectKind::Pen);
    const int live = host::liveObjectCount(host::ObjectKind::Pen);
    // The arguments are line style, colour, weight and the NOT-XOR flag.
    scene.context.pushPen(0, rgbColor(1, 2, 3), 1, false);
    EXPECT_NE(device.current(host::ObjectKind::Pen), before);
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live + 1);
    scene.context.pushPen(0, rgbColor(4, 5, 6), 2, false);
    scene.context.popPen();
    scene.context.popPen();
    EXPECT_EQ(device.current(host::ObjectKind::Pen), before);
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live);
    EXPECT_EQ(scene.context.getPenStack().depth(), 0);
}

TEST(PenStack, PopsHandBackTheAttributesOfTheEntryBelow)
{
    Scene scene;
    windContext& context = scene.context;
    context.pushPen(0, rgbColor(10, 20, 30), 3, false);
    // Style, colour and weight all differ from the entry below, so a value that the pop fails to
    // hand back shows up.
    context.pushPen(7, rgbColor(40, 50, 60), 5, false);
    EXPECT_EQ(context.getLineStyle(), 7);
    EXPECT_EQ(context.getLineWeight(), 5);
    EXPECT_EQ(context.getColor(), rgbColor(40, 50, 60));
    context.popPen();
    // The entry below hands back style 0, its colour and its device width.
    EXPECT_EQ(context.getLineStyle(), 0);
    EXPECT_EQ(context.getColor(), rgbColor(10, 20, 30));
    EXPECT_EQ(context.getLineWeight(), 3);
    // With the stack empty the context falls back to style 0, black and weight 1 instead of
    // keeping the values of the entry just popped.
    context.popPen();
    EXPECT_EQ(context.getLineStyle(), 0);
    EXPECT_EQ(context.getColor(), rgbColor(0, 0, 0));
    EXPECT_EQ(context.getLineWeight(), 1);
}

// With thick lines on, the weight itself is the width; with them off it counts as 1. On screen the
// result is then raised to the display minimum, so weight 5 with thick lines off and minimum 3
// gives max(1, 3) = 3. Printing ignores the minimum, which is why weight 0 stays 0 there although
// the minimum is 2.
TEST(PenStack, DeviceWidthsFollowThickLinesAndTheDisplayMinimum)
{
    struct Case {
        const char* name;
        bool thick;
        bool printing;
        int minimum;
        uint16_t weight;
        int16_t width;
    };
    const Case cases[] = {
        {"weight 0, minimum 2, on screen", true, false, 2, 0, 2},
        {"weight 0, minimum 2, printing", true, true, 2, 0, 0},
        {"by layer counts as 0", true, true, 2, drawingContext::kByLayer, 0},
        {"weight 5, thick lines", true, false, 1, 5, 5},
        {"weight 5, thick lines off", false, false, 0, 5, 1},
        {"weight 5, thick lines off, minimum 3", false, false, 3, 5, 3},
    };
    for (const Case& c : cases) {
        PrefGuard minimum(kPrefMinimumDisplayLineWeight);
        getPrefMgr().values().setInt(kPrefMinimumDisplayLineWeight, c.minimum);
        Scene scene;
        // Thick lines and printing have to be set before the push, because the entry holds the
        // width worked out at that moment.
        scene.context.setThickLines(c.thick);
        scene.context.setPrinting(c.printing);
        scene.context.pushPen(0, rgbColor(0, 0, 0), c.weight, false);
        // Entry 0 is the first pen pushed. The width stored there and the one computed directly
        // from the weight must agree.
        EXPECT_EQ(scene.context.getPenStack().entryWidth(0), c.width) << c.name;
        EXPECT_EQ(scene.context.getDevicePenWidth(c.weight), c.width) << c.name;
        scene.context.popPen();
    }
}

TEST(PenStack, AMinimumOfTwoDrawsAWeightZeroLineTwoPixelsWide)
{
    for (const int minimum : {1, 2}) {
        PrefGuard guard(kPrefMinimumDisplayLineWeight);
        getPrefMgr().values().setInt(kPrefMinimumDisplayLineWeight, minimum);
        Scene scene;
        scene.context.pushPen(0, rgbColor(0, 0, 0), 0, false);
        scene.context.drawLine(Location2(10, 20), Location2(60, 20));
        scene.context.popPen();
        // Column 30 lies well inside the line from x = 10 to 60, away from its ends, so the number
        // of distinct rows painted there is the line's thickness.
        std::set<int32_t> rows;
        for (const auto& [x, y] : scene.target.painted()) {
            if (x == 30) {
                rows.insert(y);
            }
        }
        EXPECT_EQ(int(rows.size()), minimum);
    }
}

TEST(PenStack, AnXorEntryDrawsTheColourAndRestoresThePixelsWhenDrawnTwice)
{
    Scene scene;
    windContext& context = scene.context;
    EXPECT_EQ(context.getRasterOp(), host::RasterOp::CopyPen);
    context.pushPen(0, rgbColor(255, 0, 0), 3, true);
    EXPECT_EQ(context.getRasterOp(), host::RasterOp::NotXorPen);
    const auto* pen = static_cast<const host::Pen*>(scene.target.device().current(host::ObjectKind::Pen));
    const uint32_t red = host::makeDeviceColor(255, 0, 0);
    // NOT-XOR drawing leaves NOT(pen ^ pixel). A pen of colour ^ background ^ 0xFFFFFF therefore
    // shows the wanted colour over the background. Here the background is white, the last two
    // terms cancel and the pen is plain red.
    EXPECT_EQ(pen->colour, red ^ 0xFFFFFFu ^ 0xFFFFFFu);

    // A copy of the pixels, taken before the first stroke, to compare with after the second round.
    const std::vector<uint32_t> before = scene.target.bitmap->pixels;
    context.drawLine(Location2(10, 10), Location2(150, 90));
    // The two lines cross near (80, 50), so pixels hit by both strokes are tested as well. The
    // sample at (30, 21) is on the first line alone: 10 + 20 * 80 / 140 is about 21.4.
    context.drawLine(Location2(10, 90), Location2(150, 10));
    EXPECT_EQ(scene.target.at(30, 21), rgb(255, 0, 0)) << "red over white shows red";
    // Drawing with the same pen again undoes the first stroke, since NOT(p ^ NOT(p ^ d)) = d. This
    // holds at the crossing too, whatever the order of the strokes.
    context.drawLine(Location2(10, 10), Location2(150, 90));
    context.drawLine(Location2(10, 90), Location2(150, 10));
    EXPECT_EQ(scene.target.bitmap->pixels, before);
    context.popPen();
    EXPECT_EQ(context.getRasterOp(), host::RasterOp::CopyPen);
}

TEST(PenStack, AnXorEntryOnAColouredBackgroundStillShowsItsColour)
{
    // The pen is computed from the plan's background colour, but the result depends on the pixels
    // really there, so the guard and the scene must be given the same colour.
    BackgroundColorGuard background(rgbColor(30, 60, 90));
    Scene scene(100, 40, rgb(30, 60, 90));
    scene.context.pushPen(0, rgbColor(0, 200, 0), 1, true);
    const auto* pen = static_cast<const host::Pen*>(scene.target.device().current(host::ObjectKind::Pen));
    // For the green channel the pen holds 200 ^ 60 ^ 255 = 11, and drawing over 60 gives NOT(11 ^
    // 60) = 200, the colour asked for.
    EXPECT_EQ(pen->colour, host::makeDeviceColor(0, 200, 0) ^ host::makeDeviceColor(30, 60, 90) ^ 0xFFFFFFu);
    scene.context.drawLine(Location2(0, 20), Location2(90, 20));
    EXPECT_EQ(scene.target.at(40, 20), rgb(0, 200, 0));
    scene.context.popPen();
}

TEST(PenStack, NestedPopsInsideAnXorEntryReleaseEveryPen)
{
    Scene scene;
    windContext& context = scene.context;
    host::Device& device = scene.target.device();
    host::DeviceObject* before = device.current(host::ObjectKind::Pen);
    const int live = host::liveObjectCount(host::ObjectKind::Pen);
    context.pushPen(0, rgbColor(0, 0, 255), 1, true);
    context.pushPen(0, rgbColor(0, 255, 0), 1, false);
    context.pushPen(0, rgbColor(255, 0, 0), 1, false);
    context.popPen();
    context.popPen();
    // The two pens above the XOR entry stay selected; a push where the
    // lower one stands lets both go (the upper one would otherwise later
    // put back the lower one's deleted pen): the XOR entry's pen and the
    // new one are alive.
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live + 3);
    context.pushPen(0, rgbColor(9, 9, 9), 1, false);
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live + 2);
    // This pop still ends inside the XOR entry, so the raster operation stays NOT-XOR until that
    // entry itself is popped.
    context.popPen();
    EXPECT_EQ(context.getRasterOp(), host::RasterOp::NotXorPen);
    // Popping the XOR entry must also let go of pens still held above it, or the live count below
    // would not return to its start.
    context.popPen();
    EXPECT_EQ(context.getRasterOp(), host::RasterOp::CopyPen);
    EXPECT_EQ(context.getPenStack().depth(), 0);
    EXPECT_EQ(device.current(host::ObjectKind::Pen), before);
    EXPECT_EQ(host::liveObjectCount(host::ObjectKind::Pen), live);
}

TEST(PenStack, APushBeyondTheLimitIsReportedAndWritesNothing)
{
    Scene scene;
    // The refused push reports a message on purpose; in this mode it still adds to the record
    // count checked below.
    MessageModeGuard quiet(kModeLogOnly);
    const size_t reports = getMessagingSystem().recordCount();
    // The loop pushes one more than fits. The last push is refused, so the depth stops at
    // maxPenIndex.
    for (int i = 0; i < PenStack::maxPenIndex + 1; ++i) {
        scene.context.pushPen(0, rgbColor(0, 0, 0), 1, false);
    }
    EXPECT_EQ(scene.context.getPenStack().depth(), PenStack::maxPenIndex);
    EXPECT_GT(getMessagingSystem().recordCount(), reports);
    // The refused push made no entry and gets no pop of its own: maxPenIndex pops empty the stack.
    for (int i = 0; i < PenStack::maxPenIndex; ++i) {
        scene.context.popPen();
    }
    EXPECT_EQ(scene.context.getPenStack().depth(), 0);
}
