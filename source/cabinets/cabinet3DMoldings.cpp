// A cabinet's moldings in 3D: each molding runs along the outline edges at
// its elevation that are neither against a wall nor covered by a neighbour;
// the runs of neighbouring cabinets with the same molding are joined end to
// end, and each joined run is built once, by the cabinet that owns it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

#include "cabinets/CabinetWalk.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr double kMoldingRunContinues = 0.0001;
constexpr double kMoldingCollinear = 0.0001;
constexpr uint32_t kMoldingOwnGroup = 0x20000;
constexpr int kMoldingCornerSlot = 4;

const moldingObject* moldingOfRun(const ExtrusionPolyLine& run)
{
    auto& moldings = const_cast<ExtrusionPolyLine&>(run).getMoldings();
    for (int32_t i = 0; i < moldings.size(); ++i) {
        if (moldingObject* molding = moldings.getAt(i)) {
            return molding;
        }
    }
    return nullptr;
}

Line* moldingLastEdge(polyLine& run)
{
    for (int32_t i = run.numEdges() - 1; i >= 0; --i) {
        if (!run.isEdgeSlotEmpty(i)) {
            return &run.getLine(i);
        }
    }
    return nullptr;
}

Line* moldingFirstEdge(polyLine& run)
{
    for (int32_t i = 0; i < run.numEdges(); ++i) {
        if (!run.isEdgeSlotEmpty(i)) {
            return &run.getLine(i);
        }
    }
    return nullptr;
}

// Whether the other straight edge lies along the line's edge, pointing the
// same way.
bool moldingEdgesInLine(const pvector& line, const pvector& other)
{
    const Vector2 d = line.getDirection(STARTV);
    const auto off = [&](const Location2& p) {
        return std::fabs((p.x - line.getStart().x) * d.dy - (p.y - line.getStart().y) * d.dx);
    };
    const Vector2 e = other.getDirection(STARTV);
    return d.dx * e.dx + d.dy * e.dy > 0.0 && off(other.getStart()) <= kMoldingCollinear &&
           off(other.getEndPoint(ENDV)) <= kMoldingCollinear;
}

// Moves the edges of the other run onto the end of the run, leaving the
// other empty.
void appendMoldingRun(polyLine& run, polyLine& other)
{
    for (Line* edge : other.takeAllEdges()) {
        run.appendEdge(edge);
    }
    other.clearCache();
    run.clearCache();
}

// What the join reads of one run, gathered once in list order so that the
// search for runs to join never goes back to the runs themselves: the runs'
// own storage lies wherever they were made, and reading it in list order
// would cost a trip to memory for every run tried. The edges here are
// copies of the run's first and last edges, changed as the join changes
// the edges themselves.
struct MoldingRunEnds {
    const moldingObject* molding = nullptr;
    // The number of the run's molding among the distinct plain moldings of
    // the list; -1 when the moldings are to be compared themselves.
    int32_t group = -1;
    // The run's edges; none for no run, a closed one, or one without a
    // molding or edges: such a run neither takes another in nor is taken.
    int32_t edges = 0;
    pvector first;
    pvector last;
    // The run that brought the current last edge, and its place among that
    // run's edges.
    int32_t lastRun = 0;
    int32_t lastPlace = 0;
    bool firstArc = false;
    bool lastArc = false;
};

// The starts of the open runs of a list, found by the cell of a square
// grid that holds them. Each start is held by every cell that comes within
// the join distance of it (one, or two or four near a cell's border), so
// that the starts near a point are all in the point's own cell: one cell
// to look in. The cells are eight join distances wide, so that few starts
// lie near a border, and their corners are set off from round numbers,
// where plans put their points. Cells are hashed to buckets, a bucket's
// starts kept together in list order in one array: a bucket may also hold
// starts of other cells (farther away, or a second time), which the
// distance and the list order leave harmless. Finding the starts near a
// point reads two places however many runs there are.
class MoldingStartGrid {
public:
    struct Start {
        Location2 start;
        uint32_t run = 0;
        int32_t group = -1;
    };

