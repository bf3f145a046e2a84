#pragma once
// Finds the pairs of points that lie within a tolerance of each other among
// many points without testing every pair, and hands each pair to a subclass.
//
// Every point sits in a record with the caller's numbers and, optionally, a
// direction. The search runs in one dimension: the points are sorted on their
// distance to the high corner of their bounding box, and two points within the
// tolerance of each other have such distances within the tolerance as well
// (triangle inequality), so only neighbours in that order need testing. The
// sweep forms windows of up to 64 neighbours and tests every pair in a window;
// it then also tests each window's records against the records beyond the
// window that are still near enough in the sort key, so a pair is never lost
// because a window boundary (or a run of more than 64 equal keys) falls
// between its two points.
//
// In across-direction mode a record stands for a line through its point along
// its direction, and another point is adjacent when it lies within the
// tolerance of that line.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/LargeArrayAllocator.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"

// What a record takes from a planar 3D face: its vertices in order and the two
// numbers that identify the face (its position in its face list and the number
// of the model that holds it).
struct AdjacentFace {
    std::span<const Location3> vertices;
    int32_t index = -1;
    int32_t id = -1;
};

struct AdjacentPointRecord {
    // Bit 0 of flags: keep this record when the records are compacted.
    static constexpr int16_t kKeepFlag = 0x0001;

    // Fills the record for a point. Keys are cleared, maxAbs is computed, and
    // a given direction is kept as a unit vector with its magnitude in length
    // (without one both are zero); flags are cleared.
    void set(const Location3& atPoint, int32_t atIndex, int16_t atVertex,
             const std::optional<Location3>& atDirection = std::nullopt, int32_t atId = -1);
    // The record of the face's vertex: the vertex itself, directed to the next
    // vertex (the last one to the first), index and id from the face. False,
    // leaving the record as it was, when the face has no such vertex.
    bool setFromFaceVertex(const AdjacentFace& face, int32_t vertexNumber);
    // The same for the record's current vertex, keeping index and id.
    bool setFromFaceEdge(const AdjacentFace& face);

    bool isKept() const { return (flags & kKeepFlag) != 0; }
    void setKept(bool keep)
    {
        flags = static_cast<int16_t>(keep ? (flags | kKeepFlag) : (flags & ~kKeepFlag));
    }

    int32_t id = -1;     // the caller's identifier
    int16_t flags = 0;   // kKeepFlag
    int16_t vertex = -1; // vertex number within the caller's source
    double key1 = 0.0;   // sort and window key
    double key2 = 0.0;   // second key, filters the pairs of a window
    double maxAbs = 0.0; // the largest of |x|, |y|, |z| of the point
    int32_t index = -1;  // the caller's index
    Location3 point;
    Location3 direction; // unit vector, or zero
    double length = 0.0; // magnitude of the direction as given
};

// The records of an engine: one array, often large, filled for one search.
using AdjacentPointRecords = std::vector<AdjacentPointRecord, LargeArrayAllocator<AdjacentPointRecord>>;

class PointAdjacentEngine {
public:
    // The most positions one window of the sweep holds.
    static constexpr int32_t kMaxWindow = 64;

    explicit PointAdjacentEngine(bool isAcrossDirection);
    virtual ~PointAdjacentEngine();
    PointAdjacentEngine(const PointAdjacentEngine&) = delete;
    PointAdjacentEngine& operator=(const PointAdjacentEngine&) = delete;

    // True when records i and j are not adjacent (positions in the records).
    virtual bool areApart(int32_t i, int32_t j) const;
    // Called for each adjacent pair, i before j in the sorted order, with the
    // positions being compared together, ended by -1: the sweep window, or,
    // for a pair reaching past it, record i followed by the records past the
    // window that it is compared with.
    virtual void handlePair(int32_t i, int32_t j, const int32_t* window) = 0;

    // Prepares the keys and the order unless that is already done, then sweeps
    // from the start (or from a position left by compactKept) and again from
    // every restart position a handler asks for. False without records.
    bool run();
    // Asks for a new sweep from position i; the current sweep ends at once.
    void setRestartIndex(int32_t i) { restartIndex = i; }
    // Drops the records that are not marked for keeping. The first kept record,
    // at position j, moves to min(j, 4), the records below that stay as they
    // were, the other kept records follow in order; the next run keeps the
    // keys and the order and sweeps from there. True when a record was kept.
    bool compactKept();

