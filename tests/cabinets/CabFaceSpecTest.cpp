// Face specifications of cabinet sides: fitting the items to the face
// height, mirroring, unit conversion, comparison and the stored forms.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "cabinets/CabinetShelf.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabSectionSpec.h"
#include "cabinets/cabinet.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

using Bytes = testing_support::ByteBuilder;
constexpr int16_t kSep = cabFaceSpec::cfSEPARATION;

// Kinds and stored sizes of the items, top to bottom.
struct Item {
    int16_t kind;
    int32_t size;
    bool operator==(const Item&) const = default;
};

// Takes the stored sizes through getSize(), so a default rail shows up as INT_MAX here.
// getSectionSize() on the face is the call that resolves such a rail to the panel separation of
// the cabinet.
std::vector<Item> itemsOf(const cabFaceSpec& face)
{
    std::vector<Item> items;
    for (const cabSectionSpec& item : face.getSections()) {
        items.push_back({item.getType(), item.getSize()});
    }
    return items;
}

// A cabinet whose panel separation is 16, with a front face of the items.
struct FrontFixture {
    cabinet box;
    // Borrowed from box and never deleted here. A copied fixture would still carry the pointer
    // obtained from the first box, so build a new one for each case.
    cabFaceSpec* face = nullptr;
    explicit FrontFixture(const std::vector<Item>& items)
    {
        // This is the height a rail stored as INT_MAX resolves to, and the sums in the fitting
        // tests rest on it.
        box.setPanelSeparation(16);
        face = &box.getOrMakeCabFace(3);
        for (const Item& item : items) {
            // The result is ignored, so an item that appendSection refuses is simply missing from
            // the face. The appliance test relies on this with its item of size 0.
            face->appendSection(item.kind, item.size);
        }
    }
};

// With rails of 16 the resolved height is 16 + 96 + 16 + 400 + 16 = 544, the starting point for
// the fitting tests.
const std::vector<Item> kDrawerOverDoor = {
    {kSep, INT_MAX}, {cabFaceSpec::cfDRAWER, 96}, {kSep, INT_MAX}, {cabFaceSpec::cfRIGHTDOOR, 400}, {kSep, INT_MAX}};

TEST(CabFaceSpec, FittingGrowsTheItemAboveTheBottomRail)
{
    FrontFixture fixture(kDrawerOverDoor);
    // The face is 560 - 544 = 16 short, and the whole difference goes to the door, 400 + 16 = 416.
    // The rails must stay INT_MAX in store, so that they go on following the panel separation.
    fixture.face->fitToHeight(560);
    EXPECT_EQ(itemsOf(*fixture.face), (std::vector<Item>{{kSep, INT_MAX},
                                                        {cabFaceSpec::cfDRAWER, 96},
                                                        {kSep, INT_MAX},
                                                        {cabFaceSpec::cfRIGHTDOOR, 416},
                                                        {kSep, INT_MAX}}));
}

TEST(CabFaceSpec, FittingRemovesWhatWouldVanishAndShrinksTheNextItem)
{
    FrontFixture fixture(kDrawerOverDoor);
    // The items are 444 too high. The door of 400 cannot absorb that and goes, which leaves 44 too
    // much; the rail above the bottom one has only 16 and goes as well, which leaves 28; the
    // drawer takes the rest, 96 - 28 = 68.
    fixture.face->fitToHeight(100);
    EXPECT_EQ(itemsOf(*fixture.face),
              (std::vector<Item>{{kSep, INT_MAX}, {cabFaceSpec::cfDRAWER, 68}, {kSep, INT_MAX}}));
    int32_t sum = 0;
    for (int32_t i = 0; i < fixture.face->numSections(); ++i) {
        // The resolved sizes are needed here: 16 + 68 + 16 = 100. Adding up the stored sizes would
        // overflow at the second INT_MAX.
        sum += fixture.face->getSectionSize(i);
    }
    EXPECT_EQ(sum, 100);
}

