// The real program in this process: in a new plan with a foundation wall and
// two outlets, Calculate From Area is chosen from the menu and a rectangle
// is dragged over the first half of the wall; the materials-list window
// opens in front, with its own menus, holding the footing of that half only
// and the outlet inside, and its
// text export shows the concrete in cubic yards (cubic metres in a metric
// plan). Calculating all floors
// afterwards counts the whole wall and both outlets.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/menu.h>

#include "appdraw/PlanWindowRun.h"
#include "common/TestSupport.h"
#include "materials/NamedRows.h"
#include "electrical/Electrical.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/ui/matWindow.h"
#include "materials/matSheet.h"
#include "wall/Wall.h"
#include "wall/foundation.h"

using testing_support::pumpEventsUntil;

namespace {

using namespace appdraw;

constexpr int32_t kCalculateFromArea = 563;
constexpr int32_t kAllFloors = 568;
constexpr int32_t kExportList = 564;
constexpr int32_t kFoundation = 3;
constexpr int32_t kElectrical = 20;
constexpr int32_t kFootingConcrete = 40;
constexpr int32_t kFootingForms = 70;

// An outlet that lists itself under its name.
class NamedOutlet : public Electrical {
public:
    NamedOutlet(const char* name, const Location2& place) : Electrical(nullptr), mName(name)
    {
        setStoredPosition(place);
    }
    void addMaterialListItems(matList& list) override { testing_support::addNamedRow(list, mName, kElectrical); }

private:
    std::string mName;
};

matWindow* materialsWindow()
{
    for (mdiWindow* window : getChildWindows()) {
        if (auto* list = dynamic_cast<matWindow*>(window)) {
            return list;
        }
    }
    return nullptr;
}

int32_t countOf(const matList& list, int32_t category, int32_t item)
{
    for (const matRecord& row : list.rows(category)) {
        if (row.getItemNumber() == item) {
            return row.getCount();
        }
    }
    return 0;
}

// Description to (count, unit) of the lines of a tab-separated export.
std::map<std::string, std::pair<std::string, std::string>> exportedCounts(const std::string& text)
{
    std::map<std::string, std::pair<std::string, std::string>> rows;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::stringstream cells(line);
        std::string field;
        while (std::getline(cells, field, '\t')) {
            fields.push_back(field);
        }
        if (fields.size() > 6) {
            rows[fields[3]] = {fields[4], fields[6]};
        }
    }
    return rows;
}

struct Counted {
    int32_t forms = -1;
    int32_t concrete = -1;
    std::vector<std::string> outlets;
};

Counted countedIn(const matList& list)
{
    return {countOf(list, kFoundation, kFootingForms), countOf(list, kFoundation, kFootingConcrete),
            testing_support::namesIn(list, kElectrical)};
}

} // namespace

