#pragma once
// Roof planes.
#include <cstdint>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

class edit;

class Roof : public PendingObject<Roof, "Roof", 50, 50, polyLineS> {
public:
    bool isSolid() const override { return true; }
    // A plane that only cuts a hole for a skylight.
    virtual bool isSkylightHole() const { return false; }
    // Whether the edit's selected curved edge can be made straight.
    virtual bool canStraightenSelectedEdge(edit&) const { return false; }
    // An edit takes the roof: it is to be rebuilt when the selection ends.
    void prepareSelection(edit&) { mRebuildAtSelectionEnd = true; }
    bool isRebuildAtSelectionEndDue() const { return mRebuildAtSelectionEnd; }

    // The roof's flag word; bit 25 tells that edges were put into its
    // outline since the roof was last generated.
    static constexpr uint32_t kEdgesChanged = 1u << 25;
    uint32_t getRoofFlags() const { return mRoofFlags; }
    void setRoofFlags(uint32_t flags) { mRoofFlags = flags; }
    bool haveEdgesChanged() const { return (mRoofFlags & kEdgesChanged) != 0; }
    void markEdgesChanged() { mRoofFlags |= kEdgesChanged; }
    // The height the plane stands at (model units); planes move with the
    // storeys under them.
    double getElevation() const override { return mElevation; }
    void setElevation(double elevation) override { mElevation = elevation; }

    // The plane's state word: bit 15 keeps it when roof planes are deleted
    // in bulk, bit 14 puts it among the planes deleted with the second roof
    // kind only.
    static constexpr uint32_t kStateKeptInBulkDelete = 1u << 15;
    static constexpr uint32_t kStateSecondRoofKind = 1u << 14;
    uint32_t getStateFlags() const { return mStateFlags; }
    void setStateFlags(uint32_t flags) { mStateFlags = flags; }

private:
    uint32_t mRoofFlags = 0;
    uint32_t mStateFlags = 0;
    double mElevation = 0.0;
    bool mRebuildAtSelectionEnd = false;
};
