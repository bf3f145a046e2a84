// A user places a bay, box or bow window in the real program: a room drawn
// with Build > Wall > Straight Wall, then Build > Window > Bay Window (Box
// Window, Bow Window) and a click on its bottom wall. The small walls stand
// out of the wall on the outside, the wall is open between them, and the
// plan saved and read back holds the unit with its walls, each with its
// window.
// The bay seen in 3D > Create Camera View > Full Overview stands out of the
// house on its small walls.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/nwindow.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "common/TestSupport.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedBay {
    std::string why;
    int walls = 0;
    int bays = 0;
    int bayWalls = 0;
    int bayWindows = 0;
    double width = 0.0;
    double depth = 0.0;
    double sideCos = 1.0;
    bool metric = false;
    int bows = 0;
    int sections = 0;
    int sectionWindows = 0;
    // How far the bow's joints stand from its arc's centre, least and most.
    double nearest = 1e300;
    double farthest = 0.0;
    // The house's walls, the bay's small walls and the floor's slabs as
    // bodies; the middle of the bay's front wall on its outer face, the
    // host wall's outer face a width on beside the bay, and a
    // height under the front window's bottom.
    std::vector<road::WallBody> bodies;
    double frontX = 0.0, frontY = 0.0;
    // On the front wall's outer face two nominal inches in from the corner
    // it makes with the start side wall.
    double cornerX = 0.0, cornerY = 0.0;
    double besideX = 0.0, besideY = 0.0;
    double underWindow = 0.0;
};

road::WallBody bodyOf(const Wall& wall)
{
    const Location2 middle = wall.getPointAlong(wall.getLength() / 2.0);
    bool failed = false;
    return {wall.getEndPoint(0), wall.getEndPoint(1), wall.getThickness(), wall.getHeightAt(middle, 2, 2, failed),
            wall.getHeightAt(middle, 1, 2, failed)};
}

SavedBay readBay(const fs::path& path)
{
    SavedBay saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++saved.walls;
            saved.bodies.push_back(bodyOf(*wall));
            for (const lobject* object : wall->getOpeningList()) {
                if (const auto* bow = dynamic_cast<const bowWindow*>(object)) {
                    ++saved.bows;
                    saved.width = bow->getWidth();
                    saved.depth = bow->getBowDepth();
                    for (int s = 0; s < bow->getSectionCount(); ++s) {
                        const Wall* section = bow->getSection(s);
                        saved.sections += section->getLength() > 0.0 ? 1 : 0;
                        const nwindow* window = bow->getElement(s);
                        saved.sectionWindows += window != nullptr && window->getWidth() > 0.0 ? 1 : 0;
                        if (s > 0) {
                            const double r = section->getEndPoint(0).distanceTo(bow->getArcCenter());
                            saved.nearest = std::min(saved.nearest, r);
                            saved.farthest = std::max(saved.farthest, r);
                        }
                    }
                    continue;
                }
                const auto* bay = dynamic_cast<const bayWindow*>(object);
                if (bay == nullptr) {
                    continue;
                }
                ++saved.bays;
                saved.width = bay->getWidth();
                saved.depth = bay->getDepth();
                saved.sideCos = bay->getSideCos();
                for (const Wall* small : bay->getWalls()) {
                    saved.bayWalls += small != nullptr && small->getLength() > 0.0 ? 1 : 0;
                    if (small != nullptr) {
                        saved.bodies.push_back(bodyOf(*small));
                    }
                }
                // Out of the front wall, away from the host wall's line.
                const Wall* front = bay->getSideWall(bayWindow::CENTRAL);
                const Location2 middle = front->getPointAlong(front->getLength() / 2.0);
                const Location2 onHost = wall->getPointAlong(bay->getPositionAlong());
                const double away = std::hypot(middle.x - onHost.x, middle.y - onHost.y);
                const double reach = (away + front->getThickness() / 2.0) / away;
                saved.frontX = onHost.x + (middle.x - onHost.x) * reach;
                saved.frontY = onHost.y + (middle.y - onHost.y) * reach;
                const double half = front->getThickness() / 2.0;
                const Location2 joint = front->getEndPoint(0);
                const Vector2 run = front->getUnitDirection();
                const double in = 2.0 * (document.isMetric() ? 2.5 : 1.0) - half * bay->getMitreFactor();
                saved.cornerX = joint.x + (middle.x - onHost.x) / away * half + run.dx * in;
                saved.cornerY = joint.y + (middle.y - onHost.y) / away * half + run.dy * in;
                const Location2 aside = wall->getPointAlong(bay->getPositionAlong() + bay->getWidth());
                const double out = wall->getThickness() / 2.0 / away;
                saved.besideX = aside.x + (middle.x - onHost.x) * out;
                saved.besideY = aside.y + (middle.y - onHost.y) * out;
                saved.underWindow = bay->getElement(bayWindow::CENTRAL)->getBottomHeight() * gFineIncrement / 2.0;
                for (int e = 0; e < 3; ++e) {
                    const nwindow* window = bay->getElement(e);
                    saved.bayWindows += window != nullptr && window->getWidth() > 0.0 ? 1 : 0;
                }
            }
        }
        const std::vector<road::WallBody> slabs = road::platformSlabBodies(floor);
        saved.bodies.insert(saved.bodies.end(), slabs.begin(), slabs.end());
    });
    return saved;
}