    AdjacentPointRecords& getRecords() { return records; }
    const AdjacentPointRecords& getRecords() const { return records; }
    void setTolerance(double value) { tolerance = value; }
    double getTolerance() const { return tolerance; }
    bool isAcrossDirection() const { return acrossDirection; }
    bool isPrepared() const { return prepared; }
    int32_t getRestartIndex() const { return restartIndex; }
    const Location3& getMaxCorner() const { return maxCorner; }
    const Location3& getMinCorner() const { return minCorner; }
    const Location3& getCentre() const { return centre; }

protected:
    // How far ahead of the window being formed the sweep offers records to
    // prefetchRecord.
    static constexpr int32_t kPrefetchAhead = 24;
    // Called by a sweep, when prefetchesRecords is set, for the positions
    // from the sweep's start up to kPrefetchAhead past the window being
    // formed, each once and in order: a subclass whose adjacency test or
    // handler reads objects of its own, scattered in memory, asks for them
    // here, so that they are on hand when the pairs come. A hint only: it
    // must change nothing.
    virtual void prefetchRecord(int32_t) const {}

    // The search over points that stand for records without directions
    // (point k for the record that set(Location3(x, y, 0), ...) makes at
    // position k) for a subclass whose adjacency test and handler need
    // nothing of a record but its position: the same pairs, in the same
    // order, as filling the records and calling run(), handed to
    // handlePlainPair with the numbers of the points, keeping only the keys
    // and numbers of the points (a record is many times their size). The
    // records are emptied; the handler must not ask for a restart.
    void runOnPlainPoints(std::span<const Location2> points);
    // Called for each pair of points whose keys pass the window's filter:
    // the adjacency test and the handling are the subclass's.
    virtual void handlePlainPair(int32_t, int32_t) {}
    // As prefetchRecord, with the number of the point.
    virtual void prefetchPlainPoint(int32_t) const {}

    AdjacentPointRecords records;
    double tolerance = 0.0;
    Location3 maxCorner;
    Location3 minCorner;
    Location3 centre;
    bool acrossDirection = false;
    bool prepared = false;
    bool prefetchesRecords = false;
    // In across-direction mode, for a subclass that only wants pairs of
    // records whose segments (point to point + direction x length) meet
    // along their line: records of one line share their sort keys, so a
    // long run of them (a row of walls) would fall into one window after
    // another with every pair offered, and a shorter run into one window
    // with every pair offered. With this set, each run of more than a few
    // records whose first keys follow one another within the tolerance
    // (more than it from the keys around the run, and spread over no more
    // than a few tolerances: the records of other lines that fall among a
    // line's keys join its run) is ordered by second key, and each group of
    // close second keys in it (one line, mostly) by where its segments begin
    // along the coordinate in which the group spreads most; a record is then
    // no longer compared with the records of its run past its group, nor
    // with those of its group that begin past its own end (by more than the
    // tolerance), inside a window as beyond it, and of the others only those
    // whose first keys lie within the tolerance of its own are offered.
    // Pairs whose keys and segments meet are offered as before, in another
    // order; the first sweep after a compaction sweeps plainly.
    bool ordersAlongLines = false;
    int32_t restartIndex = -1;

private:
    // Bounding corners, keys, then the records in ascending key1 order (equal
    // keys keep the order in which the records were given).
    void prepare();
    // Puts the record at from[k] to position k, for every k.
    void permuteRecords(const std::vector<int32_t, LargeArrayAllocator<int32_t>>& from);
    // One sweep from position start; ends early when a handler asks for a
    // restart.
    void sweep(int32_t start);
    // Offers the pair to the key2 filter, the adjacency test and the handler;
    // true when the handler asked for a restart.
    bool offerPair(int32_t p, int32_t q, const int32_t* window);

    // Orders the long runs of equal first keys along their segments (see
    // ordersAlongLines).
    void orderRunsAlongLines();
    // Whether q lies in p's ordered run and begins past p's end there.
    bool beginsPastAlong(int32_t p, int32_t q) const;
    // The position past the end of p's ordered run; -1 outside one.
    int32_t alongRunEnd(int32_t p) const;

    // For each position: its ordered run and its group of close second keys
    // there (-1 for none), and for each group the coordinate it is ordered by.
    std::vector<int32_t, LargeArrayAllocator<int32_t>> mAlongRun;
    std::vector<int32_t, LargeArrayAllocator<int32_t>> mAlongGroup;
    std::vector<int8_t> mAlongAxis;
    std::vector<int32_t> mAlongRunEnd; // for each ordered run, the position past its end
    std::size_t mAlongRunCount = 0;

    std::array<int32_t, kMaxWindow + 1> mWindow{}; // positions of the current window, then -1
    std::vector<int32_t> mBeyond; // one record and its neighbours past the window, then -1
};
