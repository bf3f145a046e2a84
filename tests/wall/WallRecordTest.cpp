// The stored wall record: the newest layout written and read back, the
// layouts of older versions read, and damaged records refused.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "common/EmptyPartBytes.h"
#include "common/LegacyFloorFiles.h"
#include "common/TestSupport.h"
#include "common/ByteBuilder.h"
#include "common/OldWallRecordBytes.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Angles.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "materials/materialListAPI.h"
#include "model/TaggedObjectStream.h"
#include "openings/door.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

using testing_support::LittleEndianBytes;

using old_wall_record::Bytes;
using old_wall_record::OldRecord;
using old_wall_record::componentBytes;
using old_wall_record::outletBytes;
using old_wall_record::taggedBytes;

// Reads a record into a new wall; the stream must end where the record does.
std::unique_ptr<Wall> readRecord(const std::vector<uint8_t>& bytes, int32_t v, plan* floor = nullptr)
{
    // The version and the plan must be set before read(): the version picks the layout, and the
    // plan is the floor whose vertex table a record's vertex numbers point into. With no floor
    // given, the numbers have no table to point into.
    memoryBufferIOStream stream(bytes);
    stream.setVersion(v);
    stream.setCurrentPlan(floor);
    auto wall = std::make_unique<Wall>();
    wall->read(stream);
    // Without this check a reader that stopped short of the last field would go unseen. It is an
    // EXPECT, so the wall is still handed back and the caller's own checks run as well.
    EXPECT_EQ(stream.tell(), bytes.size()) << "version " << v;
    return wall;
}

std::vector<uint8_t> writeRecord(Wall& wall)
{
    // No version is set here, so the stream's own default decides the layout; the callers read the
    // bytes back as kVersionNewest, or from a stream with the same default.
    memoryBufferIOStream stream;
    wall.write(stream);
    return stream.bytes();
}

TEST(WallRecord, ANewestRecordReadsBackEqualAndWritesTheSameBytes)
{
    // false is the imperial system, as the part-size test shows by passing its metric flag here.
    // Sizes in some layouts are counts of units, so each test that compares lengths pins the
    // system first.
    UnitSystemGuard units(false);
    Wall wall;
    wall.setReferenceLine(pvector(Location2(3, 4), Location2(103, 4)));
    wall.createEndVertices(false);
    wall.setThickness(5.5);
    wall.setWallTypeIndexes(0, 0, 0);
    wall.getLowerPart().setCentreOffset(1.25);
    wall.setEndOffset(0, 0.5);
    wall.setEndOffset(1, -0.75);
    // Bits 0, 9, 11 and 31. The top bit matters: a flag word carried through a narrower or signed
    // value on the way would not come back as 0x80000A01u.
    wall.setWallFlags(0x80000A01);
    wall.setRailing(true);
    wall.setFurred(true);
    wall.setNoMerge(true);
    wall.setMergeOption(9, 1);
    // Bit 17 lies above the low 16 bits, so a railing flag word stored in two bytes would come
    // back as 0x49.
    wall.setRailingFlags(0x20049);
    wall.setRailingHeight(640);
    wall.setFootingHeight(9.5);
    for (int part = 0; part < 4; ++part) {
        wall.setWallMaterial(part, static_cast<uint16_t>(10 + part));
    }
    wall.setSymbolMode(0, 1);
    wall.setSymbolMode(1, 2);
    // The mode -1 is read back below as 255, the value -1 takes in an unsigned byte.
    wall.setSymbolModeChecked(2, -1);
    wall.setLayerId(-24);
    wall.setDisplayPart(2);
    WallHeightSegment top(WallHeightSegment::kTop, 96.0, 108.0);
    top.setPosition(1, 100.0);
    top.setLayers(0, 3);
    wall.getHeightSegments().push_back(top);
    wall.getCoverings().emplace_back();
    wall.getCoverings()[0].setHeights(10.0, 30.0);
    // The two attached ids keep their default values; the getters below check just their number,
    // and the byte comparison at the end covers the values.
    wall.getAttachedWallIds().resize(2);

    // Two kinds of check follow. A field that neither write() nor read() handled would leave the
    // bytes equal, so the getters catch it; the byte comparison covers what has no getter check of
    // its own.
    const std::vector<uint8_t> bytes = writeRecord(wall);
    std::unique_ptr<Wall> back = readRecord(bytes, kVersionNewest);
    EXPECT_EQ(back->getReferenceLine().getStart(), Location2(3, 4));
    EXPECT_DOUBLE_EQ(back->getLength(), 100.0);
    EXPECT_DOUBLE_EQ(back->getThickness(), 5.5);
    EXPECT_DOUBLE_EQ(back->getLowerPart().getCentreOffset(), 1.25);
    EXPECT_DOUBLE_EQ(back->getEndOffset(0), 0.5);
    EXPECT_DOUBLE_EQ(back->getEndOffset(1), -0.75);
    EXPECT_EQ(back->getWallFlags(), 0x80000A01u);
    EXPECT_TRUE(back->isRailing());
    EXPECT_TRUE(back->isFurred());
    EXPECT_TRUE(back->isNoMerge());
    EXPECT_EQ(back->getMergeOption(9), 1);
    EXPECT_EQ(back->getRailingFlags(), 0x20049u);
    EXPECT_EQ(back->getRailingHeight(), 640);
    EXPECT_DOUBLE_EQ(back->getFootingHeight(), 9.5);
    for (int part = 0; part < 4; ++part) {
        EXPECT_EQ(back->getWallMaterial(part), 10 + part) << part;
    }
    EXPECT_EQ(back->getSymbolMode(0), 1);
    EXPECT_EQ(back->getSymbolMode(1), 2);
    EXPECT_EQ(back->getSymbolMode(2), 255);
    LayerID layer;
    back->getLayerId(layer);
    EXPECT_EQ(layer.value(), -24);
    EXPECT_EQ(back->getDisplayPart(), 2);
    ASSERT_EQ(back->getHeightSegments().size(), 1u);
    EXPECT_EQ(back->getHeightSegments()[0], top);
    ASSERT_EQ(back->getCoverings().size(), 1u);
    EXPECT_TRUE(back->getCoverings()[0].equals(wall.getCoverings()[0]));
    // The covering must point to the wall that was read, not to the one that was written, so
    // read() has to set this link itself.
    EXPECT_EQ(back->getCoverings()[0].getOwnerWall(), back.get());
    EXPECT_EQ(back->getAttachedWallIds().size(), 2u);
    // A wall written alone names no vertices of a table and gets its own.
    EXPECT_EQ(back->getVertices().size(), 2u);
    const std::vector<uint8_t> again = writeRecord(*back);
    // The loop names the first differing byte and stops, which is easier to use than a dump of two
    // long vectors. It runs over the shorter length to stay inside both; a difference in length
    // alone is left to the comparison after it.
    for (size_t i = 0; i < std::min(again.size(), bytes.size()); ++i) {
        if (again[i] != bytes[i]) {
            ADD_FAILURE() << "first difference at " << i << " of " << bytes.size();
            break;
        }
    }
    EXPECT_EQ(again, bytes);
}

// A record read into a wall replaces its line: the wall is curved exactly
// when the line it read is an arc, whatever it held before.
TEST(WallRecord, AReadWallIsCurvedExactlyWhenTheLineItReadIsAnArc)
{
    UnitSystemGuard units(false);
    const cirArc arc(Location2(0, 0), 50.0, 0.0, Vector2::kPi / 2.0, false);
    const Line straight(pvector(Location2(0, 0), Location2(100, 0)));
    for (const bool curved : {false, true}) {
        Wall written;
        // The cast binds a reference to the arc and does not slice it, so setReferenceLine() still
        // receives an object whose dynamic type is cirArc.
        written.setReferenceLine(curved ? static_cast<const Line&>(arc) : straight);
        written.createEndVertices(false);
        const std::vector<uint8_t> bytes = writeRecord(written);
        Wall wall;
        // The wall starts with the opposite kind of line. A read that filled the values into the
        // line object already there would leave the wrong type behind, in both directions.
        wall.setReferenceLine(curved ? straight : static_cast<const Line&>(arc));
        memoryBufferIOStream stream(bytes);
        stream.setVersion(kVersionNewest);
        wall.read(stream);
        EXPECT_EQ(stream.tell(), bytes.size());
        // The type of the stored line and the wall's own answer are checked apart, since
        // isCurved() could otherwise go on telling of the line held before.
        EXPECT_EQ(dynamic_cast<const cirArc*>(&wall.getRefLine()) != nullptr, curved);
        EXPECT_EQ(wall.isCurved(), curved);
    }
}

