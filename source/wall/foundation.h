#pragma once
// The foundation under a wall: the document's one set of foundation settings,
// kept as default object 26 of its per-plan defaults.
#include <cstdint>

#include "model/PendingObject.h"

class basePlan;

class foundation : public PendingObject<foundation, "foundation", 29> {
public:
    // Lengths in stored units (integer steps of a nominal inch), taken from
    // the unit system in force when the object is made.
    foundation();

    // The height of the foundation walls.
    int16_t getWallHeight() const { return wallHeight; }
    void setWallHeight(int16_t height) { wallHeight = height; }
    // The thickness of the slab, taken off the wall height for the
    // foundation floor's ceiling height.
    int16_t getSlabThickness() const { return slabThickness; }
    void setSlabThickness(int16_t thickness) { slabThickness = thickness; }
    // How the foundation is built: kSlab pours a slab under the first floor
    // instead of making a foundation floor of walls.
    static constexpr int16_t kSlab = 2;
    // The walls stand on piers: they have no footings.
    static constexpr int16_t kPiers = 1;
    int16_t getKind() const { return kind; }
    void setKind(int16_t value) { kind = value; }

private:
    int16_t wallHeight = 0;
    int16_t slabThickness = 0;
    int16_t kind = 0;
};

// The foundation settings of the plan's document; a failed check and null
// when the plan has no defaults or they hold no foundation.
foundation* getDefaultFoundation(const basePlan* plan);
// The same without the check, for callers to whom none is an answer.
foundation* findDefaultFoundation(const basePlan* plan);
