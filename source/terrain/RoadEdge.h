#pragma once
// The record every edge of a road outline carries: what kind of edge it is
// (a side, an end cap, a corner arc), which the road, curb and junction
// code read.
#include <cstdint>

#include "model/utility.h"

namespace TerrainSpace {

class RoadEdge : public utility {
public:
    // Kinds of road edges.
    static constexpr int16_t kEndCapAtEnd = 2;   // across the road at end 1
    static constexpr int16_t kEndCapAtStart = 3; // across the road at end 0
    static constexpr int16_t kOrdinary = 4;      // also every edge of an area road
    static constexpr int16_t kCornerArc = 5;
    static constexpr int16_t kLeftSide = 6;      // half the width left of the centre line
    static constexpr int16_t kRightSide = 7;     // half the width right of it, or a ring road's inner loop

    RoadEdge() = default;
    explicit RoadEdge(int16_t kind) : mEdgeKind(kind) {}
    // A copy has the same kind; the index of old files is not carried. The
    // edge it belongs to is the one that takes it (the record's owner).
    RoadEdge(const RoadEdge& other);
    RoadEdge& operator=(const RoadEdge&) = delete;

    VISITABLE_AS(RoadEdge, utility)

    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return 250; }
    int16_t getUtilityType() const override { return kRoadEdge; }
    bool isWrittenAsRecord() const override { return true; }
    lobject* clone() const override { return new RoadEdge(*this); }
    // Takes the kind of another road edge; other records give nothing.
    void copyFrom(const utility& record) override;

    // The record part, then the kind (older streams: an index and a word
    // before it).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int16_t getEdgeKind() const { return mEdgeKind; }
    void setEdgeKind(int16_t kind) { mEdgeKind = kind; }
    int16_t getLegacyIndex() const { return mLegacyIndex; }

private:
    int16_t mLegacyIndex = -1;
    int16_t mEdgeKind = kOrdinary;
};

} // namespace TerrainSpace
