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
#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "images/BillBoard.h"
#include "images/printerSetupInfo.h"
#include "images/sheetSetup.h"
#include "model/ObjectFactory.h"
#include "model/layerGroup.h"
#include "view3d/plight.h"
#include "wall/wallCorner.h"

using testing_support::ReportWatch;
using testing_support::ShortHistoryGuard;

namespace {

// The document as the program writes it when it was never read: reading it
// gives new identities to the objects whose numbers are taken, after which
// the bytes stay the same. The window
// tests open it as a sample plan.
const std::filesystem::path kFixture =
    std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "document" / "data" / "three-floors.plan";
// The same document as the program writes it today.
const std::filesystem::path kCurrentFixture =
    std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "document" / "data" / "three-floors-page-setup.plan";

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
    floor.addCabinet(new cabinet(0, nullptr));
    floor.getCabinets().setAt(2, new cabinet(2, nullptr));
    floor.addWallCorner(new wallCorner(&document));
    floor.addBillboard(new BillBoard(&document));
    floor.addCadDetail(new cadDetail(&document));
    // The floor's picture holds lines of its own, with an empty slot between.
    for (const int32_t slot : {0, 2, 3}) {
        floor.getPicture().addObject(new Line(pvector(Location2(slot, variant), Location2(slot, 10.0))), slot, 1);
    }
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

std::vector<uint8_t> bytesOfInPlanFileDamage(Document& document)
{
    memoryBufferIOStream stream;
    document.write(stream);
    return stream.bytes();
}

// A stream over the bytes that counts as a file, as plan files are read.
class PlanFileDamageFileBytesStream : public memoryBufferIOStream {
public:
    explicit PlanFileDamageFileBytesStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes))
    {
        keepWindowedTransfers();
    }
    bool isFileStream() const override { return true; }
};

std::vector<uint8_t> fileBytesOfInPlanFileDamage(Document& document)
{
    PlanFileDamageFileBytesStream stream({});
    document.write(stream);
    return stream.bytes();
}

