#pragma once
// The indexed list of plan objects: a vector of pointers in which a slot can
// be empty, so that an object keeps its index while others come and go. The
// array does not delete its objects by itself: its destructor frees only the
// slot storage, and owners delete the objects first (deleteAll).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

template <class P>
class SparsePtrArray;

template <class T>
class SparsePtrArray<T*> {
public:
    // More slots than this are never reserved.
    static constexpr int32_t kMaxSlots = 0x3FFFFFFF;

    SparsePtrArray() = default;
    SparsePtrArray(const SparsePtrArray&) = delete;
    SparsePtrArray& operator=(const SparsePtrArray&) = delete;
    virtual ~SparsePtrArray() = default;

    // The slot count.
    int32_t size() const
    {
        if (mCountStale) {
            mCount = static_cast<int32_t>(mSlots.size());
            mCountStale = false;
        }
        return mCount;
    }

    // The object in slot index; null for an empty slot or an index outside
    // the array.
    T* getAt(int32_t index) const
    {
        if (index < 0 || index >= size()) {
            return nullptr;
        }
        return mSlots[static_cast<size_t>(index)];
    }

    // Stores object (or null, emptying the slot) at index, growing the array;
    // emptying the last slot trims every empty slot before it. Answers the
    // index, -1 for a negative index (nothing changes).
    int32_t setAt(int32_t index, T* object)
    {
        if (index < 0) {
            return -1;
        }
        if (index >= kMaxSlots) {
            throw std::length_error("SparsePtrArray: too many slots");
        }
        int32_t n = size();
        if (index + 1 > n) {
            const size_t wanted = static_cast<size_t>(index) + 1;
            if (wanted > mSlots.capacity()) {
                mSlots.reserve(2 * static_cast<size_t>(index) + 2);
            }
            mSlots.resize(wanted, nullptr);
            mCountStale = true;
        }
        n = size();
        mSlots[static_cast<size_t>(index)] = object;
        if (object != nullptr) {
            if (index == mFirstFree) {
                ++mFirstFree;
                while (mFirstFree < n && mSlots[static_cast<size_t>(mFirstFree)] != nullptr) {
                    ++mFirstFree;
                }
            }
            return index;
        }
        if (index < mFirstFree) {
            mFirstFree = index;
        }
        if (index == n - 1) {
            int32_t count = n;
            while (count > 0 && mSlots[static_cast<size_t>(count) - 1] == nullptr) {
                --count;
            }
            mSlots.resize(static_cast<size_t>(count));
            mCountStale = true;
            if (mFirstFree > count) {
                mFirstFree = count;
            }
        }
        return index;
    }

    // The lowest empty slot, or the slot count when there is none.
    int32_t getFirstFree() const { return mFirstFree; }

    // Empties the array from its last slot on, deleting each object.
    void deleteAll()
    {
        while (size() > 0) {
            const int32_t last = size() - 1;
            T* object = mSlots[static_cast<size_t>(last)];
            setAt(last, nullptr);
            delete object;
        }
    }

    // A new array whose every occupied slot holds a clone of this array's
    // object in that slot (a clone that is missing or of another class leaves
    // the slot empty); empty slots stay empty.
    std::unique_ptr<SparsePtrArray> clone() const
    {
        auto copy = std::make_unique<SparsePtrArray>();
        for (int32_t i = 0; i < size(); ++i) {
            const T* object = mSlots[static_cast<size_t>(i)];
            if (object == nullptr) {
                continue;
            }
            auto* duplicate = object->clone();
            T* typed = dynamic_cast<T*>(duplicate);
            if (typed == nullptr) {
                delete duplicate;
                continue;
            }
            copy->setAt(i, typed);
        }
        return copy;
    }

    // False for null or a different slot count; else whether every slot is
    // empty in both or holds objects that compare equal.
    bool isEqual(const SparsePtrArray* other) const
    {
        if (other == nullptr || other->size() != size()) {
            return false;
        }
        for (int32_t i = 0; i < size(); ++i) {
            const T* mine = mSlots[static_cast<size_t>(i)];
            const T* theirs = other->mSlots[static_cast<size_t>(i)];
            if (mine == nullptr && theirs == nullptr) {
                continue;
            }
            if (mine == nullptr || theirs == nullptr || !mine->isEqualObject(*theirs)) {
                return false;
            }
        }
        return true;
    }

private:
    int32_t mFirstFree = 0;
    mutable int32_t mCount = 0;
    mutable bool mCountStale = false;
    std::vector<T*> mSlots;
};
