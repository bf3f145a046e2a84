// Materials-list rows: defaults, size and description texts, units, equality
// and merging, column texts, and the stored forms of every version.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MaterialBytes.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/pictIO.h"
#include "document/baseIOStream.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "materials/matAnnotation.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/materialListAPI.h"

using material_test::appendRecord;
using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

// Reads one row from bytes stored in the layout of the given version. When left is given, it
// receives the number of bytes the row did not consume; callers start it at 1, so an expected 0
// proves both that it was set and that the reader took exactly its layout.
matRecord readRow(const std::vector<uint8_t>& bytes, int32_t version, uint64_t* left = nullptr)
{
    std::vector<uint8_t> copy = bytes;
    Dyn_BuffIOStream stream(copy, version, baseIOStream::kAccessRead);
    matRecord row;
    row.read(stream);
    if (left != nullptr) {
        *left = stream.remaining();
    }
    return row;
}

// Writes the newest layout, whatever version the row was read from, so the result has to be read
// back with kVersionNewest.
std::vector<uint8_t> writeRow(const matRecord& row)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
    row.write(stream);
    return bytes;
}

// Nearly every field differs from the default of a new row, so that one lost in reset or in
// storage shows up. storedRow holds the same values, except for sheet row, item number and floor
// in older versions.
matRecord sampleRow()
{
    matRecord row;
    row.setCategory(6);
    row.setSheetRow(70000);
    row.setItemNumber(300);
    row.setItemVariant(2);
    row.setUnitType(5);
    row.setFloor(2);
    row.setPrice(705);
    row.setCount(48);
    row.setExtra(3);
    row.setQuantity(2);
    row.setSubCategory("Studs");
    row.setManufacturer("Mill");
    row.setSupplier("Yard");
    row.setSizeText("2x4 ^8ft");
    row.setDescription("Stud");
    row.setCode("S1");
    row.setComment("kiln dried");
    row.setEdited(true);
    row.setDefault(true);
    row.setMarkup(12.5);
    row.setLabor(3.25);
    row.setEquipment(1.5);
    row.setUse(false);
    row.setSizeOverride("2x4x8");
    row.setDescriptionOverride("Stud, fir");
    row.setManual(true);
    row.setUnitText("bd");
    row.setSubCategoryIndex(4);
    row.setPrimary(true);
    row.setInComponentList(false);
    return row;
}

// The sample row's fields as a stream of the version stores them, from
// version 300 on.
ByteBuilder storedRow(int32_t v)
{
    ByteBuilder b;
    b.u16(6);
    v >= 900 ? b.i32(70000) : b.i16(1234);
    // From 651 on, item number and variant take four bytes each. Up to 650 they take one, where
    // 300 would not fit, so 200 is stored.
    v > 650 ? b.i32(300).i32(2) : b.u8(200).u8(2);
    b.u8(5);
    // The byte 0xFE reads back as -2, which shows that the one-byte floor is signed.
    v >= 900 ? b.i16(2) : b.u8(0xFE);
    b.i32(705).i32(48).i16(3).i16(2);
    b.str("Studs").str("Mill").str("Yard").str("2x4 ^8ft").str("Stud").str("S1").str("kiln dried");
    b.u8(1).u8(0);
    // Below 531 one more byte lies here. It has to be consumed, or every later field would be read
    // one byte early.
    if (v < 531) {
        b.u8(0xAA);
    }
    b.u8(1);
    if (v > 412) {
        b.f64(12.5).f64(3.25);
    }
    if (v > 422) {
        b.f64(1.5);
    }
    if (v > 428) {
        b.u8(0);
    }
    if (v > 476) {
        b.str("2x4x8").str("Stud, fir");
    }
    if (v > 498) {
        b.u8(1);
    }
    if (v > 528) {
        b.u8(1).str("bd");
    }
    if (v > 532) {
        b.i16(4);
    }
    if (v > 592) {
        b.u8(1);
    }
    // The number of sub-rows, none here. With the byte that follows from 1523 on it forms the last
    // five bytes of the row, and DamagedStoredFormsAreRefused finds the count by that.
    if (v >= 1496) {
        b.i32(0);
    }
    if (v >= 1523) {
        b.u8(0);
    }
    return b;
}

} // namespace

