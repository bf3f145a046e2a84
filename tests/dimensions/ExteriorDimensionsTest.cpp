// Automatic exterior dimensions: the lines one exterior outline gets, and the
// command that replaces a floor's automatic lines with new ones.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "dimensions/AutoExteriorDimensionsBehavior.h"
#include "dimensions/ExteriorDimensions.h"
#include "dimensions/dimenLine.h"
#include "document/FileVersions.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "rooms/WallPlanFixture.h"
#include "shell/TovelView.h"

namespace {

// A floor with its view, on which walls are drawn joined like the wall tool
// joins them.
struct ExteriorScene : rooms_test::WallPlan {
    ExteriorScene()
    {
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setViewType(1);
        setOption(8, false);
        setOption(9, false);
    }
    void setOption(int option, bool on)
    {
        std::array<uint32_t, 4> words = floor->getDisplayOptions();
        const uint32_t bit = uint32_t(1) << (option % 32);
        words[static_cast<size_t>(option / 32)] = on ? (words[option / 32] | bit) : (words[option / 32] & ~bit);
        floor->setDisplayOptions(words);
    }
    // The floor's exterior outline after its rooms are rebuilt; null when
    // there is none.
    room* exterior()
    {
        floor->rebuildRooms(1, kVersionNewest);
        room* found = nullptr;
        for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
            room* r = floor->getRooms().getAt(i);
            if (r != nullptr && r->getSignedArea() < 0.0 && !r->getWallSides().empty()) {
                found = r;
            }
        }
        return found;
    }
    // The lines of the floor's exterior outline, with a failure noted for
    // the case named when there is no outline.
    std::vector<dimenLine*> dimensionExterior(const std::string& name)
    {
        std::vector<dimenLine*> lines;
        room* outline = exterior();
        if (outline == nullptr) {
            ADD_FAILURE() << name << ": no exterior outline";
            return lines;
        }
        EXPECT_TRUE(ExteriorDimensions::dimensionExteriorOutline(*outline, view, lines)) << name;
        return lines;
    }
    // The lines of the exterior outline of a 480 by 360 rectangle of
    // walls; none when the rectangle has no exterior outline.
    std::vector<dimenLine*> dimensionRectangle()
    {
        loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
        std::vector<dimenLine*> lines;
        if (room* outline = exterior()) {
            EXPECT_TRUE(ExteriorDimensions::dimensionExteriorOutline(*outline, view, lines));
        }
        return lines;
    }
    std::vector<dimenLine*> dimensionLines()
    {
        std::vector<dimenLine*> lines;
        for (lobject* object : floor->getDimensionList()) {
            if (auto* line = dynamic_cast<dimenLine*>(object)) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    TovelView view;
};

// Where a line lies: its direction's axis (0 along x), its place across it
// and its extent along it.
struct Placed {
    int axis = 0;
    double across = 0.0;
    double from = 0.0;
    double to = 0.0;
};

Placed placed(const dimenLine& line)
{
    const Location2 a = line.getBaseSegment().getStart();
    const Location2 b = line.getEndPoint();
    Placed p;
    p.axis = std::fabs(b.x - a.x) > std::fabs(b.y - a.y) ? 0 : 1;
    p.across = p.axis == 0 ? a.y : a.x;
    p.from = p.axis == 0 ? std::min(a.x, b.x) : std::min(a.y, b.y);
    p.to = p.axis == 0 ? std::max(a.x, b.x) : std::max(a.y, b.y);
    return p;
}

} // namespace

TEST(ExteriorDimensions, ARectangleGetsOneStructureLinePerFaceOutsideIt)
{
    ExteriorScene scene;
    const std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    room* outline = scene.exterior();
    ASSERT_NE(outline, nullptr) << "the rectangle has no exterior outline";
    std::vector<dimenLine*> lines;
    EXPECT_TRUE(ExteriorDimensions::dimensionExteriorOutline(*outline, scene.view, lines));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(scene.dimensionLines().size(), 4u) << "the lines are not in the plan";
    // The outer faces lie 3 outside the wall lines; every line stands the
    // first-line offset outside its face and runs from corner to corner.
    const double offset = ExteriorDimensions::kFirstLineOffset;
    std::vector<double> acrossX;
    std::vector<double> acrossY;
    for (const dimenLine* line : lines) {
        EXPECT_EQ(line->getDimensionKind(), dimenLine::kDimenUnset);
        ASSERT_EQ(line->getMarks().size(), 2u);
        const lobject* a = line->getMarks()[0].object;
        const lobject* b = line->getMarks()[1].object;
        EXPECT_NE(a, b);
        EXPECT_NE(std::find(walls.begin(), walls.end(), a), walls.end());
        EXPECT_NE(std::find(walls.begin(), walls.end(), b), walls.end());
        const Placed p = placed(*line);
        (p.axis == 0 ? acrossY : acrossX).push_back(p.across);
        EXPECT_NEAR(p.from, -3.0, 1e-6);
        EXPECT_NEAR(p.to, p.axis == 0 ? 483.0 : 363.0, 1e-6);
        EXPECT_NEAR(line->getLength(), p.axis == 0 ? 486.0 : 366.0, 1e-6);
    }
    std::sort(acrossX.begin(), acrossX.end());
    std::sort(acrossY.begin(), acrossY.end());
    ASSERT_EQ(acrossX.size(), 2u);
    ASSERT_EQ(acrossY.size(), 2u);
    EXPECT_NEAR(acrossY[0], -3.0 - offset, 1e-6);
    EXPECT_NEAR(acrossY[1], 363.0 + offset, 1e-6);
    EXPECT_NEAR(acrossX[0], -3.0 - offset, 1e-6);
    EXPECT_NEAR(acrossX[1], 483.0 + offset, 1e-6);
}

TEST(ExteriorDimensions, ANoLocateWallIsNeverMarked)
{
    ExteriorScene scene;
    const std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    // The left wall: the faces along y lose a corner mark each and keep one;
    // its own face makes no tag.
    walls[3]->setNoLocate(true);
    room* outline = scene.exterior();
    ASSERT_NE(outline, nullptr);
    std::vector<dimenLine*> lines;
    ExteriorDimensions::dimensionExteriorOutline(*outline, scene.view, lines);
    for (const dimenLine* line : lines) {
        for (const dimenMark& mark : line->getMarks()) {
            EXPECT_NE(mark.object, walls[3]);
        }
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const dimenLine* line) { return placed(*line).axis == 1; }),
              1);
}

