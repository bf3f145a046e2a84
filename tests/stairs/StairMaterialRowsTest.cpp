// What stairs and landings add to the materials list: the rail length,
// balusters and newels counted over the treads, the stringers, the decks
// category of exterior materials, and a landing's framing, edge and floor.
#include <array>
#include <cstdint>
#include <memory>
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
    const int32_t taken = section->getStep(0)->countRailPosts(0, 10.5 / 2);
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
        auto* stop = new landing;
        // Clockwise with y up.
        const pvector sides[] = {
            pvector(Location2(0, 0), Location2(0, 36)),
            pvector(Location2(0, 36), Location2(36, 36)),
            pvector(Location2(36, 36), Location2(36, 0)),
            pvector(Location2(36, 0), Location2(0, 0)),
        };
        stop->setOutlineFromSegments(sides, 4);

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
