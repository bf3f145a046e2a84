#pragma once
// Mulled units of several openings.
#include <cstdint>
#include <vector>

#include "model/PendingObject.h"
#include "openings/opening.h"

class mullOpening : public PendingObject<mullOpening, "mullOpening", 55, 55, opening> {
public:
    explicit mullOpening(Document*) {}

    // The openings the unit is made of; not owned.
    std::vector<opening*>& getParts() { return mParts; }
    int32_t getNopens() const { return static_cast<int32_t>(mParts.size()); }
    opening* getPart(int32_t index) const
    {
        return index >= 0 && index < getNopens() ? mParts[static_cast<size_t>(index)] : nullptr;
    }
    // A unit edited as one opening rather than part by part.
    bool isSingleUnit() const { return mSingleUnit; }
    void setSingleUnit(bool on) { mSingleUnit = on; }

private:
    std::vector<opening*> mParts;
    bool mSingleUnit = false;
};