TEST(ExteriorDimensions, TheFrontRunTakesTheFrontmostSidesAndHidesThoseBehindThem)
{
    std::vector<ListTag> tags(4);
    // Two sides at the front with a gap, one just behind (hidden by the
    // first), and one beyond the front range.
    tags[0].depth = 0.0;
    tags[0].ends = {0.0, 100.0};
    tags[1].depth = 10.0;
    tags[1].ends = {150.0, 300.0};
    tags[2].depth = 5.0;
    tags[2].ends = {20.0, 80.0};
    tags[3].depth = 500.0;
    tags[3].ends = {400.0, 500.0};
    std::vector<ListTag*> pointers{&tags[0], &tags[1], &tags[2], &tags[3]};
    double offset = 0.0;
    EXPECT_EQ(ExteriorDimensions::selectFrontRun(pointers, 32766.0, offset), 2);
    EXPECT_EQ(pointers[0], &tags[0]);
    EXPECT_EQ(pointers[1], &tags[1]);
    EXPECT_EQ(tags[2].visible, 0);
    EXPECT_EQ(tags[3].visible, 0);
    EXPECT_NEAR(offset, ExteriorDimensions::kFirstLineOffset, 1e-12);
    // A gap wider than the limit ends the run; the offset follows the run.
    EXPECT_EQ(ExteriorDimensions::selectFrontRun(pointers, 12.0, offset), 1);
    EXPECT_THROW((void)tags[0].getEnd(2), VixException);
}

namespace {

struct CommandScene : ExteriorScene {
    CommandScene() : controller(new edit(view)) { controller->setMode(AutoExteriorDimensionsBehavior::kCommandId); }
    ~CommandScene()
    {
        command.reset();
        edit::destroy(controller);
    }
    AutoExteriorDimensionsBehavior& makeCommand()
    {
        command = std::make_unique<AutoExteriorDimensionsBehavior>(*controller);
        return *command;
    }
    edit* controller;
    std::unique_ptr<AutoExteriorDimensionsBehavior> command;
};

} // namespace

TEST(AutoExteriorDimensions, ASecondRunGivesTheSameLinesAndAHandDrawnLineSurvivesBoth)
{
    CommandScene scene;
    scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    auto* manual = new dimenLine(&scene.document, nullptr);
    manual->setPlan(scene.floor);
    manual->setDimensionKind(dimenLine::kDimenManual);
    manual->setBaseSegment(pvector(Location2(100, 100), Location2(200, 100)));
    manual->getMarks().resize(2);
    manual->getMarks()[1].mPosition = 100.0;
    scene.floor->getDimensionList().push_back(manual);

    const auto run = [&scene] {
        EXPECT_TRUE(scene.makeCommand().dimensionFloor());
        std::vector<std::array<double, 4>> ends;
        for (const dimenLine* line : scene.dimensionLines()) {
            if (line->getDimensionKind() == dimenLine::kDimenUnset) {
                const Location2 a = line->getBaseSegment().getStart();
                const Location2 b = line->getEndPoint();
                ends.push_back({a.x, a.y, b.x, b.y});
            }
        }
        std::sort(ends.begin(), ends.end());
        return ends;
    };
    const auto first = run();
    EXPECT_EQ(first.size(), 4u);
    const auto second = run();
    EXPECT_EQ(first, second);
    const std::vector<dimenLine*> all = scene.dimensionLines();
    EXPECT_EQ(all.size(), 5u);
    EXPECT_NE(std::find(all.begin(), all.end(), manual), all.end()) << "the hand-drawn line went";
}

