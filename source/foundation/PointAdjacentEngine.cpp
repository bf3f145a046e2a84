#include "foundation/PointAdjacentEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// Below this many records the keys are computed on the calling thread alone:
// the loop is bound by memory, and on a busy machine a thread team waits for
// its slowest member longer than the loop takes.
constexpr std::ptrdiff_t kParallelRecords = std::ptrdiff_t(1) << 21;
// Records below this many bytes (they fit a core's own cache) are permuted in
// place; larger ones are copied once into a second array. From this size the
// large-array allocator keeps that array for the next run: a smaller one
// would come from the heap, fresh pages each time.
constexpr std::size_t kInPlacePermuteBytes = large_array::kMappedBytes;

template <class T>
using Buffer = std::vector<T, LargeArrayAllocator<T>>;

// A sort key and the position of its record, for sorting.
struct KeyedPosition {
    double key;
    int32_t position;
};

// Below this many items the buckets cost more than they save.
constexpr std::size_t kBucketedItems = 64;
// The items of a bucket on average.
constexpr std::size_t kItemsPerBucket = 4;
// Above this many items they are first dealt into coarse buckets of about
// kItemsPerCoarseBucket items each, which are then sorted one at a time: a
// deal into a bucket per few items writes all over the array, a cache miss an
// item once the array outgrows the caches, while a few thousand coarse
// buckets keep their write positions in the caches, and each coarse bucket
// is then dealt finely within the caches.
constexpr std::size_t kCoarseItems = 4096;
constexpr std::size_t kItemsPerCoarseBucket = 512;

template <class Item>
bool isBefore(const Item& a, const Item& b)
{
    return a.key < b.key || (a.key == b.key && a.position < b.position);
}

template <class Item>
void sortByInsertion(Item* first, Item* last)
{
    for (Item* at = first + (first != last ? 1 : 0); at < last; ++at) {
        const Item item = *at;
        Item* to = at;
        for (; to != first && isBefore(item, *(to - 1)); --to) {
            *to = *(to - 1);
        }
        *to = item;
    }
}

// Deals the items of [first, last) into out in `buckets` buckets of equal key
// ranges (the bucket of a key never decreases as the key grows, so the
// buckets in turn are in order; infinite keys go to the first or the last),
// keeping the given order inside each bucket, and leaves the bucket bounds in
// starts (buckets + 1 entries). False, with nothing written, where the finite
// keys span no range that the buckets can divide.
template <class Item>
bool dealByKey(const Item* first, const Item* last, Item* out, std::size_t buckets, std::vector<uint32_t>& starts,
               std::vector<uint32_t>& next)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Item* item = first; item != last; ++item) {
        if (std::isfinite(item->key)) {
            low = std::min(low, item->key);
            high = std::max(high, item->key);
        }
    }
    const double scale = static_cast<double>(buckets) / (high - low);
    if (buckets == 0 || !(high > low) || !std::isfinite(scale) || !(scale > 0.0)) {
        return false;
    }
    const std::size_t lastBucket = buckets - 1;
    auto bucketOf = [low, high, scale, lastBucket](double key) -> std::size_t {
        if (!(key > low)) {
            return 0;
        }
        if (key > high) {
            return lastBucket;
        }
        const double at = (key - low) * scale;
        return at >= static_cast<double>(lastBucket) ? lastBucket : static_cast<std::size_t>(at);
    };
    starts.assign(buckets + 1, 0);
    for (const Item* item = first; item != last; ++item) {
        ++starts[bucketOf(item->key) + 1];
    }
    for (std::size_t b = 1; b <= buckets; ++b) {
        starts[b] += starts[b - 1];
    }
    next.assign(starts.begin(), starts.end() - 1);
    for (const Item* item = first; item != last; ++item) {
        out[next[bucketOf(item->key)]++] = *item;
    }
    return true;
}

