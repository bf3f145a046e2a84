#include "foundation/GeneratePolylineEngine.h"

#include <algorithm>
#include <cfloat>
#include <array>
#include <cmath>
#include <typeinfo>
#include <functional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cad/Line.h"
#include "cad/polyLine.h"

namespace {

template <class T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

// The end of a line: the end point and whether it already has a neighbour.
struct LineEnd {
    Location2 point;
    bool joined;
};

LineEnd lineEnd(const Line& line, int16_t end)
{
    int16_t neighbourEnd = 0;
    return {line.getEndPoint(end), line.getNeighbourAtEnd(end, neighbourEnd) != nullptr};
}

// Asks for the memory of an object to be brought into the caches.
void fetchObject(const void* object, std::size_t size)
{
    const char* const bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size; offset += 64) {
        __builtin_prefetch(bytes + offset);
    }
    __builtin_prefetch(bytes + size - 1);
}

// Whether std::hypot of the offset between the points is below the
// tolerance. The sum of squares decides at once unless it lies within a
// relative 2^-40 of the tolerance's square (hypot and the square root of the
// rounded sum differ by a few units in the last place at most), overflows,
// is not a number, or the tolerance's square cannot be formed; hypot decides
// those, so the answer is hypot's every time.
bool isNearer(const Location2& a, const Location2& b, double tolerance)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    if (tolerance > 1e-100 && tolerance < 1e100) {
        const double squared = dx * dx + dy * dy;
        const double limit = tolerance * tolerance;
        constexpr double kMargin = 0x1.0p-40;
        if (squared <= limit * (1.0 - kMargin)) {
            return true;
        }
        if (squared >= limit * (1.0 + kMargin) && squared <= DBL_MAX) {
            return false;
        }
    }
    return std::hypot(dx, dy) < tolerance;
}

// What GeneratePolylineEngine::areApart compares of a line: stored line
// weight, line style and effective layer, then the by-layer bit and the
// colour channels.
struct Look {
    uint64_t weightStyleLayer = 0;
    uint32_t colour = 0;

    bool operator==(const Look&) const = default;
};

Look lookOf(const Line& line)
{
    const byLayerColor colour = line.getByLayerColor();
    return {static_cast<uint64_t>(static_cast<uint16_t>(line.getLineWeight())) |
                static_cast<uint64_t>(static_cast<uint16_t>(line.getLineStyle())) << 16 |
                static_cast<uint64_t>(static_cast<uint32_t>(line.getEffectiveLayerId().value())) << 32,
            static_cast<uint32_t>(colour.colour.red) | static_cast<uint32_t>(colour.colour.green) << 8 |
                static_cast<uint32_t>(colour.colour.blue) << 16 | (colour.isByLayer() ? 1u << 24 : 0u)};
}

// Numbers the looks of lines in the order they are met, the same number for
// the same look. Most lines of a list look like the line before them.
class LookNumbers {
public:
    uint32_t numberOf(const Look& look)
    {
        if (mHasLast && look == mLast) {
            return mLastNumber;
        }
        const auto [at, added] = mNumbers.try_emplace(look, static_cast<uint32_t>(mNumbers.size()));
        mHasLast = true;
        mLast = look;
        mLastNumber = at->second;
        return mLastNumber;
    }

private:
    struct Hash {
        std::size_t operator()(const Look& look) const
        {
            return std::hash<uint64_t>()(look.weightStyleLayer ^ (static_cast<uint64_t>(look.colour) * 0x9E3779B97F4A7C15ULL));
        }
    };

    std::unordered_map<Look, uint32_t, Hash> mNumbers;
    bool mHasLast = false;
    Look mLast;
    uint32_t mLastNumber = 0;
};

// Reverses the line as often as the joins that turned its copy did.
void makeTurns(Line& line, uint32_t turns)
{
    for (uint32_t k = 0; k < turns; ++k) {
        line.reverse();
    }
}

// Coordinates beyond this count as unbounded.
constexpr double kFarCoordinate = 1e150;

// Whether the copy of a chain may take the edge itself in place of a copy of
// it: a copy of a plain line that is in no document and no plan and has no
// edge record or arrows equals the line in every field once it is in the
// copy's slot, so moving it changes nothing but saves making the copy and
// deleting the original.
bool movesIntoCopy(const Line& edge)
{
    return typeid(edge) == typeid(Line) && !edge.hasManager() && edge.getPicture() == nullptr &&
           edge.getUtility() == nullptr && edge.getEndRecord() == nullptr;
}

