// Tracing the contour lines of a terrain surface: every triangle is cut at
// every level it spans, the pieces meet in a graph of exactly equal points,
// and the graph's components are walked into polylines.
#include "terrain/TerrainContour.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "host/DebugOutput.h"
#include "terrain/TBspTree.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace TerrainSpace {

namespace {

// The surface spans too many levels: the user may take a larger interval.
constexpr int kTooManyContoursQuestion = 272032261;
// A contour ends inside the terrain.
constexpr long long kContourEndsInside = 314010040;
constexpr int32_t kMostContourLevels = 1000;
// The most pieces room is made for before tracing.
constexpr size_t kMostReservedPieces = size_t(1) << 24;

} // namespace

// The pieces of all levels, joined where their ends are the same point
// (equal in x, y and z to the last bit), over the outline and holes of the
// surface (contours may end there). Each end is matched as its piece comes:
// a node is made at the first end at its point (a piece whose ends are one
// new point makes two), later ends there join it, and a piece whose ends
// are both the one node already made is left out. The nodes are found by
// the cell of a grid over the surface's box that their point lies in, so
// that the pieces of nearby triangles, traced one after another, look in
// nearby cells. The nodes are walked in the order of a point tree over the
// surface's box that held them in the order they were made, so that where
// the lines start and which comes first stays as it was when such a tree
// kept them. A node's component kind: 1 an open chain, 2 a closed loop,
// 3 a component that branches.
class ContourGraph {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    ContourGraph(const TerrainSurface& surface) : mPerimeter(surface.getPerimeter()), mHoles(surface.getHoles())
    {
        mBox = surface.getBounds();
        if (!(mBox.xTo > mBox.xFrom) || !(mBox.yTo > mBox.yFrom)) {
            mBox = surface.getPerimeter().getBox();
        }
    }

    // Makes room for about this many pieces (0 when not known) and lays
    // the grid out for them: about one cell a piece.
    void reserve(size_t pieces)
    {
        if (pieces > 0) {
            mPieces.reserve(pieces);
            mPoints.reserve(pieces + pieces / 8 + 16);
            mNextInCell.reserve(pieces + pieces / 8 + 16);
        }
        const double cells = double(std::clamp<size_t>(pieces, kFewestCells, kMostCells));
        const double width = mBox.xTo - mBox.xFrom;
        const double height = mBox.yTo - mBox.yFrom;
        double columns = 1.0;
        double rows = 1.0;
        if (width > 0.0 && height > 0.0 && std::isfinite(width) && std::isfinite(height)) {
            columns = std::clamp(std::round(std::sqrt(cells * width / height)), 1.0, cells);
            rows = std::clamp(std::round(cells / columns), 1.0, cells);
            mColumnScale = columns / width;
            mRowScale = rows / height;
        } else {
            mColumnScale = 0.0;
            mRowScale = 0.0;
        }
        mColumns = size_t(columns);
        mRows = size_t(rows);
        mFirstInCell.assign(mColumns * mRows, kNone);
    }

