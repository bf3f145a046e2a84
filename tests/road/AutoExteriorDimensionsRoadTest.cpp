// A user dimensions a closed house in the real program: four walls joined
// round a 40 by 30 foot rectangle with a window in the front wall and a line
// drawn by hand inside; CAD > Dimension Lines > Auto Exterior Dimensions
// draws dimension lines outside all four sides and nothing inside. The saved
// plan holds automatic lines on every side, an openings line on the window's
// face measuring its sides, and the line drawn by hand; the command run
// again leaves the same lines. The left wall selected shows its extent
// line across the house until it is let go. A house with a half-round bay in
// its front gets a front line outside the bay that measures the bay at its
// ends and a partition at its centre line.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "dimensions/dimenLine.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace fs = std::filesystem;

namespace {

constexpr double kWidth = 480.0;
constexpr double kDepth = 360.0;

// The house: the walls, the window in the front wall (y 0) and a line drawn
// by hand across the inside; with the openings line asked for.
bool writeHousePlan(const fs::path& path)
{
    auto document = road::documentWithFirstFloor();
    road::addFourJoinedWalls(*document, 6.0, 1, kWidth, kDepth);
    plan* floor = document->getFloorPlan(1);
    Wall* front = floor->getWalls().getAt(0);
    if (front == nullptr) {
        return false;
    }
    auto* window = new nwindow(document.get());
    window->setPositionAlong(240.0);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    if (front->addOpening(window, Wall::kAddQuiet, false) == 0) {
        return false;
    }
    front->update(Wall::kUpdateInPlan);
    std::array<uint32_t, 4> options = floor->getDisplayOptions();
    options[0] |= uint32_t(1) << 8;
    floor->setDisplayOptions(options);
    auto* manual = new dimenLine(document.get(), nullptr);
    manual->setPlan(floor);
    manual->setDimensionKind(dimenLine::kDimenManual);
    manual->setBaseSegment(pvector(Location2(60, 180), Location2(420, 180)));
    manual->getMarks().resize(2);
    manual->getMarks()[1].mPosition = 360.0;
    floor->getDimensionList().push_back(manual);
    return document->saveToFile(path.string(), true) == 0;
}

// A house 480 by 360 whose front has a half-round bay of radius 120 in its
// middle, bulging out of the house (to negative y): six walls of 6 joined
// round it, the bay's the second; and a partition across the house at x 60,
// joined to the front and the back wall in their middles.
bool writeBayHousePlan(const fs::path& path)
{
    auto document = road::documentWithFirstFloor();
    plan* floor = document->getFloorPlan(1);
    const Location2 corners[] = {{0, 0}, {120, 0}, {360, 0}, {480, 0}, {480, kDepth}, {0, kDepth}};
    const size_t count = std::size(corners);
    std::vector<Wall*> walls;
    for (size_t i = 0; i < count; ++i) {
        auto* wall = new Wall();
        WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        WallVertexPtr end = i + 1 == count ? walls.front()->getVertices().front() : WallVertexPtr();
        const pvector chord(corners[i], corners[(i + 1) % count]);
        wall->initFromLine(chord, start, end, 6.0, floor, 8);
        wall->setDocument(*document);
        if (i == 1) {
            cirArc arc;
            arc.setFromChord(chord, Location2(240, 0), 1);
            wall->setReferenceLine(arc);
        }
        walls.push_back(wall);
    }
    // The partition's ends are vertices put into the front and back walls.
    const auto junction = [](Wall& through, Location2 at) {
        auto vertex = std::make_shared<WallVertex>(at);
        through.insertVertexOrdered(vertex);
        return vertex;
    };
    const WallVertexPtr front = junction(*walls[0], Location2(60, 0));
    const WallVertexPtr back = junction(*walls[4], Location2(60, kDepth));
    auto* partition = new Wall();
    partition->initFromLine(pvector(Location2(60, 0), Location2(60, kDepth)), front, back, 6.0, floor, 8);
    partition->setDocument(*document);
    walls.push_back(partition);
    for (Wall* wall : walls) {
        wall->update(Wall::kUpdateInPlan);
    }
    return walls[1]->isCurved() && document->saveToFile(path.string(), true) == 0;
}

struct SavedLines {
    std::string why;
    int manual = 0;
    // The automatic lines' ends, sorted, and on which side of the house each
    // lies (0 front y < 0, 1 right x > width, 2 back y > depth, 3 left x < 0).
    std::vector<std::array<double, 4>> automatic;
    std::array<int, 4> perSide{};
    int inside = 0;
    int fewMarks = 0;
    // Automatic lines of the front with a mark at each of the window's
    // sides (the program reads plans with openings measured at their sides).
    int onWindow = 0;
};

SavedLines readSavedDimensionLines(const fs::path& path)
{
    SavedLines saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (lobject* object : floor.getDimensionList()) {
            auto* line = dynamic_cast<dimenLine*>(object);
            if (line == nullptr) {
                continue;
            }
            if (line->getDimensionKind() == dimenLine::kDimenManual) {
                ++saved.manual;
                continue;
            }
            if (line->getDimensionKind() != dimenLine::kDimenUnset) {
                continue;
            }
            const Location2 a = line->getBaseSegment().getStart();
            const Location2 b = line->getEndPoint();
            saved.automatic.push_back({a.x, a.y, b.x, b.y});
            saved.fewMarks += line->getMarks().size() < 2 ? 1 : 0;
            const bool horizontal = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
            if (horizontal && a.y < -3.0) {
                ++saved.perSide[0];
            } else if (!horizontal && a.x > kWidth + 3.0) {
                ++saved.perSide[1];
            } else if (horizontal && a.y > kDepth + 3.0) {
                ++saved.perSide[2];
            } else if (!horizontal && a.x < -3.0) {
                ++saved.perSide[3];
            } else {
                ++saved.inside;
            }
            // Openings have no identity in files: the window's marks are
            // known by their places, the window's sides 18 either side of
            // its middle along the front.
            if (horizontal && a.y < -3.0) {
                const auto marksAt = [&](double x) {
                    return std::any_of(line->getMarks().begin(), line->getMarks().end(), [&](const dimenMark& mark) {
                        return std::fabs(std::min(a.x, b.x) + mark.mPosition - x) < 1.0;
                    });
                };
                if (marksAt(240.0 - 18.0) && marksAt(240.0 + 18.0)) {
                    ++saved.onWindow;
                }
            }
        }
        std::sort(saved.automatic.begin(), saved.automatic.end());
    });
    return saved;
}

