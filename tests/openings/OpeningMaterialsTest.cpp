// The rows doors and windows add to the materials list, read from the
// program's own materials data file: the unit's row, exterior and interior
// casings measured round the opening, the header, an exterior door's jamb
// and brick mould, one set of casings for windows that share them, and
// none for an interior wall's exterior side or a mate that only cuts the
// hole; the mouldings among the opening's material children. Every
// quantity is worked out by hand from the sizes set here.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/whatch.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr int32_t kFraming = 6;
constexpr int32_t kExteriorTrim = 8;
constexpr int32_t kWindows = 13;
constexpr int32_t kDoors = 14;
constexpr int32_t kInteriorTrim = 16;

struct Row {
    int32_t item;
    std::string description;
    std::string size;
    int32_t count;
};

std::vector<Row> rowsOf(const matList& list, int32_t category)
{
    std::vector<Row> rows;
    for (const matRecord& row : list.rows(category)) {
        if (row.getCount() > 0) {
            rows.push_back({row.getItemNumber(), row.getDescription(), row.getSize(), row.getCount()});
        }
    }
    return rows;
}

// The count of the rows of the category with the item number (any item
// for the rows of doors and windows themselves).
int32_t countOf(const matList& list, int32_t category, int32_t item)
{
    if (category == 13 || category == 14) {
        int32_t units = 0;
        for (const Row& row : rowsOf(list, category)) {
            units += row.count;
        }
        return units;
    }
    int32_t total = 0;
    for (const Row& row : rowsOf(list, category)) {
        total += row.item == item ? row.count : 0;
    }
    return total;
}

struct MaterialsWall : ::testing::Test {
    MaterialsWall()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        auto made = std::make_unique<plan>(&document);
        floor = made.get();
        document.setFloorPlan(1, std::move(made));
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    }
    // An opening 36 wide and 40 high (bottom 40, top 80), casings of
    // 3 1/2 in on both faces, no reveals, facing out on side 0.
    template <class T>
    T* place(double along, double width = 36.0, int16_t side = 0)
    {
        auto* made = new T(&document);
        made->setWall(wall);
        made->setPositionAlong(along);
        made->setWidth(width);
        made->setBottomHeight(40 * 16);
        made->setTopHeight(80 * 16);
        made->setSide(side);
        for (int n = 0; n < opening::kTrimSizeCount; ++n) {
            made->setTrimSize(n, n < 2 ? 56 : 0);
        }
        wall->addOpening(made, 0, false);
        return made;
    }
    matList list{matColumnSet::reportDefaults(), &document, false};
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

} // namespace

TEST(OpeningMaterialSizes, ACasingsNominalWidthIsItsWholeInchesWithFiveTakenAsSix)
{
    struct Case {
        int32_t fine;
        bool metric;
        int32_t nominal;
    };
    const Case cases[] = {{56, false, 4}, {72, false, 6}, {40, false, 3}, {88, false, 6}, {96, false, 6},
                          {104, false, 7}, {90, true, 90}};
    for (const Case& c : cases) {
        EXPECT_EQ(opening::nominalCasingWidth(c.fine, c.metric), c.nominal) << c.fine << " " << c.metric;
    }
}

TEST_F(MaterialsWall, AWindowInAnExteriorWallListsItselfItsCasingsAndItsHeader)
{
    nwindow* window = place<nwindow>(60.0);
    window->addMaterialListItems(list);
    const std::vector<Row> units = rowsOf(list, kWindows);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].description, "Window");
    EXPECT_EQ(units[0].count, 1);
    // Round the opening less the sill's bottom edge: 36 + 2 x 40, and the
    // mitres of its casing, 8 x 3 1/2.
    const int32_t cased = 36 + 80 + 28;
    const std::vector<Row> outside = rowsOf(list, kExteriorTrim);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].item, 160);
    EXPECT_EQ(outside[0].description, "Window casing");
    EXPECT_EQ(outside[0].size, "4\" casing");
    EXPECT_EQ(outside[0].count, cased);
    EXPECT_EQ(countOf(list, kInteriorTrim, 10), cased);
    // The header: the width and five inches more.
    EXPECT_EQ(countOf(list, kFraming, 7), 41);

    // Without sills the casings run round the bottom too.
    matList unsilled(matColumnSet::reportDefaults(), &document, false);
    window->setInteriorSill(false);
    window->setExteriorSill(false);
    window->addMaterialListItems(unsilled);
    EXPECT_EQ(countOf(unsilled, kExteriorTrim, 160), cased + 36);
    EXPECT_EQ(countOf(unsilled, kInteriorTrim, 10), cased + 36);
}

