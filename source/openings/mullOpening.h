#pragma once
// Mulled units of several openings.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/PendingObject.h"
#include "openings/opening.h"

class mullOpening : public PendingObject<mullOpening, "mullOpening", 55, 55, opening> {
public:
    // Mulled units take 3 nominal inches for unset casings and lintels.
    bool hasUnitTrimDefaults() const override { return true; }
    // The most parts a unit holds.
    static constexpr int32_t kMostParts = 20;

    explicit mullOpening(Document*) {}
    // The opening part of the other unit, and a clone of each of its parts,
    // a member of this unit (a part of a class that cannot copy itself is
    // not taken along). Nothing is shared with the other unit.
    mullOpening(const mullOpening& other);
    mullOpening& operator=(const mullOpening&) = delete;
    // Deletes its parts.
    ~mullOpening() override;
    lobject* clone() const override { return new mullOpening(*this); }

    // The openings the unit is made of, in order along the wall (or from the
    // bottom of a stack); owned. The wall's list holds the unit, not them.
    const std::vector<opening*>& getParts() const { return mParts; }
    int32_t getNopens() const { return static_cast<int32_t>(mParts.size()); }
    opening* getPart(int32_t index) const
    {
        return index >= 0 && index < getNopens() ? mParts[static_cast<size_t>(index)] : nullptr;
    }
    // Takes the opening as the unit's last part: it becomes a member of the
    // unit, in the unit's wall. Null (and the part deleted) for no part or
    // when the unit holds kMostParts already.
    opening* addPart(std::unique_ptr<opening> part);
    // The parts in the other order (the wall turned end for end).
    void reverseParts();
    // The unit's flag byte: its members stand one above the other, its head
    // is flat, its bottom is flat.
    static constexpr uint8_t kStacked = 0x1;
    static constexpr uint8_t kFlatHead = 0x2;
    static constexpr uint8_t kFlatBottom = 0x4;
    uint8_t getUnitFlags() const { return mUnitFlags; }
    void setUnitFlags(uint8_t flags) { mUnitFlags = flags; }
    bool isStacked() const { return (mUnitFlags & kStacked) != 0; }
    bool hasFlatHead() const override { return (mUnitFlags & kFlatHead) != 0; }
    bool hasFlatBottom() const override { return (mUnitFlags & kFlatBottom) != 0; }
    // A unit edited as one opening rather than part by part.
    bool isSingleUnit() const { return mSingleUnit; }
    void setSingleUnit(bool on) { mSingleUnit = on; }

    // The parts take the wall first, then the unit.
    void setWall(Wall* wall) override;
    // The parts move along the wall with the unit.
    void moveAlongWall(double distance) override;
    // The unit's side and each part's.
    void setExteriorSide(int16_t side) override;

    // Adds the face areas of the unit's doors to doors and of its windows to
    // windows, those of units inside it included; other parts add nothing.
    // A missing part throws.
    void sumOpeningAreas(double& doors, double& windows) const;

private:
    std::vector<opening*> mParts;
    bool mSingleUnit = false;
    uint8_t mUnitFlags = 0;
};
