// The plan label of doors and windows: the size code and schedule number it
// shows, the texts of its label lines, and where it stands beside its wall.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Drafting.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "wall/Wall.h"
#include "wall/wallFrameSpec.h"
#include "common/StateGuards.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "model/TaggedObjectStream.h"
#include "openings/openingLabelInfo.h"

namespace {

// A plan of the unit system with a wall along x from 0 to 200 and a window
// at 100 of a width by a height above a bottom of 32 nominal inches.
struct LabelledWindow {
    // Width and height are nominal inches. The scale turns lengths into plan units, so a metric
    // scene gets 36 x 2.5 = 90 cm. The heights take no scale, because gStepsPerInch follows the
    // unit system; this is why the units guard has to be in force before the body runs.
    explicit LabelledWindow(bool metric, double width = 36.0, double height = 48.0) : units(metric)
    {
        // The general info goes in before the plan and wall are made. Its default objects supply
        // the schedules that settings() reads, and the frame spec is what the header line test
        // changes.
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureDefaultObjects();
        document.getGenInfo()->ensureWallFrameSpec();
        auto made = std::make_unique<plan>(&document);
        // The raw pointer is taken before the move, after which the document owns the plan and
        // made is empty.
        floor = made.get();
        document.setFloorPlan(1, std::move(made));
        const double scale = metric ? 2.5 : 1.0;
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(200 * scale, 0)), {}, {}, 6.0 * scale, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        window = std::make_unique<nwindow>(&document);
        window->setPositionAlong(100.0 * scale);
        window->setWidth(width * scale);
        window->setBottomHeight(32 * gStepsPerInch);
        // Rounding rather than truncating puts the top on the nearest step: a height of 47.7 gives
        // 79.7 x 16 = 1275.2, stored as 1275.
        window->setTopHeight(static_cast<int32_t>(std::lround((32 + height) * gStepsPerInch)));
        window->setWall(wall);
    }
    // The body runs before any member is destroyed, so the window lets go of the wall while the
    // document and its plan still exist.
    ~LabelledWindow() { window->setWall(nullptr); }
    // Kind 18 holds the window settings and 17 the door settings. The reference is to the
    // document's own defaults, so a change shows in the next getLabel() without touching the
    // window.
    objectLabel& settings(int kind) { return document.getGenInfo()->getDefaultSchedule(kind)->getLabelSettings(); }

    testing_support::PickDistanceGuard pick;
    // Declared ahead of the document, so the unit system is set before the document is built and
    // restored only after it is gone.
    UnitSystemGuard units;
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    std::unique_ptr<nwindow> window;
};

} // namespace

