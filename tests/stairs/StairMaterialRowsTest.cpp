// What stairs and landings add to the materials list: the rail length,
// balusters and newels counted over the treads, the stringers, the decks
// category of exterior materials, and a landing's framing, edge and floor.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "common/StateGuards.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "stairs/StairFlights.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stairSpec.h"
#include "stairs/stepObj.h"

namespace {

constexpr int32_t kTrim = 16;
constexpr int32_t kDecks = 25;
constexpr int32_t kFlooring = 11;

// Twelve treads of 10.5 in, 36 wide, railings on both sides, balusters
// 1.2 in wide (19 sixteenths), no newels at the foot.
std::unique_ptr<stairSection> twelveTreads()
{
    auto section = flightThrough({{0, 0}, {126, 0}});
    section->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
    section->layoutTreads(nullptr, 168, true, 0);
    section->fields().riserHeight = 7.0;
    section->setOptionBit(stairSection::kFlagRailing0, true);
    section->setOptionBit(stairSection::kFlagRailing0 + 1, true);
    section->setOptionBit(stairSection::kFlagBottomNewels, false);
    section->fields().balusterWidth = 19;
    section->buildSteps();
    return section;
}

int32_t countOf(const matList& list, int32_t category, int32_t item)
{
    int32_t count = 0;
    for (const matRecord& row : list.rows(category)) {
        count += row.getItemNumber() == item ? row.getCount() : 0;
    }
    return count;
}

// A 36 x 36 landing with a corner at the origin, clockwise with y up;
// the caller owns it.
landing* squareLanding36()
{
    auto* stop = new landing;
    const pvector sides[] = {
        pvector(Location2(0, 0), Location2(0, 36)),
        pvector(Location2(0, 36), Location2(36, 36)),
        pvector(Location2(36, 36), Location2(36, 0)),
        pvector(Location2(36, 0), Location2(0, 0)),
    };
    stop->setOutlineFromSegments(sides, 4);
    return stop;
}

} // namespace

TEST(StairMaterialRows, OpenSidesCountTheirTreadsBalustersAndRailAndAWallSideCountsNone)
{
    const UnitSystemGuard imperial(false);
    auto section = twelveTreads();
    ASSERT_EQ(section->fields().numTreads, 12);
    ASSERT_DOUBLE_EQ(section->fields().treadWidth, 10.5);
    ASSERT_EQ(section->getStepCount(), 13);

    double rail = 0.0;
    int32_t balusters = 0;
    int32_t newels = 0;
    std::array<int32_t, 2> open{};
    section->countRailingParts(rail, balusters, newels, open);
    EXPECT_EQ(open[0], 12);
    EXPECT_EQ(open[1], 12);
    EXPECT_NEAR(rail, 2 * 12 * 10.5 * 1.35, 1e-9);
    // Treads 10.5 deep at a spacing of 1.1875 + 4.5: two balusters each.
    EXPECT_EQ(balusters, 2 * 12 * 2);
    EXPECT_EQ(newels, 0);

    // Newels at the foot: one a side, each taking a baluster's place.
    section->setOptionBit(stairSection::kFlagBottomNewels, true);
    section->countRailingParts(rail, balusters, newels, open);
    EXPECT_EQ(newels, 2);
    const int32_t taken = section->getStep(0)->countRailPosts(0, 10.5 / 2, 0);
    EXPECT_GE(taken, 1);
    EXPECT_EQ(balusters, 2 * 12 * 2 - 2 * taken);
    section->setOptionBit(stairSection::kFlagBottomNewels, false);

    // Side 0 against a wall: no open treads, no balusters, no rail there;
    // with its handrail flag a handrail runs along the wall.
    section->setOptionBit(stairSection::kFlagHandrail0, false);
    for (int32_t i = 0; i < section->getStepCount(); ++i) {
        section->getStep(i)->setSideLink(0, 3);
    }
    section->countRailingParts(rail, balusters, newels, open);
    EXPECT_EQ(open[0], 0);
    EXPECT_EQ(open[1], 12);
    EXPECT_EQ(balusters, 12 * 2);
    EXPECT_NEAR(rail, 12 * 10.5 * 1.35, 1e-9);
    section->setOptionBit(stairSection::kFlagHandrail0, true);
    section->countRailingParts(rail, balusters, newels, open);
    EXPECT_NEAR(rail, 2 * 12 * 10.5 * 1.35, 1e-9);
    EXPECT_EQ(balusters, 12 * 2);
}