TEST(AutoExteriorDimensions, AnOutlineBelowTheMinimumAreaGetsNothingAndTheAngleCountComesBack)
{
    CommandScene scene;
    // 36 x 36 outside the walls: nine square feet.
    scene.loop({{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    const int16_t before = gActiveAngleCodes;
    gActiveAngleCodes = 14;
    scene.makeCommand().dimensionFloor();
    EXPECT_EQ(gActiveAngleCodes, 14);
    gActiveAngleCodes = before;
    for (const dimenLine* line : scene.dimensionLines()) {
        EXPECT_NE(line->getDimensionKind(), dimenLine::kDimenUnset) << "a small outline was dimensioned";
    }
}

TEST(AutoExteriorDimensions, ParallelLinesCloserThanTheNumberHeightMergeAndRepeatsGo)
{
    CommandScene scene;
    std::vector<dimenLine*> lines = scene.dimensionRectangle();
    ASSERT_EQ(lines.size(), 4u);
    // A copy of the first line: a repeat, dropped.
    auto* copy = new dimenLine(*lines[0]);
    scene.floor->getDimensionList().push_back(copy);
    lines.push_back(copy);
    std::vector<std::unique_ptr<dimenLine>> removed;
    AutoExteriorDimensionsBehavior::mergeWith(0, lines, removed);
    EXPECT_EQ(lines[4], nullptr);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].get(), copy);
    EXPECT_EQ(lines[0]->getMarks().size(), 2u);
}

TEST(ExteriorDimensions, WithTheOpeningsLineAskedForAFaceWithoutOpeningsGetsNone)
{
    ExteriorScene scene;
    scene.setOption(8, true);
    const std::vector<dimenLine*> lines = scene.dimensionRectangle();
    ASSERT_EQ(lines.size(), 4u);
    std::vector<double> across;
    for (const dimenLine* line : lines) {
        const Placed p = placed(*line);
        across.push_back(std::fabs(p.across - (p.across < 0 ? -3.0 : (p.axis == 0 ? 363.0 : 483.0))));
    }
    // Every line keeps its place at the first-line offset.
    for (const double distance : across) {
        EXPECT_NEAR(distance, ExteriorDimensions::kFirstLineOffset, 1e-6);
    }
}

TEST(ExteriorDimensions, ALineWithoutAPlanIsNotInstalled)
{
    ExteriorScene scene;
    const std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    dimenLine line(&scene.document, nullptr);
    line.setDimensionKind(dimenLine::kDimenUnset);
    line.setBaseSegment(pvector(Location2(-3, -41), Location2(483, -41)));
    std::vector<dimenMark> marks;
    for (Wall* wall : {walls[3], walls[1]}) {
        dimenMark mark = dimenLine::makeMark(wall, 5);
        mark.part = static_cast<int16_t>(wall->getCurrentPart());
        marks.push_back(mark);
    }
    // No plan to hold it: reported, and the line keeps no marks.
    EXPECT_FALSE(ExteriorDimensions::installMarks(line, marks));
    EXPECT_TRUE(line.getMarks().empty());
    EXPECT_TRUE(scene.dimensionLines().empty());
}

namespace {

// The front face's openings line of a rectangle with a window of the given
// trim width (in rounded inches) in its front wall: how far it stands
// outside the front wall's face, and the distance of its window mark.
struct OpeningsLinePlace {
    bool found = false;
    double outside = 0.0;
    double windowDistance = 0.0;
};

OpeningsLinePlace frontOpeningsLine(double trimInches)
{
    ExteriorScene scene;
    scene.setOption(8, true);
    const std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    auto* window = new nwindow(&scene.document);
    window->setWidth(36.0);
    window->setWall(walls[0]);
    window->moveAlongWall(200.0);
    window->setTrimWidth(static_cast<int16_t>(std::lround(trimInches * gRoundUnitsPerInch / gFineIncrement)));
    walls[0]->attachOpening(window);
    room* outline = scene.exterior();
    OpeningsLinePlace result;
    if (outline == nullptr) {
        return result;
    }
    std::vector<dimenLine*> lines;
    ExteriorDimensions::dimensionExteriorOutline(*outline, scene.view, lines);
    for (const dimenLine* line : lines) {
        for (const dimenMark& mark : line->getMarks()) {
            if (mark.object == window) {
                result.found = true;
                result.outside = -3.0 - placed(*line).across;
                result.windowDistance = std::fabs(mark.mDistance);
            }
        }
    }
    return result;
}

} // namespace

TEST(ExteriorDimensions, WideTrimPushesTheOpeningsLineOutByWhatItReachesPastEightInches)
{
    const OpeningsLinePlace plain = frontOpeningsLine(0.0);
    ASSERT_TRUE(plain.found) << "the window got no mark on an openings line";
    EXPECT_NEAR(plain.outside, ExteriorDimensions::kFirstLineOffset, 1e-6);
    // Trim up to an inch past the allowance leaves the line; beyond, the
    // line and every mark's distance move by all of it.
    const struct {
        double trim;
        double shift;
    } cases[] = {{8.0, 0.0}, {9.0, 0.0}, {10.0, 2.0}, {14.0, 6.0}};
    for (const auto& c : cases) {
        const OpeningsLinePlace trimmed = frontOpeningsLine(c.trim);
        ASSERT_TRUE(trimmed.found) << "trim " << c.trim;
        EXPECT_NEAR(trimmed.outside - plain.outside, c.shift, 1e-6) << "trim " << c.trim;
        EXPECT_NEAR(trimmed.windowDistance - plain.windowDistance, c.shift, 1e-6) << "trim " << c.trim;
    }
}

namespace {

// What stays known of a line after its floor is gone.
struct LineSummary {
    Placed at;
    size_t marks = 0;
    // Whether its end marks are on the same objects as the ends of the line
    // just inside it.
    bool endsAsInside = false;
};

} // namespace

TEST(ExteriorDimensions, WithTheSidesLineAskedForAFaceOfSeveralSidesGetsTheOverallLineOutsideIt)
{
    // A front stepped 48 out along its right half: the step's corners are
    // marks of the front's line between the outline's ends.
    const std::vector<Location2> corners{{0, 0}, {240, 0}, {240, -48}, {480, -48}, {480, 360}, {0, 360}};
    // The front's lines, innermost first, and the back's.
    const auto frontAndBack = [&corners](bool sidesLine) {
        ExteriorScene scene;
        scene.setOption(9, sidesLine);
        scene.loop(corners);
        std::vector<const dimenLine*> front;
        std::vector<LineSummary> back;
        if (room* outline = scene.exterior()) {
            std::vector<dimenLine*> lines;
            ExteriorDimensions::dimensionExteriorOutline(*outline, scene.view, lines);
            for (const dimenLine* line : lines) {
                const Placed p = placed(*line);
                if (p.axis == 0 && p.across < -51.0) {
                    front.push_back(line);
                } else if (p.axis == 0 && p.across > 363.0) {
                    back.push_back(LineSummary{p, line->getMarks().size(), false});
                }
            }
        }
        std::sort(front.begin(), front.end(),
                  [](const dimenLine* a, const dimenLine* b) { return placed(*a).across > placed(*b).across; });
        std::vector<LineSummary> summaries;
        for (size_t i = 0; i < front.size(); ++i) {
            LineSummary summary{placed(*front[i]), front[i]->getMarks().size(), false};
            if (i > 0 && !front[i]->getMarks().empty() && !front[i - 1]->getMarks().empty()) {
                summary.endsAsInside =
                    front[i]->getMarks().front().object == front[i - 1]->getMarks().front().object &&
                    front[i]->getMarks().back().object == front[i - 1]->getMarks().back().object;
            }
            summaries.push_back(summary);
        }
        return std::make_pair(summaries, back);
    };
    const auto [plainFront, plainBack] = frontAndBack(false);
    ASSERT_EQ(plainFront.size(), 1u);
    EXPECT_GE(plainFront[0].marks, 3u) << "the step's corners are not marked";
    EXPECT_EQ(plainBack.size(), 1u);

    const auto [front, back] = frontAndBack(true);
    ASSERT_EQ(front.size(), 2u) << "no overall line outside the front's sides line";
    EXPECT_NEAR(front[0].at.across, plainFront[0].at.across, 1e-6) << "the sides line moved";
    EXPECT_NEAR(front[0].at.across - front[1].at.across, ExteriorDimensions::kLineSpacing, 1e-6);
    EXPECT_EQ(front[0].marks, plainFront[0].marks);
    EXPECT_EQ(front[1].marks, 2u);
    EXPECT_NEAR(front[1].at.from, front[0].at.from, 1e-6);
    EXPECT_NEAR(front[1].at.to, front[0].at.to, 1e-6);
    EXPECT_TRUE(front[1].endsAsInside) << "the overall line does not end where the sides line does";
    // A face of one side has nothing between its ends: no second line.
    EXPECT_EQ(back.size(), 1u);
}

TEST(ExteriorDimensions, TheFaceOptionsMarkBothFacesOfTheCornerWallsOrTheMainLayersFaces)
{
    // The front line of the rectangle under the face options: its marks'
    // places along it and their point ids.
    const auto frontMarks = [](std::initializer_list<int> options) {
        ExteriorScene scene;
        for (const int option : options) {
            scene.setOption(option, true);
        }
        std::vector<std::pair<double, int16_t>> marks;
        for (const dimenLine* line : scene.dimensionRectangle()) {
            const Placed p = placed(*line);
            if (p.axis == 0 && p.across < 0.0) {
                for (const dimenMark& mark : line->getMarks()) {
                    marks.emplace_back(p.from + mark.mPosition, mark.kind);
                }
            }
        }
        std::sort(marks.begin(), marks.end());
        return marks;
    };
    // Each corner wall's outer face only, without the options: the walls
    // run round the house against the clock, so that is their right face
    // (point id 5).
    const auto outer = frontMarks({});
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_NEAR(outer[0].first, -3.0, 1e-6);
    EXPECT_NEAR(outer[1].first, 483.0, 1e-6);
    EXPECT_EQ(outer[0].second, 5);
    EXPECT_EQ(outer[1].second, 5);
    // Both faces of both corner walls.
    const auto both = frontMarks({19});
    ASSERT_EQ(both.size(), 4u);
    const double places[] = {-3.0, 3.0, 477.0, 483.0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(both[i].first, places[i], 1e-6) << "mark " << i;
        EXPECT_TRUE(both[i].second == 4 || both[i].second == 5) << "mark " << i;
    }
    // The main layer's faces carry point ids 6 and 7.
    const auto mainLayer = frontMarks({12, 19});
    ASSERT_EQ(mainLayer.size(), 4u);
    for (const auto& mark : mainLayer) {
        EXPECT_TRUE(mark.second == 6 || mark.second == 7);
    }
    // Both faces only where the nearer face is the pair's first (id 4):
    // here neither, so the outer faces stay alone.
    EXPECT_EQ(frontMarks({19, 31}), outer);
}

TEST(AutoExteriorDimensions, OutsideAPlanViewTheCommandWarnsAndChangesNothing)
{
    CommandScene scene;
    scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    ASSERT_TRUE(scene.makeCommand().dimensionFloor());
    const std::vector<dimenLine*> before = scene.dimensionLines();
    ASSERT_EQ(before.size(), 4u);
    scene.view.setViewType(2);
    testing_support::ReportWatch watch;
    std::vector<lobject*> changed;
    EXPECT_FALSE(scene.makeCommand().mouseUp(changed, nullptr, nullptr));
    EXPECT_EQ(watch.countCode(272025002), 1);
    EXPECT_EQ(scene.dimensionLines(), before) << "the floor's automatic lines changed outside a plan view";
}

TEST(AutoExteriorDimensions, ALineLeftWithOnlyMarksOnAHiddenWallIsDeleted)
{
    CommandScene scene;
    const std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    // The left wall on a layer of its own, not shown: the front and back
    // lines keep only their right corner, and go; the side lines measure
    // between the front and back walls and stay.
    walls[3]->setLayerId(LayerID(-40));
    scene.view.setLayerDisplayed(LayerID(-40), false);
    ASSERT_FALSE(scene.view.isLayerDisplayed(walls[3]->getEffectiveLayerId()));
    ASSERT_TRUE(scene.makeCommand().dimensionFloor());
    const std::vector<dimenLine*> lines = scene.dimensionLines();
    EXPECT_EQ(lines.size(), 2u);
    for (const dimenLine* line : lines) {
        EXPECT_EQ(placed(*line).axis, 1) << "a line along the front or back stayed";
        EXPECT_GE(line->getMarks().size(), 2u);
        for (const dimenMark& mark : line->getMarks()) {
            EXPECT_NE(mark.object, walls[3]);
        }
    }
}

namespace {

// A line of the merge test: its ends and its marks (wall index and point
// id), as both floors of the test make it.
struct MergeLineSpec {
    Location2 a;
    Location2 b;
    std::vector<std::pair<size_t, int16_t>> marks;
};

// A floor of walls across y (x 0, 60, 120, 180; y 0 to 100) and along x
// (y 200 and 260), and new lines made from the specs.
struct MergeFloor : CommandScene {
    explicit MergeFloor(const std::vector<MergeLineSpec>& specs)
    {
        for (const double x : {0.0, 60.0, 120.0, 180.0}) {
            walls.push_back(wall({x, 0}, {x, 100}));
        }
        for (const double y : {200.0, 260.0}) {
            walls.push_back(wall({-100, y}, {-20, y}));
        }
        for (const MergeLineSpec& spec : specs) {
            auto* line = new dimenLine(&document, nullptr);
            line->setPlan(floor);
            line->setDimensionKind(dimenLine::kDimenUnset);
            line->setBaseSegment(pvector(spec.a, spec.b));
            for (const auto& [index, kind] : spec.marks) {
                dimenMark mark = dimenLine::makeMark(walls[index], kind);
                mark.part = static_cast<int16_t>(walls[index]->getCurrentPart());
                mark.setAttachedObject(walls[index]);
                line->getMarks().push_back(mark);
            }
            line->normalizeMarks();
            floor->getDimensionList().push_back(line);
            lines.push_back(line);
        }
    }
    // Each entry: gone, or its ends and its marks by wall index and id.
    std::vector<std::string> outcome() const
    {
        std::vector<std::string> result;
        for (const dimenLine* line : lines) {
            if (line == nullptr) {
                result.emplace_back("gone");
                continue;
            }
            std::string text;
            const Location2 a = line->getBaseSegment().getStart();
            const Location2 b = line->getEndPoint();
            char ends[128];
            std::snprintf(ends, sizeof ends, "%.6f %.6f %.6f %.6f:", a.x, a.y, b.x, b.y);
            text += ends;
            for (const dimenMark& mark : line->getMarks()) {
                const auto at = std::find(walls.begin(), walls.end(), mark.object);
                text += " " + std::to_string(at - walls.begin()) + "/" + std::to_string(mark.kind);
            }
            result.push_back(text);
        }
        return result;
    }
    std::vector<Wall*> walls;
    std::vector<dimenLine*> lines;
};

} // namespace

TEST(AutoExteriorDimensions, MergingThroughTheIndexEndsAsMergingEachLineWithEveryOtherDoes)
{
    // Many new lines along x, some repeated, some a hair apart, some within
    // or beyond a number height of another, some the other way round or a
    // hair off the axis (still parallel), a few along y.
    std::mt19937 random(20270103u);
    const std::vector<double> offsets{-40.0, -12.0, -5.0, -4.0, 0.0, 3.0, 50.0, 104.0, 106.0, 130.0, 131.5};
    std::vector<MergeLineSpec> specs;
    for (int i = 0; i < 400; ++i) {
        MergeLineSpec spec;
        const double y = offsets[random() % offsets.size()];
        const int shape = static_cast<int>(random() % 10);
        if (shape < 7) {
            spec.a = Location2(-30.0, y);
            spec.b = Location2(250.0, y);
        } else if (shape == 7) {
            spec.a = Location2(250.0, y);
            spec.b = Location2(-30.0, y);
        } else if (shape == 8) {
            spec.a = Location2(-30.0, y);
            spec.b = Location2(250.0, y + 0.005);
        } else {
            const double x = -60.0 - 10.0 * static_cast<double>(random() % 3);
            spec.a = Location2(x, 150.0);
            spec.b = Location2(x, 300.0);
        }
        const size_t count = 2 + random() % 3;
        for (size_t k = 0; k < count; ++k) {
            const size_t wall = shape == 9 ? 4 + random() % 2 : random() % 4;
            spec.marks.emplace_back(wall, static_cast<int16_t>(4 + random() % 2));
        }
        specs.push_back(spec);
    }
    MergeFloor pairwise(specs);
    MergeFloor indexed(specs);
    ASSERT_EQ(pairwise.outcome(), indexed.outcome());
    std::vector<std::unique_ptr<dimenLine>> removedPairwise;
    for (size_t i = 0; i < pairwise.lines.size(); ++i) {
        AutoExteriorDimensionsBehavior::mergeWith(i, pairwise.lines, removedPairwise);
    }
    std::vector<std::unique_ptr<dimenLine>> removedIndexed;
    AutoExteriorDimensionsBehavior::mergeAll(indexed.lines, removedIndexed);
    // The test means something only if lines were folded and dropped.
    EXPECT_GT(removedPairwise.size(), 100u);
    EXPECT_LT(removedPairwise.size(), specs.size() - 5);
    EXPECT_EQ(removedIndexed.size(), removedPairwise.size());
    EXPECT_EQ(indexed.outcome(), pairwise.outcome());
}

TEST(ExteriorDimensions, TheOpeningsLineIsCutWhereTwoWallMarksFollowEachOther)
{
    // The stepped front with a window in its left half: the openings line
    // runs from the left corner over the window to the step, not on along
    // the step's faces and the right half, which have no openings.
    ExteriorScene scene;
    scene.setOption(8, true);
    const std::vector<Wall*> walls =
        scene.loop({{0, 0}, {240, 0}, {240, -48}, {480, -48}, {480, 360}, {0, 360}});
    auto* window = new nwindow(&scene.document);
    window->setWidth(36.0);
    window->setWall(walls[0]);
    window->moveAlongWall(120.0);
    walls[0]->attachOpening(window);
    room* outline = scene.exterior();
    ASSERT_NE(outline, nullptr);
    std::vector<dimenLine*> lines;
    ExteriorDimensions::dimensionExteriorOutline(*outline, scene.view, lines);
    const dimenLine* openings = nullptr;
    for (const dimenLine* line : lines) {
        for (const dimenMark& mark : line->getMarks()) {
            if (mark.object == window) {
                EXPECT_EQ(openings, nullptr) << "the window is on two lines";
                openings = line;
            }
        }
    }
    ASSERT_NE(openings, nullptr) << "no openings line";
    const std::vector<dimenMark>& marks = openings->getMarks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].object, walls[5]) << "the left corner";
    EXPECT_EQ(marks[1].object, window);
    EXPECT_EQ(marks[2].object, walls[1]) << "the step";
    // No other line stands where the openings line does.
    const double across = placed(*openings).across;
    for (const dimenLine* line : lines) {
        if (line != openings && placed(*line).axis == 0) {
            EXPECT_GT(std::fabs(placed(*line).across - across), 1.0) << "a piece of the openings line without openings";
        }
    }
    EXPECT_EQ(scene.dimensionLines().size(), lines.size()) << "the plan and the made lines differ";
}


