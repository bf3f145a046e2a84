#include "terrain/RoadPolyLine.h"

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
    const std::vector<Line*> edges = mCentre->getEdges();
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
