// The materials list: adding and merging rows, column sets, the stored
// form, the text export, the master-list file and the objects' rows.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/StrUtils.h"
#include "materials/MatMgr.h"
#include "materials/matAnnotation.h"
#include "materials/MaterialListSettings.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/materialListAPI.h"
#include "shell/PrefMgr.h"

using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

// The category most tests use. Its rows get the letter F in the exported text and in master files.
constexpr int32_t kMatListFraming = 6;

// Rows made from the same description are equal for merging, whatever case it is in. The item
// number does not become the exported ID, which follows the position of the row.
matRecord rowOf(const std::string& description, int32_t item = 1)
{
    matRecord row;
    row.setItemNumber(item);
    row.setDescription(description);
    row.setSizeText("2x4");
    return row;
}

// Adds a row where the running count does not matter; tests that look at ioCount call addRecord()
// themselves. The result tells whether the row was appended, reused an existing slot or was not
// added.
int add(matList& list, const matRecord& row, int32_t amount, int32_t category = kMatListFraming)
{
    int32_t ioCount = 0;
    return list.addRecord(row, category, ioCount, amount, false, false, false);
}

// Sets the floor rows are collected for, for the lifetime of the guard.
class CollectingFloor {
public:
    // The old floor is fetched in the initialiser, which runs before the body sets the new one.
    // The floor is shared by all lists, so without putting it back the rows of later tests would
    // carry this floor.
    explicit CollectingFloor(int16_t floor) : mOld(getCollectingFloor()) { setCollectingFloor(floor); }
    ~CollectingFloor() { setCollectingFloor(mOld); }

private:
    int16_t mOld;
};

std::filesystem::path writeTemp(const std::string& name, const std::string& text)
{
    const auto folder = testing_support::makeTempFolder("matlist");
    const auto path = folder / name;
    testing_support::writeFile(path, text);
    return path;
}

void readMaster(matList& list, const std::string& text)
{
    const auto path = writeTemp("master.mat", text);
    pictIO input;
    // An ASSERT in a helper leaves only the helper. When the file does not open, the calling test
    // goes on with an unread list and fails at its own checks.
    ASSERT_GE(input.open(path.string(), 0), 0);
    list.readMasterList(input);
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // Splits at CR LF only, so a single line feed inside a quoted field stays part of its
        // line. Text that does not end in CR LF fails the check and the loop stops, which also
        // keeps it from running on forever. Empty text gives no lines.
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The fields of one comma-separated line, quoted fields read back.
std::vector<std::string> csvFields(const std::string& line)
{
    // Starts with one field, since a line with n commas has n + 1 fields. A line that ends in a
    // comma therefore has an empty last field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the second one is
            // skipped. The stored text "2"" x 4""" reads back as 2" x 4". A single quote ends the
            // quoted part.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

} // namespace

TEST(MatList, FloorsStayApartOnlyWhileTheFloorColumnShows)
{
    // The same rows go into three lists: one that shows the Floor column, one that has it hidden
    // and one that lacks it.
    matList shown(matColumnSet::reportDefaults(), nullptr, false);
    matColumnSet hiddenColumns = matColumnSet::reportDefaults();
    // Column sets are indexed by column id, not by position; 3 is the Floor column.
    hiddenColumns.columns()[3].visible = false;
    matList hidden(hiddenColumns, nullptr, false);
    matColumnSet noFloor = matColumnSet::reportDefaults();
    noFloor.columns().erase(3);
    matList absent(noFloor, nullptr, false);
    for (matList* list : {&shown, &hidden, &absent}) {
        {
            // The guard sits in a block of its own, so floor 1 is put back before floor 2 is set.
            CollectingFloor floor(1);
            EXPECT_EQ(add(*list, rowOf("Stud"), 4), matList::kAppended);
        }
        CollectingFloor floor(2);
        add(*list, rowOf("Stud"), 6);
    }
    ASSERT_EQ(shown.rows(kMatListFraming).size(), 2u);
    EXPECT_EQ(shown.rows(kMatListFraming)[0].getFloor(), 1);
    EXPECT_EQ(shown.rows(kMatListFraming)[1].getFloor(), 2);
    for (const matList* list : {&hidden, &absent}) {
        // Without a visible floor the two rows cannot be told apart, so they merge and count 4 + 6
        // = 10.
        ASSERT_EQ(list->rows(kMatListFraming).size(), 1u);
        EXPECT_EQ(list->rows(kMatListFraming)[0].getCount(), 10);
    }
    // Lists fix the Floor column's display.
    EXPECT_TRUE(shown.getColumns().find(3)->fixedDisplay);
}

TEST(MatList, AddRecordMergesEqualRowsAndReportsItsResult)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    int32_t ioCount = 0;
    EXPECT_EQ(list.addRecord(rowOf("Stud"), kMatListFraming, ioCount, 4, false, false, false), matList::kAppended);
    // Descriptions are compared without regard to case, so this merges into the first row. ioCount
    // then holds 4, which is what the row counted before, and neither the 3 added nor the new
    // total of 7.
    EXPECT_EQ(list.addRecord(rowOf("STUD"), kMatListFraming, ioCount, 3, false, false, false), matList::kReused);
    EXPECT_EQ(ioCount, 4);
    EXPECT_EQ(add(list, rowOf("Plate"), 2), matList::kAppended);
    // An amount of 0 adds nothing, even though an equal row exists.
    EXPECT_EQ(add(list, rowOf("Stud"), 0), matList::kNotAdded);
    ASSERT_EQ(list.rows(kMatListFraming).size(), 2u);
    EXPECT_EQ(list.rows(kMatListFraming)[0].getCount(), 7);
    EXPECT_TRUE(list.rows(kMatListFraming)[0].isMixedSources());
    EXPECT_EQ(list.rows(kMatListFraming)[0].getCategory(), kMatListFraming);

    // The mask has one bit per category, bit 6 for framing. With that bit cleared the list takes
    // no framing rows, but the two already there stay.
    list.setAcceptedCategories(~(1u << kMatListFraming));
    EXPECT_EQ(add(list, rowOf("Joist"), 3), matList::kNotAdded);
    EXPECT_EQ(list.rows(kMatListFraming).size(), 2u);

    ReportWatch watch;
    // Category 32 is the first one out of range. It is refused with a report, unlike a category
    // that the mask turns away.
    EXPECT_EQ(add(list, rowOf("Stud"), 3, 32), matList::kNotAdded);
    EXPECT_EQ(watch.countCode(static_cast<int>(matList::kCategoryOutOfRange)), 1);
}

