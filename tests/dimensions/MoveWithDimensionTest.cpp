// Moving objects by their dimensions: a press on the number of a dimension
// segment between a selected wall and another opens the value box; the
// value typed there moves the wall until the segment reads it. The value
// shown changes nothing, a press beside every number starts nothing, a
// segment across one wall's thickness offers no choice, and a wall between
// two angled neighbours moves sideways so that its length changes by the
// typed difference.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "dimensions/DimensionValueEntry.h"
#include "dimensions/MoveWithDimensionBehavior.h"
#include "dimensions/dimenLine.h"
#include "edit/edit.h"
#include "rooms/WallPlanFixture.h"
#include "shell/TovelView.h"
#include "cad/picture.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

using testing_support::HookGuard;

// Two parallel walls 120 long at x = 0 and x = 120 and a dimension line
// across them at y = 10, measuring from the first wall's right face to the
// second's left face (114).
struct MoveScene : rooms_test::WallPlan {
    MoveScene()
    {
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setViewType(1);
        view.setPickTolerance(0.5);
        first = wall({0, -60}, {0, 60});
        second = wall({120, -60}, {120, 60});
        controller = new edit(view);
    }
    ~MoveScene() { edit::destroy(controller); }

    dimenLine* measure(Wall* a, int16_t kindA, Wall* b, int16_t kindB)
    {
        auto* line = new dimenLine(&document, nullptr);
        line->setPlan(floor);
        line->setDimensionKind(dimenLine::kDimenManual);
        line->setBaseSegment(pvector(Location2(-30, 10), Location2(150, 10)));
        for (const auto& [object, kind] : {std::pair{a, kindA}, std::pair{b, kindB}}) {
            dimenMark mark = dimenLine::makeMark(object, kind);
            mark.part = int16_t(object->getCurrentPart());
            mark.setAttachedObject(object);
            line->getMarks().push_back(mark);
        }
        EXPECT_EQ(line->normalizeMarks(), 0);
        floor->getDimensionList().push_back(line);
        controller->addTempDimension(line);
        return line;
    }
    double segment(const dimenLine& line) const
    {
        return line.getMarks().at(1).mPosition - line.getMarks().at(0).mPosition;
    }
    // The screen point of the line's first number.
    Location2 numberOf(const dimenLine& line) const
    {
        const double ppu = controller->toDevicePoint(Location2(0, 0)).distanceTo(controller->toDevicePoint(Location2(1, 0)));
        std::array<Location2, 4> box;
        std::array<Location2, 4> box2;
        EXPECT_TRUE(line.getTextBoxes(floor, ppu, 1, box, box2));
        Location2 middle(0, 0);
        for (const Location2& corner : box) {
            middle = Location2(middle.x + corner.x / 4.0, middle.y + corner.y / 4.0);
        }
        return controller->toDevicePoint(middle);
    }
    bool pressAt(MoveWithDimensionBehavior& behavior, const Location2& device)
    {
        return behavior.tryHandles(int(std::lround(device.x)), int(std::lround(device.y)));
    }
    bool release(MoveWithDimensionBehavior& behavior)
    {
        std::vector<lobject*> changed;
        return behavior.mouseUp(changed, nullptr, nullptr);
    }

    // A taken press shows the dimension cursor.
    testing_support::KeyStateGuard keys;
    TovelView view;
    Wall* first = nullptr;
    Wall* second = nullptr;
    edit* controller = nullptr;
};

// Answers the box with the value and, when asked, the whole-object button;
// remembers the value and the mode it was shown.
struct Answer {
    double value = 0.0;
    bool whole = false;
    double shown = -1.0;
    int32_t mode = -1;
    DimensionValueEntry entry()
    {
        return [this](const Location2&, TovelView&, dimenLine&, double current, int32_t& m) {
            shown = current;
            mode = m;
            if (whole) {
                m |= kValueEntryWholeObject;
            }
            return value;
        };
    }
};

} // namespace

TEST(MoveWithDimension, TheTypedValueMovesTheSelectedWallUntilTheSegmentReadsItByEdgeOrWhole)
{
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole object" : "edge");
        MoveScene scene;
        dimenLine* line = scene.measure(scene.first, 5, scene.second, 4);
        ASSERT_NEAR(scene.segment(*line), 114.0, 1e-9);
        scene.controller->selectObjects({scene.second});
        Answer answer{144.0, whole};
        HookGuard<DimensionValueEntry> box(setDimensionValueEntry, answer.entry());
        MoveWithDimensionBehavior behavior(*scene.controller);
        ASSERT_TRUE(behavior.tryHandles(0, 0) == false) << "a press beside the number was taken";
        ASSERT_TRUE(scene.pressAt(behavior, scene.numberOf(*line)));
        EXPECT_TRUE(behavior.movesSecond());
        EXPECT_FALSE(behavior.movesFirst());
        EXPECT_TRUE(scene.release(behavior));
        EXPECT_NEAR(answer.shown, 114.0, 1e-9);
        EXPECT_EQ(answer.mode, 0) << "a wall offers the choice, one edge first";
        EXPECT_NEAR(scene.second->getEndPoint(0).x, 150.0, 1e-9);
        EXPECT_NEAR(scene.second->getEndPoint(1).x, 150.0, 1e-9);
        EXPECT_NEAR(scene.first->getEndPoint(0).x, 0.0, 1e-9);
        line->update(0);
        EXPECT_NEAR(scene.segment(*line), 144.0, 1e-9);
    }
}

