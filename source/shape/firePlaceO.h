#pragma once
// Fireplaces set in a wall.
#include <cstdint>

#include "model/TypedObject.h"
#include "openings/opening.h"
#include "shape/firePlace.h"

class Wall;

class firePlaceO : public TypedObject<firePlaceO, "firePlaceO", 13, 13, opening> {
public:
    explicit firePlaceO(Document*) {}
    // A fireplace of the width on the side of the wall, at a distance along
    // it from its start.
    firePlaceO(Document* document, Wall& wall, double along, double width, int16_t side);
    // A copy with its own fireplace sizes, in the same wall: what an edit
    // works on while a command or a drag runs.
    lobject* clone() const override { return new firePlaceO(*this); }

    // The opening's record, then the fireplace's.
    baseIOStream& read(baseIOStream& stream) override
    {
        opening::read(stream);
        mFirePlace.read(stream);
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        opening::write(stream);
        mFirePlace.write(stream);
        return stream;
    }

    // The Fireplace tool in a wall: at the position along the wall on the
    // clicked side, as wide as the fireplace up to the width the wall
    // offers there. Below 24 the fireplace gets no width at all.
    void placeInWall(Wall* wall, double position, double requestedWidth, int16_t side);
    // The fireplace takes the opening's width (within its own limits), and
    // the opening the width taken and its projection again.
    void syncFromOpening();
    // How far the fireplace stands out of its wall: the requested distance,
    // at least 0 and at most the fireplace's depth beyond the wall (4 more
    // in a retaining wall).
    void setProjection(double projection);
    // After a change of the fireplace: the opening's width and height
    // follow it, the opening's top standing the fireplace's height above
    // its bottom.
    void syncOpening();
    // The fireplace dialog for the selected fireplaces; positive after OK.
    int32_t openDialog(edit& context) override;

    // Scaled by the first factor: the opening as wide as the fireplace times
    // the factor (the opening's own narrowest still holding), the body as
    // deep overall as before times the factor (never shallower than the
    // firebox allows), the firebox keeping its size. Where the fireplace
    // stands in the wall does not change.
    void scale(const Location2& centre, double sx, double sy) override;
    // The opening's own edge drags; after the top edge the fireplace is as
    // tall as the opening, its firebox at least 2 lower.
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    // The room in front of the fireplace: the one holding the middle of its
    // front, across the wall from its back.
    int32_t findRoom(basePlan* plan) const override;

    // Where the fireplace stands in its wall: the middle of its back, out
    // of the wall on the side away from the room by the projection, facing
    // across the wall into the room; all zero without a wall.
    FireplaceFrame getFrame() const;
    // The body with its firebox and the hearth, unless the wall is hidden.
    void drawObject(drawingContext& context) override;
    // The fireplace's faces, standing on the wall's base at the opening's
    // bottom.
    void buildKindFaces(plan3D& model) override;

    // The side of the wall the fireplace stands out into.
    int16_t getBodySide() const override { return mFirePlace.mSide; }

    firePlace& getFirePlace() { return mFirePlace; }
    const firePlace& getFirePlace() const { return mFirePlace; }

    // The two objects the fireplace refers to; null while one is not
    // linked. Not owned.
    static constexpr int kReferenceCount = 2;
    const lobject* getReference(int n) const { return n >= 0 && n < kReferenceCount ? mReferences[n] : nullptr; }
    void setReference(int n, const lobject* object)
    {
        if (n >= 0 && n < kReferenceCount) {
            mReferences[n] = object;
        }
    }
    bool hasEmptyReference() const { return mReferences[0] == nullptr || mReferences[1] == nullptr; }

    // --- The opening option byte (set whole by the wall dialog for the
    // fireplaces of foundation walls) ----------------------------------------
    uint8_t getOpeningOptions() const { return mOpeningOptions; }
    void setOpeningOptions(uint8_t options) { mOpeningOptions = options; }

private:
    const lobject* mReferences[kReferenceCount] = {nullptr, nullptr};
    uint8_t mOpeningOptions = 0;
    firePlace mFirePlace;
};
