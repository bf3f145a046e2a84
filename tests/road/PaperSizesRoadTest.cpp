// The paper sizes in the real program: File > Print > Paper Sizes... adds a
// size through its editor, OK keeps it in the user's "sheetSizes.sheet";
// Page Setup then offers it, a plan set up on it is saved with it, and after
// the program has ended and started again Page Setup still offers it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "images/PaperSizeTable.h"
#include "images/sheetSetup.h"
#include "road/LibrarySearchSteps.h"
#include "road/PlanSteps.h"
#include "road/PrintSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string kCardName = "Road Card";

road::Rect rectOf(const road::Place& place)
{
    return road::Rect{place.x, place.y, place.x + place.width, place.y + place.height};
}

// The text inside the window, found on a screen that shows it (menus and
// pop-ups included); none after the wait.
std::optional<road::TextMatch> textInWindow(road::RoadSession& session, const std::string& window,
                                            const std::string& text)
{
    const road::Rect area = rectOf(road::placeOf(session, window));
    std::optional<road::TextMatch> found;
    session.screenshotWhen([&](const road::Screenshot&) {
        const auto shot = session.screenshotWithMenus();
        if (shot) {
            found = road::findLabel(*shot, text, area);
            if (!found) {
                // A list's focus ring may stand close under its label.
                found = road::findCloseLabel(*shot, text, area);
            }
        }
        return found.has_value();
    });
    return found;
}

// OK, left of Cancel in the bottom-right corner of the program's dialogs.
void clickOk(road::RoadSession& session, const std::string& window)
{
    const road::Place place = road::placeOf(session, window);
    session.click(place.x + place.width - 140, place.y + place.height - 27);
}

bool waitUntilClosed(road::RoadSession& session, const std::string& window)
{
    for (int i = 0; i < 40 && !session.windowName(window).empty(); ++i) {
        session.settle(250ms);
    }
    return session.windowName(window).empty();
}

// File > Print > Page Setup: the paper chosen in its paper sizes, and OK;
// whether the paper was offered and chosen.
bool choosePaperInPageSetup(road::RoadSession& session, const std::string& paper)
{
    session.chooseMenu({"alt+f", "p", "s"});
    const auto pageSetup = session.waitForWindow("^Page Setup$", 10s);
    if (!pageSetup) {
        ADD_FAILURE() << "no page set-up";
        return false;
    }
    session.settle(1000ms);
    // The list of paper sizes, the first control, has the focus: opened
    // with the space bar, it shows every size offered.
    session.keys({"space"});
    session.settle(1000ms);
    const auto opened = session.screenshotWithMenus();
    const auto offered =
        opened ? road::findLabel(*opened, paper, road::Rect{0, 0, opened->width, opened->height}) : std::nullopt;
    if (!offered) {
        if (opened) {
            opened->savePng(road::artifactFolder() / "paper-sizes-page-setup.png");
        }
        ADD_FAILURE() << "Page Setup does not offer " << paper;
        session.keys({"Escape"});
        session.settle(500ms);
        session.keys({"Escape"});
        return false;
    }
    session.click(offered->x + offered->width / 2, offered->y + offered->height / 2);
    session.settle(1000ms);
    // The chosen entry lies over the list's own button, so the click may
    // open the list again; Escape then closes it, keeping the choice.
    const auto after = session.screenshotWithMenus();
    if (after && road::findLabel(*after, "ARCH A  (9\" x 12\")", road::Rect{0, 0, after->width, after->height})) {
        session.keys({"Escape"});
        session.settle(1000ms);
    }
    // The dialog names the paper chosen beside its preview.
    if (!textInWindow(session, *pageSetup, paper)) {
        if (const auto shot = session.screenshotWithMenus()) {
            shot->savePng(road::artifactFolder() / "paper-sizes-page-setup-chosen.png");
        }
        ADD_FAILURE() << "Page Setup does not name " << paper << " as the paper chosen";
        session.keys({"Escape"});
        return false;
    }
    clickOk(session, *pageSetup);
    session.settle(1000ms);
    if (!waitUntilClosed(session, *pageSetup)) {
        if (const auto shot = session.screenshotWithMenus()) {
            shot->savePng(road::artifactFolder() / "paper-sizes-page-setup-open.png");
        }
        ADD_FAILURE() << "Page Setup stayed open";
        return false;
    }
    return true;
}