namespace {

// A mark as a test reads it: the index of its wall among the drawn ones,
// its point id, and its place along the line's axis.
struct PlacedMark {
    long wall = -1;
    int16_t kind = 0;
    double place = 0.0;
};

// One outline of the shapes table and the line of one face it must get.
struct OutlineCase {
    const char* name;
    std::function<std::vector<Wall*>(ExteriorScene&)> draw;
    // The face: the line's axis (0 along x) and which side of the house
    // it stands (-1 below the smallest coordinate, 1 beyond the largest),
    // the line taken being the one furthest out there.
    int axis;
    int side;
    double across;
    std::vector<PlacedMark> marks;
    // Display options asked for.
    std::vector<int> options = {};
};

// A front of three walls with a curved one in its middle from (120, 0) to
// (360, 0) round the centre, closed by a right, back and left wall into a
// house 480 by 360: the walls front to left, the curved one second.
std::vector<Wall*> bayHouse(ExteriorScene& scene, Location2 centre, bool clockwise)
{
    std::vector<Wall*> walls;
    walls.push_back(scene.wall({0, 0}, {120, 0}));
    walls.push_back(scene.arcWall({120, 0}, {360, 0}, centre, clockwise));
    walls.push_back(scene.wall({360, 0}, {480, 0}));
    walls.push_back(scene.wall({480, 0}, {480, 360}));
    walls.push_back(scene.wall({480, 360}, {0, 360}));
    walls.push_back(scene.wall({0, 360}, {0, 0}));
    return walls;
}

// The rectangle 480 by 360 with a partition from the front wall at x 200
// to the back wall, joined to both in their middles.
std::vector<Wall*> partitionedHouse(ExteriorScene& scene)
{
    std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    walls.push_back(scene.splitAt(200, 360));
    return walls;
}

// An L: the house 480 by 360 with its right rear 240 by 160 cut away; the
// walls from the front round against the clock.
std::vector<Wall*> lShapedHouse(ExteriorScene& scene)
{
    return scene.loop({{0, 0}, {480, 0}, {480, 200}, {240, 200}, {240, 360}, {0, 360}});
}

// The rectangle 480 by 360 with a garden wall off its front right corner:
// out at 45 degrees to (600, -120), then on along x to (720, -120).
std::vector<Wall*> gardenWallHouse(ExteriorScene& scene)
{
    std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    walls.push_back(scene.wall({480, 0}, {600, -120}));
    walls.push_back(scene.wall({600, -120}, {720, -120}));
    return walls;
}

// The same house with a garden wall off each front corner, the left one
// the mirror of the right: out at 45 degrees to (-120, -120) and on to
// (-240, -120).
std::vector<Wall*> twoGardenWallsHouse(ExteriorScene& scene)
{
    std::vector<Wall*> walls = gardenWallHouse(scene);
    walls.push_back(scene.wall({0, 0}, {-120, -120}));
    walls.push_back(scene.wall({-120, -120}, {-240, -120}));
    return walls;
}

} // namespace