TEST(CabFaceSpec, FittingToNoHeightErasesEveryItemAndAnEmptyFaceStaysEmpty)
{
    // A height of zero or less leaves no room even for the bottom rail, so the face ends up
    // without items instead of with items of size 0 or below.
    for (const int32_t height : {-1, 0}) {
        FrontFixture fixture(kDrawerOverDoor);
        fixture.face->fitToHeight(height);
        EXPECT_EQ(fixture.face->numSections(), 0) << height;
    }
    FrontFixture empty({});
    // With no item to grow, the missing 500 is not filled by a new one.
    empty.face->fitToHeight(500);
    EXPECT_EQ(empty.face->numSections(), 0);
}

TEST(CabFaceSpec, RailsThatMeetAtTheBottomBecomeABlankArea)
{
    // Two rails of 16 in a face of 10: the upper one is adjusted (one step
    // back from the bottom rail), cannot shrink to 16 - 22 and goes; the rail
    // left alone becomes a blank area and shrinks to the height.
    FrontFixture fixture({{kSep, INT_MAX}, {kSep, INT_MAX}});
    fixture.face->fitToHeight(10);
    EXPECT_EQ(itemsOf(*fixture.face), (std::vector<Item>{{cabFaceSpec::cfBLANK, 10}}));
    FrontFixture lone({{kSep, INT_MAX}});
    // The lone rail has 16 and would shrink to 16 - 16 = 0, so it is removed and not kept as an
    // empty blank area.
    lone.face->fitToHeight(0);
    EXPECT_EQ(lone.face->numSections(), 0);
}

TEST(CabFaceSpec, ARailThatBecomesAnotherKindKeepsItsResolvedHeight)
{
    FrontFixture fixture({{kSep, INT_MAX}});
    // The new kind comes first and the index second. INT_MAX stands for the panel separation only
    // while the item is a rail, so the change of kind has to store the resolved 16; otherwise the
    // blank area would be left with INT_MAX as its height.
    fixture.face->setSectionKind(cabFaceSpec::cfBLANK, 0);
    EXPECT_EQ(fixture.face->getSections()[0].getSize(), 16);
    EXPECT_EQ(fixture.face->getSectionKind(0), cabFaceSpec::cfBLANK);
}

TEST(CabFaceSpec, ADefaultRailWithoutACabinetIsAnInternalError)
{
    testing_support::ReportWatch watch(true);
    // Without a cabinet there is no panel separation to resolve the rail with. The raw INT_MAX
    // comes back and the error is reported, so code that adds up section sizes needs a face that
    // belongs to a cabinet.
    cabFaceSpec face(nullptr);
    face.appendSection(kSep, INT_MAX);
    EXPECT_EQ(face.getSectionSize(0), INT_MAX);
    EXPECT_GE(watch.count("314000779"), 1);
}

TEST(CabFaceSpec, ResizingAnApplianceScalesItsSymbolHeight)
{
    // The second item has size 0 and never gets into the face, which is why a single section is
    // counted below.
    FrontFixture fixture({{cabFaceSpec::cfAPPLIANCE, 480}, {cabFaceSpec::cfAPPLIANCE, 0}});
    auto* symbol = new baseSymbol(nullptr);
    fixture.face->setSectionSymbol(symbol, 0);
    // The symbol follows the ratio of new to old size, 240 / 480 = 0.5, and the item keeps the
    // same symbol object.
    fixture.face->setSectionSize(240, 0);
    EXPECT_DOUBLE_EQ(symbol->getScale(2), 0.5);
    EXPECT_EQ(fixture.face->getSectionSymbol(0), symbol);
    // appendSection refuses a size below 1.
    EXPECT_EQ(fixture.face->numSections(), 1);
    EXPECT_FALSE(fixture.face->appendSection(cabFaceSpec::cfBLANK, 0));
}

// Mirroring changes kinds in place and leaves the order of the items alone: 8 and 9 trade values,
// while 10, 11, 16 and 17 stay as they are.
TEST(CabFaceSpec, MirroringSwapsTheMarginsAndOnlyTheAutomaticDoors)
{
    cabFaceSpec face(nullptr);
    face.setSideSeparation(10, 0);
    face.setSideSeparation(20, 1);
    for (int16_t kind : {8, 9, 10, 11, 16, 17}) {
        face.appendSection(kind, 100);
    }
    auto* symbol = new baseSymbol(nullptr);
    auto* fixed = new baseSymbol(nullptr);
    // A symbol of kind 14 is exempt from the mirror flag. Its item is not: the 9 at index 1 still
    // turns into 8.
    fixed->setSymbolKind(14);
    face.setSectionSymbol(symbol, 0);
    face.setSectionSymbol(fixed, 1);
    face.mirror();
    EXPECT_EQ(face.getSideSeparation(0), 20);
    EXPECT_EQ(face.getSideSeparation(1), 10);
    std::vector<int16_t> kinds;
    for (const cabSectionSpec& item : face.getSections()) {
        kinds.push_back(item.getType());
    }
    EXPECT_EQ(kinds, (std::vector<int16_t>{9, 8, 10, 11, 16, 17}));
    EXPECT_EQ(symbol->getSymbolFlags() & baseSymbol::kMirrored, baseSymbol::kMirrored);
    EXPECT_EQ(fixed->getSymbolFlags() & baseSymbol::kMirrored, 0u);
}

