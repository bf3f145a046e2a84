#include "cad/DCELRecordPool.h"

#include <algorithm>

namespace polygonEngine {

namespace {

// The first block holds this many records; each further one twice the last,
// up to the largest.
constexpr std::size_t kFirstBlockRecords = 64;
constexpr std::size_t kLargestBlockRecords = 1024;
// Bytes of blocks a pool keeps once it is empty.
constexpr std::size_t kKeptBytes = std::size_t(4) << 20;
constexpr std::size_t kSlotAlign = alignof(std::max_align_t);

} // namespace

RecordPool::RecordPool(std::size_t recordSize)
    : mSize((std::max(recordSize, sizeof(FreeSlot)) + kSlotAlign - 1) / kSlotAlign * kSlotAlign)
{
}

void* RecordPool::take()
{
    ++mLive;
    if (mFree != nullptr) {
        FreeSlot* slot = mFree;
        mFree = slot->next;
        return slot;
    }
    while (mBlock < mBlocks.size() && mNext == mBlockRecords[mBlock]) {
        ++mBlock;
        mNext = 0;
    }
    if (mBlock == mBlocks.size()) {
        const std::size_t records =
            mBlockRecords.empty() ? kFirstBlockRecords : std::min(mBlockRecords.back() * 2, kLargestBlockRecords);
        mBlocks.emplace_back(new std::byte[records * mSize]);
        mBlockRecords.push_back(records);
        mNext = 0;
    }
    return mBlocks[mBlock].get() + mSize * mNext++;
}

void RecordPool::give(void* record)
{
    auto* slot = static_cast<FreeSlot*>(record);
    slot->next = mFree;
    mFree = slot;
    if (--mLive == 0) {
        restart();
    }
}

std::size_t RecordPool::storedBytes() const
{
    std::size_t bytes = 0;
    for (std::size_t records : mBlockRecords) {
        bytes += records * mSize;
    }
    return bytes;
}

void RecordPool::restart()
{
    mFree = nullptr;
    mBlock = 0;
    mNext = 0;
    std::size_t bytes = 0;
    std::size_t kept = 0;
    while (kept < mBlocks.size() && bytes + mBlockRecords[kept] * mSize <= kKeptBytes) {
        bytes += mBlockRecords[kept] * mSize;
        ++kept;
    }
    mBlocks.resize(kept);
    mBlockRecords.resize(kept);
}

} // namespace polygonEngine
