#pragma once
// One 3D segment of a roof surface's outline, with what lies across it: the
// edge index of the neighbouring surface (0 or more) or a kind set by the
// generation (negative), and the values the roof plane's edge record takes.
// It lives only inside a surface's edge array.
#include <cstdint>

#include "foundation/segment3.h"
#include "model/lobject.h"

class roofSurf;

class roofEdge : public lobject {
public:
    static constexpr int16_t kWhich = 213;

    roofEdge() = default;
    roofEdge(const roofEdge&) = default;
    roofEdge& operator=(const roofEdge&) = default;

    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }

    // The stream form of the version given by the stream (read) and of the
    // newest layout (write); the object part adds no bytes.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Every stored and unstored member but the object part.
    void copyValuesFrom(const roofEdge& other);

    segment3 mSegment;
    int32_t mKind = 0;
    roofSurf* mNeighbour = nullptr;
    uint8_t mEaveMatched = 0;
    uint8_t mCornerCollapsed = 0;
    int16_t mLowerOffset = 0;
    double mStartCut = 0.0;
    double mEndCut = 0.0;
    double mMatchedOverhang = 0.0;
    uint8_t mOverhangMark = 0;
    segment3 mSavedSegment;
};
