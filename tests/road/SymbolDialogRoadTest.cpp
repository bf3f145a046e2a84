// The dialog of a placed library symbol in the real program: a sprinkler
// head "Rotor" from the user's library placed in a new plan, then in Edit >
// Select Objects a double click on it opens "Sprinkler Specification" with
// its General page; a floor to bottom and a spray radius typed there and
// taken with OK draw the watered circle half as wide, and the saved plan
// holds the head at the typed height and radius (its width as it was: a new
// plan keeps placed symbols at their size). Edit > Undo takes the dialog's
// change back in one step: the circle is drawn as before and a plan saved
// then holds the head's first height and radius.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "library/libSymbolElement.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"
#include "symbols/SymbolObject.h"
#include "symbols/sprinklerObject.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The head as a saved plan holds it.
struct SavedHead {
    int count = 0;
    int32_t width = 0;
    int32_t bottom = 0;
    double radius = 0.0;
};

SavedHead savedHeadOf(const fs::path& saved, std::string& failure)
{
    SavedHead head;
    failure = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        floor.forEachObject(
            [&](lobject& object) {
                auto* placed = dynamic_cast<SymbolObject*>(&object);
                const auto* spray =
                    placed != nullptr ? dynamic_cast<const sprinklerObject*>(placed->getLinkedSymbol()) : nullptr;
                if (spray != nullptr) {
                    ++head.count;
                    head.width = placed->getWidth();
                    head.bottom = placed->getBottomHeight();
                    head.radius = spray->getSprayRadius();
                }
            },
            VisitReach::plain);
    });
    return head;
}


// Replaces the text of the field right of the label (in a group, its box's
// border drawn left of it), or of the field rowsBelow rows under it: the
// fields of the page start within 130 pixels of their labels' left edge.
// (A label drawn right against its field is not found as a whole label.)
void typeIntoFieldOf(road::RoadSession& session, const road::Screenshot& shot, const std::string& label,
                     const std::string& text, int rowsBelow = 0)
{
    const road::Rect all{0, 0, shot.width, shot.height};
    const auto at = road::findMarkedLabel(shot, label, all, 0.1);
    const auto width = road::findMarkedLabel(shot, "Width", all, 0.1);
    const auto depth = road::findMarkedLabel(shot, "Depth", all, 0.1);
    ASSERT_TRUE(at.has_value() && width.has_value() && depth.has_value())
        << "no field " << label << " on the General page";
    const int row = depth->y - width->y;
    session.click(at->x + 170, at->y + at->height / 2 + rowsBelow * row);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText(text);
    session.settle(500ms);
}

// The watered circle's width on the screen: the drawn box's.
int sprayWidth(const road::Screenshot& shot)
{
    const road::Box drawn = road::drawnBox(shot);
    return drawn.empty() ? 0 : drawn.right - drawn.left;
}

} // namespace