TEST(MatList, ExtraIsFoldedIntoReportCountsOnly)
{
    // The three kinds of list get the same row with a count of 5 and an extra of 2. The report
    // list stores 5 + 2 = 7 and sets the extra to 0; the other two keep both numbers apart.
    matList report(matColumnSet::reportDefaults(), nullptr, false);
    matList components(matColumnSet::componentsDefaults(), nullptr, false);
    matList master(matColumnSet::masterDefaults(), nullptr, true);
    matRecord row = rowOf("Stud");
    row.setExtra(2);
    for (matList* list : {&report, &components, &master}) {
        add(*list, row, 5);
    }
    EXPECT_EQ(report.rows(kMatListFraming)[0].getCount(), 7);
    EXPECT_EQ(report.rows(kMatListFraming)[0].getExtra(), 0);
    for (const matList* list : {&components, &master}) {
        EXPECT_EQ(list->rows(kMatListFraming)[0].getCount(), 5);
        EXPECT_EQ(list->rows(kMatListFraming)[0].getExtra(), 2);
    }
}

TEST(MatList, FreeSlotIsReusedBeforeTheVectorGrows)
{
    matList list;
    add(list, rowOf("Stud"), 5);
    add(list, rowOf("Plate"), 3);
    // A count of -1 marks a slot as free. The next new row goes into it, so the result is kReused
    // although nothing was merged, and the index of the other row stays the same.
    list.rows(kMatListFraming)[0].setCount(-1);
    EXPECT_EQ(add(list, rowOf("Joist"), 2), matList::kReused);
    ASSERT_EQ(list.rows(kMatListFraming).size(), 2u);
    EXPECT_EQ(list.rows(kMatListFraming)[0].getDescription(), "Joist");
    EXPECT_EQ(list.rows(kMatListFraming)[0].getCount(), 2);
    EXPECT_EQ(list.rowCount(), 2u);
}

TEST(MatList, CategoryRowsAndManualRows)
{
    matList list;
    matRecord manual = rowOf("Hinge", 7);
    manual.setManual(true);
    add(list, manual, 2);
    matRecord computed = rowOf("Door", 8);
    add(list, computed, 1);
    matRecord found;
    // The manual row stands first but is passed over: the row of a category is the first one that
    // was computed. A category without rows gives false.
    ASSERT_TRUE(list.findCategoryRow(found, kMatListFraming));
    EXPECT_EQ(found.getDescription(), "Door");
    EXPECT_FALSE(list.findCategoryRow(found, 3));

    matRecord replacement = rowOf("Door, oak", 8);
    replacement.setCategory(kMatListFraming);
    replacement.setCount(1);
    // Replaces the computed row in its place at index 1 and marks the row that was passed in as
    // primary. The manual row at index 0 is left alone.
    list.takeCategoryRow(replacement);
    EXPECT_TRUE(replacement.isPrimary());
    EXPECT_EQ(list.rows(kMatListFraming)[1].getDescription(), "Door, oak");

    std::vector<matRecord> rows;
    list.collectManualRows(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getDescription(), "Hinge");

    // With false, the rows a user added keep their counts and the computed ones go to 0, ready to
    // be counted again. With true, the manual rows go to 0 as well.
    list.resetCounts(false);
    EXPECT_EQ(list.rows(kMatListFraming)[0].getCount(), 2);
    EXPECT_EQ(list.rows(kMatListFraming)[1].getCount(), 0);
    list.resetCounts(true);
    EXPECT_EQ(list.rows(kMatListFraming)[0].getCount(), 0);

    ReportWatch watch;
    int walked = 0;
    // A category out of range visits nothing and is reported, while -1 stands for all categories.
    list.forEachRow([&](matRecord&) { ++walked; }, 40);
    EXPECT_EQ(walked, 0);
    EXPECT_EQ(watch.count("Out of Range"), 1);
    list.forEachRow([&](matRecord&) { ++walked; }, -1);
    EXPECT_EQ(walked, 2);
}

TEST(MatList, RoundTripClearsTheModifiedFlag)
{
    matList list(matColumnSet::componentsDefaults(), nullptr, false);
    list.setName("Kitchen");
    list.setShownCategories(0x0F0F);
    list.setAcceptedCategories(0xFFFF);
    matRecord row = rowOf("Stud");
    row.addSubRow(rowOf("Nail", 2));
    add(list, row, 4);
    add(list, rowOf("Shingle", 3), 9, 9);
    // Set just before writing, so that the cleared flag afterwards is the work of write(). The
    // second list is marked before read() for the same reason.
    list.setModified();

    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        list.write(out);
    }
    EXPECT_FALSE(list.isModified());
    matList back;
    back.setModified();
    {
        Dyn_BuffIOStream in(bytes, kVersionNewest, baseIOStream::kAccessRead);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    EXPECT_FALSE(back.isModified());
    EXPECT_EQ(back.getName(), "Kitchen");
    EXPECT_EQ(back.getShownCategories(), 0x0F0Fu);
    EXPECT_EQ(back.getAcceptedCategories(), 0xFFFFu);
    EXPECT_EQ(back.getColumns(), list.getColumns());
    ASSERT_EQ(back.rows(kMatListFraming).size(), 1u);
    EXPECT_EQ(back.rows(kMatListFraming)[0].getSubRows().size(), 1u);
    EXPECT_EQ(back.rows(9)[0].getCount(), 9);

    // Writing the list that was read must give the same bytes again, which also covers values that
    // have no check of their own above.
    std::vector<uint8_t> again;
    Dyn_BuffIOStream out(again, kVersionNewest, baseIOStream::kAccessWrite);
    back.write(out);
    EXPECT_EQ(again, bytes);

    // Damaged counts and cut streams are refused.
    for (const size_t cut : {size_t(5), size_t(20), bytes.size() - 3}) {
        // The cuts fall near the start, a little further in and 3 bytes before the end. Each must
        // throw instead of giving a list with part of its rows.
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Dyn_BuffIOStream in(truncated, kVersionNewest, baseIOStream::kAccessRead);
        matList damaged;
        EXPECT_THROW(damaged.read(in), baseIOStream::exception) << cut;
    }
}