std::unique_ptr<Document> buildDocument()
{
    std::unique_ptr<Document> built = buildNewDocument();
    PlanFileDamageFileBytesStream stream(fileBytesOfInPlanFileDamage(*built));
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
            PlanFileDamageFileBytesStream stream(bytes);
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

// As firstDifference, but two records may differ in the identity word that
// opens an object's data (the four bytes after its marker, type and length,
// which are the same on both sides).
long firstDifferenceBesideIdentities(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    constexpr size_t kHeader = 8;
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) {
            continue;
        }
        bool inIdentity = false;
        for (size_t k = 0; k < 4 && k <= i && !inIdentity; ++k) {
            const size_t word = i - k;
            inIdentity = word >= kHeader && word + 4 <= common && a[word - kHeader] == 0xCD &&
                         a[word - kHeader + 1] == 0xAB &&
                         std::equal(a.begin() + long(word - kHeader), a.begin() + long(word), b.begin() + long(word - kHeader));
            if (inIdentity) {
                i = word + 3;
            }
        }
        if (!inIdentity) {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(common);
}

// The sample documents keep floors 0, 1 and 3: the rebuild after reading
// notes the missing floor 2 and makes no platforms, and says nothing else.
bool onlyTheMissingFloorIsNoted(const ReportWatch& watch)
{
    for (const MessageRecord& record : watch.added()) {
        if (record.code != 272009020) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(PlanFileBytes, ReadAndWrittenAgainGivesTheSameBytes)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    ReportWatch watch;
    for (const bool asFile : {true, false}) {
        std::unique_ptr<Document> source = buildDocument();
        const std::vector<uint8_t> first = asFile ? fileBytesOfInPlanFileDamage(*source) : bytesOfInPlanFileDamage(*source);
        Document copy;
        if (asFile) {
            PlanFileDamageFileBytesStream in(first);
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
        EXPECT_EQ(copy.getFloorPlan(3)->getPicture().getObjectList().countObjects(), 3);
        EXPECT_EQ(copy.getFloorPlan(3)->getPicture().getObjectList().getAt(1), nullptr);
        EXPECT_NE(dynamic_cast<Line*>(copy.getFloorPlan(3)->getPicture().getObjectList().getAt(3)), nullptr);
        EXPECT_EQ(copy.getCadPlans().size(), 1u) << "the unsaved CAD plan stays out of the file";
        ASSERT_EQ(copy.getFloorPlan(1)->getCadPlans().size(), 1u);
        EXPECT_EQ(copy.getReservedValue(), 77);
        EXPECT_EQ(copy.getDocFlags(), 0x01020304u);
        const std::vector<uint8_t> second = asFile ? fileBytesOfInPlanFileDamage(copy) : bytesOfInPlanFileDamage(copy);
        EXPECT_EQ(firstDifference(first, second), -1) << (asFile ? "file" : "memory");
    }
    EXPECT_TRUE(onlyTheMissingFloorIsNoted(watch));
}

TEST(PlanFileBytes, StoredCopyReadsAndWritesBackUnchanged)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    if (std::getenv("OLVARO_WRITE_FIXTURES") != nullptr) {
        std::unique_ptr<Document> source = buildDocument();
        const std::vector<uint8_t> bytes = fileBytesOfInPlanFileDamage(*source);
        testing_support::writeFile(kCurrentFixture, std::string(bytes.begin(), bytes.end()));
        const std::vector<uint8_t> first = fileBytesOfInPlanFileDamage(*buildNewDocument());
        testing_support::writeFile(kFixture, std::string(first.begin(), first.end()));
    }
    const std::string stored = testing_support::readFile(kCurrentFixture);
    ASSERT_FALSE(stored.empty()) << kCurrentFixture;
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    ReportWatch watch;
    Document copy;
    PlanFileDamageFileBytesStream in(bytes);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(firstDifference(fileBytesOfInPlanFileDamage(copy), bytes), -1);
    EXPECT_TRUE(onlyTheMissingFloorIsNoted(watch));

    // The program today writes the same file.
    std::unique_ptr<Document> fresh = buildDocument();
    EXPECT_EQ(firstDifference(fileBytesOfInPlanFileDamage(*fresh), bytes), -1);
}

TEST(PlanFileBytes, SampleCopyReadsSilentlyAndSettlesAfterOneRewrite)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::string stored = testing_support::readFile(kFixture);
    ASSERT_FALSE(stored.empty()) << kFixture;
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    ReportWatch watch;
    Document copy;
    PlanFileDamageFileBytesStream in(bytes);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(onlyTheMissingFloorIsNoted(watch)) << watch.added().front().text;
    ASSERT_NE(copy.getGenInfo(), nullptr);
    ASSERT_EQ(copy.getCadPlans().size(), 1u);
    ASSERT_NE(copy.getFloorPlan(1), nullptr);
    ASSERT_EQ(copy.getFloorPlan(1)->getCadPlans().size(), 1u);
    EXPECT_EQ(copy.getFloorPlan(1)->getPicture().getObjectList().countObjects(), 3);
    const subDocInfo* headers[] = {copy.getGenInfo(), copy.getCadPlans().front().get(),
                                   copy.getFloorPlan(1)->getCadPlans().front().get()};
    for (const subDocInfo* header : headers) {
        EXPECT_FALSE(header->getSheetSetup().isGood());
        EXPECT_DOUBLE_EQ(header->getSheetSetup().getDrawingScale(), 1.0 / 48.0);
        EXPECT_EQ(header->getSheetSetup().getLineWeights().getUnit(), "mm");
        EXPECT_FALSE(header->getPrinterSetup().hasPrinterInfo());
    }
    // The first read hands out identities anew and brings the display
    // options of new defaults up to date, so the file written from it is the
    // one the program writes of the document after one read; read and
    // written once more, it gives the same bytes.
    const std::vector<uint8_t> second = fileBytesOfInPlanFileDamage(copy);
    EXPECT_EQ(firstDifferenceBesideIdentities(second, fileBytesOfInPlanFileDamage(*buildDocument())), -1);
    Document again;
    PlanFileDamageFileBytesStream secondIn(second);
    again.read(secondIn);
    EXPECT_EQ(secondIn.remaining(), 0u);
    EXPECT_EQ(firstDifference(fileBytesOfInPlanFileDamage(again), second), -1);
    EXPECT_TRUE(onlyTheMissingFloorIsNoted(watch));
}

TEST(PlanFileBytes, PageSetupsOfTheDefaultsAndOfCadPlansComeBackFromTheFile)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    std::unique_ptr<Document> source = buildDocument();
    sheetSetup& defaults = source->getGenInfo()->getSheetSetup();
    defaults.setPaperWidth(8.5);
    defaults.setPaperHeight(11.0);
    defaults.setPaperName("Letter");
    defaults.setLandscape(true);
    defaults.setScale(drawingScale(1.0, "in", 8.0, "ft"));
    defaults.setLineWeights(lineWeightScale(300.0, "in"));
    // Blocks that begin as an earlier build's header continued.
    printerSetupInfo& printer = source->getGenInfo()->getPrinterSetup();
    printer.setDeviceMode({8, 0, 0, 0, 'O', 'l', 'v', 'a', 'r', 'o', ' ', '9', 0});
    printer.setDeviceNames({'p', 'r', 'n', 0});
    sheetSetup& layout = source->getFloorPlan(1)->getCadPlans().front()->getSheetSetup();
    layout.setPaperWidth(420.0);
    layout.setPaperHeight(297.0);
    layout.setPaperMetric(true);
    layout.setPrinterLandscape(true);
    layout.setShowsPageDivisions(false);

    ReportWatch watch;
    const std::vector<uint8_t> bytes = fileBytesOfInPlanFileDamage(*source);
    Document copy;
    PlanFileDamageFileBytesStream in(bytes);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(onlyTheMissingFloorIsNoted(watch));
    const sheetSetup& readDefaults = copy.getGenInfo()->getSheetSetup();
    EXPECT_TRUE(readDefaults.isLandscape());
    EXPECT_EQ(readDefaults.getPaperName(), "Letter");
    EXPECT_EQ(readDefaults.getPaperWidthInches(), 11.0);
    EXPECT_DOUBLE_EQ(readDefaults.getDrawingScale(), 1.0 / 96.0);
    EXPECT_DOUBLE_EQ(readDefaults.getLineWeights().getPerInch(), 300.0);
    EXPECT_EQ(copy.getGenInfo()->getPrinterSetup().getDeviceMode(), printer.getDeviceMode());
    EXPECT_EQ(copy.getGenInfo()->getPrinterSetup().getDeviceNames(), printer.getDeviceNames());
    EXPECT_TRUE(copy.getFloorPlan(0)->getSheetSetup().isLandscape()) << "floors show the defaults' sheet";
    const sheetSetup& readLayout = copy.getFloorPlan(1)->getCadPlans().front()->getSheetSetup();
    EXPECT_TRUE(readLayout.isPaperMetric());
    EXPECT_EQ(readLayout.getPaperWidth(), 420.0);
    EXPECT_TRUE(readLayout.isPrinterLandscape());
    EXPECT_FALSE(readLayout.showsPageDivisions());
    EXPECT_FALSE(copy.getCadPlans().front()->getSheetSetup().isGood()) << "the other CAD plan keeps its own";
    EXPECT_EQ(firstDifference(fileBytesOfInPlanFileDamage(copy), bytes), -1);
}

