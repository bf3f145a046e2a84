// The wall specification dialog in the real program: in Edit > Select
// Objects a double click on one of four joined walls (read from a plan, or
// drawn with Build > Wall > Straight Wall) opens "Wall Specification" with
// its General, Roof, Layer and Materials tabs; a
// thickness typed and dropped with Cancel changes nothing on the screen,
// 8 typed and taken with OK draws the wall wider, and the saved plan holds
// it 8 thick, still joined to its neighbours. A straight railing drawn with
// Build > Wall > Straight Railing opens "Railing Specification" with a
// "Railing" tab, whose preview shows the balusters, and after a click on
// "Solid" the railing's faces; with a panel in the user library, "Panel
// Library..." takes it for the railing.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "road/FileDialogs.h"
#include "road/UserLibrary.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "road/ScreenChecks.h"
#include "common/PanelSymbol.h"
#include "document/plan.h"
#include "library/libSymbolElement.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The library category of railing symbols.
constexpr int32_t kRailingPanelCategory = 15;

bool isWallDialogBackground(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// The x of the first pixel of each drawn run along a row, left to right.
std::vector<int> runStarts(const road::Screenshot& shot, int fromX, int toX, int y)
{
    std::vector<int> starts;
    bool inRun = false;
    for (int x = fromX; x <= toX; ++x) {
        const bool drawn = shot.contains(x, y) && !isWallDialogBackground(shot.at(x, y));
        if (drawn && !inRun) {
            starts.push_back(x);
        }
        inRun = drawn;
    }
    return starts;
}

// The share of the box's pixels that the test counts.
double pixelShare(const road::Screenshot& shot, const road::Rect& box, bool (*counts)(uint32_t))
{
    int counted = 0, all = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (!shot.contains(x, y)) {
                continue;
            }
            ++all;
            counted += counts(shot.at(x, y)) ? 1 : 0;
        }
    }
    return all > 0 ? double(counted) / all : 0.0;
}

// A colour a face gives: neither the white of an empty preview nor the grey
// of the page or a drawn line.
bool isFaceColour(uint32_t c)
{
    const int r = int(c >> 16 & 255), g = int(c >> 8 & 255), b = int(c & 255);
    return std::max({r, g, b}) - std::min({r, g, b}) > 40;
}

// A plain red.
bool isPlainRed(uint32_t c)
{
    return int(c >> 16 & 255) > 150 && int(c >> 8 & 255) < 90 && int(c & 255) < 90;
}

// Waits until more than the given share of the railing preview (the frame
// above the section note) passes the test; the last screen and its share.
std::pair<std::optional<road::Screenshot>, double> previewShareWhen(road::RoadSession& session,
                                                                     const std::string& sectionNote,
                                                                     bool (*counts)(uint32_t), double enough)
{
    double share = 0;
    std::optional<road::Screenshot> shot;
    session.screenshotWhen([&](const road::Screenshot&) {
        shot = session.screenshotWithMenus();
        const road::Rect all{0, 0, shot ? shot->width : 0, shot ? shot->height : 0};
        const auto note = shot ? road::findText(*shot, sectionNote, all, 0.1) : std::nullopt;
        if (!note.has_value()) {
            return false;
        }
        share = pixelShare(*shot, {note->x + 4, note->y - 120, note->x + note->width - 4, note->y - 20}, counts);
        return share > enough;
    });
    return {shot, share};
}

void clickText(road::RoadSession& session, const road::Screenshot& shot, const std::string& text)
{
    ASSERT_TRUE(road::clickShownText(session, shot, text)) << "no " << text << " on the screen";
}

// Types the thickness into the General page: a click into the field right
// of "Thickness:" (the fields line up right of the widest label, "Wall
// Length:"), every character replaced.
void typeThickness(road::RoadSession& session, const road::Screenshot& shot, const std::string& text)
{
    const road::Rect all{0, 0, shot.width, shot.height};
    const auto label = road::findText(shot, "Thickness:", all, 0.1);
    const auto widest = road::findText(shot, "Wall Length:", all, 0.1);
    ASSERT_TRUE(label.has_value() && widest.has_value()) << "the General page shows no thickness field";
    session.click(widest->x + widest->width + 30, label->y + label->height / 2);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText(text);
    session.settle(500ms);
}

