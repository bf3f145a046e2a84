// The stored forms of the sheet set-up, its drawing scale and line weights,
// and of the printer set-up: what is written comes back, older versions leave
// the later parts at their defaults, and damaged or cut records are refused
// with the set-ups left as they were.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/SheetExtents.h"
#include "document/StreamTestSupport.h"
#include "document/baseIOStream.h"
#include "images/pictframe.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"

namespace {

using testing_support::ByteBuilder;

// Both the version that the round-trip tests write at and the one they set before reading. The
// tests that expect every value back need it to be at least 1013, the version from which the line
// weights are stored.
constexpr int32_t kCurrent = Document::kCurrentFileVersion;

// A set-up in which every value differs from its default.
sheetSetup customSheet()
{
    sheetSetup sheet;
    sheet.setPhysicalPage({-0.25, -0.5, 8.25, 11.5});
    sheet.setPrintableArea({0.0, 0.0, 7.75, 10.5});
    sheet.setPaperWidth(210.0);
    sheet.setPaperHeight(297.0);
    sheet.setPaperMetric(true);
    sheet.setPaperName("A4 210 x 297 mm");
    sheet.setLandscape(true);
    sheet.setPrinterLandscape(true);
    sheet.setShowsSheet(false);
    sheet.setShowsPageDivisions(false);
    sheet.setScale(drawingScale(1.0, "in", 8.0, "ft"));
    sheet.setLineWeights(lineWeightScale(300.0, "in"));
    return sheet;
}

// Every stored value of the set-up, in its stored order, as text for
// comparing two set-ups in one expectation.
std::string valuesOf(const sheetSetup& sheet)
{
    // Doubles go through std::to_string in its six-decimal form, so two set-ups that differ only
    // beyond the sixth decimal give the same text. The values in customSheet all fit within that.
    const auto rect = [](const sheetSetup::InchRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    return rect(sheet.getPhysicalPage()) + " " + rect(sheet.getPrintableArea()) + " " +
           std::to_string(sheet.getPaperWidth()) + "x" + std::to_string(sheet.getPaperHeight()) +
           (sheet.isPaperMetric() ? " mm " : " in ") + sheet.getPaperName() + " " +
           std::to_string(sheet.isLandscape()) + std::to_string(sheet.isPrinterLandscape()) +
           std::to_string(sheet.showsSheet()) + std::to_string(sheet.showsPageDivisions()) + " " +
           std::to_string(sheet.getScale().getPaperLength()) + sheet.getScale().getPaperUnit() + "=" +
           std::to_string(sheet.getScale().getPlanLength()) + sheet.getScale().getPlanUnit() + " " +
           std::to_string(sheet.getLineWeights().getValue()) + "/" + sheet.getLineWeights().getUnit();
}

// Takes any lobject, so the sheet and the printer set-ups share it. The stream starts empty at the
// given version, and the result is the record alone, without a version in it.
std::vector<uint8_t> writtenAt(lobject& object, int32_t version)
{
    memoryBufferIOStream out(version, baseIOStream::kAccessReadWrite, 0);
    object.write(out);
    return out.bytes();
}

// The stored form of customSheet, built field by field, with the scale from
// version 999 and the line weights from 1013 on.
std::vector<uint8_t> customSheetBytes(int32_t version)
{
    ByteBuilder bytes;
    // Each rectangle is stored as left, top, right, bottom, the physical page before the printable
    // area.
    bytes.f64(-0.25).f64(-0.5).f64(8.25).f64(11.5);
    bytes.f64(0.0).f64(0.0).f64(7.75).f64(10.5);
    bytes.f64(210.0).f64(297.0).u8(1).str("A4 210 x 297 mm");
    // One byte per flag: landscape, printer landscape, shows sheet, shows page divisions. The
    // order matters, because swapping two flags of equal value would go unnoticed here.
    bytes.u8(1).u8(1).u8(0).u8(0);
    if (version >= 999) {
        // Both lengths come before both units, while the drawingScale constructor takes them in
        // pairs: (1.0, "in", 8.0, "ft") is stored as 1.0, 8.0, "in", "ft".
        bytes.f64(1.0).f64(8.0).str("in").str("ft");
    }
    if (version >= 1013) {
        bytes.f64(300.0).str("in");
    }
    return bytes.get();
}

} // namespace

// The written bytes are also held against the hand-built form, because a write and a read that
// shared one mistake would still agree with each other.
TEST(SheetSetupStore, WrittenSetUpReadsBackWithEveryValue)
{
    sheetSetup source = customSheet();
    const std::vector<uint8_t> bytes = writtenAt(source, kCurrent);
    EXPECT_EQ(bytes, customSheetBytes(kCurrent)) << "the stored form, field by field";

    memoryBufferIOStream in(bytes);
    // The bytes carry no version of their own, so it has to be set before the read, which decides
    // by it which parts to expect.
    in.setVersion(kCurrent);
    sheetSetup back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(valuesOf(back), valuesOf(source));
    // One inch on paper stands for 8 ft, which is 8 x 12 = 96 inches.
    EXPECT_DOUBLE_EQ(back.getDrawingScale(), 1.0 / 96.0);
    EXPECT_DOUBLE_EQ(back.getLineWeights().getPerInch(), 300.0);
}

// One stream version and the parts that a read at that version must take from the bytes rather
// than leave at their defaults.
struct GateCase {
    int32_t version;
    bool readsScale;
    bool readsLineWeights;
};

TEST(SheetSetupStore, OlderVersionsLeaveTheScaleAndLineWeightsAtTheirDefaults)
{
    const sheetSetup defaults;
    const sheetSetup custom = customSheet();
    // The versions sit on both sides of each gate: 998 and 999 for the scale, 1012 and 1013 for
    // the line weights.
    for (const GateCase c : {GateCase{998, false, false}, GateCase{999, true, false}, GateCase{1000, true, false},
                             GateCase{1012, true, false}, GateCase{1013, true, true}, GateCase{kCurrent, true, true}}) {
        const std::vector<uint8_t> bytes = customSheetBytes(c.version);
        memoryBufferIOStream in(bytes);
        in.setVersion(c.version);
        sheetSetup back;
        back.read(in);
        // The bytes end exactly where the version's last part ends. A reader whose gate was one
        // version late would leave bytes over, and one that was early would run out of data.
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_TRUE(back.isLandscape()) << c.version;
        EXPECT_EQ(back.getPaperName(), "A4 210 x 297 mm") << c.version;
        // Picks the set-up whose scale is expected: custom when the version stores one, otherwise
        // the untouched defaults. The conditional names one of the two objects and makes no copy.
        const drawingScale& scale = (c.readsScale ? custom : defaults).getScale();
        EXPECT_EQ(back.getScale().getPlanLength(), scale.getPlanLength()) << c.version;
        EXPECT_EQ(back.getScale().getPaperUnit(), scale.getPaperUnit()) << c.version;
        // The default scale is a quarter inch to the foot, 0.25 / 12 = 1/48; the stored one is
        // 1/96.
        EXPECT_DOUBLE_EQ(back.getDrawingScale(), c.readsScale ? 1.0 / 96.0 : 1.0 / 48.0) << c.version;
        const lineWeightScale& weights = (c.readsLineWeights ? custom : defaults).getLineWeights();
        EXPECT_EQ(back.getLineWeights().getValue(), weights.getValue()) << c.version;
        EXPECT_EQ(back.getLineWeights().getUnit(), weights.getUnit()) << c.version;
    }
    EXPECT_EQ(defaults.getLineWeights().getUnit(), "mm");
    EXPECT_DOUBLE_EQ(defaults.getLineWeights().getPerInch(), 2540.0);
}

TEST(SheetSetupStore, LineWeightsOfUnknownUnitsCountSixHundredPerInch)
{
    EXPECT_DOUBLE_EQ(lineWeightScale(100.0, "furlongs of nothing").getPerInch(), 600.0);
    // A known unit is not enough: a value of zero also falls back to 600 per inch.
    EXPECT_DOUBLE_EQ(lineWeightScale(0.0, "mm").getPerInch(), 600.0);
    // 10 per centimetre times 2.54 centimetres to the inch gives 25.4.
    EXPECT_DOUBLE_EQ(lineWeightScale(10.0, "cm").getPerInch(), 25.4);
}

TEST(SheetSetupStore, StoredScaleLengthsNotAboveZeroReadAsOne)
{
    ByteBuilder bytes;
    // One negative and one zero length cover both ways of not being above zero. The units are
    // still taken as stored, so the scale becomes 1 in to 1 ft, a factor of 1/12.
    bytes.f64(-2.0).f64(0.0).str("in").str("ft");
    memoryBufferIOStream in(bytes.get());
    in.setVersion(kCurrent);
    drawingScale scale;
    scale.read(in);
    EXPECT_EQ(scale.getPaperLength(), 1.0);
    EXPECT_EQ(scale.getPlanLength(), 1.0);
    EXPECT_DOUBLE_EQ(scale.getFactor(), 1.0 / 12.0);
}

TEST(SheetSetupStore, EveryCutOfTheRecordIsRefusedAndChangesNothing)
{
    const std::vector<uint8_t> bytes = customSheetBytes(kCurrent);
    const sheetSetup before;
    // Starts with an empty stream and stops one byte short of the whole record, which would read
    // without error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        in.setVersion(kCurrent);
        sheetSetup back;
        // Cut inside a text its length is more than what follows.
        const int code = stream_test::errorCodeOf([&] { back.read(in); });
        EXPECT_TRUE(code == baseIOStream::kReadPastEnd || code == baseIOStream::kBadData) << length << ": " << code;
        // A late cut comes after many good fields, so this holds only if read keeps what it has
        // gathered apart until the whole record is in.
        EXPECT_EQ(valuesOf(back), valuesOf(before)) << "cut at " << length;
    }
}