TEST(MatColumnSet, OldSetsGainEquipmentUseAndALayoutKind)
{
    // Writes one column in the form used before layout kinds were stored: id, position, an
    // integer, title and two single bytes. The newer form in the last block has one byte more.
    const auto column = [](ByteBuilder& b, int32_t id, int32_t position, const std::string& title) {
        b.i32(id).i32(position).i32(10).str(title).u8(1).u8(4);
    };
    {
        ByteBuilder b;
        // A set of version 420 has no Equipment column (19). Reading puts one right after Labor,
        // at position 4, and moves Comment from 4 to 5. Floor, which stands before Labor, stays at
        // 2.
        b.i32(4);
        column(b, 1, 1, "ID");
        column(b, 3, 2, "Floor");
        column(b, 12, 3, "Labor");
        column(b, 17, 4, "Comment");
        std::vector<uint8_t> bytes = b.get();
        Dyn_BuffIOStream in(bytes, 420, baseIOStream::kAccessRead);
        matColumnSet set;
        set.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        ASSERT_NE(set.find(19), nullptr);
        EXPECT_EQ(set.find(19)->position, 4);
        EXPECT_EQ(set.find(19)->title, "Equipment");
        EXPECT_EQ(set.find(19)->cellKind, matColumnSet::kCellMoney);
        EXPECT_EQ(set.find(17)->position, 5);
        EXPECT_EQ(set.find(3)->position, 2);
        // This version stores no layout kind, so it has to be worked out from the columns. This
        // set, which has a Floor column, becomes a report, and a report gains no Use column (20).
        EXPECT_EQ(set.getLayoutKind(), matColumnSet::kReportLayout);
        EXPECT_EQ(set.find(20), nullptr);
    }
    {
        ByteBuilder b;
        // Without a Floor column the set is taken for a components list. It gains the Use column
        // behind its last one, at position 3, and the old title of column 5 gives way to the
        // current one.
        b.i32(2);
        column(b, 1, 1, "ID");
        column(b, 5, 2, "Old title");
        std::vector<uint8_t> bytes = b.get();
        Dyn_BuffIOStream in(bytes, 425, baseIOStream::kAccessRead);
        matColumnSet set;
        set.read(in);
        EXPECT_EQ(set.getLayoutKind(), matColumnSet::kComponentsLayout);
        ASSERT_NE(set.find(20), nullptr);
        EXPECT_EQ(set.find(20)->position, 3);
        EXPECT_EQ(set.find(20)->width, 2);
        EXPECT_EQ(set.find(20)->cellKind, matColumnSet::kCellCheck);
        EXPECT_EQ(set.find(5)->title, "Description");
    }
    {
        ByteBuilder b;
        // Here the layout kind is stored as a 16-bit number right after the column count, and 2 is
        // the master layout.
        b.i32(1).i16(2);
        b.i32(15).i32(1).i32(10).str("Default").u8(1).u8(7).u8(1);
        std::vector<uint8_t> bytes = b.get();
        Dyn_BuffIOStream in(bytes, 600, baseIOStream::kAccessRead);
        matColumnSet set;
        set.read(in);
        EXPECT_EQ(set.getLayoutKind(), matColumnSet::kMasterLayout);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(MatExport, IdsCountsPricesAndLineEnds)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    matRecord unused = rowOf("Header", 1);
    add(list, unused, 1);
    // The count is set afterwards because addRecord() refuses an amount of 0. A report leaves such
    // a row out of the text, but the row still uses up its number.
    list.rows(kMatListFraming)[0].setCount(0);
    matRecord stud = rowOf("Stud", 2);
    // Prices are whole cents: 705 is written as $7.05 and 1250 as $12.50.
    stud.setPrice(705);
    add(list, stud, 3);
    matRecord plate = rowOf("Plate", 3);
    plate.setPrice(1250);
    plate.addSubRow(rowOf("Nail", 4));
    add(list, plate, 2);

    const std::string text = list.exportText(matExportOptions());
    const std::vector<std::string> lines = splitLines(text);
    // The heading, Stud, Plate and the row below Plate make four lines; Header is left out.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "\"ID\"\tFloor\tSize\tDescription\tCount\tExtra\tUnit\tPrice\tComment\t");
    // The number in the ID is the position of the row in its category plus one, so Stud is F2
    // behind the row that was left out. The -1 is the floor of a row that was added with no floor
    // set. Each row ends with a tab.
    EXPECT_EQ(lines[1], "F2\t-1\t2x4\tStud\t3\t0\tEA\t$7.05\t\t");
    EXPECT_EQ(lines[2].substr(0, 3), "F3\t");
    EXPECT_NE(lines[2].find("\t$12.50\t"), std::string::npos);
    // A sub-row takes the ID of its parent and adds its own position, F3.1, whatever its item
    // number.
    EXPECT_EQ(lines[3].substr(0, 5), "F3.1\t");

    matList master(matColumnSet::masterDefaults(), nullptr, true);
    matRecord kept = rowOf("Kept", 5);
    kept.setDefault(true);
    // Pushed straight into the rows, past addRecord(), so that the list holds a row with a count
    // of 0. A master list exports it all the same. Its ID is F1 although its item number is 5.
    master.rows(kMatListFraming).push_back(kept);
    master.rows(kMatListFraming)[0].setCount(0);
    const std::vector<std::string> masterLines = splitLines(master.exportText(matExportOptions()));
    ASSERT_EQ(masterLines.size(), 2u);
    EXPECT_EQ(masterLines[0], "\"ID\"\tSize\tDescription\tQuantity\tPrice\tComment\tDefault\tUse");
    EXPECT_EQ(masterLines[1], "F1\t2x4\tKept\t1\t$0.00\t\tx\tx\t");

    matExportOptions bare;
    bare.noHeader = true;
    // Leaves out the last column, so the row ends after the Default mark.
    bare.noUseColumn = true;
    EXPECT_EQ(master.exportText(bare), "F1\t2x4\tKept\t1\t$0.00\t\tx\t\r\n");

    ReportWatch watch;
    // Without an output nothing is written; the call gives false and reports it.
    EXPECT_FALSE(list.writeText(nullptr, bare));
    EXPECT_EQ(watch.countCode(static_cast<int>(matList::kNoExportOutput)), 1);
}

TEST(MatExport, SeparatorsInsideFieldsKeepTheColumns)
{
    matList list(matColumnSet::reportDefaults(), nullptr, false);
    matRecord row = rowOf("Oak, red", 2);
    // The row holds each character that could break the format: a comma, quotes, a line feed and a
    // tab.
    row.setSizeText("2\" x 4\"");
    row.setComment("line\none\tand two");
    add(list, row, 1);

    matExportOptions csv;
    csv.kind = matExportOptions::kCommaSeparated;
    csv.noHeader = true;
    const std::vector<std::string> lines = splitLines(list.exportText(csv));
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<std::string> fields = csvFields(lines[0]);
    // Nine columns, plus the empty field behind the comma that ends the line.
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[2], "2\" x 4\"");
    EXPECT_EQ(fields[3], "Oak, red");
    // The comma-separated form can quote a field, so the line feed and the tab survive unchanged.
    EXPECT_EQ(fields[8], "line\none\tand two");

    matExportOptions txt;
    txt.noHeader = true;
    const std::string text = list.exportText(txt);
    // The tab-separated form has no quoting for them, so the line feed and the tab each become a
    // space. Otherwise the comment would start a new line and a new column. Quotes and commas are
    // written as they are.
    EXPECT_EQ(text, "F1\t-1\t2\" x 4\"\tOak, red\t1\t0\tEA\t$0.00\tline one and two\t\r\n");

    const auto path = writeTemp("export.txt", "");
    pictIO output;
    ASSERT_GE(output.open(path.string(), 1), 0);
    EXPECT_TRUE(list.writeText(&output, txt));
    // Closed before the file is read back, so that everything written has reached it.
    output.close();
    EXPECT_EQ(testing_support::readFile(path), text);
}

