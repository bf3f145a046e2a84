#pragma once
// Foundation piers and pads set along a wall.
#include <cstdint>

#include "model/PendingObject.h"
#include "openings/opening.h"

class pierO : public PendingObject<pierO, "pierO", 14, 14, opening> {
public:
    explicit pierO(Document*) {}

    lobject* clone() const override { return new pierO(*this); }
    int32_t getTypeNameStringId() const override { return 6014; }
    // Piers drawn only in plan (kinds above 2) lie on the walls' layer, the
    // others on the foundation's.
    void getTypeLayerId(LayerID& id) const override { id = LayerID(mPierKind > 2 ? -23 : -33); }

    // Kinds: a pier of a run round a whole room, and of an open run between
    // two points.
    static constexpr int16_t kRoomRun = 1;
    static constexpr int16_t kOpenRun = 4;
    // A pier of the given width at a distance along the wall from its start.
    pierO(Document* document, double along, double width, int16_t kind, Wall& wall);
    int16_t getPierKind() const { return mPierKind; }
    void setPierKind(uint8_t kind) { mPierKind = kind; }
    // Piers the foundation builder placed (as opposed to the user's).
    bool isBuilderMade() const { return mBuilderMade; }
    void setBuilderMade(bool on) { mBuilderMade = on; }

    // The record: the opening part, then the kind (one byte). Records of
    // earlier builds that wrote nothing read nothing.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    int16_t mPierKind = 0;
    bool mBuilderMade = false;
};
