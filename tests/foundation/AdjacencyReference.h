#pragma once
// A plain reference of the point adjacency sweep, for comparing the engine
// with: the records ordered by key1 (ties in input order, NaN keys last),
// windows of up to 64 positions from each start, every pair of a window, then
// each window record against the records past the window within the
// tolerance of its key.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/PointAdjacentEngine.h"

namespace adjacency_reference {

// One handed-over pair: the input positions of its records and the sorted
// positions compared with it (the window, or the record and the records past
// the window).
struct Handed {
    int32_t first = -1;
    int32_t second = -1;
    std::vector<int32_t> window;

    bool operator==(const Handed& other) const = default;
};

inline void PrintTo(const Handed& h, std::ostream* os)
{
    *os << "(" << h.first << ", " << h.second << ") window of " << h.window.size();
}

inline Location3 perpendicular(const Location3& v, const Location3& unitDirection)
{
    return v.difference(unitDirection.scaled(v.dot(unitDirection)));
}

// The plain distance test of the engine, on two records.
inline bool plainApart(const AdjacentPointRecord& a, const AdjacentPointRecord& b, bool across, double tolerance)
{
    if (!across) {
        return !(b.point.difference(a.point).magnitude() < tolerance);
    }
    const Location3 off = perpendicular(a.point.difference(b.point), a.direction);
    return !(off.x < tolerance && off.y < tolerance && off.z < tolerance && off.magnitude() < tolerance);
}

struct Reference {
    std::vector<Handed> pairs;
    std::vector<int32_t> order; // input positions in sorted order
};

// The sweep over the records (in input order); apart(p, q) is the test of
// two input positions that follows the key filters.
template <class Apart>
Reference referenceSweep(const std::vector<AdjacentPointRecord>& input, bool across, double tolerance, Apart apart)
{
    Reference reference;
    if (input.empty()) {
        return reference;
    }
    std::vector<AdjacentPointRecord> records = input;
    Location3 high = records.front().point;
    Location3 low = records.front().point;
    for (const AdjacentPointRecord& r : records) {
        high.maxWith(r.point);
        low.minWith(r.point);
    }
    for (AdjacentPointRecord& r : records) {
        if (across) {
            r.key1 = perpendicular(high.difference(r.point), r.direction).magnitude();
            r.key2 = perpendicular(low.difference(r.point), r.direction).magnitude();
        } else {
            r.key1 = high.difference(r.point).magnitude();
            r.key2 = low.difference(r.point).magnitude();
        }
    }
    std::vector<int32_t>& order = reference.order;
    order.resize(records.size());
    std::iota(order.begin(), order.end(), 0);
    auto keyOf = [&](int32_t input) { return records[static_cast<std::size_t>(input)].key1; };
    const auto numbered = std::stable_partition(order.begin(), order.end(),
                                                [&](int32_t i) { return !std::isnan(keyOf(i)); });
    std::stable_sort(order.begin(), numbered, [&](int32_t a, int32_t b) { return keyOf(a) < keyOf(b); });

    const auto count = static_cast<int32_t>(order.size());
    auto at = [&](int32_t position) -> const AdjacentPointRecord& {
        return records[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])];
    };
    auto key = [&](int32_t position) { return at(position).key1; };
    auto hand = [&](int32_t p, int32_t q, const std::vector<int32_t>& window) {
        if (std::fabs(at(p).key2 - at(q).key2) <= tolerance &&
            !apart(order[static_cast<std::size_t>(p)], order[static_cast<std::size_t>(q)])) {
            reference.pairs.push_back(
                Handed{order[static_cast<std::size_t>(p)], order[static_cast<std::size_t>(q)], window});
        }
    };
    int32_t a = 0;
    while (a < count - 1) {
        if (std::fabs(key(a + 1) - key(a)) > tolerance) {
            ++a;
            continue;
        }
        std::vector<int32_t> window{a, a + 1};
        while (window.size() < static_cast<std::size_t>(PointAdjacentEngine::kMaxWindow) &&
               window.back() + 1 < count && std::fabs(key(window.back() + 1) - key(a)) <= tolerance) {
            window.push_back(window.back() + 1);
        }
        for (std::size_t pi = 0; pi < window.size(); ++pi) {
            for (std::size_t qi = pi + 1; qi < window.size(); ++qi) {
                hand(window[pi], window[qi], window);
            }
        }
        const int32_t last = window.back();
        for (const int32_t p : window) {
            std::vector<int32_t> beyond{p};
            for (int32_t q = last + 1; q < count && std::fabs(key(q) - key(p)) <= tolerance; ++q) {
                beyond.push_back(q);
            }
            for (std::size_t qi = 1; qi < beyond.size(); ++qi) {
                hand(p, beyond[qi], beyond);
            }
        }
        a = last + 1;
    }
    return reference;
}

} // namespace adjacency_reference
