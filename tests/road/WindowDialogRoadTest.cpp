// The window dialog in the real program: in Edit > Select Objects a
// double click on a window in its wall opens the window's dialog with its
// General page first, its preview captioned "View From Outside" beside it;
// a width typed there and a type chosen, taken with OK, draw the window
// wider in the plan, and the saved plan holds it at that width and of that
// type, still in the middle of its wall. Cancel changes nothing.
// Lites across typed on the Lites page and shutters checked on Treatments
// reach the saved plan, and the shutters show open beside the window.
// A curtain taken from the library with the Curtains row's "Library..."
// button on Treatments shows in the preview seen from inside, and the saved
// plan holds it as the window's own curtain.
// Window Defaults, opened from Edit > Default Settings, edits the plan's
// default window in a sheet of its own and leaves the plan's walls as they
// were after Cancel and after OK; a window of the default type follows a
// type chosen there, and Edit > Undo takes the change back.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PanelSymbol.h"
#include "document/plan.h"
#include "library/libSymbolElement.h"
#include "materials/MaterialObject.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"
#include "road/WindowPlans.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kWindowDialogName = "^Window Specification$";

// In the open Default Settings: "Window", the tree's last entry, opened with
// Edit... (a click in the tree's empty part below the entries, End, then the
// button). The sheet's id, or none.
std::optional<std::string> openWindowDefaultsSheet(road::RoadSession& session, const std::string& picture)
{
    auto tree = road::dialogShowing(session, {"Done", "Edit..."});
    if (!tree.has_value()) {
        return std::nullopt;
    }
    EXPECT_TRUE(tree->savePng(road::artifactFolder() / picture));
    const auto done = road::findText(*tree, "Done", {0, 0, tree->width, tree->height}, 0.1);
    if (!done.has_value()) {
        return std::nullopt;
    }
    session.click(done->x, done->y - 40);
    session.settle(500ms);
    session.keys({"End"});
    session.settle(500ms);
    tree = road::dialogShowing(session, {"Edit..."});
    if (!tree.has_value() || !road::clickShownText(session, *tree, "Edit...")) {
        return std::nullopt;
    }
    const auto sheet = session.waitForWindow("^Window Defaults$", 10s);
    if (sheet.has_value()) {
        session.xdotool({"windowactivate", "--sync", *sheet});
        session.settle(1000ms);
    }
    return sheet;
}

// The type of the saved plan's default window; what failed, empty when read.
std::string savedDefaultWindowType(const fs::path& saved, int16_t& type)
{
    return road::visitSavedFirstFloor(saved, [&](plan& floor) {
        if (const auto* fallback = dynamic_cast<const nwindow*>(floor.getDefaultWindow())) {
            type = fallback->getOwnWindowType();
        }
    });
}

// Waits for the sheet to close: false when it stays.
bool windowDefaultsClosed(road::RoadSession& session)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Window Defaults$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    return !session.waitForWindow("^Window Defaults$", 200ms).has_value();
}

// After OK in Window Defaults: the sheet closes, Done closes Default
// Settings and the plan's frame comes forward. What failed, empty when done.
std::string closeWindowDefaultsWithDone(road::RoadSession& session, const std::string& settings,
                                        const std::string& frame)
{
    if (!windowDefaultsClosed(session)) {
        return "the sheet stayed open";
    }
    session.xdotool({"windowactivate", "--sync", settings});
    session.settle(1000ms);
    const auto tree = road::dialogShowing(session, {"Done"});
    if (!tree.has_value() || !road::clickShownText(session, *tree, "Done")) {
        return "no Done in Default Settings";
    }
    session.settle(1000ms);
    session.xdotool({"windowactivate", "--sync", frame});
    session.settle(1000ms);
    return "";
}

} // namespace

