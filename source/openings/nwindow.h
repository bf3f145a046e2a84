#pragma once
// Windows.
#include <cstdint>

#include "model/PendingObject.h"
#include "openings/opening.h"

class nwindow : public PendingObject<nwindow, "nwindow", 10, 10, opening> {
public:
    explicit nwindow(Document*) { setTopHeight(defaultTopHeight()); }

    // The window's style flags; either of the two lowest bits marks a unit
    // that spans twice its own width in previews.
    uint16_t getStyleFlags() const { return mStyleFlags; }
    void setStyleFlags(uint16_t flags) { mStyleFlags = flags; }
    // Style bit 0x40: the window reaches the corner at its wall's start (0);
    // bit 0x80: at its end (1); else 4.
    int16_t getChainValue() const override;
    uint16_t getCornerStyle() const override { return mStyleFlags; }

    // --- Placed by a click in a wall (OpeningPlacing.cpp) ---------------------------
    // A window at the position along the wall, on the side, as wide as the
    // free width allows up to its own width, standing at its own heights.
    nwindow(Document* document, double position, double freeWidth, int16_t side, Wall* wall, int32_t command,
            const void* creationData, bool preview);
    static double ownWidth();

    // --- Stream record (WindowRecord.cpp) --------------------------------------------
    // The opening part, then the window's own: its style flags; the sash,
    // frame, lite, shutter and treatment settings this program does not keep
    // are written at a new window's values.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    uint16_t mStyleFlags = 0;
};