    MoldingStartGrid(const std::vector<MoldingRunEnds>& runs, double join) : mCell(8.0 * join)
    {
        // A little more than the join distance, so that a point whose
        // distance from a start rounds down to the join distance still lies
        // in a cell that holds the start.
        const double reach = join * (1.0 + 1e-9) + 1e-9;
        const auto eachCell = [&](const auto& visit) {
            for (size_t k = 0; k < runs.size(); ++k) {
                if (runs[k].edges == 0) {
                    continue;
                }
                const Location2 start = runs[k].first.getStart();
                const auto [lowX, lowY] = cellOf(Location2(start.x - reach, start.y - reach));
                const auto [highX, highY] = cellOf(Location2(start.x + reach, start.y + reach));
                for (int64_t cx = lowX; cx <= highX; ++cx) {
                    for (int64_t cy = lowY; cy <= highY; ++cy) {
                        visit(k, start, cx, cy);
                    }
                }
            }
        };
        size_t count = 0;
        eachCell([&](size_t, const Location2&, int64_t, int64_t) { ++count; });
        size_t buckets = 16;
        while (buckets < count) {
            buckets *= 2;
        }
        mMask = buckets - 1;
        mFirst.assign(buckets + 1, 0);
        eachCell([&](size_t, const Location2&, int64_t cx, int64_t cy) { ++mFirst[bucketOf(cx, cy) + 1]; });
        for (size_t b = 0; b < buckets; ++b) {
            mFirst[b + 1] += mFirst[b];
        }
        mStarts.resize(count);
        std::vector<uint32_t> next(mFirst.begin(), mFirst.end() - 1);
        eachCell([&](size_t k, const Location2& start, int64_t cx, int64_t cy) {
            mStarts[next[bucketOf(cx, cy)]++] = Start{start, uint32_t(k), runs[k].group};
        });
    }

    // The starts of the bucket of the point's cell, in list order: all
    // that lie within the join distance of the point, and maybe others.
    std::span<const Start> startsNear(const Location2& p) const
    {
        const size_t b = bucketAt(p);
        return std::span<const Start>(mStarts.data() + mFirst[b], mFirst[b + 1] - mFirst[b]);
    }

    // Asks for the memory that startsNear of the point will read, in two
    // steps some runs apart (the bucket first, then once it has come, its
    // starts and what the caller reads of their runs): the runs come in list
    // order, no order in space, and waiting for each read in turn would
    // leave the processor idle most of the time.
    void prefetchBucket(const Location2& p) const { __builtin_prefetch(&mFirst[bucketAt(p)]); }
    template <typename Fetch>
    void prefetchStarts(const Location2& p, const Fetch& fetchRun) const
    {
        const size_t b = bucketAt(p);
        if (mFirst[b + 1] > mFirst[b]) {
            const Start& first = mStarts[mFirst[b]];
            __builtin_prefetch(&first);
            fetchRun(first.run);
        }
    }

private:
    std::pair<int64_t, int64_t> cellOf(const Location2& p) const
    {
        return {static_cast<int64_t>(std::floor(p.x / mCell - kCellOffset)),
                static_cast<int64_t>(std::floor(p.y / mCell - kCellOffset))};
    }
    size_t bucketOf(int64_t cx, int64_t cy) const
    {
        uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(cy);
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        h ^= h >> 31;
        return size_t(h) & mMask;
    }
    size_t bucketAt(const Location2& p) const
    {
        const auto [cx, cy] = cellOf(p);
        return bucketOf(cx, cy);
    }

    // Where the cell corners sit, in cells: away from round numbers.
    static constexpr double kCellOffset = 0.3819660112501051;
    double mCell;
    size_t mMask = 0;
    // Where each bucket's starts begin in mStarts; one more at the end.
    std::vector<uint32_t> mFirst;
    std::vector<Start> mStarts;
};

// The distinct plain moldings of a list are numbered, so that the join
// compares numbers instead of reading each molding again; a molding of
// another class, one that does not equal itself (a measure that is not a
// number) and any past the first kMoldingGroups distinct ones keep -1 and
// are compared themselves.
constexpr size_t kMoldingGroups = 32;

int32_t moldingGroupOf(const moldingObject& molding, std::vector<const moldingObject*>& kinds)
{
    if (typeid(molding) != typeid(moldingObject) || !molding.isEqualObject(molding)) {
        return -1;
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (kinds[k]->isEqualObject(molding)) {
            return int32_t(k);
        }
    }
    if (kinds.size() == kMoldingGroups) {
        return -1;
    }
    kinds.push_back(&molding);
    return int32_t(kinds.size() - 1);
}

