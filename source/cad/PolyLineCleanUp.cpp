// The clean-up of a closed polyline by two widths, on the polygon engine's
// booleans: the region is offset by the first width, then by the second, and
// then back by their sum. With -1 and +2 strips under 2 wide vanish and
// notches and cracks under 2 wide close, and the rest keeps its outline;
// round edges stay on their circles.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "cad/ArcOffsetBand.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"

namespace {

// A closed four-sided band piece whose edges copy the source edge, so that
// result edges coming from it keep the source edge's records.
std::shared_ptr<polyLineS> quad(const Line& source, const Location2 (&corners)[4])
{
    auto outline = std::make_shared<polyLineS>();
    for (int i = 0; i < 4; ++i) {
        auto* edge = new Line(source);
        edge->setPvector(pvector(corners[i], corners[(i + 1) % 4]));
        outline->appendEdge(edge);
    }
    outline->setClosed(true);
    outline->recalculate();
    // The operations take outlines with positive signed area.
    if (outline->getSignedArea() < 0.0) {
        outline->reverse();
        outline->recalculate();
    }
    return outline;
}

// The sine of the largest turn between two edges that still counts as one
// running on smoothly into the other: the round edges the polygon engine
// gives back meet their neighbours only that nearly in line.
constexpr double kSmoothTurn = 1e-6;

// Every point within the distance of the outline's edges (holes included):
// a band along each edge (a ring sector round a round one, so that round
// edges keep their circles) and a square at each corner, turned with the
// edge that starts there, which is exact for corners of a quarter turn.
// Where one edge runs on smoothly into the next the bands' square ends meet
// and no square is added: beside a round edge it would stand out.
void addBands(const polyLineS& region, double distance, PolyLineSPtrList& bands)
{
    for (const polyLineS* loop = &region; loop != nullptr; loop = loop->getNextLoop()) {
        std::vector<const Line*> edges;
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            if (!loop->isEdgeSlotEmpty(i) && loop->getLine(i).getLength() > 1e-9) {
                edges.push_back(&loop->getLine(i));
            }
        }
        for (size_t k = 0; k < edges.size(); ++k) {
            const Line& edge = *edges[k];
            const Location2 a = edge.getEndPoint(STARTV);
            if (edge.isArc()) {
                addArcOffsetBands(static_cast<const cirArc&>(edge), distance, bands);
            } else {
                const Location2 b = edge.getEndPoint(ENDV);
                const Vector2 way = edge.getDirection(STARTV);
                const Vector2 left(-way.dy, way.dx, distance);
                bands.push_back(quad(edge, {a - left, b - left, b + left, a + left}));
            }
            // The edge before, from its end back into it.
            const Vector2 way = edge.getDirection(STARTV);
            const Vector2 back = edges[(k + edges.size() - 1) % edges.size()]->getDirection(ENDV);
            if (std::fabs(back.dx * way.dy - back.dy * way.dx) <= kSmoothTurn && back.dot(way) < 0.0) {
                continue;
            }
            const Vector2 along(way.dx, way.dy, distance);
            const Vector2 left(-way.dy, way.dx, distance);
            bands.push_back(quad(edge, {a - along - left, a + along - left, a + along + left, a - along + left}));
        }
    }
}

// The regions grown (positive distance) or shrunk (negative) by the distance.
bool offsetRegions(const PolyLineSPtrList& regions, double distance, PolyLineSPtrList& results)
{
    results.clear();
    if (distance == 0.0) {
        results = regions;
        return true;
    }
    PolyLineSPtrList bands;
    for (const std::shared_ptr<polyLineS>& region : regions) {
        addBands(*region, std::fabs(distance), bands);
    }
    if (distance > 0.0) {
        PolyLineSPtrList all = regions;
        all.insert(all.end(), bands.begin(), bands.end());
        return all.empty() || unitePolyLines(all, results);
    }
    for (const std::shared_ptr<polyLineS>& region : regions) {
        PolyLineSPtrList left;
        if (!subtractPolyLines(region, bands, left)) {
            results.clear();
            return false;
        }
        results.insert(results.end(), left.begin(), left.end());
    }
    return true;
}

