// The small line helpers around the device: inclusive lines, device lines of
// rounded points, segment clipping and lines drawn through the 3D context.
#include <set>

#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "cad/drawLineInclusive.h"
#include "foundation/DrawUtils.h"
#include "foundation/Location3.h"
#include "text/SegmentClip.h"
#include "view3d/GDI3DContext.h"

using namespace draw_test;

// Draws short lines into fresh white bitmaps and compares the pixels they light with a count, or
// with the same line drawn another way. The inclusive and exclusive helpers are told apart by
// their end pixel, and drawDeviceLineWithin is held to what drawDeviceLine paints. The clipping
// cases need no bitmap and look only at the coordinates that clipSegmentToRect leaves behind. The
// last test sends a line through a GDI3DContext wrapped around the scene's plan context and reads
// the scene's pixels.
TEST(DeviceLineHelpers, AnInclusiveLinePaintsItsEndPixel)
{
    struct Case {
        int x1, y1, x2, y2;
    };
    // The same row runs left to right and right to left, so the result may not depend on which end
    // comes first. Target::at indexes the bitmap without a bounds check, so the end points have to
    // stay inside 64 by 32.
    const Case cases[] = {{2, 3, 12, 3}, {12, 3, 2, 3}, {5, 1, 5, 20}, {1, 1, 30, 17}, {30, 17, 1, 1}, {7, 7, 7, 7}};
    for (const Case& c : cases) {
        Target target(64, 32);
        drawLineInclusive(target.device(), c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(target.at(c.x1, c.y1), kBlack) << c.x1 << "," << c.y1;
        EXPECT_EQ(target.at(c.x2, c.y2), kBlack) << c.x2 << "," << c.y2;
        // One pixel is lit for each step along the longer axis, and one more for the end: (1,1) to
        // (30,17) gives max(29, 16) + 1 = 30, and the single point (7,7) gives 1.
        const int32_t steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
        EXPECT_EQ(int32_t(target.painted().size()), steps);
    }
}

TEST(DeviceLineHelpers, AnExclusiveLineLeavesItsEndPixelOutUnlessItHasNoLength)
{
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{2, 3, 12, 3}, {12, 3, 2, 3}, {5, 1, 5, 20}, {1, 1, 30, 17}, {7, 7, 7, 7}};
    for (const Case& c : cases) {
        Target target(64, 32);
        drawLineExclusive(target.device(), c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(target.at(c.x1, c.y1), kBlack) << c.x1 << "," << c.y1;
        // A line of no length still lights its pixel, where the step count would give 0. The line
        // from (2,3) to (12,3) has 10 pixels and leaves (12,3) white.
        const bool point = c.x1 == c.x2 && c.y1 == c.y2;
        EXPECT_EQ(target.at(c.x2, c.y2), point ? kBlack : kWhite) << c.x2 << "," << c.y2;
        const int32_t steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(int32_t(target.painted().size()), point ? 1 : steps);
    }
}

TEST(DeviceLineHelpers, ADeviceLineOfOnePixelSetsIt)
{
    Target target(32, 32);
    // Both ends round to the same pixel, 4.4 and 4.2 to 4, 5.6 and 5.7 to 6, so the line becomes a
    // point and is still painted.
    drawDeviceLine(target.device(), 4.4, 5.6, 4.2, 5.7);
    EXPECT_EQ(target.painted(), (std::set<std::pair<int32_t, int32_t>>{{4, 6}}));
    drawDeviceLine(target.device(), 10, 10, 14.6, 10.2);
    // The end 14.6 rounds to 15, and a line with length leaves its end pixel out, so 14 is the
    // last one lit.
    EXPECT_EQ(target.at(14, 10), kBlack);
    EXPECT_EQ(target.at(15, 10), kWhite);
}

// A partial repaint draws a line again only within the repainted box; the
// pixels must be those of the line drawn whole, or a line painted in pieces
// shows steps where the pieces meet.
TEST(DeviceLineHelpers, ALineDrawnInPiecesMatchesTheLineDrawnWhole)
{
    struct Case {
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {3.2, 2.7, 91.6, 40.1},  {91.6, 40.1, 3.2, 2.7},   {10.4, 55.3, 20.9, 1.2},  {-40.5, 7.3, 130.2, 51.8},
        {47.5, -30.0, 52.5, 90.0}, {0.0, 0.0, 95.0, 59.0}, {80.3, 3.3, 1.1, 58.4}, {5.5, 20.0, 70.5, 20.4},
    };
    // Boxes tiling the target, their edges at fractions of a pixel as
    // repainted areas grown by some margin have.
    const double columns[] = {-1.0, 17.3, 40.0, 63.5, 97.0};
    // With the columns these edges make 4 by 3 boxes whose outer sides lie beyond the 96 by 60
    // bitmap, so no pixel of the whole line falls outside the tiling.
    const double rows[] = {-1.0, 11.6, 30.2, 61.0};
    for (const Case& c : cases) {
        Target whole(96, 60);
        drawDeviceLine(whole.device(), c.x1, c.y1, c.x2, c.y2);
        Target pieces(96, 60);
        for (int i = 0; i + 1 < 5; ++i) {
            for (int j = 0; j + 1 < 4; ++j) {
                // Each piece gets a bitmap of its own, so a stray pixel can be traced to the box
                // that caused it. The same piece is then drawn again into the shared bitmap.
                Target piece(96, 60);
                drawDeviceLineWithin(piece.device(), c.x1, c.y1, c.x2, c.y2, columns[i], rows[j], columns[i + 1],
                                     rows[j + 1]);
                // What a piece draws is the whole line's, and near its box.
                for (const auto& [x, y] : piece.painted()) {
                    EXPECT_EQ(whole.at(x, y), kBlack) << "a pixel the whole line does not light at " << x << "," << y;
                    // Two pixels of overshoot are allowed: for the first column, -1.0 to 17.3,
                    // pixel 19 still passes and pixel 20 fails.
                    EXPECT_TRUE(x >= columns[i] - 2 && x <= columns[i + 1] + 2 && y >= rows[j] - 2 &&
                                y <= rows[j + 1] + 2)
                        << x << "," << y << " far from its box";
                }
                drawDeviceLineWithin(pieces.device(), c.x1, c.y1, c.x2, c.y2, columns[i], rows[j], columns[i + 1],
                                     rows[j + 1]);
            }
        }
        // Comparing whole sets also finds gaps between boxes, which the check on the single pieces
        // cannot see.
        EXPECT_EQ(pieces.painted(), whole.painted()) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    // A line running out of the box through its low edge keeps that edge's
    // pixels, as the line drawn whole does.
    for (const Case& c : {Case{40.2, 50.7, 44.9, -30.0}, Case{80.0, 30.3, -20.0, 25.1}}) {
        Target whole(96, 60);
        drawDeviceLine(whole.device(), c.x1, c.y1, c.x2, c.y2);
        Target inBox(96, 60);
        // The box is exactly the bitmap, so clipping may not cost a pixel where the first line
        // leaves through y = 0 and the second through x = 0.
        drawDeviceLineWithin(inBox.device(), c.x1, c.y1, c.x2, c.y2, 0.0, 0.0, 96.0, 60.0);
        EXPECT_EQ(inBox.painted(), whole.painted()) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    Target missed(96, 60);
    // The line runs along y = 0 and the box starts at y = 10, so nothing is drawn and the return
    // value says so.
    EXPECT_FALSE(drawDeviceLineWithin(missed.device(), 0, 0, 90, 0, 10, 10, 50, 50));
    EXPECT_TRUE(missed.painted().empty());
}

TEST(SegmentClip, SegmentsAreCutToTheBox)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        bool visible;
        double cx1, cy1, cx2, cy2;
    };
    // The last segment lies on x + y = -1 and passes outside the corner (0,0), although its x and
    // y ranges both overlap the box. The zeros in the hidden rows are fillers and are not
    // compared.
    const Case cases[] = {
        {"inside", 1, 1, 5, 5, true, 1, 1, 5, 5},
        {"across", -10, 5, 20, 5, true, 0, 5, 10, 5},
        {"diagonal through a corner", -5, -5, 15, 15, true, 0, 0, 10, 10},
        {"beside", 11, 0, 20, 10, false, 0, 0, 0, 0},
        {"missing a corner", -2, 1, 1, -2, false, 0, 0, 0, 0},
    };
    // The second pass swaps the second and fourth values of the box, and the results must stay the
    // same.
    for (const bool upsideDown : {false, true}) {
        const DoubleRect box = upsideDown ? DoubleRect{0, 10, 10, 0} : DoubleRect{0, 0, 10, 10};
        for (const Case& c : cases) {
            // The clip writes its result into the coordinates it is given, so it works on copies
            // and the table stays intact for the second pass.
            double x1 = c.x1;
            double y1 = c.y1;
            double x2 = c.x2;
            double y2 = c.y2;
            ASSERT_EQ(clipSegmentToRect(x1, y1, x2, y2, box), c.visible) << c.name;
            if (c.visible) {
                EXPECT_NEAR(x1, c.cx1, 1e-12) << c.name;
                EXPECT_NEAR(y1, c.cy1, 1e-12) << c.name;
                EXPECT_NEAR(x2, c.cx2, 1e-12) << c.name;
                EXPECT_NEAR(y2, c.cy2, 1e-12) << c.name;
            }
        }
        // Both ends lie beyond x = 10, which settles it without clipping. The segment past the
        // corner has its ends beyond different edges, so this quick test must leave it to
        // clipSegmentToRect.
        EXPECT_TRUE(isTriviallyOutside(11, 0, 12, 5, box));
        EXPECT_FALSE(isTriviallyOutside(-2, 1, 1, -2, box));
    }
}

TEST(GDI3DContext, DrawsThroughItsPlanContext)
{
    Scene scene;
    GDI3DContext context(scene.context);
    EXPECT_FALSE(context.drawsIn3D());
    EXPECT_TRUE(context.roundsToDevice());
    context.setColor(rgbColor(0, 0, 250));
    context.setLineWeight(1);
    // The pen is pushed on the plan context with the colour and weight read back from the 3D
    // context, so the blue pixel below shows that both values came through.
    scene.context.pushPen(0, context.getColor(), context.getLineWeight(), false);
    // The heights 99 and -5 have no effect on the plan: the line runs along y = 10 and leaves its
    // end pixel at x = 40 white.
    context.drawLine3D(Location3(10, 10, 99), Location3(40, 10, -5));
    scene.context.popPen();
    EXPECT_EQ(scene.target.at(20, 10), rgb(0, 0, 250));
    EXPECT_EQ(scene.target.at(40, 10), kWhite);
}