// A polyLineS with the fields of `fields` (as polyLineS(fields, false) takes
// them) and the edges in order, each a copy as polyLineS(const polyLine&)
// makes them or, where that is the same, the edge itself, taken out of its
// polyline. The edges not taken in are added to `left`, still the caller's.
// beforeEdge(k) is called before edges[k] is looked at.
template <class BeforeEdge>
std::shared_ptr<polyLineS> copyWithEdges(const polyLine& fields, std::span<Line* const> edges,
                                         std::vector<Line*>& left, BeforeEdge&& beforeEdge)
{
    auto copy = std::make_shared<polyLineS>(fields, false);
    for (std::size_t k = 0; k < edges.size(); ++k) {
        beforeEdge(k);
        Line* const edge = edges[k];
        if (movesIntoCopy(*edge)) {
            if (polyLine* owner = edge->getOwnerPolyLine()) {
                owner->detachEdge(edge, true);
            }
            copy->appendEdge(edge);
        } else {
            left.push_back(edge);
            auto* twin = static_cast<Line*>(edge->clone());
            twin->setListIndex(-1);
            copy->appendEdge(twin);
        }
    }
    copy->setClosed(fields.isClosed());
    copy->recalculate();
    return copy;
}

// What generatePolylines does with each copy: closing or dropping open ones
// as asked, turning and cleaning closed ones.
bool finishCopy(polyLineS& copy, bool closeOpen, bool closedOnly, bool clean)
{
    bool keep = !closedOnly || copy.isClosed();
    if (!keep && closeOpen && copy.numEdges() >= 2) {
        const Location2 from = copy.getLastLine()->getEndPoint(ENDV);
        const Location2 to = copy.getFirstLine()->getEndPoint(STARTV);
        copy.appendEdge(new Line(pvector(from, to)));
        copy.setClosed(true);
        copy.recalculate();
        keep = true;
    }
    if (!keep) {
        return false;
    }
    if (copy.isClosed()) {
        copy.fixOrientation();
        if (clean) {
            // Lines count as one when their directions agree to 1e-9, as
            // they always have here.
            copy.removeRedundantEdges(GeneratePolylineEngine::kLineEndTolerance, 1e-9, 0.0);
        }
    }
    return true;
}

} // namespace

GeneratePolylineEngine::GeneratePolylineEngine(std::vector<Line*>& lines, double withTolerance)
    : PointAdjacentEngine(false), mLines(lines)
{
    tolerance = withTolerance;
    prefetchesRecords = true;
}

GeneratePolylineEngine::~GeneratePolylineEngine() = default;

void GeneratePolylineEngine::addLineEnds()
{
    const std::size_t first = records.size();
    records.resize(first + mLines.size() * 2);
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        const Line& line = *mLines[i];
        const auto index = static_cast<int32_t>(i);
        const Location2 start = line.getEndPoint(STARTV);
        const Location2 end = line.getEndPoint(ENDV);
        records[first + 2 * i].set(Location3(start.x, start.y, 0.0), index, 0);
        records[first + 2 * i + 1].set(Location3(end.x, end.y, 0.0), index, 0);
    }
}

void GeneratePolylineEngine::prefetchRecord(int32_t record) const
{
    const auto at = static_cast<std::size_t>(record);
    if (mFollowing) {
        // The tests and joins read the line's state and link alone.
        __builtin_prefetch(&mStates[static_cast<std::size_t>(records[at].index)]);
        return;
    }
    // The list entry is fetched kSlotAhead records before its line is.
    constexpr std::size_t kSlotAhead = 32;
    if (at + kSlotAhead < records.size()) {
        __builtin_prefetch(&mLines[static_cast<std::size_t>(records[at + kSlotAhead].index)]);
    }
    fetchObject(lineOf(record), sizeof(Line));
}

inline GeneratePolylineEngine::Link& GeneratePolylineEngine::linkOf(int32_t line)
{
    return mStates[static_cast<std::size_t>(line)];
}

inline const GeneratePolylineEngine::Link& GeneratePolylineEngine::linkOf(int32_t line) const
{
    return mStates[static_cast<std::size_t>(line)];
}

Line* GeneratePolylineEngine::lineOf(int32_t record) const
{
    return mLines[static_cast<std::size_t>(records[static_cast<std::size_t>(record)].index)];
}

bool GeneratePolylineEngine::areApart(int32_t i, int32_t j) const
{
    if (mFollowing) {
        // The same test on what the states took from the lines, which the
        // run does not change.
        const int32_t a = records[static_cast<std::size_t>(i)].index;
        const int32_t b = records[static_cast<std::size_t>(j)].index;
        return a == b || linkOf(a).look != linkOf(b).look;
    }
    const Line& a = *lineOf(i);
    const Line& b = *lineOf(j);
    return &a == &b || a.getLineWeight() != b.getLineWeight() ||
           a.getEffectiveLayerId() != b.getEffectiveLayerId() || !(a.getByLayerColor() == b.getByLayerColor()) ||
           a.getLineStyle() != b.getLineStyle();
}

