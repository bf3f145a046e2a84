#pragma once
// The container of a floor's CAD objects, in sequence order: each object
// knows its slot (its picture index). The picture owns its objects.
#include <cstdint>

#include "document/SparsePtrArray.h"

class basePlan;
class lobject;

class picture {
public:
    explicit picture(basePlan* owner = nullptr) : mOwner(owner) {}
    picture(const picture&) = delete;
    picture& operator=(const picture&) = delete;
    // Deletes the objects it still holds.
    ~picture() { mObjects.deleteAll(); }

    basePlan* getOwner() const { return mOwner; }
    SparsePtrArray<lobject*>& getObjectList() { return mObjects; }
    const SparsePtrArray<lobject*>& getObjectList() const { return mObjects; }

    // Takes the object in at the slot, or after the last one for -1;
    // answers the slot.
    int32_t addObject(lobject* object, int32_t index = -1)
    {
        return mObjects.setAt(index < 0 ? mObjects.size() : index, object);
    }
    // Empties the slot and answers what it held; the caller owns it then.
    lobject* takeObjectAt(int32_t index)
    {
        lobject* object = mObjects.getAt(index);
        if (object != nullptr) {
            mObjects.setAt(index, nullptr);
        }
        return object;
    }
    // Empties the slot and deletes what it held.
    void deleteObjectAt(int32_t index) { delete takeObjectAt(index); }

private:
    basePlan* mOwner;
    SparsePtrArray<lobject*> mObjects;
};