TEST(ExteriorDimensions, TheLineOfEachFaceMeasuresTheWallsThatShapeIt)
{
    // The bay's radius when its centre stands 100 behind the front.
    const double shallow = std::sqrt(120.0 * 120.0 + 100.0 * 100.0);
    const double offset = ExteriorDimensions::kFirstLineOffset;
    const std::vector<OutlineCase> cases{
        // The garden wall lies beyond the right face's extent: the right
        // face's line reaches on to its outer face and marks it there.
        {"garden wall", gardenWallHouse, 1, 1, 483.0 + offset, {{5, 5, -123.0}, {0, 4, 3.0}, {2, 5, 363.0}}},
        // The garden wall's face along the front sets the front line's
        // place, and the line measures that face at both its ends: at the
        // slanted joint and at the free end.
        {"garden wall, front", gardenWallHouse, 0, -1, -123.0 - offset,
         {{3, 5, -3.0}, {1, 4, 477.0}, {5, 5, 600.0}, {5, 5, 720.0}}},
        {"garden walls off both corners, front", twoGardenWallsHouse, 0, -1, -123.0 - offset,
         {{7, 4, -240.0}, {7, 4, -120.0}, {3, 4, 3.0}, {1, 4, 477.0}, {5, 5, 600.0}, {5, 5, 720.0}}},
        // Not located, it is not measured and the line ends at the house.
        {"garden wall not located",
         [](ExteriorScene& scene) {
             std::vector<Wall*> walls = gardenWallHouse(scene);
             walls[5]->setNoLocate(true);
             return walls;
         },
         1, 1, 483.0 + offset, {{0, 4, 3.0}, {2, 5, 363.0}}},
        // With garden walls off both front corners each side face's line
        // reaches its own garden wall, which stands in front of the other.
        {"garden walls off both corners, right", twoGardenWallsHouse, 1, 1, 483.0 + offset,
         {{5, 5, -123.0}, {0, 4, 3.0}, {2, 5, 363.0}}},
        {"garden walls off both corners, left", twoGardenWallsHouse, 1, -1, -3.0 - offset,
         {{7, 4, -123.0}, {0, 4, 3.0}, {2, 5, 363.0}}},
        // Both faces asked for, the left garden wall stepping on out to
        // y -240: the garden wall and the corner walls on both faces; the
        // left garden wall's step, far behind the right face, makes no line
        // of its own there.
        {"garden walls off both corners, both faces",
         [](ExteriorScene& scene) {
             std::vector<Wall*> walls = twoGardenWallsHouse(scene);
             walls.push_back(scene.wall({-240, -120}, {-360, -240}));
             walls.push_back(scene.wall({-360, -240}, {-480, -240}));
             return walls;
         },
         1, 1, 483.0 + offset,
         {{5, 5, -123.0}, {5, 4, -117.0}, {0, 5, -3.0}, {0, 4, 3.0}, {2, 4, 357.0}, {2, 5, 363.0}},
         {19}},
        // A partition across the house from the front at x 200 to the back:
        // the front line measures it to its centre line, or to both its
        // faces when both faces are asked for for every wall, but to its
        // centre when they are asked for only where the outline's walls
        // offer their first face.
        {"a partition", partitionedHouse, 0, -1, -3.0 - offset, {{3, 5, -3.0}, {4, 1, 200.0}, {1, 5, 483.0}}},
        {"a partition, both faces", partitionedHouse, 0, -1, -3.0 - offset,
         {{3, 5, -3.0}, {3, 4, 3.0}, {4, 4, 197.0}, {4, 5, 203.0}, {1, 4, 477.0}, {1, 5, 483.0}},
         {19}},
        {"a partition, both faces at first faces only", partitionedHouse, 0, -1, -3.0 - offset,
         {{3, 5, -3.0}, {4, 1, 200.0}, {1, 5, 483.0}},
         {19, 31}},
        // An L cut back at its right rear: the right face's line measures
        // the front right wing and reaches on to the back wall, which the
        // cut-back face (in front of the outline's middle) holds.
        {"L cut back at the right rear", [](ExteriorScene& scene) { return lShapedHouse(scene); }, 1, 1,
         483.0 + offset, {{0, 5, -3.0}, {2, 5, 203.0}, {4, 5, 363.0}}},
        // With a garden wall off its front right corner the outline's middle
        // moves right, behind the cut-back face: the line runs from the
        // garden wall to the wing's rear only.
        {"L with a garden wall",
         [](ExteriorScene& scene) {
             std::vector<Wall*> walls = lShapedHouse(scene);
             walls.push_back(scene.wall({480, 0}, {600, -120}));
             walls.push_back(scene.wall({600, -120}, {720, -120}));
             return walls;
         },
         1, 1, 483.0 + offset, {{7, 5, -123.0}, {0, 4, 3.0}, {2, 5, 203.0}}},
        // An L whose wing stands 240 (beyond the front range) in front of the
        // rest: the wing's line reaches on to the left wall at the far end.
        {"wing beyond the front range",
         [](ExteriorScene& scene) {
             return scene.loop({{0, 0}, {240, 0}, {240, -240}, {480, -240}, {480, 360}, {0, 360}});
         },
         0, -1, -243.0 - offset, {{5, 5, -3.0}, {1, 5, 237.0}, {3, 5, 483.0}}},
        // With the sides line asked for, the wing's sides line measures the
        // wing alone and the overall line outside it reaches the left wall.
        {"wing beyond the front range, sides line",
         [](ExteriorScene& scene) {
             return scene.loop({{0, 0}, {240, 0}, {240, -240}, {480, -240}, {480, 360}, {0, 360}});
         },
         0, -1, -243.0 - offset - ExteriorDimensions::kLineSpacing, {{5, 5, -3.0}, {3, 5, 483.0}}, {9}},
        // A wing wall on out of the front from the right corner: of the two
        // walls across the front there, the one running out of the house
        // is measured.
        {"wing wall on from a corner",
         [](ExteriorScene& scene) {
             std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
             walls.push_back(scene.wall({480, 0}, {480, -120}));
             return walls;
         },
         0, -1, -3.0 - offset, {{3, 5, -3.0}, {4, 5, 477.0}}},
        // A half-round bay out of the front: the front line stands the
        // first-line offset outside the bay's outer face and measures the
        // bay at its ends, the second end on the far crossing's codes.
        {"half-round bay out", [](ExteriorScene& scene) { return bayHouse(scene, {240, 0}, false); }, 0, -1,
         -123.0 - offset, {{5, 5, -3.0}, {1, 5, 117.0}, {1, 25, 363.0}, {3, 5, 483.0}}},
        // Both faces asked for: each wall on the line, the bay at each end too.
        {"half-round bay out, both faces", [](ExteriorScene& scene) { return bayHouse(scene, {240, 0}, false); }, 0,
         -1, -123.0 - offset,
         {{5, 5, -3.0},
          {5, 4, 3.0},
          {1, 5, 117.0},
          {1, 4, 123.0},
          {1, 24, 357.0},
          {1, 25, 363.0},
          {3, 4, 477.0},
          {3, 5, 483.0}},
         {19}},
        // Curving into the house, its inner face is the outside one; the
        // line keeps its place outside the straight front.
        {"half-round bay in", [](ExteriorScene& scene) { return bayHouse(scene, {240, 0}, true); }, 0, -1,
         -3.0 - offset, {{5, 5, -3.0}, {1, 5, 123.0}, {1, 25, 357.0}, {3, 5, 483.0}}},
        // A shallow bay's circle meets the line's direction far from its
        // ends: no marks on it, but the line still clears it.
        {"shallow bay out", [](ExteriorScene& scene) { return bayHouse(scene, {240, 100}, false); }, 0, -1,
         100.0 - shallow - 3.0 - offset, {{5, 5, -3.0}, {3, 5, 483.0}}},
    };
    for (const OutlineCase& c : cases) {
        ExteriorScene scene;
        for (const int option : c.options) {
            scene.setOption(option, true);
        }
        const std::vector<Wall*> walls = c.draw(scene);
        const std::vector<dimenLine*> lines = scene.dimensionExterior(c.name);
        // Every line measures between two or more objects.
        for (const dimenLine* line : lines) {
            const auto& m = line->getMarks();
            EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&m](const dimenMark& mark) { return mark.object != m.front().object; }))
                << c.name << ": a line on one object only, at " << placed(*line).across;
        }
        const dimenLine* face = nullptr;
        for (const dimenLine* line : lines) {
            const Placed p = placed(*line);
            if (p.axis == c.axis && (face == nullptr || c.side * (p.across - placed(*face).across) > 0.0)) {
                face = line;
            }
        }
        if (face == nullptr) {
            ADD_FAILURE() << c.name << ": no line along the face";
            continue;
        }
        const Placed p = placed(*face);
        EXPECT_NEAR(p.across, c.across, 1e-6) << c.name;
        std::vector<PlacedMark> marks;
        const Location2 start = face->getBaseSegment().getStart();
        const Vector2& d = face->getBaseSegment().getVector();
        for (const dimenMark& mark : face->getMarks()) {
            const double place = c.axis == 0 ? start.x + d.dx * mark.mPosition : start.y + d.dy * mark.mPosition;
            const auto at = std::find(walls.begin(), walls.end(), mark.object);
            marks.push_back({at == walls.end() ? -1 : static_cast<long>(at - walls.begin()), mark.kind, place});
        }
        std::sort(marks.begin(), marks.end(), [](const PlacedMark& a, const PlacedMark& b) { return a.place < b.place; });
        if (marks.size() != c.marks.size()) {
            ADD_FAILURE() << c.name << ": " << marks.size() << " marks, not " << c.marks.size();
            continue;
        }
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].wall, c.marks[i].wall) << c.name << " mark " << i;
            EXPECT_EQ(marks[i].kind, c.marks[i].kind) << c.name << " mark " << i;
            EXPECT_NEAR(marks[i].place, c.marks[i].place, 1e-6) << c.name << " mark " << i;
        }
        // The line runs from its first mark to its last.
        EXPECT_NEAR(p.from, c.marks.front().place, 1e-6) << c.name;
        EXPECT_NEAR(p.to, c.marks.back().place, 1e-6) << c.name;
    }
}

