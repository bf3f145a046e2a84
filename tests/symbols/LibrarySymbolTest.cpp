// The library symbol: its sizes in both unit systems, its stretch zones, its
// kinds, its stored form at every version, and the lookup and copying of its
// mesh between documents.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "common/ByteBuilder.h"
#include "common/OldSymbolBytes.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "materials/materialListAPI.h"
#include "model/privilegedObject.h"
#include "shape/ManufacturerTable.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "symbols/SymbolBlockFixture.h"
#include "symbols/ZeroBytes.h"

using testing_support::ByteBuilder;

namespace {

// Number that the report of a failed mesh lookup has to contain; the lookup test below counts
// reports by this text, so it must stay equal to the number the symbol code reports.
constexpr int kMeshIdMissing = 314007850;

using testing_support::OldSymbol;

// Reads a symbol that belongs to no document from bytes laid out for the given version. The
// version must match the one the bytes were built for, since the stream carries it separately
// through setVersion. A read that throws passes straight through to the caller.
std::unique_ptr<baseSymbol> readSymbolAt(const std::vector<uint8_t>& bytes, int32_t version)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    symbol->read(in);
    // A reader that takes too few bytes for a version would still return a plausible symbol; the
    // leftover count exposes it. The check is not fatal, so the symbol is still returned.
    EXPECT_EQ(in.remaining(), 0u) << "version " << version;
    return symbol;
}

// Writes at the newest version, so the result is to be read back with kVersionNewest.
std::vector<uint8_t> writtenSymbol(baseSymbol& symbol)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    symbol.write(out);
    return out.bytes();
}

// Prepares one axis for getStretchZones. The dimension of 20 is taken in the unit system in force,
// so the caller has to hold the imperial guard first. With scale 1.5 the axis grows by 20 * 0.5 =
// 10, with 1.25 by 5. Only the first two stretch numbers are set.
baseSymbol stretchedSymbol(int axis, uint8_t count, std::array<int32_t, 2> numbers, double scale)
{
    baseSymbol symbol(nullptr);
    symbol.setDimension(axis, 20.0);
    symbol.setScale(axis, scale);
    symbol.setStretchCount(axis, count);
    symbol.setStretchNumber(axis, 0, numbers[0]);
    symbol.setStretchNumber(axis, 1, numbers[1]);
    return symbol;
}

// A mesh of one triangle.
using symbol_test::oneTriangleMesh;

} // namespace

TEST(LibrarySymbol, NewSymbolAndItsUnits)
{
    // Dimensions and stretch numbers are given and returned in the current unit system, so each
    // test that compares them fixes the system first instead of relying on what an earlier test
    // left.
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    EXPECT_EQ(symbol.getDimension(0), 40.0);
    EXPECT_EQ(symbol.getDimension(1), 4.0);
    EXPECT_EQ(symbol.getDimension(2), 40.0);
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(symbol.getScale(d), 1.0);
        EXPECT_EQ(symbol.getStretchCount(d), 0);
    }
    EXPECT_EQ(symbol.getSymbolKind(), 0);
    EXPECT_EQ(symbol.getBlockIndex(), -1);
    EXPECT_EQ(symbol.getGeometryIndex(), -1);
    EXPECT_TRUE(symbol.getMaterials().empty());
    EXPECT_EQ(symbol.getPlanRotation(), 0.0);
    EXPECT_EQ(symbol.getSurfaceNormal(), (std::array<double, 3>{0.0, 0.0, 1.0}));

    symbol.setStretchNumber(0, 0, 16);
    EXPECT_EQ(symbol.getStretchNumber(0, 0), 16);
    {
        // The nested guard switches to metric for this block; the checks after the block expect
        // imperial values again, so they also depend on the guard putting the former system back.
        UnitSystemGuard metric(true);
        EXPECT_EQ(symbol.getStretchNumber(0, 0), 25) << "sixteen sixteenths are 25 millimetres";
        // Dimensions convert at 2.5 to the inch, not 2.54: 40 becomes 100. The steps below are ten
        // to the metric unit, hence 1000.
        EXPECT_EQ(symbol.getDimension(0), 100.0);
        EXPECT_EQ(symbol.getDimensionSteps(2), 1000);
        // Values set under metric must come back in imperial terms: 25 returns as 16 sixteenths,
        // and 10.0 returns as 10 / 2.5 = 4.0.
        symbol.setStretchNumber(0, 1, 25);
        symbol.setDimension(1, 10.0);
    }
    EXPECT_EQ(symbol.getStretchNumber(0, 1), 16);
    EXPECT_EQ(symbol.getDimension(1), 4.0);

    // Indices out of range are reported and touch nothing.
    testing_support::ReportWatch watch;
    // Six numbers per axis make 5 the last valid index, and three axes make 2 the last valid axis.
    // Were the numbers stored axis after axis, an unchecked write to number 6 of axis 0 would land
    // on number 0 of axis 1, which is read back below.
    symbol.setStretchNumber(0, 6, 99);
    symbol.setStretchNumber(3, 0, 99);
    symbol.setScale(-1, 2.0);
    EXPECT_EQ(symbol.getStretchNumber(1, 0), 0);
    // Getters given a bad axis answer with a neutral value: 1.0 for a scale, 0.0 for a dimension.
    EXPECT_EQ(symbol.getScale(-1), 1.0);
    EXPECT_EQ(symbol.getDimension(3), 0.0);
    // The reports are found by the text of the failed condition, so rewording a condition in the
    // symbol code breaks these counts. At least one is asked for, because several of the calls
    // above can fail the same condition.
    EXPECT_GE(watch.count("num >= 0 && num < 6"), 1);
    EXPECT_GE(watch.count("d >= 0 && d < kDimenCount"), 1);
    EXPECT_GE(watch.count("d >= 0 && d < 3"), 1);
}