TEST_F(MaterialsWall, AnInteriorWallsOpeningHasNoExteriorCasingAndIsCasedOnBothFaces)
{
    nwindow* window = place<nwindow>(60.0, 36.0, 2);
    window->addMaterialListItems(list);
    EXPECT_TRUE(rowsOf(list, kExteriorTrim).empty());
    EXPECT_EQ(countOf(list, kInteriorTrim, 10), 2 * (36 + 80 + 28));
    EXPECT_EQ(countOf(list, kWindows, 0), 1);
}

TEST_F(MaterialsWall, AnExteriorDoorListsItsJambAndBrickMouldAndCountsAmongTheDoors)
{
    door* entry = place<door>(60.0);
    entry->setBottomHeight(0);
    entry->addMaterialListItems(list);
    const std::vector<Row> doors = rowsOf(list, kDoors);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0].description, "Doorway");
    EXPECT_TRUE(rowsOf(list, kWindows).empty());
    // The jamb: the wall's 6 by the door's 36.
    const std::vector<Row> outside = rowsOf(list, kExteriorTrim);
    bool jamb = false;
    for (const Row& row : outside) {
        if (row.item == 70) {
            jamb = true;
            EXPECT_EQ(row.size, "6 x 36\"");
            EXPECT_EQ(row.count, 1);
        }
    }
    EXPECT_TRUE(jamb);
    // 80 high: casing round both jambs and the head, its mitres 4 x 3 1/2.
    const int32_t cased = 36 + 160 + 14;
    EXPECT_EQ(countOf(list, kExteriorTrim, 170), cased);
    EXPECT_EQ(countOf(list, kExteriorTrim, 190), cased);
    EXPECT_EQ(countOf(list, kInteriorTrim, 10), cased);
}

TEST_F(MaterialsWall, WindowsSharingCasingsListOneSetSpanningBothAndOneMullionRow)
{
    nwindow* left = place<nwindow>(60.0);
    nwindow* right = place<nwindow>(100.0); // 4 apart
    ASSERT_TRUE(left->joinWithNeighbour(*right));
    left->addMaterialListItems(list);
    right->addMaterialListItems(list);
    EXPECT_EQ(countOf(list, kWindows, 0), 2);
    // The run from 42 to 118: 76 long, its casing 2 x 40 + 76 round it
    // (the sill's bottom left out) and the mitres of 8 x 3 1/2.
    const int32_t run = 80 + 76 + 28;
    const std::vector<Row> outside = rowsOf(list, kExteriorTrim);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].count, run);
    EXPECT_EQ(countOf(list, kInteriorTrim, 10), run);
    // One mullion between the two, as high as the windows, 4 apart.
    std::vector<Row> mullions;
    for (const Row& row : rowsOf(list, kInteriorTrim)) {
        if (row.item == 60) {
            mullions.push_back(row);
        }
    }
    ASSERT_EQ(mullions.size(), 1u);
    EXPECT_EQ(mullions[0].count, 40);
    EXPECT_EQ(mullions[0].size, "4\" gap");
    // The second window alone adds its own row and nothing else.
    matList second(matColumnSet::reportDefaults(), &document, false);
    right->addMaterialListItems(second);
    EXPECT_EQ(countOf(second, kWindows, 0), 1);
    for (const int32_t category : {kFraming, kExteriorTrim, kInteriorTrim}) {
        EXPECT_TRUE(rowsOf(second, category).empty()) << category;
    }
}