TEST(ExteriorDimensions, AStructureLineEndWithNothingToMarkIsReported)
{
    ExteriorScene scene;
    const std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
    room* outline = scene.exterior();
    ASSERT_NE(outline, nullptr);
    // The front wall's side: its corner walls at either end, by the
    // direction the line runs.
    RoomWallSide* front = nullptr;
    for (const auto& side : outline->getWallSides()) {
        if (side != nullptr && side->wall == walls[0]) {
            front = side.get();
        }
    }
    ASSERT_NE(front, nullptr);
    ListTag side;
    side.side = front;
    const Vector2 east(1.0, 0.0, 1.0);
    const Vector2 west(-1.0, 0.0, 1.0);
    bool abandon = true;
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(ExteriorDimensions::structureEndWall(side, 0, east, abandon), walls[3]);
    EXPECT_FALSE(abandon);
    EXPECT_EQ(ExteriorDimensions::structureEndWall(side, 1, east, abandon), walls[1]);
    EXPECT_EQ(ExteriorDimensions::structureEndWall(side, 0, west, abandon), walls[1]);
    EXPECT_EQ(watch.added().size(), 0u);
    // A wall standing alone along the line holds no wall across it at its
    // ends: reported at the first end and at the far end; a tag with
    // neither side nor wall abandons the line at the far end.
    Wall* alone = scene.wall({0, -600}, {100, -600});
    ListTag lone;
    lone.wall = alone;
    lone.kind = 1;
    ListTag empty;
    const struct {
        const ListTag* tag;
        int end;
        long long code;
        bool abandon;
    } failures[] = {
        {&lone, 0, ExteriorDimensions::kFirstEndWallMissing, false},
        {&lone, 1, ExteriorDimensions::kFarEndWallMissing, false},
        {&empty, 1, ExteriorDimensions::kFarEndFeatureEmpty, true},
        {&empty, 0, ExteriorDimensions::kFirstEndWallMissing, false},
    };
    for (const auto& f : failures) {
        testing_support::ReportWatch each(true);
        EXPECT_EQ(ExteriorDimensions::structureEndWall(*f.tag, f.end, east, abandon), nullptr) << f.code;
        EXPECT_EQ(abandon, f.abandon) << f.code;
        EXPECT_EQ(each.count(std::to_string(f.code)), 1) << f.code;
    }
}

