// A cabinet's plan label: whether it shows, the text of each label mode,
// and the length a soffit keeps of its own.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/CabinetWallFloor.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "text/schedule.h"

TEST(CabinetLabels, ASoffitKeepsALengthOfItsOwn)
{
    cabinet soffit(cabinet::kSoffit, nullptr);
    soffit.setBacksplashThickness(INT_MAX);
    EXPECT_EQ(soffit.getSoffitLength(), 0);
    soffit.setSoffitLength(480);
    EXPECT_EQ(soffit.getSoffitLength(), 480);
    cabinet base(cabinet::kBase, nullptr);
    base.setBacksplashThickness(12);
    base.setSoffitLength(480);
    EXPECT_EQ(base.getBacksplashThickness(), 12);
    EXPECT_EQ(base.getSoffitLength(), 0);
}

// Cabinets with a front show their label; a shelf only when a schedule
// lists it.
TEST(CabinetLabels, CabinetsWithAFrontOrInAScheduleShowTheirLabel)
{
    struct Case {
        uint8_t kind;
        bool shows;
    };
    for (const Case c : {Case{cabinet::kBase, true}, Case{cabinet::kFullHeight, true}, Case{cabinet::kWall, true},
                         Case{cabinet::kShelf, false}, Case{cabinet::kSoffit, false}, Case{cabinet::kPartition, false}}) {
        cabinet box(c.kind, nullptr);
        EXPECT_EQ(box.showsLabel(), c.shows) << int(c.kind);
        box.setScheduleId(3);
        EXPECT_TRUE(box.showsLabel()) << int(c.kind);
    }
}

// Mode 0 the label code (or the name of an undercounter appliance in the front),
// 1 the materials-list text, 2 the typed text, others nothing.
TEST(CabinetLabels, EachLabelModeHasItsText)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    cabinet box(cabinet::kBase, nullptr);
    box.setPlan(doc.floor);
    box.setWidth(30 * 16);
    box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 24.0)));
    box.setBottomHeight(0);
    box.setTopHeight(36 * 16);
    box.buildStandardFront();
    const std::string code = box.getLabelCode();
    ASSERT_FALSE(code.empty());
    box.setMode(0);
    EXPECT_EQ(box.getLabel(), code);
    box.setMode(1);
    EXPECT_EQ(box.getLabel(), "Base Cabinet");
    box.setMode(2);
    box.setText("Sink base");
    EXPECT_EQ(box.getLabel(), "Sink base");
    box.setMode(3);
    EXPECT_EQ(box.getLabel(), "");
    auto* range = new baseSymbol(nullptr);
    range->setDimension(2, 30.0);
    range->setSubtype(14);
    range->setSymbolFlags(0x800);
    range->setSymbolName("Undercounter fridge");
    box.buildApplianceFront(range);
    box.setMode(0);
    EXPECT_EQ(box.getLabel(), "Undercounter fridge");
    range->setSubtype(13);
    EXPECT_EQ(box.getLabelDescription(), box.getLabelCode());
}

// A soffit 12 high and 16 deep with a drop of 12 slopes 3 in 4: its face
// measures 15 along the slope; without a drop, and for other kinds, 12.
TEST(CabinetLabels, ASoffitWithADropMeasuresItsFaceAlongTheSlope)
{
    UnitSystemGuard units(false);
    const auto dropped = [](uint8_t kind) {
        auto box = std::make_unique<cabinet>(kind, nullptr);
        box->setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 16.0)));
        box->setBottomHeight(84 * 16);
        box->setTopHeight(96 * 16);
        box->setBacksplashThickness(12 * 16);
        return box;
    };
    const auto soffit = dropped(cabinet::kSoffit);
    EXPECT_NEAR(soffit->getSlopedHeight(), 15.0, 1e-12);
    soffit->setBacksplashThickness(INT_MAX);
    EXPECT_NEAR(soffit->getSlopedHeight(), 12.0, 1e-12);
    EXPECT_NEAR(dropped(cabinet::kWall)->getSlopedHeight(), 12.0, 1e-12);
}