TEST(MoveWithDimension, TheShownValueOrAPressOnNoNumberChangesNothing)
{
    MoveScene scene;
    dimenLine* line = scene.measure(scene.first, 5, scene.second, 4);
    scene.controller->selectObjects({scene.second});
    Answer answer{114.0};
    HookGuard<DimensionValueEntry> box(setDimensionValueEntry, answer.entry());
    MoveWithDimensionBehavior behavior(*scene.controller);
    ASSERT_TRUE(scene.pressAt(behavior, scene.numberOf(*line)));
    EXPECT_FALSE(scene.release(behavior));
    EXPECT_NEAR(scene.second->getEndPoint(0).x, 120.0, 1e-12);
    // Beside the number, on the line between the walls, and with nothing of
    // the segment selected.
    EXPECT_FALSE(scene.pressAt(behavior, scene.controller->toDevicePoint(Location2(30, 10))));
    scene.controller->selectObjects({});
    EXPECT_FALSE(scene.pressAt(behavior, scene.numberOf(*line)));
}

TEST(MoveWithDimension, ASegmentAcrossTheSelectedWallsThicknessOffersNoChoice)
{
    MoveScene scene;
    dimenLine* line = scene.measure(scene.second, 4, scene.second, 5);
    ASSERT_NEAR(scene.segment(*line), 6.0, 1e-9);
    scene.controller->selectObjects({scene.second});
    Answer answer{6.0};
    HookGuard<DimensionValueEntry> box(setDimensionValueEntry, answer.entry());
    MoveWithDimensionBehavior behavior(*scene.controller);
    ASSERT_TRUE(scene.pressAt(behavior, scene.numberOf(*line)));
    EXPECT_TRUE(behavior.bothSelected());
    scene.release(behavior);
    EXPECT_EQ(answer.mode, 2) << "one edge and no buttons";
}

TEST(MoveWithDimension, AWallBetweenAngledNeighboursMovesSidewaysBySinesSoItsLengthChangesByTheValue)
{
    EXPECT_NEAR(angledEdgeOffset(0.0, 2.0 * std::numbers::pi / 3.0, std::numbers::pi / 3.0, 12.0),
                12.0 * std::sin(std::numbers::pi / 3.0) * std::sin(std::numbers::pi / 3.0) /
                    std::sin(2.0 * std::numbers::pi / 3.0),
                1e-12);
    EXPECT_EQ(angledEdgeOffset(0.0, 0.0, 0.0, 12.0), 0.0) << "parallel neighbours";
    MoveScene scene;
    const double h = 60.0 * std::sin(std::numbers::pi / 3.0);
    Wall* middle = scene.wall({0, 200}, {120, 200});
    scene.wall({0, 200}, {-30, 200 + h});
    scene.wall({120, 200}, {150, 200 + h});
    ASSERT_NEAR(middle->getLength(), 120.0, 1e-9);
    scene.controller->selectObjects({middle});
    MoveWithDimensionBehavior behavior(*scene.controller);
    ASSERT_TRUE(behavior.moveBothEnds(*middle, Vector2(1.0, 0.0, 1.0), 12.0));
    // 12 sin 60 sin 60 / sin 120 up, and 12 longer.
    EXPECT_NEAR(middle->getEndPoint(0).y, 200.0 + 12.0 * std::sin(std::numbers::pi / 3.0), 1e-6);
    EXPECT_NEAR(middle->getEndPoint(1).x - middle->getEndPoint(0).x, 132.0, 1e-6);
}

TEST(MoveWithDimension, AStairSectionOffersTheStairChoicesAndTheEntireStaircaseMovesWithIt)
{
    MoveScene scene;
    // A flight along +x from (0, 200) to (100, 200) and a landing beyond it,
    // linked.
    picture stairs;
    auto* flight = new stairSection();
    flight->deleteAllEdges();
    Line* edge = Line::withLineBox();
    edge->setPvector(pvector(Location2(0, 200), Location2(100, 200)));
    flight->appendEdge(edge);
    flight->setWidth(36.0);
    stairs.addObject(flight, -1, 0);
    auto* platform = new landing();
    const pvector sides[] = {pvector(Location2(100, 182), Location2(100, 218)),
                             pvector(Location2(100, 218), Location2(136, 218)),
                             pvector(Location2(136, 218), Location2(136, 182)),
                             pvector(Location2(136, 182), Location2(100, 182))};
    platform->setOutlineFromSegments(sides, 4);
    stairs.addObject(platform, -1, 0);
    flight->connectEnd(1, platform, 0);
    // A line from the first wall to the flight's start: 50.
    auto* line = new dimenLine(&scene.document, nullptr);
    line->setPlan(scene.floor);
    line->setDimensionKind(dimenLine::kDimenManual);
    line->setBaseSegment(pvector(Location2(-50, 230), Location2(150, 230)));
    for (const auto& [object, at] : {std::pair<lobject*, double>{scene.first, 0.0}, {flight, 50.0}}) {
        dimenMark mark;
        mark.object = object;
        mark.mPosition = at;
        line->getMarks().push_back(mark);
    }
    scene.floor->getDimensionList().push_back(line);
    scene.controller->addTempDimension(line);
    scene.controller->selectObjects({flight});
    Answer answer{80.0, true};
    HookGuard<DimensionValueEntry> box(setDimensionValueEntry, answer.entry());
    MoveWithDimensionBehavior behavior(*scene.controller);
    ASSERT_TRUE(scene.pressAt(behavior, scene.numberOf(*line)));
    EXPECT_TRUE(scene.release(behavior));
    EXPECT_EQ(answer.mode, 5) << "the stair wording, whole staircase";
    EXPECT_NEAR(flight->getEndPoint(STARTV).x, 30.0, 1e-9);
    EXPECT_NEAR(platform->getLine(0).getStart().x, 130.0, 1e-9) << "the landing stayed";
    scene.controller->selectObjects({});
    scene.controller->clearTempDimensions();
}