TEST(ExteriorDimensions, AnOpeningIsMeasuredAtItsCentreOrAtBothItsSidesAsTheViewAsks)
{
    // The front wall holds a window 36 wide at x 120 and a door 32 wide at
    // x 320; the front's openings line measures the corners and each
    // opening.
    enum Measured { kCorner, kWindow, kDoor };
    struct Expected {
        Measured object;
        int16_t kind;
        double place;
    };
    const std::vector<Expected> centres{
        {kCorner, 5, -3.0}, {kWindow, 1, 120.0}, {kDoor, 1, 320.0}, {kCorner, 5, 483.0}};
    const std::vector<Expected> sides{{kCorner, 5, -3.0}, {kWindow, 4, 102.0}, {kWindow, 5, 138.0},
                                      {kDoor, 4, 304.0},  {kDoor, 5, 336.0},   {kCorner, 5, 483.0}};
    const struct {
        std::vector<int> options;
        const std::vector<Expected>* marks;
    } cases[] = {{{}, &centres}, {{6}, &sides}, {{17}, &sides}, {{51}, &sides}, {{6, 17, 51}, &sides}};
    for (const auto& c : cases) {
        const std::string name = "options " + testing::PrintToString(c.options);
        ExteriorScene scene;
        scene.setOption(8, true);
        for (const int option : c.options) {
            scene.setOption(option, true);
        }
        const std::vector<Wall*> walls = scene.loop({{0, 0}, {480, 0}, {480, 360}, {0, 360}});
        auto* window = new nwindow(&scene.document);
        auto* entrance = new door(&scene.document);
        const struct {
            opening* placed;
            double width;
            double along;
        } openings[] = {{window, 36.0, 120.0}, {entrance, 32.0, 320.0}};
        for (const auto& o : openings) {
            o.placed->setWidth(o.width);
            o.placed->setSide(0);
            o.placed->setWall(walls[0]);
            o.placed->moveAlongWall(o.along);
            walls[0]->attachOpening(o.placed);
        }
        const std::vector<dimenLine*> lines = scene.dimensionExterior(name);
        const dimenLine* front = nullptr;
        for (const dimenLine* line : lines) {
            for (const dimenMark& mark : line->getMarks()) {
                if (mark.object == window || mark.object == entrance) {
                    EXPECT_TRUE(front == nullptr || front == line) << name << ": openings on two lines";
                    front = line;
                }
            }
        }
        if (front == nullptr) {
            ADD_FAILURE() << name << ": no openings line";
            continue;
        }
        EXPECT_NEAR(placed(*front).across, -3.0 - ExteriorDimensions::kFirstLineOffset, 1e-6) << name;
        const std::vector<dimenMark>& marks = front->getMarks();
        if (marks.size() != c.marks->size()) {
            ADD_FAILURE() << name << ": " << marks.size() << " marks, not " << c.marks->size();
            continue;
        }
        const Location2 start = front->getBaseSegment().getStart();
        const Vector2& d = front->getBaseSegment().getVector();
        for (size_t i = 0; i < marks.size(); ++i) {
            const Expected& e = (*c.marks)[i];
            const lobject* object = e.object == kWindow ? static_cast<lobject*>(window)
                                    : e.object == kDoor ? entrance
                                                        : nullptr;
            if (object != nullptr) {
                EXPECT_EQ(marks[i].object, object) << name << " mark " << i;
            } else {
                EXPECT_NE(std::find(walls.begin(), walls.end(), marks[i].object), walls.end()) << name << " mark " << i;
            }
            EXPECT_EQ(marks[i].kind, e.kind) << name << " mark " << i;
            EXPECT_NEAR(start.x + d.dx * marks[i].mPosition, e.place, 1e-6) << name << " mark " << i;
        }
    }
}