bool GeneratePolylineEngine::startFollowing(std::span<Location2> ends)
{
    // A line that joins a polyline takes the polyline's layer; that must be
    // the layer it already has, or the later tests of lines alike would see
    // the change. A polyline's type layer is the plain default layer.
    const polyLine probe;
    LayerID polylineLayer;
    probe.getTypeLayerId(polylineLayer);
    mStates.resize(mLines.size());
    mAllPlain = false;
    bool plain = true;
    LookNumbers looks;
    // The lines lie apart in memory, mostly in list order: each is fetched
    // kLinesAhead lines before its turn.
    constexpr std::size_t kLinesAhead = 8;
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        if (i + kLinesAhead < mLines.size()) {
            fetchObject(mLines[i + kLinesAhead], sizeof(Line));
        }
        Line* const line = mLines[i];
        LayerID typeLayer;
        line->getTypeLayerId(typeLayer);
        if (line->getOwnerPolyLine() != nullptr || line->getPicture() != nullptr || line->hasManager() ||
            line->getListIndex() != -1 || !(typeLayer == polylineLayer)) {
            mStates.clear();
            return false;
        }
        // Every polyline built has a box, whatever its edges' turns did to
        // their ends, so no box is ever left from an earlier state.
        for (const int16_t end : {STARTV, ENDV}) {
            const Location2 point = line->getEndPoint(end);
            if (!(std::fabs(point.x) < kFarCoordinate) || !(std::fabs(point.y) < kFarCoordinate)) {
                mStates.clear();
                return false;
            }
        }
        // Nothing that areApart compares changes while the run follows the
        // joins: the lines stay out of every polyline until it ends.
        LineState& state = mStates[i];
        state.geometry = line->getPvector();
        state.chain = -1;
        state.next = -1;
        state.prev = -1;
        state.look = looks.numberOf(lookOf(*line));
        state.turns = 0;
        state.irregular = typeid(*line) != typeid(Line);
        plain = plain && !state.irregular && line->getUtility() == nullptr && line->getEndRecord() == nullptr;
        if (!ends.empty()) {
            ends[2 * i] = endPointOf(static_cast<int32_t>(i), STARTV);
            ends[2 * i + 1] = endPointOf(static_cast<int32_t>(i), ENDV);
        }
    }
    mAllPlain = plain;
    return true;
}

bool GeneratePolylineEngine::run()
{
    mHasChains = false;
    mFollowing = startFollowing({});
    if (mFollowing) {
        mChains.clear();
    }
    const bool ran = PointAdjacentEngine::run();
    if (mFollowing) {
        if (mKeepsChains) {
            mHasChains = true;
        } else {
            buildChains();
        }
        mFollowing = false;
    }
    return ran;
}

bool GeneratePolylineEngine::runOnLineEnds()
{
    mHasChains = false;
    if (!records.empty()) {
        return run();
    }
    // The ends as addLineEnds records them, before any join turns a line,
    // taken as the lines' states are.
    LargeArray<Location2> ends(mLines.size() * 2);
    if (!startFollowing(ends)) {
        addLineEnds();
        return run();
    }
    mFollowing = true;
    mChains.clear();
    runOnPlainPoints(ends);
    if (mKeepsChains) {
        mHasChains = true;
    } else {
        buildChains();
    }
    mFollowing = false;
    return !ends.empty();
}

void GeneratePolylineEngine::appendFollowedChain(int32_t chain, LineList& lines) const
{
    for (int32_t at = mChains[static_cast<std::size_t>(chain)].head; at >= 0; at = linkOf(at).next) {
        lines.push_back(at);
    }
}

void GeneratePolylineEngine::fillFollowedChains(std::span<const int32_t> chains, std::span<const std::size_t> starts,
                                                std::span<int32_t> lines, std::span<uint32_t> turns) const
{
    // The links lie scattered: the chains are walked kSideBySide at a time,
    // one step of each in turn, so that the steps of different chains need
    // not wait for each other.
    constexpr std::size_t kSideBySide = 16;
    struct Walk {
        int32_t at = -1;
        std::size_t out = 0;
    };
    std::array<Walk, kSideBySide> walks;
    std::size_t next = 0;
    auto startNext = [&](Walk& walk) {
        for (; next < chains.size(); ++next) {
            if (chains[next] >= 0) {
                walk = {mChains[static_cast<std::size_t>(chains[next])].head, starts[next]};
                ++next;
                return true;
            }
        }
        return false;
    };
    std::size_t active = 0;
    while (active < kSideBySide && startNext(walks[active])) {
        ++active;
    }
    while (active > 0) {
        for (std::size_t k = 0; k < active;) {
            Walk& walk = walks[k];
            const Link& link = linkOf(walk.at);
            lines[walk.out] = walk.at;
            turns[walk.out] = link.turns;
            ++walk.out;
            walk.at = link.next;
            if (walk.at < 0 && !startNext(walk)) {
                walk = walks[--active];
                continue;
            }
            ++k;
        }
    }
}

