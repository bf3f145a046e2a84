#include "foundation/PointAdjacentEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Below this many records the keys are computed on the calling thread alone:
// the loop is bound by memory, and on a busy machine a thread team waits for
// its slowest member longer than the loop takes.
constexpr std::ptrdiff_t kParallelRecords = std::ptrdiff_t(1) << 21;

// A key and the position of its record, for sorting.
struct KeyedPosition {
    uint64_t bits;
    int32_t position;
};

template <class T>
using Buffer = std::vector<T, LargeArrayAllocator<T>>;

// Bits that order the doubles (NaN excepted) as their values do, negative
// zero as zero.
uint64_t sortableBits(double value)
{
    uint64_t bits = 0;
    const double canonical = value == 0.0 ? 0.0 : value;
    std::memcpy(&bits, &canonical, sizeof bits);
    return (bits & 0x8000000000000000ULL) != 0 ? ~bits : bits | 0x8000000000000000ULL;
}

// The positions of the keys in ascending order, equal keys in the order
// given: a least-significant-digit radix sort, one byte a pass, which skips
// the bytes that all keys share (most of the exponent of keys of one plan).
Buffer<int32_t> sortedPositions(Buffer<KeyedPosition>& items)
{
    constexpr int kPasses = 8;
    const std::size_t count = items.size();
    std::array<std::array<std::size_t, 256>, kPasses> histograms{};
    for (const KeyedPosition& item : items) {
        for (int pass = 0; pass < kPasses; ++pass) {
            ++histograms[static_cast<std::size_t>(pass)][(item.bits >> (8 * pass)) & 0xFF];
        }
    }
    Buffer<KeyedPosition> scratch(count);
    KeyedPosition* in = items.data();
    KeyedPosition* out = scratch.data();
    for (int pass = 0; pass < kPasses; ++pass) {
        std::array<std::size_t, 256>& histogram = histograms[static_cast<std::size_t>(pass)];
        const uint64_t shift = 8 * static_cast<uint64_t>(pass);
        if (count == 0 || histogram[(in[0].bits >> shift) & 0xFF] == count) {
            continue;
        }
        std::size_t offset = 0;
        for (std::size_t& bucket : histogram) {
            const std::size_t size = bucket;
            bucket = offset;
            offset += size;
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[histogram[(in[i].bits >> shift) & 0xFF]++] = in[i];
        }
        std::swap(in, out);
    }
    Buffer<int32_t> positions(count);
    for (std::size_t i = 0; i < count; ++i) {
        positions[i] = in[i].position;
    }
    return positions;
}

// The part of v perpendicular to a unit (or zero) direction.
Location3 perpendicularPart(const Location3& v, const Location3& unitDirection)
{
    return v.difference(unitDirection.scaled(v.dot(unitDirection)));
}

} // namespace

// --- AdjacentPointRecord ----------------------------------------------------

void AdjacentPointRecord::set(const Location3& atPoint, int32_t atIndex, int16_t atVertex,
                              const std::optional<Location3>& atDirection, int32_t atId)
{
    id = atId;
    flags = 0;
    vertex = atVertex;
    key1 = 0.0;
    key2 = 0.0;
    maxAbs = std::fmax(std::fabs(atPoint.x), std::fmax(std::fabs(atPoint.y), std::fabs(atPoint.z)));
    index = atIndex;
    point = atPoint;
    if (atDirection) {
        direction = atDirection->normalized();
        length = atDirection->magnitude();
    } else {
        direction = Location3();
        length = 0.0;
    }
}

bool AdjacentPointRecord::setFromFaceVertex(const AdjacentFace& face, int32_t vertexNumber)
{
    const std::size_t count = face.vertices.size();
    if (vertexNumber < 0 || static_cast<std::size_t>(vertexNumber) >= count ||
        vertexNumber > std::numeric_limits<int16_t>::max()) {
        return false;
    }
    const Location3& here = face.vertices[static_cast<std::size_t>(vertexNumber)];
    const Location3& next = face.vertices[(static_cast<std::size_t>(vertexNumber) + 1) % count];
    set(here, face.index, static_cast<int16_t>(vertexNumber), next.difference(here), face.id);
    return true;
}

bool AdjacentPointRecord::setFromFaceEdge(const AdjacentFace& face)
{
    const int32_t keptIndex = index;
    const int32_t keptId = id;
    if (!setFromFaceVertex(face, vertex)) {
        return false;
    }
    index = keptIndex;
    id = keptId;
    return true;
}

// --- PointAdjacentEngine ----------------------------------------------------

PointAdjacentEngine::PointAdjacentEngine(bool isAcrossDirection) : acrossDirection(isAcrossDirection) {}