// The box of the dark pixels of the canvas.
struct DarkBox {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
};

DarkBox darkBox(const road::Screenshot& shot, int top, int bottom, int right)
{
    DarkBox box;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < right; ++x) {
            const uint32_t p = shot.at(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 300) {
                continue;
            }
            box.left = box.left < 0 ? x : std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = box.top < 0 ? y : box.top;
            box.bottom = y;
        }
    }
    return box;
}

} // namespace

TEST(AutoExteriorDimensionsRoad, AClosedHouseGetsItsDimensionLinesOutsideEverySide)
{
    road::RoadSession session("road-auto-exterior-dimensions");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "house.plan";
    ASSERT_TRUE(writeHousePlan(written));
    const SavedLines fixture = readSavedDimensionLines(written);
    ASSERT_EQ(fixture.why, "");
    ASSERT_EQ(fixture.manual, 1);
    ASSERT_TRUE(fixture.automatic.empty());

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    const int canvasTop = 120;
    const int canvasBottom = shown->height - 80;
    const int canvasRight = shown->width - 30;
    const DarkBox house = darkBox(*shown, canvasTop, canvasBottom, canvasRight);
    ASSERT_GT(house.right - house.left, 100) << "the house is not drawn";
    ASSERT_GT(house.bottom - house.top, 100);

    // CAD > Dimension Lines > Auto Exterior Dimensions.
    session.chooseMenu({"alt+c", "i", "e"});
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto dimensioned = session.screenshot();
    ASSERT_TRUE(dimensioned.has_value());
    EXPECT_TRUE(dimensioned->savePng(road::artifactFolder() / "auto-exterior-dimensions.png"));
    // Outside each side a band of new pixels; inside the house none.
    const int band = 150;
    const int above = road::differingPixels(*shown, *dimensioned, house.left, std::max(canvasTop, house.top - band),
                                            house.right, house.top - 3);
    const int below = road::differingPixels(*shown, *dimensioned, house.left, house.bottom + 3, house.right,
                                            std::min(canvasBottom, house.bottom + band));
    const int leftOf = road::differingPixels(*shown, *dimensioned, std::max(0, house.left - band), house.top,
                                             house.left - 3, house.bottom);
    const int rightOf = road::differingPixels(*shown, *dimensioned, house.right + 3, house.top,
                                              std::min(canvasRight, house.right + band), house.bottom);
    EXPECT_GT(above, 100) << "no dimension line above the house";
    EXPECT_GT(below, 100) << "no dimension line below the house";
    EXPECT_GT(leftOf, 100) << "no dimension line left of the house";
    EXPECT_GT(rightOf, 100) << "no dimension line right of the house";
    EXPECT_EQ(road::differingPixels(*shown, *dimensioned, house.left + 12, house.top + 12, house.right - 12,
                                    house.bottom - 12),
              0)
        << "the command drew inside the house";

    const fs::path once = folder / "once.plan";
    ASSERT_TRUE(road::saveAs(session, frame, once)) << session.windowName(frame);
    const SavedLines first = readSavedDimensionLines(once);
    ASSERT_EQ(first.why, "");
    EXPECT_EQ(first.manual, 1) << "the line drawn by hand went";
    // A structure line on every side; the front, with the window, has its
    // openings line besides.
    EXPECT_EQ(first.perSide, (std::array<int, 4>{2, 1, 1, 1}));
    EXPECT_EQ(first.onWindow, 1) << "no line measures the window's sides";
    EXPECT_EQ(first.inside, 0);
    EXPECT_EQ(first.fewMarks, 0);

    // Run again: the same lines, the hand-drawn one kept.
    session.chooseMenu({"alt+c", "i", "e"});
    session.settle();
    const fs::path twice = folder / "twice.plan";
    ASSERT_TRUE(road::saveAs(session, frame, twice)) << session.windowName(frame);
    const SavedLines second = readSavedDimensionLines(twice);
    ASSERT_EQ(second.why, "");
    EXPECT_EQ(second.manual, 1);
    ASSERT_EQ(second.automatic.size(), first.automatic.size());
    for (size_t i = 0; i < first.automatic.size(); ++i) {
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(second.automatic[i][k], first.automatic[i][k], 1e-6) << "line " << i;
        }
    }

    // The left wall clicked: its extent line runs across the house to the
    // right wall; a click outside lets it go, and the line with it.
    session.click(std::max(0, house.left - band / 2), house.bottom + band / 2);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto unselected = session.screenshot();
    ASSERT_TRUE(unselected.has_value());
    session.waitPastDoubleClick();
    session.click(house.left + 2, (house.top + house.bottom) / 2 - 40);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "auto-exterior-wall-selected.png"));
    const int inside = road::differingPixels(*unselected, *selected, house.left + 12, house.top + 12,
                                             house.right - 12, house.bottom - 12);
    EXPECT_GT(inside, (house.right - house.left) / 2) << "the selected wall shows no extent line across the house";
    session.waitPastDoubleClick();
    session.click(std::max(0, house.left - band / 2), house.bottom + band / 2);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto released = session.screenshot();
    ASSERT_TRUE(released.has_value());
    EXPECT_EQ(road::differingPixels(*unselected, *released, house.left + 12, house.top + 12, house.right - 12,
                                    house.bottom - 12),
              0)
        << "the extent line stayed after the wall was let go";
    EXPECT_TRUE(session.programRunning());
}