inline Location2 GeneratePolylineEngine::endPointOf(int32_t line, int16_t end) const
{
    const LineState& state = mStates[static_cast<std::size_t>(line)];
    if (state.irregular) {
        return mLines[static_cast<std::size_t>(line)]->getEndPoint(end);
    }
    return state.geometry.getEndPoint(end);
}

inline void GeneratePolylineEngine::turn(int32_t line)
{
    LineState& state = mStates[static_cast<std::size_t>(line)];
    if (state.irregular) {
        mLines[static_cast<std::size_t>(line)]->reverse();
        return;
    }
    // What Line::reverse does to a plain line's geometry.
    state.geometry = state.geometry.getReversed();
    ++state.turns;
}

inline int32_t GeneratePolylineEngine::neighbourOf(int32_t line, int16_t end) const
{
    const int32_t chain = linkOf(line).chain;
    if (chain < 0) {
        return -1;
    }
    int32_t other = end == ENDV ? linkOf(line).next : linkOf(line).prev;
    if (other < 0 && mChains[static_cast<std::size_t>(chain)].closed) {
        const Chain& loop = mChains[static_cast<std::size_t>(chain)];
        other = end == ENDV ? loop.head : loop.tail;
    }
    return other == line ? -1 : other;
}

inline void GeneratePolylineEngine::pushBack(int32_t chain, int32_t line)
{
    Chain& c = mChains[static_cast<std::size_t>(chain)];
    linkOf(line).prev = c.tail;
    linkOf(line).next = -1;
    if (c.tail >= 0) {
        linkOf(c.tail).next = line;
    } else {
        c.head = line;
    }
    c.tail = line;
    ++c.count;
    linkOf(line).chain = chain;
}

inline void GeneratePolylineEngine::pushFront(int32_t chain, int32_t line)
{
    Chain& c = mChains[static_cast<std::size_t>(chain)];
    linkOf(line).next = c.head;
    linkOf(line).prev = -1;
    if (c.head >= 0) {
        linkOf(c.head).prev = line;
    } else {
        c.tail = line;
    }
    c.head = line;
    ++c.count;
    linkOf(line).chain = chain;
}

inline void GeneratePolylineEngine::attachFree(int32_t free, int16_t freeEnd, int32_t line, int16_t lineEnd)
{
    // As Line::joinWith: at the chain's last edge the free line goes last,
    // starting at the touching end, else first, ending there.
    const int32_t chain = linkOf(line).chain;
    if (lineEnd == ENDV) {
        if (freeEnd != STARTV) {
            turn(free);
        }
        pushBack(chain, free);
    } else {
        if (freeEnd == STARTV) {
            turn(free);
        }
        pushFront(chain, free);
    }
}

inline void GeneratePolylineEngine::followJoin(int32_t line, int32_t other, int16_t otherEnd)
{
    // Line::joinWith step by step, on the engine's chains: the same tests,
    // the same lines turned round and the same order of edges.
    if (line == other) {
        return;
    }
    const Location2 target = endPointOf(other, otherEnd);
    auto manhattan = [&target](const Location2& p) { return std::fabs(p.x - target.x) + std::fabs(p.y - target.y); };
    const int16_t myEnd = manhattan(endPointOf(line, ENDV)) <= manhattan(endPointOf(line, STARTV)) ? ENDV : STARTV;
    if (neighbourOf(line, myEnd) >= 0 || neighbourOf(other, otherEnd) >= 0) {
        return;
    }
    const int32_t mine = linkOf(line).chain;
    const int32_t theirs = linkOf(other).chain;
    if (mine < 0 && theirs < 0) {
        const auto chain = static_cast<int32_t>(mChains.size());
        Chain created;
        created.creator = line;
        mChains.push_back(created);
        if (myEnd == otherEnd) {
            turn(other);
            otherEnd = otherEnd == ENDV ? STARTV : ENDV;
        }
        if (otherEnd == ENDV) {
            pushBack(chain, other);
            pushBack(chain, line);
        } else {
            pushBack(chain, line);
            pushBack(chain, other);
        }
    } else if (mine < 0) {
        attachFree(line, myEnd, other, otherEnd);
    } else if (theirs < 0) {
        attachFree(other, otherEnd, line, myEnd);
    } else if (mine == theirs) {
        if (myEnd != otherEnd) {
            mChains[static_cast<std::size_t>(mine)].closed = true;
        }
    } else {
        // Two chains: this line's chain moves into the other's.
        mMoved.clear();
        appendFollowedChain(mine, mMoved);
        mChains[static_cast<std::size_t>(mine)].alive = false;
        const bool turned = myEnd == otherEnd;
        if (turned) {
            for (const int32_t moved : mMoved) {
                turn(moved);
            }
        }
        if (otherEnd == ENDV) {
            // After the other chain's last edge: in order, or from the last.
            if (turned) {
                for (auto it = mMoved.rbegin(); it != mMoved.rend(); ++it) {
                    pushBack(theirs, *it);
                }
            } else {
                for (const int32_t moved : mMoved) {
                    pushBack(theirs, moved);
                }
            }
        } else if (turned) {
            // Before the other chain's first edge, from the last.
            for (const int32_t moved : mMoved) {
                pushFront(theirs, moved);
            }
        } else {
            for (auto it = mMoved.rbegin(); it != mMoved.rend(); ++it) {
                pushFront(theirs, *it);
            }
        }
    }
}