// The four corners of the outline when it is a rectangle without holes or
// arcs (points on a straight run between corners do not count), else
// nothing. Each offset by bands is exact on a rectangle: shrinking a convex
// outline moves every side in, and the square at each corner fills a
// quarter-turn corner exactly when growing.
std::optional<std::array<Location2, 4>> rectangleCorners(const polyLineS& outline)
{
    if (outline.getNextLoop() != nullptr) {
        return std::nullopt;
    }
    std::vector<Location2> points;
    std::vector<std::array<double, 2>> directions;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = outline.getLine(i);
        const pvector& line = edge.getPvector();
        const double length = line.getLength();
        if (edge.isArc() || !(length > 1e-9)) {
            return std::nullopt;
        }
        const Location2 from = line.getStart();
        const Location2 to = line.getEndPoint(ENDV);
        points.push_back(from);
        directions.push_back({(to.x - from.x) / length, (to.y - from.y) / length});
    }
    const size_t n = points.size();
    if (n < 4) {
        return std::nullopt;
    }
    std::array<Location2, 4> corners;
    int turns = 0;
    double turnSign = 0.0;
    constexpr double kParallel = 1e-9;
    for (size_t i = 0; i < n; ++i) {
        const auto& [ux, uy] = directions[(i + n - 1) % n];
        const auto& [vx, vy] = directions[i];
        const double cross = ux * vy - uy * vx;
        const double dot = ux * vx + uy * vy;
        if (std::fabs(cross) <= kParallel && dot > 0.0) {
            continue;
        }
        if (std::fabs(dot) > kParallel || (turnSign != 0.0 && cross * turnSign < 0.0) || turns == 4) {
            return std::nullopt;
        }
        turnSign = cross;
        corners[size_t(turns++)] = points[i];
    }
    if (turns != 4) {
        return std::nullopt;
    }
    return corners;
}

// Whether cleaning the outline by the two widths gives it back unchanged:
// it is a rectangle whose narrower side stays wider than nothing at every
// one of the three offsets.
bool cleanUpKeepsRectangle(const polyLineS& outline, double first, double second)
{
    const auto corners = rectangleCorners(outline);
    if (!corners) {
        return false;
    }
    const double a = (*corners)[1].distanceTo((*corners)[0]);
    const double b = (*corners)[2].distanceTo((*corners)[1]);
    const double narrowest = std::min(a, b) + 2.0 * std::min({0.0, first, first + second});
    return narrowest > 1e-6 * std::max(a, b);
}

} // namespace

bool polyLineS::cleanUp(double first, double second, PolyLineSPtrList& results) const
{
    results.clear();
    if (!isClosed() || numEdges() < 2) {
        return false;
    }
    // The operations copy their inputs: the polyline itself goes in.
    const std::shared_ptr<polyLineS> self(std::shared_ptr<void>(), const_cast<polyLineS*>(this));
    // The last offset takes back what the two widths leave over, so the
    // outline keeps its size where it is wider than the widths.
    // A rectangle, the common piece, comes back as it is without the polygon
    // engine's three passes.
    if (cleanUpKeepsRectangle(*this, first, second)) {
        auto copy = std::make_shared<polyLineS>(static_cast<const polyLine&>(*this));
        copy->setClosed(true);
        copy->recalculate();
        // The operations give outlines with positive signed area.
        if (copy->getSignedArea() < 0.0) {
            copy->reverse();
            copy->recalculate();
        }
        results.push_back(std::move(copy));
        return true;
    }
    PolyLineSPtrList once;
    PolyLineSPtrList twice;
    return offsetRegions({self}, first, once) && offsetRegions(once, second, twice) &&
           offsetRegions(twice, -(first + second), results);
}
