#include "rooms/roomParam.h"

roomParam::roomParam(const roomParam& other)
    : PendingObject(other), mCeilingHeight(other.mCeilingHeight), mFloorElevation(other.mFloorElevation),
      mBaseHeight(other.mBaseHeight), mCounters(other.mCounters)
{
    mObjects.reserve(other.mObjects.size());
    for (const lobject* object : other.mObjects) {
        if (lobject* copy = object != nullptr ? object->clone() : nullptr) {
            mObjects.push_back(copy);
        }
    }
}

roomParam::~roomParam()
{
    clearLists();
}

void roomParam::clearLists()
{
    for (lobject* object : mObjects) {
        delete object;
    }
    mObjects.clear();
    mCounters.fill(0);
}
