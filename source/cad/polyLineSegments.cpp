// Straight-edged copies of polylines: every arc becomes a chain of lines
// whose inner vertices lie on multiples of the angle step.
#include "cad/polyLineSegments.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "wall/angleSteps.h"

namespace {

constexpr double kPolyLineSegmentsPi = 3.141592653589793;
constexpr double kTurnTolerance = 0.0001;
constexpr double kSmoothTolerance = 0.15;

double degreesOf(const Location2& centre, const Location2& point)
{
    double angle = std::atan2(point.y - centre.y, point.x - centre.x) * 180.0 / kPolyLineSegmentsPi;
    if (angle < 0.0) {
        angle += 360.0;
    }
    return angle;
}

void setTurn(Line& edge, bool on)
{
    edge.setFlags(on ? uint8_t(edge.getFlags() | kTurnMarker) : uint8_t(edge.getFlags() & ~kTurnMarker));
}

void setSmooth(Line& edge, bool on)
{
    edge.setLineFlags(on ? uint8_t(edge.getLineFlags() | Line::kLineFlag0)
                         : uint8_t(edge.getLineFlags() & ~Line::kLineFlag0));
}

} // namespace

bool turnsLeft(const Line& previous, const Line& edge)
{
    return previous.getDirection(STARTV).cross(edge.getDirection(STARTV)) > kTurnTolerance;
}

bool hasArcs(const polyLine& poly)
{
    for (const Line* edge : poly.getEdges()) {
        if (edge->which() == 40) {
            return true;
        }
    }
    return false;
}

void markMarkers(const Line* previous, Line& edge)
{
    setTurn(edge, false);
    setSmooth(edge, false);
    if (previous == nullptr) {
        return;
    }
    setTurn(edge, turnsLeft(*previous, edge));
    setSmooth(edge, previous->getDirection(STARTV).isSameDirection(edge.getDirection(STARTV), kSmoothTolerance));
}

// The ends of the pieces of the arc at the step (degrees): on the circle at
// the grid angles, the last one exactly the arc's end.
static std::vector<Location2> arcGridPoints(const cirArc& arc, double step)
{
    const Location2 centre = arc.getCenter();
    const double radius = arc.getRadius();
    const Location2 end = arc.getEndPoint(ENDV);
    const double u = degreesOf(centre, arc.getStart());
    const double v = degreesOf(centre, end);
    const bool counterClockwise = arc.getArcGeometry().direction != 0;
    const double signedStep = counterClockwise ? step : -step;
    double offset = 0.0;
    const int16_t n = angleSteps(u, v, std::fabs(step), counterClockwise, offset);
    std::vector<Location2> points;
    points.reserve(size_t(std::max<int16_t>(n, 0)));
    double w = u + offset;
    for (int16_t i = 0; i < n; ++i) {
        const double radians = w * kPolyLineSegmentsPi / 180.0;
        // The last piece ends on the arc's own end, so that the chain stays
        // closed where the arc met its neighbour.
        points.push_back(i + 1 == n ? end
                                    : Location2(centre.x + radius * std::cos(radians),
                                                centre.y + radius * std::sin(radians)));
        if (i + 2 == n) {
            double rest = v - w;
            if (rest > 200.0) {
                rest -= 360.0;
            } else if (rest < -200.0) {
                rest += 360.0;
            }
            w += rest;
        } else {
            w += signedStep;
        }
    }
    return points;
}

void tessellateArc(Line*& last, polyLine& target, double step, const cirArc& arc)
{
    const int16_t direction = arc.getArcGeometry().direction;
    Location2 current = arc.getStart();
    const std::vector<Location2> ends = arcGridPoints(arc, step);
    for (size_t i = 0; i < ends.size(); ++i) {
        const Location2& next = ends[i];
        pvector segment(current, next);
        if (!(segment.getLength() > 0.0)) {
            segment = pvector(current, Vector2(0.0, 1.0, 0.0));
        }
        auto* piece = new Line(segment, arc);
        target.appendEdge(piece);
        setTurn(*piece, false);
        setSmooth(*piece, false);
        if (last != nullptr && (i == 0 || direction == 1) && turnsLeft(*last, *piece)) {
            setTurn(*piece, true);
        }
        if (i > 0) {
            setSmooth(*piece, true);
        } else if (last != nullptr) {
            const Vector2 tangent = arc.getDirectionVector(STARTV);
            setSmooth(*piece, tangent.isSameDirection(last->getDirection(STARTV), kSmoothTolerance));
        }
        last = piece;
        current = next;
    }
}

