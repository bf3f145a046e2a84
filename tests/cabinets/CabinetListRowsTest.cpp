// The rows a plan's cabinets give its calculated materials list: the
// cabinet rows with their descriptions and sizes, countertop and backsplash
// rows, drawer runners, material accessories, and hardware texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/genPlanInfo.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kCabinets = 15;

const matRecord* findRow(const matList& list, int32_t item, const std::string& description = {})
{
    for (const matRecord& row : list.rows(kCabinets)) {
        if (row.getItemNumber() == item && (description.empty() || row.getDescription() == description)) {
            return &row;
        }
    }
    return nullptr;
}

// A floor whose countertops default to granite and whose cabinets to
// maple. Reports of the plan-wide rows (no wall settings here) are kept quiet.
struct ListedCabinets : CabinetFloor {
    Wall wall;
    testing_support::ReportWatch watch{true};
    int16_t granite = -1;
    int16_t maple = -1;

    ListedCabinets()
    {
        matDesc stone;
        stone.setName("Granite");
        stone.setMaterialType(matDesc::kTypeArea);
        granite = info->addMaterial(stone);
        info->setDefaultMaterialNumber(9, granite);
        matDesc wood;
        wood.setName("Maple");
        wood.setMaterialType(matDesc::kTypeArea);
        maple = info->addMaterial(wood);
        info->setDefaultMaterialNumber(10, maple);
    }

    cabinet* add(uint8_t kind, int32_t widthInches, double depthInches, double x = 0.0)
    {
        auto* box = new cabinet(kind, info);
        box->setWidth(widthInches * 16);
        box->setDepthLine(pvector(Location2(x, 0), Vector2(0.0, 1.0, depthInches)));
        box->setPlan(floor);
        floor->addCabinet(box);
        return box;
    }
    std::unique_ptr<matList> calculate()
    {
        auto list = std::make_unique<matList>(matColumnSet::reportDefaults(), &document, false);
        list->calculate(nullptr, floor, nullptr, false);
        return list;
    }
    bool lists(int32_t item) { return findRow(*calculate(), item) != nullptr; }
    ~ListedCabinets()
    {
        for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
            if (cabinet* box = floor->getCabinets().getAt(i)) {
                for (int side = 0; side < 4; ++side) {
                    box->setNearWall(side, nullptr);
                }
            }
        }
    }
};

} // namespace

// A 30 x 24 base cabinet with 1 inch of overhang, its back against a wall:
// its cabinet row, the countertop, 80 inches of edge and 30 of backsplash.
TEST(CabinetListRows, ABaseCabinetListsItselfItsCountertopEdgeAndBacksplash)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    cabinet* base = plan.add(cabinet::kBase, 30, 24.0);
    base->setBottomHeight(0);
    base->setTopHeight(36 * 16);
    base->setCountertopOverhang(16);
    base->setBacksplashHeight(4 * 16);
    base->setNearWall(2, &plan.wall);
    const auto listed = plan.calculate();
    const matList& list = *listed;
    const matRecord* row = findRow(list, cabinet::kBase);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getDescription(), "Base Cabinet");
    EXPECT_EQ(row->getSize(), "30\"x24\"x36\"");
    EXPECT_EQ(row->getCount(), 1);
    const matRecord* top = findRow(list, 140);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getDescription(), "Granite");
    // 750 square inches are counted in whole square feet.
    EXPECT_EQ(top->getCount(), 5);
    const matRecord* edge = findRow(list, 150);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getDescription(), "Countertop edge");
    EXPECT_EQ(edge->getCount(), 80);
    const matRecord* splash = findRow(list, 160);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getDescription(), "Backsplash");
    EXPECT_EQ(splash->getCount(), 30);
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
}

// The cabinets of an architectural block are listed as the plan's own are,
// and the block is no cabinet of its own; a block acting as one object is
// listed once, as a cabinet, and its members are not.
TEST(CabinetListRows, ABlockListsItsMembersOrItselfWhenItActsAsOneObject)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    auto* block = new ArchitecturalBlock;
    block->setPlan(plan.floor);
    block->setSequenceNumber(plan.floor->addCabinet(block));
    for (const double x : {0.0, 30.0}) {
        auto* box = new cabinet(cabinet::kBase, plan.info);
        box->setWidth(30 * 16);
        box->setDepthLine(pvector(Location2(x, 0), Vector2(0.0, 1.0, 24.0)));
        box->setPlan(plan.floor);
        block->addMember(box);
    }
    block->update();
    const auto countOf = [](const matList& list, const std::string& description) {
        int32_t count = 0;
        for (const matRecord& row : list.rows(kCabinets)) {
            count += row.getDescription() == description ? row.getCount() : 0;
        }
        return count;
    };
    {
        const auto listed = plan.calculate();
        EXPECT_EQ(countOf(*listed, "Base Cabinet"), 2);
        EXPECT_EQ(countOf(*listed, "Architectural Block"), 0);
        EXPECT_EQ(listed->getCollectedPlan(), nullptr) << "the list's own plan again after the block";
    }
    block->setActsAsSingleObject(true);
    const auto listed = plan.calculate();
    EXPECT_EQ(countOf(*listed, "Base Cabinet"), 0);
    EXPECT_EQ(countOf(*listed, "Architectural Block"), 1);
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
}

