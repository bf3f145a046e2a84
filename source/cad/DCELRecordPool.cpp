/*
 * Hands out equally sized slots of raw memory and sorts record addresses. A request takes the slot
 * given back last, then the next unused slot of the current block, and allocates a block only when
 * both run out. A returned slot holds the free-list link in its own bytes, so its former contents
 * are overwritten. Nothing here locks, constructs or destroys records.
 */
#include "cad/DCELRecordPool.h"

#include <algorithm>
#include <functional>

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

// A slot must hold a free-list link and keep the strictest alignment: with an alignment of 16, 20
// bytes become 32.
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
    // After a restart the kept blocks are filled again in order, before a new one is made.
    while (mBlock < mBlocks.size() && mNext == mBlockRecords[mBlock]) {
        ++mBlock;
        mNext = 0;
    }
    if (mBlock == mBlocks.size()) {
        // Blocks hold 64, 128, 256, 512 and then 1024 records each.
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
    // With no record out, the free list can be dropped whole; its links may point into blocks that
    // are about to be released.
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
    // Both vectors are cut alike, since they share one index.
    mBlocks.resize(kept);
    mBlockRecords.resize(kept);
}

void sortByAddress(std::vector<void*>& records)
{
    // Below this many a comparison sort is as quick.
    constexpr std::size_t kFewRecords = 64;
    if (records.size() < kFewRecords) {
        std::sort(records.begin(), records.end(), std::less<void*>());
        return;
    }
    std::uintptr_t lowest = reinterpret_cast<std::uintptr_t>(records.front());
    for (void* record : records) {
        lowest = std::min(lowest, reinterpret_cast<std::uintptr_t>(record));
    }
    // Collects the bits set in the distances; zero means equal addresses and no pass. Passes start
    // at the lowest set bit: for 0x1FFE0 the shifts are 5 and 16, so two passes suffice.
    std::uintptr_t differing = 0;
    for (void* record : records) {
        differing |= reinterpret_cast<std::uintptr_t>(record) - lowest;
    }
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t(1) << kDigitBits;
    std::vector<void*> sorted(records.size());
    std::vector<uint32_t> starts(kDigits);
    const auto digitOf = [lowest](const void* record, int shift) {
        return std::size_t((reinterpret_cast<std::uintptr_t>(record) - lowest) >> shift) & (kDigits - 1);
    };
    // Each pass keeps the order of the last among equal digits.
    for (int shift = differing == 0 ? 64 : __builtin_ctzll(differing); shift < 64 && (differing >> shift) != 0;
         shift += kDigitBits) {
        std::fill(starts.begin(), starts.end(), 0u);
        for (const void* record : records) {
            ++starts[digitOf(record, shift)];
        }
        // Turns counts into first positions: 2, 0, 3 become 0, 2, 2.
        uint32_t next = 0;
        for (uint32_t& start : starts) {
            const uint32_t count = start;
            start = next;
            next += count;
        }
        for (void* record : records) {
            sorted[starts[digitOf(record, shift)]++] = record;
        }
        records.swap(sorted);
    }
}

} // namespace polygonEngine