// Little-endian values put into a record in place.
void pokeRecordValue(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width)
{
    // A failed ASSERT leaves this helper only; the calling test goes on with the bytes unchanged.
    ASSERT_LE(at + width, bytes.size());
    for (size_t i = 0; i < width; ++i) {
        // The low byte goes first and anything above the width is dropped: 0x20049 with a width of
        // 4 becomes 49 00 02 00.
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

TEST(WallRecord, EveryStoredValueOfTheNewestRecordIsReadIntoItsOwnPlace)
{
    // Each scalar field of the record is given a value of its own, unlike
    // the defaults and its neighbours; read and written again, every byte
    // comes back where it was. A value read into another member, or not
    // read at all, comes back elsewhere or as the default.
    UnitSystemGuard units(false);
    Wall wall;
    wall.setReferenceLine(pvector(Location2(3, 4), Location2(103, 4)));
    wall.createEndVertices(false);
    // Four different values stored one after another make a pattern of eight bytes that can be
    // searched for: 0x0A1B is stored as 1B 0A. The place found, m, is the anchor for the offsets
    // below, so a field added to the record between m and a listed place shifts that offset.
    const std::array<uint16_t, 4> materials = {0x0A1B, 0x0A2B, 0x0A3B, 0x0A4B};
    for (int part = 0; part < 4; ++part) {
        wall.setWallMaterial(part, materials[size_t(part)]);
    }
    std::vector<uint8_t> bytes = writeRecord(wall);
    const std::vector<uint8_t> anchor = {0x1B, 0x0A, 0x2B, 0x0A, 0x3B, 0x0A, 0x4B, 0x0A};
    const auto found = std::search(bytes.begin(), bytes.end(), anchor.begin(), anchor.end());
    ASSERT_NE(found, bytes.end());
    const size_t m = static_cast<size_t>(found - bytes.begin());
    // The flag bytes start at m - 57. As m is unsigned, a smaller value would wrap round to a huge
    // offset instead of going negative.
    ASSERT_GE(m, 57u);
    // The 25 flag bytes, no attached walls, the two last flag bytes.
    const uint32_t flagPattern = 0x1B3C7A5u;
    // One byte for each flag, bit i of the pattern into byte i: the low bits 0xA5 give 1, 0, 1, 0,
    // 0, 1, 0, 1. Since the pattern does not repeat regularly, flags read one place off come back
    // as other bytes.
    for (size_t i = 0; i < 25; ++i) {
        pokeRecordValue(bytes, m - 57 + i, (flagPattern >> i) & 1u, 1);
    }
    // The 25 flags fill m - 57 to m - 33 and the four-byte count of attached walls starts at m -
    // 32, so the next flags are at m - 28 and m - 27. They get different values so that swapping
    // them shows.
    pokeRecordValue(bytes, m - 28, 1, 1); // wallOption29
    pokeRecordValue(bytes, m - 27, 0, 1); // noMerge
    // Places from the materials, or back from the record's end.
    struct Field {
        // Signed, because places before the materials are negative. With fromEnd set it is a
        // positive distance back from the record's end, which is used for fields that come after
        // the lists of variable length.
        ptrdiff_t at;
        uint64_t value;
        size_t width;
        bool fromEnd = false;
    };
    const Field fields[] = {
        {-26, 7, 2},         // lower pitch
        {-24, 9, 2},         // upper pitch
        {-22, 1234, 4},      // upper pitch start
        {-18, 2345, 4},      // roof length
        {-12, 700, 4},       // railing height
        {8, 1111, 2},        // newel spacing
        {10, 77, 2},         // baluster spacing
        {12, 5, 2},          // rail value
        {14, 999, 4},        // newel height
        {18, 33, 2},         // newel width
        {20, 22, 2},         // baluster width
        {22, 0x20049, 4},    // railing flags
        {26, 3, 2},          // lower type for split
        {28, 1, 2},          // baluster mode
        {30, 2, 2},          // newel mode
        {32, 1, 2},          // panel mode
        {25, 640, 4, true},  // roof return length
        {21, 12, 4, true},   // roof return size
        {17, 2, 4, true},    // roof return kind
        {13, 1, 1, true},    // roof return option
        {8, 1, 4, true},     // display part
        {4, 42, 4, true},    // extra value
    };
    for (const Field& f : fields) {
        // The sum is taken in signed numbers so that negative places work: -26 gives m - 26, while
        // 25 with fromEnd gives the size less 25.
        const size_t at = f.fromEnd ? bytes.size() - size_t(f.at) : size_t(ptrdiff_t(m) + f.at);
        pokeRecordValue(bytes, at, f.value, f.width);
    }
    double footing = 11.25;
    uint64_t footingBits = 0;
    // The bits of the double are copied into an integer so that the same helper can store them;
    // memcpy does this without reading the object through a pointer of another type. 11.25 is
    // exact in binary, so the comparison after reading needs no tolerance.
    std::memcpy(&footingBits, &footing, sizeof footing);
    pokeRecordValue(bytes, m - 8, footingBits, 8);
    // The reserved word is ignored when read and written as 0.
    std::vector<uint8_t> expected = bytes;
    // This comes after expected was copied, and the order matters: expected still has the writer's
    // 0 in this word, while the bytes handed to the reader have 0x5A5A. If the reader kept the
    // word, the second writing would differ here.
    pokeRecordValue(bytes, m - 14, 0x5A5A, 2);

    std::unique_ptr<Wall> back = readRecord(bytes, kVersionNewest);
    // A round trip alone would not notice two members swapped in the reader and the writer alike.
    // These getters tie some of the places to the members that must hold them.
    EXPECT_EQ(back->getRailingHeight(), 700);
    EXPECT_DOUBLE_EQ(back->getFootingHeight(), 11.25);
    EXPECT_EQ(back->getNewelWidth(), 33);
    EXPECT_EQ(back->getRailingFlags(), 0x20049u);
    EXPECT_EQ(back->getSymbolMode(1), 2);
    EXPECT_EQ(back->getRoofReturnLength(), 640);
    EXPECT_EQ(back->getDisplayPart(), 1);
    // Bits 0 and 23 of the pattern are both 1: the first flag byte is the invisible flag and the
    // one at index 23 is the furred flag, the same index the version 1500 record uses.
    EXPECT_EQ(back->isInvisible(), (flagPattern & 1u) != 0);
    EXPECT_EQ(back->isFurred(), ((flagPattern >> 23) & 1u) != 0);
    const std::vector<uint8_t> again = writeRecord(*back);
    // An ASSERT, because the loop below indexes expected with positions taken from again.
    ASSERT_EQ(again.size(), expected.size());
    for (size_t i = 0; i < again.size(); ++i) {
        if (again[i] != expected[i]) {
            // Both distances are printed because the field table counts from the materials in some
            // rows and from the end in others; one of the two numbers can be looked up there
            // directly.
            ADD_FAILURE() << "first difference at byte " << i << ", " << ptrdiff_t(i) - ptrdiff_t(m)
                          << " from the materials, " << ptrdiff_t(again.size() - i) << " from the end";
            break;
        }
    }
    EXPECT_EQ(again, expected);
}

TEST(WallRecord, Version1400ReadsABareLineAndTheLegacyFlagWord)
{
    UnitSystemGuard units(false);
    OldRecord record;
    // The direction (0, 1) and the length 50 are given apart, as the line stores them, instead of
    // a second point.
    record.line = pvector(Location2(7, 8), Vector2(0.0, 1.0, 50.0));
    // invisible, railing, furred and no-merge
    record.legacyWord = (1u << 0) | (1u << 6) | (1u << 27) | (1u << 30) | (1u << 8);
    std::unique_ptr<Wall> wall = readRecord(record.bytes(1400), 1400);
    EXPECT_EQ(wall->getReferenceLine().getStart(), Location2(7, 8));
    EXPECT_DOUBLE_EQ(wall->getLength(), 50.0);
    EXPECT_TRUE(wall->isInvisible());
    EXPECT_TRUE(wall->isRailing());
    EXPECT_TRUE(wall->isFurred());
    EXPECT_TRUE(wall->isNoMerge());
    // Bit 8 is set in the word too and must not turn the wall into a beam. Old curved walls take
    // their arc option from that same bit, as the version 1200 arc test shows.
    EXPECT_FALSE(wall->isBeam());
    // The part record of this version stores sizes as doubles.
    EXPECT_DOUBLE_EQ(wall->getThickness(), 6.0);
}

TEST(WallRecord, Version1500ReadsTheFlagBytesAndTakesTheGeneratedFlagFromTheAtticFlag)
{
    OldRecord record;
    record.flagBytes[4] = 1; // attic
    // The stored 0 is overruled while the version is below 1514: the same two bytes, attic 1 and
    // generated 0, give a generated wall at version 1500 and one that is not generated at version
    // 1516.
    record.flagBytes[8] = 0; // generated, as stored
    record.flagBytes[23] = 1; // furred, after the two spare bytes
    record.lastFlags = {1, 1};
    std::unique_ptr<Wall> wall = readRecord(record.bytes(1500), 1500);
    EXPECT_TRUE(wall->isAtticWall());
    EXPECT_TRUE(wall->isAutoGenerated());
    EXPECT_TRUE(wall->isFurred());
    EXPECT_TRUE(wall->isNoMerge());
    EXPECT_EQ(wall->getMergeOption(9), 1);
    EXPECT_TRUE(wall->getAttachedWallIds().empty());
    // A null line became a default line.
    EXPECT_DOUBLE_EQ(wall->getReferenceLine().getVector().dx, Line().getPvector().getVector().dx);
    // From 1514 on the stored byte counts.
    record.flagBytes[4] = 1;
    std::unique_ptr<Wall> later = readRecord(record.bytes(1516), 1516);
    EXPECT_FALSE(later->isAutoGenerated());
}

TEST(WallRecord, ALineWithoutDirectionTakesTheFirstAngleCodeBeforeAnyOtherRepair)
{
    // The program fills the table of standard angles when it starts.
    const int16_t activeCodes = gActiveAngleCodes;
    initStandardAngles();
    // gActiveAngleCodes gets back the value it had before the fill. The table stays filled, but
    // this variable is unchanged for the tests that run later in the same process.
    gActiveAngleCodes = activeCodes;
    // The expectations below compare with this same table. If it were not filled they would
    // compare the reader's result with an unset entry, so code 1 is pinned to the direction (1, 0)
    // first.
    ASSERT_DOUBLE_EQ(angleCodeCos(1), 1.0);
    // Even a line too short to count keeps that direction: the repair of
    // degenerate lines looks at the direction it already has.
    for (double length : {0.005, 40.0}) {
        // Both lengths must survive. 0.005 is short enough for the repair of degenerate lines,
        // which would make it 0, as the last part of this test shows; it escapes because the zero
        // direction was already replaced when that repair looks.
        OldRecord record;
        record.line = pvector(Location2(1, 2), Vector2(0.0, 0.0, length));
        std::unique_ptr<Wall> wall = readRecord(record.bytes(1400), 1400);
        EXPECT_DOUBLE_EQ(wall->getReferenceLine().getVector().dx, angleCodeCos(1)) << length;
        EXPECT_DOUBLE_EQ(wall->getReferenceLine().getVector().dy, angleCodeSin(1)) << length;
        EXPECT_DOUBLE_EQ(wall->getLength(), length);
    }
    // A short line with a tiny direction becomes (1, 0) of length 0.
    OldRecord record;
    // The direction is small but not zero, so the angle code is not used and the repair of
    // degenerate lines acts instead, replacing the direction and the length.
    record.line = pvector(Location2(1, 2), Vector2(0.0, -0.02, 0.005));
    std::unique_ptr<Wall> wall = readRecord(record.bytes(1400), 1400);
    EXPECT_DOUBLE_EQ(wall->getReferenceLine().getVector().dx, 1.0);
    EXPECT_DOUBLE_EQ(wall->getReferenceLine().getVector().dy, 0.0);
    EXPECT_DOUBLE_EQ(wall->getLength(), 0.0);
}

TEST(WallRecord, PartSizesOfOldVersionsAreCountsOfUnits)
{
    struct Case {
        bool metric;
        int32_t v;
        double thickness;
    };
    // The same count of 96 is read in sixteenths of an inch or in tenths: 96 / 16 is 6.0 and 96 /
    // 10 is 9.6.
    for (const Case& c : {Case{false, 1311, 6.0}, Case{true, 1311, 9.6}}) {
        UnitSystemGuard units(c.metric);
        OldRecord record;
        record.mainThickness = 96;
        record.halfUnitOffset = 32;
        std::unique_ptr<Wall> wall = readRecord(record.bytes(c.v), c.v);
        EXPECT_DOUBLE_EQ(wall->getThickness(), c.thickness) << c.metric;
    }
    // A centre offset of 32 half units: 1.0 imperial, 1.6 metric. Before
    // 1316 the main part's offset goes to the pending table, so the lower
    // part's record is read directly here.
    for (const auto& [metric, expected] : {std::pair{false, 1.0}, std::pair{true, 1.6}}) {
        // A half unit is 1/32 in the imperial system and 1/20 in the metric one, so 32 of them
        // give 32 / 32 = 1.0 or 32 / 20 = 1.6.
        UnitSystemGuard units(metric);
        Bytes b;
        // The wall type index comes first and the centre offset last. At version 1315 the offset
        // is a 16-bit count, while the records from 1447 in the next test hold it as a double.
        b.i16(0).f64(0.0).i16(32);
        memoryBufferIOStream stream(b.get());
        stream.setVersion(1315);
        WallPart part;
        part.read(stream);
        EXPECT_DOUBLE_EQ(part.getCentreOffset(), expected) << metric;
    }
}

TEST(WallRecord, OnlyVersion1448HasTwoBytesAfterThePartsCentreOffset)
{
    // The neighbours on both sides are read as well, so a skip written as "from 1448 on" or "up to
    // 1448" fails on one of them.
    for (int32_t v : {1447, 1448, 1449}) {
        Bytes b;
        b.i16(3).f64(4.0).f64(0.5);
        if (v == 1448) {
            // The two extra bytes are not zero, so they would show if they were taken for part of
            // a value. The position check below tells whether they were stepped over at 1448 and
            // at no other version here.
            b.i16(0x7777);
        }
        memoryBufferIOStream stream(b.get());
        stream.setVersion(v);
        WallPart part;
        part.read(stream);
        EXPECT_EQ(stream.tell(), b.size()) << v;
        EXPECT_EQ(part.getWallTypeIndex(), 3);
        EXPECT_DOUBLE_EQ(part.getCentreOffset(), 0.5);
    }
}

TEST(WallRecord, Version446KeepsTheFourthMaterialAtTheDefault)
{
    OldRecord record;
    record.materials = {11, 12, 13, 14};
    std::unique_ptr<Wall> wall = readRecord(record.bytes(446), 446);
    EXPECT_EQ(wall->getWallMaterial(0), 11);
    EXPECT_EQ(wall->getWallMaterial(2), 13);
    // 0x8000 is what a part keeps when the record brings no material for it. The 14 set above must
    // not turn up here.
    EXPECT_EQ(wall->getWallMaterial(3), 0x8000);
}

TEST(WallRecord, AnOldRailingRecordGetsItsFlagsConverted)
{
    UnitSystemGuard units(false);
    OldRecord record;
    record.railingFlags = 0x24; // solid, post to ceiling
    // In sixteenths, 64 less the 2 that make an eighth of an inch is the 62 expected as the newel
    // width below.
    record.mainThickness = 64; // 4 inches
    std::unique_ptr<Wall> wall = readRecord(record.bytes(400), 400);
    // The flag word itself stays as stored. The conversion shows in other members: the newel's
    // symbol mode, which has index 1, and the newel width.
    EXPECT_EQ(wall->getRailingFlags(), 0x24u);
    EXPECT_EQ(wall->getSymbolMode(1), 1);
    // The thickness less an eighth of an inch, in sixteenths.
    EXPECT_EQ(wall->getNewelWidth(), 62);
}

TEST(WallRecord, Version1300LeavesItsOffsetUntilTheRepairMovesTheWall)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    OldRecord record;
    record.line = pvector(Location2(0, 0), Vector2(1.0, 0.0, 100.0));
    // 64 half units of 1/32 inch are the 2.0 expected as the pending offset. Reading only notes
    // it; the line does not move until applyPendingWallOffsets() runs over the document.
    record.halfUnitOffset = 64; // 2 inches
    std::unique_ptr<Wall> read = readRecord(record.bytes(1300), 1300, floor);
    Wall* wall = read.release();
    EXPECT_DOUBLE_EQ(wall->getPendingOffset(), 2.0);
    // From here the floor's wall list holds the wall, which is why it was released from its
    // unique_ptr. The slot and the plan index are set by hand and must agree.
    floor->getWalls().setAt(0, wall);
    wall->setPlanIndex(0);
    Wall::applyPendingWallOffsets(document, 1300);
    // The offset is cleared once it is applied, so it does not remain pending on a wall that has
    // already moved.
    EXPECT_DOUBLE_EQ(wall->getPendingOffset(), 0.0);
    // The line moved by 2 toward side 1, along its right normal.
    EXPECT_DOUBLE_EQ(wall->getEndPoint(0).y, -2.0);
}

TEST(WallRecord, Version1317ListsTheMiddleVerticesAfterTheEnds)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    std::vector<WallVertex*>& table = floor->getWallVertexTable();
    for (double x : {0.0, 100.0, 30.0, 60.0}) {
        table.push_back(new WallVertex(Location2(x, 0)));
    }
    // A copy of the plain pointers. The name table above is a reference to the floor's own list,
    // and the expected order must not depend on what reading does to that list.
    std::vector<WallVertex*> raw = table;
    OldRecord record;
    // Vertex numbers count from 1, so 1 to 4 name the table's entries 0 to 3, at x = 0, 100, 30
    // and 60.
    record.vertices = {1, 2, 3, 4};
    // Up to 1317 the two ends come first, so the numbers are start, end, 30, 60, and the reader
    // must move the end to the back: 0, 30, 60, 100. From 1318 on the order in the record is taken
    // as it stands.
    for (const auto& [v, order] : {std::pair{1317, std::vector<int>{0, 2, 3, 1}},
                                   std::pair{1318, std::vector<int>{0, 1, 2, 3}}}) {
        std::unique_ptr<Wall> wall = readRecord(record.bytes(v), v, floor);
        ASSERT_EQ(wall->getVertices().size(), 4u) << v;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(wall->getVertices()[i].get(), raw[size_t(order[i])]) << v << " " << i;
            // The link runs both ways: the wall holds the vertex, and the vertex must list the
            // wall.
            EXPECT_TRUE(wall->getVertices()[i]->hasWall(wall.get()));
        }
    }
    floor->releaseTableVertices();
}

