// The materials data file: named lists, "ITEM" entries and their size
// patterns, the shared reader and its use count.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MatDataFolder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matIO.h"
#include "shell/AppPaths.h"

using testing_support::ReportWatch;

namespace {

const char* const kFixture = "UNITTEXT\n"
                             "EA,LF,SF,SY,CY,CF,BF,LB,GAL\n"
                             "\n"
                             "UNITTEXTM\n"
                             "EA,M,M2,M2,M3,M3,M3,KG,L\n"
                             "\n"
                             "THREE\n"
                             "one\n"
                             "two\n"
                             "three\n"
                             "\n"
                             "PAIR\n"
                             "a,b\n"
                             "c\n"
                             "\n"
                             "CABSTRINGS\n"
                             "s1\ns2\ns3\ns4\ns5\ns6\ns7\ns8\ns9\ns10\ns11\ns12\ns13\n"
                             "\n"
                             "ITEM\n"
                             "GN\n"
                             "3\n"
                             "1 General one\n"
                             "2 General two\n"
                             "3 General three\n"
                             "ITEM\n"
                             "FO\n"
                             "4\n"
                             "70 Footing concrete,%s x %s\n"
                             "12 Sill plate\n"
                             "40 Footing,%s x %s in,%s x %s mm\n"
                             "8 Pier, \xC3\xA9t\xC3\xA9,%s\n"
                             "ITEM\n"
                             "R\n"
                             "1\n"
                             "5 Shingles\n"
                             "ITEM\n"
                             "S\n"
                             "1\n"
                             "9 Siding\n";

class MatDataFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(MatMgr::getDataFileUses(), 0); }
    void TearDown() override { EXPECT_EQ(MatMgr::getDataFileUses(), 0); }

    testing_support::DataFolderGuard mData{kFixture};
};

} // namespace

TEST_F(MatDataFile, ItemValuesAndTheirPatterns)
{
    matIO reader;
    ASSERT_GE(reader.open(), 0);
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        EXPECT_EQ(reader.getItemValue("FO", 70), "Footing concrete");
        EXPECT_EQ(reader.getItemValue(), "%s x %s");
        EXPECT_EQ(reader.getItemValue(), "%s x %s");
        EXPECT_EQ(reader.getItemValue("FO", 12), "Sill plate");
        EXPECT_EQ(reader.getItemValue(), "");
        EXPECT_EQ(reader.getItemValue("FO", 40), "Footing");
        EXPECT_EQ(reader.getItemValue(), metric ? "%s x %s mm" : "%s x %s in");
        EXPECT_EQ(reader.getItemValue(), metric ? "%s x %s mm" : "%s x %s in");
        // Multi-byte characters stay whole between the commas.
        EXPECT_EQ(reader.getItemValue("FO", 8), "Pier");
        EXPECT_EQ(reader.getItemValue(), metric ? "%s" : " \xC3\xA9t\xC3\xA9");
    }
    // The group after a count of 3 is found: exactly 3 entry lines skipped.
    EXPECT_EQ(reader.getItemValue("R", 5), "Shingles");
    EXPECT_EQ(reader.getItemValue("S", 9), "Siding");
}

TEST_F(MatDataFile, MissingEntriesAreNamed)
{
    matIO reader;
    ASSERT_GE(reader.open(), 0);
    // Entry 9 exists only in a later group: a group's own lines are searched.
    EXPECT_EQ(reader.getItemValue("FO", 9), "Cannot find: FO, 9");
    EXPECT_EQ(reader.getItemValue(), "");
    EXPECT_EQ(reader.getItemValue("GN", 5), "Cannot find: GN, 5");
    EXPECT_EQ(reader.getItemValue("XX", 1), "Cannot find: XX, 1");
    EXPECT_EQ(reader.getItemValue("GN", 3), "General three");
}

TEST_F(MatDataFile, NamedListsFillTheirValues)
{
    std::vector<std::string> values;
    EXPECT_GE(readMatFileItem("THREE", 9, values, false), 0);
    EXPECT_EQ(values, (std::vector<std::string>{"one", "two", "three", "", "", "", "", "", ""}));

    EXPECT_GE(readMatFileItem("PAIR", 9, values, false), 0);
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "c", "", "", "", "", "", ""}));
    EXPECT_GE(readMatFileItem("PAIR", 2, values, true), 0);
    EXPECT_EQ(values, (std::vector<std::string>{"a,b", "c"}));

    EXPECT_GE(readMatFileItem("NOSUCHLIST", 2, values, false), 0);
    EXPECT_EQ(values, (std::vector<std::string>{"", ""}));
}

