// A cylinder in a plan, opened in the real program: in Edit > Select
// Objects a double click inside its circle (not on its line) picks it and
// opens its dialog with the cylinder's page; a radius typed there
// and taken with OK draws the circle wider about the same centre, and the
// saved cylinder holds the radius. A sphere (no tool places one: the plan is
// written for the test) shows its great circles in plan and shaded in the
// full overview, and takes a new radius from its own page the same way. A
// box grows from its origin corner by the width typed on its page and shows
// its faces in the overview; a cone takes its radius like the cylinder.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
#include "shape/OrientedBox3.h"
#include "shape/ShapeObject.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr double kRadius = 24.0;

// A new plan whose first floor holds the solid, built; "" when written,
// else why not.
std::string writeSolidPlan(const fs::path& path, bool& metric, std::unique_ptr<ShapeObject> solid)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (floor == nullptr) {
        return "no first floor";
    }
    metric = document->isMetric();
    solid->update(0);
    floor->getPicture().addObject(solid.release());
    return document->saveToFile(path.string(), true) == 0 ? "" : "the plan was not saved";
}

// An upright cylinder or cone of the radius, 48 high, at the origin.
template <class Axial>
std::unique_ptr<ShapeObject> uprightAxialSolid()
{
    auto solid = std::make_unique<Axial>();
    AxialSolidFrame frame;
    frame.radius = kRadius;
    frame.height = 48.0;
    solid->setParameters(frame);
    return solid;
}

// A sphere of the radius standing on the ground at the origin.
std::unique_ptr<ShapeObject> sphereOnTheGround()
{
    auto sphere = std::make_unique<SphereObject>();
    sphere->setCenter(Location3(0.0, 0.0, kRadius));
    sphere->setRadius(kRadius);
    return sphere;
}

// A box 24 wide along x, 36 deep along y and 30 high, its origin corner at
// the origin.
constexpr double kBoxWidth = 24.0;
constexpr double kBoxDepth = 36.0;
std::unique_ptr<ShapeObject> squareBox()
{
    auto box = std::make_unique<Box3DObject>();
    box->setAxes(Location3(0.0, 0.0, 0.0), Location3(kBoxWidth, 0.0, 0.0), Location3(0.0, kBoxDepth, 0.0),
                 Location3(0.0, 0.0, 30.0));
    return box;
}

// The number of different colours among the pixels of the box that are
// not the overview's sky, counting only those that cover at least the
// share of them.
size_t shadesInside(const road::Screenshot& shot, const road::Box& box, double share = 0.0)
{
    std::map<uint32_t, size_t> shades;
    size_t total = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (shot.contains(x, y) && !road::isSky(shot.at(x, y))) {
                ++shades[shot.at(x, y) & 0xFFFFFF];
                ++total;
            }
        }
    }
    return size_t(std::count_if(shades.begin(), shades.end(), [&](const auto& shade) {
        return double(shade.second) >= share * double(total);
    }));
}

// 3D > Create Camera View > Full Overview of the plan named: the picture
// is waited for until the test passes, kept under the name, and File >
// Close goes back to the floor plan.
void seeTheFullOverview(road::RoadSession& session, const std::string& frame, const std::string& planName,
                        const std::function<bool(const road::Screenshot&)>& shows, const std::string& name)
{
    road::chooseCreateCameraView(session, "o");
    const std::string overview = planName + ": Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    // The wait hands back its last picture when the test never passes.
    const auto seen = session.screenshotWhen(shows);
    ASSERT_TRUE(seen.has_value());
    seen->savePng(road::artifactFolder() / (name + "-overview.png"));
    ASSERT_TRUE(shows(*seen)) << "the overview does not show the " << planName;
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [" + planName + ": Floor Plan]", 10s))
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle(1000ms);
}

// A double click at (x, y) opens the solid's dialog on the page of the
// first text, where 36 plan units are typed into the first field and taken
// with OK; `drawn` is then the box of what the plan draws, nothing
// selected. Pictures of the page and the plan after are kept under the
// name.
void typeIntoTheFirstField(road::RoadSession& session, const road::Screenshot& before, int x, int y,
                           const std::vector<std::string>& pageTexts, bool metric, const std::string& name,
                           road::Box& drawn)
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
    drawn = road::drawnBox(*after);
}