bool moldingsOfRunsMatch(const MoldingRunEnds& run, int32_t group, const MoldingRunEnds& other)
{
    if (run.group >= 0 && group >= 0) {
        return run.group == group;
    }
    return run.molding->isEqualObject(*other.molding);
}

// Asks for the memory of the run some places further down the list, in
// two steps: the run itself first, then once it has come its molding and
// first edge. Each run's storage is large and lies away from the last
// one's, which the processor does not guess.
constexpr size_t kRunAhead = 8;

template <typename T>
void prefetchObject(const T* object)
{
    const char* bytes = reinterpret_cast<const char*>(object);
    for (size_t at = 0; at < sizeof(T); at += 64) {
        __builtin_prefetch(bytes + at);
    }
}

void prefetchRunAhead(const cabinet::MoldingRunList& runs, size_t k)
{
    if (k + kRunAhead < runs.size() && runs[k + kRunAhead].run != nullptr) {
        prefetchObject(runs[k + kRunAhead].run.get());
    }
    if (k + kRunAhead / 2 < runs.size() && runs[k + kRunAhead / 2].run != nullptr) {
        ExtrusionPolyLine& run = *runs[k + kRunAhead / 2].run;
        if (const moldingObject* molding = moldingOfRun(run)) {
            prefetchObject(molding);
        }
        if (const Line* first = run.getFirstLine()) {
            prefetchObject(first);
        }
    }
}

std::vector<MoldingRunEnds> gatherMoldingRunEnds(const cabinet::MoldingRunList& runs)
{
    std::vector<MoldingRunEnds> ends(runs.size());
    std::vector<const moldingObject*> kinds;
    for (size_t k = 0; k < runs.size(); ++k) {
        prefetchRunAhead(runs, k);
        ExtrusionPolyLine* run = runs[k].run.get();
        if (run == nullptr || run->isClosed()) {
            continue;
        }
        const moldingObject* molding = moldingOfRun(*run);
        const Line* first = moldingFirstEdge(*run);
        const Line* last = moldingLastEdge(*run);
        if (molding == nullptr || first == nullptr) {
            continue;
        }
        MoldingRunEnds& each = ends[k];
        each.molding = molding;
        each.group = moldingGroupOf(*molding, kinds);
        each.first = first->getPvector();
        each.firstArc = first->isArc();
        each.last = last->getPvector();
        each.lastArc = last->isArc();
        for (int32_t i = 0; i < run->numEdges(); ++i) {
            each.edges += run->isEdgeSlotEmpty(i) ? 0 : 1;
        }
        each.lastRun = int32_t(k);
        each.lastPlace = each.edges - 1;
    }
    return ends;
}

// A change the join makes to one edge: the edge's end moved to a point.
// The edge is named by the run it came in and its place among that run's
// edges, so that the change can be made when that run is reached.
struct MoldingEdgeMove {
    int32_t run = 0;
    int32_t place = 0;
    int16_t end = ENDV;
    Location2 point;
};

// Where the edges of a run taken in by another go: the slot of the taker
// that its first edge kept takes; with dropFirst its first edge lengthened
// the taker's last one and goes. A run that took others in may be taken in
// itself later; its edges then end in the run that took it (and so on), by
// a shift of their places, and go there at once: moving the growing run
// again at each step would take work growing with the square of a long
// row's length when the row is listed from its far end.
struct MoldingTaking {
    int32_t by = -1;
    int32_t slot = 0;
    bool dropFirst = false;
    // The run that keeps the edges at last, and where the run's own edges
    // go there: own edge q takes slot q + shift.
    int32_t keeper = -1;
    int32_t shift = 0;
};

// A run that closes: its ends cut to the point where its end edges meet,
// or, in line, its two end edges made one.
struct MoldingClosing {
    size_t run = 0;
    bool inLine = false;
    Location2 meet;
};

// What the join decided, to be done to the runs afterwards.
struct MoldingJoinPlan {
    std::vector<MoldingTaking> taking;
    std::vector<MoldingEdgeMove> moves;
    std::vector<MoldingClosing> closings;
    // The runs that take others in and are not taken in themselves, in
    // list order.
    std::vector<size_t> takers;
};

