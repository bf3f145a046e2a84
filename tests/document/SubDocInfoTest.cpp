// The header of sub-documents: which old dimension values each version
// carries, and where the dimension font comes from.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/ByteBuilder.h"
#include "common/DimensionDefaultsBytes.h"
#include "dimensions/DimensionDefaults.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/subDocInfo.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "text/DefaultTextObject.h"
#include "text/fontObj.h"
#include "StreamTestSupport.h"

namespace {

using testing_support::ByteBuilder;

// The six old dimension values in their stored order: two lengths, then a
// length, a flag, a length and a flag.
ByteBuilder oldDimensionValues(int count)
{
    ByteBuilder bytes;
    if (count >= 2) {
        bytes.f64(1.5).f64(2.5);
    }
    if (count >= 6) {
        bytes.f64(3.5).u8(7).f64(4.5).u8(9);
    }
    return bytes;
}

// A printer set-up without blocks and a default sheet set-up, as headers from
// version 999 on carry them after the text defaults.
std::vector<uint8_t> pageSetupOnly(std::vector<uint8_t> bytes, int32_t version)
{
    if (version < 999) {
        return bytes;
    }
    ByteBuilder setUp;
    setUp.i32(0).i32(0).zeros(8 * 8).f64(0.0).f64(0.0).u8(0).str("").u8(0).u8(0).u8(1).u8(1);
    setUp.f64(0.25).f64(1.0).str("in").str("ft");
    if (version >= 1013) {
        setUp.f64(100.0).str("mm");
    }
    bytes.insert(bytes.end(), setUp.get().begin(), setUp.get().end());
    return bytes;
}

// The bytes followed by the dimension defaults' record of the version.
std::vector<uint8_t> withOwnDimensionDefaults(std::vector<uint8_t> bytes, const DimensionDefaults& defaults,
                                              int32_t version)
{
    const std::vector<uint8_t> record = testing_support::dimensionDefaultsBytes(defaults, version);
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// The layer of the text defaults in the headers below.
constexpr int32_t kStoredTextLayer = 12;

// The text defaults from 938 on (their layer: 2 bytes before 965, then 4),
// the page set-up, and headers from 1047 to 1455 then hold the dimension
// font (a face, bold and legacy size, no character set).
std::vector<uint8_t> withPageSetup(std::vector<uint8_t> bytes, int32_t version, const std::string& face = "Arial")
{
    if (version >= 938) {
        ByteBuilder layer;
        if (version < 965) {
            layer.i16(kStoredTextLayer);
        } else {
            layer.i32(kStoredTextLayer);
        }
        bytes.insert(bytes.end(), layer.get().begin(), layer.get().end());
    }
    bytes = pageSetupOnly(std::move(bytes), version);
    if (version >= 1047 && version < 1456) {
        ByteBuilder font;
        font.str(face).u8(0x11);
        bytes.insert(bytes.end(), font.get().begin(), font.get().end());
    }
    return bytes;
}

struct HeaderCase {
    int32_t version;
    int storedValues;
};

TEST(SubDocumentHeader, EachVersionReadsItsOldDimensionValues)
{
    const HeaderCase cases[] = {{552, 0}, {553, 2}, {558, 2}, {559, 6}, {900, 6},
                                {1040, 6}, {1050, 6}, {1455, 6}, {1456, 0}, {1537, 0}};
    for (const HeaderCase c : cases) {
        // From their own form on, the defaults' record carries the values:
        // here values that leave the expected ones.
        DimensionDefaults own;
        for (int n = 0; n < DimensionDefaults::kLengthCount; ++n) {
            own.setLength(n, -1.0);
        }
        own.setFlag(0, 0);
        std::vector<uint8_t> bytes = withOwnDimensionDefaults(
            withPageSetup(oldDimensionValues(c.storedValues).get(), c.version), own, c.version);
        Dyn_BuffIOStream in(bytes, c.version, baseIOStream::kAccessRead);
        subDocInfo header;
        DimensionDefaults& dimensions = header.getDimensionDefaults();
        for (int n = 0; n < DimensionDefaults::kLengthCount; ++n) {
            dimensions.setLength(n, -1.0);
        }
        dimensions.setFlag(0, 0);
        header.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        const double expectedLengths[][4] = {{-1, -1, -1, -1}, {1.5, 2.5, -1, -1}, {1.5, 2.5, 3.5, 4.5}};
        const int row = c.storedValues == 0 ? 0 : c.storedValues == 2 ? 1 : 2;
        for (int n = 0; n < DimensionDefaults::kLengthCount; ++n) {
            EXPECT_EQ(dimensions.getLength(n), expectedLengths[row][n]) << c.version << " length " << n;
        }
        EXPECT_EQ(dimensions.getFlag(0), c.storedValues == 6 ? 7 : 0) << c.version;
        EXPECT_EQ(dimensions.getFlag(1), c.storedValues == 6 ? 9 : 0) << c.version;
        LayerID textLayer;
        header.getTextDefaults().getLayerId(textLayer);
        EXPECT_EQ(textLayer.value(), c.version >= 938 ? kStoredTextLayer : int32_t(kTypeDefaultLayer)) << c.version;
    }
}

struct FontCase {
    int32_t version;
    bool takesDefaultFont;
};

TEST(SubDocumentHeader, OldVersionsReplaceTheDimensionFontAndNewOnesKeepIt)
{
    const fontObj defaultFont;
    for (const FontCase c : {FontCase{900, true}, FontCase{1040, true}, FontCase{1050, false}, FontCase{1455, false},
                             FontCase{1456, false}, FontCase{1537, false}}) {
        const int stored = c.version < 1456 ? 6 : 0;
        // From 1456 on the font is stored in the defaults' own record.
        DimensionDefaults own;
        fontObj storedFont;
        storedFont.setFaceName("Custom Face");
        own.setFont(storedFont);
        std::vector<uint8_t> bytes = withOwnDimensionDefaults(
            withPageSetup(oldDimensionValues(stored).get(), c.version, "Custom Face"), own, c.version);
        Dyn_BuffIOStream in(bytes, c.version, baseIOStream::kAccessRead);
        subDocInfo header;
        fontObj custom;
        custom.setFaceName("Custom Face");
        header.getDimensionDefaults().setFont(custom);
        header.read(in);
        EXPECT_EQ(header.getDimensionDefaults().getFont().getFaceName(),
                  c.takesDefaultFont ? defaultFont.getFaceName() : custom.getFaceName())
            << c.version;
    }
}

TEST(SubDocumentHeader, TruncatedOldValuesAreRefusedAndKeepWhatWasRead)
{
    ByteBuilder bytes;
    bytes.f64(1.5).f64(2.5).f64(3.5);
    std::vector<uint8_t> data = bytes.get();
    Dyn_BuffIOStream in(data, 1050, baseIOStream::kAccessRead);
    subDocInfo header;
    EXPECT_EQ(stream_test::errorCodeOf([&] { header.read(in); }), baseIOStream::kReadPastEnd);
    EXPECT_EQ(header.getDimensionDefaults().getLength(0), 1.5);
    EXPECT_EQ(header.getDimensionDefaults().getLength(2), 3.5);
}

TEST(SubDocumentHeader, CopiesAndAssignmentsTakeTheSettings)
{
    subDocInfo source;
    source.getTextDefaults().setValue(42);
    source.getSheetSetup().setPaperWidth(8.5);
    source.getPrinterSetup().setDeviceMode({1, 2, 3});
    source.getPrinterSetup().setDeviceNames({4});
    source.getDimensionDefaults().setLength(3, 6.25);
    source.getDimensionDefaults().setFlag(1, 1);

    const subDocInfo copy(source);
    subDocInfo assigned;
    assigned.assign(source);
    for (const subDocInfo* header : std::vector<const subDocInfo*>{&copy, &assigned}) {
        EXPECT_EQ(header->getTextDefaults().getValue(), 42);
        EXPECT_TRUE(header->getSheetSetup().isGood());
        EXPECT_EQ(header->getPrinterSetup().getDeviceMode(), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(header->getPrinterSetup().getDeviceNames(), std::vector<uint8_t>{4});
        EXPECT_NE(&header->getPrinterSetup(), &source.getPrinterSetup());
        EXPECT_EQ(header->getDimensionDefaults().getLength(3), 6.25);
        EXPECT_EQ(header->getDimensionDefaults().getFlag(1), 1);
        EXPECT_NE(&header->getDimensionDefaults(), &source.getDimensionDefaults());
    }
    EXPECT_FALSE(subDocInfo().getSheetSetup().isGood());
}

} // namespace

TEST(SubDocumentHeader, PageSetUpIsWrittenBetweenTheTextAndDimensionDefaultsAndReadBack)
{
    subDocInfo source;
    source.getPrinterSetup().setDeviceMode({7, 8});
    source.getSheetSetup().setPaperWidth(11.0);
    source.getSheetSetup().setPaperHeight(17.0);
    source.getSheetSetup().setLandscape(true);
    memoryBufferIOStream out(1537, baseIOStream::kAccessReadWrite, 0);
    source.write(out);
    memoryBufferIOStream sheetOnly(1537, baseIOStream::kAccessReadWrite, 0);
    source.getSheetSetup().write(sheetOnly);
    std::vector<uint8_t> bytes = out.bytes();
    const std::vector<uint8_t> printerThenSheet = [&] {
        std::vector<uint8_t> expected{2, 0, 0, 0, 7, 8, 0, 0, 0, 0};
        expected.insert(expected.end(), sheetOnly.bytes().begin(), sheetOnly.bytes().end());
        return expected;
    }();
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), printerThenSheet.begin(), printerThenSheet.end()), bytes.end());

    Dyn_BuffIOStream in(bytes, 1537, baseIOStream::kAccessRead);
    subDocInfo back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getPrinterSetup().getDeviceMode(), (std::vector<uint8_t>{7, 8}));
    EXPECT_TRUE(back.getSheetSetup().isLandscape());
    EXPECT_EQ(back.getSheetSetup().getPaperHeightInches(), 11.0);

    // Versions before 999 carry no set-up: the same bytes are not taken.
    Dyn_BuffIOStream old(bytes, 998, baseIOStream::kAccessRead);
    subDocInfo older;
    older.read(old);
    EXPECT_FALSE(older.getPrinterSetup().hasPrinterInfo());
    EXPECT_FALSE(older.getSheetSetup().isGood());
}