TEST(SymbolDialogRoad, AHeadsDialogTakesATypedHeightAndSprayOnOkAndUndoTakesThemBack)
{
    road::RoadSession session("road-symbol-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();

    // A head a foot square with the default 120-inch spray.
    auto head = std::make_shared<sprinklerObject>(nullptr);
    head->setDimension(0, 12.0);
    head->setDimension(1, 12.0);
    head->setDimension(2, 6.0);
    head->setSymbolKind(22);
    libSymbolElement rotor(head);
    rotor.setName("Rotor");
    rotor.setKind(22);
    std::string failure;
    ASSERT_TRUE(road::fillUserLibrary(session, {{&rotor, {"Sprinklers"}}}, failure).has_value()) << failure;
    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    session.chooseMenu({"alt+r", "s", "s", "Right", "h"});
    ASSERT_EQ(road::pickInLibraryChooser(session, "Rotor"), "");
    session.moveOffWindow();
    session.settle();

    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    const road::Box canvas = road::planCanvas(*before);
    const int x = (canvas.left + canvas.right) / 2;
    const int y = (canvas.top + canvas.bottom) / 2;
    session.click(x, y);
    session.settle();
    session.moveOffWindow();
    const auto placed = session.screenshotWhen([](const road::Screenshot& now) { return sprayWidth(now) > 150; });
    ASSERT_TRUE(placed.has_value()) << "the head was not placed";
    const int placedWidth = sprayWidth(*placed);
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    ASSERT_TRUE(road::saveAs(session, *frame, folder / "placed.plan")) << session.windowName(*frame);
    const SavedHead first = savedHeadOf(folder / "placed.plan", failure);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(first.count, 1);
    EXPECT_EQ(first.bottom, 0);
    EXPECT_GT(first.radius, 0.0);

    // Edit > Select Objects, then a double click on the head.
    session.chooseMenu({"alt+e", "s", "Return"});
    session.settle();
    // The head stands its depth below the click: the middle of its box is
    // 6 inches below it.
    const int headY = y + int(6.0 * placedWidth / 240.0);
    session.click(x, headY);
    session.settle();
    if (const auto shot = session.screenshot()) {
        shot->savePng(road::artifactFolder() / "symbol-selected.png");
    }
    session.keys({"alt+e"});
    session.settle(1000ms);
    if (const auto shot = session.screenshotWithMenus()) {
        shot->savePng(road::artifactFolder() / "symbol-editmenu.png");
    }
    session.keys({"Escape"});
    session.keys({"Escape"});
    session.settle();
    const auto dialog = road::doubleClickFor(session, x, headY, "^Sprinkler Specification$");
    if (!dialog.has_value()) {
        for (const std::string& name : session.visibleWindowNames()) {
            ADD_FAILURE() << "window: " << name;
        }
        if (const auto shot = session.screenshotWithMenus()) {
            shot->savePng(road::artifactFolder() / "symbol-dialog-none.png");
        }
    }
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no Sprinkler Specification";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto general = road::dialogShotShowing(session, {"General", "Width", "Depth", "Spray Radius:", "OK"});
    ASSERT_TRUE(general.has_value()) << "the General page shows no size and spray fields";
    EXPECT_TRUE(general->savePng(road::artifactFolder() / "symbol-dialog-general.png"));
    // The plan is metric: floor to bottom (the row under Depth) 300 mm, and
    // half the radius (its field shows millimetres of the plan's
    // centimetres).
    typeIntoFieldOf(session, *general, "Depth", "300", 1);
    typeIntoFieldOf(session, *general, "Spray Radius:", std::to_string(int(first.radius * 10.0 / 2.0)));
    const road::Rect all{0, 0, general->width, general->height};
    const auto ok = road::findText(*general, "OK", all, 0.1);
    ASSERT_TRUE(ok.has_value());
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Sprinkler Specification$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow("^Sprinkler Specification$", 200ms).has_value()) << "OK left the dialog open";

    // The circle is drawn half as wide.
    session.waitPastDoubleClick();
    session.click(canvas.left + 20, canvas.top + 20);
    session.moveOffWindow();
    const auto smaller = session.screenshotWhen(
        [&](const road::Screenshot& now) { return std::abs(sprayWidth(now) - placedWidth / 2) < 6; });
    ASSERT_TRUE(smaller.has_value()) << "the spray is not drawn with the typed radius";
    EXPECT_TRUE(smaller->savePng(road::artifactFolder() / "symbol-dialog-applied.png"));
    ASSERT_TRUE(road::saveAs(session, *frame, folder / "applied.plan")) << session.windowName(*frame);
    const SavedHead applied = savedHeadOf(folder / "applied.plan", failure);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(applied.count, 1);
    EXPECT_EQ(applied.width, first.width) << "a new plan keeps placed symbols at their size";
    EXPECT_EQ(applied.bottom, 300) << "the saved head does not stand as high as typed";
    EXPECT_DOUBLE_EQ(applied.radius, first.radius / 2.0);

    // Edit > Undo: the whole change goes in one step.
    session.keys({"alt+e"});
    session.settle(1000ms);
    session.keys({"u"});
    session.settle();
    session.moveOffWindow();
    const auto undone = session.screenshotWhen(
        [&](const road::Screenshot& now) { return std::abs(sprayWidth(now) - placedWidth) < 4; });
    ASSERT_TRUE(undone.has_value()) << "Undo did not draw the spray as before";
    EXPECT_TRUE(undone->savePng(road::artifactFolder() / "symbol-dialog-undone.png"));
    ASSERT_TRUE(road::saveAs(session, *frame, folder / "undone.plan")) << session.windowName(*frame);
    const SavedHead back = savedHeadOf(folder / "undone.plan", failure);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(back.count, 1) << "Undo took the head away, not the dialog's change";
    EXPECT_EQ(back.width, first.width);
    EXPECT_EQ(back.bottom, 0);
    EXPECT_DOUBLE_EQ(back.radius, first.radius);
    road::exitWithFileMenu(session, *frame);
}