TEST(WindowDialogRoad, ADoubleClickedWindowTakesATypedWidthOnOkAndNothingOnCancel)
{
    road::RoadSession session("road-window-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");
    const int windowX = opened.screenX(road::kWindowAt);
    const road::Box canvas = road::planCanvas(*opened.unselected);

    // Cancel: a typed width is dropped.
    auto dialog = road::doubleClickFor(session, windowX, opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no window dialog: "
                                    << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Arch", "Width", "Movable Size", "Window Type"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-dialog-general.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Movable Size", "60"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    road::waitWindowGone(session, kWindowDialogName);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "Cancel did not close the dialog";
    const auto cancelled = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(road::differingPixels(*opened.unselected, *cancelled, canvas.left, canvas.top, canvas.right - 30,
                                    canvas.bottom - 20),
              0)
        << "Cancel changed the plan";

    // OK: 60 typed and "Double Hung" chosen, the window is drawn wider.
    dialog = road::doubleClickFor(session, windowX, opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no window dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Width", "Movable Size", "OK", "View From Outside"});
    ASSERT_TRUE(shown.has_value()) << "no preview caption beside the pages";
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Movable Size", "60"));
    // The type list comes before the width in the page's tab order; its
    // entries run "Default", "Fixed Glass", "Single Hung", "Double Hung".
    session.keys({"shift+Tab"});
    session.settle(300ms);
    for (const char* key : {"Home", "Down", "Down", "Down"}) {
        session.keys({key});
        session.settle(300ms);
    }
    shown = road::dialogShowing(session, {"Double Hung", "OK"});
    ASSERT_TRUE(shown.has_value()) << "the type list does not show Double Hung";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-dialog-double-hung.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    road::waitWindowGone(session, kWindowDialogName);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "OK did not close the dialog";
    const auto wider = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(wider.has_value());
    EXPECT_TRUE(wider->savePng(road::artifactFolder() / "window-dialog-wider.png"));
    // The wall's outline breaks at the new jambs, 30 either side of the
    // middle: gone where the window grew, drawn beyond.
    const int row = opened.drawn.top;
    for (const int side : {-1, 1}) {
        const int grown = opened.screenX(road::kWindowAt + side * 24.0);
        const int beyond = opened.screenX(road::kWindowAt + side * 36.0);
        EXPECT_TRUE(road::isDrawn(*opened.unselected, grown, row));
        EXPECT_FALSE(road::isDrawn(*wider, grown, row)) << "the outline still runs where the window grew";
        EXPECT_TRUE(road::isDrawn(*wider, beyond, row)) << "the outline is gone beyond the new jamb";
    }

    const fs::path saved = folder / "wider.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall window = road::readWindowInWall(saved);
    EXPECT_EQ(window.why, "");
    ASSERT_EQ(window.windows, 1);
    EXPECT_NEAR(window.width, 60.0, 1e-6);
    EXPECT_EQ(window.type, 7) << "the saved window is not double hung";
    EXPECT_NEAR(window.along, road::kWindowAt, 1e-6);
    EXPECT_TRUE(session.programRunning());
}

TEST(WindowDialogRoad, WindowDefaultsOpensFromTheDefaultSettingsAndLeavesThePlansWallsAsTheyWere)
{
    road::RoadSession session("road-window-defaults");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");

    const auto settings = road::openDefaultSettings(session);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const auto sheet = openWindowDefaultsSheet(session, "window-defaults-tree.png");
        ASSERT_TRUE(sheet.has_value()) << "no Window Defaults: " << road::otherWindows(session);
        const auto shown = road::dialogShowing(session, {"General", "Width", "OK", "Cancel"});
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-defaults.png"));
        ASSERT_TRUE(road::clickShownText(session, *shown, ok ? "OK" : "Cancel"));
        ASSERT_TRUE(windowDefaultsClosed(session)) << "the sheet stayed open";
        session.xdotool({"windowactivate", "--sync", *settings});
        session.settle(1000ms);
    }
    const auto tree = road::dialogShowing(session, {"Done"});
    ASSERT_TRUE(tree.has_value());
    ASSERT_TRUE(road::clickShownText(session, *tree, "Done"));
    session.settle(1000ms);

    // The plan holds its one wall with its window, as before.
    const fs::path saved = folder / "after-defaults.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall plan = road::readWindowInWall(saved);
    EXPECT_EQ(plan.why, "");
    EXPECT_EQ(plan.walls, 1) << "the defaults dialog's wall stayed in the plan";
    EXPECT_EQ(plan.windows, 1);
    EXPECT_NEAR(plan.width, road::kWindowWidth, 1e-6);
    EXPECT_TRUE(session.programRunning());
}

TEST(WindowDialogRoad, LitesAndShuttersSetOnTheirPagesAreSavedAndTheShuttersShowBesideTheWindow)
{
    road::RoadSession session("road-window-pages");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");
    const int windowX = opened.screenX(road::kWindowAt);

    const auto dialog = road::doubleClickFor(session, windowX, opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no window dialog: "
                                    << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Lites", "Treatments"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-pages-tabs.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Lites"));
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Lites Across", "Lites Vertical"});
    ASSERT_TRUE(shown.has_value()) << "the Lites page did not come forward";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-pages-lites.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Lites Across", "Lites Vertical", "3"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Treatments"));
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Treatment Positions", "Position 1"});
    ASSERT_TRUE(shown.has_value()) << "the Treatments page did not come forward";
    // "Use Shutters" comes before the first position field in the page's
    // tab order, the boxes between them unusable while the shutters are
    // off: from the field, Shift+Tab reaches it and Space checks it.
    const auto position = road::findText(*shown, "Position 1", {0, 0, shown->width, shown->height}, 0.1);
    ASSERT_TRUE(position.has_value());
    session.click(position->x + position->width + 40, position->y + position->height / 2);
    session.settle(500ms);
    session.keys({"shift+Tab"});
    session.settle(300ms);
    session.keys({"space"});
    session.settle(500ms);
    shown = road::dialogShowing(session, {"Use Shutters", "OK"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-pages-treatments.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    road::waitWindowGone(session, kWindowDialogName);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "OK did not close the dialog";

    const auto after = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "window-pages-shutters.png"));
    // The shutters are half the window wide: new lines beside each jamb,
    // none far beyond them.
    const int top = opened.drawn.top - 8;
    const int bottom = opened.drawn.bottom + 8;
    const double half = road::kWindowWidth / 2.0;
    const auto changed = [&](double from, double to) {
        return road::differingPixels(*opened.unselected, *after, opened.screenX(from), top, opened.screenX(to),
                                     bottom);
    };
    EXPECT_GT(changed(road::kWindowAt - half - half + 2.0, road::kWindowAt - half - 2.0), 0)
        << "no shutter beside the jamb at the wall's start";
    EXPECT_GT(changed(road::kWindowAt + half + 2.0, road::kWindowAt + half + half - 2.0), 0)
        << "no shutter beside the jamb at the wall's end";
    EXPECT_EQ(changed(10.0, road::kWindowAt - half - half - 6.0), 0);
    EXPECT_EQ(changed(road::kWindowAt + half + half + 6.0, road::kWallLength - 10.0), 0);

    const fs::path saved = folder / "shutters.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall window = road::readWindowInWall(saved);
    EXPECT_EQ(window.why, "");
    ASSERT_EQ(window.windows, 1);
    EXPECT_EQ(window.litesAcross, 3);
    EXPECT_EQ(window.treatments & 0x3u, 0x3u);
    EXPECT_TRUE(session.programRunning());
}