// The joins of the runs, decided on the gathered ends alone: each open run
// in list order takes in, again and again, the first open run in list order
// with an equal molding that starts within the join distance of its end
// where the two end edges meet or lie in line; meeting its own start, it
// closes.
MoldingJoinPlan planMoldingJoins(std::vector<MoldingRunEnds>& ends, double join)
{
    MoldingJoinPlan plan;
    plan.taking.resize(ends.size());
    const MoldingStartGrid starts(ends, join);
    // Whether each run is still open: taken runs and closed ones are not.
    std::vector<uint8_t> open(ends.size(), 0);
    for (size_t k = 0; k < ends.size(); ++k) {
        open[k] = ends[k].edges > 0 ? 1 : 0;
    }
    const auto take = [&](size_t i, size_t j, bool merge) {
        MoldingRunEnds& run = ends[i];
        MoldingRunEnds& other = ends[j];
        plan.taking[j] = MoldingTaking{int32_t(i), run.edges, merge};
        run.edges += other.edges - (merge ? 1 : 0);
        if (other.edges > 1) {
            run.last = other.last;
            run.lastArc = other.lastArc;
            run.lastRun = other.lastRun;
            run.lastPlace = other.lastPlace;
        } else if (!merge) {
            // Its one edge, cut at its start, is the run's last now.
            run.last = other.first;
            run.lastArc = other.firstArc;
            run.lastRun = int32_t(j);
            run.lastPlace = 0;
        }
        open[j] = 0;
    };
    // The end of the run's last edge moves; while that edge is the run's
    // own first, its first moves with it.
    const auto moveLast = [&](size_t i, const Location2& point) {
        MoldingRunEnds& run = ends[i];
        run.last.setEnds(run.last.getStart(), point);
        if (run.lastRun == int32_t(i) && run.lastPlace == 0) {
            run.first = run.last;
        }
    };
    // The runs to come are looked up ahead of time from their ends as they
    // are now; a run changed or taken in by then only wastes the lookup.
    constexpr size_t kBucketAhead = 16;
    constexpr size_t kStartsAhead = 8;
    const auto fetchRun = [&](uint32_t j) {
        const char* record = reinterpret_cast<const char*>(&ends[j]);
        __builtin_prefetch(record);
        __builtin_prefetch(record + sizeof(MoldingRunEnds) - 1);
        __builtin_prefetch(&open[j]);
        __builtin_prefetch(&plan.taking[j]);
    };
    for (size_t i = 0; i < ends.size(); ++i) {
        if (i + kBucketAhead < ends.size()) {
            starts.prefetchBucket(ends[i + kBucketAhead].last.getEndPoint(ENDV));
        }
        if (i + kStartsAhead < ends.size()) {
            starts.prefetchStarts(ends[i + kStartsAhead].last.getEndPoint(ENDV), fetchRun);
        }
        MoldingRunEnds& run = ends[i];
        bool took = false;
        bool joined = open[i] != 0;
        while (joined) {
            joined = false;
            const Location2 p = run.last.getEndPoint(ENDV);
            for (const MoldingStartGrid::Start& near : starts.startsNear(p)) {
                const size_t j = near.run;
                if (open[j] == 0 || p.distanceTo(near.start) > join || !moldingsOfRunsMatch(run, near.group, ends[j])) {
                    continue;
                }
                MoldingRunEnds& other = ends[j];
                const bool straight = !run.lastArc && !other.firstArc;
                bool parallel = true;
                Location2 meet;
                if (straight) {
                    meet = run.last.intersect(other.first, parallel, 0.0001);
                }
                if (!parallel && meet.distanceTo(p) <= 2.0 * join) {
                    if (j == i) {
                        plan.closings.push_back(MoldingClosing{i, false, meet});
                        open[i] = 0;
                        break;
                    }
                    plan.moves.push_back(MoldingEdgeMove{run.lastRun, run.lastPlace, ENDV, meet});
                    plan.moves.push_back(MoldingEdgeMove{int32_t(j), 0, STARTV, meet});
                    moveLast(i, meet);
                    other.first.setEnds(meet, other.first.getEndPoint(ENDV));
                    take(i, j, false);
                } else if (straight && moldingEdgesInLine(run.last, other.first)) {
                    if (j == i) {
                        // A run round free-standing cabinets whose ends meet
                        // in line closes with the two end edges made one.
                        if (run.edges > 1) {
                            plan.closings.push_back(MoldingClosing{i, true, Location2()});
                            open[i] = 0;
                        }
                        break;
                    }
                    const Location2 end = other.first.getEndPoint(ENDV);
                    plan.moves.push_back(MoldingEdgeMove{run.lastRun, run.lastPlace, ENDV, end});
                    moveLast(i, end);
                    take(i, j, true);
                } else {
                    continue;
                }
                took = true;
                joined = true;
                break;
            }
        }
        if (took) {
            plan.takers.push_back(i);
        }
    }
    std::erase_if(plan.takers, [&](size_t i) { return plan.taking[i].by >= 0; });
    // Each taken run's keeper and shift, following the takers up once.
    std::vector<size_t> path;
    for (size_t r = 0; r < ends.size(); ++r) {
        size_t at = r;
        while (plan.taking[at].by >= 0 && plan.taking[at].keeper < 0) {
            path.push_back(at);
            at = size_t(plan.taking[at].by);
        }
        // at is a keeper, or a run whose keeper is known.
        int32_t keeper = plan.taking[at].by >= 0 ? plan.taking[at].keeper : int32_t(at);
        int32_t shift = plan.taking[at].by >= 0 ? plan.taking[at].shift : 0;
        while (!path.empty()) {
            MoldingTaking& taking = plan.taking[path.back()];
            shift += taking.slot - (taking.dropFirst ? 1 : 0);
            taking.keeper = keeper;
            taking.shift = shift;
            path.pop_back();
        }
    }
    // Each run's edge changes together, in the order they were made.
    std::stable_sort(plan.moves.begin(), plan.moves.end(),
                     [](const MoldingEdgeMove& a, const MoldingEdgeMove& b) { return a.run < b.run; });
    return plan;
}

