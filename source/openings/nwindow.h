#pragma once
// Windows.
#include <array>
#include <cstdint>
#include <optional>

#include "model/PendingObject.h"
#include "openings/opening.h"

class nwindow : public PendingObject<nwindow, "nwindow", 10, 10, opening> {
public:
    explicit nwindow(Document*) { setTopHeight(defaultTopHeight()); }

    // A copy keeps the opening part and the window's own settings; the
    // library keeps such a copy of a window and places copies of it.
    lobject* clone() const override { return new nwindow(*this); }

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

    // The sash, frame, lite, shutter and treatment settings of the record
    // that this program stores but does not use yet, with the style bits
    // above the sixteen it keeps. A window read from a file keeps those it
    // read and writes them back; a new window has none and writes a new
    // window's values.
    struct StoredSashSettings {
        uint8_t windowType = 0;
        std::array<int16_t, 3> sashSizes{};
        int16_t sashMaterial = 0;
        uint32_t lites = 0;
        int16_t spareSetting = 0;
        uint32_t treatments = 0;
        int16_t shutterWidth = 0;
        int16_t shutterMaterial = 0;
        int16_t movableSash = 0;
        std::array<uint8_t, 2> sills{};
        uint16_t upperStyleFlags = 0;
        int16_t litePattern = 0;
        std::array<int16_t, 2> sashWidths{};
        std::array<int16_t, 10> frameSizes{};
        std::array<int16_t, 5> symbolStates{};
        std::array<int16_t, 8> treatmentPositions{};
        int16_t exteriorSashMaterial = 0;
        bool operator==(const StoredSashSettings&) const = default;
    };
    const std::optional<StoredSashSettings>& getStoredSashSettings() const { return mStoredSashSettings; }
    static StoredSashSettings newWindowSashSettings();

private:
    std::optional<StoredSashSettings> mStoredSashSettings;
    uint16_t mStyleFlags = 0;
};
