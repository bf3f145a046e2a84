/*
 * Cuts one free stretch into an ordered run of free and taken stretches. Each addTaken rebuilds
 * the list from the old one, and getFree copies out what is left free.
 */
#include "wall/IntervalList.h"

#include <algorithm>
#include <utility>

IntervalList::IntervalList(double low, double high, double tolerance) : mTolerance(tolerance)
{
    if (high - low > tolerance) {
        mIntervals.push_back({low, high, kFree});
    }
}

void IntervalList::addTaken(double low, double high)
{
    if (high < low) {
        std::swap(low, high);
    }
    std::vector<Interval> next;
    next.reserve(mIntervals.size() + 2);
    const auto keep = [&](double a, double b, int16_t kind) {
        // Pieces no longer than the tolerance vanish, and same-kind neighbours then join across
        // the small gap left behind.
        if (b - a > mTolerance) {
            // Neighbours of one kind join.
            if (!next.empty() && next.back().kind == kind && a - next.back().high <= mTolerance) {
                next.back().high = b;
            } else {
                next.push_back({a, b, kind});
            }
        }
    };
    for (const Interval& each : mIntervals) {
        if (each.kind == kTaken || high <= each.low || low >= each.high) {
            keep(each.low, each.high, each.kind);
            continue;
        }
        // A free stretch gives up to three pieces: 0 to 10 with 3 to 5 taken becomes free 0-3,
        // taken 3-5, free 5-10.
        keep(each.low, std::max(each.low, low), kFree);
        keep(std::max(each.low, low), std::min(each.high, high), kTaken);
        keep(std::min(each.high, high), each.high, kFree);
    }
    mIntervals = std::move(next);
}

std::vector<IntervalList::Interval> IntervalList::getFree() const
{
    std::vector<Interval> free;
    for (const Interval& each : mIntervals) {
        if (each.kind == kFree) {
            free.push_back(each);
        }
    }
    return free;
}