// Does what the plan decided. The runs are visited in list order, the
// order they lie in memory when they were made in it: each taken run's
// edges are changed, placed in their slots of the taker and the run freed;
// then each taker adopts its edges in one go and the closing runs close.
void applyMoldingJoins(cabinet::MoldingRunList& runs, const std::vector<MoldingRunEnds>& ends,
                       const MoldingJoinPlan& plan)
{
    std::vector<int32_t> keeperOf(runs.size(), -1);
    std::vector<polyLine::EdgePlacement> placements;
    std::vector<size_t> base;
    placements.reserve(plan.takers.size());
    base.reserve(plan.takers.size());
    size_t total = 0;
    for (const size_t i : plan.takers) {
        keeperOf[i] = int32_t(placements.size());
        placements.push_back(runs[i].run->edgePlacement());
        base.push_back(total);
        total += size_t(ends[i].edges);
    }
    std::vector<Line*> slots(total, nullptr);
    const auto moveEdges = [](const std::vector<Line*>& edges, std::span<const MoldingEdgeMove> moves) {
        for (const MoldingEdgeMove& move : moves) {
            edges[size_t(move.place)]->setEndPoint(move.end, move.point);
        }
    };
    size_t at = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        prefetchRunAhead(runs, r);
        const size_t from = at;
        while (at < plan.moves.size() && plan.moves[at].run == int32_t(r)) {
            ++at;
        }
        const std::span<const MoldingEdgeMove> moves(plan.moves.data() + from, at - from);
        const MoldingTaking& taking = plan.taking[r];
        if (taking.by < 0) {
            if (!moves.empty()) {
                moveEdges(runs[r].run->getEdges(), moves);
            }
            continue;
        }
        const std::vector<Line*> edges = runs[r].run->takeAllEdges();
        moveEdges(edges, moves);
        const size_t keeper = size_t(keeperOf[size_t(taking.keeper)]);
        for (size_t k = 0; k < edges.size(); ++k) {
            if (k == 0 && taking.dropFirst) {
                delete edges[k];
                continue;
            }
            const int32_t slot = int32_t(k) + taking.shift;
            polyLine::placeEdge(placements[keeper], *edges[k], slot);
            slots[base[keeper] + size_t(slot)] = edges[k];
        }
        runs[r].run.reset();
    }
    for (size_t t = 0; t < plan.takers.size(); ++t) {
        ExtrusionPolyLine& run = *runs[plan.takers[t]].run;
        const std::vector<Line*> own = run.takeAllEdges();
        for (size_t k = 0; k < own.size(); ++k) {
            polyLine::placeEdge(placements[t], *own[k], int32_t(k));
            slots[base[t] + k] = own[k];
        }
        run.adoptPlacedEdges(std::span<Line* const>(slots.data() + base[t], size_t(ends[plan.takers[t]].edges)));
    }
    for (const MoldingClosing& closing : plan.closings) {
        ExtrusionPolyLine& run = *runs[closing.run].run;
        Line* first = moldingFirstEdge(run);
        Line* last = moldingLastEdge(run);
        if (closing.inLine) {
            first->setEndPoint(STARTV, last->getStart());
            run.deleteEdge(last);
        } else {
            last->setEndPoint(ENDV, closing.meet);
            first->setEndPoint(STARTV, closing.meet);
        }
        run.setClosed(true);
    }
}