void waitClosed(road::RoadSession& session, const std::string& name)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(name, 200ms) && std::chrono::steady_clock::now() < end) {
    }
}

// In a new plan: a straight railing drawn across the middle with Build >
// Wall > Straight Railing, and its dialog opened with a double click in
// Select Objects; the dialog's window, none when it did not open.
std::optional<std::string> drawRailingAndOpenItsDialog(road::RoadSession& session, std::optional<std::string>& frame,
                                                       const std::string& drawnPng)
{
    std::optional<road::Screenshot> empty;
    std::string failure;
    frame = road::startWithNewPlan(session, empty, failure);
    if (!frame.has_value()) {
        ADD_FAILURE() << failure;
        return std::nullopt;
    }
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    session.chooseMenu({"alt+b", "w", "r"});
    session.drag(cx - 200, cy, cx + 200, cy);
    session.moveMouse(cx, 5);
    session.settle();
    if (const auto drawnRailing = session.screenshot()) {
        EXPECT_TRUE(drawnRailing->savePng(road::artifactFolder() / drawnPng));
    }
    session.chooseMenu({"alt+e", "s", "Return"});
    session.settle();
    // The drag laid the railing's first surface: the railing lies just
    // below the line dragged.
    const auto dialog = road::doubleClickFor(session, cx - 50, cy + 6, "^Railing ");
    if (!dialog.has_value()) {
        for (const std::string& name : session.visibleWindowNames()) {
            ADD_FAILURE() << "window: " << name;
        }
        if (const auto shot = session.screenshotWithMenus()) {
            shot->savePng(road::artifactFolder() / "railing-no-dialog.png");
        }
        return std::nullopt;
    }
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    return dialog;
}

// The plan of four joined walls, 6 thick, opened in Select Objects: the
// screen then, the walls' drawn box and pixels per inch (the outer outline
// spans 246 inches); empty with the reason when a step did not come.
struct OpenedWalls {
    std::optional<road::Screenshot> before;
    std::string frame;
    road::Box drawn;
    double scale = 0.0;
};

std::string openFourWalls(road::RoadSession& session, OpenedWalls& opened)
{
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string path = (folder / "walls.plan").string();
    if (!road::writeFourJoinedWallsPlan(path, 6.0)) {
        return "the plan was not written";
    }
    std::string failure;
    opened.before = road::openPlanInSelectObjects(session, path, opened.frame, failure);
    if (!opened.before.has_value()) {
        return failure;
    }
    opened.drawn = road::drawnBox(*opened.before);
    if (opened.drawn.empty() || opened.drawn.right - opened.drawn.left <= 200) {
        return "the plan shows no walls";
    }
    opened.scale = double(opened.drawn.right - opened.drawn.left) / 246.0;
    return {};
}


// One of four walls read from a plan, its wall dialog opened with a
// double click and brought to the front: the dialog's window and its
// screen once the texts show; none when a step did not come.
struct OpenedDialog {
    std::string window;
    road::Screenshot shown;
};
std::optional<OpenedDialog> openWallDialog(road::RoadSession& session, const std::vector<std::string>& texts)
{
    OpenedWalls opened;
    if (openFourWalls(session, opened) != "") {
        return std::nullopt;
    }
    const int wallX = opened.drawn.left + int(3.0 * opened.scale);
    const int midY = (opened.drawn.top + opened.drawn.bottom) / 2;
    const auto dialog = road::doubleClickFor(session, wallX, midY, "^Wall Specification$");
    if (!dialog.has_value()) {
        return std::nullopt;
    }
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, texts);
    if (!shown.has_value()) {
        return std::nullopt;
    }
    return OpenedDialog{*dialog, std::move(*shown)};
}