TEST(PrinterSetupStore, BothBlocksReadBackAndCopiesAreTheirOwn)
{
    printerSetupInfo source;
    source.setDeviceMode({1, 2, 3, 0, 255, 7});
    source.setDeviceNames({'l', 'p', 0, 'x'});
    const std::vector<uint8_t> bytes = writtenAt(source, kCurrent);
    ByteBuilder expected;
    // Each block is a 32-bit size followed by that many raw bytes. The zeros inside the blocks are
    // ordinary data, since the size and not a terminator marks the end.
    expected.i32(6).u8(1).u8(2).u8(3).u8(0).u8(255).u8(7).i32(4).u8('l').u8('p').u8(0).u8('x');
    EXPECT_EQ(bytes, expected.get());

    memoryBufferIOStream in(bytes);
    in.setVersion(kCurrent);
    printerSetupInfo back;
    // Names set beforehand must be replaced by the read, not added to.
    back.setDeviceNames({9, 9});
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getDeviceMode(), source.getDeviceMode());
    EXPECT_EQ(back.getDeviceNames(), source.getDeviceNames());

    // Copied before the original is cleared, so a copy that shared its blocks with the original
    // would lose them here.
    printerSetupInfo copy(back);
    back.clearPrinterInfo();
    EXPECT_EQ(copy.getDeviceMode(), source.getDeviceMode());
    EXPECT_FALSE(back.hasPrinterInfo());

    // No printer: two zero sizes, and nothing chosen after the read.
    printerSetupInfo none;
    EXPECT_EQ(writtenAt(none, kCurrent), ByteBuilder().i32(0).i32(0).get());
    memoryBufferIOStream empty(ByteBuilder().i32(0).i32(0).get());
    empty.setVersion(kCurrent);
    // The copy still holds both blocks at this point, so the two zero sizes have to empty it, not
    // merely add nothing.
    copy.read(empty);
    EXPECT_FALSE(copy.hasPrinterInfo());
}