TEST(WallRecord, AVertexBeyondTheTableIsRefused)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    floor->getWallVertexTable().push_back(new WallVertex(Location2(0, 0)));
    OldRecord record;
    // The table has one vertex, so 1 is valid and 5 is not. The failure must come from the second
    // number and name it as the record stores it, counted from 1.
    record.vertices = {1, 5};
    const std::vector<uint8_t> bytes = record.bytes(kVersionNewest - 1);
    memoryBufferIOStream stream(bytes);
    stream.setVersion(kVersionNewest - 1);
    stream.setCurrentPlan(floor);
    Wall wall;
    // A try block is used where EXPECT_THROW would not do, because the code and the text of the
    // error are both looked at.
    try {
        wall.read(stream);
        FAIL() << "read a vertex beyond the table";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
        EXPECT_NE(std::string(error.what()).find("vertex 5"), std::string::npos) << error.what();
    }
    floor->releaseTableVertices();
}

TEST(WallRecord, AnElectricalListWithAGapKeepsBothObjects)
{
    OldRecord record;
    // Three slots with the middle one empty. The wall keeps no place for the gap, so two objects
    // are left, each linked to the wall that was read.
    record.electricals = {true, false, true};
    std::unique_ptr<Wall> wall = readRecord(record.bytes(kVersionNewest - 1), kVersionNewest - 1);
    ASSERT_EQ(wall->getMountedObjects().size(), 2u);
    for (lobject* object : wall->getMountedObjects()) {
        EXPECT_EQ(dynamic_cast<Electrical*>(object)->getAttachedWall(), wall.get());
    }
}