TEST(SubDocumentHeader, CutPageSetUpIsRefusedAndChangesNeither)
{
    subDocInfo source;
    source.getPrinterSetup().setDeviceMode({7, 8});
    source.getSheetSetup().setPaperWidth(11.0);
    memoryBufferIOStream out(1537, baseIOStream::kAccessReadWrite, 0);
    source.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    // The cuts up to the end of the set-up; the dimension defaults follow it.
    memoryBufferIOStream dimensions(1537, baseIOStream::kAccessReadWrite, 0);
    source.getDimensionDefaults().write(dimensions);
    for (size_t length = 0; length + dimensions.bytes().size() < bytes.size(); ++length) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        Dyn_BuffIOStream in(cut, 1537, baseIOStream::kAccessRead);
        subDocInfo back;
        back.getPrinterSetup().setDeviceNames({1});
        EXPECT_NE(stream_test::errorCodeOf([&] { back.read(in); }), -1) << length;
        EXPECT_EQ(back.getPrinterSetup().getDeviceNames(), std::vector<uint8_t>{1}) << length;
        EXPECT_TRUE(back.getPrinterSetup().getDeviceMode().empty()) << length;
        EXPECT_FALSE(back.getSheetSetup().isGood()) << length;
    }
}

namespace {

// An owner whose record is its header followed by a tail that is itself
// shaped like a page set-up: the bytes where the set-up would begin hold one
// in either layout, so only reading the whole record tells them apart.
class SetUpShapedOwner : public subDocInfo {
public:
    void read(baseIOStream& stream)
    {
        chooseHeaderLayout(stream, [](baseIOStream& scratch, bool) {
            SetUpShapedOwner copy;
            copy.read(scratch);
        });
        subDocInfo::read(stream);
        tail.getPrinterSetup().read(stream);
        tail.getSheetSetup().read(stream);
    }
    void write(baseIOStream& stream, bool withHeader)
    {
        if (withHeader) {
            subDocInfo::write(stream);
        }
        tail.getPrinterSetup().write(stream);
        tail.getSheetSetup().write(stream);
    }
    subDocInfo tail;
};

std::vector<uint8_t> ownerRecord(bool withHeader)
{
    SetUpShapedOwner owner;
    owner.getPrinterSetup().setDeviceMode({1, 1});
    owner.getSheetSetup().setPaperWidth(8.5);
    owner.tail.getPrinterSetup().setDeviceMode({2, 2, 2});
    owner.tail.getSheetSetup().setPaperWidth(17.0);
    memoryBufferIOStream out(1537, baseIOStream::kAccessReadWrite, 0);
    owner.write(out, withHeader);
    return out.bytes();
}

struct LayoutCase {
    const char* what;
    bool written;   // the record holds the header's set-up
    bool asFile;    // a file record with its length
    int32_t version;
    bool readsSetUp;
};

} // namespace