// The factor is 25/16, so 16 becomes 25 and 48 becomes 75, and negative overlays convert alike.
// The inputs are multiples of 16, which makes the way back exact.
TEST(CabFaceSpec, UnitConversionKeepsTheUnsetValues)
{
    cabFaceSpec face(nullptr);
    face.setSideSeparation(16, 0);
    face.setDoorOverlay(-16, 1);
    face.setExtraLength3(48);
    face.appendSection(cabFaceSpec::cfDRAWER, 48);
    face.appendSection(kSep, INT_MAX);
    face.convertUnits(true);
    EXPECT_EQ(face.getSideSeparation(0), 25);
    // The markers for values not set must be passed over. Scaled like a length, a marker would no
    // longer compare equal to itself and would be taken for a real measure.
    EXPECT_EQ(face.getSideSeparation(1), cabFaceSpec::kUnset16);
    EXPECT_EQ(face.getDoorOverlay(0), cabFaceSpec::kUnset16);
    EXPECT_EQ(face.getDoorOverlay(1), -25);
    EXPECT_EQ(face.getExtraLength1(), cabFaceSpec::kUnset16);
    EXPECT_EQ(face.getExtraLength3(), 75);
    EXPECT_EQ(face.getSections()[0].getSize(), 75);
    // A default rail keeps its INT_MAX too; multiplied by 25/16 it would not fit in 32 bits.
    EXPECT_EQ(face.getSections()[1].getSize(), INT_MAX);
    face.convertUnits(false);
    EXPECT_EQ(face.getSideSeparation(0), 16);
    EXPECT_EQ(face.getDoorOverlay(1), -16);
    EXPECT_EQ(face.getExtraLength3(), 48);
    EXPECT_EQ(face.getSections()[0].getSize(), 48);
}

// The owning cabinet plays no part in the comparison, so equal faces of two cabinets are equal.
TEST(CabFaceSpec, FacesOfDifferentCabinetsCompareByTheirValuesAndItems)
{
    cabinet first;
    cabinet second;
    cabFaceSpec& a = first.getOrMakeCabFace(3);
    cabFaceSpec& b = second.getOrMakeCabFace(3);
    a.appendSection(cabFaceSpec::cfDRAWER, 96);
    b.appendSection(cabFaceSpec::cfDRAWER, 96);
    EXPECT_TRUE(a.equals(b));
    b.setExtraCode(1);
    EXPECT_FALSE(a.equals(b));
    b.setExtraCode(0);
    // The comparison reaches down to the shelves inside an item: both faces still hold one drawer
    // of 96, yet a single added shelf makes them differ.
    b.getSection(0).getShelves().emplace_back(0.75, 0.0, 1.0, 0);
    EXPECT_FALSE(a.equals(b));
    // An object of another type may be passed and gives a plain false.
    EXPECT_FALSE(a.equals(first));
}

TEST(CabFaceSpec, FirstAndNextItemsPassOverRails)
{
    FrontFixture fixture(kDrawerOverDoor);
    EXPECT_EQ(fixture.face->firstItemIndex(), 1);
    EXPECT_EQ(fixture.face->nextItemIndex(1), 3);
    // Only the rail at index 4 follows the door at 3, and -1 says that no further item exists.
    EXPECT_EQ(fixture.face->nextItemIndex(3), -1);
    FrontFixture lone({{kSep, INT_MAX}});
    // With nothing but a rail, the first index falls back to 0 instead of -1. A caller therefore
    // cannot take the result as proof that the item is not a rail.
    EXPECT_EQ(lone.face->firstItemIndex(), 0);
}