// Writes the items of [first, last) to out in sorted order (see sortByKey):
// dealt into buckets of a few items, each then sorted on its own.
template <class Item>
void sortInto(const Item* first, const Item* last, Item* out, std::vector<uint32_t>& starts,
              std::vector<uint32_t>& next)
{
    const auto count = static_cast<std::size_t>(last - first);
    if (count < kBucketedItems || !dealByKey(first, last, out, count / kItemsPerBucket, starts, next)) {
        std::copy(first, last, out);
        if (count <= 16) {
            sortByInsertion(out, out + count);
        } else {
            std::sort(out, out + count, isBefore<Item>);
        }
        return;
    }
    constexpr std::ptrdiff_t kFewItems = 16;
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        Item* const from = out + starts[b];
        Item* const to = out + starts[b + 1];
        if (to - from > kFewItems) {
            std::sort(from, to, isBefore<Item>);
        } else {
            // Most buckets hold a few items.
            sortByInsertion(from, to);
        }
    }
}

// Sorts items on ascending key, equal keys by ascending position (so that
// they keep the order in which the records were given); no key is NaN. The
// items are dealt into buckets of equal key ranges and each bucket is sorted
// on its own (see sortInto; large arrays in two rounds, coarse then fine, see
// kCoarseItems): a few passes over the items where a radix sort of the key
// bits needs eight, with any distribution of keys the same order as a
// comparison sort.
template <class Item>
void sortByKey(Buffer<Item>& items)
{
    const std::size_t count = items.size();
    if (count < kBucketedItems) {
        std::sort(items.begin(), items.end(), isBefore<Item>);
        return;
    }
    std::vector<uint32_t> starts;
    std::vector<uint32_t> next;
    Buffer<Item> dealt(count);
    if (count <= kCoarseItems) {
        sortInto(items.data(), items.data() + count, dealt.data(), starts, next);
        items.swap(dealt);
        return;
    }
    std::vector<uint32_t> coarse;
    if (!dealByKey(items.data(), items.data() + count, dealt.data(), count / kItemsPerCoarseBucket, coarse, next)) {
        std::sort(items.begin(), items.end(), isBefore<Item>);
        return;
    }
    // Each coarse bucket goes back, sorted, to its own place in items.
    for (std::size_t b = 0; b + 1 < coarse.size(); ++b) {
        sortInto(dealt.data() + coarse[b], dealt.data() + coarse[b + 1], items.data() + coarse[b], starts, next);
    }
}

// The part of v perpendicular to a unit (or zero) direction.
Location3 perpendicularPart(const Location3& v, const Location3& unitDirection)
{
    return v.difference(unitDirection.scaled(v.dot(unitDirection)));
}

// The sort key of a record and the key that filters the pairs of a window:
// the distances of the point from the high and the low corner, across the
// record's direction in across-direction mode.
std::pair<double, double> keysOf(const Location3& point, const Location3& direction, const Location3& high,
                                 const Location3& low, bool across)
{
    const Location3 toHigh = high.difference(point);
    const Location3 toLow = low.difference(point);
    if (across) {
        return {perpendicularPart(toHigh, direction).magnitude(), perpendicularPart(toLow, direction).magnitude()};
    }
    return {toHigh.magnitude(), toLow.magnitude()};
}