TEST(LibrarySymbol, StretchZonesOfAnAxis)
{
    UnitSystemGuard imperial(false);
    // Filler that no case produces as a zone. Where a case expects it, getStretchZones must have
    // left that entry of the array alone.
    constexpr double kUntouched = -777.0;
    struct Case {
        const char* what;
        int axis;
        // Number of stretch positions from 0 to 3, or 10, which is a mode of its own with two
        // positions and not a count of ten.
        uint8_t count;
        std::array<int32_t, 2> numbers; // sixteenths
        double scale;
        // Expected return value: false when the scale is so near 1 that nothing stretches, as with
        // 1.0005, which is 0.0005 away.
        bool stretched;
        // Stays 1 except in mode 10 with two different positions, where it is the growth divided
        // by their distance: 160 and 320 sixteenths are 10 and 20 units, so 5 / 10 = 0.5; -10 to
        // 20 gives 5 / 30.
        double factor;
        // Shift of each zone, in plan units. With a growth of 10, two positive positions give 0,
        // 5, 10; two negative ones give -10, -5, 0; one on either side of the origin gives -5, 0,
        // 5. A single position splits the growth evenly on x, but on z the first zone stays at 0
        // and the second takes all 10.
        std::array<double, 4> zones;
    } cases[] = {
        {"scale within 0.001", 0, 1, {16, 0}, 1.0005, false, 1.0, {kUntouched, kUntouched, kUntouched, kUntouched}},
        {"count 0 scales whole", 0, 0, {0, 0}, 1.5, true, 1.0, {kUntouched, kUntouched, kUntouched, kUntouched}},
        // a = 20 * 0.5 = 10.
        {"two positive on y", 1, 2, {16, 32}, 1.5, true, 1.0, {0.0, 5.0, 10.0, kUntouched}},
        {"two negative on y", 1, 2, {-32, -16}, 1.5, true, 1.0, {-10.0, -5.0, 0.0, kUntouched}},
        {"two around the origin", 1, 2, {-16, 16}, 1.5, true, 1.0, {-5.0, 0.0, 5.0, kUntouched}},
        {"one positive on x", 0, 1, {16, 0}, 1.5, true, 1.0, {-5.0, 5.0, kUntouched, kUntouched}},
        {"one negative on x", 0, 1, {-16, 0}, 1.5, true, 1.0, {-5.0, 5.0, kUntouched, kUntouched}},
        {"one positive on z", 2, 1, {16, 0}, 1.5, true, 1.0, {0.0, 10.0, kUntouched, kUntouched}},
        {"three on z", 2, 3, {16, 32}, 1.5, true, 1.0,
         {0.0, 10.0 * 0.333333333333, 10.0 * 0.666666666666, 10.0}},
        // Mode 10 with equal positions: as count 1.
        {"two-position, equal", 0, 10, {16, 16}, 1.5, true, 1.0, {-5.0, 5.0, kUntouched, kUntouched}},
        // 10 and 20 plan units, a = 20 * 0.25 = 5: factor 0.5.
        {"two-position", 1, 10, {160, 320}, 1.25, true, 0.5, {0.0, 5.0, kUntouched, kUntouched}},
        {"two-position across", 1, 10, {-160, 320}, 1.25, true, 5.0 / 30.0,
         {-10.0 * 5.0 / 30.0, 20.0 * 5.0 / 30.0, kUntouched, kUntouched}},
    };
    for (const Case& c : cases) {
        baseSymbol symbol = stretchedSymbol(c.axis, c.count, c.numbers, c.scale);
        std::array<double, 4> zones{kUntouched, kUntouched, kUntouched, kUntouched};
        // Starts at a value no case expects, so a factor of 1.0 proves that the call sets it, even
        // when it returns false.
        double factor = -1.0;
        EXPECT_EQ(symbol.getStretchZones(c.axis, zones, factor), c.stretched) << c.what;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.what;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(zones[i], c.zones[i]) << c.what << " zone " << i;
        }
    }
}

