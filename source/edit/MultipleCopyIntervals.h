#pragma once
// The settings of repeated copies, kept between runs as one preference: five
// groups of two interval pairs, an angle, two counts and a flag.
#include <array>
#include <cstdint>

class baseIOStream;

class MultipleCopyIntervals {
public:
    static constexpr int kGroups = 5;
    static constexpr int kPairs = 2;
    static constexpr int kValues = 2;
    static constexpr int kIntervalCount = kGroups * kPairs * kValues;
    // The bytes of the stored form.
    static constexpr int kStoredSize = kIntervalCount * 8 + 8 + 4 + 4 + 1;
    static constexpr double kDefaultAngle = 0.2617993877991494; // 15 degrees

    // Every value zero; the preference manager gives the defaults.
    MultipleCopyIntervals() = default;
    // What the preference starts with: the default intervals, 15 degrees,
    // both counts 1 and the flag off.
    static MultipleCopyIntervals preferenceDefaults();

    // The default intervals: (24, 60) in each pair of the first three
    // groups, (16, 40) in the last two. The angle, counts and flag stay.
    void resetIntervals();
    // Sets the second count when second is set, else the first; a count
    // below 1 is kept as 1.
    void setCount(int32_t count, bool second);

    double getInterval(int group, int pair, int value) const { return mIntervals[index(group, pair, value)]; }
    void setInterval(int group, int pair, int value, double interval) { mIntervals[index(group, pair, value)] = interval; }
    // The intervals in stored order: group by group, pair by pair.
    const std::array<double, kIntervalCount>& getIntervals() const { return mIntervals; }
    double getAngle() const { return mAngle; }
    void setAngle(double angle) { mAngle = angle; }
    int32_t getCount(bool second) const { return second ? mSecondCount : mFirstCount; }
    bool getFlag() const { return mFlag; }
    void setFlag(bool flag) { mFlag = flag; }

    // The stored form, for streams of version 1371 and newer; older streams
    // carry nothing and leave the record as it is. A stream that ends early
    // throws and leaves the record unchanged.
    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;

    bool operator==(const MultipleCopyIntervals&) const = default;

private:
    static int index(int group, int pair, int value) { return (group * kPairs + pair) * kValues + value; }

    std::array<double, kIntervalCount> mIntervals{};
    double mAngle = 0.0;
    int32_t mFirstCount = 0;
    int32_t mSecondCount = 0;
    bool mFlag = false;
};