// One sweep from position start over positions in ascending sort-key order
// (see the class comment). The source answers count(), read again after
// every offer because a handler may change the records, key(p), the sort
// key at position p, prefetch(p), called for each position from start up to
// prefetchAhead past the window being formed, once and in order, when
// prefetchAhead is positive, and offer(p, q, window), which hands a pair on
// and answers true to end the sweep. alongEnd(p) is the end of the run
// ordered along its lines that holds p, or -1: inside such a run the keys
// are no longer in order, so the windows and the records past them reach to
// the run's end, and a pair is offered only when its keys lie within the
// limit, as the plain sweep offers them.
template <class Source>
void sweepWindows(Source& source, int32_t start, double limit, int32_t prefetchAhead,
                  std::array<int32_t, PointAdjacentEngine::kMaxWindow + 1>& window, std::vector<int32_t>& beyond)
{
    constexpr int32_t kMaxWindow = PointAdjacentEngine::kMaxWindow;
    int32_t a = start;
    int32_t offered = start - 1; // the last position offered to prefetch
    for (;;) {
        const int32_t count = source.count();
        if (a >= count - 1) {
            return;
        }
        if (prefetchAhead > 0) {
            const int32_t ahead = std::min(count - 1, a + prefetchAhead);
            while (offered < ahead) {
                source.prefetch(++offered);
            }
        }
        const int32_t runEnd = source.alongEnd(a);
        if (runEnd >= 0 ? a + 1 >= runEnd : std::fabs(source.key(a + 1) - source.key(a)) > limit) {
            ++a;
            continue;
        }
        auto keysMeet = [&source, limit, runEnd](int32_t p, int32_t q) {
            return runEnd < 0 || std::fabs(source.key(q) - source.key(p)) <= limit;
        };

        // The window: a, a + 1 and the records after them whose key lies
        // within the tolerance of a's (or that lie in a's ordered run), up to
        // kMaxWindow positions.
        int32_t size = 0;
        window[size++] = a;
        window[size++] = a + 1;
        int32_t last = a + 1;
        while (size < kMaxWindow && last + 1 < count &&
               (runEnd >= 0 ? last + 1 < runEnd : std::fabs(source.key(last + 1) - source.key(a)) <= limit)) {
            window[size++] = ++last;
        }
        window[size] = -1;

        for (int32_t pi = 0; pi < size; ++pi) {
            for (int32_t qi = pi + 1; qi < size; ++qi) {
                // In a run ordered along its lines, what follows a record
                // that begins past p's end begins past it too.
                if (source.beginsPastAlong(window[pi], window[qi])) {
                    break;
                }
                if (keysMeet(window[pi], window[qi]) && source.offer(window[pi], window[qi], window.data())) {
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
            const int32_t p = window[pi];
            beyond.clear();
            beyond.push_back(p);
            const int32_t now = source.count();
            if (p >= now) {
                continue;
            }
            for (int32_t q = last + 1;
                 q < now && (runEnd >= 0 ? q < runEnd : std::fabs(source.key(q) - source.key(p)) <= limit); ++q) {
                if (source.beginsPastAlong(p, q)) {
                    break;
                }
                if (keysMeet(p, q)) {
                    beyond.push_back(q);
                }
            }
            if (beyond.size() == 1) {
                continue;
            }
            beyond.push_back(-1);
            for (std::size_t qi = 1; beyond[qi] >= 0; ++qi) {
                if (source.offer(p, beyond[qi], beyond.data())) {
                    return;
                }
            }
        }
        a = last + 1;
    }
}

// What the search over plain points keeps of each: its keys and its number.
struct PlainPoint {
    double key;
    double key2;
    int32_t position;
};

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
        mAlongRun.clear();
        mAlongGroup.clear();
        mAlongAxis.clear();
        mAlongRunEnd.clear();
        mAlongRunCount = 0;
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
    // The kept records are few: they are swept plainly.
    mAlongRun.clear();
    mAlongGroup.clear();
    mAlongAxis.clear();
    mAlongRunEnd.clear();
    mAlongRunCount = 0;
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
        std::tie(record.key1, record.key2) = keysOf(record.point, record.direction, high, low, across);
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
            order.push_back({key, static_cast<int32_t>(i)});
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
    sortByKey(order);
    Buffer<int32_t> from(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        from[k] = order[k].position;
    }
    order = Buffer<KeyedPosition>();
    from.insert(from.end(), unordered.begin(), unordered.end());
    permuteRecords(from);
    mAlongRun.clear();
    mAlongGroup.clear();
    mAlongAxis.clear();
    mAlongRunEnd.clear();
    mAlongRunCount = 0;
    if (acrossDirection && ordersAlongLines) {
        orderRunsAlongLines();
    }
}

namespace {

double coordinateOf(const Location3& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// Where the record's segment begins and ends in one coordinate.
std::pair<double, double> extentAlong(const AdjacentPointRecord& record, int axis)
{
    const double from = coordinateOf(record.point, axis);
    const double to = from + coordinateOf(record.direction, axis) * record.length;
    return {std::fmin(from, to), std::fmax(from, to)};
}

} // namespace

namespace {
// Runs this short are cheaper to compare pair by pair than to order.
constexpr int32_t kLeastRunAlongLines = 8;
// A run whose first keys spread over more than this many tolerances is left
// in key order: inside an ordered run the first keys no longer bound which
// records are compared, and among densely spread keys (a mesh) that bound is
// what keeps the comparisons few.
constexpr double kMostRunSpreadAlongLines = 4.0;
} // namespace

void PointAdjacentEngine::orderRunsAlongLines()
{
    const auto count = static_cast<int32_t>(records.size());
    auto key1At = [this](int32_t k) { return records[std::size_t(k)].key1; };
    int32_t start = 0;
    std::vector<std::pair<double, int32_t>> order;
    std::vector<std::pair<double, int32_t>> along;
    std::vector<int32_t> placed;
    std::vector<AdjacentPointRecord> run;
    while (start < count) {
        // A run: records whose first keys follow each other within the
        // tolerance, so that the keys around it lie more than the tolerance
        // away and no pair reaches out of it. A line's records share one key,
        // and the records of other lines that fall between them (the edges
        // of a grid of walls standing across a row) join its run rather than
        // breaking it up.
        int32_t end = start + 1;
        while (end < count && key1At(end) - key1At(end - 1) <= tolerance) {
            ++end;
        }
        if (end - start <= kLeastRunAlongLines ||
            !(key1At(end - 1) - key1At(start) <= kMostRunSpreadAlongLines * tolerance)) {
            start = end;
            continue;
        }
        if (mAlongRun.empty()) {
            mAlongRun.assign(std::size_t(count), -1);
            mAlongGroup.assign(std::size_t(count), -1);
        }
        const auto runId = static_cast<int32_t>(mAlongRunCount++);
        mAlongRunEnd.push_back(end);
        // The run's lines by their second keys: records whose second keys
        // lie more than the tolerance apart are never a pair, so each group
        // of close second keys (one line, mostly) is ordered on its own. The
        // run's new order is worked out on the positions first, and the
        // records are then moved once.
        order.clear();
        for (int32_t k = start; k < end; ++k) {
            order.emplace_back(records[std::size_t(k)].key2, k);
        }
        std::sort(order.begin(), order.end());
        placed.clear();
        const auto size = static_cast<int32_t>(order.size());
        int32_t from = 0;
        while (from < size) {
            int32_t to = from + 1;
            while (to < size && order[std::size_t(to)].first - order[std::size_t(to - 1)].first <= tolerance) {
                ++to;
            }
            auto recordAt = [this, &order](int32_t j) -> const AdjacentPointRecord& {
                return records[std::size_t(order[std::size_t(j)].second)];
            };
            Location3 low = recordAt(from).point;
            Location3 high = low;
            for (int32_t j = from; j < to; ++j) {
                low.minWith(recordAt(j).point);
                high.maxWith(recordAt(j).point);
            }
            const Location3 spread = high.difference(low);
            const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
            // Equal beginnings keep the order the second keys gave.
            along.clear();
            for (int32_t j = from; j < to; ++j) {
                along.emplace_back(extentAlong(recordAt(j), axis).first, j);
            }
            std::sort(along.begin(), along.end());
            for (const auto& [begin, j] : along) {
                placed.push_back(order[std::size_t(j)].second);
            }
            const auto group = static_cast<int32_t>(mAlongAxis.size());
            mAlongAxis.push_back(static_cast<int8_t>(axis));
            std::fill(mAlongRun.begin() + start + from, mAlongRun.begin() + start + to, runId);
            std::fill(mAlongGroup.begin() + start + from, mAlongGroup.begin() + start + to, group);
            from = to;
        }
        run.clear();
        for (const int32_t k : placed) {
            run.push_back(records[std::size_t(k)]);
        }
        std::copy(run.begin(), run.end(), records.begin() + start);
        start = end;
    }
}

int32_t PointAdjacentEngine::alongRunEnd(int32_t p) const
{
    if (p < 0 || std::size_t(p) >= mAlongRun.size()) {
        return -1;
    }
    const int32_t run = mAlongRun[std::size_t(p)];
    return run < 0 ? -1 : mAlongRunEnd[std::size_t(run)];
}

bool PointAdjacentEngine::beginsPastAlong(int32_t p, int32_t q) const
{
    if (mAlongRun.empty() || std::size_t(p) >= mAlongRun.size() || std::size_t(q) >= mAlongRun.size() ||
        std::size_t(p) >= records.size() || std::size_t(q) >= records.size()) {
        return false;
    }
    const int32_t run = mAlongRun[std::size_t(p)];
    if (run < 0 || mAlongRun[std::size_t(q)] != run) {
        return false;
    }
    // The groups after p's in its run hold second keys too far from p's.
    const int32_t group = mAlongGroup[std::size_t(p)];
    if (mAlongGroup[std::size_t(q)] != group) {
        return true;
    }
    const int axis = mAlongAxis[std::size_t(group)];
    return extentAlong(records[std::size_t(q)], axis).first >
           extentAlong(records[std::size_t(p)], axis).second + tolerance;
}

void PointAdjacentEngine::permuteRecords(const std::vector<int32_t, LargeArrayAllocator<int32_t>>& from)
{
    const std::size_t count = records.size();
    AdjacentPointRecord* const data = records.data();
    if (count * sizeof(AdjacentPointRecord) < kInPlacePermuteBytes) {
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
    struct Source {
        PointAdjacentEngine& engine;
        int32_t count() const { return static_cast<int32_t>(engine.records.size()); }
        double key(int32_t p) const { return engine.records[static_cast<std::size_t>(p)].key1; }
        void prefetch(int32_t p) const { engine.prefetchRecord(p); }
        bool offer(int32_t p, int32_t q, const int32_t* window) { return engine.offerPair(p, q, window); }
        bool beginsPastAlong(int32_t p, int32_t q) const { return engine.beginsPastAlong(p, q); }
        int32_t alongEnd(int32_t p) const { return engine.alongRunEnd(p); }
    } source{*this};
    sweepWindows(source, start, tolerance, prefetchesRecords ? kPrefetchAhead : 0, mWindow, mBeyond);
}

void PointAdjacentEngine::runOnPlainPoints(std::span<const Location2> points)
{
    records.clear();
    prepared = false;
    restartIndex = -1;
    if (points.empty()) {
        return;
    }
    // What prepare and run do with the records of the points, on the keys
    // alone.
    auto at = [&points](std::size_t k) { return Location3(points[k].x, points[k].y, 0.0); };
    maxCorner = at(0);
    minCorner = at(0);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Location3 point = at(k);
        maxCorner.maxWith(point);
        minCorner.minWith(point);
    }
    centre = Location3((minCorner.x + maxCorner.x) / 2.0, (minCorner.y + maxCorner.y) / 2.0,
                       (minCorner.z + maxCorner.z) / 2.0);
    Buffer<PlainPoint> sorted;
    sorted.reserve(points.size());
    std::vector<int32_t> unordered;
    const Location3 none;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const auto [key1, key2] = keysOf(at(k), none, maxCorner, minCorner, false);
        if (std::isnan(key1)) {
            unordered.push_back(static_cast<int32_t>(k));
        } else {
            sorted.push_back({key1, key2, static_cast<int32_t>(k)});
        }
    }
    sortByKey(sorted);
    for (const int32_t k : unordered) {
        const auto [key1, key2] = keysOf(at(static_cast<std::size_t>(k)), none, maxCorner, minCorner, false);
        sorted.push_back({key1, key2, k});
    }

    struct Source {
        PointAdjacentEngine& engine;
        const Buffer<PlainPoint>& sorted;
        int32_t count() const { return static_cast<int32_t>(sorted.size()); }
        double key(int32_t p) const { return sorted[static_cast<std::size_t>(p)].key; }
        void prefetch(int32_t p) const { engine.prefetchPlainPoint(sorted[static_cast<std::size_t>(p)].position); }
        bool beginsPastAlong(int32_t, int32_t) const { return false; }
        int32_t alongEnd(int32_t) const { return -1; }
        bool offer(int32_t p, int32_t q, const int32_t*)
        {
            const PlainPoint& first = sorted[static_cast<std::size_t>(p)];
            const PlainPoint& second = sorted[static_cast<std::size_t>(q)];
            if (std::fabs(first.key2 - second.key2) <= engine.tolerance) {
                engine.handlePlainPair(first.position, second.position);
            }
            return false;
        }
    } source{*this, sorted};
    sweepWindows(source, 0, tolerance, prefetchesRecords ? kPrefetchAhead : 0, mWindow, mBeyond);
}
