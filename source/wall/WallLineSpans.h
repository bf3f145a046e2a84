#pragma once
// Kinds along a line: ordered spans [start, end] with a kind each. A span of
// a higher kind laid over lower ones takes their place where it covers them;
// pieces shorter than the minimum left by such a change go to their
// neighbour before (the first piece to the one after).
#include <algorithm>
#include <cstdint>
#include <vector>

class WallLineSpans {
public:
    struct Span {
        double start = 0.0;
        double end = 0.0;
        int16_t kind = 0;
        double length() const { return end - start; }
    };

    WallLineSpans(double length, int16_t kind, double minimum) : mMinimum(minimum)
    {
        if (length > 0.0) {
            mSpans.push_back({0.0, length, kind});
        }
    }

    const std::vector<Span>& spans() const { return mSpans; }
    double getMinimum() const { return mMinimum; }

    // Lays [start, end] of the kind over the lower kinds; a minimum of 0 or
    // less takes the list's.
    void add(double start, double end, int16_t kind, double minimum = 0.0)
    {
        if (mSpans.empty()) {
            return;
        }
        start = std::max(start, mSpans.front().start);
        end = std::min(end, mSpans.back().end);
        if (!(end > start)) {
            return;
        }
        std::vector<Span> next;
        for (const Span& s : mSpans) {
            if (s.end <= start || s.start >= end || s.kind >= kind) {
                next.push_back(s);
                continue;
            }
            if (s.start < start) {
                next.push_back({s.start, start, s.kind});
            }
            next.push_back({std::max(s.start, start), std::min(s.end, end), kind});
            if (s.end > end) {
                next.push_back({end, s.end, s.kind});
            }
        }
        mSpans = std::move(next);
        settle(minimum > 0.0 ? minimum : mMinimum);
    }

    // Every span of a kind takes another kind.
    void relabel(int16_t from, int16_t to)
    {
        for (Span& s : mSpans) {
            if (s.kind == from) {
                s.kind = to;
            }
        }
        settle(0.0);
    }

private:
    void settle(double minimum)
    {
        // Short pieces join a neighbour, then neighbours of one kind merge.
        for (size_t i = 0; i < mSpans.size() && mSpans.size() > 1;) {
            if (mSpans[i].length() < minimum) {
                if (i > 0) {
                    mSpans[i - 1].end = mSpans[i].end;
                } else {
                    mSpans[i + 1].start = mSpans[i].start;
                }
                mSpans.erase(mSpans.begin() + static_cast<std::ptrdiff_t>(i));
                i = i > 0 ? i - 1 : 0;
                continue;
            }
            ++i;
        }
        for (size_t i = 1; i < mSpans.size();) {
            if (mSpans[i].kind == mSpans[i - 1].kind) {
                mSpans[i - 1].end = mSpans[i].end;
                mSpans.erase(mSpans.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    std::vector<Span> mSpans;
    double mMinimum;
};
