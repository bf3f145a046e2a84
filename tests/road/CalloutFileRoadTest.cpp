// A plan holding a callout ("A1" in a circle) and a marker with a value is
// opened in the real program: the callout's circle and its text are drawn
// in the plan window, the text inside the circle and ink on the radius the
// callout fitted to its text. Saved under a new name and read back, the
// file holds the same callout and the same marker. A hat dragged out of the
// callout through its spare handle is drawn, saved and taken back by Undo,
// and so is an elevation point placed with its tool from the Terrain menu.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/rgbColor.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "terrain/ElevationPoint.h"
#include "text/callout.h"
#include "text/specCallout.h"

namespace fs = std::filesystem;

namespace {

// A red the plan draws nothing else in.
const rgbColor kCalloutRed(230, 0, 0);

struct SavedCallouts {
    std::string why;
    int callouts = 0;
    int markers = 0;
    std::vector<double> directions;
    std::string line1;
    Location2 centre;
    double radius = 0.0;
    double textSize = 0.0;
    double value = 0.0;
};

SavedCallouts readSaved(const fs::path& path)
{
    SavedCallouts saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* note = dynamic_cast<const callout*>(objects.getAt(i))) {
                ++saved.callouts;
                saved.line1 = note->getLine1();
                saved.centre = note->getCentre();
                saved.radius = note->getFittedRadius();
                saved.textSize = note->getTextSize();
                saved.directions = note->getDirections();
            } else if (const auto* marker = dynamic_cast<const specCallout*>(objects.getAt(i));
                       marker != nullptr && marker->which() == 67) {
                ++saved.markers;
                saved.value = marker->getValue();
            }
        }
    });
    return saved;
}

// A new plan whose first floor holds the callout "A1", 12 high, at the
// origin, fitted to its text and drawn red, and a marker of value 42.5 to
// its right. With eastTail the callout's tail points plan east, so that its
// spare hat handle sits on the west of its outline.
bool writeCalloutPlan(const fs::path& path, double& radius, bool eastTail = false)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document->getFloorPlan(1);
    if (floor == nullptr) {
        return false;
    }
    auto* note = new callout(Location2(0.0, 0.0), "A1", "", 12.0, 0, false, document.get(), floor);
    note->setByLayerColor(byLayerColor(kCalloutRed, false));
    radius = note->getFittedRadius();
    if (eastTail) {
        note->setGeometry(pvector(note->getCentre(), Vector2(1.0, 0.0, radius)));
    }
    floor->getPicture().addObject(note);
    auto* marker = new specCallout(document.get(), floor);
    marker->setCentre(Location2(60.0, 0.0));
    marker->setValue(42.5);
    floor->getPicture().addObject(marker);
    return document->saveToFile(path.string(), true) == 0;
}

bool isRed(uint32_t pixel)
{
    const int red = int((pixel >> 16) & 0xFF);
    const int green = int((pixel >> 8) & 0xFF);
    const int blue = int(pixel & 0xFF);
    return red > 150 && red - green > 100 && red - blue > 100;
}