// Drawn pixels that differ from the picture before in a band beside the
// wall, clear of its outlines.
int changedBeside(const road::Screenshot& before, const road::Screenshot& after, int left, int right, int from, int to)
{
    return road::differingPixels(before, after, left, std::min(from, to), right, std::max(from, to));
}


// A new plan with a room drawn whose bottom wall is ten feet long (a new
// plan shows 3.2 pixels to the inch), the screen then and the rows of that
// wall's two outlines across its middle; then the unit's command from the
// Build > Window menu and a click on the middle of the wall, and the screen
// after it.
struct PlacedUnit {
    std::string failure;
    std::optional<std::string> frame;
    std::optional<road::Screenshot> before;
    std::optional<road::Screenshot> after;
    int cx = 0;
    int top = -1;
    int bottom = -1;
};

PlacedUnit placeInDrawnRoom(road::RoadSession& session, const std::string& key, const std::string& artifact)
{
    PlacedUnit placed;
    std::optional<road::Screenshot> empty;
    placed.frame = road::startWithNewPlan(session, empty, placed.failure);
    if (!placed.frame) {
        return placed;
    }
    placed.cx = empty->width / 2;
    const int cx = placed.cx;
    const int cy = empty->height / 2;
    road::drawStraightWalls(session,
                            road::wallsRound({{cx - 192, cy - 200}, {cx + 192, cy - 200}, {cx + 192, cy}, {cx - 192, cy}}));
    session.moveOffWindow();
    session.settle();
    placed.before = session.screenshot();
    if (!placed.before) {
        placed.failure = "no screen of the drawn room";
        return placed;
    }
    for (int y = cy - 40; y <= cy + 40; ++y) {
        if (road::isDrawn(*placed.before, cx, y)) {
            placed.top = placed.top < 0 ? y : placed.top;
            placed.bottom = y;
        }
    }
    if (placed.top < 0 || !(placed.top < placed.bottom)) {
        placed.failure = "no wall across the middle";
        return placed;
    }
    session.chooseMenu({"alt+b", "n", key});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    placed.after = session.screenshot();
    if (!placed.after) {
        placed.failure = "no screen after the click";
        return placed;
    }
    placed.after->savePng(road::artifactFolder() / artifact);
    return placed;
}

// File > Close of the saved plan, File > Open Plan... of it and File >
// Save As... under another name: "" when the reopened plan saved the bytes
// it was opened from, else where they part.
std::string bytesSavedAfterAReopen(road::RoadSession& session, const std::string& frame, const fs::path& saved)
{
    using namespace std::chrono_literals;
    road::menu(session, "f", "c");
    if (!session.waitForName(frame, "Olvaro 9.0", 10s)) {
        return "the plan did not close: " + session.windowName(frame);
    }
    session.settle();
    if (!road::openPlan(session, frame, saved)) {
        return "the plan did not open: " + session.windowName(frame);
    }
    session.settle();
    session.xdotool({"windowactivate", "--sync", frame});
    session.settle();
    const fs::path again = saved.parent_path() / (saved.stem().string() + "-again.plan");
    if (!road::saveAs(session, frame, again)) {
        return "the reopened plan was not saved: " + session.windowName(frame);
    }
    return testing_support::firstDifference(testing_support::readFile(saved), testing_support::readFile(again));
}

} // namespace