TEST(SubDocumentHeader, TheWholeRecordTellsWhetherTheHeaderHoldsItsSetUp)
{
    const LayoutCase cases[] = {
        {"current layout in a file", true, true, 1537, true},
        {"earlier build's layout in a file", false, true, 1537, false},
        {"current layout in a snapshot", true, false, 1537, true},
    };
    for (const LayoutCase& c : cases) {
        std::vector<uint8_t> bytes = ownerRecord(c.written);
        stream_test::FileBytesStream file(bytes);
        Dyn_BuffIOStream memory(bytes, c.version, baseIOStream::kAccessRead);
        baseIOStream& in = c.asFile ? static_cast<baseIOStream&>(file) : memory;
        in.setVersion(c.version);
        if (c.asFile) {
            in.pushRecordEnd(bytes.size());
        }
        SetUpShapedOwner back;
        back.read(in);
        EXPECT_EQ(in.tell(), bytes.size()) << c.what;
        EXPECT_EQ(back.getSheetSetup().getPaperWidth(), c.readsSetUp ? 8.5 : 0.0) << c.what;
        EXPECT_EQ(back.tail.getSheetSetup().getPaperWidth(), 17.0) << c.what;
        EXPECT_EQ(back.tail.getPrinterSetup().getDeviceMode(), (std::vector<uint8_t>{2, 2, 2})) << c.what;
    }
}

