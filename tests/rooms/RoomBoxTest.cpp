// Room boxes as the plan shows and arranges them: the label drawn off-screen,
// the drawing order, the alignment with neighbours, the status-bar area, the
// stairwell that follows a stairs box, and the stream form.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "error/VixException.h"
#include "foundation/NumberFormat.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "model/SnapAlgorithm.h"
#include "rooms/roomBox.h"

namespace {

struct BoxPlan {
    BoxPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    picture& sheet() { return *floor->getSheetPicture(); }
    // A box along the direction from start, placed on the floor's sheet.
    // With arranged, the box has been arranged at its size before.
    roomBox* place(Location2 start, Vector2 along, double depth, int16_t command = roomBox::kDefaultCommand,
                   bool arranged = false)
    {
        auto* box = new roomBox;
        box->setAxis(pvector(start, along));
        box->setWidth(depth);
        box->setRoomBoxCommand(command);
        if (arranged) {
            box->update(0);
        }
        sheet().addObject(box, -1, 0);
        return box;
    }
    std::vector<roomBox*> inDrawingOrder() { return collectRoomBoxes(sheet().getObjectList(), 1000); }
    Document document;
    plan* floor = nullptr;
};

roomBox boxAlong(Vector2 along, double depth)
{
    roomBox box;
    box.setAxis(pvector(Location2(0, 0), along));
    box.setWidth(depth);
    return box;
}

// --- Label ---------------------------------------------------------------------------

TEST(RoomBoxLabel, TheInsideSizesReadHorizontalFirstAndNarrowBoxesReadUpward)
{
    UnitSystemGuard units(false);
    const struct {
        const char* name;
        Vector2 along;
        double depth;
        double first, second;
        bool vertical;
        double scale;
    } cases[] = {
        {"200 along x, 100 deep", Vector2(1.0, 0.0, 200.0), 100.0, 196.0, 96.0, false, 1.0},
        {"the same turned", Vector2(0.0, 1.0, 200.0), 100.0, 96.0, 196.0, true, 1.0},
        {"130 deep", Vector2(0.0, 1.0, 300.0), 130.0, 126.0, 296.0, false, 1.0},
        // Below ten by five feet the text shrinks in proportion.
        {"60 by 40", Vector2(1.0, 0.0, 60.0), 40.0, 56.0, 36.0, false, 56.0 / 120.0},
        {"40 by 100 turned", Vector2(0.0, -1.0, 100.0), 40.0, 36.0, 96.0, true, 36.0 / 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const roomBox::LabelLayout layout = boxAlong(c.along, c.depth).getLabelLayout();
        EXPECT_EQ(layout.first, c.first);
        EXPECT_EQ(layout.second, c.second);
        EXPECT_EQ(layout.vertical, c.vertical);
        EXPECT_NEAR(layout.scale, c.scale, 1e-12);
    }
    BoxPlan owner;
    const lengthFormat& format = owner.document.getGenInfo()->getNumberFormat().getFormat();
    EXPECT_EQ(boxAlong(Vector2(1.0, 0.0, 200.0), 100.0).getSizeText(format),
              format.format(196.0) + " x " + format.format(96.0));
    EXPECT_EQ(boxAlong(Vector2(0.0, 1.0, 200.0), 100.0).getSizeText(format),
              format.format(96.0) + " x " + format.format(196.0));
}

struct RoomBoxScene : ::testing::Test, BoxPlan {
    RoomBoxScene() : scene(260, 260)
    {
        scene.context.setVisibleRect({0.0, 0.0, 260.0, 260.0});
        scene.view.setDocument(&document);
    }
    // The ink inside the box, its outline left out.
    static std::pair<int, int> inkSize(const draw_test::Target& target, const roomBox& box)
    {
        double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
        for (const Location2& corner : box.getCorners()) {
            l = std::min(l, corner.x), r = std::max(r, corner.x);
            t = std::min(t, corner.y), b = std::max(b, corner.y);
        }
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        for (const auto& [x, y] : target.painted()) {
            if (x > std::min(l, r) + 3 && x < std::max(l, r) - 3 && y > std::min(t, b) + 3 && y < std::max(t, b) - 3) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        return {maxX - minX, maxY - minY};
    }
    draw_test::Scene scene;
};

TEST_F(RoomBoxScene, TheLabelShowsTheTypeAndTheSizesAndReadsUpANarrowBox)
{
    UnitSystemGuard units(false);
    const lengthFormat& format = document.getGenInfo()->getNumberFormat().getFormat();
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "along x");
        roomBox box = boxAlong(turned ? Vector2(0.0, 1.0, 200.0) : Vector2(1.0, 0.0, 200.0), 100.0);
        box.setAxis(pvector(turned ? Location2(130, 30) : Location2(30, 130), box.getAxis().getVector()));
        box.drawObject(scene.context);

        // The same box with the texts it should carry, drawn by hand.
        draw_test::Scene expected(260, 260);
        expected.context.setVisibleRect({0.0, 0.0, 260.0, 260.0});
        box.BoxInterface::drawObject(expected.context);
        const pvector line(box.getPosition(), turned ? Vector2(0.0, 1.0, 1.0) : Vector2(1.0, 0.0, 1.0));
        const std::string sizes = turned ? format.format(96.0) + " x " + format.format(196.0)
                                         : format.format(196.0) + " x " + format.format(96.0);
        drawTextAlongLine(expected.context, line, 0.0, -1.0, "Other", 18.0, kTextAlongLineBackground,
                          rgbColor(0, 0, 0));
        drawTextAlongLine(expected.context, line, 0.0, 1.0, sizes, 15.0, kTextAlongLineBackground,
                          rgbColor(0, 0, 0));
        EXPECT_TRUE(scene.target.bitmap->pixels == expected.target.bitmap->pixels);

        // As the user reads it: across a wide box, up a narrow one.
        const auto [width, height] = inkSize(scene.target, box);
        if (turned) {
            EXPECT_GT(height, width);
        } else {
            EXPECT_GT(width, height);
        }
        std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
    }
}

TEST_F(RoomBoxScene, StairsAndStairwellsShowAnArrowUpTheirLongerSide)
{
    UnitSystemGuard units(false);
    const struct {
        int16_t command;
        bool arrow;
    } cases[] = {{roomBox::kStairsCommand, true}, {roomBox::kStairwellCommand, true}, {roomBox::kDefaultCommand, false}};
    for (const auto& c : cases) {
        for (const bool alongDepth : {false, true}) {
            SCOPED_TRACE(std::to_string(c.command) + (alongDepth ? " deeper than long" : " longer than deep"));
            std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
            // 200 by 60 along x, or 60 long and 200 deep: the run goes along x either way.
            roomBox box = alongDepth ? boxAlong(Vector2(0.0, -1.0, 60.0), 200.0) : boxAlong(Vector2(1.0, 0.0, 200.0), 60.0);
            box.setAxis(pvector(alongDepth ? Location2(130, 160) : Location2(30, 130), box.getAxis().getVector()));
            box.setRoomBoxCommand(c.command);
            box.drawObject(scene.context);
            // The shaft on the centre line between 0.78 and 0.93 of the run
            // (x 186 to 216), clear of the label round the centre.
            int shaft = 0;
            for (int x = 190; x <= 212; ++x) {
                shaft += scene.target.at(x, 130) != draw_test::kWhite ? 1 : 0;
            }
            EXPECT_EQ(shaft > 15, c.arrow) << shaft;
            // Nothing of it before 0.78.
            EXPECT_EQ(scene.target.at(180, 130), draw_test::kWhite);
        }
    }
}

TEST_F(RoomBoxScene, TheLabelNeedsTheViewAndItsPlanDefaults)
{
    roomBox box = boxAlong(Vector2(1.0, 0.0, 200.0), 100.0);
    scene.view.setDocument(nullptr);
    EXPECT_THROW(box.drawObject(scene.context), VixException);
    draw_test::Target target;
    windContext withoutView(nullptr, target.holder);
    EXPECT_THROW(box.drawObject(withoutView), VixException);
}

// --- Arrangement ---------------------------------------------------------------------------

TEST(RoomBoxArrangement, AResizeRebuildsTheDrawingOrderAndAMoveKeepsIt)
{
    UnitSystemGuard units(false);
    BoxPlan owner;
    // Each box was arranged at its size before it joined the list, which
    // holds them out of size order.
    roomBox* stairs = owner.place({0, 0}, Vector2(1.0, 0.0, 300.0), 200.0, roomBox::kStairsCommand, true);
    roomBox* small = owner.place({0, 1000}, Vector2(1.0, 0.0, 100.0), 100.0, roomBox::kDefaultCommand, true);
    roomBox* hall = owner.place({0, 2000}, Vector2(1.0, 0.0, 400.0), 200.0, roomBox::kHallCommand, true);
    roomBox* large = owner.place({0, 3000}, Vector2(1.0, 0.0, 200.0), 200.0, roomBox::kDefaultCommand, true);
    const std::vector<roomBox*> placed{stairs, small, hall, large};

    small->moveBy(Vector2(1.0, 0.0, 50.0));
    small->update(0);
    EXPECT_EQ(owner.inDrawingOrder(), placed);

    small->setWidth(150.0);
    small->update(0);
    // Largest plain rooms first, then halls, stairs last, in the slots the
    // boxes held.
    EXPECT_EQ(owner.inDrawingOrder(), (std::vector<roomBox*>{large, small, hall, stairs}));
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(dynamic_cast<roomBox*>(owner.sheet().getObjectList().getAt(slot))->getPictureIndex(), slot);
    }
    EXPECT_EQ(small->getLastDepth(), 150.0);
    EXPECT_EQ(small->getLastLength(), 100.0);
}

