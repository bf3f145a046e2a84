// Tracing the contour lines of a terrain surface: every triangle is cut at
// every level it spans, the pieces meet in a graph of exactly equal points,
// and the graph's components are walked into polylines.
#include "terrain/TerrainContour.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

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

} // namespace

// A point where contour pieces meet, kept by its index in the graph. Its
// component kind: 1 an open chain, 2 a closed loop, 3 a component that
// branches. Most nodes have two neighbours, kept in place; a node with more
// than fits keeps them all in a list of the graph's.
struct ContourGraphNode : Location3 {
    explicit ContourGraphNode(const Location3& point) : Location3(point) {}
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint8_t kFixed = 4;
    uint32_t fixed[kFixed] = {};
    uint32_t spill = kNone;
    uint8_t count = 0;
    uint8_t kind = 0;
    bool visited = false;
};

// The pieces of all levels, joined where their ends are the same point
// (equal in x, y and z to the last bit), over the outline and holes of the
// surface (contours may end there). The nodes are found through a hash of
// their coordinates; they are walked in the order of a point tree over the
// surface's box that held them in the order they were made, so that where
// the lines start and which comes first stays as it was when such a tree
// kept them.
class ContourGraph {
public:
    ContourGraph(const TerrainSurface& surface) : mPerimeter(surface.getPerimeter()), mHoles(surface.getHoles())
    {
        mBox = surface.getBounds();
        if (!(mBox.xTo > mBox.xFrom) || !(mBox.yTo > mBox.yFrom)) {
            mBox = surface.getPerimeter().getBox();
        }
    }

    void addSegment(const Location3& first, const Location3& second)
    {
        uint32_t a = find(first);
        uint32_t b = find(second);
        if (a != ContourGraphNode::kNone && a == b) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 "(gn1 == NULL) || (gn2 == NULL) || (gn1 != gn2)");
            return;
        }
        if (a == ContourGraphNode::kNone) {
            a = add(first);
        }
        if (b == ContourGraphNode::kNone) {
            b = add(second);
        }
        link(a, b);
        link(b, a);
    }

    // Gives every node the kind of its component, and traces the ends that
    // lie inside the terrain.
    void classifyComponents()
    {
        std::vector<TBspPlace> places;
        places.reserve(mNodes.size());
        for (const ContourGraphNode& n : mNodes) {
            places.push_back({n.x, n.y});
        }
        mOrder = tbspInsertionWalk(mBox, kTreeCapacity, places);
        for (ContourGraphNode& n : mNodes) {
            n.visited = false;
        }
        std::vector<uint32_t> stack;
        std::vector<uint32_t> component;
        for (const uint32_t start : mOrder) {
            if (mNodes[start].visited) {
                continue;
            }
            component.clear();
            uint8_t kind = 2;
            stack.assign(1, start);
            uint32_t current = start;
            while (current != ContourGraphNode::kNone) {
                ContourGraphNode& node = mNodes[current];
                if (!node.visited) {
                    node.visited = true;
                    component.push_back(current);
                    const size_t degree = degreeOf(node);
                    if (degree >= 3) {
                        kind = 3;
                    } else if (degree == 1 && kind != 3) {
                        kind = 1;
                    }
                    if (degree % 2 == 1 && !onAnyOutline(node)) {
                        reportInternalError(__FILE_NAME__, __LINE__, kContourEndsInside);
                        std::ostringstream line;
                        line.imbue(std::locale::classic());
                        line << std::setprecision(20) << "x = " << node.x << " y = " << node.y << " z = " << node.z
                             << "\n";
                        host::outputDebugString(line.str());
                    }
                }
                const uint32_t next = firstUnvisited(node);
                if (next != ContourGraphNode::kNone) {
                    stack.push_back(current);
                    current = next;
                    continue;
                }
                current = ContourGraphNode::kNone;
                while (!stack.empty()) {
                    const uint32_t back = stack.back();
                    if (firstUnvisited(mNodes[back]) != ContourGraphNode::kNone) {
                        current = back;
                        break;
                    }
                    stack.pop_back();
                }
            }
            for (const uint32_t n : component) {
                mNodes[n].kind = kind;
            }
        }
    }

    // Starts the walk over the nodes again, every node unvisited.
    void restart()
    {
        for (ContourGraphNode& n : mNodes) {
            n.visited = false;
        }
        mCursor = 0;
    }

    // The polylines of the next component start found from the cursor;
    // false when there is none left.
    bool nextPolylines(std::vector<TerrainPolygon>& out)
    {
        while (mCursor < mOrder.size()) {
            const uint32_t index = mOrder[mCursor++];
            const ContourGraphNode& node = mNodes[index];
            if (node.visited) {
                continue;
            }
            const bool end = degreeOf(node) == 1;
            if (node.kind == 2 || (node.kind == 1 && end)) {
                out.push_back(traceSimple(index));
                return true;
            }
            if (node.kind == 3 && end) {
                traceBranches(index, out);
                return true;
            }
        }
        return false;
    }

