#pragma once
// Foundation piers and pads set along a wall.
#include <cstdint>

#include "model/TypedObject.h"
#include "openings/opening.h"

class pierO : public TypedObject<pierO, "pierO", 14, 14, opening> {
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
    // A pier of the given width at a distance along the wall from its start,
    // from the floor down by the pier depth of the plan's foundation.
    pierO(Document* document, double along, double width, int16_t kind, Wall& wall);
    int16_t getPierKind() const { return mPierKind; }
    void setPierKind(uint8_t kind) { mPierKind = kind; }
    // Piers the foundation builder placed (as opposed to the user's).
    bool isBuilderMade() const { return mBuilderMade; }
    void setBuilderMade(bool on) { mBuilderMade = on; }

    // Kinds that are drawn and built: a round pier and a square pad; and
    // the two drawn in plan only.
    static constexpr int16_t kRoundPier = 1;
    static constexpr int16_t kSquarePad = 2;
    static constexpr int16_t kRoundInPlanOnly = 8;
    static constexpr int16_t kSquareInPlanOnly = 12;
    // In plan about its centre on the wall line (moved by its depth
    // offset): a circle as wide as the pier, or a square of that side along
    // the wall; other kinds draw nothing.
    void drawObject(drawingContext& context) override;
    // In 3D: an 18-sided post of the pier's width, or a box of it, from its
    // bottom to its top above the wall's floor there; other kinds, nothing.
    // A pier cuts no faces into its wall's sides.
    void buildSideFaces(plan3D&, int16_t) override {}
    void buildKindFaces(plan3D& model) override;
    // Piers add no rows of their own to the materials list.
    void addMaterialListItems(matList&) override {}
    using opening::addMaterialListItems;

    // The record: the opening part, then the kind (one byte; older layouts
    // one more that is skipped). Records of earlier builds that wrote
    // nothing read nothing.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    int16_t mPierKind = 0;
    bool mBuilderMade = false;
};
