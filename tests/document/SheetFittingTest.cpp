// Fitting a floor's drawing scale to its sheet and centring the sheet on it.
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/GroupOwner.h"
#include "common/SheetFrames.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "images/sheetSetup.h"

using testing_support::GroupOwner;
using testing_support::ReportWatch;

namespace {

// A first floor on a 10 by 10 inch sheet at a quarter inch to the inch,
// whose frame is 100 by 100 at the origin.
struct SheetFixture {
    GroupOwner holder;
    Document document;
    plan* floor = nullptr;
    SheetFixture()
    {
        document.setPlanHolder(&holder);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        sheetSetup& setup = floor->getSheetSetup();
        setup.setPaperWidth(10.0);
        setup.setPaperHeight(10.0);
        setup.setScale(drawingScale(0.25, "in", 1.0, "in"));
        const pictframe frame = testing_support::uprightSheetFrame(Location2(0.0, 0.0), 100.0, 100.0);
        floor->getPicture().copySheetFrameFrom(frame);
    }
    ~SheetFixture() { document.setPlanHolder(nullptr); }
    // A square extent of the side with its lower left corner at the point.
    void addExtent(double left, double bottom, double side)
    {
        floor->addAnnotation(new Line(pvector(Location2(left, bottom), Location2(left + side, bottom + side))));
    }
    const drawingScale& scale() { return floor->getSheetSetup().getScale(); }
    DoubleRect frame() { return testing_support::sheetFrameRect(floor->getPicture().findSheetFrame()); }
    double frameWidth() { return frame().x1 - frame().x0; }
    double frameHeight() { return frame().y1 - frame().y0; }
};

TEST(SheetFitting, TheLargestScaleOfTheSeriesThatFitsIsChosen)
{
    struct Case {
        double side;
        double paper;
        double plan;
    };
    const Case cases[] = {
        // It fits at a quarter: plan lengths 1, 0.5, then paper 0.5, 1, 2 ...
        {60.0, 0.25, 1.0},
        {30.0, 0.5, 1.0},
        {20.0, 1.0, 1.0},
        {4.0, 4.0, 1.0},
        // It does not: plan lengths 2, 4, 8 ...
        {150.0, 0.25, 2.0},
        {350.0, 0.25, 4.0},
        {700.0, 0.25, 8.0},
    };
    for (const Case& c : cases) {
        SheetFixture f;
        f.addExtent(-7.0, 3.0, c.side);
        f.floor->fitScaleToSheet(nullptr);
        EXPECT_DOUBLE_EQ(f.scale().getPaperLength(), c.paper) << c.side;
        EXPECT_DOUBLE_EQ(f.scale().getPlanLength(), c.plan) << c.side;
        // The frame takes the paper at the new scale and is centred on the plan.
        const double size = 10.0 * c.plan / c.paper;
        EXPECT_DOUBLE_EQ(f.frameWidth(), size) << c.side;
        EXPECT_DOUBLE_EQ(f.frameHeight(), size) << c.side;
        EXPECT_NEAR(f.frame().x0 + size / 2.0, -7.0 + c.side / 2.0, 1e-9) << c.side;
        EXPECT_NEAR(f.frame().y0 + size / 2.0, 3.0 + c.side / 2.0, 1e-9) << c.side;
    }
}

TEST(SheetFitting, AnEmptyPlanOrAnEmptyPageChangesNothing)
{
    {
        SheetFixture f;
        f.floor->fitScaleToSheet(nullptr);
        f.floor->centreOnSheet(nullptr);
        EXPECT_DOUBLE_EQ(f.scale().getPaperLength(), 0.25);
        EXPECT_DOUBLE_EQ(f.scale().getPlanLength(), 1.0);
        EXPECT_DOUBLE_EQ(f.frameWidth(), 100.0);
        EXPECT_DOUBLE_EQ(f.frame().x0, 0.0);
    }
    {
        SheetFixture f;
        f.addExtent(0.0, 0.0, 30.0);
        pictframe flat = *f.floor->getPicture().findSheetFrame();
        flat.setWidth(0.0);
        f.floor->getPicture().copySheetFrameFrom(flat);
        ReportWatch watch(true);
        f.floor->fitScaleToSheet(nullptr);
        EXPECT_EQ(watch.count("314002357"), 1);
        EXPECT_DOUBLE_EQ(f.scale().getPaperLength(), 0.25);
        EXPECT_DOUBLE_EQ(f.frameWidth(), 0.0);
    }
    {
        // A sheet without paper is not good: nothing is fitted.
        SheetFixture f;
        f.addExtent(0.0, 0.0, 30.0);
        f.floor->getSheetSetup().setPaperWidth(0.0);
        f.floor->fitScaleToSheet(nullptr);
        EXPECT_DOUBLE_EQ(f.scale().getPaperLength(), 0.25);
        EXPECT_DOUBLE_EQ(f.frameWidth(), 100.0);
    }
}

TEST(SheetFitting, CentringMovesTheFrameOverThePlan)
{
    SheetFixture f;
    f.addExtent(0.0, 0.0, 100.0);
    f.floor->centreOnSheet(nullptr);
    EXPECT_DOUBLE_EQ(f.frame().x0, 0.0);
    EXPECT_DOUBLE_EQ(f.frame().y0, 0.0);
    f.addExtent(40.0, 60.0, 100.0);
    f.floor->centreOnSheet(nullptr);
    EXPECT_DOUBLE_EQ(f.frame().x0, 20.0);
    EXPECT_DOUBLE_EQ(f.frame().y0, 30.0);
    EXPECT_DOUBLE_EQ(f.frameWidth(), 100.0);
    EXPECT_DOUBLE_EQ(f.scale().getPaperLength(), 0.25);
}

} // namespace
