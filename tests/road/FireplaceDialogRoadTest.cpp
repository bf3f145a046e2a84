// The fireplace dialog in the real program: a fireplace placed with Build >
// Fireplace, in the open or in a wall, is double-clicked in Edit > Select
// Objects, which opens "Fireplace Specification" on its General page. A
// width typed there and taken with OK widens the fireplace drawn in the
// plan (body and hearth, and the wall's opening) by the same measure, and
// the saved fireplace holds it.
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
#include "shape/firePlaceO.h"
#include "wall/Wall.h"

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

struct SavedInWall {
    std::string why;
    int count = 0;
    firePlace sizes;
    double openingWidth = 0.0;
};

SavedInWall readInWall(const fs::path& path)
{
    SavedInWall saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                for (const lobject* object : wall->getOpeningList()) {
                    if (const auto* fireplace = dynamic_cast<const firePlaceO*>(object)) {
                        ++saved.count;
                        saved.sizes = fireplace->getFirePlace();
                        saved.openingWidth = fireplace->getWidth();
                    }
                }
            }
        }
    });
    return saved;
}

// Whether the plan the program saves now is metric: widths are typed in
// millimetres there, in inches otherwise.
std::optional<bool> savedIsMetric(road::RoadSession& session, const std::string& frame, const fs::path& path)
{
    if (!road::saveAs(session, frame, path)) {
        return std::nullopt;
    }
    bool metric = false;
    if (!road::visitSavedPlan(path, [&metric](Document& document, plan&) { metric = document.isMetric(); }).empty()) {
        return std::nullopt;
    }
    return metric;
}

// A double click at the point opens the fireplace dialog, where a width of
// 72 plan units is typed and taken with OK; "" when it went so, else what
// did not.
std::string widenInDialog(road::RoadSession& session, int x, int y, bool metric)
{
    using namespace std::chrono_literals;
    const auto dialog = road::doubleClickFor(session, x, y, kFireplaceDialogName);
    if (!dialog.has_value()) {
        return "the double click opened no fireplace dialog: " + road::otherWindows(session);
    }
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto shown = road::dialogShowing(session, {"General", "Firebox", "Hearth Depth", "Floor to Bottom", "OK"});
    if (!shown.has_value()) {
        return "no General page";
    }
    shown->savePng(road::artifactFolder() / "fireplace-dialog.png");
    if (!road::typeIntoLabelledField(session, *shown, "Width", "Floor to Bottom", metric ? "720" : "72")) {
        return "no Width field";
    }
    if (!road::clickShownText(session, *shown, "OK")) {
        return "no OK";
    }
    return road::waitWindowGone(session, kFireplaceDialogName) ? "" : "OK did not close the dialog";
}

// A click in the open (up and left of the plan's middle) leaves nothing
// selected; the plan as it then shows, kept as a picture under the name.
std::optional<road::Screenshot> planWithNothingSelected(road::RoadSession& session, int cx, int cy,
                                                        const std::string& picture)
{
    session.click(cx - 400, cy - 300);
    session.settle();
    session.moveOffWindow();
    session.settle(1000ms);
    auto shown = session.screenshot();
    if (shown.has_value()) {
        EXPECT_TRUE(shown->savePng(road::artifactFolder() / picture));
    }
    return shown;
}

// Build > Fireplace (the only P of the Build menu) clicked at the point,
// then Edit > Select Objects with nothing selected: the plan as it shows.
std::optional<road::Screenshot> placeFireplace(road::RoadSession& session, int x, int y, int cx, int cy,
                                               const std::string& picture)
{
    session.chooseMenu({"alt+b", "p"});
    session.settle();
    session.click(x, y);
    session.settle();
    road::chooseSelectObjects(session);
    session.settle();
    return planWithNothingSelected(session, cx, cy, picture);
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

    // A fireplace placed in the open.
    const auto placed = placeFireplace(session, cx, cy, cx, cy, "fireplace-dialog-placed.png");
    ASSERT_TRUE(placed.has_value());
    const road::Box before = road::changedBox(*empty, *placed, around);
    ASSERT_FALSE(before.empty()) << "no fireplace drawn near the click";
    const int narrow = before.right - before.left;
    ASSERT_GT(narrow, 30) << "too small a fireplace to measure";
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::optional<bool> metric = savedIsMetric(session, *frame, folder / "placed.plan");
    ASSERT_TRUE(metric.has_value()) << session.windowName(*frame);

    // A double click inside its body opens its dialog; the width typed
    // there is taken with OK.
    const int x = (before.left + before.right) / 2;
    const int y = before.top + (before.bottom - before.top) / 3;
    ASSERT_EQ(widenInDialog(session, x, y, *metric), "");

    // With nothing selected the plan shows the fireplace half as wide
    // again, about its middle.
    const auto widened = planWithNothingSelected(session, cx, cy, "fireplace-dialog-widened.png");
    ASSERT_TRUE(widened.has_value());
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
    EXPECT_EQ(read.cabinetWidth, 72 * (*metric ? 10 : 16)) << "the cabinet is as wide, in length steps";
    EXPECT_TRUE(session.programRunning());
}