// The face is empty, so even index 0 is out of range. Each call must report and return without
// touching the list. The reports are matched by the text of the condition, so renaming a variable
// in one of those checks means changing the strings here as well.
TEST(CabFaceSpec, IndexesOutOfRangeReportTheirCondition)
{
    testing_support::ReportWatch watch;
    cabFaceSpec face(nullptr);
    face.setSectionSize(5, 0);
    face.removeSection(3);
    // The value is 1 and the index 3; the overlays have the indexes 0 to 2, so this is the first
    // one past the end.
    face.setDoorOverlay(1, 3);
    EXPECT_EQ(face.getSectionKind(0), cabFaceSpec::cfBLANK);
    EXPECT_GE(watch.count("sectNo < sectionList.size()"), 2);
    EXPECT_GE(watch.count("index >= 0 && index < cfcArraySize"), 1);
    EXPECT_GE(watch.count("secNo >= 0 && secNo < sectionList.size()"), 1);
}

// --- Stored forms -------------------------------------------------------------------

std::vector<uint8_t> writtenBytes(lobject& object)
{
    memoryBufferIOStream stream;
    object.write(stream);
    return stream.bytes();
}

// The version has to be set before reading, because it selects the layout. The position check at
// the end catches a reader that takes a field in the wrong width or skips one, even if the values
// tested afterwards happen to agree.
template <class T>
void readAt(T& object, const std::vector<uint8_t>& bytes, int32_t version)
{
    memoryBufferIOStream stream(bytes);
    stream.setVersion(version);
    object.read(stream);
    EXPECT_EQ(stream.tell(), bytes.size()) << "read whole at version " << version;
}

TEST(CabFaceSpec, TheNewestFormReadsBackEqual)
{
    cabinet box;
    cabFaceSpec& face = box.getOrMakeCabFace(3);
    face.setFaceType(7);
    face.setExtraCode(3);
    face.setSideSeparation(5, 0);
    face.setSideSeparation(6, 1);
    face.setDoorOverlay(7, 2);
    face.setExtraLength1(8);
    face.setExtraLength2(9);
    // Too large for 16 bits, so the value survives only if it is written and read in the wide
    // field.
    face.setExtraLength3(100000);
    face.appendSection(cabFaceSpec::cfDRAWER, 96);
    face.appendSection(cabFaceSpec::cfOPENING, 480);
    face.getSection(1).getShelves().emplace_back(0.75, 3.0, 7.0, 2);
    face.getSection(1).getShelves()[0].setReserved(11);
    face.getSection(1).setAutomaticShelves(false);
    face.getSection(0).setReserved(4);
    const std::vector<uint8_t> bytes = writtenBytes(face);
    cabFaceSpec back(nullptr);
    readAt(back, bytes, kVersionNewest);
    EXPECT_TRUE(back.equals(face));
    EXPECT_EQ(back.getSections()[1].getShelves()[0].getDepthMode(), 2);
    // Items must point to the face they were read into, not to the one that was written.
    EXPECT_EQ(back.getSections()[1].getFace(), &back);
    // Writing the copy again also reveals a stored field that equals() might pass over.
    EXPECT_EQ(writtenBytes(back), bytes);
}

// The face values of an old version up to the legacy list flag.
Bytes oldFaceHead(int32_t v, int16_t extra3)
{
    Bytes b;
    b.i16(7).i16(0).i16(16).i16(16).i16(32766).i16(32766);
    // Each field has its own version limit, so the three conditions are independent and their
    // order is the order of the bytes.
    if (v >= kVersionCabinetHeightsWide) {
        b.i32(extra3);
    } else {
        b.i16(extra3);
    }
    if (v >= kVersionFaceDoorOverlays) {
        b.i16(1).i16(2).i16(3);
    }
    if (v < kVersionFaceNoLegacySections) {
        // Zero says that no legacy list follows. The test for version 900 writes 1 here and
        // appends the list.
        b.u8(0);
    }
    return b;
}

