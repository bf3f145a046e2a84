// The floors of a document: slots, numbers and the names messages use.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "common/GroupOwner.h"

namespace {

struct LabelCase {
    int floor;
    const char* label;
};

TEST(DocumentFloors, LabelsTakeTheirOrdinalSuffix)
{
    Document document;
    // The last digit picks the suffix, except that endings 11 to 13 take "th" in any hundred: 111
    // gives "111th", while 122 gives "122nd". The document has no floors, so the number alone is
    // enough for a label.
    const LabelCase cases[] = {{0, "Foundation"}, {1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},
                               {11, "11th"},      {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"},
                               {100, "100th"},    {101, "101st"}, {111, "111th"}, {122, "122nd"}};
    for (const LabelCase& c : cases) {
        std::string label;
        document.getFloorLabel(label, c.floor, true);
        EXPECT_EQ(label, c.label) << c.floor;
    }
}

TEST(DocumentFloors, NamesAddFloorAfterANumberedLabel)
{
    Document document;
    document.setFloorPlan(3, std::make_unique<plan>(&document));
    document.getFloorPlan(3)->setAtticFloor(true);
    std::string name;
    // Slot 2 is empty, and the name is still built from the number. "Foundation" and "Attic" stand
    // alone, without the word "Floor".
    document.getFloorName(name, 2, true);
    EXPECT_EQ(name, "2nd Floor");
    document.getFloorName(name, 0, true);
    EXPECT_EQ(name, "Foundation");
    document.getFloorName(name, 3, true);
    EXPECT_EQ(name, "Attic");
    document.getFloorName(name, 3, false);
    EXPECT_EQ(name, "3rd Floor");
}

TEST(DocumentFloors, SlotsGrowAndFloorsLearnTheirNumbers)
{
    Document document;
    EXPECT_EQ(document.getFloorPlan(0), nullptr);
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    EXPECT_EQ(document.getFloorCount(), 3);
    EXPECT_EQ(document.getFloorPlan(1), nullptr);
    ASSERT_NE(document.getFloorPlan(2), nullptr);
    EXPECT_EQ(document.getFloorPlan(2)->getFloorNumber(), 2);
    EXPECT_EQ(document.getFloorPlan(2)->getTypeName(), "Floor 2");
    // Indexes on either side of the three slots give null, so callers may probe neighbouring
    // floors without a range check.
    EXPECT_EQ(document.getFloorPlan(-1), nullptr);
    EXPECT_EQ(document.getFloorPlan(3), nullptr);
    // A plan that was never stored in a slot has number -1.
    EXPECT_EQ(plan(&document).getFloorNumber(), -1);
}

TEST(DocumentFloors, DisplayOptionsNeedPlanDefaults)
{
    testing_support::ReportWatch watch;
    Document document;
    plan floor(&document);
    // Without plan defaults the answer is false and the failed check is reported once.
    EXPECT_FALSE(floor.hasDisplayOption(52));
    EXPECT_EQ(watch.count("gInfo != NULL"), 1);

    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.getGenInfo()->setDisplayOption(52, true);
    EXPECT_TRUE(floor.hasDisplayOption(52));
    EXPECT_FALSE(floor.hasDisplayOption(51));
    // Index 128 is out of range and throws; it does not read as an option that is off.
    EXPECT_THROW(document.getGenInfo()->hasDisplayOption(128), std::out_of_range);
}

TEST(DocumentFloors, AFloorOwnsWhatIsInsertedAndLetsItGo)
{
    Document document;
    plan floor(&document);
    auto* object = new lobject;
    EXPECT_EQ(floor.addObject(object), object);
    EXPECT_TRUE(floor.holdsObject(object));
    // Removal hands the object back to the caller, which is why the test deletes it. A second
    // removal finds nothing and returns false.
    EXPECT_TRUE(floor.removeObject(object));
    EXPECT_FALSE(floor.holdsObject(object));
    EXPECT_FALSE(floor.removeObject(object));
    delete object;
    // What stays in the floor goes with it.
    floor.addObject(new lobject);
}

} // namespace