// A memory stream that frames its tagged objects with a length word, as a
// file does: a damaged object inside it can be stepped over.
class FramedWallStream : public memoryBufferIOStream {
public:
    // Both constructors switch the framing on, since the bytes must be written and read in the
    // same form: the reader looks for the length words that the writer put in.
    FramedWallStream() { keepWindowedTransfers(); }
    explicit FramedWallStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes))
    {
        keepWindowedTransfers();
    }
    bool isFileStream() const override { return true; }
};

TEST(WallRecord, AnOpeningThatFailsToReadIsSkippedAndTheRestOfTheWallLoads)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    wall.createEndVertices(false);
    for (double at : {10.0, 20.0, 30.0}) {
        auto* placed = new door(&document);
        placed->setPositionAlong(at);
        wall.insertOpening(placed);
    }
    // The covering and the display part are stored after the openings. They show whether the
    // reader finds its place again once it has skipped the damaged door.
    wall.getCoverings().emplace_back();
    wall.setDisplayPart(2);
    FramedWallStream out;
    out.setVersion(kVersionNewest);
    out.setDocument(&document);
    wall.write(out);
    std::vector<uint8_t> bytes = out.bytes();

    // The openings' records as the wall wrote them, one after another.
    std::vector<std::vector<uint8_t>> records;
    std::vector<uint8_t> all;
    for (lobject* placed : wall.getOpeningList()) {
        // Each opening is written alone to learn how long its record is and where it starts. The
        // version and the document must be the ones the whole wall was written with, or the bytes
        // would not be found in the wall's record.
        FramedWallStream one;
        one.setVersion(kVersionNewest);
        one.setDocument(&document);
        placed->writeObject(one);
        records.push_back(one.bytes());
        all.insert(all.end(), records.back().begin(), records.back().end());
    }
    // The three records are searched for as one run, which also proves that nothing stands between
    // them. The start of the middle one is then the place found plus the size of the first.
    const auto found = std::search(bytes.begin(), bytes.end(), all.begin(), all.end());
    ASSERT_NE(found, bytes.end()) << "the openings' records are not in the wall's";
    // The middle door keeps two bytes of its data, and its length word says
    // so: its reader runs out of data inside its own record.
    const size_t middle = static_cast<size_t>(found - bytes.begin()) + records[0].size();
    constexpr size_t kHeader = 8; // marker, type, length word
    // There must be more than the two data bytes that are kept, so that the erase below really
    // removes something.
    ASSERT_GT(records[1].size(), kHeader + 2);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(middle + kHeader + 2),
                bytes.begin() + static_cast<std::ptrdiff_t>(middle + records[1].size()));
    // Counted from the length word itself, at offset 4 of the record, 6 bytes reach offset 10: the
    // four bytes of the word and the two data bytes kept. The next door therefore starts exactly
    // where the shortened record ends.
    const std::array<uint8_t, 4> shortLength = {6, 0, 0, 0};
    std::copy(shortLength.begin(), shortLength.end(), bytes.begin() + static_cast<std::ptrdiff_t>(middle + 4));

    // The watch starts after the writing is done, so what it counts comes from the reading.
    testing_support::ReportWatch watch(true);
    FramedWallStream in(bytes);
    in.setVersion(kVersionNewest);
    in.setDocument(&document);
    Wall back;
    back.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    std::vector<double> along;
    for (lobject* placed : back.getOpeningList()) {
        auto* read = dynamic_cast<opening*>(placed);
        ASSERT_NE(read, nullptr);
        // The openings that survive must point to the new wall; the doors placed above belong to
        // the first one.
        EXPECT_EQ(read->getWall(), &back);
        along.push_back(read->getPositionAlong());
    }
    EXPECT_EQ(along, (std::vector<double>{10, 30}));
    // What follows the openings in the record is read too.
    EXPECT_EQ(back.getVertices().size(), 2u);
    EXPECT_EQ(back.getCoverings().size(), 1u);
    EXPECT_EQ(back.getDisplayPart(), 2);
    // The damage was told.
    EXPECT_GE(watch.countCode(272030113), 1);
}

TEST(WallRecord, ACountBeyondTheBytesLeftIsRefusedBeforeAnythingIsMade)
{
    // Every cut of a newest record fails as a stream error, never a crash;
    // a huge opening count fails before anything is allocated.
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    const std::vector<uint8_t> bytes = writeRecord(wall);
    // Every seventh length is tried, beginning with an empty record. The test over the older
    // layouts further down tries each single length.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        memoryBufferIOStream stream(part);
        Wall back;
        EXPECT_THROW(back.read(stream), baseIOStream::exception) << cut;
    }
    OldRecord record;
    // A positive number close to the largest 32-bit value. The reader has to compare it with the
    // bytes left in the stream before it reserves room for the list.
    record.electricalCount = 0x7FFFFFF0;
    const std::vector<uint8_t> damaged = record.bytes(kVersionNewest - 1);
    memoryBufferIOStream stream(damaged);
    stream.setVersion(kVersionNewest - 1);
    Wall probe;
    try {
        probe.read(stream);
        FAIL() << "read a count beyond the bytes left";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
    EXPECT_TRUE(probe.getMountedObjects().empty());
}

