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
    // Style bit 0x40: the window reaches the corner at its wall's start (0);
    // bit 0x80: at its end (1); else 4.
    int16_t getChainValue() const override;

private:
    uint16_t mStyleFlags = 0;
};