TEST(BayWindowRoad, ABayClickedOnADrawnWallStandsOutOfItOnThreeWallsAndIsSavedWithItsWindows)
{
    road::RoadSession session("road-baywindow");
    ASSERT_TRUE(session.ready()) << session.failure();
    // Build > Window > Bay Window, a click on the middle of the room's
    // bottom wall.
    const PlacedUnit placed = placeInDrawnRoom(session, "b", "bay-window-placed.png");
    ASSERT_EQ(placed.failure, "");
    const road::Screenshot& before = *placed.before;
    const road::Screenshot& after = *placed.after;
    const int cx = placed.cx;
    const int top = placed.top;
    const int bottom = placed.bottom;
    const auto& frame = placed.frame;

    // The host wall is open between the bay's side walls: its outlines no
    // longer cross the middle.
    EXPECT_FALSE(road::isDrawn(after, cx, top));
    EXPECT_FALSE(road::isDrawn(after, cx, bottom));
    EXPECT_FALSE(road::isDrawn(after, cx - 30, top));
    EXPECT_FALSE(road::isDrawn(after, cx + 30, bottom));
    // The side walls run out of the room beyond the wall's outer face, at
    // both ends of the opening, and the front wall crosses the middle.
    const int reach = 60;
    const int above = changedBeside(before, after, cx - 100, cx + 100, top - 3, top - reach);
    const int below = changedBeside(before, after, cx - 100, cx + 100, bottom + 3, bottom + reach);
    EXPECT_GT(below, 200) << "nothing drawn outside the room beside the wall";
    EXPECT_GT(below, 4 * above) << "the bay does not stand out of the room";
    const bool up = false;
    const int faceRow = up ? top : bottom;
    const int sign = up ? -1 : 1;
    // Left and right of the middle, a few rows out from the face: the two
    // angled side walls.
    int leftDrawn = 0;
    int rightDrawn = 0;
    int middleDrawn = 0;
    for (int d = 4; d < reach; ++d) {
        const int y = faceRow + sign * d;
        for (int x = cx - 100; x < cx - 40; ++x) {
            leftDrawn += road::isDrawn(after, x, y) ? 1 : 0;
        }
        for (int x = cx + 40; x < cx + 100; ++x) {
            rightDrawn += road::isDrawn(after, x, y) ? 1 : 0;
        }
        for (int x = cx - 10; x <= cx + 10; ++x) {
            middleDrawn += road::isDrawn(after, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(leftDrawn, 20);
    EXPECT_GT(rightDrawn, 20);
    EXPECT_GT(middleDrawn, 5);

    const fs::path saved = session.folder() / "plans" / "bay.plan";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedBay bay = readBay(saved);
    EXPECT_EQ(bay.why, "");
    EXPECT_EQ(bay.walls, 4);
    ASSERT_EQ(bay.bays, 1);
    EXPECT_EQ(bay.bayWalls, 3);
    EXPECT_EQ(bay.bayWindows, 3);
    // At most 50 nominal inches wide, a nominal foot deep.
    const double inch = bay.metric ? 2.5 : 1.0;
    EXPECT_NEAR(bay.width, 50.0 * inch, 1e-9);
    EXPECT_NEAR(bay.depth, 12.0 * inch, 1e-3);

    // In the Full Overview, which looks at the bottom wall from outside and
    // down at it, the bay's front wall stands out of the house in front of
    // the hole: under its window it has the colour of the host wall's face
    // beside the bay, which faces the same way, where the room's floor shows
    // through the hole without it.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "bay: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshotWhen([](const road::Screenshot& s) { return road::showsWholeHouse(s); });
    ASSERT_TRUE(shown.has_value()) << "the overview does not show the house";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "bay-window-overview.png"));
    const road::Box picture = road::skyBox(*shown);
    const road::FittedOutline fitted(road::nonSkyBox(*shown, picture), bay.bodies, 120.0, 30.0);
    ASSERT_TRUE(fitted.valid());
    ASSERT_GT(bay.underWindow, 4.0 * inch);
    int fx = 0, fy = 0, bx = 0, by = 0;
    double inside = 0.0;
    fitted.place(bay.frontX, bay.frontY, bay.underWindow, fx, fy, inside);
    fitted.place(bay.besideX, bay.besideY, bay.underWindow, bx, by, inside);
    ASSERT_TRUE(fx > 2 && fy > 2 && fx < shown->width - 3 && fy < shown->height - 3);
    ASSERT_TRUE(bx > 2 && by > 2 && bx < shown->width - 3 && by < shown->height - 3);
    const uint32_t hostFace = shown->at(bx, by);
    ASSERT_FALSE(road::isSky(hostFace));
    int asHost = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            asHost += shown->at(fx + dx, fy + dy) == hostFace ? 1 : 0;
        }
    }
    EXPECT_EQ(asHost, 9) << "no front wall at " << fx << "," << fy << " (host face at " << bx << "," << by << ")";
    // The front wall's face runs on to the corner with the side wall: no
    // notch there shows the walls' inner faces.
    int cx3 = 0, cy3 = 0;
    fitted.place(bay.cornerX, bay.cornerY, bay.underWindow, cx3, cy3, inside);
    ASSERT_TRUE(cx3 > 2 && cy3 > 2 && cx3 < shown->width - 3 && cy3 < shown->height - 3);
    int asFront = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            asFront += shown->at(cx3 + dx, cy3 + dy) == hostFace ? 1 : 0;
        }
    }
    EXPECT_EQ(asFront, 9) << "the front wall's face does not reach its corner at " << cx3 << "," << cy3;
    EXPECT_TRUE(session.programRunning());
}

