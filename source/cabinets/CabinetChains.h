#pragma once
// Outlines as chains of straight pieces for the cabinet 3D builders: points
// and lengths along them, their parts between two distances, and where a
// line crosses them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

namespace cabinet3d {

// The length of a polyline's edges, empty slots left out.
inline double polylineLength(const polyLine& line)
{
    double length = 0.0;
    for (int32_t i = 0; i < line.numEdges(); ++i) {
        if (!line.isEdgeSlotEmpty(i)) {
            length += line.getLine(i).getLength();
        }
    }
    return length;
}

constexpr double kChainArcStep = 3.141592653589793 / 24.0;

// The points of an edge from its start (its end left out), arcs in steps.
inline void appendEdgePoints(const Line& edge, std::vector<Location2>& points)
{
    const auto* arc = dynamic_cast<const cirArc*>(&edge);
    if (arc == nullptr || edge.which() != 40) {
        points.push_back(edge.getStart());
        return;
    }
    const ArcGeometry& geometry = arc->getArcGeometry();
    const double sweep = geometry.getSweep();
    const int steps = std::max(1, int(std::ceil(std::fabs(sweep) / kChainArcStep)));
    const double sign = arc->isClockwise() ? -1.0 : 1.0;
    const Location2 start = edge.getStart();
    const double a0 = std::atan2(start.y - geometry.center.y, start.x - geometry.center.x);
    for (int i = 0; i < steps; ++i) {
        const double a = a0 + sign * sweep * i / steps;
        points.emplace_back(geometry.center.x + geometry.radius * std::cos(a),
                            geometry.center.y + geometry.radius * std::sin(a));
    }
}

// The outline as a chain of straight pieces (closed outlines end where they
// began).
inline std::vector<Location2> chainOf(const polyLine& outline)
{
    std::vector<Location2> points;
    const std::vector<Line*> edges = outline.getEdges();
    for (const Line* edge : edges) {
        appendEdgePoints(*edge, points);
    }
    if (!edges.empty()) {
        points.push_back(outline.isClosed() ? edges.front()->getStart() : edges.back()->getEndPoint(ENDV));
    }
    return points;
}

inline double chainLength(const std::vector<Location2>& chain)
{
    double length = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        length += chain[i - 1].distanceTo(chain[i]);
    }
    return length;
}

inline Location2 lerp(const Location2& a, const Location2& b, double f)
{
    return Location2(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
}

// The part of the chain between two distances along it.
inline std::vector<Location2> chainPart(const std::vector<Location2>& chain, double from, double to)
{
    std::vector<Location2> part;
    double at = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        const double piece = chain[i - 1].distanceTo(chain[i]);
        const double next = at + piece;
        if (piece > 0.0 && next >= from && at <= to) {
            if (part.empty()) {
                part.push_back(lerp(chain[i - 1], chain[i], std::clamp((from - at) / piece, 0.0, 1.0)));
            }
            if (next <= to) {
                part.push_back(chain[i]);
            } else {
                part.push_back(lerp(chain[i - 1], chain[i], std::clamp((to - at) / piece, 0.0, 1.0)));
                break;
            }
        }
        at = next;
    }
    return part;
}

// The crossing of the line through p along d with the chain nearest p, and
// its distance along the chain; false for none.
inline bool nearestCrossing(const std::vector<Location2>& chain, const Location2& p, const Vector2& d, Location2& hit,
                     double& along)
{
    bool found = false;
    double best = 0.0;
    double at = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        const Location2& a = chain[i - 1];
        const Location2& b = chain[i];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double piece = std::sqrt(ex * ex + ey * ey);
        const double denominator = d.dx * ey - d.dy * ex;
        if (piece > 0.0 && std::fabs(denominator) > 1e-12) {
            // p + d s = a + e u
            const double wx = a.x - p.x;
            const double wy = a.y - p.y;
            const double s = (wx * ey - wy * ex) / denominator;
            const double u = (wx * d.dy - wy * d.dx) / denominator;
            if (u >= -1e-9 && u <= 1.0 + 1e-9 && (!found || std::fabs(s) < best)) {
                found = true;
                best = std::fabs(s);
                hit = Location2(p.x + d.dx * s, p.y + d.dy * s);
                along = at + std::clamp(u, 0.0, 1.0) * piece;
            }
        }
        at += piece;
    }
    return found;
}

} // namespace cabinet3d