// The radius typed as 36 plan units on the solid's page: its circle, drawn
// before in the box, is then drawn wider by 36 / kRadius about the same
// centre.
void typeRadiusOnItsPage(road::RoadSession& session, const road::Screenshot& before, int x, int y,
                         const road::Box& circle, const std::vector<std::string>& pageTexts, bool metric,
                         const std::string& name)
{
    road::Box wider;
    ASSERT_NO_FATAL_FAILURE(typeIntoTheFirstField(session, before, x, y, pageTexts, metric, name, wider));
    const double ratio = double(wider.right - wider.left) / double(circle.right - circle.left);
    EXPECT_NEAR(ratio, 36.0 / kRadius, 0.08) << "drawn " << circle.right - circle.left << " then "
                                              << wider.right - wider.left << " pixels wide";
    EXPECT_NEAR((wider.left + wider.right) / 2.0, (circle.left + circle.right) / 2.0, 3.0);
    EXPECT_NEAR((wider.top + wider.bottom) / 2.0, (circle.top + circle.bottom) / 2.0, 3.0);
}

// A plan written with the solid and opened in Edit > Select Objects: the
// folder of the plans, the frame, whether the plan is metric and the
// picture of the plan as it opened (kept under the name).
struct OpenedSolidPlan {
    fs::path folder;
    std::string frame;
    bool metric = false;
    std::optional<road::Screenshot> before;
};

void openSolidPlan(road::RoadSession& session, const std::string& stem, std::unique_ptr<ShapeObject> solid,
                   const std::string& name, OpenedSolidPlan& opened)
{
    ASSERT_TRUE(session.ready()) << session.failure();
    opened.folder = session.folder() / "plans";
    fs::create_directories(opened.folder);
    const fs::path start = opened.folder / (stem + ".plan");
    ASSERT_EQ(writeSolidPlan(start, opened.metric, std::move(solid)), "");
    std::string failure;
    opened.before = road::openPlanInSelectObjects(session, start, opened.frame, failure);
    ASSERT_TRUE(opened.before.has_value()) << failure;
    opened.before->savePng(road::artifactFolder() / (name + "-before.png"));
}

// Each solid of the class on the saved plan's first floor, handed to the
// look; how many there were, or -1 when the plan was not read.
template <class Solid>
int visitSavedSolids(const fs::path& saved, const std::function<void(const Solid&)>& look)
{
    int count = 0;
    const std::string failure = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        const auto& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* found = dynamic_cast<const Solid*>(objects.getAt(i))) {
                ++count;
                look(*found);
            }
        }
    });
    EXPECT_EQ(failure, "");
    return failure.empty() ? count : -1;
}

} // namespace

TEST(SolidDialogRoad, ADoubleClickInsideACylinderOpensItsPageAndTheRadiusTypedIsDrawnAndSaved)
{
    road::RoadSession session("road-solid-dialog");
    OpenedSolidPlan opened;
    ASSERT_NO_FATAL_FAILURE(openSolidPlan(session, "cylinder", uprightAxialSolid<CylinderObject>(), "solid-dialog", opened));
    const std::string& frame = opened.frame;
    const fs::path& folder = opened.folder;
    const bool metric = opened.metric;
    const auto& before = opened.before;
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
    OpenedSolidPlan opened;
    ASSERT_NO_FATAL_FAILURE(openSolidPlan(session, "sphere", sphereOnTheGround(), "sphere-dialog", opened));
    const std::string& frame = opened.frame;
    const fs::path& folder = opened.folder;
    const bool metric = opened.metric;
    const auto& before = opened.before;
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

    // The full overview: the sphere shaded, many tones of its colour
    // against the sky.
    ASSERT_NO_FATAL_FAILURE(seeTheFullOverview(
        session, frame, "sphere",
        [](const road::Screenshot& s) {
            const road::Box picture = road::skyBox(s);
            return !picture.empty() && shadesInside(s, road::nonSkyBox(s, picture)) > 20;
        },
        "sphere-dialog"));

    ASSERT_NO_FATAL_FAILURE(
        typeRadiusOnItsPage(session, *before, px, py, circle, {"Sphere", "Shape", "OK"}, metric, "sphere-dialog"));

    const fs::path saved = folder / "wider-sphere.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    double radius = 0.0;
    Location3 centre;
    double volume = 0.0;
    const int count = visitSavedSolids<SphereObject>(saved, [&](const SphereObject& found) {
        radius = found.getRadius();
        centre = found.getCenter();
        volume = found.getVolume();
    });
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(radius, 36.0, 1e-6);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);
    EXPECT_EQ(centre.z, kRadius);
    // The shape saved with it is the sphere made again at the new radius.
    EXPECT_NEAR(volume, 4.0 / 3.0 * M_PI * 36.0 * 36.0 * 36.0, 1e-3 * 36.0 * 36.0 * 36.0);
    EXPECT_TRUE(session.programRunning());
}