TEST(AutoExteriorDimensionsRoad, AClickedWindowShowsItsExtentLineAlongItsWallUntilLetGo)
{
    road::RoadSession session("road-window-extent-line");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "house.plan";
    ASSERT_TRUE(writeHousePlan(written));

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    const int canvasBottom = shown->height - 80;
    const DarkBox house = darkBox(*shown, 120, canvasBottom, shown->width - 30);
    ASSERT_GT(house.right - house.left, 100) << "the house is not drawn";
    // Pixels per plan unit: the house is 486 wide outside its walls.
    const double scale = (house.right - house.left) / (kWidth + 6.0);
    ASSERT_GT(scale, 0.2);
    const auto px = [scale](double units) { return static_cast<int>(std::lround(units * scale)); };

    // The window's middle on the front wall, which the screen shows at the
    // bottom.
    const int windowX = house.left + px(3.0 + 240.0);
    const int frontWallY = house.bottom - px(3.0);
    session.click(windowX, frontWallY);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "window-extent-line.png"));
    // The line stands 30 outside the wall's middle and runs the length of
    // the front from the side walls' outer faces: in the band outside the
    // front, far from the window along it, new pixels in a row.
    const int bandTop = house.bottom + px(12.0);
    const int bandBottom = std::min(canvasBottom, house.bottom + px(45.0));
    const int leftThirdRight = house.left + (house.right - house.left) / 3;
    const int outside = road::differingPixels(*shown, *selected, house.left + 2, bandTop, leftThirdRight, bandBottom);
    EXPECT_GT(outside, (leftThirdRight - house.left) / 2) << "the clicked window shows no extent line along its wall";
    // Nothing comes across the house, as a wall's line would.
    EXPECT_EQ(road::differingPixels(*shown, *selected, house.left + 12, house.top + 12, house.right - 12,
                                    (house.top + house.bottom) / 2),
              0);

    // A click outside lets the window go, and the line with it.
    session.waitPastDoubleClick();
    session.click(std::max(0, house.left - 60), std::max(130, house.top - 60));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto released = session.screenshot();
    ASSERT_TRUE(released.has_value());
    EXPECT_EQ(road::differingPixels(*shown, *released, house.left + 2, bandTop, leftThirdRight, bandBottom), 0)
        << "the extent line stayed after the window was let go";
    EXPECT_TRUE(session.programRunning());
}