    void addSegment(const Location3& first, const Location3& second)
    {
        const size_t firstCell = cellOf(first);
        uint32_t a = nodeAt(first, firstCell);
        const bool madeFirst = a == kNone;
        if (madeFirst) {
            a = makeNode(first, firstCell);
        }
        uint32_t b = kNone;
        if (first.x == second.x && first.y == second.y && first.z == second.z) {
            if (!madeFirst) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                     "(gn1 == NULL) || (gn2 == NULL) || (gn1 != gn2)");
                return;
            }
            // The second end is a node of its own that no later end joins.
            b = makeNode(second, kNoCell);
        } else {
            const size_t secondCell = cellOf(second);
            b = nodeAt(second, secondCell);
            if (b == kNone) {
                b = makeNode(second, secondCell);
            }
        }
        mPieces.push_back({a, b});
    }

    // Makes the neighbour lists from the pieces.
    void connect()
    {
        const size_t nodes = mPoints.size();
        std::vector<uint32_t>().swap(mFirstInCell);
        std::vector<uint32_t>().swap(mNextInCell);
        // The walk follows the point tree's order over the nodes as made.
        mWalk = tbspInsertionWalk(mBox, kTreeCapacity, mPoints);
        // Room for every link of a node, counted first; a piece joining two
        // nodes joined before adds none.
        mLinkStart.assign(nodes + 1, 0);
        for (const auto& [a, b] : mPieces) {
            ++mLinkStart[a + 1];
            ++mLinkStart[b + 1];
        }
        for (size_t n = 0; n < nodes; ++n) {
            mLinkStart[n + 1] += mLinkStart[n];
        }
        mLinks.assign(mLinkStart[nodes], kNone);
        mDegree.assign(nodes, 0);
        for (const auto& [a, b] : mPieces) {
            link(a, b);
            link(b, a);
        }
        mKind.assign(nodes, 0);
        mVisited.assign((nodes + 63) / 64, 0);
        std::vector<std::pair<uint32_t, uint32_t>>().swap(mPieces);
    }

    // Gives every node the kind of its component, and traces the ends that
    // lie inside the terrain.
    void classifyComponents()
    {
        std::fill(mVisited.begin(), mVisited.end(), uint64_t(0));
        std::vector<uint32_t> stack;
        std::vector<uint32_t> visits;
        visits.reserve(mPoints.size());
        for (const uint32_t start : mWalk) {
            if (isVisited(start)) {
                continue;
            }
            const size_t componentStart = visits.size();
            uint8_t kind = 2;
            stack.assign(1, start);
            uint32_t current = start;
            while (current != kNone) {
                if (!isVisited(current)) {
                    markVisited(current);
                    visits.push_back(current);
                    const size_t degree = degreeOf(current);
                    if (degree >= 3) {
                        kind = 3;
                    } else if (degree == 1 && kind != 3) {
                        kind = 1;
                    }
                    const Location3& node = mPoints[current];
                    if (degree % 2 == 1 && !onAnyOutline(node)) {
                        reportInternalError(__FILE_NAME__, __LINE__, kContourEndsInside);
                        std::ostringstream line;
                        line.imbue(std::locale::classic());
                        line << std::setprecision(20) << "x = " << node.x << " y = " << node.y << " z = " << node.z
                             << "\n";
                        host::outputDebugString(line.str());
                    }
                }
                // The node is come back to only if it has another way on:
                // one without would be passed over when the walk goes back.
                const uint32_t* neighbours = neighboursOf(current);
                const size_t degree = degreeOf(current);
                size_t at = 0;
                while (at < degree && isVisited(neighbours[at])) {
                    ++at;
                }
                if (at < degree) {
                    size_t other = at + 1;
                    while (other < degree && isVisited(neighbours[other])) {
                        ++other;
                    }
                    if (other < degree) {
                        stack.push_back(current);
                    }
                    current = neighbours[at];
                    continue;
                }
                current = kNone;
                while (!stack.empty()) {
                    const uint32_t back = stack.back();
                    if (firstUnvisited(back) != kNone) {
                        current = back;
                        break;
                    }
                    stack.pop_back();
                }
            }
            for (size_t v = componentStart; v < visits.size(); ++v) {
                mKind[visits[v]] = kind;
            }
        }
        numberInOrder(visits);
    }

    // Starts the walk over the nodes again, every node unvisited.
    void restart()
    {
        std::fill(mVisited.begin(), mVisited.end(), uint64_t(0));
        mCursor = 0;
    }

    // The polylines of the next component start found from the cursor;
    // false when there is none left.
    bool nextPolylines(std::vector<TerrainPolygon>& out)
    {
        while (mCursor < mWalk.size()) {
            const uint32_t index = mWalk[mCursor++];
            if (isVisited(index)) {
                continue;
            }
            const bool end = degreeOf(index) == 1;
            const uint8_t kind = mKind[index];
            if (kind == 2 || (kind == 1 && end)) {
                out.push_back(traceSimple(index));
                return true;
            }
            if (kind == 3 && end) {
                traceBranches(index, out);
                return true;
            }
        }
        return false;
    }

