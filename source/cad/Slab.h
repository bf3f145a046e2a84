#pragma once
// Slabs.
#include <cstdint>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

// A slab: a closed outline with a thickness (base units) and a material
// (polyLineS2's; 0x8000 takes the plan's default slab material). Further
// pieces of one slab are chained to it as its loops; a hole piece takes its
// area off the slab's.
class Slab : public PendingObject<Slab, "Slab", 263, 263, polyLineS2> {
public:
    // A piece of this kind has a footing along its outline, set in by the
    // offset (the foundation slab of a building).
    static constexpr uint8_t kInwardOffsetPiece = 4;
    // Modes of a slab: a footing, and a footing pad.
    static constexpr uint8_t kModeFooting = 2;
    static constexpr uint8_t kModeFootingPad = 3;

    uint8_t getPieceKind() const { return mPieceKind; }
    void setPieceKind(uint8_t kind) { mPieceKind = kind; }
    uint8_t getSlabMode() const { return mSlabMode; }
    void setSlabMode(uint8_t mode) { mSlabMode = mode; }
    // How far the footing is set in from the outline (length steps).
    double getOffset() const { return mOffset; }
    void setOffset(double steps) { mOffset = steps; }
    // The width and depth of the footing along the outline (length steps).
    double getFoundationWidth() const { return mFoundationWidth; }
    double getFoundationDepth() const { return mFoundationDepth; }
    void setFoundationSize(double width, double depth)
    {
        mFoundationWidth = width;
        mFoundationDepth = depth;
    }

    // Counts the slab's concrete or surface material.
    void addMaterialListItems(matList& list) override;
    // Slabs and what is built on them (extrusions, solids, gutters) are
    // never shown filled by an edit.
    bool canFill(const edit&) const override { return false; }

private:
    uint8_t mPieceKind = 0;
    uint8_t mSlabMode = 0;
    double mOffset = 0.0;
    double mFoundationWidth = 0.0;
    double mFoundationDepth = 0.0;
};