// A plan without a countertop material (no template) lists the countertop
// as an unknown material and says so, as every surface row does; the edge
// row and the cabinet row stay.
TEST(CabinetListRows, ACountertopOfNoMaterialIsListedAsUnknownAndReported)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    plan.info->setDefaultMaterialNumber(9, genPlanInfo::kNoMaterial);
    cabinet* base = plan.add(cabinet::kBase, 30, 24.0);
    base->setCountertopOverhang(16);
    const auto listed = plan.calculate();
    const matRecord* top = findRow(*listed, 140);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getDescription(), "Unknown Material ( unknown object ) ");
    EXPECT_EQ(plan.watch.countCode(static_cast<int>(matList::kUnknownMaterial)), 1);
    EXPECT_NE(findRow(*listed, 150), nullptr);
    EXPECT_NE(findRow(*listed, cabinet::kBase), nullptr);
}

// Without a backsplash there is no backsplash row; a custom countertop or
// no thickness drops the countertop rows but keeps the cabinet row.
TEST(CabinetListRows, CountertopRowsNeedAThicknessAndNoCustomTop)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    cabinet* base = plan.add(cabinet::kBase, 30, 24.0);
    base->setBacksplashHeight(0);
    base->setNearWall(2, &plan.wall);
    EXPECT_TRUE(plan.lists(150));
    EXPECT_FALSE(plan.lists(160));
    base->setCabinetFlags(base->getCabinetFlags() | cabinet::kCustomCounterTop);
    EXPECT_FALSE(plan.lists(150));
    EXPECT_FALSE(plan.lists(140));
    base->setCabinetFlags(base->getCabinetFlags() & ~cabinet::kCustomCounterTop);
    base->setCounterTopThickness(0);
    const auto listed = plan.calculate();
    const matList& list = *listed;
    EXPECT_EQ(findRow(list, 150), nullptr);
    EXPECT_NE(findRow(list, cabinet::kBase), nullptr);
}

// A 36 inch wall cabinet with a 4 inch backsplash, its back against a wall,
// lists 4 x 36 square inches of backsplash; equal cabinets share one row.
TEST(CabinetListRows, AWallCabinetListsItsBacksplashAreaAndEqualCabinetsMerge)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    for (double x : {0.0, 36.0}) {
        cabinet* wall = plan.add(cabinet::kWall, 36, 12.0, x);
        wall->setBottomHeight(54 * 16);
        wall->setTopHeight(84 * 16);
        wall->setBacksplashHeight(4 * 16);
        wall->setNearWall(2, &plan.wall);
    }
    const auto listed = plan.calculate();
    const matList& list = *listed;
    const matRecord* row = findRow(list, cabinet::kWall);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getDescription(), "Wall Cabinet");
    EXPECT_EQ(row->getSize(), "36\"x12\"x30\"");
    EXPECT_EQ(row->getCount(), 2);
    const matRecord* splash = findRow(list, 166);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getDescription(), "Wall backsplash");
    EXPECT_EQ(splash->getCount(), 2 * 4 * 36);
    EXPECT_EQ(findRow(list, 150), nullptr);
}

// Two base cabinets holding the same sink: one fixtures row of two sinks,
// named by the sink's row name and the material of its first part.
TEST(CabinetListRows, ASinkInBaseCabinetsIsListedOnceAmongTheFixtures)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    for (double x : {0.0, 36.0}) {
        cabinet* base = plan.add(cabinet::kBase, 36, 24.0, x);
        base->setBottomHeight(0);
        base->setTopHeight(36 * 16);
        auto* sink = new baseSymbol(&plan.document);
        sink->setSymbolName("Sink-@Double");
        sink->setDimension(0, 33.0);
        sink->setDimension(1, 22.0);
        sink->setMaterials({-10});
        base->setSymbol(0, sink);
    }
    const auto listed = plan.calculate();
    const std::vector<matRecord>& fixtures = listed->rows(17);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(fixtures[0].getDescription(), "SinkDouble - maple");
    EXPECT_EQ(fixtures[0].getSize(), "33\"x22\"");
    EXPECT_EQ(fixtures[0].getCount(), 2);
    EXPECT_NE(findRow(*listed, cabinet::kBase), nullptr) << "the cabinets keep their own row";
}

