#pragma once
// Roof truss records.
#include "model/PendingObject.h"
#include "model/utility.h"

// The truss information of a roof; attached to a truss, it places the
// truss's label: offsets in length steps across the truss (positive to the
// right of its direction) and along it from its midpoint.
class trussInfo : public PendingObject<trussInfo, "trussInfo", 0, 230, utility> {
public:
    lobject* clone() const override { return new trussInfo(*this); }
    int16_t getUtilityType() const override { return kTrussInfo; }
    int16_t getLabelAcross() const { return mLabelAcross; }
    int16_t getLabelAlong() const { return mLabelAlong; }
    void setLabelOffsets(int16_t across, int16_t along)
    {
        mLabelAcross = across;
        mLabelAlong = along;
    }

private:
    int16_t mLabelAcross = 0;
    int16_t mLabelAlong = 0;
};

// The edge record of a truss polygon: seven flag bits and a value that the
// roof's truss code sets and reads.
class trussPolyEdge : public utility {
public:
    trussPolyEdge() = default;
    trussPolyEdge(const trussPolyEdge&) = default;
    trussPolyEdge& operator=(const trussPolyEdge&) = default;

    VISITABLE_AS(trussPolyEdge, utility)

    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return 280; }
    int16_t getUtilityType() const override { return kTrussPolyEdge; }
    lobject* clone() const override { return new trussPolyEdge(*this); }
    // Takes the flags and the value of another truss polygon edge record.
    void copyFrom(const utility& record) override;

    uint8_t getEdgeFlags() const { return mEdgeFlags; }
    void setEdgeFlags(uint8_t flags) { mEdgeFlags = flags & kFlagBits; }
    int32_t getEdgeValue() const { return mEdgeValue; }
    void setEdgeValue(int32_t value) { mEdgeValue = value; }

    // The record part, the flag byte (its top bit ignored), then the value
    // (files from the version that added it).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    static constexpr uint8_t kFlagBits = 0x7F;
    uint8_t mEdgeFlags = 0;
    int32_t mEdgeValue = -1;
};
