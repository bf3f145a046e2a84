#pragma once
// The elevation outline of a wall layer: the polygon, with x the distance
// along the wall line from its start and y the height, between the layer's
// bottom and top height profiles. The geometry code works on a plain list of
// edges (ElevationEdge); the piece stores the outline as a polyline whose
// edges carry wall polygon edge records.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

class WallLayerPiece;
class polyLine;
class polyLineS2;

// One edge of an elevation outline with the fields of its edge record.
struct ElevationEdge {
    Location2 a;
    Location2 b;
    double offset = 0.0;
    double value2 = 0.0;
    uint16_t flags = 0;

    bool operator==(const ElevationEdge& other) const = default;
};
using ElevationLoop = std::vector<ElevationEdge>;

// The edges of a polyline in order, with their records (none: zeros).
ElevationLoop loopOfPolyLine(const polyLine& outline);
// Replaces the outline's edges by the loop's, closed, each with its record.
void setPolyLineFromLoop(polyLineS2& outline, const ElevationLoop& loop);
// A start edge pointing down or an end edge pointing up: the top lies
// below the bottom at that end.
bool isWrongWayEndEdge(const ElevationEdge& edge);
// The outline of one face of a layer: for side 0 every edge with a
// negative offset moves by it along its right normal, for side 1 every edge
// with a positive offset by its negation; neighbours are joined again.
ElevationLoop applyEndOffsets(const ElevationLoop& loop, int side);
// The outline at a place across the layer: share 0 at its side-0 face, 1 at
// its side-1 face, other shares between or beyond them. Each edge moves by
// the share's part of the way between where it lies on the two faces, so
// that a slanted end runs on in line past the layer's faces.
ElevationLoop applyEndOffsetsAcross(const ElevationLoop& loop, double share);
// Moves edge i of a closed loop by distance along its right normal and
// joins both neighbours to it.
void offsetLoopEdge(ElevationLoop& loop, size_t i, double distance);
// Where the lines through two edges meet; false for parallel lines.
bool crossOutlineEdgeLines(const ElevationEdge& p, const ElevationEdge& q, Location2& at);
// Signed area (positive for the clockwise order the builder makes).
double loopArea(const ElevationLoop& loop);
// The rectangle from (left, bottom) to (right, top), clockwise as the layer
// outlines run, its edges without records.
ElevationLoop rectangleLoop(double left, double bottom, double right, double top);
// The same for any list of edges with end points a and b (the framing
// panels' edges too).
template <class EdgeList>
double signedElevationArea(const EdgeList& loop)
{
    // Shoelace sum with y up: clockwise loops come out positive.
    double sum = 0.0;
    for (const auto& edge : loop) {
        sum += edge.a.x * edge.b.y - edge.b.x * edge.a.y;
    }
    return -sum / 2.0;
}

class LayerOutlineBuilder {
public:
    explicit LayerOutlineBuilder(WallLayerPiece& piece) : mPiece(piece) {}

    // The layer's outline between distances a and b along the wall; the
    // layer-side selector used goes to sideOut. plainKinds takes the wall's
    // top and bottom whatever the part.
    void buildOutline(ElevationLoop& outline, double a, double b, int& sideOut, bool plainKinds) const;
    // The piece's outline with its ends fitted at the wall's corners.
    void buildPieceOutline(ElevationLoop& outline) const;
    // The side selector of the layer (see buildOutline).
    int chooseSide() const;
    // Moves a room outline edge from a to b (its room on the left) towards
    // the room by the layer's thickness, as a layer covering the wall there
    // brings the surface out. The main layer leaves the edge as it is and
    // answers true; any other layer answers false.
    bool offsetEdgeByLayer(Location2& a, Location2& b) const;

private:
    WallLayerPiece& mPiece;
};
