#pragma once
// Stretches along a length, each free or taken: it starts as one free
// stretch, and every taken stretch added splits the free ones it covers.
#include <cstdint>
#include <vector>

class IntervalList {
public:
    static constexpr int16_t kFree = 1;
    static constexpr int16_t kTaken = 2;

    struct Interval {
        double low = 0.0;
        double high = 0.0;
        int16_t kind = kFree;
    };

    // One free stretch from low to high; stretches that end up shorter than
    // the tolerance are dropped.
    IntervalList(double low, double high, double tolerance);

    // Takes the part of [low, high] (either order) that falls inside the list.
    void addTaken(double low, double high);

    // Every stretch in order along the length.
    const std::vector<Interval>& getIntervals() const { return mIntervals; }
    // The free stretches in order.
    std::vector<Interval> getFree() const;

private:
    std::vector<Interval> mIntervals;
    double mTolerance;
};