TEST(SubDocumentHeader, AnEarlierVersionsRecordIsNotTriedInTheEarlierBuildsLayout)
{
    // Only the version earlier builds wrote is read both ways: at another
    // version the header holds its set-up, and a record without one is damage.
    // Today's text defaults, then the tail alone.
    std::vector<uint8_t> bytes = ownerRecord(false);
    const std::vector<uint8_t> layer{7, 0, 0, 0};
    bytes.insert(bytes.begin(), layer.begin(), layer.end());
    stream_test::FileBytesStream in(bytes);
    in.setVersion(1500);
    in.pushRecordEnd(bytes.size());
    SetUpShapedOwner back;
    EXPECT_NE(stream_test::errorCodeOf([&] { back.read(in); }), -1);
    EXPECT_EQ(back.getSheetSetup().getPaperWidth(), 17.0) << "the tail was taken for the header's set-up";
}

namespace {

// An owner whose record holds a tagged object after its header, as the plan
// defaults hold their default objects: in a file record the object carries
// its length, so the scratch copies must be read as the file is.
class ObjectAfterHeaderOwner : public subDocInfo {
public:
    void read(baseIOStream& stream)
    {
        chooseHeaderLayout(stream, [](baseIOStream& scratch, bool) {
            ObjectAfterHeaderOwner copy;
            copy.read(scratch);
        });
        subDocInfo::read(stream);
        line.reset(readTypedObject<Line>(stream, true));
    }
    std::unique_ptr<Line> line;
};

std::vector<uint8_t> recordWithObject(bool withSetUp)
{
    stream_test::FileBytesStream out({});
    out.setVersion(1537);
    subDocInfo header;
    header.getSheetSetup().setPaperWidth(8.5);
    // The earliest builds' layout held no header at all: their text and
    // dimension defaults stored nothing, and the set-up was left out.
    if (withSetUp) {
        header.write(out);
    }
    Line line(pvector(Location2(3, 4), Location2(30, 40)));
    line.writeObject(out, true);
    return out.bytes();
}

} // namespace