// The paper of the saved plan's first floor.
struct SavedPaper {
    std::string name;
    double width = 0;
    double height = 0;
    bool metric = true;
};

SavedPaper savedPaper(const fs::path& path)
{
    SavedPaper paper;
    const std::string why = road::visitSavedFirstFloor(path, [&paper](plan& floor) {
        const sheetSetup& sheet = floor.getSheetSetup();
        paper = SavedPaper{sheet.getPaperName(), sheet.getPaperWidth(), sheet.getPaperHeight(), sheet.isPaperMetric()};
    });
    EXPECT_EQ(why, "") << path;
    return paper;
}

void expectCard(const SavedPaper& paper, const std::string& when)
{
    EXPECT_EQ(paper.name, kCardName) << when;
    EXPECT_EQ(paper.width, 5.0) << when;
    EXPECT_EQ(paper.height, 7.0) << when;
    EXPECT_FALSE(paper.metric) << when;
}

} // namespace

TEST(PaperSizesRoad, ASizeAddedThroughTheMenuIsOfferedInPageSetupAndStillAfterARestart)
{
    road::RoadSession session("road-paper-sizes");
    ASSERT_TRUE(session.ready()) << session.failure();
    auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";

    // File > Print > Paper Sizes...: New... opens the size editor on a new
    // letter-sized entry; the name and size are typed over it.
    session.chooseMenu({"alt+f", "p", "z"});
    const auto sizes = session.waitForWindow("^Customize Paper Sizes$", 10s);
    ASSERT_TRUE(sizes.has_value()) << "no paper-size dialog";
    session.settle(1000ms);
    // New... is the first button and has the focus; the space bar presses it.
    ASSERT_TRUE(textInWindow(session, *sizes, "Tabloid  (11\" x 17\")").has_value())
        << "the built-in sizes are not listed";
    session.keys({"space"});
    const auto editor = session.waitForWindow("^Edit Paper Size$", 10s);
    ASSERT_TRUE(editor.has_value()) << "New opened no size editor";
    session.settle(1000ms);
    // The name field has the focus; Tab goes on to the width and the height.
    session.keys({"ctrl+a"});
    session.typeText(kCardName);
    session.keys({"Tab", "ctrl+a"});
    session.typeText("5");
    session.keys({"Tab", "ctrl+a"});
    session.typeText("7");
    session.settle(500ms);
    clickOk(session, *editor);
    ASSERT_TRUE(waitUntilClosed(session, *editor)) << "the size editor stayed open";
    clickOk(session, *sizes);
    ASSERT_TRUE(waitUntilClosed(session, *sizes)) << "the paper-size dialog stayed open";

    // The user's file holds the built-in sizes and the card after them.
    const fs::path file = session.folder() / "home" / "Olvaro 9.0 Data" / "sheetSizes.sheet";
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::vector<sheetSize> kept = getSheetSizeList();
    readSheetSizes(file.string());
    const std::vector<sheetSize> stored = getSheetSizeList();
    getSheetSizeList() = kept;
    std::vector<sheetSize> expected = getBuiltInSheetSizes();
    expected.push_back(sheetSize{5, 7, false, kCardName});
    EXPECT_EQ(stored, expected);

    // Page Setup offers the card; the plan set up on it is saved with it.
    ASSERT_TRUE(choosePaperInPageSetup(session, kCardName));
    const fs::path first = session.folder() / "plans" / "card.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, first)) << session.windowName(*frame);
    session.settle();
    expectCard(savedPaper(first), "before the restart");
    // The paper last set up is the one new plans start on, and Page Setup
    // offers a plan's own paper besides the program's sizes: the plan goes
    // on to another of them, so that after the restart only the program's
    // sizes can offer the card.
    ASSERT_TRUE(choosePaperInPageSetup(session, "Tabloid  (11\" x 17\")"));
    road::menu(session, "f", "s");
    session.settle();

    // The program ends and starts again: the card is still offered.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.chooseMenu({"alt+f", "x"});
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (session.programRunning() && std::chrono::steady_clock::now() < end) {
        session.settle(300ms);
    }
    ASSERT_FALSE(session.programRunning()) << "the program did not end";
    frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show again";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered after the restart";
    ASSERT_TRUE(choosePaperInPageSetup(session, kCardName));
    const fs::path second = session.folder() / "plans" / "card-again.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, second)) << session.windowName(*frame);
    session.settle();
    expectCard(savedPaper(second), "after the restart");
}