TEST(MatMasterFile, FieldsFollowTheFileVersion)
{
    matList list(matColumnSet::masterDefaults(), nullptr, true);
    // Depth in the ID sets the parent: F1.2.1 goes below F1.2, which goes below F1. The letters
    // give the category, F for framing and GN for category 0. A line whose ID has no number (F) or
    // unknown letters (ZZ1) is skipped, and reading goes on with the next line.
    readMaster(list, "Master materials, Version = 3\n"
                     "-- Master List --\n"
                     "\"ID\"\tItem\tVariant\tSize\tDescription\n"
                     "F1\t12\t0\t2x4\tStud\t10\t5\t$1.50\t$0.25\t$3.25\tYard\tS1\tkiln dried\tMill\tx\t-\n"
                     "F1.1\t0\t0\t\tNail\t100\n"
                     "F1.2\t0\t0\t\tScrew\n"
                     "F1.2.1\t0\t0\t\tHead\n"
                     "F2\t13\t0\t2x6\tPlate\n"
                     "F\t1\n"
                     "ZZ1\t1\n"
                     "GN1\t1\t0\t\tPermit\n");
    EXPECT_TRUE(list.isMaster());
    ASSERT_EQ(list.rows(kMatListFraming).size(), 2u);
    const matRecord& stud = list.rows(kMatListFraming)[0];
    EXPECT_EQ(stud.getItemNumber(), 12);
    EXPECT_EQ(stud.getSize(), "2x4");
    EXPECT_EQ(stud.getDescription(), "Stud");
    EXPECT_EQ(stud.getQuantity(), 10);
    EXPECT_EQ(stud.getMarkup(), 5.0);
    EXPECT_EQ(stud.getLabor(), 1.5);
    EXPECT_EQ(stud.getEquipment(), 0.25);
    // The price is read as cents, $3.25 giving 325, while labor and equipment stay amounts with
    // decimals.
    EXPECT_EQ(stud.getPrice(), 325);
    EXPECT_EQ(stud.getSupplier(), "Yard");
    EXPECT_EQ(stud.getCode(), "S1");
    EXPECT_EQ(stud.getComment(), "kiln dried");
    EXPECT_EQ(stud.getManufacturer(), "Mill");
    EXPECT_TRUE(stud.isDefault());
    EXPECT_FALSE(stud.isUsed());
    // The file of this version gives no count, so the row is left at -1. Its quantity is a
    // different value.
    EXPECT_EQ(stud.getCount(), -1);
    ASSERT_EQ(stud.getSubRows().size(), 2u);
    EXPECT_EQ(stud.getSubRows()[0].getDescription(), "Nail");
    // Fields a line leaves out keep the previous line's values.
    EXPECT_EQ(stud.getSubRows()[0].getQuantity(), 100);
    // Screw has no quantity in its line and takes the 100 of Nail before it, not the 10 of its
    // parent.
    EXPECT_EQ(stud.getSubRows()[1].getQuantity(), 100);
    EXPECT_EQ(stud.getSubRows()[0].getSupplier(), "Yard");
    ASSERT_EQ(stud.getSubRows()[1].getSubRows().size(), 1u);
    EXPECT_EQ(stud.getSubRows()[1].getSubRows()[0].getDescription(), "Head");
    EXPECT_EQ(list.rows(kMatListFraming)[1].getDescription(), "Plate");
    ASSERT_EQ(list.rows(0).size(), 1u);
    EXPECT_EQ(list.rows(0)[0].getDescription(), "Permit");
    // Only the rows at the top are counted, Stud, Plate and Permit, not their sub-rows.
    EXPECT_EQ(list.rowCount(), 3u);

    matList older(matColumnSet::masterDefaults(), nullptr, true);
    // In version 2 the floor follows the variant, and a count and a unit stand between the
    // description and the quantity. Read with the layout of version 3, the 3 would become the
    // size.
    readMaster(older, "Version = 2\n-- Master List --\nID\tItem\nF1\t12\t0\t3\t2x4\tStud\t8\tlf\t4\n");
    ASSERT_EQ(older.rows(kMatListFraming).size(), 1u);
    EXPECT_EQ(older.rows(kMatListFraming)[0].getFloor(), 3);
    EXPECT_EQ(older.rows(kMatListFraming)[0].getSize(), "2x4");
    EXPECT_EQ(older.rows(kMatListFraming)[0].getCount(), 8);
    // "lf", the text of lengths counted in feet.
    EXPECT_EQ(older.rows(kMatListFraming)[0].getUnitType(), 3);
    EXPECT_EQ(older.rows(kMatListFraming)[0].getQuantity(), 4);

    matList unversioned(matColumnSet::masterDefaults(), nullptr, true);
    // A file without a version line counts as version 0. The unit is unknown and becomes 0, and a
    // quantity of 0 becomes 1.
    readMaster(unversioned, "-- Master List --\nF1\t1\t0\t2\t1x8\tBoard\t0\tparsec\t0\t$2.00\n");
    ASSERT_EQ(unversioned.rows(kMatListFraming).size(), 1u);
    const matRecord& board = unversioned.rows(kMatListFraming)[0];
    EXPECT_EQ(board.getFloor(), 2);
    EXPECT_EQ(board.getUnitType(), 0);
    EXPECT_EQ(board.getQuantity(), 1);
    // Version 0 files have no markup, labor or equipment: the ninth field
    // after the ID is the price.
    EXPECT_EQ(board.getPrice(), 200);
}

TEST(MatMasterFile, SubCategoriesAndMissingSections)
{
    // The sub-categories belong to the manager and not to a list, so they outlive this test. They
    // are cleared before the test, to count just its own, and after it.
    MatMgr::clearSubCategories();
    matList list(matColumnSet::masterDefaults(), nullptr, true);
    const std::string longText(80, 'x');
    // A sub-category needs three fields, so "5 Only two" is dropped and two entries are left. A
    // text of 80 characters is cut to 63.
    readMaster(list, "-- Master List --\n"
                     "F1\t1\n"
                     "-- Sub Categories --\n"
                     "4\tStuds\t" +
                         longText +
                         "\n"
                         "5\tOnly two\n"
                         "6\tPlates\tTop and bottom\n");
    ASSERT_EQ(list.rows(kMatListFraming).size(), 1u);
    const auto& entries = MatMgr::getSubCategories();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.front().number, 4);
    EXPECT_EQ(entries.front().text, std::string(63, 'x'));
    EXPECT_EQ(entries.back().text, "Top and bottom");
    EXPECT_NE(MatMgr::findSubCategory(6, internString("Plates")), nullptr);
    const std::string copy = "Plates";
    // Names are compared by address, not by text. Only a string from internString() can be found;
    // an equal text stored elsewhere is not.
    EXPECT_EQ(MatMgr::findSubCategory(6, copy.c_str()), nullptr);
    EXPECT_EQ(MatMgr::findSubCategory(7, internString("Plates")), nullptr);
    MatMgr::clearSubCategories();

    matList empty(matColumnSet::masterDefaults(), nullptr, true);
    // The file has no master section, so its F1 line is not taken. The stale row must go too:
    // reading empties the list even when nothing replaces the rows.
    empty.rows(kMatListFraming).push_back(rowOf("stale"));
    readMaster(empty, "F1\t1\nno section here\n");
    EXPECT_EQ(empty.rowCount(), 0u);
}