TEST(WallRecord, EachCountBeyondTheBytesLeftIsRefusedAsDamage)
{
    // A newest record with one height segment, two own vertices and every
    // other list empty; each of its counts in turn claims more items than
    // bytes are left, or fewer than none.
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    wall.createEndVertices(false);
    wall.getHeightSegments().emplace_back(WallHeightSegment::kTop, 90.0, 100.0);
    const std::array<uint16_t, 4> materials = {0x0A1B, 0x0A2B, 0x0A3B, 0x0A4B};
    for (int part = 0; part < 4; ++part) {
        wall.setWallMaterial(part, materials[size_t(part)]);
    }
    const std::vector<uint8_t> bytes = writeRecord(wall);
    Line line(wall.getReferenceLine());
    // The record opens with its tagged line, so the size of the line written alone is the offset
    // of the first count behind it.
    const size_t lineSize = taggedBytes(line).size();
    const std::vector<uint8_t> anchor = {0x1B, 0x0A, 0x2B, 0x0A, 0x3B, 0x0A, 0x4B, 0x0A};
    const auto found = std::search(bytes.begin(), bytes.end(), anchor.begin(), anchor.end());
    ASSERT_NE(found, bytes.end());
    const size_t m = static_cast<size_t>(found - bytes.begin());
    struct Case {
        const char* name;
        size_t at;
        // The value the undamaged record must have at this place; it is checked before the count
        // is overwritten.
        int32_t stored;
    };
    const Case cases[] = {
        {"first height segment count", lineSize, 1},
        {"height segments", lineSize + 25, 1},
        {"attached walls", m - 32, 0},
        {"openings", bytes.size() - 45, 0},
        {"vertices", bytes.size() - 41, 2},
        {"coverings", bytes.size() - 29, 0},
        {"electrical objects", bytes.size() - 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t stored = 0;
        std::memcpy(&stored, bytes.data() + c.at, sizeof stored);
        // If the layout moved, the damage would land in some other field and the read might still
        // fail for another reason. This check makes such a shift visible.
        ASSERT_EQ(stored, c.stored) << "the count is not where the record keeps it";
        // The size of the whole record is more than can be left once the line is read, even at one
        // byte an item. The second value is close to the 32-bit limit, and -3 would turn into a
        // huge number if it were taken as unsigned.
        for (const int32_t count : {static_cast<int32_t>(bytes.size()), 0x7FFFFFF0, -3}) {
            // Each try starts from a fresh copy, so just one count is wrong at a time.
            std::vector<uint8_t> damaged = bytes;
            std::memcpy(damaged.data() + c.at, &count, sizeof count);
            memoryBufferIOStream stream(damaged);
            stream.setVersion(kVersionNewest);
            Wall probe;
            try {
                probe.read(stream);
                ADD_FAILURE() << "read a count of " << count;
            } catch (const baseIOStream::exception& error) {
                EXPECT_EQ(error.getCode(), baseIOStream::kBadData) << count << ": " << error.what();
            }
        }
    }
}

TEST(WallRecord, AFloorKeepsTheVerticesItsWallsShare)
{
    // The guard is given the unit system already in force, so this test does not choose one of its
    // own.
    UnitSystemGuard units(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan source(&document);
    auto* a = new Wall;
    a->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    a->createEndVertices(false);
    auto* b = new Wall;
    b->setReferenceLine(pvector(Location2(100, 0), Location2(100, 80)));
    // Both walls hold the same vertex object at (100, 0), not two with equal places. As the list
    // is assigned directly, b has to be added to its vertices by hand in the loop below.
    b->getVertices() = {a->getVertices().back(), std::make_shared<WallVertex>(Location2(100, 80))};
    for (const WallVertexPtr& vertex : b->getVertices()) {
        vertex->addWall(b, false);
    }
    a->moveToPlan(&source, nullptr);
    b->moveToPlan(&source, nullptr);
    ASSERT_EQ(a->getVertices().back()->getWalls().size(), 2u);

    memoryBufferIOStream out;
    source.write(out);
    // Writing leaves no vertex numbered for a wall written alone later.
    EXPECT_EQ(a->getVertices().back()->getTableIndex(), -1);

    plan copy(&document);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&document);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(copy.getWalls().countObjects(), 2);
    // The walls are looked up under the slots they had in the source, so the copy must keep the
    // numbering as well as the walls.
    Wall* first = copy.getWalls().getAt(a->getPlanIndex());
    Wall* second = copy.getWalls().getAt(b->getPlanIndex());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->getVertices().size(), 2u);
    ASSERT_EQ(second->getVertices().size(), 2u);
    // This compares the pointers: one vertex object must be shared again. Two vertices at the same
    // place would fail here.
    EXPECT_EQ(first->getVertices().back(), second->getVertices().front());
    EXPECT_EQ(first->getVertices().back()->getWalls().size(), 2u);
    EXPECT_EQ(first->getVertices().back()->getLocation(), Location2(100, 0));
    EXPECT_EQ(first->getPlanIndex(), a->getPlanIndex());
    EXPECT_EQ(first->getPlan(), &copy);
}

} // namespace

