#pragma once
// The main frame's cursor position display: the 3D point of the cursor that
// the plan windows hand it as the mouse moves.
#include <cstdint>

#include "foundation/Location3.h"

class CursorPositionDisplay {
public:
    // Shows the point in the status bar (when coordinates are shown).
    void update(const Location3& point);

    const Location3& getPoint() const { return mPoint; }
    // How many times a point was handed over.
    uint64_t getUpdateCount() const { return mUpdateCount; }

private:
    Location3 mPoint;
    uint64_t mUpdateCount = 0;
};

CursorPositionDisplay& getCursorPositionDisplay();