private:
    // The leaf size of the point tree whose order the walk follows.
    static constexpr int32_t kTreeCapacity = 64;

    const uint32_t* neighboursOf(const ContourGraphNode& node) const
    {
        return node.spill == ContourGraphNode::kNone ? node.fixed : mSpills[node.spill].data();
    }
    size_t degreeOf(const ContourGraphNode& node) const
    {
        return node.spill == ContourGraphNode::kNone ? node.count : mSpills[node.spill].size();
    }
    bool isAdjacent(const ContourGraphNode& node, uint32_t other) const
    {
        const uint32_t* begin = neighboursOf(node);
        const uint32_t* end = begin + degreeOf(node);
        return std::find(begin, end, other) != end;
    }
    uint32_t firstUnvisited(const ContourGraphNode& node) const
    {
        const uint32_t* neighbours = neighboursOf(node);
        for (size_t i = 0, n = degreeOf(node); i < n; ++i) {
            if (!mNodes[neighbours[i]].visited) {
                return neighbours[i];
            }
        }
        return ContourGraphNode::kNone;
    }
    void link(uint32_t from, uint32_t to)
    {
        ContourGraphNode& node = mNodes[from];
        if (isAdjacent(node, to)) {
            return;
        }
        if (node.spill != ContourGraphNode::kNone) {
            mSpills[node.spill].push_back(to);
        } else if (node.count < ContourGraphNode::kFixed) {
            node.fixed[node.count++] = to;
        } else {
            node.spill = uint32_t(mSpills.size());
            mSpills.emplace_back(node.fixed, node.fixed + node.count);
            mSpills.back().push_back(to);
        }
    }

    static uint64_t coordinateBits(double v)
    {
        // 0 and -0 are the same coordinate.
        return std::bit_cast<uint64_t>(v == 0.0 ? 0.0 : v);
    }
    static size_t hashOf(const Location3& p)
    {
        uint64_t h = coordinateBits(p.x) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29) ^ coordinateBits(p.y)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 31) ^ coordinateBits(p.z)) * 0x94D049BB133111EBull;
        return size_t(h ^ (h >> 32));
    }
    // The first node made at exactly this point, or kNone. A point that is
    // not equal to itself (not a number) is never found.
    uint32_t find(const Location3& p) const
    {
        if (mSlots.empty()) {
            return ContourGraphNode::kNone;
        }
        const size_t mask = mSlots.size() - 1;
        for (size_t i = hashOf(p) & mask;; i = (i + 1) & mask) {
            const uint32_t slot = mSlots[i];
            if (slot == 0) {
                return ContourGraphNode::kNone;
            }
            const ContourGraphNode& n = mNodes[slot - 1];
            if (n.x == p.x && n.y == p.y && n.z == p.z) {
                return slot - 1;
            }
        }
    }
    // Puts the node into the first free slot of its probe sequence: after
    // any node made before it at the same point.
    void place(uint32_t index)
    {
        const size_t mask = mSlots.size() - 1;
        size_t i = hashOf(mNodes[index]) & mask;
        while (mSlots[i] != 0) {
            i = (i + 1) & mask;
        }
        mSlots[i] = index + 1;
    }
    uint32_t add(const Location3& p)
    {
        if (mNodes.size() >= size_t(ContourGraphNode::kNone - 1)) {
            throw std::length_error("too many contour points");
        }
        const uint32_t index = uint32_t(mNodes.size());
        mNodes.emplace_back(p);
        // At most half the slots are used, so that most searches end at
        // their first slot.
        if (2 * mNodes.size() > mSlots.size()) {
            mSlots.assign(std::max<size_t>(1024, 2 * mSlots.size()), 0);
            for (uint32_t i = 0; i < index; ++i) {
                place(i);
            }
        }
        place(index);
        return index;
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
        TerrainPolygon line;
        uint32_t current = start;
        uint32_t last = start;
        while (current != ContourGraphNode::kNone) {
            ContourGraphNode& node = mNodes[current];
            node.visited = true;
            line.getVertices().push_back(node);
            last = current;
            current = firstUnvisited(node);
        }
        line.setClosed(last != start && isAdjacent(mNodes[last], start));
        return line;
    }

    // A branching component from one of its ends: pieces that end at forks,
    // then joined where their ends meet.
    void traceBranches(uint32_t start, std::vector<TerrainPolygon>& out)
    {
        constexpr uint32_t kNone = ContourGraphNode::kNone;
        std::vector<TerrainPolygon> pieces;
        std::vector<uint32_t> stack;
        TerrainPolygon piece;
        uint32_t p = start;
        mNodes[p].visited = true;
        piece.getVertices().push_back(mNodes[p]);
        stack.push_back(p);
        while (p != kNone) {
            uint32_t r = firstUnvisited(mNodes[p]);
            if (r != kNone) {
                piece.getVertices().push_back(mNodes[r]);
                mNodes[r].visited = true;
            }
            if (r == kNone || degreeOf(mNodes[r]) >= 3) {
                std::vector<Location3>& points = piece.getVertices();
                if (points.size() > 1) {
                    const ContourGraphNode& at = mNodes[p];
                    if (r == kNone && degreeOf(at) >= 2) {
                        // A loop closing back onto a visited node.
                        const Location3& before = points[points.size() - 2];
                        const uint32_t* neighbours = neighboursOf(at);
                        for (size_t i = 0, n = degreeOf(at); i < n; ++i) {
                            const ContourGraphNode& other = mNodes[neighbours[i]];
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
                    while (!stack.empty() && firstUnvisited(mNodes[stack.back()]) == kNone) {
                        stack.pop_back();
                    }
                    from = stack.empty() ? kNone : stack.back();
                }
                if (from == kNone) {
                    break;
                }
                piece.getVertices().push_back(mNodes[from]);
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
    std::vector<ContourGraphNode> mNodes;
    std::vector<std::vector<uint32_t>> mSpills;
    // Node index + 1 of each used slot, 0 for a free one; a power of two.
    std::vector<uint32_t> mSlots;
    std::vector<uint32_t> mOrder;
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