TEST(OpeningLabel, TheSizeCodeFollowsTheStyleOfTheWindowSettings)
{
    struct Case {
        double width;
        double height;
        int16_t style;
        const char* text;
    };
    // Each size is written as feet then inches: 34 is 2 ft 10 and 60 is 5 ft 0, hence "21050".
    // Style 31 puts the height first and 32 drops it. The last case shows rounding to whole
    // inches, 35.6 to 36 and 47.7 to 48.
    const Case cases[] = {
        {36, 48, 30, "3040"}, {36, 48, 31, "4030"}, {36, 48, 32, "30"},
        {34, 60, 30, "21050"}, {36, 48, 25, "3040"}, {35.6, 47.7, 30, "3040"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelledWindow scene(false, c.width, c.height);
        scene.settings(18).setStyle(c.style);
        EXPECT_EQ(scene.window->getLabel(), c.text);
    }
    // Metric: whole millimetres as lengths are written, joined by "x".
    LabelledWindow metric(true, 36.0, 48.0);
    EXPECT_EQ(metric.window->getLabel(), formatSizeLabel(90.0, 120.0, 1));
    // The literal pins the exact text, with its space between thousands, which comparing with
    // formatSizeLabel alone would not.
    EXPECT_EQ(metric.window->getLabel(), "900x1 200");
    metric.settings(18).setStyle(31);
    EXPECT_EQ(metric.window->getLabel(), "1 200x900");
}

TEST(OpeningLabel, ANumberShowsOnlyForAScheduledOpeningInAMarkerStyle)
{
    LabelledWindow scene(false);
    objectLabel& label = scene.settings(18);
    label.setPrefix("D");
    // Without a schedule id the text label shows, whatever the style.
    for (const int16_t style : {int16_t(0), int16_t(12), int16_t(30)}) {
        label.setStyle(style);
        EXPECT_EQ(scene.window->getLabel(), "3040") << style;
    }
    // Id 9 shows as number 10, after the prefix. The number replaces the size in style 12, and
    // joins it with a hyphen once kNumberText is set in style 30.
    scene.window->setScheduleId(9);
    label.setStyle(12);
    EXPECT_EQ(scene.window->getLabel(), "D10");
    label.setStyle(30);
    EXPECT_EQ(scene.window->getLabel(), "3040");
    label.setFlags(objectLabel::kNumberText);
    EXPECT_EQ(scene.window->getLabel(), "D10-3040");
    // The user's own text.
    scene.window->setLabelSettings(2, "Bath");
    EXPECT_EQ(scene.window->getLabel(), "Bath");
    // Doors read the door settings.
    door leaf(&scene.document);
    leaf.setWidth(36.0);
    leaf.setBottomHeight(0);
    leaf.setTopHeight(80 * 16);
    leaf.setWall(scene.wall);
    // The window settings stay at style 30, under which this 36 by 80 door would read "3068"; "30"
    // therefore proves that the door settings were used.
    scene.settings(17).setStyle(32);
    EXPECT_EQ(leaf.getLabel(), "30");
    // The door is a local that goes before the scene does, so it must leave the wall here.
    leaf.setWall(nullptr);
}

TEST(OpeningLabel, LabelLinesTellTheFloorTheSizesAndTheHeader)
{
    LabelledWindow scene(false);
    EXPECT_EQ(scene.window->getLabelLineText(2), std::to_string(scene.floor->getFloorNumber()));
    EXPECT_EQ(scene.window->getLabelLineText(1), "");
    wallFrameSpec* spec = scene.document.getGenInfo()->getWallFrameSpec();
    ASSERT_NE(spec, nullptr);
    spec->headerPlyCount = 2;
    const std::string twoPlies = scene.window->getLabelLineText(6);
    // A shorter text would make size() - 4 wrap round and substr throw, so the test stops here
    // first.
    ASSERT_GE(twoPlies.size(), 4u);
    EXPECT_EQ(twoPlies.substr(twoPlies.size() - 4), " (2)") << twoPlies;
    EXPECT_EQ(twoPlies.substr(0, 2), "2x") << twoPlies;
    spec->headerPlyCount = 1;
    const std::string onePly = scene.window->getLabelLineText(6);
    EXPECT_EQ(onePly.find('('), std::string::npos) << onePly;
    // The ply count changes only the suffix: one ply drops " (2)" and keeps the same size text,
    // while zero plies leave the line empty.
    EXPECT_EQ(onePly, twoPlies.substr(0, twoPlies.size() - 4));
    spec->headerPlyCount = 0;
    EXPECT_EQ(scene.window->getLabelLineText(6), "");
}

TEST(OpeningLabel, ANewLabelStandsLeftOfTheWallLineAndADragStoresItsOffsetsInSubUnits)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        LabelledWindow scene(metric);
        const double centre = metric ? 250.0 : 100.0;
        // 3/4 in, or 3 cm, to the left of the wall line (the wall runs along
        // x, so its left is +y).
        const Location2 at = scene.window->getLabelPosition();
        EXPECT_NEAR(at.x, centre, 1e-9);
        EXPECT_NEAR(at.y, metric ? 3.0 : 0.75, 1e-9);
        // Dragged 10 in (25 cm) along the wall.
        const double along = metric ? 25.0 : 10.0;
        scene.window->setLabelPosition(Location2(centre + along, at.y));
        // Sub-units are 16 to the inch or 10 to the centimetre: 10 in gives 160 and 25 cm gives
        // 250. Across counts positive to the right of the wall line, so a label 0.75 in to the
        // left stores -12.
        EXPECT_EQ(scene.window->getLabelAlong(), metric ? 250 : 160);
        EXPECT_EQ(scene.window->getLabelAcross(), metric ? -30 : -12);
        EXPECT_NEAR(scene.window->getLabelPosition().x, centre + along, 1e-9);
        // Far off the wall the offsets stop at what they can hold.
        scene.window->setLabelPosition(Location2(centre - 1e6, -1e6));
        // The offsets are clamped, not wrapped. A point far back along the wall ends at the
        // minimum, and one far below it, on the right, at the maximum.
        EXPECT_EQ(scene.window->getLabelAlong(), INT16_MIN);
        EXPECT_EQ(scene.window->getLabelAcross(), INT16_MAX);
    }
}

