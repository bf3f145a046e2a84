#include "cad/PolylineCrossings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"

namespace {

// A polyline of this many edges or fewer (a search line) tries every box of
// the other: filing the other's edges in a grid would cost more.
constexpr int32_t kFewGridQueries = 2;

void crossingCheck(bool holds, int line, const char* condition)
{
    if (!holds && getMessagingSystem().assertionFailed("PolylineCrossings", line, -1, condition)) {
        ::host::breakIntoDebugger();
    }
}

// The distance between two records: the sum of the coordinate differences.
double recordDistance(const mergePoint& a, const mergePoint& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

int signOf(int16_t kind) { return kind < 0 ? -1 : 1; }
bool isCrossingKind(int16_t kind) { return kind == kCrossingEnters || kind == kCrossingLeaves; }

// The direction of travel along an edge at a point of it.
Vector2 travelAt(const Line& edge, const Location2& p)
{
    if (!edge.isArc()) {
        return edge.getDirection(STARTV);
    }
    return edge.getPointAt(STARTV, p);
}

// The z of the cross product of two unit directions.
double crossOfVectors(const Vector2& a, const Vector2& b) { return a.dx * b.dy - a.dy * b.dx; }

Vector2 chordOf(const Line& edge) { return Vector2(edge.getEndPoint(STARTV), edge.getEndPoint(ENDV)); }

// The signed distance of a point from the polyline corner at a vertex, the
// edges taken by their directions there: positive to the left of the way
// they run.
double cornerDistance(const Location2& p, const Line& incoming, const Line& outgoing, const Location2& vertex)
{
    const Vector2 a = travelAt(incoming, vertex);
    const Vector2 b = travelAt(outgoing, vertex);
    const double sa = a.dx * (p.y - vertex.y) - a.dy * (p.x - vertex.x);
    const double sb = b.dx * (p.y - vertex.y) - b.dy * (p.x - vertex.x);
    // A left turn: the left side is where both agree; a right turn: where either does.
    return crossOfVectors(a, b) >= 0.0 ? std::min(sa, sb) : std::max(sa, sb);
}

bool sameEdgeEnd(const mergePoint& a, int ia, const mergePoint& b, int ib)
{
    return edgeEndsMeet(a.plin[ia], a.end[ia], b.plin[ib], b.end[ib]);
}

// Whether the second edge reaches the first through neighbours at most 0.01
// long (the neighbours themselves always count).
bool reachesThroughShortNeighbours(const Line& from, const Line& target)
{
    for (const int16_t end : {STARTV, ENDV}) {
        const Line* walk = &from;
        int16_t towards = end;
        for (int guard = 0; guard < 10000; ++guard) {
            int16_t neighbourEnd = 0;
            const Line* next = walk->getNeighbourAtEnd(towards, neighbourEnd);
            if (next == nullptr || next == &from) {
                break;
            }
            if (next == &target) {
                return true;
            }
            if (next->getLength() > 0.01) {
                break;
            }
            towards = static_cast<int16_t>(1 - neighbourEnd);
            walk = next;
        }
    }
    return false;
}

// The deeper of the two signed end distances of a record (the larger one).
double recordDepth(const mergePoint& record)
{
    double depth = -1e300;
    for (int i = 0; i < 2; ++i) {
        if (record.plin[i] != nullptr) {
            int16_t end = 0;
            depth = std::max(depth, record.plin[i]->closestPoint(end, Location2(record.x, record.y)));
        }
    }
    return depth;
}

void removeKinds(std::vector<mergePoint>& list, bool (*drop)(int16_t))
{
    list.erase(std::remove_if(list.begin(), list.end(), [drop](const mergePoint& r) { return drop(r.mark); }),
               list.end());
}

bool singleArcEdge(const polyLine& polyline)
{
    int count = 0;
    const Line* only = nullptr;
    for (int32_t i = 0; i < polyline.numEdges(); ++i) {
        if (!polyline.isEdgeSlotEmpty(i)) {
            ++count;
            only = &polyline.getLine(i);
        }
    }
    return count == 1 && only->isArc();
}

int32_t edgeCount(const polyLine& polyline)
{
    int32_t count = 0;
    for (int32_t i = 0; i < polyline.numEdges(); ++i) {
        count += polyline.isEdgeSlotEmpty(i) ? 0 : 1;
    }
    return count;
}

// Two records at one place share an edge end: the same edge or neighbours.
// Between two polylines their first edges then lie in the same or in
// neighbouring slots, and the records come in slot order: a record is only
// compared with the records up to the next slot, and those of the first slot
// with those of the last. A polyline crossed with itself compares every pair.
void removeDuplicates(std::vector<mergePoint>& list, bool self)
{
    std::vector<bool> removed(list.size(), false);
    auto slotOf = [&](size_t k) { return list[k].plin[0] != nullptr ? list[k].plin[0]->getListIndex() : -1; };
    auto consider = [&](size_t i, size_t j) {
        if (removed[i] || removed[j]) {
            return;
        }
        const mergePoint& a = list[i];
        const mergePoint& b = list[j];
        if (signOf(a.mark) != signOf(b.mark)) {
            return;
        }
        const bool straight = sameEdgeEnd(a, 0, b, 0) && sameEdgeEnd(a, 1, b, 1);
        const bool crosswise = sameEdgeEnd(a, 0, b, 1) && sameEdgeEnd(a, 1, b, 0);
        if (!straight && !crosswise) {
            return;
        }
        const bool aTouching = !isCrossingKind(a.mark);
        const bool bTouching = !isCrossingKind(b.mark);
        if (aTouching != bTouching) {
            (aTouching ? removed[i] : removed[j]) = true;
        } else if (a.end[0] == STARTV) {
            removed[i] = true;
        } else if (b.end[0] == STARTV) {
            removed[j] = true;
        } else if (a.end[1] == STARTV) {
            removed[i] = true;
        } else if (b.end[1] == STARTV) {
            removed[j] = true;
        }
    };
    bool windowed = !self;
    for (size_t k = 0; k < list.size() && windowed; ++k) {
        windowed = slotOf(k) >= 0 && (k == 0 || slotOf(k) >= slotOf(k - 1));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (windowed && slotOf(j) > slotOf(i) + 1) {
                break;
            }
            consider(i, j);
        }
    }
    if (windowed && !list.empty()) {
        const polyLine* owner = list.front().plin[0]->getOwnerPolyLine();
        const int32_t lastSlot = owner != nullptr ? owner->numEdges() - 1 : -1;
        for (size_t i = 0; i < list.size() && slotOf(i) == slotOf(0); ++i) {
            for (size_t j = list.size(); j-- > i + 1 && slotOf(j) == lastSlot;) {
                if (slotOf(j) > slotOf(i) + 1) {
                    consider(i, j);
                }
            }
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!removed[i]) {
            list[kept++] = list[i];
        }
    }
    list.resize(kept);
}


// The box of an edge (an arc's by its curve), widened by how far beyond its
// ends a crossing may lie.
struct EdgeBox {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

EdgeBox edgeBoxOf(const Line& edge, double margin)
{
    EdgeBox box;
    const Location2 a = edge.getEndPoint(STARTV);
    const Location2 b = edge.getEndPoint(ENDV);
    box.minX = std::min(a.x, b.x);
    box.maxX = std::max(a.x, b.x);
    box.minY = std::min(a.y, b.y);
    box.maxY = std::max(a.y, b.y);
    if (const auto* arc = dynamic_cast<const cirArc*>(&edge)) {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        arc->getExactBounds(left, top, right, bottom);
        box.minX = std::min({box.minX, left, right});
        box.maxX = std::max({box.maxX, left, right});
        box.minY = std::min({box.minY, top, bottom});
        box.maxY = std::max({box.maxY, top, bottom});
    }
    box.minX -= margin;
    box.minY -= margin;
    box.maxX += margin;
    box.maxY += margin;
    return box;
}

bool edgeBoxesMeet(const EdgeBox& a, const EdgeBox& b)
{
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}

// The edges of a polyline filed in a uniform grid over their boxes, so that
// the pairs of edges whose boxes meet are found without trying every pair.
class EdgeGrid {
public:
    EdgeGrid(const polyLine& polyline, double margin)
    {
        for (int32_t j = 0; j < polyline.numEdges(); ++j) {
            if (!polyline.isEdgeSlotEmpty(j)) {
                mIndices.push_back(j);
                mBoxes.push_back(edgeBoxOf(polyline.getLine(j), margin));
            }
        }
        if (mBoxes.empty()) {
            return;
        }
        mMinX = mBoxes.front().minX;
        mMinY = mBoxes.front().minY;
        double maxX = mBoxes.front().maxX;
        double maxY = mBoxes.front().maxY;
        for (const EdgeBox& b : mBoxes) {
            mMinX = std::min(mMinX, b.minX);
            mMinY = std::min(mMinY, b.minY);
            maxX = std::max(maxX, b.maxX);
            maxY = std::max(maxY, b.maxY);
        }
        const double side = std::ceil(std::sqrt(double(mBoxes.size())));
        mColumns = std::max<int64_t>(1, std::min<int64_t>(int64_t(side), 2048));
        mRows = mColumns;
        mCellWidth = std::max((maxX - mMinX) / double(mColumns), 1e-12);
        mCellHeight = std::max((maxY - mMinY) / double(mRows), 1e-12);
        mCells.assign(size_t(mColumns * mRows), {});
        for (size_t k = 0; k < mBoxes.size(); ++k) {
            forCells(mBoxes[k], [&](size_t cell) { mCells[cell].push_back(int32_t(k)); });
        }
        mSeen.assign(mBoxes.size(), 0);
    }

