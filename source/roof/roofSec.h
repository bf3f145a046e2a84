#pragma once
// Roof sections.
#include <cstdint>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

class roofSec : public PendingObject<roofSec, "roofSec", 53, 53, polyLineS> {
public:
    // Bit 1 of the flag word marks a section the automatic roof generation
    // made (the rebuild may replace it).
    static constexpr uint32_t kGeneratedSection = 0x2;
    uint32_t getSectionFlags() const { return mSectionFlags; }
    void setSectionFlags(uint32_t flags) { mSectionFlags = flags; }
    bool isGenerated() const { return (mSectionFlags & kGeneratedSection) != 0; }

private:
    uint32_t mSectionFlags = 0;
};