TEST(BayWindowRoad, ABowClickedOnADrawnWallStandsOutOfItOnFiveSectionsAlongAnArc)
{
    road::RoadSession session("road-bowwindow");
    ASSERT_TRUE(session.ready()) << session.failure();
    // Build > Window > Bow Window, a click on the middle of the wall.
    const PlacedUnit placed = placeInDrawnRoom(session, "o", "bow-window-placed.png");
    ASSERT_EQ(placed.failure, "");
    const road::Screenshot& before = *placed.before;
    const road::Screenshot& after = *placed.after;
    const int cx = placed.cx;
    const int top = placed.top;
    const int bottom = placed.bottom;
    const auto& frame = placed.frame;
    // The wall is open at the middle; the sections stand outside the room.
    EXPECT_FALSE(road::isDrawn(after, cx, top));
    EXPECT_FALSE(road::isDrawn(after, cx, bottom));
    const int below = changedBeside(before, after, cx - 120, cx + 120, bottom + 3, bottom + 60);
    const int above = changedBeside(before, after, cx - 120, cx + 120, top - 3, top - 60);
    EXPECT_GT(below, 200) << "nothing drawn outside the room beside the wall";
    EXPECT_GT(below, 4 * above) << "the bow does not stand out of the room";

    const fs::path saved = session.folder() / "plans" / "bow.plan";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedBay bow = readBay(saved);
    EXPECT_EQ(bow.why, "");
    ASSERT_EQ(bow.bows, 1);
    EXPECT_EQ(bow.sections, 5);
    EXPECT_EQ(bow.sectionWindows, 5);
    // The inner joints lie on one circle about the arc's centre.
    EXPECT_NEAR(bow.nearest, bow.farthest, 1e-6);
    // Five sections of at most 14 nominal inches, a nominal foot deep.
    const double inch = bow.metric ? 2.5 : 1.0;
    EXPECT_NEAR(bow.width, 70.0 * inch, 1e-9);
    EXPECT_NEAR(bow.depth, 12.0 * inch, 1e-3);
    // Closed, opened again and saved unchanged, the plan keeps its bytes.
    EXPECT_EQ(bytesSavedAfterAReopen(session, *frame, saved), "");
    EXPECT_TRUE(session.programRunning());
}

TEST(BayWindowRoad, ABoxWindowClickedOnADrawnWallStandsOutOnSquareSidesAndIsSavedWithItsWindows)
{
    road::RoadSession session("road-boxwindow");
    ASSERT_TRUE(session.ready()) << session.failure();
    // Build > Window > Box Window, a click on the middle of the wall.
    const PlacedUnit placed = placeInDrawnRoom(session, "x", "box-window-placed.png");
    ASSERT_EQ(placed.failure, "");
    const road::Screenshot& after = *placed.after;
    const int cx = placed.cx;
    const int bottom = placed.bottom;
    // The wall is open at the middle.
    EXPECT_FALSE(road::isDrawn(after, cx, placed.top));
    EXPECT_FALSE(road::isDrawn(after, cx, bottom));
    // Outside the room the side walls run straight out of the wall: the
    // outermost drawn pixel left and right of the middle lies in the same
    // column near the wall's face and further out (a bay's angled sides
    // would close in by as much as they stand out).
    const auto outermost = [&after, cx](int y, int sign) {
        int found = -1;
        for (int d = 20; d <= 120; ++d) {
            if (road::isDrawn(after, cx + sign * d, y)) {
                found = d;
            }
        }
        return found;
    };
    for (const int sign : {-1, 1}) {
        const int near = outermost(bottom + 10, sign);
        const int far = outermost(bottom + 40, sign);
        ASSERT_GT(near, 0) << "no side wall beside the middle on side " << sign;
        EXPECT_NEAR(near, far, 3) << "the side wall does not stand square to the wall on side " << sign;
    }
    // The front wall crosses the middle further out than a bay's would.
    int frontRows = 0;
    for (int y = bottom + 45; y <= bottom + 75; ++y) {
        frontRows += road::isDrawn(after, cx, y) ? 1 : 0;
    }
    EXPECT_GT(frontRows, 0) << "no front wall a foot and a half out";

    const fs::path saved = session.folder() / "plans" / "box.plan";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(road::saveAs(session, *placed.frame, saved)) << session.windowName(*placed.frame);
    const SavedBay box = readBay(saved);
    EXPECT_EQ(box.why, "");
    ASSERT_EQ(box.bays, 1);
    EXPECT_EQ(box.bayWalls, 3);
    EXPECT_EQ(box.bayWindows, 3);
    EXPECT_NEAR(box.sideCos, 0.0, 1e-9);
    const double inch = box.metric ? 2.5 : 1.0;
    EXPECT_NEAR(box.width, 50.0 * inch, 1e-9);
    EXPECT_NEAR(box.depth, 18.0 * inch, 1e-3);
    EXPECT_TRUE(session.programRunning());
}