TEST(MatRow, NewRowHasItsDefaults)
{
    const matRecord row;
    EXPECT_EQ(row.getCount(), -1);
    EXPECT_EQ(row.getQuantity(), 1);
    EXPECT_EQ(row.getFloor(), -1);
    EXPECT_EQ(row.getItemNumber(), 255);
    EXPECT_EQ(row.getItemVariant(), 255);
    EXPECT_TRUE(row.isUsed());
    EXPECT_TRUE(row.isInComponentList());
    EXPECT_EQ(row.getSubCategoryIndex(), -1);
    EXPECT_EQ(row.getSheetRow(), -1);
    EXPECT_FALSE(row.hasSubRows());
    EXPECT_EQ(row.recordType(), 111);

    // Reset is checked on a filled row, since on a new one it would have nothing to undo.
    matRecord used = sampleRow();
    used.addSubRow(matRecord());
    used.reset();
    EXPECT_EQ(used.getCount(), -1);
    EXPECT_FALSE(used.hasSubRows());
    EXPECT_EQ(used.getDescription(), "");
    // Reset keeps the ordering texts.
    EXPECT_EQ(used.getSubCategory(), "Studs");
    EXPECT_EQ(used.getManufacturer(), "Mill");
    EXPECT_EQ(used.getSupplier(), "Yard");
}

TEST(MatRow, SizeTextsCutAtTheMarker)
{
    struct Case {
        const char* size;
        const char* override;
        const char* base;
        const char* joined;
    };
    // The base is the text before the marker, without the blank in front of it; the joined size
    // puts the text after the marker directly behind that. So "2x4 ^8ft" gives "2x4" and "2x48ft".
    // Without a marker both give the whole text, and an override that is set replaces the size
    // text before the cut.
    const Case cases[] = {
        {"2x4 ^8ft", "", "2x4", "2x48ft"},
        {"^8ft", "", "", "8ft"},
        {"2x6", "", "2x6", "2x6"},
        {"2x4 ^8ft", "1x2 ^4ft", "1x2", "1x24ft"},
    };
    for (const Case& c : cases) {
        matRecord row;
        row.setSizeText(c.size);
        row.setSizeOverride(c.override);
        EXPECT_EQ(row.sizeBase(), c.base) << c.size << " / " << c.override;
        EXPECT_EQ(row.sizeJoined(), c.joined) << c.size << " / " << c.override;
    }
    matRecord row;
    row.setDescription("Stud");
    EXPECT_EQ(row.descriptionText(), "Stud");
    row.setDescriptionOverride("Post");
    EXPECT_EQ(row.descriptionText(), "Post");
    // The stored index of a new row is -1, for which subCategoryNameIndex answers 0.
    EXPECT_EQ(row.subCategoryNameIndex(), 0);
    row.setSubCategoryIndex(7);
    EXPECT_EQ(row.subCategoryNameIndex(), 7);
}

// Each call appends " - " and the material's name to the description. Words of several letters go
// to lower case while one-letter words keep theirs, so "PVC Pipe B" becomes "pvc pipe B". The
// separator is added to an empty description too, and a null material changes nothing.
TEST(MatRow, MaterialNameLowerCasesWords)
{
    matDesc oak;
    oak.setName("Red Oak");
    matDesc single;
    single.setName("A");
    matDesc mixed;
    mixed.setName("PVC Pipe B");

    matRecord row;
    row.setDescription("Door");
    row.addMaterialName(&oak);
    EXPECT_EQ(row.getDescription(), "Door - red oak");
    row.addMaterialName(&single);
    EXPECT_EQ(row.getDescription(), "Door - red oak - A");
    row.addMaterialName(nullptr);
    EXPECT_EQ(row.getDescription(), "Door - red oak - A");
    matRecord other;
    other.addMaterialName(&mixed);
    EXPECT_EQ(other.getDescription(), " - pvc pipe B");
}

TEST(MatRow, TextsCompareWithoutCaseAndBlankRuns)
{
    EXPECT_TRUE(matTextEqual("Red  Oak", "red oak"));
    EXPECT_FALSE(matTextEqual("Red Oak", "Redoak"));
    EXPECT_EQ(trimLeadingBlanks("   12"), "12");
    // A text of blanks alone comes back unchanged rather than empty.
    EXPECT_EQ(trimLeadingBlanks("   "), "   ");
}