TEST(WindowDialogRoad, ACurtainTakenFromTheLibraryShowsInThePreviewFromInsideAndIsSaved)
{
    road::RoadSession session("road-window-curtain");
    ASSERT_TRUE(session.ready()) << session.failure();
    // A curtain of the library's curtains and blinds (category 0): a panel
    // 30 in wide and 80 in high, which the window stretches to its own
    // curtain box.
    std::shared_ptr<baseSymbol> curtainSymbol(
        testing_support::makePanelSymbol(30.0, 1.0, 80.0, MaterialObject::kUseDefault));
    curtainSymbol->setSymbolKind(0);
    libSymbolElement curtain(curtainSymbol);
    curtain.setName("Test Curtain");
    curtain.setKind(0);
    curtain.syncWithSymbol();
    std::string failure;
    ASSERT_TRUE(road::fillUserLibrary(session, {{&curtain, {"Curtains"}}}, failure).has_value()) << failure;

    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");
    const auto dialog =
        road::doubleClickFor(session, opened.screenX(road::kWindowAt), opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no window dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Treatments"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(road::clickShownText(session, *shown, "Treatments"));
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Treatment Positions", "Curtains", "View From Outside"});
    ASSERT_TRUE(shown.has_value()) << "the Treatments page did not come forward";
    const road::Rect all{0, 0, shown->width, shown->height};
    // The preview's side choice: from inside, where curtains hang.
    const auto inside = road::findMarkedLabel(*shown, "Interior", all, 0.1);
    ASSERT_TRUE(inside.has_value()) << "no Interior beside the preview";
    session.click(inside->x + inside->width / 2, inside->y + inside->height / 2);
    session.settle(1000ms);
    const auto before = road::dialogShowing(session, {"View From Inside", "Curtains"});
    ASSERT_TRUE(before.has_value()) << "the preview does not look from inside";
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "window-curtain-before.png"));

    // The Curtains row's own "Library...": the choosers' first row, level
    // with the first position field.
    const auto row = road::findText(*before, "Position 1", all, 0.1);
    ASSERT_TRUE(row.has_value());
    const auto button = road::findText(
        *before, "Library...", road::Rect{row->x, row->y - row->height, before->width, row->y + 2 * row->height}, 0.1);
    ASSERT_TRUE(button.has_value()) << "no Library... beside Curtains";
    session.click(button->x + button->width / 2, button->y + button->height / 2);
    const std::string picked = road::pickInLibraryChooser(session, "Test Curtain");
    if (!picked.empty()) {
        if (const auto chooser = session.screenshotWithMenus()) {
            chooser->savePng(road::artifactFolder() / "window-curtain-chooser.png");
        }
    }
    ASSERT_EQ(picked, "");
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto after = road::dialogShowing(session, {"View From Inside", "OK"});
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "window-curtain-after.png"));
    // The preview stands above its caption: the curtain changes it there,
    // and right of the page's controls.
    const auto caption = road::findText(*after, "View From Inside", all, 0.1);
    ASSERT_TRUE(caption.has_value());
    const int previewLeft = std::max(button->x + button->width + 20, caption->x - 120);
    const int previewRight = std::min(after->width - 1, caption->x + caption->width + 120);
    EXPECT_GT(road::differingPixels(*before, *after, previewLeft, caption->y - 260, previewRight, caption->y - 4), 40)
        << "the preview does not show the curtain";

    ASSERT_TRUE(road::clickShownText(session, *after, "OK"));
    road::waitWindowGone(session, kWindowDialogName);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "OK did not close the dialog";
    const fs::path saved = folder / "curtain.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    int windows = 0;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
                                                 const Wall* wall = floor.getWalls().getAt(i);
                                                 if (wall == nullptr) {
                                                     continue;
                                                 }
                                                 for (const lobject* object : wall->getOpeningList()) {
                                                     const auto* window = dynamic_cast<const nwindow*>(object);
                                                     if (window == nullptr) {
                                                         continue;
                                                     }
                                                     ++windows;
                                                     EXPECT_EQ(window->getSymbolStateOf(0), 1)
                                                         << "the curtain is not the window's own";
                                                     const baseSymbol* held = window->getWindowSymbol(0);
                                                     ASSERT_NE(held, nullptr) << "the window holds no curtain";
                                                     EXPECT_EQ(held->getSymbolKind(), 0);
                                                     EXPECT_EQ(window->getWindowSymbol(1), nullptr);
                                                     // The saved window's 3D faces hold the curtain
                                                     // and no blind.
                                                     plan3D model(&floor, floor.getDocument()->getGenInfo());
                                                     const_cast<nwindow*>(window)->buildKindFaces(model);
                                                     int curtainFaces = 0;
                                                     int blindFaces = 0;
                                                     for (const auto& face : model.getFaces()) {
                                                         curtainFaces += face != nullptr && face->mKind == 'r';
                                                         blindFaces += face != nullptr && face->mKind == 's';
                                                     }
                                                     EXPECT_GT(curtainFaces, 0) << "the curtain is not in 3D";
                                                     EXPECT_EQ(blindFaces, 0);
                                                 }
                                             }
                                         }),
              "");
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(session.programRunning());
}