TEST(StairMaterialRows, TheRowsGoToTrimOrWithExteriorMaterialsToDecksWithThreeStringers)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        bool exterior;
        int32_t category;
        int32_t stringers;
    };
    for (const Case& c : {Case{false, kTrim, 2}, Case{true, kDecks, 3}}) {
        SCOPED_TRACE(c.exterior);
        auto section = twelveTreads();
        section->setOptionBit(stairSection::kFlagExteriorMaterials, c.exterior);
        matList list;
        section->addMaterialListItems(list);
        EXPECT_TRUE(list.rows(c.exterior ? kTrim : kDecks).empty());
        EXPECT_EQ(countOf(list, c.category, 121), 340) << "the rail, 340.2 in";
        EXPECT_EQ(countOf(list, c.category, 182), 48) << "the balusters";
        EXPECT_EQ(countOf(list, c.category, 266), c.stringers);
        bool named = false;
        for (const matRecord& row : list.rows(c.category)) {
            if (row.getItemNumber() == 266) {
                named = row.getSize() == "12 treads";
            }
        }
        EXPECT_TRUE(named) << "the stringer row names the tread count";
    }
}

// The one row of the item in the category (null for none or more).
const matRecord* onlyRow(const matList& list, int32_t category, int32_t item)
{
    const matRecord* found = nullptr;
    for (const matRecord& row : list.rows(category)) {
        if (row.getItemNumber() == item) {
            if (found != nullptr) {
                return nullptr;
            }
            found = &row;
        }
    }
    return found;
}

