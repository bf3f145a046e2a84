#pragma once
// Foundation piers and pads set along a wall.
#include <cstdint>

#include "model/PendingObject.h"
#include "openings/opening.h"

class pierO : public PendingObject<pierO, "pierO", 14, 14, opening> {
public:
    explicit pierO(Document*) {}

    // Kinds: a pier of a run round a whole room, and of an open run between
    // two points.
    static constexpr int16_t kRoomRun = 1;
    static constexpr int16_t kOpenRun = 4;
    // A pier of the given width at a distance along the wall from its start.
    pierO(Document* document, double along, double width, int16_t kind, Wall& wall);
    int16_t getPierKind() const { return mPierKind; }
    // Piers the foundation builder placed (as opposed to the user's).
    bool isBuilderMade() const { return mBuilderMade; }
    void setBuilderMade(bool on) { mBuilderMade = on; }

private:
    int16_t mPierKind = kRoomRun;
    bool mBuilderMade = false;
};