TEST_F(MaterialsWall, AMateAddsRowsOnlyWhenItCopiesItsOpeningWhole)
{
    struct Case {
        int32_t mateKind;
        bool rows;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.mateKind);
        nwindow* mate = place<nwindow>(60.0);
        mate->setFlags2(0x8);
        mate->setMateKind(c.mateKind);
        matList rows(matColumnSet::reportDefaults(), &document, false);
        mate->addMaterialListItems(rows);
        EXPECT_EQ(countOf(rows, kWindows, 0), c.rows ? 1 : 0);
        EXPECT_EQ(rowsOf(rows, kExteriorTrim).empty(), !c.rows);
        wall->detachOpening(mate);
        delete mate;
    }
}

TEST_F(MaterialsWall, AHatchAddsNoRowsAndTheOpeningsCountReachedByOneIsAnInternalError)
{
    auto* hatch = new whatch(&document, wall, 120.0);
    wall->addOpening(hatch, 0, false);
    hatch->addMaterialListItems(list);
    const testing_support::ReportWatch watch(true);
    hatch->opening::addMaterialListItems(list);
    EXPECT_EQ(watch.count("314007987"), 1);
    for (const int32_t category : {kFraming, kExteriorTrim, kWindows, kDoors, kInteriorTrim}) {
        EXPECT_TRUE(rowsOf(list, category).empty()) << category;
    }
}

TEST_F(MaterialsWall, ABayOrABowListsOneHeaderOverItsWidthAndTheRowsOfEachOfItsWindows)
{
    struct Case {
        bool bow;
        int32_t windows;
    };
    for (const Case c : {Case{false, 3}, Case{true, 5}}) {
        SCOPED_TRACE(c.bow);
        opening* unit = nullptr;
        if (c.bow) {
            unit = new bowWindow(&document, 120.0, 100.0, 0, wall, 5);
        } else {
            unit = new bayWindow(&document, 120.0, 60.0, 0, wall);
        }
        wall->addOpening(unit, 0, true);
        ASSERT_TRUE(unit->canBuild());
        matList rows(matColumnSet::reportDefaults(), &document, false);
        unit->addMaterials(rows);
        EXPECT_EQ(countOf(rows, kWindows, 0), c.windows);
        // One header: the unit's width and five inches more; the windows of
        // its small walls add none of their own.
        const std::vector<Row> framing = rowsOf(rows, kFraming);
        ASSERT_EQ(framing.size(), 1u);
        EXPECT_EQ(framing[0].item, 7);
        EXPECT_EQ(framing[0].count, static_cast<int32_t>(std::lround(unit->getWidth())) + 5);
        EXPECT_FALSE(rowsOf(rows, kInteriorTrim).empty());
        unit->deleteFromPlan();
    }
}

// --- Mouldings as material children ---------------------------------------------------

TEST_F(MaterialsWall, AnEmptiedMouldingSlotStaysAnEntryAndAListIsKeptOnlyWithAMoulding)
{
    nwindow* window = place<nwindow>(60.0);
    ASSERT_EQ(window->getMouldings(), nullptr);
    // The exterior casing emptied: a list with an empty entry of kind 1.
    window->setMolding(1, nullptr);
    ASSERT_NE(window->getMouldings(), nullptr);
    EXPECT_EQ(window->getMolding(1), nullptr);
    // Handed on alone it leaves the other opening without a list; with a
    // moulding of another kind the list is kept.
    nwindow* other = place<nwindow>(150.0);
    other->setMouldings(window->getMouldings());
    EXPECT_EQ(other->getMouldings(), nullptr);
    const moldingObject sill;
    window->setMolding(4, &sill);
    other->setMouldings(window->getMouldings());
    ASSERT_NE(other->getMouldings(), nullptr);
    EXPECT_NE(other->getMolding(4), nullptr);
    EXPECT_EQ(other->getMolding(1), nullptr);
}