// Texts compare as their collapsed lower-case forms do, pair by pair over
// texts that differ in case, blanks, tabs, ends and multi-byte letters.
TEST(MatRow, TextsCompareAsTheirCollapsedForms)
{
    const std::vector<std::string> texts = {
        "", " ", "\t", "a", "A", " a", "a ", "a  ", "a\t", "a \t", "a\t ", "a b", "a  b", "a\tb", "a \tb",
        "a\t b", "A B", "ab", " a b ", "  A\t\tB  ", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "2x4 ^8ft",
        "2X4 ^8FT ", "8\" x 2 1/4\"", "8\"  x 2 1/4\"\n"};
    // The 26 texts give 676 ordered pairs, so both argument orders and each text against itself
    // are covered. The collapsed forms are the reference, and matTextEqual has to agree with them
    // on unequal pairs as well as on equal ones.
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            EXPECT_EQ(matTextEqual(a, b), collapseWhitespace(a, true) == collapseWhitespace(b, true))
                << "[" << a << "] [" << b << "]";
        }
    }
}

TEST(MatRow, MatchesComparesTheMaskedParts)
{
    matRecord a;
    a.setItemNumber(40);
    a.setDescription("Footing");
    a.setSizeText("8x16");
    a.setSupplier("Acme");
    matRecord b = a;
    b.setSupplier("Other");
    b.setDescription("FOOTING");
    // Mask 0 still compares the item number, as the change to 41 below shows. kMergeBasic accepts
    // the other supplier and the description in capitals; the supplier counts once its own mask is
    // given.
    EXPECT_TRUE(a.matchesRow(b, 0));
    EXPECT_TRUE(a.matchesRow(b, matRecord::kMergeBasic));
    EXPECT_FALSE(a.matchesRow(b, matRecord::kMatchSupplier));
    b.setItemNumber(41);
    EXPECT_FALSE(a.matchesRow(b, 0));
    b = a;
    b.setItemVariant(3);
    EXPECT_TRUE(a.matchesRow(b, matRecord::kMatchDescription));
    EXPECT_FALSE(a.matchesRow(b, matRecord::kMatchVariant));
    b = a;
    // "8x1 ^6" has the base "8x1" and the joined form "8x16", so of the three size masks
    // kMatchSizeJoined alone finds it equal to the plain "8x16".
    b.setSizeText("8x1 ^6");
    EXPECT_FALSE(a.matchesRow(b, matRecord::kMatchSize));
    EXPECT_FALSE(a.matchesRow(b, matRecord::kMatchSizeBase));
    EXPECT_TRUE(a.matchesRow(b, matRecord::kMatchSizeJoined));
}

TEST(MatRow, MergeSumsOrCountsOnlyTheUsedRow)
{
    materialListComponentObj first;
    materialListComponentObj second;
    matRecord used;
    used.setCount(10);
    used.setExtra(1);
    used.setOwner(&first);
    matRecord unused = used;
    unused.setCount(7);
    unused.setExtra(2);
    unused.setUse(false);

    // Same owner: plain sums.
    matRecord sameOwner = used;
    // The merge gives a new row and leaves its operands as they were: used still counts 10 when it
    // is merged again below. The counts add to 10 + 10 = 20 and the extras to 1 + 1 = 2.
    auto summed = used.mergeWith(sameOwner, matRecord::kMergeBasic);
    ASSERT_TRUE(summed);
    EXPECT_EQ(summed->getCount(), 20);
    EXPECT_EQ(summed->getExtra(), 2);
    EXPECT_TRUE(summed->isMixedSources());

    // A used and an unused row of different owners count only the used one.
    unused.setOwner(&second);
    // The unused row stands on the left, so the result cannot simply take over the left row: the
    // count is 10, not 7 or 17, and the result is marked as used.
    auto counted = unused.mergeWith(used, matRecord::kMergeBasic);
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->getCount(), 10);
    EXPECT_EQ(counted->getExtra(), 1);
    EXPECT_TRUE(counted->isUsed());

    // Manual rows of one owner stay unmixed.
    matRecord manual = used;
    manual.setManual(true);
    auto unmixed = manual.mergeWith(manual, matRecord::kMergeBasic);
    ASSERT_TRUE(unmixed);
    EXPECT_FALSE(unmixed->isMixedSources());
}

