// A cylinder in a plan, opened in the real program: in Edit > Select
// Objects a double click inside its circle (not on its line) picks it and
// opens its dialog with the cylinder's page; a radius typed there
// and taken with OK draws the circle wider about the same centre, and the
// saved cylinder holds the radius. A sphere (no tool places one: the plan is
// written for the test) shows its great circles in plan and shaded in the
// full overview, and takes a new radius from its own page the same way.
#include <chrono>
#include <cmath>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "shape/ShapeObject.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kRadius = 24.0;

// A new plan whose first floor holds one upright cylinder at the origin;
// "" when written, else why not.
std::string writeCylinderPlan(const fs::path& path, bool& metric)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (floor == nullptr) {
        return "no first floor";
    }
    metric = document->isMetric();
    auto* cylinder = new CylinderObject();
    AxialSolidFrame frame;
    frame.radius = kRadius;
    frame.height = 48.0;
    cylinder->setParameters(frame);
    cylinder->update(0);
    floor->getPicture().addObject(cylinder);
    return document->saveToFile(path.string(), true) == 0 ? "" : "the plan was not saved";
}

// A new plan whose first floor holds one sphere of the radius standing on
// the ground at the origin.
std::string writeSpherePlan(const fs::path& path, bool& metric)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (floor == nullptr) {
        return "no first floor";
    }
    metric = document->isMetric();
    auto* sphere = new SphereObject();
    sphere->setCenter(Location3(0.0, 0.0, kRadius));
    sphere->setRadius(kRadius);
    sphere->update(0);
    floor->getPicture().addObject(sphere);
    return document->saveToFile(path.string(), true) == 0 ? "" : "the plan was not saved";
}

// The number of different colours among the pixels of the box that are
// not the overview's sky.
size_t shadesInside(const road::Screenshot& shot, const road::Box& box)
{
    std::set<uint32_t> shades;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (shot.contains(x, y) && !road::isSky(shot.at(x, y))) {
                shades.insert(shot.at(x, y) & 0xFFFFFF);
            }
        }
    }
    return shades.size();
}

// A double click at (x, y) opens the solid's dialog on the page of the
// first text, where 36 plan units are typed into the first field (the
// radius) and taken with OK: the solid's circle, drawn before in the box,
// is then drawn wider by 36 / kRadius about the same centre. Pictures
// of the page and the plan after are kept under the name.
void typeRadiusOnItsPage(road::RoadSession& session, const road::Screenshot& before, int x, int y,
                         const road::Box& circle, const std::vector<std::string>& pageTexts, bool metric,
                         const std::string& name)
{
    const auto dialog = road::doubleClickFor(session, x, y, "^Object Specification$");
    ASSERT_TRUE(dialog.has_value()) << "the double click inside the " << pageTexts.front()
                                    << " opened no dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    // The labels inside the page's groups are not read off the screen; the
    // page's tab and the dialog's OK are.
    const auto shown = road::dialogShowing(session, pageTexts);
    ASSERT_TRUE(shown.has_value()) << "no " << pageTexts.front() << " page";
    shown->savePng(road::artifactFolder() / (name + "-page.png"));
    const auto tab = road::findText(*shown, pageTexts.front(), {0, 0, shown->width, shown->height}, 0.1);
    ASSERT_TRUE(tab.has_value());
    // The Radius field is the page's first, below and right of its tab.
    session.click(tab->x + tab->width / 2 + 70, tab->y + tab->height / 2 + 62);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    // 36 plan units, typed in millimetres in a metric plan.
    session.typeText(metric ? "360" : "36");
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, "^Object Specification$"));

    // A click in the open leaves nothing selected.
    session.click(road::planCanvas(before).left + 20, road::planCanvas(before).top + 20);
    session.settle();
    session.moveOffWindow();
    session.settle(1000ms);
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    after->savePng(road::artifactFolder() / (name + "-after.png"));
    const road::Box wider = road::drawnBox(*after);
    const double ratio = double(wider.right - wider.left) / double(circle.right - circle.left);
    EXPECT_NEAR(ratio, 36.0 / kRadius, 0.08) << "drawn " << circle.right - circle.left << " then "
                                              << wider.right - wider.left << " pixels wide";
    EXPECT_NEAR((wider.left + wider.right) / 2.0, (circle.left + circle.right) / 2.0, 3.0);
    EXPECT_NEAR((wider.top + wider.bottom) / 2.0, (circle.top + circle.bottom) / 2.0, 3.0);
}

} // namespace