// The "Information" notice a field gave when its focus left it, its screen
// kept as the artifact; none (with the windows then shown) when it did not
// come.
std::optional<road::Screenshot> fieldNotice(road::RoadSession& session, std::string& notice, const std::string& png)
{
    session.keys({"Tab"});
    const auto shown = session.waitForWindow("^Information$", 5s);
    if (!shown.has_value()) {
        if (const auto missing = session.screenshot()) {
            missing->savePng(road::artifactFolder() / (png + "-no-notice.png"));
        }
        notice = testing::PrintToString(session.visibleWindowNames());
        return std::nullopt;
    }
    notice = *shown;
    session.settle(1000ms);
    auto told = session.screenshot();
    if (told.has_value()) {
        told->savePng(road::artifactFolder() / (png + ".png"));
    }
    return told;
}

} // namespace

TEST(WallDialogRoad, ADoubleClickedWallTakesATypedThicknessOnOkAndNothingOnCancel)
{
    road::RoadSession session("road-wall-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    OpenedWalls opened;
    ASSERT_EQ(openFourWalls(session, opened), "");
    const std::optional<road::Screenshot>& before = opened.before;
    const std::string& frame = opened.frame;
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "wall-dialog-before.png"));

    const road::Box drawn = opened.drawn;
    road::Box canvas = road::planCanvas(*before);
    canvas.right -= 30;
    canvas.bottom -= 20;
    const double scale = opened.scale;
    const int midY = (drawn.top + drawn.bottom) / 2;
    const int midX = (drawn.left + drawn.right) / 2;
    const std::vector<int> rowBefore = runStarts(*before, drawn.left - 3, midX, midY);
    ASSERT_GE(rowBefore.size(), 2u) << "the left wall shows no two outlines";
    const int thickBefore = rowBefore[1] - rowBefore[0];
    // The middle of the left wall.
    const int wallX = drawn.left + int(3.0 * scale);

    // Cancel: a typed thickness is dropped.
    auto dialog = road::doubleClickFor(session, wallX, midY, "^Wall Specification$");
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no wall dialog" << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Roof", "Layer", "Materials", "Thickness:"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "wall-dialog-general.png"));
    const road::Rect all{0, 0, shown->width, shown->height};
    for (const char* tab : {"General", "Roof", "Layer", "Materials"}) {
        EXPECT_TRUE(road::findText(*shown, tab, all, 0.1).has_value()) << "no tab " << tab;
    }
    typeThickness(session, *shown, "12");
    clickText(session, *shown, "Cancel");
    waitClosed(session, "^Wall Specification$");
    ASSERT_FALSE(session.waitForWindow("^Wall Specification$", 200ms).has_value()) << "Cancel did not close the dialog";
    // A click on empty space ends the selection: the plan looks exactly as
    // before.
    const int emptyY = std::min(canvas.bottom - 10, drawn.bottom + 80);
    session.waitPastDoubleClick();
    session.click(midX, emptyY);
    session.moveOffWindow();
    session.settle();
    const auto cancelled = session.screenshot();
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_TRUE(cancelled->savePng(road::artifactFolder() / "wall-dialog-cancelled.png"));
    EXPECT_EQ(road::differingPixels(*before, *cancelled, canvas), 0) << "Cancel changed the plan";

    // OK: 8 typed, the wall is drawn wider.
    dialog = road::doubleClickFor(session, wallX, midY, "^Wall Specification$");
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no Wall Specification";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Thickness:", "OK"});
    ASSERT_TRUE(shown.has_value());
    typeThickness(session, *shown, "8");
    clickText(session, *shown, "OK");
    waitClosed(session, "^Wall Specification$");
    ASSERT_FALSE(session.waitForWindow("^Wall Specification$", 200ms).has_value()) << "OK did not close the dialog";
    session.waitPastDoubleClick();
    session.click(midX, emptyY);
    session.moveOffWindow();
    session.settle();
    const auto wider = session.screenshotWhen([&](const road::Screenshot& s) {
        const std::vector<int> row = runStarts(s, drawn.left - 3 - int(3 * scale), midX, midY);
        return row.size() >= 2 && row[1] - row[0] > thickBefore;
    });
    ASSERT_TRUE(wider.has_value());
    EXPECT_TRUE(wider->savePng(road::artifactFolder() / "wall-dialog-wider.png"));
    const std::vector<int> rowAfter = runStarts(*wider, drawn.left - 3 - int(3 * scale), midX, midY);
    ASSERT_GE(rowAfter.size(), 2u);
    // Two inches wider, within a pixel each way.
    EXPECT_NEAR(double(rowAfter[1] - rowAfter[0]), double(thickBefore) + 2.0 * scale, 2.0) << "the wall is not drawn wider";

    // The saved plan holds the wall 8 thick, joined to its two neighbours.
    const fs::path saved = session.folder() / "plans" / "walls-8.plan";
    session.xdotool({"windowactivate", "--sync", frame});
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    int eight = 0, six = 0, joinedEnds = 0;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            if (wall->getThickness() == 8.0) {
                ++eight;
                for (const int16_t end : {int16_t(0), int16_t(1)}) {
                    const WallVertex* vertex = wall->getEndVertex(end);
                    joinedEnds += vertex != nullptr && vertex->getWalls().size() == 2 ? 1 : 0;
                }
            } else if (wall->getThickness() == 6.0) {
                ++six;
            }
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(eight, 1);
    EXPECT_EQ(six, 3);
    EXPECT_EQ(joinedEnds, 2) << "the wall is no longer joined at both ends";
}