void GeneratePolylineEngine::buildChains()
{
    // The lines of the chains in order, one chain after another: the lines
    // lie scattered in memory and are fetched kAhead lines before their turn.
    LargeArray<int32_t> alive;
    LargeArray<std::size_t> starts;
    std::size_t placed = 0;
    for (std::size_t c = 0; c < mChains.size(); ++c) {
        if (mChains[c].alive) {
            alive.push_back(static_cast<int32_t>(c));
            starts.push_back(placed);
            placed += static_cast<std::size_t>(mChains[c].count);
        }
    }
    LineList sequence(placed);
    LargeArray<uint32_t> turns(placed);
    fillFollowedChains(alive, starts, sequence, turns);
    starts.push_back(placed);
    constexpr std::size_t kAhead = 16;
    auto fetch = [this, &sequence](std::size_t k) {
        if (k < sequence.size()) {
            fetchObject(mLines[static_cast<std::size_t>(sequence[k])], sizeof(Line));
        }
    };
    for (std::size_t k = 0; k < kAhead; ++k) {
        fetch(k);
    }
    for (std::size_t n = 0; n < alive.size(); ++n) {
        const Chain& chain = mChains[static_cast<std::size_t>(alive[n])];
        // As a join makes and keeps it: the attributes of the line that
        // started the chain, no arrows, the edges, then the box.
        auto* poly = new polyLine(static_cast<int32_t>(starts[n + 1] - starts[n]));
        poly->copyAttributesFrom(*mLines[static_cast<std::size_t>(chain.creator)]);
        poly->dropEndRecord();
        for (std::size_t k = starts[n]; k < starts[n + 1]; ++k) {
            fetch(k + kAhead);
            Line* const line = mLines[static_cast<std::size_t>(sequence[k])];
            makeTurns(*line, turns[k]);
            poly->appendEdge(line);
        }
        if (chain.closed) {
            poly->setClosed(true);
        }
        poly->recalculate();
    }
    mChains.clear();
}

void GeneratePolylineEngine::handlePair(int32_t i, int32_t j, const int32_t*)
{
    joinLines(records[static_cast<std::size_t>(i)].index, records[static_cast<std::size_t>(j)].index);
}

void GeneratePolylineEngine::handlePlainPair(int32_t first, int32_t second)
{
    // Point 2i is the start of line i, 2i + 1 its end, as with the records
    // of addLineEnds; the test of areApart on the lines' states.
    const int32_t lineA = first >> 1;
    const int32_t lineB = second >> 1;
    if (lineA != lineB && linkOf(lineA).look == linkOf(lineB).look) {
        joinLines(lineA, lineB);
    }
}

void GeneratePolylineEngine::prefetchPlainPoint(int32_t point) const
{
    __builtin_prefetch(&mStates[static_cast<std::size_t>(point >> 1)]);
}

inline void GeneratePolylineEngine::joinLines(int32_t lineA, int32_t lineB)
{
    // The ends, neighbours and owners of the polylines, or of the chains the
    // engine follows.
    auto endOf = [this](int32_t line, int16_t end) {
        if (!mFollowing) {
            return lineEnd(*mLines[static_cast<std::size_t>(line)], end);
        }
        return LineEnd{endPointOf(line, end), neighbourOf(line, end) >= 0};
    };
    auto isOwned = [this](int32_t line) {
        return mFollowing ? linkOf(line).chain >= 0
                          : mLines[static_cast<std::size_t>(line)]->getOwnerPolyLine() != nullptr;
    };
    auto join = [this](int32_t line, int32_t other, int16_t otherEnd) {
        if (mFollowing) {
            followJoin(line, other, otherEnd);
        } else {
            mLines[static_cast<std::size_t>(line)]->joinWith(*mLines[static_cast<std::size_t>(other)], otherEnd);
        }
    };
    // The pairs of ends in the order in which they are preferred: (end of A,
    // end of B). An end that already has a neighbour was joined at an earlier
    // pair (it may touch this line's other end too, as the two lines of a
    // closed loop do), so the next pair is tried.
    static constexpr std::array<std::pair<int16_t, int16_t>, 4> kOrder{
        {{STARTV, STARTV}, {STARTV, ENDV}, {ENDV, STARTV}, {ENDV, ENDV}}};
    // Nothing changes until the join: each end is looked at once.
    const std::array<LineEnd, 2> endsOfA{endOf(lineA, STARTV), endOf(lineA, ENDV)};
    const std::array<LineEnd, 2> endsOfB{endOf(lineB, STARTV), endOf(lineB, ENDV)};
    for (const auto& [endA, endB] : kOrder) {
        const LineEnd& atA = endsOfA[endA == STARTV ? 0 : 1];
        const LineEnd& atB = endsOfB[endB == STARTV ? 0 : 1];
        if (!isNearer(atA.point, atB.point, tolerance) || atA.joined || atB.joined) {
            continue;
        }
        // Normally A joins B at B's end; a free A is taken into B's polyline
        // from B's side.
        if (!isOwned(lineA) && isOwned(lineB)) {
            join(lineB, lineA, endA);
        } else {
            join(lineA, lineB, endB);
        }
        return;
    }
}