TEST(AreaMaterialsRun, ARectangleDraggedOverHalfAWallListsOnlyWhatLiesInside)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        ASSERT_NE(findDefaultFoundation(floor), nullptr);
        ASSERT_NE(findDefaultFoundation(floor)->getKind(), foundation::kPiers);

        // A foundation wall from a point near the window's left edge, an
        // outlet near its start and one far from it; in a metric plan the
        // wall is 6 m long on a footing of 40 x 20 cm, in an imperial one
        // 20 feet on 16 x 8 inches.
        const bool metric = gUseMetric != 0;
        const double length = metric ? 600.0 : 240.0;
        const devTrans& transform = view.getTransform();
        const Location2 start = transform.deviceToPlan(Location2(40, 200));
        const Location2 end(start.x + length, start.y);
        const Location2 endOnScreen = transform.planToDevice(end);
        ASSERT_LT(endOnScreen.x, window->getCanvas()->GetClientSize().x - 10) << "the wall does not fit the window";
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(start, end));
        wall->setFloor(floor);
        wall->setFoundationWall(true);
        wall->setFootingThickness(metric ? 40.0 : 16.0);
        wall->setFootingHeight(metric ? 20.0 : 8.0);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        const double offset = length / 4.0;
        floor->getElectricals().push_back(
            new NamedOutlet("Near Outlet", Location2(start.x + offset, start.y + offset / 2.0)));
        floor->getElectricals().push_back(
            new NamedOutlet("Far Outlet", Location2(start.x + 10.0 * offset, start.y + offset / 2.0)));

        // Tools > Materials List > Calculate From Area, and a rectangle
        // dragged from below the wall's start to above its middle.
        choose(kCalculateFromArea);
        pumpEventsUntil([&] { return info.getMode() == kCalculateFromArea; }, 3000);
        ASSERT_EQ(info.getMode(), kCalculateFromArea);
        const Location2 from = transform.planToDevice(Location2(start.x - offset / 4.0, start.y - offset / 4.0));
        const Location2 to = transform.planToDevice(Location2(start.x + length / 2.0, start.y + offset));
        drag(*window, static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
             static_cast<int>(to.y));
        pumpEventsUntil([] { return materialsWindow() != nullptr; }, 10000);
        matWindow* areaWindow = materialsWindow();
        ASSERT_NE(areaWindow, nullptr) << "no materials list opened";
        const Counted inArea = countedIn(*areaWindow->getList());
        pumpEventsUntil([] { return false; }, 300);
        // The list is the active window: the frame names it and its menus
        // offer its export.
        const bool frontmost = getActiveChildWindow() == areaWindow;
        const std::string frameTitle = gFrameWindow->GetTitle().utf8_string();
        wxMenuBar* menus = gFrameWindow->GetMenuBar();
        const bool exportOffered = menus != nullptr && menus->FindItem(kExportList) != nullptr && menus->IsEnabled(kExportList);
        const std::string title = areaWindow->getNativeFrame()->GetTitle().utf8_string();

        // Its text export, as File > Export Materials List writes it.
        const auto folder = testing_support::makeTempFolder("area-materials");
        const std::filesystem::path text = folder / "area.txt";
        ASSERT_TRUE(areaWindow->exportTo(text.string(), matExportOptions::kText, false));
        const auto exported = exportedCounts(testing_support::readFile(text));
        std::filesystem::remove_all(folder);
        areaWindow->closeWindow();
        pumpEventsUntil([] { return materialsWindow() == nullptr; }, 3000);
        ASSERT_EQ(materialsWindow(), nullptr);

        // Calculate From All Floors counts the whole wall.
        choose(kAllFloors);
        pumpEventsUntil([] { return materialsWindow() != nullptr; }, 10000);
        matWindow* wholeWindow = materialsWindow();
        ASSERT_NE(wholeWindow, nullptr);
        const Counted whole = countedIn(*wholeWindow->getList());
        wholeWindow->closeWindow();
        pumpEventsUntil([] { return materialsWindow() == nullptr; }, 3000);

        EXPECT_NE(title.find("Material List"), std::string::npos) << title;
        EXPECT_TRUE(frontmost);
        EXPECT_NE(frameTitle.find(title), std::string::npos) << frameTitle;
        EXPECT_TRUE(exportOffered);
        // Forms round((l + 120 x inch) / (72 x inch)) and concrete
        // round(l x width x depth / divisor) of the length l counted. The
        // first half, imperial: 240 / 72 = 3.3 and 120 x 16 x 8 / 466.56 =
        // 32.9 hundredths of a cubic yard; metric: 600 / 180 = 3.3 and
        // 300 x 40 x 20 / 10000 = 24 hundredths of a cubic metre.
        EXPECT_EQ(inArea.forms, 3);
        EXPECT_EQ(inArea.concrete, metric ? 24 : 33);
        EXPECT_EQ(inArea.outlets, std::vector<std::string>{"Near Outlet"});
        // All of it: 5 forms, and 65.8 or 48 hundredths.
        EXPECT_EQ(whole.forms, 5);
        EXPECT_EQ(whole.concrete, metric ? 48 : 66);
        EXPECT_EQ(whole.outlets, (std::vector<std::string>{"Near Outlet", "Far Outlet"}));
        // The concrete in cubic yards or metres, the outlet in pieces.
        ASSERT_EQ(exported.count("Concrete Footing"), 1u);
        using Shown = std::pair<std::string, std::string>;
        EXPECT_EQ(exported.at("Concrete Footing"), (metric ? Shown{"0.240000", "M3"} : Shown{"0.330000", "CY"}));
        ASSERT_EQ(exported.count("Near Outlet"), 1u);
        EXPECT_EQ(exported.at("Near Outlet"), (Shown{"1", "EA"}));
        EXPECT_EQ(exported.count("Far Outlet"), 0u);
    });
}