// Four walls drawn with Build > Wall > Straight Wall round a rectangle; in
// Select Objects a double click on the top one opens "Wall Specification";
// a thickness typed and dropped with Cancel leaves the saved plan as it was,
// 8 (80 mm) typed and taken with OK gives that wall alone the thickness 8,
// the four still sharing their corners.
TEST(WallDialogRoad, AWallOfFourDrawnTakesATypedThicknessOnOkAndItsNeighboursStayJoined)
{
    road::RoadSession session("road-wall-dialog-drawn");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(session,
                            road::wallsRound({{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}}));
    session.moveMouse(cx, 5);
    session.chooseMenu({"alt+e", "s", "Return"});
    session.settle();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path drawnPlan = folder / "drawn.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, drawnPlan)) << session.windowName(*frame);
    const road::SavedWalls drawn = road::readSavedWalls(drawnPlan);
    ASSERT_EQ(drawn.why, "");
    ASSERT_EQ(drawn.walls, 4u) << "four drags drew no four walls";
    ASSERT_EQ(drawn.wallsPerVertex, (std::vector<size_t>{2, 2, 2, 2}));
    if (const auto shot = session.screenshot()) {
        EXPECT_TRUE(shot->savePng(road::artifactFolder() / "wall-dialog-drawn.png"));
    }

    // The drag laid each wall's first surface: the top wall lies just below
    // the line dragged. Cancel first, then OK. The new plan is metric, its
    // lengths typed in millimetres: 80 is a thickness of 8.
    struct Step {
        const char* typed;
        const char* button;
        const char* plan;
    };
    std::vector<road::SavedWalls> saved;
    for (const Step& step : {Step{"120", "Cancel", "cancelled.plan"}, Step{"80", "OK", "eight.plan"}}) {
        SCOPED_TRACE(step.button);
        const auto dialog = road::doubleClickFor(session, cx, cy - 120 + 4, "^Wall Specification$");
        ASSERT_TRUE(dialog.has_value()) << "the double click opened no wall dialog";
        session.xdotool({"windowactivate", "--sync", *dialog});
        session.settle(1000ms);
        const auto shown = road::dialogShowing(session, {"General", "Roof", "Layer", "Materials", "Thickness:", step.button});
        ASSERT_TRUE(shown.has_value());
        typeThickness(session, *shown, step.typed);
        clickText(session, *shown, step.button);
        waitClosed(session, "^Wall Specification$");
        ASSERT_FALSE(session.waitForWindow("^Wall Specification$", 200ms).has_value()) << "the dialog stayed open";
        session.waitPastDoubleClick();
        session.click(cx, cy + 200);
        session.settle();
        session.xdotool({"windowactivate", "--sync", *frame});
        const fs::path path = folder / step.plan;
        ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
        saved.push_back(road::readSavedWalls(path));
        EXPECT_EQ(saved.back().why, "");
    }
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].thicknesses, drawn.thicknesses) << "Cancel changed a thickness";
    EXPECT_EQ(saved[0].lines, drawn.lines) << "Cancel moved a wall";
    ASSERT_EQ(saved[1].walls, 4u);
    int changed = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (saved[1].thicknesses[i] != drawn.thicknesses[i]) {
            ++changed;
            EXPECT_DOUBLE_EQ(saved[1].thicknesses[i], 8.0) << "wall " << i;
        }
    }
    EXPECT_EQ(changed, 1) << "OK did not give one wall the typed thickness";
    EXPECT_EQ(saved[1].wallsPerVertex, (std::vector<size_t>{2, 2, 2, 2})) << "the walls no longer share their corners";
}

