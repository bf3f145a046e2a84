// Tracing the contour lines of a terrain surface: every triangle is cut at
// every level it spans, the pieces meet in a graph of exactly equal points,
// and the graph's components are walked into polylines.
#include "terrain/TerrainContour.h"

#include <algorithm>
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

// The neighbours of a graph node: most nodes have two, kept in place; a
// node with more keeps them all in a list of their own.
class ContourNeighbours {
public:
    using Node = struct ContourGraphNode;
    Node* const* begin() const { return mSpill.empty() ? mFixed : mSpill.data(); }
    Node* const* end() const { return begin() + size(); }
    size_t size() const { return mSpill.empty() ? mCount : mSpill.size(); }
    bool contains(const Node* node) const { return std::find(begin(), end(), node) != end(); }
    void add(Node* node)
    {
        if (!mSpill.empty()) {
            mSpill.push_back(node);
        } else if (mCount < kFixed) {
            mFixed[mCount++] = node;
        } else {
            mSpill.assign(mFixed, mFixed + mCount);
            mSpill.push_back(node);
        }
    }

private:
    static constexpr size_t kFixed = 4;
    Node* mFixed[kFixed] = {};
    size_t mCount = 0;
    std::vector<Node*> mSpill;
};

// A point where contour pieces meet. Its component kind: 1 an open chain, 2
// a closed loop, 3 a component that branches.
struct ContourGraphNode : Location3 {
    explicit ContourGraphNode(const Location3& point) : Location3(point) {}
    ContourNeighbours adjacent;
    uint8_t kind = 0;
    bool visited = false;

    void link(ContourGraphNode* other)
    {
        if (!adjacent.contains(other)) {
            adjacent.add(other);
        }
    }
    ContourGraphNode* firstUnvisited() const
    {
        for (ContourGraphNode* n : adjacent) {
            if (!n->visited) {
                return n;
            }
        }
        return nullptr;
    }
    bool isAdjacentTo(const ContourGraphNode* other) const { return adjacent.contains(other); }
};

// The pieces of all levels, joined where their ends are the same point, over
// the outline and holes of the surface (contours may end there).
class ContourGraph {
public:
    ContourGraph(const TerrainSurface& surface) : mPerimeter(surface.getPerimeter()), mHoles(surface.getHoles())
    {
        TerrainBox box = surface.getBounds();
        if (!(box.xTo > box.xFrom) || !(box.yTo > box.yFrom)) {
            box = surface.getPerimeter().getBox();
        }
        mNodes.createRoot(box);
    }