TEST(PlanFileBytes, DamagedPrinterSetUpIsSteppedOverWithTheDamageMessage)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    std::unique_ptr<Document> source = buildDocument();
    source->getGenInfo()->getPrinterSetup().setDeviceMode({0xA5, 0x5A, 0xA5, 0x5A, 0xC3});
    const std::vector<uint8_t> bytes = fileBytesOfInPlanFileDamage(*source);
    const std::vector<uint8_t> marker{5, 0, 0, 0, 0xA5, 0x5A, 0xA5, 0x5A, 0xC3};
    const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    const size_t size = static_cast<size_t>(at - bytes.begin());
    for (const int32_t badSize : {-1, -100000, 0x10000000}) {
        std::vector<uint8_t> damaged = bytes;
        for (int k = 0; k < 4; ++k) {
            damaged[size + static_cast<size_t>(k)] = static_cast<uint8_t>(static_cast<uint32_t>(badSize) >> (8 * k));
        }
        ReportWatch watch;
        Document copy;
        PlanFileDamageFileBytesStream in(damaged);
        copy.read(in);
        const std::vector<MessageRecord> reports = watch.added();
        EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                                [](const MessageRecord& report) { return report.code == 272030113; }))
            << badSize;
        // The defaults' record is stepped over; what follows it reads.
        EXPECT_TRUE(copy.getGenInfo() == nullptr || !copy.getGenInfo()->getPrinterSetup().hasPrinterInfo())
            << badSize;
        EXPECT_EQ(copy.getFloorCount(), 4) << badSize;
        ASSERT_NE(copy.getFloorPlan(3), nullptr);
        EXPECT_EQ(copy.getFloorPlan(3)->getPlanValue(), 21) << badSize;
    }
}