TEST(OpeningLabelSettings, TheHiddenBitOfTheFlagWordIsTheShownStateAndShowingClearsOnlyIt)
{
    LabelledWindow scene(false);
    nwindow& window = *scene.window;
    // The same object seen through its label base: the shown state is not a separate copy but is
    // read from and written to the window's flag word. Bit 0x100 is set beside the hidden bit to
    // prove that neighbouring flags survive.
    labelInfo& settings = window;
    window.setStateFlags(0x100 | 0x4000000, true);
    EXPECT_FALSE(settings.isShown());
    EXPECT_TRUE(settings.isLabelHidden());
    EXPECT_FALSE(window.showsLabel());
    settings.setShown(true);
    EXPECT_EQ(window.getStateFlags() & 0x4000000u, 0u);
    EXPECT_NE(window.getStateFlags() & 0x100u, 0u);
    EXPECT_TRUE(settings.isShown());
    EXPECT_TRUE(window.showsLabel());
    settings.setShown(false);
    EXPECT_NE(window.getStateFlags() & 0x4000000u, 0u);
    EXPECT_NE(window.getStateFlags() & 0x100u, 0u);
}

TEST(OpeningLabelSettings, KindAndTextTravelWithTheRecordAndTheShownStateWithTheFlags)
{
    LabelledWindow scene(false);
    nwindow& window = *scene.window;
    window.setLabelSettings(2, std::string(150, 'q'));
    // Label text is cut to 100 characters when it is set, so the record carries the shortened
    // text.
    EXPECT_EQ(window.getLabelText(), std::string(100, 'q'));
    window.setLabelHidden(true);
    memoryBufferIOStream out;
    window.writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<lobject> read(readObject(in));
    // read keeps ownership; the cast also checks that the record comes back as a window.
    auto* back = dynamic_cast<nwindow*>(read.get());
    ASSERT_NE(back, nullptr);
    // Comparing through labelInfo references limits the equality to the label settings, leaving
    // out the window's sizes and wall.
    const labelInfo& written = window;
    const labelInfo& readBack = *back;
    EXPECT_EQ(readBack.getMode(), 2);
    EXPECT_EQ(readBack.getText(), std::string(100, 'q'));
    EXPECT_FALSE(readBack.isShown());
    EXPECT_TRUE(readBack == written);
    // Equal settings differ when only one of them is shown.
    back->setLabelHidden(false);
    EXPECT_FALSE(readBack == written);
    // A copy keeps kind, text and the hidden bit.
    window.setLabelHidden(true);
    const nwindow copy(window);
    const labelInfo& copied = copy;
    EXPECT_TRUE(copied == written);
}

TEST(OpeningLabelSettings, SettingsThatAreNoOpeningsPartAreReportedAndLeftShown)
{
    const testing_support::ReportWatch watch(true);
    openingLabelInfo loose;
    EXPECT_TRUE(loose.isShown());
    loose.setShown(false);
    EXPECT_TRUE(loose.isShown());
    // Each of the three calls above reports once, the getter as well as the setter. With no
    // opening there is no flag word to change, so setShown(false) has no effect and the answer
    // stays shown.
    EXPECT_EQ(watch.count("thisOpening != NULL"), 3);
}
