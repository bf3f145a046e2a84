// Terrain > Plant > Grow all Plants... in the real program: the Grow Plants
// dialog comes from the menu over the plan, and Escape and Return each close
// it with the plan's window still there; a plant image made with its mature
// height and age typed into its dialog (the plant picture's dialog, on the
// picture's page with the plant's a tab on) grows to the chosen age, its plan
// symbol at half the size at half the mature age, and the saved plan keeps
// the grown height; a double click on the placed plant opens the same dialog.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "symbols/plantImage.h"

namespace {

// The mature height and age typed into the plant page: the page's labels
// are not found on the screen, its "View Map..." button is, and "Height at
// Maturity:" lies left of it and a row down; Tab goes on to "Age at
// Maturity:". Each field's text is replaced.
bool typeHeightAndAge(road::RoadSession& session, const road::Screenshot& shot, const std::string& height,
                      const std::string& age)
{
    using namespace std::chrono_literals;
    const auto map = road::findText(shot, "View Map...", {0, 0, shot.width, shot.height}, 0.1);
    if (!map) {
        return false;
    }
    session.click(map->x + map->width / 2 - 161, map->y + map->height / 2 + 30);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText(height);
    session.keys({"Tab", "ctrl+a"});
    session.typeText(age);
    session.settle(500ms);
    return true;
}

// The screen once it shows the text (with the menus), none when it never does.
std::optional<road::Screenshot> shotShowing(road::RoadSession& session, const std::string& text)
{
    std::optional<road::Screenshot> shown;
    session.screenshotWhen([&](const road::Screenshot&) {
        shown = session.screenshotWithMenus();
        return shown && road::findText(*shown, text, {0, 0, shown->width, shown->height}, 0.1);
    });
    if (!shown || !road::findText(*shown, text, {0, 0, shown->width, shown->height}, 0.1)) {
        return std::nullopt;
    }
    return shown;
}

// Clicks the plant image dialog's "Plant Information" tab once it shows.
bool openPlantTab(road::RoadSession& session)
{
    std::optional<road::TextMatch> tab;
    session.screenshotWhen([&](const road::Screenshot& shot) {
        tab = road::findText(shot, "Plant Information", {0, 0, shot.width, shot.height}, 0.1);
        return tab.has_value();
    });
    if (!tab) {
        return false;
    }
    session.click(tab->x + tab->width / 2, tab->y + tab->height / 2);
    session.settle();
    return true;
}

} // namespace

using namespace std::chrono_literals;

