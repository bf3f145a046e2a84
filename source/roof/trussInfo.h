#pragma once
// Roof truss records.
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/utility.h"

// The truss information of a roof; attached to a framing member that is a
// truss, it carries the values and flags the truss code fills, the place of
// the truss's label and a fixed text field. The label offsets are in length
// steps across the truss (positive to the right of its direction) and along
// it from its midpoint.
class trussInfo : public utility {
public:
    static constexpr size_t kTextSize = 48;
    using Text = std::array<uint8_t, kTextSize>;
    // Flag bit of a truss that lies in a floor.
    static constexpr int32_t kFloorTrussFlag = 0x1000;

    // Every integer 0, an empty text, and a length of 4 ft (120 cm in metric
    // plans).
    trussInfo();
    trussInfo(const trussInfo&) = default;
    trussInfo& operator=(const trussInfo&) = default;
    ~trussInfo() override;

    VISITABLE_AS(trussInfo, utility)

    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return 230; }
    int16_t getUtilityType() const override { return kTrussInfo; }
    lobject* clone() const override { return new trussInfo(*this); }
    // Takes every field of another truss information record.
    void copyFrom(const utility& record) override;

    // Values 0 to 2 and the pair (0 and 1); other indexes give 0 and set
    // nothing.
    int16_t getValue(int index) const;
    void setValue(int index, int16_t value);
    int16_t getPairValue(int index) const;
    void setPairValue(int index, int16_t value);
    int32_t getTrussFlags() const { return mFlags; }
    void setTrussFlags(int32_t flags) { mFlags = flags; }
    bool hasTrussFlag(int32_t bit) const { return (mFlags & bit) != 0; }

    int16_t getLabelAcross() const { return mLabelAcross; }
    int16_t getLabelAlong() const { return mLabelAlong; }
    void setLabelOffsets(int16_t across, int16_t along)
    {
        mLabelAcross = across;
        mLabelAlong = along;
    }

    const Text& getText() const { return mText; }
    void setText(const Text& text) { mText = text; }
    double getTrussLength() const { return mLength; }
    void setTrussLength(double length) { mLength = length; }

    // The record part, the three values, the pair, the flags, then (files
    // after version 180) the label offsets and the text, and (after version
    // 1492) the length. A record read whole is kept; one cut off throws and
    // leaves the fields as they were. Empty records of earlier builds of
    // this program read nothing and keep the defaults.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    std::array<int16_t, 3> mValues{};
    std::array<int16_t, 2> mPair{};
    int32_t mFlags = 0;
    int16_t mLabelAcross = 0;
    int16_t mLabelAlong = 0;
    Text mText{};
    double mLength = 0.0;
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
