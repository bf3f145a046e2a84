#pragma once
// The indexed object list of older files (before version 1210), kept only to
// read them: a slot count, the numbers of the used slots and, from version
// 556, the objects of the used slots in slot order. Readers move the objects
// into today's lists at their slot indexes; the list is never written.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/lobject.h"

class baseIOStream;
class pictIO;

namespace legacy_list {
// The head of the list: its slot count and which of its slots are used.
// Slot numbers at or beyond the slot count are refused as bad data.
struct Head {
    int32_t slotCount = 1;
    int32_t keptA = 0;
    int32_t keptB = 0;
    std::vector<bool> used;
};
Head readHead(baseIOStream& stream);
// Whether the objects of the used slots follow the head.
bool bodiesFollow(const baseIOStream& stream);
// Reads the next record of the file into the object when it is of the
// record type; otherwise the record is left for the next reader, the file
// is marked failed and false is answered.
bool readNextRecordInto(pictIO& file, int16_t recordType, lobject& object);
// The failed check of a write, which this list never does.
void refuseWrite();
} // namespace legacy_list

template <class T>
class legacy_objList : public lobject {
public:
    legacy_objList() = default;
    legacy_objList(const legacy_objList&) = delete;
    legacy_objList& operator=(const legacy_objList&) = delete;
    ~legacy_objList() override
    {
        for (T* object : mSlots) {
            delete object;
        }
    }

    // The lobject part, the head and, when they follow, the objects of the
    // used slots, each a new default object reading its own body. A failed
    // object read empties the slots from that one on and passes the error on.
    baseIOStream& read(baseIOStream& stream) override
    {
        lobject::read(stream);
        mBodiesFollowed = legacy_list::bodiesFollow(stream);
        legacy_list::Head head = legacy_list::readHead(stream);
        clear();
        mSlotCount = head.slotCount;
        mKeptA = head.keptA;
        mKeptB = head.keptB;
        mSlots.assign(head.used.size(), nullptr);
        mUsed = head.used;
        if (!mBodiesFollowed) {
            return stream;
        }
        for (size_t i = 0; i < head.used.size(); ++i) {
            if (!head.used[i]) {
                continue;
            }
            auto object = std::make_unique<T>();
            object->read(stream);
            mSlots[i] = object.release();
        }
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        legacy_list::refuseWrite();
        return stream;
    }
    // Files whose list carried no objects keep them in the records after the
    // list's own, one record each for the used slots that are still empty,
    // in slot order (an object's slot is its number, which others refer to).
    void convertAfterRead(pictIO& file) override
    {
        if (mBodiesFollowed) {
            return;
        }
        for (size_t slot = 0; slot < mSlots.size(); ++slot) {
            if (!mUsed[slot] || mSlots[slot] != nullptr) {
                continue;
            }
            auto object = std::make_unique<T>();
            if (!legacy_list::readNextRecordInto(file, T::kType, *object)) {
                return;
            }
            mSlots[slot] = object.release();
        }
    }

    int32_t getSlotCount() const { return mSlotCount; }
    // The number of slots the list marks as used.
    int32_t countUsedSlots() const { return static_cast<int32_t>(std::count(mUsed.begin(), mUsed.end(), true)); }
    // Whether the objects of the used slots were stored in the list itself.
    bool hadBodies() const { return mBodiesFollowed; }
    // The slots that can hold objects: those up to the last used one.
    int32_t getFilledSlotRange() const { return static_cast<int32_t>(mSlots.size()); }
    // The object of a slot; null for an empty slot or one beyond the list.
    T* getAt(int32_t index) const
    {
        return index >= 0 && static_cast<size_t>(index) < mSlots.size() ? mSlots[static_cast<size_t>(index)] : nullptr;
    }
    // Hands the object of a slot over to the caller.
    T* takeAt(int32_t index)
    {
        T* object = getAt(index);
        if (object != nullptr) {
            mSlots[static_cast<size_t>(index)] = nullptr;
        }
        return object;
    }

private:
    void clear()
    {
        for (T*& object : mSlots) {
            delete object;
            object = nullptr;
        }
        mSlots.clear();
    }

    int32_t mSlotCount = 1;
    int32_t mKeptA = 0;
    int32_t mKeptB = 0;
    std::vector<bool> mUsed;
    bool mBodiesFollowed = false;
    // The slots up to the last used one; the slots beyond are empty.
    std::vector<T*> mSlots;
};