TEST(LibrarySymbol, KindTable)
{
    // The subtype matters for the category alone: kind 0 is in 17 with subtype 0 and in 18 with
    // subtype 12, and kind 16 is in 17 with 100 and in 18 with 15. Layer, label layer and material
    // are looked up by kind only. Kinds 13 and 9 give 0 for category and layer but still have a
    // label layer and a material.
    struct Case {
        int32_t kind;
        int16_t subtype;
        int32_t category, layer, label, material;
    } cases[] = {
        {0, 0, 17, -8, -77, -12},   {0, 12, 18, -8, -77, -12},  {1, 100, 19, -9, -78, -16},
        {16, 100, 17, -44, -77, -12}, {16, 15, 18, -44, -77, -12}, {2, 0, 20, -10, -48, -27},
        {7, 0, 14, -5, -20, -5},    {14, 0, 21, -30, -80, -6},  {15, 0, 8, -43, -81, -10},
        {21, 0, 26, -69, -84, -26}, {13, 0, 0, 0, -20, -26},    {9, 0, 0, 0, -20, -10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(baseSymbol::getKindListCategory(c.kind, c.subtype), c.category) << c.kind << "/" << c.subtype;
        EXPECT_EQ(baseSymbol::getKindDefaultLayer(c.kind), c.layer) << c.kind;
        EXPECT_EQ(baseSymbol::getKindLabelLayer(c.kind), c.label) << c.kind;
        EXPECT_EQ(baseSymbol::getKindDefaultMaterial(c.kind), c.material) << c.kind;
    }
    EXPECT_TRUE(baseSymbol::isPlacedKind(22));
    EXPECT_FALSE(baseSymbol::isPlacedKind(7));

    baseSymbol sink(nullptr);
    // The kind is left at its initial 0, so the answers below come from the class B flag together
    // with kind 0.
    sink.setSymbolFlags(baseSymbol::kPlacementClassB);
    EXPECT_TRUE(sink.matchesPlacement(3, 0x2));
    EXPECT_FALSE(sink.matchesPlacement(3, 0x8));
    EXPECT_FALSE(sink.matchesPlacement(4, 0x2)) << "kind 0 is not of class 4";
    // These four calls share one object, so their order matters: 0x5 has bit 0x1 in common with
    // the 0x3 passed just before it.
    EXPECT_TRUE(sink.setFlags(0x3));
    EXPECT_FALSE(sink.setFlags(0x5));
    EXPECT_FALSE(sink.clearFlags(0x18));
    EXPECT_TRUE(sink.clearFlags(0x5));
}

TEST(LibrarySymbol, WrittenAndReadIsTheSame)
{
    UnitSystemGuard imperial(false);
    baseSymbol source(nullptr);
    source.setName("Double Sink");
    source.setSymbolFlags(0x800 | baseSymbol::kMirrored);
    source.setSubtype(12);
    source.setSymbolKind(16);
    source.setStoreIndices(3, 5);
    source.setDimension(0, 33.0);
    source.setScale(1, 1.25);
    source.setStretchCount(0, 2);
    // The two numbers are given in descending order, 48 before -16; the copy is expected to return
    // -16 first.
    source.setStretchNumber(0, 0, 48);
    source.setStretchNumber(0, 1, -16);
    source.setMaterials({-12, -13, 4});
    source.setPartNames({"Bowl", "Rim", "Tap"});
    source.setPlanRotation(45.0);
    source.setManufacturerId(77);
    source.setSymbolColor(byLayerColor(rgbColor(10, 20, 30)));
    auto ref = std::make_unique<baseSymbol::OldLibraryRef>();
    ref->libraryFileName = "KITCHEN";
    ref->symbolName = "DBLSINK";
    ref->kindIndex = 3;
    // The reference is moved into the symbol and the local pointer is empty afterwards, so later
    // checks have to go through source.getOldLibraryRef().
    source.setOldLibraryRef(std::move(ref));
    const std::vector<uint8_t> bytes = writtenSymbol(source);

    std::unique_ptr<baseSymbol> copy = readSymbolAt(bytes, kVersionNewest);
    EXPECT_TRUE(*copy == source);
    EXPECT_TRUE(copy->isSameAs(&source));
    // Fields are also compared one by one, so a field passed over by the equality operators cannot
    // get lost unnoticed.
    EXPECT_EQ(copy->getPartNames(), source.getPartNames());
    EXPECT_EQ(copy->getStretchNumber(0, 0), -16) << "sorted after reading";
    EXPECT_EQ(copy->getPlanRotation(), 45.0);
    // Has to stop the test when null, because the next line dereferences the pointer.
    ASSERT_NE(copy->getOldLibraryRef(), nullptr);
    EXPECT_EQ(*copy->getOldLibraryRef(), *source.getOldLibraryRef());
    ASSERT_NE(copy->getManufacturerRef(), nullptr);
    EXPECT_EQ(copy->getManufacturerRef()->getId(), 77);

    // Shares nothing but the name with the source, which shows that a matching name is not enough
    // for either comparison.
    baseSymbol other(nullptr);
    other.setName("Double Sink");
    EXPECT_FALSE(other == source);
    EXPECT_FALSE(other.isSameAs(&source));
}

TEST(LibrarySymbol, OlderVersionsReadAsTheyWereLaidOut)
{
    UnitSystemGuard imperial(false);
    {
        // OldSymbol lays out its bytes for the version it holds. That version and the one passed
        // to readSymbolAt have to change together, or the reader would meet a layout it does not
        // expect.
        OldSymbol old{1000};
        old.kind = 14;
        EXPECT_EQ(readSymbolAt(old.bytes(), 1000)->getSymbolKind(), 13) << "kinds above 12 moved up at 1046";
        // 12 is the last kind that is read unchanged from such a stream; 14 in the same version
        // comes out as 13.
        old.kind = 12;
        EXPECT_EQ(readSymbolAt(old.bytes(), 1000)->getSymbolKind(), 12);
        old.kind = 14;
        old.version = 1100;
        EXPECT_EQ(readSymbolAt(old.bytes(), 1100)->getSymbolKind(), 14);
    }
    {
        // One version before kVersionSymbolMaterialParts, the last that still uses the older
        // material layout. The reader turns it into a list of eight entries, and comparing whole
        // vectors fixes the length as well as the values.
        OldSymbol old{kVersionSymbolMaterialParts - 1};
        const std::unique_ptr<baseSymbol> symbol = readSymbolAt(old.bytes(), old.version);
        const std::vector<int32_t> expected{-32768, -32767, -32768, 3, 0, 0, 0, 0};
        EXPECT_EQ(symbol->getMaterials(), expected);
        EXPECT_EQ(symbol->getName(), "Sink") << "the imperial half of the old name";
    }
    {
        // The last version before kVersionSymbolPlanRotation; the reader supplies the rotation
        // itself.
        OldSymbol old{kVersionSymbolPlanRotation - 1};
        EXPECT_EQ(readSymbolAt(old.bytes(), old.version)->getPlanRotation(), 180.0) << "older symbols are turned";
    }
    {
        OldSymbol old{380};
        old.stretchCount = {0, 2, 0};
        const std::unique_ptr<baseSymbol> symbol = readSymbolAt(old.bytes(), 380);
        // The rotation comes out as 90 here, where the version just before
        // kVersionSymbolPlanRotation gave 180, so the two ages must not be merged into one
        // default.
        EXPECT_EQ(symbol->getPlanRotation(), 90.0);
        EXPECT_EQ(symbol->getOldLibraryRef(), nullptr);
        EXPECT_EQ(symbol->getStoredBlockOffset().length, 0.0);
        EXPECT_EQ(symbol->getStretchNumber(1, 0), 16) << "short stretch numbers, sorted";
        EXPECT_EQ(symbol->getStretchNumber(1, 1), 48);
    }
    {
        // Old placement bits become the placement classes of fixtures.
        OldSymbol old{600};
        // The old bit 0x2000 stays in the flags and class B is added to it.
        old.flags = 0x2000;
        EXPECT_EQ(readSymbolAt(old.bytes(), 600)->getSymbolFlags(), 0x2000u | baseSymbol::kPlacementClassB);
        // 0x8000 and 0x1000 together are 0x9000 and lead to class A. The class C bit in the stream
        // is dropped, because for this kind the class is derived from the old bits.
        old.flags = 0x8000 | 0x1000 | baseSymbol::kPlacementClassC;
        EXPECT_EQ(readSymbolAt(old.bytes(), 600)->getSymbolFlags(), 0x9000u | baseSymbol::kPlacementClassA);
        // Kind 2 is left out of the conversion: the same flags keep their stored class C and gain
        // no class A.
        old.kind = 2;
        EXPECT_EQ(readSymbolAt(old.bytes(), 600)->getSymbolFlags(), 0x9000u | baseSymbol::kPlacementClassC);
    }
    {
        // Kinds 0 and 1 split at subtype 100 up to 664.
        OldSymbol old{664};
        // 120 lies above the split, so version 664 turns the stored kind into 1. From 665 on the
        // stored kind is taken as it is, whatever the subtype.
        old.subtype = 120;
        EXPECT_EQ(readSymbolAt(old.bytes(), 664)->getSymbolKind(), 1);
        old.version = 665;
        EXPECT_EQ(readSymbolAt(old.bytes(), 665)->getSymbolKind(), 0);
    }
    {
        // Before 369 the elevation held the top: 30 inches high, top at 40.
        OldSymbol old{368};
        // In sixteenths the top is 640 and the height 480, so the reader has to return 640 - 480 =
        // 160. At 369 the stored 640 is already the elevation and must not be reduced.
        old.elevation = 40 * 16;
        EXPECT_EQ(readSymbolAt(old.bytes(), 368)->getElevationSteps(), 10 * 16);
        old.version = 369;
        EXPECT_EQ(readSymbolAt(old.bytes(), 369)->getElevationSteps(), 40 * 16);
    }
}

TEST(LibrarySymbol, DamagedStreamsAreRefusedAndTheSymbolKeepsItsOwn)
{
    UnitSystemGuard imperial(false);
    OldSymbol old{kVersionNewest};
    // 4 is neither a count from 0 to 3 nor the mode 10, so it is refused.
    old.stretchCount = {0, 4, 0};
    {
        baseSymbol symbol(nullptr);
        // A kind other than the initial 0, so that a symbol overwritten or reset by the failed
        // read would show.
        symbol.setSymbolKind(7);
        memoryBufferIOStream in(old.bytes());
        in.setVersion(kVersionNewest);
        // Differs from the expected code, so a read that does not throw fails the check below.
        int code = 0;
        try {
            symbol.read(in);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(code, 1) << "a stretch count of 4";
        EXPECT_EQ(symbol.getSymbolKind(), 7);
        EXPECT_EQ(symbol.getStretchCount(1), 0);
    }
    // Replaces the refused count by two accepted ones. The full stream must read without error
    // first; otherwise the exceptions in the loop would say nothing about the missing bytes.
    old.stretchCount = {10, 3, 0};
    const std::vector<uint8_t> bytes = old.bytes();
    ASSERT_EQ(readSymbolAt(bytes, kVersionNewest)->getStretchCount(0), 10);
    // Tries each shorter length, from the empty stream to one byte less than the whole. Wherever
    // the data ends, read has to throw and leave the symbol as it was, so it may not assign
    // members while it is still reading.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        baseSymbol symbol(nullptr);
        symbol.setSymbolKind(7);
        symbol.setDimension(0, 12.0);
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        in.setVersion(kVersionNewest);
        EXPECT_THROW(symbol.read(in), baseIOStream::exception) << cut;
        EXPECT_EQ(symbol.getSymbolKind(), 7) << cut;
        EXPECT_EQ(symbol.getDimension(0), 12.0) << cut;
    }

    // A negative material count is refused before anything is made.
    baseSymbol source(nullptr);
    OldSymbol probe{kVersionNewest};
    const std::vector<uint8_t> probeBytes = probe.bytes();
    // The material count follows the 3 stretch counts; find it as the
    // writer placed it: 2 materials -12, 7 in the probe.
    size_t at = 0;
    // Looks for three neighbouring 4-byte values by their low bytes: the count 2, then -12, whose
    // low byte is 256 - 12 = 0xF4, then 7. The first match is taken, so a change to the probe's
    // earlier fields could shift it.
    for (size_t i = 0; i + 12 <= probeBytes.size(); ++i) {
        if (probeBytes[i] == 2 && probeBytes[i + 4] == 0xF4 && probeBytes[i + 8] == 7) {
            at = i;
            break;
        }
    }
    // Zero means not found here. Going on would overwrite the start of the stream and test
    // something other than the count.
    ASSERT_NE(at, 0u);
    std::vector<uint8_t> negative = probeBytes;
    // Four bytes of 0xFF make the count -1.
    negative[at] = 0xFF;
    negative[at + 1] = 0xFF;
    negative[at + 2] = 0xFF;
    negative[at + 3] = 0xFF;
    memoryBufferIOStream in(negative);
    in.setVersion(kVersionNewest);
    EXPECT_THROW(source.read(in), baseIOStream::exception);
    EXPECT_TRUE(source.getMaterials().empty());

    // Counts of materials and part names larger than what follows are
    // refused as damaged data at the count, not read on until the stream
    // runs out; the part count stands after the two materials.
    ASSERT_EQ(probeBytes[at + 12], 1);
    for (const size_t countAt : {at, at + 12}) {
        std::vector<uint8_t> oversized = probeBytes;
        // Low byte first: 0xE8 is 232 and 0x03 adds 3 * 256 = 768, together 1000. The two upper
        // bytes of the count stay as they are.
        oversized[countAt] = 0xE8; // 1000
        oversized[countAt + 1] = 0x03;
        baseSymbol symbol(nullptr);
        // Own contents given before the read. With the part count damaged, the materials in the
        // stream are still sound, yet they must not replace these.
        symbol.setMaterials({4});
        symbol.setPartNames({"Kept"});
        memoryBufferIOStream damaged(oversized);
        damaged.setVersion(kVersionNewest);
        int code = -1;
        try {
            symbol.read(damaged);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        // The exact code matters: running past the end would throw as well, but would not show
        // that the count was checked against the bytes left.
        EXPECT_EQ(code, baseIOStream::kBadData) << countAt;
        EXPECT_EQ(symbol.getMaterials(), std::vector<int32_t>{4}) << countAt;
        EXPECT_EQ(symbol.getPartNames(), std::vector<std::string>{"Kept"}) << countAt;
    }
}

TEST(LibrarySymbol, MeshLookupKeepsItsIdWithoutATable)
{
    baseSymbol loose(nullptr);
    // Without a document there is no table to search, so the lookup returns null; it must not
    // reset the index to -1 on the way.
    loose.setStoreIndices(-1, 4);
    EXPECT_EQ(loose.getMesh(false), nullptr);
    EXPECT_EQ(loose.getGeometryIndex(), 4) << "a later lookup may still find the mesh";

    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    sym3DDxf mesh = oneTriangleMesh();
    mesh.mOwnedCopy = true;
    const int32_t id = document.getGenInfo()->addSymbolDxf(mesh);
    // Set on the table's entry itself, so the false expected below must come from the lookup and
    // not from how the mesh was added.
    document.getGenInfo()->getSymbolDxfEntry(id).mOwnedCopy = true;

    baseSymbol symbol(&document);
    symbol.setStoreIndices(-1, id);
    const sym3DDxf* found = symbol.getMesh(false);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isSameAs(mesh));
    EXPECT_FALSE(found->mOwnedCopy) << "a table's mesh stays with the table";

    testing_support::ReportWatch watch(true);
    // The table holds one mesh, so this id is not in it. The lookup has to return null and report
    // exactly once.
    symbol.setStoreIndices(-1, id + 5);
    EXPECT_EQ(symbol.getMesh(false), nullptr);
    EXPECT_EQ(watch.count(std::to_string(kMeshIdMissing)), 1);

    // A copy for the same document finds the equal mesh there.
    symbol.setStoreIndices(-1, id);
    // Cloning compares meshes by content, so the id stays the same and the table still holds one
    // entry.
    std::unique_ptr<baseSymbol> copy(symbol.clone(true, &document));
    EXPECT_EQ(copy->getGeometryIndex(), id);
    EXPECT_EQ(document.getGenInfo()->getSymbolDxfMap().size(), 1u);

    // Into another document the mesh is added there.
    Document other;
    other.setGenInfo(std::make_unique<genPlanInfo>(&other));
    std::unique_ptr<baseSymbol> moved(symbol.clone(true, &other));
    // The other document started with an empty table, so one entry means that the clone brought
    // its mesh along. It is then fetched through the copy, since its id there need not equal the
    // source's.
    ASSERT_EQ(other.getGenInfo()->getSymbolDxfMap().size(), 1u);
    const sym3DDxf* there = moved->getMesh(false);
    ASSERT_NE(there, nullptr);
    EXPECT_TRUE(there->isSameAs(mesh));
}

TEST(LibrarySymbol, ThePlanBlockFollowsTheSymbolIntoAnotherDocument)
{
    // The documents outlive the symbols that move into them.
    symbol_test::SymbolBlockDocument source;
    Document target;
    target.setGenInfo(std::make_unique<genPlanInfo>(&target));
    Document third;
    third.setGenInfo(std::make_unique<genPlanInfo>(&third));
    genPlanInfo& sourceInfo = *source.document.getGenInfo();
    cadBlock* block = sourceInfo.getCadBlocks().getAt(0);
    sym3DDxf mesh = oneTriangleMesh();
    const int32_t meshId = sourceInfo.addSymbolDxf(mesh);
    baseSymbol symbol(&source.document);
    symbol.setStoreIndices(0, meshId);

    // Into its own document the block it shows serves.
    std::unique_ptr<baseSymbol> same(symbol.clone(true, &source.document));
    // Same index and still one block: cloning within a document shares the block instead of
    // copying it.
    EXPECT_EQ(same->getBlockIndex(), 0);
    EXPECT_EQ(sourceInfo.getCadBlocks().countObjects(), 1);

    // Another document gets a copy of the block at a free slot of its list.
    auto* held = new cadBlock(&target);
    held->setName("held");
    // Occupies slot 0, so the copied block has to go to slot 1. Carrying the source's index 0 over
    // unchanged would point the clone at this unrelated block.
    target.getGenInfo()->getCadBlocks().setAt(0, held);
    std::unique_ptr<baseSymbol> moved(symbol.clone(true, &target));
    ASSERT_EQ(moved->getBlockIndex(), 1);
    const cadBlock* copied = target.getGenInfo()->getCadBlocks().getAt(1);
    ASSERT_NE(copied, nullptr);
    // The target must hold a block object of its own; the one object inside it shows that the
    // contents were copied too.
    EXPECT_NE(copied, block);
    EXPECT_EQ(copied->getBlockList().countObjects(), 1);
    EXPECT_EQ(moved->getDocument(), &target);
    // Starts without a block; placing it through the clone shows that index 1 is resolved in the
    // target's list and not in the source's.
    cadBlockInst instance(nullptr);
    EXPECT_TRUE(moved->placeBlockInstance(instance, Location2(0, 0), Location2(0, 1), true))
        << "the copy finds its block in its own document";
    EXPECT_EQ(instance.getBlock(), copied);
    EXPECT_EQ(sourceInfo.getCadBlocks().getAt(0), block) << "the source keeps its block";

    // Moving the symbol itself takes its block and mesh along the same way.
    symbol.transferToDocument(third);
    EXPECT_EQ(symbol.getDocument(), &third);
    // The third document's list was empty, so the first free slot is 0, the same number as before.
    // The index alone therefore proves nothing, and the block pointers are compared below.
    EXPECT_EQ(symbol.getBlockIndex(), 0);
    ASSERT_NE(third.getGenInfo()->getCadBlocks().getAt(0), nullptr);
    EXPECT_NE(third.getGenInfo()->getCadBlocks().getAt(0), block);
    ASSERT_NE(symbol.getMesh(false), nullptr);
    EXPECT_TRUE(symbol.getMesh(false)->isSameAs(mesh));
    // Copied into a plan, the symbol registers its parts there and joins
    // the plan's document; an equal mesh there serves.
    plan floor(&target);
    baseSymbol placed(&source.document);
    placed.setStoreIndices(0, meshId);
    placed.copyGeometryToPlan(floor);
    EXPECT_EQ(placed.getDocument(), &target);
    ASSERT_GE(placed.getBlockIndex(), 0);
    EXPECT_NE(target.getGenInfo()->getCadBlocks().getAt(placed.getBlockIndex()), block);
    EXPECT_EQ(target.getGenInfo()->getSymbolDxfMap().size(), 1u);
    ASSERT_NE(placed.getMesh(false), nullptr);
    EXPECT_TRUE(placed.getMesh(false)->isSameAs(mesh));
    // A symbol without a block keeps its id, and no block is made for it.
    baseSymbol blockless(&source.document);
    blockless.setStoreIndices(-1, meshId);
    blockless.transferToDocument(third);
    EXPECT_EQ(blockless.getBlockIndex(), -1);
    // The one block counted here came with the earlier transfer of the first symbol; this transfer
    // must not add a second.
    EXPECT_EQ(third.getGenInfo()->getCadBlocks().countObjects(), 1);
}

namespace {

// Centring the depth offset moves the mesh of one symbol: two symbols show
// one mesh of the document's table; the one centred gets a moved mesh of
// its own in the table, the other keeps the mesh where it was. A symbol
// already centred, or one without a mesh, changes nothing; a symbol of no
// document moves a private copy.
TEST(LibrarySymbol, CentringTheDepthOffsetMovesOnlyItsOwnCopyOfASharedMesh)
{
    UnitSystemGuard imperial(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    // Kept outside the table for comparison, so a change to the shared entry can be detected
    // afterwards.
    const sym3DDxf original = symbol_test::oneTriangleMesh();
    const int32_t shared = info.addSymbolDxf(original);
    baseSymbol centred(&document);
    baseSymbol other(&document);
    for (baseSymbol* symbol : {&centred, &other}) {
        // A depth of 10 makes the expected offset 5.
        symbol->setDimension(1, 10.0);
        symbol->setStoreIndices(-1, shared);
    }

    centred.centerDepthOffset();
    EXPECT_DOUBLE_EQ(centred.getInsertOffset(1), 5.0);
    // A new id is essential: moving the mesh under the shared id would move it for the other
    // symbol too. The table then holds two entries, the shared mesh and the moved one.
    EXPECT_NE(centred.getGeometryIndex(), shared);
    EXPECT_EQ(info.getSymbolDxfMap().size(), 2u);
    const sym3DDxf* moved = centred.getMesh(false);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->mFaces.size(), 1u);
    // Moved by the half depth along y.
    EXPECT_DOUBLE_EQ(moved->mFaces[0].mVertices[0].y, 5.0);
    // Vertex 2 goes from 1 to 6 while the x checked next stays at 1, so the whole mesh shifts
    // along y and is not scaled.
    EXPECT_DOUBLE_EQ(moved->mFaces[0].mVertices[2].y, 6.0);
    EXPECT_DOUBLE_EQ(moved->mFaces[0].mVertices[1].x, 1.0);
    // The other symbol's mesh stays as it was.
    EXPECT_EQ(other.getGeometryIndex(), shared);
    ASSERT_NE(other.getMesh(false), nullptr);
    EXPECT_TRUE(other.getMesh(false)->isSameAs(original));
    EXPECT_DOUBLE_EQ(other.getInsertOffset(1), 0.0);

    // Centred already: nothing moves again.
    const int32_t movedId = centred.getGeometryIndex();
    // A second call must do nothing. Applying the shift again would put the first vertex at 10 and
    // could add a third mesh to the table.
    centred.centerDepthOffset();
    EXPECT_EQ(centred.getGeometryIndex(), movedId);
    EXPECT_EQ(info.getSymbolDxfMap().size(), 2u);
    EXPECT_DOUBLE_EQ(centred.getMesh(false)->mFaces[0].mVertices[0].y, 5.0);

    // Without a mesh the offset stays.
    baseSymbol meshless(&document);
    meshless.setDimension(1, 10.0);
    meshless.centerDepthOffset();
    // The depth of 10 would give 5, but an offset without a mesh to move along with it is left at
    // 0.
    EXPECT_DOUBLE_EQ(meshless.getInsertOffset(1), 0.0);

    // A symbol of no document moves its private copy.
    baseSymbol loose(nullptr);
    loose.setDimension(1, 4.0);
    // The symbol gets its own copy of the mesh and owns it, so it may be moved in place; half of
    // the depth 4 gives the offset 2.
    loose.setGeometry3D(std::make_unique<sym3DDxf>(original));
    loose.centerDepthOffset();
    EXPECT_DOUBLE_EQ(loose.getInsertOffset(1), 2.0);
    ASSERT_NE(loose.getMesh3D(), nullptr);
    EXPECT_DOUBLE_EQ(loose.getMesh3D()->mFaces[0].mVertices[0].y, 2.0);
    // The document's table is untouched by the loose symbol and still holds the two meshes from
    // before.
    EXPECT_EQ(info.getSymbolDxfMap().size(), 2u);
}

} // namespace
