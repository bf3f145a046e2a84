#pragma once
// Windows.
#include <cstdint>

#include "model/PendingObject.h"
#include "openings/opening.h"

class nwindow : public PendingObject<nwindow, "nwindow", 10, 10, opening> {
public:
    explicit nwindow(Document*) {}

    // The window's style flags; either of the two lowest bits marks a unit
    // that spans twice its own width in previews.
    uint16_t getStyleFlags() const { return mStyleFlags; }
    void setStyleFlags(uint16_t flags) { mStyleFlags = flags; }

private:
    uint16_t mStyleFlags = 0;
};