TEST(CabFaceSpec, OldVersionsReadTheirOwnLayouts)
{
    // 901: the third extra length in 2 bytes, 32766 read as not set; no
    // overlays and no items.
    cabFaceSpec v901(nullptr);
    readAt(v901, oldFaceHead(901, 32766).get(), 901);
    EXPECT_EQ(v901.getExtraLength3(), INT_MAX);
    EXPECT_EQ(v901.getDoorOverlay(0), cabFaceSpec::kUnset16);
    EXPECT_EQ(v901.getFaceType(), 7);
    // 904: neither the legacy flag nor a list.
    cabFaceSpec v904(nullptr);
    // No item count is appended for this version, so a reader that expected one would run past the
    // end of the bytes.
    readAt(v904, oldFaceHead(904, 12).get(), 904);
    EXPECT_EQ(v904.numSections(), 0);
    EXPECT_EQ(v904.getExtraLength3(), 12);
    // 935 keeps the overlays unset; 936 reads them.
    cabFaceSpec v935(nullptr);
    Bytes b935 = oldFaceHead(935, 1);
    // An item count of zero, which these versions expect after the head.
    b935.i32(0);
    readAt(v935, b935.get(), 935);
    EXPECT_EQ(v935.getDoorOverlay(2), cabFaceSpec::kUnset16);
    cabFaceSpec v936(nullptr);
    Bytes b936 = oldFaceHead(936, 1);
    b936.i32(0);
    readAt(v936, b936.get(), 936);
    EXPECT_EQ(v936.getDoorOverlay(2), 3);
}

TEST(CabFaceSpec, ALegacyListOfVersion900IsReadInPlace)
{
    Bytes b;
    b.i16(7).i16(0).i16(16).i16(16).i16(32766).i16(32766).i16(32766).u8(1);
    // The list: capacity, used, last slot 1, count 1, slot numbers -1 and 0,
    // then the item of slot 1 (version 900: sizes in 2 bytes, three spare
    // words, both symbol flags).
    b.i32(4).i32(1).i32(1).i32(1).i32(-1).i32(0);
    b.i16(cabFaceSpec::cfDRAWER).i16(96).i16(0).i16(0).i16(0).i16(0).u8(0).u8(0);
    cabFaceSpec face(nullptr);
    readAt(face, b.get(), 900);
    ASSERT_EQ(face.numSections(), 1);
    EXPECT_EQ(face.getSections()[0].getType(), cabFaceSpec::cfDRAWER);
    EXPECT_EQ(face.getSections()[0].getSize(), 96);
    // Items that come through the legacy list need their owner set just like those of the newer
    // form.
    EXPECT_EQ(face.getSections()[0].getFace(), &face);
}

TEST(CabFaceSpec, ANegativeOrOversizedItemCountIsRefused)
{
    // The head is well formed, so the exception comes from the count. Nothing follows it in the
    // stream: INT_MAX promises items that the bytes cannot hold, and -1 is no count at all.
    for (const int32_t count : {-1, INT_MAX}) {
        Bytes b = oldFaceHead(kVersionNewest, 0);
        b.i32(count);
        memoryBufferIOStream stream(b.get());
        cabFaceSpec face(nullptr);
        EXPECT_THROW(face.read(stream), baseIOStream::exception) << count;
    }
}

// --- Items and shelves ----------------------------------------------------------------------

Bytes oldItem(int32_t v, int16_t kind, int16_t size)
{
    // At version 900 an item takes 14 bytes: kind, size and one word, three spare words and two
    // flag bytes. No shelf count follows, unlike in the newest form.
    Bytes b;
    b.i16(kind);
    if (v >= kVersionCabinetHeightsWide) {
        b.i32(size);
    } else {
        b.i16(size);
    }
    b.i16(0);
    if (v < kVersionSectionSpareGone) {
        b.i16(0).i16(0).i16(0);
    }
    b.u8(0).u8(0);
    return b;
}

TEST(CabSectionSpec, Version900SizesAreTwoBytesWith32766Automatic)
{
    cabSectionSpec automatic;
    // The 16-bit marker 32766 must widen to INT_MAX; kept as a number it would pass for a real
    // height.
    readAt(automatic, oldItem(900, cabFaceSpec::cfDRAWER, 32766).get(), 900);
    EXPECT_EQ(automatic.getSize(), INT_MAX);
    cabSectionSpec plain;
    readAt(plain, oldItem(900, cabFaceSpec::cfDRAWER, 48).get(), 900);
    EXPECT_EQ(plain.getSize(), 48);
}

