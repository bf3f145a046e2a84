// Text macros in plain text: the keywords that win where one begins
// another, percent signs, the file and contact macros with and without a
// document, and the time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/userInfo.h"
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