TEST(PrinterSetupStore, OldStreamsSkipTheFourBytesOfTheObjectPart)
{
    ByteBuilder bytes;
    // Taken as a signed size the first four bytes would be negative and refused, so the read
    // succeeds only if they are skipped. Then come a block of two bytes and an empty one.
    bytes.u32(0xDEADBEEF).i32(2).u8(5).u8(6).i32(0);
    memoryBufferIOStream in(bytes.get());
    in.setVersion(299);
    printerSetupInfo back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getDeviceMode(), (std::vector<uint8_t>{5, 6}));
}

// A damaged record, the name shown when its case fails, and the error code its read must give.
struct DamagedBlocks {
    const char* what;
    std::vector<uint8_t> bytes;
    int code;
};

TEST(PrinterSetupStore, BadSizesAreRefusedBeforeAnythingIsTaken)
{
    // A size that is negative or larger than the rest of the data is bad data, while a size that
    // is itself incomplete is a read past the end. In the last case one byte is left where the
    // second size needs four. Where the second size is at fault the first block is good, yet it
    // must not be kept either.
    const DamagedBlocks cases[] = {
        {"negative first size", ByteBuilder().i32(-1).i32(0).get(), baseIOStream::kBadData},
        {"first size beyond the data", ByteBuilder().i32(100).u8(1).u8(2).i32(0).get(), baseIOStream::kBadData},
        {"huge first size", ByteBuilder().i32(0x7FFFFFFF).i32(0).get(), baseIOStream::kBadData},
        {"negative second size", ByteBuilder().i32(1).u8(4).i32(-5).get(), baseIOStream::kBadData},
        {"second size beyond the data", ByteBuilder().i32(0).i32(3).u8(1).get(), baseIOStream::kBadData},
        {"second size cut off", ByteBuilder().i32(1).u8(4).u8(0).get(), baseIOStream::kReadPastEnd},
    };
    for (const DamagedBlocks& c : cases) {
        memoryBufferIOStream in(c.bytes);
        in.setVersion(kCurrent);
        printerSetupInfo back;
        // Values found in none of the records, so that a block taken from a refused record shows
        // up below.
        back.setDeviceMode({42});
        back.setDeviceNames({43, 44});
        const int code = stream_test::errorCodeOf([&] { back.read(in); });
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(back.getDeviceMode(), std::vector<uint8_t>{42}) << c.what;
        EXPECT_EQ(back.getDeviceNames(), (std::vector<uint8_t>{43, 44})) << c.what;
    }
}