namespace {

// The fields of the polyline that the joins would have made of a chain: the
// attributes of the line that started it, without arrows; a lone line's
// (chain -1) are those of a new polyline.
void takeChainFields(polyLine& fields, const GeneratePolylineEngine& engine, const std::vector<Line*>& lines,
                     int32_t chain)
{
    if (chain >= 0) {
        fields.copyAttributesFrom(*lines[static_cast<std::size_t>(engine.followedChainCreator(chain))]);
        fields.dropEndRecord();
        fields.setClosed(engine.isFollowedChainClosed(chain));
    }
}

// copiesOfFollowedChains where every line is a plain Line, which each copy
// takes in itself (see movesIntoCopy): each line is visited once, in list
// order, which is mostly the order in which the lines lie in memory, instead
// of in chain order, where nearly every line is a fresh cache miss. The
// copies are made first; each line is then turned as its joins turned it,
// placed in its slot of its copy and added to the bounds of the copy's
// edges; each copy finally takes in its edges and its box from those.
void copiesOfPlainChains(const GeneratePolylineEngine& engine, std::vector<Line*>& lines,
                         std::span<const int32_t> sequence, std::span<const uint32_t> turns,
                         std::span<const std::size_t> starts, std::span<const int32_t> chains, bool closeOpen,
                         bool closedOnly, bool clean, std::vector<std::shared_ptr<polyLineS>>& result)
{
    const std::size_t placed = sequence.size();
    std::vector<std::shared_ptr<polyLineS>> copies(chains.size());
    std::vector<bool> closed(chains.size());
    // What placing a line needs of its copy, the bounds of the copy's edges
    // beside it: the lines of a copy lie anywhere in the list, so each line
    // placed meets its copy's record afresh, and one record costs one cache
    // miss where two arrays cost two. The bounds grow as BoundingBox grows
    // them, from the same start.
    struct CopyRecord {
        polyLine::EdgePlacement placement;
        double minX;
        double maxX;
        double minY;
        double maxY;

        void extend(const Location2& p)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    };
    const BoundingBox empty(0, 1, 0);
    std::vector<CopyRecord> records(chains.size(), CopyRecord{{}, empty.minX, empty.maxX, empty.minY, empty.maxY});
    // The line whose attributes a chain takes is fetched kChainsAhead chains
    // before its turn, its list entry twice as many chains before, and the
    // chain, which names the line, three times as many.
    constexpr std::size_t kChainsAhead = 4;
    auto fetchCreator = [&](std::size_t n) {
        if (const std::size_t far = n + 2 * kChainsAhead; far < chains.size() && chains[far] >= 0) {
            engine.prefetchFollowedChain(chains[far]);
        }
        if (const std::size_t near = n + kChainsAhead; near < chains.size() && chains[near] >= 0) {
            __builtin_prefetch(&lines[static_cast<std::size_t>(engine.followedChainCreator(chains[near]))]);
        }
        if (n < chains.size() && chains[n] >= 0) {
            fetchObject(lines[static_cast<std::size_t>(engine.followedChainCreator(chains[n]))], sizeof(Line));
        }
    };
    for (std::size_t n = 0; n < kChainsAhead; ++n) {
        fetchCreator(n);
    }
    for (std::size_t n = 0; n < chains.size(); ++n) {
        fetchCreator(n + kChainsAhead);
        polyLine fields;
        takeChainFields(fields, engine, lines, chains[n]);
        closed[n] = fields.isClosed();
        copies[n] = std::make_shared<polyLineS>(fields, false);
        records[n].placement = copies[n]->edgePlacement();
    }

    // Where each line goes, by its place in the list: its copy, its slot
    // there and the turns it is owed.
    struct Place {
        int32_t copy = 0;
        int32_t slot = 0;
        uint32_t turns = 0;
    };
    LargeArray<Place> placeOf(lines.size());
    for (std::size_t n = 0; n < chains.size(); ++n) {
        for (std::size_t k = starts[n]; k < starts[n + 1]; ++k) {
            placeOf[static_cast<std::size_t>(sequence[k])] = {static_cast<int32_t>(n),
                                                             static_cast<int32_t>(k - starts[n]), turns[k]};
        }
    }
    // The bounds of each copy's edges, taken as the lines are placed: in
    // list order, not in slot order as the copy's own recalculate takes
    // them, which gives the same bounds unless one of them is zero, where
    // +0 and -0 compare equal and the first met is kept (the copy then
    // takes them itself).
    constexpr std::size_t kLinesAhead = 8;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + kLinesAhead < lines.size() && lines[i + kLinesAhead] != nullptr) {
            fetchObject(lines[i + kLinesAhead], sizeof(Line));
        }
        Line* const line = lines[i];
        if (line == nullptr) {
            continue;
        }
        const Place& place = placeOf[i];
        const auto n = static_cast<std::size_t>(place.copy);
        makeTurns(*line, place.turns);
        CopyRecord& record = records[n];
        polyLine::placeEdge(record.placement, *line, place.slot);
        const pvector& geometry = line->getPvector();
        record.extend(geometry.getEndPoint(STARTV));
        record.extend(geometry.getEndPoint(ENDV));
    }

    LargeArray<Line*> inOrder(placed);
    for (std::size_t k = 0; k < placed; ++k) {
        inOrder[k] = lines[static_cast<std::size_t>(sequence[k])];
    }
    for (std::size_t n = 0; n < chains.size(); ++n) {
        const std::size_t first = starts[n];
        const std::size_t size = starts[n + 1] - first;
        std::shared_ptr<polyLineS>& copy = copies[n];
        copy->adoptPlacedEdges(std::span<Line* const>(inOrder.data() + first, size));
        copy->setClosed(closed[n]);
        BoundingBox box = empty;
        box.minX = records[n].minX;
        box.maxX = records[n].maxX;
        box.minY = records[n].minY;
        box.maxY = records[n].maxY;
        if (box.minX == 0.0 || box.maxX == 0.0 || box.minY == 0.0 || box.maxY == 0.0) {
            copy->recalculate();
        } else {
            copy->recalculateFrom(box);
        }
        if (finishCopy(*copy, closeOpen, closedOnly, clean)) {
            result.push_back(std::move(copy));
        } else {
            copy.reset();
        }
    }
}

