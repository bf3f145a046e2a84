#pragma once
// The indexed list of plan objects: a vector of pointers in which a slot can
// be empty, so that an object keeps its index while others come and go. The
// array does not delete its objects by itself: its destructor frees only the
// slot storage, and owners delete the objects first (deleteAll).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class baseIOStream;
class lobject;

// The stream steps of the arrays' read and write, kept out of this header.
namespace sparse_io {
// Reads the slot count; a negative count, one above the largest array and one
// beyond what the rest of the stream can hold (a presence byte a slot) throw
// the stream error kBadData before anything is reserved.
int32_t readSlotCount(baseIOStream& stream, int32_t maxSlots);
bool readPresence(baseIOStream& stream);
// A tagged object; null for none, for the shared null object and for an
// object whose data could not be read.
lobject* readSlotObject(baseIOStream& stream);
// Reports a slot object of another class than the array holds, and deletes it.
void rejectSlotObject(lobject* object);
void writeSlotCount(baseIOStream& stream, int32_t count);
void writePresence(baseIOStream& stream, bool present);
void writeSlotObject(baseIOStream& stream, lobject* object);

// The stamps of the arrays' slot changes, one count for every array: no two
// changes, of one array or of two, ever get the same stamp.
inline std::atomic<uint64_t> gSlotChangeStamps{0};
} // namespace sparse_io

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
        markSlotsChanged();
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

    // Every slot in order, empty ones as null.
    const std::vector<T*>& getSlots() const { return mSlots; }

    // The stamp of the last change of the slots (a store into one, a
    // compaction): while it is the same, this array's slots hold what they
    // held when it was taken; another array's stamp never equals it, unless
    // both are 0 (no slot ever changed). A table kept beside the array asks
    // this rather than comparing the slots.
    uint64_t getSlotChangeStamp() const { return mSlotChangeStamp; }

    // Shifts the slots from index on up by one, stores object at index and
    // then compacts and renumbers the array. Answers index, -1 for a
    // negative one (nothing changes).
    int32_t insertAt(T* object, int32_t index)
    {
        if (index < 0) {
            return -1;
        }
        for (int32_t k = size(); k > index; --k) {
            setAt(k, getAt(k - 1));
        }
        setAt(index, object);
        compactAndRenumber();
        return index;
    }

    // Places an object that stands in no list (its sequence is -1): inserted
    // before an occupied slot, else stored in the slot, and told its index.
    // -1 (nothing changes) for null, an object already in a list and a
    // negative index.
    // (Only element types that keep their index have it made; no constraint
    // names them, since a compiler may judge one while the type is still
    // incomplete.)
    int32_t insertObjectAt(T* object, int32_t index)
    {
        if (object == nullptr || object->getPictureIndex() != -1 || index < 0) {
            return -1;
        }
        if (index < size() && mSlots[static_cast<size_t>(index)] != nullptr) {
            return insertAt(object, index);
        }
        setAt(index, object);
        object->setPictureIndex(index);
        return index;
    }

    // Empties the slot at index and tells its object that it has no index
    // any more; the index, -1 for a negative one or one beyond the slots.
    int32_t removeAt(int32_t index)
        requires requires(T* t) { t->setPictureIndex(0); }
    {
        if (index < 0 || index >= size()) {
            return -1;
        }
        if (T* object = mSlots[static_cast<size_t>(index)]) {
            object->setPictureIndex(-1);
            setAt(index, nullptr);
        }
        return index;
    }
    void reserve(int32_t count) { mSlots.reserve(static_cast<size_t>(std::max(count, 0))); }

    // Empties the first slot holding the object; its index, -1 when the
    // object is not held.
    int32_t remove(const T* object)
    {
        const int32_t index = indexOf(object);
        if (index >= 0) {
            setAt(index, nullptr);
        }
        return index;
    }

    // The first slot holding the object, -1 when none does or for null.
    int32_t indexOf(const T* object) const
    {
        if (object == nullptr) {
            return -1;
        }
        for (int32_t i = 0; i < size(); ++i) {
            if (mSlots[static_cast<size_t>(i)] == object) {
                return i;
            }
        }
        return -1;
    }

    bool contains(const T* object) const { return indexOf(object) >= 0; }

    // The number of occupied slots.
    int32_t countObjects() const
    {
        int32_t n = 0;
        for (T* object : mSlots) {
            n += object != nullptr ? 1 : 0;
        }
        return n;
    }

    // Removes every empty slot; the objects keep their order.
    void compact()
    {
        std::erase(mSlots, nullptr);
        markSlotsChanged();
        mCountStale = true;
        mFirstFree = size();
    }

    // compact, then every object that keeps its index learns it.
    void compactAndRenumber()
    {
        compact();
        if constexpr (requires(T* t) { t->setPictureIndex(0); }) {
            for (int32_t i = 0; i < size(); ++i) {
                mSlots[static_cast<size_t>(i)]->setPictureIndex(i);
            }
        }
    }

    // The stream form: the slot count, then per slot a presence byte and,
    // for an occupied slot, the tagged object.
    baseIOStream& write(baseIOStream& stream) const
    {
        sparse_io::writeSlotCount(stream, size());
        for (T* object : mSlots) {
            sparse_io::writePresence(stream, object != nullptr);
            if (object != nullptr) {
                sparse_io::writeSlotObject(stream, object);
            }
        }
        return stream;
    }

    // Reads the stream form into the array (a fresh one: objects already
    // held stay where they are unless a slot read replaces them). The shared
    // null object and objects of another class leave their slot empty.
    baseIOStream& read(baseIOStream& stream)
    {
        const int32_t count = sparse_io::readSlotCount(stream, kMaxSlots);
        mSlots.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            T* typed = nullptr;
            if (sparse_io::readPresence(stream)) {
                if (lobject* object = sparse_io::readSlotObject(stream)) {
                    typed = dynamic_cast<T*>(object);
                    if (typed == nullptr) {
                        sparse_io::rejectSlotObject(object);
                    }
                }
            }
            setAt(i, typed);
        }
        return stream;
    }

    // Walks the occupied slots in order: next() answers the next object,
    // null at the end; nextOf<U>() the next one of class U.
    class iterator {
    public:
        explicit iterator(const SparsePtrArray& array) : mArray(&array) {}
        T* next()
        {
            while (++mIndex < mArray->size()) {
                if (T* object = mArray->getAt(mIndex)) {
                    return object;
                }
            }
            mIndex = mArray->size();
            return nullptr;
        }
        template <class U>
        U* nextOf()
        {
            while (T* object = next()) {
                if (U* typed = dynamic_cast<U*>(object)) {
                    return typed;
                }
            }
            return nullptr;
        }
        int32_t index() const { return mIndex; }

    private:
        const SparsePtrArray* mArray;
        int32_t mIndex = -1;
    };
    iterator objects() const { return iterator(*this); }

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
    void markSlotsChanged()
    {
        mSlotChangeStamp = sparse_io::gSlotChangeStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    uint64_t mSlotChangeStamp = 0;
    int32_t mFirstFree = 0;
    mutable int32_t mCount = 0;
    mutable bool mCountStale = false;
    std::vector<T*> mSlots;
};