TEST(PlanFileWalls, ADamagedWallBetweenGoodOnesIsSkippedAndTheOthersRead)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document source;
    source.setGenInfo(std::make_unique<genPlanInfo>(&source));
    source.setFloorPlan(1, std::make_unique<plan>(&source));
    plan& floor = *source.getFloorPlan(1);
    // Three walls; the middle one carries a height segment of a kind no
    // other record holds, which finds its count in the bytes.
    constexpr int32_t kMarkKind = 0x5152;
    for (const double x : {0.0, 100.0, 200.0}) {
        auto* wall = new Wall();
        wall->setReferenceLine(pvector(Location2(x, 0), Location2(x, 50)));
        wall->createEndVertices(false);
        wall->setRailingHeight(static_cast<int32_t>(x) + 7);
        if (x == 100.0) {
            wall->getHeightSegments().push_back(WallHeightSegment(kMarkKind, 96.0, 96.0));
        }
        wall->moveToPlan(&floor, nullptr);
    }
    const std::vector<uint8_t> bytes = fileBytesOfInPlanFileDamage(source);
    const std::vector<uint8_t> mark{1, 0, 0, 0, 0x52, 0x51};
    const auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(std::search(at + 1, bytes.end(), mark.begin(), mark.end()), bytes.end());
    // The count of the middle wall's height segments claims far more than
    // the record holds.
    std::vector<uint8_t> damaged = bytes;
    const size_t count = static_cast<size_t>(at - bytes.begin());
    for (size_t k = 0; k < 4; ++k) {
        damaged[count + k] = k == 3 ? 0x7F : 0xFF;
    }
    ReportWatch watch;
    Document copy;
    PlanFileDamageFileBytesStream in(damaged);
    copy.read(in);
    EXPECT_FALSE(watch.added().empty());
    ASSERT_NE(copy.getFloorPlan(1), nullptr);
    std::vector<int32_t> heights;
    const SparsePtrArray<Wall*>& walls = copy.getFloorPlan(1)->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (const Wall* wall = walls.getAt(i)) {
            heights.push_back(wall->getRailingHeight());
            EXPECT_EQ(wall->getPlanIndex(), i);
            EXPECT_EQ(wall->getVertices().size(), 2u);
        }
    }
    // The good walls on both sides of the damaged one are read whole.
    EXPECT_EQ(heights, (std::vector<int32_t>{7, 207}));
}

TEST(PlanFileCuts, EveryTruncationEndsWithAStreamCode)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::string stored = testing_support::readFile(kCurrentFixture);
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

TEST(PlanFileBytes, SampleCopyCutAnywhereEndsWithAStreamCode)
{
    // Headers are told apart by reading their records both ways: cut copies
    // must still end with a stream code. Every 61st length keeps the test
    // short; cuts inside the defaults' record are the ones that matter.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::string stored = testing_support::readFile(kFixture);
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    ASSERT_GT(bytes.size(), 100u);
    ReportWatch watch;
    ShortHistoryGuard shortHistory;
    for (size_t length = 0; length < bytes.size(); length += 61) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        const int code = readCode(cut, true);
        EXPECT_GE(code, 0) << "cut at " << length;
        EXPECT_LE(code, 3) << "cut at " << length;
    }
}

// Damages the current fixture one byte at a time with the mask. Each mask
// has its own suite, so that the two long runs can go side by side.
namespace {
void expectFlippedBytesReadOrRefused(uint8_t mask)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::string stored = testing_support::readFile(kCurrentFixture);
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    // The layer sets of the defaults are a long run of records of one form:
    // inside that run every 16th byte is damaged, elsewhere every byte.
    Document reference;
    PlanFileDamageFileBytesStream referenceStream(bytes);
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
        std::vector<uint8_t> damaged = bytes;
        damaged[at] = static_cast<uint8_t>(damaged[at] ^ mask);
        // Either read (the damage hit a value) or refused with a code.
        const int code = readCode(damaged, true);
        EXPECT_LE(code, 3) << "byte " << at;
    }
}
} // namespace

TEST(PlanFileFlips, FlippedBytesNeverCrashOrTakeUnboundedMemory)
{
    expectFlippedBytesReadOrRefused(0xFF);
}

TEST(PlanFileHighBitFlips, FlippedHighBitsNeverCrashOrTakeUnboundedMemory)
{
    expectFlippedBytesReadOrRefused(0x80);
}