TEST(ExteriorDimensions, ALineTakesNoMoreMarksThanItsLimitAndAnOpeningWhole)
{
    // A house 6000 long with 99 partitions or 99 windows 60 apart along its
    // front: more than a line can take. The windows share the front with a
    // partition at x 90, whose one mark leaves an odd number of places for
    // them.
    const struct {
        const char* name;
        bool windows;
        std::vector<int> options;
    } cases[] = {
        {"partitions at their centre lines", false, {}},
        {"partitions at both faces", false, {19}},
        {"windows at their centres", true, {8}},
        {"windows at their sides", true, {8, 6}},
    };
    for (const auto& c : cases) {
        ExteriorScene scene;
        for (const int option : c.options) {
            scene.setOption(option, true);
        }
        const std::vector<Wall*> walls = scene.loop({{0, 0}, {6000, 0}, {6000, 360}, {0, 360}});
        std::vector<const lobject*> windows;
        if (c.windows) {
            scene.splitAt(90.0, 360);
        }
        for (int k = 1; k < 100; ++k) {
            if (!c.windows) {
                scene.splitAt(60.0 * k, 360);
                continue;
            }
            auto* window = new nwindow(&scene.document);
            window->setWidth(24.0);
            window->setWall(walls[0]);
            window->moveAlongWall(60.0 * k);
            walls[0]->attachOpening(window);
            windows.push_back(window);
        }
        const std::vector<dimenLine*> lines = scene.dimensionExterior(c.name);
        const dimenLine* fullest = nullptr;
        for (const dimenLine* line : lines) {
            EXPECT_LE(static_cast<int32_t>(line->getMarks().size()), ExteriorDimensions::kMaxMarks) << c.name;
            if (fullest == nullptr || line->getMarks().size() > fullest->getMarks().size()) {
                fullest = line;
            }
        }
        if (fullest == nullptr) {
            ADD_FAILURE() << c.name << ": no line";
            continue;
        }
        // The front line is full, and still reaches both corners of the
        // house: its ends lie on the left and right walls.
        const std::vector<dimenMark>& marks = fullest->getMarks();
        EXPECT_GE(static_cast<int32_t>(marks.size()), ExteriorDimensions::kMaxMarks - 1) << c.name;
        EXPECT_EQ(placed(*fullest).axis, 0) << c.name;
        EXPECT_EQ(marks.front().object, walls[3]) << c.name;
        if (c.windows) {
            EXPECT_EQ(marks.back().object, walls[1]) << c.name;
        }
        // Each window has all its marks on the line or none.
        const size_t perWindow = c.options.size() > 1 ? 2 : 1;
        for (const lobject* window : windows) {
            const auto count = static_cast<size_t>(std::count_if(
                marks.begin(), marks.end(), [window](const dimenMark& mark) { return mark.object == window; }));
            EXPECT_TRUE(count == 0 || count == perWindow) << c.name << ": a window with " << count << " marks";
        }
    }
}

TEST(ExteriorDimensions, AFullStructureLineKeepsItsEndWallWithinTheLimit)
{
    // A wing 6000 long standing 240 in front of the rest of the house, with
    // 99 partitions across it: the front line measures the wing and reaches
    // on to the left wall, the outline's end, which the wing does not reach.
    ExteriorScene scene;
    const std::vector<Wall*> walls =
        scene.loop({{0, 0}, {240, 0}, {240, -240}, {6240, -240}, {6240, 360}, {0, 360}});
    for (int k = 1; k < 100; ++k) {
        const double x = 240.0 + 60.0 * k;
        Wall* across = scene.branch(walls[2], {x, -240}, {x, 360}, false);
        walls[4]->insertVertexOrdered(scene.vertexAt({x, 360}));
        across->update();
    }
    const std::vector<dimenLine*> lines = scene.dimensionExterior("wing with partitions");
    const dimenLine* front = nullptr;
    for (const dimenLine* line : lines) {
        EXPECT_LE(static_cast<int32_t>(line->getMarks().size()), ExteriorDimensions::kMaxMarks);
        const Placed p = placed(*line);
        if (p.axis == 0 && (front == nullptr || p.across < placed(*front).across)) {
            front = line;
        }
    }
    ASSERT_NE(front, nullptr);
    EXPECT_NEAR(placed(*front).across, -243.0 - ExteriorDimensions::kFirstLineOffset, 1e-6);
    ASSERT_FALSE(front->getMarks().empty());
    EXPECT_EQ(front->getMarks().front().object, walls[5]) << "the line does not reach the left wall";
    EXPECT_EQ(static_cast<int32_t>(front->getMarks().size()), ExteriorDimensions::kMaxMarks);
}