TEST(SubDocumentHeader, ARecordWithObjectsIsTriedAsTheFileItCameFrom)
{
    for (const bool withSetUp : {true, false}) {
        std::vector<uint8_t> bytes = recordWithObject(withSetUp);
        stream_test::FileBytesStream in(bytes);
        in.setVersion(1537);
        in.pushRecordEnd(bytes.size());
        ObjectAfterHeaderOwner back;
        back.read(in);
        EXPECT_EQ(in.tell(), bytes.size()) << withSetUp;
        EXPECT_EQ(back.getSheetSetup().getPaperWidth(), withSetUp ? 8.5 : 0.0) << withSetUp;
        ASSERT_NE(back.line, nullptr) << withSetUp;
        EXPECT_EQ(back.line->getStart(), Location2(3, 4)) << withSetUp;
        EXPECT_EQ(back.line->getEndPoint(1), Location2(30, 40)) << withSetUp;
    }
}

namespace {

// The owner's record as each build wrote it at the current version: today's
// header (text defaults on layer 33, then the set-up and the dimension
// defaults), the earlier builds' (the same without the text defaults) and
// the earliest ones' (no header), each followed by the set-up shaped tail.
enum class Written { today, withoutTextDefaults, noHeader };

std::vector<uint8_t> ownerRecordAsWritten(Written written)
{
    if (written == Written::noHeader) {
        return ownerRecord(false);
    }
    SetUpShapedOwner owner;
    owner.getTextDefaults().setLayerId(33);
    owner.getPrinterSetup().setDeviceMode({1, 1});
    owner.getSheetSetup().setPaperWidth(8.5);
    owner.tail.getPrinterSetup().setDeviceMode({2, 2, 2});
    owner.tail.getSheetSetup().setPaperWidth(17.0);
    memoryBufferIOStream out(1537, baseIOStream::kAccessReadWrite, 0);
    if (written == Written::today) {
        owner.write(out, true);
    } else {
        owner.getPrinterSetup().write(out);
        owner.getSheetSetup().write(out);
        owner.getDimensionDefaults().write(out);
        owner.write(out, false);
    }
    return out.bytes();
}

int32_t textLayerOf(const subDocInfo& header)
{
    LayerID layer;
    header.getTextDefaults().getLayerId(layer);
    return layer.value();
}

} // namespace