TEST(MatRow, SubRowsMergePairwiseOrNotAtAll)
{
    matRecord part;
    part.setDescription("Nail");
    part.setCount(4);
    matRecord one;
    one.setCount(1);
    one.addSubRow(part);
    matRecord two = one;
    two.addSubRow(part);
    // The two rows differ in having one sub-row against two. The refusal has to hold in both
    // directions, so that no unmatched sub-row is lost whichever row starts the merge.
    EXPECT_FALSE(one.mergeWith(two, matRecord::kMergeBasic));
    EXPECT_FALSE(two.mergeWith(one, matRecord::kMergeBasic));

    auto merged = one.mergeWith(one, matRecord::kMergeBasic);
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->getSubRows().size(), 1u);
    EXPECT_EQ(merged->getSubRows()[0].getCount(), 8);

    // The parents match here; the differing descriptions of their sub-rows alone prevent the
    // merge.
    matRecord screw = part;
    screw.setDescription("Screw");
    matRecord other;
    other.setCount(1);
    other.addSubRow(screw);
    EXPECT_FALSE(one.mergeWith(other, matRecord::kMergeBasic));

    matRecord holder;
    holder.addSubRow(part);
    holder.addSubRow(screw);
    holder.addSubRow(part);
    // Equal sub-rows need not be neighbours: the third joins the first, giving nails with 4 + 4 =
    // 8 and then the screws, in the order of first appearance.
    holder.compactSubRows(matRecord::kMergeBasic);
    ASSERT_EQ(holder.getSubRows().size(), 2u);
    EXPECT_EQ(holder.getSubRows()[0].getDescription(), "Nail");
    EXPECT_EQ(holder.getSubRows()[0].getCount(), 8);
    EXPECT_EQ(holder.getSubRows()[1].getDescription(), "Screw");
}

TEST(MatRow, SubRowWalksAndCounts)
{
    matRecord leaf;
    leaf.setCount(5);
    leaf.setManual(true);
    matRecord middle;
    middle.setCount(6);
    middle.addSubRow(leaf);
    matRecord top;
    top.setCount(7);
    top.addSubRow(middle);

    std::vector<int32_t> seen;
    // With true the walk goes down all levels and visits a row before its sub-rows, giving 6 and
    // then 5; with false it stops at the direct ones. The row it is called on is not visited.
    top.forEachSubRow([&](matRecord& row) { seen.push_back(row.getCount()); }, true);
    EXPECT_EQ(seen, (std::vector<int32_t>{6, 5}));
    seen.clear();
    top.forEachSubRow([&](matRecord& row) { seen.push_back(row.getCount()); }, false);
    EXPECT_EQ(seen, (std::vector<int32_t>{6}));
    // An empty function is not ignored: the call throws to the caller.
    EXPECT_THROW(top.forEachSubRow(std::function<void(matRecord&)>(), false), std::bad_function_call);

    // With false the manual leaf keeps its 5 while the other two rows go to 0; with true the leaf
    // is cleared as well.
    top.clearCounts(false);
    EXPECT_EQ(top.getCount(), 0);
    EXPECT_EQ(top.getSubRows()[0].getCount(), 0);
    EXPECT_EQ(top.getSubRows()[0].getSubRows()[0].getCount(), 5);
    top.clearCounts(true);
    EXPECT_EQ(top.getSubRows()[0].getSubRows()[0].getCount(), 0);

    materialListComponentObj owner;
    // The owner reaches the rows at both levels below, but the row itself keeps its null owner.
    top.setOwnerOfSubRows(&owner);
    EXPECT_EQ(top.getOwner(), nullptr);
    EXPECT_EQ(top.getSubRows()[0].getSubRows()[0].getOwner(), &owner);
}

TEST(MatRow, QuartersRoundToEven)
{
    matRecord row;
    row.setUnitType(matRecord::kUnitQuarters);
    // The stored count is in quarters here, so the display value is count / 4, rounded to a whole
    // number with ties going to the even one: 10 gives 2.5 and shows 2, 14 gives 3.5 and shows 4.
    EXPECT_EQ(row.toDisplay(12), 3.0);
    EXPECT_EQ(row.toDisplay(10), 2.0);
    EXPECT_EQ(row.toDisplay(14), 4.0);
    EXPECT_EQ(row.fromDisplay(3), 12.0);
    // The display value is multiplied before any rounding: 2.5 * 4 = 10. Rounding it first would
    // store 8.
    row.setDisplayCount(2.5);
    EXPECT_EQ(row.getCount(), 10);

    matRecord plain;
    EXPECT_EQ(plain.toDisplay(7), 7.0);
    EXPECT_EQ(plain.fromDisplay(2.5), 2.0);
    EXPECT_EQ(plain.decimals(), 0);
}