// The plan's window is of the default type. Window Defaults' type set to
// "Double Casement" (the list has no "Default": Fixed Glass, Single Hung,
// Double Hung, Single Casement, Double Casement) parts its sash in the
// middle in the plan; Edit > Undo afterwards shows the window as it was,
// the saved plan's default window is of its old type again, and Edit > Redo
// parts the sash once more.
TEST(WindowDialogRoad, EditUndoTakesBackWhatWindowDefaultsChangedInThePlansWindows)
{
    road::RoadSession session("road-window-defaults-undo");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");
    const fs::path before = folder / "before.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, before));
    int16_t oldType = -1;
    ASSERT_EQ(savedDefaultWindowType(before, oldType), "");
    ASSERT_NE(oldType, 11) << "the default window is already double casement";
    const auto unchanged = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(unchanged.has_value());

    const auto settings = road::openDefaultSettings(session);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    const auto sheet = openWindowDefaultsSheet(session, "window-defaults-undo-tree.png");
    ASSERT_TRUE(sheet.has_value()) << "no Window Defaults: " << road::otherWindows(session);
    // The type list comes before the width in the page's tab order. The
    // sheet is looked at until its page is drawn whole.
    std::optional<road::TextMatch> width;
    std::optional<road::TextMatch> column;
    auto shown = session.screenshotWhen([&](const road::Screenshot& shot) {
        const road::Rect whole{0, 0, shot.width, shot.height};
        width = road::findText(shot, "Width", whole, 0.1);
        column = road::findText(shot, "Movable Size", whole, 0.1);
        return width.has_value() && column.has_value();
    });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-defaults-undo-general.png"));
    ASSERT_TRUE(width.has_value() && column.has_value()) << "no Width and Movable Size on the General page";
    session.click(column->x + column->width + 30, width->y + width->height / 2);
    session.settle(300ms);
    session.keys({"shift+Tab"});
    session.settle(300ms);
    for (const char* key : {"Home", "Down", "Down", "Down", "Down"}) {
        session.keys({key});
        session.settle(300ms);
    }
    shown = road::dialogShowing(session, {"Double Casement", "OK"});
    ASSERT_TRUE(shown.has_value()) << "the type list does not show Double Casement";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-defaults-undo-type.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_EQ(closeWindowDefaultsWithDone(session, *settings, opened.frame), "");

    // The window's sashes part in its middle now: only the window changed.
    const double half = road::kWindowWidth / 2.0;
    const int left = opened.screenX(road::kWindowAt - half);
    const int right = opened.screenX(road::kWindowAt + half);
    const int top = opened.drawn.top - 4;
    const int bottom = opened.drawn.bottom + 4;
    const auto changed = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(changed->savePng(road::artifactFolder() / "window-defaults-undo-changed.png"));
    EXPECT_GT(road::differingPixels(*unchanged, *changed, left, top, right, bottom), 0)
        << "the plan's window did not follow the default type";

    // Edit > Undo.
    session.keys({"alt+e"});
    session.settle(500ms);
    session.keys({"u"});
    session.settle(2000ms);
    const auto undone = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(road::artifactFolder() / "window-defaults-undo-undone.png"));
    EXPECT_EQ(road::differingPixels(*unchanged, *undone, left, top, right, bottom), 0)
        << "Edit > Undo did not take the default type back";

    const fs::path saved = folder / "undone.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    int16_t type = -1;
    EXPECT_EQ(savedDefaultWindowType(saved, type), "");
    EXPECT_EQ(type, oldType);

    // Edit > Redo brings the change back: the undo step was the change's
    // own, not an older state of the plan.
    session.xdotool({"windowactivate", "--sync", opened.frame});
    session.keys({"alt+e"});
    session.settle(500ms);
    session.keys({"r"});
    session.settle(2000ms);
    const auto redone = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(redone.has_value());
    EXPECT_TRUE(redone->savePng(road::artifactFolder() / "window-defaults-undo-redone.png"));
    EXPECT_EQ(road::differingPixels(*changed, *redone, left, top, right, bottom), 0)
        << "Edit > Redo did not bring the default type back";
    EXPECT_TRUE(session.programRunning());
}

