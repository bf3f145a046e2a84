// Custom counter tops take their height from the cabinets under them.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"

namespace {

struct CounterTops : ::testing::Test {
    CounterTops()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A base cabinet 24 wide and 24 deep whose back middle is at (x, 0),
    // its top 36 above the floor, with a counter top 1.5 thick.
    cabinet* addCabinet(double x, int32_t topSteps = 576)
    {
        auto* cab = new cabinet;
        cab->setDepthLine(pvector(Location2(x, 0), Location2(x, 24)));
        cab->setWidth(24 * 16);
        cab->setTopHeight(topSteps);
        cab->setCounterTopThickness(24);
        cab->setSequenceNumber(floor->addCabinet(cab));
        return cab;
    }
    // A counter top over x0..x1 and the cabinets' depth.
    CounterTop* addCounterTop(double x0, double x1, double elevation, double thickness, uint8_t options = 0)
    {
        auto* top = new CounterTop;
        top->setFromPoints({{x0, -1}, {x1, -1}, {x1, 25}, {x0, 25}}, false, true);
        top->setElevation(elevation);
        top->setThickness(thickness);
        top->setFitOptions(options);
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        objects.setAt(objects.getFirstFree(), top);
        return top;
    }
    static bool carries(const cabinet* cab) { return (cab->getCabinetFlags() & cabinet::kCustomCounterTop) != 0; }

    Document document;
    plan* floor = nullptr;
};

TEST_F(CounterTops, ACounterTopFitsWithinThreeUnitsOfTheCabinetBox)
{
    struct Case {
        double elevation;
        bool fits;
    };
    // The cabinet box ends 1.5 below its top at 36: at 34.5.
    for (const Case& c : {Case{36.0, true}, Case{38.0, true}, Case{34.0, true}, Case{39.0, false}, Case{33.0, false}}) {
        floor->getCabinets().deleteAll();
        cabinet* cab = addCabinet(0);
        CounterTop* top = addCounterTop(-20, 20, c.elevation, 1.5);
        floor->fitCounterTops(nullptr, nullptr);
        EXPECT_EQ(carries(cab), c.fits) << c.elevation;
        EXPECT_EQ(top->getCabinetIndex(), c.fits ? cab->getSequenceNumber() : -1) << c.elevation;
        EXPECT_DOUBLE_EQ(top->getElevation(), c.elevation);
        floor->getPicture().getObjectList().deleteAll();
    }
}

TEST_F(CounterTops, FollowingTheCabinetsTheElevationAlwaysFits)
{
    cabinet* cab = addCabinet(0);
    CounterTop* top = addCounterTop(-20, 20, 100.0, 3.0, CounterTop::kElevationFollowsCabinets);
    floor->fitCounterTops(nullptr, nullptr);
    EXPECT_TRUE(carries(cab));
    EXPECT_DOUBLE_EQ(top->getElevation(), 34.5 + 3.0);
    EXPECT_DOUBLE_EQ(top->getThickness(), 3.0);

    top->setFitOptions(CounterTop::kElevationFollowsCabinets | CounterTop::kThicknessFollowsCabinets);
    floor->fitCounterTops(top, nullptr);
    EXPECT_DOUBLE_EQ(top->getThickness(), 1.5);
    EXPECT_DOUBLE_EQ(top->getElevation(), 36.0);
}

TEST_F(CounterTops, TheHigherCabinetWinsAndOfEqualOnesTheLater)
{
    struct Case {
        int32_t first;
        int32_t second;
        int winner;
    };
    for (const Case& c : {Case{576, 592, 1}, Case{592, 576, 0}, Case{576, 576, 1}}) {
        floor->getCabinets().deleteAll();
        floor->getPicture().getObjectList().deleteAll();
        cabinet* cabs[2] = {addCabinet(-12, c.first), addCabinet(12, c.second)};
        CounterTop* top = addCounterTop(-30, 30, 0.0, 1.5, CounterTop::kElevationFollowsCabinets);
        floor->fitCounterTops(nullptr, nullptr);
        EXPECT_TRUE(carries(cabs[0]));
        EXPECT_TRUE(carries(cabs[1]));
        EXPECT_EQ(top->getCabinetIndex(), cabs[c.winner]->getSequenceNumber()) << c.first << " " << c.second;
    }
}

TEST_F(CounterTops, ACabinetUnderNoneLosesItsMarkAndACleanFloorFitsNothing)
{
    cabinet* under = addCabinet(0);
    cabinet* aside = addCabinet(100);
    aside->setCabinetFlags(cabinet::kCustomCounterTop | 0x1);
    addCounterTop(-20, 20, 36.0, 1.5);
    floor->setCounterTopsDirty(false);
    EXPECT_EQ(floor->fitCounterTopsIfDirty(), 0);
    EXPECT_FALSE(carries(under));
    EXPECT_TRUE(carries(aside));

    floor->setCounterTopsDirty(true);
    EXPECT_EQ(floor->fitCounterTopsIfDirty(), 1);
    EXPECT_FALSE(floor->areCounterTopsDirty());
    EXPECT_TRUE(carries(under));
    EXPECT_EQ(aside->getCabinetFlags(), 0x1);
}

} // namespace
