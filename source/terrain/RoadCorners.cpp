// Rounded corners where a road's end meets another road: the corners on
// either side of the fitted cap become arcs (edge kind 5) of the end's
// radius, and go again when the joint goes or the cap is fitted anew.
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "terrain/Road.h"
#include "terrain/RoadLines.h"
#include "terrain/RoadEdge.h"

namespace TerrainSpace {

namespace {

// The foot of the point on the line's infinite line.
Location2 footOn(const pvector& line, const Location2& point)
{
    const Vector2& d = line.getVector();
    const double t = (point.x - line.getStart().x) * d.dx + (point.y - line.getStart().y) * d.dy;
    return Location2(line.getStart().x + d.dx * t, line.getStart().y + d.dy * t);
}

// The edge's place in the outline and its neighbours before and after
// it; false when the outline does not hold it or has too few edges.
bool neighboursOf(const polyLine& outline, const Line* edge, size_t& index, Line*& before, Line*& after)
{
    const std::vector<Line*> edges = outline.getEdges();
    size_t i = 0;
    while (i < edges.size() && edges[i] != edge) {
        ++i;
    }
    if (i == edges.size() || edges.size() < 3) {
        return false;
    }
    index = i;
    before = edges[(i + edges.size() - 1) % edges.size()];
    after = edges[(i + 1) % edges.size()];
    return true;
}

bool isCornerArc(const Line& edge)
{
    const auto* record = dynamic_cast<const RoadEdge*>(edge.getUtility());
    return record != nullptr && record->getEdgeKind() == RoadEdge::kCornerArc;
}

} // namespace

void Road::roundCorners(int end, Line& edge)
{
    if (!getRoundCorners(end)) {
        return;
    }
    const double radius = getCornerRadius(end);
    size_t index = 0;
    Line* before = nullptr;
    Line* after = nullptr;
    if (!neighboursOf(*this, &edge, index, before, after)) {
        return;
    }
    filletCorner(edge, *before, 0, radius);
    filletCorner(edge, *after, 1, radius);
}

bool Road::filletCorner(Line& edge, Line& neighbour, int side, double radius)
{
    const pvector edgeLine = edge.getBox();
    const pvector neighbourLine = neighbour.getBox();
    Location2 centre;
    if (!infiniteLinesCross(movedLeftOf(edgeLine, -radius), movedLeftOf(neighbourLine, radius), centre)) {
        return false;
    }
    const Location2 onNeighbour = footOn(neighbourLine, centre);
    const Location2 onEdge = footOn(edgeLine, centre);
    // The arc runs along the outline: from the edge to the neighbour after
    // it, or from the neighbour before it to the edge; the short way round.
    const Location2& from = side == 1 ? onEdge : onNeighbour;
    const Location2& to = side == 1 ? onNeighbour : onEdge;
    const double turn = (from.x - centre.x) * (to.y - centre.y) - (from.y - centre.y) * (to.x - centre.x);
    auto* arc = new cirArc();
    arc->setFromChord(pvector(from, to), centre, int16_t(turn > 0.0 ? 1 : 0));
    delete arc->setUtility(new RoadEdge(RoadEdge::kCornerArc));
    size_t index = 0;
    Line* before = nullptr;
    Line* after = nullptr;
    neighboursOf(*this, &edge, index, before, after);
    if (side == 1) {
        neighbour.setFromPoints(onNeighbour, neighbour.getEndPoint(ENDV));
        edge.setFromPoints(edge.getStart(), onEdge);
        insertEdge(arc, int32_t(index + 1));
    } else {
        neighbour.setFromPoints(neighbour.getStart(), onNeighbour);
        edge.setFromPoints(onEdge, edge.getEndPoint(ENDV));
        insertEdge(arc, int32_t(index));
    }
    return true;
}

bool Road::removeCornerRounding(int end)
{
    Line* cap = getEndEdge(end);
    if (cap == nullptr) {
        return false;
    }
    size_t index = 0;
    Line* before = nullptr;
    Line* after = nullptr;
    if (!neighboursOf(*this, cap, index, before, after) || (!isCornerArc(*before) && !isCornerArc(*after))) {
        return true;
    }
    const pvector straight = getCapLine(end);
    cap->setFromPoints(straight.getStart(), straight.getEndPoint(ENDV));
    for (Line* arc : {before, after}) {
        if (isCornerArc(*arc) && arc != cap) {
            deleteEdge(arc);
        }
    }
    if (neighboursOf(*this, cap, index, before, after)) {
        before->setFromPoints(before->getStart(), cap->getStart());
        after->setFromPoints(cap->getEndPoint(ENDV), after->getEndPoint(ENDV));
    }
    return true;
}

} // namespace TerrainSpace