TEST(CabSectionSpec, AnOldOpenItemBecomesAnOpeningWithStandardShelvesThatAreKept)
{
    cabSectionSpec item;
    // The old form holds no shelves, so they are laid out while reading, from the height of 480 /
    // 16 = 30 inches.
    readAt(item, oldItem(1249, 0, 480).get(), 1249);
    EXPECT_EQ(item.getType(), cabFaceSpec::cfOPENING);
    EXPECT_FALSE(item.hasAutomaticShelves());
    EXPECT_TRUE(item.isEvenlySpaced());
    ASSERT_EQ(item.getShelves().size(), 3u); // 30 inches: k = 4
    // Written in the newest form, the shelves are stored with the item, and reading them back must
    // neither lay them out anew nor lose them.
    const std::vector<uint8_t> bytes = writtenBytes(item);
    cabSectionSpec back;
    readAt(back, bytes, kVersionNewest);
    EXPECT_TRUE(back.equals(item));
    // Kind 13 became a right door and kind 1 lost its automatic shelves.
    cabSectionSpec old13;
    readAt(old13, oldItem(1249, 13, 480).get(), 1249);
    EXPECT_EQ(old13.getType(), cabFaceSpec::cfAUTORIGHTDOOR);
    EXPECT_FALSE(old13.hasAutomaticShelves());
}

TEST(CabSectionSpec, SizesConvertBetweenTheUnitSystems)
{
    cabSectionSpec item(nullptr, cabFaceSpec::cfDRAWER, 48);
    item.convertUnits(true);
    EXPECT_EQ(item.getSize(), 75);
    item.convertUnits(false);
    EXPECT_EQ(item.getSize(), 48);
}

TEST(CabSectionSpec, ANegativeShelfCountIsRefused)
{
    Bytes b;
    // The fields before the count are valid, so the -3 alone must cause the refusal, before it is
    // used as a number of shelves to read.
    b.i16(1).i32(100).i16(0).u8(0).u8(0).i32(-3);
    memoryBufferIOStream stream(b.get());
    cabSectionSpec item;
    EXPECT_THROW(item.read(stream), baseIOStream::exception);
}

struct ShelfCase {
    double inches;
    int32_t count;
    double spacing;
};

class StandardShelves : public testing::TestWithParam<ShelfCase> {};

TEST_P(StandardShelves, TheLayoutFollowsTheItemHeight)
{
    const ShelfCase& c = GetParam();
    // Sizes count sixteenths of an inch. The heights in the cases are whole multiples of 1/16, so
    // the cast cuts nothing off: 14.9375 * 16 is exactly 239.
    cabSectionSpec item(nullptr, cabFaceSpec::cfOPENING, static_cast<int32_t>(c.inches * 16));
    const ShelfLayout layout = cabinet_shelves::getStandardLayout(item);
    EXPECT_EQ(layout.count, c.count);
    EXPECT_DOUBLE_EQ(layout.spacing, c.spacing);
    EXPECT_DOUBLE_EQ(layout.thickness, 0.75);
}

// The first shelf appears at 15 inches; one sixteenth less gives none. The shelves divide what
// their thickness leaves into one more gap than there are shelves: (15 - 0.75) / 2 = 7.125 and (30
// - 3 * 0.75) / 4 = 6.9375.
INSTANTIATE_TEST_SUITE_P(CabinetShelf, StandardShelves,
                         testing::Values(ShelfCase{14.9375, 0, 0.0}, ShelfCase{15.0, 1, 7.125},
                                         ShelfCase{30.0, 3, 6.9375}));

TEST(CabinetShelf, ThirtyInchShelvesHaveTheirTopsAtEvenSteps)
{
    cabSectionSpec item(nullptr, cabFaceSpec::cfOPENING, 30 * 16);
    cabinet_shelves::makeStandardShelves(item);
    ASSERT_EQ(item.getShelves().size(), 3u);
    EXPECT_FALSE(item.hasAutomaticShelves());
    EXPECT_TRUE(item.isEvenlySpaced());
    double top = 0.0;
    std::vector<double> tops;
    for (const CabinetShelf& shelf : item.getShelves()) {
        // Each step is 6.9375 + 0.75 = 7.6875. Above the last top at 23.0625 one more gap of
        // 6.9375 reaches the full 30 inches. The values are exact in binary, so the vectors can be
        // compared without a tolerance.
        top += shelf.getSpacing() + shelf.getThickness();
        tops.push_back(top);
    }
    EXPECT_EQ(tops, (std::vector<double>{7.6875, 15.375, 23.0625}));
}

