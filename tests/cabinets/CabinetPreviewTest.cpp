// Cabinet previews: the outline of the component a dialog works on, and the
// model the plot lines are drawn from, which leaves the cabinet as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "cabinets/CabinetFloor.h"
#include "cabinets/CabinetPreview.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "common/PlotLineBounds.h"
#include "common/ReportWatch.h"
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "images/PlotLineArray.h"
#include "shell/TovelView.h"
#include "foundation/Units.h"

namespace {

struct PreviewFloor : CabinetFloor {
    cabinet box{Location2(0.0, 0.0), inSixteenths(30.0), inSixteenths(-24.0), inSixteenths(36.0), 0, floor};

    PreviewFloor()
    {
        box.setKind(cabinet::kBase);
        box.setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
        box.setCounterTopThickness(inSixteenths(1.5));
        box.setToeKickHeight(inSixteenths(4.0));
        cabFaceSpec& face = box.getOrMakeCabFace(3);
        face.clearSections();
        face.appendSection(cabFaceSpec::cfDRAWER, inSixteenths(6.0));
        face.appendSection(cabFaceSpec::cfLEFTDOOR, inSixteenths(24.5));
        box.updateFaces(3);
    }
};

} // namespace

TEST(CabinetPreview, ASelectedSectionIsOutlinedFromItsStilesWithAMargin)
{
    UnitSystemGuard imperial(false);
    PreviewFloor f;
    const double fine = gFineIncrement;
    const PreviewBand door = componentHighlightBand(f.box, 1);
    ASSERT_FALSE(door.empty);
    EXPECT_DOUBLE_EQ(door.left, f.box.getSeparation(0, 3, nullptr) * fine - 0.5);
    EXPECT_DOUBLE_EQ(door.right, 30.0 - f.box.getSeparation(1, 3, nullptr) * fine + 0.5);
    EXPECT_DOUBLE_EQ(door.top, f.box.getFaceItemTop(1, 3) * fine + 0.5);
    EXPECT_DOUBLE_EQ(door.bottom, f.box.getFaceItemTop(2, 3) * fine - 0.5);
    EXPECT_LT(door.bottom, door.top);
    const PreviewBand drawer = componentHighlightBand(f.box, 0);
    EXPECT_DOUBLE_EQ(drawer.bottom, door.top - 1.0) << "the drawer sits on the door";

    // The toe kick: from the bottom up its height; the whole width.
    const PreviewBand toe = componentHighlightBand(f.box, kPreviewToeKick);
    EXPECT_DOUBLE_EQ(toe.left, -0.5);
    EXPECT_DOUBLE_EQ(toe.right, 30.5);
    EXPECT_DOUBLE_EQ(toe.bottom, -0.5);
    EXPECT_DOUBLE_EQ(toe.top, 4.5);

    // Without a countertop the band at the top is just the two margins.
    f.box.setCounterTopThickness(0);
    const PreviewBand top = componentHighlightBand(f.box, kPreviewCountertop);
    EXPECT_DOUBLE_EQ(top.top - top.bottom, 1.0);
    EXPECT_DOUBLE_EQ(top.top, 36.5);
    {
        UnitSystemGuard metric(true);
        EXPECT_DOUBLE_EQ(previewHighlightMargin(), 1.0);
    }
    EXPECT_TRUE(componentHighlightBand(f.box, kPreviewNoComponent).empty);
    testing_support::ReportWatch reports(true);
    EXPECT_TRUE(componentHighlightBand(f.box, -9).empty);
    EXPECT_EQ(reports.count("314007827"), 1);
}

TEST(CabinetPreview, ThePlotLineModelLeavesOutTheCountertopAndPutsItBackEvenWhenTheBuildThrows)
{
    UnitSystemGuard imperial(false);
    PreviewFloor f;
    const int32_t thickness = f.box.getCounterTopThickness();
    const int32_t doorTop = f.box.getFaceItemTop(1, 3);
    int32_t seenThickness = -1;
    int32_t seenDoorTop = -1;
    buildForPlotLines(f.box, false, [&](cabinet& built) {
        seenThickness = built.getCounterTopThickness();
        seenDoorTop = built.getFaceItemTop(1, 3);
    });
    EXPECT_EQ(seenThickness, 0) << "the plot lines show no countertop";
    EXPECT_GT(seenDoorTop, doorTop) << "the front is laid out up to the top";
    EXPECT_EQ(f.box.getCounterTopThickness(), thickness);
    EXPECT_EQ(f.box.getFaceItemTop(1, 3), doorTop);

    // A build that throws leaves the cabinet as it was too.
    EXPECT_THROW(buildForPlotLines(f.box, false, [](cabinet&) { throw std::runtime_error("no faces"); }),
                 std::runtime_error);
    EXPECT_EQ(f.box.getCounterTopThickness(), thickness);
    EXPECT_EQ(f.box.getFaceItemTop(1, 3), doorTop);

    // Cabinets that show their countertop build as they are.
    buildForPlotLines(f.box, true, [&](cabinet& built) { seenThickness = built.getCounterTopThickness(); });
    EXPECT_EQ(seenThickness, thickness);
}

TEST(CabinetPreview, ItsLineDrawingShowsItsFrontAtItsShapeAndLeavesItAsItWas)
{
    UnitSystemGuard imperial(false);
    PreviewFloor f;
    TovelView view;
    view.setDocument(&f.document);
    view.setBasePlanPtr(f.floor);
    auto bitmap = std::make_shared<host::Bitmap>(10, 10);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    windContext context(&view, holder);
    context.setTransform(devTrans());
    const Location2 at = f.box.getInsertPoint();
    const int32_t thickness = f.box.getCounterTopThickness();
    const int32_t cabinets = f.floor->getCabinets().size();

    int32_t count = 0;
    int32_t kind = 0;
    double scale = 0.0;
    const std::unique_ptr<PlotLineArray> lines(f.box.getPlotLines(&context, count, kind, scale));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(count, int32_t(lines->getLineCount()));
    EXPECT_EQ(kind, 1);
    EXPECT_GT(scale, 0.0);
    // The outline and the lines of the drawer and the door inside it.
    EXPECT_GT(count, 8);
    const testing_support::PlotLineBounds box = testing_support::boundsOf(*lines);
    // Seen level from the front: 30 wide and 36 high (its top height; the
    // countertop is left out).
    ASSERT_GT(box.width(), 0.0);
    EXPECT_NEAR(box.height() / box.width(), 36.0 / 30.0, 0.02) << "with the countertop it would be 1.125";
    // The cabinet is as it was, and its plan holds no copy of it.
    EXPECT_EQ(f.box.getCounterTopThickness(), thickness);
    EXPECT_EQ(f.box.getInsertPoint(), at);
    EXPECT_EQ(f.floor->getCabinets().size(), cabinets);

    // Without a drawing context there is no drawing.
    EXPECT_EQ(f.box.getPlotLines(nullptr, count, kind, scale), nullptr);
}
