#pragma once
// A line through the ground as the terrain samples it: points (x, y, z) along
// a plan polyline, its arcs cut into straight pieces.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"
#include "terrain/TerrainBox.h"

class polyLine;
class polyLineS;

namespace TerrainSpace {

// Appends the points that cut the stretch from a to b into the fewest equal
// pieces no longer than the spacing, without a and b themselves; z runs
// straight. Nothing for a spacing that is not positive (or not finite), nor
// for a stretch that would take a million pieces or more.
void appendPointsBetween(std::vector<Location3>& out, const Location3& a, const Location3& b, double spacing);

class TerrainPolyline {
public:
    int32_t size() const { return int32_t(mPoints.size()); }
    bool empty() const { return mPoints.empty(); }
    const Location3& getPoint(int32_t i) const { return mPoints[size_t(i)]; }
    const std::vector<Location3>& getPoints() const { return mPoints; }
    void append(const Location3& point) { mPoints.push_back(point); }
    void clear() { mPoints.clear(); }

    // The vertices of the polyline in order, at z 0: its arcs become pieces
    // on the 7.5 degree grid, none longer than about the spacing; a closed
    // polyline ends on its start again. Nothing for a polyline without edges.
    void buildFrom(const polyLine& line, double spacing);
    // The vertices of the polyline as they stand (no pieces are added), at
    // z 0.
    void buildFromVertices(const polyLine& line);
    // The points along the line at most the spacing apart: every vertex, and
    // each stretch longer than the spacing cut into the fewest equal pieces
    // that are not; z runs straight between the vertices. A spacing that is
    // not positive (or not finite) gives the vertices.
    std::vector<Location3> resample(double spacing) const;

    // --- Outline, parts and pieces (TerrainPolylineParts.cpp) -------------------
    // The points as an open plan polyline of straight edges (z dropped);
    // null with fewer than two points.
    std::unique_ptr<polyLineS> toPolyLine() const;
    // The box of the points (all zero without points).
    TerrainBox getBox() const;
    // The stretch from a to b, both on the line (within 1e-6 squared
    // distance of a segment): a, the vertices between them in the order
    // walked from a, then b; z follows the line. False, with out empty, when
    // either point is not on it.
    bool partBetween(const Location3& a, const Location3& b, TerrainPolyline& out) const;
    // The line cut where it crosses the boundary's edges (arcs straightened
    // on the 7.5 degree grid) into pieces in order; each crossing ends one
    // piece and starts the next, z follows the line. The whole line in one
    // piece when nothing crosses; nothing for fewer than two points.
    std::vector<TerrainPolyline> split(const polyLine& boundary) const;

private:
    std::vector<Location3> mPoints;
};

} // namespace TerrainSpace
