#pragma once
// Joins loose lines into polylines where their ends meet.
//
// The engine is a point-adjacency search over the two ends of every line of a
// list: ends that lie within the tolerance of each other, on lines that look
// alike (line weight, layer, colour and line style), are joined, building,
// extending, closing or merging polylines. generatePolylines wraps it: it
// consumes a list of lines and answers independent polylines, closed, oriented
// and cleaned as asked.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/LargeArrayAllocator.h"
#include "foundation/PointAdjacentEngine.h"
#include "foundation/pvector.h"

class Line;
class polyLineS;

class GeneratePolylineEngine : public PointAdjacentEngine {
public:
    // The join tolerance of loose lines.
    static constexpr double kLineEndTolerance = 0.0001;

    // A plain-distance engine over the caller's lines; the records' index is a
    // position in the list. The list must outlive the engine and hold no
    // null entries and no line twice.
    GeneratePolylineEngine(std::vector<Line*>& lines, double tolerance);
    ~GeneratePolylineEngine() override;

    // Adds the records of both ends of every line, in list order: record 2i
    // for the start of line i and 2i + 1 for its end.
    void addLineEnds();

    // The search and the joins. Where every line is loose (in no polyline,
    // plan or document) and keeps its layer in a polyline, the joins are
    // followed in the engine's own lists and each polyline is built once at
    // the end, with the same edges, order, directions, closure and attributes
    // as joining each pair as it comes (Line::joinWith) gives; otherwise, and
    // when run through the base class, each pair is joined as it comes.
    bool run();

    // addLineEnds() (unless records were added) and run() in one: where the
    // run follows the joins itself (see run) the ends are searched without
    // records, for the same joins in the same order at a fraction of the
    // memory, and the records stay empty. Without lines, false.
    bool runOnLineEnds();

    // Asked before run: a run that follows the joins itself leaves its chains
    // in the engine, to be read below, and builds no polylines. It also
    // leaves the plain lines that its joins reversed as they were: their
    // turns are read with their chains, for the caller to make.
    void keepFollowedChains() { mKeepsChains = true; }
    // Whether the last run left its chains.
    bool hasFollowedChains() const { return mHasChains; }
    // The chain of the line at a position of the list; -1 when it joined
    // nothing.
    int32_t followedChainOf(int32_t line) const { return mStates[static_cast<std::size_t>(line)].chain; }
    // The number of lines of the chain.
    int32_t followedChainSize(int32_t chain) const { return mChains[static_cast<std::size_t>(chain)].count; }
    // Writes the list positions of the lines of chains[k], in chain order,
    // to lines from starts[k] on, for every k whose chain is not negative,
    // and how many times each line is still to be reversed (Line::reverse)
    // to turns at the same places: the joins turned a plain line on a copy
    // of its geometry only, and each turn rounds, so the line gets the very
    // coordinates of joining pair by pair only when it is turned as often.
    void fillFollowedChains(std::span<const int32_t> chains, std::span<const std::size_t> starts,
                            std::span<int32_t> lines, std::span<uint32_t> turns) const;
    // The list position of the line whose attributes the chain's polyline
    // takes.
    int32_t followedChainCreator(int32_t chain) const { return mChains[static_cast<std::size_t>(chain)].creator; }
    bool isFollowedChainClosed(int32_t chain) const { return mChains[static_cast<std::size_t>(chain)].closed; }
    int32_t followedChainCount() const { return static_cast<int32_t>(mChains.size()); }
    // Asks for what the calls above read of the chain to be brought into the
    // caches: the chains lie in the order they were made, not in the order
    // they are read.
    void prefetchFollowedChain(int32_t chain) const
    {
        __builtin_prefetch(&mChains[static_cast<std::size_t>(chain)]);
    }
    // Whether every line of the followed chains is a plain Line without an
    // edge record or arrows.
    bool followedLinesArePlain() const { return mAllPlain; }

