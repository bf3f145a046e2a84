// Terrain > Plant > Plant Schedule in the real program: a plan with three
// plants of one kind and one of another is opened, the tool chosen and the
// plan clicked; a table of a title row and two plant rows appears there,
// ruled by its grid. Saved, the plan holds one schedule and the plants
// carry the numbers 0 (the three alike) and 1; opened again by a new run of
// the program, the same table is drawn.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/TablePixels.h"
#include "symbols/plantImage.h"
#include "text/schedule.h"

namespace fs = std::filesystem;

namespace {

// A new plan whose first floor holds three red maples and a birch in a row.
bool writePlantSchedulePlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document->getFloorPlan(1);
    if (floor == nullptr) {
        return false;
    }
    const char* names[] = {"Acer rubrum", "Acer rubrum", "Acer rubrum", "Betula pendula"};
    double x = 0.0;
    for (const char* name : names) {
        auto* plant = new plantImage(document.get());
        plant->setScientificName(name);
        plant->setCommonName(std::string(name).substr(0, 4));
        plant->setPosition({x, 0.0});
        plant->setHeight(1600);
        plant->setWidth(1200);
        floor->addBillboard(plant);
        x += 200.0;
    }
    return document->saveToFile(path.string(), true) == 0;
}

struct SavedSchedules {
    std::string why;
    int schedules = 0;
    int tableLines = 0;
    std::vector<int32_t> numbers;
};

SavedSchedules readSavedSchedules(const fs::path& path)
{
    SavedSchedules saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* table = dynamic_cast<const schedule*>(objects.getAt(i)); table != nullptr) {
                saved.schedules += table->which() == 110 ? 1 : 0;
                const std::string& text = table->getText();
                saved.tableLines = int(std::count(text.begin(), text.end(), '\n')) + (text.empty() ? 0 : 1);
            }
        }
        for (BillBoard* billboard : floor.getBillboards()) {
            if (auto* plant = dynamic_cast<plantImage*>(billboard)) {
                saved.numbers.push_back(plant->getScheduleId());
            }
        }
    });
    return saved;
}

} // namespace

using namespace std::chrono_literals;

TEST(PlantScheduleRoad, AClickPlacesATableOfThePlantsThatIsSavedAndOpenedAgain)
{
    road::RoadSession session("road-plant-schedule");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "plants.plan";
    ASSERT_TRUE(writePlantSchedulePlan(start));

    std::string frame;
    std::string failure;
    const auto before = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(before.has_value()) << failure;
    before->savePng(road::artifactFolder() / "plant-schedule-before.png");
    const road::Box canvas = road::planCanvas(*before);

    // The tool, then a click below the plants, left in the plan.
    session.chooseMenu({"alt+r", "p", "s"});
    session.settle();
    const int clickX = canvas.left + 60;
    const int clickY = canvas.top + (canvas.bottom - canvas.top) * 3 / 4;
    session.click(clickX, clickY);
    session.settle(1500ms);
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    after->savePng(road::artifactFolder() / "plant-schedule-placed.png");
    // The plants above are drawn again with their numbers: the table is
    // looked for from the click on.
    const road::Box below{clickX - 10, clickY - 10, canvas.right, canvas.bottom};
    const road::Box table = road::changedBox(*before, *after, below);
    ASSERT_FALSE(table.empty()) << "nothing drawn where the plan was clicked";
    // The table hangs from the click: its top left corner is there.
    EXPECT_NEAR(table.left, clickX, 6);
    EXPECT_NEAR(table.top, clickY, 6);
    EXPECT_GT(table.right - table.left, 60);
    // Title row and two plant rows: four rules across, and text between.
    const std::vector<int> rules = road::tableRules(*after, table, 0.9);
    EXPECT_EQ(rules.size(), 4u) << "rules at the table's rows";
    int text = 0;
    for (size_t r = 0; r + 1 < rules.size(); ++r) {
        for (int y = rules[r] + 2; y < rules[r + 1] - 1; ++y) {
            for (int x = table.left + 3; x < table.right - 3; ++x) {
                text += road::isDrawn(*after, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(text, 20) << "no text in row " << r;
    }

    const fs::path saved = folder / "plants-saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    SavedSchedules back = readSavedSchedules(saved);
    ASSERT_EQ(back.why, "");
    EXPECT_EQ(back.schedules, 1);
    EXPECT_EQ(back.tableLines, 3) << "the title row and two rows, made again after reading";
    std::sort(back.numbers.begin(), back.numbers.end());
    EXPECT_EQ(back.numbers, (std::vector<int32_t>{0, 0, 0, 1}));

    // A new run of the program draws the same table: its four rules, the
    // plants drawing none.
    session.stopProgram();
    const auto reopened = road::openPlanInSelectObjects(session, saved, frame, failure);
    ASSERT_TRUE(reopened.has_value()) << failure;
    reopened->savePng(road::artifactFolder() / "plant-schedule-reopened.png");
    const road::Box whole = road::planCanvas(*reopened);
    road::Box drawn{whole.right, whole.bottom, whole.left, whole.top};
    // The table's rules are the longest horizontal runs of the plan: find
    // their extent from the widest run, then count the runs of that length.
    const int widest =
        road::widestRun(*reopened, road::Box{whole.left, whole.top, whole.right - 30, whole.bottom}, drawn);
    ASSERT_GT(widest, 60) << "no table rule in the reopened plan";
    int sameLength = 0;
    int previous = -10;
    for (int y = whole.top; y <= whole.bottom; ++y) {
        for (const auto& [first, last] : road::drawnStretches(*reopened, y, whole.left, whole.right - 30)) {
            if (std::abs(first - drawn.left) <= 2 && std::abs(last - drawn.right) <= 2) {
                sameLength += y != previous + 1 ? 1 : 0;
                previous = y;
                break;
            }
        }
    }
    EXPECT_EQ(sameLength, 4) << "the reopened table's rules";
}