    // The edge indices whose boxes meet the box, in ascending order.
    void candidates(const EdgeBox& box, std::vector<int32_t>& out)
    {
        out.clear();
        if (mBoxes.empty() || box.maxX < mMinX || box.maxY < mMinY) {
            return;
        }
        ++mStamp;
        forCells(box, [&](size_t cell) {
            for (const int32_t k : mCells[cell]) {
                if (mSeen[size_t(k)] == mStamp) {
                    continue;
                }
                mSeen[size_t(k)] = mStamp;
                if (edgeBoxesMeet(mBoxes[size_t(k)], box)) {
                    out.push_back(mIndices[size_t(k)]);
                }
            }
        });
        std::sort(out.begin(), out.end());
    }

private:
    template <class F>
    void forCells(const EdgeBox& box, F&& visit) const
    {
        auto column = [&](double x) {
            return std::clamp<int64_t>(int64_t(std::floor((x - mMinX) / mCellWidth)), 0, mColumns - 1);
        };
        auto row = [&](double y) {
            return std::clamp<int64_t>(int64_t(std::floor((y - mMinY) / mCellHeight)), 0, mRows - 1);
        };
        const int64_t c0 = column(box.minX);
        const int64_t c1 = column(box.maxX);
        const int64_t r0 = row(box.minY);
        const int64_t r1 = row(box.maxY);
        for (int64_t r = r0; r <= r1; ++r) {
            for (int64_t c = c0; c <= c1; ++c) {
                visit(size_t(r * mColumns + c));
            }
        }
    }