int32_t arcPoints(const Line& edge, Location2* points, int32_t capacity)
{
    if (capacity < 1) {
        return 0;
    }
    points[0] = edge.getStart();
    const auto* arc = edge.which() == 40 ? dynamic_cast<const cirArc*>(&edge) : nullptr;
    if (arc == nullptr) {
        if (capacity < 2) {
            return 1;
        }
        points[1] = edge.getEndPoint(ENDV);
        return 2;
    }
    const std::vector<Location2> ends = arcGridPoints(*arc, kArcPointStep);
    const int32_t count = int32_t(ends.size()) + 1;
    if (count <= capacity) {
        std::copy(ends.begin(), ends.end(), points + 1);
        return count;
    }
    // Short of room: as many grid points as fit, the last slot the arc's end,
    // and no more points answered than were written.
    if (capacity >= 2) {
        std::copy(ends.begin(), ends.begin() + (capacity - 2), points + 1);
        points[capacity - 1] = ends.back();
    }
    return capacity;
}

polyLineS* polyLine::toSegments(double minStep, double chordLength, double maxLength) const
{
    const auto* closedSelf = dynamic_cast<const polyLineS*>(this);
    if (!hasArcs(*this)) {
        if (closedSelf != nullptr) {
            if (auto* copy = dynamic_cast<polyLineS*>(clone())) {
                return copy;
            }
        }
        return new polyLineS(*this);
    }
    std::unique_ptr<polyLine> empty(closedSelf != nullptr ? cloneEmpty() : nullptr);
    polyLineS* result = dynamic_cast<polyLineS*>(empty.get());
    if (result != nullptr) {
        empty.release();
    } else {
        // A class without an empty copy of its own gives a closed polyline
        // with its attributes.
        result = new polyLineS(polyLine(*this, false));
    }
    result->setClosed(isClosed());
    result->setFillField0(getFillField0());
    result->setFillField1(getFillField1());

    const std::vector<Line*> edges = getEdges();
    Location2 running = edges.front()->getStart();
    Line* last = nullptr;
    for (Line* edge : edges) {
        if (edge->which() == 40) {
            const auto& arc = static_cast<const cirArc&>(*edge);
            const double radius = arc.getRadius();
            double step = minStep;
            if (radius > 0.001) {
                step = std::max(chordLength / radius * 180.0 / kPolyLineSegmentsPi, minStep);
                if (maxLength != DBL_MAX) {
                    step = std::min(step, maxLength / radius * 180.0 / kPolyLineSegmentsPi);
                }
            }
            tessellateArc(last, *result, step, arc);
        } else if (auto* copy = dynamic_cast<Line*>(edge->clone())) {
            result->appendEdge(copy);
            copy->stretchEndTo(STARTV, running);
            markMarkers(last, *copy);
            last = copy;
        }
        running = edge->getEndPoint(ENDV);
    }
    if (result->isClosed()) {
        if (Line* first = result->getFirstLine()) {
            markMarkers(result->getLastLine(), *first);
        }
    }
    result->clearCache();
    result->recalculate();
    return result;
}

polyLineS* polyLineS::toSegments(double minStep, double chordLength, double maxLength) const
{
    polyLineS* result = polyLine::toSegments(minStep, chordLength, maxLength);
    if (isContained()) {
        return result;
    }
    result->deleteContainedChain();
    for (const polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        polyLineS* converted = hole->toSegments(minStep, chordLength, maxLength);
        if (!result->addContained(converted, true)) {
            delete converted;
        }
    }
    return result;
}