// The results from the chains the engine followed and left: the same as
// from the polylines it would have built (see copiesOfPolylines), without
// building them.
void copiesOfFollowedChains(const GeneratePolylineEngine& engine, std::vector<Line*>& lines, bool closeOpen,
                            bool closedOnly, bool clean, std::vector<std::shared_ptr<polyLineS>>& result)
{
    // The chains in the order of their first line, a line that joined
    // nothing as one of its own, and the lines of each in a row.
    // Arrays as large as the list come from the large-array allocator, which
    // keeps them for the next call instead of mapping fresh memory.
    LargeArray<int32_t> sequence(lines.size());
    LargeArray<uint32_t> turns(lines.size()); // those still owed to each line
    LargeArray<std::size_t> starts;
    LargeArray<int32_t> chains; // the chain of each, -1 for a lone line
    std::vector<bool> seen(static_cast<std::size_t>(engine.followedChainCount()), false);
    std::size_t placed = 0;
    // The chain of a line is fetched kLinesAhead lines before its turn.
    constexpr std::size_t kLinesAhead = 16;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + kLinesAhead < lines.size()) {
            if (const int32_t ahead = engine.followedChainOf(static_cast<int32_t>(i + kLinesAhead)); ahead >= 0) {
                engine.prefetchFollowedChain(ahead);
            }
        }
        const auto line = static_cast<int32_t>(i);
        const int32_t chain = engine.followedChainOf(line);
        if (chain < 0) {
            if (closedOnly) {
                delete lines[i];
                lines[i] = nullptr;
                continue;
            }
            starts.push_back(placed);
            chains.push_back(-1);
            sequence[placed++] = line;
        } else if (!seen[static_cast<std::size_t>(chain)]) {
            seen[static_cast<std::size_t>(chain)] = true;
            starts.push_back(placed);
            chains.push_back(chain);
            placed += static_cast<std::size_t>(engine.followedChainSize(chain));
        }
    }
    sequence.resize(placed);
    turns.resize(placed);
    engine.fillFollowedChains(chains, starts, sequence, turns);
    starts.push_back(placed);
    if (engine.followedLinesArePlain()) {
        copiesOfPlainChains(engine, lines, sequence, turns, starts, chains, closeOpen, closedOnly, clean, result);
        return;
    }

    // The lines lie scattered in memory: each is fetched kAhead lines before
    // its turn, as is the line whose attributes a chain takes kChainsAhead
    // chains before, their addresses looked up in a pass of their own.
    LargeArray<Line*> inOrder(sequence.size());
    for (std::size_t k = 0; k < sequence.size(); ++k) {
        inOrder[k] = lines[static_cast<std::size_t>(sequence[k])];
    }
    auto creatorOf = [&engine, &lines](int32_t chain) {
        return lines[static_cast<std::size_t>(engine.followedChainCreator(chain))];
    };
    constexpr std::size_t kAhead = 16;
    constexpr std::size_t kChainsAhead = 2;
    auto fetch = [&inOrder](std::size_t k) {
        if (k < inOrder.size()) {
            fetchObject(inOrder[k], sizeof(Line));
        }
    };
    auto fetchCreator = [&chains, &creatorOf](std::size_t n) {
        if (n < chains.size() && chains[n] >= 0) {
            fetchObject(creatorOf(chains[n]), sizeof(Line));
        }
    };
    for (std::size_t k = 0; k < kAhead; ++k) {
        fetch(k);
    }
    for (std::size_t n = 0; n < kChainsAhead; ++n) {
        fetchCreator(n);
    }
    std::vector<Line*> left;
    for (std::size_t n = 0; n + 1 < starts.size(); ++n) {
        fetchCreator(n + kChainsAhead);
        // The fields of the polyline the joins would have made: a lone line's
        // is a new polyline, a chain's takes the attributes of the line that
        // started it.
        polyLine fields;
        takeChainFields(fields, engine, lines, chains[n]);
        const std::size_t first = starts[n];
        const std::span<Line* const> edges(inOrder.data() + first, starts[n + 1] - first);
        left.clear();
        // Each line gets the direction its joins gave it as it is taken in.
        std::shared_ptr<polyLineS> copy = copyWithEdges(fields, edges, left, [&](std::size_t k) {
            fetch(first + k + kAhead);
            makeTurns(*edges[k], turns[first + k]);
        });
        // The lines that were copied go as the polyline would have taken them.
        for (Line* line : left) {
            line->releaseIdentity();
            delete line;
        }
        if (finishCopy(*copy, closeOpen, closedOnly, clean)) {
            result.push_back(std::move(copy));
        }
    }
}

