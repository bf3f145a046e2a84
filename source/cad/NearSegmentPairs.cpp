// Two segments at most `reach` apart either cross, or one has an end within
// `reach` of the other. So the search runs two sweeps, one down the plane
// (y) and one across it (x), and a grid of the ends:
// - a sweep keeps the segments that cross its line ordered along the line,
//   swaps two neighbours where they cross and reports them (crossings);
// - at every end it reports the segments that pass within the gap
//   sqrt(2) * reach of that end along the line: a segment steeper than 45
//   degrees to the line that passes within `reach` of an end does so along
//   the down sweep, a flatter one along the across sweep;
// - a segment lying along the line, or within 45 degrees of it and rising
//   less than a quarter of the reach across it (its place along the line is
//   ill-conditioned), is not kept by the down sweep but asks for the
//   segments its span meets, grown by the gap: a steeper segment that meets
//   it there but starts or stops within that rise ends within the reach of
//   it, and a flatter one meets it in the sweep across;
// - the sweep across keeps only the segments at most 45 degrees off its line
//   (the x axis) and asks at the ends of the others: crossings are the down
//   sweep's;
// - the grid pairs ends within the gap of each other (a segment that passes
//   near an end but stops short of its line ends near that end).
// Rounding may leave two neighbours out of order by a hair (more for steep
// slopes along the line); a neighbour found out of order by more than
// rounding can explain is swapped (and reported) at once, so the order never
// drifts by more than a tiny fraction of the gap, and the walks along the
// line look a gap farther on either side.
#include "cad/NearSegmentPairs.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
#include <unordered_map>

namespace nearSegmentPairs {

using PairList = std::vector<std::pair<uint32_t, uint32_t>>;

// One segment in the sweep's own frame: u along the sweep line, v the
// direction of travel (from high v to low v).
struct SweepSegment {
    double topU = 0.0;
    double topV = 0.0;
    double bottomU = 0.0;
    double bottomV = 0.0;
    // Change of u per unit of descent.
    double slope = 0.0;
    uint32_t id = 0;

    double uAt(double v) const
    {
        if (v >= topV) {
            return topU;
        }
        if (v <= bottomV) {
            return bottomU;
        }
        return topU + (topV - v) * slope;
    }
};

struct Event {
    double v;
    double u;
    int kind;
    uint32_t a;
    uint32_t b;
};

enum EventKind { kInsert = 0, kSwap = 1, kRemove = 2, kAlong = 3, kPoint = 4 };

// Higher v first, then smaller u, then by kind.
struct EventAfter {
    bool operator()(const Event& x, const Event& y) const
    {
        if (x.v != y.v) {
            return x.v < y.v;
        }
        if (x.u != y.u) {
            return x.u > y.u;
        }
        return x.kind > y.kind;
    }
};

class Sweep {
public:
    // flatRise: a segment at most 45 degrees off the sweep line that rises
    // no more than this across it lies along the line (it is not kept, its
    // place along the line being ill-conditioned).
    Sweep(std::vector<SweepSegment> segments, double gap, double hair, double scale, double flatRise, PairList& found)
        : mSegments(std::move(segments)), mGap(gap), mHair(hair), mScale(scale), mFlatRise(flatRise), mFound(found),
          mStatus(StatusOrder{this}), mPlace(mSegments.size()), mKept(mSegments.size(), 0)
    {
    }