TEST_F(MatDataFile, ReadingOnContinuesTheList)
{
    // The reader stays open between the two reads, as the manager holds it.
    ASSERT_NE(MatMgr::openDataFile(), nullptr);
    std::vector<std::string> first;
    std::vector<std::string> more;
    readMatFileItem("CABSTRINGS", 5, first, false);
    readMatFileItem(nullptr, 8, more, false);
    MatMgr::closeDataFile();
    EXPECT_EQ(first, (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5"}));
    EXPECT_EQ(more, (std::vector<std::string>{"s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13"}));
}

TEST_F(MatDataFile, TooManyValuesAndAFullBufferAreReported)
{
    std::vector<std::string> values;
    {
        ReportWatch watch;
        readMatFileItem("PAIR", 1, values, false);
        EXPECT_EQ(values, std::vector<std::string>{"a"});
        EXPECT_EQ(watch.countCode(kMatFileTooManyValues), 1);
    }
    const int32_t fill = getMatFileFill();
    setMatFileFill(static_cast<int32_t>(kMatValueBufferLimit) - 3);
    {
        ReportWatch watch;
        readMatFileItem("THREE", 3, values, false);
        EXPECT_EQ(watch.countCode(kMatFileBufferFull), 3);
        EXPECT_EQ(values, (std::vector<std::string>{"", "", ""}));
    }
    setMatFileFill(fill);
}

TEST_F(MatDataFile, SharedReaderIsCounted)
{
    matIO* first = MatMgr::openDataFile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MatMgr::openDataFile(), first);
    EXPECT_EQ(MatMgr::getDataFileUses(), 2);
    MatMgr::closeDataFile();
    EXPECT_EQ(MatMgr::getDataFileUses(), 1);
    EXPECT_TRUE(first->isOpen());
    MatMgr::closeDataFile();
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
}

TEST(MatDataFileMissing, NoFileGivesEmptyValues)
{
    const std::string old = getProgramFolder();
    const auto folder = testing_support::makeTempFolder("material-none");
    setProgramFolder(folder.string());
    std::vector<std::string> values{"stale"};
    EXPECT_EQ(readMatFileItem("UNITTEXT", 2, values, false), -1);
    EXPECT_EQ(values, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(MatMgr::openDataFile(), nullptr);
    EXPECT_EQ(MatMgr::getDataFileUses(), 1);
    MatMgr::closeDataFile();
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
    setProgramFolder(old);
}

TEST(MatDataFileShipped, HoldsTheUnitTexts)
{
    std::vector<std::string> imperial;
    std::vector<std::string> metric;
    ASSERT_GE(readMatFileItem("UNITTEXT", 9, imperial, false), 0);
    ASSERT_GE(readMatFileItem("UNITTEXTM", 9, metric, false), 0);
    for (const auto* list : {&imperial, &metric}) {
        for (const std::string& text : *list) {
            EXPECT_FALSE(text.empty());
        }
    }
    EXPECT_EQ(imperial[3], "LF");
    EXPECT_EQ(imperial[5], "SF");
    EXPECT_EQ(metric[5], "M2");
}

TEST(FormatChecked, AcceptsOnlyMatchingConversions)
{
    using Args = std::vector<FormatArgument>;
    EXPECT_EQ(formatChecked("%s x %s", Args{std::string("2"), std::string("4")}), "2 x 4");
    EXPECT_EQ(formatChecked("%d%% of %s", Args{50LL, std::string("all")}), "50% of all");
    // Anything else is shown as it stands.
    EXPECT_EQ(formatChecked("%s x %n", Args{std::string("2"), std::string("4")}), "%s x %n");
    EXPECT_EQ(formatChecked("%s x %s x %s", Args{std::string("2"), std::string("4")}), "%s x %s x %s");
    EXPECT_EQ(formatChecked("%d", Args{std::string("text")}), "%d");
    EXPECT_EQ(formatChecked("%s", Args{std::string("a"), std::string("b")}), "%s");
    EXPECT_EQ(formatChecked("100%", Args{}), "100%");
    EXPECT_EQ(formatChecked("%08s", Args{std::string("a")}), "%08s");
}
