#include <gtest/gtest.h>

#include <sstream>

#include "shell/AppPaths.h"
#include "shell/StringTable.h"
#include "common/TestSupport.h"
#include "error/MessageCatalog.h"

namespace {

MessageCatalog parsed(const std::string& text)
{
    std::istringstream in(text);
    MessageCatalog catalog;
    catalog.parse(in);
    return catalog;
}

const std::string kFallback = loadResourceString(2031);

} // namespace

TEST(MessageCatalog, EntriesJoinTheirLinesWithOneBlank)
{
    struct Case {
        const char* file;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"-272000001\nline1\nline2\n", 272000001, "line1 line2"},
        {"-272000001 on the code line\nand the next\n", 272000001, "on the code line and the next"},
        {"-  272000007\nleading blanks before the digits\n", 272000007, "leading blanks before the digits"},
        {"-272000001\r\nwritten\r\non Windows\r\n", 272000001, "written on Windows"},
        {"-272000001\nfirst\\nsecond\n", 272000001, "first\nsecond"},
        {"-272000001\n   padded   \n\n", 272000001, "padded"},
        {"-272000001\nfirst text\n-272000001\nsecond text\n", 272000001, "first text"},
        {"-5\na\n-6\nb\n", 6, "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsed(c.file).text(c.code), c.text) << c.file;
    }
}

TEST(MessageCatalog, AFileThatDoesNotStartWithAnEntryGivesOnlyTheFallback)
{
    const MessageCatalog catalog = parsed("Messages of the program\n-272000001\ntext\n");
    EXPECT_EQ(catalog.size(), 0u);
    EXPECT_EQ(catalog.text(272000001), kFallback);
    EXPECT_NE(kFallback.find("No message available for this error number."), std::string::npos);
}

TEST(MessageCatalog, AnUnreadableNumberEndsReadingAndKeepsEarlierEntries)
{
    const MessageCatalog catalog = parsed("-1\none\n-x2\ntwo\n-3\nthree\n");
    EXPECT_EQ(catalog.text(1), "one");
    EXPECT_EQ(catalog.text(3), kFallback);
}

TEST(MessageCatalog, MissingFileGivesNoEntries)
{
    MessageCatalog catalog;
    catalog.load((testing_support::makeTempFolder("catalog") / "ERROR.INT").string());
    EXPECT_EQ(catalog.size(), 0u);
    EXPECT_EQ(catalog.text(272000003), kFallback);
}

TEST(MessageCatalog, TheInstalledCatalogueHasTheProgramsCodes)
{
    EXPECT_EQ(getMessageCatalogPath(), getProgramFolder() + "ERROR.INT");
    const MessageCatalog& catalog = getMessageCatalog();
    for (const int code : {272000001, 272000002, 272000003, 272000004, 272000005, 272000009, 272000999}) {
        EXPECT_TRUE(catalog.contains(code)) << code;
    }
    EXPECT_NE(getErrorMessageText(272000001).find("%1%"), std::string::npos);
    EXPECT_EQ(getErrorMessageText(271000000), kFallback);
}