TEST(WallDialogRoad, ADrawnStraightRailingOpensRailingSpecification)
{
    road::RoadSession session("road-railing-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<std::string> frame;
    const auto dialog = drawRailingAndOpenItsDialog(session, frame, "railing-drawn.png");
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no Railing Specification";
    EXPECT_EQ(session.windowName(*dialog), "Railing Specification");
    const auto shown = road::dialogShowing(session, {"General", "Railing", "Layer"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "railing-dialog.png"));
    const road::Rect all{0, 0, shown->width, shown->height};
    EXPECT_TRUE(road::findText(*shown, "Railing", all, 0.1).has_value()) << "no Railing tab";

    // On the Railing tab, and then on the Materials tab beside the parts,
    // the preview above the section note (the plan is metric) shows the
    // railing's balusters: a line across it meets many dark strokes.
    const std::string sectionNote = "Representative 1.5m section shown.";
    const auto strokesOnTab = [&](const road::Screenshot& from, const std::string& tab, const std::string& onPage,
                                  const std::string& png, std::optional<road::Screenshot>& page) {
        clickText(session, from, tab);
        page = road::dialogShowing(session, {onPage, sectionNote});
        if (!page.has_value()) {
            ADD_FAILURE() << "no " << tab << " page";
            return -1;
        }
        EXPECT_TRUE(page->savePng(road::artifactFolder() / png));
        const auto note = road::findText(*page, sectionNote, all, 0.1);
        if (!note.has_value()) {
            ADD_FAILURE() << "no section note on the " << tab << " page";
            return -1;
        }
        int most = 0;
        for (int y = note->y - 120; y < note->y - 20; y += 10) {
            int strokes = 0;
            bool inStroke = false;
            for (int x = note->x; x < note->x + note->width && page->contains(x, y); ++x) {
                const uint32_t c = page->at(x, y);
                const bool dark = ((c >> 16 & 255) + (c >> 8 & 255) + (c & 255)) < 3 * 128;
                strokes += dark && !inStroke ? 1 : 0;
                inStroke = dark;
            }
            most = std::max(most, strokes);
        }
        return most;
    };
    std::optional<road::Screenshot> page;
    EXPECT_GE(strokesOnTab(*shown, "Railing", "Railing Height", "railing-dialog-railing-page.png", page), 8)
        << "no balusters in the preview";
    ASSERT_TRUE(page.has_value());
    std::optional<road::Screenshot> materials;
    EXPECT_GE(strokesOnTab(*page, "Materials", "Select Material", "railing-dialog-materials-page.png", materials), 8)
        << "no balusters in the Materials page's preview";
    ASSERT_TRUE(materials.has_value());

    // Back on the Railing tab, "Solid": the preview shows the railing's
    // faces, filling the frame above the note.
    clickText(session, *materials, "Railing");
    const auto back = road::dialogShowing(session, {"Railing Height", sectionNote});
    ASSERT_TRUE(back.has_value());
    const auto solidLabel = road::findMarkedLabel(*back, "Solid", all, 0.1);
    ASSERT_TRUE(solidLabel.has_value()) << "no Solid on the Railing tab";
    session.click(solidLabel->x + solidLabel->width / 2, solidLabel->y + solidLabel->height / 2);
    const auto [solid, filled] = previewShareWhen(session, sectionNote, isFaceColour, 0.8);
    ASSERT_TRUE(solid.has_value());
    EXPECT_TRUE(solid->savePng(road::artifactFolder() / "railing-dialog-solid.png"));
    EXPECT_GT(filled, 0.8) << "the preview shows no faces of the solid railing";
    clickText(session, *back, "Cancel");
    waitClosed(session, "^Railing Specification$");
    EXPECT_FALSE(session.waitForWindow("^Railing Specification$", 200ms).has_value());
}

// A user library holding a panel: on the Railing tab "Panels", then "Panel
// Library..." lists "frame", "none" and "Library" after "solid" (picked at
// first, so drawn inverted, and not looked for); "Library" opens
// the library chooser, where the panel is picked; OK takes it, and the saved
// plan holds the railing with that panel, in the library mode, as high as
// the panel.
TEST(WallDialogRoad, APanelPickedInTheLibraryBecomesTheRailingsPanel)
{
    road::RoadSession session("road-railing-panel");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The panel's two faces take its own material, a plain red that comes
    // into the plan with it; the library keeps its mesh with the element.
    std::shared_ptr<baseSymbol> panelSymbol(
        testing_support::makePanelSymbol(36.0, 2.0, 40.0, MaterialObject::kUseDefault));
    panelSymbol->setSymbolKind(kRailingPanelCategory);
    testing_support::colourPanel(*panelSymbol, "Panel Red", rgbColor(255, 0, 0));
    libSymbolElement panel(panelSymbol);
    panel.setName("Test Panel");
    panel.setKind(kRailingPanelCategory);
    panel.syncWithSymbol();
    std::string failure;
    ASSERT_TRUE(road::fillUserLibrary(session, {{&panel, {"Panels"}}}, failure).has_value()) << failure;

    std::optional<std::string> frame;
    const auto dialog = drawRailingAndOpenItsDialog(session, frame, "railing-panel-drawn.png");
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no Railing Specification";
    const auto shown = road::dialogShowing(session, {"General", "Railing", "Layer"});
    ASSERT_TRUE(shown.has_value());
    const road::Rect all{0, 0, shown->width, shown->height};
    clickText(session, *shown, "Railing");
    const auto page = road::dialogShowing(session, {"Railing Height", "Panel Library..."});
    ASSERT_TRUE(page.has_value());
    const auto panels = road::findMarkedLabel(*page, "Panels", all, 0.1);
    ASSERT_TRUE(panels.has_value()) << "no Panels on the Railing tab";
    session.click(panels->x + panels->width / 2, panels->y + panels->height / 2);
    session.settle();
    clickText(session, *page, "Panel Library...");
    ASSERT_TRUE(session.waitForWindow("^Panel Library$", 10s).has_value()) << road::otherWindows(session);
    // The entries stand just right of the list's border; the frame's menu
    // bar, which has a Library menu, is left out.
    const road::Rect belowMenus{0, 100, shown->width, shown->height};
    std::optional<road::TextMatch> library;
    std::optional<road::Screenshot> list;
    session.screenshotWhen([&](const road::Screenshot&) {
        list = session.screenshotWithMenus();
        library = list ? road::findMarkedLabel(*list, "Library", belowMenus, 0.1) : std::nullopt;
        return library.has_value();
    });
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->savePng(road::artifactFolder() / "railing-panel-choices.png"));
    for (const char* entry : {"frame", "none"}) {
        EXPECT_TRUE(road::findMarkedLabel(*list, entry, belowMenus, 0.1).has_value()) << "no " << entry << " among the choices";
    }
    ASSERT_TRUE(library.has_value()) << "no Library among the choices";
    ASSERT_TRUE(road::doubleClickFor(session, library->x + library->width / 2, library->y + library->height / 2,
                                     "^Select Library Object$")
                    .has_value())
        << "Library opened no library chooser: " << road::otherWindows(session);
    const std::string picked = road::pickInLibraryChooser(session, "Test Panel");
    if (!picked.empty()) {
        if (const auto chooser = session.screenshotWithMenus()) {
            chooser->savePng(road::artifactFolder() / "railing-panel-chooser.png");
        }
    }
    ASSERT_EQ(picked, "");
    session.settle();
    if (const auto taken = session.screenshotWithMenus()) {
        EXPECT_TRUE(taken->savePng(road::artifactFolder() / "railing-panel-taken.png"));
    }
    session.xdotool({"windowactivate", "--sync", *dialog});
    const auto before = road::dialogShowing(session, {"Railing Height", "OK"});
    ASSERT_TRUE(before.has_value());
    // The preview above the section note shows the picked panel in its red.
    const std::string sectionNote = "Representative 1.5m section shown.";
    const auto [drawn, red] = previewShareWhen(session, sectionNote, isPlainRed, 0.5);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(road::artifactFolder() / "railing-panel-preview.png"));
    EXPECT_GT(red, 0.5) << "the preview does not show the picked panel";
    clickText(session, *before, "OK");
    waitClosed(session, "^Railing Specification$");
    ASSERT_FALSE(session.waitForWindow("^Railing Specification$", 200ms).has_value()) << "OK did not close the dialog";

    const fs::path saved = session.folder() / "railing-panel.plan";
    session.xdotool({"windowactivate", "--sync", *frame});
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    int railings = 0;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
                                                 const Wall* wall = floor.getWalls().getAt(i);
                                                 if (wall == nullptr || !wall->isRailing()) {
                                                     continue;
                                                 }
                                                 ++railings;
                                                 const baseSymbol* taken = wall->getSymbol(2);
                                                 ASSERT_NE(taken, nullptr) << "the railing has no panel";
                                                 EXPECT_EQ(taken->getSymbolKind(), kRailingPanelCategory);
                                                 // The panel was handed over from the dialog's
                                                 // working copy: its mesh is still found.
                                                 EXPECT_NE(taken->getMesh(true), nullptr) << "the panel has no mesh";
                                                 EXPECT_EQ(wall->getSymbolMode(2), 2) << "the panel is no library panel";
                                                 EXPECT_EQ(wall->getRailingFlags() & 0x507, 0x400u);
                                                 // 40 nominal inches: 100 cm in the metric
                                                 // plan, held in millimetres.
                                                 EXPECT_EQ(wall->getRailingHeight(), 1000);
                                             }
                                         }),
              "");
    EXPECT_EQ(railings, 1);

    // The dialog opened again works on a copy of the railing that already
    // has the panel; OK hands that copy's panel back to the railing. In 3D
    // the railing then stands in the panel's red: the panel still finds its
    // mesh in the running program.
    const auto planShot = session.screenshot();
    ASSERT_TRUE(planShot.has_value());
    const auto again = road::doubleClickFor(session, planShot->width / 2 - 50, planShot->height / 2 + 6, "^Railing ");
    ASSERT_TRUE(again.has_value()) << "the railing's dialog did not open again";
    session.xdotool({"windowactivate", "--sync", *again});
    session.settle(1000ms);
    const auto second = road::dialogShowing(session, {"General", "OK"});
    ASSERT_TRUE(second.has_value());
    clickText(session, *second, "OK");
    waitClosed(session, "^Railing Specification$");
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle();
    const road::Box canvas = road::planCanvas(*planShot);
    ASSERT_FALSE(canvas.empty());
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "railing-panel: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto redShare = [](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        const road::Box railing = road::nonSkyBox(s, picture);
        if (railing.empty()) {
            return 0.0;
        }
        int red = 0;
        for (int y = railing.top; y <= railing.bottom; ++y) {
            for (int x = railing.left; x <= railing.right; ++x) {
                red += isPlainRed(s.at(x, y)) ? 1 : 0;
            }
        }
        return double(red) / double((railing.right - railing.left + 1) * (railing.bottom - railing.top + 1));
    };
    const auto inRed = session.screenshotWhen([&](const road::Screenshot& s) {
        return road::tabShows(s, canvas, overview) && redShare(s) > 0.3;
    });
    const auto seen = inRed.has_value() ? inRed : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "railing-panel-overview.png"));
    EXPECT_TRUE(inRed.has_value()) << "the railing does not show the panel's red in 3D: " << redShare(*seen);
}