// The set-ups new plans and layouts start from: a metric user's plan gets
// the ISO sheet on its side at 1 to 50, not Letter at a quarter inch to the
// foot; an imperial plan ARCH B at a quarter inch to the foot; a layout shows
// its sheet and draws full size.
TEST(DefaultSheetSetup, PlansAndLayoutsStartOnTheSheetAndScaleOfTheirUnits)
{
    struct Case {
        bool layout;
        bool metric;
        const char* paper;
        double widthInches;
        double heightInches;
        double factor;
        bool showsSheet;
    };
    // The paper names give the short side first, but the expected widths are the long side,
    // because all four sheets lie on their side: ARCH B is 18 wide and 12 high.
    const Case cases[] = {
        {false, true, "ISO A3  (297 mm x 420 mm)", 420.0 / 25.4, 297.0 / 25.4, 1.0 / 50.0, false},
        {false, false, "ARCH B  (12\" x 18\")", 18.0, 12.0, 1.0 / 48.0, false},
        {true, true, "ISO A3  (297 mm x 420 mm)", 420.0 / 25.4, 297.0 / 25.4, 1.0, true},
        {true, false, "ARCH B  (12\" x 18\")", 18.0, 12.0, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout ? "layout " : "plan ") + (c.metric ? "metric" : "imperial"));
        const sheetSetup setup = makeDefaultSheetSetup(c.layout, c.metric);
        EXPECT_TRUE(setup.isGood());
        EXPECT_EQ(setup.getPaperName(), c.paper);
        EXPECT_EQ(setup.isPaperMetric(), c.metric);
        EXPECT_TRUE(setup.isLandscape());
        EXPECT_DOUBLE_EQ(setup.getPaperWidthInches(), c.widthInches);
        EXPECT_DOUBLE_EQ(setup.getPaperHeightInches(), c.heightInches);
        EXPECT_DOUBLE_EQ(setup.getDrawingScale(), c.factor);
        EXPECT_EQ(setup.showsSheet(), c.showsSheet);
        EXPECT_TRUE(setup.showsPageDivisions());
        // The same printable width and page edge are expected in all four cases, so they do not
        // follow the size of the paper.
        EXPECT_DOUBLE_EQ(setup.getPrintableArea().width(), 35.75);
        EXPECT_DOUBLE_EQ(setup.getPhysicalPage().left, -0.125);
    }
}