// The description words by kind, shape, filler and corner.
TEST(CabinetListRows, DescriptionsNameKindShapeAndFiller)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    cabinet* tall = plan.add(cabinet::kFullHeight, 3, 24.0);
    tall->setCabinetFlags(tall->getCabinetFlags() | cabinet::kFiller);
    EXPECT_EQ(tall->getListDescription(), "Filler Full Height Cabinet");
    cabinet* corner = plan.add(cabinet::kBase, 36, 36.0, 40.0);
    corner->setCorner(true);
    corner->setCornerSize(24.0F);
    EXPECT_EQ(corner->getListDescription(), "Corner Base Cabinet");
    cabinet* end = plan.add(cabinet::kBase, 12, 24.0, 80.0);
    struct ShapeCase {
        uint8_t shapeClass;
        const char* text;
    };
    for (const ShapeCase& c : {ShapeCase{1, "End Base Cabinet"}, ShapeCase{9, "End Base Cabinet"},
                               ShapeCase{10, "Radius End Base Cabinet"}, ShapeCase{3, "Peninsula Radius Base Cabinet"},
                               ShapeCase{4, "Angled Front Base Cabinet"}, ShapeCase{5, "Bow Front Base Cabinet"},
                               ShapeCase{0, "Base Cabinet"}}) {
        end->setShapeClass(c.shapeClass);
        EXPECT_EQ(end->getListDescription(), c.text) << int(c.shapeClass);
    }
    EXPECT_EQ(plan.add(cabinet::kShelf, 24, 12.0, 100.0)->getListDescription(), "Closet Shelf");
    EXPECT_EQ(plan.add(cabinet::kPartition, 24, 2.0, 130.0)->getListDescription(), "Partition ");
    // In the list the corner cabinet's row has its own kind value.
    const auto listed = plan.calculate();
    const matList& list = *listed;
    EXPECT_NE(findRow(list, cabinet::kBase + 6, "Corner Base Cabinet"), nullptr);
    EXPECT_NE(findRow(list, cabinet::kFullHeight, "Filler Full Height Cabinet"), nullptr);
    EXPECT_NE(findRow(list, cabinet::kShelf, "Closet Shelf"), nullptr);
    // Soffits list no cabinet row.
    plan.add(cabinet::kSoffit, 24, 12.0, 160.0);
    EXPECT_FALSE(plan.lists(cabinet::kSoffit));
}

// The cabinet material's name gives a material accessory and, after the
// painted marker, a finish accessory; drawers add their runners.
TEST(CabinetListRows, MaterialAndFinishAccessoriesAndDrawerRunners)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    cabinet* base = plan.add(cabinet::kBase, 24, 24.0);
    base->setBottomHeight(0);
    base->setTopHeight(36 * 16);
    base->buildStandardFront();
    const int32_t runners = base->getFrontSummary().drawerRunnerCount;
    ASSERT_GE(runners, 1);
    EXPECT_EQ(base->getMaterialNumber(1, true), plan.maple);
    matDesc* material = plan.info->getDefaultMatDesc(plan.maple);
    ASSERT_NE(material, nullptr);
    material->setName("Maple--PAINTED: Ivory");
    const auto listed = plan.calculate();
    const matList& list = *listed;
    const matRecord* row = findRow(list, cabinet::kBase);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> accessories;
    int32_t runnerCount = 0;
    for (const matRecord& sub : row->getSubRows()) {
        accessories.push_back(sub.getDescription());
        if (sub.getItemNumber() == 220) {
            runnerCount = sub.getCount();
        }
    }
    EXPECT_EQ(accessories, (std::vector<std::string>{"material - Maple", "finish - Ivory", "Drawer runners"}));
    EXPECT_EQ(runnerCount, runners);
    material->setName("Cherry");
    const auto again = plan.calculate();
    const matRecord* plain = findRow(*again, cabinet::kBase);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->getSubRows().size(), 2u);
    EXPECT_EQ(plain->getSubRows()[0].getDescription(), "material - Cherry");
}

