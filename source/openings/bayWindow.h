#pragma once
// Bay and bow windows.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "model/PendingObject.h"

// What the floor and ceiling outlines of the rooms read of a bay or bow
// window standing in a wall: the points of its footprint on the room's side
// of the wall (the first and the last on the wall's face), the wall side it
// stands out from, its flags (0x01: the ceiling does not follow it) and the
// height of its ceiling over its floor (model units).
class BayFootprint {
public:
    static constexpr uint32_t kCeilingStaysFlat = 0x01;

    const std::vector<Location2>& getFootprint() const { return mFootprint; }
    void setFootprint(std::vector<Location2> points) { mFootprint = std::move(points); }
    int16_t getFootprintSide() const { return mSide; }
    void setFootprintSide(int16_t side) { mSide = side; }
    uint32_t getFootprintFlags() const { return mFlags; }
    void setFootprintFlags(uint32_t flags) { mFlags = flags; }
    double getFootprintCeiling() const { return mCeiling; }
    void setFootprintCeiling(double height) { mCeiling = height; }

private:
    std::vector<Location2> mFootprint;
    int16_t mSide = 0;
    uint32_t mFlags = 0;
    double mCeiling = 0.0;
};

// A bay window: four footprint corners.
class bayWindow : public PendingObject<bayWindow, "bayWindow", 11>, public BayFootprint {
public:
    explicit bayWindow(Document*) {}
};

// A bow window: its footprint's point list.
class bowWindow : public PendingObject<bowWindow, "bowWindow", 12>, public BayFootprint {
public:
    explicit bowWindow(Document*) {}
};

// The footprint of a bay (type 11) or bow (type 12) window standing in a
// wall; null for any other object of the wall.
inline const BayFootprint* footprintOfWindow(const lobject* object)
{
    if (object == nullptr || (object->which() != 11 && object->which() != 12)) {
        return nullptr;
    }
    if (const auto* bay = dynamic_cast<const bayWindow*>(object)) {
        return bay;
    }
    return dynamic_cast<const bowWindow*>(object);
}