private:
    // The leaf size of the point tree whose order the walk follows.
    static constexpr int32_t kTreeCapacity = 64;
    // The fewest and most cells of the grid the nodes are found by.
    static constexpr size_t kFewestCells = 64;
    static constexpr size_t kMostCells = size_t(1) << 24;
    static constexpr size_t kNoCell = SIZE_MAX;

    bool isVisited(uint32_t node) const { return ((mVisited[node >> 6] >> (node & 63)) & 1) != 0; }
    void markVisited(uint32_t node) { mVisited[node >> 6] |= uint64_t(1) << (node & 63); }
    const uint32_t* neighboursOf(uint32_t node) const { return mLinks.data() + mLinkStart[node]; }
    size_t degreeOf(uint32_t node) const { return mDegree[node]; }
    bool isAdjacent(uint32_t node, uint32_t other) const
    {
        const uint32_t* begin = neighboursOf(node);
        const uint32_t* end = begin + mDegree[node];
        return std::find(begin, end, other) != end;
    }
    uint32_t firstUnvisited(uint32_t node) const
    {
        const uint32_t* neighbours = neighboursOf(node);
        for (size_t i = 0, n = mDegree[node]; i < n; ++i) {
            if (!isVisited(neighbours[i])) {
                return neighbours[i];
            }
        }
        return kNone;
    }
    // Appends the link in the node's room unless the node has it.
    void link(uint32_t from, uint32_t to)
    {
        if (!isAdjacent(from, to)) {
            mLinks[mLinkStart[from] + mDegree[from]++] = to;
        }
    }

    // The cell of the grid a point lies in; points off the box (or not a
    // number) in the nearest cell, the same for the same point.
    size_t cellOf(const Location3& p) const
    {
        const double column = (p.x - mBox.xFrom) * mColumnScale;
        const double row = (p.y - mBox.yFrom) * mRowScale;
        const size_t c = column > 0.0 ? (column < double(mColumns) ? size_t(column) : mColumns - 1) : 0;
        const size_t r = row > 0.0 ? (row < double(mRows) ? size_t(row) : mRows - 1) : 0;
        return r * mColumns + c;
    }
    // The node at exactly the point, kNone when there is none (a point that
    // is not equal to itself, not a number, matches none).
    uint32_t nodeAt(const Location3& p, size_t cell) const
    {
        for (uint32_t n = mFirstInCell[cell]; n != kNone; n = mNextInCell[n]) {
            const Location3& q = mPoints[n];
            if (q.x == p.x && q.y == p.y && q.z == p.z) {
                return n;
            }
        }
        return kNone;
    }
    // A new node at the point, found from now on in the cell (kNoCell: in
    // none).
    uint32_t makeNode(const Location3& p, size_t cell)
    {
        if (mPoints.size() >= size_t(kNone) - 1) {
            throw std::length_error("too many contour points");
        }
        const auto n = uint32_t(mPoints.size());
        mPoints.push_back(p);
        if (cell == kNoCell) {
            mNextInCell.push_back(kNone);
        } else {
            mNextInCell.push_back(mFirstInCell[cell]);
            mFirstInCell[cell] = n;
        }
        return n;
    }

    // Numbers the nodes anew in the order given (each node once), their
    // links, kinds and the walk with them. Numbered in the order the
    // components were first visited, the nodes of a line lie mostly in a
    // row, and tracing it reads memory in order instead of waiting on each
    // node in turn.
    void numberInOrder(const std::vector<uint32_t>& order)
    {
        const size_t nodes = order.size();
        std::vector<uint32_t> renumbered(nodes);
        for (size_t k = 0; k < nodes; ++k) {
            renumbered[order[k]] = uint32_t(k);
        }
        std::vector<Location3> points(nodes);
        std::vector<uint32_t> degrees(nodes);
        std::vector<uint8_t> kinds(nodes);
        std::vector<uint32_t> starts(nodes + 1);
        starts[0] = 0;
        for (size_t k = 0; k < nodes; ++k) {
            const uint32_t old = order[k];
            points[k] = mPoints[old];
            degrees[k] = mDegree[old];
            kinds[k] = mKind[old];
            starts[k + 1] = starts[k] + mDegree[old];
        }
        std::vector<uint32_t> links(starts[nodes]);
        for (size_t k = 0; k < nodes; ++k) {
            const uint32_t* from = neighboursOf(order[k]);
            for (uint32_t j = 0; j < degrees[k]; ++j) {
                links[starts[k] + j] = renumbered[from[j]];
            }
        }
        for (uint32_t& n : mWalk) {
            n = renumbered[n];
        }
        mPoints = std::move(points);
        mDegree = std::move(degrees);
        mKind = std::move(kinds);
        mLinkStart = std::move(starts);
        mLinks = std::move(links);
    }

    bool onAnyOutline(const Location3& point) const
    {
        if (mPerimeter.onBoundary(point)) {
            return true;
        }
        return std::any_of(mHoles.begin(), mHoles.end(),
                           [&point](const TerrainPolygon& hole) { return hole.onBoundary(point); });
    }

    TerrainPolygon traceSimple(uint32_t start)
    {
        // Gathered first, so that the line's points are allocated once.
        mLinePoints.clear();
        uint32_t current = start;
        uint32_t last = start;
        while (current != kNone) {
            markVisited(current);
            mLinePoints.push_back(mPoints[current]);
            last = current;
            current = firstUnvisited(current);
        }
        TerrainPolygon line;
        line.getVertices().assign(mLinePoints.begin(), mLinePoints.end());
        line.setClosed(last != start && isAdjacent(last, start));
        return line;
    }

    // A branching component from one of its ends: pieces that end at forks,
    // then joined where their ends meet.
    void traceBranches(uint32_t start, std::vector<TerrainPolygon>& out)
    {
        std::vector<TerrainPolygon> pieces;
        std::vector<uint32_t> stack;
        TerrainPolygon piece;
        uint32_t p = start;
        markVisited(p);
        piece.getVertices().push_back(mPoints[p]);
        stack.push_back(p);
        while (p != kNone) {
            uint32_t r = firstUnvisited(p);
            if (r != kNone) {
                piece.getVertices().push_back(mPoints[r]);
                markVisited(r);
            }
            if (r == kNone || degreeOf(r) >= 3) {
                std::vector<Location3>& points = piece.getVertices();
                if (points.size() > 1) {
                    if (r == kNone && degreeOf(p) >= 2) {
                        // A loop closing back onto a visited node.
                        const Location3& before = points[points.size() - 2];
                        const uint32_t* neighbours = neighboursOf(p);
                        for (size_t i = 0, n = degreeOf(p); i < n; ++i) {
                            const Location3& other = mPoints[neighbours[i]];
                            if (other.x != before.x || other.y != before.y) {
                                points.push_back(other);
                                break;
                            }
                        }
                    }
                    pieces.push_back(std::move(piece));
                }
                piece = TerrainPolygon();
                uint32_t from = r;
                if (from == kNone) {
                    while (!stack.empty() && firstUnvisited(stack.back()) == kNone) {
                        stack.pop_back();
                    }
                    from = stack.empty() ? kNone : stack.back();
                }
                if (from == kNone) {
                    break;
                }
                piece.getVertices().push_back(mPoints[from]);
                stack.push_back(from);
                r = from;
            }
            p = r;
        }
        while (!pieces.empty()) {
            TerrainPolygon joined = std::move(pieces.front());
            pieces.erase(pieces.begin());
            if (!joined.isClosed()) {
                for (size_t i = 0; i < pieces.size();) {
                    if (joined.join(pieces[i])) {
                        pieces.erase(pieces.begin() + std::ptrdiff_t(i));
                    } else {
                        ++i;
                    }
                }
            }
            out.push_back(std::move(joined));
        }
    }

    const TerrainPolygon& mPerimeter;
    const std::vector<TerrainPolygon>& mHoles;
    TerrainBox mBox;
    // The nodes of each piece, until the neighbour lists are made.
    std::vector<std::pair<uint32_t, uint32_t>> mPieces;
    std::vector<Location3> mPoints;
    // The grid's cells, columns in rows over the box, each with the last
    // node made in it, and for every node the one made before it in its
    // cell; until the neighbour lists are made.
    size_t mColumns = 1;
    size_t mRows = 1;
    double mColumnScale = 0.0;
    double mRowScale = 0.0;
    std::vector<uint32_t> mFirstInCell;
    std::vector<uint32_t> mNextInCell;
    // Each node's neighbours, in the order they were linked, from its
    // start in the links; the room is counted, the degree is how much of
    // it is used.
    std::vector<uint32_t> mLinkStart;
    std::vector<uint32_t> mDegree;
    std::vector<uint32_t> mLinks;
    std::vector<uint8_t> mKind;
    // One bit a node, so that the walk's many looks at its neighbours
    // stay in the cache.
    std::vector<uint64_t> mVisited;
    // The nodes in the order of the walk.
    std::vector<uint32_t> mWalk;
    std::vector<Location3> mLinePoints;
    size_t mCursor = 0;
};

