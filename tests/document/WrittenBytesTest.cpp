// The bytes the streams write, pinned: an object of every kind the factory
// builds, written through the file stream, a plain memory stream and an undo
// stream, and whole documents saved and snapshotted through the file stream,
// compared byte for byte with copies written by an earlier build. The
// objects read back whole through the file stream; the documents read back
// through it and saved again give the same bytes; a copy cut off anywhere
// fails on a file as it fails in memory.
//
// OLVARO_WRITE_FIXTURES=1 writes the copies anew from the build under test.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadDetail.h"
#include "cad/sunShadow.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "foundation/transform3.h"
#include "images/BillBoard.h"
#include "model/ObjectFactory.h"
#include "model/TaggedObjectStream.h"
#include "shell/TovelView.h"
#include "view3d/plight.h"
#include "wall/wallCorner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataFolder = fs::path(OLVARO_TEST_SOURCE_DIR) / "document" / "data";

// Every type number the object factory builds.
constexpr int16_t kFactoryTypes[] = {
    4,   6,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  21,  23,  24,  25,  26,  27,  28,  29,  30,
    31,  32,  33,  34,  35,  36,  37,  38,  40,  41,  42,  43,  44,  46,  47,  48,  49,  50,  52,  53,  54,
    55,  57,  58,  59,  62,  63,  64,  65,  66,  67,  68,  70,  72,  74,  75,  76,  79,  80,  82,  84,  85,
    93,  95,  96,  97,  108, 109, 110, 112, 114, 115, 116, 118, 119, 120, 121, 122, 123, 125, 126, 196, 197,
    201, 202, 203, 205, 209, 210, 211, 216, 218, 220, 221, 225, 226, 227, 230, 236, 246, 249, 250, 251, 255,
    258, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 271, 272, 273, 274, 276, 277, 278, 279, 280, 281,
    282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 295, 296, 297,
};

// The CAD kinds that store data of their own, placed on floors.
constexpr int16_t kFloorCadKinds[] = {31, 33, 34, 35, 36, 40, 48, 49, 289};

bool writingFixtures()
{
    return std::getenv("OLVARO_WRITE_FIXTURES") != nullptr;
}

std::vector<uint8_t> fileBytes(const fs::path& path)
{
    const std::string text = testing_support::readFile(path);
    return {text.begin(), text.end()};
}

// Writes the bytes as the fixture when fixtures are being written; answers
// the fixture's bytes.
std::vector<uint8_t> fixture(const std::string& name, const std::vector<uint8_t>& written)
{
    const fs::path path = kDataFolder / name;
    if (writingFixtures()) {
        testing_support::writeFile(path, std::string(written.begin(), written.end()));
    }
    return fileBytes(path);
}

// Where two byte runs first differ; the shorter length when one is a prefix,
// -1 when they are equal.
long firstDifferenceInWrittenBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (left == a.end() && right == b.end()) {
        return -1;
    }
    return static_cast<long>(left - a.begin());
}

// 3D transforms carry the stamp of their last matrix update, which counts on
// through the process: the counter is brought to where it stood when the
// fixtures were written, whatever ran before.
constexpr int16_t kFirstStampOfFixtures = 1;

void resetUpdateStamps()
{
    // The views' table is made on first use, and every view's transform
    // takes a stamp then: made before the count starts, it takes none
    // inside the test whichever test ran first.
    for (int slot = 0; slot < kMaxViews; ++slot) {
        getViewSlot(slot);
    }
    devTrans3 probe;
    do {
        probe.setView(transform3());
    } while (probe.getUpdateStamp() != static_cast<int16_t>(kFirstStampOfFixtures - 1));
}

// One object of every factory kind, then a line with coordinates that use
// every byte of their doubles.
void writeEveryKind(baseIOStream& stream, Document& document)
{
    for (const int16_t type : kFactoryTypes) {
        std::unique_ptr<lobject> object(createObject(type, &document));
        ASSERT_NE(object, nullptr) << type;
        // Only kept CAD plans are stored.
        if (auto* kept = dynamic_cast<cadPlan*>(object.get())) {
            kept->setSaved(true);
        }
        // A new sun starts on today's date; the copies were written on
        // 3 January 2027, so the sun is put back on that day.
        if (auto* sun = dynamic_cast<sunShadow*>(object.get())) {
            SunData data = sun->getSun();
            data.mYear = 2027;
            data.mMonth = 0;
            data.mDay = 2;
            sun->setSun(data);
        }
        object->writeObject(stream);
    }
    Line line(pvector(Location2(1.0 / 3.0, -2.0e-7), Location2(12345.678901, 1.0e300)));
    line.writeObject(stream);
}

