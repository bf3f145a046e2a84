// The program-wide list of paper sizes and its file: the built-in list, the
// stored form byte by byte, an empty list, damaged files, and writes that
// fail without harming the previous file.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "foundation/FileUtils.h"
#include "images/PaperSizeTable.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

std::string text(const testing_support::ByteBuilder& bytes)
{
    return std::string(bytes.data.begin(), bytes.data.end());
}

// Keeps the program-wide list as it was.
class SheetSizes : public ::testing::Test {
protected:
    void TearDown() override { getSheetSizeList() = mKept; }
    std::vector<sheetSize> mKept = getSheetSizeList();
    fs::path mFolder = testing_support::makeTempFolder("sheet-sizes");
};

std::vector<std::string> names(const std::vector<sheetSize>& sizes)
{
    std::vector<std::string> list;
    for (const sheetSize& size : sizes) {
        list.push_back(size.name);
    }
    return list;
}

} // namespace

TEST_F(SheetSizes, WithoutAFileTheListHoldsTheSevenSizesThatFitThePaper)
{
    readSheetSizes((mFolder / "missing.sheet").string());
    EXPECT_EQ(names(getSheetSizeList()),
              (std::vector<std::string>{"Letter  (8\xC2\xBD\" x 11\")", "Legal  (8\xC2\xBD\" x 14\")",
                                        "Tabloid  (11\" x 17\")", "ANSI A  (8\xC2\xBD\" x 11\")",
                                        "ANSI B  (11\" x 17\")", "ARCH A  (9\" x 12\")", "ARCH B  (12\" x 18\")"}));
    EXPECT_EQ(getSheetSizeList()[1], (sheetSize{8.5, 14, false, "Legal  (8\xC2\xBD\" x 14\")"}));
    EXPECT_FALSE(fs::exists(mFolder / "missing.sheet")) << "the built-in list is not written";
}

TEST_F(SheetSizes, TheFileHoldsVersionCountAndEachSizeAndReadsBack)
{
    const std::string path = (mFolder / "one.sheet").string();
    getSheetSizeList() = {{11.5, 17.25, true, "A"}};
    ASSERT_EQ(writeSheetSizes(path), 0);
    testing_support::ByteBuilder expected;
    expected.i32(1537).i32(1).f64(11.5).f64(17.25).u8(1).i32(1).u8('A').u8(0);
    EXPECT_EQ(readFile(path), text(expected));

    getSheetSizeList().clear();
    readSheetSizes(path);
    EXPECT_EQ(getSheetSizeList(), (std::vector<sheetSize>{{11.5, 17.25, true, "A"}}));

    // A file of no sizes is an empty list, not the built-in one.
    testing_support::ByteBuilder empty;
    empty.i32(1537).i32(0);
    writeFile(mFolder / "empty.sheet", text(empty));
    readSheetSizes((mFolder / "empty.sheet").string());
    EXPECT_TRUE(getSheetSizeList().empty());
}

TEST_F(SheetSizes, ADamagedFileKeepsTheWholeSizesBeforeTheDamage)
{
    testing_support::ByteBuilder whole;
    whole.i32(1537).i32(2).f64(8.5).f64(11).u8(0).i32(1).u8('L').u8(0).f64(210).f64(297).u8(1).i32(2).u8('A').u8('4').u8(0);
    const std::string bytes = text(whole);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> kept;
    };
    testing_support::ByteBuilder huge;
    huge.i32(1537).i32(0x7FFFFFFF).f64(8.5).f64(11).u8(0).i32(1).u8('L').u8(0);
    testing_support::ByteBuilder longName;
    longName.i32(1537).i32(1).f64(8.5).f64(11).u8(0).i32(1000).u8('L').u8(0);
    const Case cases[] = {
        {"cut in the second name", bytes.substr(0, bytes.size() - 2), {"L"}},
        {"cut in the first size", bytes.substr(0, 12), {}},
        {"a count beyond the file", text(huge), {"L"}},
        {"a name longer than the file", text(longName), {}},
        {"no count", bytes.substr(0, 6), {}},
    };
    for (const Case& c : cases) {
        const fs::path path = mFolder / "damaged.sheet";
        writeFile(path, c.bytes);
        testing_support::ReportWatch watch;
        readSheetSizes(path.string());
        EXPECT_EQ(names(getSheetSizeList()), c.kept) << c.what;
        EXPECT_EQ(watch.countCode(272030113), 1) << c.what;
        EXPECT_EQ(readFile(path), c.bytes) << c.what << ": the file is left as it is";
    }
}

