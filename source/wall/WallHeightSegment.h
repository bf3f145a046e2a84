#pragma once
// One stretch of a wall's height along its length: what kind of height it
// describes and the height at its start and at its end.
#include <cstdint>

class WallHeightSegment {
public:
    // The kinds of the wall's top and base heights, and of a pony wall's
    // split height.
    static constexpr int32_t kTop = 1;
    static constexpr int32_t kBase = 2;
    static constexpr int32_t kPonySplit = 5;

    WallHeightSegment() = default;
    WallHeightSegment(int32_t kind, double start, double end) : mKind(kind), mHeights{start, end} {}

    int32_t getKind() const { return mKind; }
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

private:
    int32_t mKind = 0;
    double mHeights[2] = {0.0, 0.0};
    double mPositions[2] = {0.0, 0.0};
};
