#pragma once
// The parameters of a room type.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/PendingObject.h"

class roomParam : public PendingObject<roomParam, "roomParam", 59> {
public:
    explicit roomParam(int32_t) {}
    // A copy owns copies of the objects of the list.
    roomParam(const roomParam& other);
    roomParam& operator=(const roomParam&) = delete;
    ~roomParam() override;

    // The ceiling height above the floor, in integer units.
    int32_t getCeilingHeight() const { return mCeilingHeight; }
    void setCeilingHeight(int32_t height) { mCeilingHeight = height; }
    // The floor's elevation, in integer units.
    int32_t getFloorElevation() const { return mFloorElevation; }
    void setFloorElevation(int32_t elevation) { mFloorElevation = elevation; }
    // The height that follows the lowest floor's changes, in integer units.
    int32_t getBaseHeight() const { return mBaseHeight; }
    void setBaseHeight(int32_t height) { mBaseHeight = height; }

    // The objects the room defaults own, and the three counters kept with
    // them.
    std::vector<lobject*>& getObjects() { return mObjects; }
    int32_t getCounter(int index) const { return mCounters.at(static_cast<size_t>(index)); }
    void setCounter(int index, int32_t value) { mCounters.at(static_cast<size_t>(index)) = value; }
    // Deletes the objects of the list and zeroes the counters.
    void clearLists();

private:
    int32_t mCeilingHeight = 0;
    int32_t mFloorElevation = 0;
    int32_t mBaseHeight = 0;
    std::vector<lobject*> mObjects;
    std::array<int32_t, 3> mCounters{};
};