ContourLine::ContourLine(TerrainPolygon line)
    : mPolygon(std::move(line)), mElevation(mPolygon.size() > 0 ? mPolygon.getVertex(0).z : 0.0)
{
}

void ContourLine::setLabel(std::string text, const Location2& position, const rgbColor& colour,
                           const Vector2& direction)
{
    mLabelText = std::move(text);
    mLabelPosition = position;
    mLabelColor = colour;
    mLabelDirection = direction;
}

TerrainContour::TerrainContour(Terrain& owner) : mOwner(owner) {}

TerrainContour::~TerrainContour() = default;

void TerrainContour::build(const TerrainSurface& surface)
{
    if (mOwner.getProperties().contourInterval == 0.0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "terrain.getProperties().contourInterval != 0.0");
        return;
    }
    checkInterval(surface);
    ContourGraph graph(surface);
    traceTriangles(graph, surface);
    mOwner.checkCancelled();
    collectLines(graph);
    assignLayers();
    smooth();
    mOwner.reportProgress(100);
    mLabelsPlaced = false;
}

void TerrainContour::checkInterval(const TerrainSurface& surface)
{
    TerrainProperties& settings = mOwner.getProperties();
    const double range = surface.maxPointHeight() - surface.minPointHeight();
    const int32_t levels = toInt(range / settings.contourInterval);
    if (levels <= kMostContourLevels) {
        return;
    }
    double suggested = settings.contourInterval;
    while (range / suggested > kMostContourLevels) {
        suggested *= 10.0;
    }
    const int answer = getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kTooManyContoursQuestion,
                                                kButtonsYesNo, MessageValues{levels, suggested});
    if (answer == kAnswerYes) {
        settings.contourInterval = suggested;
    }
}