    // keep: which segments the sweep keeps in its order; points: ends that
    // only ask for the kept segments near them.
    void run(const std::vector<char>& keep, const std::vector<std::pair<Location2, uint32_t>>& points)
    {
        std::vector<Event> fixed;
        fixed.reserve(2 * mSegments.size() + points.size());
        for (uint32_t k = 0; k < mSegments.size(); ++k) {
            const SweepSegment& s = mSegments[k];
            if (keep[k] == 0) {
                continue;
            }
            const double rise = s.topV - s.bottomV;
            if (rise > 0.0 && (rise > mFlatRise || rise > std::fabs(s.topU - s.bottomU))) {
                fixed.push_back({s.topV, s.topU, kInsert, k, k});
                fixed.push_back({s.bottomV, s.bottomU, kRemove, k, k});
            } else {
                fixed.push_back({s.topV, std::min(s.topU, s.bottomU), kAlong, k, k});
            }
        }
        for (const auto& [at, id] : points) {
            fixed.push_back({at.y, at.x, kPoint, id, id});
        }
        const EventAfter after;
        std::sort(fixed.begin(), fixed.end(), [&after](const Event& x, const Event& y) { return after(y, x); });
        std::size_t next = 0;
        while (next < fixed.size() || !mEvents.empty()) {
            if (mFound.size() > mReportLimit) {
                mGaveUp = true;
                return;
            }
            Event event;
            if (mEvents.empty() || (next < fixed.size() && !after(fixed[next], mEvents.top()))) {
                event = fixed[next++];
            } else {
                event = mEvents.top();
                mEvents.pop();
            }
            mV = event.v;
            const SweepSegment& s = mSegments[event.a];
            switch (event.kind) {
            case kInsert:
                reportAlong(s.id, s.topU, s.topU);
                mPlace[event.a] = mStatus.insert(event.a).first;
                mKept[event.a] = 1;
                checkNeighbours(mPlace[event.a]);
                break;
            case kRemove: {
                reportAlong(s.id, s.bottomU, s.bottomU);
                auto place = mStatus.erase(mPlace[event.a]);
                mKept[event.a] = 0;
                if (place != mStatus.begin() && place != mStatus.end()) {
                    check(std::prev(place), place);
                }
                break;
            }
            case kAlong:
                reportAlong(s.id, std::min(s.topU, s.bottomU), std::max(s.topU, s.bottomU));
                break;
            case kPoint:
                reportAlong(event.a, event.u, event.u);
                break;
            default:
                swapIfNeighbours(event.a, event.b);
                break;
            }
        }
    }

    // Set when the reports passed the limit (the sweep stopped).
    bool gaveUp() const { return mGaveUp; }
    void setReportLimit(std::size_t limit) { mReportLimit = limit; }

private:
    struct StatusOrder {
        using is_transparent = void;
        const Sweep* sweep;
        bool operator()(uint32_t a, uint32_t b) const
        {
            const SweepSegment& x = sweep->mSegments[a];
            const SweepSegment& y = sweep->mSegments[b];
            const double ux = x.uAt(sweep->mV);
            const double uy = y.uAt(sweep->mV);
            if (ux != uy) {
                return ux < uy;
            }
            if (x.slope != y.slope) {
                return x.slope < y.slope;
            }
            return a < b;
        }
        bool operator()(uint32_t a, double u) const { return sweep->mSegments[a].uAt(sweep->mV) < u; }
        bool operator()(double u, uint32_t a) const { return u < sweep->mSegments[a].uAt(sweep->mV); }
    };
    using Status = std::set<uint32_t, StatusOrder>;

    void report(uint32_t a, uint32_t b)
    {
        if (a != b) {
            mFound.emplace_back(std::min(a, b), std::max(a, b));
        }
    }

    // The kept segments within the gap of the span [from, to] on the line.
    void reportAlong(uint32_t id, double from, double to)
    {
        for (auto it = mStatus.lower_bound(from - 2.0 * mGap); it != mStatus.end(); ++it) {
            const double u = mSegments[*it].uAt(mV);
            if (u > to + 2.0 * mGap) {
                break;
            }
            if (u >= from - mGap && u <= to + mGap) {
                report(id, mSegments[*it].id);
            }
        }
    }

    void checkNeighbours(Status::iterator place)
    {
        if (place != mStatus.begin()) {
            check(std::prev(place), place);
        }
        auto after = std::next(place);
        if (after != mStatus.end()) {
            check(place, after);
        }
    }

