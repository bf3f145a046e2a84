// Placing a floor on the printed page.
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/GroupOwner.h"
#include "common/SheetFrames.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/devTrans.h"
#include "images/PrintSettings.h"
#include "images/printContext.h"
#include "images/sheetSetup.h"
#include "shell/TovelView.h"

using testing_support::ReportWatch;

namespace {

// A context that keeps the frame the picture shows while it takes the view.
class WatchingContext : public printContext {
public:
    explicit WatchingContext(const picture* frames) : mFrames(frames) {}
    void takeView(TovelView& view, const PrintSettings& settings) override
    {
        printContext::takeView(view, settings);
        frameTaken = mFrames->copySheetFrame();
    }
    std::unique_ptr<pictframe> frameTaken;

private:
    const picture* mFrames;
};

struct PrintFixture {
    Document document;
    plan* floor = nullptr;
    TovelView view;
    PrintFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->getSheetSetup().setPaperWidth(11.0);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setTransform(devTrans(200.0, 100.0, 100.0, 50.0));
        const pictframe frame = testing_support::uprightSheetFrame(Location2(10, 20), 40.0, 30.0);
        floor->getPicture().copySheetFrameFrom(frame);
    }
};

void expectRectInPrintPlacement(const DoubleRect& a, const DoubleRect& b)
{
    EXPECT_DOUBLE_EQ(a.x0, b.x0);
    EXPECT_DOUBLE_EQ(a.y0, b.y0);
    EXPECT_DOUBLE_EQ(a.x1, b.x1);
    EXPECT_DOUBLE_EQ(a.y1, b.y1);
}

TEST(PrintPlacement, TheSheetsFramePrintsUnlessAnAreaOrTheViewsPageIsAsked)
{
    PrintFixture f;
    PrintSettings settings;
    printContext context;
    ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, settings, nullptr));
    const printContext::Placement& placed = context.getPlacement();
    ASSERT_TRUE(placed.placed);
    expectRectInPrintPlacement(placed.rect, {10, 20, 50, 50});
    EXPECT_DOUBLE_EQ(placed.rotation, 0.0);
    EXPECT_DOUBLE_EQ(placed.scaleX, settings.printScale);
    EXPECT_EQ(placed.scaleCode, -1);
    EXPECT_EQ(context.getView(), &f.view);

    // A frame turned a quarter from upright turns the page by as much; the
    // rectangle printed is the frame turned back about its axis's start.
    pictframe turned = *f.floor->getPicture().findSheetFrame();
    turned.setAxis(pvector(Location2(0, 0), Vector2(1.0, 0.0, 30.0)));
    f.floor->getPicture().copySheetFrameFrom(turned);
    ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, settings, nullptr));
    EXPECT_DOUBLE_EQ(context.getPlacement().rotation, 1.5707963267948966);
    const DoubleRect& upright = context.getPlacement().rect;
    EXPECT_NEAR(upright.x0, -20.0, 1e-9);
    EXPECT_NEAR(upright.y0, -30.0, 1e-9);
    EXPECT_NEAR(upright.x1, 20.0, 1e-9);
    EXPECT_NEAR(upright.y1, 0.0, 1e-9);

    settings.printViewPage = true;
    ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, settings, nullptr));
    expectRectInPrintPlacement(context.getPlacement().rect, context.getPageRect(f.view));
    EXPECT_DOUBLE_EQ(context.getPlacement().rotation, 0.0);

    // An area is mapped through the context's transform (here the identity).
    const DoubleRect area{1, 2, 7, 9};
    ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, settings, &area));
    expectRectInPrintPlacement(context.getPlacement().rect, area);
}

TEST(PrintPlacement, AnEmptyRectangleFallsBackToTheViewsPage)
{
    PrintFixture f;
    printContext context;
    const DoubleRect page = context.getPageRect(f.view);
    ASSERT_GT(page.x1 - page.x0, 0.0);
    for (const DoubleRect area : {DoubleRect{0, 5, 10, 5}, DoubleRect{3, 0, 3, 10}}) {
        ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, PrintSettings{}, &area));
        expectRectInPrintPlacement(context.getPlacement().rect, page);
    }
    // A frame without size too.
    const pictframe unsized = testing_support::uprightSheetFrame(Location2(0.0, 0.0), 0.0, 0.0);
    f.floor->getPicture().copySheetFrameFrom(unsized);
    ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, PrintSettings{}, nullptr));
    expectRectInPrintPlacement(context.getPlacement().rect, page);
}

TEST(PrintPlacement, TheSmallestScaleLeavesTheScaleToTheScaleCode)
{
    struct Case {
        double scale;
        int32_t code;
    };
    for (const Case c : {Case{0.00001, 7}, Case{0.0, 7}, Case{0.0000101, -1}}) {
        PrintFixture f;
        PrintSettings settings;
        settings.printScale = c.scale;
        settings.scaleCode = 7;
        printContext context;
        ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, settings, nullptr));
        EXPECT_EQ(context.getPlacement().scaleCode, c.code) << c.scale;
        EXPECT_DOUBLE_EQ(context.getPlacement().scaleY, c.code < 0 ? c.scale : 0.0) << c.scale;
    }
}

TEST(PrintPlacement, ASheetThatIsNotGoodOrAContextErrorRefuses)
{
    {
        PrintFixture f;
        f.floor->getSheetSetup().setPaperWidth(0.0);
        ReportWatch watch;
        printContext context;
        EXPECT_FALSE(f.floor->setupPrintPlacement(context, f.view, PrintSettings{}, nullptr));
        EXPECT_EQ(watch.count("_sheetSetupInfo.isGood()"), 1);
        EXPECT_FALSE(context.getPlacement().placed);
    }
    {
        PrintFixture f;
        ReportWatch watch;
        printContext context;
        context.setErrorCode(272012099);
        EXPECT_FALSE(f.floor->setupPrintPlacement(context, f.view, PrintSettings{}, nullptr));
        EXPECT_EQ(watch.countCode(272012099), 1);
    }
}

TEST(PrintPlacement, BothFrameOptionsPrintAMarkedCopyOfTheFrame)
{
    for (const bool both : {true, false}) {
        PrintFixture f;
        WatchingContext context(&f.floor->getPicture());
        context.setFrameOptions(1, both ? 1 : 0);
        ASSERT_TRUE(f.floor->setupPrintPlacement(context, f.view, PrintSettings{}, nullptr));
        ASSERT_NE(context.frameTaken, nullptr);
        EXPECT_EQ(context.frameTaken->isHiddenForPrint(), both);
        EXPECT_DOUBLE_EQ(context.frameTaken->getWidth(), 40.0);
        // The picture keeps its own frame.
        ASSERT_NE(f.floor->getPicture().findSheetFrame(), nullptr);
        EXPECT_FALSE(f.floor->getPicture().findSheetFrame()->isHiddenForPrint());
    }
}

} // namespace
