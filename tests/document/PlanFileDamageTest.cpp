// A whole document in the plan file: the same bytes after a read and a write,
// a stored copy read in every build, and damaged copies that are refused
// with a stream code.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/cadBlock.h"
#include "cad/cadDetail.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "images/BillBoard.h"
#include "model/ObjectFactory.h"
#include "model/layerGroup.h"
#include "view3d/plight.h"
#include "wall/wallCorner.h"

using testing_support::ReportWatch;

namespace {

const std::filesystem::path kFixture =
    std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "document" / "data" / "three-floors.plan";

// The CAD kinds that store data of their own.
constexpr int16_t kStoredCadKinds[] = {31, 33, 34, 35, 36, 40, 48, 49, 289};

void fillFloor(Document& document, plan& floor, int variant)
{
    for (const int16_t type : kStoredCadKinds) {
        lobject* object = createObject(type, &document);
        floor.addObject(object);
    }
    floor.setPlanValue(variant * 7);
    floor.setPlanFlags(static_cast<int16_t>(variant & 1));
    floor.addCabinet(new cabinet());
    floor.getCabinets().setAt(2, new cabinet());
    floor.addWallCorner(new wallCorner(&document));
    floor.addBillboard(new BillBoard(&document));
    floor.addCadDetail(new cadDetail(&document));
}

// Defaults, floors 0, 1 and 3, a saved CAD plan of the document and one of
// a floor, and an unsaved one that the file leaves out.
std::unique_ptr<Document> buildNewDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    for (const int floor : {0, 1, 3}) {
        document->setFloorPlan(floor, std::make_unique<plan>(document.get()));
        fillFloor(*document, *document->getFloorPlan(floor), floor);
    }
    auto section = std::make_unique<cadPlan>(document.get());
    section->setSaved(true);
    section->setViewKind(cadPlan::kViewCrossSection);
    section->setDisplayOption(3, true);
    document->adoptCadPlan(std::move(section), true);
    auto elevation = std::make_unique<cadPlan>(document.get());
    elevation->setSaved(true);
    elevation->setViewKind(4);
    document->getFloorPlan(1)->adoptCadPlan(std::move(elevation), true);
    document->adoptCadPlan(std::make_unique<cadPlan>(document.get()), true);
    document->setReservedValue(77);
    document->setDocFlags(0x01020304);
    // A CAD block with a line, and a light shared on floor 3.
    auto* block = new cadBlock();
    block->setName("Gate");
    block->setWidth(6.5);
    block->addContentObject(static_cast<CADObject*>(createObject(31, nullptr)));
    block->registerContents();
    document->getGenInfo()->addCadBlock(block, false);
    auto* light = new plight(0);
    light->setPosition(Location2(4.0, 8.0));
    document->getGenInfo()->addSharedObject(light, 3);
    return document;
}

// The document as a file gives it back: reading brings the display options
// of new defaults up to date once, after which the bytes stay the same.
std::unique_ptr<Document> buildDocument();

std::vector<uint8_t> bytesOf(Document& document)
{
    memoryBufferIOStream stream;
    document.write(stream);
    return stream.bytes();
}

// A stream over the bytes that counts as a file, as plan files are read.
class FileBytesStream : public memoryBufferIOStream {
public:
    explicit FileBytesStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes)) {}
    bool isFileStream() const override { return true; }
};

std::vector<uint8_t> fileBytesOf(Document& document)
{
    FileBytesStream stream({});
    document.write(stream);
    return stream.bytes();
}

std::unique_ptr<Document> buildDocument()
{
    std::unique_ptr<Document> built = buildNewDocument();
    FileBytesStream stream(fileBytesOf(*built));
    auto document = std::make_unique<Document>();
    document->read(stream);
    return document;
}

// The code of the stream error reading the bytes ends with; -1 for none.
int readCode(const std::vector<uint8_t>& bytes, bool asFile)
{
    Document document;
    try {
        if (asFile) {
            FileBytesStream stream(bytes);
            document.read(stream);
        } else {
            memoryBufferIOStream stream(bytes);
            document.read(stream);
        }
    } catch (const baseIOStream::exception& error) {
        return error.getCode();
    }
    return -1;
}

// Thousands of damaged reads report thousands of times: the message history
// keeps only the last few while the guard lives, so that it is not full for
// the tests that run after.
class ShortHistoryGuard {
public:
    ShortHistoryGuard() : mLimit(getMessagingSystem().getHistoryLimit()) { getMessagingSystem().setHistoryLimit(16); }
    ~ShortHistoryGuard() { getMessagingSystem().setHistoryLimit(mLimit); }
    ShortHistoryGuard(const ShortHistoryGuard&) = delete;
    ShortHistoryGuard& operator=(const ShortHistoryGuard&) = delete;

private:
    size_t mLimit;
};