    void addSegment(const Location3& first, const Location3& second)
    {
        ContourGraphNode* a = mNodes.findSamePoint(first.x, first.y, first.z);
        ContourGraphNode* b = mNodes.findSamePoint(second.x, second.y, second.z);
        if (a != nullptr && a == b) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 "(gn1 == NULL) || (gn2 == NULL) || (gn1 != gn2)");
            return;
        }
        if (a == nullptr) {
            a = new ContourGraphNode(first);
            mNodes.insert(a);
        }
        if (b == nullptr) {
            b = new ContourGraphNode(second);
            mNodes.insert(b);
        }
        a->link(b);
        b->link(a);
    }

    // Gives every node the kind of its component, and traces the ends that
    // lie inside the terrain.
    void classifyComponents()
    {
        mOrder.clear();
        TreeCursor<ContourGraphNode> cursor{mNodes.getRootSlot()};
        for (ContourGraphNode* n = cursor.first(); n != nullptr; n = cursor.next()) {
            mOrder.push_back(n);
            n->visited = false;
        }
        std::vector<ContourGraphNode*> stack;
        std::vector<ContourGraphNode*> component;
        for (ContourGraphNode* start : mOrder) {
            if (start->visited) {
                continue;
            }
            component.clear();
            uint8_t kind = 2;
            stack.assign(1, start);
            ContourGraphNode* current = start;
            while (current != nullptr) {
                if (!current->visited) {
                    current->visited = true;
                    component.push_back(current);
                    const size_t degree = current->adjacent.size();
                    if (degree >= 3) {
                        kind = 3;
                    } else if (degree == 1 && kind != 3) {
                        kind = 1;
                    }
                    if (degree % 2 == 1 && !onAnyOutline(*current)) {
                        reportInternalError(__FILE_NAME__, __LINE__, kContourEndsInside);
                        std::ostringstream line;
                        line.imbue(std::locale::classic());
                        line << std::setprecision(20) << "x = " << current->x << " y = " << current->y
                             << " z = " << current->z << "\n";
                        host::outputDebugString(line.str());
                    }
                }
                ContourGraphNode* next = current->firstUnvisited();
                if (next != nullptr) {
                    stack.push_back(current);
                    current = next;
                    continue;
                }
                current = nullptr;
                while (!stack.empty()) {
                    ContourGraphNode* back = stack.back();
                    if (back->firstUnvisited() != nullptr) {
                        current = back;
                        break;
                    }
                    stack.pop_back();
                }
            }
            for (ContourGraphNode* n : component) {
                n->kind = kind;
            }
        }
    }

    // Starts the walk over the nodes again, every node unvisited.
    void restart()
    {
        for (ContourGraphNode* n : mOrder) {
            n->visited = false;
        }
        mCursor = 0;
    }

    // The polylines of the next component start found from the cursor;
    // false when there is none left.
    bool nextPolylines(std::vector<TerrainPolygon>& out)
    {
        while (mCursor < mOrder.size()) {
            ContourGraphNode* node = mOrder[mCursor++];
            if (node->visited) {
                continue;
            }
            const bool end = node->adjacent.size() == 1;
            if (node->kind == 2 || (node->kind == 1 && end)) {
                out.push_back(traceSimple(node));
                return true;
            }
            if (node->kind == 3 && end) {
                traceBranches(node, out);
                return true;
            }
        }
        return false;
    }

private:
    bool onAnyOutline(const Location3& point) const
    {
        if (mPerimeter.onBoundary(point)) {
            return true;
        }
        return std::any_of(mHoles.begin(), mHoles.end(),
                           [&point](const TerrainPolygon& hole) { return hole.onBoundary(point); });
    }

    static TerrainPolygon traceSimple(ContourGraphNode* start)
    {
        TerrainPolygon line;
        ContourGraphNode* current = start;
        ContourGraphNode* last = start;
        while (current != nullptr) {
            current->visited = true;
            line.getVertices().push_back(*current);
            last = current;
            current = current->firstUnvisited();
        }
        line.setClosed(last != start && last->isAdjacentTo(start));
        return line;
    }

    // A branching component from one of its ends: pieces that end at forks,
    // then joined where their ends meet.
    static void traceBranches(ContourGraphNode* start, std::vector<TerrainPolygon>& out)
    {
        std::vector<TerrainPolygon> pieces;
        std::vector<ContourGraphNode*> stack;
        TerrainPolygon piece;
        ContourGraphNode* p = start;
        p->visited = true;
        piece.getVertices().push_back(*p);
        stack.push_back(p);
        while (p != nullptr) {
            ContourGraphNode* r = p->firstUnvisited();
            if (r != nullptr) {
                piece.getVertices().push_back(*r);
                r->visited = true;
            }
            if (r == nullptr || r->adjacent.size() >= 3) {
                std::vector<Location3>& points = piece.getVertices();
                if (points.size() > 1) {
                    if (r == nullptr && p->adjacent.size() >= 2) {
                        // A loop closing back onto a visited node.
                        const Location3& before = points[points.size() - 2];
                        for (const ContourGraphNode* n : p->adjacent) {
                            if (n->x != before.x || n->y != before.y) {
                                points.push_back(*n);
                                break;
                            }
                        }
                    }
                    pieces.push_back(std::move(piece));
                }
                piece = TerrainPolygon();
                ContourGraphNode* from = r;
                if (from == nullptr) {
                    while (!stack.empty() && stack.back()->firstUnvisited() == nullptr) {
                        stack.pop_back();
                    }
                    from = stack.empty() ? nullptr : stack.back();
                }
                if (from == nullptr) {
                    break;
                }
                piece.getVertices().push_back(*from);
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
    TBspTree<ContourGraphNode> mNodes{64};
    std::vector<ContourGraphNode*> mOrder;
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