// A negative thickness typed into Wall Specification, below the smallest the
// wall takes: leaving the field tells the range in a notice at once, while
// the dialog is still open.
TEST(WallDialogRoad, ATypedThicknessOutsideItsRangeIsToldWithTheRange)
{
    road::RoadSession session("road-wall-range");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto opened = openWallDialog(session, {"Thickness:", "OK"});
    ASSERT_TRUE(opened.has_value()) << "no wall dialog for a wall of four";
    // -50, the sign typed as a key of its own (a text starting with a minus
    // would be taken for an option of the typing tool).
    typeThickness(session, opened->shown, "50");
    session.keys({"Home", "minus"});
    session.settle(500ms);
    std::string notice;
    const auto told = fieldNotice(session, notice, "wall-range-notice");
    ASSERT_TRUE(told.has_value()) << "no notice of the thickness outside its range; windows: " << notice;
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(notice, "", 5s)) << "Enter left the notice open";
    session.settle();
    const auto after = road::dialogShowing(session, {"Thickness:", "Cancel"});
    ASSERT_TRUE(after.has_value());
    clickText(session, *after, "Cancel");
    waitClosed(session, "^Wall Specification$");
    EXPECT_FALSE(session.waitForWindow("^Wall Specification$", 200ms).has_value()) << "Cancel did not close the dialog";
}