namespace {

// The vertex numbers of the second pass, ended by 0.
std::vector<uint8_t> vertexNumbers(const std::vector<int16_t>& numbers)
{
    Bytes b;
    for (int16_t number : numbers) {
        b.i16(number);
    }
    b.i16(0);
    return b.data;
}

struct OldVertexFloor : ::testing::Test {
    OldVertexFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // The table's vertices no wall took are the floor's to free, as its
    // reading does.
    ~OldVertexFloor() override
    {
        // This relies on the slot of a vertex that a wall took being null by now, as the wall's
        // shared pointer frees that one. Deleting a null slot does nothing. The document is a
        // member, so the floor is still there while this body runs.
        for (WallVertex*& vertex : floor->getWallVertexTable()) {
            delete vertex;
            vertex = nullptr;
        }
        floor->getWallVertexTable().clear();
        floor->releaseTableVertices();
    }
    std::vector<WallVertex*> table(const std::vector<Location2>& points)
    {
        for (const Location2& point : points) {
            floor->getWallVertexTable().push_back(new WallVertex(point));
        }
        // Returned by value: the copy keeps the plain pointers usable for comparison even after
        // reading has changed the slots of the floor's table.
        return floor->getWallVertexTable();
    }
    void readSecondPass(Wall& wall, const std::vector<int16_t>& numbers, int32_t v, bool withFloor = true)
    {
        const std::vector<uint8_t> bytes = vertexNumbers(numbers);
        memoryBufferIOStream stream(bytes);
        stream.setVersion(v);
        stream.setCurrentPlan(withFloor ? floor : nullptr);
        wall.readReferences(stream);
        // Below 300 the whole list including its ending 0 must be used up; from 300 on not a
        // single byte may be touched.
        EXPECT_EQ(stream.tell(), v < 300 ? bytes.size() : 0u) << v;
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(OldVertexFloor, TheOldestFilesNameTheVerticesAfterTheRecord)
{
    const std::vector<WallVertex*> raw = table({{0, 0}, {40, 0}, {101, 0}});
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    // Number 1 is the start, 3 the end and 2 a vertex between them, which gives the table's
    // entries 0, 1, 2. The end vertex was at x = 101 and is moved to the line's end at 100.
    readSecondPass(wall, {1, 3, 2}, 299);
    // The first, then the second at the line's end, then the others before
    // the last.
    ASSERT_EQ(wall.getVertices().size(), 3u);
    EXPECT_EQ(wall.getVertices()[0].get(), raw[0]);
    EXPECT_EQ(wall.getVertices()[1].get(), raw[1]);
    EXPECT_EQ(wall.getVertices()[2].get(), raw[2]);
    EXPECT_EQ(raw[2]->getLocation(), Location2(100, 0));
    EXPECT_TRUE(raw[1]->hasWall(&wall));
    // From version 300 the record held them: nothing is read.
    Wall newer;
    newer.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    readSecondPass(newer, {1}, 300);
    EXPECT_TRUE(newer.getVertices().empty());
}

TEST_F(OldVertexFloor, AWallFarOutGoesToTheOriginWithItsVertices)
{
    const std::vector<WallVertex*> raw = table({{200000, 5}});
    Wall wall;
    // The wall keeps its length of 10 while it is moved. Its start vertex from the table has to go
    // along, or the wall and the vertex would lie 200000 apart.
    wall.setReferenceLine(pvector(Location2(200000, 5), Location2(200010, 5)));
    testing_support::ReportWatch watch(true);
    readSecondPass(wall, {1}, 250);
    EXPECT_GE(watch.count("272002323"), 1);
    EXPECT_EQ(wall.getEndPoint(0), Location2(0, 0));
    EXPECT_DOUBLE_EQ(wall.getLength(), 10.0);
    EXPECT_EQ(raw[0]->getLocation(), Location2(0, 0));
    // A wall of absurd length becomes 1000 modules long.
    Wall endless;
    endless.setReferenceLine(pvector(Location2(0, 0), Vector2(1.0, 0.0, 1e11)));
    // An empty list, just the ending 0. The wall still gets its two end vertices, made by the
    // reader, and its length becomes 1000 times 12.
    readSecondPass(endless, {}, 250);
    EXPECT_DOUBLE_EQ(endless.getLength(), 12000.0);
    EXPECT_EQ(endless.getVertices().size(), 2u);
}

TEST_F(OldVertexFloor, WithoutAFloorTheNumbersAreReadAndNotLinked)
{
    table({{0, 0}});
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    testing_support::ReportWatch watch(true);
    // The numbers are still consumed, as readSecondPass() checks, so whatever follows in the file
    // stays in step. The wall gets two vertices of its own in place of the linked ones.
    readSecondPass(wall, {1, 1}, 250, false);
    EXPECT_GE(watch.count("getFloorPlanPtr() != NULL"), 1);
    ASSERT_EQ(wall.getVertices().size(), 2u);
    EXPECT_FALSE(wall.getVertices()[0]->isShared());
}

TEST_F(OldVertexFloor, ANumberBeyondTheTableOrACutListIsRefused)
{
    table({{0, 0}});
    // Two kinds of damage: a list whose 2 lies beyond a table of one vertex, and the two bytes 1,
    // 0, which are a single 16-bit 1 with no ending 0 after it.
    for (const std::vector<uint8_t>& bytes : {vertexNumbers({1, 2}), std::vector<uint8_t>{1, 0}}) {
        memoryBufferIOStream stream(bytes);
        stream.setVersion(250);
        stream.setCurrentPlan(floor);
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        EXPECT_THROW(wall.readReferences(stream), baseIOStream::exception) << bytes.size();
    }
}

} // namespace

namespace {

TEST(WallRecord, Before200AColourMaterialWaitsForTheDocumentsTable)
{
    UnitSystemGuard units(false);
    Clr2Matl& colours = getClr2Matl();
    // The object behind getClr2Matl() outlives the test, so it is reset at the start and at the
    // end. Entries left by another test would spoil the pending count.
    colours.reset();
    OldRecord record;
    // A colour (5), a colour that is not the default byte (7), a material
    // number (12), each with its colour byte first.
    record.oldColours = {5, 7, 9};
    // Where the number is 255 the colour decides, and the part waits for the table; where it is
    // another number, that is the material. So the 9 in the third place is not used and the part
    // is 12 at once.
    record.oldNumbers = {255, 255, 12};
    std::unique_ptr<Wall> wall = readRecord(record.bytes(199), 199);
    {
        // A wall that goes before the table comes leaves nothing waiting.
        std::unique_ptr<Wall> gone = readRecord(record.bytes(199), 199);
    }
    // Two and not four: the wall in the block above took its own two entries with it when it was
    // destroyed. Otherwise setTable() would write into a wall that is gone.
    EXPECT_EQ(colours.pendingCount(), 2u);
    EXPECT_EQ(wall->getWallMaterial(2), 12);
    // The braces zero the table, so the two entries set below are the ones with a value.
    Clr2Matl::Table table{};
    table[5] = 321;
    table[7] = 77;
    colours.setTable(table);
    // The materials arrive through setTable() alone; the wall is not read again or asked to
    // convert anything.
    EXPECT_EQ(wall->getWallMaterial(0), 321);
    EXPECT_EQ(wall->getWallMaterial(1), 77);
    EXPECT_EQ(wall->getWallMaterial(3), 0x8000);
    colours.reset();
}

TEST(WallRecord, EveryCutOfARecordOfEachLayoutIsRefused)
{
    // Each layout the reader knows reads whole, and any of its records cut
    // short fails as a stream error: never a crash, never a wall taken as
    // read from part of a record.
    UnitSystemGuard units(false);
    OldRecord record;
    // The records are read without a floor, so they name no vertices.
    record.vertices = {};
    record.electricals = {true, false};
    for (const int32_t v : {150, 199, 250, 300, 400, 446, 900, 1100, 1214, 1216, 1300, 1315, 1317, 1334, 1400,
                            1448, 1449, 1500, kVersionNewest - 1}) {
        SCOPED_TRACE(v);
        const std::vector<uint8_t> bytes = record.bytes(v);
        // The whole record is read first. If it did not read, the failures of its cuts would prove
        // nothing.
        readRecord(bytes, v);
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            memoryBufferIOStream stream(part);
            stream.setVersion(v);
            Wall back;
            EXPECT_THROW(back.read(stream), baseIOStream::exception) << "cut at " << cut << " of " << bytes.size();
        }
    }
    // The versions before 200 among these go through the colour object shared by the process, so
    // it is reset for the tests after this one.
    getClr2Matl().reset();
}

// --- Railing symbols of old files ----------------------------------------------------

// A record file of one placeholder record (the wall's, read by the caller)
// and then the given records, each a record type and its payload; the file
// is open and its first record taken, as when the wall's was just read.
struct FollowingRecords {
    // Declared before the file, so it is destroyed after it: the file holds plain pointers to this
    // document.
    std::unique_ptr<Document> document;
    pictIO file;