// Hardware texts: built-in handles and hinges with their counts.
TEST(CabinetListRows, HardwareDescriptionsNameTheKindAndCount)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    cabinet* tall = plan.add(cabinet::kFullHeight, 24, 24.0);
    tall->setBottomHeight(0);
    tall->setTopHeight(84 * 16);
    tall->buildStandardFront();
    const cabinet::FrontSummary summary = tall->getFrontSummary();
    ASSERT_GT(summary.hingeCount, 1);
    tall->setPullKind(2, 0);
    EXPECT_EQ(tall->getHardwareDescription(2), "Hinges (" + std::to_string(summary.hingeCount) + ")");
    tall->setPullKind(2, 1);
    EXPECT_EQ(tall->getHardwareDescription(2), "Concealed hinges (" + std::to_string(summary.hingeCount) + ")");
    tall->setPullKind(0, 0);
    EXPECT_EQ(tall->getHardwareDescription(0), "");
    ASSERT_GT(summary.doorHandleCount, 1);
    const std::string count = " (" + std::to_string(summary.doorHandleCount) + ")";
    tall->setPullKind(0, 1);
    EXPECT_EQ(tall->getHardwareDescription(0), "Handles" + count);
    tall->setPullKind(0, 2);
    EXPECT_EQ(tall->getHardwareDescription(0), "Pulls" + count);
    EXPECT_EQ(tall->getHardwareDescription(1), "");
    // Library hardware names its symbol in the text.
    auto* knob = new baseSymbol(nullptr);
    knob->setSymbolName("Brass knob");
    tall->setSymbol(4, knob);
    tall->setPullKind(0, cabinet::getLibraryPullKind(0));
    EXPECT_EQ(tall->getHardwareDescription(0), "Brass knob handles" + count);
    auto* hinge = new baseSymbol(nullptr);
    hinge->setSymbolName("Soft close");
    tall->setSymbol(6, hinge);
    tall->setPullKind(2, cabinet::getLibraryPullKind(2));
    EXPECT_EQ(tall->getHardwareDescription(2), "Soft close hinges (" + std::to_string(summary.hingeCount) + ")");
}

// A soffit lists one box row of its material: the faces that show, by what
// stands against it; a low soffit its plan area only.
TEST(CabinetListRows, ASoffitListsTheAreaOfTheFacesThatShow)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    matDesc board;
    board.setName("Drywall");
    board.setMaterialType(matDesc::kTypeArea);
    board.setUnitThickness(16);
    const int16_t drywall = plan.info->addMaterial(board);
    plan.info->setDefaultMaterialNumber(0, drywall);
    plan.info->setDefaultMaterialNumber(33, drywall);
    // 48 wide, 14 deep, 12 high, of a one-inch board: front and back 576
    // each, the ends 12 x 12 each, underside and top 12 x 48 each: 18 sq ft.
    cabinet* soffit = plan.add(cabinet::kSoffit, 48, 14.0);
    soffit->setBottomHeight(84 * 16);
    soffit->setTopHeight(96 * 16);
    const auto box = [&plan](int32_t category) -> int32_t {
        const auto listed = plan.calculate();
        int32_t count = 0;
        for (const matRecord& row : listed->rows(category)) {
            if (row.getItemNumber() == 30 && row.getDescription() == "Drywall") {
                count += row.getCount();
            }
        }
        return count;
    };
    EXPECT_EQ(box(8), 18);
    soffit->setNearWall(2, &plan.wall);
    EXPECT_EQ(box(8), 14);
    soffit->setNearWall(0, &plan.wall);
    EXPECT_EQ(box(8), 13);
    soffit->setCabinetFlags(soffit->getCabinetFlags() | cabinet::kStileOrGroundCover);
    EXPECT_EQ(box(8), 0);
    EXPECT_EQ(box(25), 13);
    soffit->setCabinetFlags(soffit->getCabinetFlags() & ~cabinet::kStileOrGroundCover);
    // 3 inches high: 48 x 14 = 672 square inches, 5 sq ft.
    soffit->setBottomHeight(93 * 16);
    EXPECT_EQ(box(8), 5);
    EXPECT_FALSE(plan.lists(cabinet::kSoffit));
}

// The list is calculated again each time it is opened: a cabinet widened and
// given a radius end after the first calculation is listed as it is now, and
// the row of its old size and shape is gone, not left behind with its count.
TEST(CabinetListRows, ACabinetChangedAfterACalculationIsListedAsItIsNow)
{
    UnitSystemGuard units(false);
    ListedCabinets plan;
    cabinet* base = plan.add(cabinet::kBase, 30, 24.0);
    base->setBottomHeight(0);
    base->setTopHeight(36 * 16);
    const auto before = plan.calculate();
    const matRecord* first = findRow(*before, cabinet::kBase);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getSize(), "30\"x24\"x36\"");
    ASSERT_EQ(first->getDescription(), "Base Cabinet");

    base->setWidth(36 * 16);
    base->setShapeClass(10);
    base->update();
    const auto after = plan.calculate();
    std::vector<const matRecord*> cabinetRows;
    for (const matRecord& row : after->rows(kCabinets)) {
        if (row.getDescription().find("Cabinet") != std::string::npos) {
            cabinetRows.push_back(&row);
        }
    }
    ASSERT_EQ(cabinetRows.size(), 1u);
    EXPECT_EQ(cabinetRows[0]->getDescription(), "Radius End Base Cabinet");
    EXPECT_EQ(cabinetRows[0]->getSize(), "36\"x24\"x36\"");
    EXPECT_EQ(cabinetRows[0]->getCount(), 1);
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
}
