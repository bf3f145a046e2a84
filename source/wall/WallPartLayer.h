#pragma once
// The solid record of one layer of a wall part: which layer it is, whether
// its solid is built and current, and the profile it was built from. The
// solids themselves are made by the wall solid code; a part keeps one record
// per real layer of its wall type.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

class WallPart;
class baseIOStream;

class WallPartLayer {
public:
    WallPartLayer() = default;
    WallPartLayer(WallPart* owner, int16_t index) : mOwner(owner), mLayerIndex(index) {}

    WallPart* getOwner() const { return mOwner; }
    int16_t getLayerIndex() const { return mLayerIndex; }
    // The part and the position in its list that the record belongs to.
    void setOwner(WallPart* owner, int16_t index)
    {
        mOwner = owner;
        mLayerIndex = index;
    }

    bool isBuilt() const { return mBuilt; }
    bool isCurrent() const { return mCurrent; }
    void setBuilt(bool built) { mBuilt = built; }
    void setCurrent(bool current) { mCurrent = current; }
    const std::vector<Location2>& getProfile() const { return mProfile; }
    // A changed profile makes the solid stale: both flags clear.
    void setProfile(const std::vector<Location2>& profile);
    // Clears both flags and the profile.
    void invalidate();
    // Marks the solid built from the current profile.
    void build() { mBuilt = true; }

    // The layer index (int16) and a flag byte (bit 0 built, bit 1 current).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    WallPart* mOwner = nullptr;
    int16_t mLayerIndex = 0;
    bool mBuilt = false;
    bool mCurrent = false;
    std::vector<Location2> mProfile;
};