    // True when the lines of the two records must not be joined: the same
    // line, or different stored line weights, effective layers, colour
    // settings or line styles. Distances are left to the sweep and the handler.
    bool areApart(int32_t i, int32_t j) const override;
    // Joins the two lines at the first pair of their ends, in the order
    // start-start, start-end, end-start, end-end, that lies within the
    // tolerance and whose ends are both still free. Never asks for a restart.
    void handlePair(int32_t i, int32_t j, const int32_t* window) override;

protected:
    // Fetches the line of the record, and the list entry of a record further
    // on, into the caches: the lines lie scattered in memory, and the tests
    // and joins of the pairs read them.
    void prefetchRecord(int32_t record) const override;
    void handlePlainPair(int32_t first, int32_t second) override;
    void prefetchPlainPoint(int32_t point) const override;

private:
    // A chain followed by the engine: its ends, the line whose attributes
    // its polyline takes, and whether it is closed.
    struct Chain {
        int32_t head = -1;
        int32_t tail = -1;
        int32_t creator = -1;
        int32_t count = 0;
        bool closed = false;
        bool alive = true;
    };

    // What a run that follows the joins keeps of a line, taken from the
    // line once, in list order, so that the search and the joins read one
    // compact record per line (a cache line) instead of the line, which lies
    // scattered in memory: where the line stands in the chains (its chain
    // and the lines after and before it there, -1 for none), which lines
    // look alike, and for a plain line its geometry, turned where the joins
    // turn the line, and the count of those turns.
    struct LineState {
        pvector geometry;
        int32_t chain = -1;
        int32_t next = -1;
        int32_t prev = -1;
        // Lines with the same number have the same stored line weight,
        // effective layer, colour setting and line style.
        uint32_t look = 0;
        uint32_t turns = 0;
        // Not a plain Line: its ends are read and its turns made on the line.
        bool irregular = false;
    };
    using Link = LineState;

    using LineList = std::vector<int32_t, LargeArrayAllocator<int32_t>>;

    Line* lineOf(int32_t record) const;
    // handlePair on the lines at the two list positions.
    void joinLines(int32_t lineA, int32_t lineB);
    // The end of the line as the joins so far have left it.
    Location2 endPointOf(int32_t line, int16_t end) const;
    // Reverses the line, as Line::reverse does, on its record for a plain
    // line.
    void turn(int32_t line);
    // Appends the list positions of the chain's lines in chain order.
    void appendFollowedChain(int32_t chain, LineList& lines) const;
    Link& linkOf(int32_t line);
    const Link& linkOf(int32_t line) const;
    // Whether run may follow the joins itself (see run); when it may, the
    // line states are filled, and ends (unless empty) takes the start and
    // the end of line i at 2i and 2i + 1.
    bool startFollowing(std::span<Location2> ends);
    // Line::joinWith(lines[other], otherEnd) of lines[line], on the engine's
    // chains.
    void followJoin(int32_t line, int32_t other, int16_t otherEnd);
    // The line after (ENDV) or before the line in its chain, wrapping round
    // a closed chain; -1 for none.
    int32_t neighbourOf(int32_t line, int16_t end) const;
    void pushBack(int32_t chain, int32_t line);
    void pushFront(int32_t chain, int32_t line);
    // The line's chain takes in the free line at the line's end lineEnd, the
    // free line's end freeEnd touching it.
    void attachFree(int32_t free, int16_t freeEnd, int32_t line, int16_t lineEnd);
    // The polylines of the followed chains.
    void buildChains();

    std::vector<Line*>& mLines;
    bool mFollowing = false;
    bool mKeepsChains = false;
    bool mHasChains = false;
    bool mAllPlain = false;
    std::vector<LineState, LargeArrayAllocator<LineState>> mStates; // per line
    std::vector<Chain> mChains;
    LineList mMoved; // the lines of a chain being merged
};

// Joins the lines of the list (tolerance 0.0001; null entries are passed
// over) and answers the polylines they form as independent copies. The list is emptied and its lines are
// consumed: lines left unjoined are deleted when closedOnly is set and
// otherwise become one-edge polylines. With closedOnly only closed polylines
// are answered; an open chain of at least two edges is closed by a new line
// from its end to its start when closeOpen is set, and dropped otherwise.
// Closed results are turned to positive signed area; with clean, redundant
// edges (collinear neighbours, edges below 0.0001) are removed. The results
// come in the order of the first line of the list that each one holds.
std::vector<std::shared_ptr<polyLineS>> generatePolylines(std::vector<Line*>& lines, bool closeOpen,
                                                          bool closedOnly, bool clean);