// Where two byte runs first differ; the shorter length when one is a prefix,
// -1 when they are equal.
long firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(common);
}

} // namespace

TEST(PlanFileBytes, ReadAndWrittenAgainGivesTheSameBytes)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    ReportWatch watch;
    for (const bool asFile : {true, false}) {
        std::unique_ptr<Document> source = buildDocument();
        const std::vector<uint8_t> first = asFile ? fileBytesOf(*source) : bytesOf(*source);
        Document copy;
        if (asFile) {
            FileBytesStream in(first);
            copy.read(in);
        } else {
            memoryBufferIOStream in(first);
            copy.read(in);
        }
        EXPECT_EQ(copy.getFloorCount(), 4);
        ASSERT_NE(copy.getFloorPlan(3), nullptr);
        EXPECT_EQ(copy.getFloorPlan(3)->getAnnotationList().size(), std::size(kStoredCadKinds));
        EXPECT_EQ(copy.getFloorPlan(3)->getCabinets().size(), 3);
        EXPECT_EQ(copy.getFloorPlan(3)->getCabinets().getAt(1), nullptr);
        EXPECT_EQ(copy.getFloorPlan(3)->getPlanValue(), 21);
        EXPECT_EQ(copy.getCadPlans().size(), 1u) << "the unsaved CAD plan stays out of the file";
        ASSERT_EQ(copy.getFloorPlan(1)->getCadPlans().size(), 1u);
        EXPECT_EQ(copy.getReservedValue(), 77);
        EXPECT_EQ(copy.getDocFlags(), 0x01020304u);
        const std::vector<uint8_t> second = asFile ? fileBytesOf(copy) : bytesOf(copy);
        EXPECT_EQ(firstDifference(first, second), -1) << (asFile ? "file" : "memory");
    }
    EXPECT_TRUE(watch.added().empty());
}

TEST(PlanFileBytes, StoredCopyReadsAndWritesBackUnchanged)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    if (std::getenv("OLVARO_WRITE_FIXTURES") != nullptr) {
        std::unique_ptr<Document> source = buildDocument();
        const std::vector<uint8_t> bytes = fileBytesOf(*source);
        testing_support::writeFile(kFixture, std::string(bytes.begin(), bytes.end()));
    }
    const std::string stored = testing_support::readFile(kFixture);
    ASSERT_FALSE(stored.empty()) << kFixture;
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    ReportWatch watch;
    Document copy;
    FileBytesStream in(bytes);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(firstDifference(fileBytesOf(copy), bytes), -1);
    EXPECT_TRUE(watch.added().empty());

    // The program today writes the same file.
    std::unique_ptr<Document> fresh = buildDocument();
    EXPECT_EQ(firstDifference(fileBytesOf(*fresh), bytes), -1);
}

TEST(PlanFileBytes, EveryTruncationEndsWithAStreamCode)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::string stored = testing_support::readFile(kFixture);
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    ASSERT_GT(bytes.size(), 100u);
    ReportWatch watch;
    ShortHistoryGuard shortHistory;
    for (const bool asFile : {true, false}) {
        for (size_t length = 0; length < bytes.size(); ++length) {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
            const int code = readCode(cut, asFile);
            EXPECT_GE(code, 0) << "cut at " << length << (asFile ? " (file)" : " (memory)");
            EXPECT_LE(code, 3) << "cut at " << length;
        }
    }
}

TEST(PlanFileBytes, FlippedBytesNeverCrashOrTakeUnboundedMemory)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::string stored = testing_support::readFile(kFixture);
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    // The layer sets of the defaults are a long run of records of one form:
    // inside that run every 16th byte is damaged, elsewhere every byte.
    Document reference;
    FileBytesStream referenceStream(bytes);
    reference.read(referenceStream);
    memoryBufferIOStream layers;
    reference.getGenInfo()->getLayerGroup().write(layers);
    const auto run = std::search(bytes.begin(), bytes.end(), layers.bytes().begin(), layers.bytes().end());
    ASSERT_NE(run, bytes.end());
    const size_t runStart = static_cast<size_t>(run - bytes.begin());
    const size_t runEnd = runStart + layers.bytes().size();
    ReportWatch watch;
    ShortHistoryGuard shortHistory;
    for (size_t at = 0; at < bytes.size(); at += (at >= runStart + 256 && at + 16 < runEnd) ? 16 : 1) {
        for (const uint8_t mask : {uint8_t(0xFF), uint8_t(0x80)}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] = static_cast<uint8_t>(damaged[at] ^ mask);
            // Either read (the damage hit a value) or refused with a code.
            const int code = readCode(damaged, true);
            EXPECT_LE(code, 3) << "byte " << at;
        }
    }
}
