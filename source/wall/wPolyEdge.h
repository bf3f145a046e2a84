#pragma once
// The edge record of a wall polygon: on every edge of a wall's elevation
// outline it tells which edges are the wall's ends, its top and its bottom,
// and how far the edge lies apart on a layer's two faces.
#include <cstdint>

#include "model/utility.h"

class wPolyEdge : public utility {
public:
    // Edge flag bits.
    static constexpr uint16_t kOldFileFlag = 1u << 6;   // also set by files that stored ten words
    static constexpr uint16_t kStartEnd = 1u << 7;      // the end edge at the wall's start
    static constexpr uint16_t kEndEnd = 1u << 8;        // the end edge at the wall's end
    static constexpr uint16_t kTopEdge = 1u << 9;       // an edge of the outline's top
    static constexpr uint16_t kBottomEdge = 1u << 10;   // an edge of the outline's bottom
    static constexpr uint16_t kAllFlags = 0x7FF;

    wPolyEdge() = default;
    wPolyEdge(const wPolyEdge& other) : utility(other), mOffset(other.mOffset), mValue2(other.mValue2), mEdgeFlags(other.mEdgeFlags) {}
    wPolyEdge& operator=(const wPolyEdge& other);
    // A record still owned by its edge when destroyed is reported.
    ~wPolyEdge() override;

    VISITABLE_AS(wPolyEdge, utility)
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return 220; }
    lobject* clone() const override { return new wPolyEdge(*this); }
    int16_t getUtilityType() const override { return kWallPolyEdge; }
    void copyFrom(const utility& record) override;

    // The utility part, then (from 1259) the offset as a double, (from
    // 1218) byte A, (from 1327) byte B and (from 1353) the second value;
    // 18 bytes after the utility part as written.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Where the side-1 face lies from the side-0 face at this edge.
    double getOffset() const { return mOffset; }
    void setOffset(double offset) { mOffset = offset; }
    double getValue2() const { return mValue2; }
    void setValue2(double value) { mValue2 = value; }
    uint16_t getEdgeFlags() const { return mEdgeFlags; }
    void setEdgeFlags(uint16_t flags) { mEdgeFlags = uint16_t(flags & kAllFlags); }
    bool hasFlag(uint16_t bit) const { return (mEdgeFlags & bit) != 0; }
    void setFlag(uint16_t bit, bool on) { setEdgeFlags(on ? uint16_t(mEdgeFlags | bit) : uint16_t(mEdgeFlags & ~bit)); }

    // The flag bits packed into the stored bytes A and B, and back.
    static uint8_t packByteA(uint16_t flags);
    static uint8_t packByteB(uint16_t flags);
    static uint16_t unpackByteA(uint8_t a, uint16_t flags);
    static uint16_t unpackByteB(uint8_t b, uint16_t flags);

private:
    double mOffset = 0.0;
    double mValue2 = 0.0;
    uint16_t mEdgeFlags = 0;
};