    std::vector<int32_t> mIndices;
    std::vector<EdgeBox> mBoxes;
    std::vector<std::vector<int32_t>> mCells;
    std::vector<uint32_t> mSeen;
    uint32_t mStamp = 0;
    double mMinX = 0.0;
    double mMinY = 0.0;
    double mCellWidth = 1.0;
    double mCellHeight = 1.0;
    int64_t mColumns = 1;
    int64_t mRows = 1;
};
} // namespace

namespace {

constexpr double kSamePosition = 0.0001;

// Records of one edge in their order along it, by at most so many passes
// of exchanges of neighbours: within the tolerance an entering record goes
// before a leaving one. That rule is no plain order, so the exchanges are
// what decide.
void exchangeAlongEdge(std::vector<mergePoint>::iterator first, std::vector<mergePoint>::iterator last,
                       size_t passes)
{
    auto before = [](const mergePoint& a, const mergePoint& b) {
        if (std::fabs(a.position - b.position) <= kSamePosition && signOf(a.mark) != signOf(b.mark)) {
            return signOf(a.mark) > 0;
        }
        return a.position < b.position;
    };
    const ptrdiff_t n = last - first;
    for (size_t pass = 0; pass < passes; ++pass) {
        bool moved = false;
        for (ptrdiff_t i = 0; i + 1 < n; ++i) {
            if (before(first[i + 1], first[i])) {
                std::swap(first[i], first[i + 1]);
                moved = true;
            }
        }
        if (!moved) {
            break;
        }
    }
}

// Records of one edge sorted by their positions, stably, when no two of
// opposite signs lie within the tolerance: then the exchanges would give
// just this order. False, the records as they were, otherwise.
bool sortAlongEdge(std::vector<mergePoint>::iterator first, std::vector<mergePoint>::iterator last)
{
    std::vector<mergePoint> sorted(first, last);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const mergePoint& a, const mergePoint& b) { return a.position < b.position; });
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].position - sorted[i - 1].position <= kSamePosition &&
            signOf(sorted[i].mark) != signOf(sorted[i - 1].mark)) {
            return false;
        }
    }
    std::copy(sorted.begin(), sorted.end(), first);
    return true;
}

} // namespace

void orderCrossingsAlongEdges(std::vector<mergePoint>& list)
{
    // Records only change places with neighbours of the same first edge, so
    // each run of one edge is ordered on its own.
    for (auto run = list.begin(); run != list.end();) {
        auto end = run + 1;
        while (end != list.end() && end->plin[0] == run->plin[0]) {
            ++end;
        }
        if (end - run > 1 && !sortAlongEdge(run, end)) {
            exchangeAlongEdge(run, end, list.size());
        }
        run = end;
    }
}

namespace {

// Rotates until the list starts with +1 once a -1 has gone by (the last
// record at the outset counts as gone by): touching contacts may stand
// between the two. False when that takes a whole turn of the list.
bool rotateToEntry(std::vector<mergePoint>& list)
{
    const size_t n = list.size();
    bool passed = !list.empty() && list.back().mark == kCrossingLeaves;
    for (size_t rotations = 0; rotations < n; ++rotations) {
        if (list.front().mark == kCrossingEnters && passed) {
            return true;
        }
        passed = passed || list.front().mark == kCrossingLeaves;
        std::rotate(list.begin(), list.begin() + 1, list.end());
    }
    return false;
}

void resolveTouching(std::vector<mergePoint>& list)
{
    const size_t n = list.size();
    auto nextCrossing = [&](size_t from) -> size_t {
        for (size_t k = from + 1; k < n; ++k) {
            if (isCrossingKind(list[k].mark)) {
                return k;
            }
        }
        return 0;
    };
    size_t first = n;
    for (size_t k = 0; k < n; ++k) {
        if (isCrossingKind(list[k].mark)) {
            first = k;
            break;
        }
    }
    if (first == n) {
        return;
    }
    size_t c = first;
    // Each crossing is the start of a stretch once, and the stretch from the
    // last crossing wraps to the first record; twice round is enough.
    for (size_t steps = 0; steps < 2 * n + 2; ++steps) {
        const size_t d = nextCrossing(c);
        const bool wraps = d <= c;
        const size_t between = wraps ? n - c - 1 + d : d - c - 1;
        if (between > 0 && signOf(list[c].mark) == signOf(list[d].mark)) {
            const mergePoint* reference = &list[c];
            bool changed = false;
            for (size_t k = 1; k <= between; ++k) {
                mergePoint& t = list[(c + k) % n];
                if (isCrossingKind(t.mark) || t.mark == kCrossingRemoved || t.mark == kCrossingDropped) {
                    continue;
                }
                if (signOf(t.mark) != signOf(reference->mark)) {
                    t.mark = static_cast<int16_t>(t.mark / 2);
                    if (!changed) {
                        changed = true;
                        reference = &list[d == 0 ? n - 1 : d - 1];
                    }
                }
            }
        }
        if (wraps) {
            break;
        }
        c = d;
    }
    removeKinds(list, [](int16_t kind) { return !isCrossingKind(kind); });
}

void thinSelfCrossings(std::vector<mergePoint>& list)
{
    if (list.size() == 2) {
        return;
    }
    const double limit = 0.1 * gRoundUnitsPerInch;
    int lastKeptSign = 0;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].mark == kCrossingRemoved) {
            continue;
        }
        if (recordDistance(list[i], list[i + 1]) < limit) {
            if (lastKeptSign == signOf(list[i].mark)) {
                list[i].mark = kCrossingRemoved;
                continue;
            }
            list[i + 1].mark = kCrossingRemoved;
        }
        lastKeptSign = signOf(list[i].mark);
    }
    removeKinds(list, [](int16_t kind) { return kind == kCrossingRemoved; });
}