TEST(MatMasterFile, ManagerLoadsAnEmptyListWithoutAFile)
{
    testing_support::PreferencesGuard preferences;
    const auto folder = testing_support::makeTempFolder("matmaster");
    // No file of this name is ever written. Loading must still give a master list with the master
    // columns, only without rows, so callers need not test for null.
    getPrefMgr().setText(kPrefMasterPath, (folder / "none.mat").string());
    std::unique_ptr<matList> master = MatMgr::loadMasterMaterials();
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->isMaster());
    EXPECT_EQ(master->rowCount(), 0u);
    EXPECT_EQ(master->getColumns().getLayoutKind(), matColumnSet::kMasterLayout);

    const auto path = folder / "mine.mat";
    testing_support::writeFile(path, "-- Master List --\nGN1\t1\t0\t\tPermit\n");
    getPrefMgr().setText(kPrefMasterPath, path.string());
    // The preference is looked up at each load, so the new path takes effect at once.
    master = MatMgr::loadMasterMaterials();
    EXPECT_EQ(master->rowCount(), 1u);
}

TEST(MatMasterFile, ARelativeNameIsLookedForInTheUsersDataFolderThenTheProgramsData)
{
    testing_support::PreferencesGuard preferences;
    constexpr int kPrefDataFolder = 146;
    const auto root = testing_support::makeTempFolder("matmasterfolders");
    const auto user = root / "user";
    const auto program = root / "program";
    // One case names a file inside a subfolder, and writing that file needs the folder to be
    // there.
    std::filesystem::create_directories(user / "lists");
    std::filesystem::create_directories(program / "lists");
    testing_support::ProgramFolderGuard programFolder(program.string());
    // The two files differ in their number of rows, so the row count shows which copy was really
    // loaded, beyond the path that is named.
    const std::string oneRow = "-- Master List --\nGN1\t1\t0\t\tPermit\n";
    const std::string twoRows = oneRow + "GN2\t1\t0\t\tSurvey\n";
    struct Case {
        const char* name;
        bool inUsers;
        bool inPrograms;
        // The user's data folder is set.
        bool userFolder;
        std::filesystem::path expected;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"", true, true, true, user / "mmaster.mat", 2},
        {"prices.mat", true, true, true, user / "prices.mat", 2},
        {"prices.mat", false, true, true, program / "prices.mat", 1},
        {"prices.mat", true, true, false, program / "prices.mat", 1},
        {"lists/prices.mat", false, true, true, program / "lists" / "prices.mat", 1},
        {"lists/prices.mat", true, false, true, user / "lists" / "prices.mat", 2},
        // Found nowhere: the program's copy is named, and the list is empty.
        {"prices.mat", false, false, true, program / "prices.mat", 0},
    };
    for (const Case& c : cases) {
        // An empty preference stands for the default name, and the test has to put its files under
        // that name.
        const std::string name = *c.name != 0 ? c.name : "mmaster.mat";
        SCOPED_TRACE(name + (c.inUsers ? " user" : "") + (c.inPrograms ? " program" : "") +
                     (c.userFolder ? "" : " no user folder"));
        for (const auto& folder : {user, program}) {
            // Each case starts without either file. Otherwise a copy left by the case before could
            // be found where none is expected.
            std::filesystem::remove(folder / name);
        }
        if (c.inUsers) {
            testing_support::writeFile(user / name, twoRows);
        }
        if (c.inPrograms) {
            testing_support::writeFile(program / name, oneRow);
        }
        // An empty text means that no data folder is set. Only the program's folder is searched
        // then, even though the user's copy exists.
        getPrefMgr().setText(kPrefDataFolder, c.userFolder ? user.string() : std::string());
        getPrefMgr().setText(kPrefMasterPath, c.name);
        EXPECT_EQ(MatMgr::findMasterMaterialFile(), c.expected.string());
        testing_support::ReportWatch watch;
        EXPECT_EQ(MatMgr::loadMasterMaterials()->rowCount(), c.rows);
        // A missing file is a normal case, so not even the last case may raise a report.
        EXPECT_TRUE(watch.added().empty());
    }

    // An absolute name is looked for only in its own folder.
    testing_support::writeFile(user / "prices.mat", twoRows);
    const auto elsewhere = root / "elsewhere" / "prices.mat";
    getPrefMgr().setText(kPrefMasterPath, elsewhere.string());
    // The folder does not exist, yet its path is given back unchanged. The file of the same name
    // in the user's folder must not be taken instead, so the list stays empty.
    EXPECT_EQ(MatMgr::findMasterMaterialFile(), elsewhere.string());
    EXPECT_EQ(MatMgr::loadMasterMaterials()->rowCount(), 0u);
}

namespace {

// An object that keeps its rows: one computed row of its own and the manual
// rows a user added to its private list.
class CountedObject : public materialListAPI, public materialListComponentObj {
public:
    int32_t studs = 4;
    bool included = true;
    void addMaterialListItems(matList& list) override
    {
        matRecord row = rowOf("Stud");
        // Ties the row to the object that counted it.
        row.setOwner(this);
        int32_t ioCount = 0;
        list.addRecord(row, kMatListFraming, ioCount, studs, false, false, false);
    }
    bool includeInMaterialsList(const basePlan*) const override { return included; }
    int32_t getMaterialCategory() const override { return kMatListFraming; }
};

} // namespace

