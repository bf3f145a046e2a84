// Symbol elements made from plan objects: the copy each keeps is ready to
// live outside the plan by its library kind, and library windows, doorways
// and doors are placed back into walls.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "images/PlotLineArray.h"
#include "library/LibraryObjectReplace.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "openings/door.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

struct SymbolElementFromPlan : ::testing::Test {
    SymbolElementFromPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(400, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        doorway = new door(&document);
        doorway->setPositionAlong(60.0);
        doorway->setWidth(36.0);
        doorway->setBottomHeight(0);
        doorway->setTopHeight(80 * 16);
        wall->addOpening(doorway, 0, false);
        doorway->setPosition(wall->getPointAlong(60.0));
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    door* doorway = nullptr;
};

TEST_F(SymbolElementFromPlan, TheCopyOfEachKindLeavesItsWallAndPlanAsTheKindAsks)
{
    // A cabinet that knows its floor, and a door that sits in the wall.
    const cabinet module(Location2(30, 40), 320, 384, 576, 0, floor);
    ASSERT_EQ(module.getBasePlanPtr(), floor);
    ASSERT_EQ(doorway->getWall(), wall);
    libSymbolFolder doorways;
    doorways.setKind(4);
    struct Case {
        const char* what;
        const libElement* owner;
        const lobject& object;
        int32_t kind;
        bool keepsWall; // for the door: the copy still names the plan's wall
    } const cases[] = {
        {"doorway", nullptr, *doorway, 4, false},
        {"door as a window", nullptr, *doorway, 3, false},
        {"doorway of its folder's kind", &doorways, *doorway, -1, false},
        // Doors of the door kind and CAD-like kinds keep what they hold.
        {"door of the door kind", nullptr, *doorway, 7, true},
        {"door as a CAD block", nullptr, *doorway, 12, true},
        {"cabinet module", nullptr, module, 6, false},
        {"cabinet as an architectural block", nullptr, module, 19, false},
        // A copy joined to a plan leaves it whatever its kind.
        {"cabinet as a material", nullptr, module, 8, false},
        {"cabinet of no kind", nullptr, module, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const libSymbolElement element(c.owner, &c.object, true, c.kind);
        EXPECT_EQ(element.getKind(), c.kind);
        EXPECT_TRUE(element.isItem());
        ASSERT_NE(element.getObject(), nullptr);
        EXPECT_NE(element.getObject().get(), &c.object) << "a copy of its own";
        EXPECT_EQ(element.getObject()->getBasePlanPtr(), nullptr) << "the copy is in no plan";
        if (const auto* copy = dynamic_cast<const opening*>(element.getObject().get())) {
            EXPECT_EQ(copy->getWall() == wall, c.keepsWall);
        }
    }
    // The plan keeps its own objects where they were.
    EXPECT_EQ(module.getBasePlanPtr(), floor);
    EXPECT_EQ(doorway->getWall(), wall);
    ASSERT_EQ(wall->getOpeningList().size(), 1u);
    EXPECT_EQ(wall->getOpeningList().front(), doorway);
}

TEST_F(SymbolElementFromPlan, PlotLinesAndTheirPlotDataAreTakenOnlyTogether)
{
    libSymbolDrawInfo info;
    info.lineCount = 7;
    info.plotDivisor = 2;
    info.plotScale = 2.5f;
    info.width = 36.0;
    info.height = 80.0;
    info.extra = 9;
    auto lines = std::make_unique<PlotLineArray>();
    const PlotLineArray* given = lines.get();
    const libSymbolElement drawn(nullptr, doorway, true, 4, std::move(lines), &info);
    EXPECT_EQ(drawn.getPlotLines(), given) << "the element takes the array over";
    EXPECT_EQ(drawn.getDrawInfo().lineCount, 7);
    EXPECT_EQ(drawn.getDrawInfo().plotDivisor, 2);
    EXPECT_EQ(drawn.getDrawInfo().plotScale, 2.5f);
    EXPECT_EQ(drawn.getDrawInfo().width, 36.0);
    EXPECT_EQ(drawn.getDrawInfo().height, 80.0);
    EXPECT_EQ(drawn.getDrawInfo().extra, 9);

    // Plot data without plot lines is not taken; nor is anything made of a
    // folder without an object.
    const libSymbolElement undrawn(nullptr, doorway, true, 4, nullptr, &info);
    EXPECT_EQ(undrawn.getPlotLines(), nullptr);
    EXPECT_EQ(undrawn.getDrawInfo().lineCount, 0);
    EXPECT_EQ(undrawn.getDrawInfo().plotDivisor, 1);
    const libSymbolElement folder(nullptr, nullptr, false, 4);
    EXPECT_FALSE(folder.isItem());
    EXPECT_EQ(folder.getKind(), 4);
    EXPECT_EQ(folder.getObject(), nullptr);
}

TEST_F(SymbolElementFromPlan, AddedToTheLibraryADoorwayKeepsNoWallOfThePlan)
{
    const std::shared_ptr<libSymbolElement> element = libraryManager::makeSymbolElement(*doorway, 4);
    ASSERT_NE(element, nullptr);
    const auto* copy = dynamic_cast<const opening*>(element->getObject().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWall(), nullptr);
    EXPECT_FALSE(copy->isPlaced());
}

TEST_F(SymbolElementFromPlan, LibraryWindowsDoorwaysAndDoorsArePlacedIntoTheWallAtThePoint)
{
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    testing_support::ReportWatch watch(true);
    const std::shared_ptr<libSymbolElement> element = libraryManager::makeSymbolElement(*doorway, 4);
    ASSERT_NE(element, nullptr);
    for (const int32_t kind : {3, 4, 7}) {
        SCOPED_TRACE(kind);
        element->setKind(kind);
        const size_t before = wall->getOpeningList().size();
        const double along = kind == 3 ? 130.0 : kind == 4 ? 220.0 : 310.0;
        lobject* placed = element->createInstance(view, Location2(along, 0));
        ASSERT_NE(placed, nullptr);
        auto* made = dynamic_cast<opening*>(placed);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, element->getObject().get());
        EXPECT_EQ(made->getWall(), wall);
        EXPECT_NEAR(made->getPositionAlong(), along, 1e-6);
        EXPECT_EQ(wall->getOpeningList().size(), before + 1);
        EXPECT_EQ(wall->getOpeningList().back(), made);
        EXPECT_FALSE(floor->holdsObject(made)) << "an opening is the wall's, not a loose object of the plan";
        EXPECT_EQ(dynamic_cast<const opening&>(*element->getObject()).getWall(), nullptr)
            << "the library's copy stays out of the wall";
    }
    // Far from every wall nothing is placed.
    element->setKind(4);
    const size_t before = wall->getOpeningList().size();
    EXPECT_EQ(element->createInstance(view, Location2(120, 900)), nullptr);
    EXPECT_EQ(wall->getOpeningList().size(), before);
    EXPECT_TRUE(watch.added().empty());
}

TEST_F(SymbolElementFromPlan, ADoorReplacedFromTheLibraryGivesItsPlaceInTheWallToTheNewOne)
{
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    const std::shared_ptr<libSymbolElement> element = libraryManager::makeSymbolElement(*doorway, 4);
    ASSERT_NE(element, nullptr);
    const door* old = doorway;
    {
        LibraryObjectReplaceHandler swap(doorway, *element, view, 0);
    }
    ASSERT_EQ(wall->getOpeningList().size(), 1u) << "one opening stands where the old one stood";
    auto* made = dynamic_cast<opening*>(wall->getOpeningList().front());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_EQ(made->getWall(), wall);
    EXPECT_NEAR(made->getPositionAlong(), 60.0, 1e-6);

    // An element that places nothing replaces nothing: the door stays in
    // its wall.
    const libSymbolElement empty(nullptr, nullptr, true, 4);
    {
        LibraryObjectReplaceHandler refused(made, empty, view, 0);
    }
    ASSERT_EQ(wall->getOpeningList().size(), 1u);
    EXPECT_EQ(wall->getOpeningList().front(), made);
    EXPECT_EQ(made->getWall(), wall);
}

} // namespace
