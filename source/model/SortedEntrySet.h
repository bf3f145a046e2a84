#pragma once
// An ordered set of small entries in one array: the queues of the spatial
// index. They are filled in ascending order as a rule (a plan's objects are
// queued in the order of their ids), walked in order and emptied from the
// front, so an array serves them without a node to allocate, link and free
// per entry. Any other order is met without a quadratic cost:
// - an entry that arrives below the end waits in a tree of late arrivals,
//   which is merged into the array once it holds a quarter as many;
// - an entry taken out of the array is marked gone, and the gone ones are
//   squeezed out once they are as many as the others;
// - the front is taken off by moving a start position.
// A walk in order (begin, end) first merges the late arrivals and squeezes
// out the gone entries, which changes nothing that can be seen.
//
// Entry: copyable, with a strict order (operator<) that is equality where
// neither is below the other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "foundation/LargeArrayAllocator.h"

template <class Entry>
class SortedEntrySet {
public:
    // A large queue is mapped in huge pages (see LargeArrayAllocator).
    using Array = std::vector<Entry, LargeArrayAllocator<Entry>>;
    using const_iterator = typename Array::const_iterator;

    bool empty() const { return size() == 0; }
    size_t size() const { return mItems.size() - mFront - mGoneCount + mLate.size(); }
    size_t count(const Entry& entry) const { return findLive(entry) >= 0 || mLate.count(entry) != 0 ? 1 : 0; }

    // The element that holds the entry's place: the one already there, or
    // the entry, put in.
    const Entry& insert(const Entry& entry)
    {
        if (mItems.size() == mFront || mItems.back() < entry) {
            mItems.push_back(entry);
            mGone.push_back(0);
            return mItems.back();
        }
        const size_t at = lowerBound(entry);
        if (at < mItems.size() && !(entry < mItems[at])) {
            if (mGone[at] != 0) {
                // Taken out before: the entry takes the place back.
                mItems[at] = entry;
                mGone[at] = 0;
                --mGoneCount;
            }
            return mItems[at];
        }
        const auto [late, added] = mLate.insert(entry);
        if (added && mLate.size() > kLateSlack + (mItems.size() - mFront) / 4) {
            const Entry kept = *late;
            settle();
            return mItems[lowerBound(kept)];
        }
        return *late;
    }

    // Room for this many more entries arriving in order, so that queueing
    // a known number does not move the array as it grows.
    void reserve(size_t more)
    {
        mItems.reserve(mItems.size() + more);
        mGone.reserve(mGone.size() + more);
    }

    // The number of entries taken out (0 or 1).
    size_t erase(const Entry& entry)
    {
        const std::ptrdiff_t at = findLive(entry);
        if (at < 0) {
            return mLate.erase(entry);
        }
        mGone[static_cast<size_t>(at)] = 1;
        ++mGoneCount;
        if (mGoneCount > kGoneSlack + (mItems.size() - mFront - mGoneCount)) {
            settle();
        }
        return 1;
    }

    // Takes out the first count entries in order.
    void eraseFront(size_t count)
    {
        settle();
        mFront += std::min(count, mItems.size() - mFront);
        if (mFront == mItems.size()) {
            clear();
        } else if (mFront > kGoneSlack + (mItems.size() - mFront)) {
            squeeze();
        }
    }

    void clear()
    {
        mItems.clear();
        mGone.clear();
        mLate.clear();
        mFront = 0;
        mGoneCount = 0;
    }

    const_iterator begin() const
    {
        settle();
        return mItems.begin() + static_cast<std::ptrdiff_t>(mFront);
    }
    const_iterator end() const
    {
        settle();
        return mItems.end();
    }

private:
    // Gone entries and late arrivals tolerated in any case.
    static constexpr size_t kGoneSlack = 64;
    static constexpr size_t kLateSlack = 64;

    size_t lowerBound(const Entry& entry) const
    {
        const auto at = std::lower_bound(mItems.begin() + static_cast<std::ptrdiff_t>(mFront), mItems.end(), entry);
        return static_cast<size_t>(at - mItems.begin());
    }

    // The position of the entry in the array; -1 when it is not there or gone.
    std::ptrdiff_t findLive(const Entry& entry) const
    {
        const size_t at = lowerBound(entry);
        if (at < mItems.size() && !(entry < mItems[at]) && mGone[at] == 0) {
            return static_cast<std::ptrdiff_t>(at);
        }
        return -1;
    }

    // One array in order without gone entries or late arrivals apart (the
    // front stays where it is when there are neither).
    void settle() const
    {
        if (mGoneCount == 0 && mLate.empty()) {
            return;
        }
        if (mLate.empty()) {
            squeeze();
            return;
        }
        Array items;
        items.reserve(mItems.size() - mFront - mGoneCount + mLate.size());
        auto late = mLate.begin();
        for (size_t i = mFront; i < mItems.size(); ++i) {
            if (mGone[i] != 0) {
                continue;
            }
            for (; late != mLate.end() && *late < mItems[i]; ++late) {
                items.push_back(*late);
            }
            items.push_back(mItems[i]);
        }
        items.insert(items.end(), late, mLate.end());
        mItems = std::move(items);
        mGone.assign(mItems.size(), 0);
        mLate.clear();
        mFront = 0;
        mGoneCount = 0;
    }

    // The array from position 0, without gone entries, in place.
    void squeeze() const
    {
        size_t kept = 0;
        for (size_t i = mFront; i < mItems.size(); ++i) {
            if (mGone[i] == 0) {
                mItems[kept++] = std::move(mItems[i]);
            }
        }
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(kept), mItems.end());
        mGone.assign(kept, 0);
        mFront = 0;
        mGoneCount = 0;
    }

    // The array and a mark for each of its entries taken out; the entries
    // before mFront are taken out too.
    mutable Array mItems;
    mutable std::vector<uint8_t, LargeArrayAllocator<uint8_t>> mGone;
    mutable std::set<Entry> mLate;
    mutable size_t mFront = 0;
    mutable size_t mGoneCount = 0;
};