TEST(CabinetShelf, EvenSpacingDropsTheShelvesThatDoNotFit)
{
    struct Case {
        size_t shelves;
        size_t kept;
        double spacing;
    };
    // The item is 3 inches high. Three shelves leave 0.75 for four gaps, 0.1875 each. Four fill
    // the height exactly and stay with no gap. Five would need 3.75, so one is dropped and the
    // spacing ends at 0, never below.
    for (const Case c : {Case{3, 3, 0.1875}, Case{4, 4, 0.0}, Case{5, 4, 0.0}}) {
        cabSectionSpec item(nullptr, cabFaceSpec::cfOPENING, 3 * 16);
        for (size_t i = 0; i < c.shelves; ++i) {
            item.getShelves().emplace_back(0.75, 0.0, 0.0, 0);
        }
        cabinet_shelves::spreadEvenly(item);
        ASSERT_EQ(item.getShelves().size(), c.kept) << c.shelves;
        for (const CabinetShelf& shelf : item.getShelves()) {
            EXPECT_DOUBLE_EQ(shelf.getSpacing(), c.spacing) << c.shelves;
        }
    }
}

TEST(CabinetShelf, TheDepthModesCutTheShelfBack)
{
    // Half depth ignores the shelf's own depth of 4 and cuts 20 / 2 = 10.
    EXPECT_DOUBLE_EQ(CabinetShelf(0.75, 4.0, 0.0, CabinetShelf::kHalfDepth).getDepthCut(20.0), 10.0);
    // Here the shelf's own depth counts: 20 - 4 = 16 is cut away.
    EXPECT_DOUBLE_EQ(CabinetShelf(0.75, 4.0, 0.0, CabinetShelf::kCutFront).getDepthCut(20.0), 16.0);
    // A shelf deeper than the cabinet gives 0 and not 20 - 24 = -4. An unknown mode, as in the
    // next check, cuts nothing either.
    EXPECT_DOUBLE_EQ(CabinetShelf(0.75, 24.0, 0.0, CabinetShelf::kCutFront).getDepthCut(20.0), 0.0);
    EXPECT_DOUBLE_EQ(CabinetShelf(0.75, 4.0, 0.0, 7).getDepthCut(20.0), 0.0);
}

TEST(CabinetShelf, AShelfReadsBackEveryField)
{
    CabinetShelf shelf(0.75, 3.5, 6.25, 1);
    shelf.setReserved(-4);
    const std::vector<uint8_t> bytes = writtenBytes(shelf);
    // Pins the stored length: shelves are stored inside their item, so a longer or shorter shelf
    // would shift everything read after it.
    EXPECT_EQ(bytes.size(), 32u);
    CabinetShelf back;
    readAt(back, bytes, kVersionNewest);
    EXPECT_EQ(back, shelf);
}

} // namespace

namespace {

// Since the first matching rule decides, adding a code to an earlier set takes it away from the
// later groups. The cases include a border: 117 is still in group 1, while 118 gives 15, as do 0
// and 62.
TEST(SurfacePartGroup, CodesFallIntoTheirGroupsInRuleOrder)
{
    struct Case {
        int32_t code;
        int32_t group;
    };
    // 38 is in the sets of groups 11 and 1: the earlier rule wins; 1, 4, 9,
    // 17 and 39 are also in the cabinet set (9) but have rules of their own.
    for (const Case c : {Case{1, 4}, Case{4, 4}, Case{9, 6}, Case{17, 5}, Case{26, 8}, Case{38, 11}, Case{39, 10},
                         Case{52, 2}, Case{40, 1}, Case{117, 1}, Case{29, 9}, Case{68, 9}, Case{54, 3}, Case{106, 3},
                         Case{113, 7}, Case{96, 14}, Case{112, 14}, Case{101, 13}, Case{0, 15}, Case{118, 15},
                         Case{62, 15}}) {
        EXPECT_EQ(surfacePartGroup(c.code), c.group) << c.code;
    }
}

} // namespace