    // Neighbours left and right: swapped at once when already out of order,
    // else a swap is planned where they cross.
    void check(Status::iterator left, Status::iterator right)
    {
        const SweepSegment& l = mSegments[*left];
        const SweepSegment& r = mSegments[*right];
        const double now = l.uAt(mV) - r.uAt(mV);
        // What rounding can do to the two places along the line.
        const double noise =
            mHair + 32.0 * 2.220446049250313e-16 * (std::fabs(mV) + mScale) * (std::fabs(l.slope) + std::fabs(r.slope) + 1.0);
        if (now > noise) {
            report(l.id, r.id);
            swapAndCheck(left, right);
            return;
        }
        const double bottom = std::max(l.bottomV, r.bottomV);
        const double later = l.uAt(bottom) - r.uAt(bottom);
        if (later > 0.0) {
            report(l.id, r.id);
            // Where the gap closes (now if they already touch).
            double v = mV;
            if (now < 0.0) {
                v = mV - (mV - bottom) * (-now / (later - now));
            }
            v = std::clamp(v, std::min(bottom, mV), mV);
            mEvents.push({v, r.uAt(v), kSwap, *left, *right});
        }
    }

    // Swaps two neighbours (the order holds segment numbers only, so the
    // nodes keep their places and trade their numbers) and checks each
    // against its new outer neighbour.
    void swapAndCheck(Status::iterator left, Status::iterator right)
    {
        const uint32_t a = *left;
        const uint32_t b = *right;
        const_cast<uint32_t&>(*left) = b;
        const_cast<uint32_t&>(*right) = a;
        mPlace[a] = right;
        mPlace[b] = left;
        if (left != mStatus.begin()) {
            check(std::prev(left), left);
        }
        auto after = std::next(right);
        if (after != mStatus.end()) {
            check(right, after);
        }
    }

    void swapIfNeighbours(uint32_t a, uint32_t b)
    {
        if (mKept[a] == 0 || mKept[b] == 0) {
            return;
        }
        auto left = mPlace[a];
        auto right = std::next(left);
        if (right == mStatus.end() || *right != b) {
            return;
        }
        swapAndCheck(left, right);
    }

    std::vector<SweepSegment> mSegments;
    double mGap;
    double mHair;
    std::size_t mReportLimit = 0;
    bool mGaveUp = false;
    double mScale;
    double mFlatRise;
    PairList& mFound;
    double mV = 0.0;
    Status mStatus;
    std::vector<Status::iterator> mPlace;
    std::vector<char> mKept;
    std::priority_queue<Event, std::vector<Event>, EventAfter> mEvents;
};

// The segments in the frame of a sweep: across true sweeps over x.
std::vector<SweepSegment> sweepFrame(const std::vector<polygonEngine::PlainSegment>& segments, bool across)
{
    std::vector<SweepSegment> out;
    out.reserve(segments.size());
    for (uint32_t k = 0; k < segments.size(); ++k) {
        const Location2& p = segments[k].start;
        const Location2& q = segments[k].end;
        double pu = across ? p.y : p.x;
        double pv = across ? p.x : p.y;
        double qu = across ? q.y : q.x;
        double qv = across ? q.x : q.y;
        if (qv > pv || (qv == pv && qu < pu)) {
            std::swap(pu, qu);
            std::swap(pv, qv);
        }
        SweepSegment s;
        s.topU = pu;
        s.topV = pv;
        s.bottomU = qu;
        s.bottomV = qv;
        s.slope = pv > qv ? (qu - pu) / (pv - qv) : 0.0;
        s.id = k;
        out.push_back(s);
    }
    return out;
}

void pairNearEnds(const std::vector<polygonEngine::PlainSegment>& segments, double gap, PairList& found)
{
    struct End {
        Location2 at;
        uint32_t id;
    };
    const auto cellOf = [gap](double c) {
        const double cell = std::floor(c / gap);
        return cell < -4e18 ? int64_t(-4e18) : cell > 4e18 ? int64_t(4e18) : int64_t(cell);
    };
    const auto keyOf = [](int64_t x, int64_t y) { return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y); };
    std::unordered_map<uint64_t, std::vector<End>> cells;
    cells.reserve(segments.size() * 2);
    for (uint32_t k = 0; k < segments.size(); ++k) {
        for (const Location2& at : {segments[k].start, segments[k].end}) {
            cells[keyOf(cellOf(at.x), cellOf(at.y))].push_back({at, k});
        }
    }
    for (uint32_t k = 0; k < segments.size(); ++k) {
        for (const Location2& at : {segments[k].start, segments[k].end}) {
            const int64_t cx = cellOf(at.x);
            const int64_t cy = cellOf(at.y);
            for (int64_t dx = -1; dx <= 1; ++dx) {
                for (int64_t dy = -1; dy <= 1; ++dy) {
                    const auto cell = cells.find(keyOf(cx + dx, cy + dy));
                    if (cell == cells.end()) {
                        continue;
                    }
                    for (const End& end : cell->second) {
                        if (end.id > k && std::fabs(end.at.x - at.x) <= gap && std::fabs(end.at.y - at.y) <= gap) {
                            found.emplace_back(k, end.id);
                        }
                    }
                }
            }
        }
    }
}