void TerrainContour::traceTriangles(ContourGraph& graph, const TerrainSurface& surface)
{
    const TerrainProperties& settings = mOwner.getProperties();
    const double interval = settings.contourInterval;
    const double offset = settings.contourOffset;
    const int64_t total = std::max<int64_t>(1, surface.getTriangleCount());
    int64_t traced = 0;
    Location3 first;
    Location3 second;
    TreeCursor<TerrainTriangle> cursor{surface.getTriangleTree().getRootSlot()};
    // Room for the pieces, from the levels each triangle spans, so that
    // keeping them copies none; a count out of reason makes no room.
    double spanned = 0.0;
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        if ((t->flags & TerrainTriangle::kHidden) == 0) {
            spanned += std::floor((t->highestZ() - offset) / interval) -
                       std::ceil((t->lowestZ() - offset) / interval) + 1.0;
        }
    }
    graph.reserve(spanned > 0.0 && spanned < double(kMostReservedPieces) ? size_t(spanned) : 0);
    for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        if ((t->flags & TerrainTriangle::kHidden) != 0) {
            continue;
        }
        ++traced;
        if (traced % 1000 == 0) {
            mOwner.reportProgress(int32_t(100 * (traced + 1) / total));
        }
        const double lowest = t->lowestZ();
        const double highest = t->highestZ();
        double k = std::ceil((lowest - offset) / interval);
        double level = k * interval + offset;
        if (level < lowest) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "z >= min_z");
        }
        for (int64_t n = 0; level <= highest; ++n) {
            if (n > 0 && n % 100 == 0) {
                mOwner.checkCancelled();
            }
            if (t->contourSegment(level, first, second)) {
                graph.addSegment(first, second);
            }
            k += 1.0;
            level = k * interval + offset;
        }
    }
    graph.connect();
    graph.classifyComponents();
}