PointAdjacentEngine::~PointAdjacentEngine() = default;

bool PointAdjacentEngine::areApart(int32_t i, int32_t j) const
{
    const AdjacentPointRecord& first = records[static_cast<std::size_t>(i)];
    const AdjacentPointRecord& second = records[static_cast<std::size_t>(j)];
    if (!acrossDirection) {
        return second.point.difference(first.point).magnitude() >= tolerance;
    }
    // The offset of the second point from the line through the first one.
    const Location3 across = perpendicularPart(first.point.difference(second.point), first.direction);
    if (across.x >= tolerance || across.y >= tolerance || across.z >= tolerance) {
        return true;
    }
    return across.magnitude() >= tolerance;
}

bool PointAdjacentEngine::run()
{
    if (records.empty()) {
        return false;
    }
    if (!prepared) {
        prepare();
    }
    // A compaction leaves the position to continue from; otherwise the sweep
    // starts at the beginning.
    int32_t start = 0;
    if (restartIndex >= 0) {
        start = restartIndex;
        restartIndex = -1;
    }
    sweep(start);
    while (restartIndex >= 0) {
        start = restartIndex;
        restartIndex = -1;
        sweep(start);
    }
    return true;
}

bool PointAdjacentEngine::compactKept()
{
    const std::size_t count = records.size();
    std::size_t first = 0;
    while (first < count && !records[first].isKept()) {
        ++first;
    }
    if (first == count) {
        records.clear();
        restartIndex = -1;
        prepared = false;
        return false;
    }
    // Up to four records ahead of the first kept one stay where they are.
    const std::size_t target = std::min<std::size_t>(first, 4);
    std::size_t out = target;
    for (std::size_t k = first; k < count; ++k) {
        if (records[k].isKept()) {
            if (out != k) {
                records[out] = std::move(records[k]);
            }
            ++out;
        }
    }
    records.resize(out);
    restartIndex = static_cast<int32_t>(target);
    prepared = true;
    return true;
}

void PointAdjacentEngine::prepare()
{
    const std::size_t count = records.size();
    maxCorner = records.front().point;
    minCorner = records.front().point;
    for (const AdjacentPointRecord& record : records) {
        maxCorner.maxWith(record.point);
        minCorner.minWith(record.point);
    }
    centre = Location3((minCorner.x + maxCorner.x) / 2.0, (minCorner.y + maxCorner.y) / 2.0,
                       (minCorner.z + maxCorner.z) / 2.0);

    AdjacentPointRecord* const data = records.data();
    const Location3 high = maxCorner;
    const Location3 low = minCorner;
    const bool across = acrossDirection;
    auto setKeys = [high, low, across](AdjacentPointRecord& record) {
        const Location3 toHigh = high.difference(record.point);
        const Location3 toLow = low.difference(record.point);
        if (across) {
            record.key1 = perpendicularPart(toHigh, record.direction).magnitude();
            record.key2 = perpendicularPart(toLow, record.direction).magnitude();
        } else {
            record.key1 = toHigh.magnitude();
            record.key2 = toLow.magnitude();
        }
    };

    // Ascending keys with the position as the tie-break, so that equal keys
    // keep the order in which the records were given: a stable sort of the
    // keys alone. NaN keys (points with NaN coordinates) cannot be ordered
    // and go last, in their input order.
    Buffer<KeyedPosition> order;
    order.reserve(count);
    std::vector<int32_t> unordered;
    auto enlist = [&order, &unordered, data](std::size_t i) {
        const double key = data[i].key1;
        if (std::isnan(key)) {
            unordered.push_back(static_cast<int32_t>(i));
        } else {
            order.push_back({sortableBits(key), static_cast<int32_t>(i)});
        }
    };
    const auto last = static_cast<std::ptrdiff_t>(count);
    if (last >= kParallelRecords) {
        // Each iteration writes only its own record, so the keys do not
        // depend on how the records are shared among the threads.
#pragma omp parallel for schedule(static)
        for (std::ptrdiff_t i = 0; i < last; ++i) {
            setKeys(data[i]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            enlist(i);
        }
    } else {
        // One pass over the records: they are read once.
        for (std::size_t i = 0; i < count; ++i) {
            setKeys(data[i]);
            enlist(i);
        }
    }
    Buffer<int32_t> from = sortedPositions(order);
    from.insert(from.end(), unordered.begin(), unordered.end());
    permuteRecords(from);
}

void PointAdjacentEngine::permuteRecords(const std::vector<int32_t, LargeArrayAllocator<int32_t>>& from)
{
    const std::size_t count = records.size();
    AdjacentPointRecord* const data = records.data();
    if (count * sizeof(AdjacentPointRecord) < large_array::kMappedBytes) {
        // Records that fit the caches are moved in place, one cycle of the
        // permutation at a time; a position that is done is marked in done.
        std::vector<bool> done(count, false);
        for (std::size_t k = 0; k < count; ++k) {
            if (done[k]) {
                continue;
            }
            done[k] = true;
            if (static_cast<std::size_t>(from[k]) == k) {
                continue;
            }
            const AdjacentPointRecord held = data[k];
            std::size_t target = k;
            for (;;) {
                const auto source = static_cast<std::size_t>(from[target]);
                if (source == k) {
                    data[target] = held;
                    break;
                }
                data[target] = data[source];
                done[source] = true;
                target = source;
            }
        }
        return;
    }
    // Larger ones are gathered into a second array in the new order: the
    // writes are sequential, and the scattered reads are fetched kAhead
    // records early so that their loads overlap (following the cycles in
    // place waits for each record in turn and took several times as long).
    // The old array goes back to the allocator, which keeps it for the next
    // run.
    constexpr std::size_t kAhead = 16;
    AdjacentPointRecords sorted;
    sorted.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (k + kAhead < count) {
            const auto* const next = &data[from[k + kAhead]];
            __builtin_prefetch(next);
            __builtin_prefetch(reinterpret_cast<const char*>(next) + sizeof(AdjacentPointRecord) - 1);
        }
        sorted.push_back(data[from[k]]);
    }
    records.swap(sorted);
}

