#pragma once
// Storage for the many small records of one edge list (vertices, edge
// pairs): equally sized slots cut from large blocks and handed out again
// through a free list. One operation makes and drops thousands of them in
// quick succession; from blocks they cost no trip through the general heap
// and lie next to each other in the order they were made.
//
// Each thread has its own pool of each record type: an edge list is built,
// used and destroyed on one thread. When the last record of a pool is given
// back, the pool starts again at its first block, and blocks beyond a small
// reserve are released, so a large operation leaves no large store behind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace polygonEngine {

class RecordPool {
public:
    explicit RecordPool(std::size_t recordSize);
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    void* take();
    void give(void* record);
    std::size_t recordSize() const { return mSize; }
    // Records handed out and not given back.
    std::size_t live() const { return mLive; }
    // Bytes of the blocks held.
    std::size_t storedBytes() const;

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    void restart();

    std::size_t mSize;
    std::vector<std::unique_ptr<std::byte[]>> mBlocks;
    std::vector<std::size_t> mBlockRecords;
    std::size_t mBlock = 0;
    std::size_t mNext = 0;
    FreeSlot* mFree = nullptr;
    std::size_t mLive = 0;
};

// Sorts record addresses into increasing order, so that a walk over the
// records reads memory forwards. A radix sort on their distance from the
// lowest, eleven bits at a time over the bits in which they differ:
// comparing addresses in no particular order mispredicts about every other
// branch, and a list of thousands of records costs a comparison sort more
// than the walk it prepares.
void sortByAddress(std::vector<void*>& records);

template <typename Record>
void sortByAddress(std::vector<Record*>& records)
{
    static_assert(sizeof(Record*) == sizeof(void*));
    std::vector<void*> addresses(records.begin(), records.end());
    sortByAddress(addresses);
    for (std::size_t k = 0; k < records.size(); ++k) {
        records[k] = static_cast<Record*>(addresses[k]);
    }
}

} // namespace polygonEngine
