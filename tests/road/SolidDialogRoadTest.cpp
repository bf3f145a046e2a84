// A cylinder in a plan, opened in the real program: in Edit > Select
// Objects a double click inside its circle (not on its line) picks it and
// opens its dialog with the cylinder's page; a radius typed there
// and taken with OK draws the circle wider about the same centre, and the
// saved cylinder holds the radius.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "cad/picture.h"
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

    const auto dialog = road::doubleClickFor(session, cx, cy, "^Object Specification$");
    ASSERT_TRUE(dialog.has_value()) << "the double click inside the cylinder opened no dialog: "
                                    << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    // The labels inside the page's groups are not read off the screen; the
    // page's tab and the dialog's OK are.
    const auto shown = road::dialogShowing(session, {"Cylinder", "Line Style", "OK"});
    ASSERT_TRUE(shown.has_value()) << "no cylinder page";
    shown->savePng(road::artifactFolder() / "solid-dialog-page.png");
    const auto tab = road::findText(*shown, "Cylinder", {0, 0, shown->width, shown->height}, 0.1);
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
    session.click(road::planCanvas(*before).left + 20, road::planCanvas(*before).top + 20);
    session.settle();
    session.moveOffWindow();
    session.settle(1000ms);
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    after->savePng(road::artifactFolder() / "solid-dialog-after.png");
    const road::Box wider = road::drawnBox(*after);
    const double ratio = double(wider.right - wider.left) / double(circle.right - circle.left);
    EXPECT_NEAR(ratio, 36.0 / kRadius, 0.08) << "drawn " << circle.right - circle.left << " then "
                                              << wider.right - wider.left << " pixels wide";
    EXPECT_NEAR((wider.left + wider.right) / 2.0, cx, 3.0);
    EXPECT_NEAR((wider.top + wider.bottom) / 2.0, cy, 3.0);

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