// The sheet's frame on the plan: the paper's size at the drawing scale; a
// frame already shown keeps its middle when the paper changes, so that a
// sheet placed over the house stays over it; a new frame hangs from the
// origin with its axis down the plan.
TEST(SheetFrame, ANewPaperKeepsTheMiddleOfTheFrameAndANewFrameHangsFromTheOrigin)
{
    // The guard is a named object so that it lasts to the end of the test.
    UnitSystemGuard units(false);
    sheetSetup letter;
    letter.setPaperWidth(8.5);
    letter.setPaperHeight(11.0);
    letter.setDrawingScale(1.0 / 48.0);
    // The caller owns the frame that makePageFrame returns. Null stands for no earlier frame,
    // which puts the new one at the origin.
    const std::unique_ptr<pictframe> first(makePageFrame(letter, nullptr));
    const DoubleRect hung = uprightFrameRect(*first);
    EXPECT_DOUBLE_EQ(hung.x0, 0.0);
    // 8.5 x 48 = 408 wide and 11 x 48 = 528 high, with the top left corner at the origin and the
    // sheet reaching down to negative y.
    EXPECT_DOUBLE_EQ(hung.x1, 408.0);
    EXPECT_DOUBLE_EQ(hung.y0, -528.0);
    EXPECT_DOUBLE_EQ(hung.y1, 0.0);

    // Moved over the house, then the paper changes.
    pictframe placed(*first);
    placed.moveBy(Vector2(10.0, 20.0));
    // Copied from letter to keep the 1/48 scale; only the paper and its orientation change.
    sheetSetup tabloid = letter;
    tabloid.setPaperWidth(11.0);
    tabloid.setPaperHeight(17.0);
    tabloid.setLandscape(true);
    const std::unique_ptr<pictframe> second(makePageFrame(tabloid, &placed));
    const DoubleRect turned = uprightFrameRect(*second);
    // Landscape turns the 11 x 17 paper, so the width is 17 x 48 = 816 and the height 11 x 48 =
    // 528.
    EXPECT_DOUBLE_EQ(turned.x1 - turned.x0, 816.0);
    EXPECT_DOUBLE_EQ(turned.y1 - turned.y0, 528.0);
    // The letter frame's middle was (204, -264), and the move by (10, 20) took it to (214, -244).
    // The larger sheet grows evenly around that point, from -194 to 622 across.
    EXPECT_DOUBLE_EQ((turned.x0 + turned.x1) / 2.0, 10.0 + 204.0);
    EXPECT_DOUBLE_EQ((turned.y0 + turned.y1) / 2.0, 20.0 - 264.0);
    // Turning the paper changes the frame's sides but not the direction of its axis.
    EXPECT_EQ(second->getAxis().getVector().getAngle(), first->getAxis().getVector().getAngle());
}