TEST_F(MaterialsWall, TheMouldingSlotsFollowTheSymbolsAmongTheMaterialChildren)
{
    nwindow* window = place<nwindow>(60.0);
    const int32_t symbols = window->numSymbols();
    EXPECT_EQ(window->numMaterialChildren(), symbols);
    const moldingObject casing;
    window->setMolding(1, &casing);
    EXPECT_EQ(window->numMaterialChildren(), symbols + 6);
    const lobject* child = window->getMaterialChild(symbols + 1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child, window->getMolding(1));
    EXPECT_EQ(window->getMaterialChild(symbols), nullptr);
    EXPECT_EQ(window->getMouldingName("Ogee", symbols + 1), "Exterior Casing (Ogee)");
    EXPECT_EQ(window->getMouldingName("Plain", symbols + 5), "Exterior Sill (Plain)");
    const testing_support::ReportWatch watch;
    EXPECT_EQ(window->getMaterialChild(symbols + 6), nullptr);
    EXPECT_EQ(watch.count("num >= 0 && num < totalNumber"), 1);
    EXPECT_EQ(window->getMouldingName("Ogee", symbols + 6), "Ogee");
    EXPECT_EQ(watch.count("moldIndex >= 0 && moldIndex < mold_MaxWindMold"), 1);
}

// Two windows turning a corner list its corner trim and post once, by the
// window of the lower-numbered wall, as high as the windows.
TEST_F(MaterialsWall, ACornerWindowsCornerIsListedOnceByTheLowerNumberedWall)
{
    auto* side = new Wall();
    side->initFromLine(pvector(Location2(240, 0), Location2(240, 120)), {}, {}, 6.0, floor, 8);
    side->initForPlan(floor, floor);
    floor->getWalls().setAt(floor->getWalls().getFirstFree(), side);
    WallVertex* corner = wall->getEndVertex(1);
    corner->takeWallsFrom(*side->getEndVertex(0));
    side->getVertices().front() = wall->getVertices().back();
    ASSERT_LT(wall->getPlanIndex(), side->getPlanIndex());
    // Both jambs 3 (half the wall) from the corner.
    nwindow* here = place<nwindow>(222.0, 30.0);
    auto* there = new nwindow(&document);
    there->setWall(side);
    there->setPositionAlong(18.0);
    there->setWidth(30.0);
    there->setBottomHeight(40 * 16);
    there->setTopHeight(80 * 16);
    side->addOpening(there, 0, false);
    ASSERT_TRUE(here->detectCornerWindow());
    EXPECT_EQ(here->getCornerWall(), side);
    EXPECT_EQ(there->getCornerWall(), wall);
    matList first(matColumnSet::reportDefaults(), &document, false);
    matList second(matColumnSet::reportDefaults(), &document, false);
    here->addMaterialListItems(first);
    there->addMaterialListItems(second);
    EXPECT_EQ(countOf(first, kExteriorTrim, 62), 40);
    EXPECT_EQ(countOf(first, kFraming, 26), 40);
    EXPECT_EQ(countOf(second, kExteriorTrim, 62), 0);
    EXPECT_EQ(countOf(second, kFraming, 26), 0);
    // A plain window has no corner wall.
    here->setCornerSide(4);
    EXPECT_EQ(here->getCornerWall(), nullptr);
}

// A mulled unit lists each of its windows and doors in its own row and one
// set of casings round the whole unit; a unit holding a door stands in an
// exterior jamb.
TEST_F(MaterialsWall, AMulledUnitListsItsMembersAndOneCasingRoundTheUnit)
{
    auto* unit = new mullOpening(&document);
    unit->setPositionAlong(100.0);
    unit->setWidth(60.0);
    unit->setBottomHeight(40 * 16);
    unit->setTopHeight(80 * 16);
    for (int n = 0; n < opening::kTrimSizeCount; ++n) {
        unit->setTrimSize(n, n < 2 ? 56 : 0);
    }
    // The members fill the unit's height.
    for (const double along : {80.0, 100.0}) {
        auto member = std::make_unique<nwindow>(&document);
        member->setPositionAlong(along);
        member->setWidth(20.0);
        member->setBottomHeight(40 * 16);
        member->setTopHeight(80 * 16);
        unit->addPart(std::move(member));
    }
    auto entry = std::make_unique<door>(&document);
    entry->setPositionAlong(120.0);
    entry->setWidth(20.0);
    entry->setBottomHeight(40 * 16);
    entry->setTopHeight(80 * 16);
    unit->addPart(std::move(entry));
    unit->setWall(wall);
    wall->addOpening(unit, 0, false);
    unit->addMaterialListItems(list);
    EXPECT_EQ(countOf(list, kWindows, 0), 2);
    EXPECT_EQ(countOf(list, kDoors, 0), 1);
    // Round the unit, 60 by 40, less its sill, and the mitres.
    EXPECT_EQ(countOf(list, kExteriorTrim, 160), 60 + 80 + 28);
    EXPECT_EQ(countOf(list, kExteriorTrim, 70), 0);
    matList withDoor(matColumnSet::reportDefaults(), &document, false);
    unit->setUnitFlags(unit->getUnitFlags() | mullOpening::kHoldsDoor);
    unit->addMaterialListItems(withDoor);
    EXPECT_EQ(countOf(withDoor, kExteriorTrim, 70), 1);
}