TEST(FireplaceDialogRoad, AWidthTypedForAFireplaceInAWallWidensItAndTheWallsOpening)
{
    road::RoadSession session("road-fireplacedialog-wall");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // A wall across the middle, and a fireplace clicked into its middle.
    road::drawStraightWalls(session, {{cx - 300, cy, cx + 300, cy}});
    session.moveOffWindow();
    session.settle();
    const auto walled = session.screenshotWhen([&](const road::Screenshot& now) {
        for (int y = cy - 40; y <= cy + 40; ++y) {
            if (road::isDrawn(now, cx, y)) {
                return true;
            }
        }
        return false;
    });
    ASSERT_TRUE(walled.has_value());
    int top = -1;
    int bottom = -1;
    for (int y = cy - 40; y <= cy + 40; ++y) {
        if (road::isDrawn(*walled, cx, y)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_LT(top, bottom) << "no wall across the middle";
    const int inside = (top + bottom) / 2;
    const auto placed = placeFireplace(session, cx, inside, cx, cy, "fireplace-dialog-wall-placed.png");
    ASSERT_TRUE(placed.has_value());
    const road::Box around{cx - 280, cy - 200, cx + 280, cy + 200};
    const road::Box before = road::changedBox(*walled, *placed, around);
    ASSERT_FALSE(before.empty()) << "no fireplace in the wall";
    const int narrow = before.right - before.left;
    ASSERT_GT(narrow, 30) << "too small a fireplace to measure";

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::optional<bool> metric = savedIsMetric(session, *frame, folder / "placed.plan");
    ASSERT_TRUE(metric.has_value()) << session.windowName(*frame);
    ASSERT_EQ(readInWall(folder / "placed.plan").count, 1);

    // A double click on the fireplace where it stands in the wall.
    ASSERT_EQ(widenInDialog(session, cx, inside, *metric), "");
    const auto widened = planWithNothingSelected(session, cx, cy, "fireplace-dialog-wall-widened.png");
    ASSERT_TRUE(widened.has_value());
    const road::Box after = road::changedBox(*walled, *widened, around);
    ASSERT_FALSE(after.empty()) << "the fireplace is gone from the wall";
    EXPECT_NEAR(after.right - after.left, narrow * 72.0 / 48.0, 4.0)
        << "drawn " << narrow << " then " << after.right - after.left << " pixels wide";
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top, 2.0) << "the depth stays";
    // The wall stands open over the new width: its face toward the room no
    // longer runs a third of the old width beyond the old opening.
    const int roomFace = road::isDrawn(*placed, cx, top) ? bottom : top;
    EXPECT_TRUE(road::isDrawn(*placed, before.left - narrow / 6, roomFace));
    EXPECT_FALSE(road::isDrawn(*widened, before.left - narrow / 6, roomFace));
    EXPECT_FALSE(road::isDrawn(*widened, before.right + narrow / 6, roomFace));

    const fs::path saved = folder / "widened.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedInWall read = readInWall(saved);
    EXPECT_EQ(read.why, "");
    ASSERT_EQ(read.count, 1);
    EXPECT_EQ(read.sizes.mWidth, 72);
    EXPECT_EQ(read.sizes.mHearthWidth, 72);
    EXPECT_DOUBLE_EQ(read.openingWidth, 72.0) << "the wall's opening is as wide";
    EXPECT_TRUE(session.programRunning());
}