// A document with defaults, three floors of CAD objects, cabinets, corners,
// billboards and details, kept CAD plans, a CAD block and a shared light.
std::unique_ptr<Document> buildRichDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    for (const int floorNumber : {0, 1, 3}) {
        document->setFloorPlan(floorNumber, std::make_unique<plan>(document.get()));
        plan& floor = *document->getFloorPlan(floorNumber);
        for (const int16_t type : kFloorCadKinds) {
            floor.addObject(createObject(type, document.get()));
        }
        for (int i = 0; i < 40; ++i) {
            const double x = 0.1 * i + floorNumber;
            floor.addObject(new Line(pvector(Location2(x, -x / 7.0), Location2(x * 3.0, 1.0e5 / (i + 1)))));
        }
        floor.setPlanValue(floorNumber * 7);
        floor.addCabinet(new cabinet());
        floor.getCabinets().setAt(2, new cabinet());
        floor.addWallCorner(new wallCorner(document.get()));
        floor.addBillboard(new BillBoard(document.get()));
        floor.addCadDetail(new cadDetail(document.get()));
    }
    auto section = std::make_unique<cadPlan>(document.get());
    section->setSaved(true);
    section->setViewKind(cadPlan::kViewCrossSection);
    document->adoptCadPlan(std::move(section), true);
    document->setReservedValue(77);
    auto* block = new cadBlock();
    block->setName("Gate \xC3\xA9t\xC3\xA9");
    block->setWidth(6.5);
    block->addContentObject(static_cast<CADObject*>(createObject(31, nullptr)));
    block->registerContents();
    document->getGenInfo()->addCadBlock(block, false);
    auto* light = new plight(0);
    light->setPosition(Location2(4.0, 8.0));
    document->getGenInfo()->addSharedObject(light, 3);
    return document;
}

// The rich document as its own file gives it back (reading brings new
// defaults up to date once).
std::unique_ptr<Document> readBackRichDocument(const fs::path& folder)
{
    const std::string path = (folder / "first.plan").string();
    std::unique_ptr<Document> built = buildRichDocument();
    EXPECT_EQ(built->saveToFile(path, false), 0);
    auto document = std::make_unique<Document>();
    fileIOStream in(path, kVersionNewest, baseIOStream::kAccessRead, false);
    document->read(in);
    return document;
}

std::vector<uint8_t> savedBytesInWrittenBytes(Document& document, const fs::path& path, bool commit)
{
    EXPECT_EQ(document.saveToFile(path.string(), commit), 0);
    return fileBytes(path);
}

// A stream over bytes in memory that counts as a file, as plan files are read.
class WrittenBytesFileBytesStream : public memoryBufferIOStream {
public:
    explicit WrittenBytesFileBytesStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes))
    {
        keepWindowedTransfers();
    }
    bool isFileStream() const override { return true; }
};

// The code of the stream error that reading a document ends with; -1 for
// none.
template <class Open>
int readCodeInWrittenBytes(Open&& open)
{
    Document document;
    try {
        auto stream = open();
        document.read(*stream);
    } catch (const baseIOStream::exception& error) {
        return error.getCode();
    }
    return -1;
}

} // namespace