// A unit of a door and a shorter window beside it is cased round the two:
// the casing runs as far round as the unit's box (a stepped outline is as
// long), but only the door's bottom is left to the floor, and a lintel
// runs over both heads and the step between them, not the box's top.
TEST_F(MaterialsWall, AMulledUnitOfADoorAndAShortWindowIsCasedRoundItsMembers)
{
    struct Case {
        bool lintel;
        int32_t jamb;
        int32_t head;
    };
    // Round the outside 80 + 30 + 8 + 2 + 36 + 36 + 36 + 2 + 36 + 30 = 296,
    // less the door's bottom of 30, and 28 for the mitres; over the heads
    // 30 + 8 + 2 + 36 = 76, and a lintel reaches a casing's width past
    // each end.
    const Case cases[] = {{false, 296 - 30 + 28, 0}, {true, 296 - 30 - 76 + 28, 76 + 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lintel);
        auto* unit = new mullOpening(&document);
        unit->setPositionAlong(100.0);
        unit->setWidth(68.0);
        for (int n = 0; n < opening::kTrimSizeCount; ++n) {
            unit->setTrimSize(n, n < 2 ? 56 : 0);
        }
        auto entry = std::make_unique<door>(&document);
        entry->setPositionAlong(81.0);
        entry->setWidth(30.0);
        entry->setBottomHeight(0);
        entry->setTopHeight(80 * 16);
        unit->addPart(std::move(entry));
        auto window = std::make_unique<nwindow>(&document);
        window->setPositionAlong(116.0);
        window->setWidth(36.0);
        window->setBottomHeight(36 * 16);
        window->setTopHeight(72 * 16);
        unit->addPart(std::move(window));
        unit->updateEdges();
        ASSERT_EQ(unit->getTopHeight(), 80 * 16);
        ASSERT_EQ(unit->getBottomHeight(), 0);
        unit->setStateFlags(0x100000 | 0x080000, c.lintel);
        unit->setWall(wall);
        wall->addOpening(unit, 0, false);
        matList rows(matColumnSet::reportDefaults(), &document, false);
        unit->addMaterialListItems(rows);
        EXPECT_EQ(countOf(rows, kExteriorTrim, 160), c.jamb);
        EXPECT_EQ(countOf(rows, kExteriorTrim, 163), c.head);
        wall->detachOpening(unit);
        delete unit;
    }
}