void keepOnePairPerRun(std::vector<mergePoint>& list)
{
    std::vector<mergePoint> kept;
    const size_t total = list.size();
    size_t i = 0;
    while (i < list.size()) {
        size_t runStart = i;
        size_t k = i;
        while (k < list.size() && list[k].mark == kCrossingEnters) {
            // A +1 that is not the run's first, followed by a -1 on the same
            // first edge at the same place, changes places with it.
            if (k > runStart && list.size() - k - 1 >= 2 &&
                list[k + 1].mark == kCrossingLeaves && list[k + 1].plin[0] == list[k].plin[0] &&
                std::fabs(list[k + 1].position - list[k].position) <= 1e-6) {
                std::swap(list[k], list[k + 1]);
                ++k;
                break;
            }
            ++k;
        }
        while (k < list.size() && list[k].mark == kCrossingLeaves) {
            ++k;
        }
        const size_t runEnd = k; // one past
        // The run's first +1, moving on while the next is +1 and deeper.
        size_t enter = runStart;
        while (enter + 1 < runEnd && list[enter].mark == kCrossingEnters && list[enter + 1].mark == kCrossingEnters &&
               recordDepth(list[enter + 1]) < recordDepth(list[enter])) {
            ++enter;
        }
        size_t leave = runEnd - 1;
        while (leave > runStart && list[leave].mark == kCrossingLeaves && list[leave - 1].mark == kCrossingLeaves &&
               recordDepth(list[leave - 1]) < recordDepth(list[leave])) {
            --leave;
        }
        if (list[enter].mark == kCrossingEnters) {
            kept.push_back(list[enter]);
        }
        if (list[leave].mark == kCrossingLeaves) {
            kept.push_back(list[leave]);
        }
        i = runEnd > i ? runEnd : i + 1;
    }
    const double limit = 0.1 * gRoundUnitsPerInch;
    if (total > 2 && kept.size() >= 2 && recordDistance(kept.front(), kept.back()) < limit) {
        // Try one of the two in place of a neighbour of the same kind that
        // puts them further apart.
        const double apart = recordDistance(kept.front(), kept.back());
        auto findInList = [&](const mergePoint& r) {
            for (size_t k = 0; k < list.size(); ++k) {
                if (list[k].x == r.x && list[k].y == r.y && list[k].plin[0] == r.plin[0] && list[k].mark == r.mark) {
                    return k;
                }
            }
            return list.size();
        };
        const size_t lastAt = findInList(kept.back());
        const size_t firstAt = findInList(kept.front());
        if (lastAt < list.size() && lastAt > 0 && kept.back().mark == kCrossingLeaves &&
            list[lastAt - 1].mark == kCrossingLeaves) {
            if (recordDistance(kept.front(), list[lastAt - 1]) > apart) {
                kept.back() = list[lastAt - 1];
            }
        } else if (firstAt + 1 < list.size() && kept.front().mark == kCrossingEnters &&
                   list[firstAt + 1].mark == kCrossingEnters) {
            if (recordDistance(list[firstAt + 1], kept.back()) > apart) {
                kept.front() = list[firstAt + 1];
            }
        }
    }
    crossingCheck(list.size() >= kept.size(), __LINE__, "mergeP.size() >= to");
    list = std::move(kept);
}

void removeClosePairs(std::vector<mergePoint>& list)
{
    for (size_t i = 1; i <= list.size() && list.size() >= 2;) {
        const size_t n = list.size();
        const size_t a = i - 1;
        const size_t b = i % n;
        if (recordDistance(list[a], list[b]) >= 0.01) {
            ++i;
            continue;
        }
        size_t removeA = a;
        size_t removeB = b;
        if (n == 4) {
            const size_t before = (a + n - 1) % n;
            const size_t after = (b + 1) % n;
            if (recordDistance(list[before], list[after]) < 0.01) {
                removeA = b;
                removeB = (b + 1) % n;
                if (removeA == 3 && removeB == 0) {
                    removeA = 1;
                    removeB = 2;
                }
            }
        }
        const size_t high = std::max(removeA, removeB);
        const size_t low = std::min(removeA, removeB);
        list.erase(list.begin() + long(high));
        list.erase(list.begin() + long(low));
        // Removing the pair across the list's end (its last and its first
        // record) puts the record that was before the last one at the front,
        // so that the list still starts with an entry.
        if (low == 0 && high == n - 1 && !list.empty()) {
            std::rotate(list.begin(), list.end() - 1, list.end());
        }
        ++i;
    }
}