void TerrainContour::collectLines(ContourGraph& graph)
{
    graph.restart();
    std::vector<TerrainPolygon> polylines;
    while (graph.nextPolylines(polylines)) {
        for (TerrainPolygon& line : polylines) {
            mLines.push_back(std::make_unique<ContourLine>(std::move(line)));
        }
        polylines.clear();
    }
}

void TerrainContour::assignLayers()
{
    const TerrainProperties& settings = mOwner.getProperties();
    for (const std::unique_ptr<ContourLine>& line : mLines) {
        const double steps = (line->getElevation() - settings.contourOffset) / settings.contourInterval;
        const bool primary = std::fabs(std::fmod(steps, settings.primaryContourEvery)) < 0.001;
        line->setLayer(primary ? kPrimaryContourLayer : kSecondaryContourLayer);
    }
}

void TerrainContour::smooth()
{
    const int32_t passes = mOwner.getProperties().contourSmoothingPasses;
    auto moveBetween = [](Location3& p, const Location3& before, const Location3& after) {
        p.x += ((after.x - p.x) + (before.x - p.x)) * 0.5;
        p.y += ((after.y - p.y) + (before.y - p.y)) * 0.5;
    };
    for (const std::unique_ptr<ContourLine>& line : mLines) {
        std::vector<Location3>& points = line->getPolygon().getVertices();
        const size_t count = points.size();
        for (int32_t pass = 0; pass < passes; ++pass) {
            for (size_t j = 1; j + 1 < count; ++j) {
                moveBetween(points[j], points[j - 1], points[j + 1]);
            }
            if (line->getPolygon().isClosed() && count > 2) {
                moveBetween(points[0], points[count - 1], points[1]);
                moveBetween(points[count - 1], points[count - 2], points[0]);
            }
        }
    }
}

void TerrainContour::clearLines()
{
    mLines.clear();
    mLabelsPlaced = false;
}

void TerrainContour::collectLayers(std::set<LayerID>& layers) const
{
    for (const std::unique_ptr<ContourLine>& line : mLines) {
        layers.insert(line->getLayer());
    }
}

void TerrainContour::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    const bool oneByteLayer = version < kVersionTerrainContourLayerIds;
    const int32_t count = stream.readInt32();
    stream.checkCount(count, TerrainPolygon::leastStoredSize(version) + 8 + (oneByteLayer ? 1 : 4));
    // The lines are read aside, so that damaged input leaves the old ones.
    std::vector<std::unique_ptr<ContourLine>> lines;
    lines.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        TerrainPolygon polygon;
        polygon.read(stream);
        auto line = std::make_unique<ContourLine>(std::move(polygon));
        line->setElevation(stream.readDouble());
        const int32_t number = oneByteLayer ? int32_t(stream.readUInt8()) : stream.readInt32();
        line->setLayer(LayerID::convertLegacy(number, stream));
        lines.push_back(std::move(line));
    }
    mLines = std::move(lines);
    mLabelsPlaced = false;
}

void TerrainContour::write(baseIOStream& stream) const
{
    stream.writeInt32(int32_t(mLines.size()));
    for (const std::unique_ptr<ContourLine>& line : mLines) {
        line->getPolygon().write(stream);
        stream.writeDouble(line->getElevation());
        line->getLayer().write(stream);
    }
}

} // namespace TerrainSpace