TEST(MatRow, UnitTextsOfTheDataFile)
{
    EXPECT_EQ(unitTypeOfText(""), 0);
    EXPECT_EQ(unitTypeOfText(" "), 0);
    EXPECT_EQ(unitTypeOfText("parsec"), 255);
    EXPECT_EQ(unitTypeOfText("lf"), 3);
    EXPECT_EQ(unitTypeOfText("CY"), 8);
    EXPECT_EQ(unitTypeText(12), "EA");
    // Every unit type that has a unit shows the text of the unit its count
    // is shown in: inches, feet, square feet, cubic feet and cubic yards, in
    // metric metres, square and cubic metres.
    struct Case {
        int32_t type;
        const char* imperial;
        const char* metric;
    };
    for (const Case& c : {Case{0, "EA", "EA"}, Case{2, "IN", "M"}, Case{3, "LF", "M"}, Case{5, "SF", "M2"},
                          Case{7, "CF", "M3"}, Case{8, "CY", "M3"}, Case{11, "EA", "M"}, Case{14, "SF", "M2"}}) {
        EXPECT_EQ(unitTypeText(c.type), c.imperial) << c.type;
        // The guard switches to metric for the rest of this pass. The imperial check of the next
        // case depends on the guard undoing that at the end of the scope.
        UnitSystemGuard metric(true);
        EXPECT_EQ(unitTypeText(c.type), c.metric) << c.type;
    }
}

TEST(MatRow, ColumnTexts)
{
    matRecord row = sampleRow();
    row.setCategory(6);
    EXPECT_EQ(row.columnText(1), "F");
    row.setCategory(0);
    EXPECT_EQ(row.columnText(1), "GN");
    row.setCategory(29);
    EXPECT_EQ(row.columnText(1), "");
    EXPECT_EQ(row.columnText(3), "2");
    EXPECT_EQ(row.columnText(5), "Stud, fir");
    EXPECT_EQ(row.columnText(6), "48");
    EXPECT_EQ(row.columnText(15), "1");
    EXPECT_EQ(row.columnText(16), "S1");
    EXPECT_EQ(row.columnText(17), "kiln dried");
    EXPECT_EQ(row.columnText(18), "Mill");
    EXPECT_EQ(row.columnText(20), "0");

    ReportWatch watch(true);
    // An unknown column is no failure for the caller: the text is empty and one report is made.
    EXPECT_EQ(row.columnText(99), "");
    EXPECT_EQ(watch.count("314008011"), 1);
}

TEST(MatRow, CurrentLayoutRoundTripsWithSubRows)
{
    matRecord row = sampleRow();
    matRecord sub;
    sub.setDescription("Nail");
    sub.setCount(12);
    matRecord subSub;
    subSub.setDescription("Head");
    sub.addSubRow(subSub);
    row.addSubRow(sub);
    row.addSubRow(matRecord());

    const std::vector<uint8_t> bytes = writeRow(row);
    uint64_t left = 1;
    const matRecord back = readRow(bytes, kVersionNewest, &left);
    EXPECT_EQ(left, 0u);
    // Writing the row back compares all stored fields at once, including those without a check of
    // their own. It would not notice a field that the writer leaves out, hence the checks below on
    // values that differ from the defaults.
    EXPECT_EQ(writeRow(back), bytes);
    ASSERT_EQ(back.getSubRows().size(), 2u);
    EXPECT_EQ(back.getSubRows()[0].getDescription(), "Nail");
    ASSERT_EQ(back.getSubRows()[0].getSubRows().size(), 1u);
    EXPECT_EQ(back.getSubRows()[0].getSubRows()[0].getDescription(), "Head");
    EXPECT_FALSE(back.isInComponentList());
    EXPECT_EQ(back.getUnitText(), "bd");
    EXPECT_TRUE(back.hasCustomUnit());
}

