// An electrical schedule in the real program: a plan whose first floor
// holds an outlet, a ceiling light and an electrical schedule is opened; the
// program makes the table again after reading it, and the plan shows a title
// row and one row for each item, ruled by its grid. An outlet placed with
// Build > Electrical > 110V Outlet joins the table as a third row. Saved by
// the program, the plan holds the one schedule with those rows, and the
// three items carry the numbers 0, 1 and 2.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/pvector.h"
#include "road/ElectricalPlans.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/TablePixels.h"
#include "symbols/baseSymbol.h"
#include "text/schedule.h"
#include "text/textObj.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kOutletFlags = 0x10 | 0x40;
constexpr uint32_t kLightFlags = 0x80;

Electrical* placeRoadItem(plan& floor, const std::string& name, uint32_t flags, double width, const Location2& at)
{
    const baseSymbol symbol = road::electricalSymbol(name, flags, width);
    return new Electrical(&symbol, at, &floor, Electrical::skNONE);
}

// A new plan whose first floor holds an outlet and a light side by side
// and, below them, an electrical schedule of the plan's defaults whose
// table has not been made yet.
bool writeElectricalSchedulePlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document->getFloorPlan(1);
    genPlanInfo* info = document->getGenInfo();
    const schedule* defaults =
        info != nullptr ? info->getDefaultSchedule(schedule::scheduleDefaultIndex(schedule::kScheduleElectrical))
                        : nullptr;
    if (floor == nullptr || defaults == nullptr) {
        return false;
    }
    placeRoadItem(*floor, "Duplex Outlet", kOutletFlags, 3.0, {0.0, 0.0});
    placeRoadItem(*floor, "Ceiling Light", kLightFlags, 12.0, {120.0, 0.0});
    auto* table = new schedule(*defaults);
    table->setDefaultObject(false);
    table->setFloor(-1);
    floor->getPicture().addObject(table, -1, 0);
    table->setTextFlags(uint8_t(table->getTextFlags() | textObj::kGrid | textObj::kColumnTitles));
    table->setFitFlags(uint8_t(table->getFitFlags() | textObj::kFitWidth));
    table->setTextCurrent(false);
    table->setAxis(pvector(Location2(-20.0, -80.0), table->getAxis().getVector()));
    return document->saveToFile(path.string(), true) == 0;
}

struct SavedElectricalSchedule {
    std::string why;
    int schedules = 0;
    int32_t kind = -1;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, int32_t>> numbers;
};

SavedElectricalSchedule readSavedElectricalSchedule(const fs::path& path)
{
    SavedElectricalSchedule saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* table = dynamic_cast<const schedule*>(objects.getAt(i)); table != nullptr) {
                ++saved.schedules;
                saved.kind = table->getScheduleKind();
                const std::string& text = table->getText();
                size_t start = 0;
                while (start < text.size()) {
                    const size_t end = std::min(text.find("\r\n", start), text.size());
                    saved.lines.push_back(text.substr(start, end - start));
                    start = end + 2;
                }
            }
        }
        for (Electrical* item : floor.getElectricals()) {
            saved.numbers.emplace_back(item->getTypeName(), item->getScheduleId());
        }
    });
    std::sort(saved.numbers.begin(), saved.numbers.end());
    return saved;
}

} // namespace

TEST(ElectricalScheduleRoad, AnOpenedPlansScheduleListsItsOutletAndItsLight)
{
    road::RoadSession session("road-electrical-schedule");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path start = folder / "electrical.plan";
    ASSERT_TRUE(writeElectricalSchedulePlan(start));

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    shown->savePng(road::artifactFolder() / "electrical-schedule-opened.png");

    // The table's rules are the longest horizontal runs of the plan: its
    // extent is that of the widest run, and its rows lie between the runs
    // of that length.
    const road::Box whole = road::planCanvas(*shown);
    road::Box longest{whole.right, whole.bottom, whole.left, whole.top};
    const int widest =
        road::widestRun(*shown, road::Box{whole.left, whole.top, whole.right - 30, whole.bottom}, longest);
    ASSERT_GT(widest, 60) << "no table drawn";
    const road::Box table{longest.left, whole.top, longest.right, whole.bottom};
    const std::vector<int> rules = road::tableRules(*shown, table, 0.97);
    // The title row, the outlet's and the light's: four rules.
    ASSERT_EQ(rules.size(), 4u) << "rules at the table's rows";
    for (size_t r = 0; r + 1 < rules.size(); ++r) {
        int text = 0;
        for (int y = rules[r] + 2; y < rules[r + 1] - 1; ++y) {
            for (int x = table.left + 3; x < table.right - 3; ++x) {
                text += road::isDrawn(*shown, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(text, 20) << "no text in row " << r;
    }

    // An outlet placed with Build > Electrical > 110V Outlet away from any
    // wall (a floor outlet) joins the table at once: a row more.
    session.chooseMenu({"alt+b", "e", "1"});
    session.settle();
    session.click(whole.left + 80, whole.top + 80);
    session.settle(1500ms);
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle();
    const auto grown = session.screenshotWhen([&](const road::Screenshot& now) {
        road::Box run{whole.right, whole.bottom, whole.left, whole.top};
        if (road::widestRun(now, road::Box{whole.left, whole.top, whole.right - 30, whole.bottom}, run) <= 60) {
            return false;
        }
        return road::tableRules(now, road::Box{run.left, whole.top, run.right, whole.bottom}, 0.97).size() == 5;
    });
    ASSERT_TRUE(grown.has_value()) << "the placed outlet did not join the table";
    grown->savePng(road::artifactFolder() / "electrical-schedule-placed.png");

    const fs::path saved = folder / "electrical-saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedElectricalSchedule back = readSavedElectricalSchedule(saved);
    ASSERT_EQ(back.why, "");
    EXPECT_EQ(back.schedules, 1);
    EXPECT_EQ(back.kind, schedule::kScheduleElectrical);
    // Made again after reading: the title row and one row for each item.
    ASSERT_EQ(back.lines.size(), 4u);
    for (size_t row = 1; row < back.lines.size(); ++row) {
        EXPECT_EQ(back.lines[row].rfind("E0", 0), 0u) << back.lines[row];
    }
    ASSERT_EQ(back.numbers.size(), 3u);
    std::vector<int32_t> numbers;
    for (const auto& [name, number] : back.numbers) {
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2})) << "each item takes the number of its row";
    road::exitWithFileMenu(session, frame);
}