TEST(MatParticipation, ManualRowsKeepTheirCountsAcrossBuilds)
{
    CountedObject object;
    matRecord hinge = rowOf("Hinge", 9);
    hinge.setManual(true);
    int32_t ioCount = 0;
    // The hinge is a manual row in category 21, away from the computed stud, so each row can be
    // looked up by its category.
    object.getPrivateList()->addRecord(hinge, 21, ioCount, 2, false, false, false);

    // Two builds, because mistakes show in the second. If a build added to the private list
    // without resetting the computed rows, the studs would count 8; if it reset the manual rows
    // too, the hinges would be lost.
    for (int build = 0; build < 2; ++build) {
        matList list(matColumnSet::reportDefaults(), nullptr, false);
        object.addMaterials(list);
        ASSERT_EQ(list.rows(kMatListFraming).size(), 1u) << build;
        EXPECT_EQ(list.rows(kMatListFraming)[0].getCount(), 4) << build;
        ASSERT_EQ(list.rows(21).size(), 1u) << build;
        EXPECT_EQ(list.rows(21)[0].getCount(), 2) << build;
    }
    EXPECT_EQ(object.getPrivateList()->rows(kMatListFraming)[0].getCount(), 4);
    EXPECT_EQ(object.getPrivateList()->rows(21)[0].getCount(), 2);

    EXPECT_EQ(object.primaryRowText(5), "Stud");
    // Asking for a text of the primary row fills the cache. Column 5 is the description, and
    // column 16, the code, is empty here.
    EXPECT_TRUE(object.isCacheValid());
    EXPECT_EQ(object.getMaterialListValue(16), "");
    // getPrivateList() hands out a list that the caller may change, so it drops the cache. Call it
    // before asking for texts, not between, or the cache is built anew each time.
    object.getPrivateList();
    EXPECT_FALSE(object.isCacheValid());

    // An object that is left out adds nothing, not even its manual rows.
    object.included = false;
    matList skipped(matColumnSet::reportDefaults(), nullptr, false);
    object.addMaterials(skipped);
    EXPECT_EQ(skipped.rowCount(), 0u);
}

TEST(MatParticipation, ComponentRoundTripsAndOldFilesKeepWhatTheyLack)
{
    CountedObject object;
    matList list;
    object.addMaterials(list);
    // Component rows are stored apart from the private list, so the test fills both and checks
    // both after reading.
    object.getComponentRows().push_back(rowOf("Kept", 3));
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        object.write(out);
    }
    // The same without private rows, whose layout older versions read
    // differently.
    CountedObject rowless;
    rowless.getComponentRows().push_back(rowOf("Kept", 3));
    std::vector<uint8_t> rowlessBytes;
    {
        Dyn_BuffIOStream out(rowlessBytes, kVersionNewest, baseIOStream::kAccessWrite);
        rowless.write(out);
    }
    CountedObject back;
    {
        Dyn_BuffIOStream in(bytes, kVersionNewest, baseIOStream::kAccessRead);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    ASSERT_EQ(back.getComponentRows().size(), 1u);
    EXPECT_EQ(back.getComponentRows()[0].getDescription(), "Kept");
    EXPECT_EQ(back.getPrivateList()->rows(kMatListFraming).size(), 1u);

    // Version 1518 has no component rows: what follows the extra rows is not
    // read.
    CountedObject old;
    {
        Dyn_BuffIOStream in(rowlessBytes, 1518, baseIOStream::kAccessRead);
        old.read(in);
        // Left: the row count and the one stored row.
        std::vector<uint8_t> rowBytes;
        Dyn_BuffIOStream rowOut(rowBytes, kVersionNewest, baseIOStream::kAccessWrite);
        rowOf("Kept", 3).write(rowOut);
        // Read as version 1518, the stream stops before the component rows. What is left is their
        // 4-byte count and the one row, whose size is found by writing the same row on its own.
        EXPECT_EQ(in.remaining(), 4 + rowBytes.size());
    }
    EXPECT_TRUE(old.getComponentRows().empty());
    CountedObject oldest;
    {
        Dyn_BuffIOStream in(rowlessBytes, 502, baseIOStream::kAccessRead);
        oldest.read(in);
        // Version 502 is older than all of this data, so not a single byte may be taken from the
        // stream.
        EXPECT_EQ(in.remaining(), rowlessBytes.size());
    }
    EXPECT_EQ(oldest.getPrivateList()->rowCount(), 0u);

    // An object with the interface but without stored rows. It must answer with no row and an
    // empty text.
    struct Bare : materialListAPI {
    } bare;
    matRecord row;
    EXPECT_FALSE(bare.getPrimaryRow(row));
    EXPECT_EQ(bare.primaryRowText(5), "");
}

TEST(MatColumnSet, UserSetsComeFromTheirPreferences)
{
    testing_support::PreferencesGuard preferences;
    matColumnSet mine = matColumnSet::masterDefaults();
    mine.columns().erase(17);
    // The width differs from the default, so the check on the loaded master list shows that its
    // columns come from the preference.
    mine.columns()[5].width = 40;
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        mine.write(out);
    }
    std::vector<uint8_t> record{0x01, 0x06, 0, 0}; // version 1537
    // The record starts with the version in 4 bytes, lowest first: 0x01 + 0x06 x 256 = 1537. The
    // column set follows in the form of that version.
    record.insert(record.end(), bytes.begin(), bytes.end());
    getPrefMgr().getRecord(matColumnSet::kPrefMasterColumns) = record;
    EXPECT_EQ(matColumnSet::ofPreference(matColumnSet::kPrefMasterColumns), mine);
    EXPECT_EQ(MatMgr::loadMasterMaterials()->getColumns().find(5)->width, 40);

    // A damaged or empty preference gives the kind's defaults.
    record.resize(record.size() - 3);
    // Three bytes short, the set cannot be read to its end. The result must be the whole default
    // set and not the columns read up to the cut.
    getPrefMgr().getRecord(matColumnSet::kPrefMasterColumns) = record;
    EXPECT_EQ(matColumnSet::ofPreference(matColumnSet::kPrefMasterColumns), matColumnSet::masterDefaults());
    getPrefMgr().getRecord(matColumnSet::kPrefComponentsColumns).clear();
    EXPECT_EQ(matColumnSet::ofPreference(matColumnSet::kPrefComponentsColumns), matColumnSet::componentsDefaults());
    // This preference was not set by the test, so only the kind of its layout is checked.
    EXPECT_EQ(matColumnSet::ofPreference(matColumnSet::kPrefReportColumns).getLayoutKind(),
              matColumnSet::kReportLayout);
}

TEST(MatSavedLists, NamedListsRoundTripInNameOrder)
{
    MaterialListSettings saved;
    // Given out of order on purpose: the map sorts by name, so Kitchen must come first after
    // reading.
    for (const char* name : {"Upstairs", "Kitchen"}) {
        auto list = std::make_unique<matList>(matColumnSet::componentsDefaults(), nullptr, false);
        list->setName(name);
        add(*list, rowOf(name), 3);
        saved.getMap()[name] = std::move(list);
    }
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        saved.write(out);
    }
    MaterialListSettings back;
    // An entry from before must not survive read(), which replaces the map and does not merge into
    // it.
    back.getMap()["stale"] = std::make_unique<matList>();
    {
        Dyn_BuffIOStream in(bytes, kVersionNewest, baseIOStream::kAccessRead);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    ASSERT_EQ(back.getMap().size(), 2u);
    EXPECT_EQ(back.getMap().begin()->first, "Kitchen");
    EXPECT_EQ(back.find("stale"), nullptr);
    ASSERT_NE(back.find("Upstairs"), nullptr);
    EXPECT_EQ(back.find("Upstairs")->rows(kMatListFraming).at(0).getDescription(), "Upstairs");
    // The stored column set replaces the report set the list was made with.
    EXPECT_EQ(back.find("Kitchen")->getColumns().getLayoutKind(), matColumnSet::kComponentsLayout);

    // The first list starts after the count: a count the data cannot hold is
    // refused before any list is made.
    std::vector<uint8_t> damaged = bytes;
    damaged[0] = 0xFF;
    // The count is stored with its lowest byte first, so two bytes of 0xFF turn 2 into 65535
    // lists.
    damaged[1] = 0xFF;
    Dyn_BuffIOStream in(damaged, kVersionNewest, baseIOStream::kAccessRead);
    MaterialListSettings refused;
    EXPECT_THROW(refused.read(in), baseIOStream::exception);
    EXPECT_TRUE(refused.getMap().empty());
}