    FollowingRecords(int32_t v, const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records,
                     size_t cutLast = 0)
        : document(std::make_unique<Document>())
    {
        document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        document->setFloorPlan(1, std::make_unique<plan>(document.get()));
        testing_support::ByteBuilder built;
        testing_support::addLegacyRecord(built, 9, {0});
        for (const auto& [type, payload] : records) {
            testing_support::addLegacyRecord(built, type, payload);
        }
        const std::vector<uint8_t> data = built.get();
        // cutLast takes bytes off the end of the file, which leaves the last record shorter than
        // it was written. The records before it stay whole.
        const std::string bytes(data.begin(), data.end() - static_cast<std::ptrdiff_t>(cutLast));
        const auto path = testing_support::makeTempFolder("wall-symbols") / "old.pl3";
        testing_support::writeFile(path, bytes);
        EXPECT_GE(file.open(path.string(), 0), 0);
        file.setVersion(v);
        file.setDocument(document.get());
        file.setManagedDocument(document.get());
        int16_t length = 0;
        // Taking the placeholder here puts the file at the first of the given records, where
        // convertAfterRead() expects to start.
        EXPECT_NE(file.readRecord(length, false), nullptr);
    }
};

TEST(WallRecord, OldRailingSymbolsAfterTheRecordAreLinkedAndSurviveASave)
{
    UnitSystemGuard units(false);
    for (const int32_t v : {489, 900, 938}) {
        SCOPED_TRACE(v);
        // The baluster and the panel announced, the newel not.
        OldRecord record;
        // The order is baluster, newel, panel, and a value other than 0 announces a symbol: 7
        // counts as well as 1.
        record.announcedSymbols = {7, 0, 1};
        const std::vector<uint8_t> symbol =
            testing_support::emptyPartAt(v, [](baseIOStream& s) { baseSymbol(nullptr).read(s); });
        // A record of another kind after the symbols is the next reader's.
        FollowingRecords after(v, {{114, symbol}, {114, symbol}, {9, {0}}});
        // The wall's own record comes from memory and the symbols from the file, so the two steps
        // are joined only by the wall, which remembers what was announced until convertAfterRead()
        // fetches it.
        std::unique_ptr<Wall> wall = readRecord(record.bytes(v), v);
        ASSERT_TRUE(wall->announcedRailingSymbol(0));
        ASSERT_FALSE(wall->announcedRailingSymbol(1));
        // With the newel not announced, the second symbol record must go to the panel and not to
        // the next link in order.
        ASSERT_TRUE(wall->announcedRailingSymbol(2));
        wall->convertAfterRead(after.file);
        EXPECT_FALSE(after.file.hasFailed());
        ASSERT_NE(wall->getSymbol(0), nullptr);
        EXPECT_EQ(wall->getSymbol(1), nullptr);
        ASSERT_NE(wall->getSymbol(2), nullptr);
        // The announcement is dropped once the symbol is linked, so nothing is still waiting when
        // the wall is saved.
        EXPECT_FALSE(wall->announcedRailingSymbol(0));
        int16_t length = 0;
        const uint8_t* next = after.file.readRecord(length, false);
        ASSERT_NE(next, nullptr);
        // The third byte of a record begins its type. Finding 9 here shows that exactly the two
        // symbol records were taken.
        EXPECT_EQ(next[2], 9);

        // Saved in the newest layout and read again, the same symbols sit
        // on the same links.
        const std::vector<uint8_t> saved = writeRecord(*wall);
        // Used for its document alone; no records are given and its file is not read from again.
        FollowingRecords later(kVersionNewest, {});
        memoryBufferIOStream in(saved);
        in.setVersion(kVersionNewest);
        in.setDocument(later.document.get());
        auto reopened = std::make_unique<Wall>();
        reopened->read(in);
        EXPECT_EQ(in.tell(), saved.size());
        ASSERT_NE(reopened->getSymbol(0), nullptr);
        EXPECT_EQ(reopened->getSymbol(1), nullptr);
        ASSERT_NE(reopened->getSymbol(2), nullptr);
        // The symbols are compared by value, because the reopened wall has objects of its own.
        EXPECT_TRUE(*reopened->getSymbol(0) == *wall->getSymbol(0));
        EXPECT_TRUE(*reopened->getSymbol(2) == *wall->getSymbol(2));
        const std::vector<uint8_t> again = writeRecord(*reopened);
        const auto differ = std::mismatch(again.begin(), again.end(), saved.begin(), saved.end());
        EXPECT_EQ(again, saved) << "first difference at " << (differ.first - again.begin());
    }
}

TEST(WallRecord, AMissingCutOrForeignSymbolRecordFailsTheFileAndIsLeftUnread)
{
    UnitSystemGuard units(false);
    constexpr int32_t v = 900;
    OldRecord record;
    record.announcedSymbols = {1, 1, 0};
    const std::vector<uint8_t> symbol =
        testing_support::emptyPartAt(v, [](baseIOStream& s) { baseSymbol(nullptr).read(s); });
    struct Case {
        const char* what;
        std::vector<std::pair<int16_t, std::vector<uint8_t>>> records;
        size_t cut;
        bool firstLinked;
    };
    // The symbols are taken strictly in order, so a failure ends the work: in the last case the
    // good symbol after the foreign record is not looked for. With a cut of 3 the first symbol
    // stays linked and only the second is lost.
    const Case cases[] = {
        {"no record follows", {}, 0, false},
        {"the second is missing", {{114, symbol}}, 0, true},
        {"the second is cut", {{114, symbol}, {114, symbol}}, 3, true},
        {"the first is of another type", {{9, {0}}, {114, symbol}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FollowingRecords after(v, c.records, c.cut);
        std::unique_ptr<Wall> wall = readRecord(record.bytes(v), v);
        wall->convertAfterRead(after.file);
        EXPECT_TRUE(after.file.hasFailed());
        EXPECT_EQ(wall->getSymbol(0) != nullptr, c.firstLinked);
        EXPECT_EQ(wall->getSymbol(1), nullptr);
        // The announcement is gone even though no symbol came, so a failed file does not leave the
        // wall waiting for one.
        EXPECT_FALSE(wall->announcedRailingSymbol(1));
    }
    // A newer record announces nothing: the records after it are not read.
    FollowingRecords after(kVersionNewest - 1, {{114, symbol}});
    std::unique_ptr<Wall> newer = readRecord(record.bytes(kVersionNewest - 1), kVersionNewest - 1);
    newer->convertAfterRead(after.file);
    EXPECT_FALSE(after.file.hasFailed());
    EXPECT_EQ(newer->getSymbol(0), nullptr);
}

// --- The curved wall of old files ------------------------------------------------------

// The arc after an old curved wall's record, in the layout of version v.
struct OldArc {
    Location2 centre{0.0, 0.0};
    double radius = 50.0;
    double start = 0.0;
    double end = Vector2::kPi / 2.0;
    int16_t direction = 1;
    uint8_t option = 0;
    // The point lists of versions 1253 to 1300.
    int32_t firstPoints = 0;
    int32_t secondPoints = 0;

    std::vector<uint8_t> bytes(int32_t v) const
    {
        Bytes b;
        // Five doubles and a 16-bit direction make the 42 bytes that the size check for version
        // 1200 counts.
        b.f64(centre.x).f64(centre.y).f64(radius).f64(start).f64(end).i16(direction);
        if (v >= kVersionArcFixedCenterAfter) {
            b.u8(option);
        }
        if (v < kVersionArcNoPadPair) {
            b.i16(0x5A5A);
        }
        if (v < kVersionCurvedWallPointLists) {
            // Before the counted lists there was a fixed block: 32 doubles are 16 points, 256
            // bytes, here filled with -1 so that a value read from it by mistake stands out.
            for (int i = 0; i < 32; ++i) {
                b.f64(-1.0);
            }
        } else if (v < kVersionCurvedWallNoPointLists) {
            for (const int32_t count : {firstPoints, secondPoints}) {
                b.i32(count);
                // The count is written as given but at most four points follow. A damaged count
                // such as 0x7FFFFFF0 thus claims far more than the record has, without the test
                // building gigabytes.
                for (int32_t i = 0; i < std::min(count, 4); ++i) {
                    b.f64(1.0).f64(2.0);
                }
            }
        }
        return b.get();
    }
};

// A quarter circle of radius 50 about the origin, from (50, 0) to (0, 50).
OldRecord quarterRecord()
{
    OldRecord record;
    // The line of the record is the chord of the arc, about 70.7 long.
    record.line = pvector(Location2(50.0, 0.0), Location2(0.0, 50.0));
    return record;
}

std::vector<uint8_t> curvedBytes(const OldRecord& record, const OldArc& arc, int32_t v)
{
    std::vector<uint8_t> bytes = record.bytes(v);
    const std::vector<uint8_t> tail = arc.bytes(v);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Reads an old curved wall; the stream must end where the record does.
std::unique_ptr<cirWall_v11> readCurved(const std::vector<uint8_t>& bytes, int32_t v, plan* floor = nullptr)
{
    memoryBufferIOStream stream(bytes);
    stream.setVersion(v);
    stream.setCurrentPlan(floor);
    auto wall = std::make_unique<cirWall_v11>();
    wall->read(stream);
    EXPECT_EQ(stream.tell(), bytes.size()) << "version " << v;
    return wall;
}

const ArcGeometry& arcOf(const Wall& wall)
{
    // The cast to a reference throws std::bad_cast if the wall's line is no arc. The geometry
    // returned belongs to the wall, so the wall must outlive its use.
    return dynamic_cast<const cirArc&>(wall.getRefLine()).getArcGeometry();
}

TEST(CurvedWallRecord, Version1200ReadsTheArcSkipsTheOldPointsAndTakesTheOptionFromTheFlagWord)
{
    UnitSystemGuard units(false);
    testing_support::ReportWatch watch;
    for (const uint32_t word : {0u, 1u << 8}) {
        OldRecord record = quarterRecord();
        record.legacyWord = word;
        const std::vector<uint8_t> bytes = curvedBytes(record, OldArc{}, 1200);
        // The wall record, 42 bytes of arc, 2 skipped and 16 skipped points.
        EXPECT_EQ(bytes.size(), record.bytes(1200).size() + 42 + 2 + 256);
        std::unique_ptr<cirWall_v11> wall = readCurved(bytes, 1200);
        ASSERT_TRUE(wall->isCurved());
        const ArcGeometry& arc = arcOf(*wall);
        EXPECT_EQ(arc.center, Location2(0.0, 0.0));
        EXPECT_DOUBLE_EQ(arc.radius, 50.0);
        EXPECT_EQ(arc.direction, 1);
        // Version 1200 stores no option byte, so bit 8 of the wall's flag word stands in for it:
        // the two rounds of this loop must give 0 and 1.
        EXPECT_EQ(arc.fixedCenter, word != 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(arc.angle[0], 0.0);
        EXPECT_DOUBLE_EQ(arc.angle[1], Vector2::kPi / 2.0);
        // The wall's ends are those of its record.
        EXPECT_EQ(wall->getReferenceLine().getStart(), Location2(50.0, 0.0));
        EXPECT_EQ(wall->getReferenceLine().getEndPoint(ENDV), Location2(0.0, 50.0));
    }
    EXPECT_EQ(watch.countCode(272002324), 0);
}

TEST(CurvedWallRecord, LaterLayoutsStoreTheOptionByteAndPointListsAndACutListIsRefused)
{
    UnitSystemGuard units(false);
    // One version from each stretch: 1260 has the counted point lists, 1301 has neither lists nor
    // option byte, and 1330 has the option byte. The arc is given the same values each time and
    // writes what its version stores.
    for (const int32_t v : {1260, 1301, 1330}) {
        OldArc arc;
        arc.option = 1;
        arc.firstPoints = 3;
        arc.secondPoints = 2;
        std::unique_ptr<cirWall_v11> wall = readCurved(curvedBytes(quarterRecord(), arc, v), v);
        // Before 1326 the option came from the flag word, which is clear here.
        EXPECT_EQ(arcOf(*wall).fixedCenter, v >= kVersionArcFixedCenterAfter ? 1 : 0) << v;
        EXPECT_DOUBLE_EQ(arcOf(*wall).radius, 50.0) << v;
    }
    // A point count beyond what the record holds.
    OldArc damaged;
    // The first list is empty and the second claims too much, so the reader must check each count
    // and not just the first.
    damaged.secondPoints = 0x7FFFFFF0;
    const std::vector<uint8_t> bytes = curvedBytes(quarterRecord(), damaged, 1260);
    memoryBufferIOStream stream(bytes);
    stream.setVersion(1260);
    cirWall_v11 wall;
    try {
        wall.read(stream);
        FAIL() << "read a point list beyond the record";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
}

TEST(CurvedWallRecord, StoredAnglesGiveWayToTheEndsAndOnlyARealDisagreementIsReported)
{
    UnitSystemGuard units(false);
    struct Case {
        double start;
        double end;
        int16_t direction;
        bool reported;
    };
    const double quarter = Vector2::kPi / 2.0;
    for (const Case c : {Case{0.0, quarter, 1, false},               // as the ends say
                         Case{0.0, quarter + Vector2::kPi, 1, false}, // off by a half turn
                         Case{0.05, quarter - 0.05, 1, false},       // within the slack
                         Case{0.0, quarter + 0.5, 1, true},          // off
                         Case{0.3, quarter, 1, true}}) {
        OldArc arc;
        arc.start = c.start;
        arc.end = c.end;
        arc.direction = c.direction;
        testing_support::ReportWatch watch;
        std::unique_ptr<cirWall_v11> wall = readCurved(curvedBytes(quarterRecord(), arc, 1200), 1200);
        EXPECT_EQ(watch.countCode(272002324), c.reported ? 1 : 0) << c.start << " " << c.end;
        // Whatever was stored, reported or not, the angles come from the ends of the record: (50,
        // 0) lies at 0 and (0, 50) at a quarter turn about the centre.
        EXPECT_DOUBLE_EQ(arcOf(*wall).angle[0], 0.0);
        EXPECT_DOUBLE_EQ(arcOf(*wall).angle[1], quarter);
    }
    // Turning the other way round, the start angle takes the full turn.
    OldArc clockwise;
    clockwise.direction = 0;
    // Direction 0 runs from (50, 0) the long way round to (0, 50), three quarters of a turn. The
    // angle has to fall on the way, from 2 pi to pi / 2, so the start is 2 pi and not 0.
    clockwise.start = 2.0 * Vector2::kPi;
    clockwise.end = quarter;
    testing_support::ReportWatch watch;
    std::unique_ptr<cirWall_v11> wall = readCurved(curvedBytes(quarterRecord(), clockwise, 1200), 1200);
    EXPECT_EQ(watch.countCode(272002324), 0);
    EXPECT_DOUBLE_EQ(arcOf(*wall).angle[0], 2.0 * Vector2::kPi);
    EXPECT_DOUBLE_EQ(arcOf(*wall).angle[1], quarter);
}

// A floor the old curved walls are read into.
struct CurvedWallFloor : testing::Test {
    UnitSystemGuard units{false};
    Document document;
    std::unique_ptr<plan> floor;

    void SetUp() override
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        floor = std::make_unique<plan>(&document);
    }

    // Reads the record into the floor's wall list; answers its slot.
    int32_t readIntoFloor(const OldRecord& record, const OldArc& arc)
    {
        const std::vector<uint8_t> bytes = curvedBytes(record, arc, 1200);
        memoryBufferIOStream stream(bytes);
        stream.setVersion(1200);
        stream.setCurrentPlan(floor.get());
        auto* wall = new cirWall_v11;
        wall->read(stream);
        EXPECT_EQ(stream.tell(), bytes.size());
        // The floor takes the wall over here, after the read. The caller gets the slot and not a
        // pointer, because the wall may be deleted later and the slot can still be asked about.
        wall->moveToPlan(floor.get(), nullptr);
        return wall->getPlanIndex();
    }
};

TEST_F(CurvedWallFloor, AChordLongerThanTheDiameterIsReportedAndTheWallGoesOnceTheFileIsRead)
{
    testing_support::ReportWatch watch;
    OldArc narrow;
    // The diameter is 40, so no circle of this radius passes through both ends. The second wall
    // has a diameter of 100 and the same chord, and must stay.
    narrow.radius = 20.0; // the chord is 70.7 long
    const int32_t bad = readIntoFloor(quarterRecord(), narrow);
    const int32_t good = readIntoFloor(quarterRecord(), OldArc{});
    EXPECT_EQ(watch.countCode(272002322), 1);
    ASSERT_GE(bad, 0);
    // The bad wall is still in its slot after reading; it goes when deleteDiscardedObjects() runs,
    // so slots do not change while a file is being read.
    ASSERT_NE(floor->getWalls().getAt(bad), nullptr);
    floor->deleteDiscardedObjects();
    EXPECT_EQ(floor->getWalls().getAt(bad), nullptr);
    EXPECT_NE(floor->getWalls().getAt(good), nullptr);
}

TEST_F(CurvedWallFloor, AFarCentreGoesUnlessAStraightWallStartsNearIt)
{
    OldArc far;
    far.centre = Location2(200000.0, 0.0);
    OldRecord record;
    // The ends keep their places relative to the centre, (50, 0) and (0, 50) from it, so the arc
    // itself is sound and its distance from the origin is the one thing out of range.
    record.line = pvector(Location2(200050.0, 0.0), Location2(200000.0, 50.0));
    {
        testing_support::ReportWatch watch;
        const int32_t slot = readIntoFloor(record, far);
        EXPECT_EQ(watch.countCode(272002323), 1);
        floor->deleteDiscardedObjects();
        EXPECT_EQ(floor->getWalls().getAt(slot), nullptr);
    }
    auto* straight = new Wall;
    // This wall starts 20000 from the arc's centre, which still counts as near. It must be in the
    // floor before the curved wall is read, since reading makes the decision.
    straight->setReferenceLine(pvector(Location2(180000.0, 0.0), Location2(180100.0, 0.0)));
    straight->createEndVertices(false);
    straight->moveToPlan(floor.get(), nullptr);
    // The first watch ended with its block, so this one counts the second reading alone.
    testing_support::ReportWatch watch;
    const int32_t slot = readIntoFloor(record, far);
    EXPECT_EQ(watch.countCode(272002323), 0);
    floor->deleteDiscardedObjects();
    EXPECT_NE(floor->getWalls().getAt(slot), nullptr);
}

TEST(CurvedWallRecord, SavedAgainItIsAPlainCurvedWall)
{
    UnitSystemGuard units(false);
    std::unique_ptr<cirWall_v11> old = readCurved(curvedBytes(quarterRecord(), OldArc{}, 1200), 1200);
    // The old wall answers with the same type number as a plain wall. Once it is written under
    // that number, readObject() makes a Wall, so the old class does not get into newly saved
    // files.
    EXPECT_EQ(old->which(), 6);
    memoryBufferIOStream out;
    old->writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<lobject> back(readObject(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->which(), 6);
    EXPECT_EQ(dynamic_cast<cirWall_v11*>(back.get()), nullptr);
    auto* wall = dynamic_cast<Wall*>(back.get());
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(wall->isCurved());
    EXPECT_DOUBLE_EQ(arcOf(*wall).radius, 50.0);
    EXPECT_DOUBLE_EQ(arcOf(*wall).angle[1], Vector2::kPi / 2.0);
}

} // namespace