TEST(RoomBoxArrangement, ASideNearANeighboursSideLinesUpWithItAndSlidesToItsEnd)
{
    UnitSystemGuard units(false);
    const struct {
        const char* name;
        Location2 start;  // of the new box's axis
        Location2 expected;
    } cases[] = {
        // 5 in right of the neighbour's end side, its top 3 in above the
        // neighbour's: moved across by 5 and along by 3.
        {"near side and end", {205, 13}, {200, 10}},
        // The end is 20 in off: only the side lines up.
        {"end too far", {205, 40}, {200, 40}},
        // 13 in off the side: left alone.
        {"side too far", {213, 13}, {213, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxPlan owner;
        owner.place({0, 0}, Vector2(1.0, 0.0, 200.0), 100.0);
        roomBox* added = owner.place(c.start, Vector2(1.0, 0.0, 100.0), 80.0);
        added->update(0);
        EXPECT_NEAR(added->getAxis().getStart().x, c.expected.x, 1e-9);
        EXPECT_NEAR(added->getAxis().getStart().y, c.expected.y, 1e-9);
        EXPECT_NEAR(added->getLength(), 100.0, 1e-9);
    }
}

TEST(RoomBoxArrangement, TheHundredAndFirstBoxTakesNoPart)
{
    UnitSystemGuard units(false);
    for (const int before : {99, 100}) {
        SCOPED_TRACE(before);
        BoxPlan owner;
        owner.place({0, 0}, Vector2(1.0, 0.0, 200.0), 100.0);
        for (int i = 1; i < before; ++i) {
            owner.place({0, 1000.0 + 500.0 * i}, Vector2(1.0, 0.0, 100.0), 100.0);
        }
        roomBox* added = owner.place({205, 10}, Vector2(1.0, 0.0, 100.0), 80.0);
        added->update(0);
        EXPECT_NEAR(added->getAxis().getStart().x, before < 100 ? 200.0 : 205.0, 1e-9);
    }
}

TEST(RoomBoxArrangement, TheStatusBarCountsEveryRoomButPorchesDecksAndGarages)
{
    std::vector<std::string> shown;
    const StatusTextSink kept = setStatusTextSink([&](const std::string& text) { shown.push_back(text); });
    {
        UnitSystemGuard units(false);
        BoxPlan owner;
        // 12 by 12 ft and 10 by 12 ft count; the rest do not.
        owner.place({0, 0}, Vector2(1.0, 0.0, 144.0), 144.0);
        owner.place({0, 1000}, Vector2(1.0, 0.0, 240.0), 240.0, roomBox::kPorchCommand);
        owner.place({0, 2000}, Vector2(1.0, 0.0, 240.0), 240.0, roomBox::kDeckCommand);
        owner.place({0, 3000}, Vector2(1.0, 0.0, 240.0), 240.0, roomBox::kGarageCommand);
        owner.place({0, 4000}, Vector2(1.0, 0.0, 120.0), 144.0, roomBox::kStairsCommand)->update(0);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "264 sq ft");
    }
    {
        UnitSystemGuard units(true);
        EXPECT_EQ(roomBox::areaStatusText(400.0 * 300.0), "12.00 sq m");
    }
    setStatusTextSink(kept);
}

TEST(RoomBoxArrangement, AStairsBoxOnTheFirstFloorCarriesTheStairwellAbove)
{
    UnitSystemGuard units(false);
    BoxPlan owner;
    owner.document.setFloorPlan(2, std::make_unique<plan>(&owner.document));
    picture& above = *owner.document.getFloorPlan(2)->getSheetPicture();
    auto* plain = new roomBox;
    auto* well = new roomBox;
    well->setRoomBoxCommand(roomBox::kStairwellCommand);
    above.addObject(plain, -1, 0);
    above.addObject(well, -1, 0);
    roomBox* stairs = owner.place({40, 60}, Vector2(0.0, 1.0, 150.0), 42.0, roomBox::kStairsCommand);
    stairs->update(0);
    EXPECT_EQ(well->getAxis().getStart(), Location2(40, 60));
    EXPECT_NEAR(well->getLength(), 150.0, 1e-9);
    EXPECT_EQ(well->getDepth(), 42.0);
    EXPECT_NE(plain->getDepth(), 42.0);
}

TEST(RoomBoxArrangement, AStairsBoxWithoutAPlanReportsTheCheck)
{
    picture loose(nullptr);
    auto* stairs = new roomBox;
    stairs->setRoomBoxCommand(roomBox::kStairsCommand);
    loose.addObject(stairs, -1, 0);
    testing_support::ReportWatch reports(true);
    stairs->update(0);
    EXPECT_EQ(reports.count("pln != NULL"), 1);
}

// --- Picking, snapping and the stream ---------------------------------------------------------

TEST(RoomBox, ItIsPickedInsideByItsCentreAndSnapsByItsOwnKinds)
{
    roomBox box = boxAlong(Vector2(1.0, 0.0, 200.0), 100.0);
    EXPECT_EQ(box.pickScore({100, 0}), 0.0);
    EXPECT_NEAR(box.pickScore({100, 30}), 0.6, 1e-12);
    EXPECT_EQ(box.pickScore({100, 51}), 32766.0);
    EXPECT_EQ(box.pickScore({-1, 0}), 32766.0);
    SnapAlgorithmList algorithms{std::make_shared<GenericSnapAlgorithm>(2)};
    box.adjustSnapAlgorithms(algorithms);
    ASSERT_EQ(algorithms.size(), 2u);
    EXPECT_EQ(dynamic_cast<const GenericSnapAlgorithm&>(*algorithms[0]).getKind(), 18);
    EXPECT_EQ(dynamic_cast<const GenericSnapAlgorithm&>(*algorithms[1]).getKind(), 19);
}

TEST(RoomBox, TheStreamHoldsTheBoxThenTheCommandAndTheLastSizes)
{
    roomBox fresh;
    EXPECT_EQ(fresh.getRoomBoxCommand(), 629);
    EXPECT_TRUE(fresh.getFlags() & CADObject::kShowLength);
    EXPECT_EQ(fresh.getDefaultLayer(), 18);

    roomBox box = boxAlong(Vector2(0.0, 1.0, 150.0), 90.0);
    box.setRoomBoxCommand(604);
    box.update(0);
    memoryBufferIOStream out;
    box.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    ASSERT_GE(bytes.size(), 18u);
    const uint8_t* tail = bytes.data() + bytes.size() - 18;
    EXPECT_EQ(tail[0], 604 & 0xFF);
    EXPECT_EQ(tail[1], 604 >> 8);
    double depth, length;
    std::memcpy(&depth, tail + 2, 8);
    std::memcpy(&length, tail + 10, 8);
    EXPECT_EQ(depth, 90.0);
    EXPECT_EQ(length, 150.0);

    memoryBufferIOStream in(bytes);
    roomBox read;
    read.read(in);
    EXPECT_EQ(read.getRoomBoxCommand(), 604);
    EXPECT_EQ(read.getLastDepth(), 90.0);
    EXPECT_EQ(read.getLastLength(), 150.0);
    EXPECT_EQ(read.getDepth(), 90.0);
    EXPECT_EQ(read.getAxis().getStart(), box.getAxis().getStart());
    EXPECT_EQ(read.getBoxRoomTypeName(), "Deck");
    const roomBox copy(read);
    EXPECT_EQ(copy.getRoomBoxCommand(), 604);
    EXPECT_EQ(copy.getLastLength(), 150.0);
}

} // namespace