TEST(SolidDialogRoad, ABoxGrowsFromItsOriginByTheWidthTypedOnItsPageAndShowsInTheOverview)
{
    road::RoadSession session("road-box-dialog");
    OpenedSolidPlan opened;
    ASSERT_NO_FATAL_FAILURE(openSolidPlan(session, "box", squareBox(), "box-dialog", opened));
    const std::string& frame = opened.frame;
    const fs::path& folder = opened.folder;
    const bool metric = opened.metric;
    const auto& before = opened.before;
    // Seen from above: its rectangle, deeper than wide.
    const road::Box outline = road::drawnBox(*before);
    const int width = outline.right - outline.left;
    ASSERT_GT(width, 40) << "no box drawn to measure";
    EXPECT_NEAR(double(outline.bottom - outline.top) / width, kBoxDepth / kBoxWidth, 0.08);
    const int x = outline.left + width / 3;
    const int y = (outline.top + outline.bottom) / 2;
    ASSERT_FALSE(road::isDrawn(*before, x, y)) << "inside the rectangle is blank";

    road::Box wider;
    ASSERT_NO_FATAL_FAILURE(typeIntoTheFirstField(session, *before, x, y, {"3D Box", "Shape", "OK"}, metric,
                                                  "box-dialog", wider));
    // The width edge grows from the origin corner; the depth stays.
    EXPECT_NEAR(double(wider.right - wider.left) / width, 36.0 / kBoxWidth, 0.08)
        << "drawn " << width << " then " << wider.right - wider.left << " pixels wide";
    EXPECT_NEAR(wider.left, outline.left, 3);
    EXPECT_NEAR(wider.top, outline.top, 3);
    EXPECT_NEAR(wider.bottom, outline.bottom, 3);

    // The full overview of the box made again at its new width: its faces
    // seen from above and aside, each in a tone of its own, with sky all
    // round (the plan's white canvas, still shown while the overview
    // opens, reaches the window's edges).
    ASSERT_NO_FATAL_FAILURE(seeTheFullOverview(
        session, frame, "box",
        [](const road::Screenshot& s) {
            const road::Box picture = road::skyBox(s);
            const road::Box solid = road::nonSkyBox(s, picture);
            return !picture.empty() && road::liesInside(solid, picture, 5) && shadesInside(s, solid, 0.1) >= 2;
        },
        "box-dialog"));

    const fs::path saved = folder / "wider-box.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    OrientedBox3 kept;
    const int count =
        visitSavedSolids<Box3DObject>(saved, [&](const Box3DObject& found) { kept = found.getFrame(); });
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(kept.x.magnitude(), 36.0, 1e-6);
    EXPECT_NEAR(kept.y.magnitude(), kBoxDepth, 1e-6);
    EXPECT_NEAR(kept.z.magnitude(), 30.0, 1e-6);
    EXPECT_NEAR(kept.origin.magnitude(), 0.0, 1e-6);
    EXPECT_TRUE(session.programRunning());
}

TEST(SolidDialogRoad, AConeOpensItsPageAndTheRadiusTypedIsDrawnAndSaved)
{
    road::RoadSession session("road-cone-dialog");
    OpenedSolidPlan opened;
    ASSERT_NO_FATAL_FAILURE(openSolidPlan(session, "cone", uprightAxialSolid<ConeObject>(), "cone-dialog", opened));
    const std::string& frame = opened.frame;
    const fs::path& folder = opened.folder;
    const bool metric = opened.metric;
    const auto& before = opened.before;
    const road::Box circle = road::drawnBox(*before);
    const int width = circle.right - circle.left;
    ASSERT_GT(width, 40) << "no cone drawn to measure";
    EXPECT_NEAR(double(circle.bottom - circle.top), double(width), 3.0) << "its base is round";
    // Halfway out from the centre, inside the base circle.
    const int x = (circle.left + circle.right) / 2 + width / 4;
    const int y = (circle.top + circle.bottom) / 2;
    ASSERT_FALSE(road::isDrawn(*before, x, y)) << "inside the base circle is blank";

    ASSERT_NO_FATAL_FAILURE(
        typeRadiusOnItsPage(session, *before, x, y, circle, {"Cone", "Shape", "OK"}, metric, "cone-dialog"));

    const fs::path saved = folder / "wider-cone.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    AxialSolidFrame kept;
    const int count =
        visitSavedSolids<ConeObject>(saved, [&](const ConeObject& found) { kept = found.getParameters(); });
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(kept.radius, 36.0, 1e-6);
    EXPECT_NEAR(kept.height, 48.0, 1e-6);
    EXPECT_TRUE(session.programRunning());
}