TEST(SubDocumentHeader, TheTextDefaultsLayerIsReadInEveryLayoutOfTheCurrentVersion)
{
    struct Case {
        const char* what;
        Written written;
        int32_t layer;
        double paperWidth;
    };
    const Case cases[] = {
        {"today's layout", Written::today, 33, 8.5},
        {"the set-up without the text defaults", Written::withoutTextDefaults, int32_t(kTypeDefaultLayer), 8.5},
        {"neither", Written::noHeader, int32_t(kTypeDefaultLayer), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = ownerRecordAsWritten(c.written);
        stream_test::FileBytesStream in(bytes);
        in.setVersion(1537);
        in.pushRecordEnd(bytes.size());
        SetUpShapedOwner back;
        back.read(in);
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_EQ(textLayerOf(back), c.layer);
        EXPECT_EQ(back.getSheetSetup().getPaperWidth(), c.paperWidth);
        EXPECT_EQ(back.tail.getSheetSetup().getPaperWidth(), 17.0);
        EXPECT_EQ(back.tail.getPrinterSetup().getDeviceMode(), (std::vector<uint8_t>{2, 2, 2}));
    }
    // A stream without record lengths (an undo snapshot, the clipboard)
    // holds today's layout.
    std::vector<uint8_t> bytes = ownerRecordAsWritten(Written::today);
    Dyn_BuffIOStream memory(bytes, 1537, baseIOStream::kAccessRead);
    SetUpShapedOwner back;
    back.read(memory);
    EXPECT_EQ(memory.remaining(), 0u);
    EXPECT_EQ(textLayerOf(back), 33);
}

TEST(SubDocumentHeader, ARecordCutInsideTheTextDefaultsIsRefusedAndChangesNothing)
{
    const std::vector<uint8_t> whole = ownerRecordAsWritten(Written::today);
    // Cut after one to three bytes of the four of the layer: no layout ends
    // there, and the layer cannot be read whole.
    for (size_t length = 1; length < 4; ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        stream_test::FileBytesStream in(cut);
        in.setVersion(1537);
        in.pushRecordEnd(cut.size());
        SetUpShapedOwner back;
        back.getTextDefaults().setLayerId(5);
        back.getSheetSetup().setPaperWidth(4.0);
        EXPECT_EQ(stream_test::errorCodeOf([&] { back.read(in); }), baseIOStream::kReadPastEnd) << length;
        EXPECT_EQ(textLayerOf(back), 5) << length;
        EXPECT_EQ(back.getSheetSetup().getPaperWidth(), 4.0) << length;
    }
    // The text defaults alone, cut in either width of the layer.
    for (const int32_t version : {950, 1537}) {
        std::vector<uint8_t> one{9};
        Dyn_BuffIOStream in(one, version, baseIOStream::kAccessRead);
        DefaultTextObject defaults;
        defaults.setLayerId(5);
        EXPECT_EQ(stream_test::errorCodeOf([&] { defaults.read(in); }), baseIOStream::kReadPastEnd) << version;
        LayerID layer;
        defaults.getLayerId(layer);
        EXPECT_EQ(layer.value(), 5) << version;
    }
}

TEST(SubDocumentHeader, TheTextDefaultsWriteTheirLayerAndAFullStreamRefusesIt)
{
    DefaultTextObject defaults;
    defaults.setLayerId(-3);
    memoryBufferIOStream out(1537, baseIOStream::kAccessReadWrite, 0);
    defaults.write(out);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0xFD, 0xFF, 0xFF, 0xFF}));
    // Three bytes of room: the write fails and says so.
    std::vector<uint8_t> room(3, 0xEE);
    buffIOStream full(room.data(), 3, 1537, baseIOStream::kAccessWrite);
    EXPECT_EQ(stream_test::errorCodeOf([&] { defaults.write(full); }), baseIOStream::kWriteFailed);
    // So does the header that begins with them.
    subDocInfo header;
    buffIOStream alsoFull(room.data(), 3, 1537, baseIOStream::kAccessWrite);
    EXPECT_EQ(stream_test::errorCodeOf([&] { header.write(alsoFull); }), baseIOStream::kWriteFailed);
}