bool PointAdjacentEngine::offerPair(int32_t p, int32_t q, const int32_t* window)
{
    // A handler may have changed the records since the window was formed.
    const auto count = static_cast<int32_t>(records.size());
    if (p >= count || q >= count) {
        return false;
    }
    const double keyGap =
        std::fabs(records[static_cast<std::size_t>(p)].key2 - records[static_cast<std::size_t>(q)].key2);
    if (!(keyGap <= tolerance) || areApart(p, q)) {
        return false;
    }
    handlePair(p, q, window);
    return restartIndex >= 0;
}

void PointAdjacentEngine::sweep(int32_t start)
{
    const double limit = tolerance;
    int32_t a = start;
    int32_t offered = start - 1; // the last position offered to prefetchRecord
    for (;;) {
        const auto count = static_cast<int32_t>(records.size());
        if (a >= count - 1) {
            return;
        }
        if (prefetchesRecords) {
            const int32_t ahead = std::min(count - 1, a + kPrefetchAhead);
            while (offered < ahead) {
                prefetchRecord(++offered);
            }
        }
        const auto key = [this](int32_t position) { return records[static_cast<std::size_t>(position)].key1; };
        if (std::fabs(key(a + 1) - key(a)) > limit) {
            ++a;
            continue;
        }

        // The window: a, a + 1 and the records after them whose key lies
        // within the tolerance of a's, up to kMaxWindow positions.
        int32_t size = 0;
        mWindow[size++] = a;
        mWindow[size++] = a + 1;
        int32_t last = a + 1;
        while (size < kMaxWindow && last + 1 < count && std::fabs(key(last + 1) - key(a)) <= limit) {
            mWindow[size++] = ++last;
        }
        mWindow[size] = -1;

        for (int32_t pi = 0; pi < size; ++pi) {
            for (int32_t qi = pi + 1; qi < size; ++qi) {
                if (offerPair(mWindow[pi], mWindow[qi], mWindow.data())) {
                    return;
                }
            }
        }

        // Records past the window can still lie within the tolerance of the
        // window's later records (the window's key range is measured from a,
        // and it holds at most kMaxWindow positions). Each window record is
        // compared with all of them, in order, so that no pair is lost at the
        // boundary; the next window starts after this one, and the pairs inside
        // it are found there.
        for (int32_t pi = 0; pi < size; ++pi) {
            const int32_t p = mWindow[pi];
            mBeyond.clear();
            mBeyond.push_back(p);
            const auto now = static_cast<int32_t>(records.size());
            if (p >= now) {
                continue;
            }
            for (int32_t q = last + 1; q < now && std::fabs(key(q) - key(p)) <= limit; ++q) {
                mBeyond.push_back(q);
            }
            if (mBeyond.size() == 1) {
                continue;
            }
            mBeyond.push_back(-1);
            for (std::size_t qi = 1; mBeyond[qi] >= 0; ++qi) {
                if (offerPair(p, mBeyond[qi], mBeyond.data())) {
                    return;
                }
            }
        }
        a = last + 1;
    }
}