bool isMoldingEdgeSkipped(const Line& edge)
{
    return (edge.getTag() & (cabinet::kEdgeCovered | cabinet::kEdgeAgainstWall)) != 0 ||
           (edge.getLineFlags() & Line::kNoMerge) != 0;
}

} // namespace

bool cabinet::hasMatchingMolding(const moldingObject& molding) const
{
    if (mSubObjects == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < mSubObjects->size(); ++i) {
        const auto* own = dynamic_cast<const moldingObject*>(mSubObjects->getAt(i));
        if (own != nullptr && own->isEqualObject(molding)) {
            return true;
        }
    }
    return false;
}

void cabinet::addMoldingRuns(MoldingRunList& runs) const
{
    if (mSubObjects == nullptr) {
        return;
    }
    for (int32_t i = 0; i < mSubObjects->size(); ++i) {
        if (const auto* molding = dynamic_cast<const moldingObject*>(mSubObjects->getAt(i))) {
            addMoldingRun(runs, *molding, i);
        }
    }
}

void cabinet::addMoldingRun(MoldingRunList& runs, const moldingObject& molding, int32_t index) const
{
    const double height = molding.getHeight();
    const int32_t h = static_cast<int32_t>(std::lround(height / gFineIncrement));
    const int32_t w = static_cast<int32_t>(std::lround(molding.getProjection() / gFineIncrement));
    if (h < 1 || w < 1) {
        return;
    }
    const int32_t o = static_cast<int32_t>(std::lround(molding.getElevation() / gFineIncrement));
    if (o < -h || o > getTopHeight() - getBottomHeight()) {
        return;
    }
    const bool fromBottom = molding.getElevationReference() == 1;
    int32_t kind = kSurfaceBox;
    const double elevation = getMoldingElevation(molding.getElevation(), fromBottom, kind);
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    std::unique_ptr<CounterTop> outline = getOutline(kind, frontStart, frontCount, nullptr);
    if (outline == nullptr) {
        return;
    }
    const double low = fromBottom ? elevation : elevation - height;
    const double high = fromBottom ? elevation + height : elevation;
    const double floorElevation = getFloorElevation();
    markJoinedOutlineEdges(*outline, low - floorElevation, high - floorElevation);
    fitOutlineToNeighbours(*outline, kind, elevation, kFitHeightTest | kFitMarkCovered, nullptr);
    if (getFlatCornerWidth(false) > 0 && getResolvedPullKind(kMoldingCornerSlot, true) == 0) {
        insertCornerPieces(*outline, false);
    }
    const auto makeRun = [&]() {
        auto run = std::make_unique<ExtrusionPolyLine>();
        run->setClosed(false);
        auto* copy = new moldingObject(molding);
        copy->setElevation(elevation);
        // The outline runs clockwise: the molding stands out on its left.
        copy->setSideFlag(0);
        run->addMolding(copy);
        return run;
    };
    const size_t before = runs.size();
    std::unique_ptr<ExtrusionPolyLine> current;
    for (int32_t i = 0; i < outline->numEdges(); ++i) {
        if (outline->isEdgeSlotEmpty(i) || isMoldingEdgeSkipped(outline->getLine(i))) {
            continue;
        }
        const Line& edge = outline->getLine(i);
        if (current != nullptr) {
            const Line* last = moldingLastEdge(*current);
            if (last != nullptr && last->getEndPoint(ENDV).distanceTo(edge.getStart()) <= kMoldingRunContinues) {
                current->appendEdge(edge.copyLine());
                continue;
            }
            runs.push_back(MoldingRun{std::move(current), this, index});
        }
        current = makeRun();
        current->appendEdge(edge.copyLine());
    }
    if (current == nullptr) {
        return;
    }
    // The last run ends where the first starts: it takes the first's edges
    // and place; a run round the whole outline is closed.
    const Location2 end = moldingLastEdge(*current)->getEndPoint(ENDV);
    if (runs.size() > before && runs[before].run != nullptr &&
        end.distanceTo(moldingFirstEdge(*runs[before].run)->getStart()) <= kMoldingRunContinues) {
        appendMoldingRun(*current, *runs[before].run);
        runs[before].run = std::move(current);
        return;
    }
    if (current->numEdges() > 2 && end.distanceTo(moldingFirstEdge(*current)->getStart()) <= kMoldingRunContinues) {
        current->setClosed(true);
    }
    runs.push_back(MoldingRun{std::move(current), this, index});
}

