// Text macros in plain text: the keywords that win where one begins
// another, percent signs, the file and contact macros with and without a
// document, and the time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/Units.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/userInfo.h"
#include "common/TestSupport.h"
#include "images/sheetSetup.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "text/KeywordInserter.h"

TEST(TextMacros, PercentSignsAndUnknownWordsAreCopied)
{
    const KeywordInserter macros(nullptr, nullptr, Location2());
    const std::pair<const char*, const char*> cases[] = {
        {"100%%", "100%"}, {"50%", "50%"}, {"%", "%"}, {"a %word b", "a %word b"}, {"%%%", "%%"}, {"", ""},
        {"no macro", "no macro"},
        // Without a document the file and contact macros are empty.
        {"[%file.dir]", "[]"}, {"[%file]x", "[]x"}, {"[%client.name][%designer.e-mail]", "[][]"},
        {"%page/%numpages", "/"}};
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(macros.expandAll(text), shown) << text;
    }
    size_t consumed = 0;
    EXPECT_EQ(macros.expandAt("%%x", consumed), "%");
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(macros.expandAt("xy", consumed), "x");
    EXPECT_EQ(consumed, 1u);
}

TEST(TextMacros, FileAndContactMacrosReadTheDocumentAndTheFirstKeywordInIdOrderWins)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    document->setFileName("/home/user/plans/cottage.plan");
    genPlanInfo* info = document->getGenInfo();
    ASSERT_NE(info, nullptr);
    info->getUserInfo().name = "Designer D";
    info->getSecondUserInfo().email = "client@example.org";
    const KeywordInserter macros(nullptr, document->getFloorPlan(1), Location2());
    const std::pair<const char*, const char*> cases[] = {
        {"%file.dir\\", "/home/user/plans/\\"},
        {"%file.name%file.ext", "cottage.plan"},
        {"%filex", "/home/user/plans/cottage.planx"},
        {"%file.drive|", "|"},
        {"by %designer.name for %client.e-mail", "by Designer D for client@example.org"},
        {"%client.name.", "."},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(macros.expandAll(text), shown) << text;
    }
}

TEST(TextMacros, TheTwentyFourHourTimeIsNotTakenForTheOtherTime)
{
    const KeywordInserter macros(nullptr, nullptr, Location2());
    const std::string day = macros.expandAll("%time.24");
    // H:MM:SS, without an AM/PM mark and without ".24" left over.
    ASSERT_GE(day.size(), 7u) << day;
    EXPECT_EQ(day.find(".24"), std::string::npos) << day;
    EXPECT_EQ(day[day.size() - 3], ':') << day;
    EXPECT_EQ(day.find(' '), std::string::npos) << day;
    const std::string clock = macros.expandAll("%time");
    EXPECT_NE(clock.find(' '), std::string::npos) << clock;
    // The special characters are keywords for insertion only.
    EXPECT_EQ(macros.expandAll("\xC2\xB1 1"), "\xC2\xB1 1");
    EXPECT_EQ(KeywordInserter::getMacroTable().at(16052).mKeyword, "\xC2\xB1");
    EXPECT_EQ(KeywordInserter::getMacroTable().size(), 26u + 36u);
}

namespace {

struct PlanMacros : ::testing::Test, rooms_test::WallPlan {
};

} // namespace

// The scale and the sheet come from the plan's sheet set-up; the room
// macros from the room under the text, empty where no room is; the living
// area from the house's outline.
TEST_F(PlanMacros, ScaleSheetAndRoomMacrosReadThePlanAndTheRoomUnderTheText)
{
    UnitSystemGuard unitSystem(false);
    loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
    room* inside = floor->findRoomAt({96, 72}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    inside->setRoomTypeChecked(16);
    inside->setUseDefaultName(false);
    inside->setName("Den");
    sheetSetup& sheet = floor->getSheetSetup();
    sheet.setScale(drawingScale(0.125, "in", 1.0, "ft"));
    sheet.setPaperName("ARCH C");

    const KeywordInserter there(nullptr, floor, Location2(96, 72));
    EXPECT_EQ(there.expandAll("[%scale][%sheet.size]"), "[1/8 in = 1 ft][ARCH C]");
    EXPECT_EQ(there.expandAll("%room.name/%room.type"), "Den/" + inside->getTypeName());
    EXPECT_EQ(there.expandAll("%room.dimensions"), inside->getDimensionsText());
    EXPECT_NE(inside->getDimensionsText(), "");
    EXPECT_EQ(there.expandAll("%room.area.standard|%room.area.internal"),
              inside->getStandardAreaText() + "|" + inside->getInteriorAreaText());
    EXPECT_EQ(there.expandAll("%room.height.ceiling"), inside->getHeightText());
    EXPECT_EQ(there.expandAll("%room.height.loweredceiling"), inside->getAltHeightText());

    // Outside the walls the room under the text is the house's outline,
    // which shows no dimensions; without a plan neither the room, the scale
    // nor the sheet has a source.
    room* outline = floor->findRoomAt({1000, 1000}, -1, nullptr);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->getRoomType(), RoomType::kExterior);
    const KeywordInserter outside(nullptr, floor, Location2(1000, 1000));
    EXPECT_EQ(outside.expandAll("[%room.dimensions][%room.area.standard]"), "[][" + outline->getStandardAreaText() + "]");
    EXPECT_EQ(outside.expandAll("%living.area"), outline->getStandardAreaText());
    EXPECT_EQ(outside.expandAll("%sheet.size"), "ARCH C");
    const KeywordInserter nowhere(nullptr, nullptr, Location2(96, 72));
    EXPECT_EQ(nowhere.expandAll("[%room.name][%scale][%sheet.size][%living.area]"), "[][][][]");
}