TEST_F(SheetSizes, AFileThatCannotBeWrittenIsReportedAndAWritableOneIsOnlyChecked)
{
    writeFile(mFolder / "plain", "not a folder");
    getSheetSizeList() = {{8.5, 11, false, "Letter"}};
    for (const fs::path& path : {mFolder / "missing" / "sizes.sheet", mFolder / "plain" / "sizes.sheet", mFolder}) {
        testing_support::ReportWatch watch;
        EXPECT_FALSE(canWriteSheetSizes(path.string())) << path;
        EXPECT_EQ(writeSheetSizes(path.string()), -1) << path;
        EXPECT_EQ(watch.countCode(272015536), 2) << path;
        EXPECT_EQ(watch.count(path.string()), 2) << path;
    }
    EXPECT_EQ(readFile(mFolder / "plain"), "not a folder");
    // A writable file is only checked, never emptied by the check.
    const fs::path existing = mFolder / "sizes.sheet";
    writeFile(existing, "previous");
    EXPECT_TRUE(canWriteSheetSizes(existing.string()));
    EXPECT_TRUE(canWriteSheetSizes((mFolder / "new.sheet").string()));
    EXPECT_EQ(readFile(existing), "previous");
    EXPECT_FALSE(fs::exists(mFolder / "new.sheet"));
}

// A disk that refuses the data at any step of storing it: the write is
// reported with the file's path, answers -1 and leaves the previous file
// whole, with no half-written file beside it.
TEST_F(SheetSizes, AStoringStepThatFailsIsReportedAndThePreviousFileStays)
{
    const fs::path path = mFolder / "sizes.sheet";
    getSheetSizeList() = {{8.5, 11, false, "Letter"}};
    ASSERT_EQ(writeSheetSizes(path.string()), 0);
    const std::string previous = readFile(path);
    const std::vector<sheetSize> edited{{5, 7, false, "Card"}, {100, 150, true, "Photo"}};
    for (const FileStep step : {FileStep::sync, FileStep::close, FileStep::rename}) {
        const FileStepFault kept = setFileStepFault([step](FileStep asked, const std::string&) { return asked == step; });
        testing_support::ReportWatch watch;
        const int written = writeSheetSizes(path.string(), edited);
        setFileStepFault(kept);
        EXPECT_EQ(written, -1) << static_cast<int>(step);
        EXPECT_EQ(watch.countCode(272015536), 1) << static_cast<int>(step);
        EXPECT_EQ(watch.count(path.string()), 1) << static_cast<int>(step);
        EXPECT_EQ(readFile(path), previous) << static_cast<int>(step);
        size_t files = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(mFolder)) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        EXPECT_EQ(files, 1u) << static_cast<int>(step) << ": no temporary file is left";
    }
    // Without a fault the given sizes are written; the program's list is not
    // touched by writing another list.
    ASSERT_EQ(writeSheetSizes(path.string(), edited), 0);
    EXPECT_EQ(getSheetSizeList(), (std::vector<sheetSize>{{8.5, 11, false, "Letter"}}));
    readSheetSizes(path.string());
    EXPECT_EQ(getSheetSizeList(), edited);
}

// New plans start on the largest standard sheet that fits the 12 by 18 inch
// paper: ARCH B in inches, or ISO A3 in millimetres when the user works in
// metric units.
TEST(DefaultSheetSize, IsTheLargestStandardSheetThatFitsInTheUsersUnits)
{
    const sheetSize imperial = getDefaultSheetSize(false);
    EXPECT_EQ(imperial, (sheetSize{12.0, 18.0, false, "ARCH B  (12\" x 18\")"}));
    const sheetSize metric = getDefaultSheetSize(true);
    EXPECT_EQ(metric, (sheetSize{297.0, 420.0, true, "ISO A3  (297 mm x 420 mm)"}));
}