void cabinet::joinMoldingRuns(MoldingRunList& runs)
{
    const double join = 0.5 * gRoundUnitsPerInch;
    // The joins are decided on the runs' ends gathered once and made
    // afterwards, run by run in list order: deciding on the runs themselves
    // would read each candidate's storage wherever it lies.
    std::vector<MoldingRunEnds> ends = gatherMoldingRunEnds(runs);
    const MoldingJoinPlan plan = planMoldingJoins(ends, join);
    applyMoldingJoins(runs, ends, plan);
    for (MoldingRun& entry : runs) {
        if (entry.run != nullptr) {
            entry.run->removeRedundantEdges(0.1 * gRoundUnitsPerInch, 0.0001, 0.0);
        }
    }
}

void cabinet::collectMoldingGroup(const moldingObject& molding, std::vector<const cabinet*>& list,
                                  const cabinet* exclude) const
{
    list.clear();
    if (exclude != this) {
        list.push_back(this);
        if (hasOption(kMoldingOwnGroup)) {
            return;
        }
    }
    const auto next = [](const cabinet& current, int16_t tried) -> const cabinet* {
        return tried < ALLSIDES ? current.getAgainstCabinet(tried)
                                : current.getSideNeighbour(static_cast<int16_t>(tried - ALLSIDES));
    };
    cabinet3d::walkNeighbours(*this, next, [&](const cabinet* candidate) {
        if (candidate == exclude || candidate->hasOption(kMoldingOwnGroup) ||
            std::find(list.begin(), list.end(), candidate) != list.end() || !candidate->hasMatchingMolding(molding)) {
            return cabinet3d::WalkStep::kPass;
        }
        list.push_back(candidate);
        return cabinet3d::WalkStep::kEnter;
    });
}

void cabinet::buildMoldings(plan3D& model)
{
    if (mSubObjects == nullptr) {
        return;
    }
    // The runs of every cabinet that continues one of this cabinet's
    // moldings, made and joined in plan order, so that each cabinet of the
    // group joins them alike and builds the runs it owns.
    std::vector<const cabinet*> group;
    for (int32_t i = 0; i < mSubObjects->size(); ++i) {
        const auto* molding = dynamic_cast<const moldingObject*>(mSubObjects->getAt(i));
        if (molding == nullptr) {
            continue;
        }
        std::vector<const cabinet*> continuing;
        collectMoldingGroup(*molding, continuing, nullptr);
        for (const cabinet* member : continuing) {
            if (std::find(group.begin(), group.end(), member) == group.end()) {
                group.push_back(member);
            }
        }
    }
    std::stable_sort(group.begin(), group.end(), [](const cabinet* a, const cabinet* b) {
        return a->getSequenceNumber() < b->getSequenceNumber();
    });
    MoldingRunList runs;
    for (const cabinet* member : group) {
        member->addMoldingRuns(runs);
    }
    joinMoldingRuns(runs);
    const int32_t planIndex = getSequenceNumber() >= 0 ? getSequenceNumber() : -100;
    for (MoldingRun& entry : runs) {
        if (entry.owner != this || entry.run == nullptr) {
            continue;
        }
        const size_t before = model.getFaces().size();
        entry.run->build3DFaces(model);
        std::vector<std::unique_ptr<Face>>& faces = model.getFaces();
        for (size_t k = before; k < faces.size(); ++k) {
            if (faces[k] != nullptr) {
                faces[k]->setOwner(this);
                faces[k]->mObjectNumber = planIndex;
            }
        }
    }
}
