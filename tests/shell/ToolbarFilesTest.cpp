#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "shell/ToolbarFiles.h"

namespace {

using testing_support::ReportWatch;

constexpr int kBadFile = 272001059;
constexpr int kFull = 272001033;

std::string writeToolbarFile(const std::string& name, const std::string& text)
{
    static const std::filesystem::path folder = testing_support::makeTempFolder("toolbarfiles");
    const std::filesystem::path path = folder / name;
    testing_support::writeFile(path, text);
    return path.string();
}

const std::string kHeaderLine = "Tovel Toolbar File: 9.0\n";

bool allRegistered(int32_t)
{
    return true;
}

std::vector<int32_t> buttonsOf(const ToolbarLayoutTable& table, int state, int row)
{
    std::vector<int32_t> ids;
    for (int c = ToolbarLayoutTable::kFirstButtonCell; c < ToolbarLayoutTable::kCells; ++c) {
        if (table.cell(state, row, c) != -1) {
            ids.push_back(table.cell(state, row, c));
        }
    }
    return ids;
}

std::vector<int32_t> settingsOf(const ToolbarLayoutTable& table, int state, int row)
{
    std::vector<int32_t> cells;
    for (int c = 0; c < ToolbarLayoutTable::kFirstButtonCell; ++c) {
        cells.push_back(table.cell(state, row, c));
    }
    return cells;
}

TEST(ToolbarFiles, TheFirstLineIsRequiredOutsideDatFiles)
{
    const std::string body = "10 1 3 1\n0 0 0 0 1 1 0\n359 101 102\n";
    {
        ReportWatch watch;
        ToolbarLayoutTable table;
        EXPECT_TRUE(readLayout(writeToolbarFile("old.dat", body), table, allRegistered));
        EXPECT_EQ(buttonsOf(table, 0, 0), (std::vector<int32_t>{359, 101, 102}));
        EXPECT_EQ(watch.countCode(kBadFile), 0);
    }
    {
        ReportWatch watch;
        ToolbarLayoutTable table;
        EXPECT_FALSE(readLayout(writeToolbarFile("new.toolbar", body), table, allRegistered));
        EXPECT_EQ(watch.countCode(kBadFile), 1);
        EXPECT_EQ(table.cell(0, 0, 0), -1);
    }
    ToolbarLayoutTable table;
    EXPECT_TRUE(readLayout(writeToolbarFile("good.TOOLBAR", kHeaderLine + body), table, allRegistered));
    EXPECT_EQ(buttonsOf(table, 0, 0), (std::vector<int32_t>{359, 101, 102}));
}

TEST(ToolbarFiles, AHeaderOutOfRangeIsRefused)
{
    struct Case {
        const char* header;
        bool loads;
    };
    const Case cases[] = {
        {"10 1 3 1", true},  {"10 0 3 1", false}, {"10 65 3 1", false}, {"10 1 65 1", false},
        {"10 1 0 1", false}, {"10 1 3 2", false}, {"10 1 3 -1", false}, {"0 1 3 1", false},
        {"10 64 64 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ReportWatch watch;
        ToolbarLayoutTable table;
        const std::string path =
            writeToolbarFile("header.toolbar", kHeaderLine + c.header + "\n0 0 0 0 1 1 0\n359\n");
        EXPECT_EQ(readLayout(path, table, allRegistered), c.loads);
        EXPECT_EQ(watch.countCode(kBadFile), c.loads ? 0 : 1);
    }
}

TEST(ToolbarFiles, LinesNamesAndButtonsAreReadAsTheFormatSays)
{
    const std::string text = kHeaderLine +
                             "10 1 4 1\r\n"
                             "  Drawing\t\r\n"
                             "0 0 0 0 1 1 0\n"
                             "200 -1 360 junk 361 362 363\n"
                             "Discarded\t0 0 1 0 1 1 0\n"
                             "101 102\n"
                             "3 0 0\n"
                             "124\n"
                             "\n"
                             "0 0 2 0 1 1 0\n"
                             "555\n";
    ToolbarLayoutTable table;
    ASSERT_TRUE(readLayout(writeToolbarFile("lines.toolbar", text), table, allRegistered));
    // 200 reads as the selection; -1 stays an empty place; only four buttons
    // of a line are taken.
    EXPECT_EQ(table.cell(0, 0, 7), 359);
    EXPECT_EQ(table.cell(0, 0, 8), -1);
    EXPECT_EQ(buttonsOf(table, 0, 0), (std::vector<int32_t>{359, 360, 361}));
    EXPECT_EQ(table.names().at({0, 0}), "Drawing");
    // A name with numbers after its tab is a header; its name is dropped.
    EXPECT_EQ(buttonsOf(table, 0, 1), (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(table.names().count({1, 0}), 0u);
    // A header with fewer numbers reads only those: the rest stays unset,
    // and the rows of a floating bar default to one.
    EXPECT_EQ(settingsOf(table, 3, 0), (std::vector<int32_t>{3, 0, 0, -1, 1, -1, -1}));
    // The empty line ended the file.
    EXPECT_EQ(table.cell(0, 2, 0), -1);
}

TEST(ToolbarFiles, OldFilesRenumberStatesAndGainARaytraceToolbar)
{
    // Version 4: state 9 was what is now 10 (All Views); the first toolbar
    // of a state that would land in row 0 is dropped by old files, so the
    // second state-9 toolbar is the one that stays.
    const std::string text = "4 1 2 1\n"
                             "9 1 0 0 1 1 0\n"
                             "401 402\n"
                             "9 1 0 30 1 1 0\n"
                             "403 404\n"
                             "11 1 0 0 1 1 0\n"
                             "405\n";
    ToolbarLayoutTable table;
    ASSERT_TRUE(readLayout(writeToolbarFile("v4.dat", text), table, [](int32_t id) { return id != 113; }));
    EXPECT_EQ(settingsOf(table, 9, 0), (std::vector<int32_t>{9, 0, 0, 25, 1, 1, 0}));
    EXPECT_EQ(buttonsOf(table, 9, 0), (std::vector<int32_t>{114, 359}));
    EXPECT_EQ(buttonsOf(table, 10, 0), (std::vector<int32_t>{403, 404}));
    EXPECT_EQ(table.cell(10, 1, 0), -1);
    // State 11 was 12 (Edit), which old files keep.
    EXPECT_EQ(buttonsOf(table, 12, 0), (std::vector<int32_t>{405}));
}

TEST(ToolbarFiles, Version9DropsTheFirstToolbarOfMostStates)
{
    const std::string text = "9 1 1 1\n"
                             "0 1 0 0 1 1 0\n101\n"
                             "1 1 0 0 1 1 0\n102\n"
                             "1 1 0 0 1 1 0\n103\n"
                             "11 1 0 0 1 1 0\n104\n"
                             "12 1 0 0 1 1 0\n105\n";
    ToolbarLayoutTable table;
    ASSERT_TRUE(readLayout(writeToolbarFile("v9.dat", text), table, allRegistered));
    EXPECT_EQ(buttonsOf(table, 0, 0), (std::vector<int32_t>{101}));
    EXPECT_EQ(buttonsOf(table, 1, 0), (std::vector<int32_t>{103}));
    EXPECT_EQ(table.cell(1, 1, 0), -1);
    EXPECT_EQ(buttonsOf(table, 11, 0), (std::vector<int32_t>{104}));
    EXPECT_EQ(buttonsOf(table, 12, 0), (std::vector<int32_t>{105}));
}

TEST(ToolbarFiles, OldSideCodesBecomeBarStatesRowsAndSides)
{
    struct Case {
        const char* header;  // state 0, side code, x, y, rows, visible, side
        std::vector<int32_t> settings;
    };
    const Case cases[] = {
        {"0 1 70 95 5 1 9", {0, 0, 3, 70, 1, 1, 0}},    // top: row |y|/30, offset |x|
        {"0 3 -70 -95 5 1 9", {0, 0, 3, 70, 1, 1, 1}},  // bottom
        {"0 2 95 70 5 1 9", {0, 1, 3, 70, 1, 1, 3}},    // right: row |x|/30, offset |y|
        {"0 4 95 70 5 1 9", {0, 1, 3, 70, 1, 1, 2}},    // left
        {"0 7 95 70 5 1 9", {0, 2, 95, 70, 1, 1, 0}},   // floating where it was
        {"0 7 95 70 5 0 9", {0, 3, 95, 70, 1, 0, -1}},  // hidden without a side
        {"0 1 70 95 5 0 9", {0, 3, 3, 70, 1, 0, 0}},    // hidden, docked on top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ToolbarLayoutTable table;
        ASSERT_TRUE(readLayout(writeToolbarFile("sides.dat", std::string("5 1 1 1\n") + c.header + "\n101\n"), table,
                               allRegistered));
        EXPECT_EQ(settingsOf(table, 0, 0), c.settings);
    }
}

TEST(ToolbarFiles, AStateWithAllRowsUsedSkipsFurtherToolbars)
{
    std::string text = kHeaderLine + "10 1 1 1\n";
    for (int i = 0; i < 82; ++i) {
        text += "0 0 " + std::to_string(i) + " 0 1 1 0\n" + std::to_string(1000 + i) + "\n";
    }
    ReportWatch watch;
    ToolbarLayoutTable table;
    ASSERT_TRUE(readLayout(writeToolbarFile("full.toolbar", text), table, allRegistered));
    EXPECT_EQ(watch.countCode(kFull), 1);
    EXPECT_EQ(buttonsOf(table, 0, 0), (std::vector<int32_t>{1000}));
    EXPECT_EQ(buttonsOf(table, 0, 79), (std::vector<int32_t>{1079}));
}

TEST(ToolbarFiles, TheSetListKeepsItsCurrentSetInsideTheList)
{
    toolbarSet sets;
    sets.setPath(writeToolbarFile("missing-dir-none.dat", "") + ".none");
    EXPECT_FALSE(sets.read());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.getElement(0), "custom tools.toolbar");

    sets.setPath(writeToolbarFile("custTBSet.dat", "7\nfirst.toolbar\nsecond.dat\n\nthird.toolbar\n"));
    ASSERT_TRUE(sets.read());
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets.getCurrent(), 0u);
    EXPECT_EQ(sets.getElementName(1), "second");

    sets.setPath(writeToolbarFile("custTBSet.dat", "1\nfirst.toolbar\nsecond.dat\n"));
    ASSERT_TRUE(sets.read());
    EXPECT_EQ(sets.getCurrent(), 1u);

    sets.setPath(writeToolbarFile("custTBSet.dat", "1\n"));
    ASSERT_TRUE(sets.read());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.getCurrent(), 0u);
}

} // namespace