TEST(SolidDialogRoad, ADoubleClickInsideACylinderOpensItsPageAndTheRadiusTypedIsDrawnAndSaved)
{
    road::RoadSession session("road-solid-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "cylinder.plan";
    bool metric = false;
    ASSERT_EQ(writeCylinderPlan(start, metric), "");

    std::string frame;
    std::string failure;
    const auto before = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(before.has_value()) << failure;
    before->savePng(road::artifactFolder() / "solid-dialog-before.png");
    const road::Box circle = road::drawnBox(*before);
    ASSERT_GT(circle.right - circle.left, 40) << "no cylinder drawn to measure";
    const int cx = (circle.left + circle.right) / 2;
    const int cy = (circle.top + circle.bottom) / 2;
    ASSERT_FALSE(road::isDrawn(*before, cx, cy)) << "the middle of the circle is blank";

    ASSERT_NO_FATAL_FAILURE(
        typeRadiusOnItsPage(session, *before, cx, cy, circle, {"Cylinder", "Line Style", "OK"}, metric, "solid-dialog"));

    const fs::path saved = folder / "wider.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    int count = 0;
    double radius = 0.0;
    EXPECT_EQ(road::visitSavedPlan(saved,
                                   [&](Document&, plan& floor) {
                                       for (int32_t i = 0; i < floor.getPicture().getObjectList().size(); ++i) {
                                           if (const auto* found =
                                                   dynamic_cast<const CylinderObject*>(floor.getPicture().getObjectList().getAt(i))) {
                                               ++count;
                                               radius = found->getParameters().radius;
                                           }
                                       }
                                   }),
              "");
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(radius, 36.0, 1e-6);
    EXPECT_TRUE(session.programRunning());
}

TEST(SolidDialogRoad, ASphereShowsInPlanAndShadedInTheOverviewAndTakesTheRadiusTypedOnItsPage)
{
    road::RoadSession session("road-sphere-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "sphere.plan";
    bool metric = false;
    ASSERT_EQ(writeSpherePlan(start, metric), "");

    std::string frame;
    std::string failure;
    const auto before = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(before.has_value()) << failure;
    before->savePng(road::artifactFolder() / "sphere-dialog-before.png");
    // Seen from above: the equator, and the upright circles over four
    // diameters through the centre.
    const road::Box circle = road::drawnBox(*before);
    const int width = circle.right - circle.left;
    ASSERT_GT(width, 40) << "no sphere drawn to measure";
    EXPECT_NEAR(double(circle.bottom - circle.top), double(width), 3.0) << "the equator is round";
    const int cx = (circle.left + circle.right) / 2;
    const int cy = (circle.top + circle.bottom) / 2;
    ASSERT_TRUE(road::isDrawn(*before, cx, cy)) << "the diameters cross at the centre";
    // Halfway out between the diameters at 0 and 45 degrees nothing is drawn.
    const double between = 22.5 * M_PI / 180.0;
    const int px = cx + int(std::lround(0.5 * width / 2.0 * std::cos(between)));
    const int py = cy - int(std::lround(0.5 * width / 2.0 * std::sin(between)));
    ASSERT_FALSE(road::isDrawn(*before, px, py)) << "between two diameters is blank";

    // 3D > Create Camera View > Full Overview: the sphere shaded, many
    // tones of its colour against the sky; File > Close goes back.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "sphere: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const auto shaded = session.screenshotWhen([](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return !picture.empty() && shadesInside(s, road::nonSkyBox(s, picture)) > 20;
    });
    const auto seen = shaded.has_value() ? shaded : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    seen->savePng(road::artifactFolder() / "sphere-dialog-overview.png");
    ASSERT_TRUE(shaded.has_value()) << "no shaded sphere in the overview";
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [sphere: Floor Plan]", 10s)) << session.windowName(frame);
    session.moveOffWindow();
    session.settle(1000ms);

    ASSERT_NO_FATAL_FAILURE(
        typeRadiusOnItsPage(session, *before, px, py, circle, {"Sphere", "Shape", "OK"}, metric, "sphere-dialog"));

    const fs::path saved = folder / "wider-sphere.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    int count = 0;
    double radius = 0.0;
    Location3 centre;
    double volume = 0.0;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             const auto& objects = floor.getPicture().getObjectList();
                                             for (int32_t i = 0; i < objects.size(); ++i) {
                                                 if (const auto* found = dynamic_cast<const SphereObject*>(objects.getAt(i))) {
                                                     ++count;
                                                     radius = found->getRadius();
                                                     centre = found->getCenter();
                                                     volume = found->getVolume();
                                                 }
                                             }
                                         }),
              "");
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(radius, 36.0, 1e-6);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);
    EXPECT_EQ(centre.z, kRadius);
    // The shape saved with it is the sphere made again at the new radius.
    EXPECT_NEAR(volume, 4.0 / 3.0 * M_PI * 36.0 * 36.0 * 36.0, 1e-3 * 36.0 * 36.0 * 36.0);
    EXPECT_TRUE(session.programRunning());
}