void removeOppositePairs(std::vector<mergePoint>& list)
{
    std::vector<bool> marked(list.size(), false);
    // Only records within 0.01 in x can be closer than 0.01: compared in x order.
    std::vector<size_t> byX(list.size());
    for (size_t i = 0; i < byX.size(); ++i) {
        byX[i] = i;
    }
    std::stable_sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return list[a].x < list[b].x; });
    for (size_t p = 0; p < byX.size(); ++p) {
        const size_t i = byX[p];
        for (size_t q = p + 1; q < byX.size() && list[byX[q]].x - list[i].x <= 0.01; ++q) {
            const size_t j = byX[q];
            if (signOf(list[i].mark) != signOf(list[j].mark) && recordDistance(list[i], list[j]) < 0.01) {
                marked[i] = marked[j] = true;
            }
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!marked[i]) {
            list[kept++] = list[i];
        }
    }
    list.resize(kept);
}

} // namespace

int16_t vertexSide(const Location2& probe, const Line& cornerEdge, int16_t end)
{
    const Line* neighbour = cornerEdge.next(end);
    double distance = 0.0;
    const Location2 vertex = cornerEdge.getEndPoint(end);
    if (neighbour == nullptr) {
        const Vector2 a = travelAt(cornerEdge, vertex);
        distance = a.dx * (probe.y - vertex.y) - a.dy * (probe.x - vertex.x);
    } else if (end == ENDV) {
        distance = cornerDistance(probe, cornerEdge, *neighbour, vertex);
    } else {
        distance = cornerDistance(probe, *neighbour, cornerEdge, vertex);
    }
    // The distances above are positive to the left; the side is read as the
    // engine's signed distances are, positive to the right of the way the
    // polyline runs (inside a clockwise outline).
    return distance < -0.1 ? 1 : distance > 0.1 ? -1 : 0;
}

void findLineCrossings(const Line& first, const Line& second, std::vector<mergePoint>& crossings)
{
    Location2 points[10];
    const int16_t count = cadObjectIntersection(first, second, points, 10);
    const polyLine* firstPoly = first.getOwnerPolyLine();
    const polyLine* secondPoly = second.getOwnerPolyLine();
    for (int16_t i = 0; i < count && i < 10; ++i) {
        const Location2& p = points[i];
        int16_t end1 = 0;
        int16_t end2 = 0;
        const double d1 = first.closestPoint(end1, p);
        const double d2 = second.closestPoint(end2, p);
        double l = std::min({0.1 * gRoundUnitsPerInch, first.getLength() / 2.0, second.getLength() / 2.0});
        if (const Line* n1 = first.next(end1)) {
            l = std::min(l, n1->getLength() / 2.0);
        }
        if (const Line* n2 = second.next(end2)) {
            l = std::min(l, n2->getLength() / 2.0);
        }
        if (d1 > l || d2 > l) {
            continue;
        }
        const int16_t at1 = std::fabs(d1) <= l ? end1 : kInsideEdge;
        const int16_t at2 = std::fabs(d2) <= l ? end2 : kInsideEdge;
        const Vector2 t1 = travelAt(first, p);
        const Vector2 t2 = travelAt(second, p);
        double u = crossOfVectors(t1, t2);
        if (std::fabs(u) < 0.0001) {
            u = crossOfVectors(chordOf(first), chordOf(second));
        }
        int16_t kind = 0;
        bool made = false;
        if (at1 == kInsideEdge && at2 == kInsideEdge) {
            kind = u > 0.0 ? kCrossingEnters : kCrossingLeaves;
            made = true;
        } else if (at1 == kInsideEdge) {
            const Line* q = second.next(at2);
            if (q != nullptr && firstPoly != nullptr) {
                const double along = std::min(q->getLength() / 2.0, 5.0 * std::fabs(d2));
                const Location2 probe = q->pointAtDistance2(along, static_cast<int16_t>(1 - at2));
                bool inside = firstPoly->isInsideRegion(probe);
                if (at2 == STARTV) {
                    inside = !inside;
                }
                const double cq = crossOfVectors(t1, travelAt(*q, p));
                if (u > 0.0) {
                    made = cq > -0.001 || !inside;
                    kind = cq > -0.001 ? kCrossingEnters : kTouchingPositive;
                } else if (u < 0.0) {
                    made = cq < 0.001 || inside;
                    kind = cq < 0.001 ? kCrossingLeaves : kTouchingNegative;
                }
            }
        } else if (at2 == kInsideEdge) {
            const Line* nb = first.next(at1);
            if (nb != nullptr && secondPoly != nullptr) {
                const double along = std::min(nb->getLength() / 2.0, 5.0 * std::fabs(d1));
                const Location2 probe = nb->pointAtDistance2(along, static_cast<int16_t>(1 - at1));
                bool inside = secondPoly->isInsideRegion(probe);
                if (at1 == STARTV) {
                    inside = !inside;
                }
                const double cn = crossOfVectors(travelAt(*nb, p), t2);
                if (u > 0.0) {
                    made = cn > -0.001 || inside;
                    kind = cn > -0.001 ? kCrossingEnters : kTouchingPositive;
                } else if (u < 0.0) {
                    made = cn < 0.001 || !inside;
                    kind = cn < 0.001 ? kCrossingLeaves : kTouchingNegative;
                }
            }
        } else {
            const Location2 middle = first.pointAtDistance2(first.getLength() / 2.0, STARTV);
            const int16_t side1 = vertexSide(middle, second, at2);
            int16_t side2 = 0;
            if (const Line* nb = first.next(at1)) {
                side2 = vertexSide(nb->pointAtDistance2(nb->getLength() / 2.0, STARTV), second, at2);
            }
            if (side1 != side2) {
                const bool positive = side1 == -1 || side2 == 1;
                kind = (at1 == ENDV) == positive ? kCrossingEnters : kCrossingLeaves;
                made = true;
            }
        }
        if (!made) {
            continue;
        }
        mergePoint record;
        record.x = p.x;
        record.y = p.y;
        record.position = first.distanceFromEnd(STARTV, p);
        record.plin[0] = const_cast<Line*>(&first);
        record.plin[1] = const_cast<Line*>(&second);
        record.end[0] = at1;
        record.end[1] = at2;
        crossingCheck(at1 <= kInsideEdge && at2 <= kInsideEdge, __LINE__, "end1 <= ENDS && end2 <= ENDS");
        record.mark = kind;
        crossings.push_back(record);
    }
}