TEST(AutoExteriorDimensionsRoad, AHouseWithAHalfRoundBayGetsAFrontLineOutsideTheBayMeasuringItAndThePartition)
{
    road::RoadSession session("road-auto-exterior-bay");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "bay.plan";
    ASSERT_TRUE(writeBayHousePlan(written));

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    // CAD > Dimension Lines > Auto Exterior Dimensions, then File > Save As.
    session.chooseMenu({"alt+c", "i", "e"});
    session.settle();
    const fs::path saved = folder / "dimensioned.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);

    // The automatic lines along the front, below the house, and the places
    // of their marks along x.
    struct FrontLine {
        double across = 0.0;
        std::vector<double> marks;
    };
    std::vector<FrontLine> front;
    const std::string why = road::visitSavedFirstFloor(saved, [&front](plan& floor) {
        for (lobject* object : floor.getDimensionList()) {
            auto* line = dynamic_cast<dimenLine*>(object);
            if (line == nullptr || line->getDimensionKind() != dimenLine::kDimenUnset) {
                continue;
            }
            const Location2 a = line->getBaseSegment().getStart();
            const Location2 b = line->getEndPoint();
            if (std::fabs(b.x - a.x) <= std::fabs(b.y - a.y) || a.y > -3.0) {
                continue;
            }
            FrontLine found{a.y, {}};
            const Vector2& d = line->getBaseSegment().getVector();
            for (const dimenMark& mark : line->getMarks()) {
                found.marks.push_back(a.x + d.dx * mark.mPosition);
            }
            std::sort(found.marks.begin(), found.marks.end());
            front.push_back(found);
        }
    });
    ASSERT_EQ(why, "");
    std::string lines;
    for (const FrontLine& line : front) {
        lines += " at " + std::to_string(line.across) + ":";
        for (const double mark : line.marks) {
            lines += " " + std::to_string(mark);
        }
    }
    // A new plan asks for the sides line, with the overall line outside it.
    ASSERT_EQ(front.size(), 2u) << "not the sides and the overall line along the front:" << lines;
    std::sort(front.begin(), front.end(), [](const FrontLine& a, const FrontLine& b) { return a.across > b.across; });
    // The bay's outer face reaches 123 out of the front's centre line: the
    // sides line stands the first-line offset (38) outside it and measures
    // from the left corner to the partition's centre line, the bay's ends
    // on its outer face and on to the right corner; the overall line, the
    // spacing (18) further out, from corner to corner.
    EXPECT_NEAR(front[0].across, -161.0, 1e-6) << "the front line does not clear the bay:" << lines;
    EXPECT_NEAR(front[1].across, -179.0, 1e-6) << lines;
    const std::vector<double> sides{-3.0, 60.0, 117.0, 363.0, 483.0};
    const std::vector<double> overall{-3.0, 483.0};
    ASSERT_EQ(front[0].marks.size(), sides.size()) << lines;
    ASSERT_EQ(front[1].marks.size(), overall.size()) << lines;
    for (size_t i = 0; i < sides.size(); ++i) {
        EXPECT_NEAR(front[0].marks[i], sides[i], 1e-6) << "mark " << i << lines;
    }
    for (size_t i = 0; i < overall.size(); ++i) {
        EXPECT_NEAR(front[1].marks[i], overall[i], 1e-6) << "overall mark " << i << lines;
    }
    EXPECT_TRUE(session.programRunning());
}