TEST(WrittenBytes, EveryKindOfObjectWritesTheBytesOfTheEarlierBuild)
{
    MessageModeGuard guard(kModeLogOnly);
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    const fs::path folder = testing_support::makeTempFolder("written-bytes-kinds");
    resetUpdateStamps();

    // Through the file stream: framed, with record lengths patched behind.
    const fs::path filePath = folder / "objects.bin";
    {
        fileIOStream out(filePath.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
        out.setDocument(&document);
        writeEveryKind(out, document);
        out.close();
    }
    const std::vector<uint8_t> onFile = fileBytes(filePath);
    EXPECT_EQ(firstDifferenceInWrittenBytes(onFile, fixture("every-kind-file.bin", onFile)), -1);

    // Through a plain memory stream: framed, without lengths.
    memoryBufferIOStream memory;
    memory.setDocument(&document);
    writeEveryKind(memory, document);
    EXPECT_EQ(firstDifferenceInWrittenBytes(memory.bytes(), fixture("every-kind-memory.bin", memory.bytes())), -1);

    // Through an undo stream: type and data only.
    document.setWritingUndo(true);
    memoryBufferIOStream compact;
    compact.setDocument(&document);
    writeEveryKind(compact, document);
    document.setWritingUndo(false);
    EXPECT_EQ(firstDifferenceInWrittenBytes(compact.bytes(), fixture("every-kind-compact.bin", compact.bytes())), -1);

    // The file's objects read back through the file stream, each whole, to
    // the end of the file.
    fileIOStream in(filePath.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    in.setDocument(&document);
    size_t count = 0;
    while (in.remaining() > 0) {
        std::unique_ptr<lobject> object(readObject(in));
        ASSERT_NE(object, nullptr) << "object " << count << " at " << in.tell();
        if (isNullObject(object.get())) {
            object.release();
        }
        ++count;
    }
    EXPECT_EQ(count, std::size(kFactoryTypes) + 1);
}

TEST(WrittenBytes, SavedDocumentsAndSnapshotsWriteTheBytesOfTheEarlierBuild)
{
    MessageModeGuard guard(kModeLogOnly);
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const fs::path folder = testing_support::makeTempFolder("written-bytes-documents");
    std::unique_ptr<Document> document = readBackRichDocument(folder);

    const std::vector<uint8_t> saved = savedBytesInWrittenBytes(*document, folder / "saved.plan", true);
    EXPECT_EQ(firstDifferenceInWrittenBytes(saved, fixture("rich-document.plan", saved)), -1);

    document->setWritingUndo(true);
    const std::vector<uint8_t> snapshot = savedBytesInWrittenBytes(*document, folder / "snapshot.bin", false);
    document->setWritingUndo(false);
    EXPECT_EQ(firstDifferenceInWrittenBytes(snapshot, fixture("rich-document-snapshot.bin", snapshot)), -1);

    // The stored copy, opened through the file stream and saved again, gives
    // its own bytes back; so does the snapshot read as one.
    Document opened;
    {
        fileIOStream in((kDataFolder / "rich-document.plan").string(), kVersionNewest, baseIOStream::kAccessRead,
                        false);
        opened.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    EXPECT_EQ(firstDifferenceInWrittenBytes(savedBytesInWrittenBytes(opened, folder / "opened.plan", false), saved), -1);

    Document restored;
    restored.setWritingUndo(true);
    {
        fileIOStream in((kDataFolder / "rich-document-snapshot.bin").string(), kVersionNewest,
                        baseIOStream::kAccessRead, false);
        restored.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    const std::vector<uint8_t> again = savedBytesInWrittenBytes(restored, folder / "restored.bin", false);
    EXPECT_EQ(firstDifferenceInWrittenBytes(again, snapshot), -1);
}

TEST(WrittenBytes, ACopyCutOffAnywhereFailsOnAFileAsInMemory)
{
    MessageModeGuard guard(kModeLogOnly);
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const size_t historyLimit = getMessagingSystem().getHistoryLimit();
    getMessagingSystem().setHistoryLimit(16);
    const fs::path folder = testing_support::makeTempFolder("written-bytes-cut");
    const std::vector<uint8_t> whole = fileBytes(kDataFolder / "rich-document.plan");
    ASSERT_GT(whole.size(), 1000u);
    const fs::path path = folder / "cut.plan";
    int failures = 0;
    for (size_t length = 0; length < whole.size(); length += 1 + length / 9) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        testing_support::writeFile(path, std::string(cut.begin(), cut.end()));
        const int onFile = readCodeInWrittenBytes([&] {
            return std::make_unique<fileIOStream>(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        });
        const int inMemory = readCodeInWrittenBytes([&] { return std::make_unique<WrittenBytesFileBytesStream>(cut); });
        EXPECT_EQ(onFile, inMemory) << "cut at " << length;
        failures += onFile != -1 ? 1 : 0;
    }
    getMessagingSystem().setHistoryLimit(historyLimit);
    // Most cuts end the read with a stream error (a few land where the reader
    // stops at a damaged part and keeps what came before).
    EXPECT_GT(failures, 10);
}

namespace {

// Writes value k of a run of mixed widths, so that values straddle every
// block and cache boundary of the file stream.
void writeMixed(baseIOStream& out, int k)
{
    switch (k % 5) {
    case 0: out.writeUInt8(static_cast<uint8_t>(k)); break;
    case 1: out.writeInt16(static_cast<int16_t>(-k)); break;
    case 2: out.writeInt32(k * 7919); break;
    case 3: out.writeDouble(k / 3.0); break;
    default: out.writeString(std::string(static_cast<size_t>(k % 11), static_cast<char>('a' + k % 26))); break;
    }
}

void expectMixed(baseIOStream& in, int k)
{
    switch (k % 5) {
    case 0: EXPECT_EQ(in.readUInt8(), static_cast<uint8_t>(k)) << k; break;
    case 1: EXPECT_EQ(in.readInt16(), static_cast<int16_t>(-k)) << k; break;
    case 2: EXPECT_EQ(in.readInt32(), k * 7919) << k; break;
    case 3: EXPECT_EQ(in.readDouble(), k / 3.0) << k; break;
    default:
        EXPECT_EQ(in.readString(), std::string(static_cast<size_t>(k % 11), static_cast<char>('a' + k % 26))) << k;
        break;
    }
}

} // namespace

TEST(WrittenBytes, FilesOfManyBlocksReadBackAcrossEveryBoundary)
{
    const fs::path folder = testing_support::makeTempFolder("written-bytes-blocks");
    const fs::path path = folder / "values.bin";
    constexpr int kValues = 400000;
    std::vector<uint64_t> starts;
    {
        // Past the write cache, with a length patched behind now and then.
        fileIOStream out(path.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
        for (int k = 0; k < kValues; ++k) {
            starts.push_back(out.tell());
            writeMixed(out, k);
            if (k % 1000 == 999) {
                const uint64_t end = out.tell();
                out.seek(starts[static_cast<size_t>(k - 998)]);
                writeMixed(out, k - 998);
                out.seek(end);
            }
        }
        EXPECT_EQ(out.size(), out.tell());
        out.close();
    }
    const std::vector<uint8_t> bytes = fileBytes(path);
    ASSERT_GT(bytes.size(), 4 * fileIOStream::kReadBlockSize);

    // In order, with the positions the writer saw.
    {
        fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        EXPECT_EQ(in.size(), bytes.size());
        for (int k = 0; k < kValues; ++k) {
            ASSERT_EQ(in.tell(), starts[static_cast<size_t>(k)]) << k;
            expectMixed(in, k);
        }
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_THROW(in.readUInt8(), baseIOStream::exception);
    }
    // Seeks back and forth over blocks, skips, and runs longer than a block.
    {
        fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        for (const int k : {kValues - 1, 3, 200000, 199999, 17, kValues / 2 + 1, 0, 12345}) {
            in.seek(starts[static_cast<size_t>(k)]);
            expectMixed(in, k);
            if (k + 1 < kValues) {
                expectMixed(in, k + 1);
            }
        }
        in.seek(starts[5]);
        in.skip(static_cast<size_t>(starts[250000] - starts[5]));
        expectMixed(in, 250000);
        in.seek(7);
        std::vector<uint8_t> run(3 * fileIOStream::kReadBlockSize + 5);
        in.readBytes(run.data(), run.size());
        EXPECT_TRUE(std::equal(run.begin(), run.end(), bytes.begin() + 7));
        EXPECT_EQ(in.tell(), 7 + run.size());
        // The block after the run serves the reads that follow.
        const auto next = std::lower_bound(starts.begin(), starts.end(), in.tell());
        in.skip(static_cast<size_t>(*next - in.tell()));
        expectMixed(in, static_cast<int>(next - starts.begin()));
    }
    // A run that passes the end of the file fails as running out of data and
    // leaves the position at the end; a seek past the end fails.
    {
        fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        in.seek(bytes.size() - 10);
        std::vector<uint8_t> run(2 * fileIOStream::kReadBlockSize);
        int code = -1;
        try {
            in.readBytes(run.data(), run.size());
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(code, baseIOStream::kReadPastEnd);
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_THROW(in.seek(bytes.size() + 1), baseIOStream::exception);
        EXPECT_THROW(in.skip(1), baseIOStream::exception);
    }
}
