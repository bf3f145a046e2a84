// A wall record cut short anywhere, with mouldings of its own and a door
// with mouldings in it: the read is refused or stepped over, and every
// block of memory the read took is given back, whatever was read before the
// cut (the moulding lists are read into arrays that do not own their
// objects, so a cut inside them is where objects were lost).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/TaggedObjectStream.h"
#include "openings/door.h"
#include "cad/polyLine.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"

// ---- live block counter: every block the program takes carries a header
// that says whether it was taken while counting, so that only those blocks
// are counted back when they are given back.

namespace {

constexpr std::size_t kCutRecordHeader = 16; // keeps malloc's 16-byte alignment
constexpr uint64_t kCountedMark = 0x436f756e74656421ull;
constexpr uint64_t kPlainMark = 0x506c61696e426c6bull;

std::atomic<bool> gCutRecordCounting{false};
std::atomic<int64_t> gCutRecordLiveBlocks{0};

void* cutRecordAllocate(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kCutRecordHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const bool counted = gCutRecordCounting.load(std::memory_order_relaxed);
    *reinterpret_cast<uint64_t*>(block) = counted ? kCountedMark : kPlainMark;
    if (counted) {
        gCutRecordLiveBlocks.fetch_add(1, std::memory_order_relaxed);
    }
    return block + kCutRecordHeader;
}

void cutRecordRelease(void* memory) noexcept
{
    if (memory == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(memory) - kCutRecordHeader;
    if (*reinterpret_cast<uint64_t*>(block) == kCountedMark) {
        gCutRecordLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
    *reinterpret_cast<uint64_t*>(block) = 0;
    std::free(block);
}

} // namespace

void* operator new(std::size_t size)
{
    return cutRecordAllocate(size);
}
void* operator new[](std::size_t size)
{
    return cutRecordAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return cutRecordAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return cutRecordAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept
{
    cutRecordRelease(memory);
}
void operator delete[](void* memory) noexcept
{
    cutRecordRelease(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    cutRecordRelease(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    cutRecordRelease(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    cutRecordRelease(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    cutRecordRelease(memory);
}

namespace {

// Counts the blocks taken and not given back while it lives.
class LiveBlocks {
public:
    LiveBlocks()
    {
        gCutRecordLiveBlocks = 0;
        gCutRecordCounting = true;
    }
    ~LiveBlocks() { gCutRecordCounting = false; }
    LiveBlocks(const LiveBlocks&) = delete;
    LiveBlocks& operator=(const LiveBlocks&) = delete;
    int64_t count() const { return gCutRecordLiveBlocks.load(); }
};

// The records are written and read without length words (as a copy in
// memory is): a length word would refuse every cut copy before its data is
// read, and the cut is to fall inside the lists.
using CutStream = memoryBufferIOStream;

// A moulding with a cross-section of its own, read as an object inside the
// moulding's record.
moldingObject* profiledMoulding()
{
    polyLineS outline;
    outline.setFromPoints({{0.0, 0.0}, {0.75, 0.0}, {0.75, 3.5}, {0.0, 3.5}}, false, true);
    auto* profile = new MoldingProfile(outline);
    profile->setProfileName("Cove");
    return new moldingObject(profile);
}

// Two mouldings of a list, the second one, with its own cross-section,
// after an empty slot.
void addTwoMouldings(SparsePtrArray<moldingObject*>& list)
{
    list.setAt(0, new moldingObject());
    list.setAt(2, profiledMoulding());
}

// A wall with two mouldings of its own and a door with two mouldings, as a
// tagged record of the newest layout.
std::vector<uint8_t> wallWithMouldingsRecord(Document& document)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    wall.createEndVertices(false);
    wall.getMouldings().setAt(0, new moldingObject());
    wall.getMouldings().setAt(2, profiledMoulding());
    auto* placed = new door(&document);
    placed->setPositionAlong(40.0);
    SparsePtrArray<moldingObject*> trims;
    addTwoMouldings(trims);
    placed->setMouldings(&trims);
    trims.deleteAll();
    wall.insertOpening(placed);
    CutStream out;
    out.setVersion(kVersionNewest);
    out.setDocument(&document);
    wall.writeObject(out);
    return out.bytes();
}

// Reads the first `length` bytes as a tagged object and lets go of what it
// answers; whether an object came back.
bool readCutCopy(Document& document, const std::vector<uint8_t>& bytes, std::size_t length)
{
    CutStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    in.setVersion(kVersionNewest);
    in.setDocument(&document);
    lobject* read = nullptr;
    try {
        read = readObject(in);
    } catch (const std::exception&) {
        return false;
    }
    const bool answered = read != nullptr && !isNullObject(read);
    if (answered) {
        delete read;
    }
    return answered;
}

} // namespace

TEST(CutWallRecord, EveryCutThroughTheMouldingListsGivesBackEveryBlockItTook)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    const std::vector<uint8_t> bytes = wallWithMouldingsRecord(document);
    testing_support::ShortHistoryGuard shortHistory;
    MessageModeGuard silent(kModeSilent);

    // The whole record reads back its mouldings and the door's.
    {
        CutStream in(bytes);
        in.setVersion(kVersionNewest);
        in.setDocument(&document);
        std::unique_ptr<lobject> whole(readObject(in));
        auto* back = dynamic_cast<Wall*>(whole.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getMouldings().countObjects(), 2);
        ASSERT_EQ(back->getOpeningList().size(), 1u);
        auto* trimmed = dynamic_cast<opening*>(back->getOpeningList().front());
        ASSERT_NE(trimmed, nullptr);
        ASSERT_NE(trimmed->getMouldings(), nullptr);
        EXPECT_EQ(trimmed->getMouldings()->countObjects(), 2);
        const auto* profiled = trimmed->getMouldings()->getAt(2);
        ASSERT_NE(profiled, nullptr);
        EXPECT_NE(profiled->getGeometry(), nullptr) << "the cross-section is read with its moulding";
    }
    // Whatever a first read fills once (tables, caches) is filled before
    // counting.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        readCutCopy(document, bytes, length);
    }

    // The blocks the history of reports holds count as long as it holds
    // them; it lets them go once it may keep no report. Its queue keeps one
    // block of its own for the next report.
    constexpr int64_t kHistoryBlocks = 1;
    int refused = 0;
    int64_t kept = 0;
    {
        LiveBlocks live;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            refused += readCutCopy(document, bytes, length) ? 0 : 1;
        }
        gCutRecordCounting = false;
        getMessagingSystem().setHistoryLimit(0);
        getMessagingSystem().setHistoryLimit(16);
        kept = live.count();
    }
    EXPECT_EQ(refused, static_cast<int>(bytes.size())) << "no cut copy reads as a whole wall";
    EXPECT_LE(kept, kHistoryBlocks) << "blocks kept by " << bytes.size() << " cut copies";
    {
        LiveBlocks whole;
        EXPECT_TRUE(readCutCopy(document, bytes, bytes.size()));
        EXPECT_EQ(whole.count(), 0) << "the whole record read and let go";
    }
}