TEST(StairMaterialRows, EachStepListsItsTreadItsRiserAndTheRunnerOverIt)
{
    const UnitSystemGuard imperial(false);
    // Riser 7, nosing 1, treads 10.5 deep (11.5 with the nosing), 1 thick,
    // a 36 wide runner; twelve treads.
    struct Case {
        const char* what;
        int wallSides; // 0 none, 1 side 0, 2 both
        bool openRisers;
        bool exterior;
        const char* tread;
        int32_t runner;  // the runner row's quantity, 0 for none
    };
    const Case cases[] = {
        {"free at both ends", 0, false, false, "38 x 11 1/2 x 1", 12 * 20},
        {"against a wall at one end", 1, false, false, "37 x 11 1/2 x 1", 12 * 20},
        {"between walls", 2, false, false, "36 x 11 1/2 x 1", 12 * 20},
        {"open risers", 0, true, false, "38 x 11 1/2 x 1", 0},
        {"exterior", 2, false, true, "36 x 11 1/2 x 1", 12 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto section = twelveTreads();
        StairSectionFields& f = section->fields();
        f.nosing = 16;
        f.treadThickness = 16;
        f.runnerWidth = 36 * 16;
        section->setOptionBit(stairSection::kFlagOpenRisers, c.openRisers);
        section->setOptionBit(stairSection::kFlagExteriorMaterials, c.exterior);
        for (int32_t i = 0; i < section->getStepCount(); ++i) {
            section->getStep(i)->setSideLink(0, c.wallSides >= 1 ? 3 : -1);
            section->getStep(i)->setSideLink(1, c.wallSides >= 2 ? 4 : -1);
        }
        matList list;
        section->addMaterialListItems(list);
        const int32_t category = c.exterior ? kDecks : kTrim;
        // Twelve equal treads make one row of twelve.
        const matRecord* tread = onlyRow(list, category, 206);
        ASSERT_NE(tread, nullptr);
        EXPECT_EQ(tread->getCount(), 12);
        EXPECT_EQ(tread->getSize(), c.tread);
        const matRecord* riser = onlyRow(list, category, 216);
        const matRecord* runner = onlyRow(list, category, 217);
        if (c.openRisers) {
            EXPECT_EQ(countOf(list, category, 216), 0);
            EXPECT_EQ(countOf(list, category, 217), 0);
            continue;
        }
        ASSERT_NE(riser, nullptr);
        EXPECT_EQ(riser->getCount(), 12);
        EXPECT_EQ(riser->getSize(), std::string(c.tread).substr(0, 2) + " x 7");
        ASSERT_NE(runner, nullptr);
        // 7 + 1 + 11.5 = 19.5 a step, rounded up.
        EXPECT_EQ(runner->getCount(), c.runner);
        EXPECT_EQ(runner->getSize(), "36 wide");
        EXPECT_EQ(runner->getUnitType(), 11);
    }

    // Without a runner, no runner row.
    auto plain = twelveTreads();
    plain->fields().runnerWidth = 0;
    matList list;
    plain->addMaterialListItems(list);
    EXPECT_EQ(countOf(list, kTrim, 217), 0);
    EXPECT_EQ(countOf(list, kTrim, 206), 12);
}

TEST(StairMaterialRows, ASectionMissingAStepListsOnlyTheStepsBeforeIt)
{
    const UnitSystemGuard imperial(false);
    // Four steps (three treads and the top line) of a section that claims
    // twelve treads: the four steps' rows, then the rows stop.
    auto cut = flightThrough({{0, 0}, {31.5, 0}});
    cut->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
    cut->layoutTreads(nullptr, 168, true, 0);
    cut->fields().riserHeight = 7.0;
    cut->buildSteps();
    ASSERT_EQ(cut->getStepCount(), 4);
    cut->fields().numTreads = 12;
    matList list;
    cut->addMaterialListItems(list);
    EXPECT_EQ(countOf(list, kTrim, 206), 4);
    EXPECT_EQ(countOf(list, kTrim, 266), 0) << "no rows after the missing step";
}

TEST(StairMaterialRows, ASectionWithoutItsStepsAddsNoRows)
{
    const UnitSystemGuard imperial(false);
    auto section = flightThrough({{0, 0}, {126, 0}});
    section->layoutTreads(nullptr, 168, true, 0);
    ASSERT_GT(section->fields().numTreads, 0);
    ASSERT_EQ(section->getStepCount(), 0);
    matList list;
    section->addMaterialListItems(list);
    EXPECT_TRUE(list.rows(kTrim).empty());
    EXPECT_TRUE(list.rows(kDecks).empty());
}

TEST(StairMaterialRows, ALandingCountsItsFramingByAreaAndPerimeterInEitherUnitSystem)
{
    struct Case {
        bool metric;
        int32_t framing;
        int32_t floor;
    };
    // A 36 x 36 landing: area 1296, perimeter 144.
    for (const Case& c : {Case{false, 81 + 72, 9}, Case{true, 101, 13}}) {
        SCOPED_TRACE(c.metric);
        const UnitSystemGuard units(c.metric);
        const testing_support::PickDistanceGuard pick;
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        auto* stop = squareLanding36();

        // Not on a plan: no floor row.
        matList loose;
        addLandingMaterialRows(loose, *stop, false);
        EXPECT_EQ(countOf(loose, kTrim, 226), c.framing);
        EXPECT_EQ(countOf(loose, kTrim, 236), 144);
        EXPECT_TRUE(loose.rows(kFlooring).empty());

        document.getFloorPlan(1)->getPicture().addObject(stop, -1, 0);
        matList list;
        stop->addMaterialListItems(list);
        EXPECT_EQ(countOf(list, kTrim, 226), c.framing);
        EXPECT_EQ(countOf(list, kFlooring, 246), c.floor);
        ASSERT_EQ(list.rows(kFlooring).size(), 1u);
        EXPECT_EQ(list.rows(kFlooring)[0].getDescription().rfind("Landing floor", 0), 0u);
    }
}

TEST(StairMaterialRows, ALandingListsTheRailAlongItsFreeEdgesOnlyWhenItsStairHasRailings)
{
    const UnitSystemGuard imperial(false);
    const testing_support::PickDistanceGuard pick;
    constexpr int32_t kHandrail = 121;
    struct Case {
        const char* name;
        bool flight;
        bool railings;
        int32_t low;
        int32_t high;
    };
    // A 36 x 36 landing; rails half a baluster inside it. Alone (half an
    // inch in): four of 35. A flight on edge 0 (balusters 19 sixteenths):
    // the three other edges, about 34.8 each and reaching half an inch
    // past the flight's corners.
    for (const Case& c : {Case{"alone", false, true, 140, 140}, Case{"one flight", true, true, 104, 106},
                          Case{"no railings", true, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        picture& floor = document.getFloorPlan(1)->getPicture();
        stairSection* flight = nullptr;
        if (c.flight) {
            flight = flightThrough({{-100, 18}, {0, 18}}).release();
            flight->fields().balusterWidth = 19;
            flight->setOptionBit(stairSection::kFlagRailing0, c.railings);
            flight->setOptionBit(stairSection::kFlagRailing0 + 1, c.railings);
            floor.addObject(flight, -1, 0);
        }
        auto* stop = squareLanding36();
        floor.addObject(stop, -1, 0);
        if (flight != nullptr) {
            flight->connectEnd(1, stop, 0);
            ASSERT_EQ(stop->getEdgeRecord(0)->sectionIndex, flight->getPictureIndex());
        }
        matList list;
        stop->addMaterialListItems(list);
        const int32_t rail = countOf(list, kTrim, kHandrail);
        EXPECT_GE(rail, c.low);
        EXPECT_LE(rail, c.high);
    }
}