// Every pair of segments whose boxes, grown by the gap, overlap.
void pairOverlappingBoxes(const std::vector<polygonEngine::PlainSegment>& segments, double gap, PairList& found)
{
    struct Box {
        double left, right, bottom, top;
        uint32_t id;
    };
    std::vector<Box> boxes;
    boxes.reserve(segments.size());
    for (uint32_t k = 0; k < segments.size(); ++k) {
        const polygonEngine::PlainSegment& s = segments[k];
        boxes.push_back({std::min(s.start.x, s.end.x) - gap, std::max(s.start.x, s.end.x) + gap,
                         std::min(s.start.y, s.end.y) - gap, std::max(s.start.y, s.end.y) + gap, k});
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].left <= boxes[i].right; ++j) {
            if (boxes[j].bottom <= boxes[i].top && boxes[i].bottom <= boxes[j].top) {
                found.emplace_back(std::min(boxes[i].id, boxes[j].id), std::max(boxes[i].id, boxes[j].id));
            }
        }
    }
}

} // namespace nearSegmentPairs

namespace polygonEngine {

std::vector<std::pair<uint32_t, uint32_t>> findNearSegmentPairs(const std::vector<PlainSegment>& segments, double reach,
                                                                std::size_t reportLimit)
{
    nearSegmentPairs::PairList found;
    if (segments.size() < 2) {
        return found;
    }
    double scale = 1.0;
    for (const PlainSegment& s : segments) {
        scale = std::max({scale, std::fabs(s.start.x), std::fabs(s.start.y), std::fabs(s.end.x), std::fabs(s.end.y)});
    }
    // The gap along a sweep line, a little over sqrt(2) * reach; the hair is
    // far above rounding and far below the gap even summed over every
    // segment.
    const double gap = std::sqrt(2.0) * reach * 1.01 + 64.0 * 2.220446049250313e-16 * scale;
    const double hair = std::min(1e-12 * scale, gap / (4.0 * double(segments.size())));
    // Down the plane: every segment, lying along the line or not. Across it:
    // only the segments at most 45 degrees off the x axis (a steeper one
    // near an end is found going down), and the ends of the others.
    const std::size_t count = segments.size();
    std::vector<char> keep(count, 1);
    nearSegmentPairs::Sweep down(nearSegmentPairs::sweepFrame(segments, false), gap, hair, scale, reach / 4.0, found);
    const std::size_t limit = reportLimit != 0 ? reportLimit : std::max<std::size_t>(64 * segments.size(), 1000000);
    down.setReportLimit(limit);
    down.run(keep, {});
    std::vector<std::pair<Location2, uint32_t>> points;
    for (uint32_t k = 0; k < count; ++k) {
        const PlainSegment& s = segments[k];
        keep[k] = std::fabs(s.end.y - s.start.y) <= std::fabs(s.end.x - s.start.x) ? 1 : 0;
        if (keep[k] == 0) {
            // In the across frame, u is y and v is x.
            points.push_back({Location2(s.start.y, s.start.x), k});
            points.push_back({Location2(s.end.y, s.end.x), k});
        }
    }
    nearSegmentPairs::Sweep across(nearSegmentPairs::sweepFrame(segments, true), gap, hair, scale, 0.0, found);
    across.setReportLimit(limit);
    if (!down.gaveUp()) {
        across.run(keep, points);
    }
    if (down.gaveUp() || across.gaveUp()) {
        found.clear();
        nearSegmentPairs::pairOverlappingBoxes(segments, gap, found);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    nearSegmentPairs::pairNearEnds(segments, gap, found);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace polygonEngine