namespace {

// A second category, so that the tests below can tell whether rows keep theirs.
constexpr int32_t kHardware = 21;

// A plan object that keeps its rows: its own rows, plus the rows of the
// children it holds, each countOfChild times (as a block of parts counts).
class Keeper : public lobject, public materialListComponentObj {
public:
    // One row that the object counts itself.
    struct Given {
        std::string description;
        int32_t category;
        int32_t count;
    };
    std::vector<Given> own;
    // The children and how many of each there are. The pointers do not own them, so the children
    // must outlive this object, and a clone points to the same ones.
    std::vector<std::pair<Keeper*, int32_t>> held;
    // Puts a null among the children, to show that handing down a list copes with one.
    bool nullChild = false;
    basePlan* floor = nullptr;
    int32_t category = kMatListFraming;

    lobject* clone() const override { return new Keeper(*this); }
    basePlan* getBasePlanPtr() const override { return floor; }
    int32_t getMaterialCategory() const override { return category; }
    void addMaterialListItems(matList& list) override
    {
        for (const Given& given : own) {
            add(list, rowOf(given.description), given.count, given.category);
        }
        for (const auto& [child, times] : held) {
            // The child counts its own rows first; its private list would be empty or out of date
            // otherwise. Each count is then multiplied: 2 doors with 3 hinges each add 6.
            child->refreshComponent();
            child->getPrivateList()->forEachRow(
                [&](const matRecord& row) { add(list, row, row.getCount() * times, row.getCategory()); }, -1);
        }
    }
    void getMaterialChildren(std::vector<lobject*>& children) override
    {
        // The caller's vector may hold children from an earlier call, so it is emptied first.
        children.clear();
        if (nullChild) {
            children.push_back(nullptr);
        }
        for (const auto& held_child : held) {
            children.push_back(held_child.first);
        }
    }
    int32_t countOfChild(const lobject* child) const override
    {
        for (const auto& [held_child, times] : held) {
            if (held_child == child) {
                return times;
            }
        }
        // An object that is not held counts 0 times.
        return 0;
    }
};

// The count of the row of a description in a category of a list; -99 when
// there is none.
int32_t countOfInMatList(matList& list, const std::string& description, int32_t category)
{
    for (const matRecord& row : list.rows(category)) {
        if (row.getDescription() == description) {
            return row.getCount();
        }
    }
    // The value must differ from the counts that a row can have, 0 for an unused row and -1 for a
    // free slot.
    return -99;
}

} // namespace

TEST(MatList, NegativeAmountTakesBackWhatWasAdded)
{
    // The count a row starts with, the extra it is added with, the amount taken back and the count
    // that is left.
    struct Case {
        int32_t stored;
        int32_t extra;
        int32_t amount;
        int32_t left;
    };
    // Report lists fold extra into the count, so taking a row back takes its
    // extra too; nothing goes below 0.
    const Case cases[] = {{10, 0, -3, 7}, {10, 0, -10, 0}, {4, 0, -9, 0}, {12, 2, -3, 7}};
    for (const Case& c : cases) {
        matList list(matColumnSet::reportDefaults(), nullptr, false);
        matRecord row = rowOf("Stud");
        row.setExtra(c.extra);
        // A report list adds the extra itself, so it is subtracted here to arrive at the stored
        // count: 10 + 2 = 12. Taking back 3 then removes 3 + 2 = 5 and leaves 7.
        add(list, row, c.stored - c.extra);
        ASSERT_EQ(list.rows(kMatListFraming)[0].getCount(), c.stored);
        // Taking back changes an existing row but adds none, hence this result.
        EXPECT_EQ(add(list, row, c.amount), matList::kNotAdded);
        EXPECT_EQ(list.rows(kMatListFraming)[0].getCount(), c.left) << c.stored << " " << c.amount;
    }

    // Nothing to take back from an empty row, nor from a row that is not
    // there.
    matList list;
    add(list, rowOf("Stud"), 2);
    list.rows(kMatListFraming)[0].setCount(0);
    ReportWatch watch;
    add(list, rowOf("Stud"), -1);
    EXPECT_EQ(watch.countCode(static_cast<int>(matList::kNothingToReduce)), 1);
    // A row that is not there must not be created with a negative count, so the list still has its
    // single row.
    add(list, rowOf("Plate"), -1);
    EXPECT_EQ(list.rows(kMatListFraming).size(), 1u);
    EXPECT_EQ(list.rows(kMatListFraming)[0].getCount(), 0);
}