// The results from the polylines that own the lines after the joins.
void copiesOfPolylines(std::vector<Line*>& lines, bool closeOpen, bool closedOnly, bool clean,
                       std::vector<std::shared_ptr<polyLineS>>& result)
{
    // The polylines that now own the lines, in the order of their first line
    // in the list, so that the result's order follows the input.
    std::vector<polyLine*> chains;
    std::unordered_set<polyLine*> seen;
    for (Line*& line : lines) {
        polyLine* owner = line->getOwnerPolyLine();
        if (owner == nullptr) {
            if (closedOnly) {
                delete line;
                line = nullptr;
                continue;
            }
            owner = new polyLine;
            owner->appendEdge(line);
            owner->recalculate();
        }
        if (seen.insert(owner).second) {
            chains.push_back(owner);
        }
    }

    std::vector<Line*> left;
    for (std::size_t k = 0; k < chains.size(); ++k) {
        // The chains and their lines lie scattered in memory: the chain after
        // next and the lines of the next chain are fetched while this one is
        // copied.
        if (k + 2 < chains.size()) {
            fetchObject(chains[k + 2], sizeof(polyLine));
        }
        if (k + 1 < chains.size()) {
            const polyLine* const next = chains[k + 1];
            for (int32_t i = 0; i < next->numEdges(); ++i) {
                fetchObject(&next->getLine(i), sizeof(Line));
            }
        }
        polyLine*& chain = chains[k];
        std::shared_ptr<polyLineS> copy = copyWithEdges(*chain, chain->getEdges(), left, [](std::size_t) {});
        // The chain goes (with the lines it still owns) as soon as it is
        // copied, so that the next copies take the memory it leaves.
        delete chain;
        chain = nullptr;
        if (finishCopy(*copy, closeOpen, closedOnly, clean)) {
            result.push_back(std::move(copy));
        }
    }
}

} // namespace

std::vector<std::shared_ptr<polyLineS>> generatePolylines(std::vector<Line*>& lines, bool closeOpen,
                                                          bool closedOnly, bool clean)
{
    std::vector<std::shared_ptr<polyLineS>> result;
    lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());
    GeneratePolylineEngine engine(lines, GeneratePolylineEngine::kLineEndTolerance);
    engine.keepFollowedChains();
    engine.runOnLineEnds();
    if (engine.hasFollowedChains()) {
        copiesOfFollowedChains(engine, lines, closeOpen, closedOnly, clean, result);
    } else {
        copiesOfPolylines(lines, closeOpen, closedOnly, clean, result);
    }
    lines.clear();
    return result;
}
