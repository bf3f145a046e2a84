// The document's schedules and the values of height labels.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "foundation/Units.h"
#include "text/schedule.h"

// Checks three pieces of document bookkeeping: the register of schedules, the conversion of an old
// include-mask bit, and the rounding of heights to whole units. The schedules belong to the tests
// through unique_ptr, while the document hands back plain pointers to them. Masks are set before
// the conversion runs over the registered schedules.
TEST(ScheduleBooks, SchedulesAreRegisteredOnceAndCollectedWhileTheyLive)
{
    Document document;
    auto first = std::make_unique<schedule>(&document, nullptr);
    auto second = std::make_unique<schedule>(&document, nullptr);
    first->setDocument(document);
    second->setDocument(document);
    document.registerReferenceOwner(*first);
    document.registerReferenceOwner(*first);
    document.registerReferenceOwner(*second);
    EXPECT_EQ(document.getReferenceOwners().size(), 2u);
    // Starts with a stale null entry, so a size of 2 proves that collecting replaces the vector's
    // contents instead of appending.
    std::vector<schedule*> owners{nullptr};
    document.collectReferenceOwners(owners);
    EXPECT_EQ(owners.size(), 2u);

    document.unregisterReferenceOwner(*second);
    // Removing an owner that is already gone must leave the others registered.
    document.unregisterReferenceOwner(*second);
    document.collectReferenceOwners(owners);
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners[0], first.get());
    document.clearReferenceOwners();
    document.collectReferenceOwners(owners);
    EXPECT_TRUE(owners.empty());
}

TEST(ScheduleBooks, OldColumnBitOfKindOneSchedulesBecomesColumns6To21)
{
    Document document;
    struct Case {
        int32_t kind;
        uint32_t flags;
        uint32_t expected;
    };
    // For kind 1, bit 0 is cleared and bits 6 to 21 are set, other bits staying: 0x80000003 keeps
    // 0x80000002 and gains 0x3FFFC0. Without bit 0, or with kind 2, the mask is unchanged.
    const Case cases[] = {{1, 0x1, 0x3FFFC0}, {1, 0x80000003, 0x803FFFC2}, {1, 0x2, 0x2}, {2, 0x1, 0x1}};
    std::vector<std::unique_ptr<schedule>> schedules;
    for (const Case& c : cases) {
        schedules.push_back(std::make_unique<schedule>(&document, nullptr));
        schedules.back()->setDocument(document);
        schedules.back()->setScheduleKind(c.kind);
        schedules.back()->setIncludeMask(c.flags);
        document.registerReferenceOwner(*schedules.back());
    }
    document.fixScheduleColumns();
    for (size_t i = 0; i < schedules.size(); ++i) {
        EXPECT_EQ(schedules[i]->getIncludeMask(), cases[i].expected) << i;
    }
}

TEST(ScheduleBooks, HeightsBecomeIntegerUnits)
{
    UnitSystemGuard imperial(false);
    // Imperial heights count sixteenths: 96.5 * 16 = 1544.
    EXPECT_EQ(heightToIntegerUnits(96.5), 1544);
    EXPECT_EQ(heightToIntegerUnits(96.5) * (1.0 / gLengthSubdivisions), 96.5);
    EXPECT_EQ(heightToIntegerUnits(-2.0), -32);
    // A value a hair below a step still reaches it.
    EXPECT_EQ(heightToIntegerUnits(1.0 - 1e-6), 16);
    UnitSystemGuard metric(true);
    // Metric heights count tenths: 250.0 * 10 = 2500.
    EXPECT_EQ(heightToIntegerUnits(250.0), 2500);
}