TEST(MatParticipation, ChildrenTakeTheirShareOfAHandedDownList)
{
    // A block holding 2 doors and 1 shelf unit. A door counts 3 hinges and 1
    // knob; the shelf unit 2 shelves.
    Keeper door;
    door.own = {{"Hinge", kHardware, 3}, {"Knob", kHardware, 1}};
    Keeper shelves;
    shelves.own = {{"Shelf", kMatListFraming, 2}};
    Keeper block;
    block.own = {{"Carcass", kMatListFraming, 1}};
    // The block holds the door twice, so its share is subtracted twice, although there is only one
    // door object to take the texts.
    block.held = {{&door, 2}, {&shelves, 1}};
    block.nullChild = true;

    // The list as its window hands it down: codes edited, a hinge, two knobs
    // and two rows of no child added, a shelf fewer than the shelf unit
    // counts.
    matList handed;
    // Builds the list with a code on each row. The codes show afterwards which texts reached the
    // children.
    const auto give = [&](const std::string& description, int32_t category, int32_t count,
                          const std::string& code) {
        matRecord row = rowOf(description);
        row.setCode(code);
        add(handed, row, count, category);
    };
    give("Carcass", kMatListFraming, 1, "C1");
    give("Hinge", kHardware, 7, "H9");
    give("Knob", kHardware, 4, "K2");
    give("Shelf", kMatListFraming, 1, "S5");
    give("Old", kMatListFraming, 4, "");
    give("Glue", kHardware, 1, "");

    ReportWatch watch;
    block.distributeList(handed);
    // The null child is reported once and skipped, and the children after it still get their
    // share.
    EXPECT_EQ(watch.count("sym != NULL"), 1);
    EXPECT_EQ(watch.count("isMaterialObj()"), 0);

    // The rows that each private list should hold after the list was handed down.
    struct Expected {
        Keeper* holder;
        const char* description;
        int32_t category;
        int32_t count;
        const char* code;
    };
    const Expected rows[] = {
        // The block keeps what its children do not count: 7 - 2 x 3 hinges,
        // 4 - 2 x 1 knobs, shelves not below 0.
        {&block, "Carcass", kMatListFraming, 1, "C1"},
        {&block, "Hinge", kHardware, 1, "H9"},
        {&block, "Knob", kHardware, 2, "K2"},
        {&block, "Shelf", kMatListFraming, 0, "S5"},
        {&block, "Old", kMatListFraming, 4, ""},
        {&block, "Glue", kHardware, 1, ""},
        // The children keep their counts and take the list's texts.
        {&door, "Hinge", kHardware, 3, "H9"},
        {&door, "Knob", kHardware, 1, "K2"},
        {&shelves, "Shelf", kMatListFraming, 2, "S5"},
    };
    for (const Expected& e : rows) {
        matList& list = *e.holder->getPrivateList();
        // Every holder is asked for its own list. The count alone does not prove that the texts
        // arrived, so the code is compared separately.
        EXPECT_EQ(countOfInMatList(list, e.description, e.category), e.count) << e.description;
        for (const matRecord& row : list.rows(e.category)) {
            if (row.getDescription() == e.description) {
                EXPECT_EQ(row.getCode(), e.code) << e.description;
            }
        }
    }
    // The block has a row for each row of the list, even the shelf row with a count of 0. The door
    // has just its two: rows of no child stay with the block.
    EXPECT_EQ(block.getPrivateList()->rowCount(), 6u);
    EXPECT_EQ(door.getPrivateList()->rowCount(), 2u);

    // A free slot of a child's list takes nothing from its owner.
    Keeper emptied;
    emptied.own = {{"Old", kMatListFraming, 1}};
    emptied.refreshComponent();
    // With a count of -1 this row is free, but it still carries the description "Old". If it were
    // treated as a row in use, it would match the block's row and change its count of 4.
    emptied.getPrivateList()->rows(kMatListFraming)[0].setCount(-1);
    emptied.takeShareOfList(handed, &block);
    EXPECT_EQ(countOfInMatList(*block.getPrivateList(), "Old", kMatListFraming), 4);

    // A child handed a list by an owner that keeps no rows still takes the
    // texts; the missing owner is reported, as is handing a list down from
    // an object that keeps none.
    struct Bare : lobject {
        lobject* clone() const override { return new Bare(*this); }
    } bare;
    give("Hinge", kHardware, 1, "H10");
    door.takeShareOfList(handed, &bare);
    EXPECT_EQ(watch.count("owner->isMaterialObj()"), 1);
    EXPECT_EQ(door.getPrivateList()->rows(kHardware)[0].getCode(), "H10");
    // The text changes but the count does not: how many hinges a door has is counted by the door
    // and not taken from the list.
    EXPECT_EQ(door.getPrivateList()->rows(kHardware)[0].getCount(), 3);
    bare.distributeList(handed);
    // Two reports contain this text: the one about the owner above and the one just raised.
    EXPECT_EQ(watch.count("isMaterialObj()"), 2);
}

TEST(MatParticipation, LegacyAnnotationsBecomeRowTextsOnceThePlanIsRead)
{
    // An old annotation can be made only by reading one, so its stored form is built here. The
    // stored length is one more than the number of characters.
    const auto annotate = [](matExtra& extra, const std::string& text) {
        ByteBuilder b;
        b.i32(2).i32(static_cast<int32_t>(text.size() + 1)).i32(0).i32(0).str(text);
        std::vector<uint8_t> bytes = b.get();
        Dyn_BuffIOStream stream(bytes, 700, baseIOStream::kAccessRead);
        extra.getAnnotations().push_back(std::make_unique<matAnnotation>());
        extra.getAnnotations().back()->read(stream);
    };
    struct Case {
        const char* text;     // the annotation's text; null for none
        bool withPlan;
        size_t queued;
        const char* code;     // the primary row's texts once the plan is read
        const char* supplier;
        const char* comment;
    };
    // Several texts can stand in one annotation, separated by semicolons. The last two cases queue
    // nothing, one for lack of an annotation and the other for lack of a plan.
    const Case cases[] = {
        {"Product Code:A12;Supplier:Acme", true, 1, "A12", "Acme", ""},
        {"Comment:painted;Manufacturer:Ace", true, 1, "", "", "painted"},
        {nullptr, true, 0, "", "", ""},
        {"Product Code:A12", false, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        const std::string label = c.text != nullptr ? c.text : "(no annotation)";
        Document document;
        plan floor(&document);
        Keeper door;
        door.own = {{"Door", kMatListFraming, 1}};
        door.floor = &floor;
        matExtra old;
        if (c.text != nullptr) {
            annotate(old, c.text);
        }
        door.setExtraRows(old);
        // Fills the cache, so that the check after queueing can show it being dropped.
        door.refreshPrimaryRow();
        ASSERT_TRUE(door.isCacheValid());

        // Only queues the work. The rows and the annotations are left alone until the plan has
        // been read completely and applies what is pending.
        door.queueAnnotationRows(c.withPlan ? &floor : nullptr, &door);
        EXPECT_EQ(floor.getPendingMaterialFixes().size(), c.queued) << label;
        // With a plan the cache is dropped even when there is no annotation to queue; without one
        // nothing is touched.
        EXPECT_EQ(door.isCacheValid(), !c.withPlan);
        EXPECT_EQ(door.getExtraRows().getAnnotations().size(), c.text != nullptr ? 1u : 0u);

        floor.applyPendingMaterialFixes();
        // Applying uses up the annotation, so it cannot be applied again. Without a plan it was
        // never queued and stays with the object.
        EXPECT_EQ(door.getExtraRows().getAnnotations().size(), c.text != nullptr && c.queued == 0 ? 1u : 0u);
        const std::vector<matRecord>& rows = door.getPrivateList()->rows(kMatListFraming);
        // The texts go into the row that is already there. A second row, or a count other than 1,
        // would mean that the annotation had been added as material.
        ASSERT_EQ(rows.size(), 1u) << label;
        EXPECT_EQ(rows[0].getCount(), 1);
        EXPECT_EQ(rows[0].getCode(), c.code) << label;
        EXPECT_EQ(rows[0].getSupplier(), c.supplier) << label;
        EXPECT_EQ(rows[0].getComment(), c.comment) << label;
        // The text comes through the cache, so this also shows that no old text is left in it.
        EXPECT_EQ(door.primaryRowText(16), c.code);
    }
}