// In a plan made by File > New Plan, Window Defaults shows the default
// window 36" (900 mm) wide and draws it in the preview; 48" (1200 mm) typed
// in Width and taken with OK, the window tool's next window is that wide.
TEST(WindowDialogRoad, WindowDefaultsOfANewPlanShowItsWidthAndPreviewAndTheNextWindowTakesTheWidthSetThere)
{
    road::RoadSession session("road-window-defaults-new-plan");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    const auto settings = road::openDefaultSettings(session);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    const auto sheet = openWindowDefaultsSheet(session, "window-defaults-new-plan-tree.png");
    ASSERT_TRUE(sheet.has_value()) << "no Window Defaults: " << road::otherWindows(session);
    std::optional<road::TextMatch> width;
    std::optional<road::TextMatch> column;
    std::optional<road::TextMatch> caption;
    const auto shown = session.screenshotWhen([&](const road::Screenshot& shot) {
        const road::Rect whole{0, 0, shot.width, shot.height};
        width = road::findText(shot, "Width", whole, 0.1);
        column = road::findText(shot, "Movable Size", whole, 0.1);
        caption = road::findText(shot, "View From Outside", whole, 0.1);
        return width.has_value() && column.has_value() && caption.has_value();
    });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-defaults-new-plan.png"));
    ASSERT_TRUE(width.has_value() && column.has_value() && caption.has_value())
        << "no Width, Movable Size and preview caption on the General page";
    // The field right of the label, on its row, up to the next column.
    const road::Rect field{width->x + width->width, width->y - width->height / 2, column->x + column->width + 120,
                           width->y + 2 * width->height};
    // The program starts in the unit system of its locale: 36 nominal
    // inches are 900 mm in a metric plan.
    const bool metric = road::findText(*shown, "900 mm", field, 0.1).has_value();
    const bool imperial = !metric && road::findText(*shown, "36\"", field, 0.1).has_value();
    // The preview above its caption, right of the pages, draws the window's
    // frame and sashes in dark lines.
    int dark = 0;
    for (int y = std::max(0, caption->y - 230); y < caption->y - 14; ++y) {
        for (int x = std::max(0, caption->x - 4); x < std::min(shown->width, caption->x + caption->width + 20); ++x) {
            const uint32_t pixel = shown->at(x, y);
            if (((pixel >> 16) & 0xFF) < 90 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90) {
                ++dark;
            }
        }
    }
    EXPECT_GT(dark, 200) << "the preview draws no window: " << dark << " dark pixels";
    ASSERT_TRUE(metric || imperial) << "the Width field shows neither 36\" nor 900 mm";
    // A new plan's default window is a double hung window: its type shows
    // on the type row.
    const auto typeLabel = road::findText(*shown, "Window Type", {0, 0, shown->width, shown->height}, 0.1);
    ASSERT_TRUE(typeLabel.has_value()) << "no Window Type on the General page";
    const road::Rect typeRow{typeLabel->x + typeLabel->width, typeLabel->y - typeLabel->height / 2,
                             typeLabel->x + typeLabel->width + 300, typeLabel->y + 2 * typeLabel->height};
    EXPECT_TRUE(road::findText(*shown, "Double Hung", typeRow, 0.1).has_value()) << "the Window Type is not Double Hung";

    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Movable Size", metric ? "1200" : "48"));
    const auto typed = road::dialogShowing(session, {"OK", "Width"});
    ASSERT_TRUE(typed.has_value());
    ASSERT_TRUE(road::clickShownText(session, *typed, "OK"));
    ASSERT_EQ(closeWindowDefaultsWithDone(session, *settings, *frame), "");

    // A wall 120 in long, then Build > Window > Window and a click on its
    // middle.
    road::drawStraightWalls(session, {{cx - 192, cy, cx + 192, cy}});
    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    if (const auto placed = session.screenshot()) {
        EXPECT_TRUE(placed->savePng(road::artifactFolder() / "window-defaults-new-plan-placed.png"));
    }
    const fs::path saved = session.folder() / "plans" / "new-plan-window.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved));
    const road::SavedWindowInWall window = road::readWindowInWall(saved);
    EXPECT_EQ(window.why, "");
    ASSERT_EQ(window.windows, 1);
    EXPECT_NEAR(window.width, metric ? 120.0 : 48.0, 1e-6) << "the placed window does not take the default's width";
    EXPECT_TRUE(session.programRunning());
}