// The box of the red ink in the plan canvas; left beyond right when none.
road::Box calloutRedBox(const road::Screenshot& shot)
{
    const road::Box canvas = road::planCanvas(shot);
    road::Box box{canvas.right, canvas.bottom, canvas.left, canvas.top};
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (shot.contains(x, y) && isRed(shot.at(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// The callout's red ink: its box, and the share of the ring about the
// box's centre at the box's half width that holds ink, and the ink well
// inside the ring (the text).
struct CalloutInk {
    road::Box box;
    int ringHits = 0;
    int ringSamples = 0;
    int inside = 0;
};

CalloutInk calloutInk(const road::Screenshot& shot)
{
    CalloutInk ink;
    ink.box = calloutRedBox(shot);
    if (ink.box.right < ink.box.left) {
        return ink;
    }
    const double cx = (ink.box.left + ink.box.right) / 2.0;
    const double cy = (ink.box.top + ink.box.bottom) / 2.0;
    const double r = (ink.box.right - ink.box.left) / 2.0;
    const auto redNear = [&shot](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (shot.contains(x + dx, y + dy) && isRed(shot.at(x + dx, y + dy))) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int k = 0; k < 72; ++k) {
        const double t = k * 3.141592653589793 / 36.0;
        ++ink.ringSamples;
        ink.ringHits += redNear(int(std::lround(cx + r * std::cos(t))), int(std::lround(cy + r * std::sin(t)))) ? 1 : 0;
    }
    for (int y = int(cy - 0.6 * r); y <= int(cy + 0.6 * r); ++y) {
        for (int x = int(cx - 0.6 * r); x <= int(cx + 0.6 * r); ++x) {
            ink.inside += shot.contains(x, y) && isRed(shot.at(x, y)) ? 1 : 0;
        }
    }
    return ink;
}

// How many elevation points the saved plan's first floor holds; -1 when it
// could not be read.
int savedElevationPoints(const fs::path& path)
{
    int count = 0;
    const std::string why = road::visitSavedFirstFloor(path, [&count](plan& floor) {
        for (lobject* object : floor.getAnnotationList()) {
            count += dynamic_cast<TerrainSpace::ElevationPoint*>(object) != nullptr ? 1 : 0;
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            count += dynamic_cast<TerrainSpace::ElevationPoint*>(objects.getAt(i)) != nullptr ? 1 : 0;
        }
    });
    return why.empty() ? count : -1;
}

// The session's folder of plans, made, with the callout plan written into
// it under the name; empty when it could not be written.
fs::path writeSessionCalloutPlan(road::RoadSession& session, const std::string& name, double& radius,
                                 bool eastTail = false)
{
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / name;
    return writeCalloutPlan(path, radius, eastTail) ? path : fs::path();
}

} // namespace

TEST(CalloutFileRoad, AnOpenedCalloutDrawsItsCircleAndTextAndIsSavedTheSame)
{
    road::RoadSession session("road-callout");
    ASSERT_TRUE(session.ready()) << session.failure();
    double radius = 0.0;
    const fs::path start = writeSessionCalloutPlan(session, "callout.plan", radius);
    ASSERT_FALSE(start.empty());
    const fs::path folder = start.parent_path();
    ASSERT_GT(radius, 8.0);

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    opened->savePng(road::artifactFolder() / "callout-opened.png");
    const CalloutInk ink = calloutInk(*opened);
    const int width = ink.box.right - ink.box.left + 1;
    const int height = ink.box.bottom - ink.box.top + 1;
    ASSERT_GT(width, 10) << "the callout is not drawn";
    // A circle: its box is square, the ring through the box's sides is
    // inked nearly all round, and the text lies inside it.
    EXPECT_NEAR(double(width) / double(height), 1.0, 0.1) << width << " x " << height;
    EXPECT_GE(ink.ringHits, ink.ringSamples * 9 / 10) << ink.ringHits << " of " << ink.ringSamples;
    EXPECT_GT(ink.inside, 10) << "no text inside the circle";

    const fs::path saved = folder / "callout-saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedCallouts back = readSaved(saved);
    ASSERT_EQ(back.why, "");
    EXPECT_EQ(back.callouts, 1);
    EXPECT_EQ(back.line1, "A1");
    EXPECT_EQ(back.centre, Location2(0.0, 0.0));
    EXPECT_EQ(back.radius, radius);
    EXPECT_EQ(back.textSize, 12.0);
    EXPECT_EQ(back.markers, 1);
    EXPECT_EQ(back.value, 42.5);

    // Opened again by a new run of the program, the callout is drawn the
    // same way.
    session.stopProgram();
    const auto reopened = road::openPlanInSelectObjects(session, saved, frame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    reopened->savePng(road::artifactFolder() / "callout-reopened.png");
    const CalloutInk again = calloutInk(*reopened);
    EXPECT_GE(again.ringHits, again.ringSamples * 9 / 10);
    EXPECT_GT(again.inside, 10);
}

TEST(CalloutFileRoad, AHatDraggedOutOfTheMarkerIsDrawnSavedAndTakenBackByUndo)
{
    road::RoadSession session("road-callout-hat");
    ASSERT_TRUE(session.ready()) << session.failure();
    double radius = 0.0;
    const fs::path start = writeSessionCalloutPlan(session, "hatless.plan", radius, true);
    ASSERT_FALSE(start.empty());
    const fs::path folder = start.parent_path();

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    const road::Box circle = calloutRedBox(*opened);
    ASSERT_GT(circle.right - circle.left, 10) << "the callout is not drawn";
    const int cx = (circle.left + circle.right) / 2;
    const int cy = (circle.top + circle.bottom) / 2;
    const int r = (circle.right - circle.left) / 2;

    // A click on the callout selects it; its spare hat handle lies on the
    // west of its outline. Dragged due north, well out of the marker, it
    // adds a hat there.
    session.click(cx, cy);
    session.settle();
    session.waitPastDoubleClick();
    session.drag(circle.left, cy, cx, cy - 3 * r);
    session.settle();
    // A click on empty paper lets the callout go, so that it is drawn in its
    // own colour.
    const road::Box canvas = road::planCanvas(*opened);
    session.click(canvas.left + 20, canvas.bottom - 20);
    session.settle();
    session.moveOffWindow();
    const auto hatted = session.screenshotWhen(
        [&](const road::Screenshot& shot) { return calloutRedBox(shot).top < cy - 13 * r / 10; });
    ASSERT_TRUE(hatted.has_value());
    hatted->savePng(road::artifactFolder() / "callout-hat-added.png");
    const road::Box withHat = calloutRedBox(*hatted);
    // The hat's tip stands one and a half radii above the centre, its wings
    // spread evenly to both sides, and the marker keeps its place below.
    EXPECT_LT(withHat.top, cy - 13 * r / 10) << withHat.top << " centre " << cy << " radius " << r;
    EXPECT_GT(withHat.top, cy - 2 * r);
    EXPECT_LT(withHat.left, circle.left - r / 5);
    EXPECT_NEAR((withHat.left + withHat.right) / 2, cx, 2);
    EXPECT_NEAR(withHat.bottom, circle.bottom, 2);

    const fs::path saved = folder / "hatted.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedCallouts back = readSaved(saved);
    ASSERT_EQ(back.why, "");
    ASSERT_EQ(back.callouts, 1);
    ASSERT_EQ(back.directions.size(), 1u);
    EXPECT_NEAR(back.directions[0], 3.141592653589793 / 2.0, 0.05);
    EXPECT_EQ(back.centre, Location2(0.0, 0.0));

    // Undo takes the hat away again.
    session.keys({"ctrl+z"});
    session.settle();
    session.moveOffWindow();
    const auto undone = session.screenshotWhen(
        [&](const road::Screenshot& shot) { return calloutRedBox(shot).top > cy - 11 * r / 10; });
    ASSERT_TRUE(undone.has_value());
    undone->savePng(road::artifactFolder() / "callout-hat-undone.png");
    EXPECT_NEAR(calloutRedBox(*undone).top, circle.top, 2);
}

TEST(CalloutFileRoad, AnElevationPointPlacedWithItsToolIsDrawnSavedAndTakenBackByUndo)
{
    road::RoadSession session("road-callout-point");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const std::optional<road::TerrainSite> site = road::startWithTerrainPerimeter(session, failure);
    ASSERT_TRUE(site.has_value()) << failure;
    const int x = (site->left + site->right) / 2;
    const int y = site->row;
    const auto near = [x, y](const road::Screenshot& a, const road::Screenshot& b) {
        return road::differingPixels(a, b, x - 30, y - 30, x + 30, y + 30);
    };
    session.moveMouse(x, 5);
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());

    // Terrain > Elevation Data > Elevation Point, a click, its dialog
    // confirmed: the marker is drawn where the click was.
    ASSERT_TRUE(road::placeElevationPoint(session, x, y, failure)) << failure;
    session.moveMouse(x, 5);
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    placed->savePng(road::artifactFolder() / "callout-point-placed.png");
    EXPECT_GT(near(*before, *placed), 12) << "the elevation point is not drawn where it was clicked";
    const fs::path folder = session.folder() / "plans";
    ASSERT_TRUE(road::saveAs(session, site->frame, folder / "pointed.plan")) << session.windowName(site->frame);
    EXPECT_EQ(savedElevationPoints(folder / "pointed.plan"), 1);

    // Undo takes the point away, from the screen and from the plan.
    session.keys({"ctrl+z"});
    session.settle();
    session.moveMouse(x, 5);
    const auto undone = session.screenshotWhen(
        [&](const road::Screenshot& shot) { return near(*before, shot) <= 2; });
    ASSERT_TRUE(undone.has_value());
    undone->savePng(road::artifactFolder() / "callout-point-undone.png");
    EXPECT_LE(near(*before, *undone), 2);
    ASSERT_TRUE(road::saveAs(session, site->frame, folder / "unpointed.plan")) << session.windowName(site->frame);
    EXPECT_EQ(savedElevationPoints(folder / "unpointed.plan"), 0);
}