// Labels and schedules name a side's finish; the automatic finishes are
// decided first by what stands against the side.
TEST(CabinetLabels, ASideFinishIsNamedByItsDecidedCode)
{
    struct Case {
        int16_t code;
        const char* text;
    };
    for (const Case c : {Case{1, "Unfinished"}, Case{2, "Finished"}, Case{4, "Paneled"}, Case{6, "Has Face"},
                         Case{7, "Has Face"}, Case{0, "Unknown"}, Case{3, "Unknown"}, Case{5, "Unknown"},
                         Case{8, "Unknown"}, Case{-1, "Unknown"}}) {
        EXPECT_EQ(cabinet::getFinishText(c.code), c.text) << c.code;
    }
    cabinet box(cabinet::kBase, nullptr);
    cabinet neighbour(cabinet::kBase, nullptr);
    box.setFaceType(0, 3);
    EXPECT_EQ(box.getSideFinishText(0), "Finished");
    box.setSideNeighbour(0, &neighbour);
    EXPECT_EQ(box.getSideFinishText(0), "Unfinished");
    box.setFaceType(1, 5);
    EXPECT_EQ(box.getSideFinishText(1), "Paneled");
}

// A schedule's row of a cabinet: its floor, its size as the materials list
// gives it, the library front it uses, and its side finishes decided by what
// stands against each side.
TEST(CabinetLabels, ScheduleColumnsShowFloorSizeFrontsAndFinishes)
{
    CabinetWallFloor doc;
    doc.floor->setFloorNumber(2);
    doc.wall({0, 0}, {120, 0});
    cabinet* cab = doc.place(cabinet::kBase, {60, 9}, 30, 24, 36);
    ASSERT_NE(cab, nullptr);
    ASSERT_NE(cab->getNearWall(2), nullptr);
    cab->setFaceType(2, 3);
    cab->setFaceType(0, 3);
    cab->setFaceType(1, 4);
    cab->setDoorStyle(2);
    auto* door = new baseSymbol(nullptr);
    door->setSymbolName("Shaker Oak");
    cab->setSymbol(1, door);
    cab->setDrawerStyle(0);

    schedule table(nullptr, nullptr);
    table.setColumnCodes({2, 5, 19, 18, 80, 81, 82, 26});
    const std::vector<std::string> expected = {
        "2", "30\"x24\"x36\"", "Shaker Oak", "", "Paneled", "Finished", "Unfinished", cab->getLabel()};
    for (int32_t column = 0; column < table.numColumns(); ++column) {
        EXPECT_EQ(cab->getScheduleColumnText(table, column), expected[size_t(column)]) << column;
    }
    // A door style taken from the library but without its symbol names none.
    cab->setSymbol(1, nullptr);
    EXPECT_EQ(cab->getScheduleColumnText(table, 2), "");

    // The other size columns are a caller's mistake: reported, and the whole
    // size is shown all the same.
    for (const int32_t code : {3, 4, 6, 7, 8}) {
        testing_support::ReportWatch watch(true);
        table.setColumnCodes({code});
        EXPECT_EQ(cab->getScheduleColumnText(table, 0), "30\"x24\"x36\"") << code;
        EXPECT_EQ(watch.count("314002298"), 1) << code;
    }

    // A cabinet in no plan has no floor to show.
    cabinet loose(cabinet::kBase, nullptr);
    table.setColumnCodes({2});
    EXPECT_EQ(loose.getScheduleColumnText(table, 0), "");
}

// Metric sizes carry no unit text in a schedule; the materials list keeps
// its millimetre marks.
TEST(CabinetLabels, AMetricScheduleSizeHasNoUnitText)
{
    UnitSystemGuard units(true);
    cabinet box(cabinet::kBase, nullptr);
    box.setWidth(600);
    box.setTopAndBottom(900, 0);
    schedule table(nullptr, nullptr);
    table.setColumnCodes({5});
    const std::string text = box.getScheduleColumnText(table, 0);
    EXPECT_EQ(text.find("mm"), std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 4), "600x") << text;
    EXPECT_NE(box.getSizeText().find("mm"), std::string::npos);
}
