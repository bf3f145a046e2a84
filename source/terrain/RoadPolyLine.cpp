#include "terrain/RoadPolyLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "terrain/RoadEdge.h"

namespace TerrainSpace {

namespace {

// A road outline without the cap of the end asked for.
constexpr long long kNoEndEdge = 314010003;

// The points of one side of the centre line at the signed offset (left
// positive): each edge moved across, neighbours joined where their lines
// cross (at the moved end when they run parallel).
std::vector<Location2> sidePoints(const std::vector<Line*>& edges, double offset)
{
    std::vector<Location2> points;
    std::vector<pvector> moved;
    for (const Line* edge : edges) {
        const pvector box = edge->getBox();
        const Vector2& d = box.getVector();
        const Location2 start(box.getStart().x - d.dy * offset, box.getStart().y + d.dx * offset);
        moved.emplace_back(start, d);
    }
    if (moved.empty()) {
        return points;
    }
    points.push_back(moved.front().getStart());
    for (size_t i = 1; i < moved.size(); ++i) {
        const pvector& a = moved[i - 1];
        const pvector& b = moved[i];
        const Vector2& da = a.getVector();
        const Vector2& db = b.getVector();
        const double cross = da.dx * db.dy - da.dy * db.dx;
        if (std::fabs(cross) < 1e-12) {
            points.push_back(a.getEndPoint(ENDV));
            continue;
        }
        const double t = ((b.getStart().x - a.getStart().x) * db.dy - (b.getStart().y - a.getStart().y) * db.dx) / cross;
        points.emplace_back(a.getStart().x + da.dx * t, a.getStart().y + da.dy * t);
    }
    points.push_back(moved.back().getEndPoint(ENDV));
    return points;
}

// The points of one side of a closed centre line at the signed offset: each
// corner where the moved lines of its two edges cross.
std::vector<Location2> ringPoints(const std::vector<Line*>& edges, double offset)
{
    std::vector<pvector> moved;
    for (const Line* edge : edges) {
        const pvector box = edge->getBox();
        const Vector2& d = box.getVector();
        moved.emplace_back(Location2(box.getStart().x - d.dy * offset, box.getStart().y + d.dx * offset), d);
    }
    std::vector<Location2> points;
    for (size_t i = 0; i < moved.size(); ++i) {
        const pvector& a = moved[(i + moved.size() - 1) % moved.size()];
        const pvector& b = moved[i];
        const Vector2& da = a.getVector();
        const Vector2& db = b.getVector();
        const double cross = da.dx * db.dy - da.dy * db.dx;
        if (std::fabs(cross) < 1e-12) {
            points.push_back(b.getStart());
            continue;
        }
        const double t = ((b.getStart().x - a.getStart().x) * db.dy - (b.getStart().y - a.getStart().y) * db.dx) / cross;
        points.emplace_back(a.getStart().x + da.dx * t, a.getStart().y + da.dy * t);
    }
    return points;
}

// Replaces the outline's edges by the closed ring through the points, each
// edge of the kind.
void setRing(polyLineS2& outline, const std::vector<Location2>& points, int16_t kind)
{
    for (size_t i = 0; i < points.size(); ++i) {
        auto* edge = new Line(pvector(points[i], points[(i + 1) % points.size()]));
        delete edge->setUtility(new RoadEdge(kind));
        outline.appendEdge(edge);
    }
    outline.setClosed(true);
}

} // namespace

RoadPolyLine::RoadPolyLine() : TerrainFeature(0), mCentre(std::make_unique<polyLine>()) {}

RoadPolyLine::RoadPolyLine(const RoadPolyLine& other)
    : TerrainFeature(other), mCentre(std::make_unique<polyLine>()), mRoadData(other.mRoadData)
{
    mCentre->copyEdgesFrom(*other.mCentre);
    mCentre->setClosed(false);
    mRoadData.roadFlags &= ~kDefaultsTemplateFlag;
}

RoadPolyLine::~RoadPolyLine() = default;

void RoadPolyLine::setWidth(double width)
{
    mRoadData.width = width > 0.0 ? width : 1.0;
}

void RoadPolyLine::setEditedByOutline(bool on)
{
    mRoadData.roadFlags = on ? (mRoadData.roadFlags | kAreaRoadFlag) : (mRoadData.roadFlags & ~kAreaRoadFlag);
}

void RoadPolyLine::setEndEdge(int32_t value, const Location2& start, const Location2& end)
{
    if (isEditedByOutline()) {
        TerrainFeature::setEndEdge(value, start, end);
        return;
    }
    if (mCentre->getEdges().empty()) {
        mCentre->appendEdge(new Line(pvector(start, end)));
    } else {
        mCentre->setEndEdge(value, start, end);
    }
    rebuildEdges();
}

void RoadPolyLine::rebuildEdges()
{
    deleteAllEdges();
    // The inner loop of an earlier ring goes with the outline.
    deleteContainedChain();
    const std::vector<Line*> edges = mCentre->getEdges();
    if (mCentre->isClosed() && edges.size() >= 3) {
        setRing(*this, ringPoints(edges, mRoadData.width / 2.0), RoadEdge::kLeftSide);
        std::vector<Location2> inner = ringPoints(edges, -mRoadData.width / 2.0);
        std::reverse(inner.begin(), inner.end());
        linkAsLoop(makeLoopFrom(inner, RoadEdge::kRightSide));
        return;
    }
    std::vector<Location2> ring = sidePoints(edges, mRoadData.width / 2.0);
    const std::vector<Location2> right = sidePoints(edges, -mRoadData.width / 2.0);
    ring.insert(ring.end(), right.rbegin(), right.rend());
    if (ring.size() >= 3) {
        // The left side's edges, the cap at the end, the right side's edges
        // back, and the cap at the start that closes the outline.
        const size_t sideEdges = ring.size() / 2 - 1;
        for (size_t i = 0; i < ring.size(); ++i) {
            auto* edge = new Line(pvector(ring[i], ring[(i + 1) % ring.size()]));
            int16_t kind = RoadEdge::kLeftSide;
            if (i == sideEdges) {
                kind = RoadEdge::kEndCapAtEnd;
            } else if (i + 1 == ring.size()) {
                kind = RoadEdge::kEndCapAtStart;
            } else if (i > sideEdges) {
                kind = RoadEdge::kRightSide;
            }
            delete edge->setUtility(new RoadEdge(kind));
            appendEdge(edge);
        }
    }
    setClosed(true);
}

RoadPolyLine* RoadPolyLine::makeLoopFrom(const std::vector<Location2>& points, int16_t kind) const
{
    auto* loop = new RoadPolyLine();
    loop->setWidth(getWidth());
    loop->setEditedByOutline(true);
    setRing(*loop, points, kind);
    return loop;
}

void RoadPolyLine::makeFreeOutline()
{
    setEditedByOutline(true);
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            edgeKindOf(*edge);
            static_cast<RoadEdge*>(edge->getUtility())->setEdgeKind(RoadEdge::kOrdinary);
        }
    }
}

int16_t RoadPolyLine::edgeKindOf(Line& edge)
{
    const utility* record = edge.getUtility();
    if (record == nullptr || record->getUtilityType() != utility::kRoadEdge) {
        delete edge.setUtility(new RoadEdge(RoadEdge::kOrdinary));
    }
    return static_cast<const RoadEdge*>(edge.getUtility())->getEdgeKind();
}

Line* RoadPolyLine::getEndEdge(int end) const
{
    const int16_t wanted = end == 0 ? RoadEdge::kEndCapAtStart : RoadEdge::kEndCapAtEnd;
    for (Line* edge : getEdges()) {
        const auto* record = dynamic_cast<const RoadEdge*>(edge->getUtility());
        if (record != nullptr && record->getEdgeKind() == wanted) {
            return edge;
        }
    }
    reportInternalError(__FILE_NAME__, __LINE__, kNoEndEdge);
    return nullptr;
}

} // namespace TerrainSpace
