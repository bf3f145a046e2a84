// The fireplace dialog in the real program: a fireplace placed in the open
// with Build > Fireplace is double-clicked in Edit > Select Objects, which
// opens "Fireplace Specification" on its General page. A width typed there
// and taken with OK widens the fireplace drawn in the plan (body and hearth)
// by the same measure, and the saved fireplace holds it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "shape/firePlaceC.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFireplaceDialogName = "^Fireplace Specification$";

struct SavedStanding {
    std::string why;
    int count = 0;
    firePlace sizes;
    int32_t cabinetWidth = 0;
};

SavedStanding readStanding(const fs::path& path)
{
    SavedStanding saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
            if (const auto* fireplace = dynamic_cast<const firePlaceC*>(floor.getCabinets().getAt(i))) {
                ++saved.count;
                saved.sizes = fireplace->getFirePlace();
                saved.cabinetWidth = fireplace->getWidth();
            }
        }
    });
    return saved;
}

} // namespace

TEST(FireplaceDialogRoad, AWidthTypedInTheDialogWidensTheFireplaceDrawnAndSaved)
{
    road::RoadSession session("road-fireplacedialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const road::Box around{cx - 300, cy - 250, cx + 300, cy + 250};

    // Build > Fireplace (the only P of the Build menu), a click in the open.
    session.chooseMenu({"alt+b", "p"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    // Edit > Select Objects, and a click in the open: nothing selected.
    road::chooseSelectObjects(session);
    session.settle();
    session.click(cx - 400, cy - 300);
    session.settle();
    session.moveOffWindow();
    session.settle(1000ms);
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "fireplace-dialog-placed.png"));
    const road::Box before = road::changedBox(*empty, *placed, around);
    ASSERT_FALSE(before.empty()) << "no fireplace drawn near the click";
    const int narrow = before.right - before.left;
    ASSERT_GT(narrow, 30) << "too small a fireplace to measure";
    // The plan's units: the width is typed in inches or in millimetres.
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    ASSERT_TRUE(road::saveAs(session, *frame, folder / "placed.plan")) << session.windowName(*frame);
    bool metric = false;
    ASSERT_EQ(road::visitSavedPlan(folder / "placed.plan", [&metric](Document& document, plan&) {
                  metric = document.isMetric();
              }),
              "");

    // A double click inside its body opens its dialog; the width typed
    // there (72 plan units) is taken with OK.
    const int x = (before.left + before.right) / 2;
    const int y = before.top + (before.bottom - before.top) / 3;
    const auto dialog = road::doubleClickFor(session, x, y, kFireplaceDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no fireplace dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto shown = road::dialogShowing(session, {"General", "Firebox", "Hearth Depth", "Floor to Bottom", "OK"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "fireplace-dialog.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Floor to Bottom", metric ? "720" : "72"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, kFireplaceDialogName)) << "OK did not close the dialog";

    // A click in the open leaves nothing selected; the plan shows the
    // fireplace half as wide again, about its middle.
    session.click(cx - 400, cy - 300);
    session.settle();
    session.moveOffWindow();
    session.settle(1000ms);
    const auto widened = session.screenshot();
    ASSERT_TRUE(widened.has_value());
    EXPECT_TRUE(widened->savePng(road::artifactFolder() / "fireplace-dialog-widened.png"));
    const road::Box after = road::changedBox(*empty, *widened, around);
    ASSERT_FALSE(after.empty()) << "the fireplace is gone from the plan";
    const int wide = after.right - after.left;
    EXPECT_NEAR(wide, narrow * 72.0 / 48.0, 4.0) << "drawn " << narrow << " then " << wide << " pixels wide";
    EXPECT_NEAR((after.left + after.right) / 2.0, (before.left + before.right) / 2.0, 3.0);
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top, 2.0) << "the depth stays";

    const fs::path saved = folder / "widened.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedStanding read = readStanding(saved);
    EXPECT_EQ(read.why, "");
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(read.sizes.mWidth, 72);
    EXPECT_EQ(read.sizes.mHearthWidth, 72);
    EXPECT_EQ(read.sizes.mFireboxWidth, 24) << "the firebox keeps its width";
    EXPECT_EQ(read.cabinetWidth, 72 * (metric ? 10 : 16)) << "the cabinet is as wide, in length steps";
    EXPECT_TRUE(session.programRunning());
}