TEST(PlantGrowthRoad, GrowAllPlantsOpensFromTheTerrainMenuAndClosesWithEscapeOrReturn)
{
    road::RoadSession session("road-plant-growth");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForWindow("Untitled 1: Floor Plan", 15s).has_value()) << "no plan window";
    session.settle();

    for (const char* closing : {"Escape", "Return"}) {
        SCOPED_TRACE(closing);
        session.chooseMenu({"alt+r", "p", "g"});
        const auto dialog = session.waitForWindow("^Grow Plants$", 15s);
        ASSERT_TRUE(dialog.has_value()) << "no Grow Plants dialog";
        session.settle(1000ms);
        const auto shot = session.screenshot();
        ASSERT_TRUE(shot.has_value());
        EXPECT_TRUE(shot->savePng(session.folder() / (std::string("grow-") + closing + ".png")));
        session.keys({closing});
        EXPECT_TRUE(session.waitForName(*dialog, "", 5s)) << "the dialog stays open";
        EXPECT_TRUE(session.programRunning());
    }
    const auto frame = session.waitForWindow("Untitled 1: Floor Plan", 5s);
    ASSERT_TRUE(frame.has_value());

    // Terrain > Plant > Create Plant Image..., then a click in the plan opens
    // the new plant image's dialog on its plant page (the click left of
    // where the dialog comes): a mature height of 3 m at 60 months.
    // Its letter P is also Plant Chooser's: the item is clicked.
    session.chooseMenu({"alt+r", "p"});
    const auto menus = session.screenshotWithMenus();
    ASSERT_TRUE(menus.has_value());
    const auto create = road::findText(*menus, "Create Plant Image...", {0, 0, menus->width, menus->height}, 0.1);
    ASSERT_TRUE(create.has_value()) << "no Create Plant Image... item";
    session.click(create->x + create->width / 2, create->y + create->height / 2);
    session.settle();
    session.click(60, 500);
    const auto plantDialog = session.waitForWindow("^Plant Image Specification$", 10s);
    ASSERT_TRUE(plantDialog.has_value()) << "no plant image dialog; shown: " << road::otherWindows(session);
    // The dialog opens on the picture's page; the plant's page is a tab on.
    ASSERT_TRUE(openPlantTab(session)) << "no Plant Information tab";
    const auto page = shotShowing(session, "View Map...");
    ASSERT_TRUE(page.has_value()) << "no plant page";
    EXPECT_TRUE(page->savePng(road::artifactFolder() / "plant-page.png"));
    ASSERT_TRUE(typeHeightAndAge(session, *page, "3000", "60")) << "no plant page";
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*plantDialog, "", 5s)) << "the plant image dialog stays open";
    session.settle();
    const auto planShot = [&]() {
        session.moveOffWindow();
        session.settle();
        return session.screenshot();
    };
    // The plan before the plant is placed.
    const auto ungrown = planShot();
    ASSERT_TRUE(ungrown.has_value());
    // The image is placed where the plan is clicked.
    session.click(60, 500);
    session.settle();
    session.keys({"Escape"});
    session.settle();
    // Grow all Plants at maturity (60 months), then at 30 months: half the
    // mature height.
    const auto growTo = [&](const std::string& months) {
        session.chooseMenu({"alt+r", "p", "g"});
        const auto grow = session.waitForWindow("^Grow Plants$", 15s);
        if (!grow) {
            return false;
        }
        session.settle(1000ms);
        session.keys({"ctrl+a"});
        session.typeText(months);
        session.keys({"Return"});
        const bool closed = session.waitForName(*grow, "", 5s);
        session.settle();
        return closed;
    };
    ASSERT_TRUE(growTo("60"));
    const auto mature = planShot();
    ASSERT_TRUE(growTo("30"));
    const auto half = planShot();
    ASSERT_TRUE(mature.has_value() && half.has_value());
    EXPECT_TRUE(mature->savePng(road::artifactFolder() / "grown-60.png"));
    EXPECT_TRUE(half->savePng(road::artifactFolder() / "grown-30.png"));
    // The plan symbol, a circle as wide as the picture stands high (its
    // width-to-height ratio is 1), spans half the pixel rows at 30 months
    // that it spans at maturity, round the same point where it was placed.
    // The scroll bars are left out: their thumbs follow the plan's extent,
    // which the placed and grown plant widens.
    road::Box canvas = road::planCanvas(*ungrown);
    canvas.right -= 30;
    canvas.bottom -= 20;
    const road::Box atMaturity = road::changedBox(*ungrown, *mature, canvas);
    const road::Box atHalf = road::changedBox(*ungrown, *half, canvas);
    ASSERT_FALSE(atMaturity.empty()) << "nothing drawn for the grown plant";
    ASSERT_FALSE(atHalf.empty());
    const int matureRows = atMaturity.bottom - atMaturity.top + 1;
    const int halfRows = atHalf.bottom - atHalf.top + 1;
    EXPECT_GT(matureRows, 40);
    EXPECT_NEAR(halfRows, matureRows / 2.0, 2.0) << matureRows << " rows at maturity";
    EXPECT_NEAR(atHalf.top + atHalf.bottom, atMaturity.top + atMaturity.bottom, 3.0);
    EXPECT_NEAR((atHalf.top + atHalf.bottom) / 2.0, 500.0, 3.0);
    // Across, the circle reaches half as far right of the point it stands on
    // (its left side may lie beyond the canvas).
    EXPECT_NEAR(atHalf.right - 60, (atMaturity.right - 60) / 2.0, 2.0);

    // The placed plant's own dialog, from a double click on it in the plan,
    // is the plant picture's: its picture page first, with the picture's
    // options, and the plant's page a tab on.
    road::chooseSelectObjects(session);
    const auto reopened = road::doubleClickFor(session, 60, 500, "^Plant Image Specification$");
    ASSERT_TRUE(reopened.has_value()) << "no plant image dialog from the plan; shown: " << road::otherWindows(session);
    const auto imagePage = shotShowing(session, "Reset Original Aspect Ratio");
    ASSERT_TRUE(imagePage.has_value()) << "the dialog does not open on the picture's page";
    EXPECT_TRUE(imagePage->savePng(road::artifactFolder() / "plant-image-page.png"));
    ASSERT_TRUE(openPlantTab(session)) << "no Plant Information tab";
    EXPECT_TRUE(shotShowing(session, "View Map...").has_value()) << "no plant page behind the tab";
    session.keys({"Escape"});
    ASSERT_TRUE(session.waitForName(*reopened, "", 5s)) << "the plant image dialog stays open";
    session.settle();

    const std::filesystem::path saved = session.folder() / "plans" / "grown.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    std::vector<std::pair<double, int32_t>> plants;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             for (BillBoard* billboard : floor.getBillboards()) {
                                                 if (auto* plant = dynamic_cast<plantImage*>(billboard)) {
                                                     plants.emplace_back(plant->getMatureHeight(),
                                                                         plant->getHeight());
                                                 }
                                             }
                                         }),
              "");
    // A new plan is metric: 3000 mm is 300 plan units at maturity, 150 of
    // them at 30 months of 60, kept as 1500 tenths.
    EXPECT_EQ(plants, (std::vector<std::pair<double, int32_t>>{{300.0, 1500}}));
}