void findPolyLineCrossings(const polyLine& first, const polyLine* second, std::vector<mergePoint>& crossings)
{
    crossings.clear();
    crossingCheck(second != nullptr, __LINE__, "rS2 != NULL");
    if (second == nullptr) {
        return;
    }
    const bool self = &first == second;
    // Only edges whose boxes meet can meet; the pairs are still taken edge of
    // first by edge of first, each with the edges of second in their order.
    const double margin = 0.1 * gRoundUnitsPerInch + 1e-9;
    std::optional<EdgeGrid> grid;
    if (first.numEdges() > kFewGridQueries) {
        grid.emplace(*second, margin);
    }
    std::vector<int32_t> near;
    for (int32_t i = 0; i < first.numEdges(); ++i) {
        if (first.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& a = first.getLine(i);
        const EdgeBox box = edgeBoxOf(a, margin);
        if (grid) {
            grid->candidates(box, near);
        } else {
            near.clear();
            for (int32_t j = 0; j < second->numEdges(); ++j) {
                if (!second->isEdgeSlotEmpty(j) && edgeBoxesMeet(edgeBoxOf(second->getLine(j), margin), box)) {
                    near.push_back(j);
                }
            }
        }
        for (const int32_t j : near) {
            const Line& b = second->getLine(j);
            if (self && (&a == &b || reachesThroughShortNeighbours(b, a))) {
                continue;
            }
            findLineCrossings(a, b, crossings);
        }
    }
    removeDuplicates(crossings, self);
    const bool hasEntry = std::any_of(crossings.begin(), crossings.end(),
                                      [](const mergePoint& r) { return r.mark == kCrossingEnters; });
    const bool hasOther = std::any_of(crossings.begin(), crossings.end(),
                                      [](const mergePoint& r) { return r.mark != kCrossingEnters; });
    if (!hasEntry || !hasOther) {
        if (!(crossings.size() == 1 && singleArcEdge(first))) {
            crossings.clear();
        }
        return;
    }
    orderCrossingsAlongEdges(crossings);
    if ((first.isClosed() || edgeCount(first) > 1) && !rotateToEntry(crossings)) {
        crossings.clear();
        return;
    }
    resolveTouching(crossings);
    if (self) {
        thinSelfCrossings(crossings);
    }
    keepOnePairPerRun(crossings);
    removeClosePairs(crossings);
    removeOppositePairs(crossings);
    if (crossings.size() == 1) {
        crossings.clear();
    }
}

void findLoopCrossings(const polyLine& first, const polyLine& second, std::vector<mergePoint>& crossings)
{
    std::vector<mergePoint> scratch;
    for (const polyLine* a = &first; a != nullptr; a = a->getNextLoop()) {
        for (const polyLine* b = &second; b != nullptr; b = b->getNextLoop()) {
            findPolyLineCrossings(*a, b, scratch);
            crossings.insert(crossings.end(), scratch.begin(), scratch.end());
        }
    }
}

namespace {

// The search edge of a line hit: the line extended at both ends far enough
// to cross the whole polyline, or an arc extended along its circle by half
// its radius times each end's factor (less when the two extensions would
// come round the circle to meet). before and after are the extensions.
Line* makeSearchEdge(const Line& line, double startFactor, double endFactor, double& before, double& after)
{
    const double unit = gRoundUnitsPerInch;
    const double length = line.getLength();
    const auto* arc = line.isArc() ? dynamic_cast<const cirArc*>(&line) : nullptr;
    if (arc == nullptr) {
        const double extension = std::max(1000.0 * unit, (30000.0 * unit - length) / 2.0);
        before = extension;
        after = extension;
        const Vector2 direction = line.getDirection(STARTV);
        const Location2 start = line.getEndPoint(STARTV);
        Vector2 vector = direction;
        vector.length = length + 2.0 * extension;
        return new Line(pvector(Location2(start.x - direction.dx * extension, start.y - direction.dy * extension),
                                vector));
    }
    ArcGeometry geometry = arc->getArcGeometry();
    const double radius = geometry.radius;
    before = radius / 2.0 * startFactor;
    after = radius / 2.0 * endFactor;
    const double rest = std::max(0.0, 2.0 * M_PI * radius - length);
    const double reach = std::min(before, after) + 2.0 * std::max(before, after);
    if (reach > 0.66 * rest) {
        const double factor = reach > 0.0 ? 0.66 * rest / reach : 0.0;
        before *= factor;
        after *= factor;
    }
    if (radius > 0.0) {
        const double turning = geometry.direction == 1 ? 1.0 : -1.0;
        geometry.angle[STARTV] -= turning * before / radius;
        geometry.angle[ENDV] += turning * after / radius;
    }
    auto* search = new cirArc();
    search->setArcGeometry(geometry);
    return search;
}

// The crossings of the search edge with the outline and then the holes; a
// hole's hit goes before the first hit further along, or is dropped when
// there is none.
std::vector<mergePoint> findSearchHits(const polyLine& searchPoly, const polyLine& polyline)
{
    std::vector<mergePoint> found;
    findPolyLineCrossings(searchPoly, &polyline, found);
    std::vector<mergePoint> scratch;
    for (const polyLine* hole = polyline.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        findPolyLineCrossings(searchPoly, hole, scratch);
        for (const mergePoint& hit : scratch) {
            const auto further = std::find_if(found.begin(), found.end(),
                                              [&](const mergePoint& r) { return r.position > hit.position; });
            if (further != found.end()) {
                found.insert(further, hit);
            }
        }
    }
    return found;
}

// An arc's ends may lie inside the polyline with its search arc not
// reaching out of it: hits beyond the arc that leave before it or enter
// after it go, and the missing entry before the start or exit after the end
// is put in on the search arc. True when an end had to be put in (its
// factor is then 2, for a longer search).
bool completeArcHits(std::vector<mergePoint>& found, const Line& arc, const Line& searchEdge, double before,
                     double after, double tolerance, double& startFactor, double& endFactor)
{
    const double unit = gRoundUnitsPerInch;
    const double length = arc.getLength();
    const double w = tolerance - 0.1 * unit;
    if (found.size() > 2 && found.front().mark == kCrossingLeaves && found.front().position < before - w) {
        found.erase(found.begin());
    }
    if (found.size() > 2 && found.back().mark == kCrossingEnters && found.back().position > before + length + w) {
        found.pop_back();
    }
    bool both = false;
    if (found.size() == 2 && found[0].mark == kCrossingEnters && found[1].position < found[0].position) {
        std::swap(found[0], found[1]);
        both = true;
    }
    auto endHit = [&](double position, int16_t kind) {
        mergePoint hit;
        const Location2 point = searchEdge.pointAtDistance2(position, STARTV);
        hit.x = point.x;
        hit.y = point.y;
        hit.position = position;
        hit.plin[0] = const_cast<Line*>(&arc);
        hit.plin[1] = nullptr;
        hit.mark = kind;
        return hit;
    };
    bool extended = false;
    if (both || found.empty() || (found.size() % 2 == 1 && found.front().mark == kCrossingLeaves)) {
        found.insert(found.begin(), endHit(before - std::max(before / 2.0, unit), kCrossingEnters));
        startFactor = 2.0;
        extended = true;
    }
    if (both || (found.size() % 2 == 1 && found.back().mark == kCrossingEnters)) {
        // Measured, like every position here, from the search arc's start:
        // the arc's own end lies before + length along it.
        found.push_back(endHit(before + length + std::max(after / 2.0, unit), kCrossingLeaves));
        endFactor = 2.0;
        extended = true;
    }
    return extended;
}

} // namespace

int32_t intersectLineWithPolyLine(const polyLine& polyline, const Line& line, std::vector<mergePoint>& hits,
                                  int32_t maximumCount, double tolerance)
{
    hits.clear();
    const double unit = gRoundUnitsPerInch;
    const double length = line.getLength();
    const Location2 start = line.getEndPoint(STARTV);
    const bool arc = line.isArc();
    double startFactor = 1.0;
    double endFactor = 1.0;
    double before = 0.0;
    double after = 0.0;
    polyLine searchPoly;
    Line* searchEdge = nullptr;
    std::vector<mergePoint> found;
    for (int pass = 0; pass < 2; ++pass) {
        searchPoly.deleteAllEdges();
        searchEdge = makeSearchEdge(line, startFactor, endFactor, before, after);
        searchPoly.appendEdge(searchEdge);
        found = findSearchHits(searchPoly, polyline);
        if (found.empty() && !polyline.isInside(start)) {
            return 0;
        }
        if (!arc || !completeArcHits(found, line, *searchEdge, before, after, tolerance, startFactor, endFactor)) {
            break;
        }
    }
    if (found.size() % 2 == 1) {
        if (found.size() == 1) {
            return 0;
        }
        if (found.front().mark == kCrossingLeaves) {
            found.erase(found.begin());
        } else {
            found.pop_back();
        }
    }
    const double w = tolerance - 0.1 * unit;
    while (found.size() >= 2 && found[1].position - before <= -w) {
        found.erase(found.begin(), found.begin() + 2);
    }
    std::vector<mergePoint> kept;
    for (size_t i = 0; i + 1 < found.size(); i += 2) {
        mergePoint enter = found[i];
        mergePoint leave = found[i + 1];
        enter.position -= before;
        leave.position -= before;
        if (enter.position > length + w) {
            break;
        }
        for (mergePoint* hit : {&enter, &leave}) {
            if (hit->plin[0] == searchEdge) {
                hit->plin[0] = const_cast<Line*>(&line);
            }
        }
        kept.push_back(enter);
        kept.push_back(leave);
    }
    auto placeAt = [&](mergePoint& hit, double distance) {
        hit.position = distance;
        const Location2 point = line.pointAtDistance2(distance, STARTV);
        hit.x = point.x;
        hit.y = point.y;
    };
    if (!kept.empty() && kept.front().position < -tolerance) {
        placeAt(kept.front(), -tolerance);
    }
    if (!kept.empty() && kept.back().position > length + tolerance) {
        placeAt(kept.back(), length + tolerance);
    }
    if (maximumCount >= 0 && kept.size() > size_t(maximumCount)) {
        kept.resize(size_t(maximumCount));
    }
    hits = std::move(kept);
    return int32_t(hits.size());
}

namespace {

// The hits of a segment that crosses a polyline of straight edges (every
// loop) only well inside its edges, well inside the segment and well apart,
// entering first and then leaving and entering in turn: then no rule of the
// general search for touching, ends or close records has anything to
// decide, and the crossings in order along the segment are its answer.
// False, with the hits cleared, when any of that does not hold or nothing
// is crossed; the general search then answers. (A tolerance of at most
// 0.1 in moves or drops none of these hits in the general search.)
bool plainSegmentHits(const polyLine& polyline, const pvector& segment, std::vector<mergePoint>& hits)
{
    hits.clear();
    const double margin = 0.2 * gRoundUnitsPerInch;
    const double length = segment.getLength();
    const Vector2 u = segment.getDirection(STARTV);
    const Location2& s = segment.getStart();
    if (!(length > 2.0 * margin)) {
        return false;
    }
    for (const polyLine* loop = &polyline; loop != nullptr; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (loop->isEdgeSlotEmpty(i)) {
                continue;
            }
            Line& edge = loop->getLine(i);
            if (edge.isArc()) {
                hits.clear();
                return false;
            }
            const Location2 a = edge.getEndPoint(STARTV);
            const Location2 b = edge.getEndPoint(ENDV);
            const double da = (a.x - s.x) * u.dy - (a.y - s.y) * u.dx;
            const double db = (b.x - s.x) * u.dy - (b.y - s.y) * u.dx;
            if ((da < 0.0 && db < 0.0) || (da > 0.0 && db > 0.0)) {
                continue;
            }
            const double edgeLength = edge.getLength();
            const double f = da / (da - db);
            const Vector2 e = edge.getDirection(STARTV);
            const double turn = crossOfVectors(u, e);
            if (!(da != db) || !(std::min(f, 1.0 - f) * edgeLength > margin) || !(std::fabs(turn) > 0.001)) {
                hits.clear();
                return false;
            }
            mergePoint hit;
            hit.x = a.x + (b.x - a.x) * f;
            hit.y = a.y + (b.y - a.y) * f;
            hit.position = (hit.x - s.x) * u.dx + (hit.y - s.y) * u.dy;
            if (!(hit.position > margin && hit.position < length - margin)) {
                hits.clear();
                return false;
            }
            hit.plin[1] = &edge;
            hit.mark = turn > 0.0 ? kCrossingEnters : kCrossingLeaves;
            hits.push_back(hit);
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const mergePoint& p, const mergePoint& q) { return p.position < q.position; });
    for (size_t j = 0; j < hits.size(); ++j) {
        const int16_t expected = j % 2 == 0 ? kCrossingEnters : kCrossingLeaves;
        if (hits[j].mark != expected || (j > 0 && !(hits[j].position - hits[j - 1].position > margin))) {
            hits.clear();
            return false;
        }
    }
    if (hits.empty() || hits.size() % 2 != 0) {
        hits.clear();
        return false;
    }
    return true;
}

} // namespace

int32_t intersectSegmentWithPolyLine(const polyLine& polyline, const pvector& segment, std::vector<mergePoint>& hits,
                                     int32_t maximumCount, double tolerance)
{
    if (tolerance >= 0.0 && tolerance <= 0.1 * gRoundUnitsPerInch && plainSegmentHits(polyline, segment, hits)) {
        if (maximumCount >= 0 && hits.size() > size_t(maximumCount)) {
            hits.resize(size_t(maximumCount));
        }
        return int32_t(hits.size());
    }
    const Line line(segment);
    const int32_t count = intersectLineWithPolyLine(polyline, line, hits, maximumCount, tolerance);
    // The line made here is gone once this returns: its hits name no edge of
    // their own.
    for (mergePoint& hit : hits) {
        if (hit.plin[0] == &line) {
            hit.plin[0] = nullptr;
        }
    }
    return count;
}