TEST(MatRow, OlderLayoutsReadWhatTheirVersionsHold)
{
    // Most of these versions lie just below a layout change: 1522 has no component-list byte, 1495
    // no sub-row count, 899 a 16-bit sheet row, 650 one-byte item numbers and 530 the additional
    // byte. 420 lacks the equipment cost, 300 markup and labor too.
    for (const int32_t v : {1522, 1495, 899, 650, 530, 420, 300}) {
        SCOPED_TRACE(v);
        uint64_t left = 1;
        const matRecord row = readRow(storedRow(v).get(), v, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(row.getCategory(), 6);
        EXPECT_EQ(row.getSheetRow(), v >= 900 ? 70000 : 1234);
        EXPECT_EQ(row.getItemNumber(), v > 650 ? 300 : 200);
        EXPECT_EQ(row.getFloor(), v >= 900 ? 2 : -2);
        EXPECT_EQ(row.getComment(), "kiln dried");
        EXPECT_TRUE(row.isDefault());
        EXPECT_FALSE(row.isHidden());
        EXPECT_EQ(row.getEquipment(), v > 422 ? 1.5 : 0.0);
        // The stored flag is 0, so the row is unused where the flag exists; up to 428 it is
        // missing and the default of a new row remains.
        EXPECT_EQ(row.isUsed(), v <= 428);
        EXPECT_EQ(row.getSizeOverride(), v > 476 ? "2x4x8" : "");
        EXPECT_EQ(row.isManual(), v > 498);
        EXPECT_EQ(row.getSubCategoryIndex(), v > 532 ? 4 : -1);
        EXPECT_EQ(row.isPrimary(), v > 592);
        // None of these versions reaches 1523, so the flag stays at its default of true, although
        // the sample row has false.
        EXPECT_TRUE(row.isInComponentList());
        EXPECT_FALSE(row.hasSubRows());
    }
}

TEST(MatRow, FixedWidthRecordOfOldFiles)
{
    // Adds fixed-width texts to the byte builder. The struct passes itself as template argument so
    // that u16, zeros and the others return Bytes& and fixed can follow them in one chain.
    struct Bytes : testing_support::LittleEndianBytes<Bytes> {
        Bytes& fixed(const std::string& text, size_t count)
        {
            std::string run = text;
            // Pads a short text with NUL bytes and would cut a longer one, so the field takes
            // exactly count bytes.
            run.resize(count, '\0');
            data.insert(data.end(), run.begin(), run.end());
            return *this;
        }
    } b;
    // A text takes its full width however short it is, so the record comes to 387 bytes, and left
    // == 0 shows that the reader takes them all. The texts have to read back without their
    // padding.
    b.u16(9).fixed("1x6", 34).u8(12).u8(3).fixed("Fascia board", 42).u8(1).u8(0);
    b.i32(20).i16(2).i32(199).zeros(6).fixed("FB", 17).zeros(3).i16(-1).zeros(2);
    b.fixed("primed", 82).fixed("Lumber Co", 82).u8(1).i16(0).zeros(2).i32(0x0B);
    b.fixed("Mill", 82).fixed("Trim", 10);
    uint64_t left = 1;
    const matRecord row = readRow(b.get(), 250, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(row.getCategory(), 9);
    EXPECT_EQ(row.getSize(), "1x6");
    EXPECT_EQ(row.getItemNumber(), 12);
    EXPECT_EQ(row.getItemVariant(), 3);
    EXPECT_EQ(row.getDescription(), "Fascia board");
    EXPECT_EQ(row.getCount(), 20);
    EXPECT_EQ(row.getExtra(), 2);
    EXPECT_EQ(row.getPrice(), 199);
    EXPECT_EQ(row.getCode(), "FB");
    EXPECT_EQ(row.getSheetRow(), -1);
    EXPECT_EQ(row.getComment(), "primed");
    EXPECT_EQ(row.getSupplier(), "Lumber Co");
    EXPECT_EQ(row.getFloor(), 1);
    EXPECT_EQ(row.getQuantity(), 1);
    EXPECT_TRUE(row.isEdited());
    EXPECT_TRUE(row.isHidden());
    EXPECT_TRUE(row.isDefault());
    EXPECT_EQ(row.getManufacturer(), "Mill");
    EXPECT_EQ(row.getSubCategory(), "Trim");
}

TEST(MatRow, DamagedStoredFormsAreRefused)
{
    const std::vector<uint8_t> bytes = writeRow(sampleRow());
    // Cut anywhere, the row stream throws instead of reading past its end.
    for (const size_t cut : {size_t(1), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(readRow(truncated, kVersionNewest), baseIOStream::exception) << cut;
    }
    // A sub-row count larger than the rest of the data is refused before any
    // row is made.
    ByteBuilder b = storedRow(1537);
    std::vector<uint8_t> damaged = b.get();
    // At 1537 the row ends with the four-byte sub-row count and one more byte, so the count starts
    // five bytes before the end. The bytes FF FF FF 0F are 0x0FFFFFFF in little-endian order, or
    // 268435455 sub-rows, with a single byte of data left.
    const size_t countAt = damaged.size() - 5;
    damaged[countAt + 0] = 0xFF;
    damaged[countAt + 1] = 0xFF;
    damaged[countAt + 2] = 0xFF;
    damaged[countAt + 3] = 0x0F;
    EXPECT_THROW(readRow(damaged, 1537), baseIOStream::exception);
}

TEST(MatRow, WritingAQuantityBelowOneIsReported)
{
    matRecord row;
    row.setQuantity(0);
    ReportWatch watch;
    // The report neither stops the write nor corrects the value: the row is stored with 0 and
    // reads back as 0.
    const std::vector<uint8_t> bytes = writeRow(row);
    EXPECT_EQ(watch.count("quantity >= 1"), 1);
    EXPECT_EQ(readRow(bytes, kVersionNewest).getQuantity(), 0);
}

TEST(MatAnnotation, FindsValuesByWholeKey)
{
    // Builds an annotation from its stored form. Formats 1 and 2 have three numbers before the
    // text, the first being the size of the text buffer with its terminator, hence size + 1.
    const auto annotationOf = [](int32_t format, const std::string& text) {
        ByteBuilder b;
        b.i32(format);
        if (format >= 1 && format <= 2) {
            b.i32(static_cast<int32_t>(text.size() + 1)).i32(0).i32(0);
        }
        b.str(text);
        std::vector<uint8_t> bytes = b.get();
        Dyn_BuffIOStream stream(bytes, 700, baseIOStream::kAccessRead);
        matAnnotation annotation;
        annotation.read(stream);
        return annotation;
    };
    const matAnnotation annotation = annotationOf(2, "Product Code:A12;Supplier:Acme");
    std::string value;
    EXPECT_TRUE(annotation.getValue(matAnnotation::kSupplier, value));
    EXPECT_EQ(value, "Acme");
    EXPECT_TRUE(annotation.getValue(matAnnotation::kProductCode, value));
    EXPECT_EQ(value, "A12");
    EXPECT_FALSE(annotation.getValue(matAnnotation::kComment, value));

    EXPECT_FALSE(annotationOf(2, "Prices:10").getValue(matAnnotation::kPrice, value));
    for (const int32_t format : {0, 3}) {
        const matAnnotation empty = annotationOf(format, "");
        EXPECT_FALSE(empty.hasText());
        EXPECT_FALSE(empty.findValue(matAnnotation::kProductCode));
    }
}

TEST(MatAnnotation, TextIsCutToItsBufferAndNeverWritten)
{
    ByteBuilder b;
    // The buffer size is 5, of which the terminator takes one, so four characters of the text
    // remain.
    b.i32(2).i32(5).i32(0).i32(0).str("Comment:longer than the buffer");
    std::vector<uint8_t> bytes = b.get();
    Dyn_BuffIOStream stream(bytes, 700, baseIOStream::kAccessRead);
    matAnnotation annotation;
    annotation.read(stream);
    EXPECT_EQ(annotation.text(), "Comm");

    ReportWatch watch(true);
    std::vector<uint8_t> out;
    Dyn_BuffIOStream writer(out, kVersionNewest, baseIOStream::kAccessWrite);
    annotation.write(writer);
    matAnnotationText(annotation).write(writer);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(watch.count("314008014"), 1);
    EXPECT_EQ(watch.count("314008015"), 1);
}

TEST(MatParticipation, DefaultMaterialNumbers)
{
    // Pairs of a kind and its expected number. Several kinds share one, such as 4 and 7 with -5 or
    // 0 and 22 with -12, so a number does not lead back to one kind.
    const std::pair<int32_t, int16_t> cases[] = {{9, -10}, {11, -3}, {2, -27}, {0, -12}, {22, -12}, {1, -16},
                                                 {17, -16}, {3, -4},  {4, -5},   {7, -5}, {13, -26}, {21, -26},
                                                 {14, -6},  {-1, -10}};
    for (const auto& [kind, number] : cases) {
        EXPECT_EQ(defaultMaterialNumber(kind), number) << kind;
    }
}

TEST(MatExtra, OldRecordRunsGiveAnnotationsAndManualRows)
{
    constexpr int32_t v = 400;
    std::string bytes;
    // The annotation's numbers and its text are separate records here, so the text record comes
    // right after the one it belongs to. The buffer size of 40 exceeds the 27 characters of the
    // text, so nothing is cut.
    appendRecord(bytes, matAnnotation::kType, ByteBuilder().i32(2).i32(40).i32(0).i32(0).get());
    appendRecord(bytes, matAnnotationText::kType, ByteBuilder().str("Product Code:X9;Comment:new").get());
    // The layout of version 400 has no manual flag, which exists from 499 on; the row becomes
    // manual through its record type.
    appendRecord(bytes, matRecord::kManualRecordType, storedRow(v).get());
    appendRecord(bytes, 88, ByteBuilder().i32(1).get());
    // Type 77 ends the run, while the record of type 88 before it is consumed.
    appendRecord(bytes, 77, {1, 2});
    const auto path = testing_support::makeTempFolder("matextra") / "old.pl1";
    testing_support::writeFile(path, bytes);
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    // The row record is decoded by this version, so it has to equal the v given to storedRow and
    // be set before readRecords.
    file.setVersion(v);

    matExtra extra;
    extra.readRecords(file);
    ASSERT_EQ(extra.getAnnotations().size(), 1u);
    std::string code;
    EXPECT_TRUE(extra.getAnnotations()[0]->getValue(matAnnotation::kProductCode, code));
    EXPECT_EQ(code, "X9");
    const std::vector<matRecord>& rows = extra.getList()->rows(6);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].isManual());
    EXPECT_EQ(rows[0].getCount(), 48);
    int16_t length = 0;
    const uint8_t* next = file.readRecord(length, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next[2], 77) << "the record after the run is the next reader's";

    // Without an owner the annotations are reported and dropped.
    ReportWatch watch;
    extra.annotationsToRows(nullptr);
    EXPECT_EQ(watch.count("owner != NULL"), 1);
    EXPECT_TRUE(extra.getAnnotations().empty());
    EXPECT_EQ(extra.getList()->rows(6).size(), 1u);
}

TEST(MatExtra, StoredListsAndLegacyBlocks)
{
    matExtra extra;
    matRecord row;
    row.setDescription("Hinge");
    int32_t ioCount = 0;
    extra.getList()->addRecord(row, 21, ioCount, 2, false, false, false);
    extra.setFlags(5);
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        extra.write(out);
    }
    matExtra back;
    {
        Dyn_BuffIOStream in(bytes, kVersionNewest, baseIOStream::kAccessRead);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    EXPECT_EQ(back.getFlags(), 5);
    EXPECT_FALSE(back.getList()->getMergeDetails());
    ASSERT_EQ(back.getList()->rows(21).size(), 1u);
    const matExtra copy(back);
    EXPECT_EQ(copy.getList()->rows(21).size(), 1u);
    EXPECT_FALSE(copy.getList()->getMergeDetails());

    // Files of 487 to 498: an annotation, then an accessory block whose rows
    // are manual and counted at least once.
    ByteBuilder legacy;
    legacy.i32(2).i32(16).i32(0).i32(0).str("Supplier:Acme");
    // The layout of 490 has no manual flag either, so the mark has to come from the block the row
    // is in. The stored count of 48 is above the minimum and stays as it is.
    legacy.i32(1).i32(1).append(storedRow(490));
    std::vector<uint8_t> legacyBytes = legacy.get();
    matExtra old;
    {
        Dyn_BuffIOStream in(legacyBytes, 490, baseIOStream::kAccessRead);
        old.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    ASSERT_EQ(old.getAnnotations().size(), 1u);
    ASSERT_EQ(old.getList()->rows(6).size(), 1u);
    EXPECT_TRUE(old.getList()->rows(6)[0].isManual());
    EXPECT_EQ(old.getList()->rows(6)[0].getCount(), 48);

    // Before 487 a byte says whether an annotation follows, and a zero byte
    // after it ends the data.
    std::vector<uint8_t> bare = ByteBuilder().u8(0).u8(0).get();
    matExtra none;
    Dyn_BuffIOStream in(bare, 485, baseIOStream::kAccessRead);
    none.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(none.getAnnotations().empty());
}
