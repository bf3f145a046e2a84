#pragma once
// The edge record of a roof plane: attached to every edge line of a plane,
// it keeps what the roof edge analysis and roof generation learn of the edge.
#include <array>
#include <cstdint>
#include <vector>

#include "model/PendingObject.h"
#include "model/utility.h"

class Line;

class roofEd : public PendingObject<roofEd, "roofEd", 0, 262, utility> {
public:
    // Joined-plane codes: not yet looked at, joined to another edge of the
    // plane's own loops; 0 and more the list index of the joining plane.
    static constexpr int32_t kUntouched = -20;
    static constexpr int32_t kJoinedOwnLoop = -10;
    // A cut value that cuts nothing.
    static constexpr double kNoCut = 10000.0;

    // The flag bytes in stored order: free, level, joined, counted,
    // wall-junction, start-cap, end-cap, partial-join, a further flag,
    // start-corner, end-corner; then the wall-split and no-edge-face flags.
    enum Flag : size_t {
        kFree,
        kLevel,
        kJoined,
        kCounted,
        kWallJunction,
        kStartCap,
        kEndCap,
        kPartialJoin,
        kFurther,
        kStartCorner,
        kEndCorner,
        kWallSplit,
        kNoEdgeFace,
        kFlagCount
    };

    lobject* clone() const override { return new roofEd(*this); }
    void copyFrom(const utility& record) override
    {
        if (const auto* other = dynamic_cast<const roofEd*>(&record)) {
            *this = *other;
        }
    }

    int32_t getJoinedPlane() const { return mJoinedPlane; }
    void setJoinedPlane(int32_t code) { mJoinedPlane = code; }
    uint8_t getFlag(Flag flag) const { return flag < kFlagCount ? mFlags[flag] : uint8_t(0); }
    void setFlag(Flag flag, uint8_t value)
    {
        if (flag < kFlagCount) {
            mFlags[flag] = value;
        }
    }
    double getLowerOffset() const { return mLowerOffset; }
    void setLowerOffset(double offset) { mLowerOffset = offset; }
    // end 0 the start, any other the end.
    double getCut(int end) const { return end == 0 ? mStartCut : mEndCut; }
    void setCut(int end, double value) { (end == 0 ? mStartCut : mEndCut) = value; }
    // Edges of other planes that lie against this one.
    std::vector<Line*>& getAdjacentEdges() { return mAdjacent; }
    const std::vector<Line*>& getAdjacentEdges() const { return mAdjacent; }
    // The curve of a curved-roof edge; null for a straight edge.
    lobject* getCurveLink() const { return mCurveLink; }
    void setCurveLink(lobject* curve) { mCurveLink = curve; }
    // The edges meeting this one at its start (0) and end (1), each with a
    // count.
    Line* getEndLink(int end) const { return mEndLinks[end == 0 ? 0 : 1].edge; }
    int32_t getEndLinkCount(int end) const { return mEndLinks[end == 0 ? 0 : 1].count; }
    void setEndLink(int end, Line* edge, int32_t count) { mEndLinks[end == 0 ? 0 : 1] = {edge, count}; }

private:
    struct EndLink {
        Line* edge = nullptr;
        int32_t count = 0;
    };
    int32_t mJoinedPlane = kUntouched;
    std::array<uint8_t, kFlagCount> mFlags{};
    double mLowerOffset = 0.0;
    double mStartCut = kNoCut;
    double mEndCut = kNoCut;
    std::vector<Line*> mAdjacent;
    lobject* mCurveLink = nullptr;
    std::array<EndLink, 2> mEndLinks{};
};
