#include "foundation/GeneratePolylineEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "cad/Line.h"
#include "cad/polyLine.h"

namespace {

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

double distance(const Location2& a, const Location2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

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

// The chain as a polyLineS of its own: its fields, then its edges in slot
// order, each a copy as polyLineS(const polyLine&) makes them or, where that
// is the same, the edge itself taken out of the chain.
std::shared_ptr<polyLineS> independentCopy(polyLine& chain)
{
    auto copy = std::make_shared<polyLineS>(chain, false);
    const int32_t slots = chain.numEdges();
    for (int32_t i = 0; i < slots; ++i) {
        if (chain.isEdgeSlotEmpty(i)) {
            continue;
        }
        Line* edge = &chain.getLine(i);
        if (movesIntoCopy(*edge)) {
            chain.detachEdge(edge, true);
        } else {
            edge = static_cast<Line*>(edge->clone());
            edge->setListIndex(-1);
        }
        copy->appendEdge(edge);
    }
    copy->setClosed(chain.isClosed());
    copy->recalculate();
    return copy;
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
    // The list entry is fetched kSlotAhead records before its line is.
    constexpr std::size_t kSlotAhead = 32;
    const auto at = static_cast<std::size_t>(record);
    if (at + kSlotAhead < records.size()) {
        __builtin_prefetch(&mLines[static_cast<std::size_t>(records[at + kSlotAhead].index)]);
    }
    fetchObject(lineOf(record), sizeof(Line));
}

Line* GeneratePolylineEngine::lineOf(int32_t record) const
{
    return mLines[static_cast<std::size_t>(records[static_cast<std::size_t>(record)].index)];
}

bool GeneratePolylineEngine::areApart(int32_t i, int32_t j) const
{
    const Line& a = *lineOf(i);
    const Line& b = *lineOf(j);
    return &a == &b || a.getLineWeight() != b.getLineWeight() ||
           a.getEffectiveLayerId() != b.getEffectiveLayerId() || !(a.getByLayerColor() == b.getByLayerColor()) ||
           a.getLineStyle() != b.getLineStyle();
}

void GeneratePolylineEngine::handlePair(int32_t i, int32_t j, const int32_t*)
{
    Line& a = *lineOf(i);
    Line& b = *lineOf(j);
    // The pairs of ends in the order in which they are preferred: (end of A,
    // end of B). An end that already has a neighbour was joined at an earlier
    // pair (it may touch this line's other end too, as the two lines of a
    // closed loop do), so the next pair is tried.
    static constexpr std::array<std::pair<int16_t, int16_t>, 4> kOrder{
        {{STARTV, STARTV}, {STARTV, ENDV}, {ENDV, STARTV}, {ENDV, ENDV}}};
    // Nothing changes until the join: each end is looked at once.
    const std::array<LineEnd, 2> endsOfA{lineEnd(a, STARTV), lineEnd(a, ENDV)};
    const std::array<LineEnd, 2> endsOfB{lineEnd(b, STARTV), lineEnd(b, ENDV)};
    for (const auto& [endA, endB] : kOrder) {
        const LineEnd& atA = endsOfA[endA == STARTV ? 0 : 1];
        const LineEnd& atB = endsOfB[endB == STARTV ? 0 : 1];
        if (!(distance(atA.point, atB.point) < tolerance) || atA.joined || atB.joined) {
            continue;
        }
        // Normally A joins B at B's end; a free A is taken into B's polyline
        // from B's side.
        if (a.getOwnerPolyLine() == nullptr && b.getOwnerPolyLine() != nullptr) {
            b.joinWith(a, endA);
        } else {
            a.joinWith(b, endB);
        }
        return;
    }
}

std::vector<std::shared_ptr<polyLineS>> generatePolylines(std::vector<Line*>& lines, bool closeOpen,
                                                          bool closedOnly, bool clean)
{
    std::vector<std::shared_ptr<polyLineS>> result;
    lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());
    {
        GeneratePolylineEngine engine(lines, GeneratePolylineEngine::kLineEndTolerance);
        engine.addLineEnds();
        engine.run();
    }

    // The polylines that now own the lines, in the order of their first line
    // in the list, so that the result's order follows the input.
    std::vector<polyLine*> chains;
    std::unordered_set<polyLine*> seen;
    for (Line*& line : lines) {
        if (line == nullptr) {
            continue;
        }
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
    lines.clear();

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
        std::shared_ptr<polyLineS> copy = independentCopy(*chain);
        // The chain goes (with the lines it still owns) as soon as it is
        // copied, so that the next copies take the memory it leaves.
        delete chain;
        chain = nullptr;
        bool keep = !closedOnly || copy->isClosed();
        if (!keep && closeOpen && copy->numEdges() >= 2) {
            const Location2 from = copy->getLastLine()->getEndPoint(ENDV);
            const Location2 to = copy->getFirstLine()->getEndPoint(STARTV);
            copy->appendEdge(new Line(pvector(from, to)));
            copy->setClosed(true);
            copy->recalculate();
            keep = true;
        }
        if (!keep) {
            continue;
        }
        if (copy->isClosed()) {
            copy->fixOrientation();
            if (clean) {
                // Lines count as one when their directions agree to 1e-9, as
                // they always have here.
                copy->removeRedundantEdges(GeneratePolylineEngine::kLineEndTolerance, 1e-9, 0.0);
            }
        }
        result.push_back(std::move(copy));
    }
    return result;
}