// A unit lists a header over each rough opening its framing leaves: over a
// door and a shorter window beside it one each, reaching the middle of the
// mullion between them, each five inches longer than that; over members of
// one height, or a unit set to cut one hole, one over the whole unit; over
// a stack, one over its top window alone (a wider lower one meets the
// mullion under it there).
TEST_F(MaterialsWall, AMulledUnitListsAHeaderOverEachRoughOpeningItsFramingLeaves)
{
    struct Member {
        bool isDoor;
        double along;
        double width;
        int32_t bottom;
        int32_t top;
    };
    struct Case {
        const char* name;
        std::vector<Member> members;
        bool stacked;
        bool oneHole;
        int32_t header;
    };
    // The door from 66 to 96 along the wall, the window from 98 to 134.
    const std::vector<Member> doorAndWindow{{true, 81.0, 30.0, 0, 80}, {false, 116.0, 36.0, 36, 72}};
    const Case cases[] = {
        {"a door and a shorter window", doorAndWindow, false, false, (97 - 66 + 5) + (134 - 97 + 5)},
        {"cutting one hole", doorAndWindow, false, true, 68 + 5},
        {"of one height", {{true, 81.0, 30.0, 0, 80}, {false, 116.0, 36.0, 0, 80}}, false, false, 68 + 5},
        {"a stack narrower at the top", {{false, 100.0, 48.0, 24, 60}, {false, 100.0, 30.0, 62, 76}}, true, false, 30 + 5},
        {"a stack of one width", {{false, 100.0, 40.0, 24, 60}, {false, 100.0, 40.0, 62, 76}}, true, false, 40 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* unit = new mullOpening(&document);
        double left = 1e9;
        double right = -1e9;
        for (const Member& m : c.members) {
            std::unique_ptr<opening> part;
            if (m.isDoor) {
                part = std::make_unique<door>(&document);
            } else {
                part = std::make_unique<nwindow>(&document);
            }
            part->setPositionAlong(m.along);
            part->setWidth(m.width);
            part->setBottomHeight(m.bottom * 16);
            part->setTopHeight(m.top * 16);
            left = std::min(left, m.along - m.width / 2.0);
            right = std::max(right, m.along + m.width / 2.0);
            unit->addPart(std::move(part));
        }
        unit->setPositionAlong((left + right) / 2.0);
        unit->setWidth(right - left);
        unit->setUnitFlags(c.stacked ? mullOpening::kStacked : 0u);
        unit->updateEdges();
        unit->setStateFlags(mullOpening::kOneHoleFlag, c.oneHole);
        unit->setWall(wall);
        wall->addOpening(unit, 0, false);
        matList rows(matColumnSet::reportDefaults(), &document, false);
        unit->addMaterialListItems(rows);
        EXPECT_EQ(countOf(rows, kFraming, 7), c.header);
        wall->detachOpening(unit);
        delete unit;
    }
}

// The casing, brick mould and header lengths are measured in plan units
// (inches, or centimetres in a metric plan); the list shows them in feet or
// metres: a window's casing of 144 inches is 12 feet on the list, not 144.
TEST_F(MaterialsWall, TrimAndHeaderLengthsShowInFeetOrMetresOfTheirMeasuredLength)
{
    struct Case {
        bool metric;
        double planUnitsPerShownUnit;
    };
    // The program's unit table, as start-up reads it.
    readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    for (const Case c : {Case{false, 12.0}, Case{true, 100.0}}) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        const UnitSystemGuard system(c.metric);
        nwindow* window = place<nwindow>(60.0);
        door* entry = place<door>(150.0);
        entry->setBottomHeight(0);
        matList rows(matColumnSet::reportDefaults(), &document, false);
        window->addMaterialListItems(rows);
        entry->addMaterialListItems(rows);
        int lengths = 0;
        for (const int32_t category : {kFraming, kExteriorTrim, kInteriorTrim}) {
            for (const matRecord& row : rows.rows(category)) {
                if (row.getCount() <= 0 || row.getItemNumber() == 70) {
                    continue;
                }
                ++lengths;
                EXPECT_NEAR(row.displayCount(), row.getCount() / c.planUnitsPerShownUnit, 1e-9)
                    << row.getDescription() << " of " << row.getCount();
            }
        }
        // Window casing, door casing, brick mould, interior casing, header.
        EXPECT_GE(lengths, 5);
        if (!c.metric) {
            for (const matRecord& row : rows.rows(kExteriorTrim)) {
                if (row.getItemNumber() == 160) {
                    EXPECT_NEAR(row.displayCount(), 12.0, 1e-9);
                }
            }
        }
        for (opening* placed : std::vector<opening*>{window, entry}) {
            wall->detachOpening(placed);
            delete placed;
        }
    }
}
