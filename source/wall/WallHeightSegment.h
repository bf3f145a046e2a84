#pragma once
// One straight piece of a wall's height line along its length: what kind of
// height it describes, the height at its start and at its end, where it
// starts and ends along the wall, the wall-type layers it applies to and the
// object (a platform, a roof) that produced it.
#include <cstdint>

#include "model/SmartID.h"

class baseIOStream;
class polyLineS;

class WallHeightSegment {
public:
    // The kinds of the wall's top and base heights, of a pony wall's split
    // height, of the two overrides and of the footing part's bottom.
    static constexpr int32_t kTop = 1;
    static constexpr int32_t kBase = 2;
    static constexpr int32_t kPonySplit = 5;
    static constexpr int32_t kOverrideTop = 14;
    static constexpr int32_t kOverrideBottom = 15;
    static constexpr int32_t kFootingBottom = 16;
    // Flag bit: the heights are measured from the plan's default foundation.
    static constexpr uint8_t kFoundationRelative = 0x10;
    // The flag bits that are stored; the others live only in memory.
    static constexpr uint8_t kStoredFlags = 0x3F;

    WallHeightSegment() = default;
    WallHeightSegment(int32_t kind, double start, double end) : mKind(kind), mHeights{start, end} {}

    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }
    // Where the stretch starts and ends along its wall (from the wall's
    // start); index 0 or 1, any other index reads 0 and changes nothing.
    double getPosition(int index) const { return index == 0 || index == 1 ? mPositions[index] : 0.0; }
    void setPosition(int index, double position)
    {
        if (index == 0 || index == 1) {
            mPositions[index] = position;
        }
    }
    // Index 0 is the start, 1 the end; any other index changes nothing.
    double getHeight(int index) const { return index == 0 || index == 1 ? mHeights[index] : 0.0; }
    void setHeight(int index, double height)
    {
        if (index == 0 || index == 1) {
            mHeights[index] = height;
        }
    }
    // Moves both heights by the same amount.
    void shiftHeights(double amount)
    {
        mHeights[0] += amount;
        mHeights[1] += amount;
    }
    // Moves one end (0 start, 1 end) to a position along the wall; a sloped
    // segment longer than 0.001 keeps its line, so the height at the moved
    // end follows it.
    void stretchTo(int end, double position);
    // The same as stretchTo: the clip of one end.
    void clip(int end, double position) { stretchTo(end, position); }

    int16_t getFirstLayer() const { return mFirstLayer; }
    int16_t getLastLayer() const { return mLastLayer; }
    void setLayers(int16_t first, int16_t last)
    {
        mFirstLayer = first;
        mLastLayer = last;
    }
    int16_t getSourceType() const { return mSourceType; }
    void setSourceType(int16_t type) { mSourceType = type; }
    const SmartIDPtr<polyLineS>& getSource() const { return mSource; }
    void setSource(const SmartIDPtr<polyLineS>& source) { mSource = source; }
    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = flags; }

    // The record of the stream's version; the newest layout is written.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // The stored fields (the source by its stored id).
    bool operator==(const WallHeightSegment& other) const;

private:
    int32_t mKind = 0;
    double mHeights[2] = {0.0, 0.0};
    double mPositions[2] = {0.0, 0.0};
    int16_t mFirstLayer = 0;
    int16_t mLastLayer = 0;
    int16_t mSourceType = 0;
    SmartIDPtr<polyLineS> mSource;
    uint8_t mFlags = 0;
};