// A wall length far beyond any building (99999999999999 typed) is told with
// the range the dialog takes, up to 10,000 feet, instead of drawing a wall
// thousands of kilometres long; the field then holds the longest length.
TEST(WallDialogRoad, ATypedLengthBeyondTheLongestWallIsToldWithTheRange)
{
    road::RoadSession session("road-wall-length-range");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto opened = openWallDialog(session, {"Wall Length:", "OK"});
    ASSERT_TRUE(opened.has_value()) << "no wall dialog for a wall of four";
    const road::Screenshot& shown = opened->shown;
    const auto label = road::findText(shown, "Wall Length:", road::Rect{0, 0, shown.width, shown.height}, 0.1);
    ASSERT_TRUE(label.has_value()) << "the General page shows no length field";
    session.click(label->x + label->width + 30, label->y + label->height / 2);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText("99999999999999");
    session.settle(500ms);
    std::string notice;
    const auto told = fieldNotice(session, notice, "wall-length-range-notice");
    ASSERT_TRUE(told.has_value()) << "no notice of the length outside its range; windows: " << notice;
    const road::Rect screen{0, 0, told->width, told->height};
    EXPECT_TRUE(road::findText(*told,
                               "\"99999999999999\" lies outside the range of 0' to 10000'0\". The nearest value",
                               screen, 0.1)
                    .has_value())
        << "the notice does not name the range up to the longest length";
    EXPECT_TRUE(road::findText(*told, "10000'0\"", screen, 0.1).has_value())
        << "the field does not hold the longest length";
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(notice, "", 5s)) << "Enter left the notice open";
    session.settle();
    const auto after = road::dialogShowing(session, {"Wall Length:", "Cancel"});
    ASSERT_TRUE(after.has_value());
    clickText(session, *after, "Cancel");
    waitClosed(session, "^Wall Specification$");
}
